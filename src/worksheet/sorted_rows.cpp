// Worksheet row numbers that follow a sort of the data worksheet (see sorted_rows.h).
#include "worksheet/sorted_rows.h"

#include <cmath>

#include "core/analysis_state.h"

namespace zq {

namespace {

template <typename T>
void Renumber(T* rows, std::size_t count, const MovedRows& moved) {
  for (std::size_t i = 0; i < count; ++i) rows[i] = static_cast<T>(moved.RowAfter(static_cast<long>(rows[i])));
}

template <typename T>
void Renumber(std::vector<T>& rows, const MovedRows& moved) {
  Renumber(rows.data(), rows.size(), moved);
}

// The record numbers in column `col` of a listing: whole numbers of the rows a sort moved.
bool RenumberColumn(Sheet& sheet, int col, const MovedRows& moved) {
  if (col < 1 || col > sheet.ColumnCount()) return false;
  bool changed = false;
  const int last = sheet.LastDataRow();
  for (int r = 1; r <= last; ++r) {
    if (sheet.Type(r, col) != CellType::Number) continue;
    const double v = sheet.Value(r, col);
    if (v != std::floor(v)) continue;
    const long after = moved.RowAfter(static_cast<long>(v));
    if (after == static_cast<long>(v)) continue;
    Sheet::CellCopy cell = sheet.GetCell(r, col);
    cell.value = static_cast<double>(after);
    sheet.PutCell(r, col, cell);
    changed = true;
  }
  return changed;
}

bool SameCell(const Sheet& a, int rowA, const Sheet& b, int rowB, int col) {
  if (a.Type(rowA, col) != b.Type(rowB, col) || a.Missing(rowA, col) != b.Missing(rowB, col)) return false;
  if (a.RawText(rowA, col) != b.RawText(rowB, col)) return false;
  const double va = a.Value(rowA, col), vb = b.Value(rowB, col);
  return va == vb || (std::isnan(va) && std::isnan(vb));
}

}  // namespace

std::vector<std::shared_ptr<Sheet>> FollowSortedDataRows(AnalysisState& s, const MovedRows& moved) {
  std::vector<std::shared_ptr<Sheet>> listings;
  if (moved.empty()) return listings;
  // The samples of the data arrays and the co-located pairs (a Z row of a covariate sample
  // without Z holds the missing marker, which no sort moves).
  Renumber(s.dataRecordRow, moved);
  Renumber(s.coLocatedRows.values, moved);
  // The pairs of the variance cloud and the cross-validated samples.
  Renumber(s.cloudPairs.headRecord, moved);
  Renumber(s.cloudPairs.tailRecord, moved);
  // A jackknife run's records are rows of the jackknife worksheet, which this sort leaves.
  const bool xvalFollows = s.xvalRecordsAreDataRows;
  if (xvalFollows) Renumber(s.xvalRecord, moved);
  // The listings made from them: the cloud's head and tail records, the regression's
  // covariate record and the cross-validation's record.
  auto follow = [&](const std::shared_ptr<Sheet>& sheet, std::initializer_list<int> columns) {
    if (!sheet) return;
    bool changed = false;
    for (int col : columns) changed = RenumberColumn(*sheet, col, moved) || changed;
    if (changed) listings.push_back(sheet);
  };
  follow(s.cloudListingSheet, {1, 3});
  follow(s.regressListingX, {1});
  if (xvalFollows) follow(s.xvalidListingSheet, {1});
  return listings;
}

bool SortChangedCells(const Sheet& before, const Sheet& after, const MovedRows& moved, const std::vector<int>& columns) {
  for (std::size_t i = 0; i < moved.to.size(); ++i) {
    const int row = moved.first + static_cast<int>(i);
    const int now = static_cast<int>(moved.RowAfter(row));
    for (int col : columns)
      if (col >= 1 && col <= before.ColumnCount() && !SameCell(before, row, after, now, col)) return true;
  }
  return false;
}

}  // namespace zq
