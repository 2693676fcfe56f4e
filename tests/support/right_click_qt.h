// A right click as the window system gives it: the button pressed and released through the
// window that holds the control, so that the press reaches the control under the pointer and
// raises the context menu event there, as it does on the desktop. The item is then chosen
// with the left button from the pop-up menu the click opened, whether the menu runs its own
// loop (exec) or was only shown (popup).
#pragma once

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zq::test {

// Right-clicks `w` at `p` (the control's own coordinates) and chooses `item` in the menu that
// opens. False when no menu holding the item, enabled and shown, opened.
inline bool RightClickAndChoose(QWidget* w, QPoint p, QAction* item) {
  QWidget* top = w->window();
  QWindow* handle = top->windowHandle();
  if (!handle || !item) return false;
  bool chosen = false;
  const QPoint at = w->mapTo(top, p);
  // The right button is let go before an item is chosen, as a hand does: by the menu's first
  // look when the menu opened while the press was still being handled.
  bool released = false;
  auto letGo = [&] {
    if (released) return;
    released = true;
    QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, at);
  };
  QElapsedTimer waited;
  waited.start();
  // Looks for the menu from the event loop, the one the menu's own loop runs too.
  auto* look = new QTimer;
  look->setInterval(5);
  QObject::connect(look, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && !released) {
      letGo();
      return;
    }
    if (menu && menu->actions().contains(item) && item->isVisible() && item->isEnabled()) {
      look->stop();
      const QPoint itemAt = menu->actionGeometry(item).center();
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, itemAt);
      chosen = true;
    } else if (menu || waited.elapsed() > 2000) {
      look->stop();
      if (menu) menu->close();
    }
  });
  look->start();
  QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, at);
  letGo();
  while (look->isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  delete look;
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return chosen;
}

}  // namespace zq::test
