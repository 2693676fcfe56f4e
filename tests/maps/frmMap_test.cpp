// The map windows as the program runs them: the main window with the program's own
// registration, the Walker Lake samples kriged by the run driver, the map drawn by the run's
// auto-draw, then the map window's controls, the mouse read-out and actions, and pictures of
// the 2-D and 3-D maps with the samples posted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/busy_display_qt.h"
#include "support/typing_qt.h"
#include "graph_settings/graph_edit_qt.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "interpolation/grid_file_fixture.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/map_chart.h"
#include "maps/map_draw.h"
#include "maps/map_hooks.h"
#include "platform/chart_widget.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/frmVBView.h"
#include "shell/project_hooks.h"
#include "support/dialog_answers_qt.h"
#include "support/panel_captions_qt.h"
#include "support/scripted_services.h"
#include "support/walker_session_qt.h"
#include "support/screenshot_qt.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

class MapWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zq_map_windows_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Reset();
  }
  void TearDown() override {
    delete frmMapGraphKL::Existing();
    delete frmMap::Existing();
    delete frmDataWS::Existing();
    Reset();
    std::filesystem::remove_all(dir);
  }
  static void Reset() {
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    SemivarianceHooks() = SemivarianceWindowHooks{};
    RunHooks() = RunDriverHooks{};
    MapHooks() = MapWindowHooks{};
  }

  // The main window as the program shows it, with the program's own registration.
  void Start(frmTop& top, bool sized = true) {
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, &top);
    top.setQuitOnExit(false);
    RegisterAppCommands();
    top.RefreshAllTools();
    if (sized) top.resize(1366, 740);
    top.show();
  }

  // The Walker Lake samples (V as Z) built, their variograms and fitted model, and the
  // default grid kriged into walker.krg with the map drawn by the run.
  void KrigeWalker(frmTop& top) { test::KrigeWalker(top, dir, services); }

  TestServices services;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  std::filesystem::path dir;
};

TEST_F(MapWindows, KrigedWalkerLakeMappedAsTheProgramRunsIt) {
  frmTop top;
  Start(top);
  for (const char* id : {"ID_3dMap", "ID_2dMap", "ID_Map", "ID_WindowMap"}) EXPECT_TRUE(top.IsCommandAvailable(id)) << id;
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(top));

  // The run's auto-draw: the map window shows the grid and the map image its 3-D surface.
  AnalysisState& s = State();
  frmMap* map = frmMap::Existing();
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(map->isShown());
  EXPECT_TRUE(image->isShown());
  ASSERT_TRUE(s.mapLoaded());
  EXPECT_EQ(map->windowTitle(), "Map (walker.krg)");
  EXPECT_EQ(map->txtMapInputFile->text().toStdString(), AbbreviatePath(s.mapInputFile, 48));
  EXPECT_EQ(map->lblFileZMax->text().toStdString(), FormatLabelNumber(s.mapGridInfo.zEstimateMax, s.graphMap.zAxis.numberFormat));
  EXPECT_TRUE(map->optGraphType[3]->isChecked());
  EXPECT_TRUE(map->chkSurfaceSolidPedestal->isEnabled());
  EXPECT_EQ(image->windowTitle(), "Map Image (V)");
  EXPECT_EQ(image->gramap[1]->Chart().grid.rowCount, s.mapGridInfo.nx);
  EXPECT_EQ(image->boxMouseAction->count(), 5);
  EXPECT_EQ(s.mapPostingCount, 470);
  ExpectUnderlinedCaptions(image, {{"pnlMouseAction", "Label1", "Mouse Action"},
                                   {"pnlMouseLocation", "Label2", "Mouse Location"}});

  // The samples posted on the 2-D map: the posting box redraws the shown image.
  map->chkDrawPosting->click();
  EXPECT_TRUE(s.mapContourDetails.showPosting);
  map->optGraphType[2]->click();
  EXPECT_EQ(s.mapType(), kMap2D);
  EXPECT_FALSE(map->chkSurfaceSolidPedestal->isEnabled());
  EXPECT_FALSE(map->chkGridLinesZ->isEnabled());
  EXPECT_TRUE(map->txtNumberOfContours->isEnabled());
  const chart::Chart3D& flat = image->gramap[1]->Chart();
  EXPECT_EQ(flat.viewMode, chart::kViewContour2D);
  ASSERT_EQ(flat.labels.size(), 470u);
  EXPECT_TRUE(flat.labels[0].shown);
  EXPECT_EQ(image->boxMouseAction->count(), 4);  // no rotation of a flat map

  top.mdiArea()->setActiveSubWindow(image->subWindow());
  image->subWindow()->resize(900, 680);
  image->subWindow()->move(0, 0);
  SaveScreenshot(image, "walker_map_2d");

  // The read-out over the map, with the values under the mouse.
  Chart3DWidget* c = image->gramap[1];
  const auto& layout = c->Layout();
  MoveThroughWindow(c, QPoint(static_cast<int>(layout.XToPixel(150)), static_cast<int>(layout.YToPixel(150))));
  EXPECT_EQ(image->lblMouseLocationX->text().toStdString().rfind("X: ", 0), 0u);
  EXPECT_NE(image->lblMouseLocationZ->text(), "Z:");
  // Whole-number formats ("##0.") read out without a point, as the axes label them.
  ASSERT_EQ(s.graphMap.xAxis.numberFormat, "##0.");
  ASSERT_EQ(s.graphMap.zAxis.numberFormat, "#####0.");
  const QRegularExpression whole("^[XYZ]: \\d+$");
  for (QLabel* l : {image->lblMouseLocationX, image->lblMouseLocationY, image->lblMouseLocationZ})
    EXPECT_TRUE(whole.match(l->text()).hasMatch()) << l->text().toStdString();
  MoveThroughWindow(c, QPoint(2, 2));
  EXPECT_EQ(image->lblMouseLocationX->text(), "X:");
  EXPECT_EQ(services.status.current, "Right-click to edit, list, print, etc. or use mouse to identify points");

  // Mouse actions: "Zoom" maps the zoom steps; "Off" leaves none.
  ChooseInList(image->boxMouseAction, image->boxMouseAction->findText("Zoom"));
  ASSERT_EQ(c->ActionMaps().size(), 4u);
  EXPECT_EQ(c->ActionMaps()[3].action, kActionZoomCancel);
  ChooseInList(image->boxMouseAction, image->boxMouseAction->findText("Off"));
  EXPECT_TRUE(c->ActionMaps().empty());

  // The 3-D surface with its wireframe and the posted samples; Reset returns a turned view.
  map->optGraphType[3]->click();
  EXPECT_EQ(image->gramap[1]->Chart().viewMode, chart::kViewSurface);
  SaveScreenshot(image, "walker_map_3d");
  image->gramap[1]->View().rotation = 100;
  image->cmdReset->click();
  EXPECT_EQ(image->gramap[1]->View(), chart::View3D{});

  // Export of the shown map as a picture, named after the input.
  s.graphOutput.graphOutputMode = 1;
  const std::string picture = (dir / "walkerMap.png").string();
  services.dialogs.Choose(picture, 4);
  EXPECT_TRUE(image->pressPrint());
  EXPECT_TRUE(std::filesystem::exists(picture));
  std::filesystem::copy_file(picture, ArtefactsDir().toStdString() + "/walker_map_3d_exported.png",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_NE(services.dialogs.requests.back().fileName.find("walkerMap"), std::string::npos);

  // The map window itself.
  top.mdiArea()->setActiveSubWindow(map->subWindow());
  SaveScreenshot(map, "map_window");

  // The band count typed into its box: the map is drawn with that many bands.
  Type(map->txtNumberOfContours, "6");
  EXPECT_EQ(s.mapContourDetails.bandCount, 6);
  EXPECT_EQ(image->gramap[1]->Chart().contour.levels.size(), 7u);
  Type(map->txtNumberOfContours, "16");
  EXPECT_EQ(s.mapContourDetails.bandCount, 6);
  EXPECT_EQ(map->txtNumberOfContours->text(), "6");
  map->updNumberOfContours[0]->click();
  EXPECT_EQ(map->txtNumberOfContours->text(), "7");

  // The error map and back; Exit hides the image.
  ASSERT_TRUE(map->chkDrawZSD->isEnabled());
  EXPECT_EQ(map->lblFileZSDMax->text().toStdString(), FormatLabelNumber(s.mapGridInfo.errorMax, s.graphMap.errorNumberFormat));
  map->chkDrawZSD->click();
  EXPECT_TRUE(s.mapContourDetails.showError);
  EXPECT_FALSE(map->chkDrawZ->isChecked());
  EXPECT_EQ(image->gramap[2]->Chart().grid.rowCount, s.mapGridInfo.nx);
  map->chkDrawZ->click();
  EXPECT_FALSE(map->chkDrawZSD->isChecked());
  image->PressExit();
  EXPECT_FALSE(image->isShown());
  map->cmdExit->click();
  EXPECT_FALSE(map->isShown());

  // The map commands open the map window with their map type.
  top.ExecuteToolCommand("ID_2dMap");
  EXPECT_TRUE(map->isShown());
  EXPECT_TRUE(map->optGraphType[2]->isChecked());
}

// The map image window's Edit command opens the graph settings editor on the map: the title,
// its font and the band count applied redraw the map; Cancel after that keeps what was
// applied and marks the project modified; OK keeps the edit and the map window's band count
// follows it.
TEST_F(MapWindows, MapImageEditedThroughTheGraphSettingsEditor) {
  frmTop top;
  Start(top);
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(top));
  AnalysisState& s = State();
  frmMap* map = frmMap::Existing();
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(map && image && image->isShown());
  const chart::Chart3D& surface = image->gramap[1]->Chart();
  const ChartStyle style = s.graphMapStyle;
  const double missing = s.mapGridInfo.missingValue;
  const int bands = s.mapContourDetails.bandCount;
  ASSERT_NE(bands, 6);
  s.parametersChanged = false;

  auto editor = [](QDialog& d) -> frmGraphAnnotate& {
    auto& dlg = static_cast<frmGraphAnnotate&>(d);
    InFront(&dlg);
    return dlg;
  };
  DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = editor(d);
        EXPECT_EQ(dlg.txtNumberOfContours->text(), QString::number(bands));
        EXPECT_TRUE(dlg.optGraphType3->isChecked());
        Type(dlg.txtGraphTitle, "Walker Lake V, kriged");
        dlg.titleFont.change->click();  // answered with a serif font
        EXPECT_EQ(dlg.titleFont.name->text(), "DejaVu Serif");
        Type(dlg.txtNumberOfContours, "6");
        dlg.tabGraphAnnotate->setCurrentIndex(3);
        SaveScreenshot(&dlg, "graph_settings_map_contours");
        dlg.cmdApplyNow->click();
      })
      .ThenFont(QFont("DejaVu Serif", 14))
      .ThenDrive([&](QDialog& d) {
        // The map shows the applied edit while the editor is open again.
        frmGraphAnnotate& dlg = editor(d);
        EXPECT_EQ(surface.header.text, "Walker Lake V, kriged");
        EXPECT_EQ(surface.header.font.name, "DejaVu Serif");
        EXPECT_EQ(surface.header.font.size, 14);
        EXPECT_EQ(surface.contour.levels.size(), 7u);
        EXPECT_EQ(dlg.txtNumberOfContours->text(), "6");
        EXPECT_EQ(map->txtNumberOfContours->text(), "6");
        dlg.cmdCancel->click();
      });
  top.mdiArea()->setActiveSubWindow(image->subWindow());
  top.ExecuteToolCommand("ID_EditGraph");
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphMap.titleText, "Walker Lake V, kriged");
  EXPECT_EQ(s.graphMap.titleFontName, "DejaVu Serif");
  EXPECT_EQ(s.graphMapStyle, style);
  EXPECT_EQ(s.mapContourDetails.bandCount, 6);
  EXPECT_EQ(s.mapGridInfo.missingValue, missing);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(surface.header.text, "Walker Lake V, kriged");
  EXPECT_EQ(surface.contour.levels.size(), 7u);
  EXPECT_EQ(map->txtNumberOfContours->text(), "6");

  // OK keeps the edit; the map window shows the new band count.
  answers.ThenDrive([&](QDialog& d) {
    frmGraphAnnotate& dlg = editor(d);
    Type(dlg.txtGraphTitle, "Walker Lake V");
    Type(dlg.txtNumberOfContours, "8");
    dlg.cmdExit->click();
  });
  s.parametersChanged = false;
  DoubleClickThroughWindow(image->gramap[1], QPoint(3, 3));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphMap.titleText, "Walker Lake V");
  EXPECT_EQ(s.mapContourDetails.bandCount, 8);
  EXPECT_EQ(s.mapGridInfo.missingValue, missing);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(surface.header.text, "Walker Lake V");
  EXPECT_EQ(surface.contour.levels.size(), 9u);
  EXPECT_EQ(map->txtNumberOfContours->text(), "8");
  EXPECT_EQ(top.activeChild(), image);
  SaveScreenshot(image, "walker_map_edited");

  // A new graph background reaches the shown map through its redraw.
  const Rgb old = s.preferences.graphBackgroundColor, fresh = MakeRgb(255, 250, 220);
  ASSERT_EQ(s.graphMap.plotExteriorColor, old);
  s.preferences.graphBackgroundColor = fresh;
  ReplaceGraphBackgroundColor(old);
  EXPECT_EQ(surface.background, fresh);
  EXPECT_EQ(surface.plotBackground, fresh);
}

// A Surfer grid has no error values: the error box stays unticked; a typed path that cannot
// be read closes the shown map.
TEST_F(MapWindows, MapWindowControlsOnTheirOwn) {
  frmTop top;
  Start(top, false);
  const std::string grd = (dir / "g.grd").string();
  std::FILE* f = std::fopen(grd.c_str(), "w");
  std::fputs("DSAA\n3 2\n0 2\n0 1\n1 6\n1 2 3\n4 5 6\n", f);
  std::fclose(f);
  top.ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->windowTitle(), "Map");
  map->cmdDraw->click();
  EXPECT_TRUE(services.messages.Saw("Sorry, you must define a map input file before a map can be drawn."));
  services.dialogs.Choose(grd);
  map->cmdSelectFile->click();
  EXPECT_EQ(map->boxMapInputFileType->currentIndex(), 2);
  EXPECT_EQ(map->windowTitle(), "Map (g.grd)");
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isShown());
  EXPECT_FALSE(map->chkDrawZSD->isEnabled());
  map->chkDrawZSD->setEnabled(true);
  map->chkDrawZSD->click();
  EXPECT_FALSE(map->chkDrawZSD->isChecked());
  EXPECT_EQ(map->lblNZ->text(), "6 (0)");
  // A name of no file is refused: the map, its name and the drawing stay.
  Type(map->txtMapInputFile, QString::fromStdString((dir / "none.grd").string()));
  EXPECT_TRUE(services.messages.Saw("Sorry, file " + (dir / "none.grd").string() + " is not available."));
  EXPECT_TRUE(State().mapLoaded());
  EXPECT_EQ(State().mapInputFile, grd);
  EXPECT_EQ(map->windowTitle(), "Map (g.grd)");
  EXPECT_TRUE(image->isShown());
}

// A file chosen by Browse that cannot be read as a map: its message, and the window shows the
// file's format and offers View to look at the file. The format is the one the file's name
// chose, or, when the name chose none, the one detected in the file, also when the read
// fails past the header (a grid of a single column).
TEST_F(MapWindows, AFileThatFailsToLoadStillShowsItsFormatAndView) {
  frmTop top;
  Start(top, false);
  top.ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->cmdViewFile->isEnabled());
  ASSERT_EQ(map->boxMapInputFileType->currentText(), "Autodetect");
  struct Case {
    const char* what;
    const char* name;
    const char* text;
    std::string message;
    const char* format;
  };
  const Case cases[] = {
      {"a Surfer header that does not parse, named .grd", "bad.grd", "DSAA\nthree by two\n",
       "Format error in GRD/Surfer input file", "Surfer Grid (.grd)"},
      {"an ArcInfo grid of one column, named .txt", "few.txt",
       "NCOLS 1\nNROWS 3\nXLLCORNER 0\nYLLCORNER 0\nCELLSIZE 1\nNODATA_VALUE -9999\n1\n2\n3\n",
       "Warning: Insufficient number of points to map in file " + (dir / "few.txt").string() + ".",
       "ArcInfo AsciiGrid (.asc)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / c.name).string();
    WriteText(path, c.text);
    services.dialogs.Choose(path);
    QTest::mouseClick(map->cmdSelectFile, Qt::LeftButton, Qt::NoModifier, map->cmdSelectFile->rect().center());
    EXPECT_TRUE(services.messages.Saw(c.message, titles::FileAlert))
        << (services.messages.shown.empty() ? std::string("no message") : services.messages.shown.back().text);
    EXPECT_FALSE(State().mapLoaded());
    EXPECT_EQ(State().mapInputFile, path);
    EXPECT_EQ(map->boxMapInputFileType->currentText().toStdString(), c.format);
    EXPECT_TRUE(map->cmdViewFile->isEnabled());
    EXPECT_EQ(map->lblNZ->text(), "");
  }
}

// View opens the file viewer no lower than 500 twips above the map window's top: a viewer
// standing lower is moved up to there (above the area's top when the map window is at the
// top), one standing higher stays.
TEST_F(MapWindows, ViewPutsTheViewerAboveTheMapWindow) {
  frmTop top;
  Start(top);
  const std::string grd = (dir / "g.grd").string();
  WriteText(grd, "DSAA\n3 2\n0 2\n0 1\n1 6\n1 2 3\n4 5 6\n");
  top.ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  services.dialogs.Choose(grd);
  map->cmdSelectFile->click();
  ASSERT_EQ(State().mapInputFile, grd);
  const int above = TwipsToPixels(map, 500);
  struct Case {
    const char* what;
    int mapTop, viewerTop;  // -1: the viewer opens where it opens first
    int expected;
  } cases[] = {
      {"first opening, the map near the top", 100, -1, 100 - above},
      {"a viewer standing lower", 250, 420, 250 - above},
      {"a viewer standing higher", 300, 10, 10},
      {"the map at the top", 0, 200, -above},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->ShowWindow();
    map->subWindow()->move(60, c.mapTop);
    frmVBView* viewer = frmVBView::Instance();
    ASSERT_EQ(viewer != nullptr, c.viewerTop >= 0);
    if (viewer) viewer->subWindow()->move(120, c.viewerTop);
    QApplication::processEvents();
    map->cmdViewFile->click();
    QApplication::processEvents();
    viewer = frmVBView::Instance();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isShown());
    EXPECT_EQ(viewer->subWindow()->y(), c.expected);
    EXPECT_EQ(map->subWindow()->y(), c.mapTop) << "the map window stays";
    EXPECT_EQ(top.activeChild(), viewer) << "the viewer is in front";
  }
  test::SaveScreenshot(&top, "map_file_viewer_place");
}

// Inverse distance weighting writes no error column: its grid in the map window offers no
// error map (the box disabled, no error range), and an error map asked for all the same is
// refused with the warning while the image closes.
TEST_F(MapWindows, DistanceWeightedGridOffersNoErrorMap) {
  frmTop top;
  Start(top);
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(top, true));
  AnalysisState& s = State();
  InitializeKrigingParameters("PARTIAL");
  s.krgSettings.outputFormat = kGridNative;
  s.krgOutputFile = (dir / "walker.krg").string();
  ASSERT_TRUE(RunInterpolation("idw")) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
  ASSERT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapMethod, kRunDistanceWeighting);
  frmMap* map = frmMap::Existing();
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(map && image && image->isShown());
  EXPECT_GT(s.mapGridInfo.validN, 0);
  EXPECT_EQ(s.mapGridInfo.fileValidN, 0);
  EXPECT_TRUE(s.mapGridError.empty());
  EXPECT_FALSE(map->chkDrawZSD->isEnabled());
  EXPECT_FALSE(map->chkDrawZSD->isChecked());
  EXPECT_EQ(map->lblFileZSDMin->text(), "");
  EXPECT_EQ(map->lblFileZSDMax->text(), "");
  EXPECT_FALSE(s.mapContourDetails.showError);

  map->chkDrawZSD->setEnabled(true);
  map->chkDrawZSD->click();
  EXPECT_TRUE(services.messages.Saw(map_messages::kNoErrorValues, titles::Alert));
  EXPECT_FALSE(image->isShown());
}

// The axis titles of a surface stay inside a narrow map image: the Z axis's title ("Z
// Variate", the default name of Surfer and ArcInfo values) stood past the chart's left edge.
TEST_F(MapWindows, SurfaceAxisTitlesStayInsideANarrowMap) {
  frmTop top;
  Start(top);
  // One surface, 27 x 31 nodes over 260 x 300, as a Surfer and as an ArcInfo grid.
  auto value = [](int i, int j) { return 20 + 1500 * (i + j) / 56.0; };
  std::string grd = "DSAA\n27 31\n0 260\n0 300\n20 1520\n", asc = "ncols 27\nnrows 31\nxllcorner -5\nyllcorner -5\n"
                                                                          "cellsize 10\nNODATA_value -9999\n";
  for (int j = 0; j < 31; ++j) {
    for (int i = 0; i < 27; ++i) {
      grd += FormatNumber(value(i, j), "0.0") + " ";
      asc += FormatNumber(value(i, 30 - j), "0.0") + " ";
    }
    grd += "\n";
    asc += "\n";
  }
  const std::string files[2] = {(dir / "walker.grd").string(), (dir / "walker.asc").string()};
  WriteText(files[0], grd);
  WriteText(files[1], asc);
  top.ExecuteToolCommand("ID_3dMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    services.dialogs.Choose(file);
    map->cmdSelectFile->click();
    frmMapGraphKL* image = frmMapGraphKL::Existing();
    ASSERT_TRUE(State().mapLoaded() && image && image->isShown());
    const chart::Chart3D& chart = image->gramap[1]->Chart();
    EXPECT_EQ(chart.viewMode, chart::kViewSurface);
    EXPECT_EQ(chart.zAxis.title, "Z Variate");
    image->subWindow()->resize(500, 500);
    image->subWindow()->move(0, 0);
    QApplication::processEvents();
    const QImage picture = image->gramap[1]->grab().toImage();
    // No text ink in the chart's two leftmost columns (the background is light).
    int ink = 0;
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < picture.height(); ++y) ink += qGray(picture.pixel(x, y)) < 128;
    EXPECT_EQ(ink, 0);
    SaveScreenshot(image, file.find(".grd") != std::string::npos ? "surfer_surface_narrow" : "arcinfo_surface_narrow");
  }
}

}  // namespace
}  // namespace zq::test
