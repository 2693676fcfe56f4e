// Layout and cells of the secondary-data sheets.
#include "interpolation_aids/secondary_sheet.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/sheet_block.h"

namespace zq {

namespace {

// The blue of the column titles.
constexpr std::uint32_t kTitleBlue = 0xFF0000;  // RGB(0, 0, 255), red in the low byte

}  // namespace

std::string SecondaryDataCaption(int purpose) {
  switch (purpose) {
    case kSecDrift: return "Drift Values";
    case kSecNonstationaryMeans: return "Nonstationary Means";
    case kSecCovariate: return "Colocated Covariate Values";
    case kSecJackknife: return "Jackknife Data";
    case kSecGridPoints: return "Interpolation Grid";
    case kSecSimDrift: return "Drift Values (Simulation)";
    case kSecLocalMeans: return "Locally Varying Mean Values";
    default: return "";
  }
}

bool IsGridPurpose(int purpose) {
  return purpose == kSecDrift || purpose == kSecNonstationaryMeans || purpose == kSecCovariate ||
         purpose == kSecSimDrift || purpose == kSecLocalMeans;
}

// The count must agree with the titles NewSecondaryDataSheet collects, because its loop runs over
// this number. Two-dimensional jackknife data under external drift give 2 + 2 = 4 columns (X, Y,
// Z, drift), one-dimensional ones 1 + 2 = 3.
int SecondaryColumnCount(int purpose, bool data2D, int krigingType) {
  const int coordinates = data2D ? 2 : 1;
  if (purpose == kSecGridPoints) return coordinates;
  if (purpose == kSecJackknife && krigingType == kKrigExternalDrift) return coordinates + 2;
  return coordinates + 1;
}

int SecondaryCellDecimals(const AnalysisState& s) {
  // The field number counts from 1 and the vector from 0, hence the - 1 below. Testing both ends
  // first also covers a field beyond the columns the worksheet has now.
  if (s.wsXField < 1 || s.wsXField > static_cast<int>(s.wsColumnDecimals.size())) return 2;
  return std::clamp(s.wsColumnDecimals[s.wsXField - 1], 0, Sheet::kMaxDecimals);
}

int FillXYDecimals(const AnalysisState& s) {
  // The range test is repeated here because a 2 returned by SecondaryCellDecimals could be either
  // its fallback or the column's real setting.
  if (s.wsXField < 1 || s.wsXField > static_cast<int>(s.wsColumnDecimals.size())) return Sheet::kMaxDecimals;
  return SecondaryCellDecimals(s);
}

Sheet NewSecondaryDataSheet(int purpose, bool data2D, int krigingType, int decimals) {
  const int cols = SecondaryColumnCount(purpose, data2D, krigingType);
  Sheet sh(cols, kEditableSheetRows);
  sh.SetHeaderRowCount(2);
  sh.SetShowColumnNumbers(false);
  sh.SetColumnWidth(0, 5);
  std::vector<std::string> titles = {"X-Coord"};
  if (data2D) titles.push_back("Y-Coord");
  switch (purpose) {
    case kSecDrift:
    case kSecSimDrift: titles.push_back("Drift"); break;
    case kSecNonstationaryMeans: titles.push_back("NS Means"); break;
    // The value titles follow the coordinates, so the covariate stands in column 3 with Y and in
    // column 2 without it.
    case kSecCovariate: titles.push_back("Covariate"); break;
    case kSecJackknife:
      titles.push_back("Z");
      if (krigingType == kKrigExternalDrift) titles.push_back("Drift");
      break;
    case kSecLocalMeans: titles.push_back("Locally Varying Means"); break;
    default: break;
  }
  for (int c = 1; c <= cols; ++c) {
    sh.SetColumnWidth(c, 10);
    // A purpose outside the switch still gets a value column from SecondaryColumnCount but no
    // title; the test leaves that header blank instead of reading past the end of titles.
    if (c <= static_cast<int>(titles.size())) sh.SetText(Sheet::kFirstHeaderRow, c, titles[c - 1]);
    sh.SetColor(Sheet::kFirstHeaderRow, c, kTitleBlue);
    sh.SetColor(Sheet::kFirstHeaderRow + 1, c, kTitleBlue);
  }
  // The longest title wraps onto the second line of the header.
  if (purpose == kSecLocalMeans) sh.SetHeaderRowHeight(0, 2);
  // A new sheet takes its cell format from the same routine as Clear, so the two states cannot
  // drift apart.
  ClearSecondaryDataSheet(sh, decimals);
  return sh;
}

void ClearSecondaryDataSheet(Sheet& sheet, int decimals) {
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    sheet.ClearCell(Sheet::kFirstHeaderRow + 1, c);
    // The colour is set again after the clear so that the field names of the next import appear in
    // blue.
    sheet.SetColor(Sheet::kFirstHeaderRow + 1, c, kTitleBlue);
  }
  sheet.ClearRange(-1, -1, -1, -1);
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    // Decimals and alignment are set after the cells are emptied, so they hold for whatever is
    // entered next.
    sheet.SetColumnDecimals(c, decimals);
    sheet.SetColumnAlignment(c, CellAlign::Right);
  }
}

void SecondaryCellEdited(Sheet& sheet, int row, int col) {
  // Header rows and the row-number column are not data, so an edit there neither clears a cell nor
  // adds rows.
  if (row < 1 || col < 1 || col > sheet.ColumnCount()) return;
  if (!sheet.IsNumberCell(row, col)) sheet.ClearCell(row, col);
  // This runs even when the entry was just cleared, so the spare rows depend on where the user
  // typed and not on what.
  KeepSpareRows(sheet, row);
}

// Exactly 1 passes and exactly 0 does not. The unset marker -999 and a NaN fail as well.
bool AcceptSecondaryFraction(double value) { return value > 0 && value <= 1; }

bool AcceptBlockSize(double value) { return value > 0; }

std::string RegressionBoxText(double coefficient) {
  return coefficient == missingMarker ? std::string() : FormatNumber(coefficient, "0.000");
}

std::string VarianceReductionBoxText(double& factor) {
  // The factor is a reference, so the default is stored in the caller's setting and not only
  // shown: -999 becomes 1.0 and the box reads "1.000".
  if (factor == missingMarker) factor = 1.0;
  return FormatNumber(factor, "0.000");
}

// The extra digit is appended as text, so fmtX has to end in its decimal places.
std::string BlockSizeBoxText(double size, const std::string& fmtX) { return FormatNumber(size, fmtX + "0"); }

std::string SecondaryPrintHeader(const std::string& dataTitle) {
  return (dataTitle.empty() ? std::string("Zequira Data Worksheet") : dataTitle) + " (Secondary Data Values)";
}

}  // namespace zq
