// A spin arrow held down with the mouse steps its box again and again, as long as it is held,
// in every window, whatever the step does meanwhile (a redraw inside the busy state
// included), on the sample project.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

class SpinArrowHold : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenSampleProject();
    ASSERT_TRUE(State().dataBuilt);
    InFront(top.get());
  }

 public:
  // The window a command shows (the active child window afterwards).
  QWidget* Shown(const char* id) {
    top->ExecuteToolCommand(id);
    LetEventsRun();
    QMdiSubWindow* sub = top->findChild<QMdiArea*>()->activeSubWindow();
    EXPECT_NE(sub, nullptr) << id;
    return sub ? sub->widget() : nullptr;
  }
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
      {"variance cloud: lag class",
       [](SpinArrowHold& t) -> QWidget* {
         auto* a = static_cast<frmAutocor*>(t.Shown("ID_VariogramZ"));
         if (!a) return nullptr;
         ClickOn(a->IsoExpandButton(1));
         ClickOn(frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud);
         frmCloud* c = frmCloud::Existing();
         if (c) Type(c->txtCloudLag, "1");
         return c;
       },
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
    std::vector<double> seen{c.stored()};
    QObject::connect(up, &QToolButton::clicked, window, [&] { seen.push_back(c.stored()); });
    HoldOn(up, 3);
    QObject::disconnect(up, &QToolButton::clicked, window, nullptr);
    // Three repeats and the release: four steps, each one further.
    EXPECT_EQ(seen.size(), 5u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "step " << i;
  }
}

}  // namespace
}  // namespace zq::test
