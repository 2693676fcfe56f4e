// The rules of the graph settings editor without its dialog: the list codes, the leave rules
// of the numeric boxes, the spin stops, the axis formats OK builds, the graph-editor loop
// and the background colour replacement in the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_types.h"
#include "core/analysis_state.h"
#include "graph_settings/graph_background.h"
#include "graph_settings/graph_edit.h"
#include "graph_settings/graph_editor_rules.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// Each listed item is looked up by name, and its position is converted to a code and back, so a
// reordered item array or a changed code table fails here. Codes need not follow the list order:
// in the Border list "Etched Out" stores 6 while "Etched In" stores 5.
TEST(GraphEditorLists, ItemsStoreTheirCodes) {
  struct Case {
    GraphList list;
    const char* item;
    int code;
  };
  const Case cases[] = {
      {GraphList::Border, "None", 0},          {GraphList::Border, "3D Out", 1},
      {GraphList::Border, "3D In", 2},         {GraphList::Border, "Etched Out", 6},
      {GraphList::Border, "Etched In", 5},     {GraphList::Border, "Shadow", 3},
      {GraphList::Border, "Plain", 4},         {GraphList::Border, "Frame In", 7},
      {GraphList::Border, "Frame Out", 8},     {GraphList::Border, "Beveled", 9},
      {GraphList::LinePattern, "None", 1},     {GraphList::LinePattern, "Solid", 2},
      {GraphList::LinePattern, "Long dash", 3}, {GraphList::LinePattern, "Dotted", 4},
      {GraphList::LinePattern, "Dash Dot", 7}, {GraphList::FillPattern, "None", 1},
      {GraphList::FillPattern, "Fill 50%", 4}, {GraphList::FillPattern, "Vertical", 17},
      {GraphList::SymbolShape, "None", 1},     {GraphList::SymbolShape, "Open circle", 10},
      {GraphList::SymbolShape, "Vertical line (|)", 7}, {GraphList::SymbolShape, "Open invert triangle", 16},
  };
  auto items = [](GraphList l) -> std::vector<std::string> {
    switch (l) {
      case GraphList::Border: return {kBorderItems.begin(), kBorderItems.end()};
      case GraphList::LinePattern: return {kLinePatternItems.begin(), kLinePatternItems.end()};
      case GraphList::FillPattern: return {kFillPatternItems.begin(), kFillPatternItems.end()};
      case GraphList::SymbolShape: return {kSymbolShapeItems.begin(), kSymbolShapeItems.end()};
    }
    // Reached only for a list the switch does not handle. The empty result gives position 0 in a
    // list of size 0, so the ASSERT_LT below stops the test.
    return {};
  };
  for (const Case& c : cases) {
    const auto list = items(c.list);
    // An item that is not found yields the list's size as its position, which the next assertion
    // rejects before it is used as an index.
    const int position = static_cast<int>(std::find(list.begin(), list.end(), c.item) - list.begin());
    ASSERT_LT(position, static_cast<int>(list.size())) << c.item;
    EXPECT_EQ(ListCode(c.list, position), c.code) << c.item;
    EXPECT_EQ(ListPosition(c.list, c.code), position) << c.item;
  }
  // No selection stores nothing (a symbol or fill list then stores 0); codes without an
  // item select nothing.
  EXPECT_FALSE(ListCode(GraphList::SymbolShape, -1));
  // The ten border items take positions 0 to 9, so 10 is the first position past the end.
  EXPECT_FALSE(ListCode(GraphList::Border, 10));
  // These codes are gaps in or around the line pattern codes 1, 2, 3, 4 and 7. They must give -1,
  // not the nearest item.
  for (int code : {5, 6, 0, 8}) EXPECT_EQ(ListPosition(GraphList::LinePattern, code), -1) << code;
  EXPECT_EQ(ListPosition(GraphList::Border, 10), -1);
  EXPECT_EQ(ListPosition(GraphList::SymbolShape, 0), -1);
}

// A box's text is read as a number, rounded to a whole number and then held within its limits. An
// empty optional means that the rule supplies no number, as for "abc".
TEST(GraphEditorEntries, WholeBoxesComeBackWithinTheirLimits) {
  struct Case {
    const char* text;
    const WholeBoxLimits* limits;
    std::optional<long> shown;
  };
  // Halves round to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. A negative entry need
  // not fall to the lower limit: border width accepts 0 but turns -3 into 1, and decimals accepts
  // 0 but turns -1 into 2. Empty text gives 1 for the contour count but no value for the symbol
  // size. "1,000" is read as 1000 and capped at 999, whereas " 6,5 " and 5000000000 give no value
  // at all.
  const Case cases[] = {
      {"25", &kBorderWidthLimits, 20},   {"-3", &kBorderWidthLimits, 1},   {"0", &kBorderWidthLimits, 0},
      {"2.5", &kBorderWidthLimits, 2},   {"3.5", &kBorderWidthLimits, 4},  {"abc", &kBorderWidthLimits, std::nullopt},
      {"0", &kLineWidthLimits, 1},       {"1", &kBarCountLimits, 2},       {"1000", &kBarCountLimits, 999},
      {"999", &kBarCountLimits, 999},    {"3", &kSymbolSizeLimits, 4},     {"30", &kSymbolSizeLimits, 24},
      {"7.6", &kSymbolSizeLimits, 8},    {"1e1", &kSymbolSizeLimits, 10},  {"12", &kDecimalsLimits, 9},
      {"-1", &kDecimalsLimits, 2},       {"0.4", &kDecimalsLimits, 0},     {"1", &kMajorTickLimits, 2},
      {"150", &kMajorTickLimits, 99},    {"-5", &kMinorTickLimits, 0},     {"", &kContourCountLimits, 1},
      {"20", &kContourCountLimits, 15},  {"0", &kContourCountLimits, 1},   {"", &kSymbolSizeLimits, std::nullopt},
      {"5000000000", &kBarCountLimits, std::nullopt}, {" 6,5 ", &kSymbolSizeLimits, std::nullopt},
      {"1,000", &kBarCountLimits, 999},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyWholeLimits(c.text, *c.limits), c.shown) << c.text;

  // The weave box is held to 0 to 99 but, unlike the whole-number boxes, keeps its fraction: "5.5"
  // stays as typed. Empty text becomes "0", while text that is no number gives no result.
  EXPECT_EQ(WeaveBoxText(""), "0");
  EXPECT_EQ(WeaveBoxText("-4"), "0");
  EXPECT_EQ(WeaveBoxText("150"), "99");
  EXPECT_EQ(WeaveBoxText("5.5"), "5.5");
  EXPECT_FALSE(WeaveBoxText("x"));
  // The sign is dropped and the size kept, so -0.75 becomes 0.75 and is not raised to 0.
  EXPECT_EQ(HeightWidthBoxText("-0.75"), "0.75");
  EXPECT_EQ(HeightWidthBoxText("0"), "0");
  EXPECT_FALSE(HeightWidthBoxText("tall"));
}

TEST(GraphEditorEntries, RangeBoxesKeepTheirOrderAndTheData) {
  // With the format "#0.00", a maximum typed below the minimum of 10 becomes 10.00.
  EXPECT_EQ(RangeBoxText("5", "10", false, "#0.00"), "10.00");
  EXPECT_EQ(RangeBoxText("12.3", "10", false, "#0.00"), "12.30");
  EXPECT_EQ(RangeBoxText("12", "10", true, "#0.00"), "10.00");
  EXPECT_EQ(RangeBoxText("10", "10", true, "#0.0"), "10.0");
  EXPECT_FALSE(RangeBoxText("ten", "10", true, "#0.00"));
  // A partner that is no number leaves the box alone.
  EXPECT_EQ(RangeBoxText("4", "", true, "#0"), "4");
  // A 3-D Z axis covers the data 3 to 17: a maximum of 12 becomes 17, a minimum of 5 becomes
  // 3; 20 and 1 stay.
  EXPECT_EQ(RangeBoxText("12", "3", false, "#0.0", 17.0), "17.0");
  // The bound works in the direction of the box: a minimum may lie below the data but not above
  // it, so 5 is pulled down to 3 while 1 in the last check is kept.
  EXPECT_EQ(RangeBoxText("5", "17", true, "#0.0", 3.0), "3.0");
  EXPECT_EQ(RangeBoxText("20", "3", false, "#0.0", 17.0), "20.0");
  EXPECT_EQ(RangeBoxText("1", "17", true, "#0.0", 3.0), "1.0");
}

// A step is refused only at or beyond the stop in its own direction, and the result is not pulled
// into the range. With limits 4 to 24, a typed 30 steps down to 29 and a typed 1 steps up to 2. An
// empty optional means no step.
TEST(GraphEditorSpins, ArrowsStepTowardsTheirOwnStopOnly) {
  struct Case {
    const char* text;
    long lower, upper;
    bool up;
    std::optional<long> result;
  };
  const Case cases[] = {
      // symbol size 4..24
      {"24", 4, 24, true, std::nullopt}, {"4", 4, 24, false, std::nullopt}, {"30", 4, 24, false, 29},
      {"1", 4, 24, true, 2},
      // bars 2..999, decimals 0..9, ticks 2..99 / 0..99, contours 1..15, weave 0..99
      {"2", 2, 999, false, std::nullopt}, {"999", 2, 999, true, std::nullopt}, {"9", 0, 9, true, std::nullopt},
      {"0", 0, 9, false, std::nullopt}, {"2", 2, 99, false, std::nullopt}, {"99", 0, 99, true, std::nullopt},
      {"15", 1, 15, true, std::nullopt}, {"12", 1, 15, false, 11}, {"0", 0, 99, false, std::nullopt},
      // seven and a half reads as 8
      {"7.5", 0, 99, true, 9}, {"7.5", 0, 99, false, 7},
      // nothing to read
      {"", 0, 99, true, std::nullopt}, {"abc", 0, 99, false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SpinStep(c.text, c.lower, c.upper, c.up), c.result) << c.text << " " << c.up;
}

// The third exponent digit appears from a maximum of 1e100 upwards. The comparison uses the signed
// value, so -1e200 keeps two digits, and without the exponential switch the maximum has no effect,
// as 1e300 with two decimals shows.
TEST(GraphEditorFormats, ExponentialFormatFollowsTheUserMaximum) {
  EXPECT_EQ(AxisNumberFormat(3, true, 1e100), "#0.000E+000");
  EXPECT_EQ(AxisNumberFormat(3, true, 9.9e99), "#0.000E+00");
  EXPECT_EQ(AxisNumberFormat(3, true, -1e200), "#0.000E+00");
  EXPECT_EQ(AxisNumberFormat(0, false, 5), "#0");
  EXPECT_EQ(AxisNumberFormat(2, false, 1e300), "#0.00");
}

// Words are matched without regard to case and inside longer words, so " Underlined" sets
// underline. The shortened "Strikethru" does not count as strikeout.
TEST(GraphEditorFormats, FontStyleWordsSetTheFourSwitches) {
  struct Case {
    const char* words;
    bool bold, italic, underline, strikeout;
  };
  const Case cases[] = {
      {"Bold Italic", true, true, false, false},   {" Underlined", false, false, true, false},
      {"BOLD STRIKETHROUGH", true, false, false, true}, {"Regular", false, false, false, false},
      {"", false, false, false, false},            {"Strikethru", false, false, false, false},
  };
  for (const Case& c : cases) {
    chart::Font f;
    // All four switches start on, so the test also proves that ApplyFontStyle clears those its
    // words do not name.
    f.bold = f.italic = f.underline = f.strikeout = true;
    chart::ApplyFontStyle(f, c.words);
    EXPECT_EQ(f.bold, c.bold) << c.words;
    EXPECT_EQ(f.italic, c.italic) << c.words;
    EXPECT_EQ(f.underline, c.underline) << c.words;
    EXPECT_EQ(f.strikeout, c.strikeout) << c.words;
  }
}

// The error block is chosen only for a 3-D chart that shows the error and is not postings only.
// The steps change the same two records in turn, so each check builds on the settings left by the
// one before.
TEST(GraphEditorFormats, ZBoxesEditTheBlockOfWhatTheMapShows) {
  GraphDetails d;
  ContourDetails c;
  d.chartKind = kChart3D;
  c.showZ = true;
  EXPECT_FALSE(ZBoxesEditErrorBlock(d, c));
  c.showZ = false;
  c.showError = true;
  EXPECT_TRUE(ZBoxesEditErrorBlock(d, c));
  c.postingOnly = true;
  EXPECT_FALSE(ZBoxesEditErrorBlock(d, c));
  d.chartKind = kChartXY;  // the transect
  c.postingOnly = false;
  EXPECT_FALSE(ZBoxesEditErrorBlock(d, c));
}

// The loop, with an editor that plays the user's part.
class GraphEditLoopTest : public test::ServicesTest {
 protected:
  GraphDetails details;
  ChartStyle style;
  ContourDetails contours;
  int redraws = 0;

  void SetUp() override {
    details.titleText = "Before";
    style.graphBorderWidth = 1;
    contours.bandCount = 10;
  }
  // Runs the edit loop with one scripted function per opening of the editor. Each function edits
  // the working records in State() and returns the way the user closed the dialog.
  GraphEditEnd Run(std::vector<std::function<GraphEditEnd()>> passes, GraphEditRecords records) {
    size_t pass = 0;
    return RunGraphEdit(
        records,
        [&]() {
          // An opening beyond the script is reported as a failure, and the Cancel returned next
          // ends the loop instead of reading past the vector. EXPECT is needed here because the
          // ASSERT macros cannot be used in a function that returns a value.
          EXPECT_LT(pass, passes.size());
          return pass < passes.size() ? passes[pass++]() : GraphEditEnd::Cancel;
        },
        [&] { ++redraws; });
  }
};

// Three openings give two redraws: the first and third report a change, the second does not. The
// titles recorded at each opening show that the working record starts from the caller's record and
// later carries the applied text.
TEST_F(GraphEditLoopTest, OkAndApplyNowKeepTheEditsAndRedrawWhenChanged) {
  auto& s = State();
  std::vector<std::string> seen;
  const GraphEditEnd end = Run(
      {[&] {
         seen.push_back(s.graphCurrentDetails.titleText);
         s.graphCurrentDetails.titleText = "Applied";
         s.graphChanged = true;
         s.graphApplyAgain = true;
         return GraphEditEnd::ApplyNow;
       },
       [&] {
         // Opened again on the applied records; nothing changed this time.
         seen.push_back(s.graphCurrentDetails.titleText);
         s.graphChanged = false;
         s.graphApplyAgain = true;
         return GraphEditEnd::ApplyNow;
       },
       [&] {
         seen.push_back(s.graphCurrentDetails.titleText);
         s.graphCurrentStyle.graphBorderWidth = 3;
         s.graphChanged = true;
         return GraphEditEnd::Ok;
       }},
      GraphEditRecords(details, style));
  EXPECT_EQ(end, GraphEditEnd::Ok);
  EXPECT_EQ(seen, (std::vector<std::string>{"Before", "Applied", "Applied"}));
  EXPECT_EQ(details.titleText, "Applied");
  EXPECT_EQ(style.graphBorderWidth, 3);
  EXPECT_EQ(redraws, 2);
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_FALSE(s.graphApplyAgain);
}

// Apply Now applies a title, a band count and a class count; the next opening is cancelled
// after what the case does in it. The boxes that write at once (the symbol of series 1, the
// contour count) lose their writes; a sub-dialog confirmed with its OK keeps its records
// (the posting intervals: the details and the further records; the contour levels: the
// contours and the further records) from the moment of its OK, and the chart is drawn again.
TEST_F(GraphEditLoopTest, CancelKeepsWhatApplyNowAppliedAndWhatASubDialogConfirmed) {
  // A small record outside the details, style and contours, used to follow one of the further
  // records through the loop.
  struct Levels {
    int count = 4;
    bool operator==(const Levels&) const = default;
  };
  // The four numbers are what the caller's own records and the redraw counter must hold after the
  // Cancel.
  struct Case {
    const char* name;
    std::function<void(Levels& working)> cancelledPass;
    int symbol, bands, classes, redraws;
  };
  auto& s = State();
  auto typedAtOnce = [&s](int symbol, int bands) {
    s.graphCurrentDetails.titleText = "Typed, then cancelled";
    s.graphCurrentDetails.symbolShape[1] = symbol;
    s.graphCurrentContours.bandCount = bands;
  };
  // Apply Now has already stored 5 bands and 7 classes with one redraw, so these are the values a
  // plain Cancel returns to. In the second case symbol 10 is kept because it was set before the
  // confirmation, and the later 11 is lost; the 9 bands are lost too, since posting symbols do not
  // keep the contours. In the third case 12 bands stay but symbol 10 goes back to 0.
  const Case cases[] = {
      {"nothing confirmed",
       [&](Levels& working) {
         typedAtOnce(10, 9);
         working.count = 8;
       },
       0, 5, 7, 1},
      {"posting intervals confirmed",
       [&](Levels& working) {
         s.graphCurrentDetails.symbolShape[1] = 10;
         working.count = 8;
         KeepSubDialogEdits(GraphSubDialog::PostingSymbols);
         typedAtOnce(11, 9);
       },
       10, 5, 8, 2},
      {"contour levels confirmed",
       [&](Levels& working) {
         typedAtOnce(10, 9);
         s.graphCurrentContours.bandCount = 12;
         working.count = 8;
         KeepSubDialogEdits(GraphSubDialog::ContourLevels);
       },
       0, 12, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's records, so each starts again from fresh values; otherwise a
    // symbol kept by one case would show up in the next.
    details = GraphDetails{};
    details.titleText = "Before";
    contours.bandCount = 10;
    redraws = 0;
    s.parametersChanged = false;
    GraphEditRecords records(details, style, &contours);
    Levels own, working;
    // Ties the caller's copy to the working copy: the passes edit only working, and the checks
    // after the run read only own.
    records.more.push_back(LinkWorkingRecord(own, working));
    const GraphEditEnd end = Run({[&] {
                                    s.graphCurrentDetails.titleText = "Applied";
                                    s.graphCurrentContours.bandCount = 5;
                                    working.count = 7;
                                    s.graphChanged = true;
                                    return GraphEditEnd::ApplyNow;
                                  },
                                  [&] {
                                    EXPECT_EQ(s.graphCurrentDetails.titleText, "Applied");
                                    EXPECT_EQ(working.count, 7);
                                    c.cancelledPass(working);
                                    return GraphEditEnd::Cancel;
                                  }},
                                 records);
    EXPECT_EQ(end, GraphEditEnd::Cancel);
    EXPECT_EQ(details.titleText, "Applied");
    EXPECT_EQ(details.symbolShape[1], c.symbol);
    EXPECT_EQ(contours.bandCount, c.bands);
    EXPECT_EQ(own.count, c.classes);
    EXPECT_EQ(redraws, c.redraws);
    EXPECT_TRUE(s.parametersChanged) << "the applied pass marked the project; Cancel leaves it";
    EXPECT_FALSE(s.graphChanged);
    // The links of a running edit must be gone once the loop returns.
    EXPECT_TRUE(RunningEditLinks().empty());
  }
}

// The project mark is set beforehand to show that a Cancel does not clear a mark left by earlier
// work.
TEST_F(GraphEditLoopTest, CancelAtOnceChangesAndRedrawsNothing) {
  State().parametersChanged = true;
  const GraphEditEnd end = Run({[&] {
                                  State().graphCurrentDetails.titleText = "x";
                                  return GraphEditEnd::Cancel;
                                }},
                               GraphEditRecords(details, style));
  EXPECT_EQ(end, GraphEditEnd::Cancel);
  EXPECT_EQ(details.titleText, "Before");
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(State().parametersChanged);
}

TEST(GraphBackground, OnlyColoursEqualToTheOldOneChange) {
  test::TestServices services;
  auto& s = State();
  const Rgb old = MakeRgb(240, 240, 240), fresh = MakeRgb(255, 255, 224), mine = MakeRgb(0, 0, 255);
  // Every saved record starts with the old colour in all three places, so each one that is not
  // overridden below must change.
  for (GraphDetails* d : SavedGraphRecords(s)) d->plotExteriorColor = d->plotInteriorColor = d->legendInteriorColor = old;
  s.graphVariogramZ2[7].plotExteriorColor = mine;
  s.graphRegressX.legendInteriorColor = mine;
  // The working record gets the old colour as well; without it, the later check that it stays
  // untouched would prove nothing.
  s.graphCurrentDetails.plotExteriorColor = old;
  ReplaceGraphBackgroundColorInRecords(s, old, fresh);
  EXPECT_EQ(s.graphVariogramZ2[7].plotExteriorColor, mine);
  EXPECT_EQ(s.graphVariogramZ2[7].plotInteriorColor, fresh);
  EXPECT_EQ(s.graphRegressX.legendInteriorColor, mine);
  EXPECT_EQ(s.graphRegressX.plotExteriorColor, fresh);
  EXPECT_EQ(s.graphMap.legendInteriorColor, fresh);
  EXPECT_EQ(s.graphPosting1dZ2.plotInteriorColor, fresh);
  // The editor's working record is no graph of a window.
  EXPECT_EQ(s.graphCurrentDetails.plotExteriorColor, old);
  // Each record once, the working record never.
  const auto all = SavedGraphRecords(s);
  // A set drops repeated pointers, so equal sizes mean that no record is listed twice.
  const std::set<GraphDetails*> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size());
  EXPECT_EQ(distinct.count(&s.graphCurrentDetails), 0u);
}

}  // namespace
}  // namespace zq
