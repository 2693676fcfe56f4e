// The fractal (log-log) variogram chart: log10 semivariance against log10 average distance
// with the least-squares line of the log-log fit and its fractal dimension in the footer.
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "semivariance/model_fitting.h"
#include "variogram_graphs/chart_builders.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

using namespace chartbuild;

std::string FractalLabel(const FractalFit& f) {
  return "D0 = " + FormatNumber(f.fractalDimension, "0.000") + " (SE = " + FormatNumber(f.fractalDimensionError, "0.000") +
         "; r2 = " + FormatNumber(f.r2, "0.000") + "; n = " + std::to_string(f.classesUsed) + ")";
}

chart::Chart2D DrawFractalGraph(GraphDetails& d, ChartStyle& s, std::string& modeWord,
                                const StatisticChartInput& in) {
  const Mode mode = ResolveMode(modeWord, d);
  if (mode.initialize) InitializeRecords(d, s);

  // Both ranges start from the first isotropic class with pairs (0 without one) and from 0
  // at their minima: the axes take in log 1 = 0.
  double xmax = 0, ymax = 0, xmin = 0, ymin = 0;
  if (!FirstIsotropicClass(in, ymax, xmax) || !Usable(xmax)) xmax = 0;
  ForEachClassWithPairs(in, [&](int set, int k) {
    const double x = ValueAt(in.distances[set], k), y = ValueAt(in.values[set], k);
    if (Usable(x)) {
      xmin = DMIN(x, xmin);
      xmax = DMAX(x, xmax);
    }
    if (Usable(y)) {
      ymin = DMIN(y, ymin);
      ymax = DMAX(y, ymax);
    }
  });
  auto dataRange = [&](GraphAxis& a, double lo, double hi) {
    a.autoMin = lo;
    if (hi == lo) hi = lo + 1;
    a.autoMax = hi;
    const std::string format = AutoNumberFormat(DMAX(std::fabs(a.autoMin), std::fabs(a.autoMax)));
    ApplyMaxRule(a, a.autoMax, mode, format);
    ApplyMinRule(a, a.autoMin, mode, format);
  };
  dataRange(d.yAxis, ymin, ymax);
  dataRange(d.xAxis, xmin, xmax);

  if (mode.initialize) {
    const std::string prefix = in.variableName.empty() ? std::string() : in.variableName + ": ";
    if (in.direction == -1) {
      d.titleText = prefix + "Isotropic Analysis";
    } else {
      d.titleText = prefix + "Anisotropic Analysis (" + DirectionAngleText(in.direction, in.principalAxis) +
                    State().degreeMark + ")";
      d.graphId += " " + std::to_string(in.direction) + State().degreeMark;
    }
    d.footnoteText = "(model results)";
    d.seriesCount = 2;
    d.xAxis.titleText = "log(Separation Distance [h])";
    d.yAxis.titleText = "log(Semivariance)";
    d.symbolShape[1] = chart::kSymbolOpenSquare;
    d.symbolColor[1] = 0;
  }

  chart::Chart2D c = StartChart(d, s, in, 2);
  PutYAxis(c, d, s, true, false);
  // The footnote shows the fit, unless it is the user's own text.
  const FractalFit* fit = in.fit;
  if (c.footer.shown && fit && fit->valid &&
      (ContainsNoCase(c.footer.text, "model") || ContainsNoCase(c.footer.text, "D0 =")))
    c.footer.text = FractalLabel(*fit);

  // The regression line across the X range in effect, drawn only for a completed fit.
  s.modelLinePresent = true;
  chart::Series& line = c.series[1];
  line.symbol.shape = chart::kSymbolNone;
  line.line = {s.modelLinePattern, static_cast<double>(s.modelLineWidth), s.modelLineColor};
  if (fit && fit->valid && Usable(fit->slope) && Usable(fit->intercept)) {
    const double x0 = d.xAxis.axisMin, x1 = d.xAxis.axisMax;
    line.x = {x0, x1};
    line.y = {x0 * fit->slope + fit->intercept, x1 * fit->slope + fit->intercept};
  } else {
    line.Resize(0);
  }
  return c;
}

}  // namespace zq
