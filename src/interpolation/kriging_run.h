// Working state of one kriging run, shared by the engine's set-up (kriging_engine.cpp), the
// neighbourhood search (kriging_search.cpp) and the per-location kriging system
// (kriging_system.cpp). Everything here is read-only during the location loop, so any
// number of threads can estimate locations at once, each with its own KrigingWorkspace.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "interpolation/kriging_library.h"

namespace zq::krig {

// Greatest number of equations of a kriging system: 64 neighbours, the unbiasedness row,
// 9 polynomial drift rows and the external drift row.
inline constexpr int kMaxEquations = 75;
inline constexpr int kMaxNeighbors = 64;

struct KrigingRun {
  // Settings of the run (clamped).
  int krigingType = 1;
  int runMode = 0;
  bool indicator = false;
  bool estimateTrend = false;
  bool boundZ = false;
  bool backtransform = false;
  double zEstMin = 0, zEstMax = 0;
  double skMean = 0;
  double missingValue = -99;  // runMissingValue
  int maxNeighbors = 16, minNeighbors = 1;

  // Grid.
  int nx = 1, ny = 1;
  long nxy = 1;
  double xmn = 0, xsiz = 0, ymn = 0, ysiz = 0;
  // The block of a location spans location - blockExtent / 2 .. + blockExtent / 2; the
  // neighbour coordinates are measured from its lower-left corner.
  double blockExtentX = 0, blockExtentY = 0;

  // Model.
  CovarianceModel model;
  double maxCovariance = 0;

  // Search.
  RotationMatrix searchRot{};
  double radiusSquared = 0;
  int octantLimit = 0;
  SuperBlockGrid superBlocks;
  std::vector<BlockOffset> offsets;
  SampleSet samples;

  // Drift and discretisation.
  std::array<int, 9> driftFlags{};
  int driftTermCount = 0;  // mdt
  double rescale = 1;
  std::vector<double> blockX, blockY, blockZ;
  double pointCovariance = 0, blockCovariance = 0;
  std::array<double, 9> driftMeans{};

  // Indicator cutoffs (transformed).
  std::vector<double> cutoffValues;

  // Locations: grid runs compute them from the grid; the other runs list them here.
  long locationCount = 0;
  std::vector<double> locX, locY;
  // Secondary value per location (local mean or drift value), empty when not used.
  std::vector<double> locDrift;
  // Polygon mask of the grid, node (ix, iy) at (ix - 1) * ny + iy - 1; empty = no mask.
  std::vector<bool> mask;
};

// Per-thread arrays, allocated once per run at their greatest size.
struct KrigingWorkspace {
  std::vector<CloseSample> close;
  SearchHint searchHint;  // where the last search was and how far its neighbours reached
  std::array<double, kMaxNeighbors> nbX{}, nbY{}, nbZ{}, nbValue{}, nbDrift{};
  std::array<int, kMaxNeighbors> nbIndex{};  // sample index of each neighbour
  // The kriging matrix of this location and that of the last assembled system: the
  // covariances between neighbours of the last system are reused where both samples are
  // neighbours again (neighbouring locations share most neighbours). They are computed from
  // the samples' own coordinates, so a reused value is the value a fresh call would give and
  // the results do not depend on the order in which a thread visits the locations.
  std::vector<double> a = std::vector<double>(kMaxEquations * kMaxEquations);
  std::vector<double> previousA = std::vector<double>(kMaxEquations * kMaxEquations);
  int previousNeq = 0;  // the order of the last assembled system
  std::vector<int> cachedPosition;  // per sample: its row in previousA, or -1
  std::array<int, kMaxNeighbors*(kMaxNeighbors + 1) / 2> freshEntry;  // entries to compute
  std::array<int, kMaxNeighbors> cachedIndex{};
  int cachedCount = 0;
  // The factorised matrix of the last system whose matrix depends on its neighbours alone
  // (no drift rows): a location with the same neighbours reuses it. Neighbours enter the
  // system in sample order, so a reused factorisation is the one a fresh one would give.
  bool factorValid = false;
  int factorCount = 0;
  std::array<int, kMaxNeighbors> factorIndex{};
  std::vector<double> work = std::vector<double>(LdltWorkSize(kMaxEquations));
  std::array<double, kMaxEquations> r{}, rr{}, s{};
  std::vector<double> cutoffProbabilities;
};

// What one location yields.
struct LocationResult {
  double estimate = 0;
  double variance = 0;
  long count = 0;
  bool driftShortfall = false;  // unestimated for too few neighbours for the drift terms
};

// Location k (0-based) of the run: coordinates, and whether it is masked out.
void LocationOf(const KrigingRun& run, long k, double& x, double& y, bool& masked);

// Neighbour search at (x, y): fills ws.nb* with up to maxNeighbors accepted samples (nearest
// first with octants or at the data; in no particular order otherwise), measured from the
// corner of the location's block; returns their number.
int SearchNeighbours(const KrigingRun& run, KrigingWorkspace& ws, double x, double y);

// Estimates location k from scratch: search, system, solution, indicator or estimate and
// variance, back-transformation and bounds.
LocationResult EstimateLocation(const KrigingRun& run, KrigingWorkspace& ws, long k);

// Indicator kriging's order-relation correction of the weights s[0..na-1] of one location
// (GSLIB ik3d): each weight less the least of them and 1, the shifted weights then scaled to
// sum to 1. The probability of not exceeding each cutoff is the sum of the weights of the
// neighbours at or below it. False (every probability -1) for fewer than two neighbours or
// weights that shift to nothing.
bool IndicatorCutoffProbabilities(double* s, const double* values, int na, const std::vector<double>& cutoffs,
                                  double* probabilities);

}  // namespace zq::krig
