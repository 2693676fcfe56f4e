// The statistic chart builders: the pinned axis and label examples, the user-range rules of
// a redraw, the model curve and label, the sample-variance line, the fractal line, titles
// and footers.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "semivariance/fractal_regression.h"
#include "semivariance/model_fitting.h"
#include "semivariance/model_functions.h"
#include "support/scripted_services.h"
#include "variogram_graphs/chart_builders.h"

namespace zq {
namespace {

// Lag classes of five class sets, as the results hold them.
struct Classes {
  std::array<std::vector<double>, 5> values, distances;
  std::array<std::vector<std::int64_t>, 5> counts;

  // Every set gets the same classes; a class with value -999 has no pairs.
  void Fill(const std::vector<double>& d, const std::vector<double>& v, int pairs = 10) {
    for (int s = 0; s < 5; ++s) {
      distances[s] = d;
      values[s] = v;
      counts[s].assign(v.size(), pairs);
      for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == missingMarker) counts[s][i] = 0;
    }
  }
  StatisticChartInput Input(int kind, int direction, double activeLag) const {
    StatisticChartInput in;
    in.kind = kind;
    in.direction = direction;
    in.nActiveClasses = static_cast<int>(values[0].size());
    in.activeLag = activeLag;
    for (int s = 0; s < 5; ++s) {
      in.values[s] = &values[s];
      in.distances[s] = &distances[s];
      in.counts[s] = &counts[s];
    }
    in.xNumberFormat = "#0.00";
    in.semivarianceFormat = "#0.000";
    return in;
  }
};

std::vector<double> LabelValues(const chart::Axis& a, bool labelled) {
  std::vector<double> v;
  for (const auto& l : a.valueLabels)
    if ((l.text != " ") == labelled) v.push_back(l.value);
  return v;
}
std::vector<std::string> LabelTexts(const chart::Axis& a) {
  std::vector<std::string> t;
  for (const auto& l : a.valueLabels)
    if (l.text != " ") t.push_back(l.text);
  return t;
}

class ChartBuilderTest : public test::ServicesTest {
 protected:
  GraphDetails d;
  ChartStyle s;
  std::string mode = "DATAONLY";
  Classes cl;
};

TEST_F(ChartBuilderTest, StatisticChartPinnedExample) {
  cl.Fill({10, 30, 50, 70, 90, 110}, {0.8, 0.5, 0.1, -0.2, -0.4, 0.05});
  const chart::Chart2D c = DrawStatisticGraph(d, s, mode, cl.Input(6, -1, 120));
  EXPECT_EQ(mode, "INITIALIZE");
  EXPECT_TRUE(d.initialized);
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 126);
  EXPECT_EQ(LabelValues(c.xAxis, true), (std::vector<double>{0, 40, 80, 120}));
  EXPECT_EQ(LabelTexts(c.xAxis), (std::vector<std::string>{"0.00", "40.00", "80.00", "120.00"}));
  EXPECT_EQ(LabelValues(c.xAxis, false).size(), 8u);  // two blank ticks after each label
  EXPECT_NEAR(c.yAxis.min, -0.88, 1e-12);
  EXPECT_NEAR(c.yAxis.max, 0.88, 1e-12);
  EXPECT_EQ(LabelTexts(c.yAxis), (std::vector<std::string>{"-0.800", "-0.400", "0.000", "0.400", "0.800"}));
  EXPECT_EQ(d.yAxis.numberFormat, "0.000");
  EXPECT_EQ(c.header.text, "Isotropic Correlogram");
  EXPECT_EQ(c.yAxis.title, "Correlogram");
  EXPECT_EQ(c.xAxis.title, "Separation Distance (h)");
  ASSERT_EQ(c.series.size(), 1u);
  EXPECT_EQ(c.series[0].PointCount(), 6);
  EXPECT_EQ(c.series[0].symbol.shape, chart::kSymbolOpenSquare);
}

TEST_F(ChartBuilderTest, VariogramChartPinnedExample) {
  cl.Fill({10, 30, 50, 70, 90, 110}, {12, 30, 45, 60, 80, 78});
  const chart::Chart2D c = DrawVariogramGraph(d, s, mode, cl.Input(1, -1, 120));
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 126);
  EXPECT_EQ(LabelTexts(c.xAxis), (std::vector<std::string>{"0.00", "40.00", "80.00", "120.00"}));
  EXPECT_DOUBLE_EQ(c.yAxis.min, 0);  // exactly 0: no margin below a zero minimum
  EXPECT_DOUBLE_EQ(c.yAxis.max, 84);
  EXPECT_EQ(LabelTexts(c.yAxis), (std::vector<std::string>{"0.0", "20.0", "40.0", "60.0", "80.0"}));
  EXPECT_DOUBLE_EQ(d.yAxis.autoMin, 0);
  EXPECT_DOUBLE_EQ(d.yAxis.autoMax, 80);
  // Model off: the placeholder footnote is kept in the record and never shown.
  EXPECT_EQ(d.footnoteText, "(model results)");
  EXPECT_FALSE(c.footer.shown);
  EXPECT_FALSE(c.series[2].shown);
  EXPECT_FALSE(s.modelLinePresent);
  EXPECT_FALSE(c.yMarker.shown);
}

TEST_F(ChartBuilderTest, WholeNumberAxisFormatsLabelWithoutATrailingPoint) {
  // Semivariances in the hundreds of thousands get the pattern "#####0."; the labels are
  // whole numbers, as on the Walker Lake variogram.
  cl.Fill({10, 30, 50, 70, 90, 110}, {25443, 50886, 76329, 95000, 101772, 99000});
  const chart::Chart2D c = DrawVariogramGraph(d, s, mode, cl.Input(1, -1, 120));
  EXPECT_EQ(d.yAxis.numberFormat, "#####0.");
  EXPECT_EQ(LabelTexts(c.yAxis), (std::vector<std::string>{"0", "25443", "50886", "76329", "101772"}));
}

TEST_F(ChartBuilderTest, FractalChartPinnedExample) {
  cl.Fill({0.5, 1.0, 1.5, 2.1}, {-0.3, 0.2, 0.5, 0.8});
  FractalFit fit;
  fit.valid = true;
  fit.slope = 0.6;
  fit.intercept = -0.5;
  fit.fractalDimension = 1.7;
  fit.fractalDimensionError = 0.052;
  fit.r2 = 0.912;
  fit.classesUsed = 4;
  StatisticChartInput in = cl.Input(11, -1, 120);
  in.fit = &fit;
  const chart::Chart2D c = DrawFractalGraph(d, s, mode, in);
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_NEAR(c.xAxis.max, 2.205, 1e-12);
  EXPECT_EQ(LabelTexts(c.xAxis), (std::vector<std::string>{"0.00", "0.70", "1.40", "2.10"}));
  EXPECT_NEAR(c.yAxis.min, -0.355, 1e-12);
  EXPECT_NEAR(c.yAxis.max, 0.855, 1e-12);
  EXPECT_EQ(LabelTexts(c.yAxis), (std::vector<std::string>{"-0.300", "-0.025", "0.250", "0.525", "0.800"}));
  // The regression line spans the X range in effect, without the margin.
  ASSERT_EQ(c.series[1].PointCount(), 2);
  EXPECT_DOUBLE_EQ(c.series[1].x[0], 0);
  EXPECT_DOUBLE_EQ(c.series[1].x[1], 2.1);
  EXPECT_DOUBLE_EQ(c.series[1].y[1], 2.1 * 0.6 - 0.5);
  EXPECT_EQ(c.footer.text, "D0 = 1.700 (SE = 0.052; r2 = 0.912; n = 4)");
  EXPECT_TRUE(c.footer.shown);
  EXPECT_EQ(c.header.text, "Isotropic Analysis");
  EXPECT_TRUE(s.modelLinePresent);
}

TEST_F(ChartBuilderTest, FractalLineOnlyForAValidFitAndFooterRules) {
  cl.Fill({0.5, 1.0}, {0.1, 0.2});
  FractalFit fit;  // not valid: intercept and slope -999
  StatisticChartInput in = cl.Input(11, -1, 120);
  in.fit = &fit;
  chart::Chart2D c = DrawFractalGraph(d, s, mode, in);
  EXPECT_EQ(c.series[1].PointCount(), 0);
  EXPECT_EQ(c.footer.text, "(model results)");  // its own text stays, shown
  EXPECT_TRUE(c.footer.shown);

  fit.valid = true;
  fit.slope = 1;
  fit.intercept = 0;
  mode = "DATAONLY";
  for (const auto& [footnote, expected, shown] :
       std::vector<std::tuple<std::string, std::string, bool>>{
           {"My MODEL text", "D0 = -999.000 (SE = -999.000; r2 = -999.000; n = 0)", true},
           {"d0 = old", "D0 = -999.000 (SE = -999.000; r2 = -999.000; n = 0)", true},
           {"Field notes", "Field notes", true},
           {"", " ", false}}) {
    d.footnoteText = footnote;
    c = DrawFractalGraph(d, s, mode, in);
    EXPECT_EQ(c.footer.text, expected) << footnote;
    EXPECT_EQ(c.footer.shown, shown) << footnote;
    EXPECT_EQ(d.footnoteText, footnote);  // the record keeps the user's text
  }
}

// Classes at one semivariance: the log-log line is level, which gives no fractal dimension,
// so the chart shows neither a line nor a label of -999 values.
TEST_F(ChartBuilderTest, FractalChartOfALevelLineHasNoFitLabel) {
  cl.Fill({0.2, 0.6, 1.0, 1.4}, {0.5, 0.5, 0.5, 0.5});
  FractalFit fit;
  RegressLogVariogram(cl.values[0], cl.distances[0], 4, fit);
  StatisticChartInput in = cl.Input(11, -1, 120);
  in.fit = &fit;
  const chart::Chart2D c = DrawFractalGraph(d, s, mode, in);
  EXPECT_EQ(c.footer.text, "(model results)");
  EXPECT_EQ(c.footer.text.find("-999"), std::string::npos);
  EXPECT_EQ(c.series[1].PointCount(), 0);
}

TEST_F(ChartBuilderTest, ModelCurveHas250PointsAcrossTheAxisAndTheLabel) {
  cl.Fill({10, 30, 50, 70, 90, 110}, {12, 30, 45, 60, 80, 78});
  VariogramModel m;
  m.modelType = kModelSpherical;
  m.nugget[2] = 2;
  m.partialSill[2] = 70;
  m.majorRange[2] = 100;
  m.minorRange[2] = 50;
  m.r2[2] = 0.95;
  m.rss[2] = 123.4;
  StatisticChartInput in = cl.Input(1, -1, 120);
  in.showModel = true;
  in.model = &m;
  chart::Chart2D c = DrawVariogramGraph(d, s, mode, in);
  const chart::Series& curve = c.series[2];
  ASSERT_EQ(curve.PointCount(), kModelCurvePoints);
  EXPECT_TRUE(curve.shown);
  EXPECT_DOUBLE_EQ(curve.x[0], 0);
  EXPECT_NEAR(curve.x[1], 0.504, 1e-12);
  EXPECT_NEAR(curve.x[249], 125.496, 1e-9);
  for (int i : {1, 100, 249})
    EXPECT_DOUBLE_EQ(curve.y[i], ModelSemivariance(kModelSpherical, 2, 70, 100, curve.x[i]));
  EXPECT_TRUE(s.modelLinePresent);
  EXPECT_EQ(c.footer.text,
            "Spherical model (Co = 2.000; Co + C = 72.000; Ao = 100.00; r2 = 0.950;\r\n     RSS = 123)");
  EXPECT_TRUE(c.footer.shown);
  EXPECT_EQ(d.footnoteText, "(model results)");

  // Directional charts take the range of the anisotropy ellipse at their angle from the axis.
  for (const auto& [dir, range] : std::vector<std::pair<int, double>>{
           {0, 100.0}, {45, 1 / std::sqrt(0.5 / 1e4 + 0.5 / 2500)}, {90, 50.0}, {135, 1 / std::sqrt(0.5 / 1e4 + 0.5 / 2500)}}) {
    GraphDetails dd;
    ChartStyle ss;
    std::string md = "INITIALIZE";
    in.direction = dir;
    c = DrawVariogramGraph(dd, ss, md, in);
    const double x = c.series[2].x[80];
    EXPECT_NEAR(c.series[2].y[80], ModelSemivariance(kModelSpherical, 2, 70, range, x), 1e-9) << dir;
    EXPECT_EQ(c.footer.text, "Spherical model (Co = 2.000; Co + C = 72.000; AMajor = 100.00;\r\n     AMinor = 50.00; "
                             "r2 = 0.950; RSS = 123)");
  }
}

TEST_F(ChartBuilderTest, ModelAndSampleVarianceWidenTheVariogramRange) {
  cl.Fill({10, 30, 50}, {12, 30, 45});
  VariogramModel m;
  m.modelType = kModelExponential;
  m.nugget[3] = 0;
  m.partialSill[3] = 100;
  m.majorRange[3] = 20;
  StatisticChartInput in = cl.Input(1, -1, 120);
  in.showModel = true;
  in.model = &m;
  DrawVariogramGraph(d, s, mode, in);
  EXPECT_NEAR(d.yAxis.autoMax, GAMMIF(kModelExponential, 120, 0, 100, 20), 1e-12);

  in.showModel = false;
  in.showSampleVariance = true;
  in.sampleVariance = 95;
  chart::Chart2D c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_DOUBLE_EQ(d.yAxis.autoMax, 95);
  EXPECT_TRUE(c.yMarker.shown);
  EXPECT_DOUBLE_EQ(c.yMarker.value, 95);
  EXPECT_EQ(c.yMarker.line.pattern, chart::kLineDotted);
  EXPECT_TRUE(s.referenceLinePresent);

  // The standardized variogram: the line at 1, which does not widen the range.
  GraphDetails d2;
  ChartStyle s2;
  std::string m2 = "INITIALIZE";
  cl.Fill({10, 30, 50}, {0.2, 0.5, 0.7});
  in = cl.Input(2, -1, 120);
  in.showSampleVariance = true;
  in.sampleVariance = 95;
  c = DrawVariogramGraph(d2, s2, m2, in);
  EXPECT_DOUBLE_EQ(c.yMarker.value, 1);
  EXPECT_DOUBLE_EQ(d2.yAxis.autoMax, 0.7);
  EXPECT_EQ(c.header.text, "Isotropic Standardized Variogram");

  // A cross variogram running negative: the model at the active lag widens the lower end,
  // and a chart without positive values ends exactly at 0.
  GraphDetails d3;
  ChartStyle s3;
  std::string m3 = "INITIALIZE";
  cl.Fill({10, 30, 50}, {-2, -5, -8});
  m.nugget[3] = 0;
  m.partialSill[3] = -20;
  in = cl.Input(1, -1, 120);
  in.variable = AnalysisVariable::X;
  in.showModel = true;
  in.model = &m;
  in.crossNegative = true;
  c = DrawVariogramGraph(d3, s3, m3, in);
  const double g = GAMMIF(kModelExponential, 120, 0, -20, 20);
  EXPECT_NEAR(d3.yAxis.autoMin, g, 1e-12);
  EXPECT_DOUBLE_EQ(d3.yAxis.autoMax, 0);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 0);
  EXPECT_NEAR(c.yAxis.min, g + 0.05 * g, 1e-9);
  EXPECT_EQ(c.header.text, "Isotropic Cross Variogram");
}

TEST_F(ChartBuilderTest, MissingValuesNeverWidenAnAxis) {
  // A class with pairs whose statistic is undefined (-999), a value beyond the arrays and
  // no pairs at all: none of them reaches the range.
  cl.Fill({10, 30, 50}, {0.4, 0.2, 0.1});
  cl.values[0][1] = missingMarker;  // pairs, but undefined
  StatisticChartInput in = cl.Input(6, -1, 60);
  in.nActiveClasses = 5;  // two classes beyond the arrays
  chart::Chart2D c = DrawStatisticGraph(d, s, mode, in);
  EXPECT_DOUBLE_EQ(d.yAxis.autoMax, 0.4);
  EXPECT_DOUBLE_EQ(d.yAxis.autoMin, -0.4);
  ASSERT_EQ(c.series[0].PointCount(), 5);
  EXPECT_EQ(c.series[0].y[1], missingMarker);
  EXPECT_EQ(c.series[0].x[4], missingMarker);

  // No class with pairs: the statistic gets -1..1, the variogram 0..1, the fractal 0..1.
  cl.Fill({10, 30}, {missingMarker, missingMarker});
  GraphDetails a, b, f;
  ChartStyle sa, sb, sf;
  std::string ma = "INITIALIZE", mb = ma, mf = ma;
  DrawStatisticGraph(a, sa, ma, cl.Input(7, -1, 60));
  EXPECT_DOUBLE_EQ(a.yAxis.autoMin, -1);
  EXPECT_DOUBLE_EQ(a.yAxis.autoMax, 1);
  c = DrawVariogramGraph(b, sb, mb, cl.Input(1, -1, 60));
  EXPECT_DOUBLE_EQ(b.yAxis.autoMin, 0);
  EXPECT_DOUBLE_EQ(b.yAxis.autoMax, 1);
  EXPECT_NEAR(c.yAxis.max, 1.05, 1e-12);
  DrawFractalGraph(f, sf, mf, cl.Input(11, -1, 60));
  EXPECT_DOUBLE_EQ(f.yAxis.autoMin, 0);
  EXPECT_DOUBLE_EQ(f.yAxis.autoMax, 1);
  EXPECT_DOUBLE_EQ(f.xAxis.autoMax, 1);

  // Non-finite values are skipped as well.
  GraphDetails n;
  ChartStyle sn;
  std::string mn = "INITIALIZE";
  cl.Fill({10, 30}, {5, std::nan("")});
  DrawVariogramGraph(n, sn, mn, cl.Input(3, -1, 60));
  EXPECT_DOUBLE_EQ(n.yAxis.autoMax, 5);
}

TEST_F(ChartBuilderTest, DirectionalChartsShareTheRangeOfAllFiveSets) {
  cl.Fill({10, 30}, {1, 2});
  cl.values[3] = {10, 50};  // the 90-degree set reaches 50
  StatisticChartInput in = cl.Input(3, 0, 40);
  in.principalAxis = 350;
  const chart::Chart2D c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_DOUBLE_EQ(d.yAxis.autoMax, 50);
  EXPECT_EQ(c.series[0].y[1], 2);  // its own points
  // The title's angle is not folded into 0..360; the graph id keeps the direction code.
  EXPECT_EQ(d.titleText, "Anisotropic Madogram (350" + State().degreeMark + ")");
  in.direction = 135;
  GraphDetails d1;
  ChartStyle s1;
  std::string m1 = "INITIALIZE";
  DrawVariogramGraph(d1, s1, m1, in);
  EXPECT_EQ(d1.titleText, "Anisotropic Madogram (485" + State().degreeMark + ")");
  EXPECT_EQ(d1.graphId, "frmAutocorgraph 135" + State().degreeMark);
  in.kind = 1;
  GraphDetails d2;
  ChartStyle s2;
  DrawVariogramGraph(d2, s2, m1, in);
  EXPECT_EQ(d2.graphId, "frmAutocorgraph 135 degrees");
  // The isotropic chart covers its own set only.
  in.direction = -1;
  in.kind = 3;
  GraphDetails d3;
  ChartStyle s3;
  DrawVariogramGraph(d3, s3, m1, in);
  EXPECT_DOUBLE_EQ(d3.yAxis.autoMax, 2);
}

TEST_F(ChartBuilderTest, RedrawKeepsAUserRangeThatHoldsTheData) {
  cl.Fill({10, 30, 50}, {12, 30, 45});
  StatisticChartInput in = cl.Input(1, -1, 100);
  DrawVariogramGraph(d, s, mode, in);
  ASSERT_EQ(mode, "INITIALIZE");

  // X set by the user to 10..50: a redraw with the active lag 100 turns it automatic again.
  d.xAxis.autoScale = false;
  d.xAxis.userMin = d.xAxis.axisMin = 10;
  d.xAxis.userMax = d.xAxis.axisMax = 50;
  std::string word = "DATAONLY";
  chart::Chart2D c = DrawVariogramGraph(d, s, word, in);
  EXPECT_EQ(word, "DATAONLY");
  EXPECT_TRUE(d.xAxis.autoScale);
  EXPECT_DOUBLE_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 105);
  // X 0..200 holds the data: it stays, drawn without a margin.
  d.xAxis.autoScale = false;
  d.xAxis.userMin = d.xAxis.axisMin = 0;
  d.xAxis.userMax = d.xAxis.axisMax = 200;
  c = DrawVariogramGraph(d, s, word, in);
  EXPECT_FALSE(d.xAxis.autoScale);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 200);

  // Y fixed to 0..100 while the data reach 45: kept; data reaching 120 turn it automatic.
  d.yAxis.autoScale = false;
  d.yAxis.userMin = 0;
  d.yAxis.userMax = 100;
  d.yAxis.numberFormat = "0";
  c = DrawVariogramGraph(d, s, word, in);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 100);
  EXPECT_EQ(d.yAxis.numberFormat, "0");
  cl.values[0][2] = 120;
  // "NOINITIALIZE" keeps the user's range whatever the data.
  std::string keep = "NOINITIALIZE";
  c = DrawVariogramGraph(d, s, keep, in);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 100);
  c = DrawVariogramGraph(d, s, word, in);
  EXPECT_TRUE(d.yAxis.autoScale);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 126);
  EXPECT_EQ(d.yAxis.numberFormat, "##0.");
}

TEST_F(ChartBuilderTest, StatisticRedrawKeepsTheUsersXMinimum) {
  cl.Fill({10, 30, 50}, {0.4, 0.2, 0.1});
  StatisticChartInput in = cl.Input(6, -1, 100);
  DrawStatisticGraph(d, s, mode, in);
  d.xAxis.autoScale = false;
  d.xAxis.userMin = d.xAxis.axisMin = 10;
  d.xAxis.userMax = d.xAxis.axisMax = 50;
  mode = "DATAONLY";
  const chart::Chart2D c = DrawStatisticGraph(d, s, mode, in);
  EXPECT_TRUE(d.xAxis.autoScale);
  EXPECT_DOUBLE_EQ(c.xAxis.min, 5.5);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 104.5);
  EXPECT_EQ(LabelValues(c.xAxis, true), (std::vector<double>{10, 40, 70, 100}));
}

TEST_F(ChartBuilderTest, FootnotesTitlesAndLabelCounts) {
  cl.Fill({10, 30}, {12, 30});
  VariogramModel m;
  m.modelType = kModelGaussian;
  m.nugget[4] = 1;
  m.partialSill[4] = 30;
  m.majorRange[4] = 20;
  StatisticChartInput in = cl.Input(1, -1, 40);
  in.showModel = true;
  in.model = &m;
  in.variable = AnalysisVariable::X;
  in.variableName = "Cu x Pb";
  DrawVariogramGraph(d, s, mode, in);
  EXPECT_EQ(d.titleText, "Cu x Pb: Isotropic Cross Variogram");
  mode = "DATAONLY";

  // A footnote of the user's own is never replaced by the label; an empty one hides the footer.
  d.footnoteText = "Site A, 2019";
  chart::Chart2D c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_EQ(c.footer.text, "Site A, 2019");
  d.footnoteText = "";
  c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_FALSE(c.footer.shown);
  // No model chosen: no curve, and the placeholder stays hidden.
  d.footnoteText = "(model results)";
  m.modelType = 0;
  c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_FALSE(c.series[2].shown);
  EXPECT_FALSE(c.footer.shown);
  // A label count of 1: the axis shows no numbers.
  d.yAxis.majorTicks = 1;
  c = DrawVariogramGraph(d, s, mode, in);
  EXPECT_TRUE(c.yAxis.valueLabels.empty());
}

}  // namespace
}  // namespace zq
