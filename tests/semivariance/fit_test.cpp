// The log-log regression and the variogram model fits: exact recoveries, the linear cases,
// and residual sums of squares against an independent scipy least-squares fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "semivariance/fractal_regression.h"
#include "semivariance/model_functions.h"
#include "semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

TEST(FractalRegression, PowerLawGivesItsExponent) {
  // Semivariance 2 h^1.4 over six classes, classes 2 and 5 without a value.
  std::vector<double> lx, ly;
  for (int k = 1; k <= 8; ++k) {
    const double h = 5.0 * k;
    const bool gap = k == 2 || k == 5;
    lx.push_back(gap ? missingMarker : std::log10(h));
    ly.push_back(gap ? missingMarker : std::log10(2 * std::pow(h, 1.4)));
  }
  FractalFit f;
  RegressLogVariogram(ly, lx, 8, f);
  ASSERT_TRUE(f.valid);
  EXPECT_EQ(f.classesUsed, 6);
  EXPECT_NEAR(f.slope, 1.4, 1e-12);
  EXPECT_NEAR(f.intercept, std::log10(2.0), 1e-12);
  EXPECT_NEAR(f.fractalDimension, 1.3, 1e-12);
  EXPECT_NEAR(f.r2, 1, 1e-12);
  EXPECT_NEAR(f.fractalDimensionError, 0, 1e-6);

  // Classes beyond the count are not used; fewer than three usable classes: not valid.
  FractalFit g;
  RegressLogVariogram(ly, lx, 3, g);
  EXPECT_FALSE(g.valid);
  EXPECT_EQ(g, FractalFit{});
  RegressLogVariogram(ly, lx, 0, g);
  EXPECT_FALSE(g.valid);

  // Every class at one distance (Qxx = 0): no slope, so no fit; nothing infinite is left.
  FractalFit same;
  RegressLogVariogram({0.3, 0.5, 0.8}, {1.2, 1.2, 1.2}, 3, same);
  EXPECT_FALSE(same.valid);
  EXPECT_EQ(same.slope, missingMarker);
  EXPECT_EQ(same.fractalDimension, missingMarker);
  EXPECT_EQ(same.fractalDimensionError, missingMarker);
}

// A line of slope exactly 0 gives D = 2 with no error to give for it (|SE(b) / b|): no fit.
TEST(FractalRegression, ALevelLineIsNoFit) {
  struct Case {
    const char* name;
    std::vector<double> lx, ly;
  };
  const Case cases[] = {
      // Every class at one semivariance: Qxy = Qyy = 0.
      {"flat", {0.2, 0.6, 1.0, 1.4}, {0.5, 0.5, 0.5, 0.5}},
      // Up and down again: Sxy = 0 + 2 + 2 = 4 = Sx Sy / N = 3 * 4 / 3, so Qxy = 0 with Qyy > 0.
      {"rise and fall", {0, 1, 2}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FractalFit f;
    RegressLogVariogram(c.ly, c.lx, static_cast<int>(c.lx.size()), f);
    EXPECT_FALSE(f.valid);
    EXPECT_EQ(f.slope, missingMarker);
    EXPECT_EQ(f.fractalDimension, missingMarker);
    EXPECT_EQ(f.fractalDimensionError, missingMarker);
  }
}

TEST(FractalRegression, FallingAndSteepLines) {
  for (auto [slope, dimension] : {std::pair{1.5, 1.25}, std::pair{-1.5, 1.25}, std::pair{3.0, 0.5}}) {
    std::vector<double> lx = {0.1, 0.5, 0.9, 1.3}, ly;
    for (double x : lx) ly.push_back(0.2 + slope * x);
    FractalFit f;
    RegressLogVariogram(ly, lx, 4, f);
    EXPECT_NEAR(f.fractalDimension, dimension, 1e-12);
  }
  // A noisy line: D's error is |SE(b) / b| D, SE(b) from the residual variance.
  std::vector<double> lx = {0, 1, 2, 3, 4}, ly = {0.1, 1.0, 2.2, 2.9, 4.1};
  FractalFit f;
  RegressLogVariogram(ly, lx, 5, f);
  // Hand-worked: Qxx 10, Qxy 9.9, b 0.99, RSS = Qyy - Qxy^2 / Qxx with Qyy 9.852.
  const double b = 0.99, rss = 9.852 - 9.9 * 9.9 / 10, se = std::sqrt(rss / 3 / 10);
  EXPECT_NEAR(f.slope, b, 1e-12);
  EXPECT_NEAR(f.fractalDimensionError, se / b * (2 - b / 2), 1e-12);
  EXPECT_NEAR(f.r2, 9.9 * 9.9 / (10 * 9.852), 1e-12);
}

// A lag-class series of the given distances and semivariances (10 pairs per class; a
// negative distance marks a class without pairs).
LagClassSeries Series(const std::vector<double>& h, const std::vector<double>& g) {
  LagClassSeries s;
  s.Resize(static_cast<int>(h.size()));
  for (size_t k = 0; k < h.size(); ++k) {
    const bool empty = h[k] < 0;
    s.pairCount[k] = empty ? 0 : 10;
    s.averageDistance[k] = empty ? missingMarker : h[k];
    s.variogram[k] = empty ? missingMarker : g[k];
  }
  return s;
}

std::vector<double> Distances(int n, double step) {
  std::vector<double> h;
  for (int k = 1; k <= n; ++k) h.push_back(step * k - step / 3);
  return h;
}

TEST(ModelFit, IsotropicRecoversEveryModelType) {
  const auto h = Distances(20, 5);
  for (int type : {kModelSpherical, kModelExponential, kModelGaussian}) {
    SCOPED_TRACE(type);
    std::vector<double> g;
    for (double x : h) g.push_back(ModelSemivariance(type, 0.4, 2.5, 30, x));
    VariogramModel m;
    BRUTEISOF(type, m, 20, 100, Series(h, g));
    EXPECT_NEAR(m.nugget[type - 1], 0.4, 1e-6);
    EXPECT_NEAR(m.partialSill[type - 1], 2.5, 1e-6);
    EXPECT_NEAR(m.majorRange[type - 1], 30, 1e-5);
    EXPECT_LT(m.rss[type - 1], 1e-12);
    EXPECT_NEAR(m.r2[type - 1], 1, 1e-12);
    // GAMMIF gives the fitted formula back.
    EXPECT_NEAR(GAMMIF(type, h[3], m.nugget[type - 1], m.partialSill[type - 1],
                       m.majorRange[type - 1]),
                g[3], 1e-7);
  }
}

TEST(ModelFit, AnisotropicRecoversBothRanges) {
  const auto h = Distances(15, 6);
  for (int type : {kModelSpherical, kModelExponential, kModelGaussian}) {
    SCOPED_TRACE(type);
    std::array<LagClassSeries, 4> dirs;
    for (int d = 0; d < 4; ++d) {
      std::vector<double> g;
      const double a = AnisotropicRange(40, 18, 45.0 * d);
      for (double x : h) g.push_back(ModelSemivariance(type, 0.2, 1.5, a, x));
      dirs[d] = Series(h, g);
    }
    VariogramModel m;
    BRUTEANISOF(type, m, 15, 90, 0, {&dirs[0], &dirs[1], &dirs[2], &dirs[3]});
    EXPECT_NEAR(m.nugget[type - 1], 0.2, 1e-5);
    EXPECT_NEAR(m.partialSill[type - 1], 1.5, 1e-5);
    EXPECT_NEAR(m.majorRange[type - 1], 40, 1e-4);
    EXPECT_NEAR(m.minorRange[type - 1], 18, 1e-4);
    EXPECT_LT(m.rss[type - 1], 1e-10);
    const GoodnessOfFit g = RSQUAREANISOF(type, 0.2, 1.5, 18, 40, 15, 0,
                                          {&dirs[0], &dirs[1], &dirs[2], &dirs[3]});
    EXPECT_NEAR(g.rss, 0, 1e-20);
    EXPECT_NEAR(g.r2, 1, 1e-12);
  }
}

TEST(ModelFit, AnisotropicLinearKeepsTheMajorRangeAndFitsTheMinor) {
  const auto h = Distances(10, 5);
  std::array<LagClassSeries, 4> dirs;
  for (int d = 0; d < 4; ++d) {
    std::vector<double> g;
    for (double x : h)
      g.push_back(ModelSemivariance(kModelLinear, 0.5, 2, AnisotropicRange(40, 20, 45.0 * d), x));
    dirs[d] = Series(h, g);
  }
  VariogramModel m;
  m.majorRange[0] = 80;  // only C / A and C / B show: the major range stays
  BRUTEANISOF(kModelLinear, m, 10, 50, 0, {&dirs[0], &dirs[1], &dirs[2], &dirs[3]});
  EXPECT_EQ(m.majorRange[0], 80);
  EXPECT_NEAR(m.minorRange[0], 40, 1e-5);
  EXPECT_NEAR(m.partialSill[0], 4, 1e-6);
  EXPECT_NEAR(m.nugget[0], 0.5, 1e-6);
  EXPECT_LT(m.rss[0], 1e-12);
}

// The fit of every type of a variable through FitVariogramModels, from a series.
struct FitFixture : ServicesTest {
  SemivarianceResults results;
  VariogramModel iso, aniso;
  FitOutcome Fit(const std::vector<double>& h, const std::vector<double>& g, int mode = 1,
                 double activeLag = 100) {
    results.isotropic = Series(h, g);
    for (auto& d : results.directional) d = Series(h, g);
    FitRequest rq;
    rq.mode = mode;
    rq.nActiveClasses = static_cast<int>(h.size());
    rq.activeLag = activeLag;
    rq.results = &results;
    rq.startSill = 1;
    rq.showProgress = false;
    return FitVariogramModels(rq, iso, aniso);
  }
};

TEST_F(FitFixture, LinearModelCases) {
  const std::vector<double> h = {10, 20, 30, -1, 50};
  // Rising with a positive intercept: the least-squares line, range the last class distance.
  ASSERT_EQ(Fit(h, {2, 3, 4, 0, 6}), FitOutcome::Completed);
  EXPECT_TRUE(iso.fitted);
  EXPECT_NEAR(iso.nugget[0], 1, 1e-12);
  EXPECT_EQ(iso.majorRange[0], 50);
  EXPECT_NEAR(iso.partialSill[0], 5, 1e-12);
  EXPECT_NEAR(iso.sill[0], 6, 1e-12);
  EXPECT_EQ(iso.effectiveRange[0], 50);
  EXPECT_NEAR(iso.rss[0], 0, 1e-20);
  EXPECT_NEAR(iso.r2[0], 1, 1e-12);

  // Falling: slope 0, the mean as nugget and sill; r2 still the falling line's.
  iso = VariogramModel{};
  ASSERT_EQ(Fit(h, {6, 5, 4, 0, 2}), FitOutcome::Completed);
  EXPECT_NEAR(iso.nugget[0], 4.25, 1e-12);
  EXPECT_EQ(iso.partialSill[0], 0);
  EXPECT_NEAR(iso.sill[0], 4.25, 1e-12);
  EXPECT_NEAR(iso.r2[0], 1, 1e-12);
  EXPECT_NEAR(iso.rss[0], 1.75 * 1.75 + 0.75 * 0.75 + 0.25 * 0.25 + 2.25 * 2.25, 1e-12);

  // A negative intercept: the nugget held at 0, range twice the active lag.
  iso = VariogramModel{};
  ASSERT_EQ(Fit(h, {0, 1.5, 3, 0, 6}), FitOutcome::Completed);
  EXPECT_EQ(iso.nugget[0], 0);
  EXPECT_EQ(iso.majorRange[0], 200);
  // Slope through the origin: sum(h g) / sum(h^2) = 420 / 3900.
  EXPECT_NEAR(iso.partialSill[0], 420.0 / 3900 * 200, 1e-10);
  EXPECT_EQ(iso.effectiveRange[0], 200);
}

TEST_F(FitFixture, TooFewClassesFitNothingAndTheBestTypeIsChosen) {
  ASSERT_EQ(Fit({10, 20, -1}, {1, 2, 0}, 3), FitOutcome::Completed);
  EXPECT_FALSE(iso.fitted);
  EXPECT_FALSE(aniso.fitted);
  EXPECT_EQ(iso.nugget[0], missingMarker);
  EXPECT_TRUE(services.messages.shown.empty());

  const auto h = Distances(12, 8);
  std::vector<double> g;
  for (double x : h) g.push_back(ModelSemivariance(kModelExponential, 0.1, 3, 20, x));
  ASSERT_EQ(Fit(h, g, 3), FitOutcome::Completed);
  EXPECT_EQ(iso.modelType, kModelExponential);
  EXPECT_EQ(iso.bestFit.bestModelType, kModelExponential);
  EXPECT_NEAR(iso.bestFit.effectiveRange, 60, 1e-4);
  EXPECT_EQ(iso.bestFit.minorRange, missingMarker);
  EXPECT_TRUE(aniso.fitted);
  EXPECT_EQ(aniso.modelType, kModelExponential);
  EXPECT_NEAR(aniso.bestFit.effectiveRange, 60, 1e-3);
  EXPECT_NEAR(aniso.bestFit.effectiveMinorRange, 60, 1e-3);
}

TEST_F(FitFixture, CancelledFitLeavesBothModels) {
  const auto h = Distances(12, 8);
  std::vector<double> g;
  for (double x : h) g.push_back(ModelSemivariance(kModelSpherical, 0.1, 3, 40, x));
  ASSERT_EQ(Fit(h, g, 3), FitOutcome::Completed);
  const VariogramModel isoBefore = iso, anisoBefore = aniso;
  std::vector<double> g2 = g;
  for (double& v : g2) v *= 2;
  State().cancelFlag = true;  // as the progress window's Cancel leaves it
  EXPECT_EQ(Fit(h, g2, 3), FitOutcome::Cancelled);
  EXPECT_EQ(iso, isoBefore);
  EXPECT_EQ(aniso, anisoBefore);
}

TEST_F(FitFixture, EscStopsAFitWithoutAProgressWindow) {
  // A fit started from a model window shows no progress window; Esc stops it all the same.
  const std::vector<double> h = {10, 20, 30, -1, 50};
  // Right after the brute-force linear fit (a negative intercept): the message, no other type.
  services.progress.cancelAfter = 0;
  EXPECT_EQ(Fit(h, {0, 1.5, 3, 0, 6}), FitOutcome::Cancelled);
  EXPECT_TRUE(services.messages.Saw("Calculation interrupted.....", titles::Alert));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(services.progress.begins, 0);
  EXPECT_FALSE(iso.fitted);
  EXPECT_EQ(iso.nugget[2], missingMarker);  // the spherical model was not fitted

  // After a later type: stopped without a message.
  services.messages.shown.clear();
  services.progress.cancelChecks = 0;
  State().cancelFlag = false;
  EXPECT_EQ(Fit(h, {2, 3, 4, 0, 6}), FitOutcome::Cancelled);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_FALSE(iso.fitted);
}

// Residual sum of squares of an independent scipy least-squares fit of the same model to the
// same points (same bounds), or a negative number when scipy is not available.
double ScipyRss(int type, bool anisotropic, double activeLag,
                const std::vector<std::array<double, 3>>& points) {
  if (!std::filesystem::exists("/usr/bin/python3")) return -1;
  const std::string dir = std::string(ZQ_BINARY_DIR) + "/tests/semivariance";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/fit_points_" + std::to_string(type) +
                         (anisotropic ? "a" : "i") + ".txt";
  {
    std::ofstream f(in);
    f.precision(17);
    f << type << ' ' << (anisotropic ? 1 : 0) << ' ' << activeLag << '\n';
    for (auto& p : points) f << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
  }
  const std::string cmd = "/usr/bin/python3 " + std::string(ZQ_TEST_DATA_DIR) +
                          "/semivariance/least_squares_fit.py < " + in + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  char buf[512];
  std::string out;
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  if (pclose(pipe) != 0) {
    ADD_FAILURE() << out;
    return -1;
  }
  return std::stod(out);
}

TEST(ModelFit, NoisyDataNoWorseThanScipy) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 with scipy absent";
  std::mt19937_64 rng(42);
  std::normal_distribution<double> noise(0, 0.12);
  const auto h = Distances(18, 6);
  for (int type : {kModelSpherical, kModelExponential, kModelGaussian}) {
    SCOPED_TRACE(type);
    // Isotropic.
    std::vector<double> g;
    std::vector<std::array<double, 3>> pts;
    for (double x : h) {
      g.push_back(ModelSemivariance(type, 0.3, 2, 35, x) + noise(rng));
      pts.push_back({x, g.back(), 0});
    }
    VariogramModel m;
    BRUTEISOF(type, m, 18, 80, Series(h, g));
    const double ref = ScipyRss(type, false, 80, pts);
    ASSERT_GE(ref, 0);
    EXPECT_LE(m.rss[type - 1], ref * (1 + 1e-9) + 1e-14) << "scipy " << ref;
    RecordProperty("rss_iso_" + std::to_string(type), std::to_string(m.rss[type - 1]) + " scipy " + std::to_string(ref));

    // Anisotropic.
    std::array<LagClassSeries, 4> dirs;
    std::vector<std::array<double, 3>> apts;
    for (int d = 0; d < 4; ++d) {
      std::vector<double> gd;
      for (double x : h) {
        gd.push_back(ModelSemivariance(type, 0.3, 2, AnisotropicRange(45, 20, 45.0 * d), x) +
                     noise(rng));
        apts.push_back({x, gd.back(), 45.0 * d});
      }
      dirs[d] = Series(h, gd);
    }
    VariogramModel a;
    BRUTEANISOF(type, a, 18, 80, 0, {&dirs[0], &dirs[1], &dirs[2], &dirs[3]});
    const double aref = ScipyRss(type, true, 80, apts);
    ASSERT_GE(aref, 0);
    EXPECT_LE(a.rss[type - 1], aref * (1 + 1e-9) + 1e-14) << "scipy " << aref;
    RecordProperty("rss_aniso_" + std::to_string(type), std::to_string(a.rss[type - 1]) + " scipy " + std::to_string(aref));
  }
}

}  // namespace
}  // namespace zq
