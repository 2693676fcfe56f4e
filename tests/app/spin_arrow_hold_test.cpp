// A spin arrow held down with the mouse steps its box again and again, as long as it is held,
// in every window, whatever the step does meanwhile (a redraw inside the busy state
// included), on the sample project: each step begins after the last one has ended, each goes
// further, and none follows once the arrow is let go. Held as the window system holds it: a
// press through the platform window, the arrow's own repeat, the release there.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/cloud_pairs.h"
#include "cloud/frmCloud.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "maps/frmMapGraphKL.h"
#include "models/frmModel.h"
#include "support/queued_input_qt.h"
#include "support/slider_parts_qt.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

class SpinArrowHold : public SampleProjectTest {
 public:
  QWidget* Shown(const char* id) { return ShownByCommand(id); }
  // The variance cloud of Z's isotropic variogram, opened from its expanded chart, at class 1.
  frmCloud* CloudAtFirstClass() {
    auto* a = static_cast<frmAutocor*>(Shown("ID_VariogramZ"));
    if (!a) return nullptr;
    ClickOn(a->IsoExpandButton(1));
    ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
    frmCloud* c = frmCloud::Existing();
    if (c) Type(c->txtCloudLag, "1");
    return c;
  }
  // The map window in front of its map drawn over the kriged grid of the sample, Number 5.
  frmMap* MapDrawn() {
    if (!KrigeDefaultGridInto(dir_ / "kriged.krg")) return nullptr;
    auto* map = static_cast<frmMap*>(Shown("ID_3dMap"));
    if (!map) return nullptr;
    ClickOn(map->cmdDraw);
    if (!frmMapGraphKL::Existing() || !frmMapGraphKL::Existing()->isShown()) return nullptr;
    map->ShowWindow();
    LetEventsRun();
    Type(map->txtNumberOfContours, "5");
    map->ShowWindow();  // in front of the map its count redrew
    LetEventsRun();
    return map;
  }
};

// Watches the steps of a held arrow: the stored value after each, and whether a step began
// while another was still running. A step begins when the arrow lets go of its press for the
// click (its `released`), and has ended when the window's own click handler, connected before,
// has returned.
struct StepWatch {
  StepWatch(QToolButton* arrow, std::function<double()> value) : value_(std::move(value)) {
    begin_ = QObject::connect(arrow, &QToolButton::released, [this] {
      if (running_) ++nested;
      ++running_;
    });
    end_ = QObject::connect(arrow, &QToolButton::clicked, [this] {
      --running_;
      seen.push_back(value_());
    });
  }
  ~StepWatch() { Stop(); }
  void Stop() {
    QObject::disconnect(begin_);
    QObject::disconnect(end_);
  }
  std::vector<double> seen;
  int nested = 0;

 private:
  std::function<double()> value_;
  QMetaObject::Connection begin_, end_;
  int running_ = 0;
};

struct HoldCase {
  const char* name;
  std::function<QWidget*(SpinArrowHold&)> open;  // the window, ready for the arrow
  std::function<QToolButton*(QWidget&)> up;
  std::function<double()> stored;
};

TEST_F(SpinArrowHold, AnArrowHeldStepsUntilItIsLetGo) {
  AnalysisState& s = State();
  const std::vector<HoldCase> cases = {
      {"posting: number of levels",
       [](SpinArrowHold& t) {
         auto* w = static_cast<frmPosting*>(t.Shown("ID_QuantilesZ"));
         if (w) Type(w->txtNumberOfBreaks, "2");
         return w;
       },
       [](QWidget& w) { return static_cast<frmPosting&>(w).updUp; },
       [&] { return double(s.graphPosting2dZLevels.numberOfBreaks); }},
      {"variance cloud: lag class", [](SpinArrowHold& t) -> QWidget* { return t.CloudAtFirstClass(); },
       [](QWidget& w) { return static_cast<frmCloud&>(w).updCloudLagUp; }, [&] { return double(s.cloudLagClass); }},
      {"Data Summary: offset",
       [](SpinArrowHold& t) {
         auto* w = static_cast<frmMain*>(t.Shown("ID_SummaryStatisticsZ"));
         if (w) ClickOn(w->optZTransform[kTransformSqrt]);
         return w;
       },
       [](QWidget& w) { return static_cast<frmMain&>(w).updUp; }, [&] { return s.sqrtOffsetZ; }},
      {"variogram: active lag distance", [](SpinArrowHold& t) { return t.Shown("ID_VariogramZ"); },
       [](QWidget& w) { return static_cast<frmAutocor&>(w).updActiveLagUp; },
       [&] { return s.semLagSettingsZ.activeLag; }},
      {"interpolation: discretisation X",
       [](SpinArrowHold& t) {
         auto* k = static_cast<frmKrig*>(t.Shown("ID_Krig"));
         if (k) ClickOn(k->tabInterpolationType->tabBar(), k->tabInterpolationType->tabBar()->tabRect(0).center());
         return k;
       },
       [](QWidget& w) { return static_cast<frmKrig&>(w).updKrigDiscretizationGridX.up; },
       [&] { return double(s.krgSettings.discretizationX); }},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.open(*this);
    ASSERT_NE(window, nullptr);
    QToolButton* up = c.up(*window);
    ASSERT_NE(up, nullptr);
    StepWatch steps(up, c.stored);
    HoldOn(up, [&] { return steps.seen.size() >= 4; });
    const size_t atRelease = steps.seen.size();
    QTest::qWait(3 * up->autoRepeatInterval());
    steps.Stop();
    EXPECT_GE(atRelease, 4u) << "the arrow held repeats";
    EXPECT_EQ(steps.seen.size(), atRelease) << "steps after the arrow was let go";
    EXPECT_EQ(steps.nested, 0) << "a step began inside another";
    for (size_t i = 1; i < steps.seen.size(); ++i) EXPECT_GT(steps.seen[i], steps.seen[i - 1]) << "step " << i;
  }
}

// A step that lets events run and takes longer than the arrow's repeat: the variance cloud's
// lag class, held up. The program keeps up with the arrow: no step begins inside another, and
// the cloud drawn is the one of the class the box shows, with every pair of that class.
TEST_F(SpinArrowHold, AHeldArrowKeepsUpWithAStepThatTakesLonger) {
  AnalysisState& s = State();
  auto* autocor = static_cast<frmAutocor*>(Shown("ID_VariogramZ"));
  ASSERT_NE(autocor, nullptr);
  ClickOn(autocor->IsoExpandButton(1));
  ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
  frmCloud* cloud = frmCloud::Existing();
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(s.cloudLagClass, 1);
  QToolButton* up = cloud->updCloudLagUp;
  // The program's own progress window, which lets events run while the pairs are collected.
  QtProgressService progress;
  ProgramService<ProgressService> programProgress(progress, services.progress);
  // The repeat comes round whenever events run: every step takes longer than its interval.
  up->setAutoRepeatDelay(0);
  up->setAutoRepeatInterval(0);
  StepWatch steps(up, [&] { return double(s.cloudLagClass); });
  HoldOn(up, [&] { return steps.seen.size() >= 5; });
  LetEventsRun();
  steps.Stop();
  EXPECT_EQ(steps.nested, 0) << "a step began inside another";
  for (size_t i = 1; i < steps.seen.size(); ++i) EXPECT_EQ(steps.seen[i], steps.seen[i - 1] + 1) << "step " << i;
  const int shown = cloud->txtCloudLag->text().toInt();
  EXPECT_EQ(shown, s.cloudLagClass);
  EXPECT_EQ(double(shown), steps.seen.back());
  const long pairs = EngineCloudPairCount(AnalysisVariable::Z, shown, -1);
  ASSERT_GT(pairs, 0);
  EXPECT_EQ(s.cloudPairs.pairCount, pairs) << "the pairs of the class shown";
  EXPECT_EQ(static_cast<long>(s.cloudPairs.pairValue.size()), pairs);
  ASSERT_FALSE(cloud->graCloud->Chart().series.empty());
  EXPECT_EQ(cloud->graCloud->Chart().series[0].PointCount(), pairs) << "the cloud drawn is that of the class shown";
}

// An arrow let go while a step runs steps no more: neither a repeat that comes due before the
// release is taken, nor the release itself. The release is made at the beginning of the third
// step, as the window system hands it to the program while a step lets no events run: queued
// behind the step. The map window's Number over a map drawn, and the variance cloud's lag
// class. The repeat comes round whenever events run.
TEST_F(SpinArrowHold, AnArrowLetGoDuringAStepStepsNoMore) {
  AnalysisState& s = State();
  struct LetGoCase {
    const char* name;
    std::function<QWidget*(SpinArrowHold&)> open;  // the window, ready for the arrow
    std::function<QToolButton*(QWidget&)> up;
    std::function<QLineEdit*(QWidget&)> box;
    std::function<double()> stored;
  };
  const std::vector<LetGoCase> cases = {
      {"map window: Number", [](SpinArrowHold& t) -> QWidget* { return t.MapDrawn(); },
       [](QWidget& w) { return static_cast<frmMap&>(w).updNumberOfContours[0]; },
       [](QWidget& w) { return static_cast<frmMap&>(w).txtNumberOfContours; },
       [&] { return double(s.mapContourDetails.bandCount); }},
      {"variance cloud: lag class", [](SpinArrowHold& t) -> QWidget* { return t.CloudAtFirstClass(); },
       [](QWidget& w) { return static_cast<frmCloud&>(w).updCloudLagUp; },
       [](QWidget& w) { return static_cast<frmCloud&>(w).txtCloudLag; }, [&] { return double(s.cloudLagClass); }},
  };
  // The program's own progress window, shown while the pairs are collected.
  QtProgressService progress;
  ProgramService<ProgressService> programProgress(progress, services.progress);
  for (const LetGoCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.open(*this);
    ASSERT_NE(window, nullptr);
    QToolButton* up = c.up(*window);
    ASSERT_NE(up, nullptr);
    up->setAutoRepeatDelay(0);
    up->setAutoRepeatInterval(0);
    const double before = c.stored();
    StepWatch steps(up, c.stored);
    int begun = 0;
    const QPoint at = PointInWindow(up);
    QWindow* platform = up->window()->windowHandle();
    // A step begins when the arrow lets go of its press for the click.
    const auto letGo = QObject::connect(up, &QToolButton::released, window, [&] {
      if (++begun == 3) QueueRelease(platform, at);
    });
    QTest::mouseMove(platform, at);
    QTest::mousePress(platform, Qt::LeftButton, Qt::NoModifier, at);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 10);
    LetEventsRun();
    steps.Stop();
    QObject::disconnect(letGo);
    EXPECT_EQ(steps.nested, 0) << "a step began inside another";
    EXPECT_EQ(begun, 3) << "steps begun, the third let go during";
    EXPECT_EQ(steps.seen.size(), 3u);
    EXPECT_EQ(c.stored(), before + 3);
    EXPECT_FALSE(up->isDown());
    EXPECT_EQ(c.box(*window)->text().toDouble(), before + 3) << "the box shows the class or count stored";
  }
}

// A point on a slider's track, as the style draws it, near the end away from the handle: a
// press there pages the handle towards it, again and again while it is held.
QPoint OnTrackAwayFromHandle(QSlider* s) {
  const QRect groove = SliderPart(s, QStyle::SC_SliderGroove);
  const QRect handle = SliderPart(s, QStyle::SC_SliderHandle);
  const bool handleRight = handle.center().x() > groove.center().x();
  return {handleRight ? groove.left() + 2 : groove.right() - 2, groove.center().y()};
}

// A control held down that repeats stops once the release of its button can no longer reach
// it, and steps no more: a modal window comes over its window (the question to save first that
// Ctrl+O asks, the Open dialog, the model window's print dialog), a menu or a list opens from
// the keys, or another program's window is activated. Each comes once the control has stepped
// twice by its repeat; the button is let go while it stands (behind a dialog, where the window
// system drops the release), and the repeat is given as long again after.
TEST_F(SpinArrowHold, AHeldControlStopsWhenItsReleaseCannotReachIt) {
  AnalysisState& s = State();
  QtMessageService boxes;
  ProgramService<MessageService> programMessages(boxes, services.messages);
  QtFileDialogService fileDialogs;
  ProgramService<FileDialogService> programFileDialogs(fileDialogs, services.dialogs);
  enum class Comes { Dialog, Menu, AnotherProgram };
  enum class Control { MapNumber, SheetScrollBar, ModelSlider };
  struct Row {
    const char* name;
    Control control;
    Comes comes;
    std::vector<QKeyCombination> keys;  // what the user presses for it
    const char* dialog = "";            // the dialog that comes
  };
  const std::vector<Row> rows = {
      {"map window, Number's down arrow: Ctrl+O asks to save first", Control::MapNumber, Comes::Dialog,
       {Qt::CTRL | Qt::Key_O}, "QMessageBox"},
      {"map window, Number's down arrow: Alt+W opens the Window menu", Control::MapNumber, Comes::Menu,
       {Qt::ALT | Qt::Key_W}},
      {"map window, Number's down arrow: another program", Control::MapNumber, Comes::AnotherProgram, {}},
      {"data worksheet, the scroll bar's arrow: Ctrl+O on a saved project", Control::SheetScrollBar, Comes::Dialog,
       {Qt::CTRL | Qt::Key_O}, "QFileDialog"},
      {"data worksheet, the scroll bar's arrow: Alt+W opens the Window menu", Control::SheetScrollBar, Comes::Menu,
       {Qt::ALT | Qt::Key_W}},
      {"data worksheet, the scroll bar's arrow: another program", Control::SheetScrollBar, Comes::AnotherProgram,
       {}},
      {"model window, the range slider's track: Alt+P, the print dialog", Control::ModelSlider, Comes::Dialog,
       {Qt::ALT | Qt::Key_P}, "QPrintDialog"},
      // (The type list's label carries no access letter: Shift+Tab from the slider, past the
      // range, sill and nugget boxes and sliders, reaches the list.)
      {"model window, the range slider's track: Shift+Tab to the type list, F4 opens it", Control::ModelSlider,
       Comes::Menu,
       {Qt::SHIFT | Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab,
        Qt::SHIFT | Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab,
        QKeyCombination(Qt::Key_F4)}},
      {"model window, the range slider's track: another program", Control::ModelSlider, Comes::AnotherProgram, {}},
  };
  frmMap* map = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DialogAnswers answers;
    // The control pressed at `at` (its own coordinates) through its window and held.
    const auto hold = [&](QWidget* control, QPoint at, const std::function<double()>& value) {
      ASSERT_NE(control, nullptr);
      const QPoint inWindow = PointInWindow(control, at);
      QWindow* window = control->window()->windowHandle();
      bool letGo = false;
      const auto LetGo = [&] {
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        letGo = true;
      };
      QTest::mouseMove(window, inWindow);
      QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
      QElapsedTimer held;
      held.start();
      int steps = 0;
      double last = value();
      while (steps < 2 && held.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (value() == last) continue;
        ++steps;
        last = value();
      }
      ASSERT_EQ(steps, 2) << "the control held repeats";
      const int repeat = static_cast<int>(held.elapsed());
      // The keys but the last, then the last one, which brings what comes.
      double atComing = 0;
      const auto Press = [&] {
        for (size_t k = 0; k < row.keys.size(); ++k) {
          if (k + 1 == row.keys.size()) atComing = value();
          PressKey(row.keys[k].key(), row.keys[k].keyboardModifiers());
        }
      };
      switch (row.comes) {
        case Comes::Dialog: {
          std::string shown;
          answers.Then([&](QDialog& d) {
            atComing = value();
            shown = d.metaObject()->className();
            d.setWindowModality(Qt::ApplicationModal);
            InFront(&d);
            QTest::qWait(repeat);
            LetGo();
            QTest::qWait(repeat);
            d.reject();
            return static_cast<int>(QDialog::Rejected);
          });
          Press();
          // A button's access key presses the button a moment after the key.
          QElapsedTimer waited;
          waited.start();
          while (shown.empty() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
          EXPECT_EQ(shown, row.dialog);
          break;
        }
        case Comes::Menu:
          Press();
          EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "no menu or list opened";
          QTest::qWait(repeat);
          LetGo();
          for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) PressKey(Qt::Key_Escape);
          break;
        case Comes::AnotherProgram:
          atComing = value();
          AnotherProgramActivated();
          QTest::qWait(repeat);
          LetGo();
          InFront(control);
          break;
      }
      if (!letGo) LetGo();
      QTest::qWait(repeat);
      LetEventsRun();
      EXPECT_EQ(value(), atComing) << "steps once it came";
      if (auto* arrow = qobject_cast<QAbstractButton*>(control)) {
        EXPECT_FALSE(arrow->isDown());
      }
    };
    switch (row.control) {
      case Control::MapNumber: {
        if (!map) map = MapDrawn();
        ASSERT_NE(map, nullptr);
        Type(map->txtNumberOfContours, "12");
        map->ShowWindow();
        LetEventsRun();
        hold(map->updNumberOfContours[1], QPoint(-1, -1), [&] { return double(s.mapContourDetails.bandCount); });
        break;
      }
      case Control::SheetScrollBar: {
        ShownByCommand("ID_Worksheet");
        ASSERT_NE(ws(), nullptr);
        if (row.comes == Comes::Dialog) {
          PressKey(Qt::Key_S, Qt::ControlModifier);
          ASSERT_FALSE(s.parametersChanged) << "the project is not saved";
        }
        QScrollBar* bar = ws()->ssData->verticalScrollBar();
        hold(bar, QPoint(bar->width() / 2, bar->height() - 3), [bar] { return double(bar->value()); });
        break;
      }
      case Control::ModelSlider: {
        auto* autocor = static_cast<frmAutocor*>(Shown("ID_VariogramZ"));
        ASSERT_NE(autocor, nullptr);
        answers.ThenDrive([&](QDialog& d) {
          auto* model = qobject_cast<frmModel*>(&d);
          ASSERT_NE(model, nullptr);
          d.setWindowModality(Qt::ApplicationModal);
          InFront(&d);
          QSlider* slider = model->sldRangeMajor;
          hold(slider, OnTrackAwayFromHandle(slider), [slider] { return double(slider->value()); });
          ClickThroughWindow(model->cmdCancel);
        });
        ClickThroughWindow(autocor->cmdIsoModel);
        break;
      }
    }
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
  }
}

}  // namespace
}  // namespace zq::test
