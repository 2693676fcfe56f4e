// The settings slots of the secondary-data purposes.
#include "interpolation/secondary_slots.h"

#include "interpolation/interpolation_state.h"

namespace zq {

// The slot points into s, so writing through it changes the settings directly, and it must not
// outlive s. The initializers follow the member order of SecondaryDataSlot; the column pointers
// share one type, so swapped columns would still compile.
SecondaryDataSlot SecondarySlot(InterpolationState& s, int purpose) {
  InterpolationSettings& k = s.krgSettings;
  SimulationSettings& m = s.simSettings;
  switch (purpose) {
    case kSecDrift: return {&k.driftDefined, &k.driftFile, &k.driftXColumn, &k.driftYColumn, &k.driftDataColumn};
    case kSecNonstationaryMeans:
      return {&k.nsMeansDefined, &k.nsMeansFile, &k.nsMeansXColumn, &k.nsMeansYColumn, &k.nsMeansDataColumn};
    case kSecCovariate:
      return {&m.covariateDefined, &m.covariateFile, &m.covariateXColumn, &m.covariateYColumn,
              &m.covariateDataColumn};
    case kSecJackknife:
      return {&k.jackknifeDefined, &k.jackknifeFile,       &k.jackknifeXColumn,
              &k.jackknifeYColumn, &k.jackknifeDataColumn, &k.jackknifeDriftColumn};
    // Members not listed keep their null default, here both data columns, so test a pointer before
    // using it.
    case kSecGridPoints:
      return {&k.gridPointsDefined, &k.gridPointsFile, &k.gridPointsXColumn, &k.gridPointsYColumn};
    // Separate from the kriging drift slot above: this one lives in the simulation settings.
    case kSecSimDrift: return {&m.driftDefined, &m.driftFile, &m.driftXColumn, &m.driftYColumn, &m.driftDataColumn};
    case kSecLocalMeans: return {&m.lvmDefined, &m.lvmFile, &m.lvmXColumn, &m.lvmYColumn, &m.lvmDataColumn};
    default: return {};
  }
}

}  // namespace zq
