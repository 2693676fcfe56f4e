// Sample variograms against R gstat's variogram() on the same random points: pair counts,
// mean distances and semivariances of the isotropic series and the four directions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "semivariance_fixture.h"

namespace zq {
namespace {

using test::ServicesTest;

// Both sides work from the same 400 points: CalculateSemivariance fills semResultsZ in this
// process, while an R script reads the points from a file and prints one text line per class,
// which the loop looks up in the matching series.
TEST_F(ServicesTest, SampleVariogramsMatchGstat) {
  if (std::system("Rscript -e 'suppressPackageStartupMessages(library(gstat))' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R with gstat absent";
  const auto d = test::MakeRandom(400, 99);
  test::SetPrimary(d.x, d.y, d.z);
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 70;
  lag.lagInterval = 7;
  lag.principalAxis = 30;
  lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);

  const std::string dir = std::string(ZQ_BINARY_DIR) + "/tests/semivariance";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/gstat_points.txt";
  {
    std::ofstream f(in);
    // 17 significant digits give each double back exactly, so R bins the very same coordinates and
    // no pair changes class through rounding.
    f.precision(17);
    for (size_t i = 0; i < d.x.size(); ++i) f << d.x[i] << ' ' << d.y[i] << ' ' << d.z[i] << '\n';
  }
  // The arguments 7 70 30 repeat lagInterval, activeLag and principalAxis from above; change them
  // together.
  const std::string cmd = "Rscript " + std::string(ZQ_TEST_DATA_DIR) +
                          "/semivariance/gstat_variogram.R " + in + " 7 70 30";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buf[512];
  int rows = 0;
  const SemivarianceResults& r = State().semResultsZ;
  while (fgets(buf, sizeof buf, pipe)) {
    std::istringstream line(buf);
    double direction, dist, gamma;
    long np;
    ASSERT_TRUE(line >> direction >> np >> dist >> gamma) << buf;
    // A negative direction marks the isotropic series 0. The 0.5 rounds before the cast: 90 gives
    // 1 + int(2.5) = series 3.
    const int series = direction < 0 ? 0 : 1 + static_cast<int>(direction / 45 + 0.5);
    const int k = static_cast<int>(dist / 7);  // the bin holding the mean distance
    const LagClassSeries& s = r.Series(series);
    EXPECT_EQ(s.pairCount[k], np) << "series " << series << " class " << k + 1;
    EXPECT_NEAR(s.averageDistance[k], dist, 1e-9 * dist);
    EXPECT_NEAR(s.variogram[k], gamma, 1e-9 * gamma);
    ++rows;
  }
  EXPECT_EQ(pclose(pipe), 0);
  // Five series of 70 / 7 = 10 classes. The count also catches a script that printed too little.
  EXPECT_EQ(rows, 50);
}

}  // namespace
}  // namespace zq
