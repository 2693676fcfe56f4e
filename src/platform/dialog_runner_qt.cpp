// Modal dialogs of every window (see dialog_runner_qt.h).
#include "platform/dialog_runner_qt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include "platform/font_dialog_qt.h"
#include "platform/held_keys_qt.h"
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

// What a dialog's code changed in its contents before it is shown (the controls of the case at
// hand shown, the others hidden) reaches the dialog's size through the layout of every
// container, the innermost first; left to the layouts, it arrives only after the dialog has
// been shown, which then changes its size where it stands (placed by the size it had before,
// off the middle of the screen). Brought up to date here, the dialog shows, and is placed,
// with the size it keeps.
void SettleLayouts(QDialog& dialog) {
  const QList<QWidget*> widgets = dialog.findChildren<QWidget*>();
  for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
    if (!(*it)->isWindow()) (*it)->updateGeometry();
  if (QLayout* layout = dialog.layout()) layout->activate();
}
}  // namespace

int RunModalDialog(QDialog& dialog) {
  SetFixedDialogFrame(dialog);
  SetDialogEnterKey(dialog);
  SettleLayouts(dialog);
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

namespace {
constexpr const char* kSizableDialog = "zqSizableDialog";
constexpr const char* kNormalStateKeeper = "zqNormalStateKeeper";

// Keeps a fixed dialog in its normal state: a window manager that draws a minimise or maximise
// button on every window (openbox does, whatever the dialog asks for) finds the request undone,
// so that a modal dialog never vanishes together with the windows it stands over.
class NormalStateKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange)
      if (auto* w = qobject_cast<QWidget*>(watched)) {
        const Qt::WindowStates state = w->windowState();
        if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
          w->setWindowState(state & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
      }
    return false;
  }
};

constexpr const char* kEnterKeyRule = "zqEnterKeyRule";

// Enter that the control with the keyboard left alone reaches the window: a button of the
// window with the keyboard is pressed, as the window system's buttons take Enter; anything else
// goes on (to a dialog, whose Enter presses its default button, when it has one).
class EnterKeyRule : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    auto* window = static_cast<QWidget*>(watched);
    if (!button || !(button->window() == window || window->isAncestorOf(button)) || !button->isVisible()) return false;
    if (button->isEnabled()) button->click();
    return true;
  }
};

void InstallEnterKeyRule(QWidget& window) {
  // Enter's repeat presses no button, and a question takes no key given before it showed.
  WatchHeldKeys();
  if (window.findChild<QObject*>(kEnterKeyRule, Qt::FindDirectChildrenOnly)) return;
  auto* rule = new EnterKeyRule(&window);
  rule->setObjectName(kEnterKeyRule);
  window.installEventFilter(rule);
}

bool PlatformDialog(const QDialog& dialog) {
  return qobject_cast<const QMessageBox*>(&dialog) || qobject_cast<const QFileDialog*>(&dialog) ||
         qobject_cast<const QColorDialog*>(&dialog) || qobject_cast<const QFontDialog*>(&dialog) ||
         dialog.inherits("QAbstractPrintDialog");
}
}  // namespace

void SetDialogEnterKey(QDialog& dialog) {
  if (PlatformDialog(dialog)) return;
  // A button coming first, or having had the keyboard, would otherwise stay the default.
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) b->setAutoDefault(false);
  InstallEnterKeyRule(dialog);
}

void SetWindowEnterKey(QWidget& window) { InstallEnterKeyRule(window); }

void MarkSizableDialog(QDialog& dialog) { dialog.setProperty(kSizableDialog, true); }

void SetFixedDialogFrame(QDialog& dialog) {
  if (dialog.property(kSizableDialog).toBool()) return;
  // The file dialog is the platform's own: it keeps the frame the platform gives it, which the
  // user sizes to read long names and paths whole.
  if (qobject_cast<QFileDialog*>(&dialog)) return;
  // The buttons are asked for one by one, so that the window system adds none of its own.
  const Qt::WindowFlags flags = dialog.windowFlags();
  Qt::WindowFlags wanted = flags & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                     Qt::WindowFullscreenButtonHint);
  if (!flags.testFlag(Qt::CustomizeWindowHint))
    wanted |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  wanted |= Qt::CustomizeWindowHint;
  if (wanted != flags) {
    if (!dialog.testAttribute(Qt::WA_WState_Created)) {
      // Not yet made by the window system, which takes the flags when the dialog is shown.
      // (setWindowFlags puts a window back at its place with move(), which for a window not
      // yet shown names the place of its frame: a saved place, which is the client area's,
      // would land the dialog lower by the frame's height at each opening.)
      dialog.overrideWindowFlags(wanted);
    } else {
      const bool shown = dialog.isVisible();
      dialog.setWindowFlags(wanted);
      if (shown) dialog.show();
    }
  }
  if (!dialog.findChild<QObject*>(kNormalStateKeeper, Qt::FindDirectChildrenOnly)) {
    auto* keeper = new NormalStateKeeper(&dialog);
    keeper->setObjectName(kNormalStateKeeper);
    dialog.installEventFilter(keeper);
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

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial, const QString& title, QColor* color) {
  FontDialog dialog(initial, color ? *color : QColor(Qt::black), parent);
  dialog.setObjectName("dlgFont");
  dialog.setWindowTitle(title);
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  if (color) *color = dialog.currentColor();
  return dialog.chosenFont();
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
