// The cokriging engine: simple, standardized ordinary and ordinary cokriging of Z from the
// nearby samples of Z and of the covariate Z2 (after GSLIB's cokb3d, Deutsch and Journel,
// 1998), on the grid, at specified points, or as a cross-validation or jackknife.
#pragma once

#include <iosfwd>

#include "interpolation/output_records.h"

namespace zq {

struct CokrigingCall {
  bool backtransform = false;
  std::ostream* output = nullptr;
};

// Runs the engine on State() (krgSettings, krgCokrigSettings, the covariate records, the
// model records of Z, Z2 and the cross variable). False when refused or cancelled
// (cancelFlag set, nothing written). `nodes` receives the node arrays before they are written.
bool CokrigCalc(const CokrigingCall& call, NodeResults* nodes = nullptr);

}  // namespace zq
