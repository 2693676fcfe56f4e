// The output records of a grid or specified-points run and the back-transformation of
// estimates: what every interpolation engine hands over after its location loop.
#pragma once

#include <iosfwd>
#include <vector>

namespace zq {

// Node arrays of a run, one entry per grid node (node (ix, iy), 1-based, at element
// (iy - 1) * nx + ix - 1: X runs fastest) or per specified point.
struct NodeResults {
  std::vector<double> zest;     // estimate in data units, or runMissingValue
  std::vector<double> zestvar;  // estimation variance (distance weighting: runMissingValue)
  std::vector<long> znpairs;    // number of data used
  void Assign(std::size_t n) {
    zest.assign(n, 0.0);
    zestvar.assign(n, 0.0);
    znpairs.assign(n, 0);
  }
  void Clear() {
    zest.clear();
    zestvar.clear();
    znpairs.clear();
  }
};

// The grid of a run: node counts, first node and intervals.
struct OutputGrid {
  int nx = 1, ny = 1;
  double xmn = 0, xsiz = 0, ymn = 0, ysiz = 0;
};

// Writes the records of a grid run (runMode 0) or a specified-points run (runMode 3; the
// coordinates are read from the grid-points worksheet) to `out` in the layout of
// krgSettings.outputFormat, and accumulates the run statistics (validN, missingN, fileValidN,
// the ranges, mean and standard deviation of the estimates) into krgSettings. Lines end with
// CR LF. Esc (the progress service's cancel) stops the writing and sets cancelFlag; the
// returned value is false then. The node arrays are emptied before it returns.
bool WriteOutputData(std::ostream& out, const OutputGrid& grid, NodeResults& nodes);

// Back-transforms one estimate and its variance in place, by the transform of Z and its
// back-transform option. A variance equal to the MissingValue preference counts as absent.
void BackTransformZEST(double& zest, double& zvar);

// The bounds of "Constrain Z estimates" (zEstMin and zEstMax of the interpolation settings,
// which the user gives in data units) in the units of the estimates they bound: a run whose
// estimates stay transformed (Z transformed, no back-transform) compares them with the bounds
// transformed alike, so that a node within the bounds keeps its estimate. A bound outside the
// transform's domain (at or below the log's or the square root's zero) bounds nothing there.
struct ZEstimateBounds {
  double min = 0, max = 0;
};
ZEstimateBounds ZEstimateBoundsOfRun(bool backtransformed);

}  // namespace zq
