// A list that is only chosen from, on real keys and wheel turns: typed characters, also those
// held with Alt, Ctrl or Meta that no access key claims, and the wheel choose nothing (the
// wheel scrolls the window under the list), while a click, the arrow keys, Alt+Down and Enter
// still do, and an access key held with Alt still reaches its button.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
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

// A tall window that scrolls, with the list near its top and a button with the access key
// Alt+U below it.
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
    button = new QPushButton("R&un", page);
    v->addWidget(button);
    v->addStretch(1);
    area.setWidget(page);
    InstallChoiceOnlyList(list);
    test::InFront(&area);
    test::TabTo(list);  // a click would open it
  }

  QScrollArea area;
  QComboBox* list = nullptr;
  QPushButton* button = nullptr;
};

// A letter key held with `mods`, with the character a desktop platform gives it (Alt+S comes
// with "s").
void KeyWith(QWidget* w, char letter, Qt::KeyboardModifiers mods) {
  QTest::sendKeyEvent(QTest::Click, w, Qt::Key(Qt::Key_A + (letter - 'a')), QString(QChar(letter)), mods);
}

TEST_F(ChoiceListTest, TypedCharactersAndTheWheelChooseNothing) {
  ASSERT_EQ(QApplication::focusWidget(), list);
  QSignalSpy chosen(list, &QComboBox::activated);
  for (const char* typed : {"s", "S", "g", "n"}) test::TypeKeys(typed);
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                     Qt::KeyboardModifiers(Qt::MetaModifier), Qt::AltModifier | Qt::ShiftModifier})
    for (char letter : {'s', 'g', 'n'}) KeyWith(QApplication::focusWidget(), letter, mods);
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
  KeyWith(QApplication::focusWidget(), 'g', Qt::AltModifier);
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
  // Alt+Down opens the closed list, where Up and Enter choose.
  ASSERT_EQ(QApplication::focusWidget(), list);
  test::PressKey(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(open->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), open);
  test::PressKey(Qt::Key_Up);
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(list->currentIndex(), 2);
}

TEST_F(ChoiceListTest, AnAccessKeyHeldWithAltStillPressesItsButton) {
  ASSERT_EQ(QApplication::focusWidget(), list);
  QSignalSpy pressed(button, &QPushButton::pressed);  // the click follows a moment later
  KeyWith(QApplication::focusWidget(), 'u', Qt::AltModifier);
  Pump();
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(list->currentIndex(), 0);
}

}  // namespace
}  // namespace zq
