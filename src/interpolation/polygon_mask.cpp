// Polygon mask of the interpolation grid.
#include "interpolation/polygon_mask.h"

#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/kriging_library.h"
#include "interpolation/polygon_sheet.h"

namespace zq {

// Decides which locations of a run are left out, by testing each one against the worksheet's
// outlines in sheet order. A true mask element means left out, and a later outline overrides an
// earlier one wherever they overlap. The engines reach this through an installed hook that
// supplies the sheet and turns failure or cancel into false. Window actions go through a shared
// set of hooks, held in one static object.
PolygonMaskHooks& MaskHooks() {
  static PolygonMaskHooks hooks;
  return hooks;
}

void MarkPolygon(const std::vector<double>& vx, const std::vector<double>& vy, bool include,
                 const std::vector<double>& x, const std::vector<double>& y, std::vector<bool>& mask) {
  const int n = static_cast<int>(vx.size());
  // Nodes outside the outline keep their mark, so successive calls build up the result and their
  // order matters.
  for (std::size_t k = 0; k < x.size() && k < mask.size(); ++k)
    if (krig::ZQ_WHEREXY(n, vx.data(), vy.data(), x[k], y[k]) != 0) mask[k] = !include;
}

void ApplyPolygonMask(const Sheet* polygons, long nodeCount, bool& failed) {
  AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  // A cancel left from earlier work would otherwise stop the first pass below.
  s.cancelFlag = false;
  failed = false;
  auto fail = [&](const std::string& text) {
    MsgBox(text, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    failed = true;
    s.cancelFlag = true;
  };
  if (!polygons || PolygonSheetDataRows(*polygons) < 3) {
    fail(polygon_messages::kEmpty);
    if (MaskHooks().openPolygonWorksheet) MaskHooks().openPolygonWorksheet();
    return;
  }
  PolygonSheetResult read;
  // A faulty sheet does not stop here: the outlines read before the fault are still applied, and
  // the error is reported at the end.
  const bool ok = ReadPolygonSheet(*polygons, read);

  // The nodes the outlines are tested against.
  std::vector<double> x, y;
  if (k.runMode == kModeGrid) {
    const long nx = std::max(1, k.nx), ny = std::max(1, k.ny);
    x.resize(static_cast<std::size_t>(nx) * ny);
    y.resize(x.size());
    for (long ix = 0; ix < nx; ++ix)
      for (long iy = 0; iy < ny; ++iy) {
        // Y runs fastest here, unlike in the estimate arrays: with ny = 3, ix = 1 and iy = 2 give
        // element 5.
        x[ix * ny + iy] = k.gridXMin + ix * k.xInterval;
        y[ix * ny + iy] = k.gridYMin + iy * k.yInterval;
      }
  } else if (k.runMode == kModeSpecifiedPoints) {
    const Sheet* pts = s.krgSecondaryData[kSecGridPoints - 1].get();
    const int rows = pts ? pts->LastDataRow() : 0;
    x.assign(rows, 0.0);
    y.assign(rows, 0.0);
    for (int r = 1; r <= rows; ++r) {
      if (auto v = TextToNumber(pts->Text(r, 1))) x[r - 1] = *v;
      if (auto v = TextToNumber(pts->Text(r, 2))) y[r - 1] = *v;
    }
  }
  if (x.size() > static_cast<std::size_t>(std::max(0L, nodeCount))) {
    x.resize(std::max(0L, nodeCount));
    y.resize(x.size());
  }
  std::vector<bool>& mask = s.krgPolygonMask;
  // The fill and the marking below index up to nodeCount, so the mask must be at least that long;
  // it is never shortened.
  if (mask.size() < static_cast<std::size_t>(std::max(0L, nodeCount))) mask.resize(nodeCount, false);

  ProgressService& progress = Services::Progress();
  for (const PolygonOutline& p : read.polygons) {
    // When the first outline is an include outline, everything starts left out and the outline
    // then frees its inside. A node also inside a later exclude outline goes true, false, true.
    if (p.number == 1 && p.include) std::fill(mask.begin(), mask.begin() + std::max(0L, nodeCount), true);
    progress.SetLabel("Processing polygon " + FormatNumber(p.number, "0,0") + "....");
    progress.SetValue(0);
    constexpr std::size_t kStep = 4096;
    for (std::size_t first = 0; first < x.size(); first += kStep) {
      if (progress.CancelRequested() || s.cancelFlag) {
        s.cancelFlag = true;
        // A cancel returns with failed still false and skips the error report below.
        return;
      }
      const std::size_t last = std::min(x.size(), first + kStep);
      for (std::size_t q = first; q < last; ++q)
        if (krig::ZQ_WHEREXY(static_cast<int>(p.x.size()), p.x.data(), p.y.data(), x[q], y[q]) != 0)
          mask[q] = !p.include;
      progress.SetValue(static_cast<double>(last) / static_cast<double>(x.size()));
    }
  }
  if (!ok) {
    fail(read.error);
    if (MaskHooks().exitKrigingWindow) MaskHooks().exitKrigingWindow();
  }
}

void InstallPolygonMask(std::function<const Sheet*()> sheet) {
  EngineHooks().applyPolygonMask = [sheet = std::move(sheet)](int locationCount) {
    bool failed = false;
    // The sheet is fetched at each call, not at installation, so the run sees whichever sheet is
    // current.
    ApplyPolygonMask(sheet ? sheet() : nullptr, locationCount, failed);
    return !failed && !State().cancelFlag;
  };
}

}  // namespace zq
