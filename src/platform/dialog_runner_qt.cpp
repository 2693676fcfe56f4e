// Modal dialogs of every window (see dialog_runner_qt.h).
#include "platform/dialog_runner_qt.h"

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>

#include "platform/window_helpers.h"

namespace zq {
namespace {
DialogRunner& Runner() {
  static DialogRunner runner;
  return runner;
}
DialogPositionStore& Positions() {
  static DialogPositionStore store;
  return store;
}
}  // namespace

int RunModalDialog(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial, const QString& title) {
  QColorDialog dialog(initial, parent);
  dialog.setObjectName("dlgColor");
  dialog.setWindowTitle(title);
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  // currentColor, not selectedColor: a runner that answers the dialog does not press OK.
  const QColor chosen = dialog.currentColor();
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial, const QString& title) {
  QFontDialog dialog(initial, parent);
  dialog.setObjectName("dlgFont");
  dialog.setWindowTitle(title);
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.currentFont();
}

void RestoreDialogPosition(QDialog& dialog, const QString& name) {
  if (Positions().restore && Positions().restore(dialog, name)) return;
  CenterForm(&dialog);
}

void SaveDialogPosition(QDialog& dialog, const QString& name) {
  if (Positions().save) Positions().save(dialog, name);
}

void SetDialogPositionStore(DialogPositionStore store) { Positions() = std::move(store); }

}  // namespace zq
