// Histogram, cumulative frequency and normal probability builders: the worked examples,
// class edges, ranges and labels, initialisation, transformed titles and the covariate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/analysis_state.h"
#include "core/statistics.h"
#include "core/status.h"
#include "frequency/frequency_data.h"
#include "frequency/histogram.h"
#include "frequency/probability_plot.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

std::vector<long> Ascending(const double* v, std::size_t n) {
  std::vector<long> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(), [v](long a, long b) { return v[a] < v[b]; });
  return idx;
}

// Z built from the given values, untransformed (the transformed array a copy).
void BuildZ(std::vector<double> z, const std::string& name = "Lead") {
  auto& s = State();
  s.dataZ = z;
  s.dataZTransformed = z;
  DescriptiveStatistics(s.dataZ, s.statsZOriginal);
  DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
  s.dataSortIndex = Ascending(s.dataZ.data(), s.dataZ.size());
  s.wsZName = name;
  s.dataBuilt = true;
}

std::vector<std::string> Labels(const chart::Axis& a, bool blanks) {
  std::vector<std::string> out;
  for (const auto& l : a.valueLabels)
    if (blanks || l.text != " ") out.push_back(l.text);
  return out;
}

class Builders : public test::ServicesTest {
 protected:
  chart::Chart2D chart;
  GraphDetails d;
  ChartStyle st;
  std::string mode = "NOINITIALIZE";
};

TEST_F(Builders, HistogramOfTwoToForty) {
  std::vector<double> z;
  for (int v = 2; v <= 40; v += 2) z.push_back(v);
  z.push_back(3);           // on the upper edge of class 1
  z.push_back(3.0000001);  // just above it
  BuildZ(z);
  State().preferences.fmtZOriginal = "0.000";
  ASSERT_TRUE(BuildFrequencyHistogram("original", mode, chart, d, st));
  EXPECT_EQ(mode, "INITIALIZE");  // never initialised: forced and written back
  ASSERT_EQ(chart.series.size(), 1u);
  const auto& s = chart.series[0];
  ASSERT_EQ(s.PointCount(), 20);
  for (int k = 0; k < 20; ++k) EXPECT_DOUBLE_EQ(s.x[k], 2 + 2 * k);
  EXPECT_EQ(s.y[0], 2);  // 2 and 3
  EXPECT_EQ(s.y[1], 2);  // 3.0000001 and 4
  EXPECT_EQ(std::accumulate(s.y.begin(), s.y.end(), 0.0), 22);
  const auto h = CountClasses(z.data(), z.size(), 2, 40, 20);
  EXPECT_DOUBLE_EQ(h.upperEdges.front(), 3);
  EXPECT_DOUBLE_EQ(h.upperEdges.back(), 41);
  // The same classes a tenth as wide: a value on an edge still counts in the class below it,
  // as decimal arithmetic places the edge (the 10th edge is 2.0999999999999996 in binary).
  const double tenths[] = {0.3, 2.1, 1.05, 4.0};
  const auto t = CountClasses(tenths, 4, 0.2, 4.0, 20);
  EXPECT_EQ(t.counts[0], 1);
  EXPECT_EQ(t.counts[4], 1);  // 1.05 lies inside class 5 (0.9 to 1.1)
  EXPECT_EQ(t.counts[9], 1);  // 2.1 is the upper edge of class 10
  EXPECT_EQ(t.counts[10], 0);
  EXPECT_EQ(t.counts[19], 1);

  EXPECT_EQ(chart.chartType, chart::kBar);
  EXPECT_NEAR(chart.xAxis.min, 0.1, 1e-12);
  EXPECT_NEAR(chart.xAxis.max, 41.9, 1e-12);
  EXPECT_EQ(Labels(chart.xAxis, false),
            (std::vector<std::string>{"2.000", "14.667", "27.333", "40.000"}));
  const auto& xl = chart.xAxis.valueLabels;
  ASSERT_EQ(xl.size(), 12u);  // two blank ticks after every label, the last one too
  EXPECT_NEAR(xl[1].value - xl[0].value, 4.2222, 1e-4);
  EXPECT_NEAR(xl.back().value, 40 + 2 * 38.0 / 9, 1e-9);
  EXPECT_EQ(chart.xAxis.title, "Lead");
  EXPECT_EQ(chart.header.text, "NonTransformed");
  EXPECT_FALSE(chart.footer.shown);

  // The records after initialisation.
  EXPECT_TRUE(d.initialized);
  EXPECT_EQ(d.graphId, "frmFreqZ NonTransformed");
  EXPECT_EQ(d.barCount, 20);
  EXPECT_EQ(d.barColor, MakeRgb(255, 0, 255));
  EXPECT_EQ(d.reservedCode, 6);
  EXPECT_EQ(d.yAxis.titleText, "Frequency");
  EXPECT_EQ(d.yAxis.autoMax, 2);
  EXPECT_EQ(d.yAxis.userMax, 2);
  EXPECT_EQ(d.xAxis.autoMin, 2);
  EXPECT_EQ(d.xAxis.axisMax, 40);
  // Counts 0 to 2: the axis runs to 1.1 times the tallest bar, labelled on whole counts.
  EXPECT_EQ(chart.yAxis.min, 0);
  EXPECT_NEAR(chart.yAxis.max, 2.2, 1e-12);
  EXPECT_EQ(Labels(chart.yAxis, false), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_EQ(services.status.current, "");
}

// The automatic count axis runs from 0 to 1.1 times the tallest bar. Five labels asked for
// would fall between whole counts unless the tallest bar is a multiple of 4: their step is
// then rounded up to a whole count, and no label stands above the tallest bar.
TEST_F(Builders, CountAxisLabelsStayOnWholeCountsWithinTheAxis) {
  struct Case {
    int tallest;
    std::vector<std::string> labels;
    double firstBlank;  // the first blank tick: a third of the labels' step
  };
  const Case cases[] = {{1, {"0", "1"}, 1.0 / 3},
                        {2, {"0", "1", "2"}, 1.0 / 3},
                        {7, {"0", "2", "4", "6"}, 2.0 / 3},
                        {8, {"0", "2", "4", "6", "8"}, 2.0 / 3},
                        {93, {"0", "24", "48", "72", "96"}, 8},
                        {100, {"0", "25", "50", "75", "100"}, 25.0 / 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tallest);
    BuildZ(std::vector<double>(c.tallest, 5.0));  // every value in class 1
    d = GraphDetails{};
    mode = "INITIALIZE";
    ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
    ASSERT_EQ(chart.series[0].y[0], c.tallest);
    EXPECT_EQ(chart.yAxis.min, 0);
    EXPECT_NEAR(chart.yAxis.max, 1.1 * c.tallest, 1e-9);
    EXPECT_EQ(Labels(chart.yAxis, false), c.labels);
    ASSERT_GE(chart.yAxis.valueLabels.size(), 2u);
    EXPECT_NEAR(chart.yAxis.valueLabels[1].value, c.firstBlank, 1e-9);
  }
}

TEST_F(Builders, HistogramRangesAndEdges) {
  BuildZ({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
  // A user range narrower than the data leaves values out at both ends alike.
  d.xAxis.axisMin = 3, d.xAxis.axisMax = 7, d.xAxis.autoScale = false;
  d.barCount = 5;
  mode = "NOINITIALIZE";
  ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{1, 1, 1, 1, 1}));
  EXPECT_EQ(chart.xAxis.min, 3);  // no margins without automatic scaling
  EXPECT_EQ(chart.xAxis.max, 7);
  const auto h = CountClasses(State().dataZ.data(), 10, 3, 7, 5);
  EXPECT_EQ(h.below, 2);
  EXPECT_EQ(h.above, 3);

  // An automatic range starting at exactly 0 gets no lower margin.
  BuildZ({0, 5, 10});
  d.initialized = false;
  ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
  EXPECT_EQ(chart.xAxis.min, 0);
  EXPECT_NEAR(chart.xAxis.max, 10.5, 1e-12);
}

TEST_F(Builders, ConstantValuesGetClassesOfPositiveWidth) {
  struct Case { double v; double max; };
  for (const Case c : {Case{5, 95}, Case{0, 19}, Case{-3, 54}}) {
    BuildZ({c.v, c.v, c.v});
    d = GraphDetails{};
    mode = "INITIALIZE";
    ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
    EXPECT_DOUBLE_EQ(d.xAxis.axisMax, c.max) << c.v;
    EXPECT_EQ(chart.series[0].y[0], 3) << c.v;  // every value in class 1
    mode = "NOINITIALIZE";
    ASSERT_TRUE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
    EXPECT_DOUBLE_EQ(d.xAxis.axisMax, c.max) << "widened once only";
  }
}

TEST_F(Builders, NothingDrawnWithoutData) {
  BuildZ({1, 2, 3});
  State().dataBuilt = false;
  chart.header.text = "kept";
  mode = "INITIALIZE";
  EXPECT_FALSE(BuildFrequencyHistogram("ORIGINAL", mode, chart, d, st));
  EXPECT_FALSE(BuildProbabilityPlot("ORIGINAL", mode, chart, d, st, true));
  EXPECT_FALSE(d.initialized);
  EXPECT_EQ(chart.header.text, "kept");
  EXPECT_TRUE(chart.series.empty());
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_TRUE(services.status.history.empty());
}

TEST_F(Builders, TransformedAxisTitles) {
  TransformSettings t;
  t.type = kTransformLog;
  EXPECT_EQ(TransformedAxisTitle(t, "Lead"), "ln(Lead)");
  t.logOffset = 1;
  EXPECT_EQ(TransformedAxisTitle(t, "Lead"), "ln( [Lead] + 1)");
  t.type = kTransformSqrt;
  t.sqrtOffset = 0.5;
  EXPECT_EQ(TransformedAxisTitle(t, "Lead"), "Sqrt( [Lead] + 0.5)");
  t.type = kTransformScale;
  EXPECT_EQ(TransformedAxisTitle(t, "Lead"), "");

  BuildZ({1, 2, 3, 4});
  auto& s = State();
  s.transformTypeZ = kTransformScale;
  ASSERT_TRUE(BuildFrequencyHistogram("TRANSFORMED", mode, chart, d, st));
  EXPECT_EQ(chart.xAxis.title, "");  // an empty title shows none
  EXPECT_EQ(d.graphId, "frmFreqZ Transformed");
  EXPECT_EQ(chart.header.text, "Transformed");
}

TEST_F(Builders, CumulativePlotOfThreeOneFourTwo) {
  BuildZ({3, 1, 4, 2});
  State().preferences.fmtZOriginal = "0";
  ASSERT_TRUE(BuildProbabilityPlot("original", mode, chart, d, st, false));
  const auto& s = chart.series[0];
  EXPECT_EQ(s.x, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(s.y, (std::vector<double>{25, 50, 75, 100}));
  EXPECT_EQ(chart.chartType, chart::kPlot);
  EXPECT_NEAR(chart.xAxis.min, 0.85, 1e-12);
  EXPECT_NEAR(chart.xAxis.max, 4.15, 1e-12);
  EXPECT_EQ(Labels(chart.xAxis, false), (std::vector<std::string>{"1", "2", "3", "4"}));
  const auto& xl = chart.xAxis.valueLabels;
  EXPECT_NEAR(xl[xl.size() - 2].value, 4.3333, 1e-4);
  EXPECT_NEAR(xl.back().value, 4.6667, 1e-4);
  EXPECT_EQ(chart.yAxis.min, 0);
  EXPECT_NEAR(chart.yAxis.max, 110, 1e-12);
  EXPECT_EQ(Labels(chart.yAxis, false),
            (std::vector<std::string>{"0.0", "25.0", "50.0", "75.0", "100.0"}));
  EXPECT_NEAR(chart.yAxis.valueLabels[1].value, 8.3333, 1e-4);
  EXPECT_EQ(d.yAxis.titleText, "Cumulative Pct");
  EXPECT_EQ(s.symbol.shape, chart::kSymbolFilledCircle);
  EXPECT_EQ(s.symbol.color, MakeRgb(255, 0, 255));
  EXPECT_EQ(s.line.pattern, chart::kLineNone);

  st.connectSymbols = true;
  mode = "NOINITIALIZE";
  ASSERT_TRUE(BuildProbabilityPlot("ORIGINAL", mode, chart, d, st, false));
  EXPECT_EQ(chart.series[0].line.pattern, chart::kLineSolid);
  EXPECT_EQ(chart.series[0].line.color, MakeRgb(255, 0, 255));
}

TEST_F(Builders, NormalProbabilityPlot) {
  BuildZ({3, 1, 4, 2});
  ASSERT_TRUE(BuildProbabilityPlot("ORIGINAL", mode, chart, d, st, true));
  const auto& y = chart.series[0].y;
  const double expected[] = {3.2189, 3.9120, 4.3175, 4.6052};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], expected[i], 1e-4);
  EXPECT_NEAR(chart.yAxis.min, 3.2189, 1e-4);
  EXPECT_NEAR(chart.yAxis.max, 4.7438, 1e-4);
  EXPECT_EQ(Labels(chart.yAxis, false),
            (std::vector<std::string>{"3.2", "3.6", "3.9", "4.3", "4.6"}));
  EXPECT_EQ(d.yAxis.titleText, "ln(Cumulative Pct)");
}

TEST_F(Builders, TiesAndTheMissingMarker) {
  BuildZ({2, -999, 2, 5});
  ASSERT_TRUE(BuildProbabilityPlot("ORIGINAL", mode, chart, d, st, false));
  const auto& s = chart.series[0];
  EXPECT_EQ(s.x, (std::vector<double>{-999, 2, 2, 5}));  // -999 takes its rank, undrawn
  EXPECT_EQ(s.y, (std::vector<double>{25, 50, 75, 100}));
  EXPECT_TRUE(chart.IsHole(s.x[0]));
}

TEST_F(Builders, CovariateChartsReadTheCoLocatedMatrix) {
  auto& s = State();
  s.coLocated.Resize(4);
  const double z2[] = {30, 10, 40, 20};
  std::copy(z2, z2 + 4, s.coLocated.Row(2));
  s.coLocatedTransformed = s.coLocated;
  DescriptiveStatistics(std::vector<double>(z2, z2 + 4), s.statsZ2Original);
  s.dataSortIndexZ2 = Ascending(z2, 4);
  s.wsZ2Name = "U";
  s.covariateBuilt = true;
  ASSERT_TRUE(BuildCovariateProbabilityPlot("ORIGINAL", mode, chart, d, st, false));
  EXPECT_EQ(chart.series[0].x, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(d.graphId, "frmFreqZ2 NonTransformed");
  EXPECT_EQ(chart.xAxis.title, "U");
  s.covariateBuilt = false;
  EXPECT_FALSE(BuildCovariateFrequencyHistogram("ORIGINAL", mode, chart, d, st));
}

}  // namespace
}  // namespace zq
