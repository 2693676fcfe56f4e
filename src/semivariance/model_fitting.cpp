// Variogram model fitting by least squares over the lag classes (every class with pairs
// weighted 1). For a fixed range the model is linear in the nugget and the partial sill, so
// those two are solved exactly (non-negative least squares of two unknowns) and only the
// range (or the two ranges) is searched: variable projection (Golub and Pereyra, 1973).
#include "semivariance/model_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "semivariance/model_functions.h"

namespace zq {
namespace {

// Fits variogram models to lag classes and measures how well given ones fit. PointsOf turns each
// series into a list of points, and BRUTEISOF or BRUTEANISOF searches the ranges over it, with
// NonNegativeFit solving nugget and partial sill for each range tried. The results go into the
// per-type slots of a VariogramModel, at index type - 1. FitVariogramModels drives this on working
// copies: isotropic first, since the anisotropic fits take their starting ranges from it, then the
// type with the lowest residual sum is copied into bestFit. The sills and effective ranges are
// filled in by the driver, not by the search functions.
struct FitPoint {
  double h, gamma, angle;  // angle: degrees from the principal axis
};

// Reads at most nActive classes and no further than the shortest of the three arrays. Classes
// without pairs or with a value that is not finite are dropped, so the result can be empty and
// callers must test for that. With `values` null the series' own variogram is used.
std::vector<FitPoint> PointsOf(const LagClassSeries& s, int nActive, double angle,
                               const std::vector<double>* values = nullptr) {
  std::vector<FitPoint> pts;
  const std::vector<double>& v = values ? *values : s.variogram;
  const int n = std::min({nActive, static_cast<int>(s.pairCount.size()),
                          static_cast<int>(v.size()), static_cast<int>(s.averageDistance.size())});
  for (int k = 0; k < n; ++k)
    if (s.pairCount[k] >= 1 && std::isfinite(v[k]) && std::isfinite(s.averageDistance[k]))
      pts.push_back({s.averageDistance[k], v[k], angle});
  return pts;
}

// Residual sum of squares of c0 + c f, with f holding the structure at unit partial sill for the
// same points in the same order as p.
double Rss(const std::vector<FitPoint>& p, const std::vector<double>& f, double c0, double c) {
  double r = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    const double e = p[k].gamma - c0 - c * f[k];
    r += e * e;
  }
  return r;
}

// 1 - RSS / TSS about the plain mean: semivariances 1, 2, 3 have TSS 2, so an RSS of 0.5 gives
// 0.75. It is negative when the model does worse than the mean. Points all at one level have TSS 0
// and get missingMarker instead of a division by zero.
double R2Of(const std::vector<FitPoint>& p, double rss) {
  if (p.empty()) return missingMarker;
  double mean = 0;
  for (auto& q : p) mean += q.gamma;
  mean /= p.size();
  double tss = 0;
  for (auto& q : p) tss += (q.gamma - mean) * (q.gamma - mean);
  const double r2 = 1 - rss / tss;
  return tss > 0 && std::isfinite(r2) ? r2 : missingMarker;
}

// The infinite rss lets the first usable candidate win. It also stays infinite when no candidate
// gives a finite sum, so a range search passes over such a range.
struct Linear2 {
  double c0 = 0, c = 0, rss = std::numeric_limits<double>::infinity();
};

// min sum (y - c0 - c f)^2 with c0 >= 0 and c >= 0.
Linear2 NonNegativeFit(const std::vector<FitPoint>& p, const std::vector<double>& f) {
  // The sum of squares is convex, so its least value under the two bounds lies at the free
  // optimum, on one of the edges c0 = 0 or c = 0, or at the corner; all four are tried. With f =
  // 0, 0.5, 1 and y = 1, 2, 3: sf = 1.5, sff = 1.25, sy = 6, sfy = 4, det = 1.5, hence c = 2 and
  // c0 = 1 with no residual.
  const double n = static_cast<double>(p.size());
  double sf = 0, sff = 0, sy = 0, sfy = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    sf += f[k];
    sff += f[k] * f[k];
    sy += p[k].gamma;
    sfy += f[k] * p[k].gamma;
  }
  Linear2 best;
  auto consider = [&](double c0, double c) {
    // Written as negated comparisons so that NaN is refused as well as negative values.
    if (!(c0 >= 0) || !(c >= 0) || !std::isfinite(c0) || !std::isfinite(c)) return;
    const double r = Rss(p, f, c0, c);
    if (r < best.rss) best = {c0, c, r};
  };
  const double det = n * sff - sf * sf;
  // det vanishes when f is the same at every point, for instance when all distances lie beyond a
  // short range. Nugget and partial sill cannot be told apart then, and only the edge candidates
  // below are left.
  if (det > 1e-300 * std::max(1.0, n * sff)) {
    const double c = (n * sfy - sf * sy) / det;
    consider((sy - c * sf) / n, c);
  }
  if (sff > 0) consider(0, std::max(0.0, sfy / sff));
  if (n > 0) consider(std::max(0.0, sy / n), 0);
  consider(0, 0);
  return best;
}

// Structure at unit partial sill, per point, for the given ranges.
void Shapes(int type, const std::vector<FitPoint>& p, double major, double minor, bool aniso,
            std::vector<double>& f) {
  f.resize(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    const double a = aniso ? AnisotropicRange(major, minor, p[k].angle) : major;
    f[k] = ModelSemivariance(type, 0, 1, a, p[k].h);
  }
}

struct SearchSpan {
  double lo, hi;
};

SearchSpan RangeSpan(const std::vector<FitPoint>& p, double activeLag) {
  double hmin = std::numeric_limits<double>::infinity(), hmax = 0;
  for (auto& q : p)
    if (q.h > 0) {
      hmin = std::min(hmin, q.h);
      hmax = std::max(hmax, q.h);
    }
  if (!std::isfinite(hmin)) hmin = hmax = activeLag > 0 ? activeLag : 1;
  const double top = 10 * std::max(activeLag > 0 ? activeLag : 0.0, hmax);
  return {hmin / 50, std::max(top, hmin)};
}

// Minimises g over log-spaced values of [lo, hi]: a scan of `steps` points, then golden
// sections around the best few local minima of the scan. Also tries `extra` when positive.
template <typename G>
double Minimise1D(G&& g, double lo, double hi, int steps, double extra) {
  // `steps` must be at least 2, as the spacing divides by steps - 1, and g may return infinity but
  // not NaN, which would leave the sort below without a valid order.
  const double llo = std::log(lo), lhi = std::log(hi);
  std::vector<double> xs(steps), ys(steps);
  for (int i = 0; i < steps; ++i) {
    xs[i] = llo + (lhi - llo) * i / (steps - 1);
    ys[i] = g(std::exp(xs[i]));
  }
  std::vector<int> minima;
  for (int i = 0; i < steps; ++i) {
    // Ties count as minima, so a flat stretch is not lost, and the two ends of the scan qualify
    // with only one neighbour.
    const bool left = i == 0 || ys[i] <= ys[i - 1];
    const bool right = i == steps - 1 || ys[i] <= ys[i + 1];
    if (left && right) minima.push_back(i);
  }
  std::sort(minima.begin(), minima.end(), [&](int a, int b) { return ys[a] < ys[b]; });
  if (minima.size() > 4) minima.resize(4);
  double bestX = std::exp(xs[minima.empty() ? 0 : minima[0]]);
  double bestY = g(bestX);
  // This ratio satisfies phi * phi = 1 - phi, so after each cut one inner point is already in the
  // right place and only one new value of g is needed. On [0, 1] the inner points are 0.382 and
  // 0.618; keeping [0, 0.618] reuses 0.382 as d and evaluates only 0.236.
  const double phi = (std::sqrt(5.0) - 1) / 2;
  for (int m : minima) {
    double a = xs[std::max(0, m - 1)], b = xs[std::min(steps - 1, m + 1)];
    double c = b - phi * (b - a), d = a + phi * (b - a);
    double fc = g(std::exp(c)), fd = g(std::exp(d));
    for (int it = 0; it < 100 && b - a > 1e-13; ++it) {
      if (fc <= fd) {
        b = d;
        d = c;
        fd = fc;
        c = b - phi * (b - a);
        fc = g(std::exp(c));
      } else {
        a = c;
        c = d;
        fc = fd;
        d = a + phi * (b - a);
        fd = g(std::exp(d));
      }
    }
    const double x = std::exp(fc <= fd ? c : d);
    const double y = std::min(fc, fd);
    if (y < bestY) {
      bestY = y;
      bestX = x;
    }
  }
  // `extra` is tried as it stands, even outside [lo, hi], and replaces the result only when
  // strictly better.
  if (extra > 0 && std::isfinite(extra) && g(extra) < bestY) bestX = extra;
  return bestX;
}

// Nelder-Mead in two dimensions from `start`, with initial steps `step`.
template <typename G>
std::array<double, 2> NelderMead2(G&& g, std::array<double, 2> start, double step) {
  // The best corner is never overwritten by a worse one, so the result is no worse than `start`.
  // Corners where g is infinite are allowed: they rank as worst and are moved first.
  std::array<std::array<double, 2>, 3> s = {start, start, start};
  s[1][0] += step;
  s[2][1] += step;
  std::array<double, 3> v = {g(s[0]), g(s[1]), g(s[2])};
  for (int it = 0; it < 400; ++it) {
    std::array<int, 3> o = {0, 1, 2};
    std::sort(o.begin(), o.end(), [&](int a, int b) { return v[a] < v[b]; });
    const int b = o[0], m = o[1], w = o[2];
    const double size = std::max(std::fabs(s[m][0] - s[b][0]) + std::fabs(s[m][1] - s[b][1]),
                                 std::fabs(s[w][0] - s[b][0]) + std::fabs(s[w][1] - s[b][1]));
    if (size < 1e-12) break;
    const std::array<double, 2> c = {(s[b][0] + s[m][0]) / 2, (s[b][1] + s[m][1]) / 2};
    // Points on the line from the centroid of the two better corners through the worst one: t = 1
    // is the worst corner, -1 its reflection, -2 the expansion, -0.5 and 0.5 the contractions
    // outside and inside.
    auto at = [&](double t) {
      return std::array<double, 2>{c[0] + t * (s[w][0] - c[0]), c[1] + t * (s[w][1] - c[1])};
    };
    const auto r = at(-1);
    const double fr = g(r);
    if (fr < v[b]) {
      const auto e = at(-2);
      const double fe = g(e);
      if (fe < fr) {
        s[w] = e;
        v[w] = fe;
      } else {
        s[w] = r;
        v[w] = fr;
      }
    } else if (fr < v[m]) {
      s[w] = r;
      v[w] = fr;
    } else {
      const auto k = fr < v[w] ? at(-0.5) : at(0.5);
      const double fk = g(k);
      if (fk < std::min(fr, v[w])) {
        s[w] = k;
        v[w] = fk;
      } else {
        // No step along that line helped, so the other two corners are pulled halfway towards the
        // best one.
        for (int i : {m, w}) {
          s[i] = {(s[i][0] + s[b][0]) / 2, (s[i][1] + s[b][1]) / 2};
          v[i] = g(s[i]);
        }
      }
    }
  }
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (v[i] < v[best]) best = i;
  return s[best];
}

// Writes only these five fields of the slot. The minor range, sill and effective ranges still hold
// their former values until the caller sets them.
void StoreFit(VariogramModel& m, int type, const std::vector<FitPoint>& p, double c0, double c,
              double major, double rss) {
  const int k = type - 1;
  m.nugget[k] = c0;
  m.partialSill[k] = c;
  m.majorRange[k] = major;
  m.rss[k] = rss;
  m.r2[k] = R2Of(p, rss);
}

// Esc and Cancel are polled whether or not the progress window is shown: a fit started from a
// model window runs without one and must still stop on Esc.
bool Cancelled() {
  // Called before the flag is looked at, so that the poll takes place even when cancelFlag is
  // already set.
  const bool esc = Services::Progress().CancelRequested();
  return esc || State().cancelFlag;
}

}  // namespace

// The distance is the second argument here but the last one of ModelSemivariance.
double GAMMIF(int modelType, double h, double nugget, double partialSill, double range) {
  return ModelSemivariance(modelType, nugget, partialSill, range, h);
}

// Distance at which 1 - exp(-h / a), or 1 - exp(-(h / a)^2) for the Gaussian, reaches 1 - exp(-3),
// about 95 percent. A range of 10 gives 30 for the exponential and about 17.3 for the Gaussian;
// other types keep their range.
double EffectiveRange(int modelType, double range) {
  switch (modelType) {
    case kModelExponential: return 3 * range;
    case kModelGaussian: return std::sqrt(3.0) * range;
    default: return range;
  }
}

// The majorRange already in the slot is an input: the linear types keep it, the others try it as
// an extra candidate. For a type outside 1 to 10 or a series without usable points the model is
// left untouched, so the rss preset by the caller remains.
void BRUTEISOF(int modelType, VariogramModel& model, int nActiveClasses, double activeLag,
               const LagClassSeries& series) {
  if (modelType < 1 || modelType > 10) return;
  const std::vector<FitPoint> p = PointsOf(series, nActiveClasses, 0);
  if (p.empty()) return;
  const int slot = modelType - 1;
  std::vector<double> f;
  if (modelType == kModelLinear || modelType == kModelLinearSill) {
    double a = model.majorRange[slot];
    // For the linear types a longer range with a larger partial sill gives the same line, so the
    // range is fixed and not searched.
    if (!(a > 0) || !std::isfinite(a)) a = activeLag > 0 ? 2 * activeLag : 1;
    Shapes(modelType, p, a, a, false, f);
    const Linear2 fit = NonNegativeFit(p, f);
    StoreFit(model, modelType, p, fit.c0, fit.c, a, fit.rss);
    return;
  }
  const SearchSpan span = RangeSpan(p, activeLag);
  auto profile = [&](double a) {
    Shapes(modelType, p, a, a, false, f);
    return NonNegativeFit(p, f).rss;
  };
  const double start = model.majorRange[slot];
  const double a = Minimise1D(profile, span.lo, span.hi, 241, start > 0 ? start : 0);
  // The buffer f holds the shapes of the last range tried, not of the best one, and must be
  // computed again before the final fit.
  Shapes(modelType, p, a, a, false, f);
  const Linear2 fit = NonNegativeFit(p, f);
  StoreFit(model, modelType, p, fit.c0, fit.c, a, fit.rss);
}

// Pools the points of the given directions, skipping null ones, and fits one nugget and partial
// sill to all of them; the angle of each point decides its range between major and minor. Both
// ranges in the slot serve as starting values.
void BRUTEANISOF(int modelType, VariogramModel& model, int nActiveClasses, double activeLag,
                 double principalAxis, const std::array<const LagClassSeries*, 4>& directions) {
  if (modelType < 1 || modelType > 10) return;
  std::vector<FitPoint> p;
  for (int d = 0; d < 4; ++d) {
    if (!directions[d]) continue;
    auto q = PointsOf(*directions[d], nActiveClasses, kVariogramDirections[d]);
    p.insert(p.end(), q.begin(), q.end());
  }
  if (p.empty()) return;
  const int slot = modelType - 1;
  std::vector<double> f;
  const SearchSpan span = RangeSpan(p, activeLag);
  double major = model.majorRange[slot], minor = model.minorRange[slot];
  auto store = [&](double A, double B) {
    Shapes(modelType, p, A, B, true, f);
    const Linear2 fit = NonNegativeFit(p, f);
    StoreFit(model, modelType, p, fit.c0, fit.c, A, fit.rss);
    model.minorRange[slot] = B;
  };
  // The search keeps to major ranges at least as long as the minor ones (B <= A): the model
  // windows hold the ranges in that order, so a fit outside it would be changed by the first
  // edit of a range. Where the classes would rather have the minor range longer, the best
  // model of this order is the one found (at its edge, the isotropic one, A = B); a principal
  // axis turned by 90 degrees describes them better.
  if (modelType == kModelLinear || modelType == kModelLinearSill) {
    // Only C / A and C / B show in the model: keep the major range, fit the minor one.
    if (!(major > 0) || !std::isfinite(major)) major = activeLag > 0 ? activeLag : 1;
    auto profile = [&](double B) {
      Shapes(modelType, p, major, B, true, f);
      return NonNegativeFit(p, f).rss;
    };
    const double B = Minimise1D(profile, major * 1e-3, major, 241, minor > 0 && minor <= major ? minor : 0);
    // Going through log and exp can put B a rounding error above major, which would break the
    // order B <= A.
    store(major, std::min(B, major));
    return;
  }
  auto profile = [&](const std::array<double, 2>& l) {
    const double A = std::exp(l[0]), B = std::exp(l[1]);
    // The 0.1 percent margin keeps grid points on the ends of the span from being refused through
    // rounding in log and exp. Infinity for forbidden pairs acts as a wall to the grid and the
    // simplex.
    if (!(A >= span.lo * 0.999 && A <= span.hi * 1.001 && B >= span.lo * 0.999 &&
          B <= span.hi * 1.001) ||
        l[1] > l[0])
      return std::numeric_limits<double>::infinity();
    Shapes(modelType, p, A, B, true, f);
    return NonNegativeFit(p, f).rss;
  };
  // A 49 x 49 grid for the usual few dozen classes, coarser when there are very many.
  const int steps = static_cast<int>(
      std::clamp(std::sqrt(2e7 / static_cast<double>(p.size())), 9.0, 49.0));
  const double llo = std::log(span.lo), lhi = std::log(span.hi);
  std::vector<std::pair<double, std::array<double, 2>>> grid;
  // Pairs with the minor range longer cost no fit, as profile returns infinity at once: of 49 x 49
  // points 1225 are evaluated. The sort then puts the refused ones last.
  for (int i = 0; i < steps; ++i)
    for (int j = 0; j < steps; ++j) {
      std::array<double, 2> l = {llo + (lhi - llo) * i / (steps - 1),
                                 llo + (lhi - llo) * j / (steps - 1)};
      grid.push_back({profile(l), l});
    }
  std::sort(grid.begin(), grid.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::array<double, 2>> starts;
  for (size_t i = 0; i < grid.size() && starts.size() < 4; ++i) {
    // Starts must lie at least three grid steps apart, summed over both logs, so that the four do
    // not all fall into the same valley. A point one step away in both ranges, distance 2, is
    // passed over.
    bool near = false;
    for (auto& s : starts)
      near = near || (std::fabs(s[0] - grid[i].second[0]) + std::fabs(s[1] - grid[i].second[1]) <
                      3 * (lhi - llo) / (steps - 1));
    if (!near) starts.push_back(grid[i].second);
  }
  if (major > 0 && minor > 0 && std::isfinite(major) && std::isfinite(minor)) {
    const double A = std::clamp(major, span.lo, span.hi);
    // The minor start is cut to the major one because callers may hand them over in the other
    // order: FitVariogramModels turns an isotropic range of 100 into major 75 and minor 100, which
    // starts here as 75 and 75 when the span allows it.
    starts.push_back({std::log(A), std::log(std::min(std::clamp(minor, span.lo, span.hi), A))});
  }
  // The edge of the search, where the two ranges are equal, searched along itself: the
  // simplex only creeps up to it.
  auto equalRanges = [&](double A) { return profile({std::log(A), std::log(A)}); };
  const double onEdge = Minimise1D(equalRanges, span.lo, span.hi, 241, 0);
  starts.push_back({std::log(onEdge), std::log(onEdge)});
  std::array<double, 2> best = starts.front();
  double bestV = profile(best);
  const double step = (lhi - llo) / (steps - 1);
  for (auto& s : starts) {
    auto r = NelderMead2(profile, s, step);
    // A second run with a fresh, smaller simplex gets moving again where the first one has
    // collapsed too early.
    r = NelderMead2(profile, r, step / 8);
    const double v = profile(r);
    if (v < bestV) {
      bestV = v;
      best = r;
    }
  }
  const double A = std::exp(best[0]);
  store(A, std::min(std::exp(best[1]), A));
  (void)principalAxis;  // the directions are taken about the principal axis already
}

// Copies the slot of `type` into bestFit, so sill and effective ranges must be set in the slot
// beforehand. `type` counts from 1. Without `anisotropic` the minor ranges of bestFit are left as
// they were.
void SelectModelType(VariogramModel& m, int type, bool anisotropic) {
  const std::size_t k = static_cast<std::size_t>(type - 1);
  m.modelType = type;
  m.fitted = true;
  BestFit& b = m.bestFit;
  b.bestModelType = type;
  b.nugget = m.nugget[k];
  b.partialSill = m.partialSill[k];
  b.majorRange = m.majorRange[k];
  b.rss = m.rss[k];
  b.r2 = m.r2[k];
  b.sill = m.sill[k];
  b.effectiveRange = m.effectiveRange[k];
  if (anisotropic) {
    b.minorRange = m.minorRange[k];
    b.effectiveMinorRange = m.effectiveMinorRange[k];
  }
}

// Measures the given parameters without fitting anything. Without usable points a default
// GoodnessOfFit is returned; a sum that is not finite gives missingMarker for both values.
GoodnessOfFit RSQUAREISOF(int modelType, double nugget, double partialSill, double range,
                          int nActiveClasses, const LagClassSeries& series) {
  const auto p = PointsOf(series, nActiveClasses, 0);
  GoodnessOfFit g;
  if (p.empty()) return g;
  double rss = 0;
  for (auto& q : p) {
    const double e = q.gamma - ModelSemivariance(modelType, nugget, partialSill, range, q.h);
    rss += e * e;
  }
  g.rss = std::isfinite(rss) ? rss : missingMarker;
  g.r2 = std::isfinite(rss) ? R2Of(p, rss) : missingMarker;
  return g;
}

// Takes the minor range before the major one, the reverse of AnisotropicRange, so the two are
// easily swapped in a call.
GoodnessOfFit RSQUAREANISOF(int modelType, double nugget, double partialSill, double minorRange,
                            double majorRange, int nActiveClasses, double principalAxis,
                            const std::array<const LagClassSeries*, 4>& directions) {
  std::vector<FitPoint> p;
  for (int d = 0; d < 4; ++d)
    if (directions[d]) {
      auto q = PointsOf(*directions[d], nActiveClasses, kVariogramDirections[d]);
      p.insert(p.end(), q.begin(), q.end());
    }
  GoodnessOfFit g;
  if (p.empty()) return g;
  double rss = 0;
  for (auto& q : p) {
    const double a = AnisotropicRange(majorRange, minorRange, q.angle);
    const double e = q.gamma - ModelSemivariance(modelType, nugget, partialSill, a, q.h);
    rss += e * e;
  }
  g.rss = std::isfinite(rss) ? rss : missingMarker;
  g.r2 = std::isfinite(rss) ? R2Of(p, rss) : missingMarker;
  (void)principalAxis;
  return g;
}

FitOutcome FitVariogramModels(const FitRequest& rq, VariogramModel& isoOut,
                              VariogramModel& anisoOut) {
  // Stays busy until the single exit at the end; a return added in between would have to undo this
  // and close the progress window.
  SetBusy(true);
  const int mode = rq.mode;
  const int nActive = rq.nActiveClasses;
  // Working copies of the series: negated for a negative cross variogram, so that the
  // caller's arrays are never touched.
  std::array<LagClassSeries, 5> series;
  // Series 0 is the isotropic one, 1 to 4 are the directions. Negation makes the values positive
  // for a fit that allows no negative nugget or sill; classes without pairs keep their value.
  for (int s = 0; s < 5; ++s) {
    const LagClassSeries& src = rq.results->Series(s);
    series[s].pairCount = src.pairCount;
    series[s].averageDistance = src.averageDistance;
    series[s].variogram = src.variogram;
    if (rq.crossNegative)
      for (size_t k = 0; k < series[s].variogram.size() && k < series[s].pairCount.size(); ++k)
        if (series[s].pairCount[k] >= 1) series[s].variogram[k] = -series[s].variogram[k];
  }
  auto count = [&](int s, double& mx) {
    int n = 0;
    const auto& sr = series[s];
    const int top = std::min<int>(nActive, sr.pairCount.size());
    for (int k = 0; k < top; ++k) {
      if (sr.pairCount[k] >= 1) {
        ++n;
        if (k < static_cast<int>(sr.variogram.size())) mx = std::max(mx, sr.variogram[k]);
      }
    }
    return n;
  };
  double maxIso = 0, maxDir = 0;
  int nIso = 0;
  std::array<int, 4> nDir{};
  if (mode == 1 || mode == 3) nIso = count(0, maxIso);
  if (mode == 2 || mode == 3)
    for (int d = 0; d < 4; ++d) nDir[d] = count(d + 1, maxDir);

  const double progressMax = mode == 3 ? 10 : 5;
  auto& progress = Services::Progress();
  if (rq.showProgress) progress.Begin("", "Fitting variogram models....");
  auto show = [&](double v) {
    if (rq.showProgress) progress.SetValue(v / progressMax);
  };

  // All fitting is done on these copies, which reach the caller's records only at the end, so a
  // cancelled run changes neither.
  VariogramModel iso = isoOut, aniso = anisoOut;
  bool cancelled = false;
  bool isoDone = false, anisoDone = false;
  // Returns a fitted slot to the sign of the caller's data. It must run once per slot and after
  // the sill is set; ranges, rss and r2 do not depend on the sign.
  auto negate = [&](VariogramModel& m, int t) {
    if (!rq.crossNegative) return;
    m.nugget[t - 1] = -m.nugget[t - 1];
    m.partialSill[t - 1] = -m.partialSill[t - 1];
    m.sill[t - 1] = -m.sill[t - 1];
  };
  // Compares only the types fitted here, 1, 3, 4 and 5. On equal rss the lower type stays.
  auto chooseBest = [](VariogramModel& m, bool anisotropic) {
    int best = 1;
    for (int t : {3, 4, 5})
      if (m.rss[t - 1] < m.rss[best - 1]) best = t;
    SelectModelType(m, best, anisotropic);
  };

  bool skipAll = false;
  if (mode != 2) {
    // Too few isotropic classes also call off the anisotropic fits of mode 3, which would start
    // from the isotropic ranges.
    if (nIso < 3) {
      skipAll = true;
    } else {
      // Linear model: least-squares line of semivariance on distance, classes weighted 1.
      const auto& s = series[0];
      double sx = 0, sx2 = 0, sy = 0, sy2 = 0, sxy = 0, lastX = 0;
      int n = 0;
      const int top = std::min<int>(nActive, s.pairCount.size());
      for (int k = 0; k < top; ++k) {
        if (s.pairCount[k] < 1) continue;
        const double x = s.averageDistance[k], y = s.variogram[k];
        sx += x;
        sx2 += x * x;
        sy += y;
        sy2 += y * y;
        sxy += x * y;
        lastX = x;
        ++n;
      }
      const double xm = sx / n, ym = sy / n;
      const double sxx = (sx2 - sx * sx / n) / (n - 1), syy = (sy2 - sy * sy / n) / (n - 1),
                   sxyv = (sxy - sx * sy / n) / (n - 1);
      double b = sxyv / sxx, a = ym - b * xm;
      const double r = sxyv / std::sqrt(sxx * syy);
      double r2 = std::isfinite(r) ? r * r : missingMarker;
      // A falling line, or one without a finite slope because all distances are equal, is replaced
      // by the level line through the mean.
      if (!std::isfinite(b) || b < 0) {
        b = 0;
        a = ym;
      }
      double rss = 0;
      for (int k = 0; k < top; ++k) {
        if (s.pairCount[k] < 1) continue;
        const double e = s.variogram[k] - (b * s.averageDistance[k] + a);
        rss += e * e;
      }
      // The line is stored as nugget, partial sill and range, with the last class that has pairs
      // as the range. Points (1, 2), (2, 3), (3, 4) give slope 1 and intercept 1, hence nugget 1,
      // range 3, sill 4 and partial sill 3.
      if (a >= 0) {
        iso.r2[0] = r2;
        iso.rss[0] = rss;
        iso.nugget[0] = a;
        iso.majorRange[0] = lastX;
        const double sill = b * lastX + a;
        iso.partialSill[0] = sill - a;
        iso.sill[0] = a + iso.partialSill[0];
        iso.effectiveRange[0] = lastX;
      } else {
        // A negative intercept cannot be a nugget, so the line is fitted again with the nugget
        // held at zero or above. Of these starting values only the range of two active lags steers
        // the fit; nugget and partial sill are solved anew.
        iso.nugget[0] = DMAX(0, 0.5 * s.variogram[0]);
        iso.partialSill[0] = 0.75 * maxIso;
        iso.majorRange[0] = 2 * rq.activeLag;
        iso.rss[0] = 1e30;
        BRUTEISOF(1, iso, nActive, rq.activeLag, s);
        iso.sill[0] = iso.nugget[0] + iso.partialSill[0];
        iso.effectiveRange[0] = iso.majorRange[0];
        if (progress.CancelRequested()) {
          State().cancelFlag = true;
          MsgBox("Calculation interrupted.....", titles::Alert, MsgButtons::OK, MsgIcon::Warning);
          cancelled = true;
        }
      }
      if (!cancelled) {
        negate(iso, 1);
        show(1);
        for (int t : {3, 4, 5}) {
          const int k = t - 1;
          if (iso.nugget[k] == missingMarker) {
            iso.nugget[k] = 0;
            iso.partialSill[k] = rq.startSill;
            iso.majorRange[k] = 0.3 * rq.activeLag;
          }
          // The huge rss keeps a type that found no usable points from winning over a fitted one
          // in chooseBest.
          iso.rss[k] = 1e30;
          iso.r2[k] = missingMarker;
          BRUTEISOF(t, iso, nActive, rq.activeLag, s);
          iso.sill[k] = iso.partialSill[k] + iso.nugget[k];
          iso.effectiveRange[k] = EffectiveRange(t, iso.majorRange[k]);
          show(t);
          if (Cancelled()) {
            State().cancelFlag = true;
            cancelled = true;
            break;
          }
          negate(iso, t);
        }
        if (!cancelled) {
          chooseBest(iso, false);
          isoDone = true;
        }
      }
    }
  }
  // One direction with three classes is enough, as the points of all four are pooled in a single
  // fit.
  const bool anyDirection = nDir[0] >= 3 || nDir[1] >= 3 || nDir[2] >= 3 || nDir[3] >= 3;
  if (!cancelled && !skipAll && mode != 1 && anyDirection) {
    const std::array<const LagClassSeries*, 4> dirs = {&series[1], &series[2], &series[3],
                                                       &series[4]};
    for (int t : {1, 3, 4, 5}) {
      const int k = t - 1;
      // Starting values from the isotropic record, in the fitted (positive) sense.
      const double sign = rq.crossNegative ? -1 : 1;
      // The isotropic slots have been negated back by now, so a nugget of -0.2 becomes 0.2 again
      // for the fit.
      aniso.nugget[k] = sign * iso.nugget[k];
      aniso.partialSill[k] = sign * iso.partialSill[k];
      aniso.majorRange[k] = 0.75 * iso.majorRange[k];
      aniso.minorRange[k] = iso.majorRange[k];
      aniso.rss[k] = 1e10;
      BRUTEANISOF(t, aniso, nActive, rq.activeLag, rq.principalAxis, dirs);
      aniso.sill[k] = aniso.partialSill[k] + aniso.nugget[k];
      aniso.effectiveRange[k] = EffectiveRange(t, aniso.majorRange[k]);
      aniso.effectiveMinorRange[k] = EffectiveRange(t, aniso.minorRange[k]);
      // Continues the count of the isotropic part: in mode 3 type 3 shows (10 + 3 - 6) / 10 = 0.7,
      // in mode 2 the bar starts at 0.
      show(progressMax + t - 6);
      if (Cancelled()) {
        State().cancelFlag = true;
        cancelled = true;
        break;
      }
      negate(aniso, t);
    }
    if (!cancelled) {
      chooseBest(aniso, true);
      anisoDone = true;
    }
  }

  SetStatusText("");
  if (rq.showProgress) progress.End();
  SetBusy(false);
  // Completed does not mean that a model was fitted: with too few classes it is returned too, and
  // the records of the caller stay as they were.
  if (cancelled) return FitOutcome::Cancelled;
  if (isoDone) isoOut = iso;
  if (anisoDone) anisoOut = aniso;
  return FitOutcome::Completed;
}

}  // namespace zq
