// The polygon outline sheet as the worksheet window edits it.
#include "interpolation_aids/polygon_worksheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "core/file_names.h"
#include "core/number_format.h"
#include "core/sheet_block.h"
#include "core/text_utils.h"

namespace zq {

// Ends with ClearPolygonSheet, so a new sheet and a cleared one get their decimals and right
// alignment from the same code.
Sheet NewPolygonSheet(int decimals) {
  Sheet sh(2, kEditableSheetRows);
  sh.SetShowColumnNumbers(false);
  sh.SetHeaderRowHeight(0, 2);
  sh.SetText(Sheet::kFirstHeaderRow, 0, "Pair");
  sh.SetText(Sheet::kFirstHeaderRow, 1, "X-Coordinate");
  sh.SetText(Sheet::kFirstHeaderRow, 2, "Y-Coordinate");
  sh.SetColumnWidth(0, 6);
  sh.SetColumnWidth(1, 10);
  sh.SetColumnWidth(2, 10);
  ClearPolygonSheet(sh, decimals);
  return sh;
}

void ClearPolygonSheet(Sheet& sheet, int decimals) {
  sheet.ClearRange(-1, -1, -1, -1);
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    sheet.SetColumnDecimals(c, decimals);
    sheet.SetColumnAlignment(c, CellAlign::Right);
  }
}

std::string PolygonRefusalMessage(const std::string& refused) {
  const std::string pad(20, ' ');
  std::string m = "Sorry, \"" + refused + "\" cannot be entered here; the only text entries\r\n";
  m += "allowed in the Polygon Outline worksheet are \"Include\" and\r\n";
  m += "\"Exclude\" in column 1 (except \"Polygon\" can appear in the\r\n";
  m += "top row). Here is an example of a properly formatted Polygon\r\n";
  m += "Outline sheet:\r\n\r\n";
  m += pad + "Pair   X-Coordinate   Y-Coordinate\r\n";
  m += pad + "  1     Polygon\r\n";
  m += pad + "  2     Exclude\r\n";
  const char* exclude[6][2] = {{"  3     50", "30"}, {"  4     67", "30"}, {"  5     67", "56"},
                               {"  6     55", "56"}, {"  7     55", "35"}, {"  8     50", "35"}};
  // Each array entry already holds the row number together with the X value, so one pad before it
  // and one before Y complete the line.
  for (const auto& r : exclude) m += pad + r[0] + pad + r[1] + "\r\n";
  m += pad + "  9     Include\r\n";
  const char* include[4][2] = {{" 10    62", "45"}, {" 11    65", "45"}, {" 12    65", "50"}, {" 13    62", "50"}};
  for (int i = 0; i < 4; ++i) m += pad + include[i][0] + pad + include[i][1] + (i < 3 ? "\r\n" : "");
  return m;
}

// Only the first two characters are compared, so "Index" in column 1 also becomes "Include". On
// refusal `text` is left untouched, since the message quotes it.
std::string PolygonTextEntry(int row, int col, std::string& text) {
  std::string head = text.substr(0, 2);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented characters can have where char is signed.
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (col == 1 && head == "IN") {
    text = "Include";
  } else if (col == 1 && head == "EX") {
    text = "Exclude";
  } else if (row == 1 && col == 1 && head == "PO") {
    text = "Polygon";
  } else {
    return PolygonRefusalMessage(text);
  }
  return {};
}

// Numbers are accepted in either column before any keyword test. The sheet is extended first, so
// the spare rows are there even when the entry is then refused.
std::string CheckPolygonEntry(Sheet& sheet, int row, int col, bool changed) {
  if (row < 1 || col < 1 || col > sheet.ColumnCount()) return {};
  KeepSpareRows(sheet, row);
  if (sheet.Type(row, col) == CellType::Number) return {};
  // Separates passing through an empty cell from emptying one: the second goes on with an empty
  // text, which PolygonTextEntry refuses.
  if (!changed && sheet.Type(row, col) == CellType::Empty) return {};
  std::string text = sheet.Type(row, col) == CellType::Empty ? std::string() : sheet.RawText(row, col);
  const std::string refusal = PolygonTextEntry(row, col, text);
  if (refusal.empty())
    sheet.SetText(row, col, text);
  else
    sheet.ClearCell(row, col);
  return refusal;
}

PolygonImportResult ImportPolygonFile(const std::string& path, Sheet& sheet, int decimals) {
  PolygonImportResult result;
  int row = 0;
  // Captures `row` by reference, so the message gives the number of lines read up to the failure,
  // or 0 when the file could not be opened.
  auto failed = [&] {
    ClearPolygonSheet(sheet, decimals);
    result.outcome = PolygonImportOutcome::Failed;
    result.message = "File error while reading text file (line " + std::to_string(row) + ")";
    return result;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed();
  // Read into a copy: a file of more lines than a sheet has rows leaves the sheet as it was.
  Sheet read = sheet;
  read.ClearRange(-1, -1, -1, -1);
  const bool commas = IsCommaDelimited(in, 2);
  std::string line;
  while (std::getline(in, line)) {
    // Tested before the row is counted or written; returning here drops the copy, and the caller's
    // sheet is unchanged.
    if (!Sheet::RowsFit(row + 1)) {
      result.outcome = PolygonImportOutcome::TooLong;
      result.message = RowLimitMessage(RowLimitCommand::Import);
      return result;
    }
    // Blank lines are counted too, so sheet rows keep matching the file's line numbers.
    ++row;
    // The file is opened in binary mode, so the carriage return of a Windows line end is still on
    // the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = QPTrim(line);
    // Both layouts are brought to tabs, so one split serves them: "50,30,7" becomes three tabbed
    // fields, of which 50 and 30 are kept.
    if (commas)
      std::replace(line.begin(), line.end(), ',', '\t');
    else
      BlanksToTabs(line);
    line = QPTrim(line);
    // Grown before the cells are written, so the row exists; after 10 lines the sheet has 34 rows.
    read.SetRowCount(row + 24);
    const std::size_t tab = line.find('\t');
    std::string first = line.substr(0, tab);
    std::string second;
    if (tab != std::string::npos) {
      second = line.substr(tab + 1);
      second = second.substr(0, second.find('\t'));
    }
    first = QPTrim(first);
    second = QPTrim(second);
    const auto x = TextToNumber(first);
    if (x) {
      read.SetNumber(row, 1, *x);
      // A second field that is no number is kept as text rather than dropped, so the user sees it
      // in the sheet and ReadPolygonMapSheet can report its row.
      if (const auto y = TextToNumber(second)) read.SetNumber(row, 2, *y);
      else if (!second.empty()) read.SetText(row, 2, second);
    } else {
      // Keyword and title lines are placed as they stand.
      if (!first.empty()) read.SetText(row, 1, first);
      if (!second.empty()) read.SetText(row, 2, second);
    }
  }
  // Only bad() marks a read error here; the normal end of the file sets the eof and fail bits, so
  // testing those would reject every file.
  if (in.bad()) return failed();
  sheet = std::move(read);
  // The copy brought along the column settings of the caller's sheet, so the requested decimals
  // are set again after the move.
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    sheet.SetColumnDecimals(c, decimals);
    sheet.SetColumnAlignment(c, CellAlign::Right);
  }
  // `row` counts lines whatever they hold, so this outcome means a file without a single line.
  if (row == 0) {
    result.outcome = PolygonImportOutcome::Empty;
    result.message = "No numeric records found in file";
  }
  return result;
}

std::string PolygonPrintHeader(const std::string& dataTitle) {
  return (dataTitle.empty() ? std::string("Zequira Polygon Vertices") : dataTitle) + " (Data Values)";
}

std::string PolygonImportFilter() {
  return "Interval files (*.int)|*.int;|Text files (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;| All files (*.*)|*.*";
}

// The result counts from 1, in the order of PolygonImportFilter's entries. The endings are looked
// for anywhere in the lower-cased path, and ".int" wins: "A.TXT" gives 2, "a.int.txt" gives 1, and
// so does an empty name.
int PolygonImportFilterIndex(const std::string& lastImportFile) {
  const std::string f = LowerCase(lastImportFile);
  const bool text = f.find(".txt") != std::string::npos || f.find(".dat") != std::string::npos ||
                    f.find(".prn") != std::string::npos;
  return text && f.find(".int") == std::string::npos ? 2 : 1;
}

}  // namespace zq
