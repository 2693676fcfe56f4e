// The data worksheet's rules on the sheet and the analysis state (see worksheet_commands.h).
#include "worksheet/worksheet_commands.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/services.h"
#include "core/sheet_formula.h"
#include "semivariance/semivariance_calc.h"
#include "statistics/statistics_reset.h"

namespace zq {

namespace {

// Clamps a decimals setting to 0..Sheet::kMaxDecimals, so an out-of-range stored or preference
// value can't reach the sheet: -3 becomes 0.
int DefaultDecimals(int decimals) { return std::clamp(decimals, 0, Sheet::kMaxDecimals); }

// wsColumnDecimals has entries for columns 1 to 64, stored from index 0; a column outside that
// range gets 2 decimals and the array isn't read.
int ColumnDecimalsOf(int col) {
  return col >= 1 && col <= 64 ? DefaultDecimals(State().wsColumnDecimals[col - 1]) : 2;
}

// The assignment set in the order the row and column commands test it.
std::array<int*, 6> RolesInCommandOrder(AnalysisState& s) {
  // Pointers into the live state, not copies: the insert and delete commands renumber or clear the
  // roles through them.
  return {&s.wsXField, &s.wsYField, &s.wsZField, &s.wsZ2Field, &s.wsSIDField, &s.wsDriftField};
}

// The sheet's column decimals follow wsColumnDecimals.
void SyncColumnDecimals(Sheet& sheet) {
  // Stops at column 64, where the stored decimals end; columns further right keep whatever
  // decimals the sheet already gives them.
  for (int c = 1; c <= std::min(64, sheet.ColumnCount()); ++c) sheet.SetColumnDecimals(c, ColumnDecimalsOf(c));
}

}  // namespace

// Gives a writable reference to the state field behind a role, so callers can both read an
// assignment and change it.
int& RoleColumn(AnalysisState& s, DataRole role) {
  switch (role) {
    case DataRole::SampleId: return s.wsSIDField;
    case DataRole::X: return s.wsXField;
    case DataRole::Y: return s.wsYField;
    case DataRole::Z: return s.wsZField;
    case DataRole::Z2: return s.wsZ2Field;
    case DataRole::Drift: return s.wsDriftField;
    default: break;
  }
  // A role without a field gets a scratch variable, zeroed on each such call: it reads as
  // unassigned, and a value written through the reference is gone at the next such call.
  static int none = 0;
  none = 0;
  return none;
}

DataRole RoleOfColumn(int col) {
  // Unassigned roles hold 0, so without this test column 0 would match the first of them.
  if (col < 1) return DataRole::None;
  for (DataRole r : kDataRoles)
    if (RoleColumn(State(), r) == col) return r;
  return DataRole::None;
}

bool IsAssignedColumn(int col) { return RoleOfColumn(col) != DataRole::None; }

// Tells whether any column of col1..col2, both ends included, carries a role: with X in column 3,
// the block 2 to 4 gives true and 4 to 6 gives false. A block starting below column 1 counts as
// touching without a look at the roles.
bool BlockTouchesAssignedColumn(int col1, int col2) {
  if (col1 < 1) return true;
  for (DataRole r : kDataRoles) {
    const int c = RoleColumn(State(), r);
    if (c >= 1 && c >= col1 && c <= col2) return true;
  }
  return false;
}

// Drops the results that rest on the old data. Statistics and kriging parameters are reset each
// time, a semivariance set just when it has been calculated.
void DataChangeReset() {
  auto& s = State();
  InitializeStatistics("NOTALL");
  InitializeCovariateStatistics("NOTALL");
  if (s.semCalculatedZ()) InitializeSemivarianceParameters("LeaveTextBoxes");
  if (s.semCalculatedZ2()) InitializeCovariateSemivarianceParameters("LeaveTextBoxes");
  if (s.semCalculatedX()) InitializeCrossSemivarianceParameters("LeaveTextBoxes");
  CallHook(Hooks().initializeKrigingParameters, std::string("PARTIAL"));
}

// The first change since the flag was last clear resets the analysis; further changes find
// wsRebuildNeeded set and skip that work. Returns whether this call did the reset.
bool MarkDataChanged() {
  auto& s = State();
  const bool reset = !s.wsRebuildNeeded;
  if (reset) DataChangeReset();
  s.wsRebuildNeeded = true;
  return reset;
}

// ---------------------------------------------------------------- rows and columns

int InsertDataColumns(Sheet& sheet, int col, int count) {
  // Inserts one column per pass, so the room at the sheet's end is tested again before each. If
  // three are asked for and two fit, two go in, the message shows, and 2 is returned; callers must
  // use the returned count, not the requested one.
  auto& s = State();
  if (col < 1 || col > sheet.ColumnCount()) return 0;
  int inserted = 0;
  for (int k = 0; k < count; ++k) {
    // A column is used when it holds a cell, a mark, a colour or a heading, or carries a
    // role: none may be pushed off the sheet's end.
    int lastUsed = sheet.LastUsedColumn();
    for (int* f : RolesInCommandOrder(s)) lastUsed = std::max(lastUsed, *f);
    if (lastUsed >= sheet.ColumnCount()) {
      MsgBox(kColumnLimitMessage, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
      break;
    }
    if (!sheet.InsertColumns(col, 1)) break;
    // Decimals move with their columns.
    for (int c = std::min(64, sheet.ColumnCount()); c >= col + 1; --c)
      s.wsColumnDecimals[c - 1] = s.wsColumnDecimals[c - 2];
    // The new column shows, and records, the default decimals, so that what is typed into
    // it later keeps the look it has now.
    s.wsColumnDecimals[col - 1] = DefaultDecimals(s.preferences.wsDefaultDataDecimals);
    // Roles at or right of the insertion point move with their data: inserting at 3 turns a role
    // on column 3 into 4 and leaves one on column 2 alone. Unassigned roles stay 0.
    for (int* f : RolesInCommandOrder(s))
      if (*f >= 1 && *f >= col) *f += 1;
    ++inserted;
  }
  if (inserted > 0) {
    SyncColumnDecimals(sheet);
    // Set directly as well as through the sync above, which doesn't reach new columns beyond 64.
    const int d = DefaultDecimals(s.preferences.wsDefaultDataDecimals);
    for (int c = col; c < col + inserted; ++c) {
      sheet.SetColumnDecimals(c, d);
      sheet.SetColumnAlignment(c, CellAlign::Right);
    }
  }
  return inserted;
}

// Returns true when a deleted column carried a role, so the caller can tell that the assignment
// itself changed and not just the cells.
bool DeleteDataColumns(Sheet& sheet, int col, int count) {
  auto& s = State();
  if (col < 1 || col > sheet.ColumnCount()) return false;
  bool removed = false;
  const int last = std::min(64, sheet.ColumnCount());
  for (int k = 0; k < count; ++k) {
    // Deletes at the same position on each pass, because the columns to the right close up: col 3
    // with count 2 removes the original columns 3 and 4.
    sheet.DeleteColumns(col, 1);
    for (int* f : RolesInCommandOrder(s))
      if (*f == col) {
        *f = 0;
        removed = true;
        break;
      }
    // Runs after the deleted column's role is cleared. With X on 3 and Y on 5, deleting column 3
    // leaves X at 0 and Y at 4.
    for (int* f : RolesInCommandOrder(s))
      if (*f > col) *f -= 1;
    for (int c = col; c < last; ++c) s.wsColumnDecimals[c - 1] = s.wsColumnDecimals[c];
    s.wsColumnDecimals[last - 1] = DefaultDecimals(s.preferenceDefaults.wsDefaultDataDecimals);
  }
  SyncColumnDecimals(sheet);
  for (int c = last - count + 1; c <= last; ++c)
    if (c >= 1) sheet.SetColumnAlignment(c, CellAlign::Right);
  return removed;
}

// False means that the row limit refused the insertion; a request with nothing to insert returns
// true. The sum is made in long long so that a huge count can't overflow int before the limit is
// tested.
bool InsertDataRows(Sheet& sheet, int row, int count) {
  if (row < 1 || count <= 0) return true;
  if (!RowsFitOrSay(static_cast<long long>(sheet.RowCount()) + count, RowLimitCommand::InsertRows)) return false;
  sheet.InsertRows(row, count);
  if (HasFormulas(sheet)) RecalculateFormulas(sheet);
  return true;
}

void DeleteDataRows(Sheet& sheet, int row, int count) {
  // Formulas are recalculated just when rows were really deleted.
  if (DeleteSheetRows(sheet, row, count, kDataSheetRows) > 0 && HasFormulas(sheet)) RecalculateFormulas(sheet);
}

// ---------------------------------------------------------------- entries and paste

bool EnterDataCell(Sheet& sheet, int row, int col, std::string_view typed) {
  const bool changed = ApplyCellEntry(sheet, row, col, typed);
  // Stored decimals exist for columns 1 to 64, so the decimals are reset for those alone; right
  // alignment applies to every column.
  if (col >= 1 && col <= 64) {
    sheet.SetCellDecimals(row, col, -1);
    sheet.SetColumnDecimals(col, ColumnDecimalsOf(col));
  }
  sheet.SetColumnAlignment(col, CellAlign::Right);
  return changed;
}

SheetRange PasteIntoDataSheet(Sheet& sheet, const SheetRange& selection, std::string_view text) {
  const SheetBlock block = BlockFromText(text);
  const SheetRange b = PasteTarget(sheet, selection, block);
  // Tested before the sheet grows or a cell changes, so a refused paste leaves the sheet as it was
  // and returns a default range.
  if (!RowsFitOrSay(b.row2, RowLimitCommand::Paste)) return {};
  GrowForPaste(sheet, b.row1, block);
  // Numbers go in as numbers, everything else as text; each cell keeps its colour and mark.
  sheet.EditCells(b.row1, b.col1, b.row2, b.col2, [&](int r, int c, Sheet::CellCopy& cell) {
    const int br = r - b.row1, bc = c - b.col1;
    // The target can be larger than the block: with a 2 by 2 block on a 3 by 3 target, the third
    // row and column get a default cell and so lose their old content.
    const Sheet::CellCopy pasted = br < block.rows && bc < block.cols ? block.At(br, bc) : Sheet::CellCopy{};
    if (pasted.type == CellType::Number) {
      cell.SetNumber(pasted.value);
    } else {
      // An empty piece of pasted text makes an Empty cell, not a Text cell holding nothing.
      cell.type = pasted.text.empty() ? CellType::Empty : CellType::Text;
      cell.value = 0;
      cell.text = pasted.text;
    }
    cell.decimals = -1;
  });
  for (int c = b.col1; c <= b.col2; ++c) {
    sheet.SetColumnAlignment(c, CellAlign::Right);
    if (c <= 64) sheet.SetColumnDecimals(c, ColumnDecimalsOf(c));
  }
  // Done once after all the cells are in, so that formulas see the complete paste.
  if (HasFormulas(sheet)) RecalculateFormulas(sheet);
  return b;
}

// ---------------------------------------------------------------- column assignment

AssignmentEntry TakeAssignmentEntry(const Sheet& sheet, int col) {
  // Snapshot of the assignment, the column's heading and the rebuild flag. Take it before anything
  // is changed, since ApplyColumnAssignment finds out what changed by comparing with it.
  const auto& s = State();
  AssignmentEntry e;
  e.rebuildNeeded = s.wsRebuildNeeded;
  // The order must match the array `now` in ApplyColumnAssignment, which compares by position: 1
  // is X, 2 is Y, 3 is Z and 4 is Z2.
  e.fields = {s.wsSIDField, s.wsXField, s.wsYField, s.wsZField, s.wsZ2Field, s.wsDriftField};
  e.columnName = sheet.Text(Sheet::kFirstHeaderRow + 2, col);
  return e;
}

// Z2 and drift exclude each other. With Z2 on column 5, drift is closed to column 7 but open to
// column 5 itself, because choosing it there clears Z2 in the same step.
bool DriftOptionDisabled(int col) {
  const auto& s = State();
  if (col == s.wsZ2Field || col == s.wsDriftField) return false;
  return s.wsZ2Field > 0;
}

bool Z2OptionDisabled(int col) {
  const auto& s = State();
  if (col == s.wsZ2Field || col == s.wsDriftField) return false;
  // The Z2 option closes when drift is assigned and Z2 is not; once Z2 has a column, it can still
  // be moved to another.
  return s.wsZ2Field <= 0 && s.wsDriftField > 0;
}

bool ApplyColumnAssignment(Sheet& sheet, int col, DataRole role, const std::string& name,
                           bool rebuildOnReassign, const AssignmentEntry& entry) {
  auto& s = State();
  sheet.SetText(Sheet::kFirstHeaderRow + 2, col, name);
  // The role moves here from its former column, as a role holds a single column number. The loop
  // below then clears other roles on `col`, so a column ends with at most one; with role None it
  // clears whatever the column had.
  if (role != DataRole::None) RoleColumn(s, role) = col;
  for (DataRole r : kDataRoles)
    if (r != role && RoleColumn(s, r) == col) RoleColumn(s, r) = 0;
  if (s.wsYField == 0) s.data2D = false;

  const std::array<int, 6> now = {s.wsSIDField, s.wsXField, s.wsYField, s.wsZField, s.wsZ2Field, s.wsDriftField};
  // Marking the minimum is enough to drop a filter range: FindFilterDataRanges refills both bounds
  // from the new column when it finds the marker there.
  if (now[1] != entry.fields[1]) s.wsFilterXMin = missingMarker;
  if (now[2] != entry.fields[2]) s.wsFilterYMin = missingMarker;
  if (now[3] != entry.fields[3]) s.wsFilterZMin = missingMarker;
  if (now[4] != entry.fields[4]) s.wsFilterZ2Min = missingMarker;
  if (now != entry.fields) {
    s.wsRebuildNeeded = true;
    // Lag and requested kriging values belong to the old coordinates, so they are marked missing
    // when X or Y changes column; a change of Z, Z2, sample ID or drift keeps them.
    if (now[1] != entry.fields[1] || now[2] != entry.fields[2]) {
      s.semLagSettingsZ.activeLag = missingMarker;
      s.semLagSettingsZ.lagInterval = missingMarker;
      s.krgSettings.requestedXMin = missingMarker;
    }
  }
  // A new heading alone calls for a rebuild on an X, Y, Z or Z2 column, but not on a sample ID or
  // drift column.
  if (name != entry.columnName && (col == s.wsXField || col == s.wsYField || col == s.wsZField || col == s.wsZ2Field))
    s.wsRebuildNeeded = true;
  if (s.wsRebuildNeeded) UpdateAutoNumberFormats();
  s.wsRebuildOnReassign = rebuildOnReassign;
  // Resets when the flag was raised since the snapshot; if a rebuild was already pending on entry,
  // the analysis isn't reset again.
  if (s.wsRebuildNeeded != entry.rebuildNeeded) DataChangeReset();
  s.parametersChanged = true;
  // Also true when the rebuild was already pending before this assignment.
  return s.wsRebuildNeeded;
}

// ---------------------------------------------------------------- filter

int FilterColumn(int v) {
  // The filter functions share one index: 0 is X, 1 is Y, 2 is Z, and any other value falls to Z2.
  // A result below 1 means that the variable has no column.
  const auto& s = State();
  switch (v) {
    case 0: return s.wsXField;
    case 1: return s.wsYField;
    case 2: return s.wsZField;
    default: return s.wsZ2Field;
  }
}

double& FilterMin(int v) {
  auto& s = State();
  return v == 0 ? s.wsFilterXMin : v == 1 ? s.wsFilterYMin : v == 2 ? s.wsFilterZMin : s.wsFilterZ2Min;
}
double& FilterMax(int v) {
  auto& s = State();
  return v == 0 ? s.wsFilterXMax : v == 1 ? s.wsFilterYMax : v == 2 ? s.wsFilterZMax : s.wsFilterZ2Max;
}
double& DataMin(int v) {
  auto& s = State();
  return v == 0 ? s.wsDataXMin : v == 1 ? s.wsDataYMin : v == 2 ? s.wsDataZMin : s.wsDataZ2Min;
}
double& DataMax(int v) {
  auto& s = State();
  return v == 0 ? s.wsDataXMax : v == 1 ? s.wsDataYMax : v == 2 ? s.wsDataZMax : s.wsDataZ2Max;
}
const std::string& FilterFormat(int v) {
  const auto& p = State().preferences;
  return v == 0 ? p.fmtX : v == 1 ? p.fmtY : v == 2 ? p.fmtZOriginal : p.fmtZ2Original;
}

bool IsFilterUsable(const Sheet& sheet, int row, int col) {
  // The column test comes first, so an unassigned variable never reaches the sheet lookups.
  return col >= 1 && sheet.Type(row, col) == CellType::Number && !sheet.Missing(row, col);
}

std::string NoValidValuesMessage(int column) {
  return "Sorry, there are no valid values in column " + std::to_string(column) +
         " to filter; filter cannot be initialized.";
}

FilterScanResult FindFilterDataRanges(const Sheet& sheet, const std::function<bool(int, int)>& rowDone) {
  // Works on local ranges in two passes: the first finds a starting value per assigned variable
  // and fails early on a column without one, the second widens the ranges. With 5, 2, 9 the range
  // starts at 5..5 and ends at 2..9.
  const int last = sheet.LastDataRow();
  std::array<bool, 4> assigned{};
  std::array<double, 4> lo{}, hi{};
  // First values: every data row counts, and any value (-999 included) starts the range.
  for (int v = 0; v < 4; ++v) {
    const int col = FilterColumn(v);
    if (col < 1) continue;
    assigned[v] = true;
    bool found = false;
    for (int r = 1; r <= last && !found; ++r)
      if (IsFilterUsable(sheet, r, col)) {
        lo[v] = hi[v] = sheet.Value(r, col);
        found = true;
      }
    if (!found) return {FilterScanOutcome::NoValidValues, col};
  }
  for (int r = 1; r <= last; ++r) {
    for (int v = 0; v < 4; ++v) {
      if (!assigned[v]) continue;
      const int col = FilterColumn(v);
      if (!IsFilterUsable(sheet, r, col)) continue;
      const double x = sheet.Value(r, col);
      if (x < lo[v]) lo[v] = x;
      if (x > hi[v]) hi[v] = x;
    }
    // A true answer from rowDone cancels; nothing has been written to the state yet, so the
    // earlier ranges and filter bounds stand.
    if (rowDone && rowDone(r, last)) return {FilterScanOutcome::Cancelled, 0};
  }
  for (int v = 0; v < 4; ++v) {
    if (!assigned[v]) continue;
    DataMin(v) = lo[v];
    DataMax(v) = hi[v];
  }
  // Bounds already set are kept; a variable whose minimum is the marker takes the full data range.
  for (int v = 0; v < 4; ++v)
    if (FilterMin(v) == missingMarker) {
      FilterMin(v) = DataMin(v);
      FilterMax(v) = DataMax(v);
    }
  return {};
}

// Uses the typed text, or the text before the edit if that doesn't parse, or else the bound in
// force. The result can't cross the opposite bound: with a maximum of 10, a minimum typed as 12 is
// stored as 10. Returns the stored value, which may differ from the text.
double CommitFilterBound(int v, bool isMin, std::string_view text, std::string_view textBefore) {
  double value = 0;
  if (!ParseNumberText(text, value) && !ParseNumberText(textBefore, value))
    value = isMin ? FilterMin(v) : FilterMax(v);
  if (isMin)
    FilterMin(v) = value > FilterMax(v) ? FilterMax(v) : value;
  else
    FilterMax(v) = value >= FilterMin(v) ? value : FilterMin(v);
  return isMin ? FilterMin(v) : FilterMax(v);
}

void ResetFilterToDataRange(int v) {
  // Copies the stored data range, so it is as current as the last completed FindFilterDataRanges.
  FilterMin(v) = DataMin(v);
  FilterMax(v) = DataMax(v);
}

// ---------------------------------------------------------------- reset

void InitializeDataWorksheetState() {
  auto& s = State();
  const auto& p = s.preferences;
  s.wsBaseInputFile.clear();
  s.wsFilterOn = false;
  // With the marker in place, the next completed FindFilterDataRanges opens the filter to the full
  // data range.
  for (int v = 0; v < 4; ++v) FilterMin(v) = FilterMax(v) = missingMarker;
  s.wsSIDField = p.wsDefaultSIDField;
  s.wsXField = p.wsDefaultXField;
  s.wsYField = p.wsDefaultYField;
  s.wsZField = p.wsDefaultZField;
  s.wsZ2Field = p.wsDefaultZ2Field;
  s.wsDriftField = p.wsDefaultDriftField;
  s.wsRebuildNeeded = false;
  s.wsRebuildOnImport = p.wsDefaultRebuildOnImport;
  s.wsRebuildOnReassign = p.wsDefaultRebuildOnReassign;
  // This changes the state alone; the sheet takes up these decimals when SyncColumnDecimals runs,
  // as it does at the end of ResetDataSheet.
  s.wsColumnDecimals.fill(DefaultDecimals(p.wsDefaultDataDecimals));
  s.wsSecXField = p.wsDefaultSecXField;
  s.wsSecYField = p.wsDefaultSecYField;
  s.wsSecDataField = p.wsDefaultSecDataField;
  s.wsSecData2Field = p.wsDefaultSecData2Field;
  s.wsDataDescription.clear();
  s.wsDataTitle.clear();
  s.wsDataTitleFirstLine.clear();
}

void ResetDataSheet(Sheet& sheet) {
  // A sheet that has grown keeps its row count, and a shorter one is brought up to kDataSheetRows.
  const int rows = std::max(sheet.RowCount(), kDataSheetRows);
  sheet = Sheet(Sheet::kMaxColumns, rows);
  for (int c = 1; c <= Sheet::kMaxColumns; ++c) sheet.SetColumnAlignment(c, CellAlign::Right);
  // The replacement sheet knows nothing of the stored column decimals, so they are applied again.
  SyncColumnDecimals(sheet);
}

std::string TrimDescription(std::string_view text) {
  const auto b = text.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks, tabs and line ends gives an empty string.
  if (b == std::string_view::npos) return {};
  const auto e = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(b, e - b + 1));
}

std::string DescriptionTitle(std::string_view description) {
  // Stops at the first CR or LF, so "Site A\r\nWells" gives "Site A" with no CR left on it.
  // Without a line end `cut` is npos and substr takes the whole text; a description that starts
  // with a line end gives an empty title.
  const auto cut = description.find_first_of("\r\n");
  return std::string(description.substr(0, cut));
}

}  // namespace zq
