// Charts of the statistics without a model curve: drift, correlogram, covariance and
// Moran's I, plotted against the average separation distance on a Y axis symmetric about 0.
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "semivariance/model_fitting.h"
#include "variogram_graphs/chart_builders.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

using namespace chartbuild;

namespace {

struct StatisticTitles {
  const char* yTitle;
  const char* name;  // "Isotropic " + name, "Anisotropic " + name + " ("
};

StatisticTitles TitlesOf(int kind) {
  switch (kind) {
    case 5: return {"Drift", "Drift"};
    case 6: return {"Correlogram", "Correlogram"};
    case 7: return {"Covariance", "Covariance"};
    case 10: return {"Moran's I", "Moran's I"};
    default: return {"", ""};
  }
}

}  // namespace

chart::Chart2D DrawStatisticGraph(GraphDetails& d, ChartStyle& s, std::string& modeWord,
                                  const StatisticChartInput& in) {
  const Mode mode = ResolveMode(modeWord, d);
  if (mode.initialize) InitializeRecords(d, s);

  // Value range: from the first isotropic class with pairs (0 without one) and 0, over the
  // chart's own set, or over all five sets on a directional chart so that the four
  // directional charts share one range. A value that is not a number does not count.
  double hi = 0, lo = 0;
  ClassValueRange(in, lo, hi);
  GraphAxis& y = d.yAxis;
  if (hi != lo) {
    const double m = DMAX(std::fabs(hi), std::fabs(lo));
    y.autoMax = m;
    y.autoMin = -m;
  } else {
    y.autoMax = 1;
    y.autoMin = -1;
  }
  const std::string yFormat = AutoNumberFormat(DMAX(std::fabs(y.autoMin), std::fabs(y.autoMax)));
  ApplyMaxRule(y, y.autoMax, mode, yFormat);
  ApplyMinRule(y, y.autoMin, mode, yFormat);

  // X: the data end is the active lag; the minimum stays as the user left it.
  GraphAxis& x = d.xAxis;
  x.autoMax = in.activeLag;
  ApplyMaxRule(x, x.autoMax, mode, in.xNumberFormat);

  if (mode.initialize) {
    const StatisticTitles t = TitlesOf(in.kind);
    const std::string prefix = in.variableName.empty() ? std::string() : in.variableName + ": ";
    d.footnoteText.clear();
    d.seriesCount = 1;
    x.titleText = "Separation Distance (h)";
    d.symbolShape[1] = chart::kSymbolOpenSquare;
    d.symbolColor[1] = 0;
    y.titleText = t.yTitle;
    if (in.direction == -1) {
      d.titleText = prefix + "Isotropic " + t.name;
    } else {
      d.titleText = prefix + "Anisotropic " + t.name + " (" + DirectionAngleText(in.direction, in.principalAxis) +
                    State().degreeMark + ")";
      d.graphId += " " + std::to_string(in.direction) + State().degreeMark;
    }
  }

  chart::Chart2D c = StartChart(d, s, in, 1);
  PutYAxis(c, d, s, false, false);
  return c;
}

}  // namespace zq
