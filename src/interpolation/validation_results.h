// Validation results of cross-validation and jackknife runs (the xval... arrays of the
// analysis state) and the regression of the measured values on the estimates.
#pragma once

#include <string>
#include <vector>

#include "interpolation/interpolation_state.h"

namespace zq {

// What the record numbers of a validation run are: rows of the data worksheet (a
// cross-validation) or of the jackknife worksheet.
enum class ValidationRecords { DataRows, JackknifeRows };

// Re-creates the validation arrays for `locationCount` locations (xvalY only when withY,
// xvalSampleId only when withSampleIds, which also sets xvalHasSampleIds), keeps what the
// records are with them, and sets xvalCount to 0.
void BeginValidation(int locationCount, bool withY, bool withSampleIds, ValidationRecords records);

// Appends one validated location (one whose estimate is not runMissingValue).
void AppendValidationPoint(double estimate, double actual, long record, double x, double y,
                           const std::string& sampleId);

// Least-squares regression of actual (y) on estimated (x) over the first n entries.
// Fields without a value (fewer than 3 points for the errors, no spread of the estimates or
// of the measured values) are -999. predictionSE uses `sdZ`, the sample standard deviation
// of Z as read.
ValidationRegression RegressValidation(const std::vector<double>& estimated, const std::vector<double>& actual,
                                       int n, double sdZ);

// After a validation loop that was not cancelled: nothing when no location was validated;
// otherwise xvalMin, xvalMax and xvalRegression, then the cross-validation graph (hook).
void FinishValidation();

}  // namespace zq
