// The one place that reads the fitted variogram models and the lag settings of the
// semivariance subsystem for the interpolation engines: field renames there touch only
// model_adapter.cpp.
#pragma once

#include "interpolation/interpolation_state.h"

namespace zq {

struct AnalysisState;

// Refills the six engine model records krgModelIsoZ ... krgModelAnisoX from the fitted
// variogram models semModelIsoZ ... semModelAnisoX (the run driver calls it before every run).
void RefillKrigingModels(AnalysisState& s);

// Principal axis (degrees clockwise from north) of Z, Z2 and the cross variable: the
// azimuth of their anisotropic models and the default search angle.
double PrincipalAxisZ(const AnalysisState& s);
double PrincipalAxisZ2(const AnalysisState& s);
double PrincipalAxisX(const AnalysisState& s);

// Maximum separation distance of Z (-999 when unset): the default search radius.
double MaxSeparationZ(const AnalysisState& s);

}  // namespace zq
