// The posting chart builders: records, series, axes, labels, class lists and modes.
#include "posting/posting_chart.h"

#include <gtest/gtest.h>

#include "posting/sample_details.h"
#include "posting_fixture.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::PutSamples;
using test::Sample;

// Puts small sample sets into the shared program state, builds posting charts from them and checks
// both the returned chart and the records the build writes back to that state. Samples go in
// before a draw. Tests of edited settings draw once with INITIALIZE to fill the graph records,
// change those records through State(), then draw with NOINITIALIZE so that the edits show. The
// class lists left by a draw tie a class and point back to a sample, which the picking test relies
// on. Expected numbers are worked out by hand from the samples.
class PostingChartTest : public test::ServicesTest {
 protected:
  // These names surface in the expected texts: V and U prefix the legend titles and label the
  // value axes of the 1-D charts, and the data title becomes the header.
  void SetUp() override {
    auto& s = State();
    s.wsZName = "V";
    s.wsZ2Name = "U";
    s.wsXName = "East";
    s.wsYName = "North";
    s.wsDataTitle = "Test data";
  }
  // The mode is taken by value, so the word the builder writes back is lost here; tests that check
  // it call BuildPostingChart directly. A failed build is recorded with EXPECT, since ASSERT
  // cannot be used in a function that returns a value, and an empty chart is returned. That chart
  // has no series, so indexing into it is not valid.
  chart::Chart2D Draw(PostingChart w, std::string mode = "INITIALIZE") {
    auto c = BuildPostingChart(w, mode);
    EXPECT_TRUE(c.has_value());
    return c ? *c : chart::Chart2D{};
  }
  // Minor ticks are stored among the value labels with a single blank as text, so they are
  // filtered out to leave the numbered positions.
  static std::vector<double> Labelled(const chart::Axis& a) {
    std::vector<double> v;
    for (const auto& l : a.valueLabels)
      if (l.text != " ") v.push_back(l.value);
    return v;
  }
  static std::vector<std::string> Texts(const chart::Axis& a) {
    std::vector<std::string> v;
    for (const auto& l : a.valueLabels)
      if (l.text != " ") v.push_back(l.text);
    return v;
  }
};

TEST_F(PostingChartTest, TwoDimensionalQuartilesOfOneToTen) {
  PutSamples(test::OneToTen(), true);
  std::string mode = "NOINITIALIZE";  // a record set never initialised draws as INITIALIZE
  const auto c = BuildPostingChart(PostingChart::Posting2dZ, mode);
  ASSERT_TRUE(c);
  EXPECT_EQ(mode, "INITIALIZE");
  const auto& s = State();
  ASSERT_EQ(c->series.size(), 4u);
  const int counts[4] = {3, 2, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c->series[k].PointCount(), counts[k]) << k;
  EXPECT_EQ(c->series[3].name, "< 10.00 (max)");
  EXPECT_EQ(c->series[0].symbol, (chart::SymbolStyle{chart::kSymbolOpenSquare, 7, MakeRgb(0, 0, 255)}));
  EXPECT_EQ(c->series[1].symbol.shape, chart::kSymbolOpenCircle);
  EXPECT_EQ(c->series[0].x[2], 120);
  EXPECT_EQ(c->series[0].y[2], 60);
  EXPECT_TRUE(c->legend.shown);
  EXPECT_EQ(c->legend.title, "V: Quartiles");
  EXPECT_TRUE(c->header.shown);
  EXPECT_EQ(c->header.text, "Test data");
  EXPECT_EQ(s.graphPosting2dZ.graphId, "frmPosting2d");
  EXPECT_EQ(s.graphPosting2dZ.seriesCount, 4);
  EXPECT_TRUE(s.graphPosting2dZLevels.initialized);
  // The lists hold one-based sample numbers, here equal to the Z values because the samples run
  // from 1 to 10 in order. Lists beyond the classes in use stay empty.
  EXPECT_EQ(s.postingClassRecordsZ[0], (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(s.postingClassRecordsZ[3], (std::vector<long>{8, 9, 10}));
  EXPECT_TRUE(s.postingClassRecordsZ[4].empty());
  EXPECT_EQ(c->xAxis.min, 100);
  EXPECT_EQ(c->xAxis.max, 190);
  EXPECT_TRUE(c->axisLinesAllSides);
}

TEST_F(PostingChartTest, ModeWordsDecideWhatIsRecomputed) {
  PutSamples(test::OneToTen(), true);
  Draw(PostingChart::Posting2dZ);
  auto& s = State();
  // The graph settings editor set a range and custom names; the dialog custom breaks.
  s.graphPosting2dZ.xAxis.axisMin = 0;
  // Both limits lie outside the data bounds of 100 to 190, so the axis maximum shows whether a
  // later draw kept the edit or recomputed the range.
  s.graphPosting2dZ.xAxis.axisMax = 400;
  s.graphPosting2dZLevels.breakType = kBreakCustom;
  s.graphPosting2dZLevels.breakValues[0] = 1.5;
  s.graphPosting2dZLevels.breakLabels[0] = "low";
  // Mode words are accepted in lower case too. With the first break lowered from 3 to 1.5, only
  // the value 1 is left in class 1.
  auto c = Draw(PostingChart::Posting2dZ, "noinitialize");
  EXPECT_EQ(c.series[0].name, "low");
  EXPECT_EQ(c.series[0].PointCount(), 1);
  EXPECT_EQ(c.xAxis.max, 400);
  c = Draw(PostingChart::Posting2dZ, "DATAONLY");  // any other word draws as NOINITIALIZE
  EXPECT_EQ(c.series[0].name, "low");
  c = Draw(PostingChart::Posting2dZ, "newbreaks");  // custom reads as even intervals again
  // Equal intervals over 1 to 10 put the first break at 1 + 9 / 4 = 3.25, which replaces the
  // edited 1.5 and its label "low".
  EXPECT_EQ(c.series[0].name, "< 3.25");
  EXPECT_EQ(c.xAxis.max, 400);  // the editor's range stays
  EXPECT_EQ(s.graphPosting2dZ.legendText, "V: Upper Thresholds");
  c = Draw(PostingChart::Posting2dZ, "initialize");
  EXPECT_EQ(c.xAxis.max, 190);  // back to the data bounds
  EXPECT_EQ(s.graphPosting2dZLevels.breakType, kBreakCustom);  // the kind of breaks is kept
}

TEST_F(PostingChartTest, OneClassHidesLegendAndTwoDimensionalHeader) {
  PutSamples(test::OneToTen(), true);
  // A class count chosen beforehand survives INITIALIZE; only a count of 0 is replaced by four.
  State().graphPosting2dZLevels.numberOfBreaks = 1;
  auto c = Draw(PostingChart::Posting2dZ);
  ASSERT_EQ(c.series.size(), 1u);
  EXPECT_EQ(c.series[0].PointCount(), 10);
  // The series goes unnamed although the levels record still gets its label, checked below. The
  // legend text keeps just the name prefix, as one class has no quantile word.
  EXPECT_EQ(c.series[0].name, "");
  EXPECT_FALSE(c.legend.shown);
  EXPECT_FALSE(c.header.shown);
  EXPECT_EQ(State().graphPosting2dZLevels.breakLabels[0], "< 10.00 (max)");
  EXPECT_EQ(State().graphPosting2dZ.legendText, "V: ");

  PutSamples(test::OneToTen(), false);
  State().graphPosting1dZLevels.numberOfBreaks = 1;
  c = Draw(PostingChart::Posting1dZ);
  EXPECT_TRUE(c.header.shown);  // the 1-D chart hides its title only when it is empty
  EXPECT_FALSE(c.legend.shown);
}

TEST_F(PostingChartTest, EqualScaleLabelsOfTheShorterAxisKeepTheLongerAxisSpacing) {
  // X spans 0..200, Y 0..100: T = 5 on both axes.
  PutSamples({{0, 0, 1}, {200, 100, 2}, {50, 30, 3}}, true);
  auto& d = State().graphPosting2dZ;
  // This first draw initialises the record. Without it the NOINITIALIZE draw below would run as
  // INITIALIZE.
  Draw(PostingChart::Posting2dZ);
  d.yAxis.majorTicks = 5;
  const auto c = Draw(PostingChart::Posting2dZ, "NOINITIALIZE");
  // Only the Y tick count is changed, so X shows four labels, 200 / 3 apart.
  EXPECT_EQ(Labelled(c.xAxis), (std::vector<double>{0, 66.666666666666671, 133.33333333333334, 200}));
  // n = RoundHalfAway(5 x 0.5) = 3: labels at the minimum, middle and maximum, two beyond.
  EXPECT_EQ(Labelled(c.yAxis), (std::vector<double>{0, 50, 100, 150, 200}));
  EXPECT_EQ(Texts(c.yAxis)[1], "50.00");
  // Two blank minor ticks after each label.
  EXPECT_EQ(c.yAxis.valueLabels.size(), 15u);
  d.xAxis.majorTicks = 1;
  const auto one = Draw(PostingChart::Posting2dZ, "NOINITIALIZE");
  EXPECT_EQ(one.xAxis.annotation, chart::kAnnotateValues);  // the chart numbers it itself
}

TEST_F(PostingChartTest, OneDimensionalAxesWithTheirMargins) {
  // X from 100 to 200, Z from 0 to 50.
  PutSamples({{100, 0, 0}, {150, 0, 20}, {200, 0, 50}, {120, 0, 35}}, false);
  const auto c = Draw(PostingChart::Posting1dZ);
  // The margin is a tenth of the data range on each side: 10 for X, giving 90 to 210, and 5 above
  // the Z maximum, giving 55. Labels still start and end at the data bounds, not at the widened
  // limits.
  EXPECT_DOUBLE_EQ(c.xAxis.min, 90);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 210);
  EXPECT_EQ(Texts(c.xAxis), (std::vector<std::string>{"100.00", "133.33", "166.67", "200.00"}));
  EXPECT_DOUBLE_EQ(c.yAxis.min, 0);  // no margin below a minimum of exactly 0
  EXPECT_DOUBLE_EQ(c.yAxis.max, 55);
  EXPECT_EQ(Labelled(c.yAxis), (std::vector<double>{0, 12.5, 25, 37.5, 50}));
  // Blank ticks at thirds of the step, after the last label too.
  ASSERT_EQ(c.xAxis.valueLabels.size(), 12u);
  // The label step is 100 / 3, and a third of it is 100 / 9, so the first blank tick sits near
  // 111.11.
  EXPECT_NEAR(c.xAxis.valueLabels[1].value, 100 + 100.0 / 9, 1e-9);
  EXPECT_EQ(c.xAxis.valueLabels[11].text, " ");
  // Points: X and Z. With four samples the third quartile break is the maximum itself, so
  // the fourth class stays empty.
  ASSERT_EQ(c.series[2].PointCount(), 1);
  EXPECT_EQ(c.series[2].y[0], 50);
  EXPECT_EQ(c.series[2].x[0], 200);
  EXPECT_EQ(c.series[3].PointCount(), 0);
  EXPECT_EQ(c.yAxis.title, "V");
  EXPECT_EQ(State().graphPosting1dZ.graphId, "frmPosting1d");

  // The user range of the graph settings editor, without margin.
  auto& g = State().graphPosting1dZ;
  // The user limits count only with automatic scaling off. The labels then span the user range, so
  // the last one is at 300 rather than at the data maximum.
  g.xAxis.autoScale = false;
  g.xAxis.userMin = 0, g.xAxis.userMax = 300;
  g.yAxis.majorTicks = 1;
  const auto u = Draw(PostingChart::Posting1dZ, "NOINITIALIZE");
  EXPECT_EQ(u.xAxis.min, 0);
  EXPECT_EQ(u.xAxis.max, 300);
  EXPECT_EQ(Labelled(u.xAxis).back(), 300);
  EXPECT_TRUE(u.yAxis.valueLabels.empty());  // T = 1: no numbers at all
}

TEST_F(PostingChartTest, ConstantValuesWidenTheAxisSymmetrically) {
  PutSamples({{1, 0, 5}, {2, 0, 5}, {3, 0, 5}}, false);
  auto c = Draw(PostingChart::Posting1dZ);
  // A constant v has no range to divide, so the bounds become v - 2|v| and v + 2|v|: for 5, -5 and
  // 15. The usual tenth of that range, 2, then gives -7 and 17.
  EXPECT_EQ(State().graphPosting1dZ.yAxis.autoMin, -5);
  EXPECT_EQ(State().graphPosting1dZ.yAxis.autoMax, 15);
  EXPECT_DOUBLE_EQ(c.yAxis.min, -7);
  EXPECT_DOUBLE_EQ(c.yAxis.max, 17);
  EXPECT_EQ(Labelled(c.yAxis), (std::vector<double>{-5, 0, 5, 10, 15}));
  EXPECT_EQ(c.series[0].PointCount(), 3);

  // A negative value must not swap the limits, and zero has no size to scale from. The checks
  // therefore ask only for a non-empty range centred on the value.
  for (double v : {-5.0, 0.0}) {
    PutSamples({{1, 0, v}, {2, 0, v}, {3, 0, v}}, false);
    c = Draw(PostingChart::Posting1dZ);
    EXPECT_LT(c.yAxis.min, v);
    EXPECT_DOUBLE_EQ(v - c.yAxis.min, c.yAxis.max - v) << v;
  }
  // All samples on one vertical line of a 2-D map.
  PutSamples({{7, 0, 1}, {7, 5, 2}, {7, 9, 3}}, true);
  c = Draw(PostingChart::Posting2dZ);
  // The same widening applies to a constant coordinate, 7 - 14 and 7 + 14, but the 2-D map adds no
  // margin.
  EXPECT_DOUBLE_EQ(c.xAxis.min, -7);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 21);
}

TEST_F(PostingChartTest, ConnectedSymbolsJoinTheFirstClass) {
  PutSamples(test::OneToTen(), false);
  Draw(PostingChart::Posting1dZ);
  State().graphPosting1dZStyle.connectSymbols = true;
  const auto c = Draw(PostingChart::Posting1dZ, "NOINITIALIZE");
  EXPECT_EQ(c.series[0].line.pattern, chart::kLineSolid);
  // The line takes the blue of the first class's symbols; the other classes keep theirs
  // unconnected.
  EXPECT_EQ(c.series[0].line.color, MakeRgb(0, 0, 255));
  EXPECT_EQ(c.series[1].line.pattern, chart::kLineNone);
}

TEST_F(PostingChartTest, BuildersGuardOnTheirOwnVariableAndDimension) {
  std::string mode = "INITIALIZE";
  EXPECT_FALSE(BuildPostingChart(PostingChart::Posting2dZ, mode));  // nothing built
  PutSamples(test::OneToTen(), true);
  EXPECT_FALSE(BuildPostingChart(PostingChart::Posting1dZ, mode));  // 2-D data
  EXPECT_FALSE(BuildPostingChart(PostingChart::Posting2dZ2, mode));  // no covariate
  // A refused build leaves the graph record uninitialised, so the guards act before any defaults
  // are written.
  EXPECT_FALSE(State().graphPosting2dZ2.initialized);
  EXPECT_FALSE(State().graphPosting1dZ.initialized);
  State().statsZTransformed.count = 0;  // no samples
  EXPECT_FALSE(BuildPostingChart(PostingChart::Posting2dZ, mode));
  EXPECT_EQ(services.status.current, "");
}

TEST_F(PostingChartTest, CovariateChartsPostEveryCovariateSampleByItsZ2) {
  std::vector<Sample> v;
  for (int i = 1; i <= 10; ++i) {
    // Samples 1 to 3 lack a primary value but have a Z2, which separates charts that read the
    // covariate from charts that read Z.
    Sample p{double(i), double(2 * i), i <= 3 ? missingMarker : 100.0 + i};
    p.z2 = 11 - i;  // Z2 runs 10 .. 1
    v.push_back(p);
  }
  PutSamples(v, true, true);
  State().preferences.fmtZ2Original = "0.0";
  const auto c = Draw(PostingChart::Posting2dZ2);
  const auto& s = State();
  EXPECT_EQ(s.graphPosting2dZ2Levels.breakValues[0], 3);  // step 10 \ 4: 3rd smallest Z2
  EXPECT_EQ(s.graphPosting2dZ2Levels.breakLabels[3], "< 10.0 (max)");
  EXPECT_EQ(s.graphPosting2dZ2.legendText, "U: Quartiles");
  int total = 0;
  for (const auto& se : c.series) total += se.PointCount();
  EXPECT_EQ(total, 10);  // samples without a primary value are posted too
  // Class 4 holds Z2 8, 9, 10: covariate records 1, 2, 3 (no primary value there).
  EXPECT_EQ(s.postingClassRecordsZ2[3], (std::vector<long>{1, 2, 3}));
  EXPECT_TRUE(s.postingClassRecordsZ[0].empty());  // the Z lists are not touched
  EXPECT_EQ(s.graphPosting2dZ2.graphId, "frmPosting2d2");
  EXPECT_EQ(s.graphPosting2dZ2.xAxis.numberFormat, s.preferences.fmtX2);

  PutSamples(v, false, true);
  std::string mode = "NOINITIALIZE";
  const auto one = BuildPostingChart(PostingChart::Posting1dZ2, mode);
  ASSERT_TRUE(one);
  EXPECT_EQ(mode, "INITIALIZE");
  // Points within a class follow sample order, not value order, hence 10, 9, 8.
  EXPECT_EQ(one->series[3].y, (std::vector<double>{10, 9, 8}));
  EXPECT_EQ(one->yAxis.title, "U");
}

TEST_F(PostingChartTest, PickedRecordsRowsHintsAndHighlight) {
  PutSamples(test::OneToTen(), true);
  Draw(PostingChart::Posting2dZ);
  // Class and point are both counted from one: class 2 holds samples 4 and 5, so its first point
  // is 4. A point past the end of a class, or a class without samples, gives 0, which in turn
  // yields the general hint.
  EXPECT_EQ(PickedRecord(PostingChart::Posting2dZ, 2, 1), 4);
  EXPECT_EQ(PickedRecord(PostingChart::Posting2dZ, 2, 3), 0);
  EXPECT_EQ(PickedRecord(PostingChart::Posting2dZ, 5, 1), 0);
  // The hint shows the record number of the data file, not the sample number: these samples start
  // at record 10, so sample 4 is record 13.
  EXPECT_EQ(ChartHoverHint(PostingChart::Posting2dZ, 4), "Record 13; click for details");
  EXPECT_EQ(ChartHoverHint(PostingChart::Posting2dZ, 0), kChartHint);
  // The cross sizes fit 2.5 times the symbol size with halves rounded to the even number: 12.5 to
  // 12, 17.5 to 18, 2.5 to 2. Rounding halves away from zero would give 13, 18 and 3.
  for (auto [size, cross] : {std::pair{5, 12}, {7, 18}, {1, 2}}) {
    const auto h = PickHighlight(1, 2, size);
    EXPECT_EQ(h.symbol, (chart::SymbolStyle{chart::kSymbolCross, cross, MakeRgb(255, 0, 0)}));
  }
  // Form names are matched without regard to case, and an unknown name gives no chart.
  EXPECT_EQ(PostingChartOfForm("FRMPOSTING1D2"), PostingChart::Posting1dZ2);
  EXPECT_FALSE(PostingChartOfForm("frmPosting3d"));
}

TEST_F(PostingChartTest, PanelCopyLabelsMinimumMiddleMaximum) {
  PutSamples(test::OneToTen(), true);
  const auto full = Draw(PostingChart::Posting2dZ);
  const auto small = PostingPanelCopy(full, State().graphPosting2dZ);
  EXPECT_FALSE(small.header.shown || small.legend.shown || small.footer.shown);
  EXPECT_EQ(Texts(small.xAxis), (std::vector<std::string>{"100.00", "145.00", "190.00"}));
  // Three labels plus two blanks in each of the two gaps make 7; unlike the full chart, no blanks
  // follow the last label.
  EXPECT_EQ(small.xAxis.valueLabels.size(), 7u);
  EXPECT_EQ(small.series[0].symbol.size, 5);
  EXPECT_EQ(small.xAxis.title, "");
  EXPECT_EQ(small.xAxis.annotationFont.size, 7);
}

TEST_F(PostingChartTest, SampleDetailsLines) {
  auto& s = State();
  PutSamples(test::OneToTen(), false);
  // One-dimensional primary window without sample ID, transform or drift: three lines.
  EXPECT_EQ(SampleDetailsLines(PostingChart::Posting1dZ, 2),
            (std::vector<std::string>{"Record Number 11", "X-Coordinate: 110.00", "Z (V): 2.00"}));
  // With the name cleared, the line falls back to "Primary Variate" instead of V.
  s.wsZName.clear();
  s.wsDriftField = 6;
  s.dataDrift.assign(10, 4.5);
  s.wsSIDField = 1;
  PutSamples(test::OneToTen(), true);
  s.transformTypeZ = 1;
  // The array is zero-based, so index 1 belongs to sample 2, and 0.6931 is shown with two decimals
  // as 0.69.
  s.dataZTransformed[1] = 0.6931;
  EXPECT_EQ(SampleDetailsLines(PostingChart::Posting2dZ, 2),
            (std::vector<std::string>{"Record Number 11", "Sample ID: S11", "X-Coordinate: 110.00",
                                      "Y-Coordinate: 55.00", "Z (Primary Variate): 2.00",
                                      "   Transformed: 0.69", "Drift: 4.50"}));
  // Covariate window: a covariate sample whose row holds no primary value; both transformed.
  std::vector<Sample> v = test::OneToTen();
  for (auto& p : v) p.z2 = p.z * 10;
  // Z is blanked only after Z2 has been derived from it, so sample 1 keeps a Z2 of 10.
  v[0].z = missingMarker;
  PutSamples(v, true, true);
  s.wsZ2Name.clear();
  s.transformTypeZ2 = 2;
  s.coLocatedTransformed.At(2, 2) = 4.47;
  const auto noZ = SampleDetailsLines(PostingChart::Posting2dZ2, 1);
  // Without a primary value there is no transformed line for Z. The drift field is still set, yet
  // the covariate window shows no drift.
  EXPECT_EQ(noZ, (std::vector<std::string>{"Record Number 10", "Sample ID: S10", "X-Coordinate: 100.00",
                                           "Y-Coordinate: 50.00", "Z (Primary Variate): Not at this location",
                                           "Z2 (Secondary Variate): 10.00", "   Transformed: 10.00"}));
  const auto both = SampleDetailsLines(PostingChart::Posting2dZ2, 2);
  // Record, sample ID, X, Y, then Z and Z2 each followed by its transformed value.
  EXPECT_EQ(both.size(), 8u);  // the longest case
  EXPECT_EQ(both[7], "   Transformed: 4.47");
  // A sample number beyond the data gives no lines at all.
  EXPECT_TRUE(SampleDetailsLines(PostingChart::Posting2dZ2, 99).empty());
}

}  // namespace
}  // namespace zq
