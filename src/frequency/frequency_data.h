// The values a frequency chart of Z or Z2 is drawn from, the graph records of each of the
// six charts of a variable, and the words the chart builders take.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/analysis_state.h"
#include "core/transforms.h"
#include "frequency/frequency_state.h"

namespace zq {

// One variable's values, original or transformed, as the builders read them.
struct FrequencyValues {
  bool built = false;               // dataBuilt (Z) or covariateBuilt (Z2)
  const double* values = nullptr;   // dataZ / dataZTransformed, or row 2 of a co-located matrix
  std::size_t count = 0;            // N of the statistics record, never beyond the array
  const long* sortIndex = nullptr;  // ascending order of the original values
  std::size_t sortCount = 0;
  const StatisticsRecord* stats = nullptr;
  std::string format;  // fmtZOriginal / fmtZTransformed (Z2: fmtZ2...)
  std::string name;    // wsZName / wsZ2Name
  TransformSettings transform;
  const char* owner = "frmFreqZ";  // the frequency window that owns the charts
  bool transformed = false;
};
FrequencyValues ValuesFor(AnalysisVariable v, bool transformed);

// "ORIGINAL" in any letter case; every other word means the transformed values.
bool IsOriginalWord(std::string_view which);
// "INITIALIZE" in any letter case.
bool IsInitializeWord(std::string_view mode);

// X-axis title of transformed values: "ln(name)", "ln( [name] + offset)", "Sqrt(name)",
// "Sqrt( [name] + offset)"; empty for the other transforms. Offsets in the general format.
std::string TransformedAxisTitle(const TransformSettings& t, const std::string& name);

// The defaults every frequency chart's record starts from: InitGraphDetails with the chart
// kind and the owner window, " NonTransformed" / " Transformed" in the identifier and the
// title, the X range (data, user and in use) and format from the values, the X title (the
// variable's name, or the transform's for transformed values), and graph code 6.
void InitFrequencyRecord(GraphDetails& details, ChartStyle& style, const FrequencyValues& f,
                         int chartKind);

// The graph records of one of the six frequency charts of a variable.
struct FrequencyRecords {
  GraphDetails* details = nullptr;
  ChartStyle* style = nullptr;
};
FrequencyRecords RecordsFor(AnalysisVariable v, int plotType, bool transformed);

// The plot type shown in the variable's frequency window (freqPlotTypeZ / freqPlotTypeZ2).
std::int32_t& PlotTypeOf(AnalysisVariable v);

// Clears the initialised flags of the variable's six frequency records (the three of the
// transformed values only, when transformedOnly).
void ClearFrequencyRecords(AnalysisVariable v, bool transformedOnly);

}  // namespace zq
