// The installed hooks of the data build and the statistics reset.
#include "core/analysis_hooks.h"

namespace zq {

AnalysisHooks& Hooks() {
  static AnalysisHooks hooks;
  return hooks;
}

}  // namespace zq
