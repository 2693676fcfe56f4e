// The summary build: fills the Data Summary window of Z (or Z2) from the statistics records
// and redraws the charts behind it (posting map, the frequency charts, for Z2 the
// regression), and the registration of the statistics and frequency windows.
#pragma once

#include "semivariance/semivariance_state.h"

namespace zq {

// part 0: the whole window; 1: the transformed part only (after a new transformation or
// offset); any other value only clears the transformed columns.
void BuildSummaryStatistics(int part);
void BuildCovariateSummaryStatistics(int part);
void BuildSummary(AnalysisVariable v, int part);

// Unloads the regression graph and its listing (the statistics resets of Z and of Z2).
void UnloadStatisticsWindows(bool covariateOnly);

// ID_SummaryStatisticsZ, ID_SummaryStatisticsZ2, ID_WindowDataSummaryZ, ID_WindowDataSummaryZ2,
// ID_SummaryStatisticsXRegression, ID_FrequencyZ, ID_FrequencyZ2, and the hooks the data
// build and the statistics resets call.
void RegisterStatisticsCommands();

}  // namespace zq
