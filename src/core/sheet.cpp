// A worksheet's cells, sizes and formats (the cells of each column are kept as sheet_column.cpp
// keeps them).
#include "core/sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace zq {

namespace {
// RawText returns a reference, so a cell without text needs a string that outlives the call.
const std::string kEmpty;

// A number and a cell's own decimals as a cell keeps them.
double NumberKept(double value) { return std::clamp(value, -Sheet::kNumberMax, Sheet::kNumberMax); }
// Any negative count becomes -1, the mark for following the column, and 20 becomes 14, so the
// result fits the one byte a cell spends on it.
std::int8_t DecimalsKept(int decimals) {
  return static_cast<std::int8_t>(decimals < 0 ? -1 : std::min(decimals, Sheet::kMaxDecimals));
}

// Moves the per-row entries of a map: rows in [eraseFrom, eraseTo] are dropped, rows from
// `from` on move by `delta`.
template <typename M>
void ShiftMapRows(M& m, int from, int delta, int eraseFrom = 1, int eraseTo = 0) {
  if (m.empty()) return;
  // The moved entries go into a second map, because a row moved within the same map could land on
  // an entry not yet visited. For rows 3 and 4 deleted (from 5, delta -2, erase 3 to 4), an entry
  // at row 6 lands on 4, one at 2 stays, and those at 3 and 4 are dropped. The default erase
  // range, 1 to 0, drops nothing.
  M out;
  out.reserve(m.size());
  for (const auto& [r, v] : m) {
    if (r >= eraseFrom && r <= eraseTo) continue;
    out[r >= from ? r + delta : r] = v;
  }
  m.swap(out);
}

}  // namespace

Sheet::Sheet(int columns, int rows) {
  SetColumnCount(columns);
  SetRowCount(rows);
}

bool Sheet::SetColumnCount(int columns) {
  // Decided before the clamp, so a request above the limit still resizes to the limit but reports
  // false. A negative count gives 0 columns and reports true.
  bool ok = columns <= kMaxColumns;
  columns = std::clamp(columns, 0, kMaxColumns);
  // One more than the count, because index 0 is the row-header column; it stays even in a sheet of
  // 0 columns.
  columns_.resize(columns + 1);
  return ok;
}

bool Sheet::SetRowCount(int rows) {
  const bool ok = RowsFit(rows);
  rows = std::clamp(rows, 0, kMaxRows);
  // Only shrinking touches the cells. What lies below the new last row is dropped, or it would
  // come back when the sheet grows again.
  if (rows < rows_)
    for (auto& c : columns_) {
      // The cell that becomes the last one may hold nothing, which a column does not allow for its
      // last cell, so the empty tail goes after the erase.
      c.Erase(c.Lower(rows + 1), c.Size());
      c.DropEmptyTail();
      // Back colours are kept by row apart from the cells, so the erase above does not reach them.
      for (auto it = c.back.begin(); it != c.back.end();) it = it->first > rows ? c.back.erase(it) : std::next(it);
    }
  rows_ = rows;
  return ok;
}

void Sheet::SetHeaderRowCount(int count) { headerRows_ = std::clamp(count, 0, kMaxHeaderRows); }

// Header rows count only as far as headerRows_ goes, although HeaderCell reaches all three.
bool Sheet::IsValid(int row, int col) const {
  if (col < 0 || col > ColumnCount()) return false;
  if (IsHeaderRow(row)) return row - kFirstHeaderRow < headerRows_;
  return row >= 1 && row <= rows_;
}

const Sheet::CellCopy* Sheet::HeaderCell(int row, int col) const {
  if (!IsHeaderRow(row) || col < 0 || col > ColumnCount()) return nullptr;
  return &columns_[col].header[row - kFirstHeaderRow];
}

Sheet::CellCopy* Sheet::HeaderCell(int row, int col) {
  if (!IsHeaderRow(row) || col < 0 || col > ColumnCount()) return nullptr;
  // Asking through this overload counts as writing: touching row -998 (index 2) makes the sheet
  // show three header rows. The const overload leaves the count alone.
  if (row - kFirstHeaderRow >= headerRows_) headerRows_ = row - kFirstHeaderRow + 1;
  return &columns_[col].header[row - kFirstHeaderRow];
}

bool Sheet::EnsureRow(int row) {
  if (row < 1 || row > kMaxRows) return false;
  // Growing changes only the row count; blank rows store no cells.
  if (row > rows_) rows_ = row;
  return true;
}

Sheet::Column* Sheet::WritableColumn(int row, int col) {
  // The column is tested first, so that a bad column does not grow the sheet. The growth stays
  // even when the caller then stores nothing: setting empty text at row 100 of a 50-row sheet
  // leaves it with 100 rows.
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return nullptr;
  return &columns_[col];
}

// The index returned holds only until the next insertion or removal in the column. Passing false
// for needed lets a caller that is setting a default skip rows where nothing is stored.
std::ptrdiff_t Sheet::CellAt(Column& c, int row, bool needed) {
  const std::ptrdiff_t i = c.Find(row);
  if (i >= 0 || !needed) return i;
  return static_cast<std::ptrdiff_t>(c.Insert(row));
}

CellType Sheet::Type(int row, int col) const {
  if (const Column* c = DataColumn(row, col)) {
    const auto i = c->Find(row);
    return i < 0 ? CellType::Empty : c->type[static_cast<std::size_t>(i)];
  }
  const auto* h = HeaderCell(row, col);
  return h ? h->type : CellType::Empty;
}

double Sheet::Value(int row, int col) const {
  if (const Column* c = DataColumn(row, col)) {
    const auto i = c->Find(row);
    if (i < 0) return 0.0;
    // The type decides, not the number in the array, since a cell of another type may still have a
    // value left in it.
    const auto t = c->type[static_cast<std::size_t>(i)];
    return (t == CellType::Number || t == CellType::Formula) ? c->value[static_cast<std::size_t>(i)] : 0.0;
  }
  const auto* h = HeaderCell(row, col);
  return h ? h->value : 0.0;
}

const std::string& Sheet::RawText(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->text;
  const Column* c = DataColumn(row, col);
  // The text array stays empty until some cell of the column needs it, so it must be checked
  // before it is indexed.
  if (!c || c->text.empty()) return kEmpty;
  const auto i = c->Find(row);
  return i < 0 ? kEmpty : c->text[static_cast<std::size_t>(i)];
}

std::string Sheet::FormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // A NaN is the one value unequal to itself. These names ignore the decimals.
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating zero, so the end comes from the returned pointer.
  std::string s(buf, r.ptr);
  // "-0.00" shows as "0.00"
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::size_t Sheet::TextLengthAtMost(int row, int col) const {
  switch (Type(row, col)) {
    case CellType::Number:
    case CellType::Formula: {
      const double v = Value(row, col);
      // Four characters cover the longest of these names.
      if (!std::isfinite(v)) return 4;  // "-Inf", "NaN", "#ERR"
      const double a = std::fabs(v);
      const int d = std::clamp(Decimals(row, col), 0, kMaxDecimals);
      // Whole digits (one more when the rounding carries into a new digit); sign; point and
      // decimals.
      std::size_t whole = a < 1 ? 1 : static_cast<std::size_t>(std::floor(std::log10(a))) + 1;
      // Rounding may add a digit: 99.996 with 2 decimals has whole = 2, but 99.996 + 0.005 reaches
      // 100, so whole becomes 3 and the bound is 3 + 3 = 6, the length of "100.00".
      if (a + 0.5 * std::pow(10.0, -d) >= std::pow(10.0, static_cast<double>(whole))) ++whole;
      const std::size_t text = Type(row, col) == CellType::Formula ? RawText(row, col).size() : 0;
      // A formula cell may be shown as its formula or as its value, so the longer counts. The sign
      // is counted even where FormatFixed would drop it from "-0.00", which makes this a bound and
      // not the exact length.
      return std::max(text, (v < 0 ? 1 : 0) + whole + (d > 0 ? d + 1 : 0));
    }
    case CellType::Text: return RawText(row, col).size();
    default: return 0;
  }
}

std::string Sheet::Text(int row, int col) const {
  const CellType t = Type(row, col);
  if (t == CellType::Number) return FormatFixed(Value(row, col), Decimals(row, col));
  return RawText(row, col);
}

void Sheet::SetNumber(int row, int col, double value) {
  if (auto* h = HeaderCell(row, col)) {
    h->type = CellType::Number;
    h->value = value;
    h->text.clear();
    return;
  }
  Column* c = WritableColumn(row, col);
  if (!c) return;
  // With needed set, CellAt does not return -1, so the cast cannot turn a missing cell into a huge
  // index.
  const auto i = static_cast<std::size_t>(CellAt(*c, row, true));
  c->type[i] = CellType::Number;
  c->value[i] = NumberKept(value);
  // Text or a formula left from before must go. Colour, missing mark and decimals stay with the
  // cell.
  if (!c->text.empty()) c->text[i].clear();
}

void Sheet::SetText(int row, int col, std::string_view text) {
  if (auto* h = HeaderCell(row, col)) {
    h->type = text.empty() ? CellType::Empty : CellType::Text;
    h->text.assign(text);
    h->value = 0;
    return;
  }
  Column* c = WritableColumn(row, col);
  if (!c) return;
  // Empty text is no reason to store a cell; an existing one is still blanked below.
  const auto i = CellAt(*c, row, !text.empty());
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  c->type[k] = text.empty() ? CellType::Empty : CellType::Text;
  c->value[k] = 0;
  c->SetTextOf(k, text);
  // Emptied comes last, because it may drop the cell and k would then no longer name it.
  if (text.empty()) c->Emptied(k);
}

void Sheet::SetFormula(int row, int col, std::string_view formula, double value) {
  // Header rows hold no formulas: WritableColumn refuses rows below 1, so such a call does
  // nothing.
  Column* c = WritableColumn(row, col);
  if (!c) return;
  const auto i = static_cast<std::size_t>(CellAt(*c, row, true));
  c->type[i] = CellType::Formula;
  // Stored as given, without the limit SetNumber applies, since a failed formula is kept as NaN.
  c->value[i] = value;
  c->SetTextOf(i, formula);
}

void Sheet::ClearCell(int row, int col) {
  if (auto* h = HeaderCell(row, col)) {
    *h = CellCopy{};
    return;
  }
  // DataColumn instead of WritableColumn, so that clearing a cell below the last row does not grow
  // the sheet.
  if (!DataColumn(row, col)) return;
  auto& c = columns_[col];
  const auto i = c.Find(row);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  // The back colour is not part of a CellCopy and stays.
  c.Set(k, CellCopy{});
  c.Emptied(k);
}

// Changes the caller's arguments: rows 0 to 10 of a 5-row sheet become 1 to 5. The result speaks
// only for the rows; when no column is left, col1 exceeds col2 and the callers' loops run zero
// times.
bool Sheet::WithinSheet(int& row1, int& col1, int& row2, int& col2) const {
  row1 = std::max(row1, 1);
  row2 = std::min(row2, rows_);
  col1 = std::max(col1, 0);
  col2 = std::min(col2, ColumnCount());
  return row1 <= row2;
}

void Sheet::ClearRange(int row1, int col1, int row2, int col2) {
  // The -1 forms are resolved before the swaps, which would otherwise take -1 for a real bound.
  // All columns means from column 1, so the row headers stay unless column 0 is named.
  if (row1 == -1) { row1 = 1; row2 = rows_; }
  if (col1 == -1) { col1 = 1; col2 = ColumnCount(); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (!WithinSheet(row1, col1, row2, col2)) return;
  for (int c = col1; c <= col2; ++c) {
    auto& col = columns_[c];
    // Lower(row2 + 1) is the first cell after the block, which makes the range half-open. No shift
    // is given, so the rows below keep their numbers.
    col.Erase(col.Lower(row1), col.Lower(row2 + 1));
    col.Pack();
  }
}

void Sheet::EditCells(int row1, int col1, int row2, int col2, const CellEdit& edit) {
  if (!WithinSheet(row1, col1, row2, col2)) return;
  for (int c = col1; c <= col2; ++c) {
    auto& col = columns_[c];
    // Both indexes must stay true until the Splice, so edit must change only the cell it is handed
    // and not this sheet.
    const std::size_t from = col.Lower(row1), to = col.Lower(row2 + 1);
    Column cells;
    std::size_t i = from;
    for (int r = row1; r <= row2; ++r) {
      CellCopy cell;
      // i moves on only when its cell's row is reached. With cells at rows 2 and 5 and a block of
      // 1 to 5, rows 1, 3 and 4 are handed over empty.
      if (i < to && col.RowAt(i) == r) cell = col.Get(i++);
      edit(r, c, cell);
      // Rows are visited in ascending order, as Append needs, and cells left with nothing are not
      // stored.
      if (cell.HoldsAnything()) cells.Append(r, std::move(cell));
    }
    col.Splice(from, to, std::move(cells));
  }
}

void Sheet::EditStoredCells(int row1, int col1, int row2, int col2, const CellEdit& edit) {
  if (!WithinSheet(row1, col1, row2, col2)) return;
  for (int c = col1; c <= col2; ++c) {
    auto& col = columns_[c];
    const std::size_t from = col.Lower(row1), to = col.Lower(row2 + 1);
    bool emptied = false;
    for (std::size_t i = from; i < to; ++i) {
      // Cells emptied one at a time may linger in the arrays; edit does not get to see them.
      if (!col.Holds(i)) continue;
      CellCopy cell = col.Get(i);
      edit(col.RowAt(i), c, cell);
      col.Set(i, cell);
      emptied = emptied || !cell.HoldsAnything();
    }
    // Packing waits until the loop is over, since removing cells inside it would shift the indexes
    // still to come.
    if (emptied) col.Pack();
  }
}

void Sheet::MarkCells(int row1, int col1, int row2, int col2, const CellMarks& marks) {
  if (!WithinSheet(row1, col1, row2, col2)) return;
  for (int c = col1; c <= col2; ++c) columns_[c].Mark(row1, row2, marks);
}

int Sheet::NextStoredRow(int row, int col) const {
  if (col < 0 || col > ColumnCount()) return 0;
  const auto& c = columns_[col];
  // To visit a column's cells, call again with the returned row + 1 until the result is 0.
  for (std::size_t i = c.Lower(std::max(row, 1)); i < c.Size(); ++i)
    if (c.Holds(i)) return c.RowAt(i);
  return 0;
}

void Sheet::Clear() {
  for (auto& c : columns_) {
    const int dec = c.columnDecimals;
    const double w = c.width;
    const CellAlign align = c.align;
    // A fresh Column drops header cells and back colours along with the data, so the three
    // settings to keep are saved first and put back after.
    c = Column{};
    c.columnDecimals = dec;
    c.width = w;
    c.align = align;
  }
}

bool Sheet::Missing(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->missing;
  const Column* c = DataColumn(row, col);
  if (!c) return false;
  const auto i = c->Find(row);
  return i >= 0 && c->missing[static_cast<std::size_t>(i)] != 0;
}

void Sheet::SetMissing(int row, int col, bool missing) {
  Column* c = WritableColumn(row, col);
  if (!c) return;
  // Removing the mark from a row without a stored cell creates none; a missing mark alone is
  // enough to store one.
  const auto i = CellAt(*c, row, missing);
  if (i < 0) return;
  c->missing[static_cast<std::size_t>(i)] = missing ? 1 : 0;
  if (!missing) c->Emptied(static_cast<std::size_t>(i));
}

std::uint32_t Sheet::Color(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->color;
  const Column* c = DataColumn(row, col);
  // No colour array, or no stored cell, means black, which is why SetColor stores no cell for
  // black.
  if (!c || c->color.empty()) return kBlack;
  const auto i = c->Find(row);
  return i < 0 ? kBlack : c->color[static_cast<std::size_t>(i)];
}

void Sheet::SetColor(int row, int col, std::uint32_t rgb) {
  if (auto* h = HeaderCell(row, col)) {
    h->color = rgb;
    return;
  }
  Column* c = WritableColumn(row, col);
  if (!c) return;
  const auto i = CellAt(*c, row, rgb != kBlack);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  c->SetColorOf(k, rgb);
  if (rgb == kBlack) c->Emptied(k);
}

int Sheet::Decimals(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->decimals >= 0 ? h->decimals : ColumnDecimals(col);
  if (col < 0 || col > ColumnCount()) return 2;
  const Column& c = columns_[col];
  // The cell's own count wins if it has one, else the column's. A row outside the sheet also gets
  // the column's count, and a column outside it gets 2.
  if (!c.decimals.empty() && DataColumn(row, col)) {
    const auto i = c.Find(row);
    if (i >= 0 && c.decimals[static_cast<std::size_t>(i)] >= 0) return c.decimals[static_cast<std::size_t>(i)];
  }
  return c.columnDecimals;
}

void Sheet::SetCellDecimals(int row, int col, int decimals) {
  if (auto* h = HeaderCell(row, col)) {
    h->decimals = DecimalsKept(decimals);
    return;
  }
  Column* c = WritableColumn(row, col);
  if (!c) return;
  const auto i = CellAt(*c, row, decimals >= 0);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  const auto d = DecimalsKept(decimals);
  c->SetDecimalsOf(k, d);
  if (d < 0) c->Emptied(k);
}

int Sheet::ColumnDecimals(int col) const {
  if (col < 0 || col > ColumnCount()) return 2;
  return columns_[col].columnDecimals;
}

void Sheet::SetColumnDecimals(int col, int decimals) {
  if (col < 0 || col > ColumnCount()) return;
  columns_[col].columnDecimals = std::clamp(decimals, 0, kMaxDecimals);
}

double Sheet::ColumnWidth(int col) const {
  if (col < 0 || col > ColumnCount()) return 0;
  return columns_[col].width;
}

void Sheet::SetColumnWidth(int col, double width) {
  if (col < 0 || col > ColumnCount()) return;
  columns_[col].width = std::max(width, 0.0);
}

int Sheet::LastDataRow() const {
  int last = 0;
  for (int c = 1; c <= ColumnCount(); ++c) {
    const auto& col = columns_[c];
    for (std::size_t i = col.Size(); i-- > 0;) {
      const int r = col.RowAt(i);
      // Rows ascend, so once a column's remaining cells lie at or above the best row found they
      // cannot improve it. With last at 40, a column ending at row 35 costs one look.
      if (r <= last) break;
      if (col.type[i] != CellType::Empty) {
        last = r;
        break;
      }
    }
  }
  return last;
}

bool Sheet::ContainsType(CellType type) const {
  for (int c = 1; c <= ColumnCount(); ++c) {
    // Only stored cells are scanned, so asking for Empty finds cells kept for a colour or mark,
    // say, not the blank rows of the sheet.
    const auto& t = columns_[c].type;
    if (std::find(t.begin(), t.end(), type) != t.end()) return true;
  }
  return false;
}

int Sheet::LastDataColumn() const {
  for (int c = ColumnCount(); c >= 1; --c) {
    const auto& t = columns_[c].type;
    if (std::any_of(t.begin(), t.end(), [](CellType x) { return x != CellType::Empty; })) return c;
  }
  return 0;
}

int Sheet::LastUsedColumn() const {
  auto heading = [](const CellCopy& h) { return h.type == CellType::Number || !h.text.empty(); };
  for (int c = ColumnCount(); c >= 1; --c) {
    const Column& col = columns_[c];
    if (!col.back.empty() || std::any_of(col.header.begin(), col.header.end(), heading)) return c;
    // Decimals of its own do not make a cell count here: a column holding nothing else is free to
    // fall off the end in InsertColumns.
    for (std::size_t i = 0; i < col.Size(); ++i)
      if (col.type[i] != CellType::Empty || col.missing[i] != 0 || (!col.text.empty() && !col.text[i].empty()) ||
          (!col.color.empty() && col.color[i] != kBlack))
        return c;
  }
  return 0;
}

Sheet::CellCopy Sheet::GetCell(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return *h;
  const Column* c = DataColumn(row, col);
  if (!c) return {};
  const auto i = c->Find(row);
  return i < 0 ? CellCopy{} : c->Get(static_cast<std::size_t>(i));
}

void Sheet::PutCell(int row, int col, const CellCopy& cell) {
  if (auto* h = HeaderCell(row, col)) {
    *h = cell;
    return;
  }
  Column* c = WritableColumn(row, col);
  if (!c) return;
  const bool holds = cell.HoldsAnything();
  // An empty copy put on a row without a stored cell stores nothing, though the sheet still grows
  // to that row.
  const auto i = CellAt(*c, row, holds);
  if (i < 0) return;
  const auto k = static_cast<std::size_t>(i);
  c->Set(k, cell);
  if (!holds) c->Emptied(k);
}

bool Sheet::InsertRows(int row, int count) {
  if (count <= 0 || row < 1) return true;
  // Written as a subtraction, because rows_ + count could overflow an int for a large count.
  if (count > kMaxRows - rows_) return false;
  row = std::min(row, rows_ + 1);
  for (auto& c : columns_) {
    // Column 0 is among these columns, so row headers move with their rows. Inserting 2 rows at
    // row 3 moves row 3 to row 5, cells and back colours alike.
    c.ShiftRows(c.Lower(row), count);
    ShiftMapRows(c.back, row, count);
  }
  rows_ += count;
  return true;
}

void Sheet::DeleteRows(int row, int count) {
  if (count <= 0 || row < 1 || row > rows_) return;
  // Deleting 5 rows from row 8 of a 10-row sheet removes 3.
  count = std::min(count, rows_ - row + 1);
  // The sheet keeps its row count: blank rows come in at the bottom.
  for (auto& c : columns_) {
    // Cells of the deleted rows go and those below move up in one step. The ranges here and in
    // ShiftMapRows must agree, or back colours would part from their cells.
    c.Erase(c.Lower(row), c.Lower(row + count), -count);
    c.Pack();
    ShiftMapRows(c.back, row + count, -count, row, row + count - 1);
  }
}

bool Sheet::InsertColumns(int col, int count) {
  if (count <= 0 || col < 1) return true;
  // Only used columns limit an insert: empty trailing columns fall off the end.
  const int lastUsed = LastUsedColumn();
  // With column 62 the last used, inserting 3 columns at 62 or before would push it to 65 and is
  // refused. At 63 no used column moves, so the insert goes ahead.
  if (lastUsed + count > kMaxColumns && col <= lastUsed) return false;
  col = std::min(col, ColumnCount() + 1);
  columns_.insert(columns_.begin() + col, count, Column{});
  // The sheet widens by the inserted columns up to the limit; the resize keeps index 0 and 64
  // columns.
  if (ColumnCount() > kMaxColumns) columns_.resize(kMaxColumns + 1);
  return true;
}

void Sheet::DeleteColumns(int col, int count) {
  if (count <= 0 || col < 1 || col > ColumnCount()) return;
  count = std::min(count, ColumnCount() - col + 1);
  // Taken before the erase changes it. The columns added back at the right are new ones with
  // default width, decimals and alignment.
  const int oldCount = ColumnCount();
  columns_.erase(columns_.begin() + col, columns_.begin() + col + count);
  // The sheet keeps its width: blank columns come in at the right.
  SetColumnCount(oldCount);
}

void Sheet::CellCopy::SetNumber(double number) {
  type = CellType::Number;
  value = NumberKept(number);
  text.clear();
}

void Sheet::CellCopy::SetDecimals(int count) { decimals = DecimalsKept(count); }

bool Sheet::CellCopy::operator==(const CellCopy& other) const {
  // As numbers, -0 equals +0, so a cell holding only -0 compares equal to an empty one although it
  // is stored.
  const bool sameValue = value == other.value || (std::isnan(value) && std::isnan(other.value));
  return type == other.type && sameValue && text == other.text && decimals == other.decimals &&
         color == other.color && missing == other.missing;
}

bool Sheet::operator==(const Sheet& other) const {
  if (rows_ != other.rows_ || headerRows_ != other.headerRows_ ||
      ColumnCount() != other.ColumnCount() || headerHeights_ != other.headerHeights_ ||
      showColumnNumbers_ != other.showColumnNumbers_)
    return false;
  static const CellCopy kNothing;
  // Starts at 0 so that row headers are compared too.
  for (int c = 0; c <= ColumnCount(); ++c) {
    const auto& a = columns_[c];
    const auto& b = other.columns_[c];
    if (a.columnDecimals != b.columnDecimals || a.width != b.width || a.header != b.header || a.back != b.back ||
        a.align != b.align)
      return false;
    // The cells either stores, row by row; a cell only one of them stores is compared with an
    // empty one.
    std::size_t i = 0, j = 0;
    while (i < a.Size() || j < b.Size()) {
      // A side that has run out gets a row beyond any possible one, so the other side's cells are
      // taken next. With rows 1 and 3 in a and 1, 2 and 3 in b, row 2 of b is compared with an
      // empty cell; the sheets can still be equal if that cell was emptied but not yet packed
      // away.
      const int ra = i < a.Size() ? a.RowAt(i) : kMaxRows + 1;
      const int rb = j < b.Size() ? b.RowAt(j) : kMaxRows + 1;
      const bool same = ra == rb   ? a.Get(i++) == b.Get(j++)
                        : ra < rb ? a.Get(i++) == kNothing
                                  : kNothing == b.Get(j++);
      if (!same) return false;
    }
  }
  return true;
}

std::string Sheet::FormatStored(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
  char buf[64];
  // Without a format or precision, to_chars gives the shortest text that reads back exactly, which
  // fits well within the buffer for any double.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool Sheet::IsNumberCell(int row, int col) const {
  const CellType t = Type(row, col);
  return t == CellType::Number || (t == CellType::Formula && std::isfinite(Value(row, col)));
}

std::string Sheet::StoredText(int row, int col) const {
  switch (Type(row, col)) {
    case CellType::Number:
    case CellType::Formula:
      // A formula cell gives its value here, where Text gives the formula; a failed one gives
      // "NaN".
      return FormatStored(Value(row, col));
    case CellType::Text:
      return RawText(row, col);
    default:
      return {};
  }
}

std::uint32_t Sheet::BackColor(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) {
    (void)h;
    return kWhite;
  }
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return kWhite;
  const auto& m = columns_[col].back;
  auto it = m.find(row);
  return it == m.end() ? kWhite : it->second;
}

void Sheet::SetBackColor(int row, int col, std::uint32_t rgb) {
  if (col < 0 || col > ColumnCount()) return;
  auto& m = columns_[col].back;
  if (row == -1) {
    m.clear();
    // White is the absence of an entry, so setting it only clears. Another colour gets an entry
    // per present row; rows added later start out white.
    if (rgb != kWhite)
      for (int r = 1; r <= rows_; ++r) m[r] = rgb;
    return;
  }
  // Unlike SetColor, this does not grow the sheet: a row past the end is ignored.
  if (row < 1 || row > rows_) return;
  if (rgb == kWhite)
    m.erase(row);
  else
    m[row] = rgb;
}

CellAlign Sheet::ColumnAlignment(int col) const {
  if (col < 0 || col > ColumnCount()) return CellAlign::Right;
  return columns_[col].align;
}

void Sheet::SetColumnAlignment(int col, CellAlign align) {
  if (col < 0 || col > ColumnCount()) return;
  columns_[col].align = align;
}

double Sheet::HeaderRowHeight(int index) const {
  if (index < 0 || index >= kMaxHeaderRows) return 1.0;
  return headerHeights_[index];
}

void Sheet::SetHeaderRowHeight(int index, double lines) {
  // Written as a negated comparison so that a NaN height is refused as well.
  if (index < 0 || index >= kMaxHeaderRows || !(lines > 0)) return;
  headerHeights_[index] = std::min(lines, 10.0);
}

std::string Sheet::ColumnHeaderText(int index, int col) const {
  const int row = kFirstHeaderRow + index;
  std::string t = Text(row, col);
  // The number stands in only in the first header row and not above the row-header column; a
  // heading typed there takes its place.
  if (t.empty() && index == 0 && showColumnNumbers_ && col >= 1) t = std::to_string(col);
  return t;
}

std::string Sheet::RowHeaderText(int row) const {
  std::string t = Text(row, 0);
  if (t.empty() && row >= 1) t = std::to_string(row);
  return t;
}

}  // namespace zq
