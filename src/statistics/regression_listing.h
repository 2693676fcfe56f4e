// The regression values worksheet: the pairs behind the regression of Z on Z2, one row per
// co-located sample with a Z value (its worksheet record, Z and Z2 in working units).
#pragma once

namespace zq {

class Sheet;

// Decimals of a value column from the largest value v: every character after the first "."
// of AutoNumberFormat(v) with one decimal added (exponent characters included), at most 14.
int ValueColumnDecimals(double v);

// Headings "Record #", "Primary Variate", "Covariate", widths (the row-number column hidden),
// the header row two lines high, and the column formats: column 1 whole numbers, columns 2
// and 3 by ValueColumnDecimals of the largest Z and Z2 of regressionX, all right-aligned.
void SetupRegressionListing(Sheet& sheet);

// Writes rows 1 to m from coLocatedTransformed and coLocatedRows (the columns whose Z is not
// missing, in column order, without gaps), clears what an earlier listing wrote below them,
// sets the column formats for the current transformation, and makes the row count the larger
// of 30 and m + 5. Returns m.
int FillRegressionListing(Sheet& sheet);

}  // namespace zq
