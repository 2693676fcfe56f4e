// Moving the mouse pointer over a window's controls as the window system does, for the
// status-line hints: an enter event, then a move with no button held. Both go through the
// application's event delivery, so a move over a control that does not track the mouse is
// dropped, a tracked move that the control leaves alone reaches its parents, and hover
// events reach every hovered ancestor that asks for them.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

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

// A point of `w` that none of its child controls covers (its own background); the top left
// corner when every point is covered.
inline QPoint BackgroundPoint(const QWidget* w) {
  for (int y = 1; y < w->height(); y += 2)
    for (int x = 1; x < w->width(); x += 2)
      if (!w->childAt(x, y)) return {x, y};
  return {0, 0};
}

}  // namespace zq::test
