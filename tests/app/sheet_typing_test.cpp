// Typing into every sheet the user edits, as the program runs: a cell clicked, then three
// entries each ended by Enter, Down, Up or Tab as key events to the focused widget. Every entry
// is kept in the sheet the engines read, the keyboard stays in the sheet, and Qt reports no
// editor it no longer owns (the sign of a sheet rebuilt under its open cell editor).
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <functional>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "sheet_windows_qt.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "semivariance/semivariance_vars.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

// Qt's complaints about cell editors, collected while a test runs (other messages pass on).
QStringList g_editorWarnings;
QtMessageHandler g_previousHandler = nullptr;

void CatchEditorWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("commitData") || text.contains("closeEditor") || text.contains("editor that does not belong"))
    g_editorWarnings << text;
  if (g_previousHandler) g_previousHandler(type, context, text);
}

class SheetTypingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_editorWarnings.clear();
    g_previousHandler = qInstallMessageHandler(CatchEditorWarnings);
    // Wide enough for the interpolation window's Define buttons, which are pressed.
    top->resize(1366, 740);
    top->show();
  }
  void TearDown() override {
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    AppTest::TearDown();
  }

 public:
  using AppTest::top;
  using AppTest::ws;

  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Walker Lake's samples where U was measured: V as Z and U as the covariate Z2, built.
  void LoadWalkerWithCovariate() {
    ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true, 0, (dir_ / "walker_vu.txt").string()));
    top->RefreshAllTools();
  }

  Worksheet* OpenIntervalSheet(const char* tool, AnalysisVariable v, bool calculated = false) {
    return ::zq::test::OpenIntervalSheet(*top, tool, v, calculated);
  }
  frmKrig* OpenKrigingWindow(bool drift = false) { return ::zq::test::OpenKrigingWindow(*top, drift); }

  Worksheet* OpenSecondarySheet(int purpose) {
    frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(purpose);
    return w ? w->ss : nullptr;
  }

  Worksheet* OpenDataWorksheet() {
    ImportAndBuildWalker(*top, false);
    frmDataWS* w = frmDataWS::Existing();
    return w ? w->ssData : nullptr;
  }

  Worksheet* OpenPolygonSheet() { return ::zq::test::OpenPolygonSheet(*top); }
};

struct SheetCase {
  const char* name;
  // Opens the sheet as a user does and returns it (null when that failed).
  std::function<Worksheet*(SheetTypingTest&)> open;
  int row, col;  // the cell clicked first
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class SheetTyping : public SheetTypingTest, public ::testing::WithParamInterface<SheetCase> {};

bool KeyboardIn(const Worksheet* ss) {
  QWidget* f = QApplication::focusWidget();
  return f && (f == ss || ss->isAncestorOf(f));
}

struct Way {
  const char* name;
  Qt::Key key;
};

// The cell the key moves to from (row, col) in a sheet of `cols` columns: Tab goes along the
// row and on to the start of the next.
std::pair<int, int> Next(Qt::Key key, int row, int col, int cols) {
  switch (key) {
    case Qt::Key_Up:
      return {row - 1, col};
    case Qt::Key_Tab:
      return col < cols ? std::pair{row, col + 1} : std::pair{row + 1, 1};
    default:
      return {row + 1, col};
  }
}

TEST_P(SheetTyping, EveryEntryIsKeptAndTheKeyboardStaysInTheSheet) {
  const SheetCase& c = GetParam();
  Worksheet* ss = c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << "the sheet did not open";
  top->activateWindow();
  Settle();
  ASSERT_TRUE(ss->isVisible());
  const Way ways[] = {{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}, {"Tab", Qt::Key_Tab}};
  for (int w = 0; w < 4; ++w) {
    const Way& way = ways[w];
    SCOPED_TRACE(way.name);
    // Each way has rows of its own; Up starts two rows further down and climbs.
    const int firstRow = c.row + 4 * w;
    int row = way.key == Qt::Key_Up ? firstRow + 2 : firstRow, col = c.col;
    ClickCell(ss, row, col);
    ASSERT_TRUE(KeyboardIn(ss)) << "the click left the keyboard elsewhere";
    for (int k = 1; k <= 3; ++k) {
      const QString entry = QString::number(10 * (w + 1) + k);  // 11, 12, 13, then 21, ...

      ASSERT_NO_FATAL_FAILURE(TypeKeys(entry));
      ASSERT_NO_FATAL_FAILURE(PressKey(way.key));
      Settle();
      const Sheet& s = ss->sheet();
      EXPECT_TRUE(s.IsNumberCell(row, col)) << "entry " << k << " at row " << row << ", column " << col;
      EXPECT_EQ(s.Value(row, col), entry.toDouble()) << "entry " << k << " at row " << row << ", column " << col;
      ASSERT_TRUE(KeyboardIn(ss)) << "after entry " << k << " the keyboard is in "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                  : std::string("no widget"));
      std::tie(row, col) = Next(way.key, row, col, s.ColumnCount());
    }
  }
  EXPECT_TRUE(g_editorWarnings.isEmpty()) << g_editorWarnings.join("\n").toStdString();
}

const SheetCase kSheets[] = {
    // Past the sample's columns, and over the values of Z.
    {"DataWorksheet", [](SheetTypingTest& t) { return t.OpenDataWorksheet(); }, 1, 7},
    {"DataWorksheetAssignedColumn", [](SheetTypingTest& t) { return t.OpenDataWorksheet(); }, 1, 3},
    {"IntervalsOfZ",
     [](SheetTypingTest& t) -> Worksheet* {
       ImportAndBuildWalker(*t.top, false);
       return t.OpenIntervalSheet("ID_VariogramZ", AnalysisVariable::Z);
     },
     1, 1},
    {"IntervalsOfZAfterCalculate",
     [](SheetTypingTest& t) -> Worksheet* {
       ImportAndBuildWalker(*t.top, false);
       return t.OpenIntervalSheet("ID_VariogramZ", AnalysisVariable::Z, true);
     },
     1, 1},
    {"IntervalsOfZ2",
     [](SheetTypingTest& t) -> Worksheet* {
       t.LoadWalkerWithCovariate();
       return t.OpenIntervalSheet("ID_VariogramZ2", AnalysisVariable::Z2);
     },
     1, 1},
    {"IntervalsOfX",
     [](SheetTypingTest& t) -> Worksheet* {
       t.LoadWalkerWithCovariate();
       return t.OpenIntervalSheet("ID_VariogramX", AnalysisVariable::X);
     },
     1, 1},
    {"PolygonOutlines", [](SheetTypingTest& t) { return t.OpenPolygonSheet(); }, 1, 1},
    {"DriftValues",
     [](SheetTypingTest& t) -> Worksheet* {
       frmKrig* k = t.OpenKrigingWindow(true);
       if (!k) return nullptr;
       ClickThroughWindow(k->cmdKrigDefineDrift);
       return t.OpenSecondarySheet(kSecDrift);
     },
     1, 1},
    {"SpecifiedGridPoints",
     [](SheetTypingTest& t) -> Worksheet* {
       frmKrig* k = t.OpenKrigingWindow();
       if (!k) return nullptr;
       ClickMark(k->optInterpolationGrid[1]);
       ClickThroughWindow(k->cmdDefineGrid);
       return t.OpenSecondarySheet(kSecGridPoints);
     },
     1, 1},
    {"JackknifeData",
     [](SheetTypingTest& t) -> Worksheet* {
       frmKrig* k = t.OpenKrigingWindow();
       if (!k) return nullptr;
       ClickMark(k->optKrigValidationType[1]);
       ClickThroughWindow(k->cmdDefineJacknife);
       return t.OpenSecondarySheet(kSecJackknife);
     },
     1, 1},
};

// The program's message box is modal: while it is up it has the keyboard, which the cell
// editor loses. This one is answered by the script like any other, and is the program's
// message service while it exists.
class ModalMessages : public ScriptedMessages {
 public:
  explicit ModalMessages(ScriptedMessages& usual) : usual_(usual) {
    Services::Install(this, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~ModalMessages() override { Services::Install(&usual_, nullptr, nullptr, nullptr, nullptr, nullptr); }

  MsgAnswer Show(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) override {
    QWidget box;
    auto* ok = new QPushButton("OK", &box);
    box.show();
    box.activateWindow();
    ok->setFocus();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return ScriptedMessages::Show(text, title, buttons, icon, defaultButton);
  }

 private:
  ScriptedMessages& usual_;
};

// A refused entry in the polygon outline sheet: the message, and the entries typed after it
// still land in the cells below.
TEST_F(SheetTypingTest, EntriesAfterARefusedOneAreKept) {
  ModalMessages messages(services.messages);
  Worksheet* ss = OpenPolygonSheet();
  ASSERT_NE(ss, nullptr);
  top->activateWindow();
  Settle();
  ClickCell(ss, 1, 1);
  ASSERT_NO_FATAL_FAILURE(TypeKeys("abc"));
  ASSERT_NO_FATAL_FAILURE(PressKey(Qt::Key_Return));
  // The message has gone; the main window is active again, as a window manager makes it.
  top->activateWindow();
  Settle();
  EXPECT_TRUE(messages.Saw("Sorry, \"abc\" cannot be entered here"));
  EXPECT_TRUE(ss->sheet().IsEmpty(1, 1));
  ASSERT_TRUE(KeyboardIn(ss));
  EXPECT_EQ(ss->ActiveRow(), 2);
  for (const char* entry : {"5", "6"}) {
    ASSERT_NO_FATAL_FAILURE(TypeKeys(entry));
    ASSERT_NO_FATAL_FAILURE(PressKey(Qt::Key_Return));
  }
  Settle();
  EXPECT_EQ(ss->sheet().Value(2, 1), 5);
  EXPECT_EQ(ss->sheet().Value(3, 1), 6);
  EXPECT_TRUE(KeyboardIn(ss));
  EXPECT_TRUE(g_editorWarnings.isEmpty()) << g_editorWarnings.join("\n").toStdString();
}

// A data cell's entry, typed or pasted (as copied from another spreadsheet's formatted cells),
// is read by the user's decimal separator: under "." 1,234 is 1234 and shows 1234.00; under ","
// it is 1.234 and shows 1.23. An entry that fits neither rule is no number and stays the text
// typed, as any text does in the data worksheet.
TEST_F(SheetTypingTest, ADataCellIsReadByTheUsersSeparator) {
  Worksheet* ss = OpenDataWorksheet();
  ASSERT_NE(ss, nullptr);
  top->activateWindow();
  Settle();
  struct Entry {
    const char* text;
    const char* point;  // shown under "."
    double pointValue;  // held under "." (0 for a text)
    const char* comma;  // shown under ","
    double commaValue;
  };
  const Entry entries[] = {
      {"1,234", "1234.00", 1234, "1.23", 1.234},
      {"1,234.5", "1234.50", 1234.5, "1,234.5", 0},
      {"1,23", "1,23", 0, "1.23", 1.23},
      {"12,", "12,", 0, "12.00", 12},
      {"1.234,5", "1.234,5", 0, "1.234,5", 0},
      {"1,234,567", "1234567.00", 1234567, "1,234,567", 0},
  };
  const int row = 3, col = 7;
  for (const char* separator : {".", ","}) {
    State().decimalSeparator = separator;
    for (const bool paste : {false, true})
      for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.text) + (paste ? " pasted" : " typed") + " under \"" + separator + "\"");
        const std::string shown = *separator == ',' ? e.comma : e.point;
        const bool number = shown != e.text;
        ClickCell(ss, row, col);
        if (paste) {
          services.clipboard.text = e.text;
          QGuiApplication::clipboard()->setText(e.text);
          ASSERT_NO_FATAL_FAILURE(PressKey(Qt::Key_V, Qt::ControlModifier));
        } else {
          ASSERT_NO_FATAL_FAILURE(TypeKeys(e.text));
          ASSERT_NO_FATAL_FAILURE(PressKey(Qt::Key_Return));
        }
        Settle();
        EXPECT_EQ(ss->sheet().Type(row, col), number ? CellType::Number : CellType::Text);
        EXPECT_EQ(ss->DisplayText(row, col).toStdString(), shown);
        if (number) {
          EXPECT_DOUBLE_EQ(ss->sheet().Value(row, col), *separator == ',' ? e.commaValue : e.pointValue);
        }
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetTyping, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::test
