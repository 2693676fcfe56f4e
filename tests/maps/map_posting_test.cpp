// The posting overlay: the file name beside the map input, what a run writes reads back,
// decimal commas, 1-D records, bad files and the question for another file.
#include <gtest/gtest.h>

#include <filesystem>

#include "interpolation/posting_file.h"
#include "maps/map_fixture.h"
#include "maps/map_posting.h"

namespace zq::test {
namespace {

using Posting = MapTest;

// The posting path is worked out from mapInputFile on each load, so the test only changes that
// field and loads again. Passing false keeps the load quiet, whether the file is found or missing.
TEST_F(Posting, TheFileBesideTheInputIsReadSilently) {
  WriteText(Path("run1.pos"), "Zequira Posting File v7.0\r\nSet name: T\r\n2d: X\tY\tZ\r\n1\t2\t3\r\n4\t5\t6\r\n");
  // All three names lead to run1.pos: a three-letter ending is replaced, and a name without one
  // gets .pos added.
  for (const char* input : {"run1.asc", "run1.krg", "run1"}) {
    SCOPED_TRACE(input);
    State().mapInputFile = Path(input);
    LoadPostingFile(false);
    EXPECT_EQ(State().mapPostingFile, Path("run1.pos"));
    // Stops here on a wrong count, because the lines below index the second point.
    ASSERT_EQ(State().mapPostingCount, 2);
    EXPECT_EQ(State().mapPostingX[1], 4);
    EXPECT_EQ(State().mapPostingY[1], 5);
  }
  // A two-letter ending is kept and .pos goes after it. No such file exists, so the two points
  // left from run1 must be gone as well.
  State().mapInputFile = Path("run.ab");
  LoadPostingFile(false);
  EXPECT_EQ(State().mapPostingFile, Path("run.ab.pos"));
  EXPECT_EQ(State().mapPostingCount, 0);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(services.status.current, "");
}

TEST_F(Posting, RecordsWithDecimalCommasAndOneDimensionalRecords) {
  // The capitals in the first line check that its case does not matter. Tabs separate the fields,
  // so the comma in "12,5" can only be a decimal mark, giving 12.5.
  WriteText(Path("c.pos"), "ZEQUIRA POSTING FILE v7.0\r\nSet name: T\r\n2d: X\tY\tZ\r\n12,5\t3,25\t7,0\r\n");
  State().mapInputFile = Path("c.krg");
  LoadPostingFile(false);
  ASSERT_EQ(State().mapPostingCount, 1);
  EXPECT_DOUBLE_EQ(State().mapPostingX[0], 12.5);
  EXPECT_DOUBLE_EQ(State().mapPostingY[0], 3.25);

  // Overwrites the same file, so the input name set above still leads to it. A 1d record has two
  // fields, and its Z (4.5) lands in mapPostingY.
  WriteText(Path("c.pos"), "Zequira Posting File v7.0\r\nSet name: T\r\n1d: X\tZ\r\n100.0\t4.5\r\n");
  LoadPostingFile(false);
  ASSERT_EQ(State().mapPostingCount, 1);
  EXPECT_DOUBLE_EQ(State().mapPostingX[0], 100.0);
  EXPECT_DOUBLE_EQ(State().mapPostingY[0], 4.5);
}

TEST_F(Posting, WhatARunWritesReadsBack) {
  AnalysisState& s = State();
  // 1234.5 is large enough for the grouping in fmtX to matter, and both values fit in two
  // decimals, so they can be compared exactly after the round trip.
  s.dataX = {1234.5, 2.25};
  s.dataY = {10, 20.5};
  s.dataZTransformed = {3, 4};
  s.statsZTransformed.count = 2;
  s.krgSettings.twoD = true;
  s.preferences.fmtX = "#,##0.00";  // grouping would read back as a decimal comma
  s.runZFormat = "#,##0.0";
  ASSERT_TRUE(WritePostingFile(Path("w.pos")));
  PostingPoints p;
  ASSERT_EQ(ReadPostingFile(Path("w.pos"), p), PostingRead::Ok);
  ASSERT_EQ(p.x.size(), 2u);
  EXPECT_DOUBLE_EQ(p.x[0], 1234.5);
  EXPECT_DOUBLE_EQ(p.y[1], 20.5);
}

TEST_F(Posting, BadFilesGiveNoPointsAndAskWhenWarned) {
  struct Case {
    const char* text;
    const char* why;
  };
  // A single bad record rejects the whole file: in "record cut short" the good 1 2 3 before it is
  // dropped too. The last case holds two complete records on one line, which is also refused.
  for (const Case c : {Case{"Zequira Posting File v7.0\r\nSet name: T\r\n2d: X\tY\tZ\r\n", "header only"},
                       Case{"Grid File\r\nSet\r\n2d\r\n1 2 3\r\n", "line 1"},
                       Case{"Zequira Posting File\r\nSet\r\n3d: X\r\n1 2 3\r\n", "line 3"},
                       Case{"Zequira Posting File\r\nSet\r\n2d\r\n1 2 3\r\n4 5\r\n", "record cut short"},
                       Case{"Zequira Posting File\r\nSet\r\n2d\r\n1 2 x\r\n", "not a number"},
                       Case{"Zequira Posting File\r\nSet\r\n2d\r\n1 2 3 4 5 6\r\n", "more records than lines"}}) {
    SCOPED_TRACE(c.why);
    WriteText(Path("b.pos"), c.text);
    AnalysisState& s = State();
    s.mapInputFile = Path("b.krg");
    // A leftover point shows that a failed load empties the arrays instead of leaving the previous
    // overlay.
    s.mapPostingX = {9};
    LoadPostingFile(false);
    EXPECT_EQ(s.mapPostingCount, 0);
    EXPECT_TRUE(s.mapPostingX.empty());
    EXPECT_TRUE(services.messages.shown.empty());

    // The answer must be queued before the load, which asks its question during the call.
    services.messages.Answer(MsgAnswer::No);
    LoadPostingFile(true);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, map_messages::PostingFileError(Path("b.pos")));
    EXPECT_EQ(services.messages.shown[0].title, titles::Alert);
    // The next case expects an empty message list after its quiet load.
    services.messages.shown.clear();
  }
}

TEST_F(Posting, AMissingFileAsksForAnotherThatIsThenRead) {
  AnalysisState& s = State();
  s.mapInputFile = Path("run2.krg");
  WriteText(Path("other.txt"), "Zequira Posting File v7.0\r\nSet name: T\r\n2d: X\tY\tZ\r\n1 2 3\r\n");
  services.messages.Answer(MsgAnswer::Yes);
  // The chosen file needs no .pos ending, and its record is separated by spaces instead of tabs.
  services.dialogs.Choose(Path("other.txt"));
  LoadPostingFile(true);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            " Warning: Posting file " + Path("run2.pos") + " not found; do you want to specify a different file name?");
  EXPECT_EQ(services.dialogs.requests.at(0).filter, map_messages::kPostingFilter);
  EXPECT_EQ(s.mapPostingCount, 1);
  EXPECT_EQ(s.mapPostingFile, Path("other.txt"));

  // Yes, then Cancel in the dialog: nothing more is asked.
  services.messages.shown.clear();
  services.messages.Answer(MsgAnswer::Yes);
  services.dialogs.Choose("");
  LoadPostingFile(true);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  // The point read from other.txt does not survive the cancelled load.
  EXPECT_EQ(s.mapPostingCount, 0);
  EXPECT_EQ(s.mapPostingFile, Path("run2.pos"));  // derived afresh
}

}  // namespace
}  // namespace zq::test
