// The semivariance surface calculation of the surface windows.
#include "anisotropy/surface_calc.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "semivariance/surface_accumulation.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {

namespace {

// The size test comes first because this form of std::equal reads as many characters from b as a
// has. The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
         });
}

// The axis texts and fonts of a new surface (the colours stay as they are).
void SetAxisDefaults(GraphAxis& a, const char* title) {
  a.titleText = title;
  a.titleFontName = "Arial";
  a.titleFontSize = 9;
  a.titleFontStyle = "Normal";
  a.valueFontName = "Arial";
  a.valueFontSize = 9;
  a.valueFontStyle = "Normal";
  a.majorTicks = 4;
  a.minorTicks = 2;
}

// Runs only for a new surface. It leaves axis ranges and number formats alone, so the caller can
// set those beforehand.
void SetSurfaceDefaults(GraphDetails& g, const std::string& windowName) {
  const AnalysisState& st = State();
  g.chartKind = kChart3D;
  g.graphId = windowName;
  g.reservedCode = 0;
  g.plotExteriorColor = g.plotInteriorColor = g.legendInteriorColor = st.preferences.graphBackgroundColor;
  g.titleText = "";
  g.titleFontName = "Arial";
  g.titleFontSize = 9;
  g.titleFontStyle = "Normal";
  g.footnoteText = "";
  g.footnoteFontName = "Arial";
  g.footnoteFontSize = 9;
  g.footnoteFontStyle = "Normal";
  SetAxisDefaults(g.xAxis, "Separation Distance E - W");
  SetAxisDefaults(g.yAxis, "Separation Distance N - S");
  SetAxisDefaults(g.zAxis, "Semivariance");
  // Copies the Z title, so it has to follow the SetAxisDefaults call that writes it.
  g.legendText = g.zAxis.titleText;
  g.legendFontName = "Arial";
  g.legendFontSize = 7;
  g.legendFontStyle = "Normal";
}

// Automatic, user and current limits all get the same values, so a range the user had typed is
// replaced at every calculation.
void SetRange(GraphAxis& a, double lo, double hi) {
  a.autoScale = true;
  a.autoMin = a.userMin = a.axisMin = lo;
  a.autoMax = a.userMax = a.axisMax = hi;
}

}  // namespace

// Works in two passes: every row first adds its pairs to the per-cell counts and sums, then each
// cell is reduced to a value or a hole. The result is written to out only after the row loop, so a
// stopped run leaves it untouched.
bool ComputeSurfaceCells(const SurfaceInput& in, SurfaceCells& out, const std::function<bool(long)>& poll) {
  const int n = std::max(0, in.n);
  // With n = 10 the grid is 21 by 21, or 441 cells. A negative n counts as 0 and gives a single
  // cell.
  const std::size_t cells = static_cast<std::size_t>(2 * n + 1) * static_cast<std::size_t>(2 * n + 1);
  std::vector<int32_t> count(cells, 0);
  std::vector<double> sum(cells, 0.0);
  PairData data;
  data.x = in.x;
  data.y = in.y;
  data.z = in.head;
  // Without cross both value pointers are the head array, and the tail pointer of the input is not
  // read.
  data.z2 = in.cross ? in.tail : in.head;
  data.n = in.recordCount;
  data.cross = in.cross;
  // An empty poll tests false here, so it is never called, however many records there are.
  const bool loud = in.recordCount > kSurfaceQuietRows && poll;
  for (long i = 0; i < in.recordCount; ++i) {
    // A cross row without a primary value brings no pair and is not counted as progress.
    if (in.cross && in.head[i] == missingMarker) continue;
    SEMANISOMAPBYROW(i, data, n, in.cellSize, count.data(), sum.data());
    if (loud && poll(i + 1)) return false;
  }
  // Starting both limits at 0 is what keeps 0 inside the range: values from 2 to 5 give 0 to 5,
  // and a surface of holes alone gives 0 to 0.
  out.zMin = out.zMax = 0;
  for (std::size_t k = 0; k < cells; ++k) {
    if (count[k] >= kSurfaceMinPairs) {
      // Half the mean over the cell's pairs: a sum of 24 from 4 pairs becomes 24 / 4 * 0.5 = 3.
      sum[k] = sum[k] / count[k] * 0.5;
      out.zMin = std::min(out.zMin, sum[k]);
      out.zMax = std::max(out.zMax, sum[k]);
    } else {
      sum[k] = missingMarker;
    }
  }
  out.values = std::move(sum);
  out.counts = std::move(count);
  return true;
}

bool CalculateAnisotropyMap(std::string_view mode, const std::string& windowName, SurfaceRecords r,
                            const SurfaceInput& in, chart::ElevationGrid& grid) {
  AnalysisState& st = State();
  // Cleared before anything can fail, so each early return leaves the contour record marked as not
  // ready.
  r.contours.initialised = false;
  SetBusy(true);
  // The poll below also reads this flag, so one left over from an earlier cancel would stop a long
  // run at its first polled row.
  st.cancelFlag = false;
  ProgressService& progress = Services::Progress();
  const bool loud = in.recordCount > kSurfaceQuietRows;
  if (loud) {
    // Converted to double before multiplying, since the product of two large counts can overflow a
    // long. 2000 records give 2,000,000 pairs.
    const double pairs = static_cast<double>(in.recordCount) * static_cast<double>(in.recordCount) / 2;
    progress.Begin("", "Creating semivariance map (" + FormatNumber(pairs, "0,0") + " data pairs)....");
  }
  // Every return after this point goes through here, so that the busy state, the status text and
  // the progress display are always undone. End is called only when Begin was.
  auto finish = [&](bool ok) {
    if (loud) progress.End();
    SetStatusText("");
    SetBusy(false);
    if (!ok) st.cancelFlag = true;
    return ok;
  };
  // A grid the calculation cannot form (no cell size) is refused like a grid the chart
  // refuses: nothing is drawn.
  if (in.n < 0 || !(in.cellSize > 0)) return finish(false);
  SurfaceCells cells;
  const bool done = ComputeSurfaceCells(in, cells, [&](long row) {
    progress.SetValue(static_cast<double>(row) / static_cast<double>(in.recordCount));
    return progress.CancelRequested() || st.cancelFlag;
  });
  if (!done) return finish(false);

  // Placed after the stop test, so a cancelled run keeps the previous azimuth line.
  st.azimuthLine.startX = st.azimuthLine.startY = st.azimuthLine.endX = st.azimuthLine.endY = -999;
  // The distance from the origin to the outermost grid nodes. With n = 10 and a cell size of 5 it
  // is 50, and the 21 nodes run from -50 to 50.
  const double m = in.n * in.cellSize;
  GraphDetails& g = r.graph;
  SetRange(g.xAxis, -m, m);
  g.xAxis.numberFormat = st.preferences.fmtX;
  SetRange(g.yAxis, -m, m);
  g.yAxis.numberFormat = g.xAxis.numberFormat;
  SetRange(g.zAxis, cells.zMin, cells.zMax);
  g.zAxis.numberFormat = SurfaceValueFormat(r.variable, cells);
  r.contours.dataZMin = cells.zMin;
  r.contours.dataZMax = cells.zMax;
  // The call receives only the contour record, so the new data range must already be stored in it.
  SetEqualContourLevels(r.contours);
  // Any other mode keeps the titles, fonts, tick counts and style of the existing records and
  // renews just the ranges, formats and levels.
  if (IEquals(mode, "INITIALIZE")) {
    SetSurfaceDefaults(g, windowName);
    r.contours.heightWidthRatio = 0.5;
    InitChartStyle(g, r.style);
    g.initialized = true;
  }

  const int side = 2 * std::max(0, in.n) + 1;
  // Has to be the same marker that ComputeSurfaceCells writes into cells with too few pairs, or
  // the holes would be taken as heights.
  grid.holeValue = missingMarker;
  grid.rowCount = grid.columnCount = side;
  grid.rowDelta = grid.columnDelta = in.cellSize;
  grid.rowOrigin = grid.columnOrigin = -m;
  // When the grid refuses the values, the ranges and levels above have already changed, but the
  // contour record stays uninitialised.
  if (!grid.CopyZArrayIn(cells.values)) return finish(false);
  r.contours.initialised = true;
  r.contours.showZ = true;
  r.contours.showError = false;
  r.contours.showPosting = false;
  r.contours.postingOnly = false;
  return finish(true);
}

std::string SurfaceValueFormat(AnalysisVariable v, const SurfaceCells& cells) {
  // The surface's values are in the units of the variable's variogram, not of Z's: the Z2
  // and cross surfaces of a covariate measured on another scale read in their own decimals.
  const std::string& drawn = ChartDetails(v, 1, 0).yAxis.numberFormat;
  if (!drawn.empty()) return drawn;
  // The larger magnitude decides, because cross semivariances can be negative: a range of -8 to 3
  // is formatted for 8.
  return AutoNumberFormat(std::max(std::fabs(cells.zMin), std::fabs(cells.zMax)));
}

std::string SurfaceWindowName(AnalysisVariable v) {
  switch (v) {
    case AnalysisVariable::Z2: return "frmAnisoMap2";
    case AnalysisVariable::X: return "frmAnisoMapX";
    default: return "frmAnisoMap";
  }
}

// The result holds references into the shared state, so passing it by value still changes the
// stored records. Any variable other than Z2 and X gets the Z records.
SurfaceRecords SurfaceRecordsOf(AnalysisVariable v) {
  AnalysisState& st = State();
  switch (v) {
    case AnalysisVariable::Z2: return {st.graphAnisoMapZ2, st.graphAnisoMapZ2Contours, st.graphAnisoMapZ2Style, v};
    case AnalysisVariable::X: return {st.graphAnisoMapX, st.graphAnisoMapXContours, st.graphAnisoMapXStyle, v};
    default: return {st.graphAnisoMapZ, st.graphAnisoMapZContours, st.graphAnisoMapZStyle, AnalysisVariable::Z};
  }
}

// The returned pointers own nothing. For Z they point into the state's arrays. For Z2 and X the
// values lie in store and the coordinates in the state, so neither may be resized or destroyed
// while the input is in use.
SurfaceInput SurfaceInputOf(AnalysisVariable v, std::vector<double>& store) {
  const AnalysisState& st = State();
  const LagSettings& lag = v == AnalysisVariable::Z2 ? st.semLagSettingsZ2
                           : v == AnalysisVariable::X ? st.semLagSettingsX
                                                      : st.semLagSettingsZ;
  SurfaceInput in;
  in.n = lag.nActiveClasses;
  in.cellSize = lag.lagInterval;
  in.offset = st.semLagOffset;
  if (v == AnalysisVariable::Z) {
    // Limited to the shortest array, so a count of 120 with only 100 coordinates reads 100
    // records.
    in.recordCount = std::min<long>(static_cast<long>(st.statsZTransformed.count),
                                    static_cast<long>(std::min({st.dataX.size(), st.dataY.size(), st.dataZTransformed.size()})));
    in.x = st.dataX.data();
    in.y = st.dataY.data();
    in.head = in.tail = st.dataZTransformed.data();
    return in;
  }
  const CoLocatedMatrix& c = st.coLocatedTransformed;
  const long m = std::min<long>(c.Columns(), static_cast<long>(std::min(st.dataXZ2.size(), st.dataYZ2.size())));
  // Must precede taking the pointers below, as assign may reallocate the buffer.
  store.assign(c.values.begin(), c.values.end());
  in.recordCount = std::max(0L, m);
  in.x = st.dataXZ2.data();
  in.y = st.dataYZ2.data();
  // Row 1 of the matrix holds Z of the co-located records, row 2 Z2.
  const double* z = store.data();
  // The second row starts a full row length in, at index 50 for 50 columns, even when m is smaller
  // because there are fewer coordinates.
  const double* z2 = store.data() + c.Columns();
  in.cross = v == AnalysisVariable::X;
  in.head = in.cross ? z : z2;
  in.tail = z2;
  return in;
}

}  // namespace zq
