// The cells of a worksheet column: those that hold something, rows ascending, in parallel
// arrays, so that a sheet costs a few bytes per stored cell however many rows it has, and no
// allocation per number; found at once in a column filled from its top, by a search among the
// rows otherwise.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/sheet.h"

namespace zq {

namespace {

// Replaces v[from, to) by src.
template <typename T>
void SpliceArray(std::vector<T>& v, std::size_t from, std::size_t to, std::vector<T>&& src) {
  const std::size_t m = to - from, k = src.size(), common = std::min(m, k);
  std::move(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(common), v.begin() + static_cast<std::ptrdiff_t>(from));
  if (k > m)
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(to), std::make_move_iterator(src.begin() + static_cast<std::ptrdiff_t>(m)),
             std::make_move_iterator(src.end()));
  else if (m > k)
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(from + k), v.begin() + static_cast<std::ptrdiff_t>(to));
}

template <typename T>
void EraseArray(std::vector<T>& v, std::size_t from, std::size_t to) {
  if (!v.empty()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to));
}

// Gives back memory an array no longer needs: after clearing most of a column of millions.
template <typename T>
void Trim(std::vector<T>& v) {
  if (v.capacity() > 1024 && v.capacity() / 2 > v.size()) v.shrink_to_fit();
}

}  // namespace

bool Sheet::HoldsValue(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return bits != 0;
}

bool Sheet::CellCopy::HoldsAnything() const {
  return type != CellType::Empty || HoldsValue(value) || missing || !text.empty() || color != kBlack || decimals >= 0;
}

std::size_t Sheet::Column::Lower(int row) const {
  const std::size_t n = Size();
  if (row <= 1) return 0;
  if (rows.empty()) return std::min(static_cast<std::size_t>(row - 1), n);
  if (n == 0 || row > rows.back()) return n;
  // Cells without a gap from row 1 up to `row` are found at once.
  if (static_cast<std::size_t>(row) <= n && rows[static_cast<std::size_t>(row) - 1] == row)
    return static_cast<std::size_t>(row) - 1;
  return static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
}

std::ptrdiff_t Sheet::Column::FindAmongRows(int row) const {
  // A pass down a column (the data build, an export) asks for the row after the one it asked
  // for last: the cell found last, and the one after it, answer at once. Only the rows
  // themselves are trusted, which stay ascending whatever changed since.
  thread_local const Column* lastColumn = nullptr;
  thread_local std::size_t last = 0;
  const std::size_t n = rows.size();
  if (lastColumn == this && last < n && rows[last] <= row) {
    if (rows[last] == row) return static_cast<std::ptrdiff_t>(last);
    if (last + 1 == n || rows[last + 1] > row) return -1;
    if (rows[last + 1] == row) return static_cast<std::ptrdiff_t>(++last);
  }
  const std::size_t i = Lower(row);
  const bool found = i < n && rows[i] == row;
  lastColumn = this;
  last = found || i == 0 ? i : i - 1;
  return found ? static_cast<std::ptrdiff_t>(i) : -1;
}

void Sheet::Column::Append(int row, CellCopy&& cell) {
  const std::size_t n = Size();
  if (!rows.empty() || row != static_cast<int>(n) + 1) {
    WriteRows();
    rows.push_back(row);
  }
  value.push_back(cell.value);
  type.push_back(cell.type);
  missing.push_back(cell.missing ? 1 : 0);
  // An array begun on the way (empty, or one per cell) grows as the others do, not by
  // reallocations of its own.
  auto extend = [&](auto& array, auto part, auto none) {
    if (array.empty()) {
      if (part == none) return;
      array.reserve(value.capacity());
      array.assign(n, none);
    }
    array.push_back(std::move(part));
  };
  extend(text, std::move(cell.text), std::string());
  extend(color, cell.color, kBlack);
  extend(decimals, cell.decimals, std::int8_t{-1});
}

void Sheet::Column::Reserve(std::size_t count) {
  value.reserve(Size() + count);
  type.reserve(Size() + count);
  missing.reserve(Size() + count);
}

bool Sheet::Column::Holds(std::size_t i) const {
  return type[i] != CellType::Empty || HoldsValue(value[i]) || missing[i] != 0 || (!text.empty() && !text[i].empty()) ||
         (!color.empty() && color[i] != kBlack) || (!decimals.empty() && decimals[i] >= 0);
}

Sheet::CellCopy Sheet::Column::Get(std::size_t i) const {
  CellCopy cell;
  cell.type = type[i];
  cell.value = value[i];
  cell.missing = missing[i] != 0;
  if (!text.empty()) cell.text = text[i];
  if (!color.empty()) cell.color = color[i];
  if (!decimals.empty()) cell.decimals = decimals[i];
  return cell;
}

void Sheet::Column::Set(std::size_t i, const CellCopy& cell) {
  type[i] = cell.type;
  value[i] = cell.value;
  missing[i] = cell.missing ? 1 : 0;
  SetTextOf(i, cell.text);
  SetColorOf(i, cell.color);
  SetDecimalsOf(i, cell.decimals);
}

void Sheet::Column::SetTextOf(std::size_t i, std::string_view t) {
  if (text.empty()) {
    if (t.empty()) return;
    text.resize(Size());
  }
  text[i].assign(t);
}

void Sheet::Column::SetColorOf(std::size_t i, std::uint32_t rgb) {
  if (color.empty()) {
    if (rgb == kBlack) return;
    color.assign(Size(), kBlack);
  }
  color[i] = rgb;
}

void Sheet::Column::SetDecimalsOf(std::size_t i, std::int8_t count) {
  if (decimals.empty()) {
    if (count < 0) return;
    decimals.assign(Size(), -1);
  }
  decimals[i] = count;
}

void Sheet::Column::WriteRows() {
  if (!rows.empty()) return;
  rows.resize(Size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i) + 1;
}

std::size_t Sheet::Column::Insert(int row) {
  const std::size_t n = Size(), i = Lower(row);
  if (!(rows.empty() && i == n && row == static_cast<int>(n) + 1)) {
    WriteRows();
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), row);
  }
  const auto at = static_cast<std::ptrdiff_t>(i);
  value.insert(value.begin() + at, 0.0);
  type.insert(type.begin() + at, CellType::Empty);
  missing.insert(missing.begin() + at, 0);
  if (!text.empty()) text.insert(text.begin() + at, std::string());
  if (!color.empty()) color.insert(color.begin() + at, kBlack);
  if (!decimals.empty()) decimals.insert(decimals.begin() + at, -1);
  return i;
}

void Sheet::Column::FillRows(int row1, int row2, const CellCopy& blank) {
  const std::size_t from = Lower(row1), to = Lower(row2 + 1), size = Size();
  const auto n = static_cast<std::size_t>(row2 - row1) + 1;
  if (to - from == n) return;
  const std::size_t added = n - (to - from);
  // Row numbers are kept unless the cells end up in rows 1 to their count.
  const int lastRow = std::max(row2, size > 0 ? RowAt(size - 1) : 0);
  const bool numbered = lastRow != static_cast<int>(size + added);
  if (numbered) WriteRows();
  // Each part makes room for the rows without a cell in place, `blank`'s part in them, and the
  // cells after the block move down once; then each stored cell of the block, from its last,
  // moves down to its row, and `blank` goes into the rows it leaves. A cell only ever moves
  // down, so none is overwritten before it has moved; the row numbers that say where the
  // stored cells are change last.
  auto merge = [&](auto& array, const auto& part) {
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(to), added, part);
    const auto at = [&](std::size_t i) { return array.begin() + static_cast<std::ptrdiff_t>(i); };
    std::size_t end = from + n;  // the rows from here on are done
    for (std::size_t i = to; i-- > from;) {
      const std::size_t row = from + static_cast<std::size_t>(RowAt(i) - row1);
      std::fill(at(row + 1), at(std::max(row + 1, std::min(end, to))), part);
      end = row;
      if (row == i) {
        end = from;  // the cells above are in their rows already
        break;
      }
      array[row] = std::move(array[i]);
    }
    std::fill(at(from), at(std::max(from, std::min(end, to))), part);
  };
  merge(value, blank.value);
  merge(type, blank.type);
  merge(missing, static_cast<std::uint8_t>(blank.missing));
  if (text.empty() && !blank.text.empty()) text.resize(size);
  if (!text.empty()) merge(text, blank.text);
  if (color.empty() && blank.color != kBlack) color.assign(size, kBlack);
  if (!color.empty()) merge(color, blank.color);
  if (decimals.empty() && blank.decimals >= 0) decimals.assign(size, -1);
  if (!decimals.empty()) merge(decimals, blank.decimals);
  if (numbered) {
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(to), added, 0);
    std::iota(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(from + n), row1);
  } else {
    std::vector<int>().swap(rows);
  }
  Tidy();
}

void Sheet::Column::Mark(int row1, int row2, const CellMarks& marks) {
  CellCopy blank;
  if (marks.color) blank.color = *marks.color;
  if (marks.missing) blank.missing = *marks.missing;
  if (marks.decimals) blank.SetDecimals(*marks.decimals);
  // Marks an empty cell keeps give every row of the block a cell; the others change only the
  // cells stored.
  const bool stores = blank.HoldsAnything();
  if (stores) FillRows(row1, row2, blank);
  const auto from = static_cast<std::ptrdiff_t>(Lower(row1)), to = static_cast<std::ptrdiff_t>(Lower(row2 + 1));
  if (from == to) return;
  auto put = [&](auto& array, auto part, auto none) {
    if (array.empty()) {
      if (part == none) return;
      array.assign(Size(), none);
    }
    std::fill(array.begin() + from, array.begin() + to, part);
  };
  if (marks.color) put(color, blank.color, kBlack);
  if (marks.missing) std::fill(missing.begin() + from, missing.begin() + to, std::uint8_t{blank.missing});
  if (marks.decimals) put(decimals, blank.decimals, std::int8_t{-1});
  // Marks taken off may leave cells that hold nothing.
  if (!stores) Pack();
}

void Sheet::Column::Emptied(std::size_t i) {
  if (i + 1 == Size()) DropEmptyTail();
}

void Sheet::Column::Erase(std::size_t from, std::size_t to, int shift) {
  const std::size_t n = Size();
  if (from >= to && shift == 0) return;
  // Without row numbers the cells after a gap could not say where they are, unless the gap
  // closes as they move up by as many rows as were dropped.
  const bool stillDense = rows.empty() && (to == n || shift == -static_cast<int>(to - from));
  if (!stillDense) WriteRows();
  EraseArray(rows, from, to);
  EraseArray(value, from, to);
  EraseArray(type, from, to);
  EraseArray(missing, from, to);
  EraseArray(text, from, to);
  EraseArray(color, from, to);
  EraseArray(decimals, from, to);
  if (!rows.empty())
    for (std::size_t i = from; i < rows.size(); ++i) rows[i] += shift;
  Tidy();
}

void Sheet::Column::ShiftRows(std::size_t from, int delta) {
  if (from >= Size() || delta == 0) return;
  WriteRows();
  for (std::size_t i = from; i < rows.size(); ++i) rows[i] += delta;
  Tidy();
}

void Sheet::Column::Splice(std::size_t from, std::size_t to, Column&& cells) {
  const std::size_t n = Size(), k = cells.Size();
  const bool stillDense = rows.empty() && (to == n || to - from == k) &&
                          (k == 0 || (cells.RowAt(0) == static_cast<int>(from) + 1 &&
                                      cells.RowAt(k - 1) == static_cast<int>(from + k)));
  if (!stillDense) {
    WriteRows();
    cells.WriteRows();
    SpliceArray(rows, from, to, std::move(cells.rows));
  }
  SpliceArray(value, from, to, std::move(cells.value));
  SpliceArray(type, from, to, std::move(cells.type));
  SpliceArray(missing, from, to, std::move(cells.missing));
  if (!text.empty() || !cells.text.empty()) {
    text.resize(n);
    cells.text.resize(k);
    SpliceArray(text, from, to, std::move(cells.text));
  }
  if (!color.empty() || !cells.color.empty()) {
    if (color.empty()) color.assign(n, kBlack);
    if (cells.color.empty()) cells.color.assign(k, kBlack);
    SpliceArray(color, from, to, std::move(cells.color));
  }
  if (!decimals.empty() || !cells.decimals.empty()) {
    if (decimals.empty()) decimals.assign(n, -1);
    if (cells.decimals.empty()) cells.decimals.assign(k, -1);
    SpliceArray(decimals, from, to, std::move(cells.decimals));
  }
  DropEmptyTail();
  Tidy();
}

void Sheet::Column::Pack() {
  const std::size_t n = Size();
  std::size_t out = 0;
  while (out < n && Holds(out)) ++out;
  if (out == n) return;
  // The cells after a dropped one keep their rows by their row numbers.
  WriteRows();
  for (std::size_t i = out + 1; i < n; ++i) {
    if (!Holds(i)) continue;
    rows[out] = rows[i];
    value[out] = value[i];
    type[out] = type[i];
    missing[out] = missing[i];
    if (!text.empty()) text[out] = std::move(text[i]);
    if (!color.empty()) color[out] = color[i];
    if (!decimals.empty()) decimals[out] = decimals[i];
    ++out;
  }
  Erase(out, n);
}

void Sheet::Column::DropEmptyTail() {
  std::size_t n = Size();
  while (n > 0 && !Holds(n - 1)) --n;
  if (n != Size()) Erase(n, Size());
}

void Sheet::Column::Tidy() {
  if (!rows.empty() && rows.back() == static_cast<int>(rows.size())) std::vector<int>().swap(rows);
  if (Size() == 0) {
    std::vector<int>().swap(rows);
    std::vector<std::string>().swap(text);
    std::vector<std::uint32_t>().swap(color);
    std::vector<std::int8_t>().swap(decimals);
  }
  Trim(rows);
  Trim(value);
  Trim(type);
  Trim(missing);
  Trim(text);
  Trim(color);
  Trim(decimals);
}

}  // namespace zq
