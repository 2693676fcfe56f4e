// The kriging engine: simple, ordinary, nonstationary-means, external-drift, polynomial-trend
// and indicator kriging of Z on the grid, at specified points, or at the data (cross
// validation, jackknife), after the scheme of GSLIB's kt3d (Deutsch and Journel, 1998).
//
// Krig3d reads everything from State(): krgSettings, the engine model records krgModelIsoZ /
// krgModelAnisoZ (refill them first, RefillKrigingModels), the data arrays, runMissingValue
// and the secondary-data worksheets. The caller (the run driver) has set krgSettings.runMode,
// shown the progress window (Services::Progress().Begin) and, for grid and specified-point
// runs, opened the output stream.
#pragma once

#include <iosfwd>

#include "interpolation/output_records.h"

namespace zq {

struct KrigingCall {
  // Back-transform each estimate and variance to data units.
  bool backtransform = false;
  // The open output file of grid and specified-point runs (the records are written to it
  // after the last location); null writes nothing (validation runs, or a caller that only
  // wants the node arrays).
  std::ostream* output = nullptr;
  // Worker threads for the location loop; 0 = every core. Results do not depend on it.
  int threads = 0;
};

// Runs the engine. Returns false when the run was refused (a message has been shown) or
// cancelled; cancelFlag is then set and nothing was written. `nodes`, when given, receives
// a copy of the node arrays (estimate, variance, count per location) before they are written.
bool Krig3d(const KrigingCall& call, NodeResults* nodes = nullptr);

// The texts of the engine's refusals and messages, for the windows and tests.
namespace krig_messages {
inline constexpr const char* kDriftShortfall =
    "Zequira has encountered a location where there are too few neighbors"
    " to estimate drift terms but there are"
    " sufficient data for ordinary or simple kriging. However these"
    " locations will remain unestimated.";
inline constexpr const char* kNoDriftColumn =
    "A column for the drift values has not been identified in the main data worksheet. "
    "Please go to the main worksheet window and specify a drift column or choose a different "
    "kriging type.";
inline constexpr const char* kJackknifeUndefined = "Jackknife data is not yet defined - validation cannot continue.";
inline constexpr const char* kLinearSimpleKriging =
    "The linear variogram model has no sill, so simple kriging and kriging with nonstationary "
    "means cannot use it. Please choose another variogram model or ordinary kriging.";
inline constexpr const char* kNoModel =
    "No variogram model of Z has been fitted; kriging needs one. Please calculate the "
    "semivariance of Z and fit a model first.";
inline constexpr const char* kNoLocalMeans =
    "Nonstationary means are known only at the grid nodes; cross validation, jackknifing and "
    "specified points have none. Please interpolate the grid or change the kriging type.";
inline constexpr const char* kNoPointDrift =
    "Drift values are known only at the grid nodes and at the data; the specified points have "
    "none. Please interpolate the grid or change the kriging type.";
}  // namespace krig_messages

}  // namespace zq
