// Export Active Data: the hidden sheet filled under the progress window, then exported.
#include "shell/active_data_export_qt.h"

#include <memory>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/worksheet_output.h"
#include "shell/active_data_export.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"

namespace zq {

void ExportActiveData() {
  auto& s = State();
  s.cancelFlag = false;
  if (!s.dataBuilt) {
    const bool defined = ProjectHooks().dataWorksheetHoldsData && ProjectHooks().dataWorksheetHoldsData();
    MsgBox(defined ? "Data not yet built; press Rebuild before exporting" : "Data not yet defined; no data to export.",
           titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return;
  }
  // The sheet exported holds a row of headings above the samples.
  if (!RowsFitOrSay(static_cast<long long>(ActiveDataRecordCount(s)) + 1, RowLimitCommand::Export)) return;
  SetBusy(true);
  ProgressService& progress = Services::Progress();
  progress.Begin("", "Exporting data ....");
  // The hidden sheet lives for this command only, so the next export starts from nothing.
  // ExportWorksheet knows it by its name and writes it without the column headers.
  auto hidden = std::make_unique<Worksheet>();
  hidden->setObjectName("ssHidden");
  const bool complete = FillActiveDataSheet(s, hidden->sheet(), [&](int done, int total) {
    progress.SetValue(total > 0 ? static_cast<double>(done) / total : 1.0);
    if (progress.CancelRequested() || s.cancelFlag) {
      s.cancelFlag = true;
      return false;
    }
    return true;
  });
  progress.End();
  if (complete) {
    hidden->Refresh();
    ExportWorksheet(*hidden, frmTop::Instance(), -1);
  }
  hidden.reset();
  SetStatusText("");
  SetBusy(false);
}

void RegisterActiveDataExportCommands() {
  RegisterCommand("ID_ExportActiveData", [] { ExportActiveData(); });
  Hooks().enableExportActiveData = [](bool enabled) { SetToolEnabled("ID_ExportActiveData", enabled); };
  // Registering enables the tool; it is enabled exactly while the data arrays are built.
  SetToolEnabled("ID_ExportActiveData", State().dataBuilt);
}

}  // namespace zq
