// Collection of the variance cloud's pairs: every pair of samples of one lag class and one
// direction of Z, Z2 or the cross variable, taken by the semivariance engine's own class,
// direction and head/tail rules, so that the cloud holds exactly the pairs the engine
// counted for that class (with the random subsample of Z off).
#pragma once

#include <functional>

#include "cloud/cloud_state.h"
#include "semivariance/semivariance_state.h"

namespace zq {

enum class CloudCollection { Collected, Cancelled, NotCalculated };

// Lower and upper bound of lag class k (1-based) of the variable as its last calculation
// formed the classes (uniform: the offset taken off; user-defined: the interval worksheet's
// bounds, the active lag closing the last class).
struct CloudClassBounds {
  double lower = 0, upper = 0;
};
CloudClassBounds CloudClassBoundsOf(AnalysisVariable v, int lagClass);

// The pairs of class `lagClass` in `direction` (negative: the isotropic set) of the variable
// into `out`, counted here. `poll(fraction of rows done)` runs on the calling thread every
// few milliseconds; returning true stops the loops: the list then holds the pairs of the
// rows finished so far (a prefix in loop order). `threads` 0: one per hardware thread.
CloudCollection CollectCloudPairs(AnalysisVariable v, int lagClass, int direction, CloudPairList& out,
                                  const std::function<bool(double)>& poll, int threads = 0);

// The collection the cloud window runs: the variable, class and direction of the cloud
// selection into State().cloudPairs, with the progress window and its Cancel (which leaves
// cancelFlag set); the status line is cleared at the end.
CloudCollection CollectSelectedCloudPairs();

// The pair count the last calculation of the variable found for the class and direction;
// -1 when the results hold no such class.
long EngineCloudPairCount(AnalysisVariable v, int lagClass, int direction);

// Z was calculated on a random subsample of its rows: the engine's counts then cover fewer
// pairs than the cloud, which always takes every pair.
bool CloudSubsampleOn(AnalysisVariable v);

}  // namespace zq
