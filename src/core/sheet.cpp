// Cell storage of a worksheet: one set of parallel arrays per column, so that a sheet of
// a million rows costs a few bytes per cell and no allocation per number.
#include "core/sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zq {

namespace {
const std::string kEmpty;
}

Sheet::Sheet(int columns, int rows) {
  SetColumnCount(columns);
  SetRowCount(rows);
}

void Sheet::Column::Store(int rows) {
  if (Stored() || rows <= 0) return;
  value.assign(rows, 0.0);
  type.assign(rows, CellType::Empty);
  missing.assign(rows, 0);
}

void Sheet::Column::Resize(int rows) {
  if (Stored()) {
    value.resize(rows, 0.0);
    type.resize(rows, CellType::Empty);
    missing.resize(rows, 0);
  }
  if (!text.empty()) text.resize(rows);
  for (auto it = color.begin(); it != color.end();) it = it->first > rows ? color.erase(it) : std::next(it);
  for (auto it = decimals.begin(); it != decimals.end();)
    it = it->first > rows ? decimals.erase(it) : std::next(it);
  for (auto it = back.begin(); it != back.end();) it = it->first > rows ? back.erase(it) : std::next(it);
}

bool Sheet::SetColumnCount(int columns) {
  bool ok = columns <= kMaxColumns;
  columns = std::clamp(columns, 0, kMaxColumns);
  const int old = ColumnCount();
  columns_.resize(columns + 1);
  for (int c = old + 1; c <= columns; ++c) columns_[c].Resize(rows_);
  return ok;
}

void Sheet::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  rows_ = rows;
  for (auto& c : columns_) c.Resize(rows);
}

void Sheet::SetHeaderRowCount(int count) { headerRows_ = std::clamp(count, 0, kMaxHeaderRows); }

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
  if (row - kFirstHeaderRow >= headerRows_) headerRows_ = row - kFirstHeaderRow + 1;
  return &columns_[col].header[row - kFirstHeaderRow];
}

bool Sheet::EnsureRow(int row) {
  if (row < 1) return false;
  if (row > rows_) SetRowCount(row);
  return true;
}

CellType Sheet::Type(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->type;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount() || !columns_[col].Stored()) return CellType::Empty;
  return columns_[col].type[row - 1];
}

double Sheet::Value(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->value;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return 0.0;
  const auto& c = columns_[col];
  if (!c.Stored()) return 0.0;
  const auto t = c.type[row - 1];
  return (t == CellType::Number || t == CellType::Formula) ? c.value[row - 1] : 0.0;
}

const std::string& Sheet::RawText(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->text;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return kEmpty;
  const auto& c = columns_[col];
  if (c.text.empty()) return kEmpty;
  return c.text[row - 1];
}

std::string Sheet::FormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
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
      if (!std::isfinite(v)) return 4;  // "-Inf", "NaN", "#ERR"
      const double a = std::fabs(v);
      const int d = std::clamp(Decimals(row, col), 0, kMaxDecimals);
      // Whole digits (one more when the rounding carries into a new digit); sign; point and
      // decimals.
      std::size_t whole = a < 1 ? 1 : static_cast<std::size_t>(std::floor(std::log10(a))) + 1;
      if (a + 0.5 * std::pow(10.0, -d) >= std::pow(10.0, static_cast<double>(whole))) ++whole;
      const std::size_t text = Type(row, col) == CellType::Formula ? RawText(row, col).size() : 0;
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

void Sheet::SetTextAt(Column& c, int i, std::string_view text) {
  if (c.text.empty()) {
    if (text.empty()) return;
    c.text.resize(rows_);
  }
  c.text[i].assign(text);
}

void Sheet::SetNumber(int row, int col, double value) {
  if (auto* h = HeaderCell(row, col)) {
    h->type = CellType::Number;
    h->value = value;
    h->text.clear();
    return;
  }
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  auto& c = columns_[col];
  c.Store(rows_);
  c.type[row - 1] = CellType::Number;
  c.value[row - 1] = std::clamp(value, -kNumberMax, kNumberMax);
  if (!c.text.empty()) c.text[row - 1].clear();
}

void Sheet::SetText(int row, int col, std::string_view text) {
  if (auto* h = HeaderCell(row, col)) {
    h->type = text.empty() ? CellType::Empty : CellType::Text;
    h->text.assign(text);
    h->value = 0;
    return;
  }
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  auto& c = columns_[col];
  if (text.empty() && !c.Stored()) {
    if (!c.text.empty()) c.text[row - 1].clear();
    return;
  }
  c.Store(rows_);
  c.type[row - 1] = text.empty() ? CellType::Empty : CellType::Text;
  c.value[row - 1] = 0;
  SetTextAt(c, row - 1, text);
}

void Sheet::SetFormula(int row, int col, std::string_view formula, double value) {
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  auto& c = columns_[col];
  c.Store(rows_);
  c.type[row - 1] = CellType::Formula;
  c.value[row - 1] = value;
  SetTextAt(c, row - 1, formula);
}

void Sheet::ClearCell(int row, int col) {
  if (auto* h = HeaderCell(row, col)) {
    *h = CellCopy{};
    return;
  }
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return;
  auto& c = columns_[col];
  if (c.Stored()) {
    c.type[row - 1] = CellType::Empty;
    c.value[row - 1] = 0;
    c.missing[row - 1] = 0;
  }
  if (!c.text.empty()) c.text[row - 1].clear();
  c.color.erase(row);
  c.decimals.erase(row);
}

void Sheet::ClearRange(int row1, int col1, int row2, int col2) {
  if (row1 == -1) { row1 = 1; row2 = rows_; }
  if (col1 == -1) { col1 = 1; col2 = ColumnCount(); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  row1 = std::max(row1, 1);
  row2 = std::min(row2, rows_);
  col1 = std::max(col1, 0);
  col2 = std::min(col2, ColumnCount());
  for (int c = col1; c <= col2; ++c)
    for (int r = row1; r <= row2; ++r) ClearCell(r, c);
}

void Sheet::Clear() {
  for (auto& c : columns_) {
    const int dec = c.columnDecimals;
    const double w = c.width;
    const CellAlign align = c.align;
    c = Column{};
    c.columnDecimals = dec;
    c.width = w;
    c.align = align;
    c.Resize(rows_);
  }
}

bool Sheet::Missing(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->missing;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount() || !columns_[col].Stored()) return false;
  return columns_[col].missing[row - 1] != 0;
}

void Sheet::SetMissing(int row, int col, bool missing) {
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  if (!missing && !columns_[col].Stored()) return;
  columns_[col].Store(rows_);
  columns_[col].missing[row - 1] = missing ? 1 : 0;
}

std::uint32_t Sheet::Color(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->color;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return kBlack;
  const auto& m = columns_[col].color;
  auto it = m.find(row);
  return it == m.end() ? kBlack : it->second;
}

void Sheet::SetColor(int row, int col, std::uint32_t rgb) {
  if (auto* h = HeaderCell(row, col)) {
    h->color = rgb;
    return;
  }
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  if (rgb == kBlack)
    columns_[col].color.erase(row);
  else
    columns_[col].color[row] = rgb;
}

int Sheet::Decimals(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return h->decimals >= 0 ? h->decimals : ColumnDecimals(col);
  if (col < 0 || col > ColumnCount()) return 2;
  const auto& m = columns_[col].decimals;
  auto it = m.find(row);
  return it == m.end() ? columns_[col].columnDecimals : it->second;
}

void Sheet::SetCellDecimals(int row, int col, int decimals) {
  if (auto* h = HeaderCell(row, col)) {
    h->decimals = static_cast<std::int8_t>(decimals < 0 ? -1 : std::min(decimals, kMaxDecimals));
    return;
  }
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  if (decimals < 0)
    columns_[col].decimals.erase(row);
  else
    columns_[col].decimals[row] = static_cast<std::int8_t>(std::min(decimals, kMaxDecimals));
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
    const auto& t = columns_[c].type;
    if (t.empty()) continue;
    for (int r = rows_; r > last; --r)
      if (t[r - 1] != CellType::Empty) {
        last = r;
        break;
      }
  }
  return last;
}

bool Sheet::ContainsType(CellType type) const {
  for (int c = 1; c <= ColumnCount(); ++c) {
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

Sheet::CellCopy Sheet::GetCell(int row, int col) const {
  if (const auto* h = HeaderCell(row, col)) return *h;
  CellCopy cell;
  if (row < 1 || row > rows_ || col < 0 || col > ColumnCount()) return cell;
  const auto& c = columns_[col];
  if (c.Stored()) {
    cell.type = c.type[row - 1];
    cell.value = c.value[row - 1];
    cell.missing = c.missing[row - 1] != 0;
  }
  if (!c.text.empty()) cell.text = c.text[row - 1];
  auto d = c.decimals.find(row);
  cell.decimals = d == c.decimals.end() ? -1 : d->second;
  cell.color = Color(row, col);
  return cell;
}

void Sheet::PutCell(int row, int col, const CellCopy& cell) {
  if (auto* h = HeaderCell(row, col)) {
    *h = cell;
    return;
  }
  if (col < 0 || col > ColumnCount() || !EnsureRow(row)) return;
  auto& c = columns_[col];
  if (cell.type != CellType::Empty || cell.value != 0 || cell.missing || c.Stored()) {
    c.Store(rows_);
    c.type[row - 1] = cell.type;
    c.value[row - 1] = cell.value;
    c.missing[row - 1] = cell.missing ? 1 : 0;
  }
  if (!c.text.empty() || !cell.text.empty()) SetTextAt(c, row - 1, cell.text);
  SetColor(row, col, cell.color);
  SetCellDecimals(row, col, cell.decimals);
}

namespace {

// Moves the per-row entries of a map: rows in [eraseFrom, eraseTo] are dropped, rows from
// `from` on move by `delta`.
template <typename M>
void ShiftRows(M& m, int from, int delta, int eraseFrom = 1, int eraseTo = 0) {
  if (m.empty()) return;
  M out;
  out.reserve(m.size());
  for (const auto& [r, v] : m) {
    if (r >= eraseFrom && r <= eraseTo) continue;
    out[r >= from ? r + delta : r] = v;
  }
  m.swap(out);
}

}  // namespace

void Sheet::InsertRows(int row, int count) {
  if (count <= 0 || row < 1) return;
  row = std::min(row, rows_ + 1);
  const size_t at = static_cast<size_t>(row - 1);
  for (auto& c : columns_) {
    if (c.Stored()) {
      c.value.insert(c.value.begin() + at, count, 0.0);
      c.type.insert(c.type.begin() + at, count, CellType::Empty);
      c.missing.insert(c.missing.begin() + at, count, 0);
    }
    if (!c.text.empty()) c.text.insert(c.text.begin() + at, count, std::string());
    ShiftRows(c.color, row, count);
    ShiftRows(c.decimals, row, count);
    ShiftRows(c.back, row, count);
  }
  rows_ += count;
}

void Sheet::DeleteRows(int row, int count) {
  if (count <= 0 || row < 1 || row > rows_) return;
  count = std::min(count, rows_ - row + 1);
  // The sheet keeps its row count: blank rows come in at the bottom.
  const size_t at = static_cast<size_t>(row - 1);
  for (auto& c : columns_) {
    if (c.Stored()) {
      c.value.erase(c.value.begin() + at, c.value.begin() + at + count);
      c.value.resize(rows_, 0.0);
      c.type.erase(c.type.begin() + at, c.type.begin() + at + count);
      c.type.resize(rows_, CellType::Empty);
      c.missing.erase(c.missing.begin() + at, c.missing.begin() + at + count);
      c.missing.resize(rows_, 0);
    }
    if (!c.text.empty()) {
      c.text.erase(c.text.begin() + at, c.text.begin() + at + count);
      c.text.resize(rows_);
    }
    ShiftRows(c.color, row + count, -count, row, row + count - 1);
    ShiftRows(c.decimals, row + count, -count, row, row + count - 1);
    ShiftRows(c.back, row + count, -count, row, row + count - 1);
  }
}

bool Sheet::InsertColumns(int col, int count) {
  if (count <= 0 || col < 1) return true;
  // Only columns holding data limit an insert: empty trailing columns fall off the end.
  if (LastDataColumn() + count > kMaxColumns && col <= LastDataColumn()) return false;
  col = std::min(col, ColumnCount() + 1);
  Column blank;
  blank.Resize(rows_);
  columns_.insert(columns_.begin() + col, count, blank);
  if (ColumnCount() > kMaxColumns) columns_.resize(kMaxColumns + 1);
  return true;
}

void Sheet::DeleteColumns(int col, int count) {
  if (count <= 0 || col < 1 || col > ColumnCount()) return;
  count = std::min(count, ColumnCount() - col + 1);
  const int oldCount = ColumnCount();
  columns_.erase(columns_.begin() + col, columns_.begin() + col + count);
  // The sheet keeps its width: blank columns come in at the right.
  SetColumnCount(oldCount);
}

bool Sheet::CellCopy::operator==(const CellCopy& other) const {
  const bool sameValue = value == other.value || (std::isnan(value) && std::isnan(other.value));
  return type == other.type && sameValue && text == other.text && decimals == other.decimals &&
         color == other.color && missing == other.missing;
}

bool Sheet::operator==(const Sheet& other) const {
  if (rows_ != other.rows_ || headerRows_ != other.headerRows_ ||
      ColumnCount() != other.ColumnCount() || headerHeights_ != other.headerHeights_ ||
      showColumnNumbers_ != other.showColumnNumbers_)
    return false;
  for (int c = 0; c <= ColumnCount(); ++c) {
    const auto& a = columns_[c];
    const auto& b = other.columns_[c];
    if (a.columnDecimals != b.columnDecimals || a.width != b.width || a.header != b.header ||
        a.color != b.color || a.decimals != b.decimals || a.back != b.back || a.align != b.align)
      return false;
    for (int r = 1; r <= rows_; ++r)
      if (GetCell(r, c) != other.GetCell(r, c)) return false;
  }
  return true;
}

std::string Sheet::FormatStored(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Inf" : "-Inf");
  char buf[64];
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
    if (rgb != kWhite)
      for (int r = 1; r <= rows_; ++r) m[r] = rgb;
    return;
  }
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
  if (index < 0 || index >= kMaxHeaderRows || !(lines > 0)) return;
  headerHeights_[index] = std::min(lines, 10.0);
}

std::string Sheet::ColumnHeaderText(int index, int col) const {
  const int row = kFirstHeaderRow + index;
  std::string t = Text(row, col);
  if (t.empty() && index == 0 && showColumnNumbers_ && col >= 1) t = std::to_string(col);
  return t;
}

std::string Sheet::RowHeaderText(int row) const {
  std::string t = Text(row, 0);
  if (t.empty() && row >= 1) t = std::to_string(row);
  return t;
}

}  // namespace zq
