// A turn of the mouse wheel as the window system delivers it: the control under the pointer
// gets it first, and what that control leaves alone goes on to its parents (an event sent
// with sendEvent is never spontaneous and would stop at the control). Needs Qt Test.
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace zq::test {

// One notch over the middle of `w`: up for a positive `notches`, down for a negative one.
inline void TurnWheel(QWidget* w, int notches) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent turn(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&turn);
  QApplication::instance()->notify(w, &turn);
}

}  // namespace zq::test
