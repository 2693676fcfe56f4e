// The polygon worksheet's entry check and import, and the outline map's chart from the
// sheet, without a window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "core/analysis_state.h"
#include "interpolation_aids/polygon_map.h"
#include "interpolation_aids/polygon_worksheet.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// The example of the refusal message as sheet rows.
Sheet ExampleSheet() {
  Sheet sh = NewPolygonSheet(2);
  sh.SetText(1, 1, "Polygon");
  sh.SetText(2, 1, "Exclude");
  // Six vertices in rows 3 to 8, the first not repeated at the end, so the next keyword falls in
  // row 9.
  const double ex[6][2] = {{50, 30}, {67, 30}, {67, 56}, {55, 56}, {55, 35}, {50, 35}};
  for (int i = 0; i < 6; ++i) {
    sh.SetNumber(3 + i, 1, ex[i][0]);
    sh.SetNumber(3 + i, 2, ex[i][1]);
  }
  sh.SetText(9, 1, "Include");
  // Rows 10 to 13. The rectangle lies wholly inside the Exclude outline, whose wide part spans X
  // 55 to 67 and Y 30 to 56.
  const double in[4][2] = {{62, 45}, {65, 45}, {65, 50}, {62, 50}};
  for (int i = 0; i < 4; ++i) {
    sh.SetNumber(10 + i, 1, in[i][0]);
    sh.SetNumber(10 + i, 2, in[i][1]);
  }
  return sh;
}

// The check works on the cell in place: an accepted keyword is rewritten in its full form, a
// refused text is erased and the refusal message returned. The cases fix where each word may
// stand: "Polygon" in row 1 only, keywords in column 1 only, and no leading blank, while letter
// case and what follows the first letters do not matter.
TEST(PolygonEntry, KeywordsNumbersAndRefusals) {
  struct Case {
    int row, col;
    std::string typed;
    std::string kept;  // "" when refused (the cell empty)
    bool refused;
  } cases[] = {
      {3, 1, "inside", "Include", false}, {3, 1, "IN", "Include", false},   {4, 1, "exclude me", "Exclude", false},
      {1, 1, "poly", "Polygon", false},   {2, 1, "Polygon", "", true},      {1, 2, "polygon", "", true},
      {3, 2, "Include", "", true},        {3, 1, " Include", "", true},     {5, 1, "abc", "", true},
      {6, 1, "", "", true},  // a cell edited empty
  };
  for (const Case& c : cases) {
    // A fresh sheet for each case, so that no earlier entry can influence the row count or the
    // cell under test.
    Sheet sh = NewPolygonSheet(2);
    sh.SetText(c.row, c.col, c.typed);
    // The last argument tells an edited cell from one merely passed through. With true an empty
    // cell is refused, as in the row 6 case; with false it is accepted, as tested further down.
    const std::string refusal = CheckPolygonEntry(sh, c.row, c.col, true);
    EXPECT_EQ(!refusal.empty(), c.refused) << c.typed;
    EXPECT_EQ(sh.Text(c.row, c.col), c.kept) << c.typed;
    if (c.refused) {
      EXPECT_EQ(refusal, PolygonRefusalMessage(c.typed));
    }
  }
  // Numbers, exponents included, stay numbers at full precision.
  Sheet sh = NewPolygonSheet(2);
  sh.SetNumber(90, 1, 12.345678);
  EXPECT_EQ(CheckPolygonEntry(sh, 90, 1, true), "");
  // The sheet was made with 2 decimals, which affects the displayed text only; the next line shows
  // that the stored value is not rounded.
  EXPECT_EQ(sh.Text(90, 1), "12.35");
  EXPECT_DOUBLE_EQ(sh.Value(90, 1), 12.345678);
  // 90 + 25 rows: the sheet's length follows the entry in row 90 instead of staying at the 120
  // rows of a new sheet.
  EXPECT_EQ(sh.RowCount(), 115);
  sh.SetNumber(10, 2, 1500);  // typed as 1.5E+03
  EXPECT_EQ(CheckPolygonEntry(sh, 10, 2, true), "");
  // An entry higher up does not shorten the sheet to 10 + 25 = 35 rows, which would cut off row
  // 90.
  EXPECT_EQ(sh.RowCount(), 115);
  // An empty cell the keyboard only passed through is no entry; a refused text left as it was
  // (an import's) is still refused.
  Sheet passed = NewPolygonSheet(2);
  EXPECT_EQ(CheckPolygonEntry(passed, 95, 2, false), "");
  // Still the length of a new sheet: passing through row 95 does not resize it.
  EXPECT_EQ(passed.RowCount(), 120);
  passed.SetText(7, 2, "foo");
  EXPECT_EQ(CheckPolygonEntry(passed, 7, 2, false), PolygonRefusalMessage("foo"));
  EXPECT_EQ(passed.Text(7, 2), "");
}

TEST(PolygonEntry, RefusalMessageShowsTheExample) {
  const std::string m = PolygonRefusalMessage("abc");
  const std::string pad(20, ' ');
  // Only the first line holds the typed text, so it is compared by itself, up to the first line
  // break.
  EXPECT_EQ(m.substr(0, m.find("\r\n")), "Sorry, \"abc\" cannot be entered here; the only text entries");
  EXPECT_NE(m.find("\r\nallowed in the Polygon Outline worksheet are \"Include\" and\r\n\"Exclude\" in column 1 "
                   "(except \"Polygon\" can appear in the\r\ntop row). Here is an example of a properly formatted "
                   "Polygon\r\nOutline sheet:\r\n\r\n" +
                   pad + "Pair   X-Coordinate   Y-Coordinate\r\n" + pad + "  1     Polygon\r\n" + pad +
                   "  2     Exclude\r\n" + pad + "  3     50" + pad + "30\r\n"),
            std::string::npos);
  // The last line is two pads, the 9 characters of " 13    62" and the 2 of "50", hence the 11.
  // Comparing the very end also shows that no line break follows it.
  EXPECT_EQ(m.substr(m.size() - (pad.size() * 2 + 11)), pad + " 13    62" + pad + "50");
  // Five lines of text, a blank one, the column heading and 13 sample rows make 20 lines; the last
  // has no break, which leaves 19.
  EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 19) << "20 lines";
}

class PolygonImportTest : public ServicesTest {
 protected:
  // Each call overwrites the same file, so a test must import one text before it writes the next.
  // Binary mode keeps the line endings exactly as the test spells them, and the stream is a
  // temporary, closed before the path is returned.
  std::string Write(const std::string& text) {
    const std::string path = dir.filePath("poly.txt").toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(PolygonImportTest, BlankAndCommaFilesEmptyFilesAndMissingFiles) {
  Sheet sh = NewPolygonSheet(3);
  // Fills far more rows than the file has, so that leftovers would show in the row count and the
  // last data row below.
  for (int r = 1; r <= 80; ++r) sh.SetNumber(r, 1, r);
  PolygonImportResult res = ImportPolygonFile(Write("Polygon\r\ninclude\r\n50   30\r\n  67 30\r\n67\t56\r\n"), sh, 3);
  EXPECT_EQ(res.outcome, PolygonImportOutcome::Imported);
  EXPECT_EQ(sh.RowCount(), 29) << "5 lines + 24, whatever the sheet held";
  EXPECT_EQ(sh.LastDataRow(), 5);
  EXPECT_EQ(sh.Text(2, 1), "include") << "keywords placed as they stand";
  EXPECT_EQ(sh.Value(4, 1), 67);
  EXPECT_EQ(sh.Value(4, 2), 30);
  // Three decimals, as the sheet and the import were both given 3; the tab in this line separates
  // like the blanks in the others.
  EXPECT_EQ(sh.Text(5, 2), "56.000");

  // Commas after the first two lines: comma mode.
  res = ImportPolygonFile(Write("title, with comma\nExclude\n50,30\n67,30\n1.5E+03,56\n"), sh, 2);
  EXPECT_EQ(sh.Value(3, 1), 50);
  EXPECT_EQ(sh.Value(3, 2), 30);
  EXPECT_EQ(sh.Value(5, 1), 1500);
  // In comma mode the title is split as well: column 1 keeps only what stands before its comma.
  EXPECT_EQ(sh.Text(1, 1), "title");

  res = ImportPolygonFile(Write(""), sh, 2);
  EXPECT_EQ(res.outcome, PolygonImportOutcome::Empty);
  EXPECT_EQ(res.message, "No numeric records found in file");
  // The five rows of the import before are gone: an empty file clears the sheet as well as
  // reporting that it found nothing.
  EXPECT_EQ(sh.LastDataRow(), 0);

  res = ImportPolygonFile(dir.filePath("missing.int").toStdString(), sh, 2);
  EXPECT_EQ(res.outcome, PolygonImportOutcome::Failed);
  EXPECT_EQ(res.message, "File error while reading text file (line 0)");

  EXPECT_EQ(PolygonImportFilterIndex(""), 1);
  EXPECT_EQ(PolygonImportFilterIndex("/d/OUTLINE.TXT"), 2);
  // The ending alone does not decide: this name ends in .txt yet gets filter 1, whereas the
  // upper-case .TXT above gets 2.
  EXPECT_EQ(PolygonImportFilterIndex("/d/a.int.txt"), 1);
  EXPECT_EQ(PolygonPrintHeader(""), "Zequira Polygon Vertices (Data Values)");
}

// Draws the outline map into a chart that lives as long as the test, over a grid of 0 to 100 by 0
// to 50. Chart and graph records persist between Draw calls, which lets a test edit a record and
// draw again.
class PolygonMapTest : public ServicesTest {
 protected:
  void SetUp() override {
    AnalysisState& s = State();
    InterpolationSettings& k = s.krgSettings;
    k.requestedXMin = 0;
    k.requestedXMax = 100;
    k.requestedYMin = 0;
    k.requestedYMax = 50;
    s.wsDataTitle = "Sample set";
    s.wsXName = "Easting";
    s.wsYName = "Northing";
  }
  // The mode is taken by value, so a change made to it by BuildPolygonMap is lost here; a test
  // that needs to see it calls BuildPolygonMap directly.
  PolygonMapOutcome Draw(const Sheet* sheet, std::string mode = "INITIALIZE") {
    return BuildPolygonMap(mode, sheet, State(), chart);
  }
  chart::Chart2D chart;
};

TEST_F(PolygonMapTest, ExampleGivesARedHexagonAndABlueRectangleOverTheGrid) {
  const Sheet sh = ExampleSheet();
  const PolygonMapOutcome out = Draw(&sh);
  ASSERT_TRUE(out.drawn) << out.message;
  ASSERT_EQ(chart.series.size(), 2u);
  const chart::Series& hex = chart.series[0];
  const chart::Series& rect = chart.series[1];
  // Six vertices plus the first repeated to close the outline; the rectangle likewise has 4 + 1.
  EXPECT_EQ(hex.PointCount(), 7);
  EXPECT_EQ(rect.PointCount(), 5);
  // Colours hold red in the lowest byte and blue in the highest, the reverse of the usual RRGGBB
  // notation.
  EXPECT_EQ(hex.line.color, 0x0000FF) << "exclude: red";
  EXPECT_EQ(rect.line.color, 0xFF0000) << "include: blue";
  EXPECT_EQ(hex.x.back(), 50);
  EXPECT_EQ(hex.y.back(), 30);
  EXPECT_EQ(rect.x.back(), 62);
  EXPECT_EQ(hex.symbol.shape, chart::kSymbolNone);
  EXPECT_EQ(hex.line.pattern, chart::kLineSolid);
  // Axes over the grid with a tenth of its range on each side; titles from the data.
  EXPECT_EQ(chart.xAxis.min, -10);
  EXPECT_EQ(chart.xAxis.max, 110);
  EXPECT_EQ(chart.yAxis.min, -5);
  EXPECT_EQ(chart.yAxis.max, 55);
  EXPECT_EQ(chart.header.text, "Sample set");
  EXPECT_EQ(chart.xAxis.title, "Easting");
  EXPECT_EQ(chart.yAxis.title, "Northing");
  EXPECT_TRUE(chart.axisLinesAllSides);
  EXPECT_EQ(State().graphPolygonMap.graphId, "frmPolygonMap");
}

TEST_F(PolygonMapTest, LabelsSpacedAlikeOnBothAxes) {
  // X range 120, Y range 60: 4 X labels at thirds; Y: n = round(5 x 0.5) = 3, so its labels
  // stand at the minimum, middle and maximum (the two beyond it are not seen).
  Draw(nullptr);
  std::vector<double> x, y;
  // Minor ticks are labels too, with a single blank as text; leaving them out keeps just the
  // numbered ones.
  for (const auto& l : chart.xAxis.valueLabels)
    if (l.text != " ") x.push_back(l.value);
  for (const auto& l : chart.yAxis.valueLabels)
    if (l.text != " ") y.push_back(l.value);
  ASSERT_EQ(x.size(), 4u);
  // The axis starts at -10 and the step is 120 / 3 = 40: labels at -10, 30, 70 and 110.
  EXPECT_DOUBLE_EQ(x[1], 30);
  EXPECT_DOUBLE_EQ(x[3], 110);
  ASSERT_EQ(y.size(), 5u);
  // Three labels make two steps of 60 / 2 = 30 from -5: 25, then 55 at the axis end. The other two
  // of the five lie past it.
  EXPECT_DOUBLE_EQ(y[1], 25);
  EXPECT_DOUBLE_EQ(y[2], 55);
  EXPECT_EQ(chart.xAxis.valueLabels.size(), 12u) << "two blank minor ticks after each label";
  EXPECT_TRUE(chart.series.empty()) << "an empty sheet: axes without outlines";
}

// Rows of (column 1, column 2) texts; a text that reads whole as a number is a number cell,
// as typed numbers and imported vertices are, unless it is quoted (') as text.
Sheet SheetOf(const std::vector<std::pair<std::string, std::string>>& rows) {
  Sheet sh = NewPolygonSheet(2);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int col = 1; col <= 2; ++col) {
      const std::string& t = col == 1 ? rows[r].first : rows[r].second;
      // Must come before the number test: an empty text leaves strtod at its terminating zero,
      // which would store a 0 where the cell should stay empty.
      if (t.empty()) continue;
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      // The quote is tested first and dropped, so '1.5E+03 is stored as text. Otherwise a text is
      // a number only if strtod used all of it: "1,5" stops at the comma and stays text.
      if (t[0] == '\'') sh.SetText(static_cast<int>(r) + 1, col, t.substr(1));
      else if (*end == 0) sh.SetNumber(static_cast<int>(r) + 1, col, v);
      else sh.SetText(static_cast<int>(r) + 1, col, t);
    }
  return sh;
}

constexpr Rgb kBlue = 0xFF0000, kRed = 0x0000FF;
const std::string kNoKeywordWarning =
    "First vertice not preceded by \"Include\" or \"Exclude;\"\r\n\"Include\" will be assumed.";

// Each table row is a sheet with the exact message, outline colours and warning it must give.
// Whole messages are compared because their wording differs by cause: a bad Y says "there was" an
// error, a misplaced text or heading "there is". Line numbers count sheet rows from 1, keyword and
// heading rows included.
TEST_F(PolygonMapTest, TheMapReadsTheSheetByItsOwnRules) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rows;
    std::string message;            // empty: drawn
    // The defaults let refused cases leave out the outlines and drawn ones the warning, which then
    // must be empty.
    std::vector<Rgb> outlines = {};  // colour of each outline drawn
    std::string warning = {};
  } cases[] = {
      {"no keyword row: an include outline, with the warning",
       {{"1", "1"}, {"2", "1"}, {"2", "2"}, {"1", "2"}}, "", {kBlue}, kNoKeywordWarning},
      {"a heading and no keyword row: warned too",
       {{"Polygon", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}}, "", {kBlue}, kNoKeywordWarning},
      {"a heading right after vertices",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {"1", "2"}, {"Polygon", ""}, {"Exclude", ""},
        {"1", "1"}, {"2", "1"}, {"2", "2"}},
       "Sorry, cannot draw map -- there is a polygon definition error in line 6."},
      {"headings before a keyword row are skipped",
       {{"Polygon", ""}, {"Polygon 2", ""}, {"Exclude", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}}, "", {kRed}},
      {"blanks inside and around a keyword, any case",
       {{"In clude", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {" ex CLUDED ", ""}, {"5", "5"}, {"6", "5"}, {"6", "6"},
        {"include", ""}, {"7", "7"}, {"8", "7"}, {"8", "8"}},
       "", {kBlue, kRed, kBlue}},
      {"of two keyword rows the later decides",
       {{"Include", ""}, {"Exclude", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}}, "", {kRed}},
      {"other text after vertices",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {"end", ""}},
       "Sorry, cannot draw map -- there is a polygon definition error in line 5."},
      {"an X written with an exponent ends the vertices",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {"'1.5E+03", "1"}},
       "Sorry, cannot draw map -- there is a polygon definition error in line 5."},
      {"a Y written with a decimal comma",
       {{"Include", ""}, {"1", "1"}, {"2", "1,5"}, {"2", "2"}},
       "Sorry, cannot draw map -- there was a polygon definition error in line 3."},
      {"a Y missing",
       {{"Include", ""}, {"1", "1"}, {"2", "n/a"}, {"2", "2"}},
       "Sorry, cannot draw map -- there was a polygon definition error in line 3."},
      {"two vertices",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"Exclude", ""}, {"1", "1"}, {"2", "2"}, {"3", "1"}},
       "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #1 (beginning line 1)"},
      {"an empty row between two outlines",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {"", ""}, {"Exclude", ""}, {"1", "1"}, {"2", "1"},
        {"2", "2"}},
       "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #2 (beginning line 4)"},
      {"a keyword row last",
       {{"Include", ""}, {"1", "1"}, {"2", "1"}, {"2", "2"}, {"Exclude", ""}},
       "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #2 (beginning line 5)"},
      {"a single row: not the run's empty sheet",
       {{"Include", ""}}, "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #1 (beginning line 1)"},
  };
  for (const Case& c : cases) {
    const Sheet sh = SheetOf(c.rows);
    const PolygonMapOutcome out = Draw(&sh);
    EXPECT_EQ(out.drawn, c.message.empty()) << c.what;
    EXPECT_EQ(out.message, c.message) << c.what;
    EXPECT_EQ(out.warning, c.warning) << c.what;
    // A refused case lists no outlines, so there is nothing to compare in the chart.
    if (!out.drawn) continue;
    // Stops the test on a wrong count, since the loop below indexes the series by the expected
    // outlines.
    ASSERT_EQ(chart.series.size(), c.outlines.size()) << c.what;
    for (std::size_t i = 0; i < c.outlines.size(); ++i) {
      EXPECT_EQ(chart.series[i].line.color, c.outlines[i]) << c.what << " outline " << i + 1;
      EXPECT_EQ(chart.series[i].x.front(), chart.series[i].x.back()) << c.what << ": closed";
    }
  }
  // The outline without a keyword row: its four vertices and the first again.
  const Sheet sh = SheetOf(cases[0].rows);
  // Drawn again because the chart holds whatever the loop drew last, not the first case.
  Draw(&sh);
  EXPECT_EQ(chart.series[0].x, (std::vector<double>{1, 2, 2, 1, 1}));
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{1, 1, 2, 2, 1}));
}

TEST_F(PolygonMapTest, GridWithoutRangeIsRefused) {
  // The lower limit is 0 from SetUp, so Y now has no extent while X still runs from 0 to 100.
  State().krgSettings.requestedYMax = 0;
  EXPECT_EQ(Draw(nullptr).message,
            "Sorry, cannot draw map -- the grid range is inappropriate. ReDefine grid dimensions in Interpolation "
            "window.");
  State().krgSettings.requestedXMin = State().krgSettings.requestedXMax = missingMarker;
  EXPECT_FALSE(Draw(nullptr).drawn);
}

TEST_F(PolygonMapTest, RedrawKeepsEditedRecordsAndAnUninitialisedRecordStartsAfresh) {
  const Sheet sh = ExampleSheet();
  Draw(&sh);
  // Edits the stored record, not the chart: the title reaches the chart only if the redraw reads
  // the record instead of the data title.
  State().graphPolygonMap.titleText = "Edited";
  Draw(&sh, "NOINITIALIZE");
  EXPECT_EQ(chart.header.text, "Edited");
  State().graphPolygonMap.initialized = false;
  // A named variable, because BuildPolygonMap changes the mode it is given: with the record marked
  // uninitialised it switches to INITIALIZE and replaces the edited title by the data's.
  std::string mode = "NOINITIALIZE";
  BuildPolygonMap(mode, &sh, State(), chart);
  EXPECT_EQ(mode, "INITIALIZE");
  EXPECT_EQ(chart.header.text, "Sample set");
}

}  // namespace
}  // namespace zq::test
