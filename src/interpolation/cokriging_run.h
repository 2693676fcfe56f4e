// Working state of one cokriging run, shared by the set-up (cokriging_setup.cpp) and the
// per-location cokriging system (cokriging_system.cpp).
#pragma once

#include <array>
#include <vector>

#include "interpolation/kriging_library.h"

namespace zq::cokrig {

inline constexpr int kMaxPerVariable = 64;
inline constexpr int kMaxEquations = 2 * kMaxPerVariable + 2;

struct CokrigingRun {
  int type = 2;  // CokrigingType
  int runMode = 0;
  bool validation = false;
  bool boundZ = false, backtransform = false;
  double zEstMin = 0, zEstMax = 0, missingValue = -99;
  std::array<double, 2> means{};  // simple cokriging: means of Z and Z2
  int maxPrimary = 16, maxSecondary = 16, minNeighbors = 1;
  int nx = 1, ny = 1;
  double xmn = 0, xsiz = 0, ymn = 0, ysiz = 0, zLayer = 0;
  long locationCount = 0;
  std::vector<double> locX, locY;
  std::vector<bool> mask;  // grid: node (ix, iy) at ix * ny + iy (0-based)
  // Models: [0] Z with Z, [1] cross, [2] Z2 with Z2 (all turned by the structures of Z's).
  std::array<krig::CovarianceModel, 3> models;
  double pointCovariance = 0, blockCovariance = 0;
  std::vector<double> blockX, blockY;  // discretisation offsets from the location
  // Samples (covariate records): value = Z or -999, drift = Z2 (shifted for type 1).
  krig::SampleSet samples;
  krig::SuperBlockGrid blocks;
  std::vector<krig::BlockOffset> offsets;
  krig::RotationMatrix searchRot{};
  double radiusSquared = 0;
  int octantLimit = 0;
};

struct CokrigingWork {
  std::vector<krig::CloseSample> close;
  std::array<double, kMaxEquations> nx{}, ny{}, value{};
  std::array<int, kMaxEquations> variable{};
  std::vector<double> a = std::vector<double>(kMaxEquations * kMaxEquations);
  std::array<double, kMaxEquations> r{}, rr{}, s{};
};

struct CokrigingResult {
  double estimate, variance;
  long count;
  bool estimated;
};

// Model of a pair of variables (1 primary, 2 covariate).
inline const krig::CovarianceModel& ModelOf(const CokrigingRun& run, int v1, int v2) {
  return run.models[v1 == v2 ? (v1 == 1 ? 0 : 2) : 1];
}

// Estimate at location k (0-based).
CokrigingResult EstimateLocation(const CokrigingRun& run, CokrigingWork& work, long k);

}  // namespace zq::cokrig
