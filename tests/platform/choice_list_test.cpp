// A list that is only chosen from, on real keys and wheel turns: typed characters and the
// wheel choose nothing (the wheel scrolls the window under the list), while a click, the
// arrow keys and Enter still do.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/choice_list_qt.h"
#include "support/typing_qt.h"
#include "support/wheel_qt.h"

namespace zq {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A tall window that scrolls, with the list near its top.
class ChoiceListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.resize(300, 200);
    auto* page = new QWidget;
    page->setMinimumHeight(1200);
    auto* v = new QVBoxLayout(page);
    list = new QComboBox(page);
    list->addItems({"Autodetect", "Native Grid", "Surfer Grid", "GSLib Grid"});
    v->addWidget(list);
    v->addStretch(1);
    area.setWidget(page);
    InstallChoiceOnlyList(list);
    test::InFront(&area);
    test::TabTo(list);  // a click would open it
  }

  QScrollArea area;
  QComboBox* list = nullptr;
};

TEST_F(ChoiceListTest, TypedCharactersAndTheWheelChooseNothing) {
  ASSERT_EQ(QApplication::focusWidget(), list);
  QSignalSpy chosen(list, &QComboBox::activated);
  for (const char* typed : {"s", "S", "g", "n"}) test::TypeKeys(typed);
  test::TurnWheel(list, -1);
  Pump();
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the wheel scrolls the window instead";

  // Open, a typed character does not move to the entry it begins.
  test::ClickOn(list);
  QAbstractItemView* open = list->view();
  ASSERT_TRUE(open->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), open);
  test::TypeKeys("s");
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(ChoiceListTest, ClicksAndArrowKeysStillChoose) {
  QSignalSpy chosen(list, &QComboBox::activated);
  // The list opened from the keyboard (F4), the arrows and Enter in it.
  ASSERT_EQ(QApplication::focusWidget(), list);
  test::PressKey(Qt::Key_F4);
  QAbstractItemView* open = list->view();
  ASSERT_TRUE(open->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), open);
  test::PressKey(Qt::Key_Down);
  test::PressKey(Qt::Key_Down);
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(list->currentIndex(), 2);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);
  // A click on an entry of the open list (opened from the keyboard: a click that opens it and
  // is held longer than a double click would choose the entry under the pointer on release).
  test::PressKey(Qt::Key_F4);
  ASSERT_TRUE(open->isVisible());
  const QRect entry = open->visualRect(list->model()->index(3, 0));
  EXPECT_EQ(test::ClickOn(open->viewport(), entry.center()), list);
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_EQ(chosen.count(), 1);
}

}  // namespace
}  // namespace zq
