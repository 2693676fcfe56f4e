// The rows a sheet can have and the cells it stores: every change a sheet takes, from its first
// row to the last it can have, does what a plain map of its cells does, and whatever shape it
// is left in saves into a block that reads back into the same sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "core/sheet.h"
#include "core/sheet_io.h"

namespace zq {
namespace {

constexpr int kLast = Sheet::kMaxRows;

// A sheet as a map of the cells that hold something, changed as the sheet's operations say.
struct Model {
  int rows = 0, cols = 0;
  std::map<std::pair<int, int>, Sheet::CellCopy> cells;  // (row, col)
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
    if (!Writable(row, col)) return;
    Sheet::CellCopy cell = Get(row, col);
    f(cell);
    Put(row, col, cell);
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
  void ClearRange(int r1, int c1, int r2, int c2) {
    std::erase_if(cells, [&](const auto& kv) {
      const auto [r, c] = kv.first;
      return r >= r1 && r <= r2 && c >= c1 && c <= c2;
    });
  }
};

// Compares every cell either holds, the rows, and what the sheet finds from its cells.
void ExpectSame(const Sheet& s, const Model& m, const std::string& where) {
  ASSERT_EQ(s.RowCount(), m.rows) << where;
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
  for (const auto& [rc, cell] : m.cells) fresh.PutCell(rc.first, rc.second, cell);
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
    case 2: cell.type = CellType::Text, cell.text = "t" + std::to_string(rng() % 50); break;
    case 3: cell.type = CellType::Formula, cell.text = "=1+1", cell.value = 2; break;
    case 4: cell.value = -0.0; break;  // an empty cell holding a -0
    default: cell.type = CellType::Number, cell.value = 0; break;
  }
  if (rng() % 5 == 0) cell.missing = true;
  if (rng() % 5 == 0) cell.color = kRed;
  if (rng() % 5 == 0) cell.decimals = static_cast<std::int8_t>(rng() % 15);
  return cell;
}

TEST(SheetCells, EveryChangeDoesWhatAMapOfTheCellsDoes) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    Model m;
    m.cols = static_cast<int>(rng() % 5);
    m.rows = static_cast<int>(rng() % 30);
    Sheet s(m.cols, m.rows);
    for (int step = 0; step < 300; ++step) {
      const int op = static_cast<int>(rng() % 17);
      const int row = RandomRow(rng), col = static_cast<int>(rng() % (m.cols + 2)) - (rng() % 7 == 0 ? 1 : 0);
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
          const std::string t = rng() % 3 == 0 ? std::string() : "x" + std::to_string(rng() % 9);
          s.SetText(row, col, t);
          m.Change(row, col, [&](Sheet::CellCopy& c) {
            c.type = t.empty() ? CellType::Empty : CellType::Text, c.value = 0, c.text = t;
          });
          break;
        }
        case 3:
          s.ClearCell(row, col);
          if (row <= m.rows && col >= 0 && col <= m.cols) m.cells.erase({row, col});
          break;
        case 4: {
          const bool mark = rng() % 2 == 0;
          s.SetMissing(row, col, mark);
          m.Change(row, col, [&](Sheet::CellCopy& c) { c.missing = mark; });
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
        default: {
          // A sort moves whole rows of the columns it covers: each stored cell goes where the
          // sort says its row went. (Sorts of millions of rows: the test below.)
          const int row2 = row + static_cast<int>(rng() % 40);
          const int r1 = std::max(std::min(row, row2), 1), r2 = std::min(std::max(row, row2), m.rows);
          if (m.cols < 1 || r1 > r2) break;
          const MovedRows moved = s.SortRows(r1, r2, 1, m.cols, {1 + static_cast<int>(rng() % m.cols), rng() % 2 == 0},
                                             {1, true});
          if (moved.empty()) break;
          std::map<std::pair<int, int>, Sheet::CellCopy> out;
          for (const auto& [rc, cell] : m.cells)
            out[{rc.second >= 1 ? static_cast<int>(moved.RowAfter(rc.first)) : rc.first, rc.second}] = cell;
          m.cells.swap(out);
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
