// Modal dialogs of the worksheet windows (see dialog_runner_qt.h).
#include "worksheet/dialog_runner_qt.h"

#include <QDialog>

#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {
namespace {
// Keeps one replaceable function for showing modal dialogs, with exec() as the fallback while it
// is empty, and passes window positions to and from the main window's store.
DialogRunner& Runner() {
  static DialogRunner runner;
  return runner;
}
}  // namespace

int RunModalDialog(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

void RestoreDialogPosition(QDialog& dialog, const QString& name) {
  frmTop* top = frmTop::Instance();
  // Centring covers both cases: no main window yet, or nothing restored by it.
  if (top && top->RestoreFormPosition(&dialog, name, QString(), false)) return;
  CenterForm(&dialog);
}

void SaveDialogPosition(QDialog& dialog, const QString& name) {
  if (frmTop* top = frmTop::Instance()) top->SaveFormPosition(&dialog, name, QString());
}

}  // namespace zq
