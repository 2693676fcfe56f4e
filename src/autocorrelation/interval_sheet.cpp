// The lag class interval worksheet's rules, without its window.
#include "autocorrelation/interval_sheet.h"

#include <algorithm>
#include <fstream>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_values.h"
#include "core/text_utils.h"
#include "semivariance/semivariance_calc.h"

namespace zq {

// Rules for a one-column sheet of ascending upper bounds: its layout, the end of an edit, the
// check, the import and the texts around them. Bounds sit in column 1 with rows counted from 1;
// column 0 is the row header. A check takes two steps: the rows without numbers are listed and
// removed first, then CheckIntervalSheet judges what is left. An import also takes two:
// ReadIntervalFile fills an IntervalImport without touching any sheet, and PutIntervalImport then
// replaces the sheet's content with it. The functions keep no state of their own; decimals and
// print title come from the shared analysis state.
IntervalSheetTexts IntervalTexts(AnalysisVariable v) {
  switch (v) {
    case AnalysisVariable::Z2:
      return {"frmSemIntervalsWS2", "&OK", "Warning: ", " (for Secondary Data Variograms)",
              "No numeric records found in file.", ").",
              "Step files (*.stp)|*.stp;|Text Files (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;|All files (*.*)|*.*",
              false, true};
    case AnalysisVariable::X:
      return {"frmSemIntervalsWSX", "&Exit", "Warning: ", " (for Cross Variograms)",
              "No numeric records found in file", ").",
              "Step files (*.stp)|*.stp;|Text Files (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;|All files (*.*)|*.*",
              false, true};
    default:
      return {"frmSemIntervalsWS", "&OK", "Note: ", " (for Primary Data Variograms)",
              "No numeric records found in file.", ")",
              "Step files (*.stp)|*.stp|Text Files (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;|All files (*.*)|*.*",
              true, false};
  }
}

int IntervalDecimals() {
  const AnalysisState& s = State();
  // Field numbers count from 1 and the decimals array from 0, so X field 3 reads entry 2. A number
  // outside 1 to 64 must not reach the array.
  if (s.wsXField < 1 || s.wsXField > 64) return 2;
  return std::clamp(s.wsColumnDecimals[s.wsXField - 1], 0, Sheet::kMaxDecimals);
}

void LayOutIntervalSheet(Sheet& sheet, int decimals, int minimumRows) {
  sheet.SetColumnCount(1);
  sheet.SetHeaderRowCount(1);
  sheet.SetHeaderRowHeight(0, 2);
  sheet.SetShowColumnNumbers(false);
  sheet.SetText(Sheet::kFirstHeaderRow, 0, "Lag Class");
  sheet.SetText(Sheet::kFirstHeaderRow, 1, "Upper Bound");
  sheet.SetColumnWidth(0, 6);
  // Widens only, so a column that an import made 16 characters wide keeps that width when the
  // sheet is laid out again.
  if (sheet.ColumnWidth(1) < 10) sheet.SetColumnWidth(1, 10);
  sheet.SetColumnAlignment(1, CellAlign::Right);
  sheet.SetColumnDecimals(1, decimals);
  // Grows only: cutting a longer sheet down to the minimum would lose the bounds in its lower
  // rows.
  if (sheet.RowCount() < minimumRows) sheet.SetRowCount(minimumRows);
}

void ClearIntervalSheet(Sheet& sheet, int decimals) {
  sheet.ClearRange(-1, -1, -1, -1);
  sheet.SetColumnDecimals(1, decimals);
  sheet.SetColumnAlignment(1, CellAlign::Right);
}

void EndIntervalCellEdit(Sheet& sheet, int row) {
  // Row numbers below 1 are not data rows, so there is no entry to check.
  if (row < 1) return;
  // The value keeps every digit typed; the column's decimals only shape what it shows.
  if (!sheet.IsNumberCell(row, 1)) sheet.ClearCell(row, 1);
  KeepSpareRows(sheet, row);
}

std::vector<int> RowsWithoutNumbers(const Sheet& sheet) {
  std::vector<int> rows;
  // The spare rows below the last data are not counted, and an empty sheet gives an empty list.
  // With numbers in rows 1 and 4, a blank row 2 and text in row 3, the result is 2, 3.
  const int last = sheet.LastDataRow();
  for (int r = 1; r <= last; ++r)
    if (double v = 0; !CellNumber(sheet, r, 1, v)) rows.push_back(r);
  return rows;
}

void RemoveRowsWithoutNumbers(Sheet& sheet) {
  const std::vector<int> rows = RowsWithoutNumbers(sheet);
  // From the bottom up, so that the rows still to go keep their numbers.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) sheet.DeleteRows(*it, 1);
}

// Expects RemoveRowsWithoutNumbers to have run: LastDataRow counts rows, not numbers, so text in
// row 1 with 5 in row 2 would pass as two rows here.
IntervalVerdict CheckIntervalSheet(const Sheet& sheet) {
  const int last = sheet.LastDataRow();
  if (last == 0) return {IntervalVerdict::Empty, 0};
  if (last < 2) return {IntervalVerdict::TooFew, 0};
  // The defined-interval calculation's own reading: what OK accepts is what it uses.
  const UpperBounds ub = ReadLagClassBounds(sheet);
  // For the bounds 1, 3, 3 the refused row is 3, and OutOfOrderMessage(3) names rows 3 and 2.
  if (!ub.ascending) return {IntervalVerdict::OutOfOrder, ub.refusedRow};
  return {IntervalVerdict::Accepted, 0};
}

std::string BlankCellsNote(AnalysisVariable v) {
  return std::string(IntervalTexts(v).notePrefix) +
         "Worksheet contains blank cells or cells with non-numeric data that will be deleted.  Press OK to continue.";
}

std::string TooFewValuesMessage() {
  return "Warning: Worksheet must contain at least 2 values in ascending order. Press OK to enter more values.";
}

std::string OutOfOrderMessage(int row) {
  return "Step values in worksheet must be in ascending order; the value on row " + std::to_string(row) +
         " is smaller than or equal to the value on row " + std::to_string(row - 1) + ".";
}

IntervalImport ReadIntervalFile(const std::string& path) {
  IntervalImport out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.ok = false;
    return out;
  }
  const bool commas = IsCommaDelimited(in, 2);
  std::string line;
  while (std::getline(in, line)) {
    // Tested before the line is stored, so a file that is too long still leaves the lines that fit
    // in the result.
    if (!Sheet::RowsFit(out.linesRead + 1)) {
      out.tooLong = true;
      break;
    }
    // The stream is binary, so the carriage return of a Windows line end is still there and would
    // cling to a one-field line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Trimmed before blanks become tabs; otherwise an indented line would begin with a tab and its
    // first field would be empty.
    line = QPTrim(line);
    if (commas)
      ReplaceChar2(line, ',', '\t');
    else
      BlanksToTabs(line);
    line = QPTrim(line);
    // Without a tab, find gives npos and substr takes the whole line; an empty line gives an empty
    // field and still counts as a row.
    const std::string first = line.substr(0, line.find('\t'));
    // Texts, values and linesRead grow together; PutIntervalImport relies on this when it indexes
    // both lists by one count.
    out.texts.push_back(first);
    out.values.push_back(TextToNumber(first));
    ++out.linesRead;
  }
  // The normal end of the file sets only eof and fail, so bad alone tells a real read error.
  if (in.bad()) out.ok = false;
  return out;
}

void PutIntervalImport(Sheet& sheet, const IntervalImport& import, int decimals, int spareDecimals) {
  // Cleared first, so that no old bound stays below a shorter import.
  ClearIntervalSheet(sheet, decimals);
  const int n = static_cast<int>(import.values.size());
  sheet.SetRowCount(n + kSpareRows - 1);
  for (int k = 0; k < n; ++k) {
    // Tests whether a number is present, not its value, so a bound of 0 is written as a number.
    if (import.values[k])
      sheet.SetNumber(k + 1, 1, std::clamp(*import.values[k], -Sheet::kNumberMax, Sheet::kNumberMax));
    else if (!import.texts[k].empty())
      sheet.SetText(k + 1, 1, import.texts[k]);
  }
  // Decimals of their own in the spare rows, so that the bounds' column keeps following the X
  // column.
  if (spareDecimals >= 0 && spareDecimals != decimals)
    sheet.MarkCells(n + 1, 1, sheet.RowCount(), 1, {.decimals = spareDecimals});
  // The column as wide as its widest text, and two characters more.
  double widest = 10;
  // A longest text of 12 characters gives width 14, one of 8 leaves 10.
  for (int k = 1; k <= n; ++k) widest = std::max(widest, static_cast<double>(sheet.Text(k, 1).size()) + 2);
  sheet.SetColumnWidth(1, widest);
}

int IntervalImportFilterIndex(const std::string& lastFile) {
  // Matches anywhere in the name, and this test comes first: "a.stp.txt" gives 1.
  if (CSNull(lastFile) || ContainsNoCase(lastFile, ".stp")) return 1;
  if (ContainsNoCase(lastFile, ".txt") || ContainsNoCase(lastFile, ".dat") || ContainsNoCase(lastFile, ".prn"))
    return 2;
  return 3;
}

std::string IntervalReadErrorMessage(AnalysisVariable v, int line) {
  return "File error while reading text file (line " + std::to_string(line) + IntervalTexts(v).readErrorEnd;
}

std::string IntervalPrintHeader(AnalysisVariable v) {
  const std::string& title = State().wsDataTitle;
  // A title of blanks only counts as none; any other title is printed untrimmed.
  return (QPTrim(title).empty() ? std::string(kIntervalPrintTitle) : title) + IntervalTexts(v).printSuffix;
}

}  // namespace zq
