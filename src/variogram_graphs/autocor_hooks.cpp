// The hook record of the autocorrelation windows' targets.
#include "variogram_graphs/autocor_hooks.h"

namespace zq {

AutocorTargetHooks& AutocorTargets() {
  static AutocorTargetHooks hooks;
  return hooks;
}

}  // namespace zq
