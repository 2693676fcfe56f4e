// The texts of the Data Summary windows of Z and Z2: the statistics table (untransformed,
// transformed, back-transformed), the coordinates, the regression panel and the offset box,
// and the transformed number formats the summary build sets. The windows only show them.
#pragma once

#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "core/transforms.h"

namespace zq {

// What the summary build and the Data Summary window read of one variable.
struct SummaryVariable {
  bool built = false;  // dataBuilt (Z) or covariateBuilt (Z2)
  StatisticsRecord* original = nullptr;
  StatisticsRecord* transformed = nullptr;
  std::string* fmtOriginal = nullptr;
  std::string* fmtSVarOriginal = nullptr;
  std::string* fmtTransformed = nullptr;
  std::string* fmtSVarTransformed = nullptr;
  std::string* fmtX = nullptr;
  std::string* fmtY = nullptr;
  TransformSettings transform;
};
SummaryVariable SummaryOf(AnalysisVariable v);

// One column of the statistics table.
struct StatisticsTexts {
  std::string n, mean, sd, svar, min, max, skewness, kurtosis;
};
// Mean and standard deviation in the format with one decimal added, the variance in the
// variance format with one decimal added, extremes in the format, "N (missing)" in the
// general format, skewness and kurtosis "value (standard error)" in "Standard".
StatisticsTexts StatisticsColumn(const StatisticsRecord& r, const std::string& format,
                                 const std::string& svarFormat);

// The back-transformed column: shown for a log or square-root transform with a
// back-transform option (mean, standard deviation, variance) and for the 0-1 scaling with
// one (the mean alone); hidden and empty otherwise.
struct BackTransformedTexts {
  bool shown = false;
  std::string mean, sd, svar;
};
BackTransformedTexts BackTransformedColumn(const StatisticsRecord& transformed,
                                           const TransformSettings& t,
                                           const std::string& formatOriginal,
                                           const std::string& svarFormatOriginal);

// The coordinate ranges in the variable's formats: of the primary records (dataBounds) for
// Z, of the covariate records (dataBoundsZ2) for Z2, whose tab names its coordinates.
struct CoordinateTexts {
  std::string xMin, xMax, yMin, yMax, xName, yName;
};
CoordinateTexts CoordinateColumn(AnalysisVariable v);

// A regression coefficient in a format chosen from the data: a coefficient that the format
// would show as zero (a slope of 0.0004 when Z2 runs to thousands) gets the decimals that show
// its first two significant digits, so that no non-zero coefficient reads 0. A coefficient the
// pairs cannot define (the missing marker) reads "undefined".
std::string CoefficientText(double value, const std::string& format);

// The regression panel: slope, its standard error and the covariance in the format of the
// larger maximum (Z on a tie) with two decimals added (CoefficientText), r and r2 in "0.000",
// n in the general format.
struct RegressionPanelTexts {
  std::string slope, slopeSE, r, r2, covariance, n;
};
RegressionPanelTexts RegressionPanel(const RegressionRecord& r);

// The offset box for a transform: the log offset (log), the square-root offset (square
// root), the larger of the two (none); nothing for the 0-1 scaling. General number format.
std::optional<std::string> OffsetBoxText(const TransformSettings& t);

// Index of the back-transform option the window selects for a transform: that of the log
// transform for none and log, of the square root, of the scaling.
int BackOptionIndex(int transformType);

// Overwrites the transformed format and variance format of the variable with
// AutoNumberFormat of the transformed maximum and sample variance, whatever the Auto flags.
void SetTransformedFormats(AnalysisVariable v);

}  // namespace zq
