// The small isotropic charts of the autocorrelation window of the sample project: each labels
// its axes at the values and with the texts of the expanded chart of the same statistic: the
// variogram's last distance label at the active lag, not at the axis end beyond the margin.
#include <QMdiSubWindow>
#include <QPushButton>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "platform/chart_widget.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct Labels {
  std::vector<double> values;
  std::vector<std::string> texts;
  bool operator==(const Labels&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Labels& l) {
  for (size_t i = 0; i < l.texts.size(); ++i) o << l.texts[i] << "@" << l.values[i] << " ";
  return o;
}

// The labelled ticks of an axis (blank ticks left out).
Labels LabelsOf(const chart::Axis& a) {
  Labels l;
  for (const auto& v : a.valueLabels)
    if (v.text != " ") {
      l.values.push_back(v.value);
      l.texts.push_back(v.text);
    }
  return l;
}

class SmallChartTest : public AppTest {};

TEST_F(SmallChartTest, SmallIsotropicChartsLabelTheirAxesAsTheExpandedChart) {
  const std::string project = (dir_ / "walker.par").string();
  std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
  RestartWith(project);
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  FromEventLoop([this] { top->ExecuteToolCommand("ID_VariogramZ"); });
  Pump();
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  const double activeLag = State().semLagSettingsZ.activeLag;

  for (int kind = 1; kind <= 11; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    w->SelectKind(kind);
    Pump();
    w->IsoExpandButton(kind)->click();
    Pump();
    frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, kind);
    ASSERT_NE(g, nullptr);
    const chart::Chart2D& full = g->ChartOf(-1)->Chart();
    const chart::Chart2D& small = w->ChartOf(kind, -1)->Chart();
    EXPECT_EQ(LabelsOf(small.xAxis), LabelsOf(full.xAxis));
    EXPECT_EQ(LabelsOf(small.yAxis), LabelsOf(full.yAxis));
    if (kind == 1) {
      const Labels x = LabelsOf(small.xAxis);
      ASSERT_FALSE(x.values.empty());
      EXPECT_EQ(x.texts.front(), "0.00");
      EXPECT_NEAR(x.values.back(), activeLag, 1e-9);
      EXPECT_LT(x.values.back(), small.xAxis.max);
    }
    g->exitWindow();
    Pump();
  }
  w->SelectKind(1);
  w->subWindow()->resize(1000, 640);
  Pump();
  SaveScreenshot(w, "autocorrelation_small_charts");
}

}  // namespace
}  // namespace zq::test
