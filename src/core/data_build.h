// The data-array build: from the assigned, filtered rows of the data worksheet to the data
// arrays, their statistics, transforms, bounds and lag defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/sheet.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// Builds the data model of State() from the data worksheet `sheet` (header row -998 holds
// the field names, column 0 the row labels) and the worksheet's title text. Returns true
// only when the whole build succeeded; every refusal has been reported in its own message.
// Callers clear cancelFlag first. Masks set on duplicate records are written into `sheet`.
bool BuildDataArrays(Sheet& sheet, std::string_view dataTitle);

// How many builds have ended with the user sent to the data worksheet by an answer (Cancel of
// the covariate caution, No to removing the sample ID assignment), to check the column
// assignments there. Work that may start a build compares the count before and after it: the
// user is then in the worksheet, not in the window whose control started the work.
std::uint64_t UsersSentToWorksheet();

// The active-lag and lag-interval defaults of one variable: an unset or out-of-range value
// becomes max(minDistance, percent of maxDistance) (resp. max(minDistance, activeLag /
// intervals)), rounded to the decimals the format pattern shows.
void SetActiveLagDefault(LagSettings& lag, const std::string& format);
void SetLagIntervalDefault(LagSettings& lag, const std::string& format);

// Sets the number formats whose automatic flag is on from the decimals of the assigned
// worksheet columns (wsColumnDecimals) and the transform of Z and Z2.
void UpdateAutoNumberFormats();

// A value formatted with a pattern and read back, so it has exactly the decimals shown.
double RoundWithFormat(double value, const std::string& format);

}  // namespace zq
