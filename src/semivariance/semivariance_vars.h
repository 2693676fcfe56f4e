// The semivariance state of one analysed variable, gathered by reference.
#pragma once

#include "core/analysis_state.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// Bundles references to one variable's fields, so common code can serve Z, Z2 and X and its writes
// go straight into the AnalysisState, which must outlive the bundle. VarsOf fills it by position:
// iso and aniso share a type, so swapping them would still compile.
struct SemivarianceVars {
  LagSettings& lag;
  SemivarianceResults& results;
  std::array<FractalFit, 5>& fractal;
  VariogramModel& iso;
  VariogramModel& aniso;
  bool& redrawPending;
  std::array<bool, 11>& tabDrawn;
};

inline SemivarianceVars VarsOf(AnalysisState& s, AnalysisVariable v) {
  switch (v) {
    case AnalysisVariable::Z2:
      return {s.semLagSettingsZ2, s.semResultsZ2, s.semFractalZ2, s.semModelIsoZ2,
              s.semModelAnisoZ2, s.semRedrawPendingZ2, s.semTabDrawnZ2};
    case AnalysisVariable::X:
      return {s.semLagSettingsX, s.semResultsX, s.semFractalX, s.semModelIsoX,
              s.semModelAnisoX, s.semRedrawPendingX, s.semTabDrawnX};
    // Z, and any value outside the enumeration.
    default:
      return {s.semLagSettingsZ, s.semResultsZ, s.semFractalZ, s.semModelIsoZ,
              s.semModelAnisoZ, s.semRedrawPendingZ, s.semTabDrawnZ};
  }
}

}  // namespace zq
