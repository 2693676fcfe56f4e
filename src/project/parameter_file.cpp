// The project file's sections in writer order: header and primary data, the semivariance,
// interpolation and map sections of Z, the covariate section, the Z2 and cross-variable
// semivariance sections, and section C (graph records, worksheet blocks, chart styles).
// One walk serves both directions: the writer and the reader take the same path through
// the same conditions, which are always values stored earlier in the file.
#include "project/parameter_file.h"

#include <bit>
#include <cctype>
#include <cmath>

#include "core/sheet_io.h"
#include "core/text_utils.h"
#include "project/older_layouts.h"
#include "project/parameter_records.h"

namespace zq {

static_assert(std::endian::native == std::endian::little, "the project file is little-endian");

std::string StoredText(std::string_view text) {
  const std::optional<std::string> latin1 = Utf8ToLatin1(text);
  // Not valid UTF-8, or a character without a Latin-1 byte: the text's own bytes. So also
  // where the Latin-1 bytes are themselves valid UTF-8 and would be read back as that; plain
  // ASCII is the same either way.
  if (!latin1 || (*latin1 != text && IsValidUtf8(*latin1))) return std::string(text);
  return *latin1;
}

std::string_view CutText(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t n = bytes;
  if (IsValidUtf8(text))
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::string ParameterReader::TakeText(std::size_t n) {
  std::string_view raw = in_.substr(pos_, n);
  pos_ += n;
  if (IsValidUtf8(raw)) return std::string(raw);
  return Latin1ToUtf8(raw);
}

namespace {

// The kinds of the variogram chart records in the order of their slots in the file.
constexpr std::array<int, 11> kSlotKinds = {1, 10, 11, 3, 2, 6, 7, 4, 5, 8, 9};

// Whether the file holds the settings of the data block and of the covariate section with
// their arrays missing: a project saved with a rebuild pending keeps them.
template <class Io>
bool SettingsWithoutArrays(const Io& io) {
  return !io.Before(kSettingsWithoutArraysVersion);
}

// Whether a secondary-data purpose (1 to 7) has its worksheet block in the file: its defined
// flag is set. The flags of purposes 1, 2, 4 and 5 belong to the interpolation settings, which
// older files hold only with built data: without data those purposes are not in use there.
template <class Io>
bool SecondaryPurposeInUse(const Io& io, AnalysisState& s, int purpose) {
  const bool ofInterpolationSettings = purpose == kSecDrift || purpose == kSecNonstationaryMeans ||
                                       purpose == kSecJackknife || purpose == kSecGridPoints;
  if (ofInterpolationSettings && !s.dataBuilt && !SettingsWithoutArrays(io)) return false;
  return SecondaryPurposeDefined(s, purpose);
}

template <class Io>
void Records5(Io& io, std::array<GraphDetails, 55>& g, int kind) {
  for (int d = 0; d < 5; ++d) Walk(io, g[(kind - 1) * 5 + d]);
}
template <class Io>
void Styles5(Io& io, std::array<ChartStyle, 55>& g, int kind) {
  for (int d = 0; d < 5; ++d) Walk(io, g[(kind - 1) * 5 + d]);
}

// The count N of a statistics record as a number of records. The writer tests it as a
// Double; the reader rounds it (halves to even) and refuses what the file cannot hold.
template <class Io>
std::size_t RecordCount(Io& io, double n, std::size_t bytesPerRecord) {
  if (!(n > 0)) return 0;
  if constexpr (Io::kReading) {
    const double r = std::nearbyint(n);
    // Beyond any file: not made a whole number (which would overflow).
    if (!(r < 0x1p62)) throw ParameterReadError("premature end");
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

// The pair counts of n lag classes: Int64s, Longs in files before kWidePairCountsVersion.
template <class Io>
void PairCounts(Io& io, std::vector<std::int64_t>& v, std::size_t n) {
  if (io.Before(kWidePairCountsVersion)) io.Longs(v, n);
  else io.Int64s(v, n);
}

// The variance cloud's pair count (an Int64, a Long in files before kWidePairCountsVersion),
// written, or read and checked: its pairs must fit.
template <class Io>
std::size_t CloudPairCountField(Io& io, std::int64_t& n, std::size_t bytesPerPair) {
  if constexpr (Io::kReading) {
    if (io.Before(kWidePairCountsVersion)) {
      std::int32_t m = 0;
      io.Long(m);
      n = m;
    } else {
      io.Int64(n);
    }
    return io.CheckedCount(n, bytesPerPair);
  }
  io.Int64(n);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The fourteen statistics of one class set, in the order of the isotropic part.
template <class Io>
void IsotropicResults(Io& io, LagClassSeries& r, std::size_t n) {
  io.Doubles(r.averageDistance, n);
  io.Doubles(r.logAverageDistance, n);
  io.Doubles(r.variogram, n);
  io.Doubles(r.moransI, n);
  PairCounts(io, r.pairCount, n);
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
  each([&](LagClassSeries& d) { PairCounts(io, d.pairCount, n); });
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
  // The layout before 7 stores at least three Doubles and a Long per class.
  if constexpr (Io::kReading) return io.CheckedCount(nClasses, io.Before(7) ? 28 : 4 * 14);
  return nClasses > 0 ? static_cast<std::size_t>(nClasses) : 0;
}

// The results group of one variable in the layout of the file's version.
template <class Io>
void AnyResultsGroup(Io& io, SemivarianceResults& res, std::array<FractalFit, 5>& fractal,
                     VariogramModel& aniso, std::int32_t nClasses, bool data2D, bool primary) {
  const std::size_t n = ClassCount(io, nClasses);
  if constexpr (Io::kReading) {
    if (io.Before(7)) return ReadOlderResults(io, res, fractal, aniso, n, data2D, primary);
  }
  ResultsGroup(io, res, fractal, aniso, n, data2D);
}

// An isotropic model, in the older layout (converted) for files before 7.
template <class Io>
void IsotropicModel(Io& io, VariogramModel& m, OlderModelRole role) {
  if constexpr (Io::kReading) {
    if (io.Before(7)) return ReadOlderVariogramModel(io, m, role);
  }
  Walk(io, m);
}

// Interpolation settings: the older record of files before 9, converted.
template <class Io>
void InterpolationRecord(Io& io, InterpolationSettings& k, const AnalysisState& s) {
  if constexpr (Io::kReading) {
    if (io.Before(9)) return ReadOlderInterpolation(io, k, s);
  }
  Walk(io, k);
}

// The simulation settings: the older record of files before 9 (from 7), converted.
template <class Io>
void SimulationRecord(Io& io, SimulationSettings& m, const Preferences& p) {
  if constexpr (Io::kReading) {
    if (io.Before(9)) return ReadOlderSimulation(io, m, p);
  }
  Walk(io, m);
}

// The map's contour details: the older block of files of 3.1106 and before, converted.
template <class Io>
void ContourRecord(Io& io, ContourDetails& c, bool data2D) {
  if constexpr (Io::kReading) {
    if (io.UpTo(3.1106)) return ReadOlderContourBlock(io, c, data2D);
  }
  Walk(io, c);
}

// A record of an older file that this version no longer keeps.
template <class Io, class Record>
void Dropped(Io& io) {
  if constexpr (Io::kReading) {
    Record scratch;
    Walk(io, scratch);
  }
}

// The Integer after the calculated flag of the lag settings in files before 7: dropped.
template <class Io>
void DroppedInteger(Io& io) {
  if (!io.Before(7)) return;
  std::int16_t dropped = 0;
  io.I16(dropped);
}

// The variable of the variance cloud: absent before 5 (Z), a name from 5 to before 7.
template <class Io>
void CloudVariable(Io& io, std::int32_t& variable) {
  if constexpr (Io::kReading) {
    if (io.Before(5)) {
      variable = 1;
      return;
    }
    if (io.Before(7)) {
      std::string name;
      io.Counted(name);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      variable = name == "crosssemivar" || name == "semivarx" ? 3 : name == "semivar2" ? 2 : 1;
      return;
    }
  }
  io.Long(variable);
}

// --- header and primary data ---------------------------------------------------------------

template <class Io>
void HeaderAndPrimaryData(Io& io, AnalysisState& s) {
  if constexpr (Io::kReading) {
    if (io.Before(3.07)) SkipOlderPreferences(io);
  }
  if (!io.Before(7)) {
    std::int32_t face = Io::kReading ? 0 : s.buttonFaceColor;
    io.Long(face);
    if constexpr (Io::kReading) s.storedButtonFaceColor = face;
  }
  io.Flag(s.dataBuilt);
  io.Flag(s.wsRebuildNeeded);
  io.Counted(s.wsDataTitle);
  if constexpr (Io::kReading) s.wsDataTitleFirstLine = s.wsDataTitle.substr(0, s.wsDataTitle.find_first_of("\r\n"));
  io.Counted(s.wsBaseInputFile);
  Walk(io, s.statsZOriginal);
  Walk(io, s.statsZTransformed);
  // Files before 5 keep the column numbers beside the column names, and no Z2 column.
  const bool columnsBesideNames = io.Before(5);
  if (columnsBesideNames) {
    for (StatisticsRecord* r : {&s.statsZOriginal, &s.statsZTransformed}) r->range = r->maximum - r->minimum;
  } else {
    for (int* f : {&s.wsSIDField, &s.wsXField, &s.wsYField, &s.wsZField, &s.wsZ2Field}) io.Long(*f);
  }
  const bool olderDrift = !io.Before(7) && io.Before(9);  // files from 7 to before 9
  if (olderDrift) {
    std::int32_t dropped = 0;
    io.Long(dropped);
  }
  if (io.Before(7)) s.wsDriftField = 0;
  else io.Long(s.wsDriftField);
  if (!s.dataBuilt && !SettingsWithoutArrays(io)) {
    // No data block in such a file without data arrays (none built yet, or a cell changed
    // since the build); the title is the description.
    if constexpr (Io::kReading) s.wsDataDescription = s.wsDataTitle;
    return;
  }

  // The data arrays go with built data only. Each record takes at least its row, ID length,
  // four Doubles and (from 3.111) its sort position.
  const bool sortIndexStored = !io.UpTo(3.1109);
  const std::size_t n =
      s.dataBuilt ? RecordCount(io, s.statsZOriginal.count, 4 + 2 + 8 * 4 + (sortIndexStored ? 4 : 0)) : 0;
  if (n > 0) {
    io.Longs(s.dataRecordRow, n);
    io.Texts(s.dataSampleId, n);
    io.Doubles(s.dataX, n);
    io.Doubles(s.dataY, n);
    io.Doubles(s.dataZTransformed, n);
    io.Doubles(s.dataZ, n);
    if (sortIndexStored) io.Longs(s.dataSortIndex, n);
    else RebuildSortIndex(s);
    if (olderDrift) {
      io.Doubles(s.dataDrift, n);  // an older array in the place of the first, dropped
      io.Doubles(s.dataDrift, n);
    } else if (!io.Before(7) && s.wsDriftField > 0) {
      io.Doubles(s.dataDrift, n);
    }
  }
  io.Doubles(s.dataBounds);
  io.Counted(s.wsDataDescription);
  auto nameAndColumn = [&](std::string& name, int& column) {
    if (columnsBesideNames) io.Long(column);
    io.Counted(name);
  };
  nameAndColumn(s.wsSIDName, s.wsSIDField);
  nameAndColumn(s.wsXName, s.wsXField);
  nameAndColumn(s.wsYName, s.wsYField);
  nameAndColumn(s.wsZName, s.wsZField);
  std::string spare;  // always written empty, read and not used
  io.Counted(spare);
  io.Flag(s.data2D);
  io.Long(s.importAppendMode);
  io.Long(s.transformTypeZ);
  if (io.Before(5)) {
    io.Long(s.backTransformZ[0]);
    io.Long(s.backTransformZ[1]);
  } else {
    io.Longs(s.backTransformZ);
  }
  io.Double(s.logOffsetZ);
  io.Double(s.sqrtOffsetZ);
  if (!io.UpTo(3.05)) io.Flag(s.wsFilterOn);
  for (double* d : {&s.wsDataXMin, &s.wsDataXMax, &s.wsDataYMin, &s.wsDataYMax, &s.wsDataZMin,
                    &s.wsDataZMax, &s.wsFilterXMin, &s.wsFilterXMax, &s.wsFilterYMin,
                    &s.wsFilterYMax, &s.wsFilterZMin, &s.wsFilterZMax})
    io.Double(*d);
}

// --- semivariance of Z, variance cloud, interpolation settings (inside the data block) -----

// The lag settings of one variable; Z's group holds the lag offset after the interval.
template <class Io>
void LagGroup(Io& io, LagSettings& lag, double* lagOffset = nullptr) {
  io.Double(lag.activeLag);
  io.Double(lag.minDistance);
  io.Double(lag.maxDistance);
  io.Long(lag.nActiveClasses);
  io.Long(lag.nClasses);
  io.Flag(lag.uniformIntervals);
  io.Double(lag.lagInterval);
  if (lagOffset) io.Double(*lagOffset);
  io.Counted(lag.intervalFileName);
  io.Flag(lag.calculated);
  DroppedInteger(io);
  io.Flag(lag.showSampleVariance);
  io.Flag(lag.showModel);
}

template <class Io>
void PrimarySemivariance(Io& io, AnalysisState& s) {
  LagSettings& lag = s.semLagSettingsZ;
  LagGroup(io, lag, &s.semLagOffset);
  if (lag.calculated && lag.nClasses > 0)
    AnyResultsGroup(io, s.semResultsZ, s.semFractalZ, s.semModelAnisoZ, lag.nClasses, s.data2D, true);
  Walk(io, s.semFractalZ[0]);
  IsotropicModel(io, s.semModelIsoZ, OlderModelRole::IsotropicZ);
  io.Double(lag.principalAxis);
  io.Double(lag.axisTolerance);

  CloudPairList& c = s.cloudPairs;
  io.Long(s.cloudLagClass);
  const std::size_t pairs = CloudPairCountField(io, c.pairCount, 4 + 4 + 8 + 8);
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
  CloudVariable(io, s.cloudVariable);
  if (io.Before(7)) s.cloudScattergramMode = 0;
  else io.Long(s.cloudScattergramMode);
  io.Long(s.valuesHelpFlag);

  InterpolationRecord(io, s.krgSettings, s);
  if (io.Before(9)) DeriveCokrigingSettings(s.krgSettings, s.krgCokrigSettings);
  else Walk(io, s.krgCokrigSettings);
  io.Counted(s.krgOutputFile);
  io.Counted(s.krgPolygonImportFile);
  io.Counted(s.krgPostingFile);
}

// --- map section (every file) ----------------------------------------------------------------

// The number of grid values the map header announces (0: no grid stored). A map is loaded
// only with its grid, so a header that gives the grid one side and not the other holds a
// count with no values behind it, which no file of the program has: the read fails.
template <class Io>
std::size_t MapGridValues(Io& io, const InterpolationSettings& g) {
  if (g.twoD) {
    if (g.nx <= 0 || g.ny <= 0) {
      if (Io::kReading && (g.nx > 0 || g.ny > 0)) throw ParameterReadError("a grid side without nodes");
      return 0;
    }
    if constexpr (Io::kReading) {
      const std::size_t cols = io.CheckedCount(g.nx, 8);
      const std::size_t rows = io.CheckedCount(g.ny, 8);
      io.Need(rows, cols * 8);
      return rows * cols;
    }
    return static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny);
  }
  if (g.nx <= 0) return 0;
  if constexpr (Io::kReading) return io.CheckedCount(g.nx, 8);
  return static_cast<std::size_t>(g.nx);
}

template <class Io>
void MapSection(Io& io, AnalysisState& s) {
  ContourRecord(io, s.mapContourDetails, s.data2D);
  if (!s.mapLoaded()) return;
  io.Counted(s.mapInputFile);
  io.Long(s.mapFileType);
  io.Counted(s.mapLevelFile);
  InterpolationRecord(io, s.mapGridInfo, s);
  if (io.Before(7)) {
    // No simulation settings and no method: the method follows from the first member.
    s.mapMethod = s.mapGridInfo.pointKriging == 0 || s.mapGridInfo.pointKriging == 1 ? kRunKriging
                                                                                      : kRunDistanceWeighting;
  } else {
    SimulationRecord(io, s.mapSimSettings, s.preferences);
    io.Long(s.mapMethod);
  }
  ContourDetails& contours = s.mapContourDetails;
  if (io.Before(3.1107)) {
    // The grid statistics of such files stood in the grid header only.
    const InterpolationSettings& g = s.mapGridInfo;
    contours.dataZMin = g.zEstimateMin;
    contours.dataZMax = g.zEstimateMax;
    contours.dataErrorMin = g.errorMin;
    contours.dataErrorMax = g.errorMax;
  }
  const std::size_t values = MapGridValues(io, s.mapGridInfo);
  if (values > 0) {
    io.Doubles(s.mapGridZ, values);
    // The error grid goes with every input whose header says it has one, filled with the
    // missing value where the input had none, so that the file reads back in step. Files
    // before 7 stored it with every native and GSLib input.
    const bool announced = io.Before(7) || s.mapGridInfo.fileValidN > 0;
    if (announced && (s.mapFileType == kGridNative || s.mapFileType == kGridGSLib)) {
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
  if (io.Before(3.11)) {
    // The top level of such files stood in the grid header.
    contours.zLevels[16] = s.mapGridInfo.zEstimateMax;
    contours.errorLevels[16] = s.mapGridInfo.errorMax;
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
  // The covariate's arrays go with a built covariate only. Per record: two co-located pairs,
  // its sort position, X and Y, two rows and two IDs.
  const std::size_t m = s.covariateBuilt ? RecordCount(io, s.statsZ2Original.count, 16 + 16 + 4 + 16 + 8 + 4) : 0;
  if (m > 0) {
    io.Doubles(s.coLocated.values, 2 * m);
    io.Doubles(s.coLocatedTransformed.values, 2 * m);
    io.Longs(s.dataSortIndexZ2, m);
    io.Doubles(s.dataXZ2, m);
    io.Doubles(s.dataYZ2, m);
    io.Doubles(s.dataBoundsZ2);
    io.Longs(s.coLocatedRows.values, 2 * m);
    io.Texts(s.coLocatedSampleIds.values, 2 * m);
    if constexpr (Io::kReading) {
      if (!io.Before(7) && io.Before(9)) {  // two older arrays, dropped
        std::vector<double> dropped;
        io.Doubles(dropped, 2 * m);
      }
    }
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

// The isotropic fractal fit and model of Z2 or the cross variable; files before 7 hold only
// the model, in the older layout.
template <class Io>
void IsotropicFitAndModel(Io& io, FractalFit& fit, VariogramModel& model) {
  if (!io.Before(7)) Walk(io, fit);
  IsotropicModel(io, model, OlderModelRole::IsotropicCovariate);
}

template <class Io>
void CovariateSemivariance(Io& io, AnalysisState& s) {
  LagSettings& z2 = s.semLagSettingsZ2;
  LagGroup(io, z2);
  if (z2.maxDistance > 0 && z2.calculated)
    AnyResultsGroup(io, s.semResultsZ2, s.semFractalZ2, s.semModelAnisoZ2, z2.nClasses, s.data2D, false);
  IsotropicFitAndModel(io, s.semFractalZ2[0], s.semModelIsoZ2);
  io.Double(z2.principalAxis);
  io.Double(z2.axisTolerance);
  io.Long(s.semReservedZ2);
  io.Flag(s.semRedrawPendingZ2);
  Records5(io, s.graphVariogramZ2, 1);
  if (io.Before(7)) Dropped<Io, GraphDetails>(io);
  Walk(io, s.regressionX);
  LagSettings& x = s.semLagSettingsX;
  LagGroup(io, x);
  if (x.maxDistance > 0 && x.calculated)
    AnyResultsGroup(io, s.semResultsX, s.semFractalX, s.semModelAnisoX, x.nClasses, s.data2D, false);
}

// --- section C ----------------------------------------------------------------------------------

// Whether the variogram chart records (and styles) of a slot (0 to 10) are in the file:
// slots 1 to 3 always, slot 4 after 3.1108, the others from 7.
template <class Io>
bool SlotPresent(Io& io, std::size_t slot) {
  if (slot < 3) return true;
  if (slot == 3) return !io.UpTo(3.1108);
  return !io.Before(7);
}

// In the axis titles of a map chart of an older file, font sizes above 20 become 9.
void LimitAxisTitleFonts(GraphDetails& g) {
  for (GraphAxis* a : {&g.xAxis, &g.yAxis, &g.zAxis})
    if (a->titleFontSize > 20) a->titleFontSize = 9;
}

// The settings of section C before the variogram chart records (files from 5).
template <class Io>
void CrossSettingsAndMethods(Io& io, AnalysisState& s) {
  io.Double(s.semLagSettingsX.principalAxis);
  io.Double(s.semLagSettingsX.axisTolerance);
  io.Long(s.semReservedX);
  io.Flag(s.semRedrawPendingX);
  Records5(io, s.graphVariogramX, 1);
  if (io.Before(7)) Dropped<Io, GraphDetails>(io);
  Walk(io, s.graphRegressX);
  Walk(io, s.graphAnisoMapX);
  Walk(io, s.graphAnisoMapXContours);
  if constexpr (Io::kReading) {
    if (io.Before(9)) {
      // The older cokriging switch and model choices, converted.
      std::int16_t cokriging = 0;
      std::int32_t crossModel = 0, z2Model = 0;
      io.I16(cokriging);
      io.Long(crossModel);
      io.Long(z2Model);
      io.Long(s.krgRunType);
      if (s.krgRunType == kRunKriging && cokriging != 0) s.krgRunType = kRunCokriging;
      CokrigingDiscretizationFrom(s.krgSettings, s.krgCokrigSettings);
      s.krgCokrigSettings.z2Model = z2Model;
      s.krgCokrigSettings.crossModel = crossModel;
    }
  }
  if (!io.Before(9)) {
    io.Long(s.krgRunType);
    Walk(io, s.krgCokrigSettings);
  }
  Walk(io, s.idwSettings);
  for (auto& w : s.idwSpareSettings) Walk(io, w);
  if (!io.Before(7)) SimulationRecord(io, s.simSettings, s.preferences);
}

template <class Io>
void GraphRecordsBeforeSheets(Io& io, AnalysisState& s) {
  if (!io.Before(5)) CrossSettingsAndMethods(io, s);
  for (std::size_t slot = 0; slot < kSlotKinds.size(); ++slot) {
    if (!SlotPresent(io, slot)) continue;
    const int kind = kSlotKinds[slot];
    Records5(io, s.graphVariogramZ, kind);
    if (io.Before(7)) {
      Dropped<Io, GraphDetails>(io);
      continue;
    }
    Records5(io, s.graphVariogramZ2, kind);
    Records5(io, s.graphVariogramX, kind);
  }
  Walk(io, s.graphPolygonMap);
  Walk(io, s.graphMap);
  if constexpr (Io::kReading) {
    GraphDetails& map = s.graphMap;
    if (io.Before(3.11)) {
      // The map's axis title fonts were those of the variogram chart.
      const GraphDetails& v = s.graphVariogramZ[0];
      for (auto [to, from] : {std::pair{&map.xAxis, &v.xAxis}, std::pair{&map.yAxis, &v.yAxis}}) {
        to->titleFontName = from->titleFontName;
        to->titleFontSize = from->titleFontSize;
        to->titleFontStyle = from->titleFontStyle;
      }
      map.zAxis.titleFontName = map.yAxis.titleFontName;
      map.zAxis.titleFontSize = map.yAxis.titleFontSize;
      map.zAxis.titleFontStyle = map.yAxis.titleFontStyle;
      map.xAxis.valueFontName = map.xAxis.titleFontName;
      map.xAxis.valueFontSize = map.xAxis.titleFontSize;
      map.xAxis.valueFontStyle = map.xAxis.titleFontStyle;
    }
    if (io.Before(7)) LimitAxisTitleFonts(map);
  }
  Walk(io, s.graphCloud);
  for (GraphDetails* g : {&s.graphFreqZTransformed, &s.graphFreqZOriginal}) {
    Walk(io, *g);
    // A frequency record without its annotation kind is drawn afresh.
    if (Io::kReading && g->chartKind == 0) g->initialized = false;
  }
  const bool cumulativeRecords = !io.UpTo(3.111);
  if (cumulativeRecords) io.Long(s.freqPlotTypeZ);
  for (GraphDetails* g : {&s.graphCumFreqZOriginal, &s.graphCumFreqZTransformed,
                          &s.graphNProbZOriginal, &s.graphNProbZTransformed}) {
    if (cumulativeRecords) Walk(io, *g);
    else g->initialized = false;
  }
  if (!cumulativeRecords) s.graphRegressX.initialized = false;
  Walk(io, s.graphPosting2dZ);
  if (!io.UpTo(3.1109)) Walk(io, s.graphPosting2dZLevels);
  if (!io.UpTo(3.1106)) Walk(io, s.graphAnisoMapZContours);
  if (io.Before(5.01)) s.graphAnisoMapZContours.initialised = false;
  // Files before 3.1107 kept the map's height / width proportion in its chart record.
  if (io.Before(3.1107)) s.mapContourDetails.heightWidthRatio = s.graphMap.legacyHeightWidth;
  if (!io.Before(7)) {
    Walk(io, s.graphCrossValidation);
    Walk(io, s.graphScattergram);
  }
}

template <class Io>
void ChartStylesAfterSheets(Io& io, AnalysisState& s) {
  if (io.Before(5.3)) return ClearRecordsOfFilesBefore53(s);
  const bool older = io.Before(7);  // one dropped style in place of the Z2 and X groups
  Walk(io, s.graphCrossValidationStyle);
  Styles5(io, s.graphVariogramZStyle, 1);
  if (older) Dropped<Io, ChartStyle>(io);
  for (std::size_t slot = 1; slot < kSlotKinds.size(); ++slot) {
    if (!SlotPresent(io, slot)) continue;
    Styles5(io, s.graphVariogramZStyle, kSlotKinds[slot]);
    if (older) {
      Dropped<Io, ChartStyle>(io);
      continue;
    }
    Styles5(io, s.graphVariogramZ2Style, kSlotKinds[slot]);
    Styles5(io, s.graphVariogramXStyle, kSlotKinds[slot]);
  }
  for (ChartStyle* c : SingleChartStyles(s)) Walk(io, *c);
  Styles5(io, s.graphVariogramZ2Style, 1);
  if (older) Dropped<Io, ChartStyle>(io);
  Styles5(io, s.graphVariogramXStyle, 1);
  if (older) Dropped<Io, ChartStyle>(io);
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
  if (older) LimitAxisTitleFonts(s.graphAnisoMapZ);
}

// Everything before the worksheet blocks.
template <class Io>
void SectionsBeforeSheets(Io& io, AnalysisState& s) {
  HeaderAndPrimaryData(io, s);
  if (s.dataBuilt || SettingsWithoutArrays(io)) PrimarySemivariance(io, s);
  MapSection(io, s);
  if (io.Before(5)) {
    // No covariate section, no cross variable.
    SetFieldsOfFilesBefore5(s);
  } else {
    io.Flag(s.covariateAssigned);
    io.Flag(s.covariateBuilt);
    if (s.covariateBuilt || SettingsWithoutArrays(io)) {
      CovariateSection(io, s);
      CovariateSemivariance(io, s);
    }
    IsotropicFitAndModel(io, s.semFractalX[0], s.semModelIsoX);
  }
  GraphRecordsBeforeSheets(io, s);
}

std::string SheetBlockBytes(const Sheet* sheet) {
  if (!sheet || sheet->LastDataRow() < 1) return {};
  return SaveSheet(*sheet);
}

}  // namespace

std::array<ChartStyle*, 20> SingleChartStyles(AnalysisState& s) {
  return {&s.graphPolygonMapStyle, &s.graphMapStyle, &s.graphCloudStyle, &s.graphScattergramStyle,
          &s.graphFreqZTransformedStyle, &s.graphFreqZOriginalStyle, &s.graphCumFreqZTransformedStyle,
          &s.graphCumFreqZOriginalStyle, &s.graphNProbZTransformedStyle, &s.graphNProbZOriginalStyle,
          &s.graphPosting2dZStyle, &s.graphAnisoMapZStyle, &s.graphFreqZ2TransformedStyle,
          &s.graphFreqZ2OriginalStyle, &s.graphCumFreqZ2TransformedStyle, &s.graphCumFreqZ2OriginalStyle,
          &s.graphNProbZ2TransformedStyle, &s.graphNProbZ2OriginalStyle, &s.graphPosting2dZ2Style,
          &s.graphAnisoMapZ2Style};
}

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

WorksheetSheets StateWorksheetSheets(AnalysisState& s, const Sheet* dataWorksheet) {
  WorksheetSheets w;
  w.fixed[kBlockDataWorksheet] = dataWorksheet;
  for (int b = 1; b < kFixedBlockCount; ++b)
    if (auto* slot = WorksheetBlockSlot(s, b)) w.fixed[b] = slot->get();
  for (int p = 1; p <= 7; ++p) w.secondary[p - 1] = s.krgSecondaryData[p - 1].get();
  return w;
}

std::optional<std::string> WriteParameterBytes(AnalysisState& s, const WorksheetSheets& sheets,
                                               const WorksheetBlockCopy& copy) {
  // A purpose whose worksheet is not loaded has no block: it is not in use.
  for (int p : kSecondaryBlockOrder)
    if (!sheets.secondary[p - 1]) SecondaryPurposeDefined(s, p) = false;
  std::string out;
  ParameterWriter io(out);
  double version = s.programVersion;
  io.Double(version);
  SectionsBeforeSheets(io, s);
  auto block = [&](const std::string& bytes) {
    io.BlockLength(bytes.size());
    if (!copy) {
      out += bytes;
      return true;
    }
    return copy(out, bytes);
  };
  for (const Sheet* sheet : sheets.fixed)
    if (!block(SheetBlockBytes(sheet))) return std::nullopt;
  for (int p : kSecondaryBlockOrder)
    if (SecondaryPurposeInUse(io, s, p) && !block(SaveSheet(*sheets.secondary[p - 1]))) return std::nullopt;
  ChartStylesAfterSheets(io, s);
  return out;
}

std::string WriteParameterBytes(AnalysisState& s, const WorksheetSheets& sheets) {
  return *WriteParameterBytes(s, sheets, nullptr);
}

ParameterFileKind ClassifyParameterVersion(double v, double programVersion, std::string_view path) {
  if (!std::isfinite(v)) return ParameterFileKind::Foreign;
  // A DOS-era file has no version number first: its first eight bytes are read as one by
  // their size alone, and the framing of its records can set the sign bit.
  if (std::fabs(v) < 3.02) {
    std::string lower(path);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(".par") != std::string::npos) return ParameterFileKind::Legacy;
  }
  // No version of the program wrote a number below zero: such a file is not one of ours.
  if (v > 10 || v < 1) return ParameterFileKind::Foreign;
  // The version written is rounded to the thousandth: compare at that precision.
  if (v > programVersion + 5e-7) return ParameterFileKind::Later;
  if (v < kCurrentLayoutVersion) return ParameterFileKind::Older;
  return ParameterFileKind::Current;
}

namespace {

// The worksheet blocks of a file before 9: W1 to W10 with the older blocks between them.
// Their bytes belong to the spreadsheet component of the version that wrote them, which
// this version cannot read: a block that holds a sheet is passed over and named.
void SkipOlderWorksheetBlocks(ParameterReader& io, AnalysisState& s) {
  std::string names;
  auto block = [&](int id) {
    if (io.Block().empty()) return false;
    if (id != kOlderDroppedBlock) names += (names.empty() ? "" : ", ") + OlderWorksheetName(id);
    return true;
  };
  auto from = [&](double v) { return !io.Before(v); };
  block(kBlockDataWorksheet);
  block(kBlockFreqListingZ);
  // The interpolation grid points: their sheet is not restored, so the purpose is not in use.
  block(kOlderGridPointsBlock);
  SecondaryPurposeDefined(s, kSecGridPoints) = false;
  block(kBlockPolygon);
  block(kBlockIntervalsZ);
  if (io.Before(7.012)) block(kOlderDroppedBlock);
  block(kBlockCloudListing);
  if (from(4)) {
    block(kBlockRegressListing);
    block(kBlockIntervalsX);
    if (io.Before(7.012)) block(kOlderDroppedBlock);
    block(kBlockFreqListingZ2);
    if (io.Before(7)) block(kOlderDroppedBlock);
    block(kBlockIntervalsZ2);
    if (io.Before(7.012)) block(kOlderDroppedBlock);
    block(kBlockXValidListing);
  }
  if (!names.empty()) io.notes.push_back(OlderWorksheetsNote(names));
}

}  // namespace

bool ReadParameterBytes(std::string_view bytes, AnalysisState& s, RestoredSheets& sheets,
                        std::vector<std::string>* notes) {
  try {
    ParameterReader io(bytes);
    double version = 0;
    io.Double(version);
    // A version below zero is no layout of ours (read as one, it would be taken for a file
    // older than 7 and lose results at the next save).
    if (!(version >= 0)) return false;
    s.fileVersion = version;
    io.version = version;
    SectionsBeforeSheets(io, s);
    // A worksheet whose entries no sheet can hold refuses the file in words of its own once
    // the rest has been read: a damaged file is still refused as such.
    std::string beyondRowLimit;
    auto read = [&](std::string_view block, std::optional<Sheet>& into, const std::string& name) {
      Sheet sheet;
      switch (ReadSheet(block, sheet)) {
        case SheetLoad::Loaded: into = std::move(sheet); return true;
        case SheetLoad::EntriesBeyondRowLimit:
          if (beyondRowLimit.empty()) beyondRowLimit = name;
          return true;
        case SheetLoad::Damaged: break;
      }
      return false;
    };
    if (io.Before(kCurrentLayoutVersion)) {
      SkipOlderWorksheetBlocks(io, s);
    } else {
      for (int b = 0; b < kFixedBlockCount; ++b) {
        const std::string_view block = io.Block();
        if (block.empty()) continue;  // the sheet keeps what it holds
        if (!read(block, sheets.fixed[b], OlderWorksheetName(b))) return false;
      }
      for (int p : kSecondaryBlockOrder) {
        if (!SecondaryPurposeInUse(io, s, p)) continue;
        const std::string_view block = io.Block();
        if (block.empty()) sheets.secondary[p - 1] = Sheet();
        else if (!read(block, sheets.secondary[p - 1], "Secondary Data")) return false;
      }
    }
    ChartStylesAfterSheets(io, s);
    if (!beyondRowLimit.empty()) {
      sheets.beyondRowLimit = std::move(beyondRowLimit);
      return false;
    }
    // The file does not keep the sign of the cross variogram, which the model windows, the
    // charts and the fit of the cross variable mirror by: it is that of the results read, as
    // the calculation that made them found it (not whatever the project open before had).
    const LagSettings& x = s.semLagSettingsX;
    s.semCrossNegative = x.calculated && !io.Before(7) && CrossVariogramRunsNegative(x, s.semResultsX);
    if (notes) *notes = std::move(io.notes);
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
