// Access keys as the program's windows take them (see access_keys_qt.h).
#include "platform/access_keys_qt.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>

namespace zq {
namespace {

bool Usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

}  // namespace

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
