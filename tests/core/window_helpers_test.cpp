// Window helpers on the offscreen platform: placement, the loaded test, unloading,
// the window-style test, captions and the busy enabling of every window.
#include "platform/window_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "core/analysis_state.h"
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

TEST_F(WindowHelpers, CaptionsAndBusyEnabling) {
  auto& s = State();
  s.wsZName = "Lead";
  auto* child = new QWidget;
  QMdiSubWindow* sub = AddChild(child, {200, 100});
  SetAnalysisWindowCaption(child, "Data Summary", "Z");
  EXPECT_EQ(child->windowTitle(), "Data Summary (Lead)");
  EXPECT_EQ(sub->windowTitle(), "Data Summary (Lead)");

  QWidget tool(nullptr, Qt::Tool);
  tool.show();
  SetAllWindowsEnabled(false);
  EXPECT_FALSE(main->isEnabled());
  EXPECT_FALSE(tool.isEnabled());
  EXPECT_FALSE(child->isEnabled());
  QWidget later;  // loaded while busy: not disabled
  later.show();
  EXPECT_TRUE(later.isEnabled());
  SetAllWindowsEnabled(true);
  EXPECT_TRUE(main->isEnabled());
  EXPECT_TRUE(tool.isEnabled());
  EXPECT_TRUE(child->isEnabled());
}

}  // namespace
}  // namespace zq
