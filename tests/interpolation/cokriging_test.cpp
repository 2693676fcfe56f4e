// Cokriging: ordinary cokriging against R gstat under a linear model of coregionalisation;
// simple and standardized ordinary cokriging against the system assembled and solved here;
// neighbour selection and validation runs.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "interpolation/cokriging.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

// The shell's exit status is 0 only when Rscript starts and the library loads, so a machine
// without R or without the package gives false, and the gstat comparison is skipped rather than
// failed.
bool HaveGstat() { return std::system("Rscript -e 'suppressMessages(library(gstat))' > /dev/null 2>&1") == 0; }

// The three index slots are shared by c0, cc and Cov. The cross terms stay within what a valid
// coregionalisation permits: 0.05² = 0.0025 is below 0.1 · 0.2 = 0.02, and 0.8² = 0.64 is below
// 1.0 · 2.0 = 2. Changing one coefficient without keeping both inequalities can make the cokriging
// matrices indefinite.
struct Lmc {
  // Spherical, one range; nuggets and partial sills of Z, Z2 and the cross variable.
  double a = 6;
  double c0[3] = {0.1, 0.05, 0.2};   // Z, cross, Z2
  double cc[3] = {1.0, 0.8, 2.0};
  // The nugget counts only at zero distance, hence the 0 passed as nugget to ModelSemivariance.
  // For Z, Cov is 1.1 at h = 0, 1 - 0.6875 = 0.3125 at h = 3, and 0 from h = 6 on.
  double Cov(int slot, double h) const {
    return h < 1e-12 ? c0[slot] + cc[slot] : cc[slot] - ModelSemivariance(kModelSpherical, 0, cc[slot], a, h);
  }
};

// The per-type arrays are indexed by model type minus one. Equal major and minor ranges make the
// model isotropic, which Direct relies on because it measures plain distance.
void SetModel(KrigingModel& km, double c0, double cc, double a) {
  km.fitted = true;
  km.structures[0].modelType = kModelSpherical;
  km.nugget[kModelSpherical - 1] = c0;
  km.structures[0].partialSill[kModelSpherical - 1] = cc;
  km.structures[0].rangeMajor[kModelSpherical - 1] = a;
  km.structures[0].rangeMinor[kModelSpherical - 1] = a;
}

// 40 covariate records on [0, 10]^2; the first `withZ` of them also hold Z.
void FillCokrigingData(const Lmc& m, int records, int withZ, unsigned seed) {
  SphericalModel sm;
  // This call must come first: it sets up the general kriging state, and the lines below replace
  // its data, means, models and search settings.
  FillKrigingData(1, sm);
  AnalysisState& s = State();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 10), e(0, 2);
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  s.dataRecordRow.clear();
  s.dataXZ2.clear();
  s.dataYZ2.clear();
  // Records from `withZ` on never get a value in row 1, so the missing marker stays there; Direct
  // uses it to leave their Z out of the system.
  s.coLocated.Resize(records, missingMarker);
  s.coLocatedTransformed.Resize(records, missingMarker);
  s.coLocatedRows.Resize(records, -999);
  double sz = 0, sz2 = 0;
  for (int i = 0; i < records; ++i) {
    // The order of the draws fixes the data set for a seed: x, y, the noise of Z2, then the noise
    // of Z where there is one. An added or moved draw changes every later record.
    const double x = u(rng), y = u(rng);
    const double z2 = 5 + 0.4 * x + e(rng);
    s.dataXZ2.push_back(x);
    s.dataYZ2.push_back(y);
    s.coLocatedTransformed.At(2, i + 1) = z2;
    s.coLocated.At(2, i + 1) = z2;
    sz2 += z2;
    if (i < withZ) {
      // Z rises with Z2, in keeping with the positive cross sill. Z2 lies between 5 and 11, so Z
      // lies between 2 and 5.2.
      const double z = 1 + 0.2 * z2 + e(rng);
      s.coLocatedTransformed.At(1, i + 1) = z;
      s.coLocated.At(1, i + 1) = z;
      // Record i carries the same number, i + 2, here and in dataRecordRow, so the Z list and the
      // co-located table identify it alike.
      s.coLocatedRows.At(1, i + 1) = i + 2;
      s.dataX.push_back(x);
      s.dataY.push_back(y);
      s.dataZ.push_back(z);
      s.dataZTransformed.push_back(z);
      s.dataRecordRow.push_back(i + 2);
      sz += z;
    }
  }
  // The means cover different sets: Z over the first `withZ` records, Z2 over all of them. Direct
  // reads these same fields, so both sides centre the data on identical numbers.
  s.statsZTransformed.count = withZ;
  s.statsZTransformed.mean = sz / withZ;
  s.statsZ2Transformed.count = records;
  s.statsZ2Transformed.mean = sz2 / records;
  SetModel(s.krgModelIsoZ, m.c0[0], m.cc[0], m.a);
  // The X model holds the cross variable, slot 1 of Lmc.
  SetModel(s.krgModelIsoX, m.c0[1], m.cc[1], m.a);
  SetModel(s.krgModelIsoZ2, m.c0[2], m.cc[2], m.a);
  CokrigingSettings& c = s.krgCokrigSettings;
  c.pointKriging = 1;
  c.maxNeighbors = 64;
  InterpolationSettings& k = s.krgSettings;
  // The search must take in everything, since Direct uses every record: 64 exceeds the 40
  // covariate records, and a radius of 100 exceeds the diagonal of the square, about 14.1.
  k.maxNeighbors = 64;
  k.searchRadius = 100;
  k.xInterval = k.yInterval = 2.5;
}

// Cokriging at (x, y) from every record, assembled and solved here: type 0 simple about the
// means, type 1 one constraint on all weights with Z2 shifted to the mean of Z.
std::pair<double, double> Direct(const Lmc& m, int type, double x, double y) {
  const AnalysisState& s = State();
  struct Nb {
    double x, y, v;
    int var;
  };
  std::vector<Nb> nb;
  const int records = s.coLocatedTransformed.Columns();
  const double m1 = s.statsZTransformed.mean, m2 = s.statsZ2Transformed.mean;
  for (int i = 0; i < records; ++i) {
    const double z = s.coLocatedTransformed.At(1, i + 1), z2 = s.coLocatedTransformed.At(2, i + 1);
    if (z != missingMarker) nb.push_back({s.dataXZ2[i], s.dataYZ2[i], z, 0});
    // After the shift both variables have mean m1. Simple cokriging can then subtract m1 from
    // every value, as z2 - m2 + m1 - m1 is the Z2 residual, while the single constraint of type 1
    // needs the common mean to be unbiased.
    nb.push_back({s.dataXZ2[i], s.dataYZ2[i], z2 - m2 + m1, 1});
  }
  const int n = static_cast<int>(nb.size()), p = type == 0 ? 0 : 1;
  // Maps a pair of variables to its Lmc slot: Z with Z gives 0, Z2 with Z2 gives 2, and a mixed
  // pair gives 1 in either order.
  auto slot = [](int a, int b) { return a == b ? (a == 0 ? 0 : 2) : 1; };
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n + p, n + p);
  Eigen::VectorXd r = Eigen::VectorXd::Zero(n + p);
  for (int i = 0; i < n; ++i) {
    // A record holding both variables contributes two rows at distance 0, so their entry is the
    // full cross covariance, 0.05 + 0.8 = 0.85.
    for (int j = 0; j < n; ++j) a(i, j) = m.Cov(slot(nb[i].var, nb[j].var), std::hypot(nb[i].x - nb[j].x, nb[i].y - nb[j].y));
    // The target is always Z, so Z neighbours use slot 0 and covariate neighbours the cross slot.
    r(i) = m.Cov(slot(0, nb[i].var), std::hypot(nb[i].x - x, nb[i].y - y));
    if (p) a(i, n) = a(n, i) = 1;
  }
  if (p) r(n) = 1;
  // With the constraint the matrix has a zero in its last diagonal place and is not positive
  // definite, which rules out a Cholesky solution; LU with full pivoting handles both types.
  const Eigen::VectorXd w = a.fullPivLu().solve(r);
  double est = type == 0 ? m1 : 0;
  for (int i = 0; i < n; ++i) est += w(i) * (nb[i].v - (type == 0 ? m1 : 0));
  // For type 1 the last element of w is the Lagrange multiplier and r(n) is 1, so the dot product
  // already includes the multiplier's share of the variance.
  return {est, m.Cov(0, 0) - w.dot(r)};
}

TEST(Cokriging, SimpleAndStandardizedAgreeWithTheSystemSolvedDirectly) {
  TestServices services;
  Lmc m;
  FillCokrigingData(m, 40, 25, 4);
  AnalysisState& s = State();
  // The constants go straight to Direct, which takes 0 as simple and everything else as
  // standardized.
  for (const int type : {kCokrigSimple, kCokrigStandardizedOrdinary}) {
    s.krgCokrigSettings.cokrigingType = type;
    NodeResults nodes;
    ASSERT_TRUE(CokrigCalc({}, &nodes));
    ASSERT_EQ(nodes.zest.size(), 25u);
    for (int node = 0; node < 25; ++node) {
      // Nodes run along x first: node 7 is column 2 of row 1, at (5, 2.5).
      const auto [est, var] = Direct(m, type, 2.5 * (node % 5), 2.5 * (node / 5));
      EXPECT_NEAR(nodes.zest[node], est, 1e-9) << type << " " << node;
      EXPECT_NEAR(nodes.zestvar[node], var, 1e-9) << type << " " << node;
      // Only Z neighbours are counted; the 40 covariate values in the same system do not show in
      // this number.
      EXPECT_EQ(nodes.znpairs[node], 25);
    }
  }
}

TEST(Cokriging, PolygonSwitchWithoutPolygonsIsRefused) {
  TestServices services;
  Lmc m;
  FillCokrigingData(m, 40, 25, 4);
  State().krgSettings.usePolygon = true;  // and no polygon worksheet
  EXPECT_FALSE(CokrigCalc({}));
  EXPECT_TRUE(services.messages.Saw("Interpolate worksheet is empty; no polygons defined.", titles::Alert));
  EXPECT_TRUE(State().cancelFlag);
}

TEST(Cokriging, OrdinaryAgreesWithGstat) {
  if (!HaveGstat()) GTEST_SKIP() << "R with gstat is not installed";
  TestServices services;
  Lmc m;
  FillCokrigingData(m, 40, 25, 6);
  AnalysisState& s = State();
  s.krgCokrigSettings.cokrigingType = kCokrigOrdinary;
  s.krgSettings.xInterval = s.krgSettings.yInterval = 1;  // 11 x 11
  NodeResults nodes;
  ASSERT_TRUE(CokrigCalc({}, &nodes));
  // The process id keeps test processes running at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("zq_cok_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The enclosing block closes all four streams before Rscript starts; otherwise it could read
    // files whose last part is still buffered.
    std::ofstream d1(dir / "z.csv"), d2(dir / "z2.csv"), g(dir / "grid.csv");
    // Seventeen significant digits bring each double back unchanged, so rounding in the text
    // cannot use up the 1e-8 tolerance.
    d1.precision(17);
    d2.precision(17);
    d1 << "x,y,z\n";
    d2 << "x,y,z2\n";
    for (int i = 0; i < 40; ++i) {
      // The bound 25 repeats the `withZ` given above; a later record would write the missing
      // marker as a Z value.
      if (i < 25) d1 << s.dataXZ2[i] << "," << s.dataYZ2[i] << "," << s.coLocatedTransformed.At(1, i + 1) << "\n";
      d2 << s.dataXZ2[i] << "," << s.dataYZ2[i] << "," << s.coLocatedTransformed.At(2, i + 1) << "\n";
    }
    g << "x,y\n";
    // Rows are written along x first, as the engine orders its nodes, so line k of the output
    // belongs to zest[k].
    for (int iy = 0; iy <= 10; ++iy)
      for (int ix = 0; ix <= 10; ++ix) g << ix << "," << iy << "\n";
    std::ofstream r(dir / "run.R");
    // Each variable has its own `~1` formula, which gives each a separate unknown mean and so its
    // own constraint: the ordinary form. The arguments of vgm are partial sill, type, range,
    // nugget.
    r << "suppressMessages({library(sp); library(gstat)})\n"
      << "d1 <- read.csv('" << (dir / "z.csv").string() << "'); coordinates(d1) <- ~x+y\n"
      << "d2 <- read.csv('" << (dir / "z2.csv").string() << "'); coordinates(d2) <- ~x+y\n"
      << "g <- read.csv('" << (dir / "grid.csv").string() << "'); coordinates(g) <- ~x+y\n"
      << "x <- gstat(NULL, 'z', z~1, d1, model=vgm(" << m.cc[0] << ", 'Sph', " << m.a << ", " << m.c0[0] << "))\n"
      << "x <- gstat(x, 'z2', z2~1, d2, model=vgm(" << m.cc[2] << ", 'Sph', " << m.a << ", " << m.c0[2] << "))\n"
      << "x <- gstat(x, c('z','z2'), model=vgm(" << m.cc[1] << ", 'Sph', " << m.a << ", " << m.c0[1] << "))\n"
      << "k <- predict(x, g, debug.level=0)\n"
      << "writeLines(sprintf('%.17g %.17g', k$z.pred, k$z.var), '" << (dir / "out.txt").string() << "')\n";
  }
  ASSERT_EQ(std::system(("Rscript " + (dir / "run.R").string() + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(dir / "out.txt");
  double pred, var;
  int k = 0;
  // A location that gstat cannot estimate prints NA, which stops the extraction; the count after
  // the loop then falls short of 121 and the test fails.
  while (in >> pred >> var) {
    ASSERT_LT(k, 121);
    // The tolerance is absolute near zero and relative for large values: a prediction of 3 may
    // differ by 4e-8.
    EXPECT_NEAR(nodes.zest[k], pred, 1e-8 * (1 + std::abs(pred))) << k;
    EXPECT_NEAR(nodes.zestvar[k], var, 1e-8 * (1 + var)) << k;
    ++k;
  }
  EXPECT_EQ(k, 121);
  std::filesystem::remove_all(dir);
}

TEST(Cokriging, NeighbourLimitsValidationAndUnestimatedLocations) {
  TestServices services;
  Lmc m;
  FillCokrigingData(m, 40, 25, 7);
  AnalysisState& s = State();
  s.krgCokrigSettings.cokrigingType = kCokrigOrdinary;
  // Only covariate neighbours: the primary constraint cannot be met.
  s.krgSettings.maxNeighbors = 3;
  // With this limit at 0 and the other at 3, each node gets three Z neighbours and no covariate.
  s.krgCokrigSettings.maxNeighbors = 0;
  NodeResults nodes;
  ASSERT_TRUE(CokrigCalc({}, &nodes));
  EXPECT_EQ(nodes.znpairs[0], 3);
  // All primary: the covariate constraint row is zero, so the system is singular.
  EXPECT_EQ(nodes.zest[0], s.runMissingValue);
  // Standardized ordinary with primary neighbours only is ordinary kriging of Z.
  s.krgCokrigSettings.cokrigingType = kCokrigStandardizedOrdinary;
  // One constraint spans all weights here, so the Z weights alone can sum to 1 and the system
  // stays solvable.
  ASSERT_TRUE(CokrigCalc({}, &nodes));
  EXPECT_NE(nodes.zest[0], s.runMissingValue);

  // Cross validation: the validated record never serves with its Z nor its Z2.
  s.krgSettings.maxNeighbors = 64;
  s.krgCokrigSettings.maxNeighbors = 64;
  s.krgSettings.runMode = kModeCrossValidation;
  ASSERT_TRUE(CokrigCalc({}));
  // Only records holding Z are validated, 25 of the 40.
  EXPECT_EQ(s.xvalCount, 25);
  EXPECT_EQ(s.xvalActual[3], s.dataZ[3]);
  // The nugget enters the covariance at distance 0, so kriging reproduces a datum that takes part
  // in its own estimate. A difference therefore shows that the record was left out.
  EXPECT_NE(s.xvalEstimated[3], s.dataZ[3]);

  // Esc during the loop: no result, cancelFlag set (a grid large enough for worker threads).
  s.krgSettings.runMode = kModeGrid;
  // Gives 51 x 51 = 2601 nodes.
  s.krgSettings.xInterval = s.krgSettings.yInterval = 0.2;
  services.progress.cancelAfter = 0;
  NodeResults none;
  EXPECT_FALSE(CokrigCalc({}, &none));
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_TRUE(none.zest.empty());
}

}  // namespace
}  // namespace zq::test

#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"

namespace zq::test {
namespace {

// Fills the variogram-side counterpart of SetModel. Tests that go through RunInterpolation set
// these models with the same coefficients as the kriging models from FillCokrigingData.
void SetSemModel(VariogramModel& v, double c0, double cc, double a) {
  v.fitted = true;
  v.modelType = kModelSpherical;
  v.nugget[kModelSpherical - 1] = c0;
  v.partialSill[kModelSpherical - 1] = cc;
  v.majorRange[kModelSpherical - 1] = a;
  v.minorRange[kModelSpherical - 1] = a;
}

TEST_F(RunTest, CokrigingRunWritesTheGrid) {
  Lmc m;
  FillCokrigingData(m, 40, 25, 3);
  AnalysisState& s = State();
  SetSemModel(s.semModelIsoZ, m.c0[0], m.cc[0], m.a);
  SetSemModel(s.semModelIsoX, m.c0[1], m.cc[1], m.a);
  SetSemModel(s.semModelIsoZ2, m.c0[2], m.cc[2], m.a);
  s.covariateBuilt = true;
  s.semLagSettingsZ2.calculated = true;
  s.semLagSettingsX.calculated = true;
  s.krgCokrigSettings.cokrigingType = kCokrigOrdinary;
  ASSERT_TRUE(RunInterpolation("cokrig"));
  EXPECT_EQ(s.krgRunType, kRunCokriging);
  EXPECT_TRUE(std::filesystem::exists(Path("site.krg")));
  // The covariate-only records do not count as valid data: 25, not 40.
  EXPECT_EQ(s.krgSettings.validN, 25);
  EXPECT_TRUE(std::find(services.status.history.begin(), services.status.history.end(), "CoKriging....") !=
              services.status.history.end());
}

}  // namespace
}  // namespace zq::test

#include "interpolation/grid_file.h"

namespace zq::test {
namespace {

// The header of a grid along a line: kriging and cokriging give Y the values of X (first node,
// last node, interval), distance weighting and simulation Y from 0 to 0 by 1; one row each.
// The grid files hold no Y for such a grid, and their readers give it the range 0 to 0.
TEST_F(RunTest, EveryEngineWritesItsOneDimensionalHeader) {
  Lmc m;
  FillCokrigingData(m, 40, 25, 3);
  AnalysisState& s = State();
  SetSemModel(s.semModelIsoZ, m.c0[0], m.cc[0], m.a);
  SetSemModel(s.semModelIsoX, m.c0[1], m.cc[1], m.a);
  SetSemModel(s.semModelIsoZ2, m.c0[2], m.cc[2], m.a);
  s.covariateBuilt = true;
  s.semLagSettingsZ2.calculated = true;
  s.semLagSettingsX.calculated = true;
  s.simSettings.nSimulations = 5;
  const struct {
    const char* tab;
    double yMin, yMax, yInterval;
  } cases[] = {{"krig", 0, 10, 2.5}, {"cokrig", 0, 10, 2.5}, {"idw", 0, 0, 1}, {"simulate", 0, 0, 1}};
  for (const auto& c : cases) {
    const char* tab = c.tab;
    // Everything a run may rewrite is set again for each engine, so no engine starts from the
    // header values of the one before.
    s.data2D = false;
    s.krgSettings.twoD = false;
    s.krgSettings.requestedXMin = 0;
    s.krgSettings.requestedXMax = 10;
    s.krgSettings.xInterval = 2.5;
    // No engine is expected to keep 7, so the check on yInterval proves that the run replaced it.
    s.krgSettings.yInterval = 7;
    s.krgOutputFile = Path(std::string(tab) + ".krg");
    ASSERT_TRUE(RunInterpolation(tab)) << tab;
    const InterpolationSettings& k = s.krgSettings;
    EXPECT_EQ(k.nx, 5) << tab;
    EXPECT_EQ(k.ny, 1) << tab;
    EXPECT_EQ(k.gridYMin, c.yMin) << tab;
    EXPECT_EQ(k.gridYMax, c.yMax) << tab;
    EXPECT_EQ(k.yInterval, c.yInterval) << tab;
    GridFileHandle file;
    // A fresh header, so the values checked below come from the file and not from the settings in
    // memory, where kriging has a gridYMax of 10.
    InterpolationSettings header;
    SimulationSettings sim;
    std::string error;
    ASSERT_TRUE(ReadGridFile(s.krgOutputFile, file, header, sim, error)) << tab << ": " << error;
    EXPECT_EQ(header.ny, 1) << tab;
    EXPECT_EQ(header.gridYMin, 0) << tab;
    EXPECT_EQ(header.gridYMax, 0) << tab;
  }
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// One largest grid for every engine, refused with one message before anything is allocated.
TEST_F(RunTest, EveryEngineRefusesAGridBeyondTheLargest) {
  Lmc m;
  FillCokrigingData(m, 40, 25, 3);
  AnalysisState& s = State();
  SetSemModel(s.semModelIsoZ, m.c0[0], m.cc[0], m.a);
  SetSemModel(s.semModelIsoX, m.c0[1], m.cc[1], m.a);
  SetSemModel(s.semModelIsoZ2, m.c0[2], m.cc[2], m.a);
  s.covariateBuilt = true;
  s.semLagSettingsZ2.calculated = true;
  s.semLagSettingsX.calculated = true;
  s.preferences.fmtX = s.preferences.fmtY = "0.0000";
  for (const char* tab : {"krig", "idw", "simulate", "cokrig"}) {
    // Without this the count of exactly one message would include those of earlier engines.
    services.messages.shown.clear();
    s.krgSettings.requestedXMin = s.krgSettings.requestedYMin = 0;
    s.krgSettings.requestedXMax = s.krgSettings.requestedYMax = 10;
    // 10 / 0.0019 is 5263.2, so 5263 whole steps and 5264 nodes a side, 27,709,696 in all; 5000 a
    // side would just reach the limit.
    s.krgSettings.xInterval = s.krgSettings.yInterval = 0.0019;  // 5264 x 5264 nodes
    s.krgOutputFile = Path(std::string(tab) + ".krg");
    EXPECT_FALSE(RunInterpolation(tab)) << tab;
    ASSERT_EQ(services.messages.shown.size(), 1u) << tab;
    EXPECT_EQ(services.messages.shown[0].text,
              "The interpolation grid of 5264 x 5264 nodes is too large (a grid may have at most 25,000,000 nodes). "
              "Please choose larger grid intervals or a smaller interpolation range.")
        << tab;
    EXPECT_EQ(services.messages.shown[0].title, titles::CalculationAlert);
    EXPECT_FALSE(std::filesystem::exists(s.krgOutputFile)) << tab;
  }
}

}  // namespace
}  // namespace zq::test
