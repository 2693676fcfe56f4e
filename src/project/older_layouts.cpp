// The older layouts of the project file and their conversion into this version's records.
#include "project/older_layouts.h"

#include <cmath>
#include <vector>

#include "core/number_format.h"
#include "core/text_utils.h"
#include "interpolation/kriging_settings.h"
#include "project/parameter_file.h"
#include "project/parameter_records.h"

namespace zq {

// The reader's notes get at most one of the two linear-to-sill texts. ReadOlderVariogramModel
// picks this one for the isotropic model of Z and the covariate text for the other isotropic role,
// and io.linearToSillWarned then holds back any later one.
const char* const kLinearToSillWarningZ =
    "Warning - Zequira no longer supports the Linear to Sill variogram model; for the parameter file "
    "now being loaded you will need to recalculate a variogram model from the autocorrelation window.";
const char* const kLinearToSillWarningCovariate =
    "Warning - Zequira no longer supports the Linear to Sill variogram model; for the parameter file "
    "now being loaded you will need to recalculate a variogram model for the covariate from the "
    "autocorrelation window.";

// Nothing read here is kept. The calls only move the reader on, 139 fixed bytes and nine texts in
// this exact order, so that the next read starts at the right place.
void SkipOlderPreferences(ParameterReader& io) {
  // Runs: 20 bytes, 6 texts, 28, 1 character, 12, 1, 12, 1, 2 texts, 4, a text, 60.
  std::string text;
  // Sized for the longest run below. The lambda does not check n, so a run above 60 bytes needs a
  // larger buffer.
  std::uint8_t skip[60];
  auto bytes = [&](std::size_t n) { io.Bytes(skip, n); };
  auto texts = [&](int n) {
    for (int i = 0; i < n; ++i) io.Text(text);
  };
  bytes(20);
  texts(6);
  bytes(28);
  bytes(1);
  bytes(12);
  bytes(1);
  bytes(12);
  bytes(1);
  texts(2);
  bytes(4);
  texts(1);
  bytes(60);
}

namespace {

// The effective range of a model type (1 to 10) for a fitted range: the practical range of
// the exponential (3a) and gaussian (sqrt(3) a) models, the range itself for the others
// (Deutsch and Journel, GSLIB, 2nd ed., section II.3).
double EffectiveRange(int type, double range) {
  // The marker has to be tested before the factors are applied: three times the marker would no
  // longer compare equal to it and would pass for a real range.
  if (range == missingMarker) return missingMarker;
  // A fitted range of 10 gives 30 for type 4 and about 17.32 for type 5.
  if (type == 4) return 3 * range;
  if (type == 5) return std::sqrt(3.0) * range;
  return range;
}

}  // namespace

// WalkModelHead fills the values of each model type. The sills and effective ranges are then
// derived from them, and the chosen type's values are copied into bestFit last, because that copy
// takes the derived values too.
void ReadOlderVariogramModel(ParameterReader& io, VariogramModel& m, OlderModelRole role) {
  WalkModelHead(io, m);
  // Type 2 is the linear-to-sill model. It is marked as not fitted, but its stored parameters
  // still go through the steps below. An anisotropic model of this type adds no note.
  if (m.modelType == 2) {
    m.fitted = false;
    if (role != OlderModelRole::Anisotropic && !io.linearToSillWarned) {
      io.notes.push_back(role == OlderModelRole::IsotropicZ ? kLinearToSillWarningZ
                                                            : kLinearToSillWarningCovariate);
      io.linearToSillWarned = true;
    }
  }
  // Model types count from 1 and the arrays from 0, so type 4 is in slot 3.
  for (int t = 1; t <= 10; ++t) {
    const std::size_t i = t - 1;
    // A type never fitted keeps the missing marker rather than a sum of markers.
    const bool both = m.nugget[i] != missingMarker && m.partialSill[i] != missingMarker;
    m.sill[i] = both ? m.nugget[i] + m.partialSill[i] : missingMarker;
    m.effectiveRange[i] = EffectiveRange(t, m.majorRange[i]);
    // For the isotropic roles effectiveMinorRange keeps what it held before, and that is what the
    // best fit receives below.
    if (role == OlderModelRole::Anisotropic) m.effectiveMinorRange[i] = EffectiveRange(t, m.minorRange[i]);
  }
  BestFit& b = m.bestFit;
  b.bestModelType = m.modelType;
  // This check and the next guard the index: above 10 the read fails with an exception, while 0 or
  // a negative type means there is no model to copy. In that second case bestFit gets the type
  // alone and its other members stay as they were.
  if (m.modelType > 10) throw ParameterReadError("model type out of range");
  if (m.modelType < 1) return;
  const std::size_t i = m.modelType - 1;
  b.nugget = m.nugget[i];
  b.partialSill = m.partialSill[i];
  b.majorRange = m.majorRange[i];
  b.minorRange = m.minorRange[i];
  b.rss = m.rss[i];
  b.r2 = m.r2[i];
  b.sill = m.sill[i];
  b.effectiveRange = m.effectiveRange[i];
  b.effectiveMinorRange = m.effectiveMinorRange[i];
}

// Fills in the logarithms for results that are stored without them. The series must already have
// its size, and its distances and semivariances must have been read.
void ComputeOlderLogs(LagClassSeries& r) {
  // ln(x) / ln(10), as the old results were computed.
  constexpr double kLn10 = 2.30258509299;
  for (std::size_t i = 0; i < r.variogram.size(); ++i) {
    if (r.variogram[i] > 0) {
      // A semivariance of 100 gives 2. When the semivariance is zero or negative, both logarithms
      // get the marker, even if the distance is positive.
      r.logVariogram[i] = std::log(r.variogram[i]) / kLn10;
      // Coinciding samples give a class at distance 0: no logarithm, the marker instead.
      r.logAverageDistance[i] = r.averageDistance[i] > 0 ? std::log(r.averageDistance[i]) / kLn10 : missingMarker;
    } else {
      r.logVariogram[i] = r.logAverageDistance[i] = missingMarker;
    }
  }
}

namespace {

// A table of n rows of k Doubles stored row by row, column by column into `columns`.
void ReadTable(ParameterReader& io, std::size_t n, std::initializer_list<std::vector<double>*> columns) {
  // The whole table is read at once and then dealt out. With three columns, the second value of
  // row 2 (counting from 0) is table[2 * 3 + 1], that is table[7]. Each target column must already
  // hold at least n elements.
  std::vector<double> table;
  io.Doubles(table, n * columns.size());
  std::size_t c = 0;
  for (std::vector<double>* col : columns) {
    for (std::size_t i = 0; i < n; ++i) (*col)[i] = table[i * columns.size() + c];
    ++c;
  }
}

}  // namespace

// The blocks are read in the order in which they are stored, so no step can be moved. Results that
// are not primary hold no logarithms, fractal fits or madograms; their logarithms are calculated
// here instead.
void ReadOlderResults(ParameterReader& io, SemivarianceResults& res, std::array<FractalFit, 5>& fractal,
                      VariogramModel& aniso, std::size_t n, bool data2D, bool primary) {
  // The series must get their size first, since ReadTable writes into them by index and does not
  // enlarge them.
  for (int d = 0; d < 5; ++d) {
    res.Series(d).Resize(static_cast<int>(n));
    res.Series(d).EraseHeadTail();
  }
  const bool madograms = primary && !io.UpTo(3.1108);
  LagClassSeries& iso = res.isotropic;
  ReadTable(io, n, {&iso.averageDistance, &iso.variogram, &iso.moransI});
  io.Longs(iso.pairCount, n);
  if (primary) ReadTable(io, n, {&iso.logAverageDistance, &iso.logVariogram});
  else ComputeOlderLogs(iso);
  if (madograms) io.Doubles(iso.madogram, n);
  // Without 2-D data the block ends here, and the directional series, the fractal fits and `aniso`
  // get nothing from the file.
  if (!data2D) return;
  // Each kind of value is stored for all directions before the next kind begins. Joining these
  // loops into one per direction would read the wrong bytes.
  for (auto& d : res.directional) ReadTable(io, n, {&d.averageDistance, &d.variogram, &d.moransI});
  for (auto& d : res.directional) io.Longs(d.pairCount, n);
  if (primary) {
    for (auto& d : res.directional) ReadTable(io, n, {&d.logAverageDistance, &d.logVariogram});
    // Entry 0 of `fractal` is not read here and keeps its value.
    for (int k = 1; k <= 4; ++k) Walk(io, fractal[k]);
    if (madograms)
      for (auto& d : res.directional) io.Doubles(d.madogram, n);
  } else {
    for (auto& d : res.directional) ComputeOlderLogs(d);
  }
  ReadOlderVariogramModel(io, aniso, OlderModelRole::Anisotropic);
}

// Reads the stored head, then corrects or fills in what the older layout lacks. The preferences,
// the lag settings of Z, the statistics and dataBuilt in `s` are used as they stand, so they must
// be set before this call.
void ReadOlderInterpolation(ParameterReader& io, InterpolationSettings& k, const AnalysisState& s) {
  OlderInterpolationMembers older;
  WalkInterpolationHead(io, k, &older);
  std::int32_t level = older.level;

  if (k.anisotropicModel != 0 && k.anisotropicModel != 1) k.anisotropicModel = 0;
  if (level < 0 || level > 6) level = 0;
  if (k.outputFormat == 0 || k.outputFormat == kGridLegacyDos) k.outputFormat = kGridNative;
  // Before version 7 the estimates are left unbounded, and the limits are preset to the smallest
  // and largest untransformed Z.
  if (io.Before(7)) {
    k.boundZ = false;
    k.zEstMin = s.statsZOriginal.minimum;
    k.zEstMax = s.statsZOriginal.maximum;
  }
  // Level 1 gives a 3 by 3 discretization and level 6 gives 8 by 8; level 0, which also stands for
  // values out of range, gives 2 by 2.
  k.discretizationX = k.discretizationY = level >= 1 ? level + 2 : 2;
  k.runMode = older.atPoints != 0 ? kModeSpecifiedPoints : kModeGrid;
  k.regularGrid = k.runMode != kModeSpecifiedPoints;
  // The search may not reach beyond the largest lag distance: a radius of 500 with a maximum of
  // 300 becomes 300. A maximum of zero or less sets no limit.
  const double maxDistance = s.semLagSettingsZ.maxDistance;
  if (maxDistance > 0 && k.searchRadius > maxDistance) k.searchRadius = maxDistance;
  k.yInterval = k.xInterval;

  const Preferences& p = s.preferences;
  const int dz = static_cast<int>(DecimalsInFormat(p.fmtZOriginal));
  // Both defaults are rounded to the decimals of the Z format. With a maximum of 80 the first
  // cutoff is 60. Without built data there are no statistics to use, hence 0 and the missing
  // marker.
  k.skMean = s.dataBuilt ? RoundHalfEven(s.statsZTransformed.mean, dz) : 0;
  k.cutoffs[0] = s.dataBuilt ? RoundHalfEven(0.75 * s.statsZOriginal.maximum, dz) : missingMarker;
  const std::int32_t x = p.wsDefaultSecXField, y = p.wsDefaultSecYField, v = p.wsDefaultSecDataField;
  // None of these secondary files is defined yet; their column numbers are preset from the
  // preferences.
  k.driftDefined = k.nsMeansDefined = k.jackknifeDefined = k.gridPointsDefined = false;
  k.driftFile.clear();
  k.nsMeansFile.clear();
  k.spareSlotFile.clear();
  k.jackknifeFile.clear();
  k.gridPointsFile.clear();
  k.driftXColumn = k.nsMeansXColumn = k.jackknifeXColumn = k.gridPointsXColumn = x;
  k.driftYColumn = k.nsMeansYColumn = k.jackknifeYColumn = k.gridPointsYColumn = y;
  k.driftDataColumn = k.nsMeansDataColumn = k.jackknifeDataColumn = v;
  k.jackknifeDriftColumn = p.wsDefaultSecData2Field;
  k.spareSlotColumns = {x, y, v};
}

void CokrigingDiscretizationFrom(const InterpolationSettings& k, CokrigingSettings& c) {
  c.pointKriging = k.pointKriging;
  c.discretizationX = k.discretizationX;
  c.discretizationY = k.discretizationY;
  c.zModel = k.anisotropicModel;
}

// Expects `k` to be complete, as ReadOlderInterpolation leaves it, because the model choice, the
// mean and the search are all copied from it.
void DeriveCokrigingSettings(const InterpolationSettings& k, CokrigingSettings& c) {
  CokrigingDiscretizationFrom(k, c);
  c.z2Model = c.crossModel = k.anisotropicModel;
  c.cokrigingType = kCokrigOrdinary;
  c.skMean = k.skMean;
  c.relativeVariogram = false;
  c.searchSameAsPrimary = true;
  CopySearchToCokriging(k, c);
}

// The column numbers are set after the walk, so the preferences decide them whatever the walk left
// there. `p` must therefore be read first.
void ReadOlderSimulation(ParameterReader& io, SimulationSettings& m, const Preferences& p) {
  WalkSimulationSettings(io, m, false);
  const std::int32_t x = p.wsDefaultSecXField, y = p.wsDefaultSecYField, v = p.wsDefaultSecDataField;
  m.lvmXColumn = m.driftXColumn = m.covariateXColumn = x;
  m.lvmYColumn = m.driftYColumn = m.covariateYColumn = y;
  m.lvmDataColumn = m.driftDataColumn = m.covariateDataColumn = v;
}

void ReadOlderContourBlock(ParameterReader& io, ContourDetails& c, bool data2D) {
  // The older block keeps the members of this record in its order with the later ones left
  // out, except for the four display switches that come first in it.
  io.Flag(c.initialised);
  // This text has no place in the record, but it must be read to reach the switches after it.
  std::string dropped;
  io.Counted(dropped);
  for (bool* f : {&c.showZ, &c.showError, &c.showPosting, &c.postingOnly}) io.Flag(*f);
  io.Long(c.projection);
  // A stored 0 means no projection was chosen, so it is replaced by one that suits the data.
  if (c.projection == 0) c.projection = data2D ? kMap3D : kMapTransect;
  for (bool* f : {&c.showLegend, &c.legendContinuous, &c.surfaceContour, &c.surfaceColorBands,
                  &c.surfaceSmoothing, &c.surfaceSolidPedestal})
    io.Flag(*f);
  io.Long(c.wireframeWeave);
  io.Flag(c.surfaceWireframe);
  for (bool* f : {&c.ceilingContourLines, &c.ceilingColorBands, &c.floorContourLines,
                  &c.floorColorBands, &c.gridLinesX, &c.gridLinesY, &c.gridLinesZ})
    io.Flag(*f);
  io.Long(c.bandCount);
  if (c.bandCount == 0) c.bandCount = 15;
  io.Long(c.palette);
  if (!io.Before(3.11)) {
    io.Longs(c.bandColors);
    io.Doubles(c.zLevels);
    io.Doubles(c.errorLevels);
    io.I16(c.reservedFlag);
  } else {
    // Sixteen bands, the colours stored from the top band down.
    std::array<std::int32_t, 16> colours{};
    std::array<double, 16> z{}, error{};
    io.Longs(colours);
    io.Doubles(z);
    io.Doubles(error);
    // The colours are turned round while the levels keep their order: colours[0] goes to
    // bandColors[16] and colours[15] to bandColors[1]. bandColors[0] is not set here.
    for (int k = 0; k < 16; ++k) {
      c.bandColors[16 - k] = colours[k];
      c.zLevels[k] = z[k];
      c.errorLevels[k] = error[k];
    }
    c.reservedFlag = -1;
  }
  c.invertColors = c.dynamicColors = false;
}

// The index must have one entry for each Z value, so it is sized and initialised anew before the
// sort. Call this again whenever dataZ changes.
void RebuildSortIndex(AnalysisState& s) {
  s.dataSortIndex.assign(s.dataZ.size(), 0);
  InitIndex(s.dataSortIndex);
  ISortD(s.dataZ, s.dataSortIndex, 0);
}

// The lag settings of X are copied from those of Z, and the cokriging discretization from the
// kriging settings, so both sources must be read before this runs.
void SetFieldsOfFilesBefore5(AnalysisState& s) {
  s.covariateAssigned = s.covariateBuilt = false;
  LagSettings& x = s.semLagSettingsX;
  const LagSettings& z = s.semLagSettingsZ;
  x.showModel = true;
  x.showSampleVariance = false;
  x.principalAxis = z.principalAxis;
  x.axisTolerance = z.axisTolerance;
  x.activeLag = z.activeLag;
  x.minDistance = z.minDistance;
  x.maxDistance = z.maxDistance;
  x.uniformIntervals = z.uniformIntervals;
  x.lagInterval = z.lagInterval;
  x.intervalFileName = z.intervalFileName;
  s.graphRegressX.initialized = false;
  // Such a file has no covariate: its run type is kriging (cokriging could not run).
  s.krgRunType = kRunKriging;
  CokrigingDiscretizationFrom(s.krgSettings, s.krgCokrigSettings);
  // Must follow the call above. zModel keeps the kriging choice, while the covariate and cross
  // models go to 0, unlike in DeriveCokrigingSettings, which gives all three the same value.
  s.krgCokrigSettings.z2Model = s.krgCokrigSettings.crossModel = 0;
}

// Only the flags are cleared; the other members of these records keep their values.
void ClearRecordsOfFilesBefore53(AnalysisState& s) {
  s.graphCrossValidationStyle.initialized = false;
  // Each kind takes five consecutive entries, one per series: kind 3 has entries 10 to 14 and kind
  // 10 has 45 to 49.
  for (int kind : {1, 10, 11, 3})
    for (int d = 0; d < 5; ++d) s.graphVariogramZStyle[(kind - 1) * 5 + d].initialized = false;
  for (int d = 0; d < 5; ++d) s.graphVariogramZ2Style[d].initialized = s.graphVariogramXStyle[d].initialized = false;
  for (ChartStyle* c : SingleChartStyles(s)) c->initialized = false;
  for (ChartStyle* c : {&s.graphRegressXStyle, &s.graphAnisoMapXStyle, &s.graphPosting1dZStyle,
                        &s.graphPosting1dZ2Style, &s.graphCloudZ2Style, &s.graphCloudXStyle,
                        &s.graphScattergramZ2Style, &s.graphScattergramXStyle})
    c->initialized = false;
  for (GraphDetails* g : {&s.graphPosting1dZ, &s.graphPosting1dZ2, &s.graphCloudZ2, &s.graphCloudX,
                          &s.graphScattergramZ2, &s.graphScattergramX, &s.graphAnisoMapZ})
    g->initialized = false;
  s.graphPosting1dZLevels.initialized = s.graphPosting1dZ2Levels.initialized = false;
}

// Any block without a case of its own gets the grid-points name, so a new worksheet block needs
// its own case.
std::string OlderWorksheetName(int block) {
  switch (block) {
    case kBlockDataWorksheet: return "Data Worksheet";
    case kBlockFreqListingZ: return "Frequency Distribution Listing";
    case kBlockPolygon: return "Define Polygon Outlines";
    case kBlockIntervalsZ: return "Lag Class Intervals";
    case kBlockCloudListing: return "Variance Cloud Pair Listing";
    case kBlockRegressListing: return "Cross-Variate Regression Values";
    case kBlockIntervalsX: return "Lag Class Intervals - Cross Variate";
    case kBlockFreqListingZ2: return "Frequency Distribution Listing - Covariate (Z2)";
    case kBlockIntervalsZ2: return "Lag Class Intervals - Covariate";
    case kBlockXValidListing: return "Cross Validation Values";
    default: return "Interpolation Grid Points";
  }
}

// `names` is inserted as it is, so the caller puts in the separators between several worksheets.
std::string OlderWorksheetsNote(const std::string& names) {
  return "The worksheets of this project file were saved by an older version of Zequira in a form "
         "that cannot be read, and are left empty: " +
         names + ". The rest of the project was read.";
}

}  // namespace zq
