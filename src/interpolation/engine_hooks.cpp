// The installed window hooks of the interpolation logic.
#include "interpolation/engine_hooks.h"

namespace zq {

InterpolationHooks& EngineHooks() {
  static InterpolationHooks hooks;
  return hooks;
}

}  // namespace zq
