// The polygon mask of an interpolation run: which grid nodes or specified points the
// include and exclude outlines of the polygon worksheet leave out.
#pragma once

#include <functional>
#include <vector>

namespace zq {

class Sheet;

// Window work the mask asks for; an empty hook is skipped.
struct PolygonMaskHooks {
  // The polygon button of the interpolation window: opens the polygon worksheet.
  std::function<void()> openPolygonWorksheet;
  // The interpolation window's Exit button (hides the window) after a definition error.
  std::function<void()> exitKrigingWindow;
};
PolygonMaskHooks& MaskHooks();

// Fills State().krgPolygonMask (the caller has sized it to nodeCount, all false) from the
// outlines of `polygons` for the run in krgSettings (grid nodes for runMode 0, the rows of
// the grid-points worksheet for runMode 3, none for the validation runs). Node (ix, iy) of a
// grid is element (ix - 1) * ny + iy - 1. A node is left out when the last outline holding
// it is an exclude outline, or when no outline holds it and the first is an include outline.
// `failed` is set when the worksheet is empty or an outline is faulty (a message has been
// shown); a cancel sets cancelFlag and stops the pass with failed false. Both set
// cancelFlag.
void ApplyPolygonMask(const Sheet* polygons, long nodeCount, bool& failed);

// Installs the engines' polygon-mask hook over the sheet that `sheet` returns (the polygon
// worksheet window calls it when it is created).
void InstallPolygonMask(std::function<const Sheet*()> sheet);

// Marks `mask` for one outline over the nodes at (x[k], y[k]); the work of one pass without
// progress or messages.
void MarkPolygon(const std::vector<double>& vx, const std::vector<double>& vy, bool include,
                 const std::vector<double>& x, const std::vector<double>& y, std::vector<bool>& mask);

}  // namespace zq
