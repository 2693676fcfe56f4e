// Moving the keyboard and typing as a user does: a press and release of the mouse button on a
// control (or a button held), Tab and Shift+Tab, and keys, each sent to the control that has the keyboard
// (QApplication::focusWidget()), so that a test meets what a mouse press or a Tab does in the
// program: the leave rule of the box left, a control that takes no keyboard, a window that the
// busy state holds. Each returns the widget that has the keyboard afterwards (null: none);
// a key with no window to go to fails the test. Needs Qt Test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <vector>

namespace zq::test {

// Lets the events run that a click or a key left behind (a focus change, a deferred selection,
// the keyboard sent back after a refusal).
inline void LetEventsRun() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The window that holds `w` shown, in front and active, as a window that opens is or as a click
// on its frame makes it.
inline void InFront(QWidget* w) {
  QWidget* window = w->window();
  if (!window->isVisible()) window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  LetEventsRun();
}

// The tab pages that hold `w` shown, each by a click on its tab (the outermost first).
inline void ShowTabOf(QWidget* w) {
  std::vector<QTabWidget*> tabs;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(p)) tabs.insert(tabs.begin(), t);
  for (QTabWidget* t : tabs) {
    for (int i = 0; i < t->count(); ++i) {
      if (i == t->currentIndex() || !t->widget(i)->isAncestorOf(w)) continue;
      QTest::mouseClick(t->tabBar(), Qt::LeftButton, Qt::NoModifier, t->tabBar()->tabRect(i).center());
      LetEventsRun();
    }
  }
}

// The pointer moved onto `w` at `at` (its own coordinates; its centre when not given), and the
// left button pressed and released there. The window that holds it comes in front first, as
// the window manager brings it on a click, and a tab page that holds it and is not shown is
// shown by a click on its tab.
inline QWidget* ClickOn(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (!w) {
    ADD_FAILURE() << "no control to click";
    return QApplication::focusWidget();
  }
  if (!w->window()->isVisible()) {
    ADD_FAILURE() << "the window of " << w->objectName().toStdString() << " is not shown";
    return QApplication::focusWidget();
  }
  // A pop-up (a dropped-down list) takes the mouse without becoming the active window.
  if (w->window()->windowType() != Qt::Popup && QApplication::activeWindow() != w->window()) InFront(w);
  ShowTabOf(w);
  if (!w->isVisible()) ADD_FAILURE() << "the control " << w->objectName().toStdString() << " is not on the screen";
  if (at == QPoint(-1, -1)) at = w->rect().center();
  const QPoint global = w->mapToGlobal(at);
  QTest::mouseMove(w, at);  // the pointer comes to the control first
  QWidget* const popupBefore = QApplication::activePopupWidget();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
  // A press that opened a pop-up (a list dropped down) has the release go to the pop-up, under
  // the pointer, as the window system delivers it.
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == popupBefore || popup == w->window()) popup = nullptr;
  QWidget* under = popup ? popup->childAt(popup->mapFromGlobal(global)) : nullptr;
  QWidget* release = popup ? (under ? under : popup) : w;
  QTest::mouseRelease(release, Qt::LeftButton, Qt::NoModifier, release->mapFromGlobal(global));
  LetEventsRun();
  return QApplication::focusWidget();
}

// Where `w` is in the platform window that holds it (its centre when `at` is not given), with
// the window shown in front (a pop-up, a list dropped down, takes the mouse as it is) and the
// tab pages that hold `w` shown.
inline QPoint PointInWindow(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (w->window()->windowType() != Qt::Popup && QApplication::activeWindow() != w->window()) InFront(w);
  ShowTabOf(w);
  if (at == QPoint(-1, -1)) at = w->rect().center();
  return w->mapTo(w->window(), at);
}

// Whether `w` is on the screen in a platform window, to `act` on it there; a failure that says
// so otherwise.
inline bool ShownForInput(QWidget* w, const char* act) {
  if (w && w->window()->windowHandle()) return true;
  ADD_FAILURE() << "no control on the screen to " << act;
  return false;
}

// A click as the window system delivers it: the pointer moved onto `w`, and the left button
// pressed and released there through the platform window, which finds the control under the
// pointer. With `quick`, the release is already waiting behind the press, as the window system
// queues a quick click, and the hand moves on: what the press starts and lets events run (a
// box's leave rule) meets the release, and the pointer moving away, before the press has
// reached its control.
inline QWidget* ClickThroughWindow(QWidget* w, QPoint at = QPoint(-1, -1), bool quick = false) {
  if (!ShownForInput(w, "click")) return QApplication::focusWidget();
  const QPoint p = PointInWindow(w, at);
  QWindow* window = w->window()->windowHandle();
  QTest::mouseMove(window, p);
  bool released = false;
  if (quick) {
    QTimer::singleShot(0, window, [window, p, &released] {
      QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
      // The hand moves on, over the window the press's work brought up meanwhile (a progress
      // window) when there is one.
      QWindow* front = QGuiApplication::focusWindow();
      if (!front || !front->isVisible()) front = window;
      QTest::mouseMove(front, QPoint(front->width() / 2, front->height() / 2));
      released = true;
    });
  }
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
  if (!quick) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
  for (int i = 0; i < 100 && quick && !released; ++i) QApplication::processEvents();
  LetEventsRun();
  return QApplication::focusWidget();
}

// A click of `button` (the right or the middle one as well as the left) on `w` at `at` (its own
// coordinates) through the platform window, as ClickThroughWindow.
inline QWidget* ClickThroughWindow(QWidget* w, QPoint at, Qt::MouseButton button) {
  if (!ShownForInput(w, "click")) return QApplication::focusWidget();
  const QPoint p = PointInWindow(w, at);
  QWindow* window = w->window()->windowHandle();
  QTest::mouseMove(window, p);
  QTest::mouseClick(window, button, Qt::NoModifier, p);
  LetEventsRun();
  return QApplication::focusWidget();
}

// A double click of `button` on `w` at `at` through the platform window: the second press
// follows the first within the double-click time, and the control under the pointer gets it as
// a double click (after the first press and release as a click).
inline QWidget* DoubleClickThroughWindow(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  if (!ShownForInput(w, "double-click")) return QApplication::focusWidget();
  const QPoint p = PointInWindow(w, at);
  QWindow* window = w->window()->windowHandle();
  QTest::mouseMove(window, p);
  QTest::mouseDClick(window, button, Qt::NoModifier, p);
  LetEventsRun();
  return QApplication::focusWidget();
}

// The entry `index` (from 0) of a list that drops down chosen with the mouse: a click on the
// list through its window, then one on the entry in the list dropped down, through the pop-up's
// own window.
// The list drops down as the window system gets round to showing its pop-up, which a loaded
// machine may take its time over: it is waited for (and the entry laid out in it), as a user
// waits to see the list before choosing. The choice is over when the list has gone.
inline void ChooseInList(QComboBox* list, int index) {
  ClickThroughWindow(list);
  QAbstractItemView* open = list->view();
  const QModelIndex entry = list->model()->index(index, list->modelColumn());
  auto shown = [open, &entry] {
    return open->isVisible() && open->window()->windowHandle() && open->window()->windowHandle()->isExposed() &&
           open->visualRect(entry).isValid();
  };
  if (!QTest::qWaitFor(shown, 20000)) {
    ADD_FAILURE() << "the list " << list->objectName().toStdString() << " did not drop down";
    return;
  }
  open->scrollTo(entry);
  LetEventsRun();
  ClickThroughWindow(open->viewport(), open->visualRect(entry).center());
  if (!QTest::qWaitFor([open] { return !open->isVisible(); }, 20000))
    ADD_FAILURE() << "the list " << list->objectName().toStdString() << " did not close on a choice";
}

// The pointer moved onto `w` at `at` (its own coordinates) through the platform window, with no
// button held: the control under the pointer gets the move, and the enter and leave events the
// window system's move brings.
inline void MoveThroughWindow(QWidget* w, QPoint at) {
  if (!ShownForInput(w, "move over")) return;
  QTest::mouseMove(w->window()->windowHandle(), PointInWindow(w, at));
  LetEventsRun();
}

// The left button pressed on `w` at `from` (its own coordinates) through the platform window,
// the pointer moved to `to` in `steps` even moves with the button held, and let go there.
inline void DragThroughWindow(QWidget* w, QPoint from, QPoint to, int steps = 2) {
  if (!ShownForInput(w, "drag on")) return;
  const QPoint origin = PointInWindow(w, QPoint(0, 0));
  QWindow* window = w->window()->windowHandle();
  QTest::mouseMove(window, origin + from);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, origin + from);
  for (int i = 1; i <= steps; ++i) QTest::mouseMove(window, origin + from + (to - from) * i / steps);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, origin + to);
  LetEventsRun();
}

// The close box of a window of its own clicked: the window system asks the window to close.
inline void ClickCloseBox(QWidget* w) {
  QWindow* window = w ? w->window()->windowHandle() : nullptr;
  if (!window) {
    ADD_FAILURE() << "no window on the screen to close";
    return;
  }
  QCloseEvent request;
  QSpontaneKeyEvent::setSpontaneous(&request);
  QApplication::instance()->notify(window, &request);
  LetEventsRun();
}

// A click on an option's or a check box's mark, through the window: the control may be wider
// than its caption.
inline QWidget* ClickMark(QAbstractButton* b) { return ClickThroughWindow(b, QPoint(6, b->height() / 2)); }

// The left button pressed on a button that repeats while held (a spin arrow) through its
// platform window, and held there while the button's own repeat timer runs, until `enough()`
// (or ten seconds), then let go there.
inline void HoldOn(QAbstractButton* b, const std::function<bool()>& enough) {
  if (!b || !b->window()->isVisible()) {
    ADD_FAILURE() << "no button to hold on the screen";
    return;
  }
  const QPoint p = PointInWindow(b);
  QWindow* window = b->window()->windowHandle();
  QTest::mouseMove(window, p);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
  QElapsedTimer held;
  held.start();
  while (!enough() && held.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
  LetEventsRun();
}

// A click on the title bar of a window inside the main window (the middle of its caption).
inline QWidget* ClickOnTitleBar(QMdiSubWindow* frame) {
  const int bar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
  return ClickOn(frame, QPoint(frame->width() / 2, bar / 2));
}

// A click on a button of the title bar (`button`: SC_TitleBarCloseButton, SC_TitleBarMinButton,
// SC_TitleBarNormalButton, ...) of a window inside the main window, shown at its size or
// minimised to its bar, through the main window as the window system delivers it.
inline QWidget* ClickTitleBarButton(QMdiSubWindow* frame, QStyle::SubControl button) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = int(frame->windowState());
  option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
  return ClickThroughWindow(frame, frame->style()->subControlRect(QStyle::CC_TitleBar, &option, button, frame).center());
}

// A click on the close box in the title bar of a window inside the main window, through the
// main window as the window system delivers it.
inline QWidget* ClickCloseBox(QMdiSubWindow* frame) { return ClickTitleBarButton(frame, QStyle::SC_TitleBarCloseButton); }

// A click in a cell of a worksheet (`row` and `col` counted from 1), at the cell's centre in
// the sheet's viewport, after the sheet has scrolled the cell into view.
inline QWidget* ClickCell(QAbstractItemView* sheet, int row, int col) {
  const QModelIndex cell = sheet->model()->index(row - 1, col - 1);
  sheet->scrollTo(cell);
  return ClickOn(sheet->viewport(), sheet->visualRect(cell).center());
}

// Where a key goes: an open pop-up (a menu or a list dropped down), else the control that has
// the keyboard, else the active window itself (as the window system delivers it when no control
// has it); null when no window is active.
inline QWidget* KeyReceiver() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* f = QApplication::focusWidget()) return f;
  return QApplication::activeWindow();
}

// A key pressed and released where the keyboard is; `text` is the character the platform
// gives the key (Del comes with character 127, Backspace with 8), Qt Test's when not given.
inline QWidget* PressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QWidget* f = KeyReceiver();
  if (!f) {
    ADD_FAILURE() << "no window has the keyboard for the key " << QKeySequence(key | mods).toString().toStdString();
    return nullptr;
  }
  const auto k = static_cast<Qt::Key>(key);
  const QPointer<QWidget> pressed = f;
  if (text.isNull()) QTest::keyPress(f, k, mods);
  else QTest::sendKeyEvent(QTest::Press, f, k, text, mods);
  // The window system tells the release to the window that has the keyboard by then; where the
  // press closed its window and no other has it yet, the program still hears the key let go.
  QWidget* now = KeyReceiver();
  if (!now) now = pressed ? pressed.data() : QApplication::activeWindow();
  if (now) {
    if (text.isNull()) QTest::keyRelease(now, k, mods);
    else QTest::sendKeyEvent(QTest::Release, now, k, text, mods);
  }
  LetEventsRun();
  return QApplication::focusWidget();
}

// Alt and the access letter of `b`'s caption where the keyboard is; Qt shows the button down
// for a moment before it acts, and this waits until it has.
inline void PressByItsKey(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  const int amp = b->text().indexOf('&');
  ASSERT_GE(amp, 0) << b->text().toStdString();
  PressKey(b->text().at(amp + 1).toUpper().unicode(), Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([b = QPointer<QAbstractButton>(b)] { return !b || !b->isDown(); }, 5000));
  LetEventsRun();
}

// Tab, or Shift+Tab with `back`, where the keyboard is.
inline QWidget* PressTab(bool back = false) {
  return back ? PressKey(Qt::Key_Backtab, Qt::ShiftModifier) : PressKey(Qt::Key_Tab);
}

// Tab pressed until `w` has the keyboard (after a click on the tab that holds it), as a user
// reaches a control that a click would work (a list that a click opens); at most 100 times.
inline QWidget* TabTo(QWidget* w) {
  ShowTabOf(w);
  for (int i = 0; i < 100 && QApplication::focusWidget() != w; ++i)
    if (!PressTab()) break;
  return QApplication::focusWidget();
}

// Characters typed one by one where the keyboard is (a control may hand it on after a key: a
// sheet's cell editor opens on the first one).
inline QWidget* TypeKeys(const QString& text) {
  for (QChar c : text) {
    QWidget* f = KeyReceiver();
    if (!f) {
      ADD_FAILURE() << "no window has the keyboard for \"" << QString(c).toStdString() << "\"";
      return nullptr;
    }
    QTest::keyClicks(f, QString(c));
  }
  LetEventsRun();
  return QApplication::focusWidget();
}

// Ctrl+A where the keyboard is: a box's whole text selected.
inline QWidget* SelectAllText() { return PressKey(Qt::Key_A, Qt::ControlModifier); }

// A new text in a box as a user enters it: a click into the box, its text selected and deleted,
// `text` typed, and with `leave` Tab to the next control (which runs the box's leave rule).
// Fails the test, typing nothing, when the click did not give the box the keyboard.
inline void Type(QLineEdit* box, const QString& text, bool leave = true) {
  if (ClickOn(box) != box) {
    ADD_FAILURE() << "a click into " << box->objectName().toStdString() << " did not give it the keyboard";
    return;
  }
  SelectAllText();
  PressKey(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
  TypeKeys(text);
  if (leave) PressTab();
}

}  // namespace zq::test
