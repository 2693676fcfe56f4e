// A button pressed by its access key, where the keyboard is, does what a click on it through the
// window does: what was typed into the box (or the cell) that has the keyboard is taken first,
// by the box's own rule, and then the button acts. Every button, check box, option and tab with
// an access key of the windows and dialogs that hold a box, pressed both ways from the same
// entry typed and not yet taken: the value the program keeps, what the box shows, the messages,
// dialogs and file dialogs that come, and the window in front afterwards must be the same.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "cloud/frmCloud.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "interpolation_window/frmZEstBounds.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "models/frmModel.h"
#include "platform/Worksheet.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "preferences/preference_rules.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmFilter.h"

namespace zq::test {
namespace {

// What is typed before the press: into a box, or into a cell of a sheet.
struct Entry {
  QLineEdit* box = nullptr;
  Worksheet* sheet = nullptr;
  int row = 1, col = 1;
  QString typed;      // typed and not taken when the button is pressed
  QString base = {};  // typed and taken before each press, so that both start from it (null: what
                      // the box or cell showed when the window first came up)
};

// A control with an access key, found again by its name in each run (a dialog is made anew).
struct Target {
  QString name;  // the button's object name, or the tab bar's tab widget's
  int tab = -1;  // a tab's index
  QString caption;
  QKeySequence key;
};

// What a press did.
struct Outcome {
  std::string stored;  // the value the program keeps for the box (once a dialog pressed in has closed)
  std::string shown;   // what the box shows afterwards ("-" when it is not on the screen)
  std::vector<std::string> messages;
  std::vector<QString> dialogs;
  std::vector<std::string> files;  // the names the file dialogs proposed
  std::string front;               // the window in front, and the one inside the main window
  bool up = false;                 // the window pressed in still shown
  int checked = -1;                // a check box or an option: checked afterwards
  int tab = -1;                    // the tab shown afterwards, for a tab's key

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "stored \"" << o.stored << "\", shown \"" << o.shown << "\", messages {";
  for (const auto& m : o.messages) out << "\"" << m << "\" ";
  out << "}, dialogs {";
  for (const auto& d : o.dialogs) out << d.toStdString() << " ";
  out << "}, file dialogs {";
  for (const auto& f : o.files) out << f << " ";
  out << "}, front " << o.front << ", " << (o.up ? "up" : "gone") << ", checked " << o.checked << ", tab " << o.tab;
  return out;
}

QString CaptionOf(QWidget* w, int tab) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* t = qobject_cast<QTabWidget*>(w)) return t->tabText(tab);
  return {};
}

// Whether the user sees `w` now, and can use it.
bool OnScreen(QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The controls with an access key that the user can reach in `window` now: buttons, check
// boxes, options and the tabs of tab widgets. A key that two of them (or a label) carry at once
// is Qt's to share out between them, a press each: those are left out, and named in `shared`.
std::vector<Target> TargetsIn(QWidget* window, std::vector<std::string>* shared) {
  std::vector<Target> all;
  std::map<QKeySequence, int> carried;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!OnScreen(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const QKeySequence key = QKeySequence::mnemonic(b->text());
      if (key.isEmpty()) continue;
      all.push_back({b->objectName(), -1, b->text(), key});
      ++carried[key];
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        const QKeySequence key = QKeySequence::mnemonic(t->tabText(i));
        if (key.isEmpty() || !t->isTabEnabled(i) || !t->isTabVisible(i)) continue;
        all.push_back({t->objectName(), i, t->tabText(i), key});
        ++carried[key];
      }
    } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
      const QKeySequence key = QKeySequence::mnemonic(l->text());
      if (!key.isEmpty()) ++carried[key];
    }
  }
  std::vector<Target> out;
  for (const Target& t : all) {
    if (carried[t.key] == 1)
      out.push_back(t);
    else if (shared)
      shared->push_back(t.caption.toStdString());
  }
  return out;
}

QWidget* Find(QWidget* window, const Target& t) {
  for (QWidget* w : window->findChildren<QWidget*>(t.name))
    if (OnScreen(w) && CaptionOf(w, t.tab) == t.caption) return w;
  // A button whose press changed its caption (3-d and 2-d): pressed again, it is as it was.
  for (QWidget* w : window->findChildren<QAbstractButton*>(t.name))
    if (OnScreen(w)) {
      ClickThroughWindow(w);
      if (CaptionOf(w, t.tab) == t.caption) return w;
    }
  return nullptr;
}

// A click on a tab, the tab bar scrolled by its arrows until the tab is in view.
void ClickTab(QTabWidget* tabs, int index) {
  QTabBar* bar = tabs->tabBar();
  for (int i = 0; i < 50 && !bar->rect().contains(bar->tabRect(index)); ++i) {
    const Qt::ArrowType towards = bar->tabRect(index).center().x() > bar->width() / 2 ? Qt::RightArrow : Qt::LeftArrow;
    QToolButton* arrow = nullptr;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->isVisible() && b->arrowType() == towards) arrow = b;
    if (!arrow) break;
    ClickThroughWindow(arrow);
  }
  ClickThroughWindow(bar, bar->tabRect(index).center());
}

// The window in front: the active top-level window, and in the main window the window inside
// it that is active.
std::string Front() {
  QWidget* active = QApplication::activeWindow();
  if (!active) return "none";
  std::string name = active->objectName().toStdString();
  if (auto* top = frmTop::Instance(); top && active == top && top->activeChild())
    name += "/" + top->activeChild()->formName().toStdString();
  return name;
}

// The text of a box replaced, key by key, where a click put the keyboard; left by Tab with
// `take`. A cell: clicked, its text typed (the editor opens on the first key; nothing typed
// empties it), ended by Enter with `take`.
void Enter(const Entry& e, const QString& text, bool take) {
  // The window inside the main window that holds the box in front of the others, as a click on
  // its frame brings it (a redraw may have brought a chart window over it).
  for (QWidget* p = e.box ? static_cast<QWidget*>(e.box) : static_cast<QWidget*>(e.sheet); p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
      if (sub->mdiArea()->activeSubWindow() != sub) ClickOnTitleBar(sub);
      break;
    }
  if (e.box) {
    ASSERT_EQ(ClickThroughWindow(e.box), e.box) << "a click into " << e.box->objectName().toStdString();
    SelectAllText();
    PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    TypeKeys(text);
    if (take) PressTab();
    return;
  }
  ASSERT_NE(e.sheet, nullptr);
  ClickCell(e.sheet, e.row, e.col);
  if (text.isEmpty()) {
    PressKey(Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    return;
  }
  TypeKeys(text);
  if (take) PressKey(Qt::Key_Return);
}

std::string CellText(Worksheet* sheet, int row, int col) { return sheet->sheet().Text(row, col); }

// A window or dialog with a box, and the controls with an access key there.
struct Place {
  std::string name;
  // Runs `body` with the window in front and the keyboard in it. A dialog is opened anew for
  // each run, its run answered by `answers`, and closed after the body when it is still up.
  std::function<void(DialogAnswers& answers, const std::function<void(QWidget*)>& body)> within;
  std::function<Entry(QWidget*)> entry;
  std::function<std::string()> stored;
  // Controls not pressed here (by object name).
  std::set<QString> leave = {};
  // Puts back before each run what a run leaves behind outside the window (a file it wrote).
  std::function<void()> reset = {};
};

class AccessKeyPressTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1200, 800);
    InFront(top.get());
    services.messages.otherwise = MsgAnswer::Cancel;
    services.dialogs.otherwiseCancel = true;
  }

  // The window a command shows, in front with the keyboard in it.
  static void ChildWithin(QWidget* w, const std::function<void(QWidget*)>& body) {
    ASSERT_NE(w, nullptr);
    auto* child = qobject_cast<ChildWindow*>(w);
    ASSERT_NE(child, nullptr);
    child->ShowWindow();
    LetEventsRun();
    InFront(child);
    body(child);
  }
  // A dialog a step opens.
  static void DialogWithin(DialogAnswers& answers, const std::function<void()>& open,
                           const std::function<void(QWidget*)>& body) {
    bool ran = false;
    answers.ThenDrive([&](QDialog& d) {
      ran = true;
      InFront(&d);
      body(&d);
      if (d.isVisible()) d.reject();
    });
    open();
    LetEventsRun();
    EXPECT_TRUE(ran) << "the dialog did not open";
  }

  // The controls of a checkable kind or a tab as the first run found them, put back before each
  // run by a click, as the user would.
  struct Before {
    QString checkedOption;  // the option of the same group that was checked
    bool checked = false;
    int tab = -1;
  };
  static Before StateOf(QWidget* control, const Target& t) {
    Before b;
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) b.tab = tabs->currentIndex();
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable()) {
      b.checked = button->isChecked();
      if (qobject_cast<QRadioButton*>(button))
        for (QRadioButton* o : button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
          if (o->isChecked()) b.checkedOption = o->objectName() + "|" + o->text();
    }
    (void)t;
    return b;
  }
  static void PutBack(QWidget* control, const Before& b) {
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
      if (tabs->currentIndex() != b.tab) ClickTab(tabs, b.tab);
      return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || !button->isCheckable() || button->isChecked() == b.checked) return;
    if (auto* option = qobject_cast<QRadioButton*>(button)) {
      for (QRadioButton* o : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (o->objectName() + "|" + o->text() == b.checkedOption) ClickMark(o);
      return;
    }
    ClickMark(button);
  }

  Outcome Press(const Place& p, const Target& t, const Before& before, const QString& base, bool byKey) {
    Outcome o;
    if (p.reset) p.reset();
    DialogAnswers answers;
    answers.OtherwiseCancel();
    p.within(answers, [&](QWidget* window) {
      const Entry e = p.entry(window);
      ShowTabOf(e.box ? static_cast<QWidget*>(e.box) : static_cast<QWidget*>(e.sheet));
      QWidget* control = Find(window, t);
      ASSERT_NE(control, nullptr) << t.caption.toStdString() << " is not on the screen";
      PutBack(control, before);
      ASSERT_NO_FATAL_FAILURE(Enter(e, base, true));
      ASSERT_NO_FATAL_FAILURE(Enter(e, e.typed, false));
      const size_t messages = services.messages.shown.size(), dialogs = answers.shown().size(),
                   files = services.dialogs.requests.size();
      QPointer<QWidget> pressed = control;
      QPointer<QWidget> box = e.box ? static_cast<QWidget*>(e.box) : static_cast<QWidget*>(e.sheet);
      if (byKey) {
        PressKey(t.key[0].key(), Qt::AltModifier);
        // Qt shows the button down for a moment before it acts.
        if (qobject_cast<QAbstractButton*>(control)) {
          EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed || !static_cast<QAbstractButton*>(pressed.data())->isDown(); }, 5000));
        }
        LetEventsRun();
      } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        ClickTab(tabs, t.tab);
      } else if (auto* b = qobject_cast<QAbstractButton*>(control); b && b->isCheckable()) {
        ClickMark(b);
      } else {
        ClickThroughWindow(control);
      }
      for (size_t i = messages; i < services.messages.shown.size(); ++i)
        o.messages.push_back(services.messages.shown[i].text);
      o.dialogs.assign(answers.shown().begin() + static_cast<long>(dialogs), answers.shown().end());
      for (size_t i = files; i < services.dialogs.requests.size(); ++i)
        o.files.push_back(services.dialogs.requests[i].fileName);
      o.front = Front();
      o.up = window->isVisible();
      if (e.box)
        o.shown = box && e.box->isVisible() ? e.box->text().toStdString() : "-";
      else
        o.shown = box && e.sheet->isVisible() ? CellText(e.sheet, e.row, e.col) : "-";
      if (auto* b = qobject_cast<QAbstractButton*>(pressed.data()); b && b->isCheckable()) o.checked = b->isChecked();
      if (auto* tabs = qobject_cast<QTabWidget*>(pressed.data())) o.tab = tabs->currentIndex();
    });
    o.stored = p.stored();
    return o;
  }

  // Every control with an access key of the place, pressed by its key and by a click, from the
  // same entry typed and not taken.
  void ExpectKeysPressAsClicks(const Place& p) {
    SCOPED_TRACE(p.name);
    std::vector<Target> targets;
    std::vector<std::string> shared;
    std::map<QString, Before> before;
    QString base;
    {
      DialogAnswers answers;
      answers.OtherwiseCancel();
      p.within(answers, [&](QWidget* window) {
        // The controls shown with the box: its tab page shown.
        const Entry e = p.entry(window);
        ShowTabOf(e.box ? static_cast<QWidget*>(e.box) : static_cast<QWidget*>(e.sheet));
        targets = TargetsIn(window, &shared);
        base = !e.base.isNull() ? e.base
               : e.box          ? e.box->text()
                                : QString::fromStdString(CellText(e.sheet, e.row, e.col));
        for (const Target& t : targets) before[t.name + "|" + t.caption] = StateOf(Find(window, t), t);
      });
    }
    ASSERT_FALSE(targets.empty());
    for (const std::string& s : shared)
      std::cout << "  " << p.name << ": shared access key, not pressed: " << s << "\n";
    for (const Target& t : targets) {
      if (p.leave.count(t.name)) continue;
      SCOPED_TRACE(t.caption.toStdString());
      const Before& b = before[t.name + "|" + t.caption];
      const Outcome byKey = Press(p, t, b, base, true);
      if (HasFatalFailure()) return;
      const Outcome byClick = Press(p, t, b, base, false);
      if (HasFatalFailure()) return;
      EXPECT_EQ(byKey, byClick) << "by its access key:\n  " << byKey << "\nby a click:\n  " << byClick;
    }
    // The window as it was, for the windows it opens.
    DialogAnswers answers;
    answers.OtherwiseCancel();
    p.within(answers, [&](QWidget* window) {
      for (const Target& t : targets)
        if (QWidget* control = Find(window, t)) PutBack(control, before[t.name + "|" + t.caption]);
    });
  }

  frmAutocor* AutocorZ() { return static_cast<frmAutocor*>(ShownByCommand("ID_VariogramZ")); }
};

std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The autocorrelation window and the windows it opens.
TEST_F(AccessKeyPressTest, TheAutocorrelationWindowsKeysPressAsClicks) {
  AnalysisState& s = State();
  const auto autocor = [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
    ChildWithin(AutocorZ(), body);
  };
  const std::vector<Place> places = {
      // The lag distance typed: Calculate, the statistics' tabs, Define.., the charts' Expand.
      {"autocorrelation window", autocor,
       [](QWidget* w) {
         return Entry{static_cast<frmAutocor*>(w)->txtActiveLag, nullptr, 1, 1, "100"};
       },
       [&s] { return Number(s.semLagSettingsZ.activeLag) + (s.semLagSettingsZ.calculated ? " calculated" : ""); }},
      // The azimuth typed: Set, Reset, the azimuth's switch, the 2-d view.
      {"anisotropy map",
       [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         frmAutocor* a = AutocorZ();
         ASSERT_NE(a, nullptr);
         if (!a->cmdSurface->isEnabled()) ClickThroughWindow(a->cmdCalculate);
         frmAnisoMap* m = frmAnisoMap::Existing(AnalysisVariable::Z);
         if (!m || !m->isShown()) ClickThroughWindow(a->cmdSurface);
         m = frmAnisoMap::Existing(AnalysisVariable::Z);
         ASSERT_NE(m, nullptr);
         ChildWithin(m, [&](QWidget* w) {
           if (!m->chkAzimuth->isChecked()) ClickMark(m->chkAzimuth);
           body(w);
         });
       },
       [](QWidget* w) { return Entry{static_cast<frmAnisoMap*>(w)->txtAzimuth, nullptr, 1, 1, "20", "45"}; },
       [&s] {
         frmAnisoMap* m = frmAnisoMap::Existing(AnalysisVariable::Z);
         return Number(s.semLagSettingsZ.principalAxis) + " " + (m ? m->lblAValue->text().toStdString() : "");
       }},
      // A bound typed into row 2, under 20 in row 1: OK, Cancel, Clear, Import.
      {"lag class intervals",
       [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         frmSemIntervalsWS* w = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         if (!w || !w->isShown()) {
           frmAutocor* a = AutocorZ();
           ASSERT_NE(a, nullptr);
           if (!a->optNonuniform->isChecked())
             ClickMark(a->optNonuniform);
           else
             ClickThroughWindow(a->cmdDefineLagClassIntervals);
         }
         w = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         ASSERT_TRUE(w && w->isShown());
         ChildWithin(w, [&](QWidget* window) {
           if (w->ss->sheet().Text(1, 1).empty()) {
             ClickCell(w->ss, 1, 1);
             TypeKeys("20");
             PressKey(Qt::Key_Return);
           }
           body(window);
         });
       },
       [](QWidget* w) { return Entry{nullptr, static_cast<frmSemIntervalsWS*>(w)->ss, 2, 1, "40", ""}; },
       [] {
         const Sheet& sheet = *State().semIntervalSheets[0];
         return sheet.Text(1, 1) + " " + sheet.Text(2, 1);
       }},
      // The variance cloud's lag class typed: the cloud and the scattergram.
      {"variance cloud",
       [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         frmCloud* c = frmCloud::Existing();
         if (!c || !c->isShown()) {
           frmAutocor* a = AutocorZ();
           ASSERT_NE(a, nullptr);
           if (!State().semLagSettingsZ.calculated) ClickThroughWindow(a->cmdCalculate);
           ClickThroughWindow(a->IsoExpandButton(1));
           frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
           ASSERT_NE(g, nullptr);
           ClickThroughWindow(g->cmdCloud);
         }
         ChildWithin(frmCloud::Existing(), body);
       },
       [](QWidget* w) { return Entry{static_cast<frmCloud*>(w)->txtCloudLag, nullptr, 1, 1, "3", "1"}; },
       [&s] { return Number(s.cloudLagClass); }},
      // The isotropic model's nugget typed: Autofit, OK, Cancel.
      {"variogram model",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         frmAutocor* a = AutocorZ();
         ASSERT_NE(a, nullptr);
         if (!a->cmdIsoModel->isEnabled()) ClickThroughWindow(a->cmdCalculate);
         DialogWithin(
             answers, [a] { ClickThroughWindow(a->cmdIsoModel); }, body);
       },
       [](QWidget* w) { return Entry{static_cast<frmModel*>(w)->txtNugget, nullptr, 1, 1, "2.5", "1.5"}; },
       [&s] {
         const VariogramModel& m = s.semModelIsoZ;
         return m.modelType > 0 ? Number(m.nugget[m.modelType - 1]) + " " + Number(m.partialSill[m.modelType - 1])
                                : "none";
       },
       {"cmdPrint"}},
  };
  for (const Place& p : places) ExpectKeysPressAsClicks(p);
}

// The interpolation window and the windows and dialogs it opens.
TEST_F(AccessKeyPressTest, TheInterpolationWindowsKeysPressAsClicks) {
  AnalysisState& s = State();
  const auto krig = [this] { return static_cast<frmKrig*>(ShownByCommand("ID_Krig")); };
  const std::vector<Place> places = {
      // The output file typed: Browse (the name the Save As dialog proposes), Calculate,
      // Validate, View, the Define buttons, the methods' tabs.
      {"interpolation window",
       [krig](DialogAnswers&, const std::function<void(QWidget*)>& body) { ChildWithin(krig(), body); },
       [](QWidget* w) {
         return Entry{static_cast<frmKrig*>(w)->txtKrgOutputFile, nullptr, 1, 1, "w11.krg"};
       },
       [&s] { return s.krgOutputFile; },
       {},
       // Each run writes the file anew, without the question whether to replace it.
       [this] { std::filesystem::remove(dir_ / "w11.krg"); }},
      // X minimum typed: Optimize, Reset, OK, Cancel.
      {"uniform interpolation grid",
       [krig](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         frmKrig* k = krig();
         ASSERT_NE(k, nullptr);
         ChildWithin(k, [&](QWidget*) {
           if (!k->optInterpolationGrid[0]->isChecked()) ClickMark(k->optInterpolationGrid[0]);
           DialogWithin(
               answers, [k] { ClickThroughWindow(k->cmdDefineUniformGrid); }, body);
         });
       },
       [](QWidget* w) {
         return Entry{static_cast<frmKrigUniformGrid*>(w)->txtRequestedMin[0], nullptr, 1, 1, "60"};
       },
       [&s] {
         const InterpolationSettings& k = s.krgSettings;
         return Number(k.requestedXMin) + " " + Number(k.requestedXMax) + " " + Number(k.xInterval) + " " +
                Number(k.nx);
       }},
      // The smallest estimate typed: OK, Cancel, Reset.
      {"estimate bounds",
       [krig](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         frmKrig* k = krig();
         ASSERT_NE(k, nullptr);
         ChildWithin(k, [&](QWidget*) {
           if (!k->chkBoundZ->isChecked()) ClickMark(k->chkBoundZ);
           DialogWithin(
               answers, [k] { ClickThroughWindow(k->cmdDefineZBounds); }, body);
         });
       },
       [](QWidget* w) {
         return Entry{static_cast<frmZEstBounds*>(w)->txtZEstMin, nullptr, 1, 1, "100"};
       },
       [&s] { return Number(s.krgSettings.zEstMin) + " " + Number(s.krgSettings.zEstMax); }},
      // An X typed into the polygon sheet: Clear, Import, Map, OK, Cancel.
      {"polygon sheet",
       [krig](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         frmPolygonWS* p = frmPolygonWS::Existing();
         if (!p || !p->isShown()) {
           frmKrig* k = krig();
           ASSERT_NE(k, nullptr);
           if (!k->chkPolygon->isChecked()) ClickMark(k->chkPolygon);
           ClickThroughWindow(k->cmdDefinePolygon);
         }
         ChildWithin(frmPolygonWS::Existing(), body);
       },
       [](QWidget* w) {
         return Entry{nullptr, static_cast<frmPolygonWS*>(w)->ss, 3, 1, "12"};
       },
       [] {
         frmPolygonWS* p = frmPolygonWS::Existing();
         return p ? p->ss->sheet().Text(3, 1) : "-";
       }},
      // An X typed into the jackknife sheet: Clear, Fill X,Y, Import, OK, Cancel.
      {"jackknife data sheet",
       [krig](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         frmSecondaryDataWS* j = frmSecondaryDataWS::Existing(kSecJackknife);
         if (!j || !j->isShown()) {
           frmKrig* k = krig();
           ASSERT_NE(k, nullptr);
           if (!k->optKrigValidationType[1]->isChecked()) ClickMark(k->optKrigValidationType[1]);
           ClickThroughWindow(k->cmdDefineJacknife);
         }
         ChildWithin(frmSecondaryDataWS::Existing(kSecJackknife), body);
       },
       [](QWidget* w) {
         return Entry{nullptr, static_cast<frmSecondaryDataWS*>(w)->ss, 1, 1, "12"};
       },
       [&s] {
         const auto& sheet = s.krgSecondaryData[kSecJackknife - 1];
         return sheet ? sheet->Text(1, 1) : "-";
       }},
  };
  for (const Place& p : places) ExpectKeysPressAsClicks(p);
}

// The map window and its contour dialog, over the sample kriged onto its grid.
TEST_F(AccessKeyPressTest, TheMapWindowsKeysPressAsClicks) {
  AnalysisState& s = State();
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  const auto map = [this] { return static_cast<frmMap*>(ShownByCommand("ID_3dMap")); };
  const std::vector<Place> places = {
      // The number of contours typed: Draw, Define, Browse, View.
      {"map window", [map](DialogAnswers&, const std::function<void(QWidget*)>& body) { ChildWithin(map(), body); },
       [](QWidget* w) { return Entry{static_cast<frmMap*>(w)->txtNumberOfContours, nullptr, 1, 1, "6", "10"}; },
       [&s] { return Number(s.mapContourDetails.bandCount); }},
      // A level typed: the colour and level buttons, OK, Cancel.
      {"contour levels",
       [map](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         frmMap* m = map();
         ASSERT_NE(m, nullptr);
         ChildWithin(m, [&](QWidget*) {
           DialogWithin(
               answers, [m] { ClickThroughWindow(m->cmdContoursDefine); }, body);
         });
       },
       [](QWidget* w) {
         // A level between those around it.
         auto* c = static_cast<frmMapContours*>(w);
         const double below = c->txtContourValue[1]->text().toDouble(),
                      above = c->txtContourValue[3]->text().toDouble();
         return Entry{c->txtContourValue[2], nullptr, 1, 1, QString::number(std::round((below + above) / 2))};
       },
       [&s] { return Number(s.mapContourDetails.zLevels[2]) + " " + Number(s.mapContourDetails.bandCount); }},
  };
  for (const Place& p : places) ExpectKeysPressAsClicks(p);
}

// The data worksheet, the posting window, and the dialogs they open. (The Data Summary shows no
// control with an access letter beside its offset box: its options and frames have none.)
TEST_F(AccessKeyPressTest, TheDataWindowsKeysPressAsClicks) {
  AnalysisState& s = State();
  const std::vector<Place> places = {
      // The number of classes typed: Define, the kinds of class, Reset.
      {"posting window",
       [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         ChildWithin(ShownByCommand("ID_QuantilesZ"), body);
       },
       [](QWidget* w) { return Entry{static_cast<frmPosting*>(w)->txtNumberOfBreaks, nullptr, 1, 1, "6", "4"}; },
       [&s] { return std::to_string(RecordSetOf(PostingChart::Posting2dZ, s).levels.numberOfBreaks); }},
      // The legend's title typed: OK, Cancel.
      {"posting classes",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         auto* w = static_cast<frmPosting*>(ShownByCommand("ID_QuantilesZ"));
         ASSERT_NE(w, nullptr);
         ChildWithin(w, [&](QWidget*) {
           DialogWithin(
               answers, [w] { ClickThroughWindow(w->cmdDefine); }, body);
         });
       },
       [](QWidget* w) {
         return Entry{static_cast<frmPostingIntervals*>(w)->txtLegendTitle, nullptr, 1, 1, "Classes"};
       },
       [&s] { return s.graphPosting2dZ.legendText; }},
      // The chart's title typed: Apply Now, OK, Cancel, Default, the tabs and the colour buttons.
      {"graph settings",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         ChildWithin(ShownByCommand("ID_QuantilesZ"), [&](QWidget*) {
           DialogWithin(
               answers, [] { PressKey(Qt::Key_E, Qt::ControlModifier); }, body);
         });
       },
       [](QWidget* w) {
         return Entry{static_cast<frmGraphAnnotate*>(w)->txtGraphTitle, nullptr, 1, 1, "Walker"};
       },
       [&s] { return s.graphPosting2dZ.titleText; }},
      // The active lag's share typed: the Reset buttons, Save/Exit, Cancel, the colour buttons.
      {"preferences",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         DialogWithin(
             answers, [this] { top->ExecuteToolCommand("ID_Preferences"); }, body);
       },
       [](QWidget* w) {
         return Entry{static_cast<frmPreferences*>(w)->activeLagPercent.txt, nullptr, 1, 1, "40"};
       },
       [&s] { return std::to_string(s.preferences.semActiveLagPercent); }},
      // A value typed into an empty column: Clear (its question answered No), Filter, Import.
      {"data worksheet",
       [this](DialogAnswers&, const std::function<void(QWidget*)>& body) {
         ChildWithin(ShownByCommand("ID_Worksheet"), body);
       },
       [](QWidget* w) { return Entry{nullptr, static_cast<frmDataWS*>(w)->ssData, 1, 12, "7", ""}; },
       [this] { return ws() ? ws()->ssData->sheet().Text(1, 12) : "-"; }},
      // The smallest X typed: Reset All, OK, Cancel. (Last: OK filters the data.)
      {"data filter",
       [this](DialogAnswers& answers, const std::function<void(QWidget*)>& body) {
         ChildWithin(ShownByCommand("ID_Worksheet"), [&](QWidget*) {
           DialogWithin(
               answers, [this] { ClickThroughWindow(ws()->cmdFilter); }, body);
         });
       },
       [](QWidget* w) {
         return Entry{static_cast<frmFilter*>(w)->txtMin[0], nullptr, 1, 1, "20"};
       },
       [&s] { return Number(s.wsFilterXMin) + (s.wsFilterOn ? " on" : " off"); },
       {},
       // Each run starts with the data built unfiltered, and the bounds of the project (OK
       // filters only by bounds it changed).
       [this, &s,
        opening = std::array<double, 6>{s.wsFilterXMin, s.wsFilterXMax, s.wsFilterYMin, s.wsFilterYMax, s.wsFilterZMin,
                                        s.wsFilterZMax}] {
         double* bounds[] = {&s.wsFilterXMin, &s.wsFilterXMax, &s.wsFilterYMin,
                             &s.wsFilterYMax, &s.wsFilterZMin, &s.wsFilterZMax};
         for (int i = 0; i < 6; ++i) *bounds[i] = opening[i];
         frmDataWS* w = static_cast<frmDataWS*>(ShownByCommand("ID_Worksheet"));
         if (w->chkFilterData->isChecked()) ClickMark(w->chkFilterData);
         if (w->cmdRecalc->isEnabled()) ClickThroughWindow(w->cmdRecalc);
       }},
  };
  for (const Place& p : places) ExpectKeysPressAsClicks(p);
}

// An entry refused with a message stops the press of a button by its access key, as the message
// stops a click on it: in Preferences, a covariate column typed while a drift column is set,
// then Save/Exit by its key: the message once, and the dialog stays up with nothing saved and
// the keyboard in it. (Without the entry taken first, Save/Exit took it itself, told the user,
// and closed the dialog all the same.)
TEST_F(AccessKeyPressTest, AnEntryRefusedWithAMessageStopsThePress) {
  const int covariate = State().preferences.wsDefaultZ2Field;
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* p = qobject_cast<frmPreferences*>(&d);
    ASSERT_NE(p, nullptr);
    InFront(p);
    // The drift column, then back to the covariate's box by Shift+Tab (a press there would
    // refuse at once), and a column typed there.
    Type(p->txtColumn[kColumnDrift], "5", false);
    ASSERT_EQ(PressTab(true), p->txtColumn[kColumnZ2]);
    SelectAllText();
    TypeKeys("4");
    const size_t before = services.messages.shown.size();
    PressKey(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cmdExit->isDown(); }, 5000));
    LetEventsRun();
    ASSERT_EQ(services.messages.shown.size(), before + 1);
    EXPECT_EQ(services.messages.shown.back().text,
              "The Covariate column cannot be assigned when the Drift columns is assigned");
    EXPECT_TRUE(p->isVisible()) << "Save/Exit closed Preferences";
    EXPECT_TRUE(p->isAncestorOf(QApplication::focusWidget())) << "the keyboard is not in Preferences";
    if (p->isVisible()) ClickThroughWindow(p->cmdCancel);
  });
  top->ExecuteToolCommand("ID_Preferences");
  LetEventsRun();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(State().preferences.wsDefaultZ2Field, covariate);
}

}  // namespace
}  // namespace zq::test
