// The active window and the keyboard, with the program's own busy display (the windows' input
// held while busy) and progress window: after each action the window the user acted on,
// or the window the action opened or drew, is the active one and has the keyboard, and a
// digit typed next never reaches the data worksheet.
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <limits>
#include <map>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "frequency/frmFreqWS.h"
#include "frequency/frmFreqZ.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "worksheet/frmDataWSAssign.h"
#include "statistics/frmMain.h"
#include "platform/Worksheet.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "shell/commands.h"
#include "shell/frmChild.h"
#include "shell/frmProgress.h"
#include "support/typing_qt.h"
#include "support/window_commands_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

// A control as the test's messages name it: its window, class and object name.
std::string ControlName(const QWidget* c) {
  if (!c) return "(none)";
  std::string window = "no window";
  for (const QWidget* w = c; w; w = w->parentWidget())
    if (auto* child = qobject_cast<const ChildWindow*>(w)) {
      window = child->formName().toStdString();
      break;
    }
  return window + " " + c->metaObject()->className() + " " + c->objectName().toStdString();
}

class ActiveWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    status_ = std::make_unique<QtStatusService>(top.get());
    progress_ = std::make_unique<frmProgress>(top.get());
    Services::Install(nullptr, status_.get(), progress_.get(), nullptr, nullptr, nullptr);
    WindowManagerActivates();
  }
  void TearDown() override {
    top.reset();
    Services::Install(nullptr, &services.status, &services.progress, nullptr, nullptr, nullptr);
    progress_.reset();
    status_.reset();
    AppTest::TearDown();
  }

  // What a window manager does when the progress window or a message goes: the main window
  // is activated again, and Qt gives the keyboard to the control it keeps as its focus.
  void WindowManagerActivates() {
    QApplication::processEvents();
    if (QApplication::activeWindow() != top.get()) {
      top->activateWindow();
      QApplication::processEvents();
    }
  }

  // The form holding the keyboard focus ("" when no child window has it).
  static QString FocusForm() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (auto* c = qobject_cast<ChildWindow*>(w)) return c->formName();
    return {};
  }

  std::unique_ptr<QtStatusService> status_;
  std::unique_ptr<frmProgress> progress_;
};

struct Step {
  const char* action;
  std::function<ChildWindow*()> start;  // the window the user works in first (clicked)
  std::function<void(frmTop&)> run;
  const char* expected;  // the form that is active and has the keyboard afterwards
};

TEST_F(ActiveWindowTest, TheWindowActedOnKeepsTheKeyboardAndTheDataWorksheetIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  const std::string grid = (dir_ / "walker").string();
  const Step steps[] = {
      {"Frequency Z on the toolbar", [] { return static_cast<ChildWindow*>(frmDataWS::Existing()); },
       [](frmTop& top) { top.ExecuteToolCommand("ID_FrequencyZ"); }, "frmFreqZ"},
      {"List values of the frequency chart", [] { return static_cast<ChildWindow*>(frmFreqZ::Get(AnalysisVariable::Z)); },
       [](frmTop& top) { top.ExecuteToolCommand("ID_ListGraphValues"); }, "frmFreqWS"},
      {"closing the listing window", [] { return static_cast<ChildWindow*>(frmFreqWS::Existing(AnalysisVariable::Z)); },
       [](frmTop&) { frmFreqWS::Existing(AnalysisVariable::Z)->subWindow()->close(); }, "frmFreqZ"},
      {"Calculate in the autocorrelation window",
       [] { return static_cast<ChildWindow*>(frmAutocor::Existing(AnalysisVariable::Z)); },
       [](frmTop&) { frmAutocor::Existing(AnalysisVariable::Z)->cmdCalculate->click(); }, "frmAutocor"},
      {"OK in the grid dialog", [] { return static_cast<ChildWindow*>(frmKrig::Instance()); },
       [](frmTop&) {
         DialogAnswers answers;
         answers.ThenDrive([](QDialog& d) { static_cast<frmKrigUniformGrid&>(d).cmdExit->click(); });
         frmKrig::Existing()->cmdDefineUniformGrid->click();
       },
       "frmKrig"},
      {"a kriging run that draws its map", [] { return static_cast<ChildWindow*>(frmKrig::Instance()); },
       [&grid](frmTop&) {
         frmKrig* k = frmKrig::Existing();
         Type(k->txtKrgOutputFile, QString::fromStdString(grid));
         k->cmdCalculate->click();
         EXPECT_TRUE(State().mapLoaded());
       },
       "frmMapGraphKL"},
      {"Draw in the map window", [] { return static_cast<ChildWindow*>(frmMap::Instance()); },
       [](frmTop&) { frmMap::Existing()->cmdDraw->click(); }, "frmMapGraphKL"},
      {"a variate box of the map window", [] { return static_cast<ChildWindow*>(frmMap::Instance()); },
       [](frmTop&) { frmMap::Existing()->chkDrawPosting->click(); }, "frmMapGraphKL"},
  };
  top->ExecuteToolCommand("ID_VariogramZ");  // loads the autocorrelation window
  // The user has worked in the data worksheet: its keyboard focus is on a data cell.
  frmDataWS* data = ws();
  data->ShowWindow();
  WindowManagerActivates();
  QTest::mouseClick(data->ssData->viewport(), Qt::LeftButton, {},
                    data->ssData->visualRect(data->ssData->model()->index(1, 2)).center());
  ASSERT_EQ(QApplication::focusWidget(), data->ssData);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    ChildWindow* first = step.start();
    ASSERT_NE(first, nullptr);
    first->ShowWindow();
    WindowManagerActivates();
    // The user clicks the window's title bar: it takes the keyboard back to the control it had.
    if (FocusForm() != first->formName()) ClickOnTitleBar(first->subWindow());
    ASSERT_EQ(FocusForm().toStdString(), first->formName().toStdString());
    const Sheet sheetBefore = data->ssData->sheet();
    const QString titleBefore = data->txtHeader->toPlainText();
    step.run(*top);
    WindowManagerActivates();
    ASSERT_NE(top->activeChild(), nullptr);
    EXPECT_EQ(top->activeChild()->formName().toStdString(), step.expected);
    EXPECT_EQ(FocusForm().toStdString(), step.expected);
    // A digit and Enter, sent where the keyboard is.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_7);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_Return);
    EXPECT_TRUE(data->ssData->sheet() == sheetBefore);
    EXPECT_EQ(data->txtHeader->toPlainText().toStdString(), titleBefore.toStdString());
  }
  // The map window the user worked in stays open behind the map it drew.
  EXPECT_TRUE(frmMap::Existing()->isShown());
}


TEST_F(ActiveWindowTest, ClosingTheDataSummaryGivesTheWorksheetItsToolsBack) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  frmDataWS* data = ws();
  data->ShowWindow();
  WindowManagerActivates();
  ASSERT_TRUE(top->tool("ID_ImportData")->isEnabled());
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  WindowManagerActivates();
  ASSERT_EQ(top->activeChild()->formName().toStdString(), "frmMain");
  EXPECT_FALSE(top->tool("ID_ImportData")->isEnabled());
  frmMain::Existing(AnalysisVariable::Z)->subWindow()->close();
  WindowManagerActivates();
  ASSERT_NE(top->activeChild(), nullptr);
  EXPECT_EQ(top->activeChild(), data);
  EXPECT_EQ(FocusForm().toStdString(), "frmDataWS");
  EXPECT_TRUE(top->tool("ID_ImportData")->isEnabled()) << "the tools follow the window that became active";
}

// Minimising the active window hands the keyboard on: the window activated before it becomes
// the active one with the control the user left in it, and the minimised window gets its own
// control back when it is restored.
TEST_F(ActiveWindowTest, MinimisingTheActiveWindowHandsTheKeyboardToTheWindowBefore) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  frmDataWS* data = ws();
  auto clickCell = [this, data]() -> QWidget* {
    data->ShowWindow();
    WindowManagerActivates();
    QTest::mouseClick(data->ssData->viewport(), Qt::LeftButton, {},
                      data->ssData->visualRect(data->ssData->model()->index(4, 6)).center());
    return data->ssData;
  };
  auto clickBox = [this](const char* command, std::function<QLineEdit*()> box) {
    return [this, command, box]() -> QWidget* {
      top->ExecuteToolCommand(command);
      WindowManagerActivates();
      QTest::mouseClick(box(), Qt::LeftButton);
      return box();
    };
  };
  auto outputBox = clickBox("ID_Krig", [] { return frmKrig::Existing()->txtKrgOutputFile; });
  auto lagBox = clickBox("ID_VariogramZ", [] { return frmAutocor::Existing(AnalysisVariable::Z)->txtActiveLag; });
  struct Case {
    const char* path;
    std::function<QWidget*()> before, minimised;  // each clicks its control and returns it
  };
  const Case cases[] = {
      {"the interpolation window's output box, over a data cell", clickCell, outputBox},
      {"a data cell, over the Active Lag Distance box", lagBox, clickCell},
      {"the Active Lag Distance box, over the interpolation window's output box", outputBox, lagBox},
  };
  auto windowOf = [](QWidget* c) {
    for (QWidget* w = c; w; w = w->parentWidget())
      if (auto* child = qobject_cast<ChildWindow*>(w)) return child;
    return static_cast<ChildWindow*>(nullptr);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (ChildWindow* w : top->loadedWindows())
      if (w->isShown() && w != data) w->exitWindow();
    QPointer<QWidget> before = c.before();
    QPointer<QWidget> minimised = c.minimised();
    ASSERT_TRUE(before && minimised);
    ASSERT_EQ(ControlName(QApplication::focusWidget()), ControlName(minimised));
    ChildWindow* going = windowOf(minimised);
    going->subWindow()->showMinimized();
    WindowManagerActivates();
    EXPECT_NE(top->activeChild(), nullptr) << "the minimised window stays active";
    EXPECT_EQ(top->activeChild(), windowOf(before));
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(before));
    auto* sheet = qobject_cast<Worksheet*>(before.data());
    EXPECT_EQ(top->tool("ID_Sort")->isEnabled(), sheet != nullptr) << "the sheet tools follow the control";
    // A digit typed goes into the control (into the clicked cell of a sheet) and is taken back.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_7);
    if (sheet) {
      QWidget* editor = QApplication::focusWidget();
      EXPECT_EQ(sheet->ActiveRow(), 5);
      EXPECT_EQ(sheet->ActiveCol(), 7);
      if (editor && sheet->viewport()->isAncestorOf(editor)) QTest::keyClick(editor, Qt::Key_Escape);
      else ADD_FAILURE() << "the digit went to " << ControlName(editor);
    } else if (auto* box = qobject_cast<QLineEdit*>(before.data())) {
      EXPECT_TRUE(box->text().contains('7')) << box->text().toStdString();
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    }
    // Restored, the minimised window is the active one again with its own control.
    going->subWindow()->showNormal();
    WindowManagerActivates();
    if (top->activeChild() != going) going->ShowWindow();  // clicked, when restoring did not activate it
    WindowManagerActivates();
    EXPECT_EQ(top->activeChild(), going);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(minimised));
  }
}

// --- closing a window -------------------------------------------------------------------------

// A message service that answers every question with its last button (No, Cancel), so that
// commands and buttons can be tried in any order without a script of their questions.
class DeclineEverything : public MessageService {
 public:
  MsgAnswer Show(std::string_view text, std::string_view, MsgButtons buttons, MsgIcon, int) override {
    shown.emplace_back(text);
    switch (buttons) {
      case MsgButtons::OK: return MsgAnswer::OK;
      case MsgButtons::YesNo: return MsgAnswer::No;
      default: return MsgAnswer::Cancel;
    }
  }
  std::vector<std::string> shown;
};

// A window of the program as the user gets at it: the command or control that opens it, and
// the window it is opened from (none for the windows of the main window's commands).
struct WindowKind {
  QString form, tag;
  std::string how;             // the command or control, for the test's messages
  std::function<void()> open;  // opens (or shows) it
  QString parentForm, parentTag;
  bool byChoice = false;  // opened by choosing an option (which opens it only once)
};

ChildWindow* FindShown(frmTop& top, const QString& form, const QString& tag) {
  for (ChildWindow* w : top.loadedWindows())
    if (w->formName() == form && w->tag() == tag && w->isShown()) return w;
  return nullptr;
}

// What a keystroke could change in a window: its boxes, lists, ticks and sheets.
std::map<QString, QString> Controls(const ChildWindow& w) {
  std::map<QString, QString> out;
  int n = 0;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    const QString key = c->objectName() + "#" + QString::number(n++);
    if (auto* e = qobject_cast<QLineEdit*>(c)) out[key] = e->text();
    else if (auto* b = qobject_cast<QComboBox*>(c)) out[key] = b->currentText();
    else if (auto* t = qobject_cast<QTextEdit*>(c)) out[key] = t->toPlainText();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) out[key] = t->toPlainText();
    else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) out[key] = b->isChecked() ? "1" : "0";
    else if (auto* ws = qobject_cast<Worksheet*>(c)) {
      const Sheet& sh = ws->sheet();
      QString cells;
      for (int r = 1; r <= sh.LastDataRow(); ++r)
        for (int col = 1; col <= sh.LastDataColumn(); ++col) cells += ws->DisplayText(r, col) + "\t";
      out[key] = cells;
    }
  }
  return out;
}

class CloseWindowTest : public ActiveWindowTest {
 protected:
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // The window of a kind, shown (opened again when it has gone).
  ChildWindow* Show(const WindowKind& kind) {
    ChildWindow* w = FindShown(*top, kind.form, kind.tag);
    if (!w) {
      kind.open();
      Pump();
      w = FindShown(*top, kind.form, kind.tag);
    }
    if (w) w->ShowWindow();
    return w;
  }

  // Every window the registered commands open (the editing, output, file and help commands
  // open none of their own), and every window those open in turn: by the buttons that define,
  // expand, list, validate or show something else, by the choices that bring a worksheet
  // (nonuniform lag classes, polygon shapes), and by List Graph Values of a chart; in the
  // order found.
  // `choices`: only the windows that choices bring, after those of the buttons and commands.
  void Discover(bool choices) {
    auto known = [this](const ChildWindow* w) -> WindowKind* {
      for (WindowKind& k : kinds)
        if (k.form == w->formName() && k.tag == w->tag()) return &k;
      return nullptr;
    };
    auto tryOpen = [&](const std::string& how, const std::function<void()>& open, const WindowKind* parent,
                       bool choice = false) {
      if (!parent)  // a command of the main window: nothing else shown
        for (ChildWindow* w : top->loadedWindows())
          if (w->isShown()) w->exitWindow();
      Pump();
      QList<ChildWindow*> shownBefore;
      for (ChildWindow* w : top->loadedWindows())
        if (w->isShown()) shownBefore.append(w);
      open();
      Pump();
      for (ChildWindow* w : top->loadedWindows()) {
        if (!w->isShown() || shownBefore.contains(w)) continue;
        WindowKind* k = known(w);
        if (!k) {
          kinds.push_back({w->formName(), w->tag(), how, open, parent ? parent->form : QString(),
                           parent ? parent->tag : QString(), choice});
        } else if (k->byChoice && !choice && parent && k->parentForm == parent->form && k->parentTag == parent->tag) {
          // A button of the same window opens it too: that is how a user opens it again once
          // the choice is made.
          k->how = how;
          k->open = open;
          k->byChoice = false;
        }
      }
    };
    static const QRegularExpression opener(
        "^(cmd(\\w*Expand|Surface|Cloud|Draw|Define\\w*|\\w*List|\\w*Enlarge|Scattergram|View\\w*|3d|Validate|"
        "SimKrigingSecondaryData)|optLagClassInterval1|chkPolygon)$");
    // The buttons (and List Graph Values) or the choices of one window.
    auto crawl = [&](size_t i, bool choices) {
      const WindowKind parent = kinds[i];
      ChildWindow* w = Show(parent);
      if (!w) return;
      Pump();
      std::vector<QAbstractButton*> controls;
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (opener.match(b->objectName()).hasMatch() && b->isCheckable() == choices) controls.push_back(b);
      for (QAbstractButton* b : controls) {
        // A window may hold several buttons of one name (one on each tab): the n-th of them.
        const QString name = b->objectName();
        const QList<QAbstractButton*> named = w->findChildren<QAbstractButton*>(name);
        const qsizetype nth = named.indexOf(b);
        tryOpen(parent.how + " > " + name.toStdString() + (named.size() > 1 ? "#" + std::to_string(nth) : ""),
                [this, parent, name, nth, choices] {
                  ChildWindow* p = Show(parent);
                  if (!p) return;
                  const QList<QAbstractButton*> all = p->findChildren<QAbstractButton*>(name);
                  QAbstractButton* c = nth < all.size() ? all[nth] : nullptr;
                  if (!c || !c->isEnabled() || !c->isVisibleTo(p)) return;
                  if (choices && c->isChecked()) c->setChecked(false);  // chosen again, as a user would
                  // Clicked: a control that takes the keyboard by a click takes it, and is the
                  // one the window must give it back to.
                  WindowManagerActivates();
                  QTest::mousePress(c, Qt::LeftButton);
                  userLeft_ = QApplication::focusWidget();
                  if (c->focusPolicy() & Qt::ClickFocus) {
                    EXPECT_EQ(userLeft_, c);
                  }
                  QTest::mouseRelease(c, Qt::LeftButton);
                },
                &parent, choices);
      }
      if (!choices && (w->menuContent() == MenuContent::Chart2D || w->menuContent() == MenuContent::Chart3D))
        tryOpen(parent.how + " > ID_ListGraphValues", [this, parent] {
          if (!Show(parent)) return;
          WindowManagerActivates();
          userLeft_ = QApplication::focusWidget();  // a tool takes no keyboard
          top->ExecuteToolCommand("ID_ListGraphValues");
        }, &parent);
    };
    // The choices go last: they change the analysis (nonuniform lag classes clear the
    // semivariances that Expand needs), so the windows found before them are tried first.
    size_t from = kinds.size();
    if (!choices) {
      for (ChildWindow* w : top->loadedWindows())
        if (w->isShown()) w->exitWindow();
      for (const QString& command : WindowCommands(*top))
        tryOpen(command.toStdString(), [this, command] { top->ExecuteToolCommand(command); }, nullptr);
      from = 0;
    } else {
      const size_t before = kinds.size();
      for (size_t i = 0; i < before; ++i) {
        crawl(i, true);
        // The buttons the choices enabled, with the windows the choices opened gone again.
        for (ChildWindow* w : top->loadedWindows())
          if (w->isShown()) w->exitWindow();
        crawl(i, false);
      }
    }
    for (size_t i = from; i < kinds.size(); ++i) crawl(i, false);
  }

  // Each window from `from` on closed in each of its ways, then digits typed.
  void CloseEachWay(size_t from) {
    frmDataWS* data = ws();
    enum Way { CloseBox, OwnButton, Escape };
    for (size_t k = from; k < kinds.size(); ++k) {
      const WindowKind& kind = kinds[k];
      for (Way way : {CloseBox, OwnButton, Escape}) {
        const char* wayName = way == CloseBox ? "close box" : way == OwnButton ? "own button" : "Esc";
        SCOPED_TRACE(kind.how + " " + kind.form.toStdString() + " by the " + wayName);
        // The window the user came from: the one it is opened from; for the windows of the
        // main window's commands, the summary statistics of Z (whose text takes no typing),
        // clicked between opening the window and going back to it.
        // The data worksheet stays open behind, as it does for a user.
        for (ChildWindow* c : top->loadedWindows())
          if (c->isShown() && c != data) c->exitWindow();
        data->ShowWindow();
        const QString before = kind.form == "frmMain" ? "ID_SummaryStatisticsZ2" : "ID_SummaryStatisticsZ";
        top->ExecuteToolCommand(before);
        Pump();
        userLeft_ = nullptr;
        ChildWindow* w = Show(kind);
        if (!w) {
          std::string all;
          for (ChildWindow* c : top->loadedWindows()) all += c->formName().toStdString() + "/" + c->tag().toStdString() + (c->isShown() ? "+ " : "- ");
          for (auto& m : decline.shown) all += "[" + m + "]";
          ADD_FAILURE() << all;
        }
        ASSERT_NE(w, nullptr) << "not opened again";
        ChildWindow* previous = nullptr;
        if (kind.parentForm.isEmpty()) {
          previous = FindShown(*top, kind.form == "frmMain" ? "frmMain2" : "frmMain", {});
          ASSERT_NE(previous, nullptr);
          previous->ShowWindow();
          WindowManagerActivates();
          userLeft_ = QApplication::focusWidget();
          w->ShowWindow();
        } else {
          previous = FindShown(*top, kind.parentForm, kind.parentTag);
          ASSERT_NE(previous, nullptr);
        }
        // The control that had the keyboard in the window the user came from.
        QPointer<QWidget> left = userLeft_.data();
        ASSERT_TRUE(left && previous->isAncestorOf(left)) << ControlName(left);
        WindowManagerActivates();
        ASSERT_EQ(top->activeChild(), w);
        const QString form = w->formName(), tag = w->tag();
        QPointer<ChildWindow> going = w;
        // The windows shown behind it, the bottom one first: they keep their order.
        auto stack = [this](const QMdiSubWindow* except) {
          std::vector<std::string> out;
          for (QMdiSubWindow* sw : top->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (sw->isVisible() && sw != except) out.push_back(sw->objectName().toStdString());
          return out;
        };
        std::vector<std::string> stackBefore = stack(w->subWindow());
        bool closed = true;
        switch (way) {
          case CloseBox: w->subWindow()->close(); break;
          case OwnButton: {
            QPushButton* b = nullptr;
            for (const char* name : {"cmdExit", "cmdCancel", "cmdOK"})
              if ((b = w->findChild<QPushButton*>(name)) && b->isVisibleTo(w) && b->isEnabled()) break;
              else b = nullptr;
            if (b) b->click();
            else closed = false;
            break;
          }
          case Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top.get(), Qt::Key_Escape);
            break;
        }
        Pump();
        WindowManagerActivates();
        if (!closed || FindShown(*top, form, tag)) {
          // The window has no such way out (no Exit button, or Esc means nothing there).
          if (going && going->isShown()) going->exitWindow();
          Pump();
          continue;
        }
        ASSERT_NE(top->activeChild(), nullptr) << "no window is active";
        EXPECT_EQ(top->activeChild()->formName().toStdString(), previous->formName().toStdString());
        EXPECT_EQ(top->activeChild(), previous);
        EXPECT_EQ(top->mdiArea()->activeSubWindow(), previous->subWindow());
        EXPECT_EQ(FocusForm().toStdString(), previous->formName().toStdString());
        EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(left)) << "the control the user left";
        // It is the window in front, and the others behind it kept their order: the data
        // worksheet did not come up over them.
        std::erase(stackBefore, previous->subWindow()->objectName().toStdString());
        stackBefore.push_back(previous->subWindow()->objectName().toStdString());
        EXPECT_EQ(stack(nullptr), stackBefore);
        std::map<ChildWindow*, std::map<QString, QString>> hidden;
        for (ChildWindow* c : top->loadedWindows())
          if (!c->isShown()) hidden[c] = Controls(*c);
        const Sheet sheetBefore = data->ssData->sheet();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : top.get();
        QTest::keyClicks(focus, "75");
        Pump();
        const Sheet sheetTyped = data->ssData->sheet();
        EXPECT_TRUE(data->ssData->sheet() == sheetBefore) << "a typed digit reached the data worksheet";
        for (auto& [c, controls] : hidden)
          EXPECT_TRUE(Controls(*c) == controls) << "a typed digit reached the hidden " << c->formName().toStdString();
        // The digits went into the window the user came back to: rubbed out again, as the user
        // would, so that its settings (a map file name, a sheet's cells) stay as they were. In a
        // sheet they opened a cell editor: Esc leaves the cell as it was.
        if (sheetTyped == sheetBefore) {
          QWidget* now = QApplication::focusWidget();
          if (now && now != focus && focus->isAncestorOf(now)) {
            QTest::keyClick(now, Qt::Key_Escape);
          } else if (now == focus) {
            QTest::keyClick(focus, Qt::Key_Backspace);
            QTest::keyClick(focus, Qt::Key_Backspace);
          }
          Pump();
        }
      }
    }
  }

  std::vector<WindowKind> kinds;
  DeclineEverything decline;
  QPointer<QWidget> userLeft_;  // the control that had the keyboard when a window was opened
};

TEST_F(CloseWindowTest, ClosingAWindowInAnyWayGivesTheKeyboardBackToTheWindowBefore) {
  // The sample with U as the covariate, its semivariances and a kriged map: every window has
  // something to show.
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true, 0, (dir_ / "walker_vu.txt").string()));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  InitializeKrigingParameters("PARTIAL");
  State().krgOutputFile = (dir_ / "walker.krg").string();
  ASSERT_TRUE(RunInterpolation("krig"));

  Services::Install(&decline, nullptr, nullptr, nullptr, nullptr, nullptr);
  SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  services.dialogs.answers.clear();
  for (int i = 0; i < 500; ++i) services.dialogs.Choose("");
  Discover(false);
  ASSERT_NO_FATAL_FAILURE(CloseEachWay(0));
  const size_t first = kinds.size();
  Discover(true);
  ASSERT_NO_FATAL_FAILURE(CloseEachWay(first));
  std::string names;
  for (const WindowKind& k : kinds) names += k.form.toStdString() + (k.tag.isEmpty() ? "" : "/" + k.tag.toStdString()) + " ";
  std::fprintf(stderr, "windows: %s\n", names.c_str());
  SetDialogRunner({});
}


// The issue's ways back, each after a command that runs busy: the window the user comes back
// to has the keyboard on the control the user left, the tools follow that control, and a digit
// typed goes there (into the clicked cell of a sheet).
TEST_F(CloseWindowTest, AfterABusyCommandTheWindowComingBackHasTheControlTheUserLeft) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  InitializeKrigingParameters("PARTIAL");
  State().krgOutputFile = (dir_ / "walker.krg").string();
  ASSERT_TRUE(RunInterpolation("krig"));
  frmDataWS* data = ws();
  // A data cell clicked (row 5, column 7).
  auto clickCell = [this, data]() -> QWidget* {
    data->ShowWindow();
    WindowManagerActivates();
    QTest::mouseClick(data->ssData->viewport(), Qt::LeftButton, {},
                      data->ssData->visualRect(data->ssData->model()->index(4, 6)).center());
    return data->ssData;
  };
  // A box clicked, or a button pressed (released by the next step) in the window a command opens.
  auto inWindow = [this](const char* command, std::function<QWidget*()> control, bool press) {
    return [this, command, control, press]() -> QWidget* {
      top->ExecuteToolCommand(command);
      WindowManagerActivates();
      QWidget* c = control();
      if (press) QTest::mousePress(c, Qt::LeftButton);
      else QTest::mouseClick(c, Qt::LeftButton);
      return c;
    };
  };
  auto release = [](QWidget* c) { QTest::mouseRelease(c, Qt::LeftButton); };
  auto frequencyZ = [this](QWidget*) { top->ExecuteToolCommand("ID_FrequencyZ"); };
  struct WayBack {
    const char* path;
    std::function<QWidget*()> leave;    // the control the keyboard is put on
    std::function<void(QWidget*)> act;  // what the user does next
    const char* opened;                 // the window that opens, closed by its close box ("": none)
    std::function<QWidget*()> back = {};  // the control that gets the keyboard back, when not the one left
  };
  const WayBack ways[] = {
      {"a data cell, Frequency Z", clickCell, frequencyZ, "frmFreqZ"},
      {"Active Lag Distance, Frequency Z",
       inWindow("ID_VariogramZ", [] { return frmAutocor::Existing(AnalysisVariable::Z)->txtActiveLag; }, false),
       frequencyZ, "frmFreqZ"},
      {"Validate", inWindow("ID_Krig", [] { return frmKrig::Existing()->cmdValidate; }, true), release, "frmXValid"},
      {"Draw", inWindow("ID_Map", [] { return frmMap::Existing()->cmdDraw; }, true), release, "frmMapGraphKL"},
      // The run shows the map window and presses its Draw button: closing the image brings the
      // map window back, with the control the user left in it.
      {"Draw, the image closed, then a kriging run that draws its map",
       [this, inWindow, release] {
         QWidget* draw = inWindow("ID_Map", [] { return frmMap::Existing()->cmdDraw; }, true)();
         release(draw);
         WindowManagerActivates();
         frmMapGraphKL::Existing()->subWindow()->close();
         return inWindow("ID_Krig", [] { return frmKrig::Existing()->cmdCalculate; }, true)();
       },
       [this](QWidget* c) {
         services.messages.Answer(MsgAnswer::Yes);  // the map of the first run is overwritten
         QTest::mouseRelease(c, Qt::LeftButton);
       },
       "frmMapGraphKL", [] { return frmMap::Existing()->cmdDraw; }},
      // Last: the rebuild with the covariate changes the analysis.
      {"a data cell, a column assignment with a rebuild", clickCell,
       [this, data](QWidget*) {
         // The assignment dialog takes the keyboard, as it does on a desktop; then the build
         // asks whether to go on with fewer covariate values (OK).
         services.messages.Answer(MsgAnswer::OK);
         DialogAnswers answers;
         answers.ThenDrive([](QDialog& d) {
           auto& a = static_cast<frmDataWSAssign&>(d);
           d.show();
           d.activateWindow();
           QApplication::processEvents();
           QTest::mouseClick(a.optColumnAssign[static_cast<int>(DataRole::Z2)], Qt::LeftButton, {}, QPoint(6, 6));
           QTest::mouseClick(a.cmdExit, Qt::LeftButton);
         });
         QHeaderView* h = data->ssData->horizontalHeader();
         QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                           QPoint(h->sectionViewportPosition(3) + h->sectionSize(3) / 2, h->height() - 4));
         EXPECT_EQ(State().wsZ2Field, 4);
         EXPECT_TRUE(State().covariateBuilt);
       },
       ""},
  };
  for (const WayBack& way : ways) {
    SCOPED_TRACE(way.path);
    for (ChildWindow* c : top->loadedWindows())
      if (c->isShown() && c != data) c->exitWindow();
    Pump();
    QPointer<QWidget> control = way.leave();
    ASSERT_TRUE(control);
    ASSERT_EQ(ControlName(QApplication::focusWidget()), ControlName(control));
    way.act(control);
    WindowManagerActivates();
    if (*way.opened) {
      ASSERT_NE(top->activeChild(), nullptr);
      ASSERT_EQ(top->activeChild()->formName().toStdString(), way.opened);
      top->activeChild()->subWindow()->close();
      Pump();
      WindowManagerActivates();
    }
    if (way.back) control = way.back();
    ASSERT_TRUE(control);
    ChildWindow* window = nullptr;
    for (QWidget* w = control; w && !window; w = w->parentWidget()) window = qobject_cast<ChildWindow*>(w);
    ASSERT_NE(top->activeChild(), nullptr);
    EXPECT_EQ(top->activeChild()->formName().toStdString(), window->formName().toStdString());
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(control));
    auto* sheet = qobject_cast<Worksheet*>(control.data());
    EXPECT_EQ(top->tool("ID_Sort")->isEnabled(), sheet != nullptr) << "the sheet tools follow the control";
    EXPECT_EQ(top->tool("ID_IncreaseDecimals")->isEnabled(), sheet != nullptr);
    if (sheet) {
      // The digit opens the clicked cell; Esc leaves it as it was.
      const Sheet before = sheet->sheet();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
      EXPECT_EQ(sheet->ActiveRow(), 5);
      EXPECT_EQ(sheet->ActiveCol(), 7);
      QWidget* editor = QApplication::focusWidget();
      if (editor && sheet->viewport()->isAncestorOf(editor)) QTest::keyClick(editor, Qt::Key_Escape);
      else ADD_FAILURE() << "the digit went to " << ControlName(editor);
      EXPECT_TRUE(sheet->sheet() == before);
    } else if (auto* box = qobject_cast<QLineEdit*>(control.data())) {
      const QString before = box->text();
      QTest::keyClick(box, Qt::Key_7);
      EXPECT_TRUE(box->text().contains('7')) << box->text().toStdString();
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(box->text().toStdString(), before.toStdString());
    }
  }
}

// A window left behind by a busy command and brought back by a click on one of its labels
// (no control of its own) gets the keyboard on the control the user left, not on its first.
TEST_F(CloseWindowTest, AClickOnALabelOfTheWindowBehindGivesItsControlBack) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  frmDataWS* data = ws();
  data->ShowWindow();
  WindowManagerActivates();
  QTest::mouseClick(data->ssData->viewport(), Qt::LeftButton, {},
                    data->ssData->visualRect(data->ssData->model()->index(4, 6)).center());
  ASSERT_EQ(QApplication::focusWidget(), data->ssData);
  top->ExecuteToolCommand("ID_FrequencyZ");
  WindowManagerActivates();
  ASSERT_EQ(top->activeChild()->formName().toStdString(), "frmFreqZ");
  QTest::mouseClick(static_cast<QWidget*>(data->lblDataTitle), Qt::LeftButton);
  Pump();
  ASSERT_EQ(top->activeChild(), data);
  EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(data->ssData));
  EXPECT_TRUE(top->tool("ID_Sort")->isEnabled());
}

// A press on the title bar of the window in front, where the user works, leaves the keyboard on
// the control the user left, and nothing takes it back afterwards: Alt alone gives the menu bar
// the keyboard (and Esc gives it back), and a press on another window and back on this title
// bar returns to the same control.
TEST_F(ActiveWindowTest, APressOnTheTitleBarOfTheWindowInFrontKeepsItsControl) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  struct Case {
    const char* command;
    std::function<QWidget*(ChildWindow*)> control;
  } cases[] = {
      {"ID_SummaryStatisticsZ", [](ChildWindow* w) { return static_cast<frmMain*>(w)->optZTransform[0]; }},
      {"ID_VariogramZ", [](ChildWindow* w) { return static_cast<frmAutocor*>(w)->txtActiveLag; }},
      {"ID_Worksheet", [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->ssData; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    top->ExecuteToolCommand(c.command);
    WindowManagerActivates();
    ChildWindow* w = top->activeChild();
    ASSERT_NE(w, nullptr);
    QWidget* control = c.control(w);
    if (auto* sheet = qobject_cast<QAbstractItemView*>(control))
      ClickCell(sheet, 3, 4);
    else
      ClickOn(control);
    ASSERT_EQ(ControlName(QApplication::focusWidget()), ControlName(control));
    ClickOnTitleBar(w->subWindow());
    LetEventsRun();
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(control)) << "after the press on the title bar";
    EXPECT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), static_cast<QWidget*>(top->menuBar())) << "Alt alone";
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(control)) << "after Esc";
    ChildWindow* other = top->findLoaded(c.command == std::string("ID_Worksheet") ? "frmMain" : "frmDataWS");
    ASSERT_NE(other, nullptr);
    other->ShowWindow();
    ClickOnTitleBar(other->subWindow());
    ClickOnTitleBar(w->subWindow());
    LetEventsRun();
    EXPECT_EQ(top->activeChild(), w);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(control)) << "back from another window";
    EXPECT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), static_cast<QWidget*>(top->menuBar()))
        << "Alt alone, back from another window";
    PressKey(Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace zq::test
