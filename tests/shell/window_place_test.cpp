// Windows and dialogs open where they were closed, frame included: a dialog that takes its
// place back when it is built (before its layout, or after it and then run modal through the
// dialog runner) or when it is shown, the main window on the next start, and a child window in
// the main window's area, each closed and opened again four times. The test runs offscreen
// with the others and, through under_window_manager.sh, on a virtual X display under a window
// manager, which frames a window only after it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "platform/dialog_runner_qt.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// A dialog keeping its place as the program's dialogs do.
class PlacedDialog : public QDialog {
 public:
  PlacedDialog(QWidget* parent, bool restoreWhenShown) : QDialog(parent), restoreWhenShown_(restoreWhenShown) {
    setObjectName(restoreWhenShown ? "dlgPlacedWhenShown" : "dlgPlacedWhenBuilt");
    setWindowTitle(objectName());
    if (!restoreWhenShown_) RestoreDialogPosition(*this, objectName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("A dialog that opens where it was closed.", this));
    for (const char* caption : {"&OK", "&Cancel"}) layout->addWidget(new QPushButton(caption, this));
  }
  void reject() override {
    SaveDialogPosition(*this, objectName());
    QDialog::reject();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (restoreWhenShown_ && !event->spontaneous()) RestoreDialogPosition(*this, objectName());
    QDialog::showEvent(event);
  }

 private:
  bool restoreWhenShown_;
};

// A dialog as the program's larger dialogs are built: its layout sizes it (adjustSize), then it
// takes its place back, and it is shown modal through the dialog runner, which gives it its
// fixed frame, and keeps its place when it goes.
class SizedThenPlacedDialog : public QDialog {
 public:
  explicit SizedThenPlacedDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgSizedThenPlaced");
    setWindowTitle(objectName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("A dialog that opens where it was closed.", this));
    for (const char* caption : {"&OK", "&Cancel"}) layout->addWidget(new QPushButton(caption, this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    RestoreDialogPosition(*this, objectName());
  }
  ~SizedThenPlacedDialog() override { SaveDialogPosition(*this, objectName()); }
};

class PlainChild : public ChildWindow {
 public:
  PlainChild() : ChildWindow("frmPlainChild") {
    setWindowTitle("Plain");
    resize(320, 200);
  }
};

// The window with its frame as the window system has it now (the window's own record of its
// frame can lag behind a window manager's).
QRect Framed(QWidget* w) { return w->windowHandle() ? w->windowHandle()->frameGeometry() : w->frameGeometry(); }

// Lets the window system catch up: the window is shown and, where a window manager frames
// windows, framed (its frame arrives some time after it is shown), and stands still.
void Settle(QWidget* w) {
  QElapsedTimer clock;
  clock.start();
  const bool framedByManager = QGuiApplication::platformName() == "xcb";
  QRect last;
  int still = 0;
  while (clock.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool framed = !framedByManager || Framed(w) != w->geometry();
    if (w->isVisible() && framed && Framed(w) == last) {
      if (++still >= 5) return;
    } else {
      still = 0;
    }
    last = Framed(w);
    QThread::msleep(20);
  }
  ADD_FAILURE() << "the window was not shown and framed in time";
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

class WindowPlaceTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    top = std::make_unique<frmTop>();
    top->setQuitOnExit(false);
    top->resize(900, 640);
    top->show();
    Settle(top.get());
  }
  void TearDown() override { top.reset(); }
  std::unique_ptr<frmTop> top;
};

TEST_F(WindowPlaceTest, DialogsOpenWhereTheyWereClosed) {
  for (bool whenShown : {false, true}) {
    SCOPED_TRACE(whenShown ? "place taken back when shown" : "place taken back when built");
    QRect first;
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      PlacedDialog d(top.get(), whenShown);
      d.show();
      Settle(&d);
      if (round == 0) first = Framed(&d);
      else EXPECT_EQ(Text(Framed(&d)), Text(first));
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&d, &esc);  // closed as the user closes it
      QApplication::processEvents();
      ASSERT_FALSE(d.isVisible());
    }
  }
}

// Run modal as the program runs its dialogs: the new frame the runner gives a dialog must not
// turn the saved place (the client area's) into the frame's, which landed the dialog lower by
// the frame's height at each opening.
TEST_F(WindowPlaceTest, ADialogRunModalOpensWhereItWasClosed) {
  QRect first;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    SizedThenPlacedDialog d(top.get());
    QRect shown;
    QTimer::singleShot(0, &d, [&] {
      Settle(&d);
      shown = Framed(&d);
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&d, &esc);  // closed as the user closes it
    });
    RunModalDialog(d);
    if (round == 0) first = shown;
    else EXPECT_EQ(Text(shown), Text(first));
  }
}

TEST_F(WindowPlaceTest, TheMainWindowStartsWhereItWasLeft) {
  const QRect before = Framed(top.get());
  top->SaveFormPosition(top.get(), "frmTop", "");
  top.reset();
  top = std::make_unique<frmTop>();
  top->setQuitOnExit(false);
  ASSERT_TRUE(top->RestoreFormPosition(top.get(), "frmTop", "", true));
  top->show();
  Settle(top.get());
  EXPECT_EQ(Text(Framed(top.get())), Text(before));
}

TEST_F(WindowPlaceTest, AChildWindowOpensWhereItWasClosed) {
  // A window that unloads on Exit: each round builds a new window object, which can only take
  // its place from the store (a window that merely hides would keep its frame and prove nothing).
  QRect placed;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    QPointer<PlainChild> w = new PlainChild;
    w->setExitBehaviour(ChildWindow::ExitBehaviour::Unload);
    w->ShowWindow();
    Settle(top.get());
    if (round == 0) {
      ASSERT_NE(Text(w->subWindow()->geometry()).substr(0, 6), "40,30 ");
      w->subWindow()->move(40, 30);
      placed = w->subWindow()->geometry();
    } else {
      EXPECT_EQ(Text(w->subWindow()->geometry()), Text(placed));
    }
    w->exitWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(w.isNull()) << "the window should have been unloaded";
  }
}

}  // namespace
}  // namespace zq
