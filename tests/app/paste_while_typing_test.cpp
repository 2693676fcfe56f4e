// A paste given while a cell of a sheet of numbers is being typed into, by Ctrl+V, the Edit
// menu's Paste and the Paste of the editor's right-click menu alike: one cell's text goes into
// the entry at the cursor as typing its characters would ("1a2" after a 1 gives 112), and
// several cells land as the block a paste onto that cell gives (a column of three cells is
// three cells, a row of two is two), the entry typed given up. The block is judged by the
// cells that land: a text in a column beyond the sheet's last one, never pasted, refuses
// nothing.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <string>
#include <tuple>

#include "number_sheets_qt.h"

namespace zq::test {
namespace {

enum class PasteBy { CtrlV, EditMenu, RightClickMenu };

const char* NameOf(PasteBy p) {
  switch (p) {
    case PasteBy::CtrlV: return "CtrlV";
    case PasteBy::EditMenu: return "EditMenu";
    default: return "RightClickMenu";
  }
}

using Case = std::tuple<SheetRow, PasteBy>;

class PasteWhileTyping : public NumberSheetsTest, public ::testing::WithParamInterface<Case> {
 public:
  void OnTheClipboard(const char* text) {
    services.clipboard.text = text;
    QGuiApplication::clipboard()->setText(text);
  }

  // A right click on the cell's editor through the window, then Paste in the menu it opens.
  void PasteFromTheEditorsMenu(QLineEdit* editor) {
    QWindow* handle = editor->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPoint at = editor->mapTo(editor->window(), editor->rect().center());
    bool chosen = false, released = false;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu && !released) {
        released = true;
        QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, at);
        return;
      }
      QAction* paste = nullptr;
      for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->objectName() == "edit-paste" || a->text().startsWith("&Paste")) paste = a;
      if (paste && paste->isEnabled()) {
        look.stop();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        chosen = true;
      } else if (menu || waited.elapsed() > 2000) {
        look.stop();
        if (menu) menu->close();
      }
    });
    look.start();
    QTest::mouseMove(handle, at);
    QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, at);
    if (!released) {
      released = true;
      QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, at);
    }
    while (look.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    LetEventsRun();
    EXPECT_TRUE(chosen) << "no Paste in the editor's menu";
  }

  // A click in the cell, `typed` typed there (not entered), then the clipboard pasted.
  void TypeThenPaste(Worksheet* ss, int row, int col, const char* typed, PasteBy by) {
    ASSERT_EQ(ClickCell(ss, row, col), ss);
    TypeKeys(typed);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "the cell is not being typed into";
    switch (by) {
      case PasteBy::CtrlV: PressKey(Qt::Key_V, Qt::ControlModifier); break;
      case PasteBy::EditMenu: FromMenu(*top, "ID_mnuEdit", {top->tool("ID_Paste")}); break;
      case PasteBy::RightClickMenu: PasteFromTheEditorsMenu(editor); break;
    }
    LetEventsRun();
  }

  std::string LastMessage() const {
    return services.messages.shown.empty() ? "no message" : services.messages.shown.back().text;
  }
};

TEST_P(PasteWhileTyping, OneCellGoesIntoTheEntryAndSeveralStaySeveral) {
  const auto& [r, by] = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << LastMessage();
  const int cols = ss->sheet().ColumnCount();
  const size_t messages = services.messages.shown.size();
  auto value = [ss](int row, int col) { return ss->sheet().Value(row, col); };
  auto number = [ss](int row, int col) { return ss->sheet().Type(row, col) == CellType::Number; };

  {
    SCOPED_TRACE("a column of three cells, as copied from the data worksheet");
    OnTheClipboard("10\r\n20\r\n224.4\r\n");
    TypeThenPaste(ss, r.row, r.col, "1", by);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(ss->IsCellEditor(QApplication::focusWidget())) << "the cell is still being typed into";
    EXPECT_TRUE(number(r.row, r.col) && number(r.row + 1, r.col) && number(r.row + 2, r.col));
    EXPECT_DOUBLE_EQ(value(r.row, r.col), 10);
    EXPECT_DOUBLE_EQ(value(r.row + 1, r.col), 20);
    EXPECT_DOUBLE_EQ(value(r.row + 2, r.col), 224.4);
  }
  const int rowCol = std::max(1, cols - 1);
  if (cols >= 2) {
    SCOPED_TRACE("a row of two cells");
    OnTheClipboard("2\t3");
    TypeThenPaste(ss, r.row + 3, rowCol, "1", by);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(value(r.row + 3, rowCol), 2);
    EXPECT_DOUBLE_EQ(value(r.row + 3, rowCol + 1), 3);
  }
  {
    SCOPED_TRACE("a block reaching beyond the sheet's last column");
    OnTheClipboard("4\t5\t6\t7\t8\tnot pasted\r\n");
    TypeThenPaste(ss, r.row + 4, cols, "1", by);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(value(r.row + 4, cols), 4);
  }
  EXPECT_EQ(services.messages.shown.size(), messages) << LastMessage();

  if (ss->TypedKeys() != EntryKeys::Any) {
    SCOPED_TRACE("one cell, after a digit");
    OnTheClipboard("1a2");
    TypeThenPaste(ss, r.row + 5, r.col, "1", by);
    ASSERT_FALSE(HasFatalFailure());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "the cell is no longer being typed into";
    EXPECT_EQ(editor->text(), "112");
    PressKey(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(value(r.row + 5, r.col), 112);
  }
  {
    // Several cells refused as a paste onto the cell is: the sheet as it was, with a word.
    SCOPED_TRACE("a block that holds a number beyond the limit");
    OnTheClipboard("5\r\n1e17\r\n");
    const Sheet before = ss->sheet();
    TypeThenPaste(ss, r.row, r.col, "9", by);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(services.messages.shown.size(), messages + 1);
    EXPECT_EQ(LastMessage().rfind("Sorry, \"1e17\" cannot be entered here;", 0), 0u) << LastMessage();
    EXPECT_TRUE(ss->sheet() == before) << "the sheet changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, PasteWhileTyping,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<SheetRow> rows = SheetsOfNumbersOnly();
                                              rows.push_back(PolygonCoordinates());
                                              return rows;
                                            }()),
                                            ::testing::Values(PasteBy::CtrlV, PasteBy::EditMenu,
                                                              PasteBy::RightClickMenu)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace zq::test
