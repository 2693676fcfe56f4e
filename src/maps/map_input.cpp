// Map input loading: the header through the grid-file routine, the node values in the map's
// own order (X fastest), the graph records of the map charts, the equal-step contour
// levels, the posting overlay, and the map window's display.
#include "maps/map_input.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/graph_records.h"
#include "core/number_format.h"
#include "core/run_files.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/window_text.h"
#include "core/file_names.h"
#include "maps/map_parameters.h"
#include "maps/map_posting.h"

namespace zq {

namespace {

constexpr const char* kGraphIdMap = "frmMapGraphKL";
constexpr const char* kGraphIdTransect = "frmTransect";

void FileError(const std::string& path) {
  MsgBox("File error while reading map input file " + path + ".", titles::FileAlert, MsgButtons::OK,
         MsgIcon::Warning);
}

// A coordinate axis of points: its distinct values (within a small fraction of the range),
// which must lie at equal steps.
bool RegularAxis(std::vector<double> values, double& origin, double& step, int& count) {
  if (values.empty()) return false;
  std::sort(values.begin(), values.end());
  const double range = values.back() - values.front();
  const double same = 1e-9 * std::max(1.0, std::fabs(range));
  std::vector<double> distinct{values.front()};
  for (double v : values)
    if (v - distinct.back() > same) distinct.push_back(v);
  origin = distinct.front();
  count = static_cast<int>(distinct.size());
  step = count > 1 ? range / (count - 1) : 0;
  for (int k = 1; k < count; ++k)
    if (std::fabs(distinct[k] - (origin + k * step)) > 1e-3 * step) return false;
  return true;
}

// The run's temporary files are emptied, not deleted: they stay the run's own until the exit,
// and a file someone else put at one of their names is never touched (core/run_files.h).
void DeleteRunScratchFiles() {
  const AnalysisState& s = State();
  for (const std::string* p : {&s.tempFilePath, &s.tempFilePath2})
    if (!p->empty()) RewriteOwnedRunFile(*p, "");
}

std::string WithStar(const std::string& text, bool automatic) { return automatic ? text : text + " *"; }

// Whether the input's method leaves error values to map: distance weighting writes none, and
// the error column of a probability file is dropped.
bool MethodKeepsErrorValues(const AnalysisState& s) {
  return s.mapMethod != kRunDistanceWeighting &&
         !(s.mapMethod == kRunSimulation && s.mapSimSettings.probabilityOutput == 1);
}

// What every call with a loaded input changes (the map type follows the input's dimension,
// Z and its error are not both mapped on a 2-D or 3-D map, an input without error values
// maps no error, the levels of a 2-D input return to equal steps).
void ApplyLoadedInputRules(AnalysisState& s) {
  ContourDetails& c = s.mapContourDetails;
  if (s.mapGridInfo.twoD) {
    if (c.projection == kMapTransect) c.projection = kMap3D;
    if (c.showZ) c.showError = false;
  } else {
    c.projection = kMapTransect;
  }
  // A project file may hold an error grid of missing values for such an input (one saved
  // while distance-weighting grids were counted as having error values).
  if (!MethodKeepsErrorValues(s)) {
    s.mapGridError.clear();
    s.mapGridInfo.fileValidN = 0;
  }
  if (!(s.mapGridInfo.fileValidN > 0)) {
    if (c.showError) c.showZ = true;
    c.showError = false;
  }
  if (s.mapGridInfo.twoD) SetEqualContourLevelsWhereAutomatic(c);
}

// The values of the header's grid in the map's order.
bool ReadValues(AnalysisState& s, GridFileHandle& file) {
  InterpolationSettings& h = s.mapGridInfo;
  GridNodes nodes;
  std::string errorText;
  if (!ReadGridNodes(file, h, nodes, errorText)) return false;  // reported in the grid file's words
  s.mapGridZ.clear();
  s.mapGridError.clear();
  if (!nodes.x.empty()) {
    // Records with their own coordinates: a DOS-era grid or a specified-points file.
    if (!PlaceNodesOnGrid(nodes, h, s.mapGridZ, s.mapGridError)) {
      FileError(s.mapInputFile);
      return false;
    }
  } else {
    s.mapGridZ = std::move(nodes.z);
    s.mapGridError = std::move(nodes.error);
  }
  const std::size_t n = static_cast<std::size_t>(std::max(0, h.nx)) * (h.twoD ? std::max(0, h.ny) : 1);
  if (s.mapGridZ.size() != n || (!s.mapGridError.empty() && s.mapGridError.size() != n)) {
    FileError(s.mapInputFile);
    return false;
  }
  const bool ownsErrorColumn = file.fileType == kGridNative || file.fileType == kGridGSLib ||
                               file.fileType == kGridLegacyDos;
  if (!ownsErrorColumn || !MethodKeepsErrorValues(s)) s.mapGridError.clear();
  // The map offers an error map only for the error values it holds.
  if (s.mapGridError.empty()) h.fileValidN = 0;
  return true;
}

}  // namespace

const std::vector<std::string>& MapFileTypeEntries() {
  static const std::vector<std::string> entries = {"Autodetect", "Zequira Grid (.krg)", "Surfer Grid (.grd)",
                                                   "ArcInfo AsciiGrid (.asc)", "GSLib Grid (.out)"};
  return entries;
}

int MapFileTypeEntry(int fileType) {
  switch (fileType) {
    case kGridNative: return 1;
    case kGridSurfer: return 2;
    case kGridArcInfo: return 3;
    case kGridGSLib: return 4;
    default: return 0;
  }
}

int MapFileTypeOfEntry(int entry) {
  switch (entry) {
    case 1: return kGridNative;
    case 2: return kGridSurfer;
    case 3: return kGridArcInfo;
    case 4: return kGridGSLib;
    default: return kGridDetect;
  }
}

int MapFileTypeOfName(const std::string& path) {
  const std::string name = LowerCase(std::filesystem::path(path).filename().string());
  auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  if (has(".krg") || has(".blk") || has(".pun") || has(".idw")) return kGridNative;
  if (has(".grd")) return kGridSurfer;
  if (has(".asc")) return kGridArcInfo;
  if (has(".out")) return kGridGSLib;
  return kGridDetect;
}

bool PlaceNodesOnGrid(const GridNodes& nodes, InterpolationSettings& h, std::vector<double>& z,
                      std::vector<double>& error) {
  double x0 = 0, dx = 0, y0 = 0, dy = 0;
  int nx = 0, ny = 1;
  if (!RegularAxis(nodes.x, x0, dx, nx)) return false;
  if (h.twoD && !RegularAxis(nodes.y, y0, dy, ny)) return false;
  const std::size_t total = static_cast<std::size_t>(nx) * ny;
  if (total < nodes.z.size()) return false;  // two records on one node
  // Points along a diagonal make a grid of the square of their number: the grid may hold
  // no more nodes than its records can stand for (32 each, and 4 million besides).
  if (total > 32 * nodes.z.size() + (std::size_t{1} << 22)) return false;
  z.assign(total, h.missingValue);
  const bool withError = nodes.error.size() == nodes.z.size();
  error.assign(withError ? total : 0, h.missingValue);
  std::vector<bool> taken(total, false);
  for (std::size_t k = 0; k < nodes.z.size(); ++k) {
    const int i = nx > 1 ? static_cast<int>(std::lround((nodes.x[k] - x0) / dx)) : 0;
    const int j = h.twoD && ny > 1 ? static_cast<int>(std::lround((nodes.y[k] - y0) / dy)) : 0;
    const std::size_t at = MapNodeIndex(nx, i + 1, j + 1);
    if (taken[at]) return false;
    taken[at] = true;
    z[at] = nodes.z[k];
    if (withError) error[at] = nodes.error[k];
  }
  h.nx = nx;
  h.ny = ny;
  h.xInterval = dx;
  h.yInterval = h.twoD ? dy : dx;
  h.gridXMin = x0;
  h.gridXMax = x0 + (nx - 1) * dx;
  if (h.twoD) {
    h.gridYMin = y0;
    h.gridYMax = y0 + (ny - 1) * dy;
  }
  return true;
}

void SetMap2DGraphRecords() {
  AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  GraphDetails& g = s.graphMap;
  const Rgb background = s.preferences.graphBackgroundColor;
  g.chartKind = kChart3D;
  g.graphId = kGraphIdMap;
  g.plotExteriorColor = g.plotInteriorColor = g.legendInteriorColor = background;
  g.titleText = h.setTitle;
  g.titleFontName = "Arial";
  g.titleFontSize = 9;
  g.titleFontStyle = "Normal";
  g.footnoteText.clear();
  g.footnoteFontName = "Arial";
  g.footnoteFontSize = 9;
  g.footnoteFontStyle = "Normal";
  g.symbolShape[1] = 120;  // the character "x"
  g.symbolSize[1] = 64;
  g.symbolColor[1] = 0;
  auto axis = [](GraphAxis& a, const std::string& title, double lo, double hi, const std::string& format) {
    a.titleText = title;
    a.titleFontName = a.valueFontName = "Arial";
    a.titleFontSize = a.valueFontSize = 9;
    a.titleFontStyle = a.valueFontStyle = "Normal";
    a.majorTicks = 4;
    a.minorTicks = 2;
    a.autoScale = true;
    a.autoMin = a.userMin = a.axisMin = lo;
    a.autoMax = a.userMax = a.axisMax = hi;
    a.numberFormat = format;
  };
  axis(g.xAxis, h.xName, h.gridXMin, h.gridXMax, h.xFormat);
  axis(g.yAxis, h.yName, h.gridYMin, h.gridYMax, h.yFormat);
  // Tick counts in proportion to the extents, so that the longer side gets the ticks.
  // Counted as decimal arithmetic counts them (0.3 / 0.5 of 5 ticks is 3).
  const double rx = DecimalDifference(g.xAxis.axisMax, g.xAxis.axisMin);
  const double ry = DecimalDifference(g.yAxis.axisMax, g.yAxis.axisMin);
  if (rx < ry) g.xAxis.majorTicks = static_cast<int32_t>(std::floor(DecimalQuotient(5 * rx, ry))) + 1;
  else if (ry < rx) g.yAxis.majorTicks = static_cast<int32_t>(std::floor(DecimalQuotient(5 * ry, rx))) + 1;
  axis(g.zAxis, h.zName, h.zEstimateMin, h.zEstimateMax, h.zFormat);
  g.zAxis.majorTicks = g.xAxis.majorTicks;
  g.zAxis.minorTicks = g.xAxis.minorTicks;
  g.errorAxisTitle = h.errorName;
  g.errorAutoScale = true;  // like the other axes, the error's range starts as the file's
  g.errorAutoMin = g.errorUserMin = g.errorAxisMin = h.errorMin;
  g.errorAutoMax = g.errorUserMax = g.errorAxisMax = h.errorMax;
  g.errorNumberFormat = h.errorFormat;
  g.legendText = TrimOrBlank(g.zAxis.titleText);
  g.legendFontName = "Arial";
  g.legendFontSize = 8;
  g.legendFontStyle = "Normal";
  ContourDetails& c = s.mapContourDetails;
  c.dataZMin = h.zEstimateMin;
  c.dataZMax = h.zEstimateMax;
  c.dataErrorMin = h.errorMin;
  c.dataErrorMax = h.errorMax;
}

void SetMap1DGraphRecords() {
  AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  GraphDetails& g = s.graphMap;
  g.chartKind = kChartXY;
  InitGraphDetails(g, s.graphMapStyle, kGraphIdTransect);
  g.titleText = h.setTitle;
  auto range = [](GraphAxis& a, const std::string& title, double lo, double hi, const std::string& format) {
    a.titleText = title;
    a.autoMin = a.userMin = a.axisMin = lo;
    a.autoMax = a.userMax = a.axisMax = hi;
    a.numberFormat = format;
  };
  range(g.xAxis, h.xName, h.gridXMin, h.gridXMax, h.xFormat);
  range(g.zAxis, h.zName, h.zEstimateMin, h.zEstimateMax, h.zFormat);
  g.errorAxisTitle = h.errorName;
  g.errorAutoScale = true;  // the error's range starts as the file's, as on a 2-D input
  g.errorAutoMin = g.errorUserMin = g.errorAxisMin = h.errorMin;
  g.errorAutoMax = g.errorUserMax = g.errorAxisMax = h.errorMax;
  g.errorNumberFormat = h.errorFormat;
}

MapWindowDisplay MapDisplayOfState() {
  const AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  const GraphDetails& g = s.graphMap;
  MapWindowDisplay d;
  d.fileTypeEntry = MapFileTypeEntry(s.mapFileType);
  d.viewEnabled = !CSNull(s.mapInputFile);
  d.sdCaption = h.errorAsSD ? "Z Estim SD" : "Z Estim Variance";
  d.varianceLabel = h.errorAsSD ? "Z estim sd:" : "Z estim var:";
  if (!s.mapLoaded()) return d;
  d.inputFile = AbbreviatePath(s.mapInputFile, 48);
  d.xMin = FormatLabelNumber(h.gridXMin, g.xAxis.numberFormat);
  d.xMax = WithStar(FormatLabelNumber(h.gridXMax, g.xAxis.numberFormat), g.xAxis.autoScale);
  if (h.twoD) {
    d.yMin = FormatLabelNumber(h.gridYMin, g.yAxis.numberFormat);
    d.yMax = WithStar(FormatLabelNumber(h.gridYMax, g.yAxis.numberFormat), g.yAxis.autoScale);
    d.dash[1] = "-";
  }
  d.zMin = FormatLabelNumber(h.zEstimateMin, g.zAxis.numberFormat);
  d.zMax = WithStar(FormatLabelNumber(h.zEstimateMax, g.zAxis.numberFormat), g.zAxis.autoScale);
  d.dash[0] = d.dash[2] = "-";
  d.sdEnabled = h.fileValidN > 0;
  if (d.sdEnabled) {
    d.errorMin = FormatLabelNumber(h.errorMin, g.errorNumberFormat);
    // Both value ranges carry the Z axis's mark: one flag tells the user whether the map's
    // value axis keeps the file's range.
    d.errorMax = WithStar(FormatLabelNumber(h.errorMax, g.errorNumberFormat), g.zAxis.autoScale);
    d.dash[3] = "-";
  }
  d.nz = FormatGeneral(h.validN) + " (" + FormatGeneral(h.missingN) + ")";
  return d;
}

void LoadMapInputFile(bool readFile) {
  AnalysisState& s = State();
  MapWindowHooks& hooks = MapHooks();
  SetBusy(true);
  // The format list and View follow the input before it is read: after a read that fails they
  // show the format tried, and View opens the file that would not load.
  CallHook(hooks.refreshMapFileControls, MapFileTypeEntry(s.mapFileType), !CSNull(s.mapInputFile));
  bool refresh = true;
  bool progressShown = false;
  if (readFile && !CSNull(s.mapInputFile)) {
    refresh = false;
    bool ok = false;
    try {
      GridFileHandle file;
      file.fileType = s.mapFileType;
      file.method = s.mapMethod;
      std::string errorText;
      if (!GridFileIO("READ", file, s.mapInputFile, s.mapGridInfo, s.mapSimSettings, errorText)) {
        s.cancelFlag = true;
      } else {
        // A DOS-era grid is read in place, as the native grid it was converted to would be.
        s.mapFileType = file.fileType == kGridLegacyDos ? kGridNative : file.fileType;
        if (file.method >= 0) s.mapMethod = file.method;
        // The format list shows the format the header was read in (a detected one now), also
        // when the read fails further on.
        CallHook(hooks.refreshMapFileControls, MapFileTypeEntry(s.mapFileType), !CSNull(s.mapInputFile));
        s.mapLoaded() = false;
        InterpolationSettings& h = s.mapGridInfo;
        Services::Progress().Begin("", "Processing map input file....");
        progressShown = true;
        const bool points = file.fileType == kGridLegacyDos || h.runMode == kModeSpecifiedPoints;
        // Point records give their grid only once read; a grid's size is in its header.
        bool valuesRead = false;
        if (points) {
          valuesRead = ReadValues(s, file);
          if (!valuesRead) s.cancelFlag = true;
        }
        if (points && !valuesRead) {
          // reported
        } else if (h.nx < 2 || (h.twoD && h.ny < 2)) {
          MsgBox("Warning: Insufficient number of points to map in file " + s.mapInputFile + ".", titles::FileAlert,
                 MsgButtons::OK, MsgIcon::Warning);
        } else {
          for (std::string* t : {&h.setTitle, &h.xTitle, &h.yTitle, &h.zTitle, &h.errorTitle})
            if (t->empty()) *t = " ";
          h.requestedXMin = h.gridXMin;
          h.requestedXMax = h.gridXMax;
          h.requestedYMin = h.gridYMin;
          h.requestedYMax = h.gridYMax;
          h.zEstMin = h.zEstimateMin;
          h.zEstMax = h.zEstimateMax;
          h.errorEstMin = h.errorMin;
          h.errorEstMax = h.errorMax;
          h.xName = h.xTitle;
          h.yName = h.yTitle;
          h.zName = h.zTitle;
          h.errorName = h.errorTitle;
          if (h.twoD) SetMap2DGraphRecords();
          else SetMap1DGraphRecords();
          InitChartStyle(s.graphMap, s.graphMapStyle);
          s.graphMapStyle.legendPresent = h.twoD;
          if (!h.twoD) s.graphMapStyle.modelLinePresent = true;
          s.graphMapStyle.legendShown = s.mapContourDetails.showLegend;

          if (Services::Progress().CancelRequested() || s.cancelFlag) {
            s.cancelFlag = true;
          } else if (!points && !ReadValues(s, file)) {
            s.cancelFlag = true;
          } else if (Services::Progress().CancelRequested()) {
            s.cancelFlag = true;
          } else {
            s.mapLoaded() = true;
            s.graphMap.initialized = false;  // the drawings rebuild what they built before
            if (h.twoD && s.graphMap.zAxis.autoScale) SetEqualContourLevels(s.mapContourDetails);
            LoadPostingFile(false);
            ok = true;
            refresh = true;
          }
        }
      }
    } catch (const std::exception&) {
      FileError(s.mapInputFile);
      s.cancelFlag = true;
      ok = false;
    }
    if (!ok) s.mapLoaded() = false;
  }
  if (refresh) {
    if (s.mapLoaded()) ApplyLoadedInputRules(s);
    if (s.mapType() == 0) s.mapType() = s.data2D ? kMap3D : kMapTransect;
    CallHook(hooks.refreshMapWindow, MapDisplayOfState());
  }
  DeleteRunScratchFiles();
  SetBusy(false);
  SetStatusText("");
  if (progressShown) Services::Progress().End();
}

}  // namespace zq
