// Frequency listings.
#include "frequency/frequency_listing.h"

#include <algorithm>

#include "core/number_format.h"
#include "core/sheet.h"
#include "core/text_utils.h"

namespace zq {

namespace {

// Writes the numbers behind a drawn frequency chart into a listing sheet, one row per point of the
// chart's first series. Both listing functions describe the headings and the third column in a
// Columns value, let Fill size, format and fill the sheet, and return the title and help id for
// the window. The histogram listing then adds its row for values outside the classes, which must
// come after Fill because Fill clears the cells.
struct Columns {
  std::string heading1, heading2, heading3;
  double width3 = 8;
  // A negative value asks Fill to choose the decimals from the sheet's row count.
  int decimals3 = 0;
};

// The common steps of both listings: size, widths, headings, formats and rows.
void Fill(const chart::Chart2D& chart, std::string_view format, Sheet& sheet, Columns c) {
  const chart::Series* s = chart.series.empty() ? nullptr : &chart.series[0];
  // Without a series n is 0, and the sheet gets its headings and 30 blank rows.
  const int n = s ? std::min(s->PointCount(), static_cast<int>(s->y.size())) : 0;
  // Read before the resize below, since the clearing needs to know how far the earlier listing
  // could reach.
  const int oldRows = sheet.RowCount();
  // 12 points give 30 rows and 45 give 55, so at least ten rows stay free below the points, enough
  // for the "Outside" row.
  const int rows = std::max(30, n + 10);
  sheet.SetRowCount(rows);
  sheet.SetColumnCount(3);
  sheet.SetColumnWidth(0, 0);
  sheet.SetColumnWidth(1, 8);
  sheet.SetColumnWidth(2, 8);
  sheet.SetColumnWidth(3, c.width3);
  sheet.SetHeaderRowHeight(0, 2);
  sheet.SetText(Sheet::kFirstHeaderRow, 1, c.heading1);
  sheet.SetText(Sheet::kFirstHeaderRow, 2, c.heading2);
  sheet.SetText(Sheet::kFirstHeaderRow, 3, c.heading3);
  // The sheet's rows count here, not the points: 995 points make 1005 rows and so get 4 decimals.
  if (c.decimals3 < 0) c.decimals3 = CumulativeDecimals(rows);
  sheet.SetColumnDecimals(1, 0);
  sheet.SetColumnAlignment(1, CellAlign::Center);
  sheet.SetColumnDecimals(2, static_cast<int>(std::min<long>(14, DecimalsInFormat(format))));
  sheet.SetColumnAlignment(2, CellAlign::Right);
  sheet.SetColumnDecimals(3, c.decimals3);
  sheet.SetColumnAlignment(3, CellAlign::Center);
  // Cells keep the decimals of their columns: what a listing wrote is written anew.
  sheet.ClearRange(1, 1, std::max(oldRows, rows), 3);
  for (int i = 1; i <= n; ++i) {
    sheet.SetNumber(i, 1, i);
    sheet.SetNumber(i, 2, s->x[i - 1]);
    sheet.SetNumber(i, 3, s->y[i - 1]);
  }
  // The cleared range may reach past rows after a longer listing; setting the count again makes
  // the sheet end at rows in either case.
  sheet.SetRowCount(rows);
}

std::string XTitle(const chart::Chart2D& chart) { return QPTrim(chart.xAxis.title); }

}  // namespace

int CumulativeDecimals(int rowCount) {
  if (rowCount < 1000) return 3;
  if (rowCount < 10000) return 4;
  return 5;
}

ListingCaption ListFrequencyDistribution(const chart::Chart2D& chart, bool originalChart,
                                         std::string_view format, Sheet& sheet,
                                         long valueCount) {
  Fill(chart, format, sheet, {"Class", XTitle(chart) + " Midpoint", "Frequency", 8, 0});
  if (!chart.series.empty()) {
    const auto& counts = chart.series[0].y;
    double counted = 0;
    for (double c : counts) counted += c;
    // With 12 classes holding 97 of 100 values, outside is 3 and goes to row 13; its midpoint cell
    // stays blank.
    const long outside = valueCount - static_cast<long>(counted);
    if (outside > 0) {
      const int row = static_cast<int>(counts.size()) + 1;
      sheet.SetText(row, 1, "Outside");
      sheet.SetNumber(row, 3, static_cast<double>(outside));
    }
  }
  return {originalChart ? "Frequency Distribution Values"
                        : "Frequency Distribution Values (Transformed Data)",
          52};
}

ListingCaption ListCumulativeFrequency(const chart::Chart2D& chart, bool originalChart,
                                       std::string_view format, Sheet& sheet, int plotType) {
  // Any plot type other than 2 is listed as cumulative frequency.
  const bool normal = plotType == 2;
  Fill(chart, format, sheet,
       {"Rank", XTitle(chart), normal ? "ln(Cumulative Pct)" : "Cumulative Frequency", 10, -1});
  const char* title = normal ? "Normal Probability Values" : "Cumulative Frequency Values";
  return {originalChart ? std::string(title) : std::string(title) + " (Transformed Data)",
          normal ? 56 : 54};
}

}  // namespace zq
