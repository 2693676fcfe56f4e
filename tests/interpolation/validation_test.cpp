// Regression of measured on estimated values of a validation run.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/validation_results.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Checks the regression of measured on estimated values by running a whole validation: it is
// begun, points are added one at a time, and finishing it fills the shared regression, count and
// value range. Fill does the first two steps, and each test finishes the run itself before reading
// the state. TearDown resets the hooks because the first test installs a lambda that refers to its
// local vector.
class ValidationTest : public ServicesTest {
 protected:
  void Fill(const std::vector<double>& est, const std::vector<double>& act) {
    BeginValidation(static_cast<int>(est.size()) + 2, true, false, ValidationRecords::DataRows);
    for (std::size_t i = 0; i < est.size(); ++i) AppendValidationPoint(est[i], act[i], long(i + 1), double(i), 0, "");
  }
  void TearDown() override { EngineHooks() = InterpolationHooks{}; }
};

TEST_F(ValidationTest, PerfectLineFixture) {
  State().statsZOriginal.standardDeviation = 3;
  std::vector<std::string> modes;
  EngineHooks().drawCrossValidationGraph = [&](const std::string& m) { modes.push_back(m); };
  Fill({1, 2, 3, 4, 5}, {2, 4, 6, 8, 10});
  FinishValidation();
  const ValidationRegression& r = State().xvalRegression;
  EXPECT_NEAR(r.slope, 2, 1e-12);
  EXPECT_NEAR(r.intercept, 0, 1e-12);
  EXPECT_NEAR(r.r2, 1, 1e-12);
  EXPECT_NEAR(r.slopeSE, 0, 1e-12);
  // Wider tolerance than above: a square root magnifies rounding, so a residue of 1e-15 in 1 - r2
  // already gives about 1e-7 with the deviation of 3.
  EXPECT_NEAR(r.predictionSE, 0, 1e-6);
  EXPECT_EQ(State().xvalMin, 1);
  EXPECT_EQ(State().xvalMax, 10);
  EXPECT_EQ(State().xvalCount, 5);
  EXPECT_EQ(modes, std::vector<std::string>{"INITIALIZE"});
  // A second run rebuilds the records too: its footnote states its own regression.
  State().graphCrossValidation.initialized = true;
  Fill({1, 2, 3}, {1, 3, 2});
  FinishValidation();
  EXPECT_EQ(modes, (std::vector<std::string>{"INITIALIZE", "INITIALIZE"}));
}

TEST_F(ValidationTest, ScatteredFixture) {
  State().statsZOriginal.standardDeviation = 2;
  Fill({1, 2, 3}, {1, 3, 2});
  FinishValidation();
  const ValidationRegression& r = State().xvalRegression;
  EXPECT_NEAR(r.slope, 0.5, 1e-12);
  EXPECT_NEAR(r.intercept, 1, 1e-12);
  EXPECT_NEAR(r.r2, 0.25, 1e-12);
  // Both means are 2, Sxx = 2, Sxy = 1, Syy = 2: the residual sum is 2 - 0.5 x 1 = 1.5, and 1.5 /
  // (n - 2) / Sxx = 0.75.
  EXPECT_NEAR(r.slopeSE, std::sqrt(0.75), 1e-12);
  // The square root of 1 - r2, times the deviation of 2 set above.
  EXPECT_NEAR(r.predictionSE, std::sqrt(0.75) * 2, 1e-12);
}

TEST_F(ValidationTest, UndefinedFieldsAndEmptyRuns) {
  Fill({2, 2}, {1, 3});  // no spread of the estimates, two points
  FinishValidation();
  EXPECT_EQ(State().xvalRegression, ValidationRegression{});  // every field -999
  State().xvalRegression.slope = 5;
  Fill({}, {});
  FinishValidation();
  EXPECT_EQ(State().xvalCount, 0);
  EXPECT_EQ(State().xvalRegression.slope, 5);  // no run, nothing recomputed
}

}  // namespace
}  // namespace zq::test
