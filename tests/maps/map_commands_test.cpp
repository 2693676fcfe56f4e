// The map window's commands on the map state: variates kept apart with the title suffix,
// Draw, Browse and the format list, map types, band count and weave entries, caption, and
// the hooks the map installs for the resets.
#include <gtest/gtest.h>

#include <fstream>

#include "core/analysis_hooks.h"
#include "core/file_names.h"
#include "maps/map_commands.h"
#include "maps/map_parameters.h"
#include "maps/map_fixture.h"
#include "semivariance/semivariance_calc.h"

namespace zq::test {
namespace {

class Commands : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
    Load(Path("g.krg"));
    ASSERT_TRUE(State().mapLoaded());
  }
  ContourDetails& C() { return State().mapContourDetails; }
};

TEST_F(Commands, ZAndItsErrorAreNotMappedTogether) {
  AnalysisState& s = State();
  s.graphMap.titleText = "Set";
  ASSERT_TRUE(DrawErrorClicked(true));
  EXPECT_TRUE(C().showError);
  EXPECT_FALSE(C().showZ);
  EXPECT_EQ(s.graphMap.titleText, "Set (SD)");
  DrawZClicked(true);
  EXPECT_TRUE(C().showZ);
  EXPECT_FALSE(C().showError);
  EXPECT_EQ(s.graphMap.titleText, "Set");

  // Unchecked and checked again with Z off: the suffix twice; Z cuts before the first.
  DrawZClicked(false);
  DrawErrorClicked(true);
  DrawErrorClicked(false);
  DrawErrorClicked(true);
  EXPECT_EQ(s.graphMap.titleText, "Set (SD) (SD)");
  DrawZClicked(true);
  EXPECT_EQ(s.graphMap.titleText, "Set");

  // A format without an error column refuses the box and keeps the flag.
  s.mapFileType = kGridSurfer;
  C().showError = false;
  EXPECT_FALSE(DrawErrorClicked(true));
  EXPECT_FALSE(C().showError);
}

TEST_F(Commands, TheLastVariateOffClosesTheMap) {
  image.shown = true;
  DrawZClicked(false);
  EXPECT_FALSE(image.shown);
  DrawZClicked(true);
  EXPECT_FALSE(image.shown);  // a setting never opens the window
  image.shown = true;
  AppearanceClicked(MapAppearance::SurfaceContour, true);
  EXPECT_TRUE(C().surfaceContour);
  EXPECT_TRUE(image.charts[1].contour.isContoured);  // redrawn

  // No posting file: the posting box goes unticked.
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(DrawPostingClicked(true));
  EXPECT_FALSE(C().showPosting);
}

TEST_F(Commands, DrawLoadsFirstAndAsksForWhatIsMissing) {
  AnalysisState& s = State();
  InitializeMapParameters("PARTIAL");
  DrawClicked();
  EXPECT_TRUE(services.messages.Saw(map_messages::kNoInputToDraw));
  s.mapInputFile = Path("g.krg");
  s.mapFileType = kGridNative;
  DrawClicked();  // loads, draws nothing
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_FALSE(image.shown);
  C().showZ = C().showError = C().showPosting = false;
  DrawClicked();
  EXPECT_TRUE(services.messages.Saw(map_messages::kNoVariate));
  C().showZ = true;
  DrawClicked();
  EXPECT_TRUE(image.shown);
}

TEST_F(Commands, BrowseChoosesTheFormatByNameAndDrawsWhatLoaded) {
  AnalysisState& s = State();
  ASSERT_TRUE(WriteGrid(kGridArcInfo, Path("B.ASC"), Nodes()));
  services.dialogs.Choose(Path("B.ASC"));
  ASSERT_TRUE(SelectFileClicked());
  EXPECT_EQ(services.dialogs.requests.at(0).filterIndex, 1);  // the native format was in effect
  EXPECT_EQ(s.mapFileType, kGridArcInfo);
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_TRUE(image.shown);
  EXPECT_EQ(MapWindowCaption(), "Map (B.ASC)");

  services.dialogs.Choose("");
  EXPECT_FALSE(SelectFileClicked());
  EXPECT_EQ(s.mapInputFile, Path("B.ASC"));  // a loaded map stays

  EXPECT_EQ(MapFileTypeOfName("/maps/SITE.KRG"), kGridNative);
  EXPECT_EQ(MapFileTypeOfName("/maps/a.krg.grd"), kGridNative);
  EXPECT_EQ(MapFileTypeOfName("/maps.grd/site"), kGridDetect);
  EXPECT_EQ(MapFileTypeOfName("site.out"), kGridGSLib);

  FileTypeChosen(MapFileTypeEntry(kGridArcInfo));  // the same format: nothing happens
  EXPECT_TRUE(image.shown);
  services.messages.Answer(MsgAnswer::No);  // "... it appears to be an ArcInfo ascii file ...?"
  FileTypeChosen(MapFileTypeEntry(kGridSurfer));
  EXPECT_FALSE(image.shown);
  EXPECT_FALSE(s.mapLoaded());
  InitializeMapParameters("PARTIAL");
  EXPECT_EQ(MapWindowCaption(), "Map");
}

TEST_F(Commands, MapTypesFollowTheInputsDimension) {
  AnalysisState& s = State();
  C().projection = kMap3D;
  EXPECT_EQ(MapTypeChosen(kMapTransect), kMap3D);  // a 2-D input refuses the transect
  C().showError = true;
  EXPECT_EQ(MapTypeChosen(kMap2D), kMap2D);
  EXPECT_FALSE(C().showError);
  s.mapGridInfo.twoD = false;
  C().projection = kMapTransect;
  EXPECT_EQ(MapTypeChosen(kMap3D), kMapTransect);

  const MapTypeControls flat = MapTypeControlsOf(kMap2D), surface = MapTypeControlsOf(kMap3D);
  EXPECT_TRUE(flat.surface && flat.legend && flat.contours && flat.gridLinesXY);
  EXPECT_FALSE(flat.solid || flat.weave || flat.ceiling || flat.floor || flat.gridLinesZ);
  EXPECT_TRUE(surface.solid && surface.weave && surface.gridLinesZ);
  EXPECT_FALSE(MapTypeControlsOf(kMapTransect).legend);
}

TEST_F(Commands, BandCountAndWeaveEntries) {
  C().bandCount = 10;
  int atFocus = 10;
  for (const char* refused : {"0", "16", "-3"}) {
    C().zLevels[3] = 99;  // levels are put back to equal steps all the same
    EXPECT_EQ(BandCountLeft(refused, atFocus), "10");
    EXPECT_NE(C().zLevels[3], 99);
  }
  EXPECT_EQ(BandCountLeft("", atFocus), "1");
  EXPECT_EQ(atFocus, 1);
  EXPECT_FALSE(BandCountLeft("many", atFocus).has_value());
  image.shown = true;
  const int raises = image.raises;
  EXPECT_EQ(BandCountLeft("12", atFocus), "12");
  EXPECT_EQ(image.raises, raises + 1);  // a changed count redraws once
  EXPECT_EQ(BandCountLeft("12", atFocus), "12");
  EXPECT_EQ(image.raises, raises + 1);

  EXPECT_FALSE(BandCountSpin("15", true).has_value());
  EXPECT_FALSE(BandCountSpin("1", false).has_value());
  EXPECT_EQ(BandCountSpin("", true), "1");
  EXPECT_EQ(BandCountSpin("7", false), "6");

  int weave = 0;
  EXPECT_EQ(WeaveLeft("150", weave), "99");
  EXPECT_EQ(WeaveLeft("-4", weave), "0");
  EXPECT_EQ(WeaveLeft("", weave), "0");
  EXPECT_FALSE(WeaveSpin("99", true).has_value());
  EXPECT_FALSE(WeaveSpin("0", false).has_value());
  EXPECT_EQ(WeaveSpin("5", true), "6");
}

TEST_F(Commands, ATypedPathBecomesTheInputAndIsDrawnInTheShownWindow) {
  AnalysisState& s = State();
  ASSERT_TRUE(WriteGrid(kGridSurfer, Path("t.grd"), Nodes()));
  image.shown = true;
  s.mapFileType = kGridDetect;
  EXPECT_EQ(MapInputFileEntered("  " + Path("t.grd") + " "), AbbreviatePath(Path("t.grd"), 48));
  EXPECT_EQ(s.mapInputFile, Path("t.grd"));
  EXPECT_TRUE(image.shown);
  EXPECT_EQ(image.charts[1].grid.columnCount, 2);
  // A name of no file, and a file that holds no grid, are refused and cost the map nothing.
  const std::vector<double> grid = s.mapGridZ;
  const int nx = s.mapGridInfo.nx;
  std::ofstream(Path("notes.grd")) << "no grid here\n";
  for (const char* name : {"missing.grd", "notes.grd"}) {
    SCOPED_TRACE(name);
    services.messages.shown.clear();
    EXPECT_EQ(MapInputFileEntered(Path(name)), std::nullopt);
    EXPECT_EQ(services.messages.shown.size(), 1u);
    EXPECT_TRUE(s.mapLoaded());
    EXPECT_EQ(s.mapInputFile, Path("t.grd"));
    EXPECT_EQ(s.mapGridZ, grid);
    EXPECT_EQ(s.mapGridInfo.nx, nx);
    EXPECT_TRUE(image.shown);
  }
}

TEST_F(Commands, TheContourCommandWorksOnCopiesThroughItsDialog) {
  AnalysisState& s = State();
  s.mapGridInfo.missingValue = -99;
  image.shown = true;
  MapHooks().showContourLevelsDialog = [&s] {
    EXPECT_EQ(s.graphCurrentMissingValue, -99);
    s.graphCurrentContours.bandCount = 4;
    s.graphCurrentMissingValue = -1;
    s.graphCurrentDetails.zAxis.autoScale = false;
    return true;
  };
  ContoursDefineClicked();
  EXPECT_EQ(C().bandCount, 4);
  EXPECT_EQ(s.mapGridInfo.missingValue, -1);
  EXPECT_EQ(image.charts[1].contour.levels.size(), 5u);
  EXPECT_FALSE(s.graphMap.zAxis.autoScale);  // the dialog's automatic-levels flag comes back

  // The dialog spreads and checks an error map's levels over the error's range; the map's
  // own Z range is as it was afterwards.
  s.graphMap.zAxis.userMin = 10, s.graphMap.zAxis.userMax = 20;
  s.graphMap.errorAutoScale = false;
  s.graphMap.errorUserMin = 0.5, s.graphMap.errorUserMax = 2;
  C().showZ = false, C().showError = true, C().postingOnly = false;
  MapHooks().showContourLevelsDialog = [&s] {
    EXPECT_EQ(s.graphCurrentDetails.zAxis.userMin, 0.5);
    EXPECT_EQ(s.graphCurrentDetails.zAxis.userMax, 2);
    s.cancelFlag = true;
    return false;
  };
  ContoursDefineClicked();
  EXPECT_EQ(s.graphMap.zAxis.userMin, 10);
  EXPECT_EQ(s.graphMap.zAxis.userMax, 20);
  EXPECT_FALSE(s.cancelFlag);
}

TEST_F(Commands, TheMapsHooksForTheResets) {
  AnalysisState& s = State();
  int before = 0;
  SemivarianceHooks().closeDependentWindows = [&before](AnalysisVariable, bool) { ++before; };
  InstallMapLogicHooks();
  SemivarianceHooks().closeDependentWindows(AnalysisVariable::Z, false);
  EXPECT_EQ(before, 1);  // appended, not replaced
  EXPECT_FALSE(s.mapLoaded());
  Hooks().adjustMapType(false);
  EXPECT_EQ(s.mapType(), kMapTransect);
  Load(Path("g.krg"));
  Hooks().initializeMapParameters("PARTIAL");
  EXPECT_FALSE(s.mapLoaded());
  SemivarianceHooks() = SemivarianceWindowHooks{};
  Hooks() = AnalysisHooks{};
}

}  // namespace
}  // namespace zq::test
