// The project hooks of the shell and the fallback reset.
#include "shell/project_hooks.h"

#include "core/analysis_state.h"
#include "core/services.h"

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
  st.confirmReplaceOnSave = false;
  st.parametersChanged = false;
  st.krgOutputFile = "Untitled.krg";
}

bool SaveChangesFirst(const char* question) {
  auto& st = State();
  if (!st.parametersChanged) return true;
  if (!ProjectHooks().save) {
    return MsgBox("This copy of Zequira cannot write parameter files, so the changes to the current project "
                  "cannot be saved. Continue without them?",
                  titles::Query, MsgButtons::OKCancel, MsgIcon::Warning) == MsgAnswer::OK;
  }
  const MsgAnswer a = MsgBox(question, titles::Query, MsgButtons::YesNoCancel, MsgIcon::Warning);
  if (a == MsgAnswer::Cancel) return false;
  if (a == MsgAnswer::No) return true;
  // Yes: go on only when the project was saved (not when its dialog was cancelled).
  st.cancelFlag = false;
  const bool saved = ProjectHooks().save();
  return saved && !st.cancelFlag;
}

}  // namespace zq
