// The decimal class rule of a pair that lies on or next to a lag class edge.
#include "semivariance/pair_terms.h"

#include "core/number_format.h"

namespace zq {

int DecimalUniformLagClass(const LagClassRule& rule, int edge, double xi, double yi, double xj, double yj) {
  const double h = DecimalSeparation(xi, yi, xj, yj);
  const int k = h >= DecimalEdge(0, edge - rule.offset, rule.lagInterval) ? edge : edge - 1;
  return k < rule.nClasses ? k : -1;
}

int DecimalDefinedLagClass(const LagClassRule& rule, double xi, double yi, double xj, double yj) {
  const double h = DecimalSeparation(xi, yi, xj, yj);
  if (!(h > 0)) return -1;
  const int k = FirstBoundAtOrAbove(rule.upperBounds, rule.nClasses, h);
  return k < rule.nClasses ? k : -1;
}

}  // namespace zq
