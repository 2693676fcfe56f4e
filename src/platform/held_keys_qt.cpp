// Keys held with Alt, Ctrl or Meta type nothing (see held_keys_qt.h).
#include "platform/held_keys_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace zq {
namespace {

class HeldKeys : public QObject {
 public:
  explicit HeldKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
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
