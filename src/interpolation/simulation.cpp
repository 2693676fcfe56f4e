// Conditional simulation engine: preconditions, grid, data, seed, model, lookup table,
// polygon mask, the realisation loop and the node summary.
#include "interpolation/simulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/sheet_values.h"
#include "core/transforms.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/grid_layout.h"
#include "interpolation/location_sheets.h"
#include "interpolation/model_adapter.h"
#include "interpolation/output_records.h"
#include "interpolation/secondary_grid.h"
#include "interpolation/sgsim_core.h"
#include "semivariance/model_functions.h"

namespace zq {

// Runs a conditional simulation over the grid and summarises it node by node. Checks come first,
// on the run mode, the grid, the fitted model and any secondary worksheet, and a failed check ends
// the run with false. The model, search and secondary values are then fixed for all realisations,
// which share one random stream. Values are back-transformed and bounded where asked and added to
// sums per node, from which a mean and variance, or the share above a threshold, are formed.
// Settings, cancel flag and polygon mask live in the shared analysis state.
std::vector<double> NormalScores(const std::vector<double>& data) {
  const std::size_t n = data.size();
  std::vector<std::size_t> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return data[a] < data[b]; });
  std::vector<double> scores(n);
  double cp = 0, oldcp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    cp += 1.0 / static_cast<double>(n);
    int ierr;
    // Each value takes the midpoint of its step of the cumulative distribution, which keeps the
    // probability away from 0 and 1. Four values get 0.125, 0.375, 0.625 and 0.875, so scores of
    // about -1.15, -0.32, 0.32 and 1.15. Equal values get different scores, in data order.
    scores[idx[i]] = sim::ZQSIM_GAUINV((cp + oldcp) / 2, ierr);
    oldcp = cp;
  }
  return scores;
}

SimulationHooks& SimHooks() {
  static SimulationHooks hooks;
  return hooks;
}

namespace {

// A message with Yes and No after which the run stops; Yes opens the secondary data.
bool StopAsking(const std::string& text) {
  if (MsgBox(text, titles::DataAlert, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes &&
      SimHooks().openSecondaryData)
    SimHooks().openSecondaryData();
  State().cancelFlag = true;
  // The result is always false, so a caller can report and leave in one statement.
  return false;
}

// The secondary-data worksheet of the simulation kind, read into `grid` by simulation index.
bool ReadSecondaryGrid(int purpose, const sim::SimGrid& g, bool twoD, std::vector<double>& grid) {
  AnalysisState& s = State();
  const Sheet* sheet = s.krgSecondaryData[purpose - 1].get();
  const int rows = sheet ? sheet->LastDataRow() : 0, cols = sheet ? sheet->LastDataColumn() : 0;
  const long nodes = static_cast<long>(g.nx) * g.ny;
  if (!sheet || rows < 1 || cols < (twoD ? 3 : 2))
    return StopAsking("Secondary data not yet defined; calculations stopped.  Do you want to define it now?");
  if (rows != nodes)
    return StopAsking("The number of records in the secondary data worksheet (n = " + std::to_string(rows) +
                      ") does not match the number of " + "grid points to be interpolated (n = " +
                      std::to_string(nodes) + "). Calculations stopped.  Do you want to view the worksheet?");
  // Every row's coordinates against its node (see SetUpGridSecondary of kriging).
  const SecondaryCoordinateMismatch m = FindSecondaryCoordinateMismatch(
      *sheet, g.nx, g.ny, g.xmn, g.ymn, g.xsiz, g.ysiz, twoD, static_cast<int>(DecimalsInFormat(s.preferences.fmtX)),
      static_cast<int>(DecimalsInFormat(s.preferences.fmtY)));
  if (m.row != 0)
    return StopAsking(SecondaryCoordinateMismatchText(m, s.preferences.fmtX, s.preferences.fmtY,
                                                      "Calculations stopped.  Do you want to view the worksheet?"));
  grid.assign(nodes, 0.0);
  const int col = twoD ? 3 : 2;
  for (long r = 1; r <= nodes; ++r) {
    double v;
    if (!CellNumber(*sheet, static_cast<int>(r), col, v))
      return StopAsking(std::string("Some records in the secondary data worksheet contain ") + "invalid data (e.g. record " +
                        std::to_string(r) + "). Calculations " + "stopped.  Do you want to view the worksheet?");
    // Row (ix - 1) * ny + iy holds node (ix, iy).
    const long ix = (r - 1) / g.ny, iy = (r - 1) - ix * g.ny;
    // The worksheet runs through Y first, the simulation index through X first. With nx = 4 and ny
    // = 3, row 5 is ix = 1, iy = 1 (both from 0 here) and goes to index 1 * 4 + 1 = 5.
    grid[static_cast<std::size_t>(iy) * g.nx + ix] = v;
  }
  return true;
}

bool Stop(const char* text, const char* title, MsgButtons buttons = MsgButtons::OK) {
  MsgBox(text, title, buttons, MsgIcon::Warning);
  State().cancelFlag = true;
  return false;
}

}  // namespace

bool Simulate(const SimulationCall& call, NodeResults* nodesOut) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  const SimulationSettings& ss = s.simSettings;
  s.cancelFlag = false;

  // Preconditions.
  if (k.runMode != kModeGrid) {
    if (MsgBox(sim_messages::kGridOnly, titles::CalculationAlert, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) {
      s.cancelFlag = true;
      return false;
    }
    // This changes the shared settings, not a copy, so the grid mode stays set after the run.
    k.runMode = kModeGrid;
  }

  // Grid.
  const bool twoD = k.twoD;
  LayOutRunGrid(k, s.preferences);
  if (!CheckGridSize(k.nx, k.ny)) return false;
  sim::SimGrid grid{k.nx, k.ny, k.gridXMin, k.gridYMin, k.xInterval, k.yInterval};
  const std::size_t nodes = static_cast<std::size_t>(grid.nx) * grid.ny;

  // Data: Z as transformed for the analysis, simulated as it is, about the data mean.
  const long n = std::max(0L, std::min<long>(std::lround(s.statsZTransformed.count),
                                             static_cast<long>(std::min(s.dataZTransformed.size(), s.dataX.size()))));
  std::vector<sim::SimDatum> data(n);
  double dataMean = 0;
  for (long i = 0; i < n; ++i) {
    data[i] = {s.dataX[i], twoD && i < static_cast<long>(s.dataY.size()) ? s.dataY[i] : 0.0, s.dataZTransformed[i]};
    dataMean += data[i].value;
  }
  if (n > 0) dataMean /= static_cast<double>(n);

  // Random generator.
  std::int64_t seed = 69069;
  if (ss.differentSeed) {
    std::random_device rd;
    std::uniform_int_distribution<std::int64_t> u(10000, 1000000);
    seed = u(rd);
    if (seed % 2 == 0) ++seed;
  }
  sim::AcornState rng = sim::AcornSeed(seed);
  // The first numbers must be thrown away because the state starts with zeros. With seed 69069 the
  // first call sets all twelve orders to 69069 and returns about 0.00006, and the elements need
  // many calls to fill up and wrap round the modulus.
  for (int i = 0; i < 1000; ++i) sim::ZQSIM_ACORNI(rng);

  // The model of Z as fitted: its nugget, partial sill and range.
  const KrigingModel& rec = ss.zModel != 0 ? s.krgModelAnisoZ : s.krgModelIsoZ;
  const int t = rec.structures[0].modelType;
  // The range test on t must come first, since t - 1 indexes the arrays in the tests after it.
  if (t < 1 || t > 10 || rec.nugget[t - 1] == missingMarker || rec.structures[0].partialSill[t - 1] == missingMarker ||
      rec.structures[0].rangeMajor[t - 1] == missingMarker)
    return Stop("No variogram model of Z has been fitted; simulation needs one. Please calculate the semivariance of Z "
                "and fit a model first.",
                titles::CalculationAlert);
  // A linear semivariance rises without limit, so it has no sill from which ZQSIM_COVA3 could form
  // a covariance.
  if (t == kModelLinear) return Stop(sim_messages::kLinearModel, titles::CalculationAlert);
  sim::SimModel model;
  model.type = t;
  model.c0 = rec.nugget[t - 1];
  model.cc = rec.structures[0].partialSill[t - 1];
  model.aa = rec.structures[0].rangeMajor[t - 1];
  double angle = 0, ratio = 1;
  if (ss.zModel != 0) {
    angle = PrincipalAxisZ(s);
    const double minor = rec.structures[0].rangeMinor[t - 1];
    // The ratio is minor over major range, so ranges of 100 and 50 give 0.5. It stays 1 when
    // either range is unusable or the model is isotropic.
    if (model.aa != 0 && minor > 0) ratio = minor / model.aa;
  }
  double radius = 0, radius2 = 0;
  if (k.searchShape == 0) radius = radius2 = k.searchRadius;
  else if (k.searchShape == 1) {
    radius = k.searchLength;
    radius2 = k.searchWidth;
  }
  sim::Rotations rot{};
  sim::ZQSIM_SETROT(angle, 0, 0, ratio, 1.0, 1, rot);
  // The search ellipse keeps to the grid axes, whatever the angle of the model. Its width enters
  // only through this ratio, which lets BuildLookupTable compare distances with the single length
  // radius.
  sim::ZQSIM_SETROT(0, 0, 0, radius != 0 ? radius2 / radius : 1.0, 1.0, 5, rot);
  const int kind = ss.simKrigingType >= kSimLocalMeans && ss.simKrigingType <= kSimColocated ? ss.simKrigingType : kSimSimple;
  if (kind == kSimColocated) {
    if (ss.varianceReductionFactor < 0 || ss.varianceReductionFactor > 1)
      return StopAsking("Variance reduction factor (" + FormatNumber(ss.varianceReductionFactor, "0.000") +
                        ") is invalid; value must be between 0 and 1.0 (default value). " +
                        " Calculations stopped.  Do you want to view the worksheet?");
    if (ss.colocatedCorrelation < 0 || ss.colocatedCorrelation > 1)
      return StopAsking("Cokriging regression coefficient (" + FormatNumber(ss.colocatedCorrelation, "0.000") +
                        ") is invalid; value must be between 0 and 1.0. " +
                        " Calculations stopped.  Do you want to view the worksheet?");
  }
  std::vector<double> secondary;
  if (kind != kSimSimple) {
    const int purpose = kind == kSimLocalMeans ? kSecLocalMeans : kind == kSimExternalDrift ? kSecSimDrift : kSecCovariate;
    if (!ReadSecondaryGrid(purpose, grid, twoD, secondary)) return false;
    if (kind == kSimColocated) {
      // Normal scores of the covariate grid, scaled by the variance reduction factor and
      // brought to the spread of the model's sill, which the co-located system assumes of
      // the secondary as of Z (with unit-variance scores beside a sill of S the covariate
      // would move a node by rho * score while the system takes rho^2 * S off its variance).
      const std::vector<double> scores = NormalScores(secondary);
      const double spread = std::sqrt(std::max(0.0, model.c0 + model.cc));
      // A score of 1.15 with factor 0.8 and a sill of 4 becomes 1.15 * 0.8 * 2 = 1.84.
      for (std::size_t i = 0; i < secondary.size(); ++i)
        secondary[i] = scores[i] * ss.varianceReductionFactor * spread;
    }
  }
  // Built once for all realisations, and only after both rotations are set, because it depends on
  // the grid, model and search but not on simulated values.
  const sim::LookupTable lookup = sim::BuildLookupTable(grid, model, rot, radius);

  // Polygon mask.
  sim::RealisationSettings rs;
  rs.useMultigrid = ss.useMultigrid;
  rs.nMultigrids = ss.nMultigrids;
  // A limit of 0 switches the octant test off in ZQSIM_SRCHND.
  rs.octantMax = k.useOctants ? std::max<int>(0, k.octantMax) : 0;
  rs.maxNodes = std::clamp<int>(k.maxNeighbors, 1, sim::kMaxNodes);
  rs.mean = dataMean;
  rs.code.code = kind == kSimLocalMeans ? 2 : kind == kSimExternalDrift ? 3 : kind == kSimColocated ? 4 : 0;
  // Only the address is kept, so secondary must outlive the last call of Realise.
  rs.code.secondary = kind == kSimSimple ? nullptr : &secondary;
  rs.code.rho = kind == kSimColocated ? ss.colocatedCorrelation : 0.0;
  bool masked = false;
  if (!ApplyPolygonMaskForRun(k.usePolygon, static_cast<long>(nodes), masked)) return false;
  if (masked) {
    rs.excluded.assign(nodes, false);
    for (int ix = 0; ix < grid.nx; ++ix)
      for (int iy = 0; iy < grid.ny; ++iy) {
        // The mask runs through Y first, unlike the simulation index. With nx = 4 and ny = 3, the
        // node ix = 2, iy = 1 is mask entry 7 but simulation index 6.
        const std::size_t kk = static_cast<std::size_t>(ix) * grid.ny + iy;
        if (kk < s.krgPolygonMask.size() && s.krgPolygonMask[kk]) rs.excluded[static_cast<std::size_t>(iy) * grid.nx + ix] = true;
      }
  }

  // Units of the summary: the threshold and bounds are compared with the values as they
  // are summarised (transformed Z unless the values are back-transformed).
  const bool probability = ss.probabilityOutput == 1;
  // Probability output leaves the values on the scale they were simulated in even when a
  // back-transform is asked for; the threshold is brought to that scale instead.
  const bool back = call.backtransform && !probability;
  const bool transformed = s.transformTypeZ != kTransformNone && !back;
  const double threshold = transformed ? TransformValue(ss.probabilityThreshold) : ss.probabilityThreshold;
  const ZEstimateBounds bounds = ZEstimateBoundsOfRun(back);
  const double zMin = bounds.min, zMax = bounds.max;

  ProgressService& progress = Services::Progress();
  const int nSim = std::max(0, ss.nSimulations);
  progress.SetLabel("Simulating " + FormatNumber(static_cast<double>(nodes), "0,0") + " locations " +
                    std::to_string(nSim) + " times....");
  progress.SetValue(0);
  std::vector<double> sum(nodes, 0.0), sumSq(nodes, 0.0);
  std::vector<long> count(nodes, 0);
  std::vector<double> real;
  std::vector<unsigned char> known;
  if (call.realisations) call.realisations->clear();
  const double total = static_cast<double>(nodes) * std::max(1, nSim);
  double done = 0;
  long sinceCheck = 0;
  auto onNode = [&]() {
    done += 1;
    // Progress and cancellation are looked at once in 512 simulated nodes to keep the loop cheap.
    // Nodes holding data and excluded nodes are not counted, so the fraction can end below 1 until
    // it is set at the end.
    if (++sinceCheck < 512) return true;
    sinceCheck = 0;
    progress.SetValue(done / total);
    return !(progress.CancelRequested() || s.cancelFlag);
  };
  for (int r = 0; r < nSim; ++r) {
    // Realise refills real and known from the data, so no simulated value carries over to the next
    // realisation; only rng moves on. After a stop nodesOut and the output are left untouched,
    // while realisations already appended to call.realisations remain there.
    if (progress.CancelRequested() || s.cancelFlag || !sim::Realise(grid, model, rot, lookup, data, rs, rng, real, known, onNode)) {
      s.cancelFlag = true;
      s.krgPolygonMask.clear();
      return false;
    }
    for (std::size_t i = 0; i < nodes; ++i) {
      if (!known[i]) continue;  // excluded by the polygon mask and holding no datum
      double v = real[i];
      if (back) {
        double var = 0;
        BackTransformZEST(v, var);
      }
      // The bounds come in the units that hold after the back-transform, so clamping must follow
      // it.
      if (k.boundZ) {
        if (v < zMin) v = zMin;
        else if (v > zMax) v = zMax;
      }
      // Written back so that the stored realisations hold the same values as the summary. Excluded
      // nodes without a datum keep kUnsimulated there.
      real[i] = v;
      if (probability) {
        if (v > threshold) sum[i] += 1;
      } else {
        sum[i] += v;
        sumSq[i] += v * v;
      }
      ++count[i];
    }
    // Realisations follow one another in blocks of nodes values, so realisation r, counted from 0,
    // starts at r * nodes.
    if (call.realisations) call.realisations->insert(call.realisations->end(), real.begin(), real.end());
  }
  progress.SetValue(1.0);

  NodeResults results;
  results.Assign(nodes);
  for (std::size_t i = 0; i < nodes; ++i) {
    // A node has no count when it was excluded in every realisation or when none were asked for.
    if (count[i] < 1) {
      results.zest[i] = results.zestvar[i] = s.runMissingValue;
      results.znpairs[i] = 0;
      continue;
    }
    const double mean = sum[i] / count[i];
    results.zest[i] = mean;
    // The variance divides by the count, not by the count less one: values 2 and 4 give 20 / 2 - 3
    // * 3 = 1. For probability output the mean is the share of realisations above the threshold,
    // 0.3 for 30 of 100, and no variance is given.
    results.zestvar[i] = probability ? s.runMissingValue : sumSq[i] / count[i] - mean * mean;
    results.znpairs[i] = count[i];
  }
  // Filled before the output is written, so the caller has the node results even if writing fails.
  if (nodesOut) *nodesOut = results;
  bool ok = true;
  if (call.output) {
    OutputGrid og{grid.nx, grid.ny, grid.xmn, grid.xsiz, grid.ymn, grid.ysiz};
    ok = WriteOutputData(*call.output, og, results);
  }
  s.krgPolygonMask.clear();
  return ok;
}

}  // namespace zq
