// Putting imported records into a worksheet: where they go (replace, rows below, columns to
// the right), the field names in the last column-header row, the conversion of each field
// into a number, text or empty cell, and the checks and summary of the column assignments
// against the fields of the file.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/sheet.h"
#include "tables/table_source.h"
#include "worksheet/text_import.h"

namespace zq {

struct DataState;

// importAppendMode: -1 cancel, 0 replace, 1 rows below, 2 columns to the right.
enum ImportAppendMode { kAppendCancel = -1, kAppendReplace = 0, kAppendRows = 1, kAppendColumns = 2 };

// The last column-header row of a sheet: the third when it has three, the second with two,
// otherwise the first.
int LastHeaderRow(const Sheet& sheet);

// Where new data begin in `dest` for an append mode: {firstRow, firstColumn}.
std::pair<int, int> ImportStart(const Sheet& dest, int appendMode);

// Writes field names into the last header row from `firstColumn` on. Names that do not fit
// the sheet's columns are dropped after the warning "The file being imported has more fields
// than the destination spreadsheet has available; excess fields will be ignored." Nothing is
// written under append mode 1 (rows below).
void PlaceFieldNames(Sheet& dest, const std::vector<std::string>& names, int firstColumn, int appendMode);

// Whether `count` records placed from `firstRow` on stay within the rows a sheet can have. The
// imports ask before anything changes and say so when they do not (ReportRowLimit,
// core/sheet_block.h); the placing below then refuses them as well.
bool ImportedRowsFit(int firstRow, std::size_t count);

// Writes the records of `reader` into `dest` from (firstRow, firstColumn) as they are read,
// converting each field by the missing-value rules of `settings` (number cells get the
// decimals of `columnDecimals` for their column), and sets the row count. Fields beyond the
// sheet's columns are dropped. `cancelled` is asked once per 1,000 rows; false when it said
// stop (the sheet may hold part of the rows: callers import into a staging copy), and false,
// with nothing placed, when the records do not fit (ImportedRowsFit).
// `keptAsText`, when given, counts the numbers beyond the worksheet's limit placed as text.
bool PlaceTextRecords(Sheet& dest, TextImportRecordReader& reader, int firstRow, int firstColumn,
                      const ImportSettings& settings, char decimalSeparator, const std::array<int, 64>& columnDecimals,
                      const std::function<bool(size_t done, size_t total)>& cancelled = {},
                      int* keptAsText = nullptr);

// The same for the rows of a table of a spreadsheet or database file: number cells stay numbers
// (emptied when equal to the numeric indicator of MissingType 1), text cells are converted as
// text fields are (a table cell holding "12.5" becomes a number), empty cells stay empty.
bool PlaceTableRecords(Sheet& dest, const std::vector<std::vector<TableCell>>& rows, int firstRow,
                       int firstColumn, const ImportSettings& settings, char decimalSeparator,
                       const std::array<int, 64>& columnDecimals,
                       const std::function<bool(size_t done, size_t total)>& cancelled = {},
                       int* keptAsText = nullptr);

// The last look of an import at Esc and Cancel, once its `count` records are placed and before
// they join the worksheet: true, with State().cancelFlag set, when the user asked it to stop.
// Otherwise the progress window greys Cancel and says that the records are being added
// (AddingRecordsLabel), which can no longer be cancelled.
bool ImportStoppedAtFinish(std::size_t count);
std::string AddingRecordsLabel(std::size_t count);

// The import window's summary of the primary column assignments: "ID:1, X:2, Y:3, Z:4", or
// "None".
std::string ColumnAssignmentSummary(const DataState& state);

// Checks the primary column assignments against the number of fields of the file (0 when
// not known). Shows the last failing check's warning (title "Zequira Entry Error") and
// returns false; true when the assignment fits.
bool ValidateColumnAssignments(const DataState& state, int fieldCount);

// Reads a text data file into a staging sheet as the worksheet would hold it: header lines
// into `description`, names into the last header row, records from row 1 (or the placement
// given). Shows the messages of a failed read (all titled "Zequira File Alert") and returns
// false; nothing outside `staging` changes.
struct TextImportOutcome {
  TextImportHeader header;
  int recordCount = 0;
  int keptAsText = 0;  // numbers beyond the worksheet's limit, placed as text
  std::vector<std::string> description;
};
bool ImportTextFileToSheet(const std::string& path, const ImportSettings& settings, char decimalSeparator,
                           Sheet& staging, int appendMode, const std::array<int, 64>& columnDecimals,
                           TextImportOutcome& outcome);

}  // namespace zq
