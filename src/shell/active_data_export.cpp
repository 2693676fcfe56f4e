// The table of the active data export, built from the data arrays of the last build.
#include "shell/active_data_export.h"

#include <algorithm>

namespace zq {
namespace {

// Builds the export table from the data arrays. The column list is decided first from the state,
// each column carrying a closure that writes its own cell; the fill then writes the headers and
// runs every closure for each record, up to a count capped by array lengths. Records are numbered
// from 1 while the vectors start at 0, and a value outside its vector reads as missingMarker. The
// closures hold the DataState by reference, so it must outlive the columns.
double At(const std::vector<double>& v, int i) { return i >= 1 && i <= static_cast<int>(v.size()) ? v[i - 1] : missingMarker; }

// In these matrices a record is a column, numbered from 1. Record and ID cells that fail this test
// are left unwritten.
template <typename T>
bool HasColumn(const RowMatrix2<T>& m, int i) {
  return i >= 1 && i <= m.Columns();
}

}  // namespace

// The order of the add calls is the order of the columns in the sheet. A covariate selects a
// separate layout that returns early and has no drift column.
std::vector<ActiveDataColumn> ActiveDataColumns(const DataState& s) {
  std::vector<ActiveDataColumn> cols;
  const bool co = s.covariateAssigned;
  const bool zTransformed = s.transformTypeZ != kTransformNone;
  const bool z2Transformed = s.transformTypeZ2 != kTransformNone;
  // Each column knows its own position once it is appended.
  auto add = [&cols](std::string header, std::function<void(Sheet&, int, int, int)> put) {
    // Taken before the append and captured by value: with two columns present the new one gets 3,
    // and keeps it as the list grows.
    const int col = static_cast<int>(cols.size()) + 1;
    cols.push_back({std::move(header), [put = std::move(put), col](Sheet& sh, int row, int i) { put(sh, row, col, i); }});
  };

  if (co) {
    add("Record", [&s](Sheet& sh, int row, int col, int i) {
      if (HasColumn(s.coLocatedRows, i)) sh.SetNumber(row, col, static_cast<double>(s.coLocatedRows.At(2, i)));
    });
    if (s.wsSIDField > 0)
      add(s.wsSIDName, [&s](Sheet& sh, int row, int col, int i) {
        if (HasColumn(s.coLocatedSampleIds, i)) sh.SetText(row, col, s.coLocatedSampleIds.At(2, i));
      });
    add(s.wsXName, [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataXZ2, i)); });
    if (s.data2D)
      add(s.wsYName, [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataYZ2, i)); });
    // Z as read: the transformed matrix holds it unchanged when Z is not transformed.
    auto matrix = [&s](bool original, int variableRow, int i) {
      // Row 1 is Z and row 2 is Z2. Passing a variable's transformed flag as `original` picks the
      // untransformed matrix only when the two differ.
      const CoLocatedMatrix& m = original ? s.coLocated : s.coLocatedTransformed;
      return HasColumn(m, i) ? m.At(variableRow, i) : missingMarker;
    };
    add(s.wsZName, [matrix, zTransformed](Sheet& sh, int row, int col, int i) {
      sh.SetNumber(row, col, matrix(zTransformed, 1, i));
    });
    if (zTransformed)
      add(s.wsZName + " transformed", [matrix](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, matrix(false, 1, i)); });
    add(s.wsZ2Name, [matrix, z2Transformed](Sheet& sh, int row, int col, int i) {
      sh.SetNumber(row, col, matrix(z2Transformed, 2, i));
    });
    if (z2Transformed)
      add(s.wsZ2Name + " transformed", [matrix](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, matrix(false, 2, i)); });
    return cols;
  }

  add("Record", [&s](Sheet& sh, int row, int col, int i) {
    if (i >= 1 && i <= static_cast<int>(s.dataRecordRow.size())) sh.SetNumber(row, col, static_cast<double>(s.dataRecordRow[i - 1]));
  });
  if (s.wsSIDField > 0)
    add(s.wsSIDName, [&s](Sheet& sh, int row, int col, int i) {
      if (i >= 1 && i <= static_cast<int>(s.dataSampleId.size())) sh.SetText(row, col, s.dataSampleId[i - 1]);
    });
  add(s.wsXName, [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataX, i)); });
  if (s.data2D) add(s.wsYName, [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataY, i)); });
  add(s.wsZName, [&s, zTransformed](Sheet& sh, int row, int col, int i) {
    // The same choice as for the covariate layout: without a transform, dataZTransformed supplies
    // the values as read.
    sh.SetNumber(row, col, At(zTransformed ? s.dataZ : s.dataZTransformed, i));
  });
  if (zTransformed)
    add(s.wsZName + " transformed",
        [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataZTransformed, i)); });
  if (s.wsDriftField > 0)
    add("Drift", [&s](Sheet& sh, int row, int col, int i) { sh.SetNumber(row, col, At(s.dataDrift, i)); });
  return cols;
}

// The count is stored as a double, so a negative one is raised to 0 before the conversion. The
// smallest length then wins: a count of 120 with 118 X values and 120 record rows gives 118 lines.
int ActiveDataRecordCount(const DataState& s) {
  if (s.covariateAssigned) {
    const int m = static_cast<int>(std::max(0.0, s.statsZ2Transformed.count));
    return std::min({m, static_cast<int>(s.dataXZ2.size()), s.coLocatedRows.Columns()});
  }
  const int n = static_cast<int>(std::max(0.0, s.statsZTransformed.count));
  return std::min({n, static_cast<int>(s.dataX.size()), static_cast<int>(s.dataRecordRow.size())});
}

bool FillActiveDataSheet(const DataState& s, Sheet& sheet, const std::function<bool(int done, int total)>& step) {
  const std::vector<ActiveDataColumn> cols = ActiveDataColumns(s);
  const int n = ActiveDataRecordCount(s);
  sheet.Clear();
  // Both sizes only grow here, and are set before any cell is written. The extra row is for the
  // headers, so 50 records need at least 51 rows.
  sheet.SetColumnCount(std::max(sheet.ColumnCount(), static_cast<int>(cols.size())));
  sheet.SetRowCount(std::max(sheet.RowCount(), n + 1));
  for (size_t c = 0; c < cols.size(); ++c) sheet.SetText(1, static_cast<int>(c) + 1, cols[c].header);
  for (int i = 1; i <= n; ++i) {
    for (const ActiveDataColumn& c : cols) c.put(sheet, i + 1, i);
    // An empty `step` is skipped, since calling an empty std::function throws. The row is already
    // written when it runs, so a refusal at record n returns false although the table is complete;
    // with no records it is not called and the result is true.
    if (step && !step(i, n)) return false;
  }
  return true;
}

}  // namespace zq
