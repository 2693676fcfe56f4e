// Charts of the variogram family: the semivariance (with the sample-variance line, the
// fitted model curve and its label), the standardized variogram (its line at 1), the
// madogram, the rodogram and the two relative variograms.
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "semivariance/model_fitting.h"
#include "semivariance/model_functions.h"
#include "variogram_graphs/chart_builders.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

using namespace chartbuild;

namespace {

struct VariogramTitles {
  std::string isotropic, directional, yTitle;
};

VariogramTitles TitlesOf(int kind, bool cross) {
  const std::string suffix = cross ? " Cross Variogram" : " Variogram";
  switch (kind) {
    case 1: return {"Isotropic" + suffix, "Anisotropic" + suffix + " (", "Semivariance"};
    case 2: return {"Isotropic Standardized" + suffix, "Anisotropic Standardized" + suffix + " (",
                    "Standardized Semivariance"};
    case 3: return {"Isotropic Madogram", "Anisotropic Madogram (", "Semivariance (M)"};
    case 4: return {"Isotropic Rodogram", "Anisotropic Rodogram (", "Semivariance (R)"};
    case 8: return {"Isotropic General Relative" + suffix, "Anisotropic General Relative" + suffix + " (",
                    "Relative Semivariance"};
    case 9: return {"Isotropic Pairwise Relative" + suffix, "Anisotropic Pairwise Relative" + suffix + " (",
                    "Pairwise Relative Semivariance"};
    default: return {};
  }
}

const char* ModelName(int type) {
  switch (type) {
    case 1: return "Linear model";
    case 3: return "Spherical model";
    case 4: return "Exponential model";
    case 5: return "Gaussian model";
    default: return "";
  }
}

// The model drawn on a chart: present when the kind is the variogram, the model is shown
// and a type was chosen.
const VariogramModel* ShownModel(const StatisticChartInput& in) {
  if (in.kind != 1 || !in.showModel || !in.model) return nullptr;
  const int t = in.model->modelType;
  return t >= 1 && t <= 10 ? in.model : nullptr;
}

// Range of the model in the chart's direction: the major range on the isotropic chart,
// the radius of the anisotropy ellipse at the direction's angle from the principal axis on
// a directional chart.
double ChartRange(const VariogramModel& m, int direction) {
  const int t = m.modelType - 1;
  if (direction == -1) return m.majorRange[t];
  return AnisotropicRange(m.majorRange[t], m.minorRange[t], direction);
}

}  // namespace

std::string ModelLabel(const VariogramModel& m, int direction, double range, const std::string& svFormat,
                       const std::string& distanceFormat) {
  const int t = m.modelType - 1;
  const double co = m.nugget[t], c = m.partialSill[t];
  const std::string head = std::string(ModelName(m.modelType)) + " (Co = " + FormatLabelNumber(co, svFormat) +
                           "; Co + C = " + FormatLabelNumber(co + c, svFormat);
  const std::string r2 = FormatLabelNumber(m.r2[t], "0.000");
  const std::string rss = FormatLabelNumber(m.rss[t], AutoNumberFormat(m.rss[t]));
  if (direction == -1)
    return head + "; Ao = " + FormatLabelNumber(range, distanceFormat) + "; r2 = " + r2 + ";\r\n     RSS = " + rss + ")";
  return head + "; AMajor = " + FormatLabelNumber(m.majorRange[t], distanceFormat) + ";\r\n     AMinor = " +
         FormatLabelNumber(m.minorRange[t], distanceFormat) + "; r2 = " + r2 + "; RSS = " + rss + ")";
}

chart::Chart2D DrawVariogramGraph(GraphDetails& d, ChartStyle& s, std::string& modeWord,
                                  const StatisticChartInput& in) {
  const Mode mode = ResolveMode(modeWord, d);
  if (mode.initialize) InitializeRecords(d, s);
  const VariogramModel* model = ShownModel(in);

  // Value range, from the first isotropic class with pairs (0 without one) and 0; all five
  // sets on a directional chart.
  double hi = 0, lo = 0;
  ClassValueRange(in, lo, hi);
  if (in.kind == 1) {
    // The model at the active lag and the sample variance are part of the picture.
    if (model) {
      const int t = model->modelType - 1;
      const double g = GAMMIF(model->modelType, in.activeLag, model->nugget[t], model->partialSill[t],
                              model->majorRange[t]);
      if (Usable(g)) {
        if (in.crossNegative) lo = DMIN(lo, g);
        else hi = DMAX(hi, g);
      }
    }
    if (in.showSampleVariance && Usable(in.sampleVariance)) {
      if (in.sampleVariance > 0) hi = DMAX(hi, in.sampleVariance);
      else if (in.sampleVariance < 0) lo = DMIN(lo, in.sampleVariance);
    }
  }
  // Anchored at zero on the side without values.
  if (hi >= 0 && lo >= 0) {
    lo = 0;
    if (hi == 0) hi = 1;
  } else if (lo <= 0 && hi <= 0) {
    hi = 0;
    if (lo == 0) lo = -1;
  }
  GraphAxis& y = d.yAxis;
  y.autoMin = lo;
  y.autoMax = hi;
  const std::string yFormat = AutoNumberFormat(DMAX(std::fabs(lo), std::fabs(hi)));
  ApplyMaxRule(y, hi, mode, yFormat);
  ApplyMinRule(y, lo, mode, yFormat);

  GraphAxis& x = d.xAxis;
  x.autoMin = 0;
  x.autoMax = in.activeLag;
  ApplyMaxRule(x, in.activeLag, mode, in.xNumberFormat);
  ApplyMinRule(x, 0, mode, in.xNumberFormat);

  const bool cross = in.variable == AnalysisVariable::X;
  if (mode.initialize) {
    const VariogramTitles t = TitlesOf(in.kind, cross);
    const std::string prefix = in.variableName.empty() ? std::string() : in.variableName + ": ";
    x.titleText = "Separation Distance (h)";
    d.seriesCount = 1;
    d.symbolShape[1] = chart::kSymbolOpenSquare;
    d.symbolColor[1] = 0;
    if (in.direction == -1) {
      d.titleText = prefix + t.isotropic;
    } else {
      d.titleText = prefix + t.directional + DirectionAngleText(in.direction, in.principalAxis) +
                    State().degreeMark + ")";
      d.graphId += " " + std::to_string(in.direction) + (in.kind == 1 ? " degrees" : State().degreeMark);
    }
    y.titleText = t.yTitle;
    if (in.kind == 1) d.footnoteText = "(model results)";
  }

  chart::Chart2D c = StartChart(d, s, in, 3);
  PutYAxis(c, d, s, true, true);

  // The sample-variance line: the variogram at the sample variance, the standardized
  // variogram at 1.
  if (in.kind == 1 || in.kind == 2) {
    c.yMarker.shown = in.showSampleVariance;
    if (in.showSampleVariance) {
      s.referenceLinePresent = true;
      c.yMarker.value = in.kind == 1 ? in.sampleVariance : 1.0;
      c.yMarker.line = {s.referenceLinePattern, static_cast<double>(s.referenceLineWidth), s.referenceLineColor};
    }
  }

  // The model curve across the drawn X range and its label in the footer; a footnote of the
  // user's own stays.
  chart::Series& curve = c.series[2];
  if (model) {
    const int t = model->modelType - 1;
    const double co = model->nugget[t], cs = model->partialSill[t];
    const double a = ChartRange(*model, in.direction);
    if (ContainsNoCase(c.footer.text, "(model results)") || ContainsNoCase(c.footer.text, " (co = ")) {
      c.footer.text = ModelLabel(*model, in.direction, a, in.semivarianceFormat, in.xNumberFormat);
      c.footer.shown = true;
    }
    const double x0 = c.xAxis.min, step = (c.xAxis.max - x0) / kModelCurvePoints;
    curve.Resize(kModelCurvePoints);
    for (int i = 0; i < kModelCurvePoints; ++i) {
      curve.x[i] = x0 + i * step;
      curve.y[i] = GAMMIF(model->modelType, curve.x[i], co, cs, a);
    }
    curve.shown = true;
    curve.line = {s.modelLinePattern, static_cast<double>(s.modelLineWidth), s.modelLineColor};
    s.modelLinePresent = true;
  } else {
    curve.shown = false;
    s.modelLinePresent = false;
  }
  // The placeholder itself is never shown.
  if (EqualsNoCase(c.footer.text, "(model results)")) c.footer.shown = false;
  return c;
}

}  // namespace zq
