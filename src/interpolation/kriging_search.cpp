// Neighbourhood search of the kriging engine: the nearest accepted samples of a location,
// taken from the super-block search and measured from the corner of the location's block.
#include <algorithm>
#include <cmath>

#include "interpolation/interpolation_state.h"
#include "interpolation/kriging_run.h"

namespace zq::krig {

void LocationOf(const KrigingRun& run, long k, double& x, double& y, bool& masked) {
  masked = false;
  if (run.runMode == kModeGrid) {
    const long iy = k / run.nx, ix = k - iy * run.nx;
    if (!run.mask.empty()) {
      const std::size_t m = static_cast<std::size_t>(ix) * run.ny + iy;
      masked = m < run.mask.size() && run.mask[m];
    }
    x = run.xmn + ix * run.xsiz;
    y = run.ymn + iy * run.ysiz;
  } else {
    x = run.locX[k];
    y = run.locY[k];
  }
}

int SearchNeighbours(const KrigingRun& run, KrigingWorkspace& ws, double x, double y) {
  const double z = run.ymn;  // every sample and location lies on the one node of the third axis
  const bool validation = run.runMode == kModeCrossValidation || run.runMode == kModeJackknife;
  // Without octants only the first few of the sorted list are read: ask the search to sort
  // just those (a validation run may refuse a few samples at the location itself).
  int keep = run.maxNeighbors + (validation ? 4 : 0);
  const double halfX = run.blockExtentX / 2, halfY = run.blockExtentY / 2;
  const SampleSet& sm = run.samples;
  for (;;) {
    // The nearest few (the system puts them in sample order: a grid location needs them in
    // no order, a validation location by distance, for its refusals), or the full list.
    if (run.octantLimit <= 0 && keep > 0)
      NearestSamples(x, y, z, run.radiusSquared, run.searchRot, run.offsets, sm, run.superBlocks, ws.close, keep,
                     validation, ws.searchHint);
    else
      ZQ3_SRCHSUPR(x, y, z, run.radiusSquared, run.searchRot, run.offsets, run.octantLimit, sm, run.superBlocks,
                   ws.close, run.octantLimit > 0 ? 0 : keep);
    const int sorted = run.octantLimit > 0 || keep == 0 ? static_cast<int>(ws.close.size())
                                                         : std::min<int>(keep, static_cast<int>(ws.close.size()));
    int na = 0;
    int i = 0;
    for (; i < sorted && na < run.maxNeighbors; ++i) {
      const int j = ws.close[i].index;
      if (validation && std::abs(sm.x[j] - x) + std::abs(sm.y[j] - y) < 1e-20) continue;
      ws.nbX[na] = sm.x[j] - x + halfX;
      ws.nbY[na] = sm.y[j] - y + halfY;
      ws.nbZ[na] = sm.z[j] - z + 0.5;
      ws.nbValue[na] = sm.value[j];
      ws.nbDrift[na] = sm.drift[j];
      ws.nbIndex[na] = j;
      ++na;
    }
    // Too many refusals for a list that may have been cut short: search again in full.
    if (na < run.maxNeighbors && run.octantLimit <= 0 && keep > 0 && static_cast<int>(ws.close.size()) >= keep) {
      keep = 0;
      continue;
    }
    return na;
  }
}

}  // namespace zq::krig
