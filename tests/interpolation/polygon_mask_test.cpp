// Polygon worksheet reading, the grid mask of include and exclude outlines, and the
// point-in-polygon test against an independent winding-number test.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "interpolation/kriging_library.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/polygon_sheet.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Rows of (column 1, column 2) texts; an empty column 2 is left empty.
Sheet MakeSheet(const std::vector<std::pair<std::string, std::string>>& rows) {
  Sheet sh(2, static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& [a, b] = rows[r];
    auto put = [&](int col, const std::string& t) {
      if (t.empty()) return;
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      if (end && *end == 0) sh.SetNumber(static_cast<int>(r) + 1, col, v);
      else sh.SetText(static_cast<int>(r) + 1, col, t);
    };
    put(1, a);
    put(2, b);
  }
  return sh;
}

// 11 x 11 grid on [0, 10] x [0, 10], interval 1.
void SetGrid() {
  InterpolationSettings& k = State().krgSettings;
  k.runMode = kModeGrid;
  k.gridXMin = 0;
  k.gridYMin = 0;
  k.xInterval = 1;
  k.yInterval = 1;
  k.nx = 11;
  k.ny = 11;
  State().krgPolygonMask.assign(121, false);
}

bool Masked(int ix, int iy) { return State().krgPolygonMask[ix * 11 + iy]; }

// Independent test: winding number of a closed polygon around a point strictly off its edges.
bool InsideWinding(const std::vector<double>& vx, const std::vector<double>& vy, double px, double py) {
  double angle = 0;
  const std::size_t n = vx.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const double a1 = std::atan2(vy[i] - py, vx[i] - px), a2 = std::atan2(vy[j] - py, vx[j] - px);
    double d = a2 - a1;
    while (d > M_PI) d -= 2 * M_PI;
    while (d < -M_PI) d += 2 * M_PI;
    angle += d;
  }
  return std::abs(angle) > M_PI;
}

using Rows = std::vector<std::pair<std::string, std::string>>;
const Rows kTriangle = {{"0", "0"}, {"10", "0"}, {"0", "10"}};  // x + y < 10 (roughly)

Rows With(const Rows& head, const Rows& tail) {
  Rows r = head;
  r.insert(r.end(), tail.begin(), tail.end());
  return r;
}

TEST(PolygonSheet, ReadsOutlinesModesAndFaults) {
  PolygonSheetResult res;
  // Two outlines; the second has a heading but no mode row and takes the first's mode;
  // keywords in any case.
  Sheet sh = MakeSheet({{"Polygon 1", ""}, {"exclude polygon", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"},
                        {"POLYGON 2", ""}, {"5", "5"}, {"6", "5"}, {"6", "6"}, {"5", "6"}});
  ASSERT_TRUE(ReadPolygonSheet(sh, res)) << res.error;
  ASSERT_EQ(res.polygons.size(), 2u);
  EXPECT_FALSE(res.polygons[0].include);
  EXPECT_FALSE(res.polygons[1].include);
  EXPECT_EQ(res.polygons[0].firstVertexRow, 3);
  EXPECT_EQ(res.polygons[1].number, 2);
  EXPECT_EQ(res.polygons[1].x.size(), 4u);
  EXPECT_EQ(res.polygons[1].y[3], 6);

  struct Case {
    Rows rows;
    std::string error;
  } cases[] = {
      {{{"Polygon 1", ""}, {"Include", ""}, {"1", "1"}, {"2", "1"}, {"x", ""}},
       "Polygon definition error; fewer than 3 vertices in Polygon #1 (beginning line 2)"},
      {{{"Polygon 1", ""}, {"Include", ""}, {"1", "1"}, {"12.5", ""}, {"2", "2"}}, "Polygon definition error in line 4"},
      // An outline that never says include or exclude: the message names the missing row.
      {{{"Polygon 1", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}},
       "Polygon definition error; \"Include\" or \"Exclude\" missing before the first vertex of Polygon #1 (line 2)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadPolygonSheet(MakeSheet(c.rows), res));
    EXPECT_EQ(res.error, c.error);
  }
}

class PolygonMaskTest : public ServicesTest {
 protected:
  void Apply(const Rows& rows, bool expectFailed = false) {
    SetGrid();
    Sheet sh = MakeSheet(rows);
    bool failed = false;
    ApplyPolygonMask(&sh, 121, failed);
    EXPECT_EQ(failed, expectFailed);
  }
};

TEST_F(PolygonMaskTest, IncludeExcludeAndRing) {
  const Rows include = With({{"Polygon 1", ""}, {"Include", ""}}, {{"0.5", "0.5"}, {"9", "0.5"}, {"0.5", "9"}});
  Apply(include);
  for (int ix = 0; ix < 11; ++ix)
    for (int iy = 0; iy < 11; ++iy) EXPECT_EQ(Masked(ix, iy), !(ix + iy <= 9 && ix >= 1 && iy >= 1)) << ix << "," << iy;

  const Rows exclude = With({{"Polygon 1", ""}, {"Exclude", ""}}, {{"0.5", "0.5"}, {"9", "0.5"}, {"0.5", "9"}});
  Apply(exclude);
  for (int ix = 0; ix < 11; ++ix)
    for (int iy = 0; iy < 11; ++iy) EXPECT_EQ(Masked(ix, iy), ix + iy <= 9 && ix >= 1 && iy >= 1);

  // Include a square, then exclude a smaller one inside it: a ring.
  const Rows ring = {{"Polygon 1", ""}, {"INCLUDE", ""}, {"1.5", "1.5"}, {"8.5", "1.5"}, {"8.5", "8.5"}, {"1.5", "8.5"},
                     {"Polygon 2", ""}, {"exclude", ""}, {"3.5", "3.5"}, {"6.5", "3.5"}, {"6.5", "6.5"}, {"3.5", "6.5"}};
  Apply(ring);
  for (int ix = 0; ix < 11; ++ix)
    for (int iy = 0; iy < 11; ++iy) {
      const bool outer = ix >= 2 && ix <= 8 && iy >= 2 && iy <= 8, inner = ix >= 4 && ix <= 6 && iy >= 4 && iy <= 6;
      EXPECT_EQ(Masked(ix, iy), !(outer && !inner)) << ix << "," << iy;
    }

  // Exclude first, then include inside it: only the part of the exclude outline outside the
  // include outline is left out.
  const Rows reverse = {{"Polygon 1", ""}, {"Exclude", ""}, {"1.5", "1.5"}, {"8.5", "1.5"}, {"8.5", "8.5"}, {"1.5", "8.5"},
                        {"Polygon 2", ""}, {"Include", ""}, {"3.5", "3.5"}, {"6.5", "3.5"}, {"6.5", "6.5"}, {"3.5", "6.5"}};
  Apply(reverse);
  for (int ix = 0; ix < 11; ++ix)
    for (int iy = 0; iy < 11; ++iy) {
      const bool outer = ix >= 2 && ix <= 8 && iy >= 2 && iy <= 8, inner = ix >= 4 && ix <= 6 && iy >= 4 && iy <= 6;
      EXPECT_EQ(Masked(ix, iy), outer && !inner) << ix << "," << iy;
    }
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_EQ(services.progress.labels.back(), "Processing polygon 02....");
}

TEST_F(PolygonMaskTest, ValidationRunsVisitNoNodeAndFaultsStopTheRun) {
  State().krgSettings.runMode = kModeCrossValidation;
  State().krgPolygonMask.assign(5, false);
  Sheet sh = MakeSheet(With({{"Polygon 1", ""}, {"Include", ""}}, kTriangle));
  bool failed = false;
  ApplyPolygonMask(&sh, 5, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(std::count(State().krgPolygonMask.begin(), State().krgPolygonMask.end(), true), 5);

  bool opened = false, exited = false;
  MaskHooks().openPolygonWorksheet = [&] { opened = true; };
  MaskHooks().exitKrigingWindow = [&] { exited = true; };
  Apply({{"Polygon 1", ""}, {"Include", ""}}, true);
  EXPECT_TRUE(services.messages.Saw("Interpolate worksheet is empty; no polygons defined.", "Zequira Alert"));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(State().cancelFlag);
  Apply({{"Polygon 1", ""}, {"Include", ""}, {"1", "1"}, {"2", ""}, {"3", "3"}}, true);
  EXPECT_TRUE(services.messages.Saw("Polygon definition error in line 4"));
  EXPECT_TRUE(exited);
  MaskHooks() = {};

  // A cancel while marking stops the pass without a failure.
  services.progress.cancelAfter = 0;
  Apply(With({{"Polygon 1", ""}, {"Exclude", ""}}, kTriangle), false);
  EXPECT_TRUE(State().cancelFlag);
}

TEST(WhereXY, AgreesWithWindingNumberAndTilesEdgesOnce) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1, 11);
  // A concave outline (an arrow head) and a star with crossing-free spikes.
  const std::vector<std::vector<double>> xs = {{0, 10, 5, 10, 0, 3}, {5, 6, 10, 6.5, 8, 5, 2, 3.5, 0, 4}};
  const std::vector<std::vector<double>> ys = {{0, 0, 5, 10, 10, 5}, {10, 6.5, 6.5, 4, 0, 2.5, 0, 4, 6.5, 6.5}};
  for (std::size_t p = 0; p < xs.size(); ++p)
    for (int i = 0; i < 20000; ++i) {
      const double x = u(rng), y = u(rng);
      EXPECT_EQ(krig::ZQ_WHEREXY(static_cast<int>(xs[p].size()), xs[p].data(), ys[p].data(), x, y) != 0,
                InsideWinding(xs[p], ys[p], x, y))
          << x << "," << y;
    }
  // Points on edges and vertices: a 4 x 4 tiling of the square [0, 4]^2 into unit squares,
  // each cut into two triangles. Every point of the square's interior, on a shared edge or
  // vertex included, lies in exactly one tile.
  std::vector<std::vector<double>> tx, ty;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      tx.push_back({double(i), double(i + 1), double(i + 1)});
      ty.push_back({double(j), double(j), double(j + 1)});
      tx.push_back({double(i), double(i + 1), double(i)});
      ty.push_back({double(j), double(j + 1), double(j + 1)});
    }
  std::uniform_int_distribution<int> q(1, 15);
  for (int i = 0; i < 5000; ++i) {
    // Quarter-unit lattice points (exact in binary): many on edges, diagonals and vertices.
    const double x = q(rng) * 0.25, y = q(rng) * 0.25;
    int hits = 0;
    for (std::size_t t = 0; t < tx.size(); ++t) hits += krig::ZQ_WHEREXY(3, tx[t].data(), ty[t].data(), x, y) != 0;
    EXPECT_EQ(hits, 1) << x << "," << y;
  }
}

}  // namespace
}  // namespace zq::test

#include "interpolation/engine_hooks.h"
#include "interpolation/idw.h"
#include "interpolation/kriging_engine.h"
#include "interpolation/kriging_fixture.h"

namespace zq::test {
namespace {

TEST(PolygonMaskInRun, MaskedNodesAreMissingWithCountZero) {
  TestServices services;
  SphericalModel model;
  FillKrigingData(30, model);  // 5 x 5 grid over [0, 10]^2
  AnalysisState& s = State();
  s.krgSettings.usePolygon = true;
  Sheet sh = MakeSheet({{"Polygon 1", ""}, {"Exclude", ""}, {"-1", "-1"}, {"7", "-1"}, {"-1", "7"}});
  InstallPolygonMask([&sh]() -> const Sheet* { return &sh; });
  NodeResults nodes;
  ASSERT_TRUE(IDWCalc({}, &nodes));
  for (int iy = 0; iy < 5; ++iy)
    for (int ix = 0; ix < 5; ++ix) {
      const bool out = 2.5 * ix + 2.5 * iy <= 5;  // inside x + y < 6
      const int m = iy * 5 + ix;
      EXPECT_EQ(nodes.znpairs[m] == 0, out) << ix << "," << iy;
      if (out) {
        EXPECT_EQ(nodes.zest[m], s.runMissingValue);
      }
    }
  EXPECT_TRUE(s.krgPolygonMask.empty());
  EngineHooks().applyPolygonMask = nullptr;
}

TEST(PolygonMaskInRun, PolygonSwitchWithoutPolygonsIsRefused) {
  // Kriging and distance weighting alike (cokriging and simulation in their own tests): no
  // polygon worksheet means no outlines, and the run stops instead of running unmasked.
  SphericalModel model;
  for (const bool kriging : {true, false}) {
    TestServices services;
    FillKrigingData(30, model);
    State().krgSettings.usePolygon = true;
    EngineHooks().applyPolygonMask = nullptr;
    NodeResults nodes;
    EXPECT_FALSE(kriging ? Krig3d({}, &nodes) : IDWCalc({}, &nodes)) << kriging;
    EXPECT_TRUE(services.messages.Saw("Interpolate worksheet is empty; no polygons defined.", titles::Alert)) << kriging;
    EXPECT_TRUE(State().cancelFlag);
    EXPECT_TRUE(State().krgPolygonMask.empty());
  }
}

}  // namespace
}  // namespace zq::test
