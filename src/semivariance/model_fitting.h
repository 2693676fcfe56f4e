// Variogram model fitting: the least-RSS searches of one model type (isotropic and
// anisotropic), the goodness of fit of given parameters, and the fit of every model type
// of a variable with the choice of the best one.
#pragma once

#include <cstdint>
#include <vector>

#include "semivariance/semivariance_state.h"

namespace zq {

// The larger and the smaller of two values.
inline double DMAX(double a, double b) { return a > b ? a : b; }
inline double DMIN(double a, double b) { return a < b ? a : b; }

// Model semivariance of a ModelType at separation h (the formulas of model_functions.h).
double GAMMIF(int modelType, double h, double nugget, double partialSill, double range);

// Effective range of a fitted range parameter: linear and spherical a, exponential 3a,
// gaussian sqrt(3) a.
double EffectiveRange(int modelType, double range);

// Least-RSS isotropic fit of `modelType` to the classes 1..nActiveClasses of `series` that
// have pairs (every class weighted 1), written into slot modelType of the model's nugget,
// partialSill, majorRange, r2 and rss. The nugget and the partial sill are kept at 0 or
// more; the range of types 3 to 5 is searched over the whole span from a fraction of the
// shortest class distance to ten times the longer of the active lag and the longest class
// distance (a coarse scan refined by golden-section search, the nugget and partial sill
// solved exactly for each range). The linear type keeps the range it holds (2 x active lag
// when unset) and fits the nugget and the slope C / a. r2 = 1 - RSS / (sum of squares about
// the mean), -999 where that is undefined. Fewer than one class with pairs leaves the slots.
void BRUTEISOF(int modelType, VariogramModel& model, int nActiveClasses, double activeLag,
               const LagClassSeries& series);

// Least-RSS anisotropic fit over the four directional series (0, 45, 90, 135 degrees from
// the principal axis); the range in a direction is AnisotropicRange(major, minor, angle).
// Writes slot modelType of nugget, partialSill, minorRange, majorRange, r2 and rss. Types 3
// to 5 search both ranges (a coarse grid refined by Nelder-Mead in the logarithms); the
// linear type keeps its major range and fits the minor one with the nugget and C. Only
// minor ranges up to the major one are searched, the order the model windows keep.
void BRUTEANISOF(int modelType, VariogramModel& model, int nActiveClasses, double activeLag,
                 double principalAxis, const std::array<const LagClassSeries*, 4>& directions);

// Goodness of fit of the given parameters: r2 and the residual sum of squares over the
// classes with pairs. r2 is -999 where undefined; both are -999 without classes.
struct GoodnessOfFit {
  double r2 = missingMarker;
  double rss = missingMarker;
};
GoodnessOfFit RSQUAREISOF(int modelType, double nugget, double partialSill, double range,
                          int nActiveClasses, const LagClassSeries& series);
GoodnessOfFit RSQUAREANISOF(int modelType, double nugget, double partialSill, double minorRange,
                            double majorRange, int nActiveClasses, double principalAxis,
                            const std::array<const LagClassSeries*, 4>& directions);

// Type `type` (1 to 10) becomes the model's selected and fitted type, its slots the best-fit
// record (the minor ranges only for an anisotropic model).
void SelectModelType(VariogramModel& m, int type, bool anisotropic);

enum class FitOutcome { Completed, Cancelled };

struct FitRequest {
  int mode = 3;  // 1 isotropic, 2 anisotropic, 3 both
  int nActiveClasses = 0;
  double activeLag = 0;
  double principalAxis = 0;
  const SemivarianceResults* results = nullptr;
  // Starting partial sill of types 3 to 5 when their slots are unset: the variable's own
  // sample variance (for X the co-located covariance).
  double startSill = 0;
  // Fit the negated semivariances and store negative nugget, partial sill and sill.
  bool crossNegative = false;
  bool showProgress = true;
};

// Fits the linear, spherical, exponential and gaussian models into `iso` and `aniso` as the
// mode asks and selects the least-RSS type of each. Works on copies: a cancel (Esc or the
// progress window's Cancel, which also sets cancelFlag) leaves both records as they were;
// the semivariance arrays are only read. Fewer than 3 isotropic classes with pairs fits
// nothing (also no anisotropic fit in mode 3); fewer than 3 in every direction leaves the
// anisotropic record.
FitOutcome FitVariogramModels(const FitRequest& request, VariogramModel& iso,
                              VariogramModel& aniso);

}  // namespace zq
