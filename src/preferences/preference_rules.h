// The entry rules of the preferences dialog that do not depend on its controls: what a box
// shows for a stored value, how each box corrects its text when it is left, how the default
// column boxes keep their columns apart, and how the spin arrows step their boxes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The decimals a format shows in its box: the characters after the first "." ("#0.00" 2,
// "#0" 0).
int FormatBoxDecimals(std::string_view format);

// A number in a box: plain digits for whole numbers, the general number form (at most 15
// significant digits, no grouping) with the user's decimal separator for reals.
std::string WholeBoxText(long value);
std::string RealBoxText(double value);

// --- Leave rules: the corrected text; nullopt when the text is no number (or beyond the
// 32-bit range), and the box takes back the text it had when it got the focus. ---

// A number-format box: a count of decimals from 0 to 9 (the sign dropped, above 9 gives 9).
std::optional<std::string> FormatDecimalsLeaveText(std::string_view text);
// The worksheet decimals: 0 to 14.
std::optional<std::string> DataDecimalsLeaveText(std::string_view text);
// The active lag percentage: 1 to 100.
std::optional<std::string> ActiveLagPercentLeaveText(std::string_view text);
// The three counts: a lag interval or simulation count of 0 or less becomes 1, a subsample
// size of 1000 or less becomes 1000 (the text read to the nearest whole number); any greater
// entry stays as typed.
enum class CountBox { LagIntervals, Subsamples, Simulations };
std::optional<std::string> CountLeaveText(std::string_view text, CountBox box);
// The three reals, in general number form: the missing-value indicator any number, the
// weighting power 0 to 100, the smoothing factor 0 or more (the ranges their captions state).
enum class RealBox { MissingValue, IdwPower, IdwSmoothing };
std::optional<std::string> RealLeaveText(std::string_view text, RealBox box);
// The default file name pattern of data imports: "*." followed by at most three characters.
std::string FileExtensionText(std::string_view text);

// --- Default columns: sample ID, X, Y, Z, covariate Z2 and external drift ---
enum ColumnBox { kColumnSampleId, kColumnX, kColumnY, kColumnZ, kColumnZ2, kColumnDrift, kColumnBoxes };
using ColumnTexts = std::array<std::string, kColumnBoxes>;
inline constexpr std::array<const char*, kColumnBoxes> kColumnLabels = {
    "Sample ID", "X Coord", "Y Coord", "Z Variate", "Covariate", "Ext Drift"};
inline constexpr int kMaxDefaultColumn = 64;  // the data worksheet's columns
inline constexpr const char* kDriftWithCovariateMessage =
    "The Drift column cannot be assigned when the Covariate column is assigned.";
inline constexpr const char* kCovariateWithDriftMessage =
    "The Covariate column cannot be assigned when the Drift columns is assigned";

// A column as a box holds it: the number without its sign, rounded half to even, at most the
// worksheet's 64 columns; nullopt for a text that is no number. 0 means no column.
std::optional<long> ColumnOfText(std::string_view text);

// What leaving a column box does. `texts` are the six boxes with the edited one's new text,
// `keptText` its text when it got the focus.
struct ColumnLeave {
  bool isNumber = false;  // false: the box takes back keptText
  std::string text;       // the edited box's corrected text
  int receiver = -1;      // the box that takes keptText (the edited box itself: the entry is refused)
  std::string message;    // a refusal with this message (the covariate and the drift together)
};
ColumnLeave LeaveColumnBox(const ColumnTexts& texts, int edited, std::string_view keptText);

// A conflict among the six columns at OK: two boxes on one column, or a covariate and a
// drift together. `box` is the box to correct.
struct ColumnConflict {
  int box = -1;
  std::string message;
};
std::optional<ColumnConflict> FindColumnConflict(const ColumnTexts& texts);

// --- Spin arrows ---
struct SpinRule {
  long lower, upper, step;  // down while above lower (never below it), up while below upper
};
inline constexpr SpinRule kFormatDecimalsSpin{0, 9, 1};
inline constexpr SpinRule kDataDecimalsSpin{0, 14, 1};
inline constexpr SpinRule kActiveLagPercentSpin{1, 100, 1};
inline constexpr SpinRule kLagIntervalsSpin{1, 2147483647, 1};
inline constexpr SpinRule kSubsamplesSpin{1000, 2147483647, 1000};
inline constexpr SpinRule kSimulationsSpin{1, 2147483647, 1};
// The box's text after one click; nullopt leaves it (a stop, no number, or beyond 32 bits).
std::optional<std::string> SpinBoxText(std::string_view text, const SpinRule& rule, bool up);

}  // namespace zq
