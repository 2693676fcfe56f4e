// Map input loading: node order of every layout, the too-few-nodes warning, DOS-era grids,
// graph records, the map window's display and the levels that a refresh keeps.
#include <gtest/gtest.h>

#include <cmath>

#include "core/file_names.h"
#include "core/graph_records.h"
#include "core/number_format.h"
#include "maps/map_fixture.h"
#include "maps/map_input.h"
#include "maps/map_parameters.h"

namespace zq::test {
namespace {

using Input = MapTest;

// The fixture grid: (1,1) 5.5, (2,1) 6, (3,1) none, (1,2) 7.25, (2,2) 8, (3,2) 4.75 with
// standard deviations 0.5, 1, -, 0.2, 1.5, 0.3; x 1, 3, 5 and y 10, 12.
TEST_F(Input, EveryLayoutPutsNodeIJAtTheIthXAndJthY) {
  struct Case {
    int format;
    const char* name;
    bool error;
  };
  for (const Case c : {Case{kGridNative, "g.krg", true}, Case{kGridSurfer, "g.grd", false},
                       Case{kGridArcInfo, "g.asc", false}, Case{kGridGSLib, "g.out", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteGrid(c.format, Path(c.name), Nodes()));
    Load(Path(c.name));
    const AnalysisState& s = State();
    ASSERT_TRUE(s.mapLoaded());
    EXPECT_EQ(s.mapFileType, c.format);
    ASSERT_EQ(s.mapGridInfo.nx, 3);
    ASSERT_EQ(s.mapGridInfo.ny, 2);
    EXPECT_DOUBLE_EQ(Z(1, 1), 5.5);
    EXPECT_DOUBLE_EQ(Z(2, 1), 6.0);
    EXPECT_EQ(Z(3, 1), s.mapGridInfo.missingValue);
    EXPECT_DOUBLE_EQ(Z(1, 2), 7.25);
    EXPECT_DOUBLE_EQ(Z(2, 2), 8.0);
    EXPECT_DOUBLE_EQ(Z(3, 2), 4.75);
    if (c.error) {
      ASSERT_EQ(s.mapGridError.size(), 6u);
      EXPECT_DOUBLE_EQ(E(1, 2), 0.2);
      EXPECT_DOUBLE_EQ(E(2, 2), 1.5);
    } else {
      EXPECT_TRUE(s.mapGridError.empty());
    }
  }
}

// Hand-written files in the row orders the layouts have: the native file runs Y fastest, the
// ArcInfo file starts with the highest Y, and a Surfer file may wrap its rows anyhow.
TEST_F(Input, HandWrittenFilesLandInTheirNodes) {
  WriteText(Path("n.krg"),
            "Zequira Output: Punctual Kriging Interpolation File v9.0\r\nSet: T\r\n"
            "Dimensions: 2; Interval source: Grid\r\nInterpolation interval (x; y): 1.00; 1.00\r\n"
            "X-coor: X\r\n   range: 0.00 - 2.00\r\nY-coor: Y\r\n   range: 0.00 - 1.00\r\n"
            "Z-est:  Z\r\n   range: 1.00 - 6.00\r\nZ-sd:   SD\r\n   range: 0.10 - 0.60\r\n"
            "Mean Z-estimate (sd): 3.50 (1.71)\r\nValid N: 6; Missing N: 0; Missing Value Indicator: -99\r\n"
            "X-Coordinate\tY-Coordinate\tZ-Estimate\tEstStdDev\tn\r\n"
            "0\t0\t1\t0.1\t3\r\n0\t1\t2\t0.2\t3\r\n1\t0\t3\t0.3\t3\r\n1\t1\t4\t0.4\t3\r\n"
            "2\t0\t5\t0.5\t3\r\n2\t1\t6\t0.6\t3\r\n");
  Load(Path("n.krg"));
  ASSERT_TRUE(State().mapLoaded()) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  EXPECT_EQ(Z(1, 1), 1);
  EXPECT_EQ(Z(1, 2), 2);
  EXPECT_EQ(Z(2, 1), 3);
  EXPECT_EQ(Z(3, 2), 6);
  EXPECT_DOUBLE_EQ(E(2, 2), 0.4);

  WriteText(Path("a.asc"), "NCOLS 3\nNROWS 2\nXLLCORNER -0.5\nYLLCORNER -0.5\nCELLSIZE 1\nNODATA_VALUE -99\n"
                           "10 20 30\n40 50 60\n");
  Load(Path("a.asc"));
  ASSERT_TRUE(State().mapLoaded());
  EXPECT_EQ(Z(1, 2), 10);
  EXPECT_EQ(Z(3, 2), 30);
  EXPECT_EQ(Z(1, 1), 40);
  EXPECT_EQ(Z(3, 1), 60);

  WriteText(Path("s.grd"), "DSAA\n3 2\n0 2\n0 1\n1 6\n1\t2\n3 4\n5\n\t6\n");
  Load(Path("s.grd"));
  ASSERT_TRUE(State().mapLoaded());
  EXPECT_EQ(Z(1, 1), 1);
  EXPECT_EQ(Z(3, 1), 3);
  EXPECT_EQ(Z(1, 2), 4);
  EXPECT_EQ(Z(3, 2), 6);
}

TEST_F(Input, OneNodeAlongXGivesTheWarningAndNoMap) {
  WriteText(Path("one.asc"), "NCOLS 1\nNROWS 3\nXLLCORNER 0\nYLLCORNER 0\nCELLSIZE 1\nNODATA_VALUE -99\n1\n2\n3\n");
  Load(Path("one.asc"));
  EXPECT_FALSE(State().mapLoaded());
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_TRUE(services.messages.Saw("Warning: Insufficient number of points to map in file " + Path("one.asc") + ".",
                                    titles::FileAlert));
  EXPECT_EQ(refreshes, 0);  // the window is not refreshed
}

TEST_F(Input, AFailedReadLeavesNothingLoadedAndSetsCancel) {
  WriteText(Path("bad.krg"), "Zequira Output: Punctual Kriging Interpolation File v9.0\r\nnothing more\r\n");
  Load(Path("bad.krg"));
  EXPECT_FALSE(State().mapLoaded());
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_FALSE(services.messages.shown.empty());
  EXPECT_EQ(services.status.current, "");
  EXPECT_EQ(services.progress.begins, services.progress.ends);
}

// The format list and View are set before the read, so a read that fails leaves them showing
// the format tried and the file to look at, while the rest of the window is not refreshed.
TEST_F(Input, AFailedReadStillSetsTheFormatListAndView) {
  int entry = -1;
  bool view = false;
  MapHooks().refreshMapFileControls = [&](int e, bool v) {
    entry = e;
    view = v;
  };
  WriteText(Path("bad.grd"), "DSAA\r\nthree by two\r\n");
  Load(Path("bad.grd"), kGridSurfer);
  EXPECT_FALSE(State().mapLoaded());
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(entry, MapFileTypeEntry(kGridSurfer));
  EXPECT_TRUE(view);
  EXPECT_EQ(refreshes, 0);
}

// A DOS-era grid is read in place: its records, Y fastest, become the map's grid.
TEST_F(Input, DosEraGridIsReadInPlace) {
  WriteText(Path("old.krg"),
            "Zequira   Old survey                       v1.2\r\n"
            "2           Easting          Northing         Depth\r\n"
            "0 0 1 0.1 4\r\n0 5 2 0.2 4\r\n10 0 3 0.3 4\r\n10 5 -99 -99 0\r\n20 0 5 0.5 4\r\n20 5 6 0.6 4\r\n");
  services.messages.Answer(MsgAnswer::OK);  // convert? read it
  Load(Path("old.krg"));
  const AnalysisState& s = State();
  ASSERT_TRUE(s.mapLoaded()) << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  EXPECT_EQ(s.mapGridInfo.nx, 3);
  EXPECT_EQ(s.mapGridInfo.ny, 2);
  EXPECT_DOUBLE_EQ(s.mapGridInfo.xInterval, 10);
  EXPECT_DOUBLE_EQ(s.mapGridInfo.yInterval, 5);
  EXPECT_EQ(Z(1, 1), 1);
  EXPECT_EQ(Z(1, 2), 2);
  EXPECT_EQ(Z(2, 2), s.mapGridInfo.missingValue);
  EXPECT_EQ(Z(3, 2), 6);
  EXPECT_DOUBLE_EQ(E(3, 1), 0.5);
}

// Points on a diagonal would make a grid of the square of their number (3,000 records, 9
// million nodes): a file of points stands for no more nodes than its records can.
TEST_F(Input, PointsOnADiagonalAreNoGridOfTheirSquare) {
  GridNodes nodes;
  for (int k = 0; k < 3000; ++k) {
    nodes.x.push_back(k);
    nodes.y.push_back(k);
    nodes.z.push_back(k);
  }
  InterpolationSettings info;
  info.twoD = true;
  std::vector<double> z, error;
  EXPECT_FALSE(PlaceNodesOnGrid(nodes, info, z, error));
  EXPECT_TRUE(z.empty());
  // A whole grid given as points is placed.
  nodes = GridNodes();
  for (int j = 0; j < 60; ++j)
    for (int i = 0; i < 50; ++i) {
      nodes.x.push_back(i);
      nodes.y.push_back(j);
      nodes.z.push_back(i + 100 * j);
    }
  ASSERT_TRUE(PlaceNodesOnGrid(nodes, info, z, error));
  EXPECT_EQ(z.size(), 3000u);
}

TEST_F(Input, GraphRecordsOfA2DInput) {
  AnalysisState& s = State();
  s.krgSettings.setTitle = "";
  s.krgSettings.gridXMax = 101;  // x 1..101 (3 nodes of 50), y 10..12
  s.krgSettings.xInterval = 50;
  ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes(), {3, 2, 1, 50, 10, 2}));
  s.mapType() = kMapTransect;
  Load(Path("g.krg"));
  ASSERT_TRUE(s.mapLoaded());
  const GraphDetails& g = s.graphMap;
  EXPECT_EQ(g.graphId, "frmMapGraphKL");
  EXPECT_EQ(g.chartKind, kChart3D);
  EXPECT_FALSE(g.initialized);
  EXPECT_EQ(g.titleText, " ");  // an empty set title
  EXPECT_EQ(g.xAxis.titleText, "Easting");
  EXPECT_EQ(g.xAxis.majorTicks, 4);
  EXPECT_EQ(g.yAxis.majorTicks, 1);  // Int(5 * 2 / 100) + 1
  EXPECT_EQ(g.zAxis.majorTicks, 4);
  EXPECT_EQ(g.symbolShape[1], 'x');
  EXPECT_EQ(g.legendText, "Depth");
  EXPECT_TRUE(s.graphMapStyle.legendPresent);
  EXPECT_EQ(s.mapType(), kMap3D);  // a 2-D input never keeps the transect
  EXPECT_EQ(s.mapContourDetails.dataZMin, 4.75);
  EXPECT_EQ(s.mapContourDetails.zLevels[1], 4.75);
  EXPECT_EQ(s.mapContourDetails.zLevels[s.mapContourDetails.bandCount + 1], 8.0);
}

TEST_F(Input, DisplayOfTheLoadedInput) {
  ASSERT_TRUE(WriteGrid(kGridSurfer, Path("g.grd"), Nodes()));
  AnalysisState& s = State();
  s.mapContourDetails.showError = true;
  s.mapContourDetails.showZ = false;
  Load(Path("g.grd"));
  ASSERT_TRUE(s.mapLoaded());
  EXPECT_EQ(display.fileTypeEntry, 2);
  EXPECT_TRUE(display.viewEnabled);
  const GraphDetails& g = s.graphMap;
  EXPECT_EQ(display.xMin, FormatNumber(1, g.xAxis.numberFormat));
  EXPECT_EQ(display.xMax, FormatNumber(5, g.xAxis.numberFormat));
  EXPECT_EQ(display.yMax, FormatNumber(12, g.yAxis.numberFormat));
  EXPECT_EQ(display.nz, "5 (1)");
  EXPECT_FALSE(display.sdEnabled);  // a Surfer grid has no error values
  EXPECT_EQ(display.errorMax, "");
  EXPECT_FALSE(s.mapContourDetails.showError);
  EXPECT_TRUE(s.mapContourDetails.showZ);

  s.graphMap.xAxis.autoScale = false;  // a user-defined range is marked
  LoadMapInputFile(false);
  EXPECT_EQ(display.xMax, FormatNumber(5, g.xAxis.numberFormat) + " *");
  EXPECT_EQ(display.inputFile, AbbreviatePath(Path("g.grd"), 48));
}

// The error range's maximum is marked as the Z range is: the error values are mapped on the
// Z axis's scale, so its own automatic flag does not decide the mark.
TEST_F(Input, TheErrorMaximumIsMarkedWhenTheZRangeIsTheUsers) {
  ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
  Load(Path("g.krg"));
  AnalysisState& s = State();
  ASSERT_TRUE(s.mapLoaded());
  ASSERT_TRUE(display.sdEnabled);
  const std::string plain = FormatLabelNumber(s.mapGridInfo.errorMax, s.graphMap.errorNumberFormat);
  const struct {
    bool zAutomatic, errorAutomatic;
    const char* shown;
  } cases[] = {{true, true, ""}, {false, true, " *"}, {true, false, ""}, {false, false, " *"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Z automatic " << c.zAutomatic << ", error automatic " << c.errorAutomatic);
    s.graphMap.zAxis.autoScale = c.zAutomatic;
    s.graphMap.errorAutoScale = c.errorAutomatic;
    LoadMapInputFile(false);
    EXPECT_EQ(display.errorMax, plain + c.shown);
    EXPECT_EQ(display.zMax, FormatLabelNumber(s.mapGridInfo.zEstimateMax, s.graphMap.zAxis.numberFormat) + c.shown);
  }
}

// An input without error values offers no error map, also when a project file kept an error
// grid of missing values for a distance-weighting map and the map is only refreshed.
TEST_F(Input, DistanceWeightedInputHasNoErrorValues) {
  AnalysisState& s = State();
  s.krgRunType = kRunDistanceWeighting;
  ASSERT_TRUE(WriteGrid(kGridNative, Path("w.krg"), Nodes()));
  Load(Path("w.krg"));
  ASSERT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapMethod, kRunDistanceWeighting);
  EXPECT_EQ(s.mapGridInfo.validN, 5);
  EXPECT_EQ(s.mapGridInfo.fileValidN, 0);
  EXPECT_TRUE(s.mapGridError.empty());
  EXPECT_FALSE(display.sdEnabled);

  s.mapGridInfo.fileValidN = s.mapGridInfo.validN;
  s.mapGridError.assign(s.mapGridZ.size(), s.mapGridInfo.missingValue);
  s.mapContourDetails.showZ = false;
  s.mapContourDetails.showError = true;
  LoadMapInputFile(false);
  EXPECT_FALSE(display.sdEnabled);
  EXPECT_EQ(display.errorMax, "");
  EXPECT_TRUE(s.mapGridError.empty());
  EXPECT_FALSE(s.mapContourDetails.showError);
  EXPECT_TRUE(s.mapContourDetails.showZ);
}

// A refresh (a project reopened, a graph edited) puts automatic levels back at equal steps
// for the current band count, and keeps levels the user typed.
TEST_F(Input, RefreshKeepsUserLevelsAndRedoesAutomaticOnes) {
  ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
  Load(Path("g.krg"));
  ContourDetails& c = State().mapContourDetails;
  c.bandCount = 5;  // changed in the graph settings editor
  LoadMapInputFile(false);
  EXPECT_DOUBLE_EQ(c.zLevels[2], 4.75 + (8 - 4.75) / 5);
  EXPECT_DOUBLE_EQ(c.zLevels[6], 8);

  c.zLevels[2] = 5.0;  // typed in the contour dialog
  const auto user = c.zLevels;
  c.bandCount = 4;  // the error set is still automatic and follows the count
  LoadMapInputFile(false);
  EXPECT_EQ(c.zLevels, user);
  EXPECT_DOUBLE_EQ(c.errorLevels[2], 0.2 + 1.3 / 4);
  EXPECT_DOUBLE_EQ(c.errorLevels[5], 1.5);
}

TEST_F(Input, ResetsOfTheMapState) {
  ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
  Load(Path("g.krg"));
  AnalysisState& s = State();
  image.shown = true;
  s.mapContourDetails.zLevels[16] = 42;
  s.mapContourDetails.surfaceWireframe = false;
  s.mapLevelFile = "levels.lvl";
  InitializeMapParameters("PARTIAL");
  EXPECT_FALSE(s.mapLoaded());
  EXPECT_FALSE(image.shown);
  EXPECT_EQ(s.mapInputFile, "");
  EXPECT_TRUE(s.mapGridZ.empty());
  EXPECT_EQ(s.mapPostingCount, 0);
  EXPECT_EQ(display.inputFile, "");
  EXPECT_FALSE(s.mapContourDetails.surfaceWireframe);  // appearance kept

  s.data2D = false;
  InitializeMapParameters("all");
  EXPECT_EQ(s.mapType(), kMapTransect);
  EXPECT_TRUE(s.mapContourDetails.surfaceWireframe);
  EXPECT_EQ(s.mapContourDetails.bandCount, 15);
  EXPECT_EQ(s.mapContourDetails.zLevels[15], missingMarker);
  EXPECT_EQ(s.mapContourDetails.zLevels[16], 42);
  EXPECT_EQ(s.mapLevelFile, "levels.lvl");
  EXPECT_TRUE(s.mapGridInfo.twoD);

  s.mapType() = kMapTransect;
  AdjustMapType(true);
  EXPECT_EQ(s.mapType(), kMap3D);
  s.mapType() = kMap2D;
  AdjustMapType(true);
  EXPECT_EQ(s.mapType(), kMap2D);
  AdjustMapType(false);
  EXPECT_EQ(s.mapType(), kMapTransect);
}

}  // namespace
}  // namespace zq::test
