// The project file's sections in writer order: header and primary data, the semivariance,
// interpolation and map sections of Z, the covariate section, the Z2 and cross-variable
// semivariance sections, and section C (graph records, worksheet blocks, chart styles).
// One walk serves both directions: the writer and the reader take the same path through
// the same conditions, which are always values stored earlier in the file.
#include "project/parameter_file.h"

#include <bit>
#include <cmath>

#include "core/sheet_io.h"
#include "core/text_utils.h"
#include "project/parameter_records.h"

namespace zq {

static_assert(std::endian::native == std::endian::little, "the project file is little-endian");

std::string ParameterReader::TakeText(std::size_t n) {
  std::string_view raw = in_.substr(pos_, n);
  pos_ += n;
  if (IsValidUtf8(raw)) return std::string(raw);
  return Latin1ToUtf8(raw);
}

namespace {

// The kinds of the variogram chart records in the order of their slots in the file.
constexpr std::array<int, 11> kSlotKinds = {1, 10, 11, 3, 2, 6, 7, 4, 5, 8, 9};

template <class Io>
void Records5(Io& io, std::array<GraphDetails, 55>& g, int kind) {
  for (int d = 0; d < 5; ++d) Walk(io, g[(kind - 1) * 5 + d]);
}
template <class Io>
void Styles5(Io& io, std::array<ChartStyle, 55>& g, int kind) {
  for (int d = 0; d < 5; ++d) Walk(io, g[(kind - 1) * 5 + d]);
}

// The count N of a statistics record as a number of records. The writer tests it as a
// Double; the reader rounds it (halves to even) and refuses what no array could hold.
template <class Io>
std::size_t RecordCount(Io& io, double n, std::size_t bytesPerRecord) {
  if (!(n > 0)) return 0;
  if constexpr (Io::kReading) {
    const double r = std::nearbyint(n);
    if (!(r <= static_cast<double>(kParameterCountLimit))) throw ParameterReadError("count over the limit");
    return io.CheckedCount(static_cast<std::int64_t>(r), bytesPerRecord);
  } else {
    return static_cast<std::size_t>(std::nearbyint(n));
  }
}

// A count of the state written as a Long, or read and checked: its data must fit.
template <class Io>
std::size_t CountField(Io& io, std::int32_t& n, std::size_t bytesPerElement) {
  io.Long(n);
  if constexpr (Io::kReading) return io.CheckedCount(n, bytesPerElement);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The fourteen statistics of one class set, in the order of the isotropic part.
template <class Io>
void IsotropicResults(Io& io, LagClassSeries& r, std::size_t n) {
  io.Doubles(r.averageDistance, n);
  io.Doubles(r.logAverageDistance, n);
  io.Doubles(r.variogram, n);
  io.Doubles(r.moransI, n);
  io.Longs(r.pairCount, n);
  io.Doubles(r.logVariogram, n);
  io.Doubles(r.madogram, n);
  io.Doubles(r.standardizedVariogram, n);
  io.Doubles(r.correlogram, n);
  io.Doubles(r.covariance, n);
  io.Doubles(r.rodogram, n);
  io.Doubles(r.drift, n);
  io.Doubles(r.generalRelativeVariogram, n);
  io.Doubles(r.pairwiseRelativeVariogram, n);
}

// The results group of one variable: the isotropic part and, for two-dimensional data, the
// directional part with its four fractal fits and the anisotropic model.
template <class Io>
void ResultsGroup(Io& io, SemivarianceResults& res, std::array<FractalFit, 5>& fractal,
                  VariogramModel& aniso, std::size_t n, bool data2D) {
  if constexpr (Io::kReading) {
    // Every array of the variable gets n classes, so the directional ones of
    // one-dimensional data are there (zero) as after a calculation.
    res.isotropic.Resize(static_cast<int>(n));
    res.isotropic.EraseHeadTail();
    for (auto& d : res.directional) {
      d.Resize(static_cast<int>(n));
      d.EraseHeadTail();
    }
  }
  IsotropicResults(io, res.isotropic, n);
  if (!data2D) return;
  auto each = [&](auto member) {
    for (auto& d : res.directional) member(d);
  };
  each([&](LagClassSeries& d) { io.Doubles(d.averageDistance, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.logAverageDistance, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.variogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.moransI, n); });
  each([&](LagClassSeries& d) { io.Longs(d.pairCount, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.logVariogram, n); });
  for (int k = 1; k <= 4; ++k) Walk(io, fractal[k]);
  each([&](LagClassSeries& d) { io.Doubles(d.madogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.standardizedVariogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.correlogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.covariance, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.rodogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.drift, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.generalRelativeVariogram, n); });
  each([&](LagClassSeries& d) { io.Doubles(d.pairwiseRelativeVariogram, n); });
  Walk(io, aniso);
}

// The class count of a results group: a negative count or one whose arrays would pass the
// end of the file fails the read (a pair count is the smallest element: 4 bytes).
template <class Io>
std::size_t ClassCount(Io& io, std::int32_t nClasses) {
  if constexpr (Io::kReading) return io.CheckedCount(nClasses, 4 * 14);
  return nClasses > 0 ? static_cast<std::size_t>(nClasses) : 0;
}

// --- header and primary data ---------------------------------------------------------------

template <class Io>
void HeaderAndPrimaryData(Io& io, AnalysisState& s) {
  std::int32_t face = Io::kReading ? 0 : s.buttonFaceColor;
  io.Long(face);
  if constexpr (Io::kReading) s.storedButtonFaceColor = face;
  io.Flag(s.dataBuilt);
  io.Flag(s.wsRebuildNeeded);
  io.Counted(s.wsDataTitle);
  if constexpr (Io::kReading)
    s.wsDataTitleFirstLine = s.wsDataTitle.substr(0, s.wsDataTitle.find_first_of("\r\n"));
  io.Counted(s.wsBaseInputFile);
  Walk(io, s.statsZOriginal);
  Walk(io, s.statsZTransformed);
  for (int* f : {&s.wsSIDField, &s.wsXField, &s.wsYField, &s.wsZField, &s.wsZ2Field, &s.wsDriftField})
    io.Long(*f);
  if (!s.dataBuilt) return;

  // Each record takes at least its row, ID length, five Doubles and its sort position.
  const std::size_t n = RecordCount(io, s.statsZOriginal.count, 4 + 2 + 8 * 4 + 4);
  if (n > 0) {
    io.Longs(s.dataRecordRow, n);
    io.Texts(s.dataSampleId, n);
    io.Doubles(s.dataX, n);
    io.Doubles(s.dataY, n);
    io.Doubles(s.dataZTransformed, n);
    io.Doubles(s.dataZ, n);
    io.Longs(s.dataSortIndex, n);
    if (s.wsDriftField > 0) io.Doubles(s.dataDrift, n);
  }
  io.Doubles(s.dataBounds);
  io.Counted(s.wsDataDescription);
  io.Counted(s.wsSIDName);
  io.Counted(s.wsXName);
  io.Counted(s.wsYName);
  io.Counted(s.wsZName);
  std::string spare;  // always written empty, read and not used
  io.Counted(spare);
  io.Flag(s.data2D);
  io.Long(s.importAppendMode);
  io.Long(s.transformTypeZ);
  io.Longs(s.backTransformZ);
  io.Double(s.logOffsetZ);
  io.Double(s.sqrtOffsetZ);
  io.Flag(s.wsFilterOn);
  for (double* d : {&s.wsDataXMin, &s.wsDataXMax, &s.wsDataYMin, &s.wsDataYMax, &s.wsDataZMin,
                    &s.wsDataZMax, &s.wsFilterXMin, &s.wsFilterXMax, &s.wsFilterYMin,
                    &s.wsFilterYMax, &s.wsFilterZMin, &s.wsFilterZMax})
    io.Double(*d);
}

// --- semivariance of Z, variance cloud, interpolation settings (inside the data block) -----

template <class Io>
void PrimarySemivariance(Io& io, AnalysisState& s) {
  LagSettings& lag = s.semLagSettingsZ;
  io.Double(lag.activeLag);
  io.Double(lag.minDistance);
  io.Double(lag.maxDistance);
  io.Long(lag.nActiveClasses);
  io.Long(lag.nClasses);
  io.Flag(lag.uniformIntervals);
  io.Double(lag.lagInterval);
  io.Double(s.semLagOffset);
  io.Counted(lag.intervalFileName);
  io.Flag(lag.calculated);
  io.Flag(lag.showSampleVariance);
  io.Flag(lag.showModel);
  if (lag.calculated && lag.nClasses > 0)
    ResultsGroup(io, s.semResultsZ, s.semFractalZ, s.semModelAnisoZ, ClassCount(io, lag.nClasses), s.data2D);
  Walk(io, s.semFractalZ[0]);
  Walk(io, s.semModelIsoZ);
  io.Double(lag.principalAxis);
  io.Double(lag.axisTolerance);

  CloudPairList& c = s.cloudPairs;
  io.Long(s.cloudLagClass);
  const std::size_t pairs = CountField(io, c.pairCount, 4 + 4 + 8 + 8);
  io.Long(s.cloudDirection);
  io.Double(c.classUpper);
  io.Double(c.classLower);
  io.Double(c.minPairValue);
  io.Double(c.maxPairValue);
  if (c.pairCount > 0) {
    io.Longs(c.headRecord, pairs);
    io.Longs(c.tailRecord, pairs);
    io.Doubles(c.pairDistance, pairs);
    io.Doubles(c.pairValue, pairs);
  }
  io.Long(s.cloudVariable);
  io.Long(s.cloudScattergramMode);
  io.Long(s.valuesHelpFlag);

  Walk(io, s.krgSettings);
  Walk(io, s.krgCokrigSettings);
  io.Counted(s.krgOutputFile);
  io.Counted(s.krgPolygonImportFile);
  io.Counted(s.krgPostingFile);
}

// --- map section (every file) ----------------------------------------------------------------

// The number of grid values the map header announces (0: no grid stored).
template <class Io>
std::size_t MapGridValues(Io& io, const InterpolationSettings& g) {
  if (g.twoD) {
    if (g.nx <= 0 || g.ny <= 0) return 0;
    if constexpr (Io::kReading) {
      if (g.nx > kParameterCountLimit) throw ParameterReadError("count over the limit");
      const std::size_t cols = io.CheckedCount(g.nx, 8);
      const std::size_t rows = io.CheckedCount(g.ny, 8, false);
      io.Need(rows, cols * 8);
      return rows * cols;
    }
    return static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny);
  }
  if (g.nx <= 0) return 0;
  if constexpr (Io::kReading) return io.CheckedCount(g.nx, 8, false);
  return static_cast<std::size_t>(g.nx);
}

template <class Io>
void MapSection(Io& io, AnalysisState& s) {
  Walk(io, s.mapContourDetails);
  if (!s.mapLoaded()) return;
  io.Counted(s.mapInputFile);
  io.Long(s.mapFileType);
  io.Counted(s.mapLevelFile);
  Walk(io, s.mapGridInfo);
  Walk(io, s.mapSimSettings);
  io.Long(s.mapMethod);
  const std::size_t values = MapGridValues(io, s.mapGridInfo);
  if (values > 0) {
    io.Doubles(s.mapGridZ, values);
    // The error grid goes with every input whose header says it has one, filled with the
    // missing value where the input had none, so that the file reads back in step.
    if (s.mapGridInfo.fileValidN > 0 && (s.mapFileType == kGridNative || s.mapFileType == kGridGSLib)) {
      if constexpr (!Io::kReading) {
        if (s.mapGridError.size() < values) {
          std::vector<double> filled(values, s.mapGridInfo.missingValue);
          std::copy(s.mapGridError.begin(), s.mapGridError.end(), filled.begin());
          io.Doubles(filled, values);
        } else {
          io.Doubles(s.mapGridError, values);
        }
      } else {
        io.Doubles(s.mapGridError, values);
      }
    }
  }
  io.Counted(s.mapPostingFile);
  std::int32_t count = static_cast<std::int32_t>(s.mapPostingCount);
  const std::size_t points = CountField(io, count, 16);
  s.mapPostingCount = count;
  if (count > 0) {
    io.Doubles(s.mapPostingX, points);
    io.Doubles(s.mapPostingY, points);
  }
}

// --- covariate section and the Z2 and cross-variable semivariance --------------------------

template <class Io>
void CovariateSection(Io& io, AnalysisState& s) {
  Walk(io, s.statsZ2Original);
  Walk(io, s.statsZ2Transformed);
  // Per record: two co-located pairs, its sort position, X and Y, two rows and two IDs.
  const std::size_t m = RecordCount(io, s.statsZ2Original.count, 16 + 16 + 4 + 16 + 8 + 4);
  if (m > 0) {
    io.Doubles(s.coLocated.values, 2 * m);
    io.Doubles(s.coLocatedTransformed.values, 2 * m);
    io.Longs(s.dataSortIndexZ2, m);
    io.Doubles(s.dataXZ2, m);
    io.Doubles(s.dataYZ2, m);
    io.Doubles(s.dataBoundsZ2);
    io.Longs(s.coLocatedRows.values, 2 * m);
    io.Texts(s.coLocatedSampleIds.values, 2 * m);
  }
  io.Long(s.wsZ2Field);
  io.Counted(s.wsZ2Name);
  io.Long(s.transformTypeZ2);
  io.Longs(s.backTransformZ2);
  io.Double(s.logOffsetZ2);
  io.Double(s.sqrtOffsetZ2);
  io.Double(s.wsDataZ2Min);
  io.Double(s.wsDataZ2Max);
  io.Double(s.wsFilterZ2Min);
  io.Double(s.wsFilterZ2Max);
  io.Long(s.freqPlotTypeZ2);
  for (GraphDetails* g : {&s.graphFreqZ2Transformed, &s.graphFreqZ2Original, &s.graphCumFreqZ2Original,
                          &s.graphCumFreqZ2Transformed, &s.graphNProbZ2Original,
                          &s.graphNProbZ2Transformed, &s.graphPosting2dZ2, &s.graphAnisoMapZ2})
    Walk(io, *g);
  Walk(io, s.graphPosting2dZ2Levels);
  Walk(io, s.graphAnisoMapZ2Contours);
}

template <class Io>
void LagGroup(Io& io, LagSettings& lag) {
  io.Double(lag.activeLag);
  io.Double(lag.minDistance);
  io.Double(lag.maxDistance);
  io.Long(lag.nActiveClasses);
  io.Long(lag.nClasses);
  io.Flag(lag.uniformIntervals);
  io.Double(lag.lagInterval);
  io.Counted(lag.intervalFileName);
  io.Flag(lag.calculated);
  io.Flag(lag.showSampleVariance);
  io.Flag(lag.showModel);
}

template <class Io>
void CovariateSemivariance(Io& io, AnalysisState& s) {
  LagSettings& z2 = s.semLagSettingsZ2;
  LagGroup(io, z2);
  if (z2.maxDistance > 0 && z2.calculated)
    ResultsGroup(io, s.semResultsZ2, s.semFractalZ2, s.semModelAnisoZ2, ClassCount(io, z2.nClasses), s.data2D);
  Walk(io, s.semFractalZ2[0]);
  Walk(io, s.semModelIsoZ2);
  io.Double(z2.principalAxis);
  io.Double(z2.axisTolerance);
  io.Long(s.semReservedZ2);
  io.Flag(s.semRedrawPendingZ2);
  Records5(io, s.graphVariogramZ2, 1);
  Walk(io, s.regressionX);
  LagSettings& x = s.semLagSettingsX;
  LagGroup(io, x);
  if (x.maxDistance > 0 && x.calculated)
    ResultsGroup(io, s.semResultsX, s.semFractalX, s.semModelAnisoX, ClassCount(io, x.nClasses), s.data2D);
}

// --- section C ----------------------------------------------------------------------------------

template <class Io>
void GraphRecordsBeforeSheets(Io& io, AnalysisState& s) {
  io.Double(s.semLagSettingsX.principalAxis);
  io.Double(s.semLagSettingsX.axisTolerance);
  io.Long(s.semReservedX);
  io.Flag(s.semRedrawPendingX);
  Records5(io, s.graphVariogramX, 1);
  Walk(io, s.graphRegressX);
  Walk(io, s.graphAnisoMapX);
  Walk(io, s.graphAnisoMapXContours);
  io.Long(s.krgRunType);
  Walk(io, s.krgCokrigSettings);
  Walk(io, s.idwSettings);
  for (auto& w : s.idwSpareSettings) Walk(io, w);
  Walk(io, s.simSettings);
  for (int kind : kSlotKinds) {
    Records5(io, s.graphVariogramZ, kind);
    Records5(io, s.graphVariogramZ2, kind);
    Records5(io, s.graphVariogramX, kind);
  }
  Walk(io, s.graphPolygonMap);
  Walk(io, s.graphMap);
  Walk(io, s.graphCloud);
  Walk(io, s.graphFreqZTransformed);
  Walk(io, s.graphFreqZOriginal);
  io.Long(s.freqPlotTypeZ);
  for (GraphDetails* g : {&s.graphCumFreqZOriginal, &s.graphCumFreqZTransformed,
                          &s.graphNProbZOriginal, &s.graphNProbZTransformed, &s.graphPosting2dZ})
    Walk(io, *g);
  Walk(io, s.graphPosting2dZLevels);
  Walk(io, s.graphAnisoMapZContours);
  Walk(io, s.graphCrossValidation);
  Walk(io, s.graphScattergram);
}

template <class Io>
void ChartStylesAfterSheets(Io& io, AnalysisState& s) {
  Walk(io, s.graphCrossValidationStyle);
  Styles5(io, s.graphVariogramZStyle, 1);
  for (std::size_t slot = 1; slot < kSlotKinds.size(); ++slot) {
    Styles5(io, s.graphVariogramZStyle, kSlotKinds[slot]);
    Styles5(io, s.graphVariogramZ2Style, kSlotKinds[slot]);
    Styles5(io, s.graphVariogramXStyle, kSlotKinds[slot]);
  }
  for (ChartStyle* c :
       {&s.graphPolygonMapStyle, &s.graphMapStyle, &s.graphCloudStyle, &s.graphScattergramStyle,
        &s.graphFreqZTransformedStyle, &s.graphFreqZOriginalStyle, &s.graphCumFreqZTransformedStyle,
        &s.graphCumFreqZOriginalStyle, &s.graphNProbZTransformedStyle, &s.graphNProbZOriginalStyle,
        &s.graphPosting2dZStyle, &s.graphAnisoMapZStyle, &s.graphFreqZ2TransformedStyle,
        &s.graphFreqZ2OriginalStyle, &s.graphCumFreqZ2TransformedStyle, &s.graphCumFreqZ2OriginalStyle,
        &s.graphNProbZ2TransformedStyle, &s.graphNProbZ2OriginalStyle, &s.graphPosting2dZ2Style,
        &s.graphAnisoMapZ2Style})
    Walk(io, *c);
  Styles5(io, s.graphVariogramZ2Style, 1);
  Styles5(io, s.graphVariogramXStyle, 1);
  Walk(io, s.graphRegressXStyle);
  Walk(io, s.graphAnisoMapXStyle);
  Walk(io, s.graphPosting1dZ);
  Walk(io, s.graphPosting1dZLevels);
  Walk(io, s.graphPosting1dZStyle);
  Walk(io, s.graphPosting1dZ2);
  Walk(io, s.graphPosting1dZ2Levels);
  Walk(io, s.graphPosting1dZ2Style);
  Walk(io, s.graphCloudZ2);
  Walk(io, s.graphCloudZ2Style);
  Walk(io, s.graphCloudX);
  Walk(io, s.graphCloudXStyle);
  Walk(io, s.graphScattergramZ2);
  Walk(io, s.graphScattergramZ2Style);
  Walk(io, s.graphScattergramX);
  Walk(io, s.graphScattergramXStyle);
  Walk(io, s.graphAnisoMapZ);
}

// Everything before the worksheet blocks.
template <class Io>
void SectionsBeforeSheets(Io& io, AnalysisState& s) {
  HeaderAndPrimaryData(io, s);
  if (s.dataBuilt) PrimarySemivariance(io, s);
  MapSection(io, s);
  io.Flag(s.covariateAssigned);
  io.Flag(s.covariateBuilt);
  if (s.covariateBuilt) {
    CovariateSection(io, s);
    CovariateSemivariance(io, s);
  }
  Walk(io, s.semFractalX[0]);
  Walk(io, s.semModelIsoX);
  GraphRecordsBeforeSheets(io, s);
}

std::string SheetBlockBytes(const Sheet* sheet) {
  if (!sheet || sheet->LastDataRow() < 1) return {};
  return SaveSheet(*sheet);
}

}  // namespace

std::shared_ptr<Sheet>* WorksheetBlockSlot(AnalysisState& s, int block) {
  switch (block) {
    case kBlockFreqListingZ: return &s.freqListingZ;
    case kBlockPolygon: return &s.polygonOutlineSheet;
    case kBlockIntervalsZ: return &s.semIntervalSheets[0];
    case kBlockCloudListing: return &s.cloudListingSheet;
    case kBlockRegressListing: return &s.regressListingX;
    case kBlockIntervalsX: return &s.semIntervalSheets[2];
    case kBlockFreqListingZ2: return &s.freqListingZ2;
    case kBlockIntervalsZ2: return &s.semIntervalSheets[1];
    case kBlockXValidListing: return &s.xvalidListingSheet;
    default: return nullptr;
  }
}

bool& SecondaryPurposeDefined(AnalysisState& s, int purpose) {
  switch (purpose) {
    case kSecDrift: return s.krgSettings.driftDefined;
    case kSecNonstationaryMeans: return s.krgSettings.nsMeansDefined;
    case kSecJackknife: return s.krgSettings.jackknifeDefined;
    case kSecGridPoints: return s.krgSettings.gridPointsDefined;
    case kSecSimDrift: return s.simSettings.driftDefined;
    case kSecLocalMeans: return s.simSettings.lvmDefined;
    default: return s.simSettings.covariateDefined;
  }
}

bool SecondaryPurposeInUse(const AnalysisState& s, int purpose) {
  const bool ofInterpolationSettings = purpose == kSecDrift || purpose == kSecNonstationaryMeans ||
                                       purpose == kSecJackknife || purpose == kSecGridPoints;
  if (ofInterpolationSettings && !s.dataBuilt) return false;
  return SecondaryPurposeDefined(const_cast<AnalysisState&>(s), purpose);
}

WorksheetSheets StateWorksheetSheets(AnalysisState& s, const Sheet* dataWorksheet) {
  WorksheetSheets w;
  w.fixed[kBlockDataWorksheet] = dataWorksheet;
  for (int b = 1; b < kFixedBlockCount; ++b)
    if (auto* slot = WorksheetBlockSlot(s, b)) w.fixed[b] = slot->get();
  for (int p = 1; p <= 7; ++p) w.secondary[p - 1] = s.krgSecondaryData[p - 1].get();
  return w;
}

std::string WriteParameterBytes(AnalysisState& s, const WorksheetSheets& sheets) {
  // A purpose whose worksheet is not loaded has no block: it is not in use.
  for (int p : kSecondaryBlockOrder)
    if (!sheets.secondary[p - 1]) SecondaryPurposeDefined(s, p) = false;
  std::string out;
  ParameterWriter io(out);
  double version = s.programVersion;
  io.Double(version);
  SectionsBeforeSheets(io, s);
  for (const Sheet* sheet : sheets.fixed) io.Block(SheetBlockBytes(sheet));
  for (int p : kSecondaryBlockOrder)
    if (SecondaryPurposeInUse(s, p)) io.Block(SaveSheet(*sheets.secondary[p - 1]));
  ChartStylesAfterSheets(io, s);
  return out;
}

ParameterFileKind ClassifyParameterVersion(double v, double programVersion, std::string_view path) {
  const double a = std::fabs(v);
  if (!std::isfinite(v)) return ParameterFileKind::Foreign;
  if (a < 3.02) {
    std::string lower(path);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(".par") != std::string::npos) return ParameterFileKind::Legacy;
  }
  if (a > 10 || a < 1) return ParameterFileKind::Foreign;
  // The version written is rounded to the thousandth: compare at that precision.
  if (a > programVersion + 5e-7) return ParameterFileKind::Later;
  if (a < kCurrentLayoutVersion) return ParameterFileKind::Older;
  return ParameterFileKind::Current;
}

bool ReadParameterBytes(std::string_view bytes, AnalysisState& s, RestoredSheets& sheets) {
  try {
    ParameterReader io(bytes);
    double version = 0;
    io.Double(version);
    s.fileVersion = version;
    SectionsBeforeSheets(io, s);
    for (int b = 0; b < kFixedBlockCount; ++b) {
      const std::string_view block = io.Block();
      if (block.empty()) continue;  // the sheet keeps what it holds
      Sheet sheet;
      if (!LoadSheet(block, sheet)) return false;
      sheets.fixed[b] = std::move(sheet);
    }
    for (int p : kSecondaryBlockOrder) {
      if (!SecondaryPurposeInUse(s, p)) continue;
      const std::string_view block = io.Block();
      Sheet sheet;
      if (!block.empty() && !LoadSheet(block, sheet)) return false;
      sheets.secondary[p - 1] = std::move(sheet);
    }
    ChartStylesAfterSheets(io, s);
    return true;
  } catch (const ParameterReadError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

void InstallRestoredSheets(AnalysisState& s, RestoredSheets& sheets) {
  auto put = [](std::shared_ptr<Sheet>& slot, Sheet&& sheet) {
    if (slot) *slot = std::move(sheet);
    else slot = std::make_shared<Sheet>(std::move(sheet));
  };
  for (int b = 1; b < kFixedBlockCount; ++b) {
    if (!sheets.fixed[b]) continue;
    if (auto* slot = WorksheetBlockSlot(s, b)) put(*slot, std::move(*sheets.fixed[b]));
  }
  for (int p = 1; p <= 7; ++p)
    if (sheets.secondary[p - 1]) put(s.krgSecondaryData[p - 1], std::move(*sheets.secondary[p - 1]));
}

}  // namespace zq
