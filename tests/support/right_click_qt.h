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
  QElapsedTimer waited;
  waited.start();
  // Looks for the menu from the event loop, the one the menu's own loop runs too.
  auto* look = new QTimer;
  look->setInterval(5);
  QObject::connect(look, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->actions().contains(item) && item->isVisible() && item->isEnabled()) {
      look->stop();
      const QPoint at = menu->actionGeometry(item).center();
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
      chosen = true;
    } else if (menu || waited.elapsed() > 2000) {
      look->stop();
      if (menu) menu->close();
    }
  });
  look->start();
  const QPoint at = w->mapTo(top, p);
  QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, at);
  while (look->isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  delete look;
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return chosen;
}

}  // namespace zq::test
