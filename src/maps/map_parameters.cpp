// The reset of the map state, the map type after a data build, and equal-step contour
// levels that leave the user's own levels alone.
#include "maps/map_parameters.h"

#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/graph_records.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "maps/map_hooks.h"
#include "maps/map_input.h"

namespace zq {

// Returns the map to its starting state, fits the map type to the data's dimension, and recomputes
// contour levels only where they still stand at equal steps. The reset closes the drawing windows
// first, clears the input, then runs the loader with no file named so that the map window shows
// the emptied state. The one hooks record is a function-local static, built on first use and
// shared by all callers.
MapWindowHooks& MapHooks() {
  static MapWindowHooks hooks;
  return hooks;
}

// Assigning a fresh record first drops whatever the previous input left in fields that are not set
// below.
void ResetMapGridInfo(InterpolationSettings& h, const Preferences& p) {
  h = InterpolationSettings{};
  h.errorAsSD = p.krgReportVarianceAsSD;
  h.twoD = true;
  h.xName.clear();
  h.yName.clear();
  h.zName.clear();
  h.errorName.clear();
  h.xTitle.clear();
  h.yTitle.clear();
  h.zTitle.clear();
  h.errorTitle.clear();
  h.xFormat = p.fmtX;
  h.yFormat = p.fmtY;
  h.zFormat = p.fmtZOriginal;
  h.errorFormat = p.fmtZSVarOriginal;
  h.driftXColumn = h.nsMeansXColumn = h.jackknifeXColumn = h.gridPointsXColumn = p.wsDefaultSecXField;
  h.driftYColumn = h.nsMeansYColumn = h.jackknifeYColumn = h.gridPointsYColumn = p.wsDefaultSecYField;
  h.driftDataColumn = h.nsMeansDataColumn = h.jackknifeDataColumn = p.wsDefaultSecDataField;
  h.spareSlotColumns = {p.wsDefaultSecXField, p.wsDefaultSecYField, p.wsDefaultSecDataField};
  h.jackknifeDriftColumn = p.wsDefaultSecData2Field;
  h.skMean = 0;
}

void InitializeMapParameters(std::string_view scope) {
  AnalysisState& s = State();
  const Preferences& p = s.preferences;
  SetStatusText("Initializing map parameters; please wait....");
  s.parametersChanged = true;
  MapWindowHooks& hooks = MapHooks();
  // An empty hook is skipped, and a window is closed only while shown, before the input it draws
  // is cleared.
  if (hooks.mapImage)
    if (MapImageView* image = hooks.mapImage(); image && image->IsShown()) image->PressExit();
  if (hooks.transectShown && hooks.transectShown() && hooks.closeTransect) hooks.closeTransect();

  s.mapInputFile.clear();
  s.mapFileType = p.mapInputFileType;
  ResetMapGridInfo(s.mapGridInfo, p);
  s.mapLoaded() = false;

  if (EqualsNoCase(scope, "All")) {
    ContourDetails& c = s.mapContourDetails;
    c.showZ = true;
    c.showError = false;
    c.showPosting = false;
    c.projection = s.data2D ? kMap3D : kMapTransect;
    c.showLegend = c.legendContinuous = c.surfaceColorBands = c.surfaceSmoothing = c.surfaceWireframe = true;
    c.surfaceSolidPedestal = false;
    c.wireframeWeave = 0;
    c.ceilingContourLines = c.ceilingColorBands = c.floorContourLines = c.floorColorBands = false;
    c.gridLinesX = c.gridLinesY = c.gridLinesZ = false;
    c.bandCount = 15;
    c.palette = 1;
    for (int i = 1; i <= 15; ++i) {
      c.bandColors[i] = p.mapContourDefaultColor[i];
      // Unset levels count as automatic in LevelsAreEqualSteps, so a later load may fill them.
      c.zLevels[i] = missingMarker;
      c.errorLevels[i] = missingMarker;
    }
    c.dataZMin = c.dataZMax = c.dataErrorMin = c.dataErrorMax = missingMarker;
    c.invertColors = c.dynamicColors = false;
    c.heightWidthRatio = 0.5;
  }
  s.mapGridError.clear();
  s.mapGridZ.clear();
  LoadMapInputFile(true);  // no file named: only the map window is brought up to date
  s.mapPostingFile.clear();
  s.mapPostingCount = 0;
  s.mapPostingY.clear();
  s.mapPostingX.clear();
  SetStatusText("");
}

// For 2-D data a type other than 0 or transect is kept. 1-D data overwrite it, so a later return
// to 2-D gives the 3-D surface, not the earlier choice.
void AdjustMapType(bool data2D) {
  int32_t& type = State().mapType();
  if (!data2D) type = kMapTransect;
  else if (type == 0 || type == kMapTransect) type = kMap3D;
}

bool LevelsAreEqualSteps(const std::array<double, 17>& levels, int bandCount, double lo, double hi) {
  // Slot 0 is unused and n bands need n + 1 levels, so 15 bands use slots 1 to 16; the clamp keeps
  // the scan inside the array.
  const int used = std::clamp(bandCount + 1, 1, 16);
  if (std::all_of(levels.begin() + 1, levels.begin() + 1 + used, [](double v) { return v == missingMarker; }))
    return true;
  if (lo == missingMarker && hi == missingMarker) return true;
  // The tolerance grows with the largest magnitude: for data from 0 to 1000 it is 0.000001.
  const double tol = 1e-9 * std::max({std::fabs(hi - lo), std::fabs(lo), std::fabs(hi), 1e-300});
  auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
  if (!near(levels[1], lo)) return false;
  // The top of the set: the first later level at the maximum (a larger band count of an
  // earlier call may have left levels beyond it).
  for (int top = 2; top <= 16; ++top) {
    // For data from 0 to 10, levels 0, 2, 4, 6, 8, 10 reach the maximum at level 6, and level 3
    // must be 0 + 2 * 10 / 5 = 4. Levels 0, 3, 10 fail because level 2 would have to be 5.
    if (!near(levels[top], hi)) continue;
    bool steps = true;
    for (int i = 2; i < top && steps; ++i) steps = near(levels[i], lo + (i - 1) * (hi - lo) / (top - 1));
    if (steps) return true;
  }
  return false;
}

void SetEqualContourLevelsWhereAutomatic(ContourDetails& c) {
  const bool zAuto = LevelsAreEqualSteps(c.zLevels, c.bandCount, c.dataZMin, c.dataZMax);
  const bool errorAuto = LevelsAreEqualSteps(c.errorLevels, c.bandCount, c.dataErrorMin, c.dataErrorMax);
  if (!zAuto && !errorAuto) return;
  // The equal steps are made in a copy, so a set the user typed is not overwritten when only the
  // other one is automatic.
  ContourDetails equal = c;
  SetEqualContourLevels(equal);
  if (zAuto) c.zLevels = equal.zLevels;
  if (errorAuto) c.errorLevels = equal.errorLevels;
}

}  // namespace zq
