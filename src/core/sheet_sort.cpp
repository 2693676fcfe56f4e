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

KeyColumn ReadKey(const Sheet& sheet, int col, int row1, int n) {
  KeyColumn k;
  k.cls.resize(n);
  k.value.resize(n);
  bool anyText = false;
  for (int i = 0; i < n; ++i) {
    const CellType t = sheet.Type(row1 + i, col);
    if (t == CellType::Number || t == CellType::Formula) {
      const double v = sheet.Value(row1 + i, col);
      // A formula that failed has no value: it sorts with the text cells.
      k.cls[i] = std::isnan(v) ? kTextClass : kNumberClass;
      k.value[i] = v;
    } else if (t == CellType::Text) {
      k.cls[i] = kTextClass;
      anyText = true;
    } else {
      k.cls[i] = kEmptyClass;
    }
  }
  if (anyText) {
    k.folded.resize(n);
    for (int i = 0; i < n; ++i)
      if (k.cls[i] == kTextClass && sheet.Type(row1 + i, col) == CellType::Text)
        k.folded[i] = Fold(sheet.RawText(row1 + i, col));
  }
  return k;
}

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

template <typename T>
void Permute(std::vector<T>& v, int offset, const std::vector<int>& order) {
  std::vector<T> tmp(order.size());
  for (size_t i = 0; i < order.size(); ++i) tmp[i] = std::move(v[offset + order[i]]);
  for (size_t i = 0; i < order.size(); ++i) v[offset + i] = std::move(tmp[i]);
}

template <typename M>
void PermuteMap(M& m, int row1, int row2, const std::vector<int>& newRowOfOld) {
  if (m.empty()) return;
  std::vector<std::pair<int, typename M::mapped_type>> moved;
  for (auto it = m.begin(); it != m.end();) {
    if (it->first >= row1 && it->first <= row2) {
      moved.emplace_back(row1 + newRowOfOld[it->first - row1], it->second);
      it = m.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [r, v] : moved) m[r] = v;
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

  const KeyColumn k1 = ReadKey(*this, first.column, row1, n);
  KeyColumn k2;
  if (useSecond) k2 = ReadKey(*this, second.column, row1, n);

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
  for (int c = col1; c <= col2; ++c) {
    auto& col = columns_[c];
    if (!col.Stored()) {
      // No cells: only per-row texts and formats move.
      if (!col.text.empty()) Permute(col.text, row1 - 1, order);
      PermuteMap(col.color, row1, row2, newRowOfOld);
      PermuteMap(col.decimals, row1, row2, newRowOfOld);
      continue;
    }
    // A column with nothing in the range stays as it is.
    const auto b = static_cast<size_t>(row1 - 1), e = static_cast<size_t>(row2);
    const bool blank =
        col.color.empty() && col.decimals.empty() &&
        std::all_of(col.type.begin() + b, col.type.begin() + e, [](CellType t) { return t == CellType::Empty; }) &&
        std::all_of(col.missing.begin() + b, col.missing.begin() + e, [](std::uint8_t m) { return m == 0; }) &&
        std::all_of(col.value.begin() + b, col.value.begin() + e, [](double v) { return v == 0 && !std::signbit(v); }) &&
        (col.text.empty() ||
         std::all_of(col.text.begin() + b, col.text.begin() + e, [](const std::string& t) { return t.empty(); }));
    if (blank) continue;
    Permute(col.value, row1 - 1, order);
    Permute(col.type, row1 - 1, order);
    Permute(col.missing, row1 - 1, order);
    if (!col.text.empty()) Permute(col.text, row1 - 1, order);
    PermuteMap(col.color, row1, row2, newRowOfOld);
    PermuteMap(col.decimals, row1, row2, newRowOfOld);
  }
  return {row1, std::move(newRowOfOld)};
}

}  // namespace zq
