// The statistic draw dispatch: which charts a kind draws, the mode word passed along, what
// each variable's charts are drawn from, and the hover text of a class point.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "semivariance/model_functions.h"
#include "support/scripted_services.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {
namespace {

// Results of n classes in every set of a variable, every statistic equal to `value` times
// the class number, `pairs` pairs per class.
void FillResults(AnalysisVariable v, int n, double value = 1, int pairs = 10) {
  AnalysisState& st = State();
  SemivarianceResults& r = v == AnalysisVariable::Z2 ? st.semResultsZ2 : v == AnalysisVariable::X ? st.semResultsX : st.semResultsZ;
  LagSettings& lag = v == AnalysisVariable::Z2 ? st.semLagSettingsZ2 : v == AnalysisVariable::X ? st.semLagSettingsX : st.semLagSettingsZ;
  for (int s = 0; s < 5; ++s) {
    LagClassSeries& ser = r.Series(s);
    ser.Resize(n);
    for (int k = 0; k < n; ++k) {
      ser.pairCount[k] = pairs + k;
      ser.averageDistance[k] = 10.0 * (k + 1);
      ser.logAverageDistance[k] = std::log10(ser.averageDistance[k]);
      for (auto* a : ser.Doubles())
        if (a != &ser.averageDistance && a != &ser.logAverageDistance) (*a)[k] = value * (k + 1) * (s + 1);
    }
  }
  lag.nActiveClasses = lag.nClasses = n;
  lag.activeLag = 10.0 * n;
  lag.calculated = true;
}

class DrawDispatchTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    State().data2D = true;
    FillResults(AnalysisVariable::Z, 6);
  }
};

TEST_F(DrawDispatchTest, WhichChartsAKindDraws) {
  std::vector<DrawnChart> drawn = DrawAutocorCharts(AnalysisVariable::Z, 6, -999);
  ASSERT_EQ(drawn.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn[i].direction, kChartDirections[i]);
  drawn = DrawAutocorCharts(AnalysisVariable::Z, 6, 45);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].direction, 45);
  EXPECT_EQ(drawn[0].chart.series[0].y[0], 3);  // the 45-degree set (third)
  EXPECT_TRUE(State().graphVariogramZ[VariogramGraphIndex(6, 45)].initialized);
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 6, 30).size(), 0u);
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 12, -999).size(), 0u);
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 0, -999).size(), 0u);

  // One-dimensional data: the isotropic chart only, whatever is asked.
  State().data2D = false;
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 6, -999).size(), 1u);
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 6, 90).size(), 0u);

  // The relative variograms need non-negative data: a minimum of exactly 0 is drawn.
  State().statsZTransformed.minimum = 0;
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 9, -1).size(), 1u);
  State().statsZTransformed.minimum = -0.001;
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 9, -1).size(), 0u);

  // The cross variable has no madogram, rodogram, drift or Moran's I.
  FillResults(AnalysisVariable::X, 4);
  for (int k : {3, 4, 5, 10}) EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::X, k, -1).size(), 0u) << k;
  for (int k : {1, 2, 6, 7, 11}) EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::X, k, -1).size(), 1u) << k;
  State().statsZ2Transformed.minimum = -1;
  State().statsZTransformed.minimum = 0;
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::X, 8, -1).size(), 0u);
  State().statsZ2Transformed.minimum = 0;
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::X, 8, -1).size(), 1u);
}

TEST_F(DrawDispatchTest, AnUninitialisedIsotropicRecordInitialisesEveryChartOfTheCall) {
  DrawAutocorCharts(AnalysisVariable::Z, 7, -999);
  auto& rec = State().graphVariogramZ;
  rec[VariogramGraphIndex(7, 45)].titleText = "My own title";
  rec[VariogramGraphIndex(7, -1)].initialized = false;
  DrawAutocorCharts(AnalysisVariable::Z, 7, 45);
  EXPECT_NE(rec[VariogramGraphIndex(7, 45)].titleText, "My own title");

  // Isotropic and 45 initialised, 0 not: the isotropic chart keeps its settings, the 0 and
  // every later chart of the call is initialised.
  rec[VariogramGraphIndex(7, -1)].initialized = true;
  rec[VariogramGraphIndex(7, -1)].titleText = "iso";
  rec[VariogramGraphIndex(7, 45)].titleText = "forty-five";
  rec[VariogramGraphIndex(7, 0)].initialized = false;
  DrawAutocorCharts(AnalysisVariable::Z, 7, -999);
  EXPECT_EQ(rec[VariogramGraphIndex(7, -1)].titleText, "iso");
  EXPECT_NE(rec[VariogramGraphIndex(7, 45)].titleText, "forty-five");

  // The editor's redraw with "NOINITIALIZE" keeps a record that is initialised.
  rec[VariogramGraphIndex(7, 90)].titleText = "ninety";
  DrawAutocorCharts(AnalysisVariable::Z, 7, 90, "NOINITIALIZE");
  EXPECT_EQ(rec[VariogramGraphIndex(7, 90)].titleText, "ninety");
}

TEST_F(DrawDispatchTest, WhatEachVariableDrawsFrom) {
  AnalysisState& st = State();
  st.wsZName = "Cu";
  st.wsZ2Name = "Pb";
  st.statsZTransformed.sampleVariance = 11;
  st.statsZ2Transformed.sampleVariance = 22;
  st.regressionX.covariance = 33;
  st.semModelIsoZ.modelType = 3;
  st.semModelAnisoZ.modelType = 4;
  StatisticChartInput in = ChartInputOf(AnalysisVariable::Z, 1, -1);
  EXPECT_EQ(in.model, &st.semModelIsoZ);
  EXPECT_DOUBLE_EQ(in.sampleVariance, 11);
  EXPECT_EQ(in.variableName, "Cu");
  in = ChartInputOf(AnalysisVariable::Z, 1, 90);
  EXPECT_EQ(in.model, &st.semModelAnisoZ);
  EXPECT_EQ(in.fit, &st.semFractalZ[3]);
  EXPECT_EQ(ChartInputOf(AnalysisVariable::Z, 2, 90).model, &st.semModelIsoZ);
  in = ChartInputOf(AnalysisVariable::Z2, 1, -1);
  EXPECT_DOUBLE_EQ(in.sampleVariance, 22);
  EXPECT_EQ(in.variableName, "Pb");
  in = ChartInputOf(AnalysisVariable::X, 1, -1);
  EXPECT_DOUBLE_EQ(in.sampleVariance, 33);  // the co-located covariance
  EXPECT_EQ(in.variableName, "Cu x Pb");
  EXPECT_EQ(in.model, &st.semModelIsoX);
  // Only the cross variable's chart widens downwards for a negative cross variogram.
  st.semCrossNegative = true;
  EXPECT_TRUE(ChartInputOf(AnalysisVariable::X, 1, -1).crossNegative);
  EXPECT_FALSE(ChartInputOf(AnalysisVariable::Z, 1, -1).crossNegative);
  // The fractal kind plots the logs.
  in = ChartInputOf(AnalysisVariable::Z, 11, 0);
  EXPECT_EQ(in.values[1], &st.semResultsZ.directional[0].logVariogram);
  EXPECT_EQ(in.distances[1], &st.semResultsZ.directional[0].logAverageDistance);
  // The label's semivariance format is that of Z with one more decimal.
  st.preferences.fmtZSVarOriginal = "#0.0";
  st.preferences.fmtZSVarTransformed = "0.000E+00";
  EXPECT_EQ(ChartInputOf(AnalysisVariable::Z2, 1, -1).semivarianceFormat, "#0.00");
  st.transformTypeZ = 1;
  EXPECT_EQ(ChartInputOf(AnalysisVariable::Z2, 1, -1).semivarianceFormat, "0.000E+000");
}

TEST_F(DrawDispatchTest, ClassesBeyondTheResultsAreHoles) {
  State().semLagSettingsZ.nActiveClasses = 9;  // three more than the arrays hold
  const auto drawn = DrawAutocorCharts(AnalysisVariable::Z, 1, -999);
  ASSERT_EQ(drawn.size(), 5u);
  for (const auto& c : drawn) {
    ASSERT_EQ(c.chart.series[0].PointCount(), 9);
    EXPECT_EQ(c.chart.series[0].y[8], missingMarker);
  }
  // One-dimensional data whose directional arrays are empty.
  State().data2D = false;
  for (auto& d : State().semResultsZ.directional) d.EraseResults();
  EXPECT_EQ(DrawAutocorCharts(AnalysisVariable::Z, 3, -999).size(), 1u);
}

TEST_F(DrawDispatchTest, HoverTextOfAClassPoint) {
  State().semResultsZ.isotropic.pairCount[2] = 57;
  State().semResultsZ.directional[3].pairCount[5] = 1034;
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, 45, 3), "Lag Class 3 (12 pairs); click point for variance cloud");
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, -1, 3), "Lag Class 3 (57 pairs); click point for variance cloud");
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, -1, 3, true), "Lag Class 3 (57 pairs); click for variance cloud");
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, 135, 6), "Lag Class 6 (1034 pairs); click point for variance cloud");
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, -1, 7), "");
  EXPECT_EQ(LagClassHoverText(AnalysisVariable::Z, 30, 1), "");
}

TEST_F(DrawDispatchTest, KindTables) {
  EXPECT_EQ(KindHelpContext(6), 29);
  EXPECT_EQ(KindHelpContext(1), 186);
  EXPECT_EQ(KindHelpContext(11), 81);
  EXPECT_EQ(KindHelpContext(12), 0);
  EXPECT_STREQ(KindWindowTitle(10), "Moran's I");
  EXPECT_STREQ(KindWindowTitle(12), "");
}

}  // namespace
}  // namespace zq
