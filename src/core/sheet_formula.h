// Worksheet formulas: arithmetic on numbers and cells in A1 style (columns A..BL, rows from
// 1), with ranges inside the functions SUM, AVERAGE, MIN, MAX and COUNT and the usual
// single-argument functions. A formula cell keeps its formula text (starting with "=")
// and the value last computed; a formula that cannot be computed gets the value NaN.
// Numbers in a formula are written with "." as the decimal point and no grouping ("=2.5*2"),
// under every locale and decimal separator, so that a formula means the same on every machine.
#pragma once

#include <string>
#include <string_view>

#include "core/sheet.h"

namespace zq {

// Evaluates a formula (with or without its leading "=") against the sheet. False, with
// value NaN, when it does not parse, refers outside the sheet or divides by zero.
bool EvaluateFormula(const Sheet& sheet, std::string_view formula, double& value);

// Computes every formula cell again, referred formula cells first; cells in a cycle of
// references get NaN.
void RecalculateFormulas(Sheet& sheet);
bool HasFormulas(const Sheet& sheet);

// "A" for column 1, "Z" for 26, "AA" for 27.
std::string ColumnLetters(int col);

}  // namespace zq
