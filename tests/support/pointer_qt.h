// Moving the mouse pointer over a window's controls as the window system does, for the
// status-line hints: an enter event, then a move with no button held. Both go through the
// application's event delivery, so a move over a control that does not track the mouse is
// dropped, a tracked move that the control leaves alone reaches its parents, and hover
// events reach every hovered ancestor that asks for them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zq::test {

// Enters `w` at `p` (its centre when `p` is not given) and moves there.
inline void Hover(QWidget* w, QPoint p = QPoint(-1, -1)) {
  if (p == QPoint(-1, -1)) p = w->rect().center();
  const QPointF local(p), global(w->mapToGlobal(p));
  QEnterEvent enter(local, local, global);
  QApplication::sendEvent(w, &enter);
  QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// The pointer moved onto `w` at `at` (its own coordinates) through the platform window that
// holds it, with no button held, as the window system delivers a move: the application finds
// the control under the pointer (the window in front there) and tells it, when it tracks the
// mouse. The events the move leaves behind run.
inline void MoveThroughWindow(QWidget* w, QPoint at) {
  QWindow* window = w->window()->windowHandle();
  if (!window) {
    ADD_FAILURE() << "the window of " << w->objectName().toStdString() << " is not shown";
    return;
  }
  QTest::mouseMove(window, w->mapTo(w->window(), at));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A point of `w` that none of its child controls covers (its own background); the top left
// corner when every point is covered.
inline QPoint BackgroundPoint(const QWidget* w) {
  for (int y = 1; y < w->height(); y += 2)
    for (int x = 1; x < w->width(); x += 2)
      if (!w->childAt(x, y)) return {x, y};
  return {0, 0};
}

}  // namespace zq::test
