// Row sorting of a worksheet: one index permutation computed from the two keys, then
// applied column by column, so a million rows sort in a fraction of a second.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/sheet.h"

namespace zq {

namespace {

// Sort class of a cell: numbers first, then text, then empty cells.
enum : std::uint8_t { kNumberClass = 0, kTextClass = 1, kEmptyClass = 2 };

struct KeyColumn {
  std::vector<std::uint8_t> cls;
  std::vector<double> value;
  std::vector<std::string> folded;  // lower-case text of text cells
};

std::string Fold(const std::string& s) {
  std::string f = s;
  for (auto& ch : f)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return f;
}

}  // namespace

// The key of rows row1..row1 + n - 1, read from the cells the column stores there: a sort
// class, a value and a folded text for each row.
void Sheet::ReadSortKey(int col, int row1, int n, std::vector<std::uint8_t>& cls, std::vector<double>& value,
                        std::vector<std::string>& folded) const {
  cls.assign(n, kEmptyClass);
  value.assign(n, 0.0);
  const Column& c = columns_[col];
  const std::size_t from = c.Lower(row1), to = c.Lower(row1 + n);
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t at = static_cast<std::size_t>(c.RowAt(i) - row1);
    const CellType t = c.type[i];
    if (t == CellType::Number || t == CellType::Formula) {
      // A formula that failed has no value: it sorts with the text cells.
      cls[at] = std::isnan(c.value[i]) ? kTextClass : kNumberClass;
      value[at] = c.value[i];
    } else if (t == CellType::Text) {
      cls[at] = kTextClass;
      if (folded.empty()) folded.resize(n);
      if (!c.text.empty()) folded[at] = Fold(c.text[i]);
    }
  }
}

namespace {

// -1, 0, 1 for a before, equal to, after b in ascending order; empty cells are handled by
// the caller.
int Compare(const KeyColumn& k, int a, int b) {
  if (k.cls[a] != k.cls[b]) return k.cls[a] < k.cls[b] ? -1 : 1;
  if (k.cls[a] == kNumberClass) {
    if (k.value[a] < k.value[b]) return -1;
    if (k.value[b] < k.value[a]) return 1;
    return 0;
  }
  if (k.folded.empty()) return 0;
  const int c = k.folded[a].compare(k.folded[b]);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Empty cells last in either order; otherwise ascending or its reverse.
int CompareKey(const KeyColumn& k, bool ascending, int a, int b) {
  const bool ea = k.cls[a] == kEmptyClass, eb = k.cls[b] == kEmptyClass;
  if (ea || eb) return ea == eb ? 0 : (ea ? 1 : -1);
  const int c = Compare(k, a, b);
  return ascending ? c : -c;
}

// Puts v[from + order[t]] at v[from + t].
template <typename T>
void Permute(std::vector<T>& v, std::size_t from, const std::vector<std::size_t>& order) {
  if (v.empty()) return;
  std::vector<T> tmp(order.size());
  for (std::size_t t = 0; t < order.size(); ++t) tmp[t] = std::move(v[from + order[t]]);
  std::move(tmp.begin(), tmp.end(), v.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

MovedRows Sheet::SortRows(int row1, int row2, int col1, int col2, SortKey first, SortKey second) {
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  row1 = std::max(row1, 1);
  row2 = std::min(row2, rows_);
  col1 = std::max(col1, 1);
  col2 = std::min(col2, ColumnCount());
  const int n = row2 - row1 + 1;
  if (n < 2 || col1 > col2) return {};
  if (first.column < 1 || first.column > ColumnCount()) return {};
  const bool useSecond =
      second.column >= 1 && second.column <= ColumnCount() && second.column != first.column;

  KeyColumn k1, k2;
  ReadSortKey(first.column, row1, n, k1.cls, k1.value, k1.folded);
  if (useSecond) ReadSortKey(second.column, row1, n, k2.cls, k2.value, k2.folded);

  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int c = CompareKey(k1, first.ascending, a, b);
    if (c != 0) return c < 0;
    if (!useSecond) return false;
    return CompareKey(k2, second.ascending, a, b) < 0;
  });

  std::vector<int> newRowOfOld(n);
  for (int i = 0; i < n; ++i) newRowOfOld[order[i]] = i;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> cellAtRow;  // by new row: the stored cell moving there
  std::vector<std::pair<int, std::size_t>> moved;
  std::vector<std::size_t> cellOrder;
  for (int c = col1; c <= col2; ++c) {
    auto& col = columns_[c];
    const std::size_t from = col.Lower(row1), to = col.Lower(row2 + 1), k = to - from;
    if (k == 0) continue;  // nothing stored in the range
    // The cells of the range in the order of their new rows: placed by row where they fill
    // much of the range, sorted where they are few.
    moved.clear();
    if (k * 8 >= static_cast<std::size_t>(n)) {
      cellAtRow.assign(n, kNone);
      for (std::size_t i = from; i < to; ++i) cellAtRow[newRowOfOld[col.RowAt(i) - row1]] = i - from;
      for (int r = 0; r < n; ++r)
        if (cellAtRow[r] != kNone) moved.emplace_back(row1 + r, cellAtRow[r]);
    } else {
      for (std::size_t i = from; i < to; ++i) moved.emplace_back(row1 + newRowOfOld[col.RowAt(i) - row1], i - from);
      std::sort(moved.begin(), moved.end());
    }
    cellOrder.resize(k);
    bool sameRows = true;  // the range keeps its rows, filled alike
    for (std::size_t t = 0; t < k; ++t) {
      cellOrder[t] = moved[t].second;
      sameRows = sameRows && moved[t].first == col.RowAt(from + t);
    }
    Permute(col.value, from, cellOrder);
    Permute(col.type, from, cellOrder);
    Permute(col.missing, from, cellOrder);
    Permute(col.text, from, cellOrder);
    Permute(col.color, from, cellOrder);
    Permute(col.decimals, from, cellOrder);
    if (!sameRows) {
      col.WriteRows();
      for (std::size_t t = 0; t < k; ++t) col.rows[from + t] = moved[t].first;
    }
    col.Pack();
    col.Tidy();
  }
  return {row1, std::move(newRowOfOld)};
}

}  // namespace zq
