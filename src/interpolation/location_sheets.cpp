// Jackknife and specified-point locations of the distance-weighting, cokriging and
// simulation engines.
#include "interpolation/location_sheets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/sheet_values.h"

namespace zq {

namespace {

// Reads the locations at which an interpolation run makes its estimates from two user worksheets,
// one with measured values and one without. Both readers follow the same path: find the sheet,
// check row and column counts, scan the needed columns for cells that are not numbers, and only
// then fill the list. A failed check goes through one refusal helper, which shows the message and
// raises the shared cancelFlag, so a refused call leaves the caller's list untouched.
const std::string kCrLf = "\r\n";

// The result is false in every case, so a reader can return this call directly as its own failure.
bool Refuse(const std::string& text, MsgButtons buttons = MsgButtons::OK) {
  MsgBox(text, titles::DataAlert, buttons, MsgIcon::Warning);
  State().cancelFlag = true;
  return false;
}

// First data row (1-based) with a cell of columns 1..cols that is not a number; 0 when none.
int FirstInvalidRow(const Sheet& sheet, int rows, int cols) {
  // Rows are the outer loop, so the lowest faulty row is reported: with bad cells at row 7 column
  // 1 and row 3 column 2, the result is 3.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      double v;
      if (!CellNumber(sheet, r, c, v)) return r;
    }
  return 0;
}

std::string InvalidText(const char* which, int row) {
  return std::string("Some rows in the ") + which + " data worksheet contain " + "invalid data (e.g. record " +
         FormatGeneral(row) + "). Calculations " + "cannot continue.";
}

}  // namespace

bool ReadJackknifeLocations(bool twoD, LocationList& out) {
  AnalysisState& s = State();
  if (!s.krgSettings.jackknifeDefined)
    return Refuse("Jackknife data is not yet defined so validation cannot continue.", MsgButtons::OKCancel);
  // Purposes count from 1 and the array from 0, hence the subtraction.
  const Sheet* sheet = s.krgSecondaryData[kSecJackknife - 1].get();
  // A sheet that does not exist counts as zero rows, so it is refused as empty below and the later
  // dereferences of the pointer are never reached with null.
  const int rows = sheet ? sheet->LastDataRow() : 0, cols = sheet ? sheet->LastDataColumn() : 0;
  std::string problem;
  if (rows < 1) problem = "Jackknife worksheet is empty.";
  else if (twoD && cols < 3)
    problem = std::string("The jackknife data worksheet has too few columns; each ") +
              "row should contain an x-coordinate value," + kCrLf + "a y-coordinate value, " +
              "and a measured data value.";
  else if (!twoD && cols < 2)
    problem = "The jackknife data worksheet has too few columns;" + kCrLf + "each " +
              "row should contain an x-coordinate value and a measured data value.";
  if (!problem.empty())
    return Refuse(problem + " Please change the kriging type or correct the jackknife " +
                  " worksheet in the Interpolation window.");
  // The measured value sits in the last needed column: 3 after X and Y, or 2 when there is only X.
  // Columns beyond it are not checked.
  const int need = twoD ? 3 : 2;
  if (const int bad = FirstInvalidRow(*sheet, rows, need)) return Refuse(InvalidText("jackknife", bad));
  out.x.assign(rows, 0.0);
  out.y.assign(rows, 0.0);
  out.actual.assign(rows, 0.0);
  for (int r = 1; r <= rows; ++r) {
    // The results of these reads can be ignored because the scan above has already found a number
    // in each needed cell.
    CellNumber(*sheet, r, 1, out.x[r - 1]);
    if (twoD) CellNumber(*sheet, r, 2, out.y[r - 1]);
    CellNumber(*sheet, r, need, out.actual[r - 1]);
  }
  return true;
}

bool ReadSpecifiedLocations(bool twoD, LocationList& out) {
  AnalysisState& s = State();
  const Sheet* sheet = s.krgSecondaryData[kSecGridPoints - 1].get();
  const int rows = sheet ? sheet->LastDataRow() : 0, cols = sheet ? sheet->LastDataColumn() : 0;
  std::string problem;
  if (rows < 1) problem = "The interpolate Worksheet is empty.";
  else if (twoD && cols < 2)
    problem = std::string("The interpolation data worksheet has too few columns; each ") +
              "row should contain x-coordinate and y-coordinate values.";
  else if (!twoD && cols < 1)
    problem = std::string("The interpolation data worksheet has too few columns; each ") +
              "row should contain an x-coordinate value.";
  if (!problem.empty())
    return Refuse(problem + " Please change the interpolation type or correct the interpolation " +
                  " worksheet in the Interpolation window.");
  if (const int bad = FirstInvalidRow(*sheet, rows, twoD ? 2 : 1)) return Refuse(InvalidText("interpolation", bad));
  out.x.assign(rows, 0.0);
  out.y.assign(rows, 0.0);
  // These points have no measured values, so values left from an earlier use of the list must go.
  out.actual.clear();
  for (int r = 1; r <= rows; ++r) {
    CellNumber(*sheet, r, 1, out.x[r - 1]);
    if (twoD) CellNumber(*sheet, r, 2, out.y[r - 1]);
  }
  return true;
}

}  // namespace zq
