// The listings of the frequency charts: the values behind a drawn histogram, cumulative
// frequency or normal probability chart, read back from the chart's own series into the
// sheet of a listing window.
#pragma once

#include <string>
#include <string_view>

#include "chart/chart2d.h"

namespace zq {

class Sheet;

// What a listing sets on its window besides the sheet.
struct ListingCaption {
  std::string title;     // "Frequency Distribution Values", "... (Transformed Data)", ...
  int helpContextId = 0;  // 52 histogram, 54 cumulative, 56 normal probability
};

// Rows 1 to n (the class, its midpoint, its count) of the chart's first series; the row
// count becomes the larger of 30 and n + 10, and rows below n that an earlier, longer
// listing wrote are cleared. `valueCount` is the number of values the histogram was drawn
// from: when some lay outside the classes, the row below the classes says how many
// ("Outside" and the count). `format`: the X-axis number format of the chart's record.
ListingCaption ListFrequencyDistribution(const chart::Chart2D& chart, bool originalChart,
                                         std::string_view format, Sheet& sheet,
                                         long valueCount);

// Rows 1 to n (the rank, the value, its cumulative percentage or the logarithm of it) of a
// cumulative frequency (plotType 1) or normal probability (plotType 2) chart.
ListingCaption ListCumulativeFrequency(const chart::Chart2D& chart, bool originalChart,
                                       std::string_view format, Sheet& sheet, int plotType);

// Decimals of the percentage column for a sheet of `rowCount` rows: 3 below 1000 rows, 4
// below 10000, else 5.
int CumulativeDecimals(int rowCount);

}  // namespace zq
