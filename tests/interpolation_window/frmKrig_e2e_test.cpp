// The interpolation window as the program runs it: the main window with the program's own
// command registration, the Walker Lake sample in the data worksheet, Rebuild, the
// semivariance of Z with its fitted model, then kriging, a Surfer grid read back by GDAL,
// and a cross-validation, all started from the interpolation window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/grid_file.h"
#include "maps/frmMap.h"
#include "platform/qt_services.h"
#include "krig_window_fixture.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/frmVBView.h"
#include "shell/project_hooks.h"
#include "support/busy_display_qt.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "support/shell_output.h"
#include "worksheet/frmDataWS.h"

namespace zq {
namespace {

using test::Shell;

class KrigEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zq_krig_e2e_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
  }
  void TearDown() override {
    delete frmKrig::Existing();
    delete frmDataWS::Existing();
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    EngineHooks() = InterpolationHooks{};
    RunHooks() = RunDriverHooks{};
    std::filesystem::remove_all(dir);
  }
  // The main window as the program shows it, with the program's own registration.
  void Start(frmTop& top) {
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, &top);
    top.setQuitOnExit(false);
    RegisterAppCommands();
    top.RefreshAllTools();
    top.resize(1366, 740);
    top.show();
  }
  test::TestServices services;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  std::filesystem::path dir;
};

TEST_F(KrigEndToEnd, WalkerLakeKrigedAndValidatedFromTheWindow) {
  frmTop top;
  Start(top);

  // The sample data, rebuilt into the data arrays, and the semivariance of Z with its model.
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  ASSERT_EQ(State().statsZOriginal.count, 470);
  ASSERT_NO_FATAL_FAILURE(test::CalculateWalkerSemivariance());

  // The window opened by its command shows the default grid of the data.
  top.ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->selectedMethodTab(), "krig");
  const InterpolationSettings& k = State().krgSettings;
  EXPECT_EQ(k.nx + k.ny, 188);
  EXPECT_EQ(w->lblNumberOfXPoints->text().toInt(), k.nx);

  // Kriging into a native grid: the grid and its posting file.
  const std::string base = (dir / "walker").string();
  test::Type(w->txtKrgOutputFile, QString::fromStdString(base));
  EXPECT_EQ(State().krgOutputFile, base + ".krg");
  w->cmdCalculate->click();
  ASSERT_TRUE(std::filesystem::exists(base + ".krg")) << (services.messages.shown.empty() ? std::string()
                                                                                       : services.messages.shown[0].text);
  EXPECT_TRUE(std::filesystem::exists(base + ".pos"));
  const InterpolationSettings native = k;
  EXPECT_GT(native.validN, 0.9 * native.nx * native.ny);

  // The same run as a Surfer grid, read by GDAL with the same size and statistics.
  w->boxOutputFileType->setCurrentIndex(1);
  emit w->boxOutputFileType->activated(1);
  EXPECT_EQ(State().krgOutputFile, base + ".grd");
  w->cmdCalculate->click();
  ASSERT_TRUE(std::filesystem::exists(base + ".grd"));
  if (std::system("gdalinfo --version > /dev/null 2>&1") == 0) {
    std::istringstream in(Shell("gdalinfo -stats -json '" + base +
                                ".grd' | /usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin); "
                                "b=d['bands'][0]; print(d['size'][0], d['size'][1], b['minimum'], b['maximum'], "
                                "b['mean'])\""));
    int sx = 0, sy = 0;
    double mn = 0, mx = 0, mean = 0;
    ASSERT_TRUE(in >> sx >> sy >> mn >> mx >> mean);
    EXPECT_EQ(sx, native.nx);
    EXPECT_EQ(sy, native.ny);
    EXPECT_NEAR(mn, native.zEstimateMin, 0.006);
    EXPECT_NEAR(mx, native.zEstimateMax, 0.006);
    EXPECT_NEAR(mean, native.zEstimateMean, 0.01);
  } else {
    std::printf("gdalinfo (Debian's gdal-bin) is not installed: the GDAL comparison is skipped\n");
  }

  // Validate: a cross-validation of every sample, the settings back to a grid run.
  w->cmdValidate->click();
  EXPECT_EQ(State().xvalCount, 470);
  EXPECT_EQ(k.runMode, kModeGrid);
  EXPECT_NE(State().xvalRegression.r2, missingMarker);

  // Exit hides the window; the Window menu command brings it back without a refill.
  w->cmdExit_Click();
  EXPECT_FALSE(w->isShown());
  top.ExecuteToolCommand("ID_WindowInterpolation");
  EXPECT_TRUE(w->isShown());
  test::SaveScreenshot(&top, "interpolation_window_main_window");
}

// The file viewer goes at the first click on its close box: opened by View.. after a run of
// the interpolation window, and by the map window's View... of an ArcInfo grid.
TEST_F(KrigEndToEnd, TheFileViewerGoesAtTheFirstClickOnItsCloseBox) {
  frmTop top;
  Start(top);
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  ASSERT_NO_FATAL_FAILURE(test::CalculateWalkerSemivariance());
  top.ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  const std::string kriged = (dir / "walker").string() + ".krg";
  test::Type(w->txtKrgOutputFile, QString::fromStdString(kriged));
  ASSERT_EQ(State().krgOutputFile, kriged);
  test::ClickThroughWindow(w->cmdCalculate);
  ASSERT_TRUE(std::filesystem::exists(kriged));

  auto viewerShown = [] { return frmVBView::Instance() && frmVBView::Instance()->isShown(); };
  auto closeViewer = [&](const char* how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(viewerShown());
    EXPECT_EQ(top.activeChild(), frmVBView::Instance());
    test::ClickCloseBox(frmVBView::Instance()->subWindow());
    EXPECT_FALSE(viewerShown()) << "one click on the close box";
  };
  test::ClickThroughWindow(w->cmdViewFile);
  closeViewer("View.. of the interpolation window");

  top.ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  const std::string grid = (dir / "small.asc").string();
  std::ofstream(grid) << "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n"
                         "1 2 3\n4 5 6\n";
  // The file's name typed, and View... clicked at once: the press leaves the box, whose rule
  // loads the file behind the program's own progress window, which lets events run; the
  // release of the click comes meanwhile.
  {
    QtProgressService progress;
    test::ProgramService<ProgressService> programProgress(progress, services.progress);
    services.messages.Answer(MsgAnswer::Yes);  // read as the ArcInfo grid it is
    test::Type(map->txtMapInputFile, QString::fromStdString(grid), false);
    test::ClickThroughWindow(map->cmdViewFile, QPoint(-1, -1), true);
  }
  ASSERT_EQ(State().mapInputFile, grid);
  closeViewer("View... of the map window");
  // Opened again, the viewer goes at one click again.
  test::ClickThroughWindow(map->cmdViewFile);
  closeViewer("View... of the map window, again");
}

// CoKrig with Z alone analysed and no covariate in the data: the run is refused with a message
// that sends the user to where a covariate is defined, and writes nothing.
TEST_F(KrigEndToEnd, CokrigingWithoutCovariateNamesTheDataWorksheet) {
  frmTop top;
  Start(top);
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  ASSERT_NO_FATAL_FAILURE(test::CalculateWalkerSemivariance());
  ASSERT_FALSE(State().covariateBuilt);
  ASSERT_TRUE(top.tool("ID_CoKrig")->isEnabled());
  top.ExecuteToolCommand("ID_CoKrig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->selectedMethodTab(), "cokrig");
  const std::string base = (dir / "walker").string();
  test::Type(w->txtKrgOutputFile, QString::fromStdString(base));
  services.messages.shown.clear();
  w->cmdCalculate->click();
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Sorry, you cannot cokrig until the covariate data have been defined and analyzed. See the Data "
            "Worksheet window.");
  EXPECT_EQ(services.messages.shown[0].title, "Zequira Calculation Alert");
  EXPECT_FALSE(std::filesystem::exists(base + ".krg"));
}

// The covariate's search tab after a build with a covariate (U of the Walker Lake sample):
// its radius, length and width are derived from the covariate samples' greatest separation,
// as Z's are from Z's, where the new project had left them unset (-999).
TEST_F(KrigEndToEnd, CovariateSearchTabShowsItsDistancesAfterABuild) {
  frmTop top;
  Start(top);
  State().preferences.wsDefaultZ2Field = 4;
  services.messages.Answer(MsgAnswer::OK);  // fewer covariate values than Z values: go on
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  const AnalysisState& s = State();
  ASSERT_TRUE(s.covariateBuilt);
  ASSERT_GT(s.semLagSettingsZ2.maxDistance, 0);
  top.ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  w->chkSearchSameAsPrimary->click();
  ASSERT_FALSE(s.krgCokrigSettings.searchSameAsPrimary);
  const std::string& fmt = s.preferences.fmtX;
  const int decimals = static_cast<int>(DecimalsInFormat(fmt));
  const double radius = RoundHalfEven(s.semLagSettingsZ2.maxDistance, decimals);
  const auto& tab = w->search[1];
  EXPECT_EQ(tab.txtSearchRadius->text().toStdString(), FormatNumber(radius, fmt));
  EXPECT_EQ(tab.txtSearchRadiusLength->text().toStdString(), FormatNumber(radius, fmt));
  EXPECT_EQ(tab.txtSearchRadiusWidth->text().toStdString(), FormatNumber(RoundHalfEven(radius / 2, decimals), fmt));
  EXPECT_EQ(s.krgCokrigSettings.searchRadius, radius);
  EXPECT_TRUE(tab.txtSearchRadius->isEnabled());
}

// The spin arrows of the search distances before any data are built: the distances are unset
// (-999), their limit, the greatest separation of the samples, is unknown (-999), so no arrow
// moves them and their boxes stay empty. Built afterwards, each box shows the default the data
// give, as it would have had no arrow been pressed.
TEST_F(KrigEndToEnd, SpinArrowsOfUnsetDistancesWaitForTheData) {
  frmTop top;
  Start(top);
  const AnalysisState& s = State();
  ASSERT_FALSE(s.dataBuilt);
  top.ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  w->chkSearchSameAsPrimary->click();  // the covariate tab's own distances
  ASSERT_FALSE(s.krgCokrigSettings.searchSameAsPrimary);
  const InterpolationSettings& k = s.krgSettings;
  const CokrigingSettings& c = s.krgCokrigSettings;
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t == 0 ? "primary" : "covariate");
    auto& tab = w->search[t];
    tab.optSearchShape[0]->click();
    for (int i = 0; i < 2; ++i) tab.updSearchRadius.up->click();
    tab.updSearchRadius.down->click();
    tab.optSearchShape[1]->click();
    for (const SpinButtons* spin : {&tab.updSearchRadiusLength, &tab.updSearchRadiusWidth}) {
      ASSERT_TRUE(spin->up->isEnabled());
      for (int i = 0; i < 2; ++i) spin->up->click();
      spin->down->click();
    }
    for (QLineEdit* box : {tab.txtSearchRadius, tab.txtSearchRadiusLength, tab.txtSearchRadiusWidth})
      EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    tab.optSearchShape[0]->click();
  }
  EXPECT_EQ(k.searchRadius, missingMarker);
  EXPECT_EQ(k.searchLength, missingMarker);
  EXPECT_EQ(k.searchWidth, missingMarker);
  EXPECT_EQ(c.searchRadius, missingMarker);
  EXPECT_EQ(c.searchLength, missingMarker);
  EXPECT_EQ(c.searchWidth, missingMarker);
  // The indicator cutoff (limited by the Z range of the data) and the simple kriging mean,
  // unset as well.
  w->chkKrigIndicator->click();
  w->optKrigType[1]->click();
  ASSERT_TRUE(w->updKrigCutoff.up->isEnabled());
  ASSERT_TRUE(w->updSimpleKrigingMean.up->isEnabled());
  for (const SpinButtons* spin : {&w->updKrigCutoff, &w->updSimpleKrigingMean}) {
    spin->up->click();
    spin->down->click();
    spin->up->click();
  }
  EXPECT_EQ(w->txtKrigCutoff->text(), "");
  EXPECT_EQ(w->txtSimpleKrigingMean->text(), "");
  EXPECT_EQ(k.cutoffs[0], missingMarker);
  EXPECT_EQ(k.skMean, missingMarker);

  // The Walker Lake sample with U as the covariate.
  State().preferences.wsDefaultZ2Field = 4;
  services.messages.Answer(MsgAnswer::OK);  // fewer covariate values than Z values: go on
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  ASSERT_TRUE(s.covariateBuilt);
  const std::string& fmt = s.preferences.fmtX;
  const int decimals = static_cast<int>(DecimalsInFormat(fmt));
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t == 0 ? "primary" : "covariate");
    const double greatest = t == 0 ? s.semLagSettingsZ.maxDistance : s.semLagSettingsZ2.maxDistance;
    ASSERT_GT(greatest, 0);
    const double radius = RoundHalfEven(greatest, decimals);
    const auto& tab = w->search[t];
    EXPECT_EQ(tab.txtSearchRadius->text().toStdString(), FormatNumber(radius, fmt));
    EXPECT_EQ(tab.txtSearchRadiusLength->text().toStdString(), FormatNumber(radius, fmt));
    EXPECT_EQ(tab.txtSearchRadiusWidth->text().toStdString(), FormatNumber(RoundHalfEven(radius / 2, decimals), fmt));
    EXPECT_EQ(t == 0 ? k.searchRadius : c.searchRadius, radius);
  }
  const std::string& fmtZ = s.preferences.fmtZOriginal;
  const int dz = static_cast<int>(DecimalsInFormat(fmtZ));
  EXPECT_EQ(w->txtKrigCutoff->text().toStdString(), FormatNumber(RoundHalfEven(0.75 * s.statsZOriginal.maximum, dz), fmtZ));
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), FormatNumber(RoundHalfEven(s.statsZTransformed.mean, dz), fmtZ));
}

// The angle spin arrows of both search tabs step the whole degree the box shows, not the
// stored angle behind it, and go round the circle: up from 359 gives 0, down from 0 gives 359.
// Each click holds the busy state while it writes, marks the project modified and leaves the
// cross-validation results alone. Before any data are built the boxes are empty and either
// arrow starts the angle at 0; afterwards a stored 45.6, shown as 46, goes up to 47.
TEST_F(KrigEndToEnd, AngleSpinArrowsStepTheShownDegreeAndGoRoundTheCircle) {
  frmTop top;
  Start(top);
  AnalysisState& s = State();
  ASSERT_FALSE(s.dataBuilt);
  int closed = 0;
  AppendHook(EngineHooks().closeValidationWindows, [&closed] { ++closed; });
  top.ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  w->chkSearchSameAsPrimary->click();  // the covariate tab's own angle
  ASSERT_FALSE(s.krgCokrigSettings.searchSameAsPrimary);
  for (auto& tab : w->search) tab.optSearchShape[1]->click();
  const std::string& deg = s.degreeMark;
  auto angleOf = [&s](int t) { return t == 0 ? s.krgSettings.searchAngle : s.krgCokrigSettings.searchAngle; };
  // One arrow of a tab: the angle stored and shown after it, written while busy.
  auto press = [&](int t, bool up, double stored) {
    auto& tab = w->search[t];
    const SpinButtons& spin = tab.updSearchAngle;
    ASSERT_TRUE((up ? spin.up : spin.down)->isEnabled());
    std::vector<int> depthWhenWritten;
    auto watch = QObject::connect(tab.txtSearchAngle, &QLineEdit::textChanged,
                                  [&depthWhenWritten] { depthWhenWritten.push_back(BusyDepth()); });
    s.parametersChanged = false;
    services.status.busyShown.clear();
    const int closedBefore = closed;
    test::ClickOn(up ? spin.up : spin.down);
    QObject::disconnect(watch);
    EXPECT_EQ(angleOf(t), stored) << (up ? "up" : "down");
    EXPECT_EQ(tab.txtSearchAngle->text().toStdString(), FormatNumber(stored, "0") + deg) << (up ? "up" : "down");
    EXPECT_EQ(depthWhenWritten, std::vector<int>{1});
    EXPECT_EQ(services.status.busyShown, (std::vector<bool>{true, false}));
    EXPECT_EQ(BusyDepth(), 0);
    EXPECT_TRUE(s.parametersChanged);
    EXPECT_EQ(closed, closedBefore);
  };

  // No data: the boxes are empty, and either arrow gives 0.
  for (bool up : {true, false}) {
    LoadKrigingWindow();
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(t == 0 ? "primary, no data" : "covariate, no data");
      ASSERT_EQ(w->search[t].txtSearchAngle->text(), "");
      press(t, up, 0);
      press(t, false, 359);
      press(t, true, 0);
      press(t, true, 1);
    }
  }

  // The Walker Lake sample with U as the covariate.
  s.preferences.wsDefaultZ2Field = 4;
  services.messages.Answer(MsgAnswer::OK);  // fewer covariate values than Z values: go on
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(top, false));
  ASSERT_TRUE(s.covariateBuilt);
  struct Case {
    double stored;  // the angle before the click, shown as a whole number
    bool up;
    double after;
  };
  const Case cases[] = {
      {45.6, true, 47}, {45.6, false, 45}, {359.4, true, 0}, {360, true, 0}, {0.4, false, 359}, {0, false, 359},
  };
  for (const Case& c : cases) {
    s.krgSettings.searchAngle = s.krgCokrigSettings.searchAngle = c.stored;
    LoadKrigingWindow();
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE((t == 0 ? "primary from " : "covariate from ") + std::to_string(c.stored));
      ASSERT_EQ(w->search[t].txtSearchAngle->text().toStdString(), FormatNumber(c.stored, "0") + deg);
      press(t, c.up, c.after);
    }
  }

  // The arrow keys in the box press the same arrows, on the angle as typed, degree mark or not:
  // the angle typed is taken first, by the box's own rule (the validation windows of the angle
  // stored before close, as leaving the box would close them), and the steps close nothing.
  top.ShowChild(w);
  top.activateWindow();
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t == 0 ? "primary, keys" : "covariate, keys");
    QLineEdit* box = w->search[t].txtSearchAngle;
    ASSERT_EQ(test::ClickOn(box), box);
    test::SelectAllText();
    ASSERT_EQ(test::TypeKeys("45"), box);
    const int closedBefore = closed;
    EXPECT_EQ(test::PressKey(Qt::Key_Up), box);
    EXPECT_EQ(angleOf(t), 46);
    EXPECT_EQ(box->text().toStdString(), "46" + deg);
    EXPECT_EQ(closed, closedBefore + 1) << "the angle typed is taken";
    test::PressKey(Qt::Key_Down);
    EXPECT_EQ(test::PressKey(Qt::Key_Down), box);
    EXPECT_EQ(angleOf(t), 44);
    EXPECT_EQ(box->text().toStdString(), "44" + deg);
    EXPECT_EQ(closed, closedBefore + 1);
  }
}

}  // namespace
}  // namespace zq
