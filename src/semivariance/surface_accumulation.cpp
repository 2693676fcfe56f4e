// Semivariance surface accumulation: one data row's pairs into the map cells.
#include "semivariance/surface_accumulation.h"

#include <cmath>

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
  // Cell index of a separation in cell units: rounded half away from zero (an edge goes to
  // the cell farther from the origin), so that cell(-q) = -cell(q). False when outside
  // -n..n, tested on q itself so that a huge or NaN separation never reaches the conversion.
  auto cell = [n](double q, int& c) {
    if (!(std::fabs(q) < n + 1)) return false;
    c = static_cast<int>(std::round(q));
    return c >= -n && c <= n;
  };
  for (long j = i + 1; j < data.n; ++j) {
    const double zj = z[j];
    if (w && zj == missingMarker) continue;
    int ci, cj;
    // Divided, not multiplied by the inverse, so that a separation on an edge (150 / 100)
    // is exactly half way and rounds by the edge rule.
    if (!cell((x[j] - xi) / cellSize, ci) || !cell((y[j] - yi) / cellSize, cj)) continue;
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
