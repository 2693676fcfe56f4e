// The keyboard after a box's leave rule that holds the busy state, with the program's own busy
// display (the input of the windows held while busy): the user types a value into a box and
// moves on by a click into another control of the window, by Tab, by a press on a cell of the
// data worksheet or on a box of another window, or presses Enter there; the rule stores the
// value, and the control the user went to (after Enter, the box) has the keyboard in the window
// now active, so the digits typed next land there and Esc there puts that control's text back
// with the window still open. One row per box whose rule holds the busy state, in every window
// that has one. A press on a button after such a rule runs the button.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <sstream>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "models/frmModel.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "shell/frmChild.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

std::string Name(const QWidget* w) {
  return w ? w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() : "(none)";
}

class BusyKeyboardTest : public AppTest {
 protected:
  void OpenSample() {
    OpenSampleProject();
    ASSERT_TRUE(State().dataBuilt);
    InFront(top.get());
  }
  // How often the busy state has begun.
  int BusyBegun() const {
    const auto& shown = services.status.busyShown;
    return static_cast<int>(std::count(shown.begin(), shown.end(), true));
  }
};

// The window a row works in, opened as a user opens it; `work` runs while it is open (a
// dialog's run is left with its OK afterwards).
using Opener = std::function<void(frmTop&, const std::function<void(QWidget&)>& work)>;

Opener Command(const char* id, std::function<void(QWidget&)> prepare = {}) {
  return [id, prepare](frmTop& top, const std::function<void(QWidget&)>& work) {
    top.ExecuteToolCommand(id);
    LetEventsRun();
    QMdiSubWindow* sub = top.findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_NE(sub, nullptr) << id << " shows no window";
    if (prepare) prepare(*sub->widget());
    LetEventsRun();
    work(*sub->widget());
  };
}

// The model window of Z, opened by its button in the autocorrelation window.
Opener ModelWindow(bool anisotropic) {
  return [anisotropic](frmTop& top, const std::function<void(QWidget&)>& work) {
    top.ExecuteToolCommand("ID_VariogramZ");
    LetEventsRun();
    frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
    ASSERT_NE(autocor, nullptr);
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      InFront(&d);
      work(d);
      if (auto* m = qobject_cast<frmModel*>(&d); m && m->isVisible()) m->cmdExit->click();
    });
    QPushButton* b = anisotropic ? autocor->cmdAnisoModel : autocor->cmdIsoModel;
    ASSERT_TRUE(b->isEnabled()) << "the model of Z is fitted";
    ClickOn(b);
    // What the window manager does when the dialog goes: the main window is active again.
    InFront(&top);
  };
}

// A window of the autocorrelation window's buttons.
Opener FromAutocor(std::function<void(frmAutocor&)> open, std::function<QWidget*()> window) {
  return [open, window](frmTop& top, const std::function<void(QWidget&)>& work) {
    top.ExecuteToolCommand("ID_VariogramZ");
    LetEventsRun();
    frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
    ASSERT_NE(autocor, nullptr);
    open(*autocor);
    LetEventsRun();
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    work(*w);
  };
}

// The variance cloud of the first lag class, from the expanded isotropic variogram.
Opener CloudWindow() {
  return FromAutocor(
      [](frmAutocor& a) {
        ClickOn(a.IsoExpandButton(1));
        ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
      },
      [] { return static_cast<QWidget*>(frmCloud::Existing()); });
}

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct LeaveCase {
  const char* name;
  Opener open;
  const char* box;     // the box left
  const char* typed;   // typed over its text
  const char* shown;   // its text after its rule
  std::function<double()> stored;
  double stores;       // what its rule stores
  const char* next;    // the control the user clicks into after it
};

// Object names are the windows' own; a name is looked up in the window the row opened.
QWidget* Find(QWidget& window, const char* name) {
  QWidget* w = window.findChild<QWidget*>(name);
  EXPECT_NE(w, nullptr) << "no control " << name;
  return w;
}

TEST_F(BusyKeyboardTest, AfterALeaveRuleTheKeyboardIsWhereTheUserSentIt) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  AnalysisState& s = State();
  const auto model = [](bool aniso, ModelSlots VariogramModel::*slot) {
    return [aniso, slot] {
      const VariogramModel& m = aniso ? State().semModelAnisoZ : State().semModelIsoZ;
      return m.modelType > 0 ? (m.*slot)[m.modelType - 1] : -1.0;
    };
  };
  const auto krig = [](int tab) {
    return Command("ID_Krig", [tab](QWidget& w) {
      QTabBar* tabs = static_cast<frmKrig*>(&w)->tabInterpolationType->tabBar();
      ClickOn(tabs, tabs->tabRect(tab).center());
    });
  };
  const std::vector<LeaveCase> cases = {
      // First: a new lag setting erases the fitted models and the cloud.
      {"isotropic model: sill, then nugget", ModelWindow(false), "txtSill", "80000", "80000.000000",
       model(false, &VariogramModel::sill), 80000, "txtNugget"},
      {"isotropic model: nugget, then range", ModelWindow(false), "txtNugget", "20000", "20000.000000",
       model(false, &VariogramModel::nugget), 20000, "txtRangeMajor"},
      {"isotropic model: range, then sill", ModelWindow(false), "txtRangeMajor", "40", "40.0000",
       model(false, &VariogramModel::majorRange), 40, "txtSill"},
      {"anisotropic model: sill, then nugget", ModelWindow(true), "txtSill", "80000", "80000.000000",
       model(true, &VariogramModel::sill), 80000, "txtNugget"},
      {"anisotropic model: minor range, then major range", ModelWindow(true), "txtRangeMinor", "20", "20.0000",
       model(true, &VariogramModel::effectiveMinorRange), 20, "txtRangeMajor"},
      {"variance cloud: lag class, then the Cloud button",
       CloudWindow(),
       "txtCloudLag", "2", "2", [] { return double(State().cloudLagClass); }, 2, "cmdCloud"},
      {"Data Summary: square-root offset, then the back-transformation",
       Command("ID_SummaryStatisticsZ",
               [](QWidget& w) { ClickOn(w.findChild<QWidget*>("optZTransform2")); }),
       "txtZTransformOffset", "2", "2", [] { return State().sqrtOffsetZ; }, 2, "optZBackTransform0"},
      {"posting: number of levels, then Quantiles", Command("ID_QuantilesZ"), "txtNumberOfBreaks", "6", "6",
       [] { return double(State().graphPosting2dZLevels.numberOfBreaks); }, 6, "optTypeOfBreak0"},
      {"interpolation: discretisation X, then Y", krig(0), "txtKrigDiscretizationGridX", "4", "4",
       [&] { return double(s.krgSettings.discretizationX); }, 4, "txtKrigDiscretizationGridY"},
      {"interpolation: discretisation Y, then X", krig(0), "txtKrigDiscretizationGridY", "3", "3",
       [&] { return double(s.krgSettings.discretizationY); }, 3, "txtKrigDiscretizationGridX"},
      {"interpolation: cokriging discretisation X, then Y", krig(1), "txtCoKrigDiscretizationGridX", "5", "5",
       [&] { return double(s.krgCokrigSettings.discretizationX); }, 5, "txtCoKrigDiscretizationGridY"},
      {"interpolation: cokriging discretisation Y, then X", krig(1), "txtCoKrigDiscretizationGridY", "6", "6",
       [&] { return double(s.krgCokrigSettings.discretizationY); }, 6, "txtCoKrigDiscretizationGridX"},
      {"interpolation: weighting power, then smoothing", krig(3), "txtPower", "3", "3",
       [&] { return s.idwSettings.power; }, 3, "txtSmoothing"},
      {"interpolation: smoothing, then power", krig(3), "txtSmoothing", "2", "2",
       [&] { return s.idwSettings.smoothing; }, 2, "txtPower"},
      {"interpolation: simulations, then multigrids", krig(2), "txtNSimulations", "25", "25",
       [&] { return double(s.simSettings.nSimulations); }, 25, "txtNMultiGrids"},
      {"interpolation: multigrids, then simulations", krig(2), "txtNMultiGrids", "4", "4",
       [&] { return double(s.simSettings.nMultigrids); }, 4, "txtNSimulations"},
      {"interpolation: ellipse angle, then radius length",
       Command("ID_Krig", [](QWidget& w) { ClickOn(static_cast<frmKrig*>(&w)->findChild<QRadioButton*>("optSearchShape_1")); }),
       "txtSearchAngle", "60", "60\u00B0", [&] { return s.krgSettings.searchAngle; }, 60, "txtSearchRadiusLength"},
      {"interpolation: octant maximum, then maximum neighbours",
       Command("ID_Krig", [](QWidget& w) { ClickOn(static_cast<frmKrig*>(&w)->findChild<QWidget*>("chkSearchOctant")); }),
       "txtSearchOctantMaximum", "3", "3", [&] { return double(s.krgSettings.octantMax); }, 3, "txtMaxNeighbors"},
      {"variogram: active lag distance, then lag interval", Command("ID_VariogramZ"), "txtActiveLag", "150", "150.00",
       [&] { return s.semLagSettingsZ.activeLag; }, 150, "txtActiveStep"},
      {"variogram: lag interval, then active lag distance", Command("ID_VariogramZ"), "txtActiveStep", "20", "20.00",
       [&] { return s.semLagSettingsZ.lagInterval; }, 20, "txtActiveLag"},
      {"variogram: principal axis, then tolerance", Command("ID_VariogramZ"), "txtSemAxis", "30", "30\u00B0",
       [&] { return s.semLagSettingsZ.principalAxis; }, 30, "txtSemAxisTolerance"},
      {"variogram: axis tolerance, then principal axis", Command("ID_VariogramZ"), "txtSemAxisTolerance", "15",
       "15.00\u00B0", [&] { return s.semLagSettingsZ.axisTolerance; }, 15, "txtSemAxis"},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*top, [&](QWidget& window) {
      auto* box = qobject_cast<QLineEdit*>(Find(window, c.box));
      QWidget* next = Find(window, c.next);
      ASSERT_TRUE(box && next);
      const QString original = box->text();
      // A box of another window: a window of the main window can be left for it, and for the
      // data worksheet; a dialog holds the keyboard until it closes.
      const bool inMainWindow = !window.isWindow();
      QLineEdit* otherBox = nullptr;
      if (inMainWindow) {
        const bool interpolation = qobject_cast<frmKrig*>(&window) != nullptr;
        top->ExecuteToolCommand(interpolation ? "ID_VariogramZ" : "ID_Krig");
        LetEventsRun();
        QWidget* other = top->findChild<QMdiArea*>()->activeSubWindow()->widget();
        otherBox = other->findChild<QLineEdit*>(interpolation ? "txtActiveLag" : "txtMinNeighbors");
        ASSERT_NE(otherBox, nullptr);
      }
      // Where Tab goes from the box when no rule runs.
      ClickOn(box);
      ASSERT_EQ(QApplication::focusWidget(), box) << Name(QApplication::focusWidget());
      PressTab();
      QWidget* tabbedTo = QApplication::focusWidget();
      ASSERT_NE(tabbedTo, box);
      enum class Move { Click, Tab, Enter, Cell, OtherWindow };
      for (const Move move : {Move::Click, Move::Tab, Move::Enter, Move::Cell, Move::OtherWindow}) {
        if ((move == Move::Cell || move == Move::OtherWindow) && !inMainWindow) continue;
        SCOPED_TRACE(move == Move::Click         ? "left by a click"
                     : move == Move::Tab         ? "left by Tab"
                     : move == Move::Enter       ? "Enter in the box"
                     : move == Move::Cell        ? "left by a press on a cell of the data worksheet"
                                                 : "left by a press on a box of another window");
        ClickOn(box);
        ASSERT_EQ(QApplication::focusWidget(), box) << Name(QApplication::focusWidget());
        SelectAllText();
        TypeKeys(c.typed);
        const int begun = BusyBegun();
        QWidget* target = nullptr;
        switch (move) {
          case Move::Click:
            ClickOn(next);
            target = next;
            break;
          case Move::Tab:
            PressTab();
            target = tabbedTo;
            break;
          case Move::Enter:
            PressKey(Qt::Key_Return);
            target = box;
            break;
          case Move::Cell:
            ClickCell(ws()->ssData, 2, 1);
            target = ws()->ssData;
            break;
          case Move::OtherWindow:
            ClickOn(otherBox);
            target = otherBox;
            break;
        }
        EXPECT_GT(BusyBegun(), begun) << "the box's rule holds the busy state";
        EXPECT_EQ(QApplication::focusWidget(), target)
            << "the keyboard is at " << Name(QApplication::focusWidget()) << ", not " << Name(target);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        EXPECT_EQ(Num(c.stored()), Num(c.stores));
        if (move == Move::Cell || move == Move::OtherWindow) {
          ChildWindow* pressed = move == Move::Cell ? static_cast<ChildWindow*>(ws()) : nullptr;
          for (QWidget* p = target; p && !pressed; p = p->parentWidget()) pressed = qobject_cast<ChildWindow*>(p);
          EXPECT_EQ(top->activeChild(), pressed) << "the window pressed in is the active one";
        }
        // Digits typed next land in the control gone to (after Enter, at the end of the box's
        // text; in the worksheet, in the cell's editor); Esc there puts its text back and the
        // window stays.
        if (move == Move::Cell && QApplication::focusWidget() == ws()->ssData) {
          const QModelIndex cell = ws()->ssData->model()->index(1, 0);
          const QString before = cell.data().toString();
          TypeKeys("9");
          auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
          ASSERT_NE(editor, nullptr) << "a key typed into a cell opens its editor";
          EXPECT_TRUE(ws()->ssData->isAncestorOf(editor));
          EXPECT_EQ(editor->text(), "9");
          EXPECT_EQ(box->text().toStdString(), c.shown) << "the box left takes no keys";
          PressKey(Qt::Key_Escape);
          EXPECT_EQ(cell.data().toString(), before);
          EXPECT_EQ(QApplication::focusWidget(), ws()->ssData);
        } else if (auto* line = qobject_cast<QLineEdit*>(target); line && QApplication::focusWidget() == line) {
          const QString before = line->text();
          TypeKeys("7");
          EXPECT_EQ(line->text(), (line == box ? before : QString()) + "7");
          if (line != box) {
            EXPECT_EQ(box->text().toStdString(), c.shown) << "the box left takes no keys";
          }
          PressKey(Qt::Key_Escape);
          EXPECT_EQ(line->text(), before);
          EXPECT_TRUE(window.isVisible()) << "Esc in a box closed its window";
          EXPECT_EQ(QApplication::focusWidget(), line);
        }
        EXPECT_EQ(Num(c.stored()), Num(c.stores));
        // The value the box had, back for the next move.
        ClickOn(box);
        SelectAllText();
        TypeKeys(original);
        ClickOn(next);
      }
    });
    LetEventsRun();
  }
}

// A press on a button straight after typing into a box whose leave rule holds the busy state:
// the rule stores the entry, and the press completes as a click, so the button's command runs
// at once (the windows are not switched off under the pressed button).
TEST_F(BusyKeyboardTest, APressOnAButtonAfterABoxsRuleRunsTheButton) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  AnalysisState& s = State();
  struct ButtonCase {
    const char* name;
    Opener open;
    const char* box;
    const char* typed;
    const char* button;
    std::function<bool()> stored;  // the rule stored the entry
    std::function<bool()> ran;     // the button's command ran
  };
  const std::vector<ButtonCase> cases = {
      {"variance cloud: lag class, then Scatter",
       CloudWindow(),
       "txtCloudLag", "2", "cmdScattergram", [&] { return s.cloudLagClass == 2; },
       [&] { return s.cloudScattergramMode == 1; }},
      {"interpolation: weighting power, then Reset",
       Command("ID_IDW"), "txtPower", "3", "cmdReset", [&] { return true; },
       [&] { return s.idwSettings.power == s.preferences.idwPower && s.idwSettings.power != 3; }},
      {"Data Summary: square-root offset, then Exit",
       Command("ID_SummaryStatisticsZ",
               [](QWidget& w) { ClickOn(w.findChild<QWidget*>("optZTransform2")); }),
       "txtZTransformOffset", "2", "cmdExit", [&] { return s.sqrtOffsetZ == 2; },
       [] {
         frmMain* w = frmMain::Existing(AnalysisVariable::Z);
         return w && !w->isShown();
       }},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*top, [&](QWidget& window) {
      auto* box = qobject_cast<QLineEdit*>(Find(window, c.box));
      QWidget* button = Find(window, c.button);
      ASSERT_TRUE(box && button);
      ClickOn(box);
      ASSERT_EQ(QApplication::focusWidget(), box) << Name(QApplication::focusWidget());
      SelectAllText();
      TypeKeys(c.typed);
      const int begun = BusyBegun();
      // Through the main window, as the window system delivers a quick click: the window finds
      // the control under the pointer, which the press gives the keyboard, and the release is
      // already waiting when the box's rule lets events run.
      ClickThroughWindow(button, QPoint(-1, -1), true);
      if (button->isVisible()) {
        EXPECT_EQ(QApplication::focusWidget(), button);
      }
      EXPECT_GT(BusyBegun(), begun) << "the box's rule holds the busy state";
      EXPECT_TRUE(c.stored()) << "the entry typed is stored";
      EXPECT_TRUE(c.ran()) << "one press ran the button's command";
    });
    LetEventsRun();
  }
}

// The map window's boxes bring the map image forward when they are left with a map shown. A
// click from one of them into another box of the map window leaves the image in front; back in
// the map window, the keyboard is in the box the user clicked, not in the box left.
TEST_F(BusyKeyboardTest, BackInTheMapWindowTheKeyboardIsInTheBoxClicked) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  top->ExecuteToolCommand("ID_WindowMap");
  LetEventsRun();
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  ClickOn(map->cmdDraw);
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(image && image->isShown());
  ASSERT_TRUE(map->txtNumberOfContours->isVisible());
  const int before = State().mapContourDetails.bandCount;
  const int typed = before == 7 ? 8 : 7;
  map->ShowWindow();
  ASSERT_EQ(ClickOn(map->txtNumberOfContours), map->txtNumberOfContours);
  SelectAllText();
  TypeKeys(QString::number(typed));
  ClickOn(map->txtMapInputFile);
  EXPECT_EQ(State().mapContourDetails.bandCount, typed);
  EXPECT_EQ(top->activeChild(), image) << "the map image comes forward";
  ClickOnTitleBar(map->subWindow());
  EXPECT_EQ(top->activeChild(), map);
  EXPECT_EQ(QApplication::focusWidget(), map->txtMapInputFile)
      << "the keyboard is at " << Name(QApplication::focusWidget());
  const QString file = map->txtMapInputFile->text();
  PressKey(Qt::Key_End);
  TypeKeys("9");
  EXPECT_EQ(map->txtNumberOfContours->text(), QString::number(typed)) << "the box left takes no keys";
  EXPECT_EQ(map->txtMapInputFile->text(), file + "9");
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(map->txtMapInputFile->text(), file);
}

}  // namespace
}  // namespace zq::test
