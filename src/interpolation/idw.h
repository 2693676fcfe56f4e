// The distance-weighting engine: the estimate at a location is the weighted mean of the
// transformed Z of the neighbours the search finds, with weight 1 / (d + s)^p (inverse
// distance) or (d + s)^p (normal distance), d the distance, s the smoothing, p the power.
#pragma once

#include <iosfwd>

#include "interpolation/output_records.h"

namespace zq {

struct IdwCall {
  bool backtransform = false;
  // Open output of grid and specified-point runs (records written after the loop); null
  // writes nothing.
  std::ostream* output = nullptr;
  // Worker threads for the location loop; 0 = every core. Results do not depend on it.
  int threads = 0;
};

// Runs the engine on State() (idwSettings, krgSettings, the data, runMissingValue). False
// when refused (a message has been shown) or cancelled; cancelFlag is then set. `nodes`, when
// given, receives the node arrays before they are written.
bool IDWCalc(const IdwCall& call, NodeResults* nodes = nullptr);

// Weight of a neighbour at distance d (already replaced by the minimum distance when 0).
double DistanceWeight(bool inverse, double d, double smoothing, double power);

}  // namespace zq
