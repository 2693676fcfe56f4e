// Typed entries, block copy and paste, and the tab-separated clipboard text of blocks.
#include "core/sheet_block.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet_formula.h"

namespace zq {

namespace {

// The result is a view into the caller's characters, so it lives no longer than they do. A
// carriage return goes only from the end, and a line feed stays at either end.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// `value` is written only when the text reads as a number; otherwise the caller's earlier value
// stays.
bool ParseNumberText(std::string_view text, double& value) {
  const auto v = TextToNumber(text);
  if (v) value = *v;
  return v.has_value();
}

// The limit itself still fits, since the comparison is strict. An infinity counts as beyond it,
// and a NaN does not, because it compares false.
bool BeyondNumberMax(double value) { return std::abs(value) > Sheet::kNumberMax; }

bool IsNumberBeyondMax(std::string_view text) {
  // A number too large for a double reads as an infinity: beyond the limit too.
  const auto v = ReadNumberText(text, UserDecimalSeparator());
  return v && BeyondNumberMax(*v);
}

bool KeepsNumberBeyondMax(const Sheet& sheet, int row, int col) {
  return sheet.Type(row, col) == CellType::Text && IsNumberBeyondMax(sheet.RawText(row, col));
}

int CountNumbersBeyondMax(const SheetBlock& block) {
  int n = 0;
  for (const auto& c : block.cells) n += c.type == CellType::Text && IsNumberBeyondMax(c.text);
  return n;
}

void ReportNumbersKeptAsText(int count) {
  if (count <= 0) return;
  const std::string limit = Sheet::FormatFixed(Sheet::kNumberMax, 0);
  const std::string text =
      count == 1 ? "1 cell holds a number beyond the worksheet's limit of " + limit +
                       "; it is kept as text and left out of the data arrays."
                 : std::to_string(count) + " cells hold numbers beyond the worksheet's limit of " + limit +
                       "; they are kept as text and left out of the data arrays.";
  MsgBox(text, titles::Alert, MsgButtons::OK, MsgIcon::Information);
}

std::string NumberBeyondMaxRefusal(std::string_view entry, std::string_view sheetName) {
  const std::string limit = Sheet::FormatFixed(Sheet::kNumberMax, 0);
  return "Sorry, \"" + std::string(entry) + "\" cannot be entered here; a number in " + std::string(sheetName) +
         " must lie within the worksheet's limit of " + limit + " (from -" + limit + " to " + limit + ").";
}

std::string NoNumberRefusal(std::string_view entry, std::string_view sheetName) {
  return "Sorry, \"" + std::string(entry) + "\" cannot be entered here; " + std::string(sheetName) +
         " holds numbers only.";
}

// The filter's result serves only as a yes or no: the original byte is kept, not what the filter
// returns. The cast keeps bytes above 0x7F from reaching the filter as negative values.
std::string KeepTypedCharacters(std::string_view text, KeyFilter keyFilter) {
  std::string kept;
  kept.reserve(text.size());
  for (const char ch : text)
    if (!keyFilter || keyFilter(static_cast<unsigned char>(ch)) != 0) kept.push_back(ch);
  return kept;
}

// Works in three passes: read every text again, look for numbers beyond the limit, then settle the
// texts that are left. The block is rewritten in place from the first pass on, so after a refusal
// it no longer holds what was copied and must not be pasted.
std::string JudgeNumberSheetPaste(SheetBlock& block, int row1, int col1, KeyFilter keyFilter,
                                  std::string_view sheetName, const PastedTextRule& textRule) {
  // Every text as typing it gives it first, so that a number beyond the limit anywhere in the
  // block is what the user hears of before the texts that make no number.
  std::vector<std::string> pasted(block.cells.size());
  for (std::size_t i = 0; i < block.cells.size(); ++i) {
    Sheet::CellCopy& cell = block.cells[i];
    if (cell.type != CellType::Text && cell.type != CellType::Formula) continue;
    pasted[i] = cell.text;
    // With a filter that passes digits only, "12 kg" is read again as "12" and becomes the number
    // 12.
    const CellEntry e = ParseCellEntry(KeepTypedCharacters(cell.text, keyFilter));
    cell.type = e.type;
    cell.value = e.value;
    cell.text = e.text;
  }
  for (std::size_t i = 0; i < block.cells.size(); ++i)
    if (block.cells[i].type == CellType::Text && IsNumberBeyondMax(block.cells[i].text))
      return NumberBeyondMaxRefusal(pasted[i], sheetName);
  for (std::size_t i = 0; i < block.cells.size(); ++i) {
    Sheet::CellCopy& cell = block.cells[i];
    // True when the text had visible characters but nothing was left to enter after filtering. A
    // text of blanks alone is not lost; it simply pastes as an empty cell.
    const bool lost = cell.type == CellType::Empty && !pasted[i].empty() && !Trim(pasted[i]).empty();
    if (cell.type != CellType::Text && cell.type != CellType::Formula && !lost) continue;
    std::string text = lost ? pasted[i] : cell.text;
    // Cells lie row by row, so the quotient gives the row and the remainder the column. With 3
    // columns pasted at row 5, column 2, cell 4 lands at row 5 + 1 = 6, column 2 + 1 = 3.
    const int row = row1 + static_cast<int>(i) / block.cols, col = col1 + static_cast<int>(i) % block.cols;
    // A lost text never reaches the rule, which would see only an entry with nothing in it. The
    // rule gets a copy it may rewrite, and the copy goes into the block only after it is accepted.
    const std::string refusal = textRule && !lost ? textRule(row, col, text) : NoNumberRefusal(pasted[i], sheetName);
    if (!refusal.empty()) return refusal;
    // An accepted entry becomes text even if it was read as a formula, so this function lets no
    // formula through into a sheet of numbers.
    cell.type = CellType::Text;
    cell.value = 0;
    cell.text = std::move(text);
  }
  return {};
}

CellEntry ParseCellEntry(std::string_view typed) {
  CellEntry e;
  const std::string_view t = Trim(typed);
  if (t.empty()) return e;
  if (ParseNumberText(t, e.value) && !BeyondNumberMax(e.value)) {
    e.type = CellType::Number;
    return e;
  }
  // ParseNumberText has already stored the number when it was refused for its size, so the value
  // is cleared before the entry becomes a formula or text.
  e.value = 0;
  if (t.front() == '=') {
    e.type = CellType::Formula;
    e.text.assign(t);
    return e;
  }
  e.type = CellType::Text;
  // Text keeps its surrounding blanks as typed, whereas a formula is stored trimmed so that it
  // begins with "=".
  e.text.assign(typed);
  return e;
}

// Takes a copy of the cell before writing and compares it with the cell after recalculation, so
// typing the same content again does not count as a change.
bool ApplyCellEntry(Sheet& sheet, int row, int col, std::string_view typed) {
  if (row < 1 || col < 1 || col > sheet.ColumnCount()) return false;
  const Sheet::CellCopy before = sheet.GetCell(row, col);
  const CellEntry e = ParseCellEntry(typed);
  switch (e.type) {
    case CellType::Number:
      sheet.SetNumber(row, col, e.value);
      break;
    case CellType::Text:
      sheet.SetText(row, col, e.text);
      break;
    case CellType::Formula:
      sheet.SetFormula(row, col, e.text, 0);
      break;
    case CellType::Empty:
      sheet.SetText(row, col, "");
      break;
  }
  // Formulas elsewhere may refer to this cell, so a plain number can also call for a
  // recalculation. The earlier type is checked as well because overwriting the sheet's only
  // formula leaves none for HasFormulas to find.
  if (e.type == CellType::Formula || before.type == CellType::Formula || HasFormulas(sheet))
    RecalculateFormulas(sheet);
  return !(sheet.GetCell(row, col) == before);
}

Sheet::CellMarks MissingMark(bool missing) { return {missing ? kRed : kBlack, missing, std::nullopt}; }

// Either sign of a mark is enough to answer false: a flagged cell in black text, or an unflagged
// one in another colour, makes the command take marks off.
bool TakesMissingMark(const Sheet& sheet, int row, int col) {
  return sheet.Color(row, col) == kBlack && !sheet.Missing(row, col);
}

bool ToggleMissingMark(Sheet& sheet, int row1, int col1, int row2, int col2) {
  // The clamp comes before the first cell is read, so that the cell that decides is one of those
  // marked.
  col1 = std::max(col1, 1);
  const bool mark = TakesMissingMark(sheet, row1, col1);
  sheet.MarkCells(row1, col1, row2, std::min(col2, sheet.ColumnCount()), MissingMark(mark));
  return mark;
}

SheetBlock CopyBlock(const Sheet& sheet, int row1, int col1, int row2, int col2) {
  // Only the first bound is tested for -1, and the second is then ignored. All rows of the sheet
  // are taken, empty ones included, unlike CloseOpenBounds, which ends at the data.
  if (row1 == -1) {
    row1 = 1;
    row2 = sheet.RowCount();
  }
  if (col1 == -1) {
    col1 = 1;
    col2 = sheet.ColumnCount();
  }
  // The corners may come in either order: rows 7 to 3 are copied as rows 3 to 7, five rows.
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  SheetBlock b;
  if (row2 < row1 || col2 < col1) return b;
  b.rows = row2 - row1 + 1;
  b.cols = col2 - col1 + 1;
  b.cells.reserve(static_cast<size_t>(b.rows) * b.cols);
  // The order of these loops must match the row-by-row indexing of SheetBlock::At.
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) b.cells.push_back(sheet.GetCell(r, c));
  return b;
}

namespace {
bool HasOpenBound(const SheetRange& b) { return b.row1 < 1 || b.row2 < 1 || b.col1 < 1 || b.col2 < 1; }
}  // namespace

SheetRange CloseOpenBounds(const Sheet& sheet, SheetRange b) {
  // Noted before the bounds are filled in, since afterwards an open selection can't be told from a
  // closed one.
  const bool open = HasOpenBound(b);
  if (b.col1 < 1) b.col1 = 1;
  if (b.row1 < 1) b.row1 = 1;
  if (open && sheet.LastDataRow() < 1) {
    b.row2 = b.row1;
    b.col2 = b.col1;
    return b;
  }
  if (b.col2 < 1) b.col2 = sheet.LastDataColumn();
  if (b.row2 < 1) b.row2 = sheet.LastDataRow();
  return b;
}

bool BlockIsBlank(const SheetBlock& block) {
  for (const auto& cell : block.cells) {
    if (cell.type == CellType::Number || cell.type == CellType::Formula) return false;
    if (cell.type == CellType::Text)
      for (const char ch : cell.text)
        if (const auto u = static_cast<unsigned char>(ch); u > ' ' && u != 0x7F) return false;
  }
  return true;
}

SheetRange PasteTarget(const Sheet& sheet, SheetRange b, const SheetBlock& block) {
  // Whole rows or columns are never a single cell, however few cells they close to, unless
  // the sheet holds nothing for them to end at: then they paste as from their first cell.
  const bool open = HasOpenBound(b);
  b = CloseOpenBounds(sheet, b);
  const bool singleCell = (!open || sheet.LastDataRow() < 1) && b.row1 == b.row2 && b.col1 == b.col2;
  if (singleCell) {
    // A block of 4 rows and 2 columns pasted at row 3, column 2 fills rows 3 to 6 and columns 2 to
    // 3. An empty block still leaves the one cell as the target.
    b.row2 = b.row1 + std::max(1, block.rows) - 1;
    b.col2 = b.col1 + std::max(1, block.cols) - 1;
  }
  // Only columns are cut to the sheet. The last row may lie below the sheet's end, because
  // PasteBlockInto lengthens the sheet.
  b.col2 = std::min(b.col2, sheet.ColumnCount());
  return b;
}

void GrowForPaste(Sheet& sheet, int firstRow, const SheetBlock& block) {
  // Summed in 64 bits so that a large first row can't overflow. Pasting 20 rows at row 90 needs 90
  // + 20 + 25 = 135 rows; a sheet that already has more is not shortened.
  const long long needed = std::min<long long>(static_cast<long long>(firstRow) + std::max(1, block.rows) + 25,
                                               Sheet::kMaxRows);
  if (needed > sheet.RowCount()) sheet.SetRowCount(static_cast<int>(needed));
}

void KeepSpareRows(Sheet& sheet, int row) {
  const int needed = static_cast<int>(std::min<long long>(static_cast<long long>(row) + kSpareRows, Sheet::kMaxRows));
  if (sheet.RowCount() < needed) sheet.SetRowCount(needed);
}

namespace {
std::string MaxRowsText() { return FormatNumber(static_cast<double>(Sheet::kMaxRows), "#,##0"); }
std::string RowLimitText() { return "worksheets can contain no more than " + MaxRowsText() + " rows."; }
}  // namespace

std::string RowLimitMessage(RowLimitCommand command) {
  const std::string limit = RowLimitText();
  switch (command) {
    case RowLimitCommand::InsertRows: return "Sorry - it is not possible to insert additional rows; " + limit;
    case RowLimitCommand::Paste: return "Sorry - it is not possible to paste these rows here; " + limit;
    case RowLimitCommand::Import:
      return "Sorry - the file holds more records than the worksheet can take; " + limit;
    case RowLimitCommand::PairListing: return "Sorry - it is not possible to list the pairs of this class; " + limit;
    case RowLimitCommand::GridNodes:
      return "Sorry - the interpolation grid has more nodes than a worksheet has rows; " + limit;
    case RowLimitCommand::Export:
      return "Sorry - the active data have more samples than a worksheet can list with their headings; " + limit;
  }
  // Reached only by a value outside the enumerators, as each case returns.
  return limit;
}

std::string RowLimitOpenMessage(const std::string& worksheet) {
  return "Sorry - it is not possible to open this file: its " + worksheet + " holds entries below row " +
         MaxRowsText() + "; " + RowLimitText();
}

void ReportRowLimit(RowLimitCommand command) {
  const char* title = command == RowLimitCommand::Import   ? titles::FileAlert
                      : command == RowLimitCommand::Export ? titles::ExportAlert
                                                           : titles::Alert;
  MsgBox(RowLimitMessage(command), title, MsgButtons::OK, MsgIcon::Warning);
}

bool RowsFitOrSay(long long lastRow, RowLimitCommand command) {
  if (Sheet::RowsFit(lastRow)) return true;
  ReportRowLimit(command);
  return false;
}

int DeleteSheetRows(Sheet& sheet, int row, int count, int emptyRows) {
  const int rows = sheet.RowCount();
  if (row < 1 || count <= 0 || row > rows) return 0;
  // With 100 rows, deleting 10 from row 95 is cut to the 6 rows that exist.
  count = std::min(count, rows - row + 1);
  sheet.DeleteRows(row, count);
  // The new length is worked out from the count before the deletion. With `emptyRows` at 100,
  // deleting 30 rows takes a sheet of 150 to 120, leaves one of 100 at 100, and leaves one of 60
  // at 60.
  sheet.SetRowCount(std::max(rows - count, std::min(rows, emptyRows)));
  return count;
}

void PasteBlockInto(Sheet& sheet, const SheetRange& target, const SheetBlock& block) {
  if (target.Empty() || target.row1 < 1 || target.col1 < 1 || !Sheet::RowsFit(target.row2)) return;
  // The sheet must grow before the edit, so that the rows being written exist.
  GrowForPaste(sheet, target.row1, block);
  bool formulas = false;
  sheet.EditCells(target.row1, target.col1, target.row2, target.col2, [&](int r, int c, Sheet::CellCopy& cell) {
    const int br = r - target.row1, bc = c - target.col1;
    // A target larger than the block has its remaining cells reset; a smaller one never asks for
    // the block's further cells, which are thereby dropped.
    cell = br < block.rows && bc < block.cols ? block.At(br, bc) : Sheet::CellCopy{};
    formulas = formulas || cell.type == CellType::Formula;
  });
  if (formulas || HasFormulas(sheet)) RecalculateFormulas(sheet);
}

namespace {

// Quotes inside a quoted field are doubled, so a"b is written as "a""b", which BlockFromText turns
// back into a"b.
void AppendField(std::string& out, const std::string& field, char delimiter) {
  const bool quote = field.find_first_of(std::string{delimiter, '"', '\n', '\r'}) != std::string::npos;
  if (!quote) {
    out += field;
    return;
  }
  out.push_back('"');
  for (char ch : field) {
    if (ch == '"') out.push_back('"');
    out.push_back(ch);
  }
  out.push_back('"');
}

std::string TextOfBlock(const SheetBlock& block, int rows, int cols, char delimiter) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) out.push_back(delimiter);
      // Beyond the block only the delimiters are written, which gives the text of a padded block
      // without building its cells.
      if (r >= block.rows || c >= block.cols) continue;
      const auto& cell = block.At(r, c);
      std::string field;
      // A formula whose value is NaN has no number to write and leaves its field empty.
      if (cell.type == CellType::Number || (cell.type == CellType::Formula && !std::isnan(cell.value)))
        field = Sheet::FormatStored(cell.value);
      else if (cell.type == CellType::Text)
        field = cell.text;
      AppendField(out, field, delimiter);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace

std::string BlockToText(const SheetBlock& block, char delimiter) {
  return TextOfBlock(block, block.rows, block.cols, delimiter);
}

std::string PaddedBlockText(const SheetBlock& block, int rows, int cols) {
  // Taking the larger size means that padding never cuts the block.
  return TextOfBlock(block, std::max(rows, block.rows), std::max(cols, block.cols), '\t');
}

SheetBlock PadBlock(const SheetBlock& block, int rows, int cols) {
  if (rows <= block.rows && cols <= block.cols) return block;
  SheetBlock padded;
  padded.rows = std::max(rows, block.rows);
  padded.cols = std::max(cols, block.cols);
  padded.cells.resize(static_cast<size_t>(padded.rows) * padded.cols);
  for (int r = 0; r < block.rows; ++r)
    for (int c = 0; c < block.cols; ++c) padded.cells[static_cast<size_t>(r) * padded.cols + c] = block.At(r, c);
  return padded;
}

// Reads the text one character at a time into rows of fields, then types each field through
// ParseCellEntry. A quote left open takes everything up to the end of the text into its field.
SheetBlock BlockFromText(std::string_view text, char delimiter) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool inQuotes = false, fieldStarted = false, rowStarted = false;
  size_t i = 0;
  auto endField = [&] {
    row.push_back(std::move(field));
    // A moved-from string has no guaranteed content, so it is cleared before the next field is
    // collected.
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    rows.push_back(std::move(row));
    row.clear();
    rowStarted = false;
  };
  while (i < text.size()) {
    const char ch = text[i];
    if (inQuotes) {
      if (ch == '"') {
        // Two quotes in a row inside a quoted field stand for one, and the extra step skips the
        // second.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        // Delimiters and line breaks within quotes are part of the field.
        field.push_back(ch);
      }
      ++i;
      continue;
    }
    rowStarted = true;
    // A quote opens a quoted field only as its first character, so 5" keeps its quote as an inch
    // sign would need.
    if (ch == '"' && !fieldStarted) {
      inQuotes = true;
      fieldStarted = true;
    } else if (ch == delimiter) {
      endField();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The pair ends one row, not two; a carriage return on its own also ends a row.
      endRow();
      ++i;
    } else if (ch == '\n' || ch == '\r') {
      endRow();
    } else {
      field.push_back(ch);
      fieldStarted = true;
    }
    ++i;
  }
  // Adds a last row that has no line end. After a final line end nothing has been started, so
  // "a\n" and "a" both give one row.
  if (rowStarted || fieldStarted || !row.empty()) endRow();

  SheetBlock b;
  b.rows = static_cast<int>(rows.size());
  // Rows may differ in length: the widest sets the column count, and the missing cells of shorter
  // rows stay empty.
  for (const auto& r : rows) b.cols = std::max(b.cols, static_cast<int>(r.size()));
  b.cells.resize(static_cast<size_t>(b.rows) * b.cols);
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      // Quoting does not make a field text: a quoted "12" is still read as the number 12.
      const CellEntry e = ParseCellEntry(rows[r][c]);
      auto& cell = b.cells[static_cast<size_t>(r) * b.cols + c];
      cell.type = e.type;
      cell.value = e.value;
      cell.text = e.text;
    }
  return b;
}

}  // namespace zq
