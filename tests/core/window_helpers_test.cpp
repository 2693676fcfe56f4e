// Window helpers on the offscreen platform: placement, the loaded test, unloading,
// the window-style test, captions and what the busy state does to the user's input.
#include "platform/window_helpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "platform/busy_input_qt.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

class WindowHelpers : public test::ServicesTest {
 protected:
  void SetUp() override {
    main = new QMainWindow;
    area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->resize(900, 700);
    main->move(40, 30);
    main->show();
    SetHelperMainWindow(main);
    WatchUserInput();  // as the program's busy display does from the start
    QApplication::processEvents();
  }
  void TearDown() override {
    SetHelperMainWindow(nullptr);
    SetWindowsMenuRebuilder({});
    delete main;
    QApplication::processEvents();
  }
  QMdiSubWindow* AddChild(QWidget* w, QSize size) {
    QMdiSubWindow* sub = area->addSubWindow(w);
    sub->resize(size);
    sub->show();
    return sub;
  }
  QMainWindow* main = nullptr;
  QMdiArea* area = nullptr;
};

TEST_F(WindowHelpers, CenterFormPlacesChildrenProgressAndOtherWindows) {
  auto* child = new QWidget;
  QMdiSubWindow* sub = AddChild(child, {300, 200});
  CenterForm(child);
  const QSize client = area->viewport()->size();
  EXPECT_EQ(sub->pos(), QPoint(client.width() / 2 - 150, client.height() / 2 - 100));

  auto* tall = new QWidget;
  QMdiSubWindow* tallSub = AddChild(tall, {200, client.height() + 300});
  CenterForm(tall);
  EXPECT_EQ(tallSub->pos().y(), 0);  // never above the area
  EXPECT_EQ(tallSub->pos().x(), client.width() / 2 - 100);

  // A window not shown yet has no frame: it is placed with the frame the main window has.
  const QSize frame = main->frameGeometry().size() - main->size();
  ASSERT_FALSE(frame.isEmpty()) << "the platform frames no window";
  QWidget progress;
  progress.setObjectName("FRMPROGRESS");  // any letter case
  progress.resize(320, 120);
  CenterForm(&progress);
  const QRect m = main->frameGeometry();
  const QSize p = progress.size() + frame;
  EXPECT_EQ(progress.pos().x(), m.left() + m.width() / 2 - p.width() / 2);
  EXPECT_EQ(progress.pos().y(),
            std::max(0, m.top() + (m.height() - TwipsToPixels(main, 1600)) / 2 - p.height() / 2));

  QWidget other;
  other.resize(400, 300);
  CenterForm(&other);
  const QRect s = other.screen()->availableGeometry();
  EXPECT_EQ(other.pos(), QPoint(s.left() + s.width() / 2 - (400 + frame.width()) / 2,
                                s.top() + s.height() / 2 - (300 + frame.height()) / 2));
}

// A dialog placed before it is shown, whose layout sizes it only as it is shown, opens centred
// on the screen by the size it opens with, frame and all; one moved before it is shown stays
// where it was moved.
TEST_F(WindowHelpers, CenterFormCentresADialogByTheSizeItIsShownWith) {
  for (const bool movedBeforeShown : {false, true}) {
    SCOPED_TRACE(movedBeforeShown ? "moved before shown" : "centred");
    QDialog dialog(main);
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    box->setMinimumWidth(480);
    layout->addWidget(box);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setMinimumHeight(150);
    layout->addWidget(ok);
    CenterForm(&dialog);
    if (movedBeforeShown) dialog.move(30, 40);
    dialog.show();
    QApplication::processEvents();
    const QRect shown = dialog.frameGeometry();
    ASSERT_GT(shown.width(), 480);
    if (movedBeforeShown) {
      EXPECT_EQ(shown.topLeft(), QPoint(30, 40));
      continue;
    }
    const QPoint centre = dialog.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(shown.center().x() - centre.x()), 1) << shown.x() << "," << shown.y();
    EXPECT_LE(std::abs(shown.center().y() - centre.y()), 1) << shown.x() << "," << shown.y();
  }
}

TEST_F(WindowHelpers, UnloadingClearsThePointerAndRebuildsTheWindowMenu) {
  int rebuilt = 0;
  SetWindowsMenuRebuilder([&] { ++rebuilt; });
  auto* child = new QWidget;
  AddChild(child, {200, 100});
  QWidget* form = child;
  EXPECT_TRUE(IsFormLoaded(form));
  child->hide();  // Exit only hides: still loaded
  EXPECT_TRUE(IsFormLoaded(form));

  State().cancelFlag = true;
  const QWidget* before = form;
  UnloadFormAndRefreshMenu(form);
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_FALSE(IsFormLoaded(before));  // at once, before the deletion has happened
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(IsFormLoaded(before));
  EXPECT_TRUE(area->subWindowList().isEmpty());
  EXPECT_FALSE(IsFormLoaded(nullptr));

  QWidget* none = nullptr;
  UnloadFormAndRefreshMenu(none);  // nothing to unload: the menu is still rebuilt
  EXPECT_EQ(rebuilt, 2);
}

TEST_F(WindowHelpers, AppWindowStyle) {
  QWidget independent;
  EXPECT_FALSE(LacksAppWindowStyle(&independent));
  QDialog owned(main);
  EXPECT_TRUE(LacksAppWindowStyle(&owned));
  QWidget tool(nullptr, Qt::Tool);
  EXPECT_TRUE(LacksAppWindowStyle(&tool));
  auto* child = new QWidget;
  AddChild(child, {100, 100});
  EXPECT_TRUE(LacksAppWindowStyle(child));
}

TEST_F(WindowHelpers, Captions) {
  auto& s = State();
  s.wsZName = "Lead";
  auto* child = new QWidget;
  QMdiSubWindow* sub = AddChild(child, {200, 100});
  SetAnalysisWindowCaption(child, "Data Summary", "Z");
  EXPECT_EQ(child->windowTitle(), "Data Summary (Lead)");
  EXPECT_EQ(sub->windowTitle(), "Data Summary (Lead)");
}

// The busy state holds the input of the windows shown when it began without switching them
// off: the keyboard stays in its box, keys, clicks and commands' keys change nothing until it
// ends, a window shown meanwhile works, and a click pressed before it began completes.
TEST_F(WindowHelpers, BusyStateHoldsInputWithoutMovingTheKeyboard) {
  auto* child = new QWidget;
  auto* box = new QLineEdit("4", child);
  auto* button = new QPushButton("Go", child);
  button->move(0, 40);
  AddChild(child, {200, 120});
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  int commands = 0;
  auto* command = new QAction("Command", main);
  command->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  main->addAction(command);
  QObject::connect(command, &QAction::triggered, [&] { ++commands; });
  QApplication::setActiveWindow(main);
  // The keyboard goes into the box by a click on it, delivered as the window system does.
  const QPoint onBox = box->mapTo(main, box->rect().center());
  auto clickIntoBox = [&] {
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onBox);
    QApplication::processEvents();
  };
  clickIntoBox();
  ASSERT_EQ(QApplication::focusWidget(), box);

  // The press of a click comes before the busy state, its release while it is on.
  const QPoint onButton = button->mapTo(main, button->rect().center());
  QTest::mousePress(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
  HoldUserInput(true);
  EXPECT_TRUE(UserInputHeld());
  EXPECT_TRUE(main->isEnabled());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), button) << "the press gave the button the keyboard";
  QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 0) << "the click completes when the busy state ends";
  HoldUserInput(false);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1) << "the click pressed before the busy state";

  clickIntoBox();
  ASSERT_EQ(QApplication::focusWidget(), box);
  HoldUserInput(true);
  QTest::keyClick(main->windowHandle(), '9');
  QTest::keyClick(main->windowHandle(), Qt::Key_K, Qt::ControlModifier);
  QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
  QApplication::processEvents();
  EXPECT_EQ(box->text(), "4");
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(QApplication::focusWidget(), box);

  State().cancelFlag = false;
  QTest::keyClick(main->windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(State().cancelFlag) << "Esc stops the running operation";
  State().cancelFlag = false;

  // A window shown while busy (a progress window, a message) takes input.
  QDialog later;
  auto* cancel = new QPushButton("Cancel", &later);
  int cancels = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
  later.show();
  QApplication::processEvents();
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  later.hide();

  HoldUserInput(false);
  EXPECT_FALSE(UserInputHeld());
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1) << "a click while busy is not delivered afterwards";
  QApplication::setActiveWindow(main);
  clickIntoBox();
  ASSERT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(main->windowHandle(), Qt::Key_End);
  QTest::keyClick(main->windowHandle(), '2');
  QTest::keyClick(main->windowHandle(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "42");
  EXPECT_EQ(commands, 1);
}

// The window system's request to close a window (its close box), as the platform delivers it.
bool AskToClose(QWidget* window) {
  QCloseEvent request;
  QSpontaneKeyEvent::setSpontaneous(&request);
  QApplication::instance()->notify(window->windowHandle(), &request);
  return !window->isVisible();
}

// While the program is busy, a dialog shown before still closes by its own buttons (the
// program closes it), while the window system's close request stays refused until it ends.
TEST_F(WindowHelpers, BusyStateLetsTheProgramCloseItsDialogsButNotTheCloseBox) {
  QDialog dlg(main);
  auto* ok = new QPushButton("OK", &dlg);
  dlg.resize(200, 80);
  // OK holds the busy state around its work and the closing of its dialog.
  QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
    HoldUserInput(true);
    dlg.accept();
    HoldUserInput(false);
  });
  auto show = [&] {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    ASSERT_TRUE(dlg.isVisible());
  };
  show();
  QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->mapTo(&dlg, ok->rect().center()));
  QApplication::processEvents();
  EXPECT_FALSE(dlg.isVisible()) << "OK closed its dialog";
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  show();
  HoldUserInput(true);
  EXPECT_FALSE(AskToClose(&dlg)) << "the close box is refused while busy";
  dlg.reject();
  EXPECT_FALSE(dlg.isVisible()) << "the program closes its dialog while busy";
  HoldUserInput(false);
  QApplication::processEvents();

  show();
  EXPECT_TRUE(AskToClose(&dlg)) << "the close box closes the dialog once the busy state has ended";
}

// A button that repeats while held (a spin arrow) takes no repeat while a step runs, not even
// one that lets events run: each step begins after the last one has ended, and none follows
// once the button has been let go, also when it was let go during a step.
TEST_F(WindowHelpers, AHeldButtonStepsOnceTheLastStepHasEnded) {
  auto* child = new QWidget;
  auto* arrow = new QToolButton(child);
  arrow->setAutoRepeat(true);
  arrow->setAutoRepeatDelay(5);
  arrow->setAutoRepeatInterval(5);
  arrow->resize(20, 20);
  AddChild(child, {200, 120});
  QApplication::setActiveWindow(main);
  QApplication::processEvents();
  int running = 0, nested = 0, steps = 0;
  bool letGo = false;
  const QPoint at = arrow->mapTo(main, arrow->rect().center());
  QObject::connect(arrow, &QToolButton::clicked, main, [&] {
    if (running) {
      ++nested;
      return;
    }
    ++running;
    ++steps;
    HoldUserInput(true);
    // A step that lets events run for longer than the repeat's interval.
    QElapsedTimer t;
    t.start();
    if (steps == 4) {
      // The user lets go during this step.
      QTimer::singleShot(0, main, [&] {
        QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        letGo = true;
      });
    }
    while (t.elapsed() < 30) QApplication::processEvents();
    HoldUserInput(false);
    --running;
  });
  QTest::mouseMove(main->windowHandle(), at);
  QTest::mousePress(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  QElapsedTimer waited;
  waited.start();
  while (!letGo && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(letGo) << "the held button stepped " << steps << " time(s)";
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const int afterRelease = steps;
  waited.restart();
  while (waited.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(nested, 0) << "a step began inside another";
  EXPECT_EQ(steps, afterRelease) << "steps after the button was let go";
  EXPECT_LE(steps, 5) << "the release completes the click under way, and no more";
  EXPECT_FALSE(arrow->isDown());
}

// Work left for an idle moment waits until the busy state, and the click it held back, have
// ended; when the program is idle it runs at the next turn of the event loop.
TEST_F(WindowHelpers, WorkLeftForLaterRunsWhenNoStepRuns) {
  std::vector<std::string> order;
  RunWhenIdle(main, [&] { order.push_back("idle"); });
  EXPECT_TRUE(order.empty());
  QApplication::processEvents();
  EXPECT_EQ(order, std::vector<std::string>{"idle"});

  order.clear();
  HoldUserInput(true);
  RunWhenIdle(main, [&] { order.push_back("later"); });
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(order.empty()) << "ran inside the step";
  HoldUserInput(false);
  order.push_back("step ended");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"step ended", "later"}));

  // A context gone meanwhile runs nothing.
  auto* gone = new QObject;
  bool ran = false;
  HoldUserInput(true);
  RunWhenIdle(gone, [&] { ran = true; });
  QApplication::processEvents();
  delete gone;
  HoldUserInput(false);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_FALSE(ran);
}

// While busy the pointer shows no hint over the windows held: the status line keeps the text of
// the running operation, whether the pointer comes into the window or onto a control.
TEST_F(WindowHelpers, NoHintReplacesTheRunningStatusTextWhileBusy) {
  auto* child = new QWidget;
  auto* button = new QPushButton("Save", child);
  button->setStatusTip("Save parameter file");
  AddChild(child, {200, 120});
  QApplication::processEvents();
  const QPoint at = button->mapTo(main, button->rect().center());
  auto enterWindow = [&] {
    QEnterEvent enter(at, at, main->mapToGlobal(at));
    QApplication::instance()->notify(main->windowHandle(), &enter);
    QApplication::processEvents();
  };
  auto enterButton = [&] {
    const QPointF local(button->rect().center());
    QEnterEvent enter(local, local, button->mapToGlobal(local));
    QApplication::instance()->notify(button, &enter);
    QApplication::processEvents();
  };
  main->statusBar()->showMessage("Simulating....");
  HoldUserInput(true);
  enterWindow();
  EXPECT_EQ(main->statusBar()->currentMessage(), "Simulating....");
  EXPECT_FALSE(button->underMouse()) << "the button under the pointer is not lit up";
  enterButton();
  EXPECT_EQ(main->statusBar()->currentMessage(), "Simulating....");
  HoldUserInput(false);
  QApplication::processEvents();
  enterButton();
  EXPECT_EQ(main->statusBar()->currentMessage(), "Save parameter file") << "hints come back after the run";
}

}  // namespace
}  // namespace zq
