// TransectDrawKL: the transect chart's series from the map state and its appearance from the
// graph records.
#include "maps/transect_draw.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "maps/map_posting.h"
#include "chart/record_chart.h"
#include "variogram_graphs/chart_common.h"

namespace zq {

namespace {

using chart::Series;

constexpr chart::LineStyle kNoLine{chart::kLineNone, 1, chart::kBlack};
constexpr chart::SymbolStyle kNoSymbol{chart::kSymbolNone, 1, chart::kBlack};

// Empties a series but leaves it in its place, so the fixed indices of TransectSeries stay valid
// whichever variates are shown.
void SwitchOff(Series& s) {
  s.x.clear();
  s.y.clear();
  s.line = kNoLine;
  s.symbol = kNoSymbol;
}

// Fills the points of one series; false when the user stopped it.
template <class Point>
bool FillPoints(Series& s, long count, const std::string& label, Point point) {
  // Sizes the series first, then lets point write each x and y in place through references. With a
  // count of 0 the loop does not run and the result is true, an empty series.
  ProgressService& progress = Services::Progress();
  progress.Begin("", label);
  s.Resize(static_cast<int>(count));
  for (long i = 0; i < count; ++i) {
    point(i, s.x[i], s.y[i]);
    progress.SetValue(count > 0 ? static_cast<double>(i + 1) / static_cast<double>(count) : 1.0);
    // A stop from the progress display and one already in cancelFlag end up as the same flag, so
    // later code has one thing to test. The point just written is kept; those after it stay as
    // Resize left them.
    if (progress.CancelRequested() || State().cancelFlag) {
      State().cancelFlag = true;
      return false;
    }
  }
  return true;
}

std::string PointCountText(long n) { return FormatNumber(static_cast<double>(n), "0,0"); }

}  // namespace

int TransectHelpContext(const ContourDetails& c) {
  if (c.showZ) return 126;
  if (c.showError) return 127;
  if (c.showPosting) return 128;
  return 0;
}

TransectBuild BuildTransectSeries(chart::Chart2D& chart) {
  AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  const InterpolationSettings& h = s.mapGridInfo;
  GraphDetails& g = s.graphMap;
  // The chart gets the map's own missing-value code as its hole value, so a missing node can be
  // passed on unchanged and still break the line.
  const double hole = h.missingValue;
  chart.chartType = g.chartKind == kChartBar ? chart::kBar : chart::kPlot;
  chart.holeValue = hole;
  chart.series.clear();
  chart.SetSeriesCount(4);
  for (Series& ser : chart.series) SwitchOff(ser);
  chart.series[kTransectZ].name = g.zAxis.titleText;
  chart.series[kTransectZPlusError].name = chart.series[kTransectZMinusError].name = g.errorAxisTitle;
  chart.series[kTransectPosting].name = "Samples";

  // Limited to the values actually held: a header of 50 nodes over 40 values gives 40 points, and
  // a negative count gives none. The lambdas below index mapGridZ without further checks.
  const long nx = std::max<long>(0, std::min<long>(h.nx, static_cast<long>(s.mapGridZ.size())));
  // Here i counts from 0: with a minimum of 100 and a spacing of 5, i = 3 lies at 115.
  auto nodeX = [&h](long i) { return h.gridXMin + static_cast<double>(i) * h.xInterval; };
  auto isHole = [hole](double v) { return v == hole; };

  if (c.showZ) {
    const std::string label = "Building new transect array (" + PointCountText(nx) + " points)....";
    const bool done = FillPoints(chart.series[kTransectZ], nx, label, [&](long i, double& x, double& y) {
      x = nodeX(i);
      y = isHole(s.mapGridZ[i]) ? hole : s.mapGridZ[i];
    });
    if (!done) return TransectBuild::Cancelled;
  }

  // Set outside the test, so a rebuild with the error off also clears the flag.
  s.graphMapStyle.referenceLinePresent = c.showError;
  if (c.showError) {
    const std::string label = "Building new variance array (" + PointCountText(nx) + " points)....";
    Series& plus = chart.series[kTransectZPlusError];
    Series& minus = chart.series[kTransectZMinusError];
    // FillPoints sizes the one series it is given, so the lower line must be sized here before the
    // lambda writes to it.
    minus.Resize(static_cast<int>(nx));
    const bool done = FillPoints(plus, nx, label, [&](long i, double& x, double& y) {
      x = minus.x[i] = nodeX(i);
      const double z = s.mapGridZ[i];
      // An input without an error column, or with a short one, reads as missing past its end.
      const double e = i < static_cast<long>(s.mapGridError.size()) ? s.mapGridError[i] : hole;
      // A missing estimate or error breaks the band; it never draws to a made-up value.
      if (isHole(z) || isHole(e)) {
        y = minus.y[i] = hole;
      } else {
        // An estimate of 12 with an error of 1.5 gives 13.5 on the upper line and 10.5 on the
        // lower.
        y = z + e;
        minus.y[i] = z - e;
      }
    });
    if (!done) return TransectBuild::Cancelled;
  }

  if (c.showPosting) {
    Series& post = chart.series[kTransectPosting];
    post.line = kNoLine;
    post.symbol = {g.symbolShape[1], g.symbolSize[1], g.symbolColor[1]};
    // The smallest of the count and the two array sizes, so a count that disagrees with the arrays
    // cannot read past either.
    const long n = std::max<long>(0, std::min<long>({s.mapPostingCount, static_cast<long>(s.mapPostingX.size()),
                                                     static_cast<long>(s.mapPostingY.size())}));
    const bool done = FillPoints(post, n, "Building new posting array....", [&](long i, double& x, double& y) {
      x = s.mapPostingX[i];
      y = s.mapPostingY[i];
    });
    if (!done) return TransectBuild::Cancelled;
  }
  // Reached after all the requested series are filled. A first build that was stopped leaves it
  // false, and TransectDrawKL then rebuilds whatever its mode.
  g.initialized = true;
  return TransectBuild::Done;
}

TransectAxisRange TransectRange(bool automatic, double dataMin, double dataMax, double userMin, double userMax) {
  TransectAxisRange r;
  if (!automatic) {
    r.lo = r.axisMin = userMin;
    r.hi = r.axisMax = userMax;
    return r;
  }
  r.lo = dataMin;
  r.hi = dataMax;
  // Data from 10 to 20 gives a pad of 1 and an axis from 9 to 21, while lo and hi stay 10 and 20.
  // Data from 0 to 50 gives an axis from 0 to 55.
  const double pad = (r.hi - r.lo) * 0.1;
  r.axisMin = r.lo == 0 ? r.lo : r.lo - pad;
  r.axisMax = r.hi + pad;
  // A single value of 7 gives an axis from 6 to 8. A single 0 gives -1 to 1, so here the axis does
  // go below a minimum of 0.
  if (!(r.axisMax > r.axisMin)) {  // one value only: a unit either side
    r.axisMin = r.lo - 1;
    r.axisMax = r.hi + 1;
  }
  return r;
}

void ApplyTransectAppearance(chart::Chart2D& chart) {
  AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  const GraphDetails& g = s.graphMap;
  ChartStyle& st = s.graphMapStyle;
  if (!st.initialized) InitChartStyle(g, st);
  chart::ApplyChartFrame(chart, g, st);
  chart.axisLinesAllSides = st.axisLinesAllSides;
  // The lines below index all four series, so they must exist even when no build has run on this
  // chart.
  if (chart.series.size() < 4) chart.SetSeriesCount(4);

  chart.series[kTransectZ].line = {st.modelLinePattern, static_cast<double>(std::max<int32_t>(1, st.modelLineWidth)),
                                   st.modelLineColor};
  if (c.showError) {
    const chart::LineStyle band{st.referenceLinePattern,
                                static_cast<double>(std::max<int32_t>(1, st.referenceLineWidth)),
                                st.referenceLineColor};
    chart.series[kTransectZPlusError].line = chart.series[kTransectZMinusError].line = band;
  }
  chart.series[kTransectPosting].symbol =
      c.showPosting ? chart::SymbolStyle{g.symbolShape[1], g.symbolSize[1], g.symbolColor[1]} : kNoSymbol;

  // The record's data range, widened to the points shown, so that neither the error band
  // nor a posted sample falls outside the plot.
  double xmin = g.xAxis.autoMin, xmax = g.xAxis.autoMax, zmin = g.zAxis.autoMin, zmax = g.zAxis.autoMax;
  double bx0, bx1, by0, by1;
  // The four bounds are read after a true result and at no other time; without points the record's
  // own range stands.
  if (chart.DataBounds(bx0, bx1, by0, by1)) {
    xmin = std::min(xmin, bx0), xmax = std::max(xmax, bx1);
    zmin = std::min(zmin, by0), zmax = std::max(zmax, by1);
  }
  const TransectAxisRange rx = TransectRange(g.xAxis.autoScale, xmin, xmax, g.xAxis.userMin, g.xAxis.userMax);
  const TransectAxisRange rz = TransectRange(g.zAxis.autoScale, zmin, zmax, g.zAxis.userMin, g.zAxis.userMax);
  // The vertical axis of a transect is the map's Z axis (the record of a one-dimensional
  // input holds X and Z; the graph settings editor edits those two).
  chart::ApplyAxis(chart.xAxis, g.xAxis, st, rx.lo, rx.hi, rx.axisMin, rx.axisMax);
  chart::ApplyAxis(chart.yAxis, g.zAxis, st, rz.lo, rz.hi, rz.axisMin, rz.axisMax);
}

void TransectDrawKL(TransectView& view, std::string_view mode) {
  AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  // With no variate on, the help topic stays as it was.
  if (const int help = TransectHelpContext(c)) view.SetHelpContext(help);
  bool abandon = false, drawn = false;
  bool busy = false;
  if (s.mapLoaded() && (c.showZ || c.showError || c.showPosting)) {
    // The posting is read on demand. If there is still none afterwards, the whole drawing is given
    // up, even when the estimates or the error could be shown.
    if (c.showPosting && s.mapPostingCount == 0) {
      LoadPostingFile(true);
      abandon = s.mapPostingCount == 0;
    }
    if (!abandon) {
      view.SetWindowCaption();
      SetBusy(true);
      busy = true;
      chart::Chart2D& chart = view.Chart();
      view.SetBatched(true);
      // The series count catches a chart that was never built, even when graphMap says it is
      // initialised.
      const bool rebuild = LowerCase(mode) == "initialize" || !s.graphMap.initialized || chart.series.size() != 4;
      if (rebuild && BuildTransectSeries(chart) == TransectBuild::Cancelled) {
        abandon = true;
      } else {
        ApplyTransectAppearance(chart);
        drawn = true;
      }
      view.SetBatched(false);
    }
  }
  // PressExit also clears the cancelFlag a stopped build has set. It hides the window, so the last
  // line of this function does not raise it again.
  if (abandon && view.IsShown()) view.PressExit();
  SetStatusText("");
  Services::Progress().End();
  // Paired with the SetBusy above through busy, as the paths that skip the drawing never set it.
  if (busy) SetBusy(false);
  if (drawn || view.IsShown()) view.ShowAndRaise();
}

}  // namespace zq
