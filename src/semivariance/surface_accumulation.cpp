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
  const double inverse = 1.0 / cellSize;
  const long side = 2L * n + 1;
  // Index of the cell of a scaled separation q = d / cellSize + 0.5, or false when outside
  // -n..n (tested on q itself, so a huge or NaN separation never reaches the conversion).
  auto cell = [n](double q, int& c) {
    if (!(q >= -n && q < n + 1)) return false;
    c = static_cast<int>(std::floor(q));
    return true;
  };
  for (long j = i + 1; j < data.n; ++j) {
    const double zj = z[j];
    if (w && zj == missingMarker) continue;
    const double dx = (x[j] - xi) * inverse, dy = (y[j] - yi) * inverse;
    const double d = zj - zi;
    const double term = w ? d * (w[j] - wi) : d * d;
    // The pair at (dx, dy) and at (-dx, -dy), each by the same rule (on a cell edge the two
    // cells are not mirror images, as in gstat).
    int ci, cj;
    if (cell(dx + 0.5, ci) && cell(dy + 0.5, cj)) {
      const long a = (ci + n) + (cj + n) * side;
      ++count[a];
      sum[a] += term;
    }
    if (cell(0.5 - dx, ci) && cell(0.5 - dy, cj)) {
      const long b = (ci + n) + (cj + n) * side;
      ++count[b];
      sum[b] += term;
    }
  }
}

}  // namespace zq
