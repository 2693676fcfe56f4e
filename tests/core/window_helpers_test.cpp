// Window helpers on the offscreen platform: placement, the loaded test, unloading,
// the window-style test, captions and what the busy state does to the user's input.
#include "platform/window_helpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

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

  QWidget progress;
  progress.setObjectName("FRMPROGRESS");  // any letter case
  progress.resize(320, 120);
  CenterForm(&progress);
  const QRect m = main->frameGeometry();
  const QSize p = progress.frameGeometry().size();
  EXPECT_EQ(progress.pos().x(), m.left() + m.width() / 2 - p.width() / 2);
  EXPECT_EQ(progress.pos().y(),
            std::max(0, m.top() + (m.height() - TwipsToPixels(main, 1600)) / 2 - p.height() / 2));

  QWidget other;
  other.resize(400, 300);
  CenterForm(&other);
  const QRect s = other.screen()->availableGeometry();
  EXPECT_EQ(other.pos(), QPoint(s.left() + s.width() / 2 - other.frameGeometry().width() / 2,
                                s.top() + s.height() / 2 - other.frameGeometry().height() / 2));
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

}  // namespace
}  // namespace zq
