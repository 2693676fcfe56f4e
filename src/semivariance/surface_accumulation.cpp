// Semivariance surface accumulation: one data row's pairs into the map cells.
#include "semivariance/surface_accumulation.h"

#include <cmath>

#include "core/number_format.h"
#include "core/records.h"

namespace zq {

void SEMANISOMAPBYROW(long i, const PairData& data, int n, double cellSize, int32_t* count, double* sum) {
  if (n < 0 || !(cellSize > 0) || i < 0 || i >= data.n) return;
  const double* x = data.x;
  const double* y = data.y;
  const double* z = data.z;
  const double* w = data.cross ? data.z2 : nullptr;
  const double zi = z[i];
  if (w && zi == missingMarker) return;
  const double xi = x[i], yi = y[i], wi = w ? w[i] : 0.0;
  const long side = 2L * n + 1;
  // Cell index of the separation b - a along one axis: (b - a) / cellSize rounded half away
  // from zero (an edge goes to the cell farther from the origin), so that cell(-q) = -cell(q).
  // False when outside -n..n, tested on q itself so that a huge or NaN separation never
  // reaches the conversion. The edges lie half way between two centres, (m + 0.5) cellSize,
  // where decimal arithmetic places them: a separation within the binary error of an edge
  // (as in LagEdgeBand) is taken by DecimalDifference of the coordinates, so that samples
  // 0.15 apart are on the edge of cells 0.1 wide (0.15 / 0.1 is 1.4999999999999998 in
  // binary) and go to cell 2.
  const double inverse = 1 / cellSize;
  auto cell = [n, cellSize, inverse](double a, double b, int& c) {
    const double q = (b - a) / cellSize;
    if (!(std::fabs(q) < n + 1)) return false;
    const double r = std::round(q), off = std::fabs(q - r);
    // The band is far below 0.01 cells wherever 15 digits of the coordinates tell cells apart.
    if (off > 0.49 && off >= 0.5 - 1e-12 * std::fabs(q) - 1e-15 * (std::fabs(a) + std::fabs(b)) * inverse) {
      const double e = std::round(std::fabs(q) - 0.5);  // the edge lies e + 0.5 cells out
      const double d = DecimalDifference(b, a);
      const double k = std::fabs(d) >= DecimalEdge(0, e + 0.5, cellSize) ? e + 1 : e;
      c = static_cast<int>(d < 0 ? -k : k);
    } else {
      c = static_cast<int>(r);
    }
    return c >= -n && c <= n;
  };
  for (long j = i + 1; j < data.n; ++j) {
    const double zj = z[j];
    if (w && zj == missingMarker) continue;
    int ci, cj;
    // Divided, not multiplied by the inverse, so that a separation on an edge (150 / 100)
    // is exactly half way and rounds by the edge rule.
    if (!cell(xi, x[j], ci) || !cell(yi, y[j], cj)) continue;
    const double d = zj - zi;
    const double term = w ? d * (w[j] - wi) : d * d;
    const long a = (ci + n) + (cj + n) * side;
    const long b = (n - ci) + (n - cj) * side;
    ++count[a];
    sum[a] += term;
    ++count[b];
    sum[b] += term;
  }
}

}  // namespace zq
