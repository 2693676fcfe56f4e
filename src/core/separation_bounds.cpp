// Smallest and largest separation between records in O(n log n).
//
// Both bounds must equal what an all-pairs pass gives, bit for bit, so every candidate
// pair is measured with the same expression (x[i] - x[j])^2 + (y[i] - y[j])^2 and the
// pruning tests keep a small relative margin: a pair whose rounded separation could tie
// the best so far is always measured rather than skipped.
// Separations are compared bit for bit: no fused multiply-add may change a rounding.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("-ffp-contract=off")
#endif
#include "core/separation_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace zq {
namespace {

struct Pt {
  double x, y;
};

inline double Sq(const Pt& a, const Pt& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A bound a little above `best`, so that rounding never prunes a pair that ties it.
inline double Slack(double best) { return best * (1 + 1e-9) + 1e-300; }

struct ClosestPair {
  std::vector<Pt> buf;
  double best = std::numeric_limits<double>::infinity();

  // a[lo, hi) is sorted by x on entry and by y on return.
  void Run(Pt* a, std::size_t lo, std::size_t hi) {
    const std::size_t n = hi - lo;
    if (n <= 3) {
      for (std::size_t i = lo; i < hi; ++i)
        for (std::size_t j = i + 1; j < hi; ++j) best = std::min(best, Sq(a[i], a[j]));
      std::sort(a + lo, a + hi, [](const Pt& p, const Pt& q) { return p.y < q.y; });
      return;
    }
    const std::size_t mid = lo + n / 2;
    const double midx = a[mid].x;
    Run(a, lo, mid);
    if (best == 0) return;
    Run(a, mid, hi);
    if (best == 0) return;
    std::merge(a + lo, a + mid, a + mid, a + hi, buf.begin(),
               [](const Pt& p, const Pt& q) { return p.y < q.y; });
    std::copy(buf.begin(), buf.begin() + n, a + lo);
    // Points near the dividing line, in y order.
    std::size_t k = 0;
    double limit = Slack(best);
    for (std::size_t i = lo; i < hi; ++i) {
      const double dx = a[i].x - midx;
      if (dx * dx <= limit) buf[k++] = a[i];
    }
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        const double dy = buf[j].y - buf[i].y;
        if (dy * dy > limit) break;
        const double d = Sq(buf[i], buf[j]);
        if (d < best) {
          best = d;
          if (best == 0) return;
          limit = Slack(best);
        }
      }
    }
  }
};

inline double Cross(const Pt& o, const Pt& a, const Pt& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain over points sorted by (x, y) without repeats; counter-clockwise.
// A point is dropped when it lies inside by more than `tol` (tol 0: the strict hull).
std::vector<Pt> Hull(const std::vector<Pt>& p, double tol) {
  const std::size_t n = p.size();
  if (n < 3) return p;
  std::vector<Pt> h(2 * n);
  std::size_t k = 0;
  auto drop = [tol](double c) { return tol == 0 ? c <= 0 : c < -tol; };
  for (std::size_t i = 0; i < n; ++i) {
    while (k >= 2 && drop(Cross(h[k - 2], h[k - 1], p[i]))) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = n - 1, t = k + 1; i-- > 0;) {
    while (k >= t && drop(Cross(h[k - 2], h[k - 1], p[i]))) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// Akl and Toussaint (1978): points well inside the polygon of the extreme points in eight
// directions cannot be on the hull, nor tie the farthest pair; dropping them first leaves
// few points for the hull.
std::vector<Pt> HullCandidates(const std::vector<Pt>& pts) {
  // Extremes by direction, counter-clockwise: min x, min x+y, min y, max x-y, max x,
  // max x+y, max y, min x-y.
  std::array<Pt, 8> e;
  e.fill(pts.front());
  for (const Pt& p : pts) {
    if (p.x < e[0].x) e[0] = p;
    if (p.x + p.y < e[1].x + e[1].y) e[1] = p;
    if (p.y < e[2].y) e[2] = p;
    if (p.x - p.y > e[3].x - e[3].y) e[3] = p;
    if (p.x > e[4].x) e[4] = p;
    if (p.x + p.y > e[5].x + e[5].y) e[5] = p;
    if (p.y > e[6].y) e[6] = p;
    if (p.x - p.y < e[7].x - e[7].y) e[7] = p;
  }
  std::vector<Pt> poly;
  for (const Pt& p : e)
    if (poly.empty() || p.x != poly.back().x || p.y != poly.back().y) poly.push_back(p);
  while (poly.size() > 1 && poly.front().x == poly.back().x && poly.front().y == poly.back().y)
    poly.pop_back();
  if (poly.size() < 3) return pts;
  const double extent = std::max(e[4].x - e[0].x, e[6].y - e[2].y);
  const double margin = 1e-6 * extent * extent;
  std::vector<Pt> out;
  const std::size_t k = poly.size();
  for (const Pt& p : pts) {
    bool inside = true;
    for (std::size_t i = 0; i < k && inside; ++i)
      inside = Cross(poly[i], poly[(i + 1) % k], p) > margin;
    if (!inside) out.push_back(p);
  }
  return out;
}

double FarthestOnHull(const std::vector<Pt>& all) {
  const std::vector<Pt> pts = HullCandidates(all);
  const std::vector<Pt> strict = Hull(pts, 0);
  const std::size_t h = strict.size();
  if (h <= 1) return 0;
  if (h == 2) return Sq(strict[0], strict[1]);  // collinear: the two ends are farthest
  // Near-collinear points on the boundary could tie the farthest pair after rounding; with
  // a small hull, measure every pair of the tolerant hull.
  double minX = pts.front().x, maxX = pts.back().x, minY = pts[0].y, maxY = pts[0].y;
  for (const Pt& q : strict) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  const double extent = std::max(maxX - minX, maxY - minY);
  const std::vector<Pt> loose = Hull(pts, 1e-10 * extent * extent);
  double best = 0;
  if (loose.size() <= 3000) {
    for (std::size_t i = 0; i < loose.size(); ++i)
      for (std::size_t j = i + 1; j < loose.size(); ++j) best = std::max(best, Sq(loose[i], loose[j]));
    return best;
  }
  // Rotating calipers (Shamos 1978) over the strict hull, measuring the neighbours of each
  // antipodal vertex too.
  std::size_t j = 1;
  for (std::size_t i = 0; i < h; ++i) {
    const std::size_t ni = (i + 1) % h;
    std::size_t steps = 0;
    while (steps++ < h && std::abs(Cross(strict[i], strict[ni], strict[(j + 1) % h])) >
                              std::abs(Cross(strict[i], strict[ni], strict[j])))
      j = (j + 1) % h;
    for (std::size_t d : {h - 1, std::size_t{0}, std::size_t{1}}) {
      const Pt& q = strict[(j + d) % h];
      best = std::max({best, Sq(strict[i], q), Sq(strict[ni], q)});
    }
  }
  return best;
}

}  // namespace

SeparationResult SeparationBounds(const double* x, const double* y, std::size_t n,
                                  const std::function<bool(double)>& keepGoing) {
  SeparationResult r;
  if (n < 2) return r;
  auto going = [&](double f) {
    if (keepGoing && !keepGoing(f)) r.cancelled = true;
    return !r.cancelled;
  };
  std::vector<Pt> pts(n);
  for (std::size_t i = 0; i < n; ++i) pts[i] = {x[i], y ? y[i] : 0.0};
  std::sort(pts.begin(), pts.end(),
            [](const Pt& p, const Pt& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  // Repeated points: the smallest separation is 0; the hull needs each point once.
  const auto last = std::unique(pts.begin(), pts.end(), [](const Pt& p, const Pt& q) {
    return p.x == q.x && p.y == q.y;
  });
  r.duplicates = last != pts.end();
  pts.erase(last, pts.end());
  const std::size_t distinct = pts.size();
  if (!going(0.3)) return r;
  if (!r.duplicates) {
    std::vector<Pt> work = pts;
    ClosestPair cp;
    cp.buf.resize(distinct);
    cp.Run(work.data(), 0, distinct);
    r.minSquared = cp.best;
  }
  if (!going(0.7)) return r;
  r.maxSquared = distinct > 1 ? FarthestOnHull(pts) : 0;
  going(1.0);
  return r;
}

void SEMDISTBYROW(long i, const double* x, const double* y, long n, double& dmin, double& dmax) {
  const double xi = x[i - 1], yi = y[i - 1];
  for (long j = i; j < n; ++j) {
    const double dx = xi - x[j], dy = yi - y[j];
    const double d = dx * dx + dy * dy;
    if (d < dmin) dmin = d;
    if (d > dmax) dmax = d;
  }
}

}  // namespace zq
