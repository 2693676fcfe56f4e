// What a sheet of numbers makes of a number beyond the worksheet's limit and of a paste. A number
// beyond 99999999999999 typed into a cell is refused, however the cell is left (Enter, Tab, a
// press into a box of another window): the message names the limit, the cell keeps what it
// held, and the cell is being typed into again with the text typed, selected, its window in
// front. A paste gives what typing its characters gives ("12x" reads 12), in the cell's editor
// after a digit, onto a selected cell and onto a block; what still makes no number, or a number
// beyond the limit, refuses the paste with a word and leaves the sheet as it was. A run after a
// refusal reads no such number and drops no record without a word.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "box_windows_qt.h"
#include "core/sheet_values.h"
#include "number_sheets_qt.h"
#include "support/modal_messages_qt.h"

namespace zq::test {
namespace {

constexpr const char* kLimit = "99999999999999";

std::string Shown(const TestServices& services) {
  return services.messages.shown.empty() ? "no message" : services.messages.shown.back().text;
}

// The sub-window in front of the main window's document area.
QWidget* FrontWindow(frmTop& top) {
  auto* area = top.findChild<QMdiArea*>();
  return area && area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
}

class SheetOfNumbers : public NumberSheetsTest, public ::testing::WithParamInterface<SheetRow> {
 public:
  // The clipboard holds `text`, as a copy from another program leaves it.
  void OnTheClipboard(const char* text) {
    services.clipboard.text = text;
    QGuiApplication::clipboard()->setText(text);
  }
  void PressCtrlV() { PressKey(Qt::Key_V, Qt::ControlModifier); }
};

// ---------------------------------------------------------------- a number beyond the limit

enum class Leave { Enter, Tab, PressIntoAnotherWindow };

const char* NameOf(Leave l) {
  switch (l) {
    case Leave::Enter: return "Enter";
    case Leave::Tab: return "Tab";
    default: return "a press into a box of another window";
  }
}

TEST_P(SheetOfNumbers, ANumberBeyondTheLimitIsRefusedAndTypedIntoAgain) {
  const SheetRow& r = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << Shown(services);
  QWidget* window = ss->parentWidget();
  QWidget* other = r.other();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other->window(), nullptr);
  const Sheet::CellCopy before = ss->sheet().GetCell(r.row, r.col);

  for (const Leave leave : {Leave::Enter, Leave::Tab, Leave::PressIntoAnotherWindow}) {
    SCOPED_TRACE(NameOf(leave));
    InFrontOfTheOthers(ss);
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    ModalMessages messages(services.messages, top.get());
    messages.modal = true;
    messages.giveBackAtMost = 1;  // a message that came back by itself would be counted
    TypeKeys("1e17");
    ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget()));
    if (leave == Leave::Enter) PressKey(Qt::Key_Return);
    else if (leave == Leave::Tab) PressTab();
    else ClickThroughWindow(other);
    LetEventsRun();

    ASSERT_EQ(messages.shown.size(), 1u) << "messages: " << messages.shown.size();
    const std::string& told = messages.shown[0].text;
    EXPECT_EQ(told.rfind("Sorry, \"1e17\" cannot be entered here;", 0), 0u) << told;
    EXPECT_NE(told.find(kLimit), std::string::npos) << "the message names the limit: " << told;
    EXPECT_EQ(ss->sheet().GetCell(r.row, r.col), before) << "the cell keeps what it held";
    double read = 0;
    EXPECT_FALSE(CellNumber(ss->sheet(), r.row, r.col, read)) << "a run reads " << read;

    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "the cell is not being typed into";
    EXPECT_EQ(ss->ActiveRow(), r.row);
    EXPECT_EQ(ss->ActiveCol(), r.col);
    EXPECT_EQ(editor->text(), "1e17");
    EXPECT_EQ(editor->selectedText(), "1e17");
    EXPECT_EQ(FrontWindow(*top), window) << "the sheet's window is in front";

    // The entry corrected: a number the sheet holds.
    TypeKeys("-5e1");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), -50);
    // Emptied again for the next way of leaving.
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    PressKey(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    ASSERT_EQ(ss->sheet().Type(r.row, r.col), CellType::Empty);
  }
}

// ---------------------------------------------------------------- the user's separator

// Entries typed and pasted are read by the user's decimal separator: under "." a comma groups
// digits in threes ("1,234" is 1234), under "," it is the decimal point ("1,234" is 1.234); an
// entry that fits neither makes no number and is refused as the sheet refuses such an entry. A
// number too large for a double ("1e400") lies beyond the limit as 1e305 does: the message
// names the limit.
TEST_P(SheetOfNumbers, EntriesAreReadByTheUsersSeparator) {
  const SheetRow& r = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << Shown(services);
  struct Entry {
    const char* text;
    std::optional<double> point, comma;  // the value under ".", under ","; none: refused
  };
  const Entry entries[] = {
      {"1,234", 1234, 1.234},        {"1,234.5", 1234.5, std::nullopt}, {"1,23", std::nullopt, 1.23},
      {"12,", std::nullopt, 12},     {"1.234,5", std::nullopt, std::nullopt},
  };
  for (const char* separator : {".", ","}) {
    State().decimalSeparator = separator;
    for (const bool paste : {false, true}) {
      for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.text) + (paste ? " pasted" : " typed") + " under \"" + separator + "\"");
        const std::optional<double> expected = *separator == ',' ? e.comma : e.point;
        ss->sheet().SetNumber(r.row, r.col, 7);
        ss->Refresh();
        const size_t before = services.messages.shown.size();
        ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
        if (paste) {
          OnTheClipboard(e.text);
          PressCtrlV();
        } else {
          TypeKeys(e.text);
          PressKey(Qt::Key_Return);
        }
        LetEventsRun();
        if (expected) {
          EXPECT_EQ(services.messages.shown.size(), before) << Shown(services);
          EXPECT_EQ(ss->sheet().Type(r.row, r.col), CellType::Number);
          EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), *expected);
        } else {
          ASSERT_EQ(services.messages.shown.size(), before + 1) << "no word of the entry";
          EXPECT_EQ(Shown(services).rfind("Sorry, \"" + std::string(e.text) + "\" cannot be entered here;", 0), 0u)
              << Shown(services);
          // The sheet's rule for a refused entry holds (the polygon sheet empties a typed one).
          const bool kept = ss->sheet().Type(r.row, r.col) == CellType::Number && ss->sheet().Value(r.row, r.col) == 7;
          EXPECT_TRUE(kept || ss->sheet().Type(r.row, r.col) == CellType::Empty) << "a number was read from the entry";
        }
        if (ss->IsCellEditor(QApplication::focusWidget())) PressKey(Qt::Key_Escape);
      }
    }
  }
  State().decimalSeparator = ".";
  for (const char* beyond : {"1e400", "-1e400", "1e305"})
    for (const bool paste : {false, true}) {
      SCOPED_TRACE(std::string(beyond) + (paste ? " pasted" : " typed"));
      const size_t before = services.messages.shown.size();
      ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
      if (paste) {
        OnTheClipboard(beyond);
        PressCtrlV();
      } else {
        TypeKeys(beyond);
        PressKey(Qt::Key_Return);
      }
      LetEventsRun();
      ASSERT_EQ(services.messages.shown.size(), before + 1) << "no word of the entry";
      EXPECT_EQ(Shown(services).rfind("Sorry, \"" + std::string(beyond) + "\" cannot be entered here;", 0), 0u)
          << Shown(services);
      EXPECT_NE(Shown(services).find(kLimit), std::string::npos) << "the message names the limit: " << Shown(services);
      EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 7);
      if (ss->IsCellEditor(QApplication::focusWidget())) PressKey(Qt::Key_Escape);
    }
}

// ---------------------------------------------------------------- a paste

// The sheets whose keys take numbers only. The polygon sheet's cells take keywords too: a paste
// there meets what typing meets, its rule for texts, in a test of its own below.
class SheetOfNumberKeys : public SheetOfNumbers {};

TEST_P(SheetOfNumberKeys, APasteGivesWhatTypingItsCharactersGives) {
  const SheetRow& r = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << Shown(services);
  const size_t messages = services.messages.shown.size();

  for (const char* clip : {"12x", "1a2"}) {
    SCOPED_TRACE(std::string("in the editor after a digit: ") + clip);
    OnTheClipboard(clip);
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    TypeKeys("1");
    PressCtrlV();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor));
    EXPECT_EQ(editor->text(), "112");
    PressKey(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 112);
  }
  {
    // What still makes no number is refused as a typed entry is, and typed into again.
    SCOPED_TRACE("in the editor after a digit: x-3e2");
    OnTheClipboard("x-3e2");
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    TypeKeys("1");
    PressCtrlV();
    PressKey(Qt::Key_Return);
    ASSERT_EQ(services.messages.shown.size(), messages + 1);
    EXPECT_EQ(Shown(services).rfind("Sorry, \"1-3e2\" cannot be entered here;", 0), 0u) << Shown(services);
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 112) << "the cell keeps what it held";
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor));
    EXPECT_EQ(editor->text(), "1-3e2");
    PressKey(Qt::Key_Escape);
  }
  const size_t messagesAfterEditor = services.messages.shown.size();

  for (const char* clip : {"12x", "1a2"}) {
    SCOPED_TRACE(std::string("onto the selected cell: ") + clip);
    OnTheClipboard(clip);
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    PressCtrlV();
    EXPECT_EQ(ss->sheet().Type(r.row, r.col), CellType::Number);
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 12);
  }

  {
    SCOPED_TRACE("onto a block");
    OnTheClipboard("12x\r\n1a2\r\n");
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
    PressKey(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(ss->IsBlockSelected());
    ss->sheet().SetNumber(r.row + 1, r.col, 7);
    PressCtrlV();
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), 12);
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row + 1, r.col), 12);
  }
  EXPECT_EQ(services.messages.shown.size(), messagesAfterEditor) << Shown(services);

  // What makes no number, or a number beyond the limit, refuses the paste with a word; the
  // sheet stays as it was.
  struct Refused {
    const char* clipboard;
    const char* told;
  };
  for (const Refused& p : {Refused{"--", "Sorry, \"--\" cannot be entered here;"},
                           Refused{"abc", "Sorry, \"abc\" cannot be entered here;"},
                           Refused{"5\r\n1e17x\r\n", "Sorry, \"1e17x\" cannot be entered here;"}}) {
    for (const bool block : {false, true}) {
      SCOPED_TRACE(std::string(p.clipboard) + (block ? " onto a block" : " onto the selected cell"));
      ss->sheet().SetNumber(r.row, r.col, 12);
      ss->sheet().SetNumber(r.row + 1, r.col, 12);
      ss->Refresh();
      OnTheClipboard(p.clipboard);
      ASSERT_EQ(ClickCell(ss, r.row, r.col), ss);
      if (block) PressKey(Qt::Key_Down, Qt::ShiftModifier);
      const Sheet held = ss->sheet();
      const size_t before = services.messages.shown.size();
      PressCtrlV();
      ASSERT_EQ(services.messages.shown.size(), before + 1) << "no word of the paste";
      EXPECT_EQ(Shown(services).rfind(p.told, 0), 0u) << Shown(services);
      EXPECT_TRUE(ss->sheet() == held) << "the sheet changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetOfNumbers,
                         ::testing::ValuesIn([] {
                           std::vector<SheetRow> rows = SheetsOfNumbersOnly();
                           rows.push_back(PolygonCoordinates());
                           return rows;
                         }()),
                         [](const ::testing::TestParamInfo<SheetRow>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Sheets, SheetOfNumberKeys, ::testing::ValuesIn(SheetsOfNumbersOnly()),
                         [](const ::testing::TestParamInfo<SheetRow>& info) { return info.param.name; });

// The polygon sheet: a paste meets its rule for texts as typing does; a keyword pasted into the
// first column is spelled out.
TEST_F(NumberSheetsTest, APasteIntoThePolygonSheetMeetsItsRuleForTexts) {
  Worksheet* ss = Polygon();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << Shown(services);
  ss->sheet().SetNumber(3, 1, 50);
  ss->Refresh();
  struct Pasted {
    const char* clipboard;
    int row, col;
    const char* told;  // null: taken
    const char* kept;
  };
  for (const Pasted& p : {Pasted{"12x", 3, 1, "Sorry, \"12x\" cannot be entered here; the only text entries", "50.00"},
                          Pasted{"1e17", 3, 1, "Sorry, \"1e17\" cannot be entered here; a number in the Polygon", "50.00"},
                          Pasted{"in", 2, 1, nullptr, "Include"},
                          Pasted{"Exclude\t\r\n60\t45", 2, 1, nullptr, "Exclude"}}) {
    SCOPED_TRACE(p.clipboard);
    services.clipboard.text = p.clipboard;
    ASSERT_EQ(ClickCell(ss, p.row, p.col), ss);
    const size_t before = services.messages.shown.size();
    PressKey(Qt::Key_V, Qt::ControlModifier);
    if (p.told) {
      ASSERT_EQ(services.messages.shown.size(), before + 1);
      EXPECT_EQ(Shown(services).rfind(p.told, 0), 0u) << Shown(services);
    } else {
      EXPECT_EQ(services.messages.shown.size(), before) << Shown(services);
    }
    EXPECT_EQ(ss->DisplayText(p.row, p.col).toStdString(), p.kept);
  }
  EXPECT_DOUBLE_EQ(ss->sheet().Value(3, 1), 60);
}

// ---------------------------------------------------------------- a run after a refusal

// The specified points and the jackknife data: rows 1 and 3 typed, row 2's X refused at 1e17 and
// given up (Esc), its other values typed. Calculate on the distance weighting tab (Validate for
// the jackknife) stops with the invalid-data message naming record 2, and nothing written holds
// a point at 1e17.
struct RunCase {
  const char* name;
  int purpose;
  const char* invalid;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunAfterARefusal : public NumberSheetsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunAfterARefusal, NamesTheRecordThatHoldsNoNumber) {
  const RunCase& c = GetParam();
  const bool jackknife = c.purpose == kSecJackknife;
  Worksheet* ss = Secondary(
      c.purpose, false,
      [jackknife](frmKrig* k) { Tick(jackknife ? k->optKrigValidationType[1] : k->optInterpolationGrid[1]); },
      jackknife ? &frmKrig::cmdDefineJacknife : &frmKrig::cmdDefineGrid);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << Shown(services);
  frmKrig* k = frmKrig::Existing();
  const int cols = ss->sheet().ColumnCount();
  auto typeRow = [&](int row, std::vector<const char*> values) {
    ASSERT_EQ(ClickCell(ss, row, 1), ss);
    for (std::size_t i = 0; i < values.size(); ++i) {
      TypeKeys(values[i]);
      if (i + 1 < values.size()) PressTab();
      else PressKey(Qt::Key_Return);
    }
  };
  std::vector<const char*> first = {"20", "30", "5"}, third = {"60", "70", "7"};
  first.resize(cols);
  third.resize(cols);
  typeRow(1, first);
  typeRow(3, third);
  ASSERT_EQ(ClickCell(ss, 2, 1), ss);
  TypeKeys("1e17");
  PressTab();
  ASSERT_EQ(Shown(services).rfind("Sorry, \"1e17\" cannot be entered here;", 0), 0u) << Shown(services);
  ASSERT_TRUE(ss->IsCellEditor(QApplication::focusWidget()));
  PressKey(Qt::Key_Escape);
  ASSERT_FALSE(ss->IsCellEditor(QApplication::focusWidget()));
  std::vector<const char*> second = {"40", "6"};
  second.resize(cols - 1);
  ASSERT_EQ(ClickCell(ss, 2, 2), ss);
  for (std::size_t i = 0; i < second.size(); ++i) {
    TypeKeys(second[i]);
    PressKey(i + 1 < second.size() ? Qt::Key_Tab : Qt::Key_Return);
  }
  ASSERT_EQ(ss->sheet().Type(2, 1), CellType::Empty);
  ASSERT_DOUBLE_EQ(ss->sheet().Value(2, 2), 40);
  ClickThroughWindow(ss->window()->findChild<QWidget*>("cmdExit"));

  top->ExecuteToolCommand("ID_IDW");
  SettleWindows();
  const std::string output = k->txtKrgOutputFile->text().toStdString();
  if (!output.empty()) std::filesystem::remove(output);
  const size_t before = services.messages.shown.size();
  ClickThroughWindow(jackknife ? static_cast<QWidget*>(k->cmdValidate) : k->cmdCalculate);
  SettleWindows();
  ASSERT_GT(services.messages.shown.size(), before) << "no word of record 2";
  EXPECT_TRUE(services.messages.Saw(c.invalid)) << Shown(services);
  if (!output.empty() && std::filesystem::exists(output)) {
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("100000000000000000"), std::string::npos) << "a point at 1e17 was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunAfterARefusal,
    ::testing::Values(RunCase{"SpecifiedPoints", kSecGridPoints,
                              "Some rows in the interpolation data worksheet contain invalid data (e.g. record 2)."},
                      RunCase{"Jackknife", kSecJackknife,
                              "Some rows in the jackknife data worksheet contain invalid data (e.g. record 2)."}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zq::test
