// The layout of a regular interpolation grid, shared by the engines and the grid dialog.
#include "interpolation/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"

namespace zq {

int GridNodeCount(double first, double last, double interval) {
  if (!(interval > 0)) return 1;
  const double n = RoundHalfEven(DecimalQuotient(DecimalDifference(last, first), interval), 0) + 1;
  // Beyond any allowed grid; kept within int so the product nx * ny stays meaningful.
  return n < 1 ? 1 : static_cast<int>(std::min(n, 2e9));
}

GridAxis LayOutGridAxis(double requestedMin, double requestedMax, double interval, int decimals) {
  GridAxis a;
  a.first = CenteredGridMin(requestedMin, requestedMax, interval, decimals);
  a.last = CenteredGridMax(requestedMin, requestedMax, interval, decimals);
  a.nodes = GridNodeCount(a.first, a.last, interval);
  // The last node itself: limits rounded to the decimals of the format can lie a fraction of an
  // interval apart from the nodes between them, and a grid file's header spans its nodes.
  if (interval > 0) a.last = DecimalSum(a.first, (a.nodes - 1) * interval);
  return a;
}

void LayOutRunGrid(InterpolationSettings& k, const Preferences& p, LineY lineY) {
  const GridAxis x =
      LayOutGridAxis(k.requestedXMin, k.requestedXMax, k.xInterval, static_cast<int>(DecimalsInFormat(p.fmtX)));
  k.gridXMin = x.first;
  k.gridXMax = x.last;
  k.nx = x.nodes;
  if (k.twoD) {
    const GridAxis y =
        LayOutGridAxis(k.requestedYMin, k.requestedYMax, k.yInterval, static_cast<int>(DecimalsInFormat(p.fmtY)));
    k.gridYMin = y.first;
    k.gridYMax = y.last;
    k.ny = y.nodes;
  } else if (lineY == LineY::CopyX) {
    k.gridYMin = k.gridXMin;
    k.gridYMax = k.gridXMax;
    k.yInterval = k.xInterval;
    k.ny = 1;
  } else {
    k.gridYMin = k.gridYMax = 0;
    k.yInterval = 1;
    k.ny = 1;
  }
}

bool GridSizeAllowed(long long nx, long long ny) {
  if (nx < 1 || ny < 1) return true;
  return nx <= kMaxGridNodes / ny;
}

std::string GridTooLargeText(long long nx, long long ny) {
  return "The interpolation grid of " + std::to_string(nx) + " x " + std::to_string(ny) +
         " nodes is too large (a grid may have at most " + FormatNumber(static_cast<double>(kMaxGridNodes), "#,##0") +
         " nodes). Please choose larger grid intervals or a smaller interpolation range.";
}

bool CheckGridSize(long long nx, long long ny) {
  if (GridSizeAllowed(nx, ny)) return true;
  MsgBox(GridTooLargeText(nx, ny), titles::CalculationAlert, MsgButtons::OK, MsgIcon::Warning);
  State().cancelFlag = true;
  return false;
}

NodeCounts OptimizedNodeCounts(double xr, double yr, bool twoD) {
  NodeCounts c;
  if (!twoD) {
    c.nx = 101;
    return c;
  }
  // The share of 188 as decimal arithmetic gives it: 0.3 / 0.4 x 188 is 141, not
  // 140.99999999999997, and equal ranges split 94 / 94.
  const double sum = DecimalSum(xr, yr);
  c.nx = sum > 0 ? std::max(2, static_cast<int>(std::floor(DecimalQuotient(xr * 188, sum)))) : 101;
  c.ny = std::max(2, 188 - c.nx);
  return c;
}

double FitGridInterval(double range, int count, int decimals, std::optional<int> zeroTestDecimals) {
  const double interval = count > 1 ? range / (count - 1) : range;
  if (RoundHalfEven(interval, zeroTestDecimals.value_or(decimals + 2)) == 0) {
    auto v = FormattedTextToNumber(FormatNumber(interval, "Scientific"));
    return v ? *v : interval;
  }
  return RoundHalfEven(interval, decimals + 2);
}

}  // namespace zq
