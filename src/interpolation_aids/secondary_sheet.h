// The secondary-data sheet of each purpose (drift values, nonstationary means, co-located
// covariate, jackknife data, specified points, drift for simulation, locally varying means):
// its columns and titles, its cells, Clear and the entry rules of a typed cell, and the
// settings that the covariate and specified-points windows edit beside their sheets.
//
// Columns: X; Y with two-dimensional data; then the value (none for specified points; for
// jackknife data under kriging with external drift Z and then the drift). Two column-header
// rows: the titles in blue in the first, the field names of an import in the second. Rows of
// the grid purposes are the grid nodes (interpolation/secondary_grid.h); rows of jackknife
// data and specified points are points.
#pragma once

#include <string>

#include "core/sheet.h"

namespace zq {

struct AnalysisState;

// Window caption of a purpose (1 "Drift Values" ... 7 "Locally Varying Mean Values"); empty
// outside 1 to 7.
std::string SecondaryDataCaption(int purpose);

// Whether a purpose's rows are the nodes of the interpolation grid (1, 2, 3, 6, 7): Fill X,Y
// serves them.
bool IsGridPurpose(int purpose);

// The number of columns of a new sheet: X (and Y) and the value columns of the purpose.
int SecondaryColumnCount(int purpose, bool data2D, int krigingType);

// The decimals the sheet's number cells show: those of the data worksheet's X column, 2 when
// no X column is assigned.
int SecondaryCellDecimals(const AnalysisState& s);
// The decimals Fill X,Y gives the coordinates: those of the data worksheet's X column, all 14
// when no X column is assigned.
int FillXYDecimals(const AnalysisState& s);

// A new sheet of a purpose as its window starts it: 100 rows, the columns and titles of the
// purpose ("X-Coord", "Y-Coord", then "Drift", "NS Means", "Covariate", "Z" [+ "Drift"],
// nothing, "Drift", "Locally Varying Means"), column widths 10 (row numbers 5), every cell
// empty, right-aligned, showing `decimals`.
Sheet NewSecondaryDataSheet(int purpose, bool data2D, int krigingType, int decimals);

// Clear: the field names of the second header row and every data cell emptied; every column
// shows `decimals`. Rows and columns stay.
void ClearSecondaryDataSheet(Sheet& sheet, int decimals);

// A typed cell has been committed: a number stays a number cell (at full precision, shown with
// the cell's decimals); anything else leaves the cell empty (a number beyond the worksheet's
// limit never comes here: the sheet refuses it, Worksheet::SetNumberSheet). The sheet keeps at
// least 25 rows below the edited one.
void SecondaryCellEdited(Sheet& sheet, int row, int col);

// The settings the covariate window edits: the co-located regression coefficient and the
// variance reduction factor are accepted above 0 and up to 1; the block sizes of the
// specified-points window above 0.
bool AcceptSecondaryFraction(double value);
bool AcceptBlockSize(double value);

// The covariate boxes' texts at preparation: the coefficient formatted "0.000" (empty while it
// is -999); the factor, -999 replaced by 1.0 first, formatted "0.000".
std::string RegressionBoxText(double coefficient);
std::string VarianceReductionBoxText(double& factor);
// A block size at preparation: with the X format and one more "0" ("#0.00" -> "#0.000").
std::string BlockSizeBoxText(double size, const std::string& fmtX);

// The print header of a sheet: the data title ("Zequira Data Worksheet" when empty) and
// " (Secondary Data Values)".
std::string SecondaryPrintHeader(const std::string& dataTitle);

}  // namespace zq
