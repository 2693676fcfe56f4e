// Modal dialogs of every window (see dialog_runner_qt.h).
#include "platform/dialog_runner_qt.h"

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QLayout>
#include <QMessageBox>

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
  SetFixedDialogFrame(dialog);
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

namespace {
constexpr const char* kSizableDialog = "zqSizableDialog";
}  // namespace

void MarkSizableDialog(QDialog& dialog) { dialog.setProperty(kSizableDialog, true); }

void SetFixedDialogFrame(QDialog& dialog) {
  if (dialog.property(kSizableDialog).toBool()) return;
  // The buttons are asked for one by one, so that the window system adds none of its own.
  const Qt::WindowFlags flags = dialog.windowFlags();
  Qt::WindowFlags wanted = flags & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                     Qt::WindowFullscreenButtonHint);
  if (!flags.testFlag(Qt::CustomizeWindowHint))
    wanted |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  wanted |= Qt::CustomizeWindowHint;
  if (wanted != flags) {
    const bool shown = dialog.isVisible();
    dialog.setWindowFlags(wanted);
    if (shown) dialog.show();
  }
  // A message box fixes its size to its text itself.
  if (qobject_cast<QMessageBox*>(&dialog)) return;
  QLayout* layout = dialog.layout();
  if (layout && layout->sizeConstraint() == QLayout::SetFixedSize) return;
  if (dialog.minimumSize() == dialog.maximumSize()) return;
  if (layout && !dialog.testAttribute(Qt::WA_Resized)) {
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return;
  }
  if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
  dialog.setFixedSize(dialog.size().expandedTo(dialog.minimumSizeHint()));
}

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
