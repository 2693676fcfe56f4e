// Copies of the semivariance subsystem's fitted models into the engine model records.
#include "interpolation/model_adapter.h"

#include "core/analysis_state.h"

namespace zq {

namespace {

// Converts fitted semivariance models into the records the interpolation engines read, one source
// model to one engine record. Every record gets a single structure, which carries the sills and
// ranges, while nugget and fit statistics stay at model level. The refill overwrites all six
// records in the shared state, so it must run again after a model changes.
KrigingModel ToKrigingModel(const VariogramModel& m) {
  KrigingModel k;
  k.fitted = m.fitted;
  k.nStructures = 1;
  KrigingStructure& s = k.structures[0];
  s.modelType = m.modelType;
  for (int t = 0; t < 10; ++t) {
    k.nugget[t] = m.nugget[t];
    k.rss[t] = m.rss[t];
    k.r2[t] = m.r2[t];
    s.partialSill[t] = m.partialSill[t];
    s.rangeMajor[t] = m.majorRange[t];
    s.rangeMinor[t] = m.minorRange[t];
    s.sill[t] = m.sill[t];
    s.effectiveRangeMajor[t] = m.effectiveRange[t];
    s.effectiveRangeMinor[t] = m.effectiveMinorRange[t];
  }
  const BestFit& b = m.bestFit;
  // The values are matched by position, not by name, so their order must follow the field order of
  // the autoFit record.
  k.autoFit = {b.bestModelType, b.nugget, b.partialSill, b.majorRange, b.minorRange,
               b.rss, b.r2, b.sill, b.effectiveRange, b.effectiveMinorRange};
  return k;
}

}  // namespace

void RefillKrigingModels(AnalysisState& s) {
  // Each assignment replaces the whole record, so nothing set in it earlier survives.
  s.krgModelIsoZ = ToKrigingModel(s.semModelIsoZ);
  s.krgModelAnisoZ = ToKrigingModel(s.semModelAnisoZ);
  s.krgModelIsoZ2 = ToKrigingModel(s.semModelIsoZ2);
  s.krgModelAnisoZ2 = ToKrigingModel(s.semModelAnisoZ2);
  s.krgModelIsoX = ToKrigingModel(s.semModelIsoX);
  s.krgModelAnisoX = ToKrigingModel(s.semModelAnisoX);
}

double PrincipalAxisZ(const AnalysisState& s) { return s.semLagSettingsZ.principalAxis; }
double PrincipalAxisZ2(const AnalysisState& s) { return s.semLagSettingsZ2.principalAxis; }
double PrincipalAxisX(const AnalysisState& s) { return s.semLagSettingsX.principalAxis; }
double MaxSeparationZ(const AnalysisState& s) { return s.semLagSettingsZ.maxDistance; }

}  // namespace zq
