// The data worksheet's rules without a window: the column-assignment set and what follows
// its changes, the data-change reset and the rebuild flag, inserting and deleting rows and
// columns with the assignments and decimals kept in step, pasting text, the column
// assignment dialog's outcome, the filter's data ranges and bounds, and the worksheet reset.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_export.h"

namespace zq {

struct AnalysisState;

// Roles of a data worksheet column, numbered as the assignment dialog's options.
enum class DataRole { None = 0, SampleId = 1, X = 2, Y = 3, Z = 4, Z2 = 5, Drift = 7 };

// The column of a role (0 = not assigned); None has no column.
int& RoleColumn(AnalysisState& s, DataRole role);
// The six roles, in the order sample ID, X, Y, Z, Z2, drift.
inline constexpr std::array<DataRole, 6> kDataRoles = {DataRole::SampleId, DataRole::X, DataRole::Y,
                                                       DataRole::Z,        DataRole::Z2, DataRole::Drift};
// The first role (in that order) held by a column; None when it has none.
DataRole RoleOfColumn(int col);
// Whether a column holds any role.
bool IsAssignedColumn(int col);
// Whether a block of columns col1..col2 touches an assigned column; a first column below 1
// (whole rows) touches every one.
bool BlockTouchesAssignedColumn(int col1, int col2);

// The reset when data an analysis uses change: statistics of Z and Z2 ("NOTALL"), the
// calculated semivariances ("LeaveTextBoxes") and the interpolation settings ("PARTIAL").
void DataChangeReset();
// Marks the data arrays out of date. Runs the reset first when they were up to date, and
// returns whether it ran.
bool MarkDataChanged();

// --- rows and columns ---------------------------------------------------------------------
inline constexpr const char* kColumnLimitMessage =
    "Sorry - it is not possible to insert additional columns worksheets can contain no more "
    "than 64 columns.";
// Inserts `count` empty columns at `col`, one at a time: the assignments at or right of it
// and the column decimals move with their columns; the new column gets number cells with the
// default decimals. Stops with the limit message when the last column is used (it holds a
// cell, a mark, a colour or a heading, or carries a role). Returns
// the number of columns inserted. Resets nothing.
int InsertDataColumns(Sheet& sheet, int col, int count);
// Deletes `count` columns at `col`: an assignment of a deleted column is cleared (the first
// role found, in the order X, Y, Z, Z2, sample ID, drift), the others to its right move
// left, the decimals follow and the new last column gets the default decimals. Returns
// whether an assigned column was removed (the caller then marks the data changed).
bool DeleteDataColumns(Sheet& sheet, int col, int count);
// Inserts `count` empty rows of number cells at `row` (the rows below move down). A sheet that
// would have more rows than a sheet can have stays as it was, after the message
// (ReportRowLimit, core/sheet_block.h); false then.
bool InsertDataRows(Sheet& sheet, int row, int count);
// Deletes `count` rows at `row` as DeleteSheetRows does (core/sheet_block.h): the sheet as many
// rows shorter, down to the rows of an empty data worksheet.
void DeleteDataRows(Sheet& sheet, int row, int count);

// --- typed entries and paste --------------------------------------------------------------
// A committed entry of the data worksheet: a number (with the column's decimals), a formula
// when it starts with "=", otherwise text; right-aligned. Returns whether the content changed.
bool EnterDataCell(Sheet& sheet, int row, int col, std::string_view typed);
// Pastes the clipboard text into the block the selection makes (PasteTarget, with the
// sheet grown as GrowForPaste says, core/sheet_block.h): numbers become number cells with the
// column's decimals, everything else text; cells keep their missing marks. Returns the block
// filled; an empty block, after the message, when it would end below the last row a sheet can
// have (the sheet as it was).
SheetRange PasteIntoDataSheet(Sheet& sheet, const SheetRange& selection, std::string_view text);

// --- column assignment dialog --------------------------------------------------------------
struct AssignmentEntry {
  bool rebuildNeeded = false;
  std::array<int, 6> fields{};  // sample ID, X, Y, Z, Z2, drift
  std::string columnName;
};
AssignmentEntry TakeAssignmentEntry(const Sheet& sheet, int col);
// Z2 and drift exclude each other: which of the two options the dialog of column `col`
// disables.
bool DriftOptionDisabled(int col);
bool Z2OptionDisabled(int col);
// The dialog's OK: the name into the field-name row, the role moved to `col`, data2D, the
// filter minimum of each moved X, Y, Z, Z2, the rebuild flag, the lag and grid values to
// derive again, the number formats, the rebuild switch, the data-change reset when the flag
// became set, and parametersChanged. Returns whether the arrays are now out of date.
bool ApplyColumnAssignment(Sheet& sheet, int col, DataRole role, const std::string& name,
                           bool rebuildOnReassign, const AssignmentEntry& entry);

// --- filter ------------------------------------------------------------------------------
// Variables of the filter: 0 X, 1 Y, 2 Z, 3 Z2.
int FilterColumn(int variable);
double& FilterMin(int variable);
double& FilterMax(int variable);
double& DataMin(int variable);
double& DataMax(int variable);
const std::string& FilterFormat(int variable);
// A cell that counts for the data ranges: a number cell without the missing mark.
bool IsFilterUsable(const Sheet& sheet, int row, int col);

enum class FilterScanOutcome { Found, NoValidValues, Cancelled };
struct FilterScanResult {
  FilterScanOutcome outcome = FilterScanOutcome::Found;
  int column = 0;  // the column without valid values
};
std::string NoValidValuesMessage(int column);
// Finds the data range of each assigned filter column over every data row, then fills the
// bounds that are not set from it. `rowDone` is told each row and returns true to stop.
FilterScanResult FindFilterDataRanges(const Sheet& sheet,
                                      const std::function<bool(int row, int lastRow)>& rowDone = {});
// Commits a typed bound: text that is no number falls back to `textBefore`; a minimum above
// the maximum takes the maximum, a maximum below the minimum takes the minimum. Returns the
// stored bound.
double CommitFilterBound(int variable, bool isMin, std::string_view text, std::string_view textBefore);
void ResetFilterToDataRange(int variable);

// --- worksheet reset ---------------------------------------------------------------------
// The run state part of InitializeDataWorksheet: no base file, filter off and unset, the
// assignment set, rebuild switches, decimals and secondary columns from the preferences.
void InitializeDataWorksheetState();
// The sheet part: emptied, 64 columns of right-aligned cells with the preference decimals.
void ResetDataSheet(Sheet& sheet);
// The first line of a description (before its first line break).
std::string DescriptionTitle(std::string_view description);
// Trims blanks, tabs and line breaks at both ends.
std::string TrimDescription(std::string_view text);

}  // namespace zq
