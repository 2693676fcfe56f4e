// The variogram values listing.
#include "variogram_window/values_listing.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "semivariance/semivariance_vars.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {

// Supplies the titles and headings of the values windows and writes the values of one direction
// into a sheet. SetupValuesSheet fixes the four columns' widths, decimals and alignment when a
// sheet is created; ListVariogramValues then clears and refills the cells from the analysis state
// and can be repeated. Kinds run from 1 to 11, and the text lookups answer any other with an empty
// string, which callers can test by its first character.
const char* ValuesWindowTitle(int kind) {
  static constexpr const char* kTitles[11] = {
      "Variogram Values", "Standardized Variogram Values", "Madogram Values", "Rodogram Values",
      "Drift Values", "Correlogram Values", "Covariance Values", "General Relative Variogram Values",
      "Pairwise Relative Variogram Values", "Moran's I Values", "Fractal Variogram Values"};
  return kind >= 1 && kind <= 11 ? kTitles[kind - 1] : "";
}

const char* ValuesHeading(int kind) {
  static constexpr const char* kHeadings[11] = {
      "Average Semivariance", "Average Std Semivariance", "Average Semivariance(M)",
      "Average Semivariance(R)", "Average Drift", "Average Autocorrelation", "Average Covariance",
      "Average Semivariance", "Average Semivariance", "Average Moran's I", "log(Average Semivariance)"};
  return kind >= 1 && kind <= 11 ? kHeadings[kind - 1] : "";
}

void SetupValuesSheet(Sheet& sheet) {
  const AnalysisState& st = State();
  sheet.SetColumnCount(4);
  const int xCol = st.wsXField;
  // The field number counts from 1 and the array from 0; a number outside 1..64 falls back to 2
  // decimals.
  const int distanceDecimals = xCol >= 1 && xCol <= 64 ? st.wsColumnDecimals[xCol - 1] : 2;
  const std::string& svFormat =
      st.transformTypeZ != 0 ? st.preferences.fmtZSVarTransformed : st.preferences.fmtZSVarOriginal;
  sheet.SetColumnWidth(0, 0);
  static constexpr double kWidths[4] = {8, 10, 10, 8};
  for (int c = 1; c <= 4; ++c) sheet.SetColumnWidth(c, kWidths[c - 1]);
  sheet.SetColumnDecimals(1, 0);
  sheet.SetColumnAlignment(1, CellAlign::Center);
  sheet.SetColumnDecimals(2, distanceDecimals);
  sheet.SetColumnAlignment(2, CellAlign::Right);
  sheet.SetColumnDecimals(3, ListingDecimals(svFormat));
  sheet.SetColumnAlignment(3, CellAlign::Right);
  sheet.SetColumnDecimals(4, 0);
  sheet.SetColumnAlignment(4, CellAlign::Center);
}

void ListVariogramValues(AnalysisVariable v, int kind, int direction, Sheet& sheet) {
  const int set = DirectionSet(direction);
  // An invalid kind or direction leaves the sheet untouched, old contents included.
  if (kind < 1 || kind > 11 || set < 0) return;
  const SemivarianceVars sv = VarsOf(State(), v);
  const LagClassSeries& ser = sv.results.Series(set);
  const int n = std::max(0, sv.lag.nActiveClasses);

  const int lastRow = sheet.LastDataRow(), lastCol = sheet.LastDataColumn();
  // Clears the full old extent first, so a shorter new listing leaves no rows of a longer one
  // behind.
  if (lastRow > 0 && lastCol > 0) sheet.ClearRange(1, 1, lastRow, lastCol);
  sheet.SetColumnCount(4);
  // At least 50 rows: 12 classes give 50, while 60 classes give 70.
  sheet.SetRowCount(std::max(50, n + 10));
  sheet.SetHeaderRowHeight(0, 2);
  const int h = Sheet::kFirstHeaderRow;
  sheet.SetText(h, 1, "Lag Class");
  sheet.SetText(h, 2, kind == 11 ? "log(Average Distance)" : "Average Distance");
  sheet.SetText(h, 3, ValuesHeading(kind));
  sheet.SetText(h, 4, "Pairs");

  // Kind 11 plots logarithms, so its distances come from the log series, matching the heading.
  const std::vector<double>& distances = kind == 11 ? ser.logAverageDistance : ser.averageDistance;
  const std::vector<double>* values = KindValues(ser, kind);
  for (int k = 1; k <= n; ++k) {
    sheet.SetNumber(k, 1, k);
    // With 12 active classes and results for 10, rows 11 and 12 show just their number; this check
    // also keeps the index into pairCount within the classes.
    if (k > ser.Classes()) continue;  // only the class number beyond the results
    const size_t i = static_cast<size_t>(k - 1);
    // A missing distance leaves the cell blank instead of showing the marker value.
    if (i < distances.size() && distances[i] != missingMarker) sheet.SetNumber(k, 2, distances[i]);
    const std::int64_t pairs = ser.pairCount[i];
    // A class without pairs has no average, so its value stays blank while the Pairs column still
    // shows 0.
    if (pairs >= 1 && values && i < values->size()) sheet.SetNumber(k, 3, (*values)[i]);
    sheet.SetNumber(k, 4, static_cast<double>(pairs));
  }
}

}  // namespace zq
