// The uniform interpolation grid dialog without its window: the requested range, interval
// and node count of X and Y, how an entry in one box moves the others, Optimize, Reset and
// Cancel. Every accepted entry is written into krgSettings at once. The node count shown is
// always the count the engines lay out for the range and interval (interpolation/
// grid_layout.h), and a grid beyond the engines' largest grid is refused here already.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::krigwin {

// What the dialog's boxes and labels show.
struct GridDialogTexts {
  std::string dataXMin, dataXMax, dataYMin, dataYMax;  // the data range labels
  std::string xMin, xMax, xInterval, xCount;
  std::string yMin, yMax, yInterval, yCount;
  bool yRowVisible = true;    // the Y row exists (two-dimensional data)
  bool yEditable = true;      // the Y interval and count boxes are enabled
};

// The outcome of an entry: refused (the box gets back its saved text), accepted without a
// change (the box keeps the text as typed), or accepted with a change (every box shows the
// model's texts again).
enum class GridEntry { Refused, Unchanged, Changed };

enum class GridAxisId { X, Y };

class UniformGridModel {
 public:
  // Keeps the eight grid values for Cancel and fills the texts; optimizes at once when the
  // settings hold no grid yet (an interval or count of 0).
  void Load();
  const GridDialogTexts& texts() const { return texts_; }

  // 188 nodes along both sides in proportion to the data ranges as shown (101 in one
  // dimension), the intervals fitted over the requested ranges.
  void Optimize();
  // The requested range back to the data range, then Optimize.
  void Reset();
  // Puts back the eight values of Load.
  void Cancel();

  GridEntry EnterMin(GridAxisId axis, std::string_view text);
  GridEntry EnterMax(GridAxisId axis, std::string_view text);
  GridEntry EnterInterval(GridAxisId axis, std::string_view text);
  GridEntry EnterCount(GridAxisId axis, std::string_view text);

  // The full-precision text of a box's value, shown when the box gets the focus ("" for the
  // count boxes, which show their value whole already).
  std::string FullValueText(GridAxisId axis, int box) const;  // box: 0 min, 1 max, 2 interval

  // The interval as the dialog shows it: the pattern widened by two decimals, or
  // "Scientific" when that shows 0 (4.30E-05).
  static std::string IntervalText(double interval, const std::string& pattern);

 private:
  struct Saved {
    double xMin, xMax, yMin, yMax, xInterval, yInterval;
    std::int32_t nx, ny;
  };
  struct Axis;
  Axis AxisOf(GridAxisId a) const;
  void Store(GridAxisId a, double min, double max, double interval, std::int32_t n);
  // Whether the grid with this axis changed stays within the largest grid; otherwise the
  // refusal is shown.
  bool Allowed(GridAxisId a, std::int32_t n) const;
  void Refresh();
  GridEntry RangeFollowUp(GridAxisId a, double min, double max);

  Saved saved_{};
  GridDialogTexts texts_;
};

}  // namespace zq::krigwin
