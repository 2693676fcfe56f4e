// Shared worksheet routines: the set-ups of the three kinds of sheet (read-only result and
// listing sheets, editable worksheets, the data worksheet), number cells and decimals,
// sorting, column highlight and width, the assignment labels of the data worksheet, and the
// switching of the main window's worksheet and clipboard tools.
#pragma once

#include <string_view>

#include "core/sheet.h"

namespace zq {

class Worksheet;

// The main window's tools as the worksheet routines see them. The shell installs its
// implementation; until then tool changes go nowhere.
class WorksheetToolHost {
 public:
  virtual ~WorksheetToolHost() = default;
  virtual void SetToolEnabled(std::string_view toolId, bool enabled) = 0;
  // Holds the toolbar's painting while several tools change (true), then resumes it.
  virtual void HoldToolbarRedraw(bool /*hold*/) {}
};
void InstallWorksheetToolHost(WorksheetToolHost* host);  // nullptr uninstalls
WorksheetToolHost* InstalledWorksheetToolHost();

// The twelve worksheet tools: on an editable sheet all follow `enabled`; on a read-only sheet
// ID_Cut, ID_Delete, ID_Paste, ID_DeleteRow, ID_InsertRow and ID_SelectRow stay off.
void SetWorksheetToolsEnabled(bool enabled, bool readOnly);
// ID_Copy, ID_Cut, ID_Delete and ID_Paste follow `enabled`.
void SetClipboardToolsEnabled(bool enabled);

// Set-ups: the standard look and behaviour of each kind of sheet.
void SetupResultWorksheet(Worksheet& ws);    // read-only, 4 columns, 100 rows
void SetupEditableWorksheet(Worksheet& ws);  // editable, 100 rows
void SetupDataWorksheet(Worksheet& ws);      // 64 columns, three header rows, assignment labels

// Width of the row-header column by the row count: 6 characters, 8 above 9999 rows; a
// hidden row header (width 0) stays hidden.
void SetRowHeaderWidth(Worksheet& ws);
// The block (1-based, inclusive; -1 = all rows or columns) becomes number cells with the
// preference's default data decimals: text that reads as a number turns into a number, the
// columns align right. Always true.
bool SetCellNumeric(Worksheet& ws, int row1, int col1, int row2, int col2);
// Sets a column's decimals (its cells included); false, and nothing changed, outside 0..14.
bool SetColumnDecimals(Worksheet& ws, int col, int decimals);
// Adds `change` (+1 or -1) to the decimals of the selected columns, each taken from the
// column's first number cell, widening a column its text outgrows; on the data worksheet the
// column decimals of the analysis state follow. Returns true when it ran to the end (the
// caller then resizes its window or, for the data worksheet, updates the number formats);
// false after the selection message or at a column without a number cell.
bool ChangeSelectedColumnDecimals(Worksheet& ws, int change);
// Sorts the data rows on a key column, ascending and descending in turn; the second key is
// the other column of a two-column sheet, otherwise the key column again. Returns where the
// rows went (empty when nothing was sorted).
MovedRows SortWorksheet(Worksheet& ws, int keyColumn, bool wholeSheet);
// A click in a result sheet: toggles the highlight of a column (row >= 1), or clears the
// highlight (row 0, the header area).
void HighlightWorksheetColumn(Worksheet& ws, int col, int row);
// Widens a column to its text (at least 3 characters; never narrows it).
void FitWorksheetColumnWidth(Worksheet& ws, int col);
// Writes "ID", "X Coord", "Y Coord", "Z", "Z2", "Drift" into the second header row above the
// assigned columns of the data worksheet, after clearing the row.
void LabelAssignedDataColumns(Worksheet& ws);
// Insert Row or Delete Row on an editable sheet: as many rows as the selected block has,
// inserted above its first row (the selected rows move down; the new cells are number cells
// with the preferences' data decimals) or deleted (the sheet as many rows shorter, down to the
// kEditableSheetRows of an empty one: DeleteSheetRows, core/sheet_block.h); the block's first
// cell is then the active cell. Does nothing on a read-only sheet. (The data worksheet has its
// own commands: worksheet/worksheet_commands.h.)
void InsertOrDeleteSelectedRows(Worksheet& ws, bool insert);
// Before the right-click menu opens over a sheet at (col, row) as the click reports it
// (column 0 the row header, row 0 or below the column header): the block its commands act on.
// Without a selected block, a row header selects that row, a column header that column, a
// cell becomes the active cell; a selected block stays wherever the click fell. Whole rows,
// whole columns and the whole sheet are then selected again up to the last column and row
// holding data, so that the menu's commands end at the data (on a sheet without data, their
// first cell becomes the active cell, from which Paste lays down the whole clipboard).
void SSRCMenuPrep(Worksheet& ws, int col, int row);

// The message shown when a multi-column read-only sheet has no selection.
inline constexpr const char* kSelectColumnsMessage =
    "Please select one or more columns before changing decimal places (click within column).";

}  // namespace zq
