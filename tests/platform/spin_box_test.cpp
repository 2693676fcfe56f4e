// Spin arrows on real mouse presses, in a child window of a workspace as the program's windows
// are: a press on an arrow moves no keyboard, so a box that has it is not left (its entry
// judged) before the arrow's step reads it, and a press on the arrow of another box leaves the
// keyboard where it is, after judging what was typed into the box that has it. Tab passes the arrows by, and an arrow looks the same whether or not
// its box has the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>

#include "platform/busy_input_qt.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "support/queued_input_qt.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The pointer moved onto the control, then a press and release there.
void Click(QWidget* w) {
  QTest::mouseMove(w, w->rect().center());
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  Pump();
}

// Two count boxes with arrows, one laid out by BoxWithSpin and one by the window itself, and
// two buttons, in a child window of a workspace. Both boxes are made before the arrows, and
// the window puts the first button right after the first box in its tab order (between the
// box and its arrows). Each arrow steps the number its box shows; each box's leave rule
// records the text it judged.
class SpinBoxTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    area.resize(400, 300);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    for (int k = 0; k < 2; ++k) box[k] = new QLineEdit("4", page);
    for (int k = 0; k < 2; ++k) {
      up[k] = SpinArrow(Qt::UpArrow, page);
      down[k] = SpinArrow(Qt::DownArrow, page);
      if (k == 0) {
        v->addWidget(BoxWithSpin(box[k], up[k], down[k], page));
      } else {
        auto* row = new QHBoxLayout;
        row->addWidget(box[k]);
        row->addWidget(up[k]);
        row->addWidget(down[k]);
        v->addLayout(row);
        BindSpinArrows(box[k], up[k], down[k], StepFrom::TypedText);
      }
      InstallTextEntry(box[k], {[this, k](const QString& text) {
                                  judged[k].push_back(text.toStdString());
                                  if (text == "-") return EntryVerdict::Refuse("Not a number.");
                                  return text == "0" ? EntryVerdict::Refuse() : EntryVerdict::Accept();
                                },
                                {}, {}, EntryKeys::Whole});
      for (int step : {1, -1})
        QObject::connect(step > 0 ? up[k] : down[k], &QToolButton::clicked, page, [this, k, step] {
          box[k]->setText(QString::number(box[k]->text().toInt() + step));
        });
    }
    button = new QPushButton("OK", page);
    v->addWidget(button);
    last = new QPushButton("Cancel", page);
    v->addWidget(last);
    QWidget::setTabOrder(box[0], button);
    child = area.addSubWindow(page);
    area.show();
    child->show();
    area.activateWindow();
    QApplication::setActiveWindow(&area);
    Pump();
  }

  // Puts the keyboard in `b` with the mouse and types `text` over its own.
  void TypeInto(QLineEdit* b, const QString& text) {
    Click(b);
    ASSERT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(b, text);
    Pump();
  }

  std::map<int, std::vector<std::string>> judged;  // outlives the window, whose boxes are left as it goes
  std::unique_ptr<QStyle> framing;                 // a style an arrow may be drawn in, outliving it
  QMdiArea area;
  QMdiSubWindow* child = nullptr;
  QLineEdit* box[2] = {};
  QToolButton* up[2] = {};
  QToolButton* down[2] = {};
  QPushButton* button = nullptr;
  QPushButton* last = nullptr;
};

TEST_F(SpinBoxTest, AnArrowStepsFromTheTypedTextAndTheKeyboardStays) {
  for (int k : {0, 1}) {
    SCOPED_TRACE(k == 0 ? "laid out with the box" : "laid out by the window");
    TypeInto(box[k], "7");
    Click(up[k]);
    EXPECT_EQ(box[k]->text(), "8");
    EXPECT_EQ(QApplication::focusWidget(), box[k]);
    Click(down[k]);
    Click(down[k]);
    EXPECT_EQ(box[k]->text(), "6");
    EXPECT_EQ(QApplication::focusWidget(), box[k]);
    EXPECT_TRUE(judged[k].empty()) << "the box was left: " << judged[k].front();
  }
}

// The step of another box's arrow may fill the window again from what is stored: the entry
// typed into the box that has the keyboard is judged first, as leaving it would judge it, and
// the keyboard stays there. A refused entry gets its message and no step follows.
TEST_F(SpinBoxTest, TheArrowOfAnotherBoxJudgesTheTypedEntryFirstAndLeavesTheKeyboard) {
  TypeInto(box[0], "5");
  Click(up[1]);
  EXPECT_EQ(QApplication::focusWidget(), box[0]);
  EXPECT_EQ(judged[0], std::vector<std::string>{"5"});
  EXPECT_EQ(box[1]->text(), "5");
  EXPECT_TRUE(judged[1].empty()) << "the arrow's box was not left";
  // Judged once: leaving the box with the text judged changes nothing more.
  Click(button);
  ASSERT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(judged[0], std::vector<std::string>{"5"});

  TypeInto(box[0], "-");
  Click(down[1]);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(judged[0].back(), "-");
  EXPECT_EQ(box[0]->text(), "5") << "the refused entry gives way to the stored value";
  EXPECT_EQ(box[1]->text(), "5") << "no step after a refusal";
  EXPECT_EQ(QApplication::focusWidget(), box[0]);

  // With the keyboard on a button, a press on an arrow leaves it there.
  Click(button);
  ASSERT_EQ(QApplication::focusWidget(), button);
  Click(down[0]);
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(box[0]->text(), "4");
}

// An arrow whose step works from the stored value takes what was typed into its own box first,
// as leaving the box would: the box's rule stores it, and the step goes on from it. A refusal
// the user is told of stops the step; after a silent one the box shows the stored value again
// and the step goes on from that. The keyboard stays in the box. A silent refusal in another
// box lets that box's arrow step too.
TEST_F(SpinBoxTest, AnArrowThatStepsFromTheStoredValueTakesItsOwnBoxsEntryFirst) {
  // Box 1 as a window's stored-value box: its rule stores a number, its arrows step what is
  // stored and show it.
  int stored = 4;
  std::vector<std::string> taken;
  InstallTextEntry(box[1], {[&](const QString& text) {
                              taken.push_back(text.toStdString());
                              if (text == "-") return EntryVerdict::Refuse("Not a number.");
                              if (text == "0") return EntryVerdict::Refuse();
                              stored = text.toInt();
                              return EntryVerdict::Accept();
                            },
                            [&] { return QString::number(stored); }, {}, EntryKeys::Whole});
  for (QToolButton* arrow : {up[1], down[1]}) {
    QObject::disconnect(arrow, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(arrow, &QToolButton::clicked, box[1], [&, arrow] {
      stored += arrow == up[1] ? 1 : -1;
      box[1]->setText(QString::number(stored));
    });
  }
  BindSpinArrows(box[1], up[1], down[1], StepFrom::StoredValue);
  TypeInto(box[1], "7");
  Click(up[1]);
  EXPECT_EQ(taken, std::vector<std::string>{"7"});
  EXPECT_EQ(stored, 8);
  EXPECT_EQ(box[1]->text(), "8");
  EXPECT_EQ(QApplication::focusWidget(), box[1]);

  TypeInto(box[1], "-");
  Click(up[1]);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(stored, 8) << "no step after a refusal the user was told of";
  EXPECT_EQ(box[1]->text(), "8");
  EXPECT_EQ(QApplication::focusWidget(), box[1]);

  TypeInto(box[1], "0");
  Click(down[1]);
  EXPECT_EQ(taken.back(), "0");
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(stored, 7) << "after a silent refusal the step goes on from the stored value";
  EXPECT_EQ(box[1]->text(), "7");

  // A silent refusal in another box: the arrow steps after it.
  TypeInto(box[0], "0");
  Click(up[1]);
  EXPECT_EQ(judged[0].back(), "0");
  EXPECT_EQ(stored, 8) << "the other box's silent refusal lets the arrow step";

  // The Up key in a box laid out with its arrows steps as its arrow does: the entry first.
  BindSpinArrows(box[0], up[0], down[0], StepFrom::StoredValue);
  TypeInto(box[0], "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(judged[0].back(), "3");
  EXPECT_EQ(box[0]->text(), "4");
}

// What a step wrote is what is stored: the box left with it is not judged again. Esc puts
// back the text the box had when it got the keyboard, and leaving the box then judges it.
TEST_F(SpinBoxTest, AStepIsStoredAndEscAfterItIsJudgedOnLeaving) {
  Click(box[0]);
  ASSERT_EQ(QApplication::focusWidget(), box[0]);
  Click(up[0]);
  Click(button);
  EXPECT_EQ(box[0]->text(), "5");
  EXPECT_TRUE(judged[0].empty()) << "judged again: " << judged[0].front();
  Click(box[0]);
  Click(up[0]);
  Click(up[0]);
  ASSERT_EQ(box[0]->text(), "7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(box[0]->text(), "5");
  Click(button);
  EXPECT_EQ(judged[0], std::vector<std::string>{"5"});
}

TEST_F(SpinBoxTest, TabAndShiftTabPassTheArrowsBy) {
  Click(box[0]);
  ASSERT_EQ(QApplication::focusWidget(), box[0]);
  const std::vector<QWidget*> order = {box[0], button, box[1], last};
  for (size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab to stop " << i;
  }
  for (size_t i = order.size() - 1; i-- > 0;) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Shift+Tab to stop " << i;
  }
}

TEST_F(SpinBoxTest, AnArrowLooksTheSameWhenItsBoxHasTheKeyboard) {
  // Drawn in a style that frames a tool button with the focus, and large enough to show it.
  framing.reset(QStyleFactory::create("Windows"));
  ASSERT_NE(framing, nullptr);
  up[0]->setStyle(framing.get());
  up[0]->setFixedSize(30, 24);
  Click(button);
  ASSERT_EQ(QApplication::focusWidget(), button);
  const QImage alone = up[0]->grab().toImage();
  Click(box[0]);
  ASSERT_EQ(QApplication::focusWidget(), box[0]);
  const QImage withBox = up[0]->grab().toImage();
  EXPECT_TRUE(alone == withBox) << "the arrow draws a focus frame";
}

// An arrow held down and let go while its step runs steps no more: neither a repeat that has
// come due before the release is taken, nor the release itself, however the step runs. The
// repeat comes round whenever events run; the release is made during the third step.
TEST_F(SpinBoxTest, AnArrowLetGoWhileItsStepRunsStepsNoMore) {
  WatchUserInput();  // as the program's busy display does from the start
  struct Case {
    const char* name;
    bool busy;        // the step holds the busy state
    bool eventsRun;   // the step lets events run: the release reaches the arrow's window meanwhile
  };
  const Case cases[] = {
      {"a step in the busy state that lets events run", true, true},
      {"a step in the busy state that lets no events run", true, false},
      {"a step that lets no events run (a long redraw)", false, false},
  };
  QWindow* window = area.windowHandle();
  const QPoint at = up[1]->mapTo(&area, up[1]->rect().center());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box[1]->setText("4");
    up[1]->setAutoRepeatDelay(0);
    up[1]->setAutoRepeatInterval(0);
    int steps = 0, running = 0, nested = 0;
    auto connection = QObject::connect(up[1], &QToolButton::clicked, &area, [&] {
      if (running++) ++nested;
      if (++steps == 3) {
        if (c.eventsRun)
          QTimer::singleShot(0, &area, [&] { QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at); });
        else
          test::QueueRelease(window, at);
      }
      if (c.busy) HoldUserInput(true);
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 20)
        if (c.eventsRun) QApplication::processEvents();
      if (c.busy) HoldUserInput(false);
      --running;
    });
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
    EXPECT_EQ(steps, 3) << "the steps of the arrow held, and none after it was let go";
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(box[1]->text(), "7");
    EXPECT_FALSE(up[1]->isDown());
  }
}

}  // namespace
}  // namespace zq
