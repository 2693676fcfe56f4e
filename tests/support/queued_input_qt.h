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

// A click of the left button at `at` (the window's own coordinates) in `window`, queued: the
// press and the release are delivered when events next run, as a click made while a step lets
// no events run.
inline void QueueClick(QWindow* window, QPoint at) {
  QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, true);
  QTest::lastMouseTimestamp += 1;
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, ulong(QTest::lastMouseTimestamp), QPointF(at), window->mapToGlobal(QPointF(at)), Qt::LeftButton,
      Qt::LeftButton, QEvent::MouseButtonPress);
  QueueRelease(window, at);
}

// A key pressed and let go in `window`, queued: delivered when events next run, with the
// character the platform gives it (`text`).
inline void QueueKey(QWindow* window, int key, const QString& text = {}) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key,
                                                                                           Qt::NoModifier, text);
}

// A key press or release queued for `window` (null: for the window that has the keyboard when it
// is delivered, as the window system sends a key to the window it has given the keyboard to),
// delivered when events next run, with the character the platform gives it (`text`); with
// `repeat`, the key's repeat while it is held down (an auto-repeated press, or the release the
// repeat comes with); stamped with the time the window system gives it, in milliseconds
// (`timestamp`; 0: the moment it is queued).
inline void QueueKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                          const QString& text = {}, bool repeat = false, ulong timestamp = 0) {
  if (timestamp)
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, timestamp, type, key,
                                                                                           modifiers, text, repeat);
  else
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key, modifiers,
                                                                                           text, repeat);
}

// A key press or release with everything the window system reports of it: Qt's key and
// modifiers as the platform plugin translated them, the keyboard's code of the key, the symbol
// the keyboard map gives it and the window system's own modifier state, and the text it types.
struct NativeKey {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode, virtualKey, nativeModifiers;
  QString text;
};

// The keys delivered to `window` as the window system delivers them, one after the other: each
// is queued and goes through shortcuts, the application's filters and the control that has the
// keyboard as the platform's keys go (Qt Test's keys carry no native part).
inline void DeliverNativeKeys(QWindow* window, std::initializer_list<NativeKey> keys) {
  for (const NativeKey& k : keys) {
    QWindowSystemInterface::handleExtendedKeyEvent(window, k.type, k.key, k.modifiers, k.scanCode, k.virtualKey,
                                                   k.nativeModifiers, k.text);
    QWindowSystemInterface::flushWindowSystemEvents();
  }
}

// The window system activates a window of another program: no window of the program is active.
inline void AnotherProgramActivated() {
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      nullptr, Qt::ActiveWindowFocusReason);
}

}  // namespace zq::test
