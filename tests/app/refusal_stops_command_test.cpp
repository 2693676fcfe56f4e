// A refused entry stops a command as it stops a press on a button: the lag class interval
// sheet of Z (nonuniform intervals, Define..), 1e17 typed into row 3 and not entered, then a
// tool of the main window's band (Summary statistics of Z), the same command from its menu, and
// an entry of the Window menu (the data worksheet). The refusal is told once, the command does
// nothing (no Data Summary opens, no other window comes forward) and the cell is being typed
// into again, its window in front. Once the entry is corrected the command goes through.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <string>
#include <vector>

#include "number_sheets_qt.h"
#include "statistics/frmMain.h"
#include "support/modal_messages_qt.h"

namespace zq::test {
namespace {

struct Command {
  const char* name;
  std::function<void(frmTop&)> give;
  // The window the command brings forward.
  std::function<QWidget*()> brought;
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class RefusalStopsCommand : public NumberSheetsTest, public ::testing::WithParamInterface<Command> {};

TEST_P(RefusalStopsCommand, TheCommandStopsAtTheRefusal) {
  const Command& c = GetParam();
  Worksheet* ss = Intervals("ID_VariogramZ", AnalysisVariable::Z);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr);
  auto* area = top->findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  QMdiSubWindow* sheetFrame = area->activeSubWindow();
  ASSERT_TRUE(sheetFrame && sheetFrame->isAncestorOf(ss));
  ASSERT_EQ(ClickCell(ss, 3, 1), ss);
  TypeKeys("1e17");
  ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget()));

  std::vector<QMdiSubWindow*> activated;
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [&](QMdiSubWindow* w) {
    if (w && w != sheetFrame) activated.push_back(w);
  });
  {
    ModalMessages messages(services.messages, top.get());
    messages.modal = true;
    c.give(*top);
    LetEventsRun();
    InFront(top.get());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("Sorry, \"1e17\" cannot be entered here;", 0), 0u)
        << messages.shown[0].text;
  }
  QWidget* brought = c.brought();
  EXPECT_TRUE(!brought || !brought->isVisible()) << "the command went on";
  EXPECT_TRUE(activated.empty()) << activated.size() << " other windows came forward";
  EXPECT_EQ(area->activeSubWindow(), sheetFrame);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "the cell is not being typed into";
  EXPECT_EQ(editor->text(), "1e17");

  // Corrected, the command goes through.
  TypeKeys("17");
  const size_t told = services.messages.shown.size();
  c.give(*top);
  LetEventsRun();
  EXPECT_EQ(services.messages.shown.size(), told);
  EXPECT_DOUBLE_EQ(ss->sheet().Value(3, 1), 17);
  brought = c.brought();
  EXPECT_TRUE(brought && brought->isVisible()) << "the command did not go on";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusalStopsCommand,
    ::testing::Values(
        Command{"SummaryStatisticsTool", [](frmTop& top) { PressTool(top, "ID_SummaryStatisticsZ"); },
                [] { return static_cast<QWidget*>(frmMain::Existing(AnalysisVariable::Z)); }},
        Command{"SummaryStatisticsFromItsMenu",
                [](frmTop& top) {
                  FromMenu(top, "ID_mnuData",
                           {top.menu("ID_mnuDataSummary")->menuAction(), top.tool("ID_SummaryStatisticsZ")});
                },
                [] { return static_cast<QWidget*>(frmMain::Existing(AnalysisVariable::Z)); }},
        Command{"DataWorksheetFromTheWindowMenu",
                [](frmTop& top) { FromMenu(top, "ID_mnuWindow", {top.tool("ID_WindowDataWorksheet")}); },
                []() -> QWidget* {
                  // Brought forward: the active window.
                  frmDataWS* ws = frmDataWS::Existing();
                  auto* area = frmTop::Instance()->findChild<QMdiArea*>();
                  return ws && area->activeSubWindow() == ws->subWindow() ? ws : nullptr;
                }}),
    [](const ::testing::TestParamInfo<Command>& info) { return info.param.name; });

}  // namespace
}  // namespace zq::test
