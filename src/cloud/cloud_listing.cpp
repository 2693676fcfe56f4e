// The pair listing sheet.
#include "cloud/cloud_listing.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"

namespace zq {

// Lays out and fills the sheet that lists the cloud's pairs. SetupCloudListingSheet takes its
// number formats from the preferences, and FillCloudListing writes the rows from the shared pair
// list, which has to be collected beforehand. Both must be given the same chart mode, since it
// decides the heading as well as the content of column 6.
const char* CloudListingTitle(bool scattergram) { return scattergram ? "h-Scattergram Pairs" : "Variance Cloud Pairs"; }

void SetupCloudListingSheet(Sheet& sheet, int variable, bool scattergram) {
  const AnalysisState& st = State();
  const Preferences& p = st.preferences;
  const bool transformed = st.transformTypeZ != 0;
  const std::string& valuePattern = transformed ? p.fmtZTransformed : p.fmtZOriginal;
  const std::string& svPattern = transformed ? p.fmtZSVarTransformed : p.fmtZSVarOriginal;
  const int xCol = st.wsXField;
  // Column numbers start at 1 and the array at 0; a column outside 1 to 64 falls back to 2
  // decimals.
  const int distanceDecimals = xCol >= 1 && xCol <= 64 ? st.wsColumnDecimals[xCol - 1] : 2;
  sheet.SetColumnCount(6);
  sheet.SetColumnWidth(0, 0);
  static constexpr double kWidths[6] = {5, 10, 5, 10, 10, 10};
  static constexpr int kHeaderRow = Sheet::kFirstHeaderRow;
  const char* last = scattergram ? "Difference |d|" : variable == 3 ? "Cross Variance" : "Variance";
  const char* headers[6] = {"Head\nRecord #", "Head\nValue", "Tail\nRecord #", "Tail\nValue", "Distance |h|", last};
  // Head and tail are values of the same kind and show the same decimals; the last column
  // shows the pair's semivariance in the semivariance decimals, or in h-scattergram mode the
  // difference of two values in the value decimals.
  const int valueDecimals = ListingDecimals(valuePattern);
  const int decimals[6] = {0, valueDecimals, 0, valueDecimals, distanceDecimals,
                           scattergram ? valueDecimals : ListingDecimals(svPattern)};
  for (int c = 1; c <= 6; ++c) {
    sheet.SetColumnWidth(c, kWidths[c - 1]);
    sheet.SetText(kHeaderRow, c, headers[c - 1]);
    sheet.SetColumnDecimals(c, decimals[c - 1]);
    sheet.SetColumnAlignment(c, c == 1 || c == 3 ? CellAlign::Center : CellAlign::Right);
  }
  sheet.SetHeaderRowHeight(0, 2);
}

int CloudListingSecondKey(int col) {
  // With column 2 sorted, rows that share a head value are then ordered by head record, which
  // keeps one sample's pairs together.
  switch (col) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    default: return col;
  }
}

void FillCloudListing(Sheet& sheet, bool scattergram) {
  const CloudPairList& p = State().cloudPairs;
  // This precedes both the clearing, so that the old rows survive, and the narrowing of the 64-bit
  // count to int.
  if (!Sheet::RowsFit(p.pairCount)) return;
  const int n = static_cast<int>(std::max<std::int64_t>(0, p.pairCount));
  const int lastRow = sheet.LastDataRow(), lastCol = sheet.LastDataColumn();
  // With 3 pairs after a list of 20 the sheet keeps 8 rows, and rows 4 to 8 would still show old
  // pairs without this.
  if (lastRow > 0 && lastCol > 0) sheet.ClearRange(1, 1, lastRow, lastCol);
  sheet.SetRowCount(std::max(8, n));
  for (int i = 0; i < n; ++i) {
    const int r = i + 1;
    sheet.SetNumber(r, 1, p.headRecord[i]);
    sheet.SetNumber(r, 2, p.headValue[i]);
    sheet.SetNumber(r, 3, p.tailRecord[i]);
    sheet.SetNumber(r, 4, p.tailValue[i]);
    sheet.SetNumber(r, 5, p.pairDistance[i]);
    sheet.SetNumber(r, 6, scattergram ? std::fabs(p.tailValue[i] - p.headValue[i]) : p.pairValue[i]);
  }
}

}  // namespace zq
