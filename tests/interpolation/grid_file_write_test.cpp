// Grid files as written: the four layouts byte for byte against hand-written files, header
// line counts, and the temporary-file rule of a write that does not complete.
#include <gtest/gtest.h>

#include <filesystem>

#include "interpolation/grid_file.h"
#include "interpolation/grid_file_fixture.h"
#include "interpolation/posting_file.h"
#include "support/fault_injection.h"

namespace zq::test {
namespace {

// Writes the same six nodes in each layout and compares bytes, so a changed blank, digit or line
// end fails. The golden files are written by hand, which keeps the writer from being checked
// against its own output.
TEST_F(GridFileTest, EveryLayoutMatchesItsHandWrittenFile) {
  const struct {
    int format;
    const char* golden;
  } cases[] = {{kGridNative, "golden_3x2.krg"}, {kGridSurfer, "golden_3x2.grd"}, {kGridArcInfo, "golden_3x2.asc"},
               {kGridGSLib, "golden_3x2.out"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string path = Path(c.golden);
    ASSERT_TRUE(WriteGrid(c.format, path, Nodes()));
    EXPECT_EQ(ReadAll(path), ReadAll(GoldenPath(c.golden)));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    // The folder must be empty again, or the count of one file would fail in the next pass.
    std::filesystem::remove(path);
  }
  EXPECT_TRUE(services.messages.shown.empty());
}

// Header lines: everything before the first data row.
int HeaderLines(const std::string& text, int rows) { return CountLines(text) - rows; }

// The count must hold for each run type, since rows start straight after the header. A
// one-dimensional file has one line less, whatever the method.
TEST_F(GridFileTest, NativeHeaderHasFifteenLinesIn2DAndFourteenIn1D) {
  const struct {
    int runType;
    bool twoD;
    bool sd;
    int lines;
  } cases[] = {{kRunKriging, true, true, 15},           {kRunKriging, false, true, 14},
               {kRunKriging, false, false, 14},         {kRunDistanceWeighting, true, true, 15},
               {kRunDistanceWeighting, false, true, 14}, {kRunCokriging, false, true, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "run type " << c.runType << " twoD " << c.twoD);
    AnalysisState& s = State();
    s.krgRunType = c.runType;
    s.krgSettings.twoD = c.twoD;
    s.krgSettings.errorAsSD = c.sd;
    const std::string path = Path("h.krg");
    NodeResults n = Nodes();
    OutputGrid grid{3, 2, 1, 2, 10, 2};
    // A line uses the first three of the six nodes. The three columns are shortened together, to
    // match the count of 3 in the grid, and Y repeats the X start and interval.
    if (!c.twoD) {
      n.zest.resize(3);
      n.zestvar.resize(3);
      n.znpairs.resize(3);
      grid = {3, 1, 1, 2, 1, 2};
    }
    ASSERT_TRUE(WriteGrid(kGridNative, path, n, grid));
    const std::string text = ReadAll(path);
    EXPECT_EQ(HeaderLines(text, c.twoD ? 6 : 3), c.lines) << text;
    // The label of the band line follows errorAsSD: standard deviation or variance. Distance
    // weighting has no error and so no such line.
    if (!c.twoD && c.runType != kRunDistanceWeighting) {
      EXPECT_NE(text.find(c.sd ? "Z +/-Zsd:       " : "Z +/-ZVariance: "), std::string::npos);
    }
    // Three line ends in a row are two empty lines; they fill the header up to the same 15 or 14
    // lines as a kriging file.
    if (c.runType == kRunDistanceWeighting) {
      EXPECT_NE(text.find("\r\n\r\n\r\n"), std::string::npos);
    }
  }
}

// Probability output changes the title, the range, the threshold line and the last column's name.
TEST_F(GridFileTest, ProbabilitySimulationHeader) {
  AnalysisState& s = State();
  s.krgRunType = kRunSimulation;
  s.simSettings.probabilityOutput = 1;
  s.simSettings.probabilityThreshold = 0.5;
  const std::string path = Path("p.krg");
  ASSERT_TRUE(WriteGrid(kGridNative, path, Nodes()));
  const std::string text = ReadAll(path);
  // The title has 62 characters and the line end two, so 64 takes exactly the first line.
  EXPECT_EQ(text.substr(0, 64), "Zequira Output: Conditional Simulation (Probability) File v9.0\r\n");
  // The range reads 0 to 1, the span of a probability, although the nodes written hold estimates
  // from 4.75 to 8.
  EXPECT_NE(text.find("   range: 0.000 - 1.000\r\nProbability threshold: 0.50000\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tn Simulations\r\n"), std::string::npos);
}

// With no decimal point in the pattern the number is padded to three digits: 1 becomes 001 and 5
// becomes 005.
TEST_F(GridFileTest, PatternWithoutPointGivesThreeIntegerDigits) {
  State().preferences.fmtX = "#0";
  ASSERT_TRUE(WriteGrid(kGridNative, Path("a.krg"), Nodes()));
  EXPECT_NE(ReadAll(Path("a.krg")).find("   range: 001 - 005\r\n"), std::string::npos);
}

// A header states its grid whole where the pattern ("#0.0000" here) would round it: the
// ArcInfo corner half an interval of 0.0125 before the first node, an interval of 4.3E-05.
TEST_F(GridFileTest, HeaderGridNumbersShowEveryDigit) {
  InterpolationSettings& k = State().krgSettings;
  // Settings and the grid passed to WriteGrid have to describe the same nodes: 1 + 2 * 0.0125 =
  // 1.025 in X and 10 + 0.0125 = 10.0125 in Y.
  k.xInterval = k.yInterval = 0.0125;
  k.gridXMax = 1.025;
  k.gridYMax = 10.0125;
  ASSERT_TRUE(WriteGrid(kGridArcInfo, Path("a.asc"), Nodes(), {3, 2, 1, 0.0125, 10, 0.0125}));
  const std::string asc = ReadAll(Path("a.asc"));
  // Half an interval is 0.00625, so the corners are 1 - 0.00625 = 0.99375 and 10 - 0.00625 =
  // 9.99375; four decimals would move the grid.
  EXPECT_NE(asc.find("XLLCORNER 0.99375\r\nYLLCORNER 9.99375\r\nCELLSIZE 0.0125\r\n"), std::string::npos) << asc;
  k.xInterval = k.yInterval = 4.3e-5;
  k.gridXMax = 1.000086;
  k.gridYMax = 10.000043;
  ASSERT_TRUE(WriteGrid(kGridNative, Path("a.krg"), Nodes(), {3, 2, 1, 4.3e-5, 10, 4.3e-5}));
  const std::string krg = ReadAll(Path("a.krg"));
  EXPECT_NE(krg.find("Interpolation interval (x; y): 0.000043; 0.000043\r\n"), std::string::npos) << krg;
  // Digits are added just where they are needed: 1 keeps the pattern's four decimals, while 1 + 2
  // * 0.000043 needs six.
  EXPECT_NE(krg.find("   range: 1.0000 - 1.000086\r\n"), std::string::npos) << krg;
}

// Surfer would not read "1,234.50" as one number, so the grouping comma of the user's pattern must
// not reach the file.
TEST_F(GridFileTest, OtherProgramsLayoutsCarryNoGrouping) {
  State().preferences.fmtX = "#,##0.00";
  State().krgSettings.gridXMin = 1234.5;
  ASSERT_TRUE(WriteGrid(kGridSurfer, Path("a.grd"), Nodes()));
  EXPECT_NE(ReadAll(Path("a.grd")).find("\r\n1234.5000\t5.0000\r\n"), std::string::npos);
}

// Rows go to a temporary file, and REWRITE is what puts it in the place of the old one. A handle
// dropped before that must remove its temporary file and leave the old file as it was.
TEST_F(GridFileTest, UnfinishedWriteLeavesThePreviousFileAndNoTemporaryFile) {
  const std::string path = Path("site.krg");
  WriteText(path, "previous");
  AnalysisState& s = State();
  {
    // The handle lives in this inner block, so its end of life, and the clean-up that goes with
    // it, comes before the checks.
    GridFileHandle f;
    std::string error;
    // The mode is given in small letters here and must work like "WRITE".
    ASSERT_TRUE(GridFileIO("write", f, path, s.krgSettings, s.simSettings, error));
    *f.rows() << "half a row";
    // Abandoned: no REWRITE.
  }
  EXPECT_EQ(ReadAll(path), "previous");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// Each writer is handed over as a function, so the shared helper can run it while disk operations
// fail and check what is left behind.
TEST_F(GridFileTest, EveryLayoutAndThePostingFileSurviveTheFaultsOfTheDisk) {
  for (int format : {kGridNative, kGridSurfer, kGridArcInfo, kGridGSLib}) {
    SCOPED_TRACE(format);
    WriterUnderTest w;
    w.fileName = "site.krg";
    w.write = [&](const std::string& target) {
      // A failed write sets the flag; cleared here, it speaks for the present attempt alone.
      State().cancelFlag = false;
      const bool ok = WriteGrid(format, target, Nodes());
      // A failure is reported in its own words.
      if (!ok) {
        EXPECT_TRUE(State().cancelFlag);
      }
      return ok;
    };
    // Called inside the loop because the function refers to `format` of this pass.
    ExpectWriterSurvivesFaults(w);
  }
  WriterUnderTest posting;
  posting.fileName = "site.pos";
  posting.write = [](const std::string& target) { return WritePostingFile(target); };
  posting.checkWritten = [](const std::string& target) {
    // rfind with position 0 looks at the start of the text alone, so this checks that the file
    // begins with the title.
    EXPECT_EQ(ReadAll(target).rfind("Zequira Posting File v7.0", 0), 0u);
  };
  ExpectWriterSurvivesFaults(posting);
}

// REWRITE on a handle that was not opened for writing has no rows to finish: it reports the error,
// sets the cancel flag and creates no file.
TEST_F(GridFileTest, RewriteWithoutRowsFailsWithTheWriteError) {
  AnalysisState& s = State();
  GridFileHandle f;
  std::string error;
  EXPECT_FALSE(GridFileIO("REWRITE", f, Path("x.krg"), s.krgSettings, s.simSettings, error));
  EXPECT_EQ(error, "File write error.");
  EXPECT_TRUE(services.messages.Saw("File write error.", titles::FileAlert));
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_FALSE(std::filesystem::exists(Path("x.krg")));
}

TEST_F(GridFileTest, RefusedNameOpensNothing) {
  AnalysisState& s = State();
  GridFileHandle f;
  std::string error;
  EXPECT_FALSE(GridFileIO("WRITE", f, Path("no/such/folder/x.krg"), s.krgSettings, s.simSettings, error));
  // A null row stream tells the caller that there is nothing to write to after a refused name.
  EXPECT_EQ(f.rows(), nullptr);
  EXPECT_TRUE(services.messages.Saw("not found"));
  // Any other mode does nothing.
  EXPECT_TRUE(GridFileIO("APPEND", f, Path("x.krg"), s.krgSettings, s.simSettings, error));
}

}  // namespace
}  // namespace zq::test
