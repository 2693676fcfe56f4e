// Values and graph records of the frequency charts.
#include "frequency/frequency_data.h"

#include <algorithm>

#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

namespace {

std::size_t CountOf(const StatisticsRecord& r, std::size_t available) {
  const double n = r.count > 0 ? r.count : 0.0;
  return std::min(available, static_cast<std::size_t>(n));
}

}  // namespace

FrequencyValues ValuesFor(AnalysisVariable v, bool transformed) {
  auto& s = State();
  const auto& p = s.preferences;
  FrequencyValues f;
  f.transformed = transformed;
  if (v == AnalysisVariable::Z2) {
    f.built = s.covariateBuilt;
    const CoLocatedMatrix& m = transformed ? s.coLocatedTransformed : s.coLocated;
    f.stats = transformed ? &s.statsZ2Transformed : &s.statsZ2Original;
    const std::size_t columns = static_cast<std::size_t>(m.Columns());
    f.values = columns > 0 ? m.Row(2) : nullptr;
    f.count = CountOf(*f.stats, columns);
    f.sortIndex = s.dataSortIndexZ2.data();
    f.sortCount = s.dataSortIndexZ2.size();
    f.format = transformed ? p.fmtZ2Transformed : p.fmtZ2Original;
    f.name = s.wsZ2Name;
    f.transform = TransformSettingsZ2(s);
    f.owner = "frmFreqZ2";
  } else {
    f.built = s.dataBuilt;
    const std::vector<double>& a = transformed ? s.dataZTransformed : s.dataZ;
    f.stats = transformed ? &s.statsZTransformed : &s.statsZOriginal;
    f.values = a.data();
    f.count = CountOf(*f.stats, a.size());
    f.sortIndex = s.dataSortIndex.data();
    f.sortCount = s.dataSortIndex.size();
    f.format = transformed ? p.fmtZTransformed : p.fmtZOriginal;
    f.name = s.wsZName;
    f.transform = TransformSettingsZ(s);
    f.owner = "frmFreqZ";
  }
  return f;
}

bool IsOriginalWord(std::string_view which) { return EqualsNoCase(which, "ORIGINAL"); }
bool IsInitializeWord(std::string_view mode) { return EqualsNoCase(mode, "INITIALIZE"); }

std::string TransformedAxisTitle(const TransformSettings& t, const std::string& name) {
  auto titled = [&name](const char* fn, double offset) {
    if (offset == 0) return std::string(fn) + "(" + name + ")";
    return std::string(fn) + "( [" + name + "] + " + FormatGeneral(offset) + ")";
  };
  if (t.type == kTransformLog) return titled("ln", t.logOffset);
  if (t.type == kTransformSqrt) return titled("Sqrt", t.sqrtOffset);
  return {};
}

FrequencyRecords RecordsFor(AnalysisVariable v, int plotType, bool transformed) {
  auto& s = State();
  const bool z2 = v == AnalysisVariable::Z2;
  switch (plotType) {
    case kPlotFrequency:
      if (z2)
        return transformed ? FrequencyRecords{&s.graphFreqZ2Transformed, &s.graphFreqZ2TransformedStyle}
                           : FrequencyRecords{&s.graphFreqZ2Original, &s.graphFreqZ2OriginalStyle};
      return transformed ? FrequencyRecords{&s.graphFreqZTransformed, &s.graphFreqZTransformedStyle}
                         : FrequencyRecords{&s.graphFreqZOriginal, &s.graphFreqZOriginalStyle};
    case kPlotCumulative:
      if (z2)
        return transformed
                   ? FrequencyRecords{&s.graphCumFreqZ2Transformed, &s.graphCumFreqZ2TransformedStyle}
                   : FrequencyRecords{&s.graphCumFreqZ2Original, &s.graphCumFreqZ2OriginalStyle};
      return transformed
                 ? FrequencyRecords{&s.graphCumFreqZTransformed, &s.graphCumFreqZTransformedStyle}
                 : FrequencyRecords{&s.graphCumFreqZOriginal, &s.graphCumFreqZOriginalStyle};
    case kPlotNormalProbability:
      if (z2)
        return transformed
                   ? FrequencyRecords{&s.graphNProbZ2Transformed, &s.graphNProbZ2TransformedStyle}
                   : FrequencyRecords{&s.graphNProbZ2Original, &s.graphNProbZ2OriginalStyle};
      return transformed
                 ? FrequencyRecords{&s.graphNProbZTransformed, &s.graphNProbZTransformedStyle}
                 : FrequencyRecords{&s.graphNProbZOriginal, &s.graphNProbZOriginalStyle};
    default: return {};
  }
}

std::int32_t& PlotTypeOf(AnalysisVariable v) {
  auto& s = State();
  return v == AnalysisVariable::Z2 ? s.freqPlotTypeZ2 : s.freqPlotTypeZ;
}

void ClearFrequencyRecords(AnalysisVariable v, bool transformedOnly) {
  for (int type = kPlotFrequency; type <= kPlotNormalProbability; ++type) {
    if (!transformedOnly) RecordsFor(v, type, false).details->initialized = false;
    RecordsFor(v, type, true).details->initialized = false;
  }
}

}  // namespace zq
