// Sequential Gaussian simulation core: the numerical routines of the simulation (after the
// routines of the same names in GSLIB's sgsim, Deutsch and Journel, 1998), with what sgsim
// keeps in common blocks passed as arguments, the covariance lookup table of node offsets
// and one realisation drawn node by node along a random path.
//
// Realisations are in the units of the data as given, not in normal scores: the model's own
// nugget and partial sill, simple kriging about the data mean or a locally varying mean
// (where sgsim's normal scores take 0), and a node without neighbours drawn from that mean
// with the model's sill (where sgsim draws with 1).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "interpolation/kriging_library.h"

namespace zq::sim {

inline constexpr int kTableSize = 71;          // covariance table of 71 x 71 offsets
inline constexpr int kMaxHalfWidth = 35;
inline constexpr int kMaxLookup = kTableSize * kTableSize;
inline constexpr int kMaxNodes = 64;           // nodes found for one kriging system
inline constexpr double kUnsimulated = -999.0;

// Generator state of ACORN of order 12: element 0 the seed, elements 1..12 the orders.
using AcornState = std::array<std::int64_t, 13>;

// Next uniform number in [0, 1) of the additive congruential generator ACORN of `order`
// (at most 12), modulus 2^30; the state advances in place.
double ZQSIM_ACORNI(AcornState& state, int order = 12);
// Seeds a state: element 0 = seed, the rest 0.
AcornState AcornSeed(std::int64_t seed);

// Standard normal quantile of p in (0, 1) (full double precision); ierr = 1 and -1e10 or
// 1e10 outside.
double ZQSIM_GAUINV(double p, int& ierr);

// Nearest node (1..n) of `location` along one axis of n nodes from `first` by `interval`,
// and whether the location falls inside the grid along it (a zero interval: always inside).
void ZQSIM_GETINDX(int n, double first, double interval, double location, int& index, bool& inside);

// Sorts keys[first..last) ascending and permutes `carried` alike (equal keys keep their
// order).
void ZQSIM_SORTEM(std::size_t first, std::size_t last, std::vector<double>& keys, std::vector<double>& carried);

// Rotation matrices 1..5 (element 0 unused as in the book's numbering: matrix m at m - 1).
using Rotations = std::array<krig::RotationMatrix, 5>;
void ZQSIM_SETROT(double angle1, double angle2, double angle3, double ratio1, double ratio2, int matrix,
                  Rotations& rot);
double ZQSIM_SQDIST(double x1, double y1, double x2, double y2, int matrix, const Rotations& rot);

// Single-structure model (ModelType codes of the program).
struct SimModel {
  int type = 3;
  double c0 = 0, cc = 1, aa = 1;
};
// Covariance of two points under matrix 1; cmax receives the covariance at distance 0.
double ZQSIM_COVA3(double x1, double y1, double x2, double y2, const SimModel& model, const Rotations& rot,
                   double& cmax);

// Covariance table of node offsets and the offsets inside the search ellipse, in search
// order (highest covariance first, then nearest).
struct LookupTable {
  int hx = 0, hy = 0;                  // half-widths in nodes
  std::vector<double> cov;             // cov[(r - 1) * 71 + (c - 1)], c = hx + 1 + i, r = hy + 1 + j
  std::vector<int> column, row;        // lookup list, 1-based table column and row
  double cbb = 0;                      // covariance at distance 0
  double Cov(int i, int j) const { return cov[(hy + j) * kTableSize + (hx + i)]; }
};

struct SimGrid {
  int nx = 1, ny = 1;
  double xmn = 0, ymn = 0, xsiz = 1, ysiz = 1;
};

// Builds the table and list (matrix 1 the model, matrix 5 the search).
LookupTable BuildLookupTable(const SimGrid& grid, const SimModel& model, const Rotations& rot, double radius);

// Nodes found around node (ix, iy) (1-based) in the lookup order: node offsets (i, j), their
// coordinates and values. A node is found when `known` says it holds a value (a datum or a
// value simulated before); its value may be anything, -999 included.
struct FoundNodes {
  int count = 0;
  std::array<int, kMaxNodes> di{}, dj{};
  std::array<double, kMaxNodes> x{}, y{}, v{};
  std::array<std::size_t, kMaxNodes> index{};  // simulation index of the node
};
int ZQSIM_SRCHND(int ix, int iy, int octantMax, const LookupTable& table, int maxNodes, const SimGrid& grid,
                 const std::vector<double>& sim, const std::vector<unsigned char>& known, FoundNodes& found);

// Work space of the kriging system.
struct KrigeWork {
  std::vector<double> a = std::vector<double>(129 * 129), r = std::vector<double>(129),
                      s = std::vector<double>(129), work = std::vector<double>(krig::LdltWorkSize(129)),
                      rr = std::vector<double>(129);
};
// Kriging codes: 0 simple kriging, 2 simple kriging with a locally varying mean, 3 kriging
// with an external drift, 4 co-located cokriging (Markov model, coefficient `rho`).
struct KrigeCode {
  int code = 0;
  const std::vector<double>* secondary = nullptr;  // by simulation index (codes 2, 3, 4)
  double rho = 0;
};
// The conditional mean and standard deviation of the node at simulation index `node`
// (x, y) from the found nodes; `mean` is the node's mean about which simple kriging (code 0)
// and co-located cokriging (code 4) estimate, and for code 2 the node's local mean. The
// co-located secondary of code 4 has mean 0 and the variance of the model's sill (Markov
// model: cross-covariance rho * C(h)).
void ZQSIM_KRIGE(const SimGrid& grid, const SimModel& model, const Rotations& rot, const LookupTable& table,
                 const FoundNodes& found, double x, double y, double mean, KrigeWork& work, double& cmean,
                 double& cstdev, const KrigeCode& code = {}, std::size_t node = 0);

// A datum: location and value (in the units simulated).
struct SimDatum {
  double x, y, value;
};

struct RealisationSettings {
  bool useMultigrid = true;
  int nMultigrids = 3;
  int octantMax = 0;
  int maxNodes = 16;
  // The mean of simple kriging and of a node without neighbours (codes 0, 3 and 4); code 2
  // takes the node's local mean instead.
  double mean = 0;
  // Excluded nodes by simulation index (empty: none).
  std::vector<bool> excluded;
  KrigeCode code;
};

// One realisation into `sim` (nodes by simulation index (iy - 1) * nx + ix - 1), with
// `known` set for every node that holds a value at the end (a datum or a simulated value; an
// excluded node without a datum keeps kUnsimulated and is not known). `onNode` is called after
// every simulated node and returns false to stop; returns false when stopped.
template <class OnNode>
bool Realise(const SimGrid& grid, const SimModel& model, const Rotations& rot, const LookupTable& table,
             const std::vector<SimDatum>& data, const RealisationSettings& rs, AcornState& rng,
             std::vector<double>& sim, std::vector<unsigned char>& known, OnNode&& onNode);

// Path of one realisation: the simulation indices (0-based) in visiting order.
std::vector<std::size_t> RandomPath(const SimGrid& grid, bool useMultigrid, int nMultigrids, AcornState& rng);

// Places each datum on its nearest node (the nearest datum by |dx| + |dy| holds a node; at
// equal distance the later one) whatever its value: the data are simulated in their own units,
// where -999 or less is a value like any other. Held nodes are marked in `known`; unheld
// nodes get kUnsimulated.
void AssignData(const SimGrid& grid, const std::vector<SimDatum>& data, std::vector<double>& sim,
                std::vector<unsigned char>& known);

// Uniform draw in the open interval (0, 1) and its standard normal quantile.
double NormalDraw(AcornState& rng);

template <class OnNode>
bool Realise(const SimGrid& grid, const SimModel& model, const Rotations& rot, const LookupTable& table,
             const std::vector<SimDatum>& data, const RealisationSettings& rs, AcornState& rng,
             std::vector<double>& sim, std::vector<unsigned char>& known, OnNode&& onNode) {
  const std::vector<std::size_t> path = RandomPath(grid, rs.useMultigrid, rs.nMultigrids, rng);
  AssignData(grid, data, sim, known);
  FoundNodes found;
  KrigeWork work;
  for (const std::size_t i : path) {
    if (known[i]) continue;
    const int iy = static_cast<int>(i / grid.nx) + 1, ix = static_cast<int>(i % grid.nx) + 1;
    if (!rs.excluded.empty() && rs.excluded[i]) continue;
    const double x = grid.xmn + (ix - 1) * grid.xsiz, y = grid.ymn + (iy - 1) * grid.ysiz;
    const int n = ZQSIM_SRCHND(ix, iy, rs.octantMax, table, rs.maxNodes, grid, sim, known, found);
    const double mean = rs.code.code == 2 && rs.code.secondary ? (*rs.code.secondary)[i] : rs.mean;
    // Without neighbours the node is a draw of the prior: its mean and the model's sill.
    double cmean = mean, cstdev = std::sqrt(std::max(0.0, table.cbb));
    if (n > 0) ZQSIM_KRIGE(grid, model, rot, table, found, x, y, mean, work, cmean, cstdev, rs.code, i);
    sim[i] = NormalDraw(rng) * cstdev + cmean;
    known[i] = 1;
    if (!onNode()) return false;
  }
  return true;
}

}  // namespace zq::sim
