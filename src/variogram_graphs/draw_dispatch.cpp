// The statistic draw dispatch and the per-kind tables.
#include "variogram_graphs/draw_dispatch.h"

#include <algorithm>
#include <cctype>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "semivariance/semivariance_vars.h"

namespace zq {

namespace {

// Turns a variable, statistic kind and direction into drawn charts. DrawAutocorCharts filters the
// request and calls DrawStatisticChart for each direction left; that looks up the chart's records,
// collects its data through ChartInputOf and hands both to the builder chosen by BuilderOf. The
// records belong to the shared analysis state and are passed by reference, so what a builder
// changes in them is still there at the next draw.
enum class Builder { Variogram, Statistic, Fractal, None };

Builder BuilderOf(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 8: case 9: return Builder::Variogram;
    case 5: case 6: case 7: case 10: return Builder::Statistic;
    case 11: return Builder::Fractal;
    default: return Builder::None;
  }
}

}  // namespace

// The result points into the series passed in, so it must not outlive it. For an unknown kind the
// null ends up in ValueAt, which answers with the missing marker.
const std::vector<double>* KindValues(const LagClassSeries& s, int kind) {
  switch (kind) {
    case 1: return &s.variogram;
    case 2: return &s.standardizedVariogram;
    case 3: return &s.madogram;
    case 4: return &s.rodogram;
    case 5: return &s.drift;
    case 6: return &s.correlogram;
    case 7: return &s.covariance;
    case 8: return &s.generalRelativeVariogram;
    case 9: return &s.pairwiseRelativeVariogram;
    case 10: return &s.moransI;
    case 11: return &s.logVariogram;
    default: return nullptr;
  }
}

namespace {

// One record per kind and direction, 11 x 5 = 55, reached through VariogramGraphIndex; a variable
// other than Z2 and X gets Z's array.
std::array<GraphDetails, 55>& DetailsOf(AnalysisVariable v) {
  AnalysisState& st = State();
  return v == AnalysisVariable::Z2 ? st.graphVariogramZ2 : v == AnalysisVariable::X ? st.graphVariogramX : st.graphVariogramZ;
}

std::array<ChartStyle, 55>& StylesOf(AnalysisVariable v) {
  AnalysisState& st = State();
  return v == AnalysisVariable::Z2   ? st.graphVariogramZ2Style
         : v == AnalysisVariable::X ? st.graphVariogramXStyle
                                     : st.graphVariogramZStyle;
}

}  // namespace

// Set 0 holds the isotropic classes and 1 to 4 the directions. The argument -1 means isotropic
// while the result -1 means an unknown code, so callers handle a negative result before indexing.
int DirectionSet(int direction) {
  switch (direction) {
    case -1: return 0;
    case 0: return 1;
    case 45: return 2;
    case 90: return 3;
    case 135: return 4;
    default: return -1;
  }
}

const char* VariableLetter(AnalysisVariable v) {
  return v == AnalysisVariable::Z2 ? "Z2" : v == AnalysisVariable::X ? "X" : "Z";
}

std::string ChartVariableName(AnalysisVariable v) {
  const AnalysisState& st = State();
  if (v == AnalysisVariable::Z2) return st.wsZ2Name;
  if (v == AnalysisVariable::X) return st.wsZName + " x " + st.wsZ2Name;
  return st.wsZName;
}

bool KindOffered(AnalysisVariable v, int kind) {
  if (kind < 1 || kind > kVariogramKinds) return false;
  if (v != AnalysisVariable::X) return true;
  return kind != 3 && kind != 4 && kind != 5 && kind != 10;
}

bool RelativeKindsAllowed(AnalysisVariable v) {
  const AnalysisState& st = State();
  switch (v) {
    case AnalysisVariable::Z2: return st.statsZ2Transformed.minimum >= 0;
    case AnalysisVariable::X: return st.statsZTransformed.minimum >= 0 && st.statsZ2Transformed.minimum >= 0;
    default: return st.statsZTransformed.minimum >= 0;
  }
}

int KindHelpContext(int kind) {
  static constexpr int kHelp[kVariogramKinds] = {186, 8, 18, 19, 20, 29, 77, 40, 45, 94, 81};
  // The range test comes first because kind - 1 indexes the table: kind 5 reads entry 4, which is
  // 20.
  return kind >= 1 && kind <= kVariogramKinds ? kHelp[kind - 1] : 0;
}

const char* KindWindowTitle(int kind) {
  static constexpr const char* kTitles[kVariogramKinds] = {
      "Variograms", "Standardized Variograms", "Madograms", "Rodograms", "Drift", "Correlograms",
      "Covariance", "General Relative Variograms", "Pairwise Relative Variograms", "Moran's I",
      "Fractal Variograms"};
  return kind >= 1 && kind <= kVariogramKinds ? kTitles[kind - 1] : "";
}

GraphDetails& ChartDetails(AnalysisVariable v, int kind, int direction) {
  return DetailsOf(v)[VariogramGraphIndex(kind, direction)];
}

ChartStyle& ChartStyleOf(AnalysisVariable v, int kind, int direction) {
  return StylesOf(v)[VariogramGraphIndex(kind, direction)];
}

// The input holds pointers to the class arrays, model and fit, not copies, so those must stay in
// place while a builder runs.
StatisticChartInput ChartInputOf(AnalysisVariable v, int kind, int direction) {
  AnalysisState& st = State();
  SemivarianceVars sv = VarsOf(st, v);
  StatisticChartInput in;
  in.variable = v;
  in.kind = kind;
  in.direction = direction;
  in.principalAxis = sv.lag.principalAxis;
  in.nActiveClasses = std::max(0, sv.lag.nActiveClasses);
  in.activeLag = sv.lag.activeLag;
  // All five sets are filled even for one direction, because a directional chart takes its range
  // over every set.
  for (int s = 0; s < 5; ++s) {
    const LagClassSeries& ser = sv.results.Series(s);
    in.values[s] = KindValues(ser, kind);
    // The fractal kind plots log values, so its distances must be the log ones too.
    in.distances[s] = kind == 11 ? &ser.logAverageDistance : &ser.averageDistance;
    in.counts[s] = &ser.pairCount;
  }
  in.xNumberFormat = st.preferences.fmtX;
  in.variableName = ChartVariableName(v);
  in.showSampleVariance = sv.lag.showSampleVariance;
  // The cross variable's line is the co-located covariance, the standardiser of its
  // statistics, not the variance of Z.
  in.sampleVariance = v == AnalysisVariable::X    ? st.regressionX.covariance
                      : v == AnalysisVariable::Z2 ? st.statsZ2Transformed.sampleVariance
                                                  : st.statsZTransformed.sampleVariance;
  in.showModel = sv.lag.showModel;
  // Only the directional semivariance charts use the anisotropic model; others get the isotropic
  // one, which ShownModel passes over unless the kind is 1.
  in.model = kind == 1 && direction != -1 ? &sv.aniso : &sv.iso;
  in.crossNegative = v == AnalysisVariable::X && st.semCrossNegative;
  in.semivarianceFormat = AddFormatDecimal(st.transformTypeZ != 0 ? st.preferences.fmtZSVarTransformed
                                                                  : st.preferences.fmtZSVarOriginal);
  const int set = DirectionSet(direction);
  in.fit = set >= 0 ? &sv.fractal[set] : nullptr;
  return in;
}

chart::Chart2D DrawStatisticChart(AnalysisVariable v, int kind, int direction, std::string& mode) {
  GraphDetails& d = ChartDetails(v, kind, direction);
  ChartStyle& s = ChartStyleOf(v, kind, direction);
  const StatisticChartInput in = ChartInputOf(v, kind, direction);
  switch (BuilderOf(kind)) {
    case Builder::Variogram: return DrawVariogramGraph(d, s, mode, in);
    case Builder::Statistic: return DrawStatisticGraph(d, s, mode, in);
    case Builder::Fractal: return DrawFractalGraph(d, s, mode, in);
    default: return {};
  }
}

std::vector<DrawnChart> DrawAutocorCharts(AnalysisVariable v, int kind, int direction, std::string mode) {
  std::vector<DrawnChart> drawn;
  // Must precede the record lookup below, since an unknown kind has no place in the 55 records.
  if (!KindOffered(v, kind)) return drawn;
  if ((kind == 8 || kind == 9) && !RelativeKindsAllowed(v)) return drawn;
  if (mode.empty()) mode = ChartDetails(v, kind, -1).initialized ? "DATAONLY" : "INITIALIZE";
  const bool twoD = State().data2D;
  for (int d : kChartDirections) {
    // Breaking rather than skipping works because the isotropic code comes first in
    // kChartDirections.
    if (d != -1 && !twoD) break;
    if (direction != d && direction != -999) continue;
    // The same mode string serves each pass, so once a builder sets it to INITIALIZE the charts
    // after it start afresh as well.
    drawn.push_back({d, DrawStatisticChart(v, kind, d, mode)});
  }
  return drawn;
}

std::string LagClassHoverText(AnalysisVariable v, int direction, int lagClass, bool isotropicWording) {
  const int set = DirectionSet(direction);
  if (set < 0) return {};
  const LagClassSeries& ser = VarsOf(State(), v).results.Series(set);
  // Classes count from 1, so class 3 reads pairCount[2]; the test keeps the index inside the
  // results.
  if (lagClass < 1 || lagClass > ser.Classes()) return {};
  return "Lag Class " + std::to_string(lagClass) + " (" + std::to_string(ser.pairCount[lagClass - 1]) +
         (isotropicWording ? " pairs); click for variance cloud" : " pairs); click point for variance cloud");
}

}  // namespace zq
