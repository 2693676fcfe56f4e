// Data sets of decimal values that fall on class edges, and the classes they belong to worked
// out in whole numbers. Every value is m x 10^p for a whole m, held as the double nearest its
// decimal text (as the text import reads "1.1"); every edge of the classes below is a whole or
// half multiple of 10^p, so a value's class follows from comparisons of whole numbers, with
// no floating point between the data set and the expected counts.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace zq::test {

struct DecimalSet {
  const char* name;
  int exponent;               // the values are m x 10^exponent
  std::vector<long long> m;   // ascending
};

// m from first to last by 1.
inline std::vector<long long> Run(long long first, long long last) {
  std::vector<long long> r;
  for (long long v = first; v <= last; ++v) r.push_back(v);
  return r;
}

// The double nearest the decimal m x 10^p.
inline double DecimalValue(long long m, int p) {
  return std::strtod((std::to_string(m) + "e" + std::to_string(p)).c_str(), nullptr);
}

inline std::vector<double> Values(const DecimalSet& s) {
  std::vector<double> v;
  for (long long m : s.m) v.push_back(DecimalValue(m, s.exponent));
  return v;
}

// 0.2, 0.3, ..., 4.0 (39 values, as R's seq(0.2, 4, by = 0.1) writes them); the same below 0,
// across 0, far from 0, and scaled by 10^-3 and 10^3; and 0.7 to 1.9, whose edges below 1 and
// steps below 1 add up to edges above 1 (0.7 + 0.6 is 1.2999999999999998 in binary).
inline const std::vector<DecimalSet>& DecimalSets() {
  static const std::vector<DecimalSet> sets = {
      {"0.2 to 4.0", -1, Run(2, 40)},
      {"-4.0 to -0.2", -1, Run(-40, -2)},
      {"-1.9 to 1.9", -1, Run(-19, 19)},
      {"1000.2 to 1004.0", -1, Run(10002, 10040)},
      {"0.7 to 1.9", -1, Run(7, 19)},
      {"0.0002 to 0.004", -4, Run(2, 40)},
      {"200 to 4000", 2, Run(2, 40)},
  };
  return sets;
}

// Sample positions for the pair classes (lag classes, variance cloud, variogram map): the
// data sets above on a line (one-dimensional data), and square grids of points 3 units apart
// (two-dimensional, whose separations 15 = 3 x 5 and the like lie on the edges of classes 5
// and 3 units wide), near 0 and far from it, below 0, and scaled. Positions are whole
// multiples of 10^exponent; widths lists the class widths and map cell sizes to try, reach the
// active lag and maximum distance, all in the same units.
struct PairLayout {
  std::string name;
  int exponent;
  std::vector<long long> x, y;
  bool twoD;
  std::vector<long long> widths;
  long long reach;
};

inline std::vector<PairLayout> PairLayouts() {
  std::vector<PairLayout> layouts;
  for (const DecimalSet& s : DecimalSets())
    layouts.push_back({std::string(s.name) + " on a line", s.exponent, s.m, std::vector<long long>(s.m.size(), 0),
                       false, {1, 2, 3, 7}, s.m.back() - s.m.front()});
  struct Grid {
    const char* name;
    int exponent;
    long long x0, y0, step;
  };
  for (const Grid& g : {Grid{"grid 0.3 apart from (100, 200)", -1, 1000, 2000, 3},
                        Grid{"grid 0.3 apart below 0", -1, -1000, -2000, -3},
                        Grid{"grid 0.0003 apart", -4, 1000, 2000, 3}, Grid{"grid 300 apart", 2, 1000, 2000, 3}}) {
    PairLayout l{g.name, g.exponent, {}, {}, true, {3, 5, 6}, 20};
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b) {
        l.x.push_back(g.x0 + g.step * a);
        l.y.push_back(g.y0 + g.step * b);
      }
    layouts.push_back(l);
  }
  return layouts;
}

inline std::vector<double> Positions(const std::vector<long long>& m, int exponent) {
  std::vector<double> v;
  for (long long q : m) v.push_back(DecimalValue(q, exponent));
  return v;
}

// Every pair's squared separation (i < j, in loop order), in units of 10^exponent squared.
inline std::vector<long long> SquaredSeparations(const PairLayout& l) {
  std::vector<long long> d2;
  for (std::size_t i = 0; i < l.x.size(); ++i)
    for (std::size_t j = i + 1; j < l.x.size(); ++j) {
      const long long dx = l.x[j] - l.x[i], dy = l.y[j] - l.y[i];
      d2.push_back(dx * dx + dy * dy);
    }
  return d2;
}

// Histogram classes: n classes centred on lo, ..., hi (whole multiples), upper edge of class
// i (0-based) lo + (2i + 1)(hi - lo) / (2 (n - 1)); a value on an edge belongs to the class
// below it. Returns the counts; values beyond either end are not counted.
inline std::vector<double> HistogramCounts(const std::vector<long long>& m, long long lo, long long hi, int n) {
  std::vector<double> counts(n, 0.0);
  const long long extent = hi - lo, twice = 2LL * (n - 1);
  for (long long v : m) {
    if (twice * (v - lo) < -extent) continue;  // below the lower edge of class 1
    for (int i = 0; i < n; ++i)
      if (twice * (v - lo) <= (2LL * i + 1) * extent) {
        counts[i] += 1;
        break;
      }
  }
  return counts;
}

// Equal-interval posting classes 1..L from lo to hi: break k at lo + k (hi - lo) / L, a value
// on a break in that break's class.
inline int PostingClass(long long v, long long lo, long long hi, int L) {
  for (int k = 1; k < L; ++k)
    if (L * (v - lo) <= k * (hi - lo)) return k;
  return L;
}

// 0-based uniform lag class of a separation whose square is d2 (in units of 10^p squared)
// with classes w wide (in units of 10^p) and the lag offset 0 or one half: the largest c with
// (c - offset) w <= sqrt(d2), compared as (2c - 2 offset)^2 w^2 <= 4 d2.
inline long long UniformLagClass(long long d2, long long w, bool halfOffset) {
  const long long off2 = halfOffset ? 1 : 0;
  long long c = 0;
  while ((2 * (c + 1) - off2) * (2 * (c + 1) - off2) * w * w <= 4 * d2) ++c;
  return c;
}

// 0-based user-defined lag class of a separation whose square is d2: the first bound b (in
// units of 10^p) with sqrt(d2) <= b; -1 for a separation of 0 or beyond the last bound.
inline int DefinedLagClass(long long d2, const std::vector<long long>& bounds) {
  if (d2 == 0) return -1;
  for (std::size_t k = 0; k < bounds.size(); ++k)
    if (d2 <= bounds[k] * bounds[k]) return static_cast<int>(k);
  return -1;
}

// Variogram map cell of a separation d along one axis with cells c wide (both in units of
// 10^p): d / c rounded half away from 0.
inline long long MapCell(long long d, long long c) {
  const long long a = d < 0 ? -d : d;
  const long long k = (2 * a + c) / (2 * c);
  return d < 0 ? -k : k;
}

}  // namespace zq::test
