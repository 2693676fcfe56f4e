// Conditional simulation of the Walker Lake samples against R gstat: sequential Gaussian
// simulation (krige() with nsim) and simple kriging of the same data, model and search
// (skipped where R with gstat is not installed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "interpolation/simulation.h"
#include "kriging_fixture.h"
#include "support/walker_sample.h"

namespace zq::test {
namespace {

bool HaveGstat() {
  return std::system("Rscript -e 'suppressMessages(library(gstat))' > /dev/null 2>&1") == 0;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

constexpr int kRealisations = 1000;

// The spherical model the sample project fits to V (examples/walker.par).
const SphericalModel kWalkerModel{24286.595, 68779.820, 36.963653};

// Per node without a datum: the mean and standard deviation of the realisations of the
// engine and of gstat, and gstat's simple-kriging standard deviation.
struct NodeSpread {
  std::vector<double> mean, sd, gstatMean, gstatSd, krigingSd;
};

// V of the 470 samples as Z (untransformed) on a grid of 10 m, simulated by the engine and
// by gstat with `maxNodes` nodes within the sample project's search radius (370.42).
NodeSpread SimulateWalker(int maxNodes) {
  FillKrigingData(1, kWalkerModel);
  AnalysisState& s = State();
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  for (const auto& r : WalkerRecords()) {
    s.dataX.push_back(r[1]);
    s.dataY.push_back(r[2]);
    s.dataZ.push_back(r[3]);
    s.dataZTransformed.push_back(r[3]);
  }
  const int n = static_cast<int>(s.dataX.size());
  EXPECT_EQ(n, 470);
  s.statsZTransformed.count = s.statsZOriginal.count = n;
  InterpolationSettings& k = s.krgSettings;
  k.requestedXMin = k.requestedYMin = 8;
  k.requestedXMax = 251;
  k.requestedYMax = 291;
  k.xInterval = k.yInterval = 10;
  k.maxNeighbors = maxNodes;
  k.searchRadius = 370.42;
  s.simSettings.nSimulations = kRealisations;
  NodeResults nodes;
  NodeSpread out;
  EXPECT_TRUE(Simulate({false, nullptr, nullptr}, &nodes));
  const int nx = k.nx, ny = k.ny;
  const double x0 = k.gridXMin, y0 = k.gridYMin, h = k.xInterval;
  const std::size_t count = static_cast<std::size_t>(nx) * ny;
  EXPECT_EQ(nodes.zest.size(), count);
  if (nodes.zest.size() != count) return out;
  // The simple-kriging mean: the mean of the data.
  const double mean = std::accumulate(s.dataZ.begin(), s.dataZ.end(), 0.0) / n;

  // The simulation is conditioned through the nodes: each datum stands on its nearest node,
  // and of two data on one node the nearer by |dx| + |dy| holds it (at equal distance the
  // later one). gstat is given the same conditioning data, each at its node.
  std::vector<int> holder(count, -1);
  std::vector<double> holderDistance(count, 0);
  for (int d = 0; d < n; ++d) {
    const int ix = static_cast<int>(std::floor((s.dataX[d] - x0) / h + 0.5));
    const int iy = static_cast<int>(std::floor((s.dataY[d] - y0) / h + 0.5));
    if (ix < 0 || ix >= nx || iy < 0 || iy >= ny) continue;
    const std::size_t i = static_cast<std::size_t>(iy) * nx + ix;
    const double t = std::abs(x0 + ix * h - s.dataX[d]) + std::abs(y0 + iy * h - s.dataY[d]);
    if (holder[i] < 0 || t <= holderDistance[i]) {
      holder[i] = d;
      holderDistance[i] = t;
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (holder[i] >= 0) {
      EXPECT_NEAR(nodes.zest[i], s.dataZ[holder[i]], 1e-9 * (1 + s.dataZ[holder[i]])) << i;
      EXPECT_NEAR(nodes.zestvar[i], 0, 1e-6) << i;
    }

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zq_sim_gstat_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::size_t> empty;
  {
    std::ofstream d(dir / "data.csv"), g(dir / "grid.csv");
    d.precision(17);
    g.precision(17);
    d << "x,y,z\n";
    g << "x,y\n";
    for (std::size_t i = 0; i < count; ++i) {
      const double x = x0 + double(i % nx) * h, y = y0 + double(i / nx) * h;
      if (holder[i] >= 0) {
        d << x << "," << y << "," << s.dataZ[holder[i]] << "\n";
      } else {
        g << x << "," << y << "\n";
        empty.push_back(i);
      }
    }
    std::ofstream r(dir / "run.R");
    r.precision(17);
    std::ostringstream search;
    search.precision(17);
    search << "beta=" << mean << ", nmax=" << maxNodes << ", maxdist=" << k.searchRadius;
    r << "suppressMessages({library(sp); library(gstat)})\n"
      << "d <- read.csv('" << (dir / "data.csv").string() << "'); coordinates(d) <- ~x+y\n"
      << "g <- read.csv('" << (dir / "grid.csv").string() << "'); coordinates(g) <- ~x+y\n"
      << "m <- vgm(psill=" << kWalkerModel.cc << ", model='Sph', range=" << kWalkerModel.a
      << ", nugget=" << kWalkerModel.c0 << ")\n"
      << "set.seed(55)\n"
      << "s <- as.matrix(krige(z~1, d, g, model=m, " << search.str() << ", nsim=" << kRealisations
      << ", debug.level=0)@data)\n"
      << "k <- krige(z~1, d, g, model=m, " << search.str() << ", debug.level=0)\n"
      << "e <- rowMeans(s); sd <- sqrt(rowMeans((s - e)^2))\n"
      << "writeLines(sprintf('%.17g %.17g %.17g', e, sd, sqrt(k$var1.var)), '" << (dir / "out.txt").string()
      << "')\n";
  }
  EXPECT_EQ(std::system(("Rscript " + (dir / "run.R").string() + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(dir / "out.txt");
  double e, sd, ksd;
  while (in >> e >> sd >> ksd) {
    out.gstatMean.push_back(e);
    out.gstatSd.push_back(sd);
    out.krigingSd.push_back(ksd);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(out.gstatMean.size(), empty.size());
  if (out.gstatMean.size() != empty.size()) out.gstatMean.clear();
  for (const std::size_t i : empty) {
    out.mean.push_back(nodes.zest[i]);
    out.sd.push_back(std::sqrt(std::max(0.0, nodes.zestvar[i])));
  }
  return out;
}

TEST(SimulationGstat, WalkerLakeSpreadAndMeanAgreeWithGstat) {
  if (!HaveGstat()) GTEST_SKIP() << "R with gstat is not installed";
  // The sample project's search (16 nodes), and 64 nodes, with which neither program leaves
  // out a node that matters, so that only the Monte Carlo noise of the realisations parts
  // them.
  for (const int maxNodes : {16, 64}) {
    SCOPED_TRACE(maxNodes);
    TestServices services;
    const NodeSpread n = SimulateWalker(maxNodes);
    ASSERT_GT(n.mean.size(), 300u);
    ASSERT_EQ(n.gstatMean.size(), n.mean.size());
    std::vector<double> sdRatio, krigingRatio, z;
    for (std::size_t j = 0; j < n.mean.size(); ++j) {
      sdRatio.push_back(n.sd[j] / n.gstatSd[j]);
      krigingRatio.push_back(n.sd[j] / n.krigingSd[j]);
      // The two E-type means are each the mean of 1,000 independent realisations: their
      // difference has the standard error sqrt((sd^2 + sd_gstat^2) / 1000).
      z.push_back((n.mean[j] - n.gstatMean[j]) /
                  std::sqrt((n.sd[j] * n.sd[j] + n.gstatSd[j] * n.gstatSd[j]) / kRealisations));
    }
    // The standard deviation of 1,000 normal draws has a relative standard error of
    // 1 / sqrt(2,000) = 2.2%, a ratio of two of them 3.2%; the median of the ratios over
    // the 375 nodes without a datum, 1.25 x 3.2% / sqrt(375) = 0.2%, is held to 2% since
    // neighbouring nodes share their realisations and are not independent.
    EXPECT_NEAR(Median(sdRatio), 1.0, 0.02);
    EXPECT_NEAR(Median(n.sd) / Median(n.gstatSd), 1.0, 0.02);
    // The spread of the realisations is that of simple kriging from the data.
    EXPECT_GT(Median(krigingRatio), 0.90);
    EXPECT_LT(Median(krigingRatio), 1.10);
    if (maxNodes != 64) continue;
    // E-type means node by node: with the Monte Carlo noise alone the z-values are standard
    // normal, so none of 375 goes beyond 4.5 but once in 400 runs, and their root mean
    // square is 1 within 0.04 (1 / sqrt(2 x 375)); 1.15 leaves room for the two programs'
    // neighbourhoods not being quite the same. With 16 nodes the programs choose
    // differently among nodes at equal distances on the grid, which moves the E-type means
    // by about a standard error at some nodes, so these are compared with 64 only.
    double sumSq = 0;
    for (std::size_t j = 0; j < z.size(); ++j) {
      EXPECT_LT(std::abs(z[j]), 4.5) << "node " << j << ": " << n.mean[j] << " against gstat's " << n.gstatMean[j];
      sumSq += z[j] * z[j];
    }
    EXPECT_LT(std::sqrt(sumSq / double(z.size())), 1.15);
  }
}

}  // namespace
}  // namespace zq::test
