// MapDrawKL into a recording map image window: the chart of each variate, help topics, mouse
// actions, the refusals that close the window, the posting labels of each chart; the same
// run as .krg, .grd and .asc maps alike; a finished run with auto-draw opens its map.
#include <gtest/gtest.h>

#include "interpolation/run_fixture.h"
#include "maps/map_chart.h"
#include "maps/map_commands.h"
#include "maps/map_draw.h"
#include "maps/map_fixture.h"

namespace zq::test {
namespace {

// Runs MapDrawKL against a recording image window and checks which chart it fills and shows, and
// when it closes the window instead. The show flags in the contour details choose the chart: 1 for
// Z, 2 for the error and 3 for posting alone. Draw loads a small hand-made grid, while SameRun
// lets real kriging runs write and load their own maps. Charts live on in the image between draws,
// so labels built once are met again by later draws. The hooks are global, and both fixtures reset
// them before and after a test.
class Draw : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
    // No test names this file as the posting file: it belongs to g.krg by its base name, and its
    // two points become the two labels of the posting chart.
    WriteText(Path("g.pos"), "Zequira Posting File v7.0\r\nSet name: T\r\n2d: X\tY\tZ\r\n2 11 3\r\n4 10.5 6\r\n");
    Load(Path("g.krg"));
    ASSERT_TRUE(State().mapLoaded());
  }
};

TEST_F(Draw, EachVariateHasItsChartHelpTopicAndMouseActions) {
  ContourDetails& c = State().mapContourDetails;
  c.projection = kMap3D;
  MapDrawKL();
  EXPECT_TRUE(image.shown);
  EXPECT_EQ(image.visible, kMapChartZ);
  EXPECT_EQ(image.help, 120);
  // Rotate is offered for the surface alone; the flat map further down has the other four entries.
  EXPECT_EQ(image.actions, (std::vector<std::string>{"Off", "Rotate", "Move", "Scale", "Zoom"}));
  EXPECT_EQ(image.charts[1].grid.rowCount, 3);
  EXPECT_FALSE(image.batched[1]);

  c.projection = kMap2D;
  c.showZ = false;
  c.showError = true;
  MapDrawKL();
  EXPECT_EQ(image.visible, kMapChartError);
  EXPECT_EQ(image.help, 124);
  EXPECT_EQ(image.actions, (std::vector<std::string>{"Off", "Move", "Scale", "Zoom"}));
  // At counts from 0, so At(1, 1) is node (2, 2) of the map, whose standard deviation is 1.5.
  EXPECT_DOUBLE_EQ(image.charts[2].grid.At(1, 1), 1.5);
  EXPECT_EQ(image.charts[2].viewMode, chart::kViewContour2D);
  EXPECT_FALSE(c.postingOnly);

  c.showError = false;
  c.showPosting = true;
  MapDrawKL();
  EXPECT_EQ(image.visible, kMapChartPosting);
  EXPECT_EQ(image.help, 125);
  // MapDrawKL sets this flag itself: it is true once neither Z nor the error is shown, and was
  // false for the error map above.
  EXPECT_TRUE(c.postingOnly);
  EXPECT_EQ(image.charts[3].labels.size(), 2u);
  EXPECT_EQ(services.status.current, "");
}

TEST_F(Draw, RefusalsCloseTheWindow) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  image.shown = true;
  // A count of 0 says that the input has no error values, whatever the error grid holds.
  s.mapGridInfo.fileValidN = 0;
  c.showZ = false;
  c.showError = true;
  MapDrawKL();
  EXPECT_TRUE(services.messages.Saw(map_messages::kNoErrorValues, titles::Alert));
  EXPECT_FALSE(image.shown);
  EXPECT_EQ(image.charts[2].grid.rowCount, 0);  // not replaced

  // Posting wanted and none to be had.
  c.showZ = true;
  c.showError = false;
  c.showPosting = true;
  s.mapPostingCount = 0;
  std::filesystem::remove(Path("g.pos"));
  image.shown = true;
  // With no points and no file left the draw has to ask. The answer No closes the window, although
  // the Z grid could be drawn without posting.
  services.messages.Answer(MsgAnswer::No);
  MapDrawKL();
  EXPECT_FALSE(image.shown);
  EXPECT_EQ(s.mapPostingCount, 0);
}

TEST_F(Draw, EscWhilePostingLabelsAreBuiltLeavesThemToTheNextDraw) {
  AnalysisState& s = State();
  s.mapContourDetails.showPosting = true;
  s.mapPostingX.assign(200, 2);
  s.mapPostingY.assign(200, 11);
  // The count is held apart from the two coordinate vectors, so all three are set to 200 together.
  s.mapPostingCount = 200;
  image.shown = true;
  services.progress.cancelAfter = 1;
  MapDrawKL();
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_FALSE(image.shown);
  // The flag stays false after a cancelled build, which makes the next draw build the labels anew.
  // That draw ends with exactly 200, so nothing of the broken-off build is added to them.
  EXPECT_FALSE(s.graphMap.initialized);
  services.progress.cancelAfter = -1;
  s.cancelFlag = false;
  MapDrawKL();
  EXPECT_TRUE(image.shown);
  EXPECT_EQ(image.charts[1].labels.size(), 200u);

  // The error chart builds its own labels on its own surface; the Z chart keeps its labels.
  image.charts[1].labels[0].text = "kept";
  s.mapContourDetails.showZ = false;
  s.mapContourDetails.showError = true;
  MapDrawKL();
  ASSERT_EQ(image.charts[2].labels.size(), 200u);
  // The cell around (2, 11) has errors of 0.2 to 1.5 but Z values of 5.5 to 8, so heights taken
  // from the Z chart would float far above this surface.
  EXPECT_DOUBLE_EQ(image.charts[2].labels[0].z, chart::SurfaceValue(image.charts[2].grid, 2, 11));
  s.mapContourDetails.showError = false;
  s.mapContourDetails.showZ = true;
  MapDrawKL();
  EXPECT_EQ(image.charts[1].labels[0].text, "kept");
}

// One kriging run written in three layouts maps to the same grid, levels and zones.
class SameRun : public RunTest {
 protected:
  // The hook sets are cleared before InstallMapLogicHooks, since clearing them later would drop
  // whatever it had put there.
  void SetUp() override {
    RunTest::SetUp();
    MapHooks() = MapWindowHooks{};
    RunHooks() = RunDriverHooks{};
    InstallMapLogicHooks();
    MapHooks().mapImage = [this] { return &image; };
  }
  // The mapImage hook hands out a pointer to this fixture's image, so it must be gone before the
  // fixture is destroyed.
  void TearDown() override {
    MapHooks() = MapWindowHooks{};
    RunHooks() = RunDriverHooks{};
    RunTest::TearDown();
  }
  FakeMapImage image;
};

TEST_F(SameRun, KrgGrdAndAscMapsAlike) {
  AnalysisState& s = State();
  // Without auto-draw the run just loads its map, and the test draws it after setting posting and
  // projection.
  s.preferences.autoDrawMap = false;
  // The Surfer header gives the Z range in the error's pattern: both alike here.
  s.preferences.fmtZOriginal = s.preferences.fmtZSVarOriginal = "#0.000";
  std::vector<chart::Chart3D> maps;
  for (auto [format, name] : {std::pair{kGridNative, "run.krg"}, {kGridSurfer, "run.grd"}, {kGridArcInfo, "run.asc"}}) {
    SCOPED_TRACE(name);
    s.krgSettings.outputFormat = format;
    s.krgOutputFile = Path(name);
    ASSERT_TRUE(RunInterpolation("krig"));
    ASSERT_TRUE(s.mapLoaded());
    EXPECT_EQ(s.mapInputFile, Path(name));
    EXPECT_GT(s.mapPostingCount, 0);
    s.mapContourDetails.showPosting = true;
    s.mapContourDetails.projection = kMap2D;
    MapDrawKL();
    ASSERT_TRUE(image.shown);
    // Copied, because the next run draws into the same chart.
    maps.push_back(image.charts[1]);
  }
  // The .krg map is the reference for the other two. Sizes are asserted before each loop so that
  // no index runs past a shorter vector, and numbers that went through text files are compared
  // within 1e-9.
  for (std::size_t m = 1; m < maps.size(); ++m) {
    EXPECT_EQ(maps[m].grid.rowCount, maps[0].grid.rowCount);
    EXPECT_EQ(maps[m].grid.columnCount, maps[0].grid.columnCount);
    EXPECT_DOUBLE_EQ(maps[m].grid.rowOrigin, maps[0].grid.rowOrigin);
    EXPECT_DOUBLE_EQ(maps[m].grid.rowDelta, maps[0].grid.rowDelta);
    ASSERT_EQ(maps[m].grid.z.size(), maps[0].grid.z.size());
    for (std::size_t k = 0; k < maps[0].grid.z.size(); ++k) EXPECT_NEAR(maps[m].grid.z[k], maps[0].grid.z[k], 1e-9);
    ASSERT_EQ(maps[m].contour.levels.size(), maps[0].contour.levels.size());
    for (std::size_t k = 0; k < maps[0].contour.levels.size(); ++k)
      EXPECT_NEAR(maps[m].contour.levels[k], maps[0].contour.levels[k], 1e-9);
    ASSERT_EQ(maps[m].contour.styles.size(), maps[0].contour.styles.size());
    for (std::size_t k = 0; k < maps[0].contour.styles.size(); ++k)
      EXPECT_EQ(maps[m].contour.styles[k].fillColor, maps[0].contour.styles[k].fillColor);
    EXPECT_EQ(maps[m].legend.labels, maps[0].legend.labels);
    EXPECT_EQ(maps[m].labels.size(), maps[0].labels.size());
  }
}

TEST_F(SameRun, AFinishedRunWithAutoDrawOpensItsMap) {
  AnalysisState& s = State();
  s.preferences.autoDrawMap = true;
  // DrawClicked on an input not yet loaded would load it and draw nothing, so the window opens
  // because the run loads its map before it calls this hook.
  RunHooks().drawMap = [] { DrawClicked(); };
  ASSERT_TRUE(RunInterpolation("krig"));
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_TRUE(image.shown);
  EXPECT_EQ(image.charts[1].grid.rowCount, s.krgSettings.nx);
  EXPECT_EQ(image.charts[1].grid.columnCount, s.krgSettings.ny);

  image.shown = false;
  // The hook stays installed, so the preference alone keeps the window closed after the second
  // run.
  s.preferences.autoDrawMap = false;
  services.messages.Answer(MsgAnswer::Yes);  // overwrite the previous output
  ASSERT_TRUE(RunInterpolation("krig"));
  EXPECT_FALSE(image.shown);
}

}  // namespace
}  // namespace zq::test
