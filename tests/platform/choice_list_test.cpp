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
    area.show();
    area.activateWindow();
    QApplication::setActiveWindow(&area);
    list->setFocus(Qt::MouseFocusReason);
    Pump();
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
  for (const char* typed : {"s", "S", "g", "n"}) QTest::keyClicks(list, typed);
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                     Qt::KeyboardModifiers(Qt::MetaModifier), Qt::AltModifier | Qt::ShiftModifier})
    for (char letter : {'s', 'g', 'n'}) KeyWith(list, letter, mods);
  test::TurnWheel(list, -1);
  Pump();
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the wheel scrolls the window instead";

  // Open, a typed character does not move to the entry it begins.
  list->showPopup();
  Pump();
  QAbstractItemView* open = list->view();
  ASSERT_TRUE(open->isVisible());
  QTest::keyClicks(open, "s");
  KeyWith(open, 'g', Qt::AltModifier);
  QTest::keyClick(open, Qt::Key_Return);
  Pump();
  EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(ChoiceListTest, ClicksAndArrowKeysStillChoose) {
  QSignalSpy chosen(list, &QComboBox::activated);
  // The arrows and Enter in the open list.
  list->showPopup();
  Pump();
  QAbstractItemView* open = list->view();
  ASSERT_TRUE(open->isVisible());
  QTest::keyClick(open, Qt::Key_Down);
  QTest::keyClick(open, Qt::Key_Down);
  QTest::keyClick(open, Qt::Key_Return);
  Pump();
  EXPECT_EQ(list->currentIndex(), 2);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);
  // A click on an entry of the open list.
  list->showPopup();
  Pump();
  const QRect entry = open->visualRect(list->model()->index(3, 0));
  QTest::mouseClick(open->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
  Pump();
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_EQ(chosen.count(), 1);
  // Alt+Down opens the closed list, where Up and Enter choose.
  ASSERT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  Pump();
  ASSERT_TRUE(open->isVisible());
  QTest::keyClick(open, Qt::Key_Up);
  QTest::keyClick(open, Qt::Key_Return);
  Pump();
  EXPECT_EQ(list->currentIndex(), 2);
}

TEST_F(ChoiceListTest, AnAccessKeyHeldWithAltStillPressesItsButton) {
  ASSERT_EQ(QApplication::focusWidget(), list);
  QSignalSpy pressed(button, &QPushButton::pressed);  // the click follows a moment later
  KeyWith(list, 'u', Qt::AltModifier);
  Pump();
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(list->currentIndex(), 0);
}

}  // namespace
}  // namespace zq
