// The rows a sheet can have and the cells it stores: every change a sheet takes, from its first
// row to the last it can have, does what a plain map of its cells does, and whatever shape it
// is left in saves into a block that reads back into the same sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_io.h"

namespace zq {
namespace {

constexpr int kLast = Sheet::kMaxRows;

// A sheet as a map of the cells that hold something, changed as the sheet's operations say.
struct Model {
  int rows = 0, cols = 0, headerRows = 1;
  std::map<std::pair<int, int>, Sheet::CellCopy> cells;    // (row, col)
  std::map<std::pair<int, int>, Sheet::CellCopy> headers;  // (header row 0..2, col)
  std::map<std::pair<int, int>, std::uint32_t> back;

  Sheet::CellCopy Get(int row, int col) const {
    const auto it = cells.find({row, col});
    return it == cells.end() ? Sheet::CellCopy{} : it->second;
  }
  // The cell a write addresses, the sheet grown to it; null outside the sheet's columns and rows.
  bool Writable(int row, int col) {
    if (col < 0 || col > cols || row < 1 || row > kLast) return false;
    rows = std::max(rows, row);
    return true;
  }
  void Put(int row, int col, const Sheet::CellCopy& cell) {
    if (cell.HoldsAnything())
      cells[{row, col}] = cell;
    else
      cells.erase({row, col});
  }
  template <typename F>
  void Change(int row, int col, F f) {
    if (Sheet::IsHeaderRow(row)) return ChangeHeader(row - Sheet::kFirstHeaderRow, col, f);
    if (!Writable(row, col)) return;
    Sheet::CellCopy cell = Get(row, col);
    f(cell);
    Put(row, col, cell);
  }
  // A header cell of a column of the sheet, written as it is; the header rows reach it.
  template <typename F>
  void ChangeHeader(int index, int col, F f) {
    if (col < 0 || col > cols) return;
    headerRows = std::max(headerRows, index + 1);
    Sheet::CellCopy& cell = headers[{index, col}];
    f(cell);
    if (!cell.HoldsAnything()) headers.erase({index, col});
  }
  Sheet::CellCopy Header(int index, int col) const {
    const auto it = headers.find({index, col});
    return it == headers.end() ? Sheet::CellCopy{} : it->second;
  }
  void SetRowCount(int n) {
    rows = std::clamp(n, 0, kLast);
    std::erase_if(cells, [&](const auto& kv) { return kv.first.first > rows; });
    std::erase_if(back, [&](const auto& kv) { return kv.first.first > rows; });
  }
  // Rows from `from` on move by `delta`; rows in [dropFrom, dropTo] go.
  template <typename M>
  static void Shift(M& m, int from, int delta, int dropFrom, int dropTo) {
    M out;
    for (const auto& [rc, v] : m) {
      if (rc.first >= dropFrom && rc.first <= dropTo) continue;
      out[{rc.first >= from ? rc.first + delta : rc.first, rc.second}] = v;
    }
    m.swap(out);
  }
  // Columns from `from` on move by `delta`; columns in [dropFrom, dropTo] and beyond the
  // last a sheet has go.
  template <typename M>
  static void ShiftColumns(M& m, int from, int delta, int dropFrom, int dropTo) {
    M out;
    for (const auto& [rc, v] : m) {
      if (rc.second >= dropFrom && rc.second <= dropTo) continue;
      const int c = rc.second >= from ? rc.second + delta : rc.second;
      if (c <= Sheet::kMaxColumns) out[{rc.first, c}] = v;
    }
    m.swap(out);
  }
  void InsertRows(int row, int count) {
    if (count <= 0 || row < 1 || rows + static_cast<long long>(count) > kLast) return;
    row = std::min(row, rows + 1);
    Shift(cells, row, count, 1, 0);
    Shift(back, row, count, 1, 0);
    rows += count;
  }
  void DeleteRows(int row, int count) {
    if (count <= 0 || row < 1 || row > rows) return;
    count = std::min(count, rows - row + 1);
    Shift(cells, row + count, -count, row, row + count - 1);
    Shift(back, row + count, -count, row, row + count - 1);
  }
  int LastDataColumn() const {
    int last = 0;
    for (const auto& [rc, cell] : cells)
      if (rc.second >= 1 && cell.type != CellType::Empty) last = std::max(last, rc.second);
    return last;
  }
  // The last column holding a cell's content, mark or colour, a background colour or a
  // heading.
  int LastUsedColumn() const {
    int last = 0;
    for (const auto& [rc, cell] : cells)
      if (rc.second >= 1 && (cell.type != CellType::Empty || cell.missing || !cell.text.empty() || cell.color != kBlack))
        last = std::max(last, rc.second);
    for (const auto& [ic, cell] : headers)
      if (ic.second >= 1 && (cell.type == CellType::Number || !cell.text.empty())) last = std::max(last, ic.second);
    for (const auto& [rc, rgb] : back)
      if (rc.second >= 1) last = std::max(last, rc.second);
    return last;
  }
  // Used columns refuse to be pushed beyond the last a sheet has; empty ones fall off.
  bool InsertColumns(int col, int count) {
    if (count <= 0 || col < 1) return true;
    const int lastUsed = LastUsedColumn();
    if (lastUsed + count > Sheet::kMaxColumns && col <= lastUsed) return false;
    col = std::min(col, cols + 1);
    ShiftColumns(cells, col, count, 1, 0);
    ShiftColumns(headers, col, count, 1, 0);
    ShiftColumns(back, col, count, 1, 0);
    cols = std::min(cols + count, Sheet::kMaxColumns);
    return true;
  }
  // The sheet keeps its columns: empty ones come in at the right.
  void DeleteColumns(int col, int count) {
    if (count <= 0 || col < 1 || col > cols) return;
    count = std::min(count, cols - col + 1);
    ShiftColumns(cells, col + count, -count, col, col + count - 1);
    ShiftColumns(headers, col + count, -count, col, col + count - 1);
    ShiftColumns(back, col + count, -count, col, col + count - 1);
  }
  void ClearRange(int r1, int c1, int r2, int c2) {
    std::erase_if(cells, [&](const auto& kv) {
      const auto [r, c] = kv.first;
      return r >= r1 && r <= r2 && c >= c1 && c <= c2;
    });
  }
  // The parts of the marks in each cell of a block clipped to the sheet.
  void Mark(int r1, int c1, int r2, int c2, const Sheet::CellMarks& marks) {
    r1 = std::max(r1, 1), r2 = std::min(r2, rows), c1 = std::max(c1, 0), c2 = std::min(c2, cols);
    auto mark = [&](Sheet::CellCopy& cell) {
      if (marks.color) cell.color = *marks.color;
      if (marks.missing) cell.missing = *marks.missing;
      if (marks.decimals) cell.decimals = static_cast<std::int8_t>(*marks.decimals < 0 ? -1 : std::min(*marks.decimals, 14));
    };
    Sheet::CellCopy blank;
    mark(blank);
    if (blank.HoldsAnything()) {
      for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r) Change(r, c, mark);
      return;
    }
    // Marks taken off change only the cells that hold something: blocks of millions of rows.
    for (auto& [rc, cell] : cells)
      if (rc.first >= r1 && rc.first <= r2 && rc.second >= c1 && rc.second <= c2) mark(cell);
    std::erase_if(cells, [](const auto& kv) { return !kv.second.HoldsAnything(); });
  }
  // Rows r1..r2 of columns c1..c2 ordered on two keys: numbers (and formulas) by value, then
  // texts by their letters whatever their case, in the key's order; empty key cells last in
  // either order; ties of both keys keep their order. Returns where each row went (empty when
  // nothing is sorted), as the sheet reports it.
  std::vector<int> Sort(int r1, int r2, int c1, int c2, Sheet::SortKey k1, Sheet::SortKey k2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 1), r2 = std::min(r2, rows), c1 = std::max(c1, 1), c2 = std::min(c2, cols);
    const int n = r2 - r1 + 1;
    if (n < 2 || c1 > c2 || k1.column < 1 || k1.column > cols) return {};
    const bool second = k2.column >= 1 && k2.column <= cols && k2.column != k1.column;
    auto lower = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      return t;
    };
    // -1, 0, 1: the row r's key before, with or after the row q's.
    auto compare = [&](const Sheet::SortKey& k, int r, int q) {
      const Sheet::CellCopy a = Get(r, k.column), b = Get(q, k.column);
      auto kind = [](const Sheet::CellCopy& cell) {
        return cell.type == CellType::Number || cell.type == CellType::Formula ? 0 : cell.type == CellType::Text ? 1 : 2;
      };
      const int ka = kind(a), kb = kind(b);
      if (ka == 2 || kb == 2) return ka == kb ? 0 : ka == 2 ? 1 : -1;
      int c = ka != kb ? (ka < kb ? -1 : 1)
              : ka == 0 ? (a.value < b.value ? -1 : b.value < a.value ? 1 : 0)
                        : lower(a.text).compare(lower(b.text));
      c = c < 0 ? -1 : c > 0 ? 1 : 0;
      return k.ascending ? c : -c;
    };
    std::vector<int> order(n);  // the rows in their new order
    for (int i = 0; i < n; ++i) order[i] = r1 + i;
    std::stable_sort(order.begin(), order.end(), [&](int r, int q) {
      const int c = compare(k1, r, q);
      return c != 0 ? c < 0 : second && compare(k2, r, q) < 0;
    });
    std::vector<int> to(n);
    for (int i = 0; i < n; ++i) to[order[i] - r1] = i;
    std::map<std::pair<int, int>, Sheet::CellCopy> out;
    for (const auto& [rc, cell] : cells) {
      const bool moves = rc.first >= r1 && rc.first <= r2 && rc.second >= c1 && rc.second <= c2;
      out[{moves ? r1 + to[rc.first - r1] : rc.first, rc.second}] = cell;
    }
    cells.swap(out);
    return to;
  }
};

// Compares every cell either holds, the rows, and what the sheet finds from its cells.
void ExpectSame(const Sheet& s, const Model& m, const std::string& where) {
  ASSERT_EQ(s.RowCount(), m.rows) << where;
  ASSERT_EQ(s.ColumnCount(), m.cols) << where;
  ASSERT_EQ(s.HeaderRowCount(), m.headerRows) << where;
  int lastRow = 0, lastCol = 0;
  bool formula = false;
  for (const auto& [rc, cell] : m.cells) {
    ASSERT_TRUE(s.GetCell(rc.first, rc.second) == cell) << where << " at " << rc.first << "," << rc.second;
    if (rc.second >= 1 && cell.type != CellType::Empty) {
      lastRow = std::max(lastRow, rc.first);
      lastCol = std::max(lastCol, rc.second);
    }
    formula = formula || (rc.second >= 1 && cell.type == CellType::Formula);
  }
  for (int h = 0; h < Sheet::kMaxHeaderRows; ++h)
    for (int c = 0; c <= m.cols; ++c)
      ASSERT_TRUE(s.GetCell(Sheet::kFirstHeaderRow + h, c) == m.Header(h, c)) << where << " at header " << h << "," << c;
  EXPECT_EQ(s.LastDataRow(), lastRow) << where;
  EXPECT_EQ(s.LastDataColumn(), lastCol) << where;
  EXPECT_EQ(s.ContainsType(CellType::Formula), formula) << where;
  // The stored rows of each column, found one after the other, are the model's.
  for (int c = 0; c <= m.cols; ++c) {
    std::vector<int> expected, found;
    for (const auto& [rc, cell] : m.cells)
      if (rc.second == c) expected.push_back(rc.first);
    std::sort(expected.begin(), expected.end());
    for (int r = s.NextStoredRow(1, c); r > 0; r = s.NextStoredRow(r + 1, c)) found.push_back(r);
    EXPECT_EQ(found, expected) << where << " column " << c;
  }
  for (const auto& [rc, rgb] : m.back) EXPECT_EQ(s.BackColor(rc.first, rc.second), rgb) << where;
  // A sheet made afresh from the model is the same sheet, and both save to the same bytes,
  // which read back into it.
  Sheet fresh(m.cols, 0);
  fresh.SetRowCount(m.rows);
  fresh.SetHeaderRowCount(m.headerRows);
  for (const auto& [rc, cell] : m.cells) fresh.PutCell(rc.first, rc.second, cell);
  for (const auto& [hc, cell] : m.headers) fresh.PutCell(Sheet::kFirstHeaderRow + hc.first, hc.second, cell);
  for (const auto& [rc, rgb] : m.back) fresh.SetBackColor(rc.first, rc.second, rgb);
  EXPECT_TRUE(fresh == s) << where;
  const std::string bytes = SaveSheet(s);
  EXPECT_EQ(SaveSheet(fresh), bytes) << where;
  Sheet read;
  ASSERT_TRUE(LoadSheet(bytes, read)) << where;
  EXPECT_TRUE(read == s) << where;
}

// Rows near the top and near the last row a sheet can have, where the cells of a column lie
// without a gap from row 1 and where they lie apart.
int RandomRow(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return 1 + static_cast<int>(rng() % 12);
    case 1: return 1 + static_cast<int>(rng() % 60);
    case 2: return kLast - static_cast<int>(rng() % 40);
    default: return 1 + static_cast<int>(rng() % kLast);
  }
}

Sheet::CellCopy RandomCell(std::mt19937& rng) {
  Sheet::CellCopy cell;
  switch (rng() % 6) {
    case 0: break;  // nothing
    case 1: cell.type = CellType::Number, cell.value = static_cast<double>(rng() % 1000) / 8; break;
    case 2: cell.type = CellType::Text, cell.text = (rng() % 2 ? "t" : "T") + std::to_string(rng() % 50); break;
    case 3: cell.type = CellType::Formula, cell.text = "=1+1", cell.value = 2; break;
    case 4: cell.value = -0.0; break;  // an empty cell holding a -0
    default: cell.type = CellType::Number, cell.value = 0; break;
  }
  if (rng() % 5 == 0) cell.missing = true;
  if (rng() % 5 == 0) cell.color = kRed;
  if (rng() % 5 == 0) cell.decimals = static_cast<std::int8_t>(rng() % 15);
  return cell;
}

// Some of the parts a block command sets: a colour, the missing mark, decimals of their own.
Sheet::CellMarks RandomMarks(std::mt19937& rng) {
  Sheet::CellMarks marks;
  if (rng() % 2 == 0) marks.color = rng() % 2 == 0 ? kBlack : rng() % 2 == 0 ? kRed : 0x123456u;
  if (rng() % 2 == 0) marks.missing = rng() % 2 == 0;
  if (rng() % 2 == 0) marks.decimals = static_cast<int>(rng() % 18) - 2;
  return marks;
}

TEST(SheetCells, EveryChangeDoesWhatAMapOfTheCellsDoes) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    Model m;
    m.cols = static_cast<int>(rng() % 5);
    m.rows = static_cast<int>(rng() % 30);
    Sheet s(m.cols, m.rows);
    for (int step = 0; step < 300; ++step) {
      const int op = static_cast<int>(rng() % 22);
      // The writes of single cells (ops 0 to 7) go now and then to a column-header cell.
      const int row = op <= 7 && rng() % 6 == 0 ? Sheet::kFirstHeaderRow + static_cast<int>(rng() % 3) : RandomRow(rng);
      const int col = static_cast<int>(rng() % (m.cols + 2)) - (rng() % 7 == 0 ? 1 : 0);
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                                std::to_string(op) + " at " + std::to_string(row) + "," + std::to_string(col);
      switch (op) {
        case 0:
        case 1: {
          const double v = static_cast<double>(rng() % 100) - 20;
          s.SetNumber(row, col, v);
          m.Change(row, col, [&](Sheet::CellCopy& c) {
            c.type = CellType::Number, c.value = v, c.text.clear();
          });
          break;
        }
        case 2: {
          const std::string t = rng() % 3 == 0 ? std::string() : (rng() % 2 ? "x" : "X") + std::to_string(rng() % 9);
          s.SetText(row, col, t);
          m.Change(row, col, [&](Sheet::CellCopy& c) {
            c.type = t.empty() ? CellType::Empty : CellType::Text, c.value = 0, c.text = t;
          });
          break;
        }
        case 3:
          s.ClearCell(row, col);
          if (Sheet::IsHeaderRow(row))
            m.Change(row, col, [](Sheet::CellCopy& c) { c = Sheet::CellCopy{}; });
          else if (row <= m.rows && col >= 0 && col <= m.cols)
            m.cells.erase({row, col});
          break;
        case 4: {
          // A header cell takes no missing mark.
          const bool mark = rng() % 2 == 0;
          s.SetMissing(row, col, mark);
          if (!Sheet::IsHeaderRow(row)) m.Change(row, col, [&](Sheet::CellCopy& c) { c.missing = mark; });
          break;
        }
        case 5: {
          const std::uint32_t rgb = rng() % 2 == 0 ? kBlack : kRed;
          s.SetColor(row, col, rgb);
          m.Change(row, col, [&](Sheet::CellCopy& c) { c.color = rgb; });
          break;
        }
        case 6: {
          const int d = static_cast<int>(rng() % 18) - 2;
          s.SetCellDecimals(row, col, d);
          m.Change(row, col, [&](Sheet::CellCopy& c) {
            c.decimals = static_cast<std::int8_t>(d < 0 ? -1 : std::min(d, 14));
          });
          break;
        }
        case 7: {
          const Sheet::CellCopy cell = RandomCell(rng);
          s.PutCell(row, col, cell);
          m.Change(row, col, [&](Sheet::CellCopy& c) { c = cell; });
          break;
        }
        case 8: {
          const int row2 = rng() % 6 != 0 ? row + static_cast<int>(rng() % 8) : RandomRow(rng);
          const int c2 = static_cast<int>(rng() % (m.cols + 1));
          s.ClearRange(row, std::max(col, 0), row2, c2);
          int r1 = std::min(row, row2), r2 = std::max(row, row2);
          int c1 = std::min(std::max(col, 0), c2), cc2 = std::max(std::max(col, 0), c2);
          m.ClearRange(std::max(r1, 1), c1, std::min(r2, m.rows), std::min(cc2, m.cols));
          break;
        }
        case 9: {
          const int count = rng() % 3 == 0 ? static_cast<int>(rng() % (kLast / 2)) : static_cast<int>(rng() % 30);
          const bool fits = m.rows + static_cast<long long>(count) <= kLast;
          EXPECT_EQ(s.InsertRows(row, count), fits || count <= 0) << where;
          m.InsertRows(row, count);
          break;
        }
        case 10: {
          const int count = rng() % 8 == 0 ? static_cast<int>(rng() % kLast) : static_cast<int>(rng() % 6);
          s.DeleteRows(row, count);
          m.DeleteRows(row, count);
          break;
        }
        case 11: {
          if (rng() % 3 != 0) break;  // a sheet cut short now and then
          const int n = rng() % 4 == 0 ? kLast + static_cast<int>(rng() % 5) : RandomRow(rng);
          EXPECT_EQ(s.SetRowCount(n), n <= kLast) << where;
          m.SetRowCount(n);
          break;
        }
        case 12: {
          // A block edited cell by cell in one pass: some cells emptied, some filled.
          const int row2 = row + static_cast<int>(rng() % 40);
          const unsigned salt = rng();
          auto edit = [salt](int r, int c, Sheet::CellCopy& cell) {
            const unsigned k = (static_cast<unsigned>(r) * 31u + static_cast<unsigned>(c) * 7u + salt) % 5u;
            if (k == 0) cell = Sheet::CellCopy{};
            if (k == 1) cell.type = CellType::Number, cell.value = r, cell.text.clear();
            if (k == 2) cell.decimals = 3;
            if (k == 3) cell.type = CellType::Text, cell.text = "e" + std::to_string(c), cell.color = kRed;
          };
          s.EditCells(row, col, row2, col + 1, edit);
          for (int c = std::max(col, 0); c <= std::min(col + 1, m.cols); ++c)
            for (int r = std::max(row, 1); r <= std::min(row2, m.rows); ++r) {
              Sheet::CellCopy cell = m.Get(r, c);
              edit(r, c, cell);
              m.Put(r, c, cell);
            }
          break;
        }
        case 13: {
          // The stored cells of every column edited: decimals dropped, marks put on.
          auto edit = [](int r, int, Sheet::CellCopy& cell) {
            cell.decimals = -1;
            if (r % 3 == 0) cell.missing = true;
          };
          s.EditStoredCells(1, 0, m.rows, m.cols, edit);
          for (auto& [rc, cell] : m.cells) edit(rc.first, rc.second, cell);
          std::erase_if(m.cells, [](const auto& kv) { return !kv.second.HoldsAnything(); });
          break;
        }
        case 14: {
          const std::uint32_t rgb = rng() % 3 == 0 ? kWhite : kSelectionColor;
          s.SetBackColor(row, col, rgb);
          if (row >= 1 && row <= m.rows && col >= 0 && col <= m.cols) {
            if (rgb == kWhite)
              m.back.erase({row, col});
            else
              m.back[{row, col}] = rgb;
          }
          break;
        }
        case 15: {
          // A column emptied and filled from its top, as listings and imports fill theirs.
          if (col < 0 || col > m.cols) break;
          s.ClearRange(-1, col, -1, col);
          m.ClearRange(1, col, m.rows, col);
          const int n = 1 + static_cast<int>(rng() % 50);
          for (int r = 1; r <= n; ++r) {
            s.SetNumber(r, col, r);
            m.Change(r, col, [&](Sheet::CellCopy& c) { c.type = CellType::Number, c.value = r, c.text.clear(); });
          }
          break;
        }
        case 16: {
          // Marks over a block in one pass; those taken off also over every row of the sheet.
          const Sheet::CellMarks marks = RandomMarks(rng);
          Sheet::CellCopy blank;
          if (marks.color) blank.color = *marks.color;
          if (marks.missing) blank.missing = *marks.missing;
          if (marks.decimals) blank.SetDecimals(*marks.decimals);
          const bool everyRow = !blank.HoldsAnything() && rng() % 3 == 0;
          const int r1 = everyRow ? 1 : row, r2 = everyRow ? kLast : row + static_cast<int>(rng() % 40);
          const int c2 = col + static_cast<int>(rng() % 3);
          s.MarkCells(r1, col, r2, c2, marks);
          m.Mark(r1, col, r2, c2, marks);
          break;
        }
        case 17: {
          const int count = rng() % 6 == 0 ? 60 + static_cast<int>(rng() % 10) : static_cast<int>(rng() % 4);
          EXPECT_EQ(s.InsertColumns(col, count), m.InsertColumns(col, count)) << where;
          break;
        }
        case 18: {
          const int count = rng() % 6 == 0 ? 64 : static_cast<int>(rng() % 4);
          s.DeleteColumns(col, count);
          m.DeleteColumns(col, count);
          break;
        }
        case 19:
          if (rng() % 4 != 0) break;  // a sheet emptied now and then
          s.Clear();
          m.cells.clear();
          m.headers.clear();
          m.back.clear();
          break;
        default: {
          // A sort moves whole rows of the columns it covers, in the order of the keys, which
          // the model works out for itself; the sheet tells where each row went.
          // Half of them start in the first rows, where the cells lie thick.
          if (m.cols < 1) break;
          const int row1 = rng() % 2 == 0 ? 1 + static_cast<int>(rng() % 20) : row;
          const int row2 = row1 + static_cast<int>(rng() % 40) - 5;
          const int c1 = 1 + static_cast<int>(rng() % m.cols), c2 = 1 + static_cast<int>(rng() % m.cols);
          const Sheet::SortKey k1{1 + static_cast<int>(rng() % m.cols), rng() % 2 == 0};
          const Sheet::SortKey k2{1 + static_cast<int>(rng() % m.cols), rng() % 2 == 0};
          // Texts that differ in case alone among the first key's now and then.
          for (int k = rng() % 2 == 0 ? 4 : 0; k > 0; --k) {
            static const char* const kTexts[] = {"a", "B", "Ab", "ab", "b", "A"};
            const int r = row1 + static_cast<int>(rng() % 10);
            const std::string t = kTexts[rng() % 6];
            s.SetText(r, k1.column, t);
            m.Change(r, k1.column, [&](Sheet::CellCopy& c) { c.type = CellType::Text, c.value = 0, c.text = t; });
          }
          const MovedRows moved = s.SortRows(row1, row2, c1, c2, k1, k2);
          const std::vector<int> to = m.Sort(row1, row2, c1, c2, k1, k2);
          EXPECT_EQ(moved.to, to) << where;
          if (!to.empty()) {
            EXPECT_EQ(moved.first, std::max(std::min(row1, row2), 1)) << where;
          }
          break;
        }
      }
      if (step % 20 == 19) ExpectSame(s, m, where);
      if (testing::Test::HasFatalFailure()) return;
    }
    ExpectSame(s, m, "seed " + std::to_string(seed));
  }
}

// The rows a column stores, found one after the other.
std::vector<int> StoredRows(const Sheet& s, int col) {
  std::vector<int> rows;
  for (int r = s.NextStoredRow(1, col); r > 0; r = s.NextStoredRow(r + 1, col)) rows.push_back(r);
  return rows;
}

// Marks over a block, and Make missing and Make non-missing over it, leave every cell as the
// same change made cell by cell leaves it: on small sheets of cells in runs from the top, apart
// and in the last rows, blocks anywhere in them, one change after the other.
TEST(SheetCells, MarksOverABlockAreThoseMadeCellByCell) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    const int cols = 1 + static_cast<int>(rng() % 4), rows = 1 + static_cast<int>(rng() % 60);
    Sheet block(cols, rows);
    for (int c = 0; c <= cols; ++c) {
      const int run = rng() % 3 == 0 ? 0 : static_cast<int>(rng() % (rows + 1));
      for (int r = 1; r <= run; ++r) block.PutCell(r, c, RandomCell(rng));
      for (int k = static_cast<int>(rng() % 8); k > 0; --k) block.PutCell(1 + static_cast<int>(rng() % rows), c, RandomCell(rng));
      if (rng() % 2 == 0) block.PutCell(rows, c, RandomCell(rng));
    }
    Sheet byCell = block;
    for (int change = 0; change < 6; ++change) {
      const int r1 = 1 + static_cast<int>(rng() % rows), r2 = r1 + static_cast<int>(rng() % (rows - r1 + 1));
      const int c1 = static_cast<int>(rng() % (cols + 1)), c2 = c1 + static_cast<int>(rng() % (cols - c1 + 1));
      const std::string where = "seed " + std::to_string(seed) + " change " + std::to_string(change) + ": rows " +
                                std::to_string(r1) + "-" + std::to_string(r2) + ", columns " + std::to_string(c1) +
                                "-" + std::to_string(c2);
      if (rng() % 3 == 0) {
        // Make missing or non-missing, as the first cell of the block (from column 1) asks,
        // as the data worksheet once did it: colour and mark, cell by cell.
        const int first = std::max(c1, 1);
        const bool mark = byCell.Color(r1, first) == kBlack && !byCell.Missing(r1, first);
        EXPECT_EQ(ToggleMissingMark(block, r1, c1, r2, c2), mark) << where;
        for (int r = r1; r <= r2; ++r)
          for (int c = first; c <= c2; ++c) {
            byCell.SetColor(r, c, mark ? kRed : kBlack);
            byCell.SetMissing(r, c, mark);
          }
      } else {
        const Sheet::CellMarks marks = RandomMarks(rng);
        block.MarkCells(r1, c1, r2, c2, marks);
        for (int r = r1; r <= r2; ++r)
          for (int c = c1; c <= c2; ++c) {
            if (marks.color) byCell.SetColor(r, c, *marks.color);
            if (marks.missing) byCell.SetMissing(r, c, *marks.missing);
            if (marks.decimals) byCell.SetCellDecimals(r, c, *marks.decimals);
          }
      }
      ASSERT_TRUE(block == byCell) << where;
      ASSERT_EQ(SaveSheet(block), SaveSheet(byCell)) << where;
      for (int c = 0; c <= cols; ++c) ASSERT_EQ(StoredRows(block, c), StoredRows(byCell, c)) << where << " column " << c;
    }
  }
}

TEST(SheetCells, CellsGoBetweenOthersAndBlocksChangeInPlace) {
  // A column with gaps takes cells into them, in order.
  Sheet s(2, 20);
  for (int r : {1, 3, 4, 5, 7, 8, 10}) s.SetNumber(r, 1, r);
  for (int r : {6, 2, 9}) s.SetNumber(r, 1, r);
  EXPECT_EQ(StoredRows(s, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(s.Value(r, 1), r) << r;
  // A column filled from its top loses a cell inside a block edited in one pass: the cells
  // after it keep their rows.
  for (int r = 1; r <= 10; ++r) s.SetNumber(r, 2, r);
  s.EditCells(4, 2, 6, 2, [](int r, int, Sheet::CellCopy& cell) {
    if (r == 5) cell = Sheet::CellCopy{};
  });
  EXPECT_EQ(StoredRows(s, 2), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
  EXPECT_EQ(s.Value(6, 2), 6);
  EXPECT_EQ(s.Value(10, 2), 10);
  Sheet t(1, 20);
  for (int r = 1; r <= 10; ++r) t.SetNumber(r, 1, r);
  t.EditCells(7, 1, 9, 1, [](int r, int, Sheet::CellCopy& cell) {
    if (r == 9) cell = Sheet::CellCopy{};
  });
  EXPECT_EQ(StoredRows(t, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
  EXPECT_EQ(t.Value(10, 1), 10);
  // And gains one below a gap.
  s.EditCells(5, 2, 5, 2, [](int, int, Sheet::CellCopy& cell) { cell.type = CellType::Number, cell.value = 55; });
  s.EditCells(12, 2, 13, 2, [](int r, int, Sheet::CellCopy& cell) { cell.type = CellType::Number, cell.value = r; });
  EXPECT_EQ(StoredRows(s, 2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}));
  EXPECT_EQ(s.Value(5, 2), 55);
  EXPECT_EQ(s.Value(13, 2), 13);
  Sheet read;
  ASSERT_TRUE(LoadSheet(SaveSheet(s), read));
  EXPECT_TRUE(read == s);
}

TEST(SheetCells, SortedRowsFollowTheirKeysWhereverTheCellsLie) {
  // Keys stored here and there among millions of rows: numbers ascending, then text, then the
  // empty rows, in their first order; the other column moves with its rows.
  Sheet s(2, 3'000'000);
  const std::pair<int, double> keys[] = {{5, 30}, {9, 10}, {2'000'000, 20}, {2'999'999, 5}};
  for (const auto& [r, v] : keys) {
    s.SetNumber(r, 1, v);
    s.SetNumber(r, 2, r);
  }
  s.SetText(7, 1, "b");
  s.SetText(2'999'000, 2, "beside an empty key");
  const MovedRows moved = s.SortRows(1, 3'000'000, 1, 2, {1, true}, {1, true});
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(s.Value(1, 1), 5);
  EXPECT_EQ(s.Value(1, 2), 2'999'999);
  EXPECT_EQ(s.Value(2, 1), 10);
  EXPECT_EQ(s.Value(3, 2), 2'000'000);
  EXPECT_EQ(s.Value(4, 1), 30);
  EXPECT_EQ(s.Text(5, 1), "b");
  // The first empty key's row (row 1) comes next, and the text beside an empty key keeps its
  // place among the empty keys.
  EXPECT_TRUE(s.IsEmpty(6, 1));
  const int textRow = static_cast<int>(moved.RowAfter(2'999'000));
  EXPECT_EQ(s.Text(textRow, 2), "beside an empty key");
  EXPECT_EQ(textRow, 2'999'000 + 1);  // the key from below it went above it
  EXPECT_EQ(s.LastDataRow(), textRow);
}

TEST(SheetRows, NoChangeGrowsASheetBeyondTheRowsItCanHave) {
  struct Case {
    const char* what;
    std::function<bool(Sheet&)> change;  // what the change returns, true where it returns nothing
    bool changes;
    int rows;  // after it
  };
  constexpr int kNear = kLast - 10;
  const Case cases[] = {
      {"SetRowCount to the last row", [](Sheet& s) { return s.SetRowCount(kLast); }, true, kLast},
      {"SetRowCount beyond", [](Sheet& s) { return !s.SetRowCount(kLast + 1); }, true, kLast},
      {"InsertRows up to the last row", [](Sheet& s) { return s.InsertRows(1, 10); }, true, kLast},
      {"InsertRows beyond", [](Sheet& s) { return !s.InsertRows(1, 11); }, false, kNear},
      {"InsertRows of the most an int holds", [](Sheet& s) { return !s.InsertRows(5, 0x7FFFFFFF); }, false, kNear},
      {"a number in the last row", [](Sheet& s) { return s.SetNumber(kLast, 1, 1), true; }, true, kLast},
      {"a number beyond", [](Sheet& s) { return s.SetNumber(kLast + 1, 1, 1), true; }, false, kNear},
      {"a text beyond", [](Sheet& s) { return s.SetText(kLast + 1, 1, "t"), true; }, false, kNear},
      {"a cell put beyond", [](Sheet& s) { return s.PutCell(kLast + 1, 1, s.GetCell(kNear, 2)), true; }, false, kNear},
      {"a colour beyond", [](Sheet& s) { return s.SetColor(kLast + 1, 1, kRed), true; }, false, kNear},
      {"decimals beyond", [](Sheet& s) { return s.SetCellDecimals(kLast + 1, 1, 3), true; }, false, kNear},
      {"a mark beyond", [](Sheet& s) { return s.SetMissing(kLast + 1, 1, true), true; }, false, kNear},
      {"a formula beyond", [](Sheet& s) { return s.SetFormula(kLast + 1, 1, "=1", 1), true; }, false, kNear},
  };
  for (const Case& c : cases) {
    Sheet s(2, kNear);
    s.SetNumber(kNear, 2, 42);
    const Sheet before = s;
    EXPECT_TRUE(c.change(s)) << c.what;
    EXPECT_EQ(s.RowCount(), c.rows) << c.what;
    if (!c.changes) {
      EXPECT_TRUE(s == before) << c.what;
    }
  }
  EXPECT_EQ(Sheet(3, kLast + 5).RowCount(), kLast);
  EXPECT_EQ(Sheet(3, 0x7FFFFFFF).RowCount(), kLast);
}

// Sheets of every shape the program's limits allow: columns 0 to 64, rows 0 to the last a
// sheet can have, cells of every kind in any rows, runs from the top and cells far apart.
TEST(SheetSave, RandomSheetsWithinTheLimitsReadBackEqual) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int cols = seed % 7 == 0 ? Sheet::kMaxColumns : static_cast<int>(rng() % 9);
    const int rowChoices[] = {0, 1, 500, 4'096'000, kLast, 1 + static_cast<int>(rng() % kLast)};
    const int rows = rowChoices[rng() % 6];
    Sheet s(cols, rows);
    s.SetHeaderRowCount(static_cast<int>(rng() % 4));
    s.SetShowColumnNumbers(rng() % 2 == 0);
    for (int c = 0; c <= cols; ++c) {
      if (rng() % 3 == 0) s.SetText(Sheet::kFirstHeaderRow, c, "H" + std::to_string(c));
      s.SetColumnDecimals(c, static_cast<int>(rng() % 15));
      if (rows == 0) continue;
      // A run from the top, cells spread over all rows, and a few in the last rows.
      const int run = static_cast<int>(rng() % 40);
      for (int r = 1; r <= std::min(run, rows); ++r) s.PutCell(r, c, RandomCell(rng));
      for (int k = static_cast<int>(rng() % 20); k > 0; --k)
        s.PutCell(1 + static_cast<int>(rng() % rows), c, RandomCell(rng));
      for (int k = static_cast<int>(rng() % 3); k > 0; --k)
        s.PutCell(std::max(1, rows - static_cast<int>(rng() % 5)), c, RandomCell(rng));
      if (rng() % 4 == 0) s.SetBackColor(1 + static_cast<int>(rng() % rows), c, kSelectionColor);
    }
    const std::string bytes = SaveSheet(s);
    Sheet read(1, 1);
    ASSERT_TRUE(LoadSheet(bytes, read)) << "seed " << seed << ": " << cols << " columns, " << rows << " rows";
    EXPECT_TRUE(read == s) << "seed " << seed;
    EXPECT_EQ(read.RowCount(), rows) << "seed " << seed;
    EXPECT_EQ(SaveSheet(read), bytes) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zq
