// The keys the menus show, typed as a user types them: each key is sent to the control that
// has the keyboard, in a window where its command is enabled, and the command runs. Ctrl+E
// opens the graph settings editor of every kind of chart window, also from a text box of
// the window that binds the key to an editing move of its own.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "chart_print_hook.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "shell/frmChild.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The form holding the keyboard focus, in one of its controls or on its frame ("" when no
// child window has it).
QString FocusForm() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (auto* c = qobject_cast<ChildWindow*>(w)) return c->formName();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w); frame && qobject_cast<ChildWindow*>(frame->widget()))
      return qobject_cast<ChildWindow*>(frame->widget())->formName();
  }
  return {};
}

// A text box with the keyboard bindings of an X11 desktop, where Ctrl+E moves to the end of
// the line: the box claims the key before any shortcut sees it.
class EndOfLineOnCtrlE : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_E && k->modifiers() == Qt::ControlModifier) e->accept();
    }
    return false;
  }
};

// The key sequence a menu shows beside an entry, as the menu draws it: the text after a tab
// in the caption, else the entry's shortcut.
QString ShownKey(const QAction* a) {
  const qsizetype tab = a->text().indexOf('\t');
  if (tab >= 0) return a->text().mid(tab + 1);
  return a->shortcut().toString(QKeySequence::NativeText);
}

void CollectShownKeys(const QMenu* m, std::map<QString, QStringList>& keys) {
  for (QAction* a : m->actions()) {
    if (a->menu()) CollectShownKeys(a->menu(), keys);
    else if (!a->isSeparator() && !ShownKey(a).isEmpty()) keys[ShownKey(a)].append(a->objectName());
  }
}

// Sends a key sequence as a user types it, to the control that has the keyboard.
void TypeKey(const QString& key) {
  const QKeyCombination k = QKeySequence(key)[0];
  ASSERT_NE(QApplication::focusWidget(), nullptr) << key.toStdString();
  PressKey(k.key(), k.keyboardModifiers());
  Pump();
}

class ShortcutKeyTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ActivateMainWindow();
  }

  // What the window manager does for the program's window: it is the active one.
  void ActivateMainWindow() {
    Pump();
    if (QApplication::activeWindow() != top.get()) {
      top->activateWindow();
      Pump();
    }
  }

  // The window is brought forward as the user does it and has the keyboard.
  void Front(ChildWindow* w) {
    ASSERT_NE(w, nullptr);
    w->ShowWindow();
    ActivateMainWindow();
    ASSERT_EQ(top->activeChild(), w) << w->formName().toStdString();
    if (FocusForm() != w->formName()) ClickOnTitleBar(w->subWindow());
    QWidget* f = QApplication::focusWidget();
    ASSERT_EQ(FocusForm().toStdString(), w->formName().toStdString())
        << (f ? f->metaObject()->className() + std::string(" ") + f->objectName().toStdString() : "no focus");
  }

  // Ctrl+E in the window, from the control that has the keyboard and then from its first
  // text box: the graph settings editor opens when Edit Graph is enabled there and reaches
  // the window's edit button (and is cancelled), nothing otherwise.
  void CtrlEInWindow(const std::string& kind, const QString& form, bool editable, bool reaches = true) {
    SCOPED_TRACE(kind);
    ChildWindow* w = top->findLoaded(form);
    ASSERT_NE(w, nullptr) << form.toStdString() << " is not open";
    ASSERT_NO_FATAL_FAILURE(Front(w));
    EXPECT_EQ(top->tool("ID_EditGraph")->isEnabled(), editable);
    auto sendAndExpect = [&](const char* from) {
      DialogAnswers answers;
      if (editable && reaches)
        answers.ThenDrive([](QDialog& d) {
          auto* editor = qobject_cast<frmGraphAnnotate*>(&d);
          ASSERT_NE(editor, nullptr) << d.objectName().toStdString();
          editor->cmdCancel->click();
        });
      TypeKey("Ctrl+E");
      const std::vector<QString> expected =
          editable && reaches ? std::vector<QString>{"frmGraphAnnotate"} : std::vector<QString>{};
      EXPECT_EQ(answers.shown(), expected) << from;
    };
    sendAndExpect("the control that has the keyboard");
    QLineEdit* box = nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
        box = e;
        break;
      }
    if (!box) return;
    EndOfLineOnCtrlE x11;
    box->installEventFilter(&x11);
    ASSERT_EQ(ClickOn(box), box);
    const QString text = box->text();
    sendAndExpect(("the text box " + box->objectName()).toUtf8().constData());
    EXPECT_EQ(box->text(), text);
    box->removeEventFilter(&x11);
    ++textBoxesTried;
  }

  int textBoxesTried = 0;
};

// Every kind of chart window of a Walker Lake session: frequency, posting, the autocorrelation
// window (Edit Graph is disabled there), expanded variogram, variance cloud, semivariance
// surface, regression, the map image in 3-D and 2-D, cross-validation and the polygon map
// (whose edit button Edit Graph does not reach: a double click on the map edits it).
TEST_F(ShortcutKeyTest, CtrlEOpensTheGraphSettingsInEveryKindOfChartWindow) {
  State().preferences.wsDefaultZ2Field = 4;  // U: the regression of V on U
  services.messages.Answer(MsgAnswer::OK);     // U has fewer values than V: the build goes on
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services));
  ASSERT_TRUE(State().covariateBuilt);
  struct Kind {
    const char* kind;
    const char* form;
    std::function<void()> open;
    bool editable;
    bool reaches = true;  // Edit Graph reaches the window's edit button
  };
  const auto run = [this](const char* id) {
    return [this, id] {
      top->ExecuteToolCommand(id);
      Pump();
    };
  };
  const Kind kinds[] = {
      {"frequency", "frmFreqZ", run("ID_FrequencyZ"), true},
      {"quantiles posting", "frmPosting2d", run("ID_QuantilesZ"), true},
      {"autocorrelation", "frmAutocor",
       [this] {
         top->ExecuteToolCommand("ID_VariogramZ");
         Pump();
         frmAutocor::Existing(AnalysisVariable::Z)->cmdCalculate->click();
         Pump();
       },
       false},
      {"expanded variogram", "frmAutocorgraph",
       [] {
         frmAutocor::Existing(AnalysisVariable::Z)->IsoExpandButton(1)->click();
         Pump();
       },
       true},
      {"variance cloud", "frmCloud",
       [this] {
         frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
         a->ShowWindow();
         Pump();
         Chart2DWidget* chart = a->ChartOf(1, -1);
         const chart::ChartLayout& L = chart->Layout();
         const chart::Series& s = chart->Chart().series[0];
         ClickThroughWindow(chart, QPoint(static_cast<int>(std::lround(L.XToPixel(s.x[2]))),
                                          static_cast<int>(std::lround(L.YToPixel(s.y[2])))));
         Pump();
       },
       true},
      {"semivariance surface", "frmAnisoMap",
       [] {
         frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
         a->ShowWindow();
         a->cmdSurface->click();
         Pump();
       },
       true},
      {"regression", "frmRegressX", run("ID_SummaryStatisticsXRegression"), true},
      {"3-D map", "frmMapGraphKL",
       [this] {
         top->ExecuteToolCommand("ID_3dMap");
         frmMap::Existing()->cmdDraw->click();
         Pump();
       },
       true},
      {"2-D map", "frmMapGraphKL",
       [this] {
         top->ExecuteToolCommand("ID_2dMap");
         frmMap::Existing()->cmdDraw->click();
         Pump();
       },
       true},
      {"cross-validation graph", "frmXValid",
       [this] {
         top->ExecuteToolCommand("ID_Krig");
         frmKrig::Existing()->cmdValidate->click();
         Pump();
       },
       true},
      {"polygon map", "frmPolygonMap",
       [] {
         frmKrig* k = frmKrig::Existing();
         k->ShowWindow();
         k->chkPolygon->click();
         k->cmdDefinePolygon->click();
         Pump();
         Worksheet* ss = frmPolygonWS::Existing()->ss;
         const char* cells[][2] = {{"Polygon", ""}, {"Include", ""}, {"10", "10"},
                                   {"250", "10"}, {"250", "290"}, {"10", "290"}};
         for (int r = 0; r < 6; ++r)
           for (int c = 0; c < 2; ++c)
             if (*cells[r][c]) ss->sheetModel()->setData(ss->sheetModel()->index(r, c), cells[r][c], Qt::EditRole);
         frmPolygonWS::Existing()->cmdView->click();
         Pump();
       },
       true, false},
  };
  std::set<QString> forms;
  for (const Kind& k : kinds) {
    k.open();
    ASSERT_NO_FATAL_FAILURE(CtrlEInWindow(k.kind, k.form, k.editable, k.reaches));
    forms.insert(k.form);
  }
  EXPECT_GT(textBoxesTried, 0) << "a chart window with a text box";
  // Every chart window the session opened was among them.
  for (ChildWindow* w : top->loadedWindows()) {
    const MenuContent c = w->menuContent();
    if (w->isShown() && (c == MenuContent::Chart2D || c == MenuContent::Chart3D)) {
      EXPECT_TRUE(forms.count(w->formName())) << w->formName().toStdString() << " was not tried";
    }
  }
}

// The chart windows of samples along a line: the transect of the kriged line and the
// one-dimensional quantiles posting.
TEST_F(ShortcutKeyTest, CtrlEOpensTheGraphSettingsInTheWindowsOfALine) {
  const std::string file = (dir_ / "line.txt").string();
  {
    std::ofstream out(file);
    out << "ID\tX\tDepth\n";
    for (int i = 0; i < 40; ++i)
      out << i + 1 << '\t' << 2.5 * i + (i % 3) * 0.4 << '\t' << 20 + 6 * std::sin(i / 5.0) + (i * 7 % 5) * 0.8 << '\n';
  }
  top->ExecuteToolCommand("ID_Worksheet");
  Preferences& p = State().preferences;
  p.wsDefaultSIDField = 1, p.wsDefaultXField = 2, p.wsDefaultYField = 0, p.wsDefaultZField = 3;
  p.wsDefaultRebuildOnImport = false;
  p.autoDrawMap = true;
  ASSERT_TRUE(ws()->LoadTextFile(file));
  ws()->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt);
  ASSERT_FALSE(State().data2D);
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "line.krg"));
  Pump();
  ASSERT_NO_FATAL_FAILURE(CtrlEInWindow("transect", "frmTransect", true));
  top->ExecuteToolCommand("ID_QuantilesZ");
  Pump();
  ASSERT_NO_FATAL_FAILURE(CtrlEInWindow("quantiles posting of a line", "frmPosting1d", true));
}

// Every other key the menu bar's menus and the right-click menu show runs its command where
// it is enabled: the sheet's keys in the data worksheet, the graph's keys in the frequency
// chart, the project's keys anywhere.
TEST_F(ShortcutKeyTest, EveryKeyTheMenusShowRunsItsCommand) {
  std::map<QString, QStringList> shown;
  for (QAction* a : top->menuBar()->actions())
    if (a->menu()) CollectShownKeys(a->menu(), shown);
  CollectShownKeys(top->rightClickMenu(), shown);

  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  top->ExecuteToolCommand("ID_FrequencyZ");
  Pump();
  frmDataWS* data = ws();
  ChildWindow* chart = top->findLoaded("frmFreqZ");
  ASSERT_NE(chart, nullptr);
  const Sheet& sheet = data->ssData->sheet();
  // Two rows of the unassigned column U that hold values.
  int row = 1;
  while (row < sheet.LastDataRow() && (sheet.IsEmpty(row, 4) || sheet.IsEmpty(row + 1, 4))) ++row;
  const double u1 = sheet.Value(row, 4), u2 = sheet.Value(row + 1, 4);
  const std::string project = (dir_ / "walker.par").string();
  std::vector<std::string> printed;
  std::optional<DialogAnswers> editor;
  size_t requests = 0;  // file dialogs asked for before the key
  SetChartPrintDialogHook([&printed] {
    printed.push_back("chart print dialog");
    return false;
  });

  struct KeyCase {
    const char* key;
    ChildWindow* window;                  // where the user types it
    std::function<void()> prepare;        // the selection or answers it needs
    std::function<void()> check;          // what the command did
  };
  const std::vector<KeyCase> cases = {
      {"Ctrl+X", data, [&] { data->ssData->SelectBlock(row, 4, row + 1, 4); },
       [&] {
         double v1 = 0, v2 = 0;
         std::istringstream(services.clipboard.text) >> v1 >> v2;
         EXPECT_EQ(v1, u1);
         EXPECT_EQ(v2, u2);
         EXPECT_TRUE(sheet.IsEmpty(row, 4));
         EXPECT_TRUE(sheet.IsEmpty(row + 1, 4));
       }},
      {"Ctrl+V", data,
       [&] {
         services.clipboard.text = "12.5";
         data->ssData->SelectBlock(row, 4, row, 4);
       },
       [&] { EXPECT_EQ(sheet.Value(row, 4), 12.5); }},
      {"Del", data, [&] { data->ssData->SelectBlock(row, 4, row, 4); }, [&] { EXPECT_TRUE(sheet.IsEmpty(row, 4)); }},
      {"Ctrl+C", chart, [&] { QApplication::clipboard()->clear(); },
       [&] {
         const QMimeData* m = QApplication::clipboard()->mimeData();
         EXPECT_TRUE(m && m->hasImage()) << "the chart copied as a picture";
       }},
      // The chart is brought forward from the data worksheet: the worksheet's leaving must
      // not switch off the chart's Print.
      {"Ctrl+P", chart, [&] { printed.clear(); },
       [&] { EXPECT_EQ(printed, std::vector<std::string>{"chart print dialog"}); }},
      {"Ctrl+E", chart,
       [&] {
         editor.emplace();
         editor->ThenDrive([](QDialog& d) { dynamic_cast<frmGraphAnnotate&>(d).cmdCancel->click(); });
       },
       [&] {
         EXPECT_EQ(editor->shown(), std::vector<QString>{"frmGraphAnnotate"});
         editor.reset();
       }},
      {"Ctrl+S", data, [&] { services.dialogs.Choose(project); },
       [&] {
         EXPECT_EQ(services.dialogs.requests.size(), requests + 1) << "the Save As dialog";
         EXPECT_TRUE(std::filesystem::exists(project));
         EXPECT_EQ(State().parameterFilePath, project);
       }},
      {"Ctrl+O", data,
       [&] {
         if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
         services.dialogs.Choose("");  // cancelled
       },
       [&] {
         ASSERT_EQ(services.dialogs.requests.size(), requests + 1);
         EXPECT_EQ(services.dialogs.requests.back().title, "Open");
       }},
      {"Ctrl+N", data, [&] { if (State().parametersChanged) services.messages.Answer(MsgAnswer::No); },
       [&] {
         EXPECT_FALSE(State().dataBuilt) << "a new project";
         EXPECT_TRUE(State().parameterFilePath.empty());
       }},
  };
  std::set<QString> covered;
  for (const KeyCase& c : cases) covered.insert(c.key);
  for (const auto& [key, entries] : shown)
    EXPECT_TRUE(covered.count(key)) << key.toStdString() << " (" << entries.join(", ").toStdString()
                                    << ") has no case";
  for (const QString& key : covered) EXPECT_TRUE(shown.count(key)) << key.toStdString() << " is shown by no menu";

  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NO_FATAL_FAILURE(Front(c.window));
    if (c.window == data) {
      // The user works in the sheet.
      ASSERT_EQ(ClickCell(data->ssData, row, 4), data->ssData);
    }
    c.prepare();
    requests = services.dialogs.requests.size();
    ASSERT_NO_FATAL_FAILURE(TypeKey(c.key));
    c.check();
    EXPECT_TRUE(services.messages.answers.empty()) << "the question was asked";
    services.messages.answers.clear();
  }
  SetChartPrintDialogHook({});
}

// The window that has the keyboard takes the access keys of its own controls before the menu
// bar, at every press, as a click: Alt+F in the data worksheet presses its Filter button (also
// at the first press after Preferences was closed with Esc and the keyboard came back there),
// Alt+D in the posting window its Define button. A letter that no control of the window carries
// opens its menu, at every press: Alt+F in the posting window, Alt+D in the data worksheet.
TEST_F(ShortcutKeyTest, AWindowsOwnAccessKeyPressesItsControlAndAnyOtherOpensItsMenu) {
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  top->ExecuteToolCommand("ID_QuantilesZ");
  ActivateMainWindow();
  struct Case {
    const char* what;
    QString form;
    Qt::Key key;
    const char* control;  // the button the key presses (null: the menu opens)
    const char* dialog;   // the dialog the button opens
    const char* menu;
    std::function<void()> before;
  } cases[] = {
      {"the data worksheet after Preferences", "frmDataWS", Qt::Key_F, "cmdFilter", "frmFilter", nullptr,
       [this] {
         DialogAnswers answers;
         answers.Then([](QDialog& d) {
           InFront(&d);
           PressKey(Qt::Key_Escape);
           EXPECT_FALSE(d.isVisible()) << "Esc leaves Preferences up";
           return d.result();
         });
         // Alt alone gives the menu bar the keyboard; then F opens File, R its Preferences.
         ASSERT_EQ(PressKey(Qt::Key_Alt, Qt::AltModifier), top->menuBar());
         PressKey(Qt::Key_F);
         ASSERT_EQ(QApplication::activePopupWidget(), top->menu("ID_mnuFile"));
         PressKey(Qt::Key_R);
         EXPECT_EQ(answers.shown(), std::vector<QString>{"frmPreferences"});
         ActivateMainWindow();  // as the window manager does when the dialog has gone
         ASSERT_EQ(FocusForm(), "frmDataWS") << "the keyboard is back in the worksheet";
       }},
      {"the data worksheet", "frmDataWS", Qt::Key_D, nullptr, nullptr, "ID_mnuData", [] {}},
      {"the posting window", "frmPosting2d", Qt::Key_D, "cmdDefine", "frmPostingIntervals", nullptr, [] {}},
      {"the posting window", "frmPosting2d", Qt::Key_F, nullptr, nullptr, "ID_mnuFile", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", Alt+" + QKeySequence(c.key).toString().toStdString());
    top->ExecuteToolCommand(c.form == "frmDataWS" ? "ID_Worksheet" : "ID_QuantilesZ");
    Pump();
    ChildWindow* w = top->findLoaded(c.form);
    ASSERT_NO_FATAL_FAILURE(Front(w));
    c.before();
    if (HasFatalFailure()) return;
    auto* button = c.control ? w->findChild<QAbstractButton*>(c.control) : nullptr;
    if (c.control) {
      ASSERT_NE(button, nullptr);
    }
    for (int press = 1; press <= 3; ++press) {
      SCOPED_TRACE("press " + std::to_string(press));
      DialogAnswers answers;
      answers.OtherwiseCancel();
      PressKey(c.key, Qt::AltModifier);
      QWidget* popup = QApplication::activePopupWidget();
      if (button) {
        EXPECT_EQ(popup, nullptr) << "a menu opened";
        // Qt shows the button down for a moment before it acts.
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 5000));
        Pump();
        EXPECT_EQ(answers.shown(), std::vector<QString>{c.dialog}) << "the button was not pressed";
      } else {
        EXPECT_EQ(popup, top->menu(c.menu));
        EXPECT_EQ(answers.shown(), std::vector<QString>{});
      }
      for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
      Pump();
      ASSERT_NO_FATAL_FAILURE(Front(w));
    }
  }
}

}  // namespace
}  // namespace zq::test
