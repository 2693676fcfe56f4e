// Number formats: the pattern formatter every displayed or written number goes through,
// the routines that build, extend, measure and choose patterns, the spin-button step of
// a pattern, and the roundings that depend on them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Formats a value by a pattern. Always "." as the decimal point and "," as the group
// separator, whatever the machine's locale.
//   "0"  a required digit;  "#" an optional digit (leading and trailing zeros dropped);
//   "."  the decimal point (shown even when no decimal digit follows: "##0." gives "12.");
//   "E+00", "E-00", "E+000" (or "e+"): scientific notation with at least as many exponent
//        digits as "0"s; "+" always shows the exponent's sign, "-" only a negative one;
//        the mantissa has as many integer digits as the pattern has "0"s before the point;
//   ","  between digit placeholders: groups of three ("#,##0.00", "0,0"); right after
//        the last integer placeholder: divides by 1000 per comma;
//   "%"  multiplies by 100 and shows "%";
//   "..." and \c  literal text; any other character stands for itself;
//   ";"  separates sections: positive;negative;zero (the negative section shows the
//        magnitude, with whatever literal sign it carries).
// Named formats (any letter case): "General" / "General Number" (FormatGeneral), "Fixed"
// ("0.00"), "Standard" ("#,##0.00"), "Scientific" ("0.00E+00"), "Percent" ("0.00%").
// An empty pattern is "General".
// Values are first taken to 15 significant digits (so 2.675 shows as 2.68, as a user
// reads it) and then rounded half away from zero; a rounding that carries across a
// power of ten is followed through (9.996 with "0.00" is "10.00", with "0.00E+00"
// "1.00E+01"). A negative value that rounds to zero shows no minus sign.
std::string FormatNumber(double value, std::string_view pattern);

// FormatNumber for a label on screen (chart axes, legends, chart texts): a decimal point that
// no digit follows is dropped, so "##0." labels 101772 as "101772", not "101772.". Patterns
// with decimals label as FormatNumber does; files keep FormatNumber's own text.
std::string FormatLabelNumber(double value, std::string_view pattern);

// The format every format preference and every interpolation format starts with, and the
// one a format read from a file falls back to when it is not usable.
inline constexpr std::string_view kDefaultNumberFormat = "#0.00";
// No format the program makes is longer; a longer text in a file is no number format.
inline constexpr std::size_t kMaxNumberFormatLength = 255;

// Whether a pattern makes sense as a number format: the empty pattern or a named format, or
// a pattern of at most kMaxNumberFormatLength characters without control characters, whose
// quotes are closed, whose last character is not an escape of nothing (the backslash that
// ends "#0.0\") and whose first section holds a digit placeholder ("0" or "#"). Readers of
// project files and of the settings replace a format that is not usable by the default of
// its field, so that nothing read from outside reaches the charts as a format they cannot
// show.
bool IsUsableNumberFormat(std::string_view pattern);
// The pattern when it is usable, otherwise the fallback.
std::string UsableNumberFormat(std::string_view pattern, std::string_view fallback);

// The general number text: up to 15 significant digits without trailing zeros; scientific
// ("1.5E+20", "1E-05") when the decimal exponent is 15 or more or below -4.
std::string FormatGeneral(double value);

// Pattern of a count of decimals: 0 -> "#0"; otherwise "#0." and one "0" per decimal
// (a negative count leaves "#0."); style 2 appends "E+00", style 3 "E+000".
std::string BuildNumberFormat(long decimals, long style);
// Appends "0" when the pattern holds a "." anywhere, otherwise ".0" (an exponent is not
// looked at: "0.00E+00" becomes "0.00E+000").
std::string AddFormatDecimal(std::string_view pattern);
// The same with "00" and ".00".
std::string AddFormatTwoDecimals(std::string_view pattern);
// The number of "0"s after the first "." and before an "E" (either case); "#" does not count.
long DecimalsInFormat(std::string_view pattern);
// Decimals a pattern gives a listing column: the characters after its first "." (the whole
// pattern when it has none), at most 14.
int ListingDecimals(std::string_view pattern);
// A pattern fitted to the magnitude of the value (one of ten, from "0.000E+000" for zero to
// "0.00E+000" for 1e100 and beyond; each bound belongs to the larger row).
std::string AutoNumberFormat(double value);
// Step of a spin button for a pattern: "Scientific" 0.0001, "0.000"/"#0.000" 0.001,
// "0.00"/"#0.00" 0.01, "0.0"/"#0.0" 0.1, anything else 1 (trimmed, any letter case).
double SpinStepForFormat(std::string_view pattern);

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3). Saturates at the
// range of long; NaN gives 0.
long RoundHalfAway(double value);
// The value rounded to `decimals` decimals (negative: to tens, hundreds, ...), halves to
// even. The value's 15-significant-digit decimal form is rounded, so ties are judged on it
// (0.125 -> 0.12 and 0.375 -> 0.38 at two decimals, and 3.5 -> 4, 2.5 -> 2 at none) and a
// binary remainder beyond the 15th digit goes (85.99999999999999 -> 86 at none, 0.1 + 0.2 ->
// 0.3 at two). A place beyond the 15th digit leaves the value as it is.
double RoundHalfEven(double value, int decimals);
// The same with halves away from zero, the rounding FormatNumber shows.
double RoundHalfAwayDecimals(double value, int decimals);

// Arithmetic on decimal entries. A number the user typed or the data hold is a decimal of at
// most 15 significant digits; the double that holds it, and a difference or quotient of such
// doubles, is off by a few units in the 16th digit ((4.92 - 0.62) / 0.05 gives
// 85.99999999999999, 0.95 / 0.1 gives 9.499999999999998). A count of nodes, classes or steps
// taken from such a quotient, by truncating or rounding it, is taken from these instead, so
// that it comes out as decimal arithmetic gives it.
//
// a - b rounded at the place of the 15th significant digit of the larger of the two, or of
// the result when it has a digit more: the digits the entries have, and no binary remainder
// (4.92 - 0.62 is 4.3, 654399.87 - 654321.12 is 78.75 where the doubles give
// 78.75000000011642, and -0.7 - 0.6 is -1.3).
double DecimalDifference(double a, double b);
// a + b, likewise.
double DecimalSum(double a, double b);
// numerator / denominator rounded to kQuotientDigits significant digits. The division of two
// such entries errs by a few units in the 16th digit: rounding at the 12th takes that error
// away with a margin of a thousand, and two quotients that decimal arithmetic tells apart by a
// unit in the 12th digit or more stay apart. So a quotient that decimal arithmetic makes
// whole, or a whole number and a half, is exactly that before it is truncated or rounded.
// Differences of entries go through DecimalDifference first: the subtraction of two large
// coordinates magnifies their binary error beyond what the 12 digits absorb.
inline constexpr int kQuotientDigits = 12;
double DecimalQuotient(double numerator, double denominator);
// The value rounded to `digits` significant digits, halves to even (its 15-digit decimal form
// is rounded).
double RoundSignificant(double value, int digits);

// Class edges. An edge that a value of the data is compared with is placed where decimal
// arithmetic places it, so that a value the data hold on an edge is on it and not a unit of
// the 16th digit to one side. Edges keep 15 significant digits, as the data do, where a
// count keeps 12 (DecimalQuotient): a value that differs from an edge in its 13th digit
// still lies on its own side of it.
//
// first + steps x extent / parts: the edge `steps` class widths of extent / parts above
// first. The width is not taken first: a third of 1 is no decimal, but 1.5 of them is 0.5.
// The product and the quotient of entries err by at most three units in the 53rd bit, which
// the rounding to 15 digits takes away (half a unit of the 15th digit is at least 5e-16 of
// the value); then first is added by DecimalSum. Extents are differences of entries taken by
// DecimalDifference; parts 1 gives the multiple first + steps x extent.
double DecimalEdge(double first, double steps, double extent, double parts = 1);
// The distance between two points as decimal arithmetic gives it from their coordinates:
// the coordinate differences by DecimalDifference, and the square root of the sum of their
// squares to 15 digits (654321.12 and 654321.42 on one line are 0.3 apart, where the doubles
// give 0.30000000004656613; (0, 0) and (0.3, 0.4) are 0.5 apart).
double DecimalSeparation(double x1, double y1, double x2, double y2);

// First and last coordinate of a grid of the given step placed symmetrically over the
// extent minimum..maximum, rounded (halves to even) to the decimals of the X format
// preference fmtX, or to the decimals given. A step of 0 gives the minimum / maximum.
double CenteredGridMin(double minimum, double maximum, double step);
double CenteredGridMax(double minimum, double maximum, double step);
double CenteredGridMin(double minimum, double maximum, double step, int decimals);
double CenteredGridMax(double minimum, double maximum, double step, int decimals);

// Invariant text of a number for files and the settings store: the shortest text that
// reads back to the same double, with "." and no grouping ("2.5", "-99", "1e-07").
std::string NumberToText(double value);

// Reading numbers from text. Every number the program reads from text (an entry typed or
// pasted into a cell or a box, a table or text file being imported, a level file, the
// program's own files and settings) is read by one rule, that of the decimal separator the
// text was written with; what the user gives is written with the user's (UserDecimalSeparator).
//   - Blanks (spaces, tabs, line ends) around the number are allowed; an optional sign, then
//     digits with at most one decimal point, then an optional exponent ("E" or "e", an
//     optional sign, digits). At least one digit before the exponent.
//   - Separator ".": the point is the decimal point and a comma groups the whole digits in
//     threes ("1,234" is 1234, "12,345,678.5" is 12345678.5). A comma anywhere else ("1,23",
//     "12,", "0,5", "1.234,5") makes no number.
//   - Separator ",": the comma is the decimal point ("1,23" is 1.23, "1,234" is 1.234).
//     Nothing groups digits there, and a text without a comma may take "." as its point
//     instead, for every number the program shows and writes has one ("2.50" is 2.5); a text
//     with both ("1.234,5", "1,234.5") makes no number.
// Any separator other than "," reads as ".". Words ("inf", "nan", "yes") make no number.
// A number too large for a double ("1e400") reads as the infinity of its sign, so that the
// sheets can say it lies beyond their limit; one too small reads as zero (of its sign).
std::optional<double> ReadNumberText(std::string_view text, char decimalSeparator);

// The user's decimal separator, "." or ",", as recorded at start-up (the program-wide
// `decimalSeparator`).
char UserDecimalSeparator();

// What the user types or pastes, and what a table or text file gives: ReadNumberText by the
// user's separator; finite numbers only. nullopt when the text is not one number.
std::optional<double> TextToNumber(std::string_view text);

// A number stored in the program's own files and settings, which hold no grouping (NumberToText
// writes "." and no grouping; the grid formats hold none): read in either decimal form ("2.5",
// "2,5"), the same on every machine whatever the user's separator; finite numbers only.
std::optional<double> StoredTextToNumber(std::string_view text);

// A text FormatNumber made ("." the decimal point, "," grouping), read back to the value it
// shows, whatever the user's separator; finite numbers only.
std::optional<double> FormattedTextToNumber(std::string_view text);

}  // namespace zq
