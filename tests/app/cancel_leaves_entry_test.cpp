// A refused entry never keeps the user in a sheet's window: with a number beyond the worksheet's
// limit typed into a cell and not entered, Cancel (a click, its access key) and the close box
// give the entry up without a word and do what they do: the window closes and the sheet is as
// the last OK left it (a cell entered since is put back too). OK still meets the refusal, once,
// and the cell is typed into again. The grid-point, polygon, lag class and drift sheets, pressed
// through the main window as the window system delivers it: a message that comes up over a
// press is answered while the button is held, and the button is let go while it stands.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <tuple>

#include "number_sheets_qt.h"
#include "support/modal_messages_qt.h"

namespace zq::test {
namespace {

enum class Way { CancelClicked, CancelByItsKey, CloseBox, OK };

const char* NameOf(Way w) {
  switch (w) {
    case Way::CancelClicked: return "CancelClicked";
    case Way::CancelByItsKey: return "CancelByItsKey";
    case Way::CloseBox: return "CloseBox";
    default: return "OK";
  }
}

ChildWindow* WindowOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* child = qobject_cast<ChildWindow*>(w)) return child;
  return nullptr;
}

using Case = std::tuple<SheetRow, Way>;

class RefusedEntryLeft : public NumberSheetsTest, public ::testing::WithParamInterface<Case> {
 public:
  // A press on `control` through its window; a message that comes up meanwhile is answered,
  // the button let go while it stands.
  void Press(QWidget* control, ModalMessages& messages) { ClickLettingGoUnderAMessage(control, messages); }
};

TEST_P(RefusedEntryLeft, CancelAndTheCloseBoxLeaveWithoutAWordAndOKRefusesOnce) {
  const auto& [r, way] = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr);
  ChildWindow* w = WindowOf(ss);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  auto* cancel = w->findChild<QPushButton*>("cmdCancel");
  auto* ok = w->findChild<QPushButton*>("cmdExit");
  ASSERT_TRUE(cancel && ok);
  // As the last OK (the opening) left it.
  const Sheet opened = ss->sheet();
  const QPointer<QWidget> window = w, sheet = ss;

  // A cell entered since, then the refused number typed into the next one and not entered.
  const int entered = r.row + 1;
  ASSERT_EQ(ClickCell(ss, entered, r.col), ss);
  TypeKeys("7");
  PressKey(Qt::Key_Return);
  ASSERT_DOUBLE_EQ(ss->sheet().Value(entered, r.col), 7);
  ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
  TypeKeys("1e17");
  ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget()));

  ModalMessages messages(services.messages, top.get());
  messages.modal = true;
  messages.giveBackAtMost = 1;
  switch (way) {
    case Way::CancelClicked: Press(cancel, messages); break;
    case Way::CancelByItsKey: PressByItsKey(cancel); break;
    case Way::CloseBox: ClickCloseBox(w->subWindow()); break;
    case Way::OK: Press(ok, messages); break;
  }
  LetEventsRun();
  InFront(top.get());

  if (way == Way::OK) {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("Sorry, \"1e17\" cannot be entered here;", 0), 0u) << messages.shown[0].text;
    EXPECT_TRUE(w->isShown()) << "the refusal stops OK";
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "the cell is not being typed into";
    EXPECT_EQ(ss->ActiveRow(), r.row);
    EXPECT_EQ(editor->text(), "1e17");
    // Corrected, the cell takes it.
    TypeKeys("5");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 5);
    return;
  }
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
  ASSERT_TRUE(window && sheet) << "the window was unloaded";
  EXPECT_FALSE(w->isShown()) << "the window stays";
  EXPECT_FALSE(ss->IsCellEditor(QApplication::focusWidget()));
  EXPECT_EQ(ss->sheet().GetCell(entered, r.col), opened.GetCell(entered, r.col)) << "the cell entered since stays";
  EXPECT_EQ(ss->sheet().GetCell(r.row, r.col), opened.GetCell(r.row, r.col)) << "the refused cell changed";
}

INSTANTIATE_TEST_SUITE_P(Sheets, RefusedEntryLeft,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<SheetRow> rows;
                                              for (const SheetRow& r : SheetsOfNumbersOnly()) {
                                                const std::string name = r.name;
                                                if (name == "SpecifiedGridPoints" || name == "DriftValues" ||
                                                    name == "IntervalsOfZ")
                                                  rows.push_back(r);
                                              }
                                              rows.push_back(PolygonCoordinates());
                                              return rows;
                                            }()),
                                            ::testing::Values(Way::CancelClicked, Way::CancelByItsKey, Way::CloseBox,
                                                              Way::OK)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace zq::test
