// A small kriging data set in State() and an independent kriging computation (the whole
// system assembled from the model formula and solved by Eigen) to compare the engine with.
#pragma once

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "core/analysis_state.h"
#include "interpolation/interpolation_state.h"
#include "semivariance/model_functions.h"
#include "support/scripted_services.h"

namespace zq::test {

struct SphericalModel {
  double c0 = 0.2, cc = 1.5, a = 6.0;
  double Sill() const { return c0 + cc; }
  double Cov(double h) const { return h < 1e-12 ? Sill() : Sill() - ModelSemivariance(kModelSpherical, c0, cc, a, h); }
  double Cov(double x1, double y1, double x2, double y2) const { return Cov(std::hypot(x1 - x2, y1 - y2)); }
};

// Fills State() with n random samples on [0, 10] x [0, 10], an isotropic spherical model of
// Z and a 5 x 5 grid (interval 2.5) whose search takes every sample.
inline void FillKrigingData(int n, const SphericalModel& m, unsigned seed = 5) {
  AnalysisState& s = State();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 10), v(0, 5);
  s.dataX.clear();
  s.dataY.clear();
  s.dataZ.clear();
  s.dataZTransformed.clear();
  s.dataRecordRow.clear();
  for (int i = 0; i < n; ++i) {
    s.dataX.push_back(u(rng));
    s.dataY.push_back(u(rng));
    const double z = 2 + 0.3 * s.dataX.back() + v(rng);
    s.dataZ.push_back(z);
    s.dataZTransformed.push_back(z);
    s.dataRecordRow.push_back(i + 2);
  }
  s.dataBuilt = true;
  s.data2D = true;
  s.statsZTransformed.count = n;
  s.statsZOriginal.count = n;
  s.statsZOriginal.standardDeviation = 1.0;
  s.dataBounds = {0, 10, 0, 10};
  KrigingModel& km = s.krgModelIsoZ;
  km.fitted = true;
  km.structures[0].modelType = kModelSpherical;
  km.nugget[kModelSpherical - 1] = m.c0;
  km.structures[0].partialSill[kModelSpherical - 1] = m.cc;
  km.structures[0].rangeMajor[kModelSpherical - 1] = m.a;
  km.structures[0].rangeMinor[kModelSpherical - 1] = m.a;
  InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  k.requestedXMin = 0;
  k.requestedXMax = 10;
  k.requestedYMin = 0;
  k.requestedYMax = 10;
  k.xInterval = 2.5;
  k.yInterval = 2.5;
  k.pointKriging = 1;
  k.maxNeighbors = 64;
  k.minNeighbors = 1;
  k.searchRadius = 100;
  k.searchShape = 0;
  k.krigingType = kKrigOrdinary;
  k.runMode = kModeGrid;
  s.runMissingValue = -99;
}

// Kriging of the block (or point) `targets` from samples `idx`, solved directly:
// constraint functions `f` (none: simple kriging about `mean`).
struct DirectResult {
  double estimate, variance;
};

inline DirectResult DirectKrige(const SphericalModel& m, const std::vector<int>& idx,
                                const std::vector<std::array<double, 2>>& targets,
                                const std::vector<std::function<double(double, double)>>& f, double mean) {
  const AnalysisState& s = State();
  const int n = static_cast<int>(idx.size()), p = static_cast<int>(f.size()), nt = static_cast<int>(targets.size());
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n + p, n + p);
  Eigen::VectorXd r = Eigen::VectorXd::Zero(n + p);
  for (int i = 0; i < n; ++i) {
    const double xi = s.dataX[idx[i]], yi = s.dataY[idx[i]];
    for (int j = 0; j < n; ++j) a(i, j) = m.Cov(xi, yi, s.dataX[idx[j]], s.dataY[idx[j]]);
    for (int q = 0; q < p; ++q) a(i, n + q) = a(n + q, i) = f[q](xi, yi);
    double c = 0;
    for (auto& t : targets) c += m.Cov(xi, yi, t[0], t[1]);
    r(i) = c / nt;
  }
  for (int q = 0; q < p; ++q) {
    double v = 0;
    for (auto& t : targets) v += f[q](t[0], t[1]);
    r(n + q) = v / nt;
  }
  double cbb = 0;
  for (int i = 0; i < nt; ++i)
    for (int j = 0; j < nt; ++j)
      cbb += i == j ? (nt == 1 ? m.Sill() : m.cc) : m.Cov(targets[i][0], targets[i][1], targets[j][0], targets[j][1]);
  cbb /= double(nt) * nt;
  Eigen::VectorXd sol = a.fullPivLu().solve(r);
  DirectResult out{p == 0 ? mean : 0.0, cbb - sol.dot(r)};
  for (int i = 0; i < n; ++i) out.estimate += sol(i) * (s.dataZTransformed[idx[i]] - (p == 0 ? mean : 0.0));
  return out;
}

}  // namespace zq::test
