// The records of the semivariance surfaces (anisotropy maps) of Z, Z2 and the cross
// variable: their contour details (the graph details and chart styles are graphAnisoMapZ ...
// of the graph records) and the azimuth line drawn last on a surface chart.
#pragma once

#include <cstdint>

#include "maps/map_state.h"

namespace zq {

// Contour details of a fresh surface (2-D contours, 15 bands of the blue ramp); defined with
// the program defaults.
ContourDetails DefaultAnisoMapContourDetails();

// The azimuth line drawn last on a surface chart, shared by the three surface windows. The
// ends are pixels of the chart; a start x of -999 means that no line is on the chart. The
// pen, previous pen, device context and last result are kept for the project file only: the
// line is an overlay of the chart widget.
struct AzimuthLineState {
  int32_t pen = 0;
  int32_t previousPen = 0;
  int32_t deviceContext = 0;
  int32_t startX = -999;
  int32_t startY = -999;
  int32_t endX = -999;
  int32_t endY = -999;
  int32_t lastResult = 0;
  bool operator==(const AzimuthLineState&) const = default;
};

struct AnisotropyState {
  ContourDetails graphAnisoMapZContours = DefaultAnisoMapContourDetails();
  ContourDetails graphAnisoMapZ2Contours = DefaultAnisoMapContourDetails();
  ContourDetails graphAnisoMapXContours = DefaultAnisoMapContourDetails();
  AzimuthLineState azimuthLine;
};

}  // namespace zq
