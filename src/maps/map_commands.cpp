// The map window's commands on the map state, and the map's hooks for the other subsystems.
#include "maps/map_commands.h"

#include <cmath>
#include <filesystem>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/graph_records.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "interpolation/run_driver.h"
#include "maps/map_draw.h"
#include "maps/map_hooks.h"
#include "maps/map_input.h"
#include "maps/map_parameters.h"
#include "maps/map_posting.h"
#include "semivariance/semivariance_calc.h"

namespace zq {

namespace {

// Hands out the shared record itself, not a copy, so whatever is written through it takes effect
// in the state at once.
ContourDetails& Contours() { return State().mapContourDetails; }

// The map input as loaded: the map state with its header, simulation and graph records.
struct LoadedMap {
  // Whole copies, not references, so that loading another file cannot alter what is kept. The
  // header, simulation and graph records stand beside the MapState part and are listed one by one.
  MapState map;
  InterpolationSettings info;
  SimulationSettings sim;
  GraphDetails graph;
  ChartStyle style;
};

LoadedMap KeepLoadedMap(const AnalysisState& s) {
  // The cast picks out the MapState base of the analysis state; the rest of that state is not
  // kept.
  return {static_cast<const MapState&>(s), s.mapGridInfo, s.mapSimSettings, s.graphMap, s.graphMapStyle};
}

// The mirror of KeepLoadedMap: a record added to the one must be added to the other, or a file
// that fails to load would leave a mixture of two maps.
void PutBackLoadedMap(AnalysisState& s, const LoadedMap& kept) {
  static_cast<MapState&>(s) = kept.map;
  s.mapGridInfo = kept.info;
  s.mapSimSettings = kept.sim;
  s.graphMap = kept.graph;
  s.graphMapStyle = kept.style;
}

void Warn(const char* text) { MsgBox(text, titles::Alert, MsgButtons::OK, MsgIcon::Warning); }

bool AnyVariate(const ContourDetails& c) { return c.showZ || c.showError || c.showPosting; }

// Z and its error on one 2-D or 3-D map: the other box goes unticked.
bool BothOnOneMap() {
  // One-dimensional data and transects are left out, so Z and its error may both stay ticked
  // there.
  const AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  return s.mapGridInfo.twoD && c.showZ && c.showError && c.projection != kMapTransect;
}

// DrawZ and DrawError call each other to untick the other box. The inner call passes false for
// checked, which cannot set a second variate, so the exchange ends after one step.
void DrawZ(bool checked, bool refresh);
bool DrawError(bool checked, bool refresh);

void DrawZ(bool checked, bool refresh) {
  AnalysisState& s = State();
  Contours().showZ = checked;
  // The title loses its mark only when Z is ticked. When DrawError unticks Z, the " (SD)" it has
  // just added must stay.
  if (checked) {
    std::string& title = s.graphMap.titleText;
    const std::size_t at = LowerCase(title).find(" (sd)");
    // Cuts from the first mark to the end: "Zinc (SD)" becomes "Zinc", and words typed after the
    // mark go with it. The search ignores case.
    if (at != std::string::npos) title.resize(at);
  }
  // The inner call does not refresh, so one click redraws the windows once, after both switches
  // are settled.
  if (BothOnOneMap()) DrawError(false, false);
  s.parametersChanged = true;
  if (refresh) RefreshForVariates();
}

bool DrawError(bool checked, bool refresh) {
  AnalysisState& s = State();
  s.parametersChanged = true;
  bool accepted = true;
  // Only these two file types accept an error variate. For the others showError stays as it is,
  // and the result is false when the box was being ticked, so the caller can learn of the refusal.
  if (s.mapFileType == kGridNative || s.mapFileType == kGridGSLib) {
    Contours().showError = checked;
    if (checked) s.graphMap.titleText += " (SD)";
    if (BothOnOneMap()) DrawZ(false, false);
  } else {
    accepted = !checked;
  }
  if (refresh) RefreshForVariates();
  return accepted;
}

std::optional<double> BoxNumber(const std::string& text) { return TextToNumber(text); }

std::string Plain(long v) { return std::to_string(v); }

}  // namespace

// ---- refresh rules -------------------------------------------------------------------------

bool MapImageShown() {
  // A hook that is not installed and one that returns no view both count as no image shown.
  MapImageView* view = MapHooks().mapImage ? MapHooks().mapImage() : nullptr;
  return view && view->IsShown();
}

bool TransectShown() { return MapHooks().transectShown && MapHooks().transectShown(); }

void CloseMapImage() {
  MapImageView* view = MapHooks().mapImage ? MapHooks().mapImage() : nullptr;
  // Goes through the view's own exit command and does nothing when the window is not open.
  if (view && view->IsShown()) view->PressExit();
}

void CloseTransect() {
  if (TransectShown()) CallHook(MapHooks().closeTransect);
}

void RefreshMapImage() {
  // A changed setting redraws an open image but does not open one; opening is left to DrawClicked.
  if (MapImageShown()) MapDrawKL();
}

void RefreshMapAndTransect() {
  RefreshMapImage();
  if (TransectShown()) CallHook(MapHooks().drawTransect, std::string("INITIALIZE"));
}

// Used after a variate switch. With nothing left to draw, an open window is closed rather than
// redrawn; the image and the transect are each judged on their own.
void RefreshForVariates() {
  const bool any = AnyVariate(Contours());
  if (MapImageShown()) {
    if (any) MapDrawKL();
    else CloseMapImage();
  }
  if (TransectShown()) {
    if (any) CallHook(MapHooks().drawTransect, std::string("INITIALIZE"));
    else CloseTransect();
  }
}

// ---- variates ------------------------------------------------------------------------------

void DrawZClicked(bool checked) { DrawZ(checked, true); }

bool DrawErrorClicked(bool checked) { return DrawError(checked, true); }

bool DrawPostingClicked(bool checked) {
  AnalysisState& s = State();
  ContourDetails& c = Contours();
  c.showPosting = checked;
  bool accepted = true;
  // The posting file is loaded when the samples are first wanted. Until the contour details are
  // initialised only the switch is recorded.
  if (checked && c.initialised && s.mapPostingCount == 0) {
    LoadPostingFile(true);
    if (s.mapPostingCount == 0) {
      // Still no samples after the load: the switch goes back off, and the false result tells the
      // caller that the tick did not hold.
      c.showPosting = false;
      accepted = false;
    }
  }
  s.parametersChanged = true;
  RefreshForVariates();
  return accepted;
}

// ---- appearance ----------------------------------------------------------------------------

bool& AppearanceFlag(ContourDetails& c, MapAppearance which) {
  // Returns a reference so that AppearanceClicked can assign through it. A new MapAppearance value
  // needs its own case here, or it would fall through to the legend flag at the end.
  switch (which) {
    case MapAppearance::ShowLegend: return c.showLegend;
    case MapAppearance::SurfaceContour: return c.surfaceContour;
    case MapAppearance::SurfaceColorBands: return c.surfaceColorBands;
    case MapAppearance::SurfaceSmoothing: return c.surfaceSmoothing;
    case MapAppearance::SurfaceSolidPedestal: return c.surfaceSolidPedestal;
    case MapAppearance::SurfaceWireframe: return c.surfaceWireframe;
    case MapAppearance::CeilingContourLines: return c.ceilingContourLines;
    case MapAppearance::CeilingColorBands: return c.ceilingColorBands;
    case MapAppearance::FloorContourLines: return c.floorContourLines;
    case MapAppearance::FloorColorBands: return c.floorColorBands;
    case MapAppearance::GridLinesX: return c.gridLinesX;
    case MapAppearance::GridLinesY: return c.gridLinesY;
    case MapAppearance::GridLinesZ: return c.gridLinesZ;
  }
  return c.showLegend;
}

void AppearanceClicked(MapAppearance which, bool checked) {
  AppearanceFlag(Contours(), which) = checked;
  State().parametersChanged = true;
  // The legend and the grid lines concern the transect window as well; the other switches touch
  // only the map image.
  const bool withTransect = which == MapAppearance::ShowLegend || which == MapAppearance::GridLinesX ||
                            which == MapAppearance::GridLinesY || which == MapAppearance::GridLinesZ;
  if (withTransect) RefreshMapAndTransect();
  else RefreshMapImage();
}

// ---- commands ------------------------------------------------------------------------------

void DrawClicked() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // With no map loaded, a known file name is loaded and an empty one gives a warning. Either way
  // the function returns here and does not go on to the drawing steps below.
  if (!s.mapLoaded()) {
    if (CSNull(s.mapInputFile)) Warn(map_messages::kNoInputToDraw);
    else LoadMapInputFile(true);
    return;
  }
  if (!AnyVariate(Contours())) {
    Warn(map_messages::kNoVariate);
    return;
  }
  s.parametersChanged = true;
  // Done once per chart style, so later drawings keep what the user has set since. A legend is
  // present only for two-dimensional data.
  if (!s.graphMapStyle.initialized) {
    InitChartStyle(s.graphMap, s.graphMapStyle);
    s.graphMapStyle.legendPresent = s.mapGridInfo.twoD;
    s.graphMapStyle.legendShown = Contours().showLegend;
  }
  // Two-dimensional data goes to the map image, whatever map type is chosen; one-dimensional data
  // can only be drawn as a transect.
  if (s.mapGridInfo.twoD) MapDrawKL();
  else CallHook(MapHooks().drawTransect, std::string("INITIALIZE"));
}

const char* MapInputFilter() {
  // Each entry is a description followed by its patterns, separated by "|". MapInputFilterIndex
  // gives the position of an entry counted from 1, so the order here and the numbers there must
  // change together.
  return "Zequira grid files (*.krg,*.blk,*.pun) |*.krg;*.blk;*.pun;*.idw;|"
         "Surfer grid files (*.grd) |*.grd;|"
         "ArcInfo files (*.asc) |*.asc;|"
         "GSLib files (*.out) |*.out;|"
         "All valid files |*.krg;*.blk;*.pun;*.asc;*.grd;*.out;*.idw;|"
         "All files|*.*";
}

int MapInputFilterIndex(int fileType) {
  switch (fileType) {
    case kGridNative: return 1;
    case kGridSurfer: return 2;
    case kGridArcInfo: return 3;
    case kGridGSLib: return 4;
    // An unknown type opens the dialog on the entry for all valid files.
    default: return 5;
  }
}

bool SelectFileClicked() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // A name left from a file that is not loaded is dropped before the dialog opens, even if the
  // user then cancels.
  if (!s.mapLoaded()) s.mapInputFile.clear();
  FileDialogRequest request;
  request.filter = MapInputFilter();
  request.filterIndex = MapInputFilterIndex(s.mapFileType);
  const auto chosen = Services::FileDialogs().OpenFile(request);
  // Leaving the dialog without a choice returns before the reset and before SetBusy, so a loaded
  // map stays as it was and the busy state needs no undoing.
  if (!chosen) return false;
  SetBusy(true);
  // The reset comes before the new name and type are stored, so it cannot wipe them out.
  InitializeMapParameters("PARTIAL");
  s.mapInputFile = chosen->fileName;
  s.mapFileType = MapFileTypeOfName(chosen->fileName);
  LoadMapInputFile(true);
  if (!s.cancelFlag) {
    if (s.mapLoaded() && AnyVariate(Contours())) {
      DrawClicked();
    } else {
      // Nothing can be drawn from the new file, so windows that would still show the former map
      // are closed.
      CloseMapImage();
      CloseTransect();
    }
  }
  s.parametersChanged = true;
  SetBusy(false);
  // True says that a file was chosen, not that it loaded; the state tells whether a map is there.
  return true;
}

void FileTypeChosen(int entry) {
  AnalysisState& s = State();
  s.cancelFlag = false;
  const int format = MapFileTypeOfEntry(entry);
  // Choosing the same type again must not close the windows or load the file a second time.
  if (format == s.mapFileType) return;
  s.mapFileType = format;
  s.parametersChanged = true;
  CloseMapImage();
  CloseTransect();
  // With no file named yet, only the type is remembered.
  if (CSNull(s.mapInputFile)) return;
  LoadMapInputFile(true);
}

bool CanViewMapInputFile() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  if (s.mapInputFile.empty()) {
    Warn(map_messages::kNoInputToView);
    return false;
  }
  return ValidateFileName(s.mapInputFile, kValidateRead, "NULL", "NOSUPPRESS");
}

void ContoursDefineClicked() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // The dialog edits the graphCurrent records, and the map's own records are written again only
  // after it has closed.
  s.graphCurrentDetails = s.graphMap;
  s.graphCurrentContours = s.mapContourDetails;
  s.graphCurrentMissingValue = s.mapGridInfo.missingValue;
  // The dialog checks and spreads the levels over zAxis.userMin .. userMax: the range of the
  // variate whose levels it edits (the error's own range for an error map), as the graph
  // settings editor fills it from its Z boxes.
  GraphAxis& z = s.graphCurrentDetails.zAxis;
  // Kept because the dialog's range is about to overwrite them. With user limits of 0 to 10 and an
  // automatic range of 2 to 8, the dialog works on 2 to 8 and graphMap still ends with 0 to 10.
  const double keptMin = z.userMin, keptMax = z.userMax;
  const GraphDetails& g = s.graphMap;
  if (s.mapContourDetails.showZ || s.mapContourDetails.postingOnly) {
    z.userMin = g.zAxis.autoScale ? g.zAxis.autoMin : g.zAxis.userMin;
    z.userMax = g.zAxis.autoScale ? g.zAxis.autoMax : g.zAxis.userMax;
  } else {
    z.userMin = g.errorAutoScale ? g.errorAutoMin : g.errorUserMin;
    z.userMax = g.errorAutoScale ? g.errorAutoMax : g.errorUserMax;
  }
  if (MapHooks().showContourLevelsDialog) MapHooks().showContourLevelsDialog();
  s.cancelFlag = false;
  // Must come before the copy back to graphMap, or the borrowed range would become the user's own
  // Z limits.
  s.graphCurrentDetails.zAxis.userMin = keptMin;
  s.graphCurrentDetails.zAxis.userMax = keptMax;
  s.graphMap = s.graphCurrentDetails;
  s.mapContourDetails = s.graphCurrentContours;
  s.mapGridInfo.missingValue = s.graphCurrentMissingValue;
  RefreshMapImage();
}

MapTypeControls MapTypeControlsOf(int mapType) {
  MapTypeControls m;
  // A transect, or a type not known here, leaves both tests false and so sets every control
  // assigned below to false.
  const bool map = mapType == kMap2D || mapType == kMap3D;
  const bool surface = mapType == kMap3D;
  m.surface = m.legend = m.gridLinesXY = m.contours = map;
  m.solid = m.weave = m.ceiling = m.floor = m.gridLinesZ = surface;
  return m;
}

int MapTypeChosen(int index) {
  AnalysisState& s = State();
  ContourDetails& c = Contours();
  s.cancelFlag = false;
  const bool twoD = s.mapGridInfo.twoD;
  // A transect is refused for two-dimensional data once the details are initialised, and a map for
  // one-dimensional data. A refused choice falls back to the type in force.
  if ((index == kMapTransect && c.initialised && twoD) || (index != kMapTransect && !twoD)) index = c.projection;
  const int typeBefore = c.projection;
  const bool errorBefore = c.showError;
  c.projection = index;
  // A map shows one of the two variates and Z is the one kept; a transect may show both.
  if (index != kMapTransect && c.showZ && c.showError) c.showError = false;
  // The type chosen again (or refused) changes nothing in the project.
  if (c.projection != typeBefore || c.showError != errorBefore) s.parametersChanged = true;
  if (index == kMapTransect) {
    if (TransectShown()) CallHook(MapHooks().drawTransect, std::string("INITIALIZE"));
  } else {
    RefreshMapImage();
  }
  // The type now in force, which differs from the one asked for after a refusal, so the caller can
  // set its list to match.
  return index;
}

void LegendTypeChosen(int index) {
  AnalysisState& s = State();
  s.cancelFlag = false;
  s.parametersChanged = true;
  // Entry 0 is the continuous legend. Nothing is redrawn here; the choice shows when
  // ApplyMapLegend next runs.
  Contours().legendContinuous = index == 0;
}

std::optional<std::string> MapInputFileEntered(const std::string& text) {
  AnalysisState& s = State();
  // An empty entry is no request to unload: the present file stays, and its name is returned for
  // the box.
  if (!CSNull(text)) {
    s.parametersChanged = true;
    std::string path = QPTrim(text);
    QualifyFileName(path);
    // The map loaded may live only in the project file: a name is checked before that map is
    // let go, and a file that does not load as a map gives it back.
    if (!ValidateFileName(path, kValidateRead, "NULL", "NOSUPPRESS")) return std::nullopt;
    // Taken before the new name is stored, as the load below writes to the same state.
    const LoadedMap kept = KeepLoadedMap(s);
    s.mapInputFile = path;
    LoadMapInputFile(true);
    if (!s.mapLoaded()) {
      PutBackLoadedMap(s, kept);
      // The failed load may already have changed what the map window displays, so the window is
      // refreshed from the restored state.
      CallHook(MapHooks().refreshMapWindow, MapDisplayOfState());
      return std::nullopt;
    }
    // Only open windows are redrawn; naming a file does not open one.
    if (MapImageShown() || TransectShown()) DrawClicked();
  }
  s.parametersChanged = true;
  // Shortened for display only; the state keeps the full path.
  return AbbreviatePath(s.mapInputFile, 48);
}

std::optional<std::string> BandCountLeft(const std::string& text, int& valueAtFocus) {
  ContourDetails& c = Contours();
  // An emptied box counts as 1 band. Text that is not a number returns nothing and changes
  // nothing.
  const std::string t = CSNull(text) ? "1" : text;
  const auto v = BoxNumber(t);
  if (!v) return std::nullopt;
  const double n = std::nearbyint(*v);  // halves to the even neighbour
  // A count outside 1..15 is ignored, not clamped: with 6 bands in force, "20" leaves 6, and "6"
  // is what comes back for the box.
  if (n >= 1 && n <= 15) c.bandCount = static_cast<int32_t>(n);
  SetEqualContourLevels(c);
  if (c.bandCount != valueAtFocus) {
    // Moves the reference value along, so leaving the box again without a change does not redraw.
    valueAtFocus = c.bandCount;
    RefreshMapImage();
  }
  return Plain(c.bandCount);
}

std::optional<std::string> BandCountSpin(const std::string& text, bool up) {
  ContourDetails& c = Contours();
  const double n = BoxNumber(text).value_or(0);
  // Stepping up stops above 14 and stepping down below 2. Text that is no number counts as 0, so
  // up gives 1 and down is refused.
  if (up ? n > 14 : n < 2) return std::nullopt;
  c.bandCount = static_cast<int32_t>(std::nearbyint(up ? n + 1 : n - 1));
  SetEqualContourLevels(c);
  RefreshMapImage();
  State().parametersChanged = true;
  return Plain(c.bandCount);
}

std::optional<std::string> WeaveLeft(const std::string& text, int& valueAtFocus) {
  ContourDetails& c = Contours();
  const std::string t = CSNull(text) ? "0" : text;
  const auto v = BoxNumber(t);
  if (!v) return std::nullopt;
  // Unlike the band count, a weave out of range is pulled to the nearest limit: "120" gives 99 and
  // "-3" gives 0.
  const double n = std::clamp(std::nearbyint(*v), 0.0, 99.0);
  c.wireframeWeave = static_cast<int32_t>(n);
  if (c.wireframeWeave != valueAtFocus) {
    State().parametersChanged = true;
    valueAtFocus = c.wireframeWeave;
    RefreshMapImage();
  }
  return Plain(c.wireframeWeave);
}

std::optional<std::string> WeaveSpin(const std::string& text, bool up) {
  ContourDetails& c = Contours();
  const double w = BoxNumber(text).value_or(0);
  // At the ends of 0..99 the step is refused and nothing is redrawn. Unreadable text counts as 0,
  // so up gives 1.
  if (up ? w >= 99 : w <= 0) return std::nullopt;
  c.wireframeWeave = static_cast<int32_t>(std::nearbyint(up ? w + 1 : w - 1));
  RefreshMapImage();
  State().parametersChanged = true;
  return Plain(c.wireframeWeave);
}

std::string MapWindowCaption() {
  const std::string& path = State().mapInputFile;
  if (path.empty()) return "Map";
  // Only the last part of the path is shown: "maps/zinc.krg" gives "Map (zinc.krg)".
  return "Map (" + std::filesystem::path(path).filename().string() + ")";
}

// ---- hooks ---------------------------------------------------------------------------------

void InstallMapLogicHooks() {
  // These hooks let other subsystems reset or load a map by calling through a function object, so
  // this must run before they first need one.
  Hooks().initializeMapParameters = [](const std::string& scope) { InitializeMapParameters(scope); };
  Hooks().adjustMapType = [](bool data2D) { AdjustMapType(data2D); };
  RunHooks().initializeMapParameters = [](std::string_view scope) { InitializeMapParameters(scope); };
  RunHooks().loadMapInputFile = [] {
    LoadMapInputFile(true);
    // A map may still be loaded when the user cancelled, so both conditions are needed before
    // success is reported.
    return State().mapLoaded() && !State().cancelFlag;
  };
  // The semivariance resets forget a loaded map (its image and transect windows close).
  AppendHook(SemivarianceHooks().closeDependentWindows, [](AnalysisVariable, bool) {
    if (State().mapLoaded()) InitializeMapParameters("PARTIAL");
  });
}

}  // namespace zq
