// The rules of the variogram model windows without their controls: the display and its
// rounding, the goodness of fit against a hand computation, the slider and box rules with the
// examples users meet, Cancel, and the guards against a zero sill or scale.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "models/model_editor.h"
#include "semivariance/model_fitting.h"
#include "semivariance/semivariance_vars.h"
#include "support/scripted_services.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {
namespace {

using P = ModelParameter;

class ModelEditorTest : public test::ServicesTest {
 protected:
  // A fitted model of one type for variable v (both records), and its chart records drawn
  // with X up to 200 and Y from yMin to yMax.
  void Fit(AnalysisVariable v, int type, double nugget, double sill, double effectiveRange, double minor = -1,
           double yMin = 0, double yMax = 12) {
    SemivarianceVars sv = VarsOf(State(), v);
    for (VariogramModel* m : {&sv.iso, &sv.aniso}) {
      m->Reset();
      m->fitted = true;
      m->modelType = type;
      const int i = type - 1;
      m->nugget[i] = nugget;
      m->sill[i] = sill;
      m->partialSill[i] = sill - nugget;
      m->effectiveRange[i] = effectiveRange;
      m->majorRange[i] = RangeOfEffectiveRange(type, effectiveRange);
      const double b = minor < 0 ? effectiveRange : minor;
      m->effectiveMinorRange[i] = b;
      m->minorRange[i] = RangeOfEffectiveRange(type, b);
      m->r2[i] = 0.5;
      m->rss[i] = 3;
      m->bestFit = {type, nugget, sill - nugget, m->majorRange[i], m->minorRange[i], 2.5, 0.875, sill,
                    effectiveRange, b};
    }
    for (int d : kChartDirections) {
      GraphDetails& g = ChartDetails(v, 1, d);
      g.xAxis.axisMax = 200;
      g.yAxis.axisMin = yMin;
      g.yAxis.axisMax = yMax;
    }
  }
  ModelEditor Editor(AnalysisVariable v = AnalysisVariable::Z, bool aniso = false) {
    ModelEditor::Hooks h;
    h.redrawCharts = [this](AnalysisVariable, bool) { ++redraws; };
    h.refreshInterpolationWindow = [this] { ++refreshes; };
    return ModelEditor(v, aniso, h);
  }
  int redraws = 0, refreshes = 0;
};

TEST_F(ModelEditorTest, OpeningShowsTheModelRoundedAndConsistent) {
  Fit(AnalysisVariable::Z, 4, 1.234567, 10.987654, 123.456789);
  ModelEditor e = Editor();
  const ModelView v = e.Load();
  EXPECT_EQ(e.valueFormat, "#0.0000");
  EXPECT_EQ(e.distanceFormat, "#0.0000");
  EXPECT_EQ(v.boxes[0], "1.2346");
  EXPECT_EQ(v.boxes[1], "10.9877");
  EXPECT_EQ(v.boxes[2], "123.4568");
  EXPECT_FALSE(v.boxes[3].has_value());
  EXPECT_EQ(v.listIndex, 2);
  EXPECT_EQ(v.modelName, "Exponential");
  EXPECT_EQ(v.r2, "0.500");
  EXPECT_EQ(v.rss, "3.00");
  EXPECT_EQ(v.proportion, FormatNumber((10.987654 - 1.234567) / 10.987654, "0.000"));
  EXPECT_EQ(v.autoR2, "0.875");
  EXPECT_EQ(v.autoModelName, "Exponential");
  EXPECT_TRUE(v.printEnabled);
  // Nothing redrawn on opening; the working model holds what the boxes show, with the partial
  // sill and the range parameter following from them.
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(refreshes, 0);
  const VariogramModel& m = e.workingModel;
  EXPECT_DOUBLE_EQ(m.nugget[3], 1.2346);
  EXPECT_DOUBLE_EQ(m.sill[3], 10.9877);
  EXPECT_DOUBLE_EQ(m.partialSill[3], 10.9877 - 1.2346);
  EXPECT_DOUBLE_EQ(m.effectiveRange[3], 123.4568);
  EXPECT_DOUBLE_EQ(m.majorRange[3], 123.4568 / 3);
  // Scales: nugget the larger of the chart's top and 1.1 x the nugget, sill 1.1 x the top,
  // range 1.1 x the larger of the range and that of a range parameter at the chart's end.
  EXPECT_DOUBLE_EQ(e.nuggetScale[3], 12);
  EXPECT_DOUBLE_EQ(e.sillScale[3], 13.2);
  EXPECT_DOUBLE_EQ(e.rangeMajorScale[3], 1.1 * 600);
  EXPECT_DOUBLE_EQ(e.rangeMajorMinimum, 0.0001 * 660);
  ASSERT_TRUE(v.sliders[1].has_value());
  EXPECT_EQ(v.sliders[1]->position, static_cast<int>(std::nearbyint(10.9877 * 1000 / 13.2)));
}

TEST_F(ModelEditorTest, SliderTipsAndGuards) {
  // 6.666 of 13.2 is position 505: "50.5%"; 6.6 is 500: "50%".
  Fit(AnalysisVariable::Z, 3, 0, 6.666, 100);
  ModelEditor e = Editor();
  ModelView v = e.Load();
  EXPECT_EQ(v.sliders[1]->position, 505);
  EXPECT_EQ(v.sliders[1]->tip, "50.5%");
  Fit(AnalysisVariable::Z, 3, 0, 6.6, 100);
  v = Editor().Load();
  EXPECT_EQ(v.sliders[1]->tip, "50%");
  // A chart whose top is 0 and a zero sill: empty sliders and proportions, never inf or NaN.
  Fit(AnalysisVariable::Z, 3, 0, 0, 100, -1, 0, 0);
  ModelEditor z = Editor();
  v = z.Load();
  EXPECT_EQ(v.sliders[0]->tip, "");
  EXPECT_EQ(v.sliders[0]->position, 0);
  EXPECT_EQ(v.sliders[1]->tip, "");
  EXPECT_EQ(v.proportion, "");
  EXPECT_EQ(v.boxes[1], "0.000E00");
}

TEST_F(ModelEditorTest, RangeParameterFollowsTheEffectiveRange) {
  struct Case {
    int type;
    double range;
  };
  for (const Case c : {Case{4, 100}, Case{5, 300 / std::sqrt(3.0)}, Case{1, 300}, Case{3, 300}}) {
    // By the slider settling on 300...
    Fit(AnalysisVariable::Z, c.type, 1, 10, 250);
    ModelEditor e = Editor();
    e.Load();
    std::string box;
    ASSERT_TRUE(e.Settle(P::RangeMajor, "300", box).has_value()) << c.type;
    EXPECT_EQ(box, "300.0000");
    EXPECT_NEAR(e.workingModel.majorRange[c.type - 1], c.range, 1e-9) << c.type;
    EXPECT_NEAR(State().semModelIsoZ.majorRange[c.type - 1], c.range, 1e-9) << c.type;
    // ... and by the box.
    Fit(AnalysisVariable::Z, c.type, 1, 10, 250);
    ModelEditor b = Editor();
    b.Load();
    ASSERT_TRUE(b.Enter(P::RangeMajor, 300).view.has_value());
    EXPECT_NEAR(b.workingModel.majorRange[c.type - 1], c.range, 1e-9) << c.type;
  }
  EXPECT_NEAR(300 / std::sqrt(3.0), 173.205, 5e-4);
}

TEST_F(ModelEditorTest, NuggetBoxTable) {
  struct Case {
    AnalysisVariable v;
    bool negative;
    double sill, entry, nugget;
  };
  const Case cases[] = {
      {AnalysisVariable::Z, false, 3, 5, 3},   {AnalysisVariable::Z, false, 3, -1, 0},
      {AnalysisVariable::Z, false, 3, 1.5, 1.5}, {AnalysisVariable::X, true, -0.8, 0.2, 0},
      {AnalysisVariable::X, true, -0.8, -1, -0.8}, {AnalysisVariable::X, true, -0.8, -0.3, -0.3},
  };
  for (const Case& c : cases) {
    State().semCrossNegative = c.negative;
    Fit(c.v, 3, 0.5 * c.sill, c.sill, 100, -1, c.negative ? -1 : 0, c.negative ? 0 : 4);
    ModelEditor e = Editor(c.v);
    e.Load();
    EXPECT_EQ(e.crossNegative(), c.negative);
    const auto out = e.Enter(P::Nugget, c.entry);
    EXPECT_DOUBLE_EQ(e.workingModel.nugget[2], c.nugget) << c.entry;
    EXPECT_DOUBLE_EQ(e.workingModel.partialSill[2], c.sill - c.nugget) << c.entry;
  }
}

TEST_F(ModelEditorTest, SillBoxTable) {
  struct Case {
    double nugget, entry;
    bool toLimit;  // ends at the sill limit (else at `sill`)
    double sill;
  };
  const Case cases[] = {{2, 1, false, 2}, {2, 0, false, 2}, {2, -4, false, 2},
                        {0, 0, true, 0},  {0, -4, true, 0}, {0, 1, false, 1}};
  for (const Case& c : cases) {
    Fit(AnalysisVariable::Z, 3, c.nugget, 5, 100);
    ModelEditor e = Editor();
    e.Load();
    const double limit = e.sillLimit[2];
    EXPECT_DOUBLE_EQ(limit, 0.0001 * 13.2);
    e.Enter(P::Sill, c.entry);
    const double sill = e.workingModel.sill[2];
    if (c.toLimit)
      EXPECT_EQ(FormatNumber(sill, e.valueFormat), FormatNumber(limit, e.valueFormat)) << c.entry;
    else
      EXPECT_DOUBLE_EQ(sill, c.sill) << c.nugget << " " << c.entry;
    EXPECT_DOUBLE_EQ(e.workingModel.partialSill[2], sill - c.nugget);
  }
  // A sill too small for the format shows its digits.
  Fit(AnalysisVariable::Z, 3, 0, 5, 100);
  ModelEditor e = Editor();
  e.Load();
  e.valueFormat = "#0.00";
  EXPECT_EQ(e.Enter(P::Sill, 0.00012).boxText, "1.200E-04");
  Fit(AnalysisVariable::Z, 3, 0, 0.00001, 100);
  EXPECT_EQ(Editor().Load().boxes[1], "1.000E-05");
  State().semCrossNegative = true;
  Fit(AnalysisVariable::X, 3, 0, -0.00001, 100, -1, -1, 0);
  EXPECT_EQ(Editor(AnalysisVariable::X).Load().boxes[1], "-1.000E-05");
}

TEST_F(ModelEditorTest, RangeBoxes) {
  // Isotropic: 0 or less gives the smallest range; a range shown as zero is shown in full.
  Fit(AnalysisVariable::Z, 3, 1, 10, 250);
  ModelEditor e = Editor();
  e.Load();
  e.Enter(P::RangeMajor, -5);
  EXPECT_EQ(FormatNumber(e.workingModel.effectiveRange[2], e.distanceFormat),
            FormatNumber(0.0001 * 1.1 * 250, e.distanceFormat));
  e.distanceFormat = "#0.00";
  e.workingModel.effectiveRange[2] = 0.004;
  EXPECT_EQ(e.Enter(P::RangeMajor, 0.004).boxText, "0.004");
  // A range of 5000 widens the scale to 5500.
  Fit(AnalysisVariable::Z, 3, 1, 10, 250);
  ModelEditor w = Editor();
  w.Load();
  w.rangeMajorScale[2] = 1000;
  w.Enter(P::RangeMajor, 5000);
  EXPECT_DOUBLE_EQ(w.rangeMajorScale[2], 5500);

  // Anisotropic: the major range never below the minor one, the minor never above the major.
  Fit(AnalysisVariable::Z, 4, 1, 10, 150, 150);
  ModelEditor a = Editor(AnalysisVariable::Z, true);
  a.Load();
  a.Enter(P::RangeMajor, 100);
  EXPECT_DOUBLE_EQ(a.workingModel.effectiveRange[3], 150);
  EXPECT_DOUBLE_EQ(a.workingModel.majorRange[3], a.workingModel.minorRange[3]);
  a.Enter(P::RangeMinor, 200);
  EXPECT_DOUBLE_EQ(a.workingModel.effectiveMinorRange[3], 150);
  a.Enter(P::RangeMinor, 90);
  EXPECT_DOUBLE_EQ(a.workingModel.minorRange[3], 30);
  a.Enter(P::RangeMajor, 5000);
  EXPECT_DOUBLE_EQ(a.rangeMajorScale[3], 5500);
  EXPECT_DOUBLE_EQ(a.rangeMinorScale[3], 5500);
  a.distanceFormat = "#0.00";
  a.workingModel.effectiveMinorRange[3] = 0.001;
  a.workingModel.effectiveRange[3] = 0.004;
  EXPECT_EQ(a.Enter(P::RangeMajor, 0.004).boxText, "0.00");
}

TEST_F(ModelEditorTest, SlidersWhileDraggedAndSettled) {
  Fit(AnalysisVariable::Z, 3, 2, 6, 100);
  ModelEditor e = Editor();
  e.Load();
  // The nugget dragged to the end stops at the sill.
  auto s = e.Scroll(P::Nugget, 1000);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->boxText, "6.0000");
  EXPECT_EQ(s->heldPosition, 500);  // 6 of a scale of 12
  EXPECT_EQ(s->tip, "50%");
  s = e.Scroll(P::Nugget, 123);
  EXPECT_FALSE(s->heldPosition.has_value());
  EXPECT_EQ(s->tip, "12%");
  // The sill dragged to 0 stops at the nugget; with a nugget of 0 at 0.0001 x the chart's
  // top, shown with an exponent when the format rounds it to zero.
  EXPECT_EQ(e.Scroll(P::Sill, 0)->boxText, "2.0000");
  Fit(AnalysisVariable::Z, 3, 0, 6, 100);
  ModelEditor f = Editor();
  f.Load();
  EXPECT_EQ(f.Scroll(P::Sill, 0)->boxText, "0.0012");
  f.valueFormat = "#0.00";
  EXPECT_EQ(f.Scroll(P::Sill, 0)->boxText, "1.200E-03");
  // The range dragged to 0 shows the smallest range, whose position rounds to 0.
  s = f.Scroll(P::RangeMajor, 0);
  EXPECT_EQ(s->boxText, FormatNumber(f.rangeMajorMinimum, f.distanceFormat));
  EXPECT_EQ(s->heldPosition, 0);

  // Settled: the box's value goes into the model and the model is shown again; a value that
  // rounds back to the model's changes nothing but the modified mark.
  std::string box;
  State().parametersChanged = false;
  const int before = redraws;
  EXPECT_FALSE(e.Settle(P::Sill, "6.0000", box).has_value());
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_EQ(redraws, before);
  ASSERT_TRUE(e.Settle(P::Sill, "8", box).has_value());
  EXPECT_DOUBLE_EQ(e.workingModel.partialSill[2], 8 - e.workingModel.nugget[2]);
  EXPECT_EQ(redraws, before + 1);
  EXPECT_EQ(refreshes, 1);
  // A settled sill of 0 becomes the sill limit.
  Fit(AnalysisVariable::Z, 3, 0, 6, 100);
  ModelEditor g = Editor();
  g.Load();
  g.Display(false);
  ASSERT_TRUE(g.Settle(P::Sill, "0", box).has_value());
  EXPECT_EQ(FormatNumber(g.workingModel.sill[2], g.valueFormat), FormatNumber(g.sillLimit[2], g.valueFormat));
}

TEST_F(ModelEditorTest, GoodnessOfFitOfTheEditedModel) {
  // Five classes with pairs (one without): the RSS and r2 of an exponential model by hand.
  LagSettings& lag = State().semLagSettingsZ;
  lag.calculated = true;
  lag.nActiveClasses = lag.nClasses = 6;
  LagClassSeries& s = State().semResultsZ.isotropic;
  s.Resize(6);
  const double h[6] = {10, 30, 50, 70, 90, 110}, g[6] = {3, 6, 8, -999, 9.5, 10};
  const int n[6] = {12, 30, 40, 0, 50, 61};
  for (int k = 0; k < 6; ++k) {
    s.averageDistance[k] = h[k];
    s.variogram[k] = g[k];
    s.pairCount[k] = n[k];
  }
  Fit(AnalysisVariable::Z, 4, 1, 10, 90);
  ModelEditor e = Editor();
  e.Load();
  ASSERT_TRUE(e.Enter(P::Nugget, 2).view.has_value());
  double rss = 0, mean = 0, ss = 0;
  const double c0 = 2, c = 8, a = 30;
  for (int k : {0, 1, 2, 4, 5}) mean += g[k] / 5;
  for (int k : {0, 1, 2, 4, 5}) {
    const double model = c0 + c * (1 - std::exp(-h[k] / a));
    rss += (g[k] - model) * (g[k] - model);
    ss += (g[k] - mean) * (g[k] - mean);
  }
  EXPECT_NEAR(State().semModelIsoZ.rss[3], rss, 1e-9);
  EXPECT_NEAR(State().semModelIsoZ.r2[3], 1 - rss / ss, 1e-9);
  EXPECT_NEAR(e.workingModel.rss[3], rss, 1e-9);
  // The model box: another type shows its own values and goodness of fit; the same type
  // changes nothing.
  State().parametersChanged = false;
  EXPECT_FALSE(e.SelectType(2).has_value());
  EXPECT_FALSE(State().parametersChanged);
  e.workingModel.fitted = true;
  const auto v = e.SelectType(1);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(e.workingModel.modelType, 3);
  EXPECT_TRUE(State().parametersChanged);
}

TEST_F(ModelEditorTest, CancelPutsBackTheModelAsLoaded) {
  Fit(AnalysisVariable::Z, 3, 1, 10, 150, 90);
  const VariogramModel loaded = State().semModelAnisoZ;
  ModelEditor e = Editor(AnalysisVariable::Z, true);
  e.Load();
  e.Enter(P::Nugget, 3);
  e.SelectType(2);
  e.Enter(P::RangeMinor, 20);
  EXPECT_NE(State().semModelAnisoZ, loaded);
  const ModelView v = e.Cancel();
  EXPECT_EQ(State().semModelAnisoZ, loaded);
  EXPECT_EQ(v.boxes[0], "1.0000");
  EXPECT_EQ(v.boxes[3], "90.0000");
  EXPECT_GE(refreshes, 1);
  // OK keeps what the window holds.
  ModelEditor o = Editor(AnalysisVariable::Z, true);
  o.Load();
  o.Enter(P::Sill, 12);
  o.Ok();
  EXPECT_DOUBLE_EQ(State().semModelAnisoZ.sill[2], 12);
  EXPECT_DOUBLE_EQ(State().semModelAnisoZ.partialSill[2], 11);
}

TEST_F(ModelEditorTest, ModelsNotFittedAndOtherTypes) {
  Fit(AnalysisVariable::Z, 3, 1, 10, 150);
  State().semModelIsoZ.fitted = false;
  State().semModelAnisoZ.fitted = false;
  ModelView v = Editor().Load();
  EXPECT_EQ(v.boxes[0], "");
  EXPECT_TRUE(v.blankTitles);
  EXPECT_FALSE(v.printEnabled);
  EXPECT_EQ(v.listIndex, -1);
  EXPECT_FALSE(v.r2.has_value());
  v = Editor(AnalysisVariable::Z, true).Load();
  EXPECT_EQ(v.boxes[3], "");
  EXPECT_FALSE(v.listIndex.has_value());
  // Type 2 (linear to sill, from old projects) has no name: the model box keeps its choice.
  Fit(AnalysisVariable::Z, 2, 1, 10, 150);
  v = Editor().Load();
  EXPECT_FALSE(v.listIndex.has_value());
  EXPECT_FALSE(v.modelName.has_value());
  EXPECT_EQ(v.boxes[2], "150.0000");
  // A model never fitted (type 0): nothing to show or edit.
  State().semModelIsoZ.Reset();
  ModelEditor r = Editor();
  v = r.Load();
  EXPECT_FALSE(r.Enter(P::Nugget, 3).typeKnown);
  EXPECT_FALSE(r.Scroll(P::Sill, 10).has_value());
  EXPECT_FALSE(v.sliders[0].has_value());
}

TEST_F(ModelEditorTest, WindowsOfZAndZ2LeaveTheCrossSignAlone) {
  State().semCrossNegative = true;
  for (AnalysisVariable v : {AnalysisVariable::Z, AnalysisVariable::Z2}) {
    Fit(v, 3, 1, 10, 150);
    ModelEditor e = Editor(v, true);
    e.Load();
    EXPECT_FALSE(e.crossNegative());
    e.Enter(P::Nugget, 2);
    e.Cancel();
    EXPECT_TRUE(State().semCrossNegative);
  }
  // The cross variable's window follows the calculation's sign: nugget scale from the chart's
  // bottom, sill scale 1.1 x the bottom.
  Fit(AnalysisVariable::X, 3, -1, -10, 150, -1, -12, 0);
  ModelEditor x = Editor(AnalysisVariable::X);
  x.Load();
  EXPECT_TRUE(x.crossNegative());
  EXPECT_DOUBLE_EQ(x.nuggetScaleNegative[2], -12);
  EXPECT_DOUBLE_EQ(x.sillScale[2], -13.2);
  EXPECT_TRUE(State().semCrossNegative);
}

}  // namespace
}  // namespace zq
