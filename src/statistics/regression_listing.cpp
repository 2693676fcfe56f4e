// The regression values worksheet.
#include "statistics/regression_listing.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/sheet.h"

namespace zq {

namespace {

// Lays out a three-column sheet and fills it with the pairs of the regression.
// SetupRegressionListing must come first, as filling creates neither columns nor headings. Both
// set the formats from regressionX, so a refill follows new maxima.
void SetFormats(Sheet& sheet) {
  const auto& r = State().regressionX;
  sheet.SetColumnDecimals(1, 0);
  sheet.SetColumnDecimals(2, ValueColumnDecimals(r.zMax));
  sheet.SetColumnDecimals(3, ValueColumnDecimals(r.z2Max));
  for (int c = 1; c <= 3; ++c) sheet.SetColumnAlignment(c, CellAlign::Right);
}

}  // namespace

int ValueColumnDecimals(double v) {
  // A resulting format "0.000" gives 3 decimals; "0.00E+00" gives 6, as the exponent characters
  // count too.
  const std::string f = AddFormatDecimal(AutoNumberFormat(v));
  const auto dot = f.find('.');
  if (dot == std::string::npos) return 0;
  return static_cast<int>(std::min<std::size_t>(14, f.size() - dot - 1));
}

void SetupRegressionListing(Sheet& sheet) {
  sheet.SetColumnCount(3);
  sheet.SetColumnWidth(0, 0);
  for (int c = 1; c <= 3; ++c) sheet.SetColumnWidth(c, 10);
  sheet.SetHeaderRowHeight(0, 2);
  sheet.SetText(Sheet::kFirstHeaderRow, 1, "Record #");
  sheet.SetText(Sheet::kFirstHeaderRow, 2, "Primary Variate");
  sheet.SetText(Sheet::kFirstHeaderRow, 3, "Covariate");
  SetFormats(sheet);
}

int FillRegressionListing(Sheet& sheet) {
  const auto& s = State();
  const CoLocatedMatrix& m = s.coLocatedTransformed;
  // Record numbers are read only when both matrices have equally many columns; otherwise column 1
  // shows 0.
  const bool haveRows = s.coLocatedRows.Columns() == m.Columns();
  SetFormats(sheet);
  // Clears over the old row count, so it must precede SetRowCount below.
  sheet.ClearRange(1, 1, sheet.RowCount(), 3);
  int rows = 0;
  for (int k = 1; k <= m.Columns(); ++k) {
    if (m.At(1, k) == missingMarker) continue;
    ++rows;
    sheet.SetNumber(rows, 1, haveRows ? static_cast<double>(s.coLocatedRows.At(2, k)) : 0.0);
    sheet.SetNumber(rows, 2, m.At(1, k));
    sheet.SetNumber(rows, 3, m.At(2, k));
  }
  sheet.SetRowCount(std::max(30, rows + 5));
  return rows;
}

}  // namespace zq
