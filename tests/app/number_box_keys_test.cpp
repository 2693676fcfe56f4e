// The editing keys in the boxes that take only the characters of a number, typed as key
// events to the focused control as the program runs: Del, Backspace, Home, End and the arrows
// edit as in any box (Del arrives with character 127), while letters stay out. One box of each
// filter: a whole-number box (the posting window's Number), a decimal-number box (Active Lag
// Distance) and a cell of the lag class interval sheet.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "platform/Worksheet.h"
#include "posting/frmPosting.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct BoxCase {
  const char* name;
  // Opens the box's window as a user does and puts the keyboard in the box.
  std::function<void(frmTop&)> focus;
};

struct KeyStep {
  Qt::Key key;
  char typed;        // a typed character (key 0), else 0
  const char* text;  // the box's text afterwards
  int cursor;        // the cursor's place afterwards
};

// The text a desktop platform gives an editing key's event: Del comes as character 127 and
// Backspace as 8; the others have none.
QString PlatformText(Qt::Key key) {
  if (key == Qt::Key_Delete) return QString(QChar(127));
  if (key == Qt::Key_Backspace) return QString(QChar(8));
  return {};
}

QLineEdit* FocusedLine() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

TEST_F(AppTest, EditingKeysWorkInEveryNumberBox) {
  top->show();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  const std::vector<BoxCase> boxes = {
      {"whole number: posting window's Number",
       [](frmTop& t) {
         t.ExecuteToolCommand("ID_QuantilesZ");
         Pump();
         frmPosting* w = frmPosting::Existing(PostingChart::Posting2dZ);
         ASSERT_NE(w, nullptr);
         t.ShowChild(w);
         ClickOn(w->txtNumberOfBreaks);
       }},
      {"decimal number: Active Lag Distance",
       [](frmTop& t) {
         t.ExecuteToolCommand("ID_VariogramZ");
         Pump();
         frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
         ASSERT_NE(a, nullptr);
         t.ShowChild(a);
         ClickOn(a->txtActiveLag);
       }},
      {"lag class interval sheet cell",
       [](frmTop& t) {
         frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
         ASSERT_NE(a, nullptr);
         t.ShowChild(a);
         a->optNonuniform->click();
         a->cmdDefineLagClassIntervals->click();
         Pump();
         frmSemIntervalsWS* w = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         ASSERT_NE(w, nullptr);
         ClickCell(w->ss, 1, 1);
       }},
  };
  // After "12" is typed into the box (the posting window's Number takes two digits).
  const std::vector<KeyStep> steps = {
      {Qt::Key_Home, 0, "12", 0},      {Qt::Key_Right, 0, "12", 1},     {Qt::Key_Delete, 0, "1", 1},
      {Qt::Key_Left, 0, "1", 0},       {Qt::Key_End, 0, "1", 1},        {Qt::Key_Backspace, 0, "", 0},
      {Qt::Key_unknown, '4', "4", 1},  {Qt::Key_Home, 0, "4", 0},       {Qt::Key_unknown, 'x', "4", 0},
      {Qt::Key_unknown, '7', "74", 1}, {Qt::Key_Delete, 0, "7", 1},
  };
  for (const BoxCase& box : boxes) {
    SCOPED_TRACE(box.name);
    top->activateWindow();
    ASSERT_NO_FATAL_FAILURE(box.focus(*top));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    TypeKeys("12");  // the first key opens a sheet cell's editor
    QLineEdit* line = FocusedLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->text().toStdString(), "12");
    for (const KeyStep& step : steps) {
      SCOPED_TRACE(step.typed ? QString(QChar(step.typed)).toStdString() : QKeySequence(step.key).toString().toStdString());
      if (step.typed) QTest::keyClicks(line, QString(QChar(step.typed)));
      else QTest::sendKeyEvent(QTest::Click, line, step.key, PlatformText(step.key), Qt::NoModifier);
      if (line->text().toStdString() != step.text || line->cursorPosition() != step.cursor) {
        ADD_FAILURE() << "the box holds \"" << line->text().toStdString() << "\" with the cursor at "
                      << line->cursorPosition() << ", not \"" << step.text << "\" at " << step.cursor;
        break;  // the steps after it start from elsewhere
      }
    }
    QTest::keyClick(line, Qt::Key_Escape);  // the entry given up
    Pump();
  }
}

}  // namespace
}  // namespace zq::test
