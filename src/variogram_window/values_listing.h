// The variogram values listing: the lag classes of one statistic kind of a variable in one
// direction set, one row per active class with its number, average distance, value and
// pair count, in a read-only sheet of four columns.
#pragma once

#include "core/sheet.h"
#include "semivariance/semivariance_state.h"

namespace zq {

// Title of the values window of a kind ("Variogram Values" ... "Fractal Variogram Values");
// "" outside 1..11.
const char* ValuesWindowTitle(int kind);
// Heading of the value column of a kind; the relative variograms carry the variogram's.
const char* ValuesHeading(int kind);

// Column layout of a values sheet: four columns; the class and pair columns whole numbers
// and centred, the distance with the decimals of the worksheet column assigned to X, the
// value with the decimals of the semivariance number format of Z; widths 8, 11, 12, 8
// characters; the row header hidden.
void SetupValuesSheet(Sheet& sheet);

// Lists the classes 1..nActiveClasses of the kind in the direction set (-1 isotropic, 0,
// 45, 90, 135) into the sheet: earlier data cleared, the row count the larger of 50 and the
// class count + 10, the headings in the header row (two lines high). A distance of -999 is
// left empty; the value is written only for a class with pairs (as stored, so an undefined
// statistic shows -999). Classes beyond the results' arrays show only their number.
void ListVariogramValues(AnalysisVariable v, int kind, int direction, Sheet& sheet);

}  // namespace zq
