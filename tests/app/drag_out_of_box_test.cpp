// A drag of a box's selected text out of the box ends with the release of the mouse button,
// wherever the hand lets go: the key typed next and a click on the menu bar reach the program,
// and no drag begins again. The button is pressed on the selected text, the pointer goes out of
// the box in one sweep and is let go of a moment later, each through the main window as the
// window system delivers them, and the box's own timers run meanwhile; a drag the program
// begins is held as the window system holds it (support/window_system_drag_qt.h). So for the
// data title (a box of several lines, which scrolls its selection on while the pointer is held
// beyond its edge), the file viewer's text (read-only), a number box and a data cell's editor.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app_fixture.h"
#include "core/number_format.h"
#include "platform/Worksheet.h"
#include "shell/frmVBView.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/window_system_drag_qt.h"

namespace zq::test {
namespace {

// A point on the middle of the text selected in `box` (a one-line box, a box of several lines or
// a cell's editor), in its own coordinates; none when no text is selected.
std::optional<QPoint> OnSelectedText(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    if (!line->hasSelectedText()) return std::nullopt;
    const QRect anchor = line->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
    const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QPoint((anchor.center().x() + cursor.center().x()) / 2, cursor.center().y());
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
    const QTextCursor selected = plain->textCursor();
    if (!selected.hasSelection()) return std::nullopt;
    QTextCursor middle(plain->document());
    middle.setPosition((selected.selectionStart() + selected.selectionEnd()) / 2);
    return plain->viewport()->mapTo(box, plain->cursorRect(middle).center());
  }
  return std::nullopt;
}

// The pointer moved to `at` in `window`, as the window system moves it: where Qt asks for it
// (a box's selection running on past its edge follows it) and with a move to the window. Qt Test
// alone leaves the offscreen platform's pointer where it was.
void PointerTo(QWindow* window, QPoint at) {
  QCursor::setPos(window->mapToGlobal(at));
  QTest::mouseMove(window, at);
}

// The text of a one-line box or a box of several lines, and where its selection (else its
// cursor) begins and ends.
struct BoxText {
  QString text = "(no box)";
  int start = 0, end = 0;
};
BoxText TextOf(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box)) {
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return {line->text(), start, line->hasSelectedText() ? line->selectionEnd() : start};
  }
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
    return {plain->toPlainText(), plain->textCursor().selectionStart(), plain->textCursor().selectionEnd()};
  return {};
}

// The text of `box` with `typed` in place of its selected text (at its cursor when none is).
QString TypedInPlace(const QWidget* box, const QString& typed) {
  const BoxText t = TextOf(box);
  return t.text.left(t.start) + typed + t.text.mid(t.end);
}

enum class Box { DataTitle, FileViewer, NumberBox, CellEditor };

struct DraggedText {
  const char* name;
  Box box;
  bool ontoScrollBar = false;  // let go on the data worksheet's scroll bar, else on a cell
};

void PrintTo(const DraggedText& t, std::ostream* os) { *os << t.name; }

class BoxDragTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1200, 800);
    InFront(top.get());
    services.messages.otherwise = MsgAnswer::OK;
  }

  frmDataWS* DataWorksheet() {
    ShownByCommand("ID_Worksheet");
    return ws();
  }
};

class DragOutOfBox : public BoxDragTest, public ::testing::WithParamInterface<DraggedText> {
 protected:
  // Shows the box's window in front and gives the box the keyboard with its whole text
  // selected, as a user does; returns the box (the cell's editor).
  QWidget* Selected(Box box) {
    switch (box) {
      case Box::DataTitle:
        ClickThroughWindow(DataWorksheet()->txtHeader);
        break;
      case Box::FileViewer:
        if (!frmVBView::ShowFile(QString::fromStdString(Write("notes.txt", "Walker Lake samples, V and U in ppm\n"))))
          return nullptr;
        LetEventsRun();
        ClickThroughWindow(frmVBView::Instance()->rchText1);
        break;
      case Box::NumberBox:
        ShownByCommand("ID_SummaryStatisticsZ");
        if (!frmMain::Existing(AnalysisVariable::Z)) return nullptr;
        ClickThroughWindow(frmMain::Existing(AnalysisVariable::Z)->txtZTransformOffset);
        break;
      case Box::CellEditor:
        ClickCell(DataWorksheet()->ssData, kRow, kCol);
        TypeKeys("12345");
        break;
    }
    return SelectAllText();
  }

  // Where the hand lets go, out of the box: a control of its window and a point of it.
  std::pair<QWidget*, QPoint> Away(const DraggedText& t, QWidget* box) {
    if (t.box == Box::FileViewer) {
      QLabel* title = frmVBView::Instance()->lblFileTitle;
      return {title, title->rect().center()};
    }
    if (t.box == Box::NumberBox) {
      QWidget* window = box->window();
      const QPoint below = box->mapTo(window, QPoint(box->width() / 2, box->height() + 120));
      return {window, QPoint(below.x(), std::min(below.y(), window->height() - 10))};
    }
    Worksheet* sheet = ws()->ssData;
    if (t.ontoScrollBar) {
      QScrollBar* bar = sheet->verticalScrollBar();
      return {bar, bar->rect().center()};
    }
    return {sheet->viewport(), sheet->visualRect(sheet->model()->index(7, 2)).center()};  // row 8, column 3
  }

  static constexpr int kRow = 2, kCol = 7;  // the data cell typed into
};

TEST_P(DragOutOfBox, TheReleaseEndsTheDragWhereverItComes) {
  const DraggedText& t = GetParam();
  QWidget* box = Selected(t.box);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), box) << "the box has not the keyboard";
  const std::optional<QPoint> on = OnSelectedText(box);
  ASSERT_TRUE(on) << "no text selected in the box";
  const auto [control, at] = Away(t, box);
  QWindow* window = top->windowHandle();
  const QPoint pressAt = box->mapTo(top.get(), *on), releaseAt = control->mapTo(top.get(), at);
  ASSERT_FALSE(box->rect().contains(box->mapFrom(top.get(), releaseAt))) << "the hand lets go in the box";

  WindowSystemDrag drag;
  PointerTo(window, pressAt);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, pressAt);
  PointerTo(window, releaseAt);  // out of the box in one sweep
  QTest::qWait(60);              // let go a moment later
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, releaseAt);
  QTest::qWait(300);  // the box's timers run on as the user reaches for the keys
  EXPECT_EQ(drag.begunWithoutButton(), 0) << "a drag began after the button was let go";

  // A box of several lines dragged its text, which dropped nowhere: the text is still selected.
  // (A one-line box drags none: the press and the move selected text as they do.)
  if (qobject_cast<QPlainTextEdit*>(box)) {
    const BoxText selected = TextOf(box);
    EXPECT_TRUE(selected.start == 0 && selected.end == selected.text.size()) << "the text dragged is no longer selected";
  }
  // A digit typed lands in the box, in place of the text selected. Enter takes it into the
  // cell; Esc puts back the box's text.
  if (t.box != Box::FileViewer) {
    const QString expected = TypedInPlace(box, "5");
    EXPECT_EQ(TypeKeys("5"), box) << "the box lost the keyboard";
    EXPECT_EQ(TextOf(box).text, expected) << "the key did not reach the box";
    if (t.box == Box::CellEditor) {
      PressKey(Qt::Key_Return);
      const std::string cell = ws()->ssData->sheet().Text(kRow, kCol);
      EXPECT_EQ(TextToNumber(cell), expected.toDouble()) << "the cell holds " << cell;
    } else {
      PressKey(Qt::Key_Escape);
    }
    QTest::qWait(200);
  }

  QMenuBar* bar = top->menuBar();
  QAction* file = bar->actions().value(0);
  ASSERT_NE(file, nullptr);
  const QPoint fileAt = bar->mapTo(top.get(), bar->actionGeometry(file).center());
  PointerTo(window, fileAt);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, fileAt);
  LetEventsRun();
  EXPECT_EQ(QApplication::activePopupWidget(), file->menu()) << "the File menu did not open";
  for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
  EXPECT_EQ(drag.begunWithoutButton(), 0) << "a drag began after the button was let go";
}

const DraggedText kDraggedTexts[] = {
    {"DataTitleOntoACell", Box::DataTitle},
    {"DataTitleOntoTheScrollBar", Box::DataTitle, true},
    {"FileViewerOntoItsTitle", Box::FileViewer},
    {"NumberBox", Box::NumberBox},
    {"DataCellEditorOntoAnotherCell", Box::CellEditor},
};

INSTANTIATE_TEST_SUITE_P(Boxes, DragOutOfBox, ::testing::ValuesIn(kDraggedTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Held beyond the edge of a box of several lines, the button makes the selection run on: the
// box scrolls while the button is held, and stops when it is let go.
TEST_F(BoxDragTest, HeldBeyondTheBoxsEdgeTheSelectionRunsOnUntilTheRelease) {
  QPlainTextEdit* title = DataWorksheet()->txtHeader;
  ASSERT_EQ(ClickThroughWindow(title), title);
  SelectAllText();
  for (int line = 1; line <= 12; ++line) {
    TypeKeys(QString("line %1").arg(line));
    PressKey(Qt::Key_Return);
  }
  PressKey(Qt::Key_Home, Qt::ControlModifier);
  QScrollBar* scroll = title->verticalScrollBar();
  ASSERT_EQ(scroll->value(), 0);

  QWindow* window = top->windowHandle();
  const QPoint start = title->viewport()->mapTo(top.get(), title->cursorRect().center());
  const QPoint below = title->mapTo(top.get(), QPoint(title->width() / 2, title->height() + 10));
  PointerTo(window, start);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
  PointerTo(window, below);
  QTest::qWait(300);
  EXPECT_GT(scroll->value(), 0) << "the box did not scroll on while the button was held";
  EXPECT_TRUE(title->textCursor().hasSelection());
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, below);
  const int atRelease = scroll->value();
  QTest::qWait(300);
  EXPECT_EQ(scroll->value(), atRelease) << "the box scrolled on after the release";
  PressKey(Qt::Key_Escape);
}

}  // namespace
}  // namespace zq::test
