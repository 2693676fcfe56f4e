// The windows that the autocorrelation and expanded variogram windows open but other
// subsystems build: the variance cloud, the variogram model windows, the semivariance
// surface and the lag class interval worksheet. Each hook is optional; an empty one does
// nothing (the command is then a no-op until its window exists).
#pragma once

#include <functional>

#include "semivariance/semivariance_state.h"

namespace zq {

struct AutocorTargetHooks {
  // A press on class point `lagClass` of a chart in `direction` (-1 isotropic, 0, 45, 90,
  // 135): the variance cloud of that class, in whichever mode (cloud or h-scattergram) the
  // cloud window showed last. The cloud window shows itself and comes to the front.
  std::function<void(AnalysisVariable v, int lagClass, int direction)> openCloud;
  // The Cloud and Scatter buttons of an expanded window: the variance cloud (scattergram
  // false) or h-scattergram of `direction`, at the lag class last chosen.
  std::function<void(AnalysisVariable v, int direction, bool scattergram)> openCloudMode;
  // The model buttons: the isotropic or anisotropic model window of the variable, modal.
  std::function<void(AnalysisVariable v, bool anisotropic)> openModelWindow;
  // The Surface button (and Calculate with the automatic surface preference): show the
  // variable's semivariance surface window, loading and computing it when needed.
  std::function<void(AnalysisVariable v)> openSurface;
  // The Define button: show the variable's lag class interval worksheet and bring it to the
  // front.
  std::function<void(AnalysisVariable v)> openIntervalSheet;
};
AutocorTargetHooks& AutocorTargets();

}  // namespace zq
