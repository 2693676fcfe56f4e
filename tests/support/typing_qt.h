// Typing into a window's text boxes as a user does: the focus enters, keys arrive one by
// one, the focus leaves (which runs the box's entry check).
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace zq::test {

inline void Focus(QWidget* box, bool in) {
  QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &e);
}

inline void Key(QWidget* box, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(box, &press);
}

// Enters a box, replaces its text by typing `text` key by key, and (with `leave`) leaves it.
inline void Type(QLineEdit* box, const QString& text, bool leave = true) {
  Focus(box, true);
  box->selectAll();
  Key(box, Qt::Key_Delete);
  for (QChar c : text) Key(box, 0, QString(c));
  if (leave) Focus(box, false);
}

}  // namespace zq::test
