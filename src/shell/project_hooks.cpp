// The project hooks of the shell and the fallback reset.
#include "shell/project_hooks.h"

#include "core/analysis_state.h"

namespace zq {

ProjectHandlers& ProjectHooks() {
  static ProjectHandlers handlers;
  return handlers;
}

void RunResetProject() {
  if (ProjectHooks().resetProject) {
    ProjectHooks().resetProject();
    return;
  }
  auto& st = State();
  st.parameterFilePath.clear();
  st.parametersChanged = false;
  st.krgOutputFile = "Untitled.krg";
}

}  // namespace zq
