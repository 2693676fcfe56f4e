// Kriging types and run modes beyond ordinary kriging of the grid: external drift and
// nonstationary means from their worksheets, the jackknife, anisotropic models, the linear
// model and indicator kriging, each against a directly solved system.
#include <gtest/gtest.h>

#include <numbers>

#include "core/sheet.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/kriging_engine.h"
#include "interpolation/kriging_run.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

using Cov = std::function<double(double, double, double, double)>;
using F = std::function<double(double, double)>;

// Point kriging at (x0, y0) from every sample: constraint functions f (none: simple kriging
// about `mean`), covariance `cov`.
DirectResult Direct(const Cov& cov, double x0, double y0, const std::vector<F>& f, double mean,
                    const std::vector<int>& skip = {}) {
  const AnalysisState& s = State();
  std::vector<int> idx;
  for (int i = 0; i < static_cast<int>(s.dataX.size()); ++i)
    if (std::find(skip.begin(), skip.end(), i) == skip.end()) idx.push_back(i);
  const int n = static_cast<int>(idx.size()), p = static_cast<int>(f.size());
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n + p, n + p);
  Eigen::VectorXd r = Eigen::VectorXd::Zero(n + p);
  for (int i = 0; i < n; ++i) {
    const double xi = s.dataX[idx[i]], yi = s.dataY[idx[i]];
    for (int j = 0; j < n; ++j) a(i, j) = cov(xi, yi, s.dataX[idx[j]], s.dataY[idx[j]]);
    for (int q = 0; q < p; ++q) a(i, n + q) = a(n + q, i) = f[q](xi, yi);
    r(i) = cov(xi, yi, x0, y0);
  }
  for (int q = 0; q < p; ++q) r(n + q) = f[q](x0, y0);
  const Eigen::VectorXd sol = a.fullPivLu().solve(r);
  DirectResult out{p == 0 ? mean : 0.0, cov(x0, y0, x0, y0) - sol.dot(r)};
  for (int i = 0; i < n; ++i) out.estimate += sol(i) * (s.dataZTransformed[idx[i]] - (p == 0 ? mean : 0.0));
  return out;
}

class KrigingTypesTest : public ServicesTest {
 protected:
  void SetUp() override { FillKrigingData(15, model, 17); }
  NodeResults Run() {
    NodeResults nodes;
    KrigingCall call;
    call.threads = 1;
    EXPECT_TRUE(Krig3d(call, &nodes));
    return nodes;
  }
  // A secondary-data worksheet of the 5 x 5 grid, rows X outer and Y inner, value v(x, y).
  std::shared_ptr<Sheet> GridSheet(const F& v) {
    auto sh = std::make_shared<Sheet>(3, 25);
    int row = 1;
    for (int ix = 0; ix < 5; ++ix)
      for (int iy = 0; iy < 5; ++iy, ++row) {
        sh->SetNumber(row, 1, 2.5 * ix);
        sh->SetNumber(row, 2, 2.5 * iy);
        sh->SetNumber(row, 3, v(2.5 * ix, 2.5 * iy));
      }
    return sh;
  }
  Cov Isotropic() const {
    return [this](double x1, double y1, double x2, double y2) { return model.Cov(x1, y1, x2, y2); };
  }
  SphericalModel model;
  const F one = [](double, double) { return 1.0; };
};

TEST_F(KrigingTypesTest, ExternalDriftFromTheDriftWorksheet) {
  AnalysisState& s = State();
  const F drift = [](double x, double y) { return 1 + 0.2 * x + 0.05 * y * y; };
  s.wsDriftField = 4;
  s.dataDrift.clear();
  for (std::size_t i = 0; i < s.dataX.size(); ++i) s.dataDrift.push_back(drift(s.dataX[i], s.dataY[i]));
  s.krgSettings.krigingType = kKrigExternalDrift;
  s.krgSecondaryData[kSecDrift - 1] = GridSheet(drift);
  NodeResults r = Run();
  for (int k : {0, 3, 12, 19, 24}) {
    const double x = 2.5 * (k % 5), y = 2.5 * (k / 5);
    const DirectResult d = Direct(Isotropic(), x, y, {one, drift}, 0);
    EXPECT_NEAR(r.zest[k], d.estimate, 1e-8) << k;
    EXPECT_NEAR(r.zestvar[k], d.variance, 1e-8) << k;
  }
  // Cross validation takes the drift of the data.
  s.krgSettings.runMode = kModeCrossValidation;
  KrigingCall call;
  ASSERT_TRUE(Krig3d(call));
  ASSERT_EQ(s.xvalCount, 15);
  EXPECT_NEAR(s.xvalEstimated[4], Direct(Isotropic(), s.dataX[4], s.dataY[4], {one, drift}, 0, {4}).estimate, 1e-8);
}

TEST_F(KrigingTypesTest, NonstationaryMeansFromTheMeansWorksheet) {
  AnalysisState& s = State();
  const F mean = [](double x, double y) { return 3 + 0.3 * x - 0.1 * y; };
  s.krgSettings.krigingType = kKrigNonstationaryMeans;
  s.krgSecondaryData[kSecNonstationaryMeans - 1] = GridSheet(mean);
  NodeResults r = Run();
  for (int k : {0, 6, 13, 24}) {
    const double x = 2.5 * (k % 5), y = 2.5 * (k / 5);
    const DirectResult d = Direct(Isotropic(), x, y, {}, mean(x, y));
    EXPECT_NEAR(r.zest[k], d.estimate, 1e-8) << k;
    EXPECT_NEAR(r.zestvar[k], d.variance, 1e-8) << k;
  }
  // Every row's coordinates must be its node's, to the precision shown (two decimals here).
  Sheet& sheet = *s.krgSecondaryData[kSecNonstationaryMeans - 1];
  sheet.SetNumber(1, 1, 0.004);
  sheet.SetNumber(25, 2, 10.004);
  NodeResults shown;
  EXPECT_TRUE(Krig3d(KrigingCall{}, &shown));
  sheet.SetNumber(1, 1, 0.01);
  NodeResults none;
  EXPECT_FALSE(Krig3d(KrigingCall{}, &none));
  EXPECT_TRUE(services.messages.Saw("The first x coordinate in the secondary data worksheet (0.01) does not match "
                                    "the first x grid coordinate (0.00). Calculations cannot continue.",
                                    titles::DataAlert));
  // Rows in another order (Y outer): row 2 holds node (2, 1) instead of (1, 2).
  s.krgSecondaryData[kSecNonstationaryMeans - 1] = GridSheet(mean);
  s.krgSecondaryData[kSecNonstationaryMeans - 1]->SetNumber(2, 1, 2.5);
  s.krgSecondaryData[kSecNonstationaryMeans - 1]->SetNumber(2, 2, 0);
  EXPECT_FALSE(Krig3d(KrigingCall{}, &none));
  EXPECT_TRUE(services.messages.Saw("The x coordinate of record 2 in the secondary data worksheet (2.50) does not match "
                                    "the x coordinate of its grid node (0.00). Calculations cannot continue.",
                                    titles::DataAlert));
}

TEST_F(KrigingTypesTest, JackknifeEstimatesTheWorksheetRows) {
  AnalysisState& s = State();
  s.krgSettings.runMode = kModeJackknife;
  s.krgSettings.jackknifeDefined = true;
  auto sh = std::make_shared<Sheet>(5, 2);
  sh->SetNumber(1, 1, 1.5);
  sh->SetNumber(1, 2, 2.5);
  sh->SetNumber(1, 3, 7);
  sh->SetNumber(2, 1, 8);
  sh->SetNumber(2, 2, 9);
  sh->SetNumber(2, 3, 4);
  sh->SetText(2, 5, "ignored");
  s.krgSecondaryData[kSecJackknife - 1] = sh;
  KrigingCall call;
  ASSERT_TRUE(Krig3d(call));
  ASSERT_EQ(s.xvalCount, 2);
  EXPECT_FALSE(s.xvalHasSampleIds);
  EXPECT_NEAR(s.xvalEstimated[0], Direct(Isotropic(), 1.5, 2.5, {one}, 0).estimate, 1e-8);
  EXPECT_EQ(s.xvalActual[1], 4);
  EXPECT_EQ(s.xvalRecord[1], 2);
  EXPECT_EQ(s.xvalY[1], 9);
  // A non-numeric cell refuses the run.
  sh->SetText(2, 2, "n/a");
  EXPECT_FALSE(Krig3d(call));
  EXPECT_TRUE(services.messages.Saw("Some rows in the jackknife data worksheet contain invalid data (e.g. record 2). "
                                    "Calculations cannot continue.",
                                    titles::DataAlert));
}

TEST_F(KrigingTypesTest, AnisotropicModelFollowsThePrincipalAxis) {
  AnalysisState& s = State();
  const double axis = 30, minor = 2.5;
  s.semLagSettingsZ.principalAxis = axis;
  s.krgSettings.anisotropicModel = 1;
  s.krgModelAnisoZ = s.krgModelIsoZ;
  s.krgModelAnisoZ.structures[0].rangeMinor[kModelSpherical - 1] = minor;
  // Elliptical search far larger than the data.
  s.krgSettings.searchShape = 1;
  s.krgSettings.searchLength = 100;
  s.krgSettings.searchWidth = 60;
  s.krgSettings.searchAngle = 120;
  NodeResults r = Run();
  const Cov cov = [&](double x1, double y1, double x2, double y2) {
    const double h = std::hypot(x1 - x2, y1 - y2);
    if (h < 1e-12) return model.Sill();
    const double azimuth = std::atan2(x2 - x1, y2 - y1) * 180 / std::numbers::pi;
    const double range = AnisotropicRange(model.a, minor, azimuth - axis);
    return model.Sill() - ModelSemivariance(kModelSpherical, model.c0, model.cc, range, h);
  };
  for (int k : {0, 7, 12, 18}) {
    const DirectResult d = Direct(cov, 2.5 * (k % 5), 2.5 * (k / 5), {one}, 0);
    EXPECT_NEAR(r.zest[k], d.estimate, 1e-8) << k;
    EXPECT_NEAR(r.zestvar[k], d.variance, 1e-8) << k;
  }
}

TEST_F(KrigingTypesTest, LinearModelKrigesAsAConstantMinusTheSemivariance) {
  AnalysisState& s = State();
  KrigingModel& m = s.krgModelIsoZ;
  m.structures[0].modelType = kModelLinear;
  m.nugget[0] = 0.1;
  m.structures[0].partialSill[0] = 0.5;
  m.structures[0].rangeMajor[0] = 2;
  NodeResults r = Run();
  // Ordinary kriging weights and variance do not depend on the constant.
  const Cov cov = [](double x1, double y1, double x2, double y2) {
    const double h = std::hypot(x1 - x2, y1 - y2);
    return 1000.0 - ModelSemivariance(kModelLinear, 0.1, 0.5, 2, h);
  };
  for (int k : {0, 12, 24}) {
    const DirectResult d = Direct(cov, 2.5 * (k % 5), 2.5 * (k / 5), {one}, 0);
    EXPECT_NEAR(r.zest[k], d.estimate, 1e-8) << k;
    EXPECT_NEAR(r.zestvar[k], d.variance, 1e-7) << k;
  }
}

TEST_F(KrigingTypesTest, IndicatorProbabilities) {
  AnalysisState& s = State();
  s.krgSettings.indicatorKriging = true;
  s.krgSettings.cutoffCount = 0;  // still one cutoff
  s.krgSettings.cutoffs[0] = 1e6;  // above every value
  NodeResults r = Run();
  for (double p : r.zest) EXPECT_NEAR(p, 1.0, 1e-12);
  // An indicator grid stores probabilities only: no variance and no count of data.
  for (double v : r.zestvar) EXPECT_EQ(v, 0);
  for (long n : r.znpairs) EXPECT_EQ(n, 0);
  s.krgSettings.cutoffs[0] = -1e6;
  r = Run();
  for (double p : r.zest) EXPECT_NEAR(p, 0.0, 1e-12);
  // One neighbour gives no probability: a missing node.
  s.krgSettings.maxNeighbors = 1;
  r = Run();
  for (double p : r.zest) EXPECT_EQ(p, -99);
}

TEST(IndicatorWeights, ShiftedAndScaledWeightsGiveTheProbabilities) {
  // Weights 0.5, 0.3, 0.2: shifted by the least (0.2) to 0.3, 0.1, 0 and scaled to 0.75, 0.25, 0.
  double s[3] = {0.5, 0.3, 0.2};
  const double values[3] = {1, 2, 3};
  double p[4];
  ASSERT_TRUE(krig::IndicatorCutoffProbabilities(s, values, 3, {2.0, 2.9, 1.0, 0.5}, p));
  EXPECT_NEAR(s[0], 0.75, 1e-15);
  EXPECT_NEAR(s[1], 0.25, 1e-15);
  EXPECT_EQ(s[2], 0);
  EXPECT_NEAR(p[0], 1.0, 1e-15);  // at or above the first two values, below the third
  EXPECT_NEAR(p[1], 1.0, 1e-15);
  EXPECT_NEAR(p[2], 0.75, 1e-15);
  EXPECT_EQ(p[3], 0);
  // Negative weights shift up to 0 as well: -0.1, 0.4, 0.7 become 0, 0.5, 0.8, i.e. 0, 5/13, 8/13.
  double n[3] = {-0.1, 0.4, 0.7};
  ASSERT_TRUE(krig::IndicatorCutoffProbabilities(n, values, 3, {2.0}, p));
  EXPECT_NEAR(p[0], 5.0 / 13, 1e-15);
  // Equal weights shift to nothing, and one neighbour gives no probability: every cutoff -1.
  double e[2] = {0.5, 0.5};
  EXPECT_FALSE(krig::IndicatorCutoffProbabilities(e, values, 2, {2.0, 3.0}, p));
  EXPECT_EQ(p[0], -1);
  EXPECT_EQ(p[1], -1);
  double one[1] = {1.0};
  EXPECT_FALSE(krig::IndicatorCutoffProbabilities(one, values, 1, {2.0}, p));
  EXPECT_EQ(p[0], -1);
}

TEST_F(KrigingTypesTest, OneDimensionalDataKrigeAlongX) {
  AnalysisState& s = State();
  s.data2D = false;
  s.krgSettings.twoD = false;
  s.krgSettings.yInterval = 7;
  NodeResults r = Run();
  // The Y values of a one-dimensional grid are those of X: first node, last node, interval;
  // one row.
  EXPECT_EQ(s.krgSettings.ny, 1);
  EXPECT_EQ(s.krgSettings.gridXMin, 0);
  EXPECT_EQ(s.krgSettings.gridXMax, 10);
  EXPECT_EQ(s.krgSettings.yInterval, 2.5);
  EXPECT_EQ(s.krgSettings.gridYMin, 0);
  EXPECT_EQ(s.krgSettings.gridYMax, 10);
  ASSERT_EQ(r.zest.size(), 5u);
  // Every sample lies on the line of the grid: only X separations count.
  std::vector<double> keepY = s.dataY;
  for (double& y : s.dataY) y = 0;
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(r.zest[k], Direct(Isotropic(), 2.5 * k, 0, {one}, 0).estimate, 1e-8) << k;
  s.dataY = keepY;
}

TEST_F(KrigingTypesTest, PolygonMaskLeavesMaskedNodesUnestimated) {
  AnalysisState& s = State();
  s.krgSettings.usePolygon = true;
  int asked = 0;
  EngineHooks().applyPolygonMask = [&](int count) {
    asked = count;
    // Mask node (ix, iy) = (2, 3) (1-based), stored X outer and Y inner.
    State().krgPolygonMask[(2 - 1) * 5 + 3 - 1] = true;
    return true;
  };
  NodeResults r = Run();
  EngineHooks() = InterpolationHooks{};
  EXPECT_EQ(asked, 25);
  const int k = (3 - 1) * 5 + 2 - 1;  // engine order: X fastest
  EXPECT_EQ(r.zest[k], -99);
  EXPECT_EQ(r.zestvar[k], -99);
  EXPECT_EQ(r.znpairs[k], 0);
  for (int i = 0; i < 25; ++i) {
    if (i != k) {
      EXPECT_NE(r.zest[i], -99);
    }
  }
  EXPECT_TRUE(s.krgPolygonMask.empty());
}

}  // namespace
}  // namespace zq::test
