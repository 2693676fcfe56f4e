// The interpolation run driver: the checks and their messages, the output and posting files
// of a run, a cancelled run, and the posting file's name.
#include <gtest/gtest.h>

#include <filesystem>

#include "interpolation/posting_file.h"
#include "interpolation/idw.h"
#include "interpolation/run_driver.h"
#include "interpolation/run_fixture.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/status.h"

namespace zq::test {
namespace {

// Runs whole interpolations through RunInterpolation and checks what they leave behind: files in
// the temporary folder, fields of State() and messages shown. The fixture supplies 30 data, a
// fitted model and a 5 x 5 grid, and a test changes only the settings it is about. A completed
// grid run leaves a grid file and a posting file and names the grid as the map input; a refused or
// cancelled run leaves the folder as it was. Hooks and engines live outside the fixture, so tests
// that replace them put them back.
TEST_F(RunTest, KrigingRunWritesTheGridAndThePostingFileBesideIt) {
  ASSERT_TRUE(RunInterpolation("krig"));
  const AnalysisState& s = State();
  EXPECT_FALSE(s.cancelFlag);
  EXPECT_EQ(s.krgPostingFile, Path("site.pos"));
  const std::string grid = ReadAll(Path("site.krg"));
  // 15 header lines, then one row for each of the 25 nodes.
  EXPECT_EQ(CountLines(grid), 15 + 25);
  EXPECT_EQ(grid.substr(0, 58), "Zequira Output: Punctual Kriging Interpolation File v9.0\r\n");
  EXPECT_NE(grid.find("Set: Sample set\r\n"), std::string::npos);
  EXPECT_NE(grid.find("Valid N: 25; Missing N: 0; Missing Value Indicator: -99\r\n"), std::string::npos);

  const std::string pos = ReadAll(Path("site.pos"));
  EXPECT_EQ(CountLines(pos), 30 + 3);
  // The first two lines take 27 and 22 characters, so the third starts at offset 49; searching
  // from 50 finds its end, and + 2 takes in the line break.
  EXPECT_EQ(pos.substr(0, pos.find("\r\n", 50) + 2),
            "Zequira Posting File v7.0\r\nSet name: Sample set\r\n2d: X\tY\tDepth\r\n");
  const std::string first = FormatNumber(s.dataX[0], "#0.00") + "\t" + FormatNumber(s.dataY[0], "#0.00") + "\t" +
                            FormatNumber(s.dataZTransformed[0], "#0.00") + "\r\n";
  // Searching with the end of the heading in front pins the first datum to the row directly below
  // it.
  EXPECT_NE(pos.find("Depth\r\n" + first), std::string::npos);

  // The grid goes to the map window.
  EXPECT_EQ(s.mapInputFile, Path("site.krg"));
  EXPECT_EQ(s.mapFileType, kGridNative);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(services.status.current, "");
  EXPECT_FALSE(IsBusy());
  // Exactly the grid and the posting file: a leftover working file would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

TEST_F(RunTest, RunReadsBackThroughTheMapHook) {
  bool loaded = false, drawn = false;
  // The driver calls this during the run, so the map fields must be set and the grid file complete
  // by then, or the read fails.
  RunHooks().loadMapInputFile = [&] {
    GridFileHandle f;
    f.fileType = State().mapFileType;
    std::string error;
    loaded = GridFileIO("READ", f, State().mapInputFile, State().mapGridInfo, State().mapSimSettings, error);
    return loaded;
  };
  RunHooks().drawMap = [&] { drawn = true; };
  State().krgSettings.outputFormat = kGridGSLib;
  State().krgOutputFile = Path("site.out");
  ASSERT_TRUE(RunInterpolation("krig"));
  // The hooks hold references to this test's local variables and must not outlive them.
  RunHooks() = RunDriverHooks();
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(State().mapGridInfo.nx, 5);
  EXPECT_DOUBLE_EQ(State().mapGridInfo.validN, 25);
  EXPECT_TRUE(std::filesystem::exists(Path("site.pos")));
}

TEST_F(RunTest, EscDuringTheRunLeavesNoOutputAndThePreviousFilesUntouched) {
  WriteText(Path("old.krg"), "old grid");
  State().krgOutputFile = Path("old.krg");
  // Answers are scripted in advance, since the question comes up inside RunInterpolation.
  services.messages.Answer(MsgAnswer::Yes);  // overwrite the existing file
  services.progress.cancelAfter = 0;
  EXPECT_FALSE(RunInterpolation("krig"));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(ReadAll(Path("old.krg")), "old grid");
  EXPECT_FALSE(std::filesystem::exists(Path("old.pos")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(State().mapInputFile, "");

  // Cancelled while the rows are written (after the estimation).
  State().krgOutputFile = Path("new.krg");
  // The count of checks carries over from the first run; without the reset, cancelAfter would not
  // count from the start of this one.
  services.progress.cancelChecks = 0;
  services.progress.cancelAfter = 1;  // the estimation passes its one check
  EXPECT_FALSE(RunInterpolation("krig"));
  EXPECT_FALSE(std::filesystem::exists(Path("new.krg")));
  // The one file is still old.krg; nothing of the partly written grid remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(RunTest, RefusalsShowTheirMessageAndTouchNoFile) {
  // Each arrange step spoils one condition of an otherwise ready run, so the message shown belongs
  // to that condition alone. "no covariate" changes nothing because the fixture has none, and
  // "anisotropic model missing" selects a model the fixture does not fill in.
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* tab;
    std::string message;
    const char* title;
  } cases[] = {
      {"no data", [] { State().dataBuilt = false; }, "krig",
       "Sorry, you cannot interpolate until the data worksheet has been filled or rebuilt; see the Data Worksheet "
       "window.",
       titles::CalculationAlert},
      {"no semivariance", [] { State().semLagSettingsZ.calculated = false; }, "krig",
       run_messages::kNoSemivarianceKriging, titles::CalculationAlert},
      {"no semivariance for simulation", [] { State().semLagSettingsZ.calculated = false; }, "simulate",
       run_messages::kNoSemivarianceSimulation, titles::CalculationAlert},
      {"no model", [] { State().semModelIsoZ.modelType = 0; }, "krig", run_messages::kNoModel,
       titles::CalculationAlert},
      {"anisotropic model missing", [] { State().krgSettings.anisotropicModel = 1; }, "krig", run_messages::kNoModel,
       titles::CalculationAlert},
      {"no covariate", [] {}, "cokrig", run_messages::kNoCovariate, titles::CalculationAlert},
      {"arcinfo intervals",
       [] {
         State().krgSettings.outputFormat = kGridArcInfo;
         State().krgSettings.xInterval = 2.5;
         State().krgSettings.yInterval = 2;
       },
       "krig",
       "Sorry, the ArcInfo output file format requires that the Y grid interval be the same as the X grid interval; "
       "presently your intervals are 2.5 for the X direction and 2 for the Y direction.  Please either (1) specify "
       "another output file format or (2) use the Define Uniform Grid command to specify equal grid intervals.",
       titles::CalculationAlert},
      {"no output file", [] { State().krgOutputFile = "  "; }, "krig", "Output file not yet specified.",
       titles::FileAlert},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp once per test, not per table row, so state is rebuilt by hand;
    // otherwise one row's fault would carry into the next. The message list is emptied too, since
    // exactly one message is expected.
    ResetAnalysisState();
    SetUp();
    c.arrange();
    services.messages.shown.clear();
    EXPECT_FALSE(RunInterpolation(c.tab));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, c.message);
    EXPECT_EQ(services.messages.shown[0].title, c.title);
    EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_FALSE(IsBusy());
  }
  // One-dimensional data pass the ArcInfo test.
  ResetAnalysisState();
  SetUp();
  State().krgSettings.outputFormat = kGridArcInfo;
  State().krgSettings.xInterval = 2.5;
  State().krgSettings.yInterval = 2;
  State().krgSettings.twoD = false;
  EXPECT_TRUE(CheckReadyToInterpolate("CALCULATE"));
  State().krgSettings.twoD = true;
  // The same unequal intervals in two dimensions pass here: the ArcInfo rule does not hold back a
  // validation.
  EXPECT_TRUE(CheckReadyToInterpolate("VALIDATE"));
}

TEST_F(RunTest, SpecifiedPointsWithAForeignLayoutAsk) {
  AnalysisState& s = State();
  s.krgSettings.regularGrid = false;
  s.krgSettings.outputFormat = kGridSurfer;
  s.krgOutputFile = Path("pts.grd");
  services.messages.Answer(MsgAnswer::Cancel);
  EXPECT_FALSE(RunInterpolation("krig"));
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, run_messages::kSpecifiedPointsFormat);
  EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::OKCancel);
  // Cancel must leave the chosen layout alone; the second run below relies on it to be asked
  // again.
  EXPECT_EQ(s.krgSettings.outputFormat, kGridSurfer);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  // OK continues in the native layout, named ".krg"; the points come from the grid-points sheet.
  auto sheet = std::make_shared<Sheet>(4, 2);
  sheet->SetNumber(1, 1, 2.0);
  sheet->SetNumber(1, 2, 3.0);
  sheet->SetNumber(2, 1, 7.5);
  sheet->SetNumber(2, 2, 8.0);
  // The kSec constants count from 1, the vector from 0. The sheet has a row per point with x and y
  // in columns 1 and 2: (2, 3) and (7.5, 8).
  s.krgSecondaryData[kSecGridPoints - 1] = sheet;
  s.krgSettings.blockSizeX = s.krgSettings.blockSizeY = 1;
  bool selected = false;
  RunHooks().selectNativeOutputFormat = [&] { selected = true; };
  services.messages.Answer(MsgAnswer::OK);
  EXPECT_TRUE(RunInterpolation("krig"));
  RunHooks() = RunDriverHooks();
  EXPECT_TRUE(selected);
  EXPECT_EQ(s.krgSettings.outputFormat, kGridNative);
  EXPECT_EQ(s.krgOutputFile, Path("pts.krg"));
  const std::string text = ReadAll(Path("pts.krg"));
  EXPECT_NE(text.find("Interval source: Specified points\r\n   File: "), std::string::npos);
  EXPECT_NE(text.find("\r\n7.50\t8.00\t"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Path("pts.pos")));
  // The points read back with their coordinates.
  GridFileHandle f;
  InterpolationSettings h;
  GridNodes nodes;
  std::string error;
  // The header is read first because ReadGridNodes works from the handle and settings filled here.
  // A separate h keeps the run's own settings out of the comparison.
  ASSERT_TRUE(GridFileIO("READ", f, Path("pts.krg"), h, s.mapSimSettings, error)) << error;
  ASSERT_TRUE(ReadGridNodes(f, h, nodes, error)) << error;
  EXPECT_EQ(h.runMode, kModeSpecifiedPoints);
  EXPECT_EQ(nodes.x, (std::vector<double>{2, 7.5}));
  EXPECT_EQ(nodes.y, (std::vector<double>{3, 8}));
  EXPECT_EQ(nodes.z.size(), 2u);
  // A specified-points run is not handed to the map window.
  EXPECT_EQ(s.mapInputFile, "");
}

TEST_F(RunTest, ValidationRunWritesNoFile) {
  State().krgSettings.runMode = kModeCrossValidation;
  // A grid run would be refused without an output file; a validation run needs none.
  State().krgOutputFile = "";
  EXPECT_TRUE(RunInterpolation("krig"));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_GT(State().xvalCount, 0);
}

TEST_F(RunTest, MethodsWithoutAnEngineAreRefused) {
  SetInterpolationEngine(kRunDistanceWeighting, nullptr);
  EXPECT_FALSE(RunInterpolation("idw"));
  // The run type is set even though the run is then refused for want of an engine.
  EXPECT_EQ(State().krgRunType, kRunDistanceWeighting);
  EXPECT_TRUE(services.messages.Saw(run_messages::kNoEngine));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // An installed engine is called with the open rows stream.
  bool called = false;
  // This engine reports failure after receiving the stream, so the run must also clear away the
  // output it had opened.
  SetInterpolationEngine(kRunDistanceWeighting, [&](bool&, std::ostream* out) {
    called = out != nullptr;
    return false;
  });
  EXPECT_FALSE(RunInterpolation("idw"));
  // Installs a working distance-weighting engine again for later tests, and drops the one above,
  // which refers to the local variable called.
  SetInterpolationEngine(kRunDistanceWeighting, [](bool& b, std::ostream* out) {
    IdwCall call;
    call.backtransform = b;
    call.output = out;
    return IDWCalc(call);
  });
  EXPECT_TRUE(called);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(PostingFileName, ReplacesOnlyAFileNameExtension) {
  // Only the last extension of the file name counts: the dot in folder b.c is passed over, with
  // either kind of slash. The four-letter .grid is kept and .pos added, and a name that is nothing
  // but .krg is treated as a name, not an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/site.krg", "/a/site.pos"}, {"grid", "grid.pos"},         {"site.grid", "site.grid.pos"},
      {"/a/b.c/x", "/a/b.c/x.pos"},   {"C:\\a\\site.krg", "C:\\a\\site.pos"}, {"/a/.krg", "/a/.krg.pos"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PostingFileName(in), out) << in;
}

}  // namespace
}  // namespace zq::test
