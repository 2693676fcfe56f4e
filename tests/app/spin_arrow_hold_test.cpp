// A spin arrow held down with the mouse steps its box again and again, as long as it is held,
// in every window, whatever the step does meanwhile (a redraw inside the busy state
// included), on the sample project: each step begins after the last one has ended, each goes
// further, and none follows once the arrow is let go. Held as the window system holds it: a
// press through the platform window, the arrow's own repeat, the release there.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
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
#include "platform/qt_services.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/run_driver.h"
#include "maps/frmMapGraphKL.h"
#include "support/queued_input_qt.h"
#include "support/typing_qt.h"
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
      {"map window: Number",
       [&](SpinArrowHold& t) -> QWidget* {
         InitializeKrigingParameters("PARTIAL");
         s.krgSettings.outputFormat = kGridNative;
         s.krgOutputFile = (dir_ / "kriged.krg").string();
         if (!RunInterpolation("krig")) return nullptr;
         auto* map = static_cast<frmMap*>(t.Shown("ID_3dMap"));
         if (!map) return nullptr;
         ClickOn(map->cmdDraw);
         if (!frmMapGraphKL::Existing() || !frmMapGraphKL::Existing()->isShown()) return nullptr;
         map->ShowWindow();
         LetEventsRun();
         Type(map->txtNumberOfContours, "5");
         map->ShowWindow();  // in front of the map its count redrew
         LetEventsRun();
         return map;
       },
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

}  // namespace
}  // namespace zq::test
