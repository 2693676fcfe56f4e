// Interpolation settings records, the engine model records, the run codes, the run values
// set by the run driver and the validation (cross-validation / jackknife) results.
//
// The four settings records keep their fields in the order the project file stores them
// (and InterpolationSettings doubles as the header record of an output grid file). Flags
// are bool here and -1 / 0 only in files; -999 (missingMarker) in a double means "not set".
// Arrays that users number from 1 are 0-based here: cutoffs(1) is cutoffs[0], the value of
// ModelType t in a per-type array is element t - 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

class Sheet;

// An array of N doubles, each missingMarker.
template <std::size_t N>
constexpr std::array<double, N> MissingFilled() {
  std::array<double, N> a{};
  for (auto& v : a) v = missingMarker;
  return a;
}

// RunType: the method of the current or last run.
enum RunType { kRunKriging = 0, kRunDistanceWeighting = 1, kRunSimulation = 2, kRunCokriging = 3 };
// KrigingType.
enum KrigingType { kKrigSimple = 0, kKrigOrdinary = 1, kKrigNonstationaryMeans = 2, kKrigExternalDrift = 3 };
// RunMode.
enum RunMode { kModeGrid = 0, kModeCrossValidation = 1, kModeJackknife = 2, kModeSpecifiedPoints = 3 };
// GridFileType of an output / input grid (0 = detect, on reading).
enum GridFileType { kGridDetect = 0, kGridNative = 1, kGridSurfer = 2, kGridArcInfo = 3, kGridLegacyDos = 4,
                    kGridGSLib = 5 };
// CokrigingType.
enum CokrigingType { kCokrigSimple = 0, kCokrigStandardizedOrdinary = 1, kCokrigOrdinary = 2 };
// SimKrigingType: 0 simple, 1 locally varying means, 2 external drift, 3 co-located covariate.
enum SimKrigingType { kSimSimple = 0, kSimLocalMeans = 1, kSimExternalDrift = 2, kSimColocated = 3 };
// SecondaryDataPurpose (1-based, as the secondary-data windows are numbered).
enum SecondaryDataPurpose { kSecDrift = 1, kSecNonstationaryMeans = 2, kSecCovariate = 3, kSecJackknife = 4,
                            kSecGridPoints = 5, kSecSimDrift = 6, kSecLocalMeans = 7 };

// Settings of a kriging run; also the header record of an output grid (mapGridInfo).
// Member defaults are the values of a fresh program without data.
struct InterpolationSettings {
  std::int32_t pointKriging = 0;  // 1 point kriging, 0 block kriging
  std::int32_t discretizationX = 2;
  std::int32_t discretizationY = 2;
  std::string pointsFile;
  std::int32_t outputFormat = kGridNative;
  bool errorAsSD = true;
  bool boundZ = false;
  std::string setTitle;
  double xInterval = 0;
  double yInterval = 0;
  double blockSizeX = 0;
  double blockSizeY = 0;
  std::int32_t maxNeighbors = 16;
  double searchRadius = missingMarker;
  bool usePolygon = false;
  std::int32_t anisotropicModel = 0;  // 0 isotropic, 1 anisotropic model of Z
  bool twoD = false;
  double requestedXMin = missingMarker;
  double requestedXMax = missingMarker;
  double requestedYMin = missingMarker;
  double requestedYMax = missingMarker;
  double zEstMin = missingMarker;
  double zEstMax = missingMarker;
  double errorEstMin = missingMarker;
  double errorEstMax = missingMarker;
  std::string xName;
  std::string yName = "Y";
  std::string zName;
  std::string errorName = "Estimation Standard Deviation";
  double gridXMin = missingMarker;
  double gridXMax = missingMarker;
  double gridYMin = missingMarker;
  double gridYMax = missingMarker;
  std::string xTitle;
  std::string yTitle = "Y";
  double zEstimateMin = missingMarker;
  double zEstimateMax = missingMarker;
  double errorMin = missingMarker;
  double errorMax = missingMarker;
  std::string zTitle;
  std::string errorTitle;
  double zBandMin = missingMarker;
  double zBandMax = missingMarker;
  double zEstimateMean = missingMarker;
  double zEstimateSD = missingMarker;
  double validN = 0;
  double missingN = 0;
  double fileValidN = 0;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  double missingValue = missingMarker;
  std::string xFormat = "#0.00";
  std::string yFormat = "#0.00";
  std::string zFormat = "#0.00";
  std::string errorFormat = "#0.00";
  bool indicatorKriging = false;
  std::int32_t cutoffCount = 1;
  std::array<double, 99> cutoffs = MissingFilled<99>();  // cutoffs(1) is element 0
  std::int32_t krigingType = kKrigOrdinary;
  std::int32_t runMode = kModeGrid;
  bool useOctants = false;
  std::int32_t octantMax = 1;
  std::int32_t searchShape = 0;  // 0 round, 1 elliptical
  double searchWidth = missingMarker;
  double searchLength = missingMarker;
  double searchAngle = 0;  // degrees clockwise from north
  std::int32_t minNeighbors = 1;
  // Polynomial trend terms x, y, z, x^2, y^2, z^2, xy, xz, yz: 1 used, 0 not.
  std::array<std::int32_t, 9> driftTerms{};
  bool polynomialTrend = false;
  // Secondary-data slots: drift values (purpose 1).
  bool driftDefined = false;
  std::string driftFile;
  std::int32_t driftXColumn = 1, driftYColumn = 2, driftDataColumn = 3;
  // Nonstationary means (purpose 2).
  bool nsMeansDefined = false;
  std::string nsMeansFile;
  std::int32_t nsMeansXColumn = 1, nsMeansYColumn = 2, nsMeansDataColumn = 3;
  bool estimateTrend = false;
  // A slot laid out like the others that nothing writes.
  std::string spareSlotFile;
  std::array<std::int32_t, 3> spareSlotColumns{};
  // Jackknife data (purpose 4).
  bool jackknifeDefined = false;
  std::string jackknifeFile;
  std::int32_t jackknifeXColumn = 1, jackknifeYColumn = 2, jackknifeDataColumn = 3, jackknifeDriftColumn = 4;
  bool relativeVariogram = false;
  std::int32_t validationType = kModeCrossValidation;
  bool regularGrid = true;
  // Grid points (purpose 5).
  bool gridPointsDefined = false;
  std::string gridPointsFile;
  std::int32_t gridPointsXColumn = 1, gridPointsYColumn = 2;
  double skMean = missingMarker;

  bool operator==(const InterpolationSettings&) const = default;
};

struct CokrigingSettings {
  std::int32_t pointKriging = 0;
  std::int32_t discretizationX = 2;
  std::int32_t discretizationY = 2;
  std::int32_t zModel = 0;
  std::int32_t z2Model = 0;
  std::int32_t crossModel = 0;
  std::int32_t cokrigingType = kCokrigStandardizedOrdinary;
  double skMean = missingMarker;
  bool relativeVariogram = false;
  std::int32_t secXColumn = 1, secYColumn = 2, secDataColumn = 3;
  bool searchSameAsPrimary = true;
  std::int32_t minNeighbors = 1;
  std::int32_t maxNeighbors = 16;
  double searchRadius = missingMarker;
  bool useOctants = false;
  std::int32_t octantMax = 1;
  std::int32_t searchShape = 0;
  double searchWidth = missingMarker;
  double searchLength = missingMarker;
  double searchAngle = 0;
  bool operator==(const CokrigingSettings&) const = default;
};

struct IdwSettings {
  bool inverse = true;  // true inverse, false normal distance weighting
  double minDistance = 1e-16;
  double power = 1;
  double smoothing = 0;
  std::array<std::uint8_t, 12> spare{};  // stored with the record, never read
  bool operator==(const IdwSettings&) const = default;
};

struct SimulationSettings {
  std::int32_t probabilityOutput = 0;  // 0 estimate and variance, 1 probability of exceeding
  std::int32_t zModel = 0;
  std::int32_t nSimulations = 1000;
  bool differentSeed = false;
  std::int32_t simKrigingType = kSimSimple;
  bool useMultigrid = true;
  std::int32_t nMultigrids = 3;
  double varianceReductionFactor = 1.0;
  double colocatedCorrelation = 1.0;
  bool lvmDefined = false;
  std::string lvmFile;
  std::int32_t lvmXColumn = 1, lvmYColumn = 2, lvmDataColumn = 3;
  bool driftDefined = false;
  std::string driftFile;
  std::int32_t driftXColumn = 1, driftYColumn = 2, driftDataColumn = 3;
  bool covariateDefined = false;
  std::string covariateFile;
  std::int32_t covariateXColumn = 1, covariateYColumn = 2, covariateDataColumn = 3;
  double probabilityThreshold = missingMarker;
  bool operator==(const SimulationSettings&) const = default;
};

// One structure of an engine model record; per-type arrays hold ModelType t at element t - 1.
struct KrigingStructure {
  std::int32_t modelType = 0;
  std::array<double, 10> partialSill = MissingFilled<10>();
  std::array<double, 10> rangeMajor = MissingFilled<10>();
  std::array<double, 10> rangeMinor = MissingFilled<10>();
  std::array<double, 10> sill = MissingFilled<10>();
  std::array<double, 10> effectiveRangeMajor = MissingFilled<10>();
  std::array<double, 10> effectiveRangeMinor = MissingFilled<10>();
  bool operator==(const KrigingStructure&) const = default;
};

// The automatic-fit block of a variogram model, copied unchanged.
struct KrigingAutoFit {
  std::int32_t bestModelType = 0;
  double nugget = missingMarker, partialSill = missingMarker, rangeMajor = missingMarker,
         rangeMinor = missingMarker, rss = missingMarker, r2 = missingMarker, sill = missingMarker,
         effectiveRangeMajor = missingMarker, effectiveRangeMinor = missingMarker;
  bool operator==(const KrigingAutoFit&) const = default;
};

// Engine copy of one fitted variogram model (only structure 1 is filled).
struct KrigingModel {
  bool fitted = false;
  std::array<double, 10> nugget = MissingFilled<10>();
  std::int32_t nStructures = 1;
  std::array<KrigingStructure, 9> structures{};
  std::array<double, 10> rss = MissingFilled<10>();
  std::array<double, 10> r2 = MissingFilled<10>();
  KrigingAutoFit autoFit;
  bool operator==(const KrigingModel&) const = default;
};

// Intercept, slope and their errors of the regression of measured on estimated values.
struct ValidationRegression {
  double intercept = missingMarker;
  double slope = missingMarker;
  double slopeSE = missingMarker;
  double r2 = missingMarker;
  double predictionSE = missingMarker;
  bool operator==(const ValidationRegression&) const = default;
};

struct InterpolationState {
  std::int32_t krgRunType = kRunKriging;
  InterpolationSettings krgSettings;
  CokrigingSettings krgCokrigSettings;
  IdwSettings idwSettings;
  // The project file keeps three further records of the distance-weighting layout.
  std::array<IdwSettings, 3> idwSpareSettings{};
  SimulationSettings simSettings;
  // Header record and simulation record of the grid loaded in the map window.
  InterpolationSettings mapGridInfo;
  SimulationSettings mapSimSettings;

  std::string krgPolygonImportFile;
  std::string krgPostingFile;
  // Where krgSettings.skMean comes from. Derived (krgSkMeanTyped false), it is the mean of
  // the transformed Z and is derived again after every change of the data, of Z or of its
  // transformation; typed, it stays while Z and its transformation are those it was typed for
  // (krgSkMeanBasis, SimpleKrigingMeanBasis of kriging_settings.h).
  bool krgSkMeanTyped = false;
  std::string krgSkMeanBasis;
  // True for a node that the polygon mask excludes; grid node (ix, iy) (1-based) at element
  // (ix - 1) * ny + iy - 1.
  std::vector<bool> krgPolygonMask;
  // The worksheet of each secondary-data window, indexed by SecondaryDataPurpose - 1; empty
  // until the window of that purpose is first created (a null entry is "not loaded"). The
  // window owns the sheet and installs it here; the engines only read it.
  std::array<std::shared_ptr<Sheet>, 7> krgSecondaryData{};
  std::int32_t krgSecondaryDataPurpose = 0;
  // Engine copies of semModelIsoZ ... semModelAnisoX, refilled before every run.
  KrigingModel krgModelIsoZ, krgModelAnisoZ, krgModelIsoZ2, krgModelAnisoZ2, krgModelIsoX, krgModelAnisoX;

  // Run values that the run driver sets before it calls an engine.
  double runMissingValue = -99;
  std::string runZFormat = "#0.00";
  std::string runErrorFormat = "#0.00";

  // Validation results of the last cross-validation or jackknife run; element k - 1 is the
  // k-th validated location. Only the first xvalCount entries are meaningful.
  std::vector<double> xvalX, xvalY, xvalActual, xvalEstimated;
  std::vector<long> xvalRecord;
  std::vector<std::string> xvalSampleId;
  bool xvalHasSampleIds = false;
  // Whether xvalRecord holds data worksheet rows (a cross-validation), which follow a sort
  // of that worksheet, or rows of the jackknife worksheet, which follow none.
  bool xvalRecordsAreDataRows = true;
  double xvalCount = 0;
  double xvalMin = missingMarker, xvalMax = missingMarker;
  ValidationRegression xvalRegression;
  // The cross-validation graph record is GraphState::graphCrossValidation.
};

}  // namespace zq
