// Validation arrays and their regression (ordinary least squares of measured on estimated).
#include "interpolation/validation_results.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"

namespace zq {

// Collects the pairs of estimated and measured values of a validation run in the shared analysis
// state and fits a line through them. BeginValidation sizes the arrays, AppendValidationPoint
// fills them from the front and advances xvalCount, and FinishValidation reads just that filled
// part, so they must run in that order. RegressValidation works on its arguments alone and touches
// no shared state.
void BeginValidation(int locationCount, bool withY, bool withSampleIds, ValidationRecords records) {
  AnalysisState& s = State();
  const std::size_t n = static_cast<std::size_t>(std::max(0, locationCount));
  s.xvalX.assign(n, 0.0);
  s.xvalActual.assign(n, 0.0);
  s.xvalEstimated.assign(n, 0.0);
  s.xvalRecord.assign(n, 0);
  if (withY) s.xvalY.assign(n, 0.0);
  else s.xvalY.clear();
  s.xvalHasSampleIds = withSampleIds;
  s.xvalRecordsAreDataRows = records == ValidationRecords::DataRows;
  if (withSampleIds) s.xvalSampleId.assign(n, std::string());
  else s.xvalSampleId.clear();
  s.xvalCount = 0;
}

void AppendValidationPoint(double estimate, double actual, long record, double x, double y,
                           const std::string& sampleId) {
  AnalysisState& s = State();
  const std::size_t k = static_cast<std::size_t>(s.xvalCount);
  // A point beyond the announced location count is dropped and xvalCount stays put.
  if (k >= s.xvalEstimated.size()) return;
  s.xvalCount = static_cast<double>(k + 1);
  s.xvalEstimated[k] = estimate;
  s.xvalActual[k] = actual;
  s.xvalRecord[k] = record;
  s.xvalX[k] = x;
  // xvalY is empty in a run without Y, so the size test also stands for that choice.
  if (k < s.xvalY.size()) s.xvalY[k] = y;
  if (s.xvalHasSampleIds && k < s.xvalSampleId.size()) s.xvalSampleId[k] = sampleId;
}

ValidationRegression RegressValidation(const std::vector<double>& estimated, const std::vector<double>& actual,
                                       int n, double sdZ) {
  ValidationRegression r;
  if (n <= 0) return r;
  // Centred sums (two passes) keep the corrected sums exact for data far from zero.
  double mx = 0, my = 0;
  for (int i = 0; i < n; ++i) {
    mx += estimated[i];
    my += actual[i];
  }
  mx /= n;
  my /= n;
  double ssxx = 0, ssyy = 0, ssxy = 0;
  for (int i = 0; i < n; ++i) {
    const double dx = estimated[i] - mx, dy = actual[i] - my;
    ssxx += dx * dx;
    ssyy += dy * dy;
    ssxy += dx * dy;
  }
  // Estimates 1, 2, 3 against measured 2, 4, 5 give ssxx 2 and ssxy 3, so slope 1.5 and intercept
  // 3.667 - 1.5 * 2 = 0.667.
  if (ssxx > 0) {
    r.slope = ssxy / ssxx;
    r.intercept = my - r.slope * mx;
  }
  if (ssxx > 0 && ssyy > 0) {
    const double rr = ssxy / std::sqrt(ssxx * ssyy);
    r.r2 = rr * rr;
    // Rounding can lift r2 just above 1; the clamp keeps the square root from becoming NaN.
    r.predictionSE = std::sqrt(std::max(0.0, 1.0 - r.r2)) * sdZ;
  }
  // Two fitted parameters leave n - 2 degrees of freedom, which would be a division by zero at n =
  // 2.
  if (ssxx > 0 && n > 2) {
    const double ssr = ssxy * ssxy / ssxx;
    const double sse = std::max(0.0, ssyy - ssr);
    const double mse = sse / (n - 2);
    r.slopeSE = std::sqrt(mse / ssxx);
  }
  return r;
}

void FinishValidation() {
  AnalysisState& s = State();
  const int n = static_cast<int>(s.xvalCount);
  if (n <= 0) return;
  // One range covers both measured and estimated values.
  s.xvalMin = s.xvalMax = s.xvalEstimated[0];
  for (int i = 0; i < n; ++i) {
    s.xvalMin = std::min({s.xvalMin, s.xvalActual[i], s.xvalEstimated[i]});
    s.xvalMax = std::max({s.xvalMax, s.xvalActual[i], s.xvalEstimated[i]});
  }
  s.xvalRegression = RegressValidation(s.xvalEstimated, s.xvalActual, n, s.statsZOriginal.standardDeviation);
  // Every run rebuilds the graph records from their defaults: the footnote states this run's
  // regression, and a record kept from an earlier run would state that run's.
  if (EngineHooks().drawCrossValidationGraph) EngineHooks().drawCrossValidationGraph("INITIALIZE");
}

}  // namespace zq
