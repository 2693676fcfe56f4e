// The polygon outline sheet as the polygon worksheet window edits it: its layout, Clear, the
// check of a typed cell (numbers, and the keywords Include, Exclude and Polygon), and the
// import of a vertex file (".int" or text). Reading the outlines back is ReadPolygonSheet
// (interpolation/polygon_sheet.h), shared with the outline map and the grid mask.
#pragma once

#include <string>

#include "core/sheet.h"

namespace zq {

// A new sheet: two columns "X-Coordinate" and "Y-Coordinate" (width 10) beside the row
// numbers titled "Pair" (width 6), under a header twice as high as a row, 100 empty rows
// showing `decimals`.
Sheet NewPolygonSheet(int decimals);

// Clear: every cell emptied; the columns show `decimals`; rows stay.
void ClearPolygonSheet(Sheet& sheet, int decimals);

// A typed cell has been committed (`changed`: its content changed). A number stays a number
// cell at full precision; a text whose first two characters (upper-cased, leading blanks
// counting) are "IN" in column 1 becomes "Include", "EX" in column 1 "Exclude", "PO" in row 1,
// column 1 "Polygon". Any other text, an empty one included (a cell edited empty), is refused:
// the cell is emptied and the refusal message is returned (empty when the entry was accepted).
// An empty cell left as it was (the keyboard passed through it) is no entry and is accepted.
// The sheet keeps at least 25 rows below the edited one.
std::string CheckPolygonEntry(Sheet& sheet, int row, int col, bool changed);

// The refusal of a typed text, with an example of a well-formed sheet.
std::string PolygonRefusalMessage(const std::string& refused);

// The rule for a text entered at (row, col), typed or pasted: a keyword is spelled out in
// `text` as above and "" returned; any other text gives its refusal message.
std::string PolygonTextEntry(int row, int col, std::string& text);

// Imports a vertex file into the sheet (whose earlier contents go): one line per row from row
// 1, the row count the number of lines + 24. Fields are separated by commas when the file's
// lines after the first two hold commas, otherwise by runs of blanks; the first field goes to
// column 1, the second to column 2, further ones are dropped. A line whose first field reads
// as a number gives number cells (showing `decimals`); keyword and title lines are placed as
// text, unchanged. Outcome: Imported; Empty ("No numeric records found in file", the sheet
// emptied); Failed ("File error while reading text file (line n)", the sheet cleared);
// TooLong (more lines than a sheet has rows: RowLimitMessage, core/sheet_block.h, and the
// sheet as it was).
enum class PolygonImportOutcome { Imported, Empty, Failed, TooLong };
struct PolygonImportResult {
  PolygonImportOutcome outcome = PolygonImportOutcome::Imported;
  std::string message;  // the message to show, empty when imported
};
PolygonImportResult ImportPolygonFile(const std::string& path, Sheet& sheet, int decimals);

// The print header: the data title ("Zequira Polygon Vertices" when empty) and " (Data Values)".
std::string PolygonPrintHeader(const std::string& dataTitle);

// The import dialog's filter entries and the entry to preselect (2, text files, when the last
// imported file was a ".txt", ".dat" or ".prn" file and not an ".int" one; else 1).
std::string PolygonImportFilter();
int PolygonImportFilterIndex(const std::string& lastImportFile);

}  // namespace zq
