// Smallest and largest separation between the records of a variable.
#pragma once

#include <cstddef>
#include <functional>

namespace zq {

struct SeparationResult {
  // Squared separations, each exactly the value an all-pairs pass over
  // (x[i] - x[j])^2 + (y[i] - y[j])^2 gives.
  double minSquared = 0;
  double maxSquared = 0;
  // Two records share X and Y exactly; minSquared is then 0.
  bool duplicates = false;
  bool cancelled = false;
};

// The closest pair by divide and conquer (Shamos and Hoey, 1975) and the farthest pair over
// the convex hull (Andrew's monotone chain), O(n log n). y may be null (one-dimensional
// data: every Y is 0). `keepGoing` is asked between stages with the fraction done; false
// cancels. Fewer than two records give 0 and 0.
SeparationResult SeparationBounds(const double* x, const double* y, std::size_t n,
                                  const std::function<bool(double)>& keepGoing = {});

// The semivariance library's row step: for every record j after record i (1-based,
// j = i + 1 .. n) the squared separation lowers dmin and raises dmax. O(n) per call.
void SEMDISTBYROW(long i, const double* x, const double* y, long n, double& dmin, double& dmax);
inline double DMAX(double a, double b) { return a > b ? a : b; }
inline double DMIN(double a, double b) { return a < b ? a : b; }

}  // namespace zq
