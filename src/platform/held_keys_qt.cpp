// What keys held down do (see held_keys_qt.h).
#include "platform/held_keys_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QStyleHints>
#include <QWindow>
#include <algorithm>
#include <set>
#include <vector>

#include "core/services.h"

namespace zq {
namespace {

// A key as the keyboard gives it: its code on the keyboard where the platform tells it (the
// same for its press, its repeat and its release, whatever the modifiers make of it), else
// Qt's key.
quint64 KeyOf(const QKeyEvent& key) {
  return key.nativeScanCode() ? (quint64{1} << 32) | key.nativeScanCode() : quint64(unsigned(key.key()));
}

// A window that asks the user something: a dialog or a message box, or any modal window. A
// progress window stands beside its operation and takes Esc held through it.
bool AsksTheUser(const QWidget& w) {
  if (qobject_cast<const QProgressDialog*>(&w) || dynamic_cast<const ProgressService*>(&w)) return false;
  return qobject_cast<const QDialog*>(&w) || w.isModal();
}

class HeldKeys : public QObject {
 public:
  explicit HeldKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (!event->spontaneous()) Appears(watched);
        return false;
      case QEvent::Hide:
        Goes(watched);
        return false;
      case QEvent::Paint:
      case QEvent::Expose:
        Drawn(watched);
        return false;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        break;
      default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool dropped = GivenBeforeItShowed(watched, *key) || RepeatOnAButton(watched, *key);
    if (event->type() == QEvent::KeyRelease && key->spontaneous()) lastRelease_ = {KeyOf(*key), key->timestamp()};
    if (dropped) {
      // A shortcut override taken here leaves the key to the window, which drops it too.
      event->accept();
      return true;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // An open menu (and the menu bar) chooses its item by the character of Alt+letter.
    if (!TypesHeldCharacter(*key) || qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) return false;
    // The key goes on without its character, to the same control and on to its parents as Qt
    // hands a key on; that delivery is the key's only one.
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
    QApplication::sendEvent(watched, &bare);
    event->accept();
    return true;
  }

 private:
  // A key pressed or let go of, and when the window system says it was (0: it does not say).
  struct KeyGiven {
    quint64 key = 0;
    quint64 timestamp = 0;
  };

  // A window that asks the user something, from the moment it is shown: the key pressed last
  // before it came up (the one that opened it, when a key did), whether the window system has
  // drawn it yet, and the keys pressed in it since.
  struct Asking {
    QPointer<QWidget> window;
    KeyGiven opener;
    bool drawn = false;
    std::set<quint64> pressedHere;
  };

  void Appears(QObject* watched) {
    if (!watched->isWidgetType()) return;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || !AsksTheUser(*w)) return;
    Goes(w);
    asking_.push_back({w, lastPress_, false, {}});
  }

  void Goes(QObject* watched) {
    std::erase_if(asking_, [watched](const Asking& a) { return !a.window || a.window == watched; });
  }

  // Painted, or exposed to the window system (which paints it before any key is taken).
  void Drawn(QObject* watched) {
    for (Asking& a : asking_) {
      if (!a.window) continue;
      if (watched->isWindowType() ? a.window->windowHandle() == watched && static_cast<QWindow*>(watched)->isExposed()
                                  : a.window == watched)
        a.drawn = true;
    }
  }

  Asking* AskingWindowOf(QObject* receiver) {
    QWidget* top = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
    for (Asking& a : asking_)
      if (a.window && (receiver->isWindowType() ? a.window->windowHandle() == receiver : a.window == top)) return &a;
    return nullptr;
  }

  // A key that reaches a window asking the user something is taken there only from a press
  // given once the window showed: the repeat and the release of a key held from before it came
  // up, a key pressed while it was coming up, and a second press of the key that opened it
  // given so soon after the first that the two make one quick double press (within the
  // platform's interval between two presses of a key that belong together, 400 ms by
  // default: the question came up in between, too late to be seen) are dropped.
  bool GivenBeforeItShowed(QObject* receiver, const QKeyEvent& key) {
    // The program's own keys (a key handed on without its character) are its own business.
    if (key.type() != QEvent::ShortcutOverride && !key.spontaneous()) return false;
    const quint64 id = KeyOf(key);
    const bool press = key.type() != QEvent::KeyRelease && !Repeat(key);
    Asking* a = AskingWindowOf(receiver);
    if (press) lastPress_ = {id, key.timestamp()};
    if (!a) return false;
    if (press) {
      if (!a->drawn || DoublePress(*a, id, key.timestamp())) return true;
      a->pressedHere.insert(id);
      return false;
    }
    // (A key pressed here stays one of its keys: each step of a key's way, the window and then
    // its controls, judges it the same.)
    return !a->pressedHere.contains(id);
  }

  // A press of the key that opened `a`, given within the interval of a double press after the
  // press that opened it (by the window system's clock; a key that comes without its time is
  // not judged so).
  static bool DoublePress(const Asking& a, quint64 id, quint64 timestamp) {
    if (a.opener.key != id || a.opener.timestamp == 0 || timestamp < a.opener.timestamp) return false;
    return timestamp - a.opener.timestamp < quint64(QGuiApplication::styleHints()->keyboardInputInterval());
  }

  // A press that is the key's repeat while it is held down: marked so, or given at the very
  // moment of the key's release before it (a window system that repeats a key by a release and
  // a press at once, which the platform does not always mark as a repeat; no hand lets go of a
  // key and presses it again within the same millisecond).
  bool Repeat(const QKeyEvent& key) const {
    if (key.isAutoRepeat()) return true;
    return key.timestamp() != 0 && lastRelease_.key == KeyOf(key) && lastRelease_.timestamp == key.timestamp();
  }

  // Enter's repeat presses no button: neither the one that has the keyboard (a button that
  // takes Enter itself, as a default button does) nor a dialog's default button.
  bool RepeatOnAButton(QObject* receiver, const QKeyEvent& key) const {
    if (key.type() != QEvent::KeyPress || !Repeat(key)) return false;
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    return qobject_cast<QAbstractButton*>(receiver) || qobject_cast<QDialog*>(receiver);
  }

  std::vector<Asking> asking_;
  KeyGiven lastPress_;    // the last key the user pressed, wherever it went
  KeyGiven lastRelease_;  // the last key the user let go of
};

}  // namespace

void WatchHeldKeys() {
  static QPointer<HeldKeys> watcher;
  if (!watcher && qApp) watcher = new HeldKeys(qApp);
}

bool TypesHeldCharacter(const QKeyEvent& key) {
  if (!(key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace zq
