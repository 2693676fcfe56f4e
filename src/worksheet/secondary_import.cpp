// The import of secondary data into a secondary-data sheet.
#include "worksheet/secondary_import.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/text_utils.h"
#include "interpolation/grid_layout.h"
#include "interpolation/secondary_grid.h"
#include "interpolation/secondary_slots.h"
#include "worksheet/import_sheet.h"
#include "worksheet/import_window_logic.h"

namespace zq {

// Turns a choice of file columns into the contents of a secondary-data sheet. The wsSec fields of
// the analysis state carry that choice: TakeSecondaryColumnsFromSlot loads them from the purpose's
// slot, and ImportSecondaryData reads them and writes them back to the slot on success, so they
// must be set before the import runs. The import reads the file into a scratch sheet, has
// ValidateSecondaryColumnAssignments compare the choice with the fields found, fills a copy of the
// purpose's sheet and finally puts that copy in place.
std::string SecondaryAssignLabel(int purpose) {
  switch (purpose) {
    case kSecDrift:
    case kSecSimDrift: return "Drift";
    case kSecNonstationaryMeans: return "Nonstationary Mean";
    case kSecCovariate: return "Colocated Covariate";
    case kSecJackknife: return "Z";
    case kSecLocalMeans: return "Locally Varying Means";
    default: return "";
  }
}

// An empty result means that the purpose has no second value row.
std::string SecondaryAssignLabel2(int purpose, int krigingType) {
  return purpose == kSecJackknife && krigingType == kKrigExternalDrift ? "Drift" : "";
}

std::string SecondaryAssignmentProblem(const std::array<bool, 4>& shown, const std::array<bool, 4>& ticked,
                                       const std::array<int, 4>& columns, const std::array<std::string, 4>& names) {
  std::string message;
  // A row that is hidden or unticked may hold a stale column number, so it takes no part in the
  // search for duplicates.
  auto counts = [&](int i) { return shown[i] && ticked[i]; };
  // Each clashing pair is met from both sides and the later match overwrites the earlier. With X
  // and Y both on column 3, r = 0 gives "X and Y" and r = 1 replaces it by "Y and X", which is the
  // text shown. Column 0 means unassigned and is skipped, so two empty rows are no clash.
  for (int r = 0; r < 4; ++r) {
    if (!counts(r) || columns[r] == 0) continue;
    for (int t = 0; t < 4; ++t)
      if (t != r && counts(t) && columns[t] == columns[r])
        message = names[r] + " and " + names[t] + " are assigned to the same columns";
  }
  if (!message.empty())
    message = "Entry error: " + message + ". Please change to unique column assignments or press Cancel.";
  // Rows without a column: value 1, value 2, X, then Y; the last one found is named.
  for (int r : {2, 3, 0, 1})
    if (shown[r] && (!ticked[r] || columns[r] == 0))
      message = "Please specify a column for " + names[r] + " or press Cancel.";
  return message;
}

// The slot holds pointers to the remembered file and columns; a purpose without a file pointer
// leaves the assignment as it is.
void TakeSecondaryColumnsFromSlot(AnalysisState& s, int purpose, const std::string& path) {
  const SecondaryDataSlot slot = SecondarySlot(s, purpose);
  if (!slot.file) return;
  if (LowerCase(*slot.file) == LowerCase(path)) {
    s.wsSecXField = *slot.xColumn;
    s.wsSecYField = *slot.yColumn;
    if (slot.dataColumn) s.wsSecDataField = *slot.dataColumn;
  }
  // Outside the file comparison on purpose: the drift column is taken over even when another file
  // is being imported.
  if (purpose == kSecJackknife && s.krgSettings.krigingType == kKrigExternalDrift)
    s.wsSecData2Field = *slot.data2Column;
}

bool ValidateSecondaryColumnAssignments(const AnalysisState& s, int fieldCount, const std::string& valueLabel,
                                        const std::string& value2Label) {
  const int purpose = s.krgSecondaryDataPurpose;
  std::string message;
  // These three cases exclude each other and concern column 0. The checks below run afterwards and
  // overwrite the message: with 3 fields, X on column 5 and no value column, the warning shown is
  // the one about X.
  if (purpose == kSecJackknife && s.wsSecDataField == 0) {
    message = "Warning: There is no column specified for jackknife (Z) values. Please specify a valid column by "
              "pressing Change.";
  } else if (purpose == kSecJackknife && s.krgSettings.krigingType == kKrigExternalDrift && s.wsSecData2Field == 0) {
    message = "Warning: There is no column specified for " + value2Label +
              " values. Please specify a column by pressing Change.";
  } else if (purpose >= 1 && purpose <= 7 && purpose != kSecJackknife && purpose != kSecGridPoints &&
             s.wsSecDataField == 0) {
    message = "Warning: There is no column specified for " + valueLabel +
              " values. Please specify a column by pressing Change.";
  }
  // With an unknown field count nothing can be called nonexistent. Column 0 passes these
  // comparisons, so an unassigned X or Y is accepted here.
  if (fieldCount > 0) {
    if (s.wsSecXField > fieldCount)
      message = "Warning: X is assigned to a nonexistent column. Please specify a valid column by pressing Change.";
    if (s.wsSecYField > fieldCount)
      message = "Warning: Y is assigned to a nonexistent column. Please specify a valid column by pressing Change.";
    if (purpose != kSecGridPoints && s.wsSecDataField > fieldCount)
      message = "Warning: " + valueLabel + " is assigned to a nonexistent column " + std::to_string(s.wsSecDataField) +
                ". Please specify a valid column by pressing Change.";
    if (!value2Label.empty() && s.wsSecData2Field > fieldCount)
      message = "Warning: " + value2Label + " is assigned to a nonexistent column " +
                std::to_string(s.wsSecData2Field) + ". Please specify a valid column by pressing Change.";
  }
  if (message.empty()) return true;
  MsgBox(message, titles::EntryError, MsgButtons::OK, MsgIcon::Warning);
  return false;
}

namespace {

// The name of field k (1-based) of the file; empty beyond its names.
std::string FieldName(const Sheet& scratch, int k) {
  return k >= 1 && k <= scratch.ColumnCount() ? scratch.Text(LastHeaderRow(scratch), k) : std::string();
}

}  // namespace

// Until the final move the purpose's sheet is untouched, so each early return leaves its data as
// they were. The X and Y assignment cleared for a GSLib file is state, however, and stays cleared
// after a failure.
bool ImportSecondaryData(const std::string& path, bool textFile, const Table* table, const ImportSettings& settings,
                         char decimalSeparator, const std::function<void()>& gslibNote) {
  AnalysisState& s = State();
  const int purpose = s.krgSecondaryDataPurpose;
  if (purpose < 1 || purpose > 7 || !s.krgSecondaryData[purpose - 1]) return false;
  // The preset matters for text files alone; a table is read by its fields whatever
  // InputFormatType says.
  const bool gslib = textFile && settings.InputFormatType == kPresetGslib;
  // A GSLib grid file carries values only: the coordinates are the grid's.
  if (gslib) s.wsSecXField = s.wsSecYField = 0;
  const std::string valueLabel = SecondaryValueLabel(purpose);
  const std::string value2Label = SecondaryValue2Label(purpose, s.krgSettings.krigingType);

  // The file as the data worksheet would hold it, in a scratch sheet.
  Sheet scratch(Sheet::kMaxColumns, 0);
  scratch.SetHeaderRowCount(2);
  std::array<int, 64> decimals{};
  // These decimals serve the scratch sheet; number cells copied from it drop their own setting in
  // the last pass over the result.
  decimals.fill(Sheet::kMaxDecimals);
  int fieldCount = 0, recordCount = 0;
  if (textFile) {
    TextImportOutcome outcome;
    if (!ImportTextFileToSheet(path, settings, decimalSeparator, scratch, kAppendReplace, decimals, outcome))
      return false;
    fieldCount = outcome.header.fieldCount;
    recordCount = outcome.recordCount;
  } else {
    if (!table) return false;
    // Rows may differ in length, so the widest one or the list of names decides: rows of 3 and 5
    // cells with 4 names give 5 fields.
    for (const auto& r : table->rows) fieldCount = std::max(fieldCount, static_cast<int>(r.size()));
    fieldCount = std::max(fieldCount, static_cast<int>(table->fieldNames.size()));
    if (!ImportedRowsFit(1, table->rows.size())) {
      ReportRowLimit(RowLimitCommand::Import);
      return false;
    }
    PlaceFieldNames(scratch, table->fieldNames, 1, kAppendReplace);
    if (!PlaceTableRecords(scratch, table->rows, 1, 1, settings, decimalSeparator, decimals) ||
        ImportStoppedAtFinish(table->rows.size()))
      return false;
    recordCount = static_cast<int>(table->rows.size());
  }
  // Must follow the reading, which is what supplies the field count, and precede the copying,
  // which uses the columns as indexes into the scratch sheet.
  if (!ValidateSecondaryColumnAssignments(s, fieldCount, valueLabel, value2Label)) return false;
  if (recordCount == 0) {
    MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }

  Sheet out = *s.krgSecondaryData[purpose - 1];
  const int cols = out.ColumnCount();
  out.ClearRange(-1, -1, -1, -1);
  // Names from an earlier import must not remain above a column that gets no field this time.
  for (int c = 1; c <= cols; ++c) out.ClearCell(Sheet::kFirstHeaderRow + 1, c);
  const bool twoValues = purpose == kSecJackknife && s.krgSettings.krigingType == kKrigExternalDrift;
  // Values fill the sheet from its right end. With 4 columns, a jackknife sheet under external
  // drift takes Z in column 3 and the drift in column 4; a sheet with one value takes it in its
  // last column.
  const int valueColumn = twoValues ? cols - 1 : cols;
  // File field -> sheet column.
  std::vector<std::pair<int, int>> moves;
  // Unassigned fields add no move, so their columns stay without imported cells. For a GSLib file
  // this leaves out X and Y, which were set to 0 above.
  if (s.wsSecXField > 0) moves.push_back({s.wsSecXField, 1});
  if (s.data2D && s.wsSecYField > 0 && cols >= 2) moves.push_back({s.wsSecYField, 2});
  if (purpose != kSecGridPoints && s.wsSecDataField > 0) moves.push_back({s.wsSecDataField, valueColumn});
  if (twoValues && s.wsSecData2Field > 0) moves.push_back({s.wsSecData2Field, cols});
  for (const auto& [field, col] : moves)
    out.SetText(Sheet::kFirstHeaderRow + 1, col, FieldName(scratch, field));

  if (gslib) {
    InterpolationSettings& k = s.krgSettings;
    // The missing marker in the requested X minimum stands for a grid not defined yet, without
    // which records cannot be matched to nodes.
    if (k.requestedXMin == missingMarker) {
      MsgBox("Sorry, a GSLib grid file cannot be imported until the interpolation grid has been defined; see the "
             "Interpolation window.",
             titles::DataAlert, MsgButtons::OK, MsgIcon::Warning);
      return false;
    }
    if (s.data2D && gslibNote) gslibNote();
    // The layout works on a copy, so the node counts it sets do not reach the stored interpolation
    // settings.
    InterpolationSettings grid = k;
    LayOutRunGrid(grid, s.preferences);
    const long nx = std::max(1, grid.nx), ny = s.data2D ? std::max(1, grid.ny) : 1;
    // Widened before multiplying, since the product of two node counts can exceed a 32-bit long.
    if (!RowsFitOrSay(static_cast<long long>(nx) * ny, RowLimitCommand::GridNodes)) return false;
    // Record ix + (iy - 1) * nx of the file (X fastest) is node (ix, iy); records beyond the
    // grid are dropped, and a node without a record keeps an empty value.
    for (long ix = 1; ix <= nx; ++ix)
      for (long iy = 1; iy <= ny; ++iy) {
        // With nx = 3 and ny = 2, node (2, 2) is record 2 + 1 * 3 = 5, while with Y fastest it
        // belongs in row (2 - 1) * 2 + 2 = 4.
        const long record = ix + (iy - 1) * nx;
        if (record > recordCount) continue;
        const int row = static_cast<int>(SecondaryRowOfNode(ix, iy, ny));
        for (const auto& [field, col] : moves) out.PutCell(row, col, scratch.GetCell(static_cast<int>(record), field));
      }
    // Supplies the coordinate columns, for which this branch has no moves.
    FillSecondaryXY(out, k, s.preferences, s.data2D, out.ColumnDecimals(1));
  } else {
    // Leaves five spare rows below the data: 100 records give 105 rows.
    out.SetRowCount(recordCount + 5);
    for (int r = 1; r <= recordCount; ++r)
      for (const auto& [field, col] : moves) out.PutCell(r, col, scratch.GetCell(r, field));
  }
  // The cells show the sheet's decimals.
  out.EditStoredCells(1, 1, out.RowCount(), cols, [](int, int, Sheet::CellCopy& cell) {
    if (cell.type == CellType::Number) cell.decimals = -1;
  });

  *s.krgSecondaryData[purpose - 1] = std::move(out);
  // Recorded after the sheet has been replaced, so the slot never names a file whose import
  // failed. The next opening with the same path gets these columns back through
  // TakeSecondaryColumnsFromSlot.
  const SecondaryDataSlot slot = SecondarySlot(s, purpose);
  *slot.file = path;
  *slot.xColumn = s.wsSecXField;
  *slot.yColumn = s.wsSecYField;
  // The pointer is null for a slot that keeps no value column.
  if (slot.dataColumn) *slot.dataColumn = s.wsSecDataField;
  if (twoValues) *slot.data2Column = s.wsSecData2Field;
  return true;
}

}  // namespace zq
