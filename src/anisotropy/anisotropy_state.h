// The 3-D and contour records of the semivariance surfaces of Z, Z2 and the cross variable
// (their GraphDetails and ChartStyle records are graph records).
#pragma once

#include "maps/map_state.h"

namespace zq {

struct AnisotropyState {
  ContourDetails graphAnisoMapZContours, graphAnisoMapZ2Contours, graphAnisoMapXContours;
};

}  // namespace zq
