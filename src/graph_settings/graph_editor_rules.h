// The rules of the graph settings editor that do not depend on its controls: the item lists
// and the codes they store, how a box's text is read and corrected when it is left, how a
// spin arrow steps a box, the number format an axis gets back, and which range block of a
// record the Z boxes edit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/graph_records.h"

namespace zq {

struct ContourDetails;

// --- Lists: item texts in list order and the code each position stores ---------------
inline constexpr std::array<const char*, 10> kBorderItems = {
    "None", "3D Out", "3D In", "Etched Out", "Etched In", "Shadow", "Plain", "Frame In", "Frame Out", "Beveled"};
inline constexpr std::array<const char*, 5> kLinePatternItems = {"None", "Solid", "Long dash", "Dotted", "Dash Dot"};
inline constexpr std::array<const char*, 17> kFillPatternItems = {
    "None",          "Solid",          "Fill 25%",       "Fill 50%",         "Fill 75%",
    "Horizontal Stripe", "Vertical Stripe", "Right Diagonal Stripe", "Left Diagonal Stripe",
    "Hatched Diagonal",  "Cross-Hatched",   "Backward Diagonal",     "Cross",
    "Cross Diagonal",    "Forward Diagonal", "Horizontal",           "Vertical"};
inline constexpr std::array<const char*, 16> kSymbolShapeItems = {
    "None",        "Filled Circle",      "Filled Square", "Filled Triangle",        "Filled Diamond",
    "Star (*)",    "Vertical line (|)",  "Horizontal line (-)", "Cross (+)",        "Open circle",
    "Open square", "Filled invert triangle", "Diagonal cross", "Open triangle",     "Open diamond",
    "Open invert triangle"};

enum class GraphList { Border, LinePattern, FillPattern, SymbolShape };

// The code stored for a list position; nullopt for a position without an item (-1: no
// selection). A symbol or fill list without a selection stores 0; a border or line list
// keeps its code, which the caller does by not writing.
std::optional<int> ListCode(GraphList list, int position);
// The position that shows a stored code; -1 (no selection) for a code without an item.
int ListPosition(GraphList list, int code);

// --- Reading and writing boxes ------------------------------------------------------
// A whole number as the boxes read it: blanks ignored, "." or "," as decimal separator,
// an exponent allowed, rounded to the nearest with halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4); nullopt for a text that is no number or lies beyond the 32-bit range.
std::optional<long> ReadWholeBox(std::string_view text);
// The same without rounding.
std::optional<double> ReadRealBox(std::string_view text);
// Plain digits ("0" format).
std::string PlainDigits(long value);

// --- Leave rules of the numeric boxes -------------------------------------------------
// A whole-number box brought within limits: a value above `high` becomes `high`, one below
// `low` becomes `belowLow` (the line widths allow 0 and turn a negative width into 1; the
// decimals turn a negative count into 2). An empty box counts as `emptyValue` when given.
struct WholeBoxLimits {
  long low = 0, high = 0;
  long belowLow = 0;
  std::optional<long> emptyValue;
};
inline constexpr WholeBoxLimits kSymbolSizeLimits{4, 24, 4, std::nullopt};
inline constexpr WholeBoxLimits kBarCountLimits{2, 999, 2, std::nullopt};
inline constexpr WholeBoxLimits kBorderWidthLimits{0, 20, 1, std::nullopt};  // and axis lines
inline constexpr WholeBoxLimits kLineWidthLimits{1, 20, 1, std::nullopt};    // model and sample lines
inline constexpr WholeBoxLimits kDecimalsLimits{0, 9, 2, std::nullopt};
inline constexpr WholeBoxLimits kMajorTickLimits{2, 99, 2, std::nullopt};
inline constexpr WholeBoxLimits kMinorTickLimits{0, 99, 0, std::nullopt};
inline constexpr WholeBoxLimits kContourCountLimits{1, 15, 1, 1};
// The corrected value; nullopt when the text is no number (the box goes back to its text).
std::optional<long> ApplyWholeLimits(std::string_view text, const WholeBoxLimits& limits);

// The wireframe density box (0 automatic): an empty box becomes "0", a value below 0 "0",
// above 99 "99"; any other number stays as typed (5.5 stays 5.5).
std::optional<std::string> WeaveBoxText(std::string_view text);
// The height/width box: the absolute value in general number form (-0.75 -> "0.75").
std::optional<std::string> HeightWidthBoxText(std::string_view text);

// A range box (minimum or maximum of an axis) left with `text` while its partner holds
// `partner`: a minimum above the maximum (or a maximum below the minimum) takes the
// partner's value. On a 3-D chart the Z boxes may not be narrower than the data: `dataBound`
// (the automatic minimum for the minimum box, the automatic maximum for the maximum box)
// replaces a minimum above it or a maximum below it. The result is written in `format`.
std::optional<std::string> RangeBoxText(std::string_view text, std::string_view partner, bool isMinimum,
                                        std::string_view format, std::optional<double> dataBound = std::nullopt);

// --- Spin buttons ---------------------------------------------------------------------
// A spin arrow reads its box as a whole number and steps it by one while the value lies
// beyond the stop in the arrow's own direction: the lower arrow while above `lower`, the
// upper arrow while below `upper`. nullopt: nothing to step (a stop, no number, or a step
// beyond the 32-bit range). `step` is the amount of one click.
std::optional<long> SpinStep(std::string_view text, long lower, long upper, bool up, long step = 1);

// --- Axis formats and range blocks ----------------------------------------------------
// The number format OK gives an axis: `decimals` places, exponential notation "E+00"
// (or "E+000" when the user maximum is 1E+100 or more, by its signed value), or none.
std::string AxisNumberFormat(long decimals, bool exponential, double userMaximum);

// One axis range block of a GraphDetails record: the X, Y and Z axes, or the block of the
// estimation-error surface (a 3-D map of the error).
struct RangeBlock {
  bool* autoScale;
  double *autoMin, *autoMax, *userMin, *userMax, *axisMin, *axisMax;
  std::string* numberFormat;
};
RangeBlock RangeBlockOf(GraphAxis& axis);
RangeBlock ErrorRangeBlock(GraphDetails& details);
// Whether the Z boxes of a chart load and store the error block: a 3-D map that shows
// neither the Z estimates nor only the posted samples shows its error surface.
bool ZBoxesEditErrorBlock(const GraphDetails& details, const ContourDetails& contours);

// Words of the graph id the dialog tests (any case).
bool GraphIdContains(const GraphDetails& details, std::string_view word);
bool GraphIdIs(const GraphDetails& details, std::string_view id);

}  // namespace zq
