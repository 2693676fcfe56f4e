// The keyboard stays in a number box while the box's own controls act on it, driven as a user
// drives them on the sample project: a spin arrow pressed with the mouse steps from the text
// the box shows (the box is not left first, so its entry is not judged before the step reads
// it), and Enter in Graph Settings' contour count applies the count's rule at once.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "cloud/frmCloud.h"
#include "autocorrelation/frmAutocor.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "platform/qt_services.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

void Pump() { LetEventsRun(); }

// The pointer onto the control, a press and a release there.
void Click(QWidget* w) { ClickOn(w); }

// Replaces the text of the box that has the keyboard by `text`, key by key.
void TypeOver(const QString& text) {
  SelectAllText();
  PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  TypeKeys(text);
}

class KeyboardStaysInBox : public SampleProjectTest {};

// The posting window's Number box and its arrows: each step reads the text typed into the
// box (empty and unreadable texts read 0) and keeps the number of classes within 1 to 10.
TEST_F(KeyboardStaysInBox, PostingNumberArrowStepsFromTheTypedText) {
  top->ExecuteToolCommand("ID_QuantilesZ");
  Pump();
  frmPosting* w = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
  ASSERT_NE(w, nullptr);
  const PostingLevels& levels = State().graphPosting2dZLevels;
  QLineEdit* box = w->txtNumberOfBreaks;
  Click(box);
  ASSERT_EQ(QApplication::focusWidget(), box);
  struct Case {
    const char* typed;
    bool up;
    const char* shown;  // the box afterwards
    int classes;        // the number of classes afterwards
  };
  const Case cases[] = {
      {"", true, "1", 1},     // an empty box steps up to 1
      {"0", true, "1", 1},    // so does 0
      {"11", false, "10", 10},
      {"", false, "", 10},    // down from an empty box does nothing
      {"7", true, "8", 8},    // from the number typed, not yet taken
      {"-", true, "1", 1},    // a text that is no number reads 0
      {"10", true, "10", 1},  // past 10: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\", " + (c.up ? "up" : "down"));
    ASSERT_EQ(QApplication::focusWidget(), box);
    TypeOver(c.typed);
    ASSERT_EQ(box->text().toStdString(), c.typed);
    Click(c.up ? w->updUp : w->updDown);
    EXPECT_EQ(box->text().toStdString(), c.shown);
    EXPECT_EQ(levels.numberOfBreaks, c.classes);
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
  }
  // Esc after the steps puts back a text from before them; leaving the box then takes it, so
  // the box shows the number of classes drawn.
  TypeOver("7");
  Click(w->updUp);
  PressKey(Qt::Key_Escape);
  PressTab();
  Pump();
  EXPECT_NE(QApplication::focusWidget(), box);
  EXPECT_EQ(box->text().toStdString(), std::to_string(levels.numberOfBreaks));
}

// The Data Summary's offset arrows under the square-root transformation: a number steps by 1
// and is applied; a text that is no number stays in the box and the offset stays as it was.
TEST_F(KeyboardStaysInBox, DataSummaryOffsetArrowStepsFromTheTypedText) {
  AnalysisState& s = State();
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  Pump();
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  summary->optZTransform[kTransformSqrt]->click();
  Pump();
  ASSERT_EQ(s.transformTypeZ, kTransformSqrt);
  QLineEdit* box = summary->txtZTransformOffset;
  Click(box);
  ASSERT_EQ(QApplication::focusWidget(), box);
  struct Case {
    const char* typed;
    bool up;
    const char* shown;
    double offset;
  };
  const Case cases[] = {
      {"2.5", true, "3.5", 3.5},
      {"2.5", false, "1.5", 1.5},
      {"-", true, "-", 1.5},  // no number: the offset and the values transformed with it stay
      {"-", false, "-", 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\", " + (c.up ? "up" : "down"));
    ASSERT_EQ(QApplication::focusWidget(), box);
    TypeOver(c.typed);
    const std::vector<double> transformed = s.dataZTransformed;
    Click(c.up ? summary->updUp : summary->updDown);
    EXPECT_EQ(box->text().toStdString(), c.shown);
    EXPECT_EQ(s.sqrtOffsetZ, c.offset);
    EXPECT_EQ(s.transformTypeZ, kTransformSqrt);
    ASSERT_FALSE(s.dataZTransformed.empty());
    // sqrt(z + offset), checked on the first sample
    EXPECT_DOUBLE_EQ(s.dataZTransformed[0], std::sqrt(s.dataZ[0] + c.offset));
    if (std::string(c.typed) == "-") {
      EXPECT_EQ(s.dataZTransformed, transformed);
    }
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
  }
}

// The arrow of another box of the window, pressed while the keyboard is in a box holding a
// typed entry: the entry is judged first, as leaving the box would judge it (the step may fill
// the window again from what is stored), then the other box steps; the keyboard stays in the
// box, which shows what it stored.
TEST_F(KeyboardStaysInBox, AnotherBoxsArrowTakesTheTypedEntryFirst) {
  AnalysisState& s = State();
  struct Case {
    const char* name;
    const char* command;
    const char* box;
    const char* typed;
    const char* shown;
    std::function<double()> stored;
    double stores;
    std::function<QToolButton*(QWidget&)> arrow;  // of another box
    std::function<double()> stepped;                // what that arrow steps
  };
  auto named = [](QToolButton* frmAutocor::*arrow) {
    return [arrow](QWidget& w) { return static_cast<frmAutocor&>(w).*arrow; };
  };
  auto krigArrow = [](SpinButtons frmKrig::*spin) {
    return [spin](QWidget& w) { return (static_cast<frmKrig&>(w).*spin).up; };
  };
  const Case cases[] = {
      {"variogram: active lag distance, then the lag interval's arrow", "ID_VariogramZ", "txtActiveLag", "150",
       "150.00", [&] { return s.semLagSettingsZ.activeLag; }, 150, named(&frmAutocor::updActiveStepUp),
       [&] { return s.semLagSettingsZ.lagInterval; }},
      {"variogram: principal axis, then the tolerance's arrow", "ID_VariogramZ", "txtSemAxis", "50", "50\u00B0",
       [&] { return s.semLagSettingsZ.principalAxis; }, 50, named(&frmAutocor::updSemAxisToleranceUp),
       [&] { return s.semLagSettingsZ.axisTolerance; }},
      {"variogram: axis tolerance, then the active lag's arrow", "ID_VariogramZ", "txtSemAxisTolerance", "15",
       "15.00\u00B0", [&] { return s.semLagSettingsZ.axisTolerance; }, 15, named(&frmAutocor::updActiveLagUp),
       [&] { return s.semLagSettingsZ.activeLag; }},
      {"interpolation: discretisation X, then Y's arrow", "ID_Krig", "txtKrigDiscretizationGridX", "4", "4",
       [&] { return double(s.krgSettings.discretizationX); }, 4, krigArrow(&frmKrig::updKrigDiscretizationGridY),
       [&] { return double(s.krgSettings.discretizationY); }},
      {"interpolation: weighting power, then the smoothing's arrow", "ID_IDW", "txtPower", "3", "3",
       [&] { return s.idwSettings.power; }, 3, krigArrow(&frmKrig::updSmoothing),
       [&] { return s.idwSettings.smoothing; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    top->ExecuteToolCommand(c.command);
    Pump();
    QWidget* window = top->findChild<QMdiArea*>()->activeSubWindow()->widget();
    auto* box = window->findChild<QLineEdit*>(c.box);
    QToolButton* arrow = c.arrow(*window);
    ASSERT_TRUE(box && arrow);
    Click(box);
    ASSERT_EQ(QApplication::focusWidget(), box);
    TypeOver(c.typed);
    const double before = c.stepped();
    Click(arrow);
    EXPECT_EQ(c.stored(), c.stores) << "the typed entry is stored";
    EXPECT_EQ(box->text().toStdString(), c.shown);
    EXPECT_NE(c.stepped(), before) << "the other box stepped";
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
    // Judged once: Esc now puts back what it stored, and leaving the box changes nothing.
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(box->text().toStdString(), c.shown);
    PressTab();
    EXPECT_EQ(c.stored(), c.stores);
  }
}

// Enter in the contour count of Graph Settings applies the count's rule at once (a count
// above 15 becomes 15 and goes into the contour levels), and the keyboard stays in the box;
// the dialog stays open.
TEST_F(KeyboardStaysInBox, EnterInTheContourCountAppliesItsRuleAtOnce) {
  AnalysisState& s = State();
  ASSERT_TRUE(s.mapLoaded());
  top->ExecuteToolCommand("ID_2dMap");
  frmMap::Existing()->cmdDraw->click();
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(image && image->isShown());
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg);
    Pump();
    // The tab that holds the box, then the box, with the mouse.
    QLineEdit* box = dlg->txtNumberOfContours;
    QTabWidget* tabs = dlg->tabGraphAnnotate;
    int page = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(box)) page = i;
    ASSERT_GE(page, 0);
    ClickOn(tabs->tabBar(), tabs->tabBar()->tabRect(page).center());
    ASSERT_TRUE(box->isVisible());
    Click(box);
    ASSERT_EQ(QApplication::focusWidget(), box);
    TypeOver("20");
    ASSERT_EQ(box->text().toStdString(), "20");
    PressKey(Qt::Key_Return);
    Pump();
    EXPECT_EQ(box->text().toStdString(), "15");
    EXPECT_EQ(s.graphCurrentContours.bandCount, 15) << "the count is written at once";
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
    EXPECT_TRUE(dlg->isVisible()) << "Enter does not close the dialog";
    // What is typed now goes into the box.
    SelectAllText();
    TypeKeys("9");
    EXPECT_EQ(box->text().toStdString(), "9");
    if (dlg->isVisible()) dlg->cmdCancel->click();
  });
  top->mdiArea()->setActiveSubWindow(image->subWindow());
  top->ExecuteToolCommand("ID_EditGraph");
  EXPECT_EQ(answers.remaining(), 0);
}

// A box's own arrow whose step works from the stored value, pressed through the window while
// the box holds a number typed and not yet taken: the box's rule takes the number first, and
// the step goes on from it; the keyboard stays in the box. The three autocorrelation windows'
// lag and axis boxes (the samples with their covariate), the cloud's lag class, and the
// interpolation window's boxes.
struct OwnArrowCase {
  const char* name;
  std::function<QWidget*(frmTop&)> open;  // the window, shown
  const char* box;
  std::function<QToolButton*(QWidget&)> up;
  const char* typed;
  std::function<double()> stored;
  double stepped;  // stored after the step: the typed number and one step
};

void ExpectOwnArrowTakesTheTypedEntryFirst(frmTop& top, const std::vector<OwnArrowCase>& cases) {
  for (const OwnArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.open(top);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QLineEdit*>(c.box);
    QToolButton* up = c.up(*window);
    ASSERT_TRUE(box && up);
    ASSERT_EQ(ClickThroughWindow(box), box);
    TypeOver(c.typed);
    ClickThroughWindow(up);
    EXPECT_DOUBLE_EQ(c.stored(), c.stepped) << "the typed number and a step";
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in the box";
    // The box shows what is stored: leaving it now changes nothing.
    PressTab();
    EXPECT_DOUBLE_EQ(c.stored(), c.stepped);
  }
}

QWidget* ShownBy(frmTop& top, const char* id) {
  top.ExecuteToolCommand(id);
  LetEventsRun();
  QMdiSubWindow* sub = top.findChild<QMdiArea*>()->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

class KeyboardStaysInCovariateBox : public CovariateSampleTest {};

TEST_F(KeyboardStaysInCovariateBox, AnAutocorrelationBoxsOwnArrowStepsFromTheNumberTyped) {
  AnalysisState& s = State();
  auto arrow = [](QToolButton* frmAutocor::*a) { return [a](QWidget& w) { return static_cast<frmAutocor&>(w).*a; }; };
  std::vector<OwnArrowCase> cases;
  const struct {
    const char* id;
    LagSettings* lag;
  } windows[] = {{"ID_VariogramZ", &s.semLagSettingsZ}, {"ID_VariogramZ2", &s.semLagSettingsZ2},
                 {"ID_VariogramX", &s.semLagSettingsX}};
  for (const auto& w : windows) {
    LagSettings* lag = w.lag;
    auto open = [id = w.id](frmTop& t) { return ShownBy(t, id); };
    cases.push_back({"principal axis", open, "txtSemAxis", arrow(&frmAutocor::updSemAxisUp), "30",
                     [lag] { return lag->principalAxis; }, 31});
    cases.push_back({"axis tolerance", open, "txtSemAxisTolerance", arrow(&frmAutocor::updSemAxisToleranceUp), "20",
                     [lag] { return lag->axisTolerance; }, 21});
    cases.push_back({"active lag distance", open, "txtActiveLag", arrow(&frmAutocor::updActiveLagUp), "90",
                     [lag] { return lag->activeLag; }, 90.01});
    cases.push_back({"lag interval", open, "txtActiveStep", arrow(&frmAutocor::updActiveStepUp), "12",
                     [lag] { return lag->lagInterval; }, 12.01});
  }
  ExpectOwnArrowTakesTheTypedEntryFirst(*top, cases);
}

TEST_F(KeyboardStaysInBox, TheCloudAndInterpolationBoxesOwnArrowsStepFromTheNumberTyped) {
  AnalysisState& s = State();
  auto krig = [](SpinButtons frmKrig::*spin) { return [spin](QWidget& w) { return (static_cast<frmKrig&>(w).*spin).up; }; };
  const std::vector<OwnArrowCase> cases = {
      {"variance cloud: lag class",
       [](frmTop& t) -> QWidget* {
         auto* a = static_cast<frmAutocor*>(ShownBy(t, "ID_VariogramZ"));
         if (!a) return nullptr;
         ClickOn(a->IsoExpandButton(1));
         ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
         return frmCloud::Existing();
       },
       "txtCloudLag", [](QWidget& w) { return static_cast<frmCloud&>(w).updCloudLagUp; }, "2",
       [&] { return double(s.cloudLagClass); }, 3},
      {"kriging: discretisation Y", [](frmTop& t) { return ShownBy(t, "ID_Krig"); }, "txtKrigDiscretizationGridY",
       krig(&frmKrig::updKrigDiscretizationGridY), "3", [&] { return double(s.krgSettings.discretizationY); }, 4},
      {"kriging: discretisation X", [](frmTop& t) { return ShownBy(t, "ID_Krig"); }, "txtKrigDiscretizationGridX",
       krig(&frmKrig::updKrigDiscretizationGridX), "5", [&] { return double(s.krgSettings.discretizationX); }, 6},
      {"distance weighting: power", [](frmTop& t) { return ShownBy(t, "ID_IDW"); }, "txtPower",
       krig(&frmKrig::updPower), "3", [&] { return s.idwSettings.power; }, 4},
      {"distance weighting: smoothing", [](frmTop& t) { return ShownBy(t, "ID_IDW"); }, "txtSmoothing",
       krig(&frmKrig::updSmoothing), "2", [&] { return s.idwSettings.smoothing; }, 3},
  };
  ExpectOwnArrowTakesTheTypedEntryFirst(*top, cases);
}

// The map window's Number with a map drawn: the arrow steps from the number typed, and the step
// stands although its redraw brings the map image forward and takes the keyboard from the box;
// a quick click on an option after a typed map input file selects the option after the file's
// rule has run.
TEST_F(KeyboardStaysInBox, TheMapWindowsArrowAndOptionsActAfterTheRedrawOfTheirBoxes) {
  AnalysisState& s = State();
  // The sample's grid kriged into a file of its own, as the map input.
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  ASSERT_TRUE(s.mapLoaded());
  ASSERT_EQ(s.mapInputFile, s.krgOutputFile);
  // The program's own progress window, which the loading of a map input shows.
  QtProgressService progress;
  ProgramService<ProgressService> programProgress(progress, services.progress);
  top->ExecuteToolCommand("ID_3dMap");
  Pump();
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  ClickOn(map->cmdDraw);
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(image && image->isShown());
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "a quick click" : "a click");
    map->ShowWindow();
    Pump();
    ASSERT_EQ(ClickThroughWindow(map->txtNumberOfContours), map->txtNumberOfContours);
    TypeOver("12");
    ClickThroughWindow(map->updNumberOfContours[0], QPoint(-1, -1), quick);
    EXPECT_EQ(s.mapContourDetails.bandCount, 13);
    EXPECT_EQ(map->txtNumberOfContours->text().toStdString(), "13");
    ASSERT_NE(image->CurrentChart(), nullptr);
    EXPECT_EQ(image->CurrentChart()->Chart().contour.levels.size(), 14u) << "the map is drawn with 13 bands";
  }
  // The map input file typed again, then a press on the 2-d option.
  map->ShowWindow();
  Pump();
  ASSERT_TRUE(map->optGraphType[3]->isChecked());
  ASSERT_EQ(ClickThroughWindow(map->txtMapInputFile), map->txtMapInputFile);
  // The same file by another path: the map input is loaded again.
  TypeOver(QString::fromStdString((dir_ / "." / "kriged.krg").string()));
  ClickThroughWindow(map->optGraphType[2], QPoint(-1, -1), true);
  EXPECT_TRUE(map->optGraphType[2]->isChecked()) << "the option pressed is selected";
  EXPECT_EQ(s.mapType(), 2);
}

}  // namespace
}  // namespace zq::test
