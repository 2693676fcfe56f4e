// The one rule by which a regular interpolation grid is laid out: where its first and last
// node lie, how many nodes it has, the default ("optimized") node counts and intervals, and
// the largest grid any engine accepts. The engines lay out their grid with it, and the
// uniform-grid dialog counts nodes with it, so the count a user sees is the count a run has.
#pragma once

#include <optional>
#include <string>

namespace zq {

struct InterpolationSettings;
struct Preferences;

// Largest number of grid nodes (nx * ny) of a run. Simulation, the hungriest engine, keeps
// about a hundred bytes per node, so 25 million nodes stay within a desktop's memory.
inline constexpr long long kMaxGridNodes = 25'000'000;

// Node count along one axis of a centred grid: the number of whole intervals nearest to the
// extent as decimal arithmetic gives it (core/number_format.h), plus one; a zero or negative
// interval gives one node.
int GridNodeCount(double first, double last, double interval);

// One axis of a grid laid over the requested range: the first node (placed symmetrically
// over the range and rounded to `decimals`), the node count, and the last node, that many
// intervals on from the first.
struct GridAxis {
  double first = 0, last = 0;
  int nodes = 1;
};
GridAxis LayOutGridAxis(double requestedMin, double requestedMax, double interval, int decimals);

// What a one-dimensional grid (one row) keeps as its Y values: kriging and cokriging take
// those of X (first node, last node and interval, so their samples and nodes lie on the line
// Y = first X node), distance weighting and simulation the range 0 to 0 by 1 (every Y is 0).
enum class LineY { CopyX, ZeroByOne };

// Lays out the grid of a run in `k` from its requested range and intervals: gridXMin,
// gridXMax, nx (decimals of fmtX) and, for a two-dimensional grid, gridYMin, gridYMax, ny
// (decimals of fmtY); a one-dimensional grid gets one row and the Y values `lineY` says.
void LayOutRunGrid(InterpolationSettings& k, const Preferences& p, LineY lineY = LineY::ZeroByOne);

// Whether a grid of nx x ny nodes is within kMaxGridNodes.
bool GridSizeAllowed(long long nx, long long ny);
// The refusal of a grid beyond kMaxGridNodes.
std::string GridTooLargeText(long long nx, long long ny);
// False, after the refusal ("Zequira Calculation Alert") and with cancelFlag set, when the
// grid is too large.
bool CheckGridSize(long long nx, long long ny);

// Default node counts of a grid over data ranges xr and yr: 188 nodes along the two sides
// together, split in proportion to the ranges, at least 2 a side (101 in X when both ranges
// are 0); 101 for a one-dimensional grid (ny is then left 0).
struct NodeCounts {
  int nx = 0, ny = 0;
};
NodeCounts OptimizedNodeCounts(double xr, double yr, bool twoD);

// The interval of `count` nodes over `range`, rounded to decimals + 2 places; one that would
// round to 0 at `zeroTestDecimals` places (decimals + 2 when not given) keeps three
// significant digits instead (4.3E-05), so a positive range never gives a zero interval. A
// count of 1 or less gives the whole range.
double FitGridInterval(double range, int count, int decimals, std::optional<int> zeroTestDecimals = std::nullopt);

}  // namespace zq
