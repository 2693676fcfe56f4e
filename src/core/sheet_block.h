// Blocks of worksheet cells: what a typed entry becomes, copying a block out of a sheet and
// pasting it back, and the tab-separated text that carries a block through the clipboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sheet.h"
#include "core/sheet_export.h"
#include "core/window_text.h"

namespace zq {

struct SheetBlock;

// What a typed (or pasted) entry becomes: a number when the whole text reads as one by the
// user's decimal separator (TextToNumber, core/number_format.h), a formula when it starts
// with "=", otherwise text; blank text empties the cell.
struct CellEntry {
  CellType type = CellType::Empty;
  double value = 0;
  std::string text;  // text or formula (with its "=")
};
// A number beyond the worksheet's limit (Sheet::kNumberMax) is never changed to fit: the entry
// stays text, which the data build leaves out.
CellEntry ParseCellEntry(std::string_view typed);
// Reads a whole text as a number, as ParseCellEntry does (TextToNumber).
bool ParseNumberText(std::string_view text, double& value);

// Whether a number is larger in magnitude than a number cell holds.
bool BeyondNumberMax(double value);
// Whether a text reads as such a number (one too large for a double among them).
bool IsNumberBeyondMax(std::string_view text);
// Whether a cell keeps such a number, as the text typed.
bool KeepsNumberBeyondMax(const Sheet& sheet, int row, int col);
// The text cells of a block that hold such numbers.
int CountNumbersBeyondMax(const SheetBlock& block);
// Tells the user (when count > 0) how many cells kept a number beyond the limit as text.
void ReportNumbersKeptAsText(int count);

// A sheet of numbers (the lag class intervals, the polygon outlines, the secondary data) keeps
// no such number: an entry that reads as one, typed or pasted, is refused with a message in
// the sheet's words (`sheetName` as its messages name it: "the Drift Values worksheet") that
// names the limit. A pasted text that makes no number is refused too, unless the sheet's rule
// for texts takes it.
std::string NumberBeyondMaxRefusal(std::string_view entry, std::string_view sheetName);
std::string NoNumberRefusal(std::string_view entry, std::string_view sheetName);
// What typing a text's characters into a sheet whose keys pass `keyFilter` (FilterNumericKey,
// core/window_text.h) gives: the dropped characters left out. Null: every character.
std::string KeepTypedCharacters(std::string_view text, KeyFilter keyFilter);
// The rule a sheet of numbers holds for a pasted text that makes no number: at (row, col) it
// may take it (rewriting it, e.g. a keyword spelled out) and return "", or return its refusal.
using PastedTextRule = std::function<std::string(int row, int col, std::string& text)>;
// A block about to be pasted into a sheet of numbers with its upper left at (row1, col1), as
// typing each of its texts gives them: each text with the characters `keyFilter` drops left
// out and read again (a number, or the text); then the first text that reads as a number beyond
// the limit refuses the paste, and every text that makes no number goes to `textRule` (none:
// NoNumberRefusal), whose refusal refuses it. A text from which every character is dropped makes
// no number either: nothing typed is lost without a word. Returns the refusal's message, ""
// when the block may be pasted as it now is.
std::string JudgeNumberSheetPaste(SheetBlock& block, int row1, int col1, KeyFilter keyFilter,
                                  std::string_view sheetName, const PastedTextRule& textRule);

// Writes an entry into a cell as the user typed it: numbers and text replace the content
// and keep the cell's colour, missing mark and decimals; a formula is evaluated at once.
// Returns whether the cell's content changed.
bool ApplyCellEntry(Sheet& sheet, int row, int col, std::string_view typed);

// The missing mark of a data worksheet cell: red text and the cell's missing flag; taken off,
// black text and no flag.
Sheet::CellMarks MissingMark(bool missing);
// Whether Make missing (rather than Make non-missing) is what a block whose first cell is
// (row, col) takes: that cell has black text and no missing flag.
bool TakesMissingMark(const Sheet& sheet, int row, int col);
// Make missing, or Make non-missing, over a block of data cells (rows from 1, columns from 1
// up to the sheet's last), as its first cell says, in one pass. Returns whether it marked.
bool ToggleMissingMark(Sheet& sheet, int row1, int col1, int row2, int col2);

// A rectangular block of cells, row by row.
struct SheetBlock {
  int rows = 0;
  int cols = 0;
  std::vector<Sheet::CellCopy> cells;
  const Sheet::CellCopy& At(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
  bool operator==(const SheetBlock&) const = default;
};

// Rows row1..row2, columns col1..col2 (inclusive, data cells; -1 = all rows or columns).
SheetBlock CopyBlock(const Sheet& sheet, int row1, int col1, int row2, int col2);

// Closes the bounds a selection of whole columns, whole rows or the whole sheet leaves open
// (those below 1): a first column or row becomes 1, a last column the last column holding
// data, a last row the last row holding data. The commands that act on such a selection thus
// end at the data. On a sheet without data such a selection closes to its first cell.
SheetRange CloseOpenBounds(const Sheet& sheet, SheetRange selection);
// Whether a block holds nothing but blanks and control characters.
bool BlockIsBlank(const SheetBlock& block);

// The cells a paste fills from the selection: a single selected cell grows to the pasted
// block's rows and its widest line; a larger selection is the block itself, and what the
// pasted text holds beyond it is dropped. Open bounds close as CloseOpenBounds says (whole
// rows or columns are a block however few cells they close to, but on a sheet without data
// they grow from their first cell as a single cell does); the block ends at the sheet's last
// column.
SheetRange PasteTarget(const Sheet& sheet, SheetRange selection, const SheetBlock& block);
// A paste at `firstRow` leaves the sheet at least first row + pasted rows + 25 rows long (or
// as long as a sheet can be).
void GrowForPaste(Sheet& sheet, int firstRow, const SheetBlock& block);
// The empty rows an editable sheet keeps below the row last edited, to type into (fewer in
// the last rows a sheet can have).
inline constexpr int kSpareRows = 25;
// An entry at `row` leaves the sheet at least row + kSpareRows rows long.
void KeepSpareRows(Sheet& sheet, int row);

// A command that would give a sheet more rows than Sheet::kMaxRows says so instead, before the
// sheet changes, and leaves it as it was: Insert Row, a paste, an import, the variance cloud's
// pair listing, a sheet of the interpolation grid's nodes and the export of the active data.
enum class RowLimitCommand { InsertRows, Paste, Import, PairListing, GridNodes, Export };
std::string RowLimitMessage(RowLimitCommand command);
// Shows the message ("Zequira File Alert" for an import, "Zequira Export Alert" for the
// export, "Zequira Alert" otherwise).
void ReportRowLimit(RowLimitCommand command);
// A project file that an earlier build wrote, whose `worksheet` (named as the user knows it)
// holds entries below the last row a sheet can have, is not opened; the message says why.
std::string RowLimitOpenMessage(const std::string& worksheet);
// Whether a sheet may reach `lastRow`; when it may not, ReportRowLimit(command) and false.
bool RowsFitOrSay(long long lastRow, RowLimitCommand command);
// The rows a sheet has when it is made empty: the editable sheets (lag class intervals,
// polygon outlines, secondary data) and the data worksheet.
inline constexpr int kEditableSheetRows = 100;
inline constexpr int kDataSheetRows = 500;
// Deletes `count` rows from `row` (the rows below move up; at most the rows the sheet has from
// there): the sheet is as many rows shorter, but never shorter than `emptyRows`, the rows an
// empty sheet of its kind has, so that rows to type into are left after every row is deleted.
// A sheet that had fewer rows than that keeps its rows: a deletion never lengthens a sheet.
// Returns the number of rows deleted.
int DeleteSheetRows(Sheet& sheet, int row, int count, int emptyRows);
// Pastes into a target from PasteTarget: the block's cells from its upper-left corner, the
// cells of the target the block does not reach emptied; the sheet grows as GrowForPaste
// says. Formulas are evaluated again. A target below the last row a sheet can have changes
// nothing: the paste commands say so first (RowsFitOrSay).
void PasteBlockInto(Sheet& sheet, const SheetRange& target, const SheetBlock& block);

// Tab-separated text of a block: one line per row, number and formula cells as their
// full-precision value, fields holding a tab, quote or line break in double quotes.
std::string BlockToText(const SheetBlock& block, char delimiter = '\t');
// A block of `rows` x `cols` cells of which `block` is the upper-left part, the cells beyond it
// empty; and its tab-separated text, made without the empty cells.
SheetBlock PadBlock(const SheetBlock& block, int rows, int cols);
std::string PaddedBlockText(const SheetBlock& block, int rows, int cols);
// Reads tab-separated text (from any program) into a block of typed entries; line ends may
// be "\n" or "\r\n"; a final line end adds no row.
SheetBlock BlockFromText(std::string_view text, char delimiter = '\t');

}  // namespace zq
