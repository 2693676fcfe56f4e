// Sequential Gaussian simulation: the generator against the ACORN definition, the normal
// quantile, normal scores, data nodes, repeatability, and realisations against simple
// kriging about the data mean with the model's sill.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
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

TEST(SgsimCore, KrigingCodesAgainstADirectSolve) {
  // Node (6, 7) of a 12 x 12 grid from four simulated nodes, under a spherical model (nugget
  // 0.4, sill 4, range 6), for simple kriging about the mean 2.5 and the local-mean,
  // external-drift and co-located codes; each system is set up again here from the model's
  // covariance and solved by LU.
  const sim::SimGrid g{12, 12, 0, 0, 1, 1};
  const sim::SimModel m{kModelSpherical, 0.4, 3.6, 6};
  const double mean = 2.5;
  sim::Rotations rot{};
  sim::ZQSIM_SETROT(0, 0, 0, 1, 1, 1, rot);
  sim::ZQSIM_SETROT(0, 0, 0, 1, 1, 5, rot);
  const sim::LookupTable table = sim::BuildLookupTable(g, m, rot, 20);
  auto C = [](double h) {
    if (h < 1e-12) return 4.0;
    const double r = h / 6;
    return h < 6 ? 3.6 * (1 - 1.5 * r + 0.5 * r * r * r) : 0.0;
  };
  auto index = [](int ix, int iy) { return static_cast<std::size_t>((iy - 1) * 12 + ix - 1); };
  std::vector<double> secondary(144);
  for (std::size_t i = 0; i < secondary.size(); ++i) secondary[i] = 2.0 + 0.1 * double(i % 12) - 0.07 * double(i / 12);
  const int ix0 = 6, iy0 = 7;
  const double x0 = ix0 - 1, y0 = iy0 - 1;
  const std::size_t node = index(ix0, iy0);
  const std::array<std::pair<int, int>, 4> offsets = {{{1, 0}, {0, 2}, {-2, -1}, {3, 3}}};
  const std::array<double, 4> values = {2.9, 1.2, 4.1, 2.7};
  sim::FoundNodes f;
  f.count = 4;
  for (int a = 0; a < 4; ++a) {
    f.di[a] = offsets[a].first;
    f.dj[a] = offsets[a].second;
    f.x[a] = x0 + f.di[a];
    f.y[a] = y0 + f.dj[a];
    f.v[a] = values[a];
    f.index[a] = index(ix0 + f.di[a], iy0 + f.dj[a]);
  }
  auto dist = [&](int a, double x, double y) { return std::hypot(f.x[a] - x, f.y[a] - y); };
  const double rho = 0.6;
  for (int code : {0, 2, 3, 4}) {
    const int extra = code == 3 ? 2 : code == 4 ? 1 : 0, n = 4 + extra;
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n, n);
    Eigen::VectorXd r = Eigen::VectorXd::Zero(n);
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 4; ++b) A(a, b) = C(dist(a, f.x[b], f.y[b]));
      r(a) = C(dist(a, x0, y0));
      if (code == 3) {
        A(a, 4) = A(4, a) = 1;
        A(a, 5) = A(5, a) = secondary[f.index[a]];
      }
      if (code == 4) A(a, 4) = A(4, a) = rho * C(dist(a, x0, y0));
    }
    if (code == 3) r(4) = 1, r(5) = secondary[node];
    // The co-located secondary has mean 0 and the variance of the sill (Markov model).
    if (code == 4) A(4, 4) = 4, r(4) = rho * 4;
    const Eigen::VectorXd w = A.fullPivLu().solve(r);
    // Simple kriging and cokriging about the mean, local means about themselves; the drift
    // system's estimate is the weighted sum.
    auto meanAt = [&](std::size_t i) { return code == 2 ? secondary[i] : code == 3 ? 0.0 : mean; };
    double estimate = meanAt(node);
    for (int a = 0; a < 4; ++a) estimate += w(a) * (values[a] - meanAt(f.index[a]));
    if (code == 4) estimate += w(4) * secondary[node];
    const double variance = 4 - w.dot(r);

    sim::KrigeWork work;
    double cmean = 0, cstdev = 0;
    sim::ZQSIM_KRIGE(g, m, rot, table, f, x0, y0, code == 2 ? secondary[node] : mean, work, cmean, cstdev,
                     sim::KrigeCode{code, &secondary, rho}, node);
    EXPECT_NEAR(cmean, estimate, 1e-10) << "code " << code;
    EXPECT_NEAR(cstdev, std::sqrt(variance), 1e-10) << "code " << code;
  }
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

TEST(NormalScores, ClassMiddlesAndTies) {
  const std::vector<double> t = NormalScores({3, 1, 2, 2, 5});
  int e;
  EXPECT_DOUBLE_EQ(t[1], sim::ZQSIM_GAUINV(0.1, e));
  EXPECT_DOUBLE_EQ(t[2], sim::ZQSIM_GAUINV(0.3, e));  // the first 2 in data order
  EXPECT_DOUBLE_EQ(t[3], sim::ZQSIM_GAUINV(0.5, e));
  EXPECT_DOUBLE_EQ(t[0], sim::ZQSIM_GAUINV(0.7, e));
  EXPECT_DOUBLE_EQ(t[4], sim::ZQSIM_GAUINV(0.9, e));
}

// Data on nodes of a 15 x 15 grid (interval 1), values from a skewed distribution (gamma,
// mean 3, variance 4.5); a model whose sill (9) is twice the data's variance, so that a
// simulation that followed the data's spread instead of the model's shows.
const SphericalModel kSimModel{1.0, 8.0, 6};
void FillSimulationData(int n, unsigned seed) {
  const SphericalModel model = kSimModel;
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

TEST(Simulate, PolygonSwitchWithoutPolygonsIsRefused) {
  TestServices services;
  FillSimulationData(40, 3);
  State().krgSettings.usePolygon = true;  // and no polygon worksheet
  std::ostringstream out;
  EXPECT_FALSE(Simulate({false, &out, nullptr}));
  EXPECT_TRUE(services.messages.Saw("Interpolate worksheet is empty; no polygons defined.", titles::Alert));
  EXPECT_TRUE(State().cancelFlag);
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

TEST(Simulate, DataHoldTheirNodesWhateverTheirValues) {
  // The data are simulated as they are, so values about -1,500 (below the marker -999 of a
  // node not yet simulated) still hold their nodes and condition the rest.
  TestServices services;
  FillSimulationData(40, 3);
  AnalysisState& s = State();
  for (double& v : s.dataZTransformed) v -= 1500;
  s.dataZ = s.dataZTransformed;
  const double mean = std::accumulate(s.dataZ.begin(), s.dataZ.end(), 0.0) / 40;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  const std::vector<bool> held = [&] {
    std::vector<bool> h(225, false);
    for (std::size_t d = 0; d < 40; ++d) {
      const std::size_t i = std::size_t(s.dataY[d]) * 15 + std::size_t(s.dataX[d]);
      h[i] = true;
      // The datum itself, up to the rounding of 50 sums of squares of values about 1,500.
      EXPECT_NEAR(nodes.zest[i], s.dataZ[d], 1e-12 * 1500) << d;
      EXPECT_NEAR(nodes.zestvar[i], 0, 1e-14 * 1500 * 1500) << d;
    }
    return h;
  }();
  for (std::size_t i = 0; i < 225; ++i) {
    EXPECT_EQ(nodes.znpairs[i], 50) << i;
    // About the data mean, within 2 standard deviations of the sill.
    if (!held[i]) {
      EXPECT_NEAR(nodes.zest[i], mean, 2 * std::sqrt(kSimModel.Sill())) << i;
    }
  }
}

// A datum of exactly -999, the value that marks a node not yet simulated, is a datum like any
// other: it holds its node in every realisation and conditions the nodes around it. Data about
// -1,030 away at the grid's sides and one datum of exactly -999 on node (7, 7): the node beside
// it follows it as simple kriging does, where a node that never found it would sit about the
// data mean.
TEST(Simulate, ADatumOfTheUnsimulatedMarkerValueHoldsItsNodeAndIsFound) {
  TestServices services;
  FillSimulationData(12, 3);
  AnalysisState& s = State();
  for (double& v : s.dataZTransformed) v -= 1033;
  for (double& x : s.dataX) x = x < 7 ? 0 : 14;
  s.dataX.push_back(7);
  s.dataY.push_back(7);
  s.dataZTransformed.push_back(-999);
  s.dataZ = s.dataZTransformed;
  s.statsZTransformed.count = static_cast<double>(s.dataX.size());
  s.krgSettings.maxNeighbors = 4;
  s.simSettings.nSimulations = 200;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  const std::size_t held = 7 * 15 + 7, beside = 7 * 15 + 8;
  EXPECT_EQ(nodes.zest[held], -999);
  EXPECT_EQ(nodes.zestvar[held], 0);
  EXPECT_EQ(nodes.znpairs[held], 200);
  // Simple kriging of the node beside from that datum alone: the weight C(1) / C(0) of the
  // spherical model (nugget 1, partial sill 8, range 6) on -999 less the data mean.
  const double mean = std::accumulate(s.dataZ.begin(), s.dataZ.end(), 0.0) / static_cast<double>(s.dataZ.size());
  const double weight = 8 * (1 - 1.5 / 6 + 0.5 / 216) / 9;
  const double alone = mean + weight * (-999 - mean);
  ASSERT_GT(alone - mean, 15);
  EXPECT_GT(nodes.zest[beside], mean + 0.5 * (alone - mean)) << "mean " << mean << ", from the datum " << alone;
}

TEST(Simulate, RealisationsFollowSimpleKrigingAboutTheDataMean) {
  // Over many realisations the values of a node without a datum have the mean and standard
  // deviation of simple kriging about the data mean under the model as fitted (Gaussian
  // theory of sequential simulation). The kriging is solved here from all 60 data at once;
  // the simulation sees at most 64 data and simulated nodes, which screen the farther data.
  TestServices services;
  FillSimulationData(60, 9);
  AnalysisState& s = State();
  const int nSim = 1000, n = 60;
  s.simSettings.nSimulations = nSim;
  s.krgSettings.maxNeighbors = 64;
  std::vector<double> all;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, &all}, &nodes));
  ASSERT_EQ(all.size(), 225u * nSim);

  const double mean = std::accumulate(s.dataZTransformed.begin(), s.dataZTransformed.end(), 0.0) / n;
  Eigen::MatrixXd a(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a(i, j) = kSimModel.Cov(s.dataX[i], s.dataY[i], s.dataX[j], s.dataY[j]);
  Eigen::VectorXd residual(n);
  for (int i = 0; i < n; ++i) residual(i) = s.dataZTransformed[i] - mean;
  const auto lu = a.fullPivLu();
  std::vector<bool> held(225, false);
  for (int i = 0; i < n; ++i) held[std::size_t(s.dataY[i]) * 15 + std::size_t(s.dataX[i])] = true;
  std::vector<double> ratios;
  for (int node = 0; node < 225; ++node) {
    if (held[node]) continue;
    const double x = node % 15, y = node / 15;
    Eigen::VectorXd r(n);
    for (int i = 0; i < n; ++i) r(i) = kSimModel.Cov(x, y, s.dataX[i], s.dataY[i]);
    const Eigen::VectorXd w = lu.solve(r);
    const double skMean = mean + w.dot(residual), skSd = std::sqrt(std::max(0.0, kSimModel.Sill() - w.dot(r)));
    double sum = 0, sumSq = 0;
    for (int rr = 0; rr < nSim; ++rr) {
      const double v = all[std::size_t(rr) * 225 + node];
      sum += v;
      sumSq += v * v;
    }
    const double eType = sum / nSim, sd = std::sqrt(sumSq / nSim - eType * eType);
    // The mean of 1,000 draws lies within 4 standard errors (4 skSd / sqrt(1,000) = 0.13
    // skSd) of its expectation but at one node in 16,000; the 64 nodes the simulation sees
    // screen the farther data, which may move the mean by a little more (0.05 skSd).
    EXPECT_NEAR(eType, skMean, 4 * skSd / std::sqrt(double(nSim)) + 0.05 * skSd) << node;
    ratios.push_back(sd / skSd);
  }
  ASSERT_EQ(ratios.size(), 165u);
  // The standard deviation of 1,000 normal draws has a relative standard error of
  // 1 / sqrt(2,000) = 2.2%: every node's ratio lies within 15% (6.7 standard errors) of 1,
  // and their median, whose standard error is 1.25 x 2.2% / sqrt(165) = 0.2% for
  // independent nodes, within 3% (neighbouring nodes share their realisations).
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  EXPECT_NEAR(ratios[ratios.size() / 2], 1.0, 0.03);
  const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
  EXPECT_GT(*lo, 0.85);
  EXPECT_LT(*hi, 1.15);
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

// Pooled mean and population variance of the realised values at the nodes without a datum.
struct Pooled {
  double mean = 0, variance = 0;
  long draws = 0;
};
Pooled PoolEmptyNodes(const std::vector<double>& all, const std::vector<bool>& held) {
  const std::size_t nodes = held.size();
  double sum = 0, sumSq = 0;
  long draws = 0;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (held[k % nodes]) continue;
    sum += all[k];
    sumSq += all[k] * all[k];
    ++draws;
  }
  const double mean = sum / double(draws);
  return {mean, sumSq / double(draws) - mean * mean, draws};
}

std::vector<bool> HeldNodes(int n) {
  std::vector<bool> held(225, false);
  for (int d = 0; d < n; ++d) held[std::size_t(State().dataY[d]) * 15 + std::size_t(State().dataX[d])] = true;
  return held;
}

TEST(Simulate, NodeWithoutNeighboursIsDrawnFromTheMeanWithTheModelsSill) {
  // A search radius below the grid interval finds no node, so every node without a datum is
  // an independent draw from its mean (the data mean; its local mean for locally varying
  // means) with the variance of the model's sill, nugget + partial sill = 9, whatever the
  // kriging kind. Over 185 nodes and 200 realisations (37,000 draws) the pooled mean has a
  // standard error of sqrt(9 / 37,000) = 0.016 and the pooled variance one of
  // 9 sqrt(2 / 37,000) = 0.066; the bounds are 5 standard errors.
  const struct {
    int kind;
    int purpose;
    double meanShift;  // the local mean above the data mean
  } cases[] = {{kSimSimple, 0, 0}, {kSimLocalMeans, kSecLocalMeans, 2.5}, {kSimExternalDrift, kSecSimDrift, 0},
               {kSimColocated, kSecCovariate, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TestServices services;
    FillSimulationData(40, 4);
    AnalysisState& s = State();
    s.krgSettings.searchRadius = 0.5;
    s.simSettings.nSimulations = 200;
    s.simSettings.simKrigingType = c.kind;
    s.simSettings.colocatedCorrelation = 0.7;
    const double mean = std::accumulate(s.dataZTransformed.begin(), s.dataZTransformed.end(), 0.0) / 40;
    if (c.purpose != 0)
      s.krgSecondaryData[c.purpose - 1] = SecondarySheet(
          [&](int ix, int iy) { return c.kind == kSimLocalMeans ? mean + c.meanShift : ix * 15.0 + iy; });
    std::vector<double> all;
    ASSERT_TRUE(Simulate({false, nullptr, &all}));
    const Pooled p = PoolEmptyNodes(all, HeldNodes(40));
    ASSERT_EQ(p.draws, 185L * 200);
    EXPECT_NEAR(p.mean, mean + c.meanShift, 5 * std::sqrt(kSimModel.Sill() / p.draws));
    EXPECT_NEAR(p.variance, kSimModel.Sill(), 5 * kSimModel.Sill() * std::sqrt(2.0 / p.draws));
    s.krgSecondaryData = {};
  }
}

TEST(Simulate, ColocatedCovariateActsInTheUnitsOfTheSill) {
  // A range (0.5) below the grid interval leaves the nodes uncorrelated: the nodes found get
  // no weight and a node's distribution is that of co-located cokriging on its covariate
  // alone (Markov model): mean m + rho y and variance S (1 - rho^2), where S = 9 is the
  // model's sill, m the data mean and y the covariate's normal score times the variance
  // reduction factor, taken to the sill's spread (times sqrt(S)). The covariate 15 ix + iy
  // takes every rank once, so its normal scores are the quantiles of (rank + 1/2) / 225.
  TestServices services;
  FillSimulationData(40, 4);
  AnalysisState& s = State();
  s.krgModelIsoZ.structures[0].rangeMajor[kModelSpherical - 1] = 0.5;
  s.simSettings.simKrigingType = kSimColocated;
  const double rho = 0.6, reduction = 0.8, sill = kSimModel.Sill();
  s.simSettings.colocatedCorrelation = rho;
  s.simSettings.varianceReductionFactor = reduction;
  const int nSim = 400;
  s.simSettings.nSimulations = nSim;
  s.krgSecondaryData[kSecCovariate - 1] = SecondarySheet([](int ix, int iy) { return ix * 15.0 + iy; });
  std::vector<double> all;
  NodeResults nodes;
  ASSERT_TRUE(Simulate({false, nullptr, &all}, &nodes));
  const double mean = std::accumulate(s.dataZTransformed.begin(), s.dataZTransformed.end(), 0.0) / 40;
  const std::vector<bool> held = HeldNodes(40);
  const double conditionalVariance = sill * (1 - rho * rho);
  double within = 0;
  int empty = 0;
  for (int i = 0; i < 225; ++i) {
    if (held[i]) continue;
    const int ix = i % 15, iy = i / 15, rank = ix * 15 + iy;
    int e;
    const double y = sim::ZQSIM_GAUINV((rank + 0.5) / 225, e) * reduction * std::sqrt(sill);
    // The mean of 400 draws: standard error sqrt(5.76 / 400) = 0.12; 4.5 of them.
    EXPECT_NEAR(nodes.zest[i], mean + rho * y, 4.5 * std::sqrt(conditionalVariance / nSim)) << i;
    within += nodes.zestvar[i];
    ++empty;
  }
  // The variance about each node's mean, pooled over 185 x 400 draws: standard error
  // 5.76 sqrt(2 / 74,000) = 0.03; 5 of them.
  EXPECT_NEAR(within / empty, conditionalVariance, 5 * conditionalVariance * std::sqrt(2.0 / (empty * nSim)));
  s.krgSecondaryData = {};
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
