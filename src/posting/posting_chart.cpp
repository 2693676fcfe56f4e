// The posting chart builders and the pick helpers.
#include "posting/posting_chart.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/number_format.h"
#include "core/status.h"
#include "core/window_text.h"
#include "graph_settings/chart_copy.h"
#include "posting/posting_classes.h"

namespace zq {

namespace {

// Turns one posting chart's records and data arrays into a drawable chart, and turns a pick on
// that chart back into a record and its worksheet row. BuildPostingChart gathers the data through
// DataOf, brings defaults, breaks and style up to date in the shared state, then lays out frame
// and axes and deals the samples into one series per class. While dealing it refills the class
// record lists in the state, and PickedRecord reads those lists, so a pick resolves against the
// latest build for that variable, whether 2-D or 1-D.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// What one chart reads of the data: the samples it posts and the ranges of its axes.
struct PostingData {
  bool built = false;
  long count = 0;                      // samples posted
  // The spans view the arrays in the state without copying them, so a PostingData must not outlive
  // a change to those arrays.
  std::span<const double> classValue;  // value that chooses the class (Z or Z2 as read)
  std::span<const double> x, y;        // point coordinates (y: Y, or the value for 1-D)
  ClassInputs classes;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // data ranges of the axes at initialisation
  std::string xFormat, yFormat, xTitle, yTitle;
};

PostingData DataOf(PostingChart w, const AnalysisState& s) {
  PostingData d;
  const bool z2 = IsCovariate(w), twoD = IsTwoDimensional(w);
  const Preferences& p = s.preferences;
  const StatisticsRecord& stats = z2 ? s.statsZ2Original : s.statsZOriginal;
  if (!z2) {
    d.built = s.dataBuilt;
    d.classValue = s.dataZ;
    d.x = s.dataX;
    d.y = twoD ? std::span<const double>(s.dataY) : std::span<const double>(s.dataZ);
    d.classes.sortIndex = s.dataSortIndex;
    d.classes.name = s.wsZName;
    d.classes.format = p.fmtZOriginal;
    d.xFormat = p.fmtX;
    d.yFormat = twoD ? p.fmtY : p.fmtZOriginal;
    d.yTitle = twoD ? s.wsYName : s.wsZName;
    d.xMin = s.dataBounds[0], d.xMax = s.dataBounds[1];
  } else {
    d.built = s.covariateBuilt;
    const int m = s.coLocated.Columns();
    // Without co-located columns the span is empty, so the count below comes out as 0 and no chart
    // is built.
    d.classValue = std::span<const double>(m > 0 ? s.coLocated.Row(2) : nullptr, m);
    d.x = s.dataXZ2;
    d.y = twoD ? std::span<const double>(s.dataYZ2) : d.classValue;
    d.classes.sortIndex = s.dataSortIndexZ2;
    d.classes.name = s.wsZ2Name;
    d.classes.format = p.fmtZ2Original;
    d.xFormat = p.fmtX2;
    d.yFormat = twoD ? p.fmtY2 : p.fmtZ2Original;
    d.yTitle = twoD ? s.wsYName : s.wsZ2Name;
    d.xMin = s.dataBoundsZ2[0], d.xMax = s.dataBoundsZ2[1];
  }
  const std::array<double, 4>& bounds = z2 ? s.dataBoundsZ2 : s.dataBounds;
  if (twoD) d.yMin = bounds[2], d.yMax = bounds[3];
  else d.yMin = stats.minimum, d.yMax = stats.maximum;
  d.xTitle = s.wsXName;
  d.classes.values = d.classValue;
  d.classes.count = static_cast<long>(stats.count);
  d.classes.minimum = stats.minimum;
  d.classes.maximum = stats.maximum;
  // The 2-D charts walk the count of the transformed statistics, the 1-D ones that of the
  // values as read; both equal the number of samples. Never more than the arrays hold.
  const StatisticsRecord& walked =
      twoD ? (z2 ? s.statsZ2Transformed : s.statsZTransformed) : stats;
  long n = walked.count > 0 ? static_cast<long>(walked.count) : 0;
  // Taking the shortest array keeps the indexes of the dealing loop valid: a walked count of 120
  // with arrays of 100, 120 and 120 posts 100 samples.
  n = std::min<long>(n, static_cast<long>(std::min({d.classValue.size(), d.x.size(), d.y.size()})));
  d.count = n;
  return d;
}

// Initial range of an axis from its data range.
void InitAxisRange(GraphAxis& a, double lo, double hi, const std::string& format,
                   const std::string& title) {
  // lo and hi are by-value copies, so the widening reaches the axis record but not the caller's
  // PostingData. A constant 5 gives an axis of -5 to 15.
  WidenConstantRange(lo, hi);
  a.autoMin = a.userMin = a.axisMin = lo;
  a.autoMax = a.userMax = a.axisMax = hi;
  a.numberFormat = format;
  a.titleText = title;
}

// The chart defaults of a record set (chart kind, general graph defaults, class symbols,
// title, axes).
void ApplyDefaults(PostingChart w, PostingRecordSet& r, const PostingData& d,
                   const AnalysisState& s) {
  GraphDetails& g = r.details;
  g.chartKind = kChartXY;
  InitGraphDetails(g, r.style, FormNameOf(w));
  static constexpr int32_t kClassShapes[10] = {11, 10, 9, 14, 15, 16, 6, 13, 2, 3};
  for (int k = 1; k <= 10; ++k) {
    // Symbol entries are numbered from 1 by class, so entry 0 is not set here, while the shape
    // table is read at k - 1.
    g.symbolShape[k] = kClassShapes[k - 1];
    g.symbolSize[k] = 7;
    g.symbolColor[k] = MakeRgb(0, 0, 255);
  }
  g.titleText = s.wsDataTitle;
  InitAxisRange(g.xAxis, d.xMin, d.xMax, d.xFormat, d.xTitle);
  InitAxisRange(g.yAxis, d.yMin, d.yMax, d.yFormat, d.yTitle);
  // Marks the levels as set, so later NOINITIALIZE builds leave edited symbols, titles and ranges
  // alone. The break type and the number of classes are not reset here.
  r.levels.initialized = true;
}

void ApplyFrame(chart::Chart2D& c, const GraphDetails& g, const ChartStyle& st, bool headerShown,
                int classes) {
  c.background = c.chartAreaBackground = g.plotExteriorColor;
  c.plotBackground = g.plotInteriorColor;
  c.border = chart::Border{st.graphBorderType, st.graphBorderWidth};
  c.header.shown = headerShown;
  if (headerShown) {
    c.header.text = TrimOrBlank(g.titleText);
    c.header.font = chart::MakeFont(g.titleFontName, g.titleFontSize, g.titleFontStyle, g.titleColor);
  }
  c.footer.shown = !IsBlank(g.footnoteText);
  if (c.footer.shown) {
    c.footer.text = TrimOrBlank(g.footnoteText);
    c.footer.font = chart::MakeFont(g.footnoteFontName, g.footnoteFontSize, g.footnoteFontStyle,
                                    g.footnoteColor);
    c.footer.leftIsDefault = false;
    c.footer.left = 10;
    c.footer.adjust = 1;
  }
  c.legend.shown = classes >= 2 && st.legendShown;
  c.legend.title = g.legendText;
  c.legend.font = chart::MakeFont(g.legendFontName, g.legendFontSize, g.legendFontStyle, g.legendColor);
  c.legend.background = g.legendInteriorColor;
  c.legend.border = chart::Border{st.legendBorderType, st.legendBorderWidth};
  c.axisLinesAllSides = st.axisLinesAllSides;
}

void ApplyAxisText(chart::Axis& a, const GraphAxis& r, const ChartStyle& st) {
  a.title = TrimOrBlank(r.titleText);
  a.titleFont = chart::MakeFont(r.titleFontName, r.titleFontSize, r.titleFontStyle, r.titleColor);
  a.annotationFont = chart::MakeFont(r.valueFontName, r.valueFontSize, r.valueFontStyle, r.valueColor);
  // A width of 0 or less is drawn as 1, so the axis line cannot vanish through its width.
  a.line = chart::LineStyle{chart::kLineSolid,
                            static_cast<double>(st.axisLineWidth > 0 ? st.axisLineWidth : 1),
                            st.axisLineColor};
  a.numberFormat = r.numberFormat;
}

void FixRange(chart::Axis& a, double lo, double hi) {
  a.min = lo, a.max = hi;
  a.minIsDefault = a.maxIsDefault = false;
}

// Labels of an axis of a 2-D map: T labels spaced for n = max(2, T x f) labels over the
// range (f shrinks the shorter axis of the equal-scale map, so its labels keep the spacing
// of the longer one; labels past the maximum are not drawn), each followed by m blank
// minor ticks. T <= 1: the chart numbers the axis itself.
void EqualScaleLabels(chart::Axis& a, const GraphAxis& r, double factor, bool minorWhenNotPositive) {
  const int T = r.majorTicks;
  if (T <= 1) {
    a.annotation = chart::kAnnotateValues;
    return;
  }
  // The floor of 2 keeps the divisor n - 1 at 1 or more. With T = 11 and a factor of 0.5, 5.5
  // rounds to 6, so a range of 0 to 50 gets a step of 10.
  const long n = std::max<long>(2, RoundHalfAway(T * factor));
  const double step = (a.max - a.min) / static_cast<double>(n - 1);
  const int m = std::max(0, r.minorTicks);
  const double minorStep = step / (m + 1);
  a.annotation = chart::kAnnotateValueLabels;
  a.RemoveValueLabels();
  // The loop runs to T, not n: in that example the labels go on to 100, and those beyond 50 fall
  // outside the axis.
  for (int b = 1; b <= T; ++b) {
    const double v = a.min + (b - 1) * step;
    a.AddValueLabel(v, FormatLabelNumber(v, r.numberFormat));
    // The test matters only for a zero or reversed range, where the step is not positive: the X
    // axis of the Z map then leaves out its blank ticks.
    if (minorStep > 0 || minorWhenNotPositive)
      for (int j = 1; j <= m; ++j) a.AddValueLabel(v + j * minorStep, " ");
  }
}

// Axis of a 1-D posting chart: the data range with a tenth added on both sides (none below a
// minimum of exactly 0) when automatic, else the user range; T labels from the data (or
// user) minimum to maximum, each followed by m blank ticks; T <= 1: no labels at all.
void LineAxis(chart::Axis& a, const GraphAxis& r) {
  double lo, hi;
  if (r.autoScale) {
    lo = r.autoMin, hi = r.autoMax;
    const double margin = 0.1 * (hi - lo);
    // Only the axis widens; the labels keep the unwidened lo and hi. Data from 10 to 20 give an
    // axis of 9 to 21, and T = 6 puts labels at 10, 12 and so on to 20.
    FixRange(a, lo == 0 ? lo : lo - margin, hi + margin);
  } else {
    lo = r.userMin, hi = r.userMax;
    FixRange(a, lo, hi);
  }
  a.annotation = chart::kAnnotateValueLabels;
  a.RemoveValueLabels();
  const int T = r.majorTicks;
  // Returning after the old labels are removed leaves the axis bare, and also keeps T - 1 from
  // being 0 in the division below.
  if (T <= 1) return;
  const double step = (hi - lo) / (T - 1);
  const int m = std::max(0, r.minorTicks);
  const double minorStep = step / (m + 1);
  for (int b = 1; b <= T; ++b) {
    const double v = lo + (b - 1) * step;
    a.AddValueLabel(v, FormatLabelNumber(v, r.numberFormat));
    for (int j = 1; j <= m; ++j) a.AddValueLabel(v + j * minorStep, " ");
  }
}

}  // namespace

const char* FormNameOf(PostingChart w) {
  switch (w) {
    case PostingChart::Posting2dZ: return "frmPosting2d";
    case PostingChart::Posting1dZ: return "frmPosting1d";
    case PostingChart::Posting2dZ2: return "frmPosting2d2";
    case PostingChart::Posting1dZ2: return "frmPosting1d2";
  }
  return "";
}

std::optional<PostingChart> PostingChartOfForm(std::string_view formName) {
  const std::string u = Upper(formName);
  for (PostingChart w : {PostingChart::Posting2dZ, PostingChart::Posting1dZ,
                         PostingChart::Posting2dZ2, PostingChart::Posting1dZ2})
    if (u == Upper(FormNameOf(w))) return w;
  return std::nullopt;
}

PostingChart PostingChartFor(AnalysisVariable v, bool data2D) {
  if (v == AnalysisVariable::Z2) return data2D ? PostingChart::Posting2dZ2 : PostingChart::Posting1dZ2;
  return data2D ? PostingChart::Posting2dZ : PostingChart::Posting1dZ;
}

// The members are references into the state, so writes through the returned set change the state's
// records directly. The default label shares the last case so that every path returns a set.
PostingRecordSet RecordSetOf(PostingChart w, AnalysisState& s) {
  switch (w) {
    case PostingChart::Posting2dZ:
      return {s.graphPosting2dZ, s.graphPosting2dZStyle, s.graphPosting2dZLevels, s.postingClassRecordsZ};
    case PostingChart::Posting1dZ:
      return {s.graphPosting1dZ, s.graphPosting1dZStyle, s.graphPosting1dZLevels, s.postingClassRecordsZ};
    case PostingChart::Posting2dZ2:
      return {s.graphPosting2dZ2, s.graphPosting2dZ2Style, s.graphPosting2dZ2Levels,
              s.postingClassRecordsZ2};
    case PostingChart::Posting1dZ2:
    default:
      return {s.graphPosting1dZ2, s.graphPosting1dZ2Style, s.graphPosting1dZ2Levels,
              s.postingClassRecordsZ2};
  }
}

void WidenConstantRange(double& lo, double& hi) {
  if (lo != hi) return;
  // Zero needs its own step, since doubling it would leave the range without width. For -3 the
  // step is 6, which gives -9 to 3.
  const double d = lo != 0 ? 2 * std::fabs(lo) : 1.0;
  lo -= d;
  hi += d;
}

std::optional<chart::Chart2D> BuildPostingChart(PostingChart w, std::string& mode) {
  AnalysisState& s = State();
  const PostingData d = DataOf(w, s);
  const bool twoD = IsTwoDimensional(w);
  // This test stands before SetBusy and the record changes, so a refused build leaves the busy
  // state, the mode and the records as they were.
  if (!d.built || s.data2D != twoD || d.count < 1) return std::nullopt;

  SetBusy(true);
  SetStatusText(twoD ? "Building posting map...." : "Building posting map ....");
  PostingRecordSet r = RecordSetOf(w, s);
  GraphDetails& g = r.details;
  PostingLevels& lv = r.levels;
  // The word is written back to the caller, and before the upper-casing below, so a first draw
  // takes the initialising path whatever mode was passed.
  if (!g.initialized) mode = "INITIALIZE";
  const std::string m = Upper(mode);
  if (m == "INITIALIZE" || !lv.initialized) ApplyDefaults(w, r, d, s);
  if (m == "INITIALIZE" || m == "NEWBREAKS" || lv.numberOfBreaks == 0) {
    const BreaksResult b = ComputeBreaks(lv, d.classes);
    // A break type out of range leaves computed false, and then the series count and legend title
    // stay as they were.
    if (b.computed) {
      g.seriesCount = lv.numberOfBreaks;
      g.legendText = b.legendTitle;
    }
  }
  if (!r.style.initialized) InitChartStyle(g, r.style);
  const int L = std::clamp<int>(lv.numberOfBreaks, 1, 10);

  chart::Chart2D c;
  c.holeValue = missingMarker;
  ApplyFrame(c, g, r.style, !IsBlank(g.titleText) && (L >= 2 || !twoD), L);
  ApplyAxisText(c.xAxis, g.xAxis, r.style);
  ApplyAxisText(c.yAxis, g.yAxis, r.style);
  if (twoD) {
    FixRange(c.xAxis, g.xAxis.axisMin, g.xAxis.axisMax);
    FixRange(c.yAxis, g.yAxis.axisMin, g.yAxis.axisMax);
    const double rx = c.xAxis.max - c.xAxis.min, ry = c.yAxis.max - c.yAxis.min;
    double fx = 0, fy = 0;
    // The longer axis gets factor 1 and the shorter one its share: ranges of 200 by 50 give fx = 1
    // and fy = 0.25. The zero tests avoid dividing by an empty range.
    if (rx > ry) fx = 1, fy = rx != 0 ? ry / rx : 0;
    else fx = ry != 0 ? rx / ry : 0, fy = 1;
    EqualScaleLabels(c.xAxis, g.xAxis, fx, IsCovariate(w));
    EqualScaleLabels(c.yAxis, g.yAxis, fy, true);
  } else {
    LineAxis(c.xAxis, g.xAxis);
    LineAxis(c.yAxis, g.yAxis);
  }

  c.series.resize(L);
  for (int k = 1; k <= L; ++k) {
    chart::Series& se = c.series[k - 1];
    se.line = chart::LineStyle{chart::kLineNone, 1, g.symbolColor[k]};
    se.symbol = chart::SymbolStyle{g.symbolShape[k], g.symbolSize[k], g.symbolColor[k]};
    if (L >= 2) se.name = lv.breakLabels[k - 1];
  }
  if (!twoD && r.style.connectSymbols)
    c.series[0].line = chart::LineStyle{chart::kLineSolid, 1, g.symbolColor[1]};

  PostingClassRecords& lists = r.classRecords;
  // All lists are emptied, also those past L, so a class no longer drawn cannot yield a record
  // from an earlier build.
  for (auto& list : lists) list.clear();
  for (long i = 0; i < d.count; ++i) {
    const int k = ClassOf(lv, d.classValue[i]);
    chart::Series& se = c.series[k - 1];
    se.x.push_back(d.x[i]);
    se.y.push_back(d.y[i]);
    // Each sample goes to its series and its list in the same pass, so the same position in both
    // means the same sample. PickedRecord depends on this: sorting or filtering one without the
    // other would return wrong records. Records are stored from 1, which leaves 0 free to mean
    // none.
    lists[k - 1].push_back(i + 1);
  }

  SetStatusText("");
  SetBusy(false);
  return c;
}

chart::Chart2D PostingPanelCopy(const chart::Chart2D& full, const GraphDetails& g) {
  return CopyChartToPanel(full, "graPosting", g, State().buttonFaceColor);
}

long PickedRecord(PostingChart w, int series, int point) {
  const AnalysisState& s = State();
  const PostingClassRecords& lists = IsCovariate(w) ? s.postingClassRecordsZ2 : s.postingClassRecordsZ;
  if (series < 1 || series > 10 || point < 1) return 0;
  const auto& list = lists[series - 1];
  // Series 2, point 3 reads lists[1][2]; a point past the end of its list gives 0.
  return point <= static_cast<int>(list.size()) ? list[point - 1] : 0;
}

long WorksheetRowOf(PostingChart w, long k) {
  const AnalysisState& s = State();
  if (k < 1) return 0;
  if (!IsCovariate(w))
    return k <= static_cast<long>(s.dataRecordRow.size()) ? s.dataRecordRow[k - 1] : 0;
  // The matrix is addressed with columns from 1, so k is passed unchanged, unlike the vector index
  // above.
  return k <= s.coLocatedRows.Columns() ? s.coLocatedRows.At(2, static_cast<int>(k)) : 0;
}

std::string ChartHoverHint(PostingChart w, long record) {
  if (record < 1) return kChartHint;
  return "Record " + std::to_string(WorksheetRowOf(w, record)) + "; click for details";
}

chart::Series PickHighlight(double x, double y, int classSymbolSize) {
  chart::Series se;
  se.x = {x};
  se.y = {y};
  se.line = chart::LineStyle{chart::kLineNone, 1, chart::kBlack};
  // nearbyint rounds halves to even in the default rounding mode: a class size of 7 gives 17.5 and
  // so 18, a size of 5 gives 12.5 and so 12.
  se.symbol = chart::SymbolStyle{chart::kSymbolCross,
                                 static_cast<int>(std::nearbyint(2.5 * classSymbolSize)),
                                 MakeRgb(255, 0, 0)};
  return se;
}

}  // namespace zq
