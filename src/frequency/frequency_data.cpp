// Values and graph records of the frequency charts.
#include "frequency/frequency_data.h"

#include <algorithm>

#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

namespace {

// Gathers what the frequency charts of Z or Z2 are drawn from and manages their graph records.
// ValuesFor points into the shared state, InitFrequencyRecord turns the result into a chart
// record's defaults, and RecordsFor picks the record and style by variable, plot type and side,
// which ClearFrequencyRecords uses to reset flags. The value arrays are not copied, so a
// FrequencyValues holds only while the state's arrays stay in place. The count helper limits the
// record's count to the array's length: a count of 12 with 10 values available gives 10.
std::size_t CountOf(const StatisticsRecord& r, std::size_t available) {
  // A negative count becomes 0 here, because converting a negative double to an unsigned type is
  // undefined.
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
    // A matrix without columns has no row to point at: values stays null and the count below comes
    // out 0.
    f.values = columns > 0 ? m.Row(2) : nullptr;
    f.count = CountOf(*f.stats, columns);
    // The same index serves both sides: ln and square root rise with their argument, so the order
    // of the original values also holds for the transformed ones.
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

void InitFrequencyRecord(GraphDetails& d, ChartStyle& st, const FrequencyValues& f,
                         int chartKind) {
  d.chartKind = chartKind;
  // The lines below adjust the defaults set up here, and graphId is appended to rather than
  // assigned, so they have to follow this call.
  InitGraphDetails(d, st, f.owner);
  d.graphId += f.transformed ? " Transformed" : " NonTransformed";
  d.titleText = f.transformed ? "Transformed" : "NonTransformed";
  // stats must point to a record, as it does after ValuesFor; a default FrequencyValues holds
  // null.
  d.xAxis.autoMin = d.xAxis.userMin = d.xAxis.axisMin = f.stats->minimum;
  d.xAxis.autoMax = d.xAxis.userMax = d.xAxis.axisMax = f.stats->maximum;
  d.xAxis.numberFormat = f.format;
  // For transformed values the title is empty unless the transform is the log or the square root.
  d.xAxis.titleText = f.transformed ? TransformedAxisTitle(f.transform, f.name) : f.name;
  d.reservedCode = 6;
}

// The tables hold pointers to members, not addresses, so they can be static and are applied to the
// state on each call. Z2, cumulative, transformed reads [1][1][1], which is
// graphCumFreqZ2Transformed. Both tables must keep the same order, or a chart would get another
// chart's style.
FrequencyRecords RecordsFor(AnalysisVariable v, int plotType, bool transformed) {
  using D = GraphDetails GraphState::*;
  using S = ChartStyle GraphState::*;
  // [variable Z, Z2][plot type][original, transformed]
  static const D kDetails[2][3][2] = {
      {{&GraphState::graphFreqZOriginal, &GraphState::graphFreqZTransformed},
       {&GraphState::graphCumFreqZOriginal, &GraphState::graphCumFreqZTransformed},
       {&GraphState::graphNProbZOriginal, &GraphState::graphNProbZTransformed}},
      {{&GraphState::graphFreqZ2Original, &GraphState::graphFreqZ2Transformed},
       {&GraphState::graphCumFreqZ2Original, &GraphState::graphCumFreqZ2Transformed},
       {&GraphState::graphNProbZ2Original, &GraphState::graphNProbZ2Transformed}}};
  static const S kStyles[2][3][2] = {
      {{&GraphState::graphFreqZOriginalStyle, &GraphState::graphFreqZTransformedStyle},
       {&GraphState::graphCumFreqZOriginalStyle, &GraphState::graphCumFreqZTransformedStyle},
       {&GraphState::graphNProbZOriginalStyle, &GraphState::graphNProbZTransformedStyle}},
      {{&GraphState::graphFreqZ2OriginalStyle, &GraphState::graphFreqZ2TransformedStyle},
       {&GraphState::graphCumFreqZ2OriginalStyle, &GraphState::graphCumFreqZ2TransformedStyle},
       {&GraphState::graphNProbZ2OriginalStyle, &GraphState::graphNProbZ2TransformedStyle}}};
  // The plot type is used as an index, so one outside 0 to 2 returns two null pointers instead of
  // reading past the tables.
  if (plotType < kPlotFrequency || plotType > kPlotNormalProbability) return {};
  GraphState& g = State();
  const int var = v == AnalysisVariable::Z2 ? 1 : 0, side = transformed ? 1 : 0;
  return {&(g.*kDetails[var][plotType][side]), &(g.*kStyles[var][plotType][side])};
}

// Returns a reference, so an assignment to the result changes the plot type in the state itself.
std::int32_t& PlotTypeOf(AnalysisVariable v) {
  auto& s = State();
  return v == AnalysisVariable::Z2 ? s.freqPlotTypeZ2 : s.freqPlotTypeZ;
}

void ClearFrequencyRecords(AnalysisVariable v, bool transformedOnly) {
  // The loop stays within the types RecordsFor accepts, so details is not null here. Only the flag
  // changes; the other fields of a record keep their contents.
  for (int type = kPlotFrequency; type <= kPlotNormalProbability; ++type) {
    if (!transformedOnly) RecordsFor(v, type, false).details->initialized = false;
    RecordsFor(v, type, true).details->initialized = false;
  }
}

}  // namespace zq
