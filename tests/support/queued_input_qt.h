// What the window system tells the program that Qt Test cannot say. Input that has reached the
// program but waits in the queue of the window system's events: what the user does while a step
// lets no events run is delivered only when events run again. Qt Test delivers its presses at
// once; this queues them as the window system does. And a window of another program activated.
// Needs Qt's platform interface (Qt6::GuiPrivate).
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace zq::test {

// The left button let go at `at` (the window's own coordinates) in `window`, queued: it is
// delivered, to whatever control holds the press, when events next run.
inline void QueueRelease(QWindow* window, QPoint at) {
  QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);  // Qt Test's own record of the buttons held
  QTest::lastMouseTimestamp += 1;
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, ulong(QTest::lastMouseTimestamp), QPointF(at), window->mapToGlobal(QPointF(at)), Qt::NoButton,
      Qt::LeftButton, QEvent::MouseButtonRelease);
  // As Qt Test does after a release: the next press is no double click.
  QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The window system activates a window of another program: no window of the program is active.
inline void AnotherProgramActivated() {
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
}

}  // namespace zq::test
