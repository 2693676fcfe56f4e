// The window that has the keyboard takes the access keys of its own shown, enabled controls
// before the menu bar: a button, check box or option is pressed, a tab shown, a label gives the
// keyboard to its box, at every press; a letter that none of its controls carries opens its
// menu; Alt alone and F10 reach the menu bar. Every window inside the main window, pressed key
// by key as a user presses them, and the controls whose access keys the descriptions of those
// windows name, each found among those the keys reached.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "shell/commands.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

// A control that carries an access key: a button (check box, option), a tab of a tab widget,
// or a label that gives the keyboard to its box.
struct Carrier {
  QPointer<QWidget> control;
  int tab = -1;
  QString caption;

  std::string Name() const {
    return (control ? control->objectName().toStdString() : std::string("?")) + " \"" + caption.toStdString() + "\"";
  }
};

// The keys the shown, enabled controls of `window` carry.
std::map<QKeySequence, std::vector<Carrier>> CarriedKeys(QWidget* window) {
  std::map<QKeySequence, std::vector<Carrier>> keys;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (const QKeySequence k = QKeySequence::mnemonic(b->text()); !k.isEmpty()) keys[k].push_back({w, -1, b->text()});
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (const QKeySequence k = QKeySequence::mnemonic(t->tabText(i));
            !k.isEmpty() && t->isTabEnabled(i) && t->isTabVisible(i))
          keys[k].push_back({w, i, t->tabText(i)});
    } else if (auto* l = qobject_cast<QLabel*>(w);
               l && l->buddy() && l->buddy()->isVisible() && l->buddy()->isEnabled()) {
      if (const QKeySequence k = QKeySequence::mnemonic(l->text()); !k.isEmpty()) keys[k].push_back({w, -1, l->text()});
    }
  }
  return keys;
}

// The choices a window shows: its options and check boxes ticked, and its tabs shown.
struct Choices {
  std::vector<std::pair<QPointer<QAbstractButton>, bool>> ticks;
  std::vector<std::pair<QPointer<QTabWidget>, int>> tabs;
};
Choices ChoicesOf(QWidget* window) {
  Choices c;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isCheckable() && (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)))
      c.ticks.push_back({b, b->isChecked()});
  for (QTabWidget* t : window->findChildren<QTabWidget*>()) c.tabs.push_back({t, t->currentIndex()});
  return c;
}
// Puts the choices back as the user would, by clicks (an option before the controls it shows).
void PutBack(const Choices& c) {
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& [t, index] : c.tabs)
      if (t && t->isVisible() && t->currentIndex() != index)
        ClickThroughWindow(t->tabBar(), t->tabBar()->tabRect(index).center());
    for (const auto& [b, checked] : c.ticks)
      if (b && b->isVisible() && b->isEnabled() && b->isChecked() != checked &&
          (checked || qobject_cast<QCheckBox*>(b)))
        ClickMark(b);
  }
}

// An option or check box ticked by a click on its mark, unless it is ticked already.
void Tick(QAbstractButton* b) {
  if (!b->isChecked()) ClickMark(b);
}

// The autocorrelation window set to nonuniform lag classes, as its Define.. button needs.
void NonuniformLagClasses(ChildWindow* w) { Tick(static_cast<frmAutocor*>(w)->optNonuniform); }

// The menus of the menu bar by their access keys.
std::map<QKeySequence, QMenu*> MenuKeys(QMenuBar* bar) {
  std::map<QKeySequence, QMenu*> menus;
  for (QAction* a : bar->actions())
    if (a->menu() && a->isVisible()) menus[QKeySequence::mnemonic(a->text())] = a->menu();
  return menus;
}

// A window inside the main window and how the user brings it up.
struct Window {
  const char* name;
  std::function<ChildWindow*()> open;  // shows it (again), in front
};

class WindowAccessKeysTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->resize(1200, 800);
    top->show();
    InFront(top.get());
    // Whatever a press opens is closed again without a word: the test looks at where the key went.
    services.messages.otherwise = MsgAnswer::Cancel;
    services.dialogs.otherwiseCancel = true;
  }

  // Shows a window a command opens, with the keyboard in it.
  ChildWindow* ByCommand(const char* id) {
    top->ExecuteToolCommand(id);
    LetEventsRun();
    return top->activeChild();
  }

  // The window in front with the keyboard in one of its controls (or on its frame).
  void Front(ChildWindow* w) {
    ASSERT_NE(w, nullptr);
    w->ShowWindow();
    LetEventsRun();
    InFront(top.get());
    ASSERT_EQ(top->activeChild(), w) << w->formName().toStdString();
    QMdiSubWindow* sub = w->subWindow();
    if (!sub->isAncestorOf(QApplication::focusWidget())) ClickOnTitleBar(sub);
    ASSERT_TRUE(sub->isAncestorOf(QApplication::focusWidget()))
        << "the keyboard is not in " << w->formName().toStdString();
  }

  // Alt pressed and let go alone, and F10, give the menu bar the keyboard, its first menu
  // marked: Down opens that menu, and Esc closes it and gives the keyboard back where it was.
  void ExpectAltAndF10ReachTheMenuBar() {
    QWidget* had = QApplication::focusWidget();
    ASSERT_NE(had, nullptr);
    QMenu* first = nullptr;
    for (QAction* a : top->menuBar()->actions())
      if (a->menu() && a->isVisible()) {
        first = a->menu();
        break;
      }
    ASSERT_NE(first, nullptr);
    for (const auto& [key, mods] : {std::pair{Qt::Key_Alt, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
      SCOPED_TRACE(key == Qt::Key_Alt ? "Alt alone" : "F10");
      EXPECT_EQ(PressKey(key, mods), top->menuBar()) << "the menu bar has not the keyboard";
      PressKey(Qt::Key_Down);
      EXPECT_EQ(QApplication::activePopupWidget(), first) << "Down did not open the first menu";
      PressKey(Qt::Key_Escape);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget(), had) << "the keyboard is not back where it was";
      for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
      if (QApplication::focusWidget() != had) return;
    }
  }

  // Every key the window's controls carry reaches its control, at the first press and at every
  // press after it; a key two of them carry moves the keyboard between them, pressing neither.
  // The menu letters none of them carries open their menus. `reached` gathers the controls
  // reached ("form/control").
  void ExpectKeysReachTheirControls(const Window& win, std::set<std::string>& reached, std::set<std::string>& shared) {
    SCOPED_TRACE(win.name);
    ChildWindow* w = win.open();
    ASSERT_NO_FATAL_FAILURE(Front(w));
    const QString form = w->formName();
    const auto keys = CarriedKeys(w);
    // The choices the keys change are put back before each key, and for the windows after.
    const Choices choices = ChoicesOf(w);
    for (const auto& [key, carriers] : keys) {
      SCOPED_TRACE(key.toString().toStdString() + ": " + carriers.front().Name());
      for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        w = win.open();
        ASSERT_NO_FATAL_FAILURE(Front(w));
        PutBack(choices);
        ASSERT_NO_FATAL_FAILURE(Front(w));
        bool onScreen = true;
        for (const Carrier& c : carriers)
          onScreen = onScreen && c.control && c.control->isVisible() && c.control->isEnabled();
        if (!onScreen) {
          ADD_FAILURE() << "no longer on the screen after the press before";
          break;
        }
        // A button whose press changed its caption (3-d and 2-d) carries another key now.
        if (auto* b = qobject_cast<QAbstractButton*>(carriers.front().control.data());
            b && b->text() != carriers.front().caption)
          break;
        int pressed = 0;
        std::vector<QMetaObject::Connection> spies;
        for (const Carrier& c : carriers)
          if (auto* b = qobject_cast<QAbstractButton*>(c.control.data()))
            spies.push_back(QObject::connect(b, &QAbstractButton::pressed, [&pressed] { ++pressed; }));
        const Carrier& c = carriers.front();
        auto* tabs = qobject_cast<QTabWidget*>(c.control.data());
        // A tab shown already is shown by the key all the same: another one first.
        if (tabs && carriers.size() == 1 && tabs->currentIndex() == c.tab)
          ClickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(c.tab == 0 ? 1 : 0).center());
        PressKey(key[0].key(), Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        if (carriers.size() == 1) {
          if (qobject_cast<QAbstractButton*>(c.control.data())) {
            EXPECT_EQ(pressed, 1) << "the button was not pressed";
          } else if (tabs) {
            EXPECT_EQ(tabs->currentIndex(), c.tab) << "the tab is not shown";
          } else if (auto* l = qobject_cast<QLabel*>(c.control.data())) {
            EXPECT_EQ(QApplication::focusWidget(), l->buddy()) << "the box has not the keyboard";
          }
          if (!HasFailure()) reached.insert(form.toStdString() + "/" + c.Name());
        } else {
          // Two controls of the window carry the key: it goes to one of them, pressing nothing.
          EXPECT_EQ(pressed, 0) << "a button was pressed";
          if (press == 1) {
            std::string names;
            for (const Carrier& k : carriers) names += " " + k.Name();
            shared.insert(form.toStdString() + " " + key.toString().toStdString() + ":" + names);
          }
        }
        // Qt shows a button down for a moment before it acts; then what it opened is closed.
        for (const Carrier& k : carriers) {
          if (auto* b = qobject_cast<QAbstractButton*>(k.control.data())) {
            EXPECT_TRUE(QTest::qWaitFor([b = QPointer<QAbstractButton>(b)] { return !b || !b->isDown(); }, 5000));
          }
        }
        LetEventsRun();
        for (auto& s : spies) QObject::disconnect(s);
        for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
        if (HasFailure()) break;
      }
    }
    for (const auto& [key, menu] : MenuKeys(top->menuBar())) {
      if (keys.count(key)) continue;
      SCOPED_TRACE("the menu key " + key.toString().toStdString());
      w = win.open();
      ASSERT_NO_FATAL_FAILURE(Front(w));
      PressKey(key[0].key(), Qt::AltModifier);
      EXPECT_EQ(QApplication::activePopupWidget(), menu) << "its menu did not open";
      for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
    }
    w = win.open();
    ASSERT_NO_FATAL_FAILURE(Front(w));
    ExpectAltAndF10ReachTheMenuBar();
    ASSERT_NO_FATAL_FAILURE(Front(w));
    PutBack(choices);
  }

  // A control whose access key the description of its window names, as the user finds it: its
  // window opened and set up so that the control is shown and switched on.
  struct Named {
    const char* window;   // the name of the window among those of the test
    const char* control;  // its object name (the tab widget's, for a tab)
    const char* caption;
    std::function<void(ChildWindow*)> prepare = {};
    // Another control of the same window carries the same letter: the key goes to each of
    // them in turn, as Qt shares out a key that is truly ambiguous, pressing no button.
    bool shared = false;
  };

  // Each named control takes its key in its window, at the first press and at the next one.
  void ExpectNamedControlsTakeTheirKeys(const std::vector<Window>& windows, const std::vector<Named>& named) {
    for (const Named& n : named) {
      SCOPED_TRACE(std::string(n.window) + ": " + n.caption);
      const Window* win = nullptr;
      for (const Window& w : windows)
        if (std::string(w.name) == n.window) win = &w;
      ASSERT_NE(win, nullptr);
      ChildWindow* w = win->open();
      ASSERT_NO_FATAL_FAILURE(Front(w));
      if (n.prepare) n.prepare(w);
      w = win->open();
      ASSERT_NO_FATAL_FAILURE(Front(w));
      QWidget* control = nullptr;
      int tab = -1;
      for (QWidget* c : w->findChildren<QWidget*>(n.control)) {
        if (!c->isVisible() || !c->isEnabled()) continue;
        if (auto* t = qobject_cast<QTabWidget*>(c)) {
          for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == n.caption) control = c, tab = i;
        } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->text() == n.caption) {
          control = c;
        }
      }
      ASSERT_NE(control, nullptr) << "not shown and switched on";
      const QKeySequence key = QKeySequence::mnemonic(n.caption);
      auto* button = qobject_cast<QAbstractButton*>(control);
      auto* tabs = qobject_cast<QTabWidget*>(control);
      std::set<std::pair<QWidget*, int>> went;  // where the shared key went (control, tab)
      for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        w = win->open();
        ASSERT_NO_FATAL_FAILURE(Front(w));
        if (tabs && !n.shared && tabs->currentIndex() == tab)
          ClickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(tab == 0 ? 1 : 0).center());
        int pressed = 0;
        QMetaObject::Connection spy;
        if (button) spy = QObject::connect(button, &QAbstractButton::pressed, [&pressed] { ++pressed; });
        PressKey(key[0].key(), Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        if (n.shared) {
          EXPECT_EQ(pressed, 0) << "the button was pressed";
          went.insert(tabs ? std::pair<QWidget*, int>{tabs, tabs->currentIndex()}
                           : std::pair<QWidget*, int>{QApplication::focusWidget(), -1});
        } else if (button) {
          EXPECT_EQ(pressed, 1) << "the button was not pressed";
        } else if (tabs) {
          EXPECT_EQ(tabs->currentIndex(), tab) << "the tab is not shown";
        }
        if (button) QObject::disconnect(spy);
        if (button) {
          EXPECT_TRUE(QTest::qWaitFor([b = QPointer<QAbstractButton>(button)] { return !b || !b->isDown(); }, 5000));
        }
        LetEventsRun();
        for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
      }
      if (n.shared) {
        EXPECT_EQ(went.size(), 2u) << "the key did not go to the two controls in turn";
      }
    }
  }

  // The windows of the sample project, with the data kriged onto the grid.
  std::vector<Window> SampleWindows() {
    auto krig = [this] { return static_cast<frmKrig*>(ByCommand("ID_Krig")); };
    // The autocorrelation window; calculated over uniform lag classes for the windows it opens.
    auto autocor = [this] { return static_cast<frmAutocor*>(ByCommand("ID_VariogramZ")); };
    auto calculated = [autocor] {
      frmAutocor* a = autocor();
      Tick(a->optUniform);
      if (!State().semLagSettingsZ.calculated) ClickThroughWindow(a->cmdCalculate);
      return a;
    };
    return {
        {"data worksheet", [this] { return ByCommand("ID_Worksheet"); }},
        {"Data Summary", [this] { return ByCommand("ID_SummaryStatisticsZ"); }},
        {"frequency", [this] { return ByCommand("ID_FrequencyZ"); }},
        {"posting", [this] { return ByCommand("ID_QuantilesZ"); }},
        {"autocorrelation", [autocor] { return autocor(); }},
        {"lag class intervals",
         [autocor] {
           frmSemIntervalsWS* s = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
           if (!s || !s->isShown()) {
             frmAutocor* a = autocor();
             ClickMark(a->optNonuniform);
           }
           return static_cast<ChildWindow*>(frmSemIntervalsWS::Existing(AnalysisVariable::Z));
         }},
        {"anisotropy map",
         [calculated] {
           frmAnisoMap* m = frmAnisoMap::Existing(AnalysisVariable::Z);
           if (!m || !m->isShown()) ClickThroughWindow(calculated()->cmdSurface);
           return static_cast<ChildWindow*>(frmAnisoMap::Existing(AnalysisVariable::Z));
         }},
        {"expanded variogram",
         [calculated] {
           frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
           if (!g || !g->isShown()) ClickThroughWindow(calculated()->IsoExpandButton(1));
           return static_cast<ChildWindow*>(frmAutocorgraph::Existing(AnalysisVariable::Z, 1));
         }},
        {"interpolation", [krig] { return krig(); }},
        {"polygon sheet",
         [krig] {
           frmPolygonWS* p = frmPolygonWS::Existing();
           if (!p || !p->isShown()) {
             frmKrig* k = krig();
             Tick(k->chkPolygon);
             ClickThroughWindow(k->cmdDefinePolygon);
           }
           return static_cast<ChildWindow*>(frmPolygonWS::Existing());
         }},
        {"jackknife data sheet",
         [krig] {
           frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecJackknife);
           if (!s || !s->isShown()) {
             frmKrig* k = krig();
             Tick(k->optKrigValidationType[1]);
             ClickThroughWindow(k->cmdDefineJacknife);
           }
           return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecJackknife));
         }},
        {"nonstationary means sheet",
         [krig] {
           frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecNonstationaryMeans);
           if (!s || !s->isShown()) {
             frmKrig* k = krig();
             for (QRadioButton* o : {k->optKrigType[1], k->optKrigSimpleType[1]})
               Tick(o);
             ClickThroughWindow(k->cmdKrigDefineNonstationary);
           }
           return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecNonstationaryMeans));
         }},
        {"map", [this] { return ByCommand("ID_3dMap"); }},
    };
  }
};

// Every window of the sample project (kriged onto its grid, so that the map draws).
TEST_F(WindowAccessKeysTest, EveryWindowTakesItsOwnAccessKeysBeforeTheMenus) {
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  InFront(top.get());
  DialogAnswers answers;
  answers.OtherwiseCancel();
  std::set<std::string> reached, shared;
  for (const Window& win : SampleWindows()) ASSERT_NO_FATAL_FAILURE(ExpectKeysReachTheirControls(win, reached, shared));
  for (const std::string& r : reached) std::cout << "  reached " << r << "\n";
  for (const std::string& r : shared) std::cout << "  shared " << r << "\n";

  const auto ordinary = [](ChildWindow* w) { Tick(static_cast<frmKrig*>(w)->optKrigType[0]); };
  ExpectNamedControlsTakeTheirKeys(
      SampleWindows(), {
                           {"autocorrelation", "tabAutocor", "&Drift"},
                           {"autocorrelation", "tabAutocor", "&Fractal"},
                           {"autocorrelation", "tabAutocor", "&Madogram", {}, true},
                           {"autocorrelation", "tabAutocor", "&Moran's I", {}, true},
                           {"autocorrelation", "cmdDefineLagClassIntervals", "D&efine..", NonuniformLagClasses},
                           {"interpolation", "cmdViewFile", "Vie&w.."},
                           {"interpolation", "cmdKrigDefineDrift", "De&fine..", ordinary, true},
                           {"interpolation", "cmdKrigDefinePolynomial", "De&fine..", ordinary, true},
                           {"interpolation", "cmdKrigDefineNonstationary", "D&efine..",
                            [](ChildWindow* w) { Tick(static_cast<frmKrig*>(w)->optKrigType[1]); }},
                           {"interpolation", "cmdDefineJacknife", "Def&ine..",
                            [](ChildWindow* w) { Tick(static_cast<frmKrig*>(w)->optKrigValidationType[1]); }},
                           {"map", "cmdContoursDefine", "&Define..", {}, true},
                           {"map", "cmdDraw", "&Draw", {}, true},
                           {"anisotropy map", "chkAzimuth", "&Azimuth"},
                           {"data worksheet", "cmdFilter", "&Filter...."},
                           {"data worksheet", "cmdSelectFile", "&Import file..."},
                           {"polygon sheet", "cmdImport", "&Import"},
                           {"polygon sheet", "cmdView", "&Map"},
                           {"lag class intervals", "cmdImport", "&Import"},
                           {"nonstationary means sheet", "cmdFillXY", "&Fill X,Y"},
                           {"nonstationary means sheet", "cmdImport", "&Import"},
                       });
}

// With no window inside the main window (the windows a program started without a project shows,
// the data worksheet and the Data Summary, closed by their close boxes), every menu letter opens
// its menu, at every press; Alt alone and F10 give the menu bar the keyboard.
TEST_F(WindowAccessKeysTest, TheMenuLettersOpenTheirMenusFromTheMainWindow) {
  // (Closing one window may bring the next one up.)
  for (int pass = 0; pass < 3; ++pass)
    for (ChildWindow* w : top->loadedWindows()) {
      if (!w->isShown()) continue;
      ClickCloseBox(w->subWindow());
    }
  for (ChildWindow* w : top->loadedWindows()) ASSERT_FALSE(w->isShown()) << w->formName().toStdString();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  ASSERT_EQ(QApplication::focusWidget()->window(), top.get());
  const auto menus = MenuKeys(top->menuBar());
  ASSERT_EQ(menus.size(), 8u);
  for (const auto& [key, menu] : menus) {
    SCOPED_TRACE(key.toString().toStdString());
    for (int press = 1; press <= 2; ++press) {
      InFront(top.get());
      PressKey(key[0].key(), Qt::AltModifier);
      EXPECT_EQ(QApplication::activePopupWidget(), menu) << "press " << press;
      for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
    }
  }
  // Esc that closed a menu gave the keyboard back.
  EXPECT_NE(QApplication::focusWidget(), top->menuBar());
  InFront(top.get());
  ExpectAltAndF10ReachTheMenuBar();
}

// The windows of the covariate and of the cross variable: the samples where U was measured,
// with U as the covariate.
TEST_F(WindowAccessKeysTest, EveryCovariateWindowTakesItsOwnAccessKeysBeforeTheMenus) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
  ASSERT_TRUE(State().covariateBuilt);
  top->RefreshAllTools();
  InFront(top.get());
  DialogAnswers answers;
  answers.OtherwiseCancel();
  const auto autocor = [this](const char* id) { return [this, id] { return ByCommand(id); }; };
  const std::vector<Window> windows = {
      {"Data Summary of Z2", [this] { return ByCommand("ID_SummaryStatisticsZ2"); }},
      {"autocorrelation of Z2", autocor("ID_VariogramZ2")},
      {"autocorrelation of Z x Z2", autocor("ID_VariogramX")},
      {"lag class intervals of Z x Z2",
       [this] {
         frmSemIntervalsWS* s = frmSemIntervalsWS::Existing(AnalysisVariable::X);
         if (!s || !s->isShown()) {
           auto* a = static_cast<frmAutocor*>(ByCommand("ID_VariogramX"));
           if (!a->optNonuniform->isChecked())
             ClickMark(a->optNonuniform);
           else
             ClickThroughWindow(a->cmdDefineLagClassIntervals);
         }
         return static_cast<ChildWindow*>(frmSemIntervalsWS::Existing(AnalysisVariable::X));
       }},
  };
  std::set<std::string> reached, shared;
  for (const Window& win : windows) ASSERT_NO_FATAL_FAILURE(ExpectKeysReachTheirControls(win, reached, shared));
  ExpectNamedControlsTakeTheirKeys(
      windows, {
                   {"Data Summary of Z2", "cmdPostingEnlarge", "&Enlarge...",
                    [](ChildWindow* w) { ShowTabOf(static_cast<frmMain*>(w)->cmdPostingEnlarge); }},
                   {"autocorrelation of Z2", "tabAutocor", "&Drift"},
                   {"autocorrelation of Z2", "tabAutocor", "&Fractal"},
                   {"autocorrelation of Z2", "tabAutocor", "&Madogram", {}, true},
                   {"autocorrelation of Z2", "tabAutocor", "&Moran's I", {}, true},
                   {"autocorrelation of Z2", "cmdDefineLagClassIntervals", "D&efine..", NonuniformLagClasses},
                   {"autocorrelation of Z x Z2", "tabAutocor", "&Fractal"},
                   {"autocorrelation of Z x Z2", "cmdDefineLagClassIntervals", "D&efine..", NonuniformLagClasses},
                   {"lag class intervals of Z x Z2", "cmdImport", "&Import"},
                   {"lag class intervals of Z x Z2", "cmdExit", "&Exit"},
               });
}

// The covariance tab's two Expand buttons carry the letters E and X in the primary variable's
// window only: in the windows of Z2 and of Z x Z2 they are "Expand..." as on every other tab,
// and E opens the Edit menu there, X nothing.
TEST_F(WindowAccessKeysTest, OnlyThePrimaryCovarianceTabGivesItsExpandButtonsLetters) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
  ASSERT_TRUE(State().covariateBuilt);
  top->RefreshAllTools();
  InFront(top.get());
  DialogAnswers answers;
  answers.OtherwiseCancel();
  constexpr int kCovariance = 7;
  const struct {
    const char* command;
    AnalysisVariable variable;
    const char* iso;
    const char* aniso;
  } windows[] = {{"ID_VariogramZ", AnalysisVariable::Z, "&Expand...", "E&xpand..."},
                 {"ID_VariogramZ2", AnalysisVariable::Z2, "Expand...", "Expand..."},
                 {"ID_VariogramX", AnalysisVariable::X, "Expand...", "Expand..."}};
  for (const auto& win : windows) {
    SCOPED_TRACE(win.command);
    auto* a = static_cast<frmAutocor*>(ByCommand(win.command));
    ASSERT_NE(a, nullptr);
    ASSERT_NO_FATAL_FAILURE(Front(a));
    if (!a->optUniform->isChecked()) ClickMark(a->optUniform);
    ClickThroughWindow(a->cmdCalculate);
    QTabBar* bar = a->tabs()->tabBar();
    ClickThroughWindow(bar, bar->tabRect(kCovariance - 1).center());
    ASSERT_EQ(a->tabs()->currentIndex(), kCovariance - 1);
    EXPECT_EQ(a->IsoExpandButton(kCovariance)->text(), win.iso);
    EXPECT_EQ(a->AnisoExpandButton(kCovariance)->text(), win.aniso);
    if (win.variable == AnalysisVariable::Z) continue;
    ASSERT_TRUE(a->IsoExpandButton(kCovariance)->isEnabled());
    ClickThroughWindow(a->txtActiveLag);
    PressKey(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), top->menu("ID_mnuEdit")) << "Alt+E did not open the Edit menu";
    for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_X, Qt::AltModifier);
    LetEventsRun();
    for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
    frmAutocorgraph* expanded = frmAutocorgraph::Existing(win.variable, kCovariance);
    EXPECT_FALSE(expanded && expanded->isShown()) << "an Expand button took its letter";
    EXPECT_EQ(top->activeChild(), a);
  }
}

// In the Help menu each letter runs one entry: N runs How to Contact Us (here: the help is not
// installed), C stays with Check for Update.
TEST_F(WindowAccessKeysTest, TheHelpMenusLettersRunTheirEntries) {
  InFront(top.get());
  PressKey(Qt::Key_H, Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), top->menu("ID_mnuHelp"));
  const size_t before = services.messages.shown.size();
  PressKey(Qt::Key_N);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "N did not run an entry";
  ASSERT_EQ(services.messages.shown.size(), before + 1);
  EXPECT_EQ(services.messages.shown.back().text, "Sorry, the help is not installed with this copy of Zequira.");
  for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
}

}  // namespace
}  // namespace zq::test
