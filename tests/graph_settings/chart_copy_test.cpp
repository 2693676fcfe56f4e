// The panel copy of a chart: the kind of panel by the destination's name, and the trims of
// each kind on a copy that keeps every series, curve, line and text of the full chart.
#include <gtest/gtest.h>

#include "graph_settings/chart_copy.h"

namespace zq {
namespace {

chart::Chart2D FullChart() {
  chart::Chart2D c;
  c.header.text = "Isotropic Variogram";
  c.footer.text = "Spherical model (Co = 1.0; ...)";
  c.footer.shown = true;
  c.legend.shown = true;
  c.border = {chart::kBorder3DOut, 2};
  c.axisLinesAllSides = true;
  c.SetSeriesCount(3);
  c.series[0].x = {10, 20, 30};
  c.series[0].y = {1, 2, 3};
  c.series[0].symbol = {chart::kSymbolOpenSquare, 9, 0};
  c.series[2].x = {0, 1};
  c.series[2].y = {0, 5};
  c.series[2].line = {chart::kLineSolid, 2, 255};
  c.yMarker = {true, 2.5, {chart::kLineDotted, 1, 0}};
  c.xAxis.min = 0;
  c.xAxis.max = 126;
  c.xAxis.minIsDefault = c.xAxis.maxIsDefault = false;
  c.xAxis.title = "Separation Distance (h)";
  c.xAxis.annotationFont.size = 10;
  c.yAxis.min = 0;
  c.yAxis.max = 84;
  c.yAxis.minIsDefault = c.yAxis.maxIsDefault = false;
  c.yAxis.title = "Semivariance";
  c.yAxis.annotationFont.size = 10;
  return c;
}

std::vector<std::string> Labels(const chart::Axis& a) {
  std::vector<std::string> t;
  for (const auto& l : a.valueLabels) t.push_back(l.text);
  return t;
}

TEST(ChartCopyTest, KindOfPanelByTheDestinationsName) {
  EXPECT_EQ(PanelKindOf("graAniso45"), PanelKind::Directional);  // not isotropic, though it holds "iso"
  EXPECT_EQ(PanelKindOf("GRAANISO0"), PanelKind::Directional);
  EXPECT_EQ(PanelKindOf("graIso"), PanelKind::Isotropic);
  EXPECT_EQ(PanelKindOf("graFreqZOriginal"), PanelKind::Frequency);
  EXPECT_EQ(PanelKindOf("graPosting"), PanelKind::Posting);
  EXPECT_EQ(PanelKindOf("graRegress"), PanelKind::Plain);
  EXPECT_TRUE(PanelCopyNeedsEqualScale("graPosting2d"));
  EXPECT_FALSE(PanelCopyNeedsEqualScale("graPosting1d"));
}

TEST(ChartCopyTest, IsotropicCopyKeepsTheDataAndTheFullChartsLabels) {
  chart::Chart2D full = FullChart();
  // Labelled as a builder labels the data's range, 0 to 120 of an axis that ends at 126.
  for (double v : {0.0, 40.0, 80.0, 120.0}) {
    full.xAxis.AddValueLabel(v, "full " + std::to_string(v));
    if (v < 120) full.xAxis.AddValueLabel(v + 40.0 / 3, " ");
  }
  for (double v : {0.0, 20.0, 40.0, 60.0, 80.0}) full.yAxis.AddValueLabel(v, "y");
  GraphDetails d;
  d.xAxis.numberFormat = "#0.00";
  d.yAxis.numberFormat = "#0.0";
  const Rgb face = MakeRgb(240, 240, 240);
  const chart::Chart2D c = CopyChartToPanel(full, "graIso", d, face);
  // Everything plotted reaches the copy.
  EXPECT_EQ(c.series[0].x, full.series[0].x);
  EXPECT_EQ(c.series[0].y, full.series[0].y);
  EXPECT_EQ(c.series[2].y, full.series[2].y);
  EXPECT_EQ(c.series[2].line, full.series[2].line);
  EXPECT_TRUE(c.yMarker.shown);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 126);
  // Trims of every copy.
  EXPECT_FALSE(c.header.shown);
  EXPECT_FALSE(c.footer.shown);
  EXPECT_FALSE(c.legend.shown);
  EXPECT_EQ(c.border.type, chart::kBorderNone);
  EXPECT_EQ(c.background, face);
  EXPECT_EQ(c.plotBackground, face);
  EXPECT_FALSE(c.axisLinesAllSides);
  EXPECT_EQ(c.series[0].symbol.size, 8);
  EXPECT_EQ(c.xAxis.annotationFont.size, 7);
  EXPECT_EQ(c.yAxis.annotationFont.size, 10);
  EXPECT_EQ(c.xAxis.title, full.xAxis.title);
  // The full chart's ticks, the labelled ones in the record's formats; none at the margin.
  EXPECT_EQ(Labels(c.xAxis), (std::vector<std::string>{"0.00", " ", "40.00", " ", "80.00", " ", "120.00"}));
  EXPECT_EQ(Labels(c.yAxis), (std::vector<std::string>{"0.0", "20.0", "40.0", "60.0", "80.0"}));
  ASSERT_EQ(c.xAxis.valueLabels.size(), full.xAxis.valueLabels.size());
  for (size_t i = 0; i < c.xAxis.valueLabels.size(); ++i)
    EXPECT_DOUBLE_EQ(c.xAxis.valueLabels[i].value, full.xAxis.valueLabels[i].value);
  // The source is not changed.
  EXPECT_TRUE(full.header.shown);
  EXPECT_EQ(full.series[0].symbol.size, 9);
}

TEST(ChartCopyTest, OtherKindsOfPanel) {
  const chart::Chart2D full = FullChart();
  GraphDetails d;
  chart::Chart2D c = CopyChartToPanel(full, "graAniso90", d, 0);
  EXPECT_TRUE(c.xAxis.title.empty());
  EXPECT_TRUE(c.yAxis.title.empty());
  EXPECT_EQ(c.series[0].symbol.size, 6);
  EXPECT_FALSE(c.marginsAreDefault);
  EXPECT_EQ(c.marginLeft, 10);
  // No numbers: 10 and 5 blank ticks spread from the minimum to the maximum.
  ASSERT_EQ(c.xAxis.valueLabels.size(), 10u);
  ASSERT_EQ(c.yAxis.valueLabels.size(), 5u);
  EXPECT_DOUBLE_EQ(c.yAxis.valueLabels[4].value, 84);
  for (const auto& l : c.xAxis.valueLabels) EXPECT_EQ(l.text, " ");
  EXPECT_EQ(c.series[2].y, full.series[2].y);

  c = CopyChartToPanel(full, "graRegress", d, 0);
  EXPECT_TRUE(c.header.shown);
  EXPECT_FALSE(c.footer.shown);
  EXPECT_TRUE(c.xAxis.valueLabels.empty());
  EXPECT_TRUE(c.axisLinesAllSides);

  c = CopyChartToPanel(full, "graFreqZOriginal", d, 0);
  EXPECT_TRUE(c.xAxis.valueLabels.empty());
  EXPECT_EQ(c.marginTop, 0);
  EXPECT_FALSE(c.marginsAreDefault);

  d.xAxis.numberFormat = "0";
  c = CopyChartToPanel(full, "graPosting", d, 0);
  EXPECT_EQ(c.series[0].symbol.size, 5);
  EXPECT_TRUE(c.axisLinesAllSides);  // the posting copy keeps its box
  EXPECT_EQ(Labels(c.xAxis), (std::vector<std::string>{"0", " ", " ", "63", " ", " ", "126"}));
}

}  // namespace
}  // namespace zq
