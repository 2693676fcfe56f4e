// Grid files as read: every layout written and read back (detected and as its own type),
// the question about a file of another layout, decimal commas, truncated and inconsistent
// files, and the legacy DOS file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "interpolation/grid_file.h"
#include "interpolation/grid_file_fixture.h"

namespace zq::test {
namespace {

// Everything one read leaves behind, kept together and returned by value, so a test can look at
// the handle, the header and the nodes after a refusal as well as after a success.
struct ReadResult {
  // True when both the header stage and the node stage succeeded; a good header with damaged rows
  // still gives false.
  bool ok = false;
  GridFileHandle file;
  InterpolationSettings header;
  GridNodes nodes;
  std::string error;
};

// Reads a file in the two stages the reader needs: GridFileIO fills the handle and the header,
// then ReadGridNodes takes its node values from those two. `type` is the layout to expect, or
// kGridDetect to have it found from the file.
ReadResult Read(const std::string& path, int type) {
  ReadResult r;
  // The requested layout goes in through the handle and the layout found comes back in the same
  // field, so it has to be set before GridFileIO runs.
  r.file.fileType = type;
  SimulationSettings sim;
  r.ok = GridFileIO("READ", r.file, path, r.header, sim, r.error);
  // Skipped after a failed header, which leaves the nodes empty and keeps the header's message in
  // `error`.
  if (r.ok) r.ok = ReadGridNodes(r.file, r.header, r.nodes, r.error);
  return r;
}

// Each of the four layouts is read twice, once detected and once under its own type, and both must
// give the same header and nodes. Checks common to the layouts come first; what just some of them
// store is checked by format at the end.
TEST_F(GridFileTest, EveryLayoutReadsBackDetectedAndAsItsOwnType) {
  const int formats[] = {kGridNative, kGridSurfer, kGridArcInfo, kGridGSLib};
  const NodeResults written = Nodes();
  for (int format : formats) {
    const std::string path = Path("g" + std::to_string(format));
    ASSERT_TRUE(WriteGrid(format, path, Nodes()));
    // The cast makes both list elements int; a braced list of an enumerator and an int would have
    // no single type to loop over.
    for (int type : {static_cast<int>(kGridDetect), format}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " read as " << type);
      ReadResult r = Read(path, type);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.file.fileType, format);
      const InterpolationSettings& h = r.header;
      EXPECT_EQ(h.nx, 3);
      EXPECT_EQ(h.ny, 2);
      EXPECT_TRUE(h.twoD);
      EXPECT_DOUBLE_EQ(h.gridXMin, 1);
      // The last node follows from first node, interval and count: 1 + (3 - 1) * 2 = 5 in X and 10
      // + (2 - 1) * 2 = 12 in Y.
      EXPECT_DOUBLE_EQ(h.gridXMax, 5);
      EXPECT_DOUBLE_EQ(h.gridYMin, 10);
      EXPECT_DOUBLE_EQ(h.gridYMax, 12);
      EXPECT_DOUBLE_EQ(h.xInterval, 2);
      EXPECT_DOUBLE_EQ(h.yInterval, 2);
      // Of the 3 x 2 = 6 nodes one holds -99, so five are valid and one is missing; the statistics
      // below leave that node out.
      EXPECT_DOUBLE_EQ(h.validN, 5);
      EXPECT_DOUBLE_EQ(h.missingN, 1);
      EXPECT_DOUBLE_EQ(h.missingValue, -99);
      EXPECT_DOUBLE_EQ(h.zEstimateMin, 4.75);
      EXPECT_DOUBLE_EQ(h.zEstimateMax, 8);
      // The valid values 5.5, 6, 7.25, 8 and 4.75 add up to 31.5, so the mean is 31.5 / 5 = 6.3.
      // The squared deviations add up to 6.925 and the SD divides by n: sqrt(6.925 / 5) = 1.17686.
      // The tolerance covers a header that states the SD with four decimals, 1.1769.
      EXPECT_NEAR(h.zEstimateMean, 6.3, 1e-4);
      EXPECT_NEAR(h.zEstimateSD, 1.17686, 1e-4);
      ASSERT_EQ(r.nodes.z.size(), 6u);
      // Node order must survive too: Surfer lists its rows from the bottom and ArcInfo from the
      // top, yet both have to come back in the order they were written from.
      for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(r.nodes.z[i], written.zest[i]) << i;
      // Surfer and ArcInfo grids carry one value per node, so the error and the pair count can be
      // compared for these two layouts alone.
      if (format == kGridNative || format == kGridGSLib) {
        ASSERT_EQ(r.nodes.error.size(), 6u);
        EXPECT_DOUBLE_EQ(r.nodes.error[4], 1.5);
        EXPECT_EQ(r.nodes.count, std::vector<long>(written.znpairs.begin(), written.znpairs.end()));
      }
      // Method, set title and axis titles are expected back from the native header, which states
      // them in words.
      if (format == kGridNative) {
        EXPECT_EQ(r.file.method, kRunKriging);
        EXPECT_EQ(h.pointKriging, 1);
        EXPECT_EQ(h.setTitle, "Test set");
        EXPECT_EQ(h.xTitle, "Easting");
        EXPECT_EQ(h.yTitle, "Northing");
        EXPECT_EQ(h.zTitle, "Depth");
        EXPECT_TRUE(h.errorAsSD);
        EXPECT_DOUBLE_EQ(h.errorMin, 0.2);
        EXPECT_DOUBLE_EQ(h.errorMax, 1.5);
      }
      if (format == kGridGSLib) {
        EXPECT_EQ(h.zTitle, "Z-Estimate");
        EXPECT_TRUE(h.errorAsSD);
        EXPECT_DOUBLE_EQ(h.fileValidN, 5);
        EXPECT_DOUBLE_EQ(h.errorMin, 0.2);
        // The upper band is estimate plus error: node 4 has 8 and 1.5, which gives 9.5.
        EXPECT_DOUBLE_EQ(h.zBandMax, 9.5);
      }
    }
  }
  // Neither detection nor the matching type may raise a question about a file the program wrote
  // itself.
  EXPECT_TRUE(services.messages.shown.empty());
}

// One row of three nodes, the middle one missing. The run type is distance weighting, which has no
// estimation error, so the whole error column holds the missing value and the pair counts are the
// second thing to compare.
TEST_F(GridFileTest, OneDimensionalAndDistanceWeightingFilesReadBack) {
  AnalysisState& s = State();
  s.krgSettings.twoD = false;
  s.krgSettings.ny = 1;
  s.krgRunType = kRunDistanceWeighting;
  NodeResults n;
  n.zest = {1.5, -99, 3.25};
  n.zestvar = {-99, -99, -99};
  n.znpairs = {2, 0, 7};
  for (int format : {static_cast<int>(kGridNative), 2, 3, 5}) {
    SCOPED_TRACE(format);
    const std::string path = Path("one" + std::to_string(format));
    // The grid is given as count, count, first X, X interval, first Y, Y interval; for a line of
    // data Y repeats the X start 1 and interval 2.
    ASSERT_TRUE(WriteGrid(format, path, n, {3, 1, 1, 2, 1, 2}));
    ReadResult r = Read(path, kGridDetect);
    ASSERT_TRUE(r.ok) << r.error;
    // A file with a single row has to come back as one-dimensional, in the layouts of other
    // programs as well.
    EXPECT_FALSE(r.header.twoD);
    EXPECT_EQ(r.header.nx, 3);
    EXPECT_EQ(r.header.ny, 1);
    EXPECT_EQ(r.nodes.z, (std::vector<double>{1.5, -99, 3.25}));
    if (format == kGridNative || format == kGridGSLib) {
      EXPECT_EQ(r.nodes.count, (std::vector<long>{2, 0, 7}));
    }
  }
}

// A known layout opened under the wrong type leads to a question, not to an error. Yes goes on
// with the layout found; No ends the read as a cancel.
TEST_F(GridFileTest, SurferFileOpenedAsNativeAsksAndYesReadsIt) {
  const std::string path = Path("s.grd");
  ASSERT_TRUE(WriteGrid(kGridSurfer, path, Nodes()));
  // The answer is queued beforehand because the question comes up inside the read.
  services.messages.Answer(MsgAnswer::Yes);
  ReadResult r = Read(path, kGridNative);
  ASSERT_TRUE(r.ok) << r.error;
  // The handle now names the layout found, no longer the native type that was asked for.
  EXPECT_EQ(r.file.fileType, kGridSurfer);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "File " + path +
                                                 " is not a Zequira file; it appears to be a GRD/Surfer file. Do you "
                                                 "want to try to open it as a Surfer file?");
  EXPECT_EQ(services.messages.shown[0].title, "Zequira File Alert");
  EXPECT_EQ(services.messages.shown[0].buttons, MsgButtons::YesNo);

  // The list of shown messages is not cleared here, so the expected 2 is the first question plus
  // this one.
  services.messages.Answer(MsgAnswer::No);
  EXPECT_FALSE(Read(path, kGridNative).ok);
  EXPECT_EQ(services.messages.shown.size(), 2u);  // no further message after No
  EXPECT_TRUE(State().cancelFlag);
}

// The same plain text is refused in different words depending on the type asked for: detection
// says that no layout fits, a named type says which layout the file is not.
TEST_F(GridFileTest, LayoutCheckTexts) {
  const std::string path = Path("plain.txt");
  WriteText(path, "just some text\r\n1 2 3\r\n");
  ReadResult r = Read(path, kGridDetect);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(services.messages.Saw(grid_messages::kNotRecognized, titles::FileAlert));
  r = Read(path, kGridArcInfo);
  EXPECT_EQ(r.error, "File " + path + " is not an ArcInfo ascii file.");
  r = Read(path, kGridGSLib);
  // Just the middle of the message is searched for, since the path stands before it and more text
  // follows.
  EXPECT_NE(r.error.find(" is not a Zequira file in GSLib format; to be readable by Zequira the first line"),
            std::string::npos);
  // 7 is no layout number, so the refusal concerns the type itself and not the content of the
  // file.
  r = Read(path, 7);
  EXPECT_EQ(r.error, "Map file input format not recognized");
}

// The native file of a system with decimal commas must give the same numbers as the one with
// points.
TEST_F(GridFileTest, NativeFileWithDecimalCommasReadsRight) {
  const std::string path = Path("comma.krg");
  std::string text = ReadAll(GoldenPath("golden_3x2.krg"));
  // This changes each point in the text, titles included: 4.75 becomes 4,75 and the title's v9.0
  // becomes v9,0, so finding the layout must not depend on the point either.
  std::replace(text.begin(), text.end(), '.', ',');
  WriteText(path, text);
  ReadResult r = Read(path, kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.file.fileType, kGridNative);
  EXPECT_DOUBLE_EQ(r.header.xInterval, 2);
  EXPECT_DOUBLE_EQ(r.header.zEstimateMin, 4.75);
  EXPECT_DOUBLE_EQ(r.header.zEstimateMean, 6.3);
  // Exactly the four decimals of the header. Recomputing from the nodes would give 1.17686, so
  // this shows that the value is taken from the file.
  EXPECT_DOUBLE_EQ(r.header.zEstimateSD, 1.1769);
  EXPECT_EQ(r.header.nx, 3);
  EXPECT_EQ(r.nodes.z, (std::vector<double>{5.5, 6, -99, 7.25, 8, 4.75}));
  EXPECT_DOUBLE_EQ(r.nodes.error[3], 0.2);
}

TEST_F(GridFileTest, ForeignHeadersReadByKeyword) {
  // ArcInfo keywords in another order and case, centre coordinates, no NODATA_VALUE.
  const std::string asc = Path("k.asc");
  // The first row is the top one, so the second row, at y = 3, comes first in the nodes: 3.5, 4,
  // 1, 2. "3,5" is one number with a decimal comma, not two values. Centre coordinates are the
  // first node as they stand; a corner would add half a cell, 0.25. The top row lies at 3 + 0.5 =
  // 3.5.
  WriteText(asc, "ncols 2\nCellSize 0.5\nnrows 2\nyllcenter 3\nxllcenter 1\n1 2\n3,5 4\n");
  ReadResult r = Read(asc, kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_DOUBLE_EQ(r.header.gridXMin, 1);
  EXPECT_DOUBLE_EQ(r.header.gridYMax, 3.5);
  // Without a NODATA_VALUE line the missing value falls back to -99.
  EXPECT_DOUBLE_EQ(r.header.missingValue, -99);
  EXPECT_EQ(r.nodes.z, (std::vector<double>{3.5, 4, 1, 2}));
  // Surfer with blanks as separators, a "DSSA" signature and Surfer blanks.
  const std::string grd = Path("b.grd");
  // Surfer rows start at the bottom, so the nodes keep the order of the file. Its blank value,
  // with a small or a capital E, is turned into -99 and counted as missing: two of the four nodes.
  WriteText(grd, "DSSA\n2 2\n0 1\n0 1\n1 9\n1 1.70141e+38\n9 1.70141E38\n");
  r = Read(grd, kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_DOUBLE_EQ(r.header.validN, 2);
  EXPECT_DOUBLE_EQ(r.header.missingN, 2);
  EXPECT_EQ(r.nodes.z, (std::vector<double>{1, -99, 9, -99}));
}

// Each text breaks one rule of its layout, and the layout must still be recognised so that the
// refusal comes in that layout's own words.
TEST_F(GridFileTest, TruncatedAndInconsistentFilesAreRefused) {
  const std::string native = ReadAll(GoldenPath("golden_3x2.krg"));
  const std::string surfer = ReadAll(GoldenPath("golden_3x2.grd"));
  const std::string arc = ReadAll(GoldenPath("golden_3x2.asc"));
  const std::string gslib = ReadAll(GoldenPath("golden_3x2.out"));
  // Keeps the first `keep` characters, as a write that stopped halfway would leave them.
  auto cut = [](const std::string& t, std::size_t keep) { return t.substr(0, keep); };
  // Besides cut files the cases cover too many values as well as too few, a Surfer grid of one
  // column, and counts of 2000000000 x 2000000000 nodes with two values behind them, which must be
  // refused without trying to hold 4E18 nodes. "all missing" is well formed but has no value to
  // take statistics from.
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"native header cut", cut(native, 300), grid_messages::kNativeFormat},
      {"native rows cut", cut(native, native.size() - 20), grid_messages::kNativeFormat},
      {"native row not a number", native.substr(0, native.size() - 3) + "x\r\n", grid_messages::kNativeFormat},
      {"native without method", "Zequira v9.0\r\n", grid_messages::kFileFormatError},
      {"surfer values missing", cut(surfer, surfer.size() - 8), grid_messages::kSurferFormat},
      {"surfer too many values", surfer + "1\r\n", grid_messages::kSurferFormat},
      {"surfer header cut", "DSAA\r\n3 2\r\n1 5\r\n", grid_messages::kSurferFormat},
      {"surfer one column", "DSAA\r\n1 2\r\n1 1\r\n0 1\r\n0 1\r\n1\r\n2\r\n", grid_messages::kSurferFormat},
      {"surfer huge counts", "DSAA\r\n2000000000 2000000000\r\n0 1\r\n0 1\r\n0 1\r\n1 2\r\n", grid_messages::kSurferFormat},
      {"arcinfo rows cut", cut(arc, arc.size() - 8), grid_messages::kArcInfoFormat},
      {"arcinfo no cellsize", "NCOLS 2\r\nNROWS 1\r\nXLLCORNER 0\r\nYLLCORNER 0\r\n1 2\r\n", grid_messages::kArcInfoFormat},
      {"arcinfo unknown key", "NCOLS 2\r\nNROWS 1\r\nFOO 3\r\n", grid_messages::kArcInfoFormat},
      {"gslib records cut", cut(gslib, gslib.size() - 10), grid_messages::kGSLibFormat},
      {"gslib no count", "x GSLib format: nx=2; xmin=0; xsiz=1; ny=1\r\n", grid_messages::kGSLibFormat},
      {"all missing", "DSAA\r\n2 1\r\n0 1\r\n0 0\r\n0 0\r\n-99 -99\r\n", grid_messages::kNoValidValues},
      {"empty", "", grid_messages::kReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name has no extension, so the layout can come from the content alone.
    const std::string path = Path("bad");
    WriteText(path, c.text);
    // Cleared so that a message of an earlier case cannot satisfy the check below.
    services.messages.shown.clear();
    ReadResult r = Read(path, kGridDetect);
    EXPECT_FALSE(r.ok);
    // The reason is both returned to the caller and shown to the user, in the same words.
    EXPECT_EQ(r.error, c.message);
    EXPECT_TRUE(services.messages.Saw(c.message, titles::FileAlert));
  }
}

// The DOS file is read after the user agrees to one question. Its header is then rebuilt from the
// records, including an interval worked out from neighbouring points.
TEST_F(GridFileTest, LegacyDosFileIsReadAfterOneQuestion) {
  // A copy taken before the read, compared at the end: the results belong in the caller's header
  // and not in the live settings.
  InterpolationSettings live = State().krgSettings;
  services.messages.Answer(MsgAnswer::OK);
  ReadResult r = Read(GoldenPath("legacy_dos.int"), kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, grid_messages::kLegacyQuestion);
  EXPECT_EQ(r.file.fileType, kGridLegacyDos);
  const InterpolationSettings& h = r.header;
  EXPECT_EQ(h.setTitle, "Walker test set");
  EXPECT_TRUE(h.twoD);
  EXPECT_EQ(h.xTitle, "Easting");
  EXPECT_EQ(h.yTitle, "Northing");
  EXPECT_EQ(h.zTitle, "Depth");
  EXPECT_EQ(h.errorTitle, "Estimation SD");
  // The nodes are listed points, not a regular grid, which is why a node's own coordinate is
  // checked below beside the values.
  EXPECT_EQ(h.runMode, kModeSpecifiedPoints);
  EXPECT_DOUBLE_EQ(h.yInterval, 2);  // the pair (2, 12) -> (2, 14); (1, 12) -> (2, 10) falls back
  EXPECT_DOUBLE_EQ(h.gridXMin, 1);
  EXPECT_DOUBLE_EQ(h.gridXMax, 3);
  EXPECT_DOUBLE_EQ(h.gridYMin, 10);
  EXPECT_DOUBLE_EQ(h.gridYMax, 14);
  // Six records, of which the first holds -99; minimum and maximum come from the other five.
  EXPECT_DOUBLE_EQ(h.validN, 5);
  EXPECT_DOUBLE_EQ(h.missingN, 1);
  EXPECT_DOUBLE_EQ(h.zEstimateMin, 4.5);
  EXPECT_DOUBLE_EQ(h.zEstimateMax, 8);
  EXPECT_DOUBLE_EQ(h.errorMin, 0.2);
  EXPECT_DOUBLE_EQ(h.errorMax, 1);
  EXPECT_DOUBLE_EQ(h.zBandMin, 4.2);
  EXPECT_DOUBLE_EQ(h.zBandMax, 8.2);
  EXPECT_EQ(r.nodes.z, (std::vector<double>{-99, 5.5, 6, 7, 8, 4.5}));
  EXPECT_EQ(r.nodes.y[5], 10);
  // The interpolation window's settings are not touched.
  EXPECT_EQ(State().krgSettings, live);
}

// Damage behind a good first line: the question is asked and accepted, and the refusal follows
// while the rest is read. A single record is refused even though it is complete in itself.
TEST_F(GridFileTest, LegacyRefusals) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"bad dimension", "Zequira   x v1.2\r\n3 a b\r\n1 2 3 4 5\r\n"},
      {"all missing", "Zequira   x v1.2\r\n2\r\n1 2 -99 -99 0\r\n1 3 -99 -99 0\r\n"},
      {"no record after the first", "Zequira   x v1.2\r\n2\r\n1 2 3 4 5\r\n"},
      {"not a number", "Zequira   x v1.2\r\n1\r\n1 2 3 4\r\n2 q 3 4\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("old.int");
    WriteText(path, c.text);
    services.messages.shown.clear();
    // One OK per case, for the question that comes before the records are read; without it the
    // case would not reach the damaged part.
    services.messages.Answer(MsgAnswer::OK);
    EXPECT_FALSE(Read(path, kGridDetect).ok);
    EXPECT_TRUE(services.messages.Saw("File format error.", titles::FileAlert));
  }
  // Cancel to the question ends the read without a further message.
  services.messages.shown.clear();
  services.messages.Answer(MsgAnswer::Cancel);
  EXPECT_FALSE(Read(GoldenPath("legacy_dos.int"), kGridDetect).ok);
  // One message is the question itself; a second would mean that the cancel was reported as an
  // error.
  EXPECT_EQ(services.messages.shown.size(), 1u);
}

// The words of the title decide the method first; a title without them leaves it to the file
// extension, in capitals or not. "CoKriging" contains "Kriging", so the longer word must not be
// taken for the shorter one.
TEST_F(GridFileTest, MethodFromTheTitleOrTheFileExtension) {
  std::string text = ReadAll(GoldenPath("golden_3x2.krg"));
  // Must equal the start of the golden file exactly, because its length decides where the text is
  // cut below.
  const std::string title = "Zequira Output: Punctual Kriging Interpolation File v9.0";
  const struct {
    const char* title;
    const char* name;
    int method;
    int pointKriging;
  } cases[] = {{"Zequira Output: Block CoKriging Interpolation File v9.0", "a.krg", kRunCokriging, 0},
               {"Zequira Output: Block Kriging Interpolation File v9.0", "a.krg", kRunKriging, 0},
               {"Zequira grid v9.0", "a.blk", kRunKriging, 0},
               {"Zequira grid v9.0", "a.PUN", kRunKriging, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Swaps the title and keeps the rest, beginning with the line end after the old title.
    WriteText(Path(c.name), c.title + text.substr(title.size()));
    ReadResult r = Read(Path(c.name), kGridNative);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.method, c.method);
    EXPECT_EQ(r.header.pointKriging, c.pointKriging);
  }
  // A distance-weighting file without a method word is known by ".idw": no error column.
  State().krgRunType = kRunDistanceWeighting;
  ASSERT_TRUE(WriteGrid(kGridNative, Path("w.idw"), Nodes()));
  text = ReadAll(Path("w.idw"));
  // Cutting at the first line end keeps that line end, so the new title still stands on a line of
  // its own.
  WriteText(Path("w.idw"), "Zequira grid v9.0" + text.substr(text.find("\r\n")));
  ReadResult r = Read(Path("w.idw"), kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.file.method, kRunDistanceWeighting);
  // If the method were taken for kriging, the reader would look for an error column that this file
  // lacks, and the counts would be read from the wrong place.
  EXPECT_TRUE(r.nodes.error.empty());
  EXPECT_EQ(r.nodes.count[5], 2);
}

// A version 2.1 header has no line for the missing value, so -99 is assumed, and its band is read
// from the "Z +/-Zsd" line.
TEST_F(GridFileTest, OldNativeVersionsUseMinusNinetyNineAndTheirBandColumns) {
  const std::string path = Path("old.krg");
  WriteText(path,
            "Zequira Output: Punctual Kriging Interpolation File v2.1\r\n"
            "Set: Old\r\n"
            "Dimensions: 1; Interval source: Grid\r\n"
            "Interpolation interval (x): 1.0\r\n"
            "X-coor: x\r\n"
            "   range: 0.0 - 1.0\r\n"
            "Z-est:  z\r\n"
            "   range: 1.0 - 2.0\r\n"
            "Z-sd:   sd\r\n"
            "   range: 0.1 - 0.2\r\n"
            "Z +/-Zsd: 0.9 - 2.2\r\n"
            "Mean Z-estimate (sd): 1.5 (0.5)\r\n"
            "Valid N: 2; Missing N: 0\r\n"
            "X\tZ\tSD\tn\r\n"
            "0.0\t1.0\t0.1\t3\r\n"
            "1.0\t2.0\t0.2\t4\r\n");
  ReadResult r = Read(path, kGridNative);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_DOUBLE_EQ(r.header.missingValue, -99);
  // The stated band agrees with the rows: 1.0 - 0.1 = 0.9 and 2.0 + 0.2 = 2.2.
  EXPECT_DOUBLE_EQ(r.header.zBandMin, 0.9);
  EXPECT_DOUBLE_EQ(r.header.zBandMax, 2.2);
  // The header gives no count; the range 0 to 1 at interval 1 makes two nodes.
  EXPECT_EQ(r.header.nx, 2);
  EXPECT_EQ(r.nodes.z, (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// Every prefix of each layout and a hundred damaged copies are either read or refused
// with a message; none throws or reads past its text.
TEST_F(GridFileTest, CutAndDamagedFilesAreReadOrRefusedNeverCrash) {
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  const char* names[] = {"golden_3x2.krg", "golden_3x2.grd", "golden_3x2.asc", "golden_3x2.out", "legacy_dos.int"};
  // Digits, separators, signs and letters of the layouts' keywords, so that an edit tends to give
  // a wrong number or header word and not just a strange character.
  const char noise[] = "0123456789.,-+eE \t\r\n:;()vZDSANCOLGnxy=";
  const std::string path = Path("damaged");
  auto attempt = [&](const std::string& text) {
    std::filesystem::remove(path);
    WriteText(path, text);
    // Replaces whatever answers the last attempt left over. Four are queued because a damaged file
    // may raise a question, and how many is not known beforehand.
    services.messages.answers.assign(4, MsgAnswer::OK);
    ReadResult r;
    EXPECT_NO_THROW(r = Read(path, kGridDetect));
    // A refusal without a message would leave the user with no reason, so silence counts as a
    // failure here.
    if (!r.ok) {
      EXPECT_FALSE(services.messages.shown.empty());
    }
    services.messages.shown.clear();
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string good = ReadAll(GoldenPath(name));
    // Starts with the empty text and stops one character short of the whole file.
    for (std::size_t n = 0; n < good.size(); ++n) attempt(good.substr(0, n));
    for (int k = 0; k < 100; ++k) {
      std::string bad = good;
      // One to four edits, which may fall on the same place or put back the character that was
      // there.
      const int edits = 1 + static_cast<int>(rng() % 4);
      // The - 1 leaves out the zero that ends the string literal.
      for (int e = 0; e < edits; ++e) bad[rng() % bad.size()] = noise[rng() % (sizeof(noise) - 1)];
      attempt(bad);
    }
  }
}

// The same file is read twice, first with a cancel and then without, to show that the cancel
// leaves nothing behind that would spoil the next read.
TEST_F(GridFileTest, ALargeReadShowsProgressAndStopsOnCancel) {
  // A Surfer grid of 1000 x 600 nodes (about 5 MB): the progress window shows from the start.
  const std::string path = Path("large.grd");
  {
    // The inner block closes the stream, so the whole text is on disk before the read starts.
    std::ofstream out(path, std::ios::binary);
    out << "DSAA\n1000 600\n0 999\n0 599\n0 1\n";
    for (int iy = 0; iy < 600; ++iy) {
      // Eight characters per node: 600000 nodes make 4.8 million bytes.
      for (int ix = 0; ix < 1000; ++ix) out << "0.12345\t";
      out << "\n";
    }
  }
  // 0 lets the progress double cancel at once; the -1 further down turns that off.
  services.progress.cancelAfter = 0;
  ReadResult r = Read(path, kGridDetect);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(State().cancelFlag);
  // An empty error beside the set cancel flag is how a caller tells a cancel from a refused file.
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(services.messages.shown.empty());  // a cancel is not an error
  EXPECT_GE(services.progress.begins, 1);
  // Each window opened is also closed, on the cancelled path too.
  EXPECT_EQ(services.progress.begins, services.progress.ends);
  // The file's text is let go after a cancel and does not stay in the handle.
  EXPECT_TRUE(r.file.text.empty());

  // Without a cancel the same read goes through, with the window opened and closed.
  services.progress.cancelAfter = -1;
  // The count of checks and the cancel flag both stay as the first read left them, so they are
  // reset by hand.
  services.progress.cancelChecks = 0;
  State().cancelFlag = false;
  r = Read(path, kGridDetect);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nodes.z.size(), 600000u);
  EXPECT_DOUBLE_EQ(r.header.validN, 600000);
  EXPECT_EQ(services.progress.begins, services.progress.ends);
}

}  // namespace
}  // namespace zq::test
