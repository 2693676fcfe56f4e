// Semivariance settings, results, log-log fits and fitted models of Z, Z2 and the cross
// variable X, with the flags the autocorrelation windows read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

class Sheet;

// The three analysed variables, with the codes the variance cloud and the model windows hold.
enum class AnalysisVariable { Z = 1, Z2 = 2, X = 3 };

// Lag settings of one analysed variable.
struct LagSettings {
  // Largest separation analysed and fitted; set by the data-array build, edited by the user.
  double activeLag = missingMarker;
  // Smallest and largest separation between two samples (data-array build).
  double minDistance = missingMarker;
  double maxDistance = missingMarker;
  // Lag classes up to the active lag (the length statistics, regression and fit run over)
  // and up to the maximum distance (the length of every result array).
  std::int32_t nActiveClasses = -999;
  std::int32_t nClasses = 0;
  // True: uniform classes of width lagInterval; false: the user's upper bounds.
  bool uniformIntervals = true;
  double lagInterval = missingMarker;
  std::string intervalFileName;
  // The results are complete for the current data.
  bool calculated = false;
  bool showSampleVariance = false;
  bool showModel = true;
  // Z only: accumulate over a random subsample of the rows.
  bool subsample = false;
  std::int32_t subsampleSize = 10000;
  // Degrees from north; the directions 0, 45, 90 and 135 are added to it.
  double principalAxis = 0;
  // Half-angle of each directional cone, degrees.
  double axisTolerance = 22.5;
  bool operator==(const LagSettings&) const = default;
};

// The arrays of one direction, element k - 1 for lag class k (1..nClasses). During a
// calculation the accumulated sums pass through them (see semivariance/pair_terms.h); the
// driver turns classes 1..nActiveClasses into the statistics. A class may hold more pairs
// than a 32-bit count can say (70,000 samples in one class give 2.4e9): counts are 64-bit.
struct LagClassSeries {
  std::vector<std::int64_t> pairCount;
  std::vector<double> averageDistance, logAverageDistance, variogram, standardizedVariogram,
      madogram, rodogram, drift, correlogram, covariance, generalRelativeVariogram,
      pairwiseRelativeVariogram, moransI, logVariogram;
  // Work arrays of the head and tail sums, emptied at the end of every calculation.
  std::vector<double> headSum, headSumSquares, tailSum, tailSumSquares;

  // Every array (head and tail ones too) sized to n classes, all zero.
  void Resize(int n) {
    pairCount.assign(n, 0);
    for (auto* a : Doubles()) a->assign(n, 0.0);
    for (auto* a : HeadTail()) a->assign(n, 0.0);
  }
  // Every array but the head and tail ones emptied.
  void EraseResults() {
    pairCount.clear();
    for (auto* a : Doubles()) a->clear();
  }
  void EraseHeadTail() {
    for (auto* a : HeadTail()) a->clear();
  }
  std::array<std::vector<double>*, 13> Doubles() {
    return {&averageDistance, &logAverageDistance, &variogram, &standardizedVariogram, &madogram,
            &rodogram, &drift, &correlogram, &covariance, &generalRelativeVariogram,
            &pairwiseRelativeVariogram, &moransI, &logVariogram};
  }
  std::array<std::vector<double>*, 4> HeadTail() {
    return {&headSum, &headSumSquares, &tailSum, &tailSumSquares};
  }
  int Classes() const { return static_cast<int>(pairCount.size()); }
  bool operator==(const LagClassSeries&) const = default;
};

// Direction codes of the directional series, element d - 1 of `directional`.
inline constexpr std::array<double, 4> kVariogramDirections = {0, 45, 90, 135};

struct SemivarianceResults {
  LagClassSeries isotropic;
  std::array<LagClassSeries, 4> directional;  // 0, 45, 90, 135 about the principal axis
  // Series 0 is the isotropic one, 1..4 the directions.
  LagClassSeries& Series(int s) { return s == 0 ? isotropic : directional[s - 1]; }
  const LagClassSeries& Series(int s) const { return s == 0 ? isotropic : directional[s - 1]; }
  bool operator==(const SemivarianceResults&) const = default;
};

// The log-log line of one direction and its fractal dimension.
struct FractalFit {
  double fractalDimension = missingMarker;
  double fractalDimensionError = missingMarker;
  double r2 = missingMarker;
  std::int32_t classesUsed = 0;
  double intercept = missingMarker;
  double slope = missingMarker;
  bool valid = false;
  bool operator==(const FractalFit&) const = default;
};

// Per model type values: element m - 1 holds ModelType m (1..10).
using ModelSlots = std::array<double, 10>;
inline ModelSlots MissingSlots() {
  ModelSlots s;
  s.fill(missingMarker);
  return s;
}

struct BestFit {
  std::int32_t bestModelType = 0;
  double nugget = missingMarker, partialSill = missingMarker, majorRange = missingMarker,
         minorRange = missingMarker, rss = missingMarker, r2 = missingMarker, sill = missingMarker,
         effectiveRange = missingMarker, effectiveMinorRange = missingMarker;
  bool operator==(const BestFit&) const = default;
};

// Fitted variogram model of one variable (isotropic or anisotropic fit). The anisotropic
// model's major axis is the variable's principalAxis.
struct VariogramModel {
  std::string reserved;
  bool fitted = false;
  std::int32_t modelType = 0;  // 0 = none
  ModelSlots nugget = MissingSlots(), partialSill = MissingSlots(), majorRange = MissingSlots(),
             minorRange = MissingSlots(), rss = MissingSlots(), r2 = MissingSlots(),
             sill = MissingSlots(), effectiveRange = MissingSlots(),
             effectiveMinorRange = MissingSlots();
  BestFit bestFit;
  // Back to "after a reset": everything but `reserved`.
  void Reset() {
    std::string keep = reserved;
    *this = VariogramModel{};
    reserved = keep;
  }
  bool operator==(const VariogramModel&) const = default;
};

// Whether the cross variogram runs below zero: the midpoint of its lowest and highest
// isotropic values over the active classes that hold pairs, with 0 among them, is below 0.
// The sign is not stored with the results: a calculation and a project read both take it
// from the values themselves.
inline bool CrossVariogramRunsNegative(const LagSettings& lag, const SemivarianceResults& results) {
  const LagClassSeries& iso = results.isotropic;
  const int active = lag.nActiveClasses < lag.nClasses ? lag.nActiveClasses : lag.nClasses;
  double lo = 0, hi = 0;
  for (int k = 0; k < active && k < static_cast<int>(iso.averageDistance.size()) &&
                  k < static_cast<int>(iso.variogram.size());
       ++k)
    if (iso.averageDistance[k] > 0) {
      const double v = iso.variogram[k];
      lo = lo < v ? lo : v;
      hi = hi > v ? hi : v;
    }
  return (lo + hi) / 2 < 0;
}

struct SemivarianceState {
  LagSettings semLagSettingsZ;
  LagSettings semLagSettingsZ2;
  LagSettings semLagSettingsX;
  // 0.5 of an interval or 0; one offset for all three variables.
  double semLagOffset = 0;
  SemivarianceResults semResultsZ, semResultsZ2, semResultsX;
  // Isotropic, 0, 45, 90, 135.
  std::array<FractalFit, 5> semFractalZ, semFractalZ2, semFractalX;
  VariogramModel semModelIsoZ, semModelAnisoZ;
  VariogramModel semModelIsoZ2, semModelAnisoZ2;
  VariogramModel semModelIsoX, semModelAnisoX;
  bool semRedrawPendingZ = false, semRedrawPendingZ2 = false, semRedrawPendingX = false;
  // Stored in the project file and read back; nothing else uses them.
  std::int32_t semReservedZ2 = 0, semReservedX = 0;
  // By VariogramType 1..11 (element t - 1).
  std::array<bool, 11> semTabDrawnZ{}, semTabDrawnZ2{}, semTabDrawnX{};
  // The cross variogram runs below zero.
  bool semCrossNegative = false;
  // The lag class interval worksheets of Z, Z2 and X (element variable - 1): installed by
  // their windows; an empty entry reads as an empty worksheet.
  std::array<std::shared_ptr<Sheet>, 3> semIntervalSheets{};

  // The calculated flags are the `calculated` fields of the lag settings.
  bool& semCalculatedZ() { return semLagSettingsZ.calculated; }
  bool& semCalculatedZ2() { return semLagSettingsZ2.calculated; }
  bool& semCalculatedX() { return semLagSettingsX.calculated; }
};

}  // namespace zq
