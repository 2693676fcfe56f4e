// The installed window hooks of the interpolation logic.
#include "interpolation/engine_hooks.h"

#include "core/analysis_state.h"
#include "interpolation/polygon_mask.h"

namespace zq {

InterpolationHooks& EngineHooks() {
  static InterpolationHooks hooks;
  return hooks;
}

bool ApplyPolygonMaskForRun(bool usePolygon, long locationCount, bool& applied) {
  applied = false;
  if (!usePolygon) return true;
  auto& s = State();
  s.krgPolygonMask.assign(locationCount, false);
  // Without a polygon worksheet there are no outlines: the run is refused as for an empty
  // worksheet, never run unmasked.
  const auto apply = EngineHooks().applyPolygonMask ? EngineHooks().applyPolygonMask : [](int count) {
    bool failed = false;
    ApplyPolygonMask(nullptr, count, failed);
    return false;
  };
  if (!apply(static_cast<int>(locationCount))) {
    s.krgPolygonMask.clear();
    s.cancelFlag = true;
    return false;
  }
  applied = true;
  return true;
}

}  // namespace zq
