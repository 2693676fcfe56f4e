// The installed window hooks of the interpolation logic.
#include "interpolation/engine_hooks.h"

#include "core/analysis_state.h"

namespace zq {

InterpolationHooks& EngineHooks() {
  static InterpolationHooks hooks;
  return hooks;
}

bool ApplyPolygonMaskForRun(bool usePolygon, long locationCount, bool& applied) {
  applied = false;
  if (!usePolygon || !EngineHooks().applyPolygonMask) return true;
  auto& s = State();
  s.krgPolygonMask.assign(locationCount, false);
  if (!EngineHooks().applyPolygonMask(static_cast<int>(locationCount))) {
    s.krgPolygonMask.clear();
    s.cancelFlag = true;
    return false;
  }
  applied = true;
  return true;
}

}  // namespace zq
