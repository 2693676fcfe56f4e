// The cross-validation values list.
#include "interpolation_aids/xvalid_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/analysis_state.h"

namespace zq {

namespace {

// Rebuilds a sheet as a table of validation results, one row for each result. The column list is
// assembled first, and the position of each optional or movable column is noted while it grows.
// The same list then formats the sheet, and the noted positions direct the values into it. Result
// arrays may be shorter than the count, so each value is looked up on its own.
int ColumnDecimals(const AnalysisState& s, int field) {
  if (field < 1 || field > static_cast<int>(s.wsColumnDecimals.size())) return 2;
  return std::clamp(s.wsColumnDecimals[field - 1], 0, Sheet::kMaxDecimals);
}

}  // namespace

void ListCrossValidationValues(Sheet& sheet, const AnalysisState& s) {
  struct Column {
    const char* title;
    double width;
    int decimals;
  };
  const int zDecimals = ColumnDecimals(s, s.wsZField);
  std::vector<Column> cols = {{"Record", 8, 0}};
  // Position 0 means that the column is absent. Columns count from 1, so the alignment test below
  // can never match it.
  const int idCol = s.xvalHasSampleIds ? 2 : 0;
  if (idCol) cols.push_back({"ID", 8, 0});
  // Taken before the push, size + 1 is the position the next column will get. With IDs and Y the
  // actual values land in column 5, with neither in column 3.
  const int xCol = static_cast<int>(cols.size()) + 1;
  cols.push_back({"X-Coordinate", 10, ColumnDecimals(s, s.wsXField)});
  const int yCol = s.data2D ? xCol + 1 : 0;
  if (yCol) cols.push_back({"Y-Coordinate", 10, ColumnDecimals(s, s.wsYField)});
  const int actualCol = static_cast<int>(cols.size()) + 1;
  cols.push_back({"Actual Z", 10, zDecimals});
  cols.push_back({"Estimated Z", 10, zDecimals});
  cols.push_back({"Error (E-A)", 10, zDecimals});

  const long n = static_cast<long>(std::max(0.0, s.xvalCount));
  // The sheet is replaced as a whole, so nothing of its former content or layout remains: 12
  // points give 50 rows, 45 points give 55.
  sheet = Sheet(static_cast<int>(cols.size()), static_cast<int>(std::max(50L, n + 10)));
  sheet.SetShowColumnNumbers(false);
  sheet.SetHeaderRowHeight(0, 2);
  sheet.SetColumnWidth(0, 0);
  for (int c = 1; c <= static_cast<int>(cols.size()); ++c) {
    const Column& col = cols[c - 1];
    sheet.SetText(Sheet::kFirstHeaderRow, c, col.title);
    sheet.SetColumnWidth(c, col.width);
    sheet.SetColumnDecimals(c, col.decimals);
    sheet.SetColumnAlignment(c, c == idCol ? CellAlign::Left : CellAlign::Right);
  }
  // Returns a pointer into the result array, or null past its end, so that one short array does
  // not cost the row its other values.
  auto element = [](const auto& v, long i) -> const auto* {
    return i < static_cast<long>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
  };
  for (long i = 0; i < n; ++i) {
    const int row = static_cast<int>(i) + 1;
    if (const long* rec = element(s.xvalRecord, i)) sheet.SetNumber(row, 1, static_cast<double>(*rec));
    if (idCol)
      if (const std::string* id = element(s.xvalSampleId, i)) sheet.SetText(row, idCol, *id);
    if (const double* x = element(s.xvalX, i)) sheet.SetNumber(row, xCol, *x);
    if (yCol)
      if (const double* y = element(s.xvalY, i)) sheet.SetNumber(row, yCol, *y);
    const double* actual = element(s.xvalActual, i);
    const double* estimated = element(s.xvalEstimated, i);
    if (actual) sheet.SetNumber(row, actualCol, *actual);
    if (estimated) sheet.SetNumber(row, actualCol + 1, *estimated);
    // The error needs both values. An estimate of 5.5 against an actual 5.0 gives 0.5, so positive
    // means overestimated.
    if (actual && estimated) sheet.SetNumber(row, actualCol + 2, *estimated - *actual);
  }
}

}  // namespace zq
