// Ordinary point kriging against R gstat's krige() on the same data, model and neighbourhood
// (skipped where R with gstat is not installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interpolation/kriging_engine.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

// Krige a 21 x 21 grid with the engine, write the same samples, nodes and model for an R script,
// run it and compare estimates and variances node by node. The R session that loads gstat must
// exit with 0, or the test is skipped. Both sides must see the same model and neighbourhood, so a
// setting changed in one has to be changed in the other.
bool HaveGstat() {
  return std::system("Rscript -e 'suppressMessages(library(gstat))' > /dev/null 2>&1") == 0;
}

TEST(GstatComparison, OrdinaryPointKrigingAgreesWithKrige) {
  if (!HaveGstat()) GTEST_SKIP() << "R with gstat is not installed";
  TestServices services;
  SphericalModel model;
  FillKrigingData(80, model, 21);
  AnalysisState& s = State();
  s.krgSettings.xInterval = s.krgSettings.yInterval = 0.5;  // 21 x 21 nodes
  s.krgSettings.maxNeighbors = 10;
  // Wide enough to cover the whole 10 x 10 area, so the limit of 10 neighbours alone picks the
  // samples, as nmax=10 does in the script.
  s.krgSettings.searchRadius = 100;
  NodeResults nodes;
  KrigingCall call;
  ASSERT_TRUE(Krig3d(call, &nodes));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zq_gstat_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the three files, and so flushes them, before Rscript reads them.
    std::ofstream d(dir / "data.csv");
    d.precision(17);
    d << "x,y,z\n";
    for (std::size_t i = 0; i < s.dataX.size(); ++i) d << s.dataX[i] << "," << s.dataY[i] << "," << s.dataZ[i] << "\n";
    std::ofstream g(dir / "grid.csv");
    g.precision(17);
    g << "x,y\n";
    // x runs fastest, so line k of R's output belongs to node k of the engine.
    for (int iy = 0; iy < 21; ++iy)
      for (int ix = 0; ix < 21; ++ix) g << 0.5 * ix << "," << 0.5 * iy << "\n";
    std::ofstream r(dir / "run.R");
    r << "suppressMessages({library(sp); library(gstat)})\n"
      << "d <- read.csv('" << (dir / "data.csv").string() << "'); coordinates(d) <- ~x+y\n"
      << "g <- read.csv('" << (dir / "grid.csv").string() << "'); coordinates(g) <- ~x+y\n"
      << "m <- vgm(psill=" << model.cc << ", model='Sph', range=" << model.a << ", nugget=" << model.c0 << ")\n"
      << "k <- krige(z~1, d, g, model=m, nmax=10, debug.level=0)\n"
      << "writeLines(sprintf('%.17g %.17g', k$var1.pred, k$var1.var), '" << (dir / "out.txt").string() << "')\n";
  }
  ASSERT_EQ(std::system(("Rscript " + (dir / "run.R").string() + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(dir / "out.txt");
  double pred, var;
  int k = 0;
  while (in >> pred >> var) {
    ASSERT_LT(k, 441);
    EXPECT_NEAR(nodes.zest[k], pred, 1e-8 * (1 + std::abs(pred))) << k;
    EXPECT_NEAR(nodes.zestvar[k], var, 1e-8 * (1 + var)) << k;
    ++k;
  }
  // An NA in the output stops the reading early and shows up here as a short count.
  EXPECT_EQ(k, 441);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zq::test
