// What one pair of samples adds to its lag class: the class and direction membership rule,
// the head and tail rule and the per-pair terms. The one place these are defined; the pair
// accumulation and the variance cloud both go through it.
//
// Terms (after the GSLIB gamv definitions, Deutsch and Journel, GSLIB, 2nd ed., III.1), for
// a pair with head value z_h and tail value z_t, so that the calculation driver's formulas
// give GSLIB's statistics:
//   column 1   (z_h - z_t)^2                 driver halves the mean: the semivariance
//   column 3   0.5 |z_h - z_t|               S3 / n: the semi-madogram
//   column 4   0.5 |z_h - z_t|^0.5           S4 / n: the semi-rodogram
//   column 5   z_h - z_t                     S5 / n: the drift, head minus tail
//   column 7   z_h z_t                       less the head and tail means: the covariance
//   column 9   (2 (z_h - z_t) / (z_h + z_t))^2, 0 when z_h + z_t = 0
//                                            S9 / (2 n): the pairwise relative variogram
//   column 10  (z_h - m)(z_t - m), m the mean of the variable's transformed data
//                                            N S10 / (n SS): Moran's I, distance-band weights
//   columns 12 to 15: sum and sum of squares of the head values, then of the tail values.
// Columns 2, 6, 8 and 11 are derived by the driver and accumulate nothing.
// Columns 12 to 15 are accumulated as the sums z_h + z_t and z_h^2 + z_t^2, which do not
// depend on which sample is the head, and the differences z_h - z_t and z_h^2 - z_t^2, which
// only change sign with it (PairSums gives the four columns back): a pair then adds the same
// terms to every series it belongs to but for the sign of two of them.
//
// The cross variable X (Z with Z2 at the co-located samples): head values are Z and tail
// values Z2, so that columns 7 and 12 to 15 give gamv's cross covariance and correlogram:
//   column 1   (Z_h - Z_t)(Z2_h - Z2_t)
//   column 7   Z_h Z2_t;  columns 12, 13: Z_h, Z_h^2;  columns 14, 15: Z2_t, Z2_t^2
//   column 9   (2 (Z_h - Z_t) / (Z_h + Z_t)) (2 (Z2_h - Z2_t) / (Z2_h + Z2_t)), 0 when a sum is 0
//   columns 3, 4, 5 and 10 have no cross meaning and stay 0 (the difference slot holds
//   Z_h - Z2_t there, read only for columns 12 and 14).
//   A sample whose Z is missing (-999) takes part in no pair.
//
// Head and tail of a pair of samples i < j (the variance cloud's rule; the coordinates as
// they are, not turned by the principal axis):
//   isotropic            the sample with the smaller x + y; equal sums: j
//   directions 0, 45     the sample with the smaller y; equal y: j
//   directions 90, 135   the sample with the smaller x; equal x: i
//   X, directions        i, always (the isotropic X series follows the x + y rule)
//
// Class of a pair at separation h = sqrt(dx^2 + dy^2):
//   uniform classes      k = floor(h / lagInterval + offset) + 1, counted while k <= nClasses
//   user-defined         k with bound(k - 1) < h <= bound(k), bound(0) = 0; h = 0 in no class
// The separation and the edges are those of decimal arithmetic (DecimalSeparation of the
// coordinates; the uniform edges (k - offset) lagInterval by DecimalEdge, the user's bounds
// as typed): samples 0.1 and 0.4 apart with classes 0.3 wide are 0.30000000000000004 apart in
// binary, 0.3 by the coordinates as the data hold them, so their pair goes to class 2. The
// binary separation decides wherever it lies clear of every edge; only a pair within the
// binary error of an edge (LagEdgeBand) is classed again by the decimal rule.
// Direction: a pair is in the cone of azimuth a (degrees from north, clockwise, the
// principal axis plus 0, 45, 90 or 135) when |sin(a) dx + cos(a) dy| >= cos(tolerance) h,
// the line through the two samples lying within the tolerance of the axis in either sense.
// A pair lying on the cone's edge is in the cone (a relative rounding allowance of 1e-12
// keeps an edge pair in whatever the last bit of the trigonometry).
// Separation 0 (coincident samples, which the data-array build normally resolves): such a
// pair has no direction and is in no directional cone; with uniform classes it belongs to
// class 1 of the isotropic series (the class formula gives 1), with user-defined classes to
// no class.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace zq {

// Layout of the per-class work sums: kSlots doubles per class, in this order (three groups
// of four, as the accumulation adds them).
enum PairSlot : int {
  kSlotCount = 0,       // number of pairs
  kSlotDistance,        // sum of separations
  kSlotSquaredDiff,     // column 1
  kSlotMadogram,        // column 3
  kSlotRodogram,        // column 4
  kSlotProduct,         // column 7
  kSlotPairwise,        // column 9
  kSlotMoran,           // column 10
  kSlotPairSum,         // z_h + z_t
  kSlotPairSquares,     // z_h^2 + z_t^2
  kSlotDifference,      // z_h - z_t: column 5 of one variable
  kSlotSquaresDiff,     // z_h^2 - z_t^2
  kSlotsUsed
};
inline constexpr int kSlots = 12;

// Columns 12 to 15 of one class from its work sums.
struct HeadTailSums {
  double headSum, headSquares, tailSum, tailSquares;
};
inline HeadTailSums PairSums(const double* c) {
  return {0.5 * (c[kSlotPairSum] + c[kSlotDifference]), 0.5 * (c[kSlotPairSquares] + c[kSlotSquaresDiff]),
          0.5 * (c[kSlotPairSum] - c[kSlotDifference]), 0.5 * (c[kSlotPairSquares] - c[kSlotSquaresDiff])};
}

// Pi as the program has always written it, for the direction angles.
inline constexpr double kPi = 3.14159265358979;

struct LagClassRule {
  bool uniform = true;
  double lagInterval = 1;  // uniform classes
  double offset = 0;       // uniform classes: 0 or 0.5 of an interval
  // Number of classes that receive pairs (uniform: nClasses; user-defined: nActiveClasses).
  int nClasses = 0;
  const double* upperBounds = nullptr;  // user-defined: nClasses ascending bounds
};

// Half-width, in the units of h, of the band about an edge within which the binary
// separation h of two samples may lie on the other side of the edge than the decimal one:
// the coordinates' own binary error (a unit of the 53rd bit of each, taken tenfold), and the
// rounding of the decimal separation and of the edge to 15 digits (a unit of the 15th digit
// of h, taken a hundredfold). coordinateSum is |xi| + |yi| + |xj| + |yj|.
inline double LagEdgeBand(double h, double coordinateSum) { return 1e-12 * h + 1e-15 * coordinateSum; }

// First of the n ascending bounds b that is >= h, n when none is (branch-light binary search).
inline int FirstBoundAtOrAbove(const double* b, int n, double h) {
  int lo = 0;
  while (n > 0) {
    const int half = n / 2;
    const bool right = b[lo + half] < h;
    lo = right ? lo + half + 1 : lo;
    n = right ? n - half - 1 : half;
  }
  return lo;
}

// The decimal rule for a pair whose binary separation lies within LagEdgeBand of an edge:
// uniform classes, the edge between 0-based classes edge - 1 and edge; user-defined classes,
// the class of the decimal separation.
int DecimalUniformLagClass(const LagClassRule& rule, int edge, double xi, double yi, double xj, double yj);
int DecimalDefinedLagClass(const LagClassRule& rule, double xi, double yi, double xj, double yj);

// 0-based class of the pair of samples (xi, yi) and (xj, yj) at binary separation h, or -1
// when it belongs to no class, for a rule known to be uniform (kUniform) or user-defined.
template <bool kUniform>
inline int LagClassOfRule(const LagClassRule& rule, double h, double xi, double yi, double xj, double yj) {
  const double band = LagEdgeBand(h, std::fabs(xi) + std::fabs(yi) + std::fabs(xj) + std::fabs(yj));
  if constexpr (kUniform) {
    const double q = h / rule.lagInterval + rule.offset;
    if (!(q >= 0 && q < static_cast<double>(rule.nClasses) + 1)) return -1;  // also NaN
    // The nearest edge above the first class: the decimal rule when h lies in its band.
    const double edge = std::floor(q + 0.5);
    if (edge >= 1 && std::fabs(q - edge) * rule.lagInterval <= band)
      return DecimalUniformLagClass(rule, static_cast<int>(edge), xi, yi, xj, yj);
    return q < static_cast<double>(rule.nClasses) ? static_cast<int>(q) : -1;  // the floor, q being >= 0
  } else {
    if (!(h > 0)) return -1;
    const double* b = rule.upperBounds;
    const int k = FirstBoundAtOrAbove(b, rule.nClasses, h);
    if ((k < rule.nClasses && b[k] - h <= band) || (k > 0 && h - b[k - 1] <= band))
      return DecimalDefinedLagClass(rule, xi, yi, xj, yj);
    return k < rule.nClasses ? k : -1;
  }
}

inline int LagClassOf(const LagClassRule& rule, double h, double xi, double yi, double xj, double yj) {
  return rule.uniform ? LagClassOfRule<true>(rule, h, xi, yi, xj, yj)
                      : LagClassOfRule<false>(rule, h, xi, yi, xj, yj);
}

// Four doubles: four slots of a class, a value for each of the four cones, or a value for
// each of four pairs.
typedef double TermVec __attribute__((vector_size(32), aligned(8)));
typedef long long TermMask __attribute__((vector_size(32)));

struct DirectionCones {
  bool active = false;  // two-dimensional data
  std::array<double, 4> sinA{}, cosA{};
  double cosTolerance = 1;  // with the rounding allowance already taken off
  double cosTolerance2 = 1;  // its square, 0 when the cosine is not positive
  TermVec sinV{}, cosV{};     // sinA and cosA as vectors

  // Cones about principalAxis + 0, 45, 90, 135 degrees with the given half-angle.
  static DirectionCones Make(double principalAxis, double axisTolerance, bool twoD) {
    DirectionCones c;
    c.active = twoD;
    for (int d = 0; d < 4; ++d) {
      const double a = (principalAxis + 45.0 * d) * kPi / 180;
      c.sinA[d] = std::sin(a);
      c.cosA[d] = std::cos(a);
    }
    c.cosTolerance = std::cos(axisTolerance * 2 * kPi / 360) - 1e-12;
    c.cosTolerance2 = c.cosTolerance > 0 ? c.cosTolerance * c.cosTolerance : 0.0;
    c.sinV = TermVec{c.sinA[0], c.sinA[1], c.sinA[2], c.sinA[3]};
    c.cosV = TermVec{c.cosA[0], c.cosA[1], c.cosA[2], c.cosA[3]};
    return c;
  }
};

// Bit d set: the pair (dx, dy) at separation h lies in cone d (0, 45, 90, 135). The test
// |p| >= cos(t) h is taken on squares, p^2 >= cos(t)^2 h^2 (every pair is in every cone when
// the tolerance reaches 90 degrees), which keeps the square root off its path.
inline unsigned DirectionMask(const DirectionCones& c, double dx, double dy, double h2) {
  const TermVec p = c.sinV * dx + c.cosV * dy;
  const TermMask in = p * p >= c.cosTolerance2 * h2;
  const unsigned m = static_cast<unsigned>((in[0] & 1) | (in[1] & 2) | (in[2] & 4) | (in[3] & 8));
  return h2 > 0 && c.active ? m : 0u;
}

struct PairMembership {
  int lagClass = -1;        // 0-based; -1: no class
  unsigned directions = 0;  // bit d: cone d
};

// The one class and direction test of the pair of samples (xi, yi) and (xj, yj).
inline PairMembership ClassifyPair(const LagClassRule& rule, const DirectionCones& cones,
                                   double xi, double yi, double xj, double yj) {
  const double dx = xi - xj, dy = yi - yj;
  const double h2 = dx * dx + dy * dy;
  PairMembership m;
  m.lagClass = LagClassOf(rule, std::sqrt(h2), xi, yi, xj, yj);
  if (m.lagClass >= 0) m.directions = DirectionMask(cones, dx, dy, h2);
  return m;
}

// Head rule of a series: 0 isotropic (x + y), 1 directions 0 and 45 (y), 2 directions 90 and
// 135 (x), 3 always the first sample (cross variable, directions).
enum HeadRule : int { kHeadSumXY = 0, kHeadSmallerY = 1, kHeadSmallerX = 2, kHeadFirst = 3 };

inline HeadRule HeadRuleOf(int series, bool cross) {
  if (series == 0) return kHeadSumXY;
  if (cross) return kHeadFirst;
  return series <= 2 ? kHeadSmallerY : kHeadSmallerX;
}

// Whether sample i (the earlier one) is the head of the pair (i, j).
inline bool FirstIsHead(HeadRule rule, double xi, double yi, double xj, double yj) {
  switch (rule) {
    case kHeadSumXY: return xi + yi < xj + yj;
    case kHeadSmallerY: return yi < yj;
    case kHeadSmallerX: return xi <= xj;
    default: return true;
  }
}

}  // namespace zq
