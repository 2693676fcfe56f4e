// State of the interpolation aids that no other subsystem owns: the polygon outline sheet.
// (The secondary-data sheets are the interpolation state's krgSecondaryData, the graph
// records of the outline map and the cross-validation graph are graph records.)
#pragma once

#include <memory>

namespace zq {

class Sheet;

struct InterpolationAidsState {
  // The polygon outline sheet of the polygon worksheet window: the only store of the include
  // and exclude outlines, read by the outline map and the grid mask. Null while the window is
  // not loaded (the mask then finds no polygons).
  std::shared_ptr<Sheet> polygonOutlineSheet;
};

}  // namespace zq
