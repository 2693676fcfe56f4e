// Access keys as the program's windows take them (see access_keys_qt.h).
#include "platform/access_keys_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>

#include "platform/text_entry_qt.h"

namespace zq {
namespace {

// A press of the mouse on a button that takes the keyboard, or on a tab, leaves the box being
// typed into, whose rule takes the entry before the control acts. Qt presses a button, or shows
// a tab, by its access key without moving the keyboard: the entry is taken here, before that.
// (A button that takes no keyboard leaves the box alone, by a click as by its key; a key that
// only moves the keyboard to one of two buttons of the same letter leaves the box by that move.
// A tab bar shows a tab of a shared letter all the same.)
class AccessKeyPresses : public QObject {
 public:
  explicit AccessKeyPresses(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    auto* control = qobject_cast<QWidget*>(watched);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // (A button that leaves without judging, Cancel, gives the entry up itself.)
    const bool pressed = button && !static_cast<QShortcutEvent*>(event)->isAmbiguous() &&
                         (button->focusPolicy() & Qt::ClickFocus) && !LeavesEntryUnjudged(button);
    if (!pressed && !qobject_cast<QTabBar*>(watched)) return false;
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard || keyboard == control || keyboard->window() != control->window()) return false;
    // Told why the entry was refused: the box keeps the keyboard for another try, and the
    // control does not act. So for any message the entry brought (a cell's rule tells of its
    // refusal itself; a number kept as text is noted): the message stops a click too, as it
    // takes the click's release.
    const std::uint64_t messagesBefore = MessagesShown();
    return JudgeTextEntry(keyboard) == EntryJudgement::RefusedWithMessage || MessagesShown() != messagesBefore;
  }
};

bool Usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

}  // namespace

void WatchAccessKeyPresses() {
  static QPointer<AccessKeyPresses> watcher;
  if (!watcher && qApp) watcher = new AccessKeyPresses(qApp);
}

QKeySequence AccessKeyOf(const QKeyEvent& key) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
  const int k = key.key();
  if ((k < Qt::Key_A || k > Qt::Key_Z) && (k < Qt::Key_0 || k > Qt::Key_9)) return {};
  return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(k)));
}

QList<QWidget*> ControlsWithAccessKey(const QWidget* window, const QKeySequence& key) {
  QList<QWidget*> found;
  if (!window || key.isEmpty()) return found;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!Usable(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (QKeySequence::mnemonic(b->text()) == key) found.append(w);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      // A label's key gives the keyboard to its box: it is carried while the box can take it.
      if (label->buddy() && Usable(label->buddy()) && QKeySequence::mnemonic(label->text()) == key) found.append(w);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) && QKeySequence::mnemonic(tabs->tabText(i)) == key) {
          found.append(w);
          break;
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (QKeySequence::mnemonic(group->title()) == key) found.append(w);
    }
  }
  return found;
}

}  // namespace zq
