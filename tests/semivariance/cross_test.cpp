// The cross variable: cross semivariance and gamv's cross covariance and correlogram (head
// Z, tail Z2) against a plain double loop, samples without Z left out, the sign of the cross
// variogram and the fit of a negative one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

// SetUp works on a copy of the samples: z gets gaps while d.z keeps the full column. An active lag
// of 80 with an interval of 10 gives the eight classes, 0 to 7, that the double loop below walks
// through.
class CrossTest : public ServicesTest {
 protected:
  test::RandomSamples d = test::MakeRandom(200, 21);
  std::vector<double> z;
  void SetUp() override {
    z = d.z;
    // Rows 0, 7, 14 and so on up to 196 lose their Z, 29 of the 200, but keep their Z2. A pair
    // with either end among them must drop out.
    for (size_t i = 0; i < z.size(); i += 7) z[i] = missingMarker;  // no primary value
    State().statsZTransformed = test::StatsOf(d.z);
    test::SetCoLocated(d.x, d.y, z, d.z2);
    // Set by hand rather than computed from the samples; the standardized variogram is expected to
    // be the semivariance divided by exactly this number.
    State().regressionX.covariance = 0.37;
    LagSettings& lag = State().semLagSettingsX;
    lag.activeLag = 80;
    lag.lagInterval = 10;
    lag.principalAxis = 15;
    lag.showModel = false;
  }
};

TEST_F(CrossTest, MatchesDoubleLoopAndLeavesOutSamplesWithoutZ) {
  bool failed = false;
  ASSERT_EQ(CalculateCrossSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  const SemivarianceResults& r = State().semResultsX;
  const std::vector<double>& w = d.z2;
  // Series 0 is isotropic; series 1 to 4 are the directions 15, 60, 105 and 150 degrees, the
  // principal axis plus steps of 45.
  for (int series = 0; series < 5; ++series) {
    for (int k = 0; k < 8; ++k) {
      long n = 0;
      double dist = 0, g = 0, hs = 0, ts = 0, hs2 = 0, ts2 = 0, prod = 0;
      for (size_t i = 0; i < z.size(); ++i)
        for (size_t j = i + 1; j < z.size(); ++j) {
          if (z[i] == missingMarker || z[j] == missingMarker) continue;
          const double dx = d.x[i] - d.x[j], dy = d.y[i] - d.y[j], h = std::hypot(dx, dy);
          // Class k covers separations from 10k up to but not including 10k + 10, so 37.2 goes to
          // class 3.
          if (static_cast<int>(std::floor(h / 10)) != k) continue;
          bool iHead = true;
          if (series == 0) {
            // Without a direction the head is the sample with the smaller x + y. In the
            // directional series the earlier row i stays the head.
            iHead = d.x[i] + d.y[i] < d.x[j] + d.y[j];
          } else {
            const double az = std::atan2(dx, dy) * 180 / std::numbers::pi;
            // A pair has no sense of direction, so azimuths are compared modulo 180: -160 against
            // 15 differs by 175, which folds to 5 and lies within 22.5.
            double diff = std::fmod(std::fabs(az - (15 + 45 * (series - 1))), 180.0);
            if (std::min(diff, 180 - diff) > 22.5) continue;
          }
          const size_t hh = iHead ? i : j, tt = iHead ? j : i;
          ++n;
          dist += h;
          // Swapping i and j flips both differences and leaves this product unchanged. The choice
          // of head matters for the sums below, which take Z at one end and Z2 at the other.
          g += (z[i] - z[j]) * (w[i] - w[j]);
          hs += z[hh];
          hs2 += z[hh] * z[hh];
          ts += w[tt];
          ts2 += w[tt] * w[tt];
          prod += z[hh] * w[tt];
        }
      ASSERT_EQ(r.Series(series).pairCount[k], n) << series << " " << k;
      // An empty class has its count checked and nothing more, since the means below divide by n.
      if (n == 0) continue;
      const double gamma = g / (2 * n);
      EXPECT_NEAR(r.Series(series).averageDistance[k], dist / n, 1e-12 * dist / n);
      // The absolute part of the tolerance is needed because a cross semivariance can lie near
      // zero, where a relative bound alone shrinks to nothing.
      EXPECT_NEAR(r.Series(series).variogram[k], gamma, 1e-12 * std::fabs(gamma) + 1e-15);
      EXPECT_NEAR(r.Series(series).standardizedVariogram[k], gamma / 0.37, 1e-11);
      const double mh = hs / n, mt = ts / n, cov = prod / n - mh * mt;
      EXPECT_NEAR(r.Series(series).covariance[k], cov, 1e-10);
      const double rho = cov / std::sqrt((hs2 / n - mh * mh) * (ts2 / n - mt * mt));
      EXPECT_NEAR(r.Series(series).correlogram[k], rho, 1e-9);
    }
  }
  EXPECT_FALSE(State().semCrossNegative);
}

TEST_F(CrossTest, NegativeCrossVariogramIsFittedOnItsMagnitude) {
  // Z2 falling where Z rises: the cross semivariances run below zero.
  std::vector<double> w = d.z2;
  // With Z2 = 30 - 0.8 Z the product of differences is -0.8 times a square, hence not positive.
  // Rows without Z use 10 instead, giving 22, so that the marker is not scaled into Z2.
  for (size_t i = 0; i < w.size(); ++i) w[i] = 30 - 0.8 * (z[i] == missingMarker ? 10 : z[i]);
  test::SetCoLocated(d.x, d.y, z, w);
  State().regressionX.covariance = -0.5;
  State().semLagSettingsX.showModel = true;
  bool failed = false;
  ASSERT_EQ(CalculateCrossSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  EXPECT_TRUE(State().semCrossNegative);
  const SemivarianceResults before = State().semResultsX;
  const VariogramModel& iso = State().semModelIsoX;
  ASSERT_TRUE(iso.fitted);
  // The model type counts from 1, while the parameter arrays are indexed from 0.
  const int t = iso.modelType;
  EXPECT_LT(iso.sill[t - 1], 0);
  // The nugget may be exactly zero, unlike the sill and partial sill, which must be strictly
  // negative.
  EXPECT_LE(iso.nugget[t - 1], 0);
  EXPECT_LT(iso.partialSill[t - 1], 0);
  EXPECT_LT(iso.bestFit.sill, 0);
  EXPECT_GT(iso.majorRange[t - 1], 0);
  EXPECT_GE(iso.rss[t - 1], 0);
  // The model in the stored (negative) sense is what the goodness of fit sees.
  const GoodnessOfFit g = RSQUAREISOF(t, iso.nugget[t - 1], iso.partialSill[t - 1],
                                      iso.majorRange[t - 1], 8, State().semResultsX.isotropic);
  EXPECT_NEAR(g.rss, iso.rss[t - 1], 1e-9 * (1 + g.rss));
  EXPECT_TRUE(State().semModelAnisoX.fitted);
  EXPECT_LT(State().semModelAnisoX.bestFit.sill, 0);

  // Refit: the semivariance arrays come back bit for bit, empty classes still -999.
  ASSERT_EQ(FitVariableModels(AnalysisVariable::X, 3, false), FitOutcome::Completed);
  // Whole results are compared with ==, so a fit that flipped the sign of the arrays must restore
  // each value exactly, including the markers.
  EXPECT_EQ(State().semResultsX, before);
}

}  // namespace
}  // namespace zq
