// The lag class interval worksheet of Z, Z2 and X without its window: the sheet's layout,
// Clear, the OK check (the same reading of the rows as the defined-interval calculation),
// the import of a step or text file, and the texts in which the three worksheets differ.
// The sheet is the one the analysis state holds (semIntervalSheets), so what the user
// leaves in it is what Calculate reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/sheet_block.h"
#include "semivariance/semivariance_state.h"

namespace zq {

struct IntervalSheetTexts {
  const char* formName;        // "frmSemIntervalsWS", "frmSemIntervalsWS2", "frmSemIntervalsWSX"
  const char* okCaption;       // "&OK" ("&Exit" for X)
  const char* notePrefix;      // first words of the note about blank cells
  const char* printSuffix;     // " (for Primary Data Variograms)", ...
  const char* emptyImport;     // the message of a file without records
  const char* readErrorEnd;    // ")" or ")." after the line number
  const char* importFilter;    // the Open dialog's filter
  bool clearMarksModified;     // Clear sets the project-modified mark (Z only)
  bool importSparesDataDecimals;  // rows below an import show the preferences' data decimals
};
IntervalSheetTexts IntervalTexts(AnalysisVariable v);

inline constexpr const char* kIntervalCaption = "Lag Class Intervals";
inline constexpr const char* kIntervalPrintTitle = "Zequira Semivariance Intervals";
// Decimals the bounds show: those of the data worksheet's X column (2 while none is assigned).
int IntervalDecimals();

// The sheet's layout: one column "Upper Bound" (10 characters wide, right-aligned, the bounds'
// decimals), the row header "Lag Class" (6 characters), a header row twice as tall as a data
// row, at least `minimumRows` rows. The cells are kept.
void LayOutIntervalSheet(Sheet& sheet, int decimals, int minimumRows = kEditableSheetRows);
// Clear: every cell emptied; the layout stays.
void ClearIntervalSheet(Sheet& sheet, int decimals);
// An edit of row `row` ended: a cell that is not a number is emptied (the entry is dropped),
// and the sheet keeps 25 rows below the row.
void EndIntervalCellEdit(Sheet& sheet, int row);

// The rows from 1 to the last row with data whose cell holds no number (blank cells
// included), in order: the rows OK removes after its note.
std::vector<int> RowsWithoutNumbers(const Sheet& sheet);
// Removes those rows, the rows below moving up.
void RemoveRowsWithoutNumbers(Sheet& sheet);

// What OK makes of a sheet that holds only numbers (after the note's removal).
struct IntervalVerdict {
  enum Kind { Empty, TooFew, OutOfOrder, Accepted } kind = Empty;
  int refusedRow = 0;  // OutOfOrder: the row whose value is not above the one before it
};
IntervalVerdict CheckIntervalSheet(const Sheet& sheet);
// The messages of OK.
std::string BlankCellsNote(AnalysisVariable v);
std::string TooFewValuesMessage();
std::string OutOfOrderMessage(int row);

// A step or text file read line by line: each line's first field (comma-separated files by
// their commas, others by their blanks). A field that is no number gives a row without a
// value. `ok` false: the file could not be opened or read (`linesRead` lines were read).
// `tooLong`: the file has more lines than a sheet has rows; the reading stopped there.
struct IntervalImport {
  bool ok = true;
  bool tooLong = false;
  int linesRead = 0;
  std::vector<std::optional<double>> values;
  std::vector<std::string> texts;  // the first field of each line as written
};
IntervalImport ReadIntervalFile(const std::string& path);
// Puts an import into the sheet: row k holds line k (a number, or the text of a field that
// is none), shown with `decimals` places, and the sheet has exactly lines + 24 rows, the rows
// below the lines showing `spareDecimals` places (-1: `decimals`).
void PutIntervalImport(Sheet& sheet, const IntervalImport& import, int decimals, int spareDecimals = -1);
// The Open dialog's first filter after the file last chosen: 1 step files (none yet, or a
// name containing ".stp"), 2 text files (".txt", ".dat", ".prn"), else 3 all files.
int IntervalImportFilterIndex(const std::string& lastFile);
// "File error while reading text file (line n)" with the variable's ending.
std::string IntervalReadErrorMessage(AnalysisVariable v, int line);
// The print header: the data title (or "Zequira Semivariance Intervals") and the variable's
// suffix.
std::string IntervalPrintHeader(AnalysisVariable v);

}  // namespace zq
