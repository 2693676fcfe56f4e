// New, Open, Save, Save As and the recent files through the program's own registration,
// and the bundled sample project: made again from the Walker Lake samples and opened as
// scripts/run opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "graph_settings/graph_background.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/map_hooks.h"
#include "platform/qt_services.h"
#include "older_file_writer.h"
#include "platform/Worksheet.h"
#include "program_hooks.h"
#include "project/older_layouts.h"
#include "project/parameter_file.h"
#include "project/project_file.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/scripted_services.h"
#include "support/walker_session_qt.h"
#include "support/screenshot_qt.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(ZQ_SOURCE_DIR) + "/examples/walker.par";

class ProjectWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zq_project_windows_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Reset();
  }
  void TearDown() override {
    delete frmMapGraphKL::Existing();
    delete frmMap::Existing();
    delete frmDataWS::Existing();
    Reset();
    fs::remove_all(dir);
  }
  static void Reset() { ClearProgramHooks(); }

  // The Walker Lake samples (V as Z) built, their variograms and fitted model, and the
  // default grid kriged into walker.krg with the map drawn by the run.
  void KrigeWalker(frmTop& top) { test::KrigeWalker(top, dir, services); }

  TestServices services;
  fs::path dir;
};

TEST_F(ProjectWindows, SaveAsNewOpenAndRecentFilesAsTheProgramRunsThem) {
  frmTop top;
  top.setQuitOnExit(false);
  RegisterAppCommands();
  top.RunStartup();
  EXPECT_TRUE(top.IsCommandAvailable("ID_Open"));
  EXPECT_TRUE(top.IsCommandAvailable("ID_Save"));
  EXPECT_TRUE(top.IsCommandAvailable("ID_SaveFileAs"));
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(top));
  const VariogramModel model = State().semModelIsoZ;
  const std::vector<double> grid = State().mapGridZ;
  State().parametersChanged = true;

  // Save As: the dialog proposes the data file's name; a doubled extension is dropped.
  services.dialogs.Choose((dir / "site.par.par").string());
  top.ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_NE(services.dialogs.requests[0].fileName.find("walker.par"), std::string::npos);
  EXPECT_NE(services.dialogs.requests[0].filter.find("Zequira files (*.par)"), std::string::npos);
  const std::string site = (dir / "site.par").string();
  ASSERT_TRUE(fs::exists(site));
  EXPECT_EQ(State().parameterFilePath, site);
  EXPECT_FALSE(State().parametersChanged);
  EXPECT_EQ(top.windowTitle().toStdString(), "Zequira (site.par)");

  // New with unsaved changes: the question, answered No, and an empty project.
  State().parametersChanged = true;
  services.messages.Answer(MsgAnswer::No);
  top.ExecuteToolCommand("ID_New");
  EXPECT_TRUE(services.messages.Saw("Save parameter file?", "Zequira Query"));
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(State().mapGridZ.empty() || !State().mapLoaded());
  EXPECT_EQ(frmDataWS::Existing()->ssData->sheet().LastDataRow(), 0);
  EXPECT_EQ(top.windowTitle().toStdString(), "Zequira");
  EXPECT_FALSE(State().parametersChanged);

  // Open: the whole analysis back, the data worksheet filled and the map loaded.
  services.dialogs.Choose(site);
  top.ExecuteToolCommand("ID_Open");
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(State().semModelIsoZ, model);
  EXPECT_EQ(State().mapGridZ, grid);
  EXPECT_TRUE(State().mapLoaded());
  EXPECT_EQ(frmDataWS::Existing()->ssData->sheet().LastDataRow(), 470);
  EXPECT_EQ(State().parameterFilePath, site);
  EXPECT_FALSE(State().parametersChanged);
  EXPECT_EQ(services.settings.Get("ZQWin", "Files", "FileName1").value_or(""), site);

  // A recent-file entry asks to save a modified project first; Cancel leaves all as it is.
  State().parametersChanged = true;
  services.messages.shown.clear();
  services.messages.Answer(MsgAnswer::Cancel);
  top.ExecuteToolCommand("FileName1", "FileList", 1);
  EXPECT_TRUE(services.messages.Saw("Save current parameters first?", "Zequira Query"));
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_TRUE(State().dataBuilt);
}

TEST_F(ProjectWindows, FailedOpenLeavesANewProject) {
  frmTop top;
  top.setQuitOnExit(false);
  RegisterAppCommands();
  top.RunStartup();
  const std::string bad = (dir / "bad.par").string();
  { std::ofstream(bad, std::ios::binary) << std::string(40, 'x'); }
  services.dialogs.Choose(bad);
  top.ExecuteToolCommand("ID_Open");
  EXPECT_TRUE(services.messages.Saw("does not appear to be a Zequira file."));
  EXPECT_TRUE(State().parameterFilePath.empty());
  EXPECT_FALSE(State().dataBuilt);
}

// The sample project is made by this test: ZQ_WRITE_SAMPLE_PROJECT=1 writes it into
// examples/; otherwise the one made here must agree with the bundled one.
TEST_F(ProjectWindows, SampleProjectIsMadeFromTheWalkerLakeSamples) {
  frmTop top;
  top.setQuitOnExit(false);
  RegisterAppCommands();
  top.RunStartup();
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(top));
  // Names relative to the project's folder, which opening it makes the current folder.
  State().krgOutputFile = "walker.krg";
  State().mapInputFile = "walker.krg";
  State().krgPostingFile = "walker.pos";
  State().mapPostingFile = "walker.pos";
  State().wsBaseInputFile = "walker.txt";
  State().wsDataDescription = State().wsDataTitle =
      "Walker Lake sample data (Isaaks and Srivastava 1989): V and U in ppm";
  State().wsDataTitleFirstLine = State().wsDataTitle;
  const bool write = std::getenv("ZQ_WRITE_SAMPLE_PROJECT") != nullptr;
  State().parameterFilePath = write ? kSample : (dir / "walker.par").string();
  ASSERT_TRUE(WriteParameterFile());
  if (write) return;

  AnalysisState made = State();
  AnalysisState bundled = made;
  std::ifstream in(kSample, std::ios::binary);
  ASSERT_TRUE(in) << kSample;
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(bytes, bundled, sheets));
  EXPECT_EQ(bundled.semModelIsoZ.modelType, made.semModelIsoZ.modelType);
  const int t = made.semModelIsoZ.modelType - 1;
  EXPECT_NEAR(bundled.semModelIsoZ.sill[t], made.semModelIsoZ.sill[t], 1e-6 * made.semModelIsoZ.sill[t]);
  // The surface and map colours as well: a sample written before the surface maps had their
  // colour ramp opened with black anisotropy maps.
  for (const auto& [bundledContours, madeContours] :
       {std::pair{&bundled.graphAnisoMapZContours, &made.graphAnisoMapZContours},
        std::pair{&bundled.graphAnisoMapZ2Contours, &made.graphAnisoMapZ2Contours},
        std::pair{&bundled.graphAnisoMapXContours, &made.graphAnisoMapXContours},
        std::pair{&bundled.mapContourDetails, &made.mapContourDetails}}) {
    EXPECT_EQ(bundledContours->bandCount, madeContours->bandCount);
    EXPECT_EQ(bundledContours->bandColors, madeContours->bandColors);
  }
  ASSERT_EQ(bundled.mapGridZ.size(), made.mapGridZ.size());
  for (std::size_t k = 0; k < made.mapGridZ.size(); ++k)
    ASSERT_NEAR(bundled.mapGridZ[k], made.mapGridZ[k], 1e-6 * (1 + std::abs(made.mapGridZ[k]))) << k;
}

TEST_F(ProjectWindows, BundledSampleProjectOpensWithItsModelAndMap) {
  frmTop top;
  top.setQuitOnExit(false);
  RegisterAppCommands();
  top.RunStartup(QString::fromStdString(kSample));
  const AnalysisState& s = State();
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
  EXPECT_EQ(s.parameterFilePath, kSample);
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.statsZOriginal.count, 470);
  EXPECT_TRUE(s.data2D);
  // Variograms and the fitted isotropic model of V.
  EXPECT_TRUE(s.semLagSettingsZ.calculated);
  EXPECT_GT(s.semLagSettingsZ.nClasses, 5);
  ASSERT_TRUE(s.semModelIsoZ.fitted);
  const int t = s.semModelIsoZ.modelType;
  ASSERT_GE(t, 1);
  // V's sample variance is about 62,000 ppm^2: the fitted sill is of that size.
  EXPECT_GT(s.semModelIsoZ.sill[t - 1], 30000);
  EXPECT_LT(s.semModelIsoZ.sill[t - 1], 150000);
  EXPECT_GT(s.semModelIsoZ.majorRange[t - 1], 0);
  // The kriged map, stored in the project and shown without reading walker.krg.
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapGridZ.size(), static_cast<std::size_t>(s.mapGridInfo.nx) * s.mapGridInfo.ny);
  EXPECT_GT(s.mapGridInfo.nx, 10);
  EXPECT_GT(s.mapGridInfo.zEstimateMax, s.mapGridInfo.zEstimateMin);
  EXPECT_FALSE(fs::exists(fs::path(kSample).parent_path() / "walker.krg"));
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->windowTitle().toStdString(), "Map (walker.krg)");
  EXPECT_EQ(top.windowTitle().toStdString(), "Zequira (walker.par)");
  EXPECT_EQ(frmDataWS::Existing()->ssData->sheet().LastDataRow(), 470);
  QApplication::processEvents();
  SaveScreenshot(&top, "sample_project_opened");
}

TEST_F(ProjectWindows, OlderProjectOpensWithItsWarningsAsTheProgramRunsIt) {
  frmTop top;
  top.setQuitOnExit(false);
  RegisterAppCommands();
  top.RunStartup();
  for (double v : {6.0, 7.0}) {
    SCOPED_TRACE(v);
    OlderFixture f;
    f.version = v;
    f.isoZType = 2;
    const std::string path = (dir / ("site" + std::to_string(static_cast<int>(v)) + ".par")).string();
    { std::ofstream(path, std::ios::binary) << OlderFile(f); }
    services.messages.shown.clear();
    services.dialogs.Choose(path);
    top.ExecuteToolCommand("ID_Open");
    EXPECT_EQ(State().parameterFilePath, path);
    EXPECT_TRUE(State().dataBuilt);
    EXPECT_EQ(State().statsZOriginal.count, 4);
    EXPECT_EQ(top.windowTitle().toStdString(), "Zequira (" + fs::path(path).filename().string() + ")");
    // The linear-to-sill model of Z, once, for the older model layout; the old worksheets.
    EXPECT_EQ(services.messages.Saw(kLinearToSillWarningZ, "Zequira File Alert"), v < 7);
    EXPECT_TRUE(services.messages.Saw("are left empty: Data Worksheet"));
    EXPECT_EQ(State().semLagSettingsZ.calculated, v >= 7);
    EXPECT_EQ(services.settings.Get("ZQWin", "Files", "FileName1").value_or(""), path);
  }
  QApplication::processEvents();
  SaveScreenshot(&top, "older_project_opened");
}

// One changed byte makes a number format of no sense: "#0.0\" in the settings file (X and Z
// with their Auto flags off) and in place of every "#0.00" of the sample project. The
// program starts on both, opens the project and draws its charts, the default format
// standing in for the broken ones.
TEST_F(ProjectWindows, FormatsOfNoSenseInTheSettingsAndTheProjectOpenAndDraw) {
  const std::string ini = (dir / "zqwin.ini").string();
  {
    std::ofstream out(ini);
    out << "[zqwin_general]\nfmtx=#0.0\\\\\nfmtxauto=False\nfmtzoriginal=#0.0\\\\\nfmtzoriginalauto=False\n";
  }
  std::string bytes;
  {
    std::ifstream in(kSample, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string usable("\x05\x00#0.00", 7), broken("\x05\x00#0.0\\", 7);
  int changed = 0;
  for (auto at = bytes.find(usable); at != std::string::npos; at = bytes.find(usable, at + 1), ++changed)
    bytes.replace(at, broken.size(), broken);
  ASSERT_GT(changed, 10) << "the sample's axes carry formats";
  const std::string project = (dir / "broken.par").string();
  { std::ofstream(project, std::ios::binary) << bytes; }

  QtSettingsStore store(QString::fromStdString(ini));
  Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
  {
    frmTop top;
    top.setQuitOnExit(false);
    RegisterAppCommands();
    top.RunStartup(QString::fromStdString(project));
    const AnalysisState& s = State();
    EXPECT_FALSE(s.preferences.fmtXAuto);
    EXPECT_EQ(s.preferences.fmtX, "#0.00");
    EXPECT_EQ(s.preferences.fmtZOriginal, "#0.00");
    EXPECT_EQ(s.parameterFilePath, project);
    ASSERT_TRUE(s.dataBuilt);
    ASSERT_TRUE(s.mapLoaded());
    for (GraphDetails* d : SavedGraphRecords(State()))
      for (const std::string* format : {&d->xAxis.numberFormat, &d->yAxis.numberFormat, &d->zAxis.numberFormat,
                                        &d->errorNumberFormat})
        EXPECT_TRUE(IsUsableNumberFormat(*format)) << d->graphId << ": " << *format;
    // The map drawn at the open, then a chart of every kind that formats X or Z values.
    for (const char* id : {"ID_SummaryStatisticsZ", "ID_FrequencyZ", "ID_QuantilesZ", "ID_VariogramZ"}) {
      top.ExecuteToolCommand(id);
      QApplication::processEvents();
    }
    ASSERT_NE(frmMap::Existing(), nullptr);
    EXPECT_FALSE(top.grab().isNull());
    SaveScreenshot(&top, "broken_formats_opened");
  }
  Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
}

}  // namespace
}  // namespace zq::test
