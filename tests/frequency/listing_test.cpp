// Frequency listings: headings, row counts, decimals, clearing, values left out.
#include "frequency/frequency_listing.h"

#include <gtest/gtest.h>

#include "core/sheet.h"

namespace zq {
namespace {

// Lists small charts into a Sheet and compares headings, column formats and cell values with fixed
// expectations. ChartOf supplies n points with x at 1.5, 3.0 and so on, and y rising evenly to
// 100, so a row's expected value follows from its number. Both tests reuse one sheet across calls,
// which lets a later listing reveal cells left over from an earlier one.
chart::Chart2D ChartOf(int n, const std::string& xTitle) {
  chart::Chart2D c;
  c.SetSeriesCount(1);
  for (int i = 1; i <= n; ++i) {
    c.series[0].x.push_back(i * 1.5);
    c.series[0].y.push_back(100.0 * i / n);
  }
  c.xAxis.title = xTitle;
  return c;
}

std::string Heading(const Sheet& s, int col) { return s.Text(Sheet::kFirstHeaderRow, col); }

TEST(FrequencyListing, HistogramListing) {
  Sheet sheet;
  chart::Chart2D c = ChartOf(20, " Lead ");
  c.series[0].y.assign(20, 2);  // 40 values counted
  // The padded axis title must come out trimmed, as "Lead Midpoint". The total of 43 exceeds the
  // 40 values counted by 3, the figure expected in row 21.
  const auto cap = ListFrequencyDistribution(c, true, "0.000E+00", sheet, 43);
  EXPECT_EQ(cap.title, "Frequency Distribution Values");
  EXPECT_EQ(cap.helpContextId, 52);
  EXPECT_EQ(Heading(sheet, 1), "Class");
  EXPECT_EQ(Heading(sheet, 2), "Lead Midpoint");
  EXPECT_EQ(Heading(sheet, 3), "Frequency");
  EXPECT_EQ(sheet.RowCount(), 30);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  EXPECT_EQ(sheet.ColumnWidth(0), 0);
  EXPECT_EQ(sheet.ColumnDecimals(2), 3);
  EXPECT_EQ(sheet.ColumnDecimals(3), 0);
  EXPECT_EQ(sheet.ColumnAlignment(1), CellAlign::Center);
  EXPECT_EQ(sheet.ColumnAlignment(2), CellAlign::Right);
  EXPECT_EQ(sheet.HeaderRowHeight(0), 2);
  EXPECT_EQ(sheet.Value(20, 1), 20);
  EXPECT_EQ(sheet.Value(20, 2), 30);
  EXPECT_EQ(sheet.Text(20, 3), "2");
  // Three values lay outside the classes: the row under them says so.
  EXPECT_EQ(sheet.Text(21, 1), "Outside");
  EXPECT_EQ(sheet.Value(21, 3), 3);

  // With a total of 40 nothing is left out, so the "Outside" row of the first listing must be
  // gone.
  const auto t = ListFrequencyDistribution(c, false, "##0.", sheet, 40);
  EXPECT_EQ(t.title, "Frequency Distribution Values (Transformed Data)");
  EXPECT_EQ(sheet.ColumnDecimals(2), 0);
  EXPECT_TRUE(sheet.IsEmpty(21, 1));
}

TEST(FrequencyListing, CumulativeListingsAndRowCounts) {
  Sheet sheet;
  struct Case { int n; int rows; int decimals; };
  // Expected rows are n + 10 but at least 30, and decimals are the digits of that row count but at
  // least 3: 989 gives 999 and 3, 990 gives 1000 and 4.
  for (const Case c : {Case{0, 30, 3}, Case{25, 35, 3}, Case{100, 110, 3}, Case{989, 999, 3},
                       Case{990, 1000, 4}, Case{9990, 10000, 5}}) {
    const auto cap = ListCumulativeFrequency(ChartOf(c.n, "V"), true, "#0.00", sheet, 1);
    EXPECT_EQ(sheet.RowCount(), c.rows) << c.n;
    EXPECT_EQ(sheet.ColumnDecimals(3), c.decimals) << c.n;
    EXPECT_EQ(cap.helpContextId, 54);
  }
  EXPECT_EQ(Heading(sheet, 1), "Rank");
  EXPECT_EQ(Heading(sheet, 2), "V");
  EXPECT_EQ(Heading(sheet, 3), "Cumulative Frequency");
  EXPECT_EQ(sheet.ColumnWidth(3), 10);
  EXPECT_EQ(sheet.ColumnDecimals(2), 2);

  // A shorter listing after a longer one leaves no rows of the earlier one behind.
  const auto cap = ListCumulativeFrequency(ChartOf(5, "ln(V)"), false, std::string(16, '0').insert(1, "."), sheet, 2);
  EXPECT_EQ(cap.title, "Normal Probability Values (Transformed Data)");
  EXPECT_EQ(cap.helpContextId, 56);
  EXPECT_EQ(Heading(sheet, 3), "ln(Cumulative Pct)");
  EXPECT_EQ(sheet.RowCount(), 30);
  EXPECT_EQ(sheet.ColumnDecimals(2), 14);
  EXPECT_FALSE(sheet.IsEmpty(5, 2));
  for (int r = 6; r <= 30; ++r) EXPECT_TRUE(sheet.IsEmpty(r, 2)) << r;
}

}  // namespace
}  // namespace zq
