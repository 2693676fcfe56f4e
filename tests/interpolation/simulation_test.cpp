// Sequential Gaussian simulation: the generator against the ACORN definition, the normal
// quantile, normal scores, data nodes, repeatability, and realisations against simple
// kriging and the data histogram.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <random>
#include <sstream>

#include "interpolation/sgsim_core.h"
#include "interpolation/simulation.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

TEST(SgsimCore, AcornMatchesItsDefinition) {
  // ACORN of order k: Y(0, n) = seed; Y(m, n) = (Y(m - 1, n) + Y(m, n - 1)) mod 2^30 with
  // Y(m, 0) = 0 for m >= 1; X(n) = Y(k, n) / 2^30.
  const int k = 12, draws = 2000;
  const long long M = 1LL << 30;
  std::vector<std::vector<long long>> y(k + 1, std::vector<long long>(draws + 1, 0));
  for (int nn = 0; nn <= draws; ++nn) y[0][nn] = 69069;
  for (int nn = 1; nn <= draws; ++nn)
    for (int m = 1; m <= k; ++m) y[m][nn] = (y[m - 1][nn] + y[m][nn - 1]) % M;
  sim::AcornState st = sim::AcornSeed(69069);
  for (int nn = 1; nn <= draws; ++nn) ASSERT_EQ(sim::ZQSIM_ACORNI(st), double(y[k][nn]) / double(M)) << nn;
}

TEST(SgsimCore, QuantilesNodeIndexAndLookupList) {
  int ierr;
  const std::pair<double, double> q[] = {{0.5, 0.0},
                                         {0.975, 1.959963984540054},
                                         {0.8413447460685429, 1.0},
                                         {1e-10, -6.361340902404056},
                                         {0.999, 3.090232306167813}};
  for (auto [p, x] : q) EXPECT_NEAR(sim::ZQSIM_GAUINV(p, ierr), x, 1e-12) << p;
  EXPECT_EQ(sim::ZQSIM_GAUINV(0, ierr), -1e10);
  EXPECT_EQ(ierr, 1);

  int idx;
  bool in;
  sim::ZQSIM_GETINDX(10, 0, 2, 3.1, idx, in);
  EXPECT_EQ(idx, 3);
  EXPECT_TRUE(in);
  sim::ZQSIM_GETINDX(10, 0, 2, 19.5, idx, in);
  EXPECT_FALSE(in);
  EXPECT_EQ(idx, 10);

  // 10 x 10 grid: half-widths 9 and at most 361 entries, highest covariance first; a radius
  // below both intervals keeps the zero offset alone.
  sim::SimGrid g{10, 10, 0, 0, 1, 1};
  sim::SimModel m{kModelSpherical, 0, 1, 20};
  sim::Rotations rot{};
  sim::ZQSIM_SETROT(0, 0, 0, 1, 1, 1, rot);
  sim::ZQSIM_SETROT(0, 0, 0, 1, 1, 5, rot);
  const sim::LookupTable t = sim::BuildLookupTable(g, m, rot, 100);
  EXPECT_EQ(t.hx, 9);
  EXPECT_EQ(t.column.size(), 361u);
  for (std::size_t l = 1; l < t.column.size(); ++l)
    EXPECT_GE(t.Cov(t.column[l - 1] - 10, t.row[l - 1] - 10) + 1e-9, t.Cov(t.column[l] - 10, t.row[l] - 10));
  EXPECT_EQ(sim::BuildLookupTable(g, m, rot, 0.5).column.size(), 1u);
}

TEST(SgsimCore, MultigridKeysLeadThePath) {
  // 20 x 12: level 1 marks 15 nodes, level 2 two, level 3 one; they lead the path.
  sim::SimGrid g{20, 12, 0, 0, 1, 1};
  sim::AcornState st = sim::AcornSeed(69069);
  const auto path = sim::RandomPath(g, true, 3, st);
  auto at = [&](int ix, int iy) { return std::size_t((iy - 1) * 20 + ix - 1); };
  EXPECT_EQ(path[0], at(1, 1));
  std::vector<std::size_t> second(path.begin() + 1, path.begin() + 3), level1(path.begin() + 3, path.begin() + 18);
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, (std::vector<std::size_t>{at(8, 1), at(16, 1)}));
  for (std::size_t i : level1) EXPECT_TRUE((i % 20 + 1) % 4 == 0 && (i / 20 + 1) % 4 == 0) << i;
}

TEST(NormalScores, TiesAndBackTransform) {
  const ScoreTable t = NormalScores({3, 1, 2, 2, 5});
  int e;
  EXPECT_DOUBLE_EQ(t.scoreOf[1], sim::ZQSIM_GAUINV(0.1, e));
  EXPECT_DOUBLE_EQ(t.scoreOf[2], sim::ZQSIM_GAUINV(0.3, e));  // the first 2 in data order
  EXPECT_DOUBLE_EQ(t.scoreOf[3], sim::ZQSIM_GAUINV(0.5, e));
  EXPECT_EQ(t.BackTransform(t.scoreOf[0]), 3);
  EXPECT_EQ(t.BackTransform(-5), 1);
  EXPECT_EQ(t.BackTransform(5), 5);
  EXPECT_DOUBLE_EQ(t.BackTransform((t.scoreOf[0] + t.scoreOf[4]) / 2), 4);
}

// Data on nodes of a 15 x 15 grid (interval 1), values from a skewed distribution.
void FillSimulationData(int n, unsigned seed) {
  SphericalModel model{0.1, 0.9, 6};
  FillKrigingData(1, model);
  AnalysisState& s = State();
  std::mt19937 rng(seed);
  std::vector<int> cells(225);
  std::iota(cells.begin(), cells.end(), 0);
  std::shuffle(cells.begin(), cells.end(), rng);
  std::gamma_distribution<double> g(2.0, 1.5);
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  for (int i = 0; i < n; ++i) {
    s.dataX.push_back(cells[i] % 15);
    s.dataY.push_back(cells[i] / 15);
    s.dataZ.push_back(g(rng));
    s.dataZTransformed.push_back(s.dataZ.back());
  }
  s.statsZTransformed.count = n;
  InterpolationSettings& k = s.krgSettings;
  k.requestedXMin = k.requestedYMin = 0;
  k.requestedXMax = k.requestedYMax = 14;
  k.xInterval = k.yInterval = 1;
  k.searchRadius = 30;
  k.maxNeighbors = 16;
  s.simSettings.nSimulations = 50;
}

TEST(Simulate, SameSeedSameFileAndDataNodesKeepTheirData) {
  TestServices services;
  FillSimulationData(40, 3);
  AnalysisState& s = State();
  std::ostringstream a, b;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, &a, nullptr}, &nodes));
  ASSERT_TRUE(Simulate({false, &b, nullptr}));
  EXPECT_FALSE(a.str().empty());
  EXPECT_EQ(a.str(), b.str());
  for (std::size_t d = 0; d < 40; ++d) {
    const std::size_t i = std::size_t(s.dataY[d]) * 15 + std::size_t(s.dataX[d]);
    EXPECT_NEAR(nodes.zest[i], s.dataZ[d], 1e-12 * s.dataZ[d]);
    EXPECT_NEAR(nodes.zestvar[i], 0, 1e-9);
    EXPECT_EQ(nodes.znpairs[i], 50);
  }
  EXPECT_NE(std::find(services.progress.labels.begin(), services.progress.labels.end(),
                      "Simulating 225 locations 50 times...."),
            services.progress.labels.end());

  // Probability output: fractions in [0, 1], no variance; a data node above the threshold is 1.
  s.simSettings.probabilityOutput = 1;
  s.simSettings.probabilityThreshold = 3;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  for (std::size_t i = 0; i < 225; ++i) {
    EXPECT_GE(nodes.zest[i], 0);
    EXPECT_LE(nodes.zest[i], 1);
    EXPECT_EQ(nodes.zestvar[i], s.runMissingValue);
  }
  const std::size_t i0 = std::size_t(s.dataY[0]) * 15 + std::size_t(s.dataX[0]);
  EXPECT_EQ(nodes.zest[i0], s.dataZ[0] > 3 ? 1.0 : 0.0);

  // No realisation: every node missing; a run mode other than the grid asks first.
  s.simSettings.probabilityOutput = 0;
  s.simSettings.nSimulations = 0;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  EXPECT_EQ(nodes.zest[0], s.runMissingValue);
  EXPECT_EQ(nodes.znpairs[0], 0);
  s.krgSettings.runMode = kModeCrossValidation;
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(Simulate({false, nullptr, nullptr}));
  EXPECT_TRUE(services.messages.Saw("Conditional simulation can be performed only on a grid", "Zequira Calculation Alert"));
  EXPECT_EQ(s.krgSettings.runMode, kModeCrossValidation);
}

TEST(Simulate, RealisationsFollowKrigingAndTheDataHistogram) {
  TestServices services;
  FillSimulationData(60, 9);
  AnalysisState& s = State();
  s.simSettings.nSimulations = 1000;
  s.krgSettings.maxNeighbors = 64;
  std::vector<double> all;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, &all}, &nodes));
  ASSERT_EQ(all.size(), 225u * 1000u);

  // Simple kriging of the normal scores from every datum, unit-sill model of the same shape.
  const ScoreTable table = NormalScores(s.dataZTransformed);
  const double sill = 0.1 + 0.9;
  auto cov = [&](double x1, double y1, double x2, double y2) {
    const double h = std::hypot(x1 - x2, y1 - y2);
    return h == 0 ? 1.0 : (0.9 - ModelSemivariance(kModelSpherical, 0, 0.9, 6, h)) / sill;
  };
  const int n = 60;
  Eigen::MatrixXd a(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a(i, j) = cov(s.dataX[i], s.dataY[i], s.dataX[j], s.dataY[j]);
  Eigen::VectorXd v(n);
  for (int i = 0; i < n; ++i) v(i) = table.scoreOf[i];
  const auto lu = a.fullPivLu();
  int checked = 0;
  for (int node = 0; node < 225; node += 7) {
    const double x = node % 15, y = node / 15;
    if (nodes.zestvar[node] < 1e-12) continue;  // a data node
    Eigen::VectorXd r(n);
    for (int i = 0; i < n; ++i) r(i) = cov(x, y, s.dataX[i], s.dataY[i]);
    const Eigen::VectorXd w = lu.solve(r);
    const double skMean = w.dot(v), skSd = std::sqrt(std::max(0.0, 1 - w.dot(r)));
    // Mean of the realisations in normal scores (the score table inverted by interpolation).
    double sum = 0;
    for (int rr = 0; rr < 1000; ++rr) {
      const double val = all[std::size_t(rr) * 225 + node];
      auto it = std::lower_bound(table.values.begin(), table.values.end(), val);
      std::size_t j = std::min<std::size_t>(it - table.values.begin(), n - 1);
      double sc = table.scores[j];
      if (j > 0 && table.values[j] != table.values[j - 1] && val < table.values[j])
        sc = table.scores[j - 1] + (table.scores[j] - table.scores[j - 1]) * (val - table.values[j - 1]) /
                                       (table.values[j] - table.values[j - 1]);
      sum += sc;
    }
    // Within 0.1 standard deviations of the normal scores (which have unit variance).
    EXPECT_NEAR(sum / 1000, skMean, 0.1) << node << " kriging SD " << skSd;
    ++checked;
  }
  EXPECT_GT(checked, 20);

  // Histogram: Kolmogorov-Smirnov distance of all realised values from the data's.
  std::sort(all.begin(), all.end());
  std::vector<double> d = s.dataZTransformed;
  std::sort(d.begin(), d.end());
  double ks = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const double fr = double(std::upper_bound(all.begin(), all.end(), d[i]) - all.begin()) / all.size();
    const double frBelow = double(std::lower_bound(all.begin(), all.end(), d[i]) - all.begin()) / all.size();
    ks = std::max({ks, std::abs(fr - double(i + 1) / d.size()), std::abs(frBelow - double(i) / d.size())});
  }
  EXPECT_LT(ks, 0.08);
}

}  // namespace
}  // namespace zq::test

#include <filesystem>

#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"

namespace zq::test {
namespace {

TEST_F(RunTest, SimulationRunWritesTheGrid) {
  State().simSettings.nSimulations = 20;
  ASSERT_TRUE(RunInterpolation("simulate"));
  EXPECT_EQ(State().krgRunType, kRunSimulation);
  EXPECT_TRUE(std::filesystem::exists(Path("site.krg")));
  EXPECT_EQ(State().krgSettings.validN, 25);
  EXPECT_TRUE(std::find(services.status.history.begin(), services.status.history.end(), "Simulating....") !=
              services.status.history.end());
}

}  // namespace
}  // namespace zq::test

#include "core/sheet.h"

namespace zq::test {
namespace {

// A secondary-data sheet for the 15 x 15 grid of FillSimulationData laid out X outer, Y inner.
std::shared_ptr<Sheet> SecondarySheet(const std::function<double(int, int)>& value) {
  auto sh = std::make_shared<Sheet>(3, 225);
  int r = 1;
  for (int ix = 0; ix < 15; ++ix)
    for (int iy = 0; iy < 15; ++iy, ++r) {
      sh->SetNumber(r, 1, ix);
      sh->SetNumber(r, 2, iy);
      sh->SetNumber(r, 3, value(ix, iy));
    }
  return sh;
}

TEST(Simulate, SecondaryDataKinds) {
  TestServices services;
  FillSimulationData(40, 5);
  AnalysisState& s = State();
  NodeResults plain, other;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &plain));

  // Co-located cokriging with coefficient 0 is simple kriging: the same realisations.
  s.simSettings.simKrigingType = kSimColocated;
  s.simSettings.colocatedCorrelation = 0;
  s.krgSecondaryData[kSecCovariate - 1] = SecondarySheet([](int ix, int iy) { return ix * 3.0 + iy; });
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &other));
  for (int i = 0; i < 225; ++i) EXPECT_NEAR(other.zest[i], plain.zest[i], 1e-9) << i;
  // With coefficient 0.9 the covariate's trend shows: nodes of high X simulate higher.
  s.simSettings.colocatedCorrelation = 0.9;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &other));
  double low = 0, high = 0;
  for (int iy = 0; iy < 15; ++iy) {
    low += other.zest[iy * 15 + 1] - plain.zest[iy * 15 + 1];
    high += other.zest[iy * 15 + 13] - plain.zest[iy * 15 + 13];
  }
  EXPECT_GT(high, low);

  // Local means above every datum pull unconditioned nodes up; external drift runs too.
  s.simSettings.simKrigingType = kSimLocalMeans;
  const double top = *std::max_element(s.dataZTransformed.begin(), s.dataZTransformed.end());
  s.krgSecondaryData[kSecLocalMeans - 1] = SecondarySheet([&](int, int) { return top; });
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &other));
  double up = 0;
  for (int i = 0; i < 225; ++i) up += other.zest[i] - plain.zest[i];
  EXPECT_GT(up, 0);
  s.simSettings.simKrigingType = kSimExternalDrift;
  s.krgSecondaryData[kSecSimDrift - 1] = SecondarySheet([](int ix, int) { return double(ix); });
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &other));
  for (std::size_t d = 0; d < 40; ++d)
    EXPECT_NEAR(other.zest[std::size_t(s.dataY[d]) * 15 + std::size_t(s.dataX[d])], s.dataZ[d], 1e-9);

  // Refusals: Yes opens the worksheet, either answer stops the run.
  bool opened = false;
  SimHooks().openSecondaryData = [&] { opened = true; };
  // A row off its node (0.5 beyond the 0.005 that two shown decimals allow).
  s.krgSecondaryData[kSecSimDrift - 1]->SetNumber(17, 2, 2.5);
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_FALSE(Simulate({false, nullptr, nullptr}));
  EXPECT_TRUE(services.messages.Saw("The y coordinate of record 17 in the secondary data worksheet (2.50) does not match "
                                    "the y coordinate of its grid node (1.00). Calculations stopped.  Do you want to "
                                    "view the worksheet?",
                                    "Zequira Data Alert"));
  EXPECT_TRUE(opened);
  s.krgSecondaryData[kSecSimDrift - 1]->SetRowCount(200);
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(Simulate({false, nullptr, nullptr}));
  EXPECT_TRUE(services.messages.Saw("The number of records in the secondary data worksheet (n = 200) does not match "
                                    "the number of grid points to be interpolated (n = 225)."));
  s.krgSecondaryData[kSecSimDrift - 1].reset();
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(Simulate({false, nullptr, nullptr}));
  EXPECT_TRUE(services.messages.Saw("Secondary data not yet defined; calculations stopped.  Do you want to define it now?"));
  s.simSettings.simKrigingType = kSimColocated;
  s.simSettings.varianceReductionFactor = 1.5;
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(Simulate({false, nullptr, nullptr}));
  EXPECT_TRUE(services.messages.Saw("Variance reduction factor (1.500) is invalid; value must be between 0 and 1.0 "
                                    "(default value).  Calculations stopped.  Do you want to view the worksheet?"));
  EXPECT_TRUE(s.cancelFlag);
  SimHooks() = {};
}

}  // namespace
}  // namespace zq::test

#include "core/transforms.h"

namespace zq::test {
namespace {

TEST(Simulate, ProbabilityThresholdInTheUnitsOfTheValues) {
  TestServices services;
  FillSimulationData(40, 12);
  AnalysisState& s = State();
  s.transformTypeZ = kTransformLog;
  s.statsZOriginal.count = 40;
  s.statsZOriginal.minimum = *std::min_element(s.dataZ.begin(), s.dataZ.end());
  for (std::size_t i = 0; i < 40; ++i) s.dataZTransformed[i] = TransformValue(s.dataZ[i]);
  s.simSettings.probabilityOutput = 1;
  s.simSettings.probabilityThreshold = 3;  // data units
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  int above = 0;
  for (std::size_t d = 0; d < 40; ++d) {
    const std::size_t i = std::size_t(s.dataY[d]) * 15 + std::size_t(s.dataX[d]);
    EXPECT_EQ(nodes.zest[i], s.dataZ[d] > 3 ? 1.0 : 0.0) << s.dataZ[d];
    above += s.dataZ[d] > 3 && s.dataZTransformed[d] < 3;
  }
  EXPECT_GT(above, 0);  // data that a comparison in mixed units would count wrongly
}

}  // namespace
}  // namespace zq::test
