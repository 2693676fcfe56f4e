// The chart print dialog's hook for the edit and output tests (its header and the worksheet
// print header both name a PrintDialogHook, so one file sets each).
#include "chart_print_hook.h"

#include "platform/chart_output.h"

namespace zq::test {

void SetChartPrintDialogHook(std::function<bool()> hook) {
  if (!hook) {
    SetPrintDialogHook(PrintDialogHook{});
    return;
  }
  SetPrintDialogHook([hook](QPrinter&) { return hook(); });
}

}  // namespace zq::test
