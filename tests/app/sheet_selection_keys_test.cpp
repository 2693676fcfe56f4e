// Shift with a key that moves the current cell selects from the anchor, in every sheet: after a
// press on a cell, Ctrl+Shift+End selects the block to the sheet's far corner (where the
// current cell goes), Ctrl+Shift+Home the block to the first cell, and Shift with Page Down,
// Page Up, End and Home the block to where each moves the current cell, as Shift with the
// arrows does. On the data worksheet, the co-located covariate values (a secondary-data sheet)
// and the frequency values (a read-only listing) of the sample project, the keys given through
// the main window as the window system delivers them.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>

#include "frequency/frmFreqWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "sheet_windows_qt.h"

namespace zq::test {
namespace {

struct SelectionKey {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
};

const SelectionKey kKeys[] = {
    {"CtrlShiftEnd", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
    {"CtrlShiftHome", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier},
    {"ShiftPageDown", Qt::Key_PageDown, Qt::ShiftModifier},
    {"ShiftPageUp", Qt::Key_PageUp, Qt::ShiftModifier},
    {"ShiftEnd", Qt::Key_End, Qt::ShiftModifier},
    {"ShiftHome", Qt::Key_Home, Qt::ShiftModifier},
};

class SheetSelectionKeys;

struct SheetToSelectIn {
  const char* name;
  // Opens the sheet's window as a user does; the sheet.
  std::function<Worksheet*(SheetSelectionKeys&)> open;
};

struct SelectionCase {
  SheetToSelectIn sheet;
  SelectionKey key;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.sheet.name << "_" << c.key.name; }

class SheetSelectionKeys : public SampleProjectTest, public ::testing::WithParamInterface<SelectionCase> {
 public:
  using AppTest::top;
  QWidget* ByCommand(const char* id) { return ShownByCommand(id); }
};

Worksheet* DataWorksheet(SheetSelectionKeys& t) {
  auto* w = qobject_cast<frmDataWS*>(t.ByCommand("ID_Worksheet"));
  return w ? w->ssData : nullptr;
}

// Interpolate > Simulation with co-located cokriging; its Define.
Worksheet* CovariateValues(SheetSelectionKeys& t) {
  t.top->resize(1366, 740);
  InFront(t.top.get());
  auto* k = qobject_cast<frmKrig*>(t.ByCommand("ID_Krig"));
  if (!k) return nullptr;
  ClickMark(k->optSimKrigingType[3]);
  ClickThroughWindow(k->cmdSimKrigingSecondaryData);
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecCovariate);
  return w && w->isShown() ? w->ss : nullptr;
}

// The frequency distribution of Z, then List Graph Values from the Data menu.
Worksheet* FrequencyValues(SheetSelectionKeys& t) {
  t.ByCommand("ID_FrequencyZ");
  FromMenu(*t.top, "ID_mnuData", {t.top->tool("ID_ListGraphValues")});
  frmFreqWS* w = frmFreqWS::Existing(AnalysisVariable::Z);
  return w && w->isShown() ? w->ss : nullptr;
}

const SheetToSelectIn kSheets[] = {
    {"DataWorksheet", DataWorksheet},
    {"CovariateValues", CovariateValues},
    {"FrequencyValues", FrequencyValues},
};

TEST_P(SheetSelectionKeys, SelectFromTheAnchor) {
  Worksheet* ss = GetParam().sheet.open(*this);
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  constexpr int kRow = 4, kCol = 2;
  // A press on the cell; a listing marks the column pressed, which a second press takes away.
  PressCell(ss, kRow, kCol);
  for (int i = 0; i < 2 && ss->IsBlockSelected(); ++i) PressCell(ss, kRow, kCol);
  ASSERT_EQ(QApplication::focusWidget(), ss) << "the press left the keyboard elsewhere";
  ASSERT_FALSE(ss->IsBlockSelected());
  ASSERT_EQ(ss->ActiveRow(), kRow);
  ASSERT_EQ(ss->ActiveCol(), kCol);

  const SelectionKey& k = GetParam().key;
  QTest::keyClick(top->windowHandle(), static_cast<Qt::Key>(k.key), k.modifiers);
  LetEventsRun();

  const int row = ss->ActiveRow(), col = ss->ActiveCol();
  ASSERT_TRUE(row != kRow || col != kCol) << "the key did not move the current cell";
  if (k.key == Qt::Key_End && k.modifiers.testFlag(Qt::ControlModifier)) {
    EXPECT_EQ(row, ss->sheet().RowCount());
    EXPECT_EQ(col, ss->sheet().ColumnCount());
  }
  if (k.key == Qt::Key_Home && k.modifiers.testFlag(Qt::ControlModifier)) {
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
  }
  EXPECT_TRUE(ss->IsBlockSelected()) << "no block is selected";
  const SheetRange b = ss->SelectedBlock();
  EXPECT_EQ(b.row1, std::min(row, kRow));
  EXPECT_EQ(b.row2, std::max(row, kRow));
  EXPECT_EQ(b.col1, std::min(col, kCol));
  EXPECT_EQ(b.col2, std::max(col, kCol));
}

std::vector<SelectionCase> Cases() {
  std::vector<SelectionCase> cases;
  for (const SheetToSelectIn& s : kSheets)
    for (const SelectionKey& k : kKeys) cases.push_back({s, k});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetSelectionKeys, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                           return std::string(info.param.sheet.name) + "_" + info.param.key.name;
                         });

}  // namespace
}  // namespace zq::test
