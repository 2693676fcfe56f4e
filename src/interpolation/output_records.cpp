// Output records of grid and specified-points runs, and the back-transformation of
// estimates and variances to data units.
#include "interpolation/output_records.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/sheet_values.h"
#include "core/transforms.h"
#include "interpolation/grid_file.h"

namespace zq {

namespace {

// Turns the node arrays of a finished run into text records, and converts estimates between
// transformed and data units. The writer picks one of three layouts by output format: rows of a
// grid, one line per node without coordinates, or one line per location with coordinates. As it
// writes, it gathers counts and ranges into the shared settings, polls for a cancel, and finally
// empties the arrays, so a run can be written only once. The conversions work on single values and
// read the transform from the shared state.
std::string CountText(long n) { return std::to_string(n); }

// Running mean and centred sum of squares (Welford), so the standard deviation is never the
// square root of a negative rounding residue.
struct RunningMoments {
  double n = 0, mean = 0, m2 = 0;
  void Add(double v) {
    n += 1;
    // The difference is taken before the mean moves, and the second factor below after it. For 2
    // and then 4, the mean goes from 2 to 3 and m2 becomes 2 * 1 = 2, which gives a deviation of
    // sqrt(2 / 2) = 1.
    const double d = v - mean;
    mean += d / n;
    m2 += d * (v - mean);
  }
  double PopulationSD() const { return n > 0 ? std::sqrt(std::max(0.0, m2 / n)) : missingMarker; }
};

}  // namespace

bool WriteOutputData(std::ostream& out, const OutputGrid& grid, NodeResults& nodes) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const long nxy = static_cast<long>(nodes.zest.size());
  const double miss = s.runMissingValue;
  // Distance weighting has no estimation variance, so the layouts with an error column leave that
  // column out for it.
  const bool idw = s.krgRunType == kRunDistanceWeighting;
  const int fmt = k.outputFormat;
  const std::string& fx = s.preferences.fmtX;
  const std::string& fy = s.preferences.fmtY;
  const std::string& fz = s.runZFormat;
  const std::string& fe = s.runErrorFormat;
  const Sheet* points = s.krgSecondaryData[kSecGridPoints - 1].get();
  // A node without an estimate is written as the headers state the missing value (its general
  // form), not through the Z pattern: -9999 under "0.00E+00" would read back as the estimate
  // -10000.
  const std::string missText = FormatGeneral(miss);

  k.validN = 0;
  k.missingN = 0;
  RunningMoments moments;
  // The ranges in the settings are not reset here; the first valid node overwrites them, and this
  // flag tells when that has happened.
  bool seen = false;
  ProgressService& progress = Services::Progress();
  progress.SetLabel("Writing " + FormatNumber(static_cast<double>(nxy), "0,0") + " records to output file....");

  auto cancelled = [&](long done) {
    // Progress and cancel are polled once in 1024 records and at the last one, which keeps the
    // cost per record low. A cancel seen at the last record still makes the run count as stopped.
    if ((done & 1023) == 0 || done == nxy) {
      progress.SetValue(nxy > 0 ? static_cast<double>(done) / nxy : 1.0);
      if (progress.CancelRequested() || s.cancelFlag) {
        s.cancelFlag = true;
        return true;
      }
    }
    return false;
  };
  // The error column value of a valid node: the variance, never negative, or its root.
  auto errorOf = [&](double var) {
    // The negated test also turns a NaN into 0, which var < 0 would let through.
    if (!(var >= 0)) var = 0;
    return k.errorAsSD ? std::sqrt(var) : var;
  };
  auto widen = [&](double& lo, double& hi, double v, bool first) {
    if (first) lo = hi = v;
    else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };

  bool stopped = false;
  if (fmt == kGridSurfer || fmt == kGridArcInfo) {
    // The row layouts keep no count of valid records, so the field holds the missing marker; the
    // other two layouts count up from 0.
    k.fileValidN = missingMarker;
    for (int r = 0; r < grid.ny && !stopped; ++r) {
      // Surfer rows go out from the first Y upward, ArcInfo rows from the last Y downward: with ny
      // = 3 the latter order is 2, 1, 0.
      const int iy = fmt == kGridSurfer ? r : grid.ny - 1 - r;
      std::string line;
      for (int ix = 0; ix < grid.nx; ++ix) {
        const double z = nodes.zest[static_cast<std::size_t>(iy) * grid.nx + ix];
        // Surfer grids mark a node without an estimate with Surfer's blank value.
        if (z == miss) line += fmt == kGridSurfer ? std::string(kSurferBlankText) : missText;
        else line += FormatNumber(z, fz);
        line += '\t';
        if (z == miss) {
          k.missingN += 1;
        } else {
          k.validN += 1;
          widen(k.zEstimateMin, k.zEstimateMax, z, !seen);
          seen = true;
        }
        // Progress counts nodes in writing order, not by array index, so it also rises steadily
        // when the rows run downward.
        if (cancelled(static_cast<long>(r) * grid.nx + ix + 1)) {
          stopped = true;
          break;
        }
      }
      // A row is written only when complete; a cancel in the middle of it drops the whole row.
      if (!stopped) out << line << "\r\n";
    }
  } else if (fmt == kGridGSLib) {
    k.fileValidN = 0;
    // Records follow the array order, X fastest, and carry no coordinates, so a node's position in
    // the file is its only location.
    for (long idx = 0; idx < nxy && !stopped; ++idx) {
      const double z = nodes.zest[idx];
      std::string line;
      if (z == miss) {
        line = missText + "\t";
        if (!idw) line += missText + "\t";
      } else {
        line = FormatNumber(z, fz) + "\t";
        if (!idw) line += FormatNumber(errorOf(nodes.zestvar[idx]), fe) + "\t";
        k.validN += 1;
        k.fileValidN += 1;
      }
      line += CountText(nodes.znpairs[idx]);
      out << line << "\r\n";
      stopped = cancelled(idx + 1);
    }
  } else {  // native
    k.fileValidN = 0;
    for (long rec = 1; rec <= nxy && !stopped; ++rec) {
      double x = 0, y = 0;
      long idx;
      if (k.runMode == kModeSpecifiedPoints) {
        idx = rec - 1;
        if (points) {
          CellNumber(*points, static_cast<int>(rec), 1, x);
          if (s.data2D) CellNumber(*points, static_cast<int>(rec), 2, y);
        }
      } else {
        // Records run with Y fastest while the arrays run with X fastest, so the index is rebuilt
        // from the node numbers. With nx = 4 and ny = 3, record 5 gives ix = 2, iy = 2 and element
        // 1 * 4 + 2 - 1 = 5.
        const long ix = (rec - 1) / grid.ny + 1;
        const long iy = rec - (ix - 1) * grid.ny;
        x = grid.xmn + (ix - 1) * grid.xsiz;
        y = grid.ymn + (iy - 1) * grid.ysiz;
        idx = (iy - 1) * grid.nx + ix - 1;
      }
      const double z = nodes.zest[idx];
      std::string est, err;
      if (z == miss) {
        est = err = missText;
        k.missingN += 1;
      } else {
        const double e = errorOf(nodes.zestvar[idx]);
        est = FormatNumber(z, fz);
        err = FormatNumber(e, fe);
        k.validN += 1;
        k.fileValidN += 1;
        moments.Add(z);
        widen(k.zEstimateMin, k.zEstimateMax, z, !seen);
        widen(k.errorMin, k.errorMax, e, !seen);
        if (!seen) {
          // The band spans estimate minus and plus the error column value: 10 with error 2 covers
          // 8 to 12. The first valid node sets it outright, so seen may only turn true after this
          // block.
          k.zBandMin = z - e;
          k.zBandMax = z + e;
        } else {
          k.zBandMin = std::min(k.zBandMin, z - e);
          k.zBandMax = std::max(k.zBandMax, z + e);
        }
        seen = true;
      }
      std::string line = FormatNumber(x, fx) + "\t";
      if (k.twoD) line += FormatNumber(y, fy) + "\t";
      line += est + "\t";
      if (!idw) line += err + "\t";
      line += CountText(nodes.znpairs[idx]);
      out << line << "\r\n";
      stopped = cancelled(rec);
    }
    // Mean and deviation are stored only after a full pass; a cancelled one leaves the earlier
    // values in place.
    if (!stopped) {
      k.zEstimateMean = k.validN > 0 ? moments.mean : missingMarker;
      k.zEstimateSD = k.validN > 0 ? moments.PopulationSD() : missingMarker;
    }
  }
  // Probabilities lie between 0 and 1, so the full scale replaces the range found in the nodes.
  if (!stopped && s.krgRunType == kRunSimulation && s.simSettings.probabilityOutput == 1) {
    k.zEstimateMin = 0;
    k.zEstimateMax = 1;
  }
  nodes.Clear();
  return !stopped;
}

ZEstimateBounds ZEstimateBoundsOfRun(bool backtransformed) {
  const AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  if (s.transformTypeZ == kTransformNone || backtransformed) return {k.zEstMin, k.zEstMax};
  // A bound the transform cannot take becomes an infinity on its own side, so comparing against it
  // excludes no finite estimate.
  auto transformed = [](double bound, double outside) {
    const double t = TransformValue(bound);
    return t == missingMarker ? outside : t;
  };
  return {transformed(k.zEstMin, -HUGE_VAL), transformed(k.zEstMax, HUGE_VAL)};
}

void BackTransformZEST(double& zest, double& zvar) {
  const AnalysisState& s = State();
  const bool hasVar = zvar != s.preferences.MissingValue;
  const int logOpt = s.backTransformZ[0];
  switch (s.transformTypeZ) {
    case kTransformLog:
      if (hasVar) {
        if (logOpt == kBackStandard) {
          zest = std::exp(zest) - s.logOffsetZ;
          zvar = std::exp(zvar);
        } else if (logOpt == kBackWeighted) {
          // The weighted option adds half the variance before the exponential, the lognormal mean:
          // estimate 2 with variance 0.5 gives exp(2.25), about 9.49, less the offset. The
          // estimate needs the variance still in log units, so it is computed before zvar is
          // overwritten.
          const double v = zvar;
          const double m = s.statsZOriginal.mean;
          zest = std::exp(zest + 0.5 * v) - s.logOffsetZ;
          zvar = m * m * std::exp(s.statsZTransformed.sampleVariance) * (1.0 - std::exp(-v));
        }
      } else if (logOpt == kBackStandard || s.krgRunType == kRunDistanceWeighting) {
        zest = std::exp(zest) - s.logOffsetZ;
      } else {
        // The weighted formula cannot be evaluated without a variance, so outside distance
        // weighting the node becomes missing.
        zest = s.preferences.MissingValue;
      }
      break;
    case kTransformSqrt:
      zest = zest * zest - s.sqrtOffsetZ;
      if (hasVar) zvar = zvar * zvar;
      break;
    case kTransformScale:
      // With minimum 10 and range 50, an estimate of 0.4 becomes 30 and a variance of 0.01 becomes
      // 25.
      zest = zest * s.statsZOriginal.range + s.statsZOriginal.minimum;
      // The variance scales with the square of the range (the additive term drops out).
      if (hasVar) zvar = zvar * s.statsZOriginal.range * s.statsZOriginal.range;
      break;
    default: break;
  }
}

}  // namespace zq
