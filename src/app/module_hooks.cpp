// The hooks of the data build and the resets, served by the modules of the program.
#include "app/module_hooks.h"

#include <string>

#include "core/analysis_hooks.h"
#include "interpolation/kriging_settings.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "statistics/statistics_reset.h"
#include "worksheet/frmDuplicateQuery.h"

namespace zq {

void InstallModuleHooks() {
  auto& h = Hooks();

  // Semivariance: the results of Z, Z2 and X cleared by a build, the fitted models it
  // invalidates, and the autocorrelation windows redrawn or marked for a redraw.
  h.initializeSemivarianceParameters = [](const std::string& scope) { InitializeSemivarianceParameters(scope); };
  h.initializeCovariateSemivarianceParameters = [](const std::string& scope) {
    InitializeCovariateSemivarianceParameters(scope);
  };
  h.initializeCrossSemivarianceParameters = [](const std::string& scope) {
    InitializeCrossSemivarianceParameters(scope);
  };
  h.resetModelsAfterBuild = [](int variable) { ResetModelsAfterBuild(variable); };
  h.refreshAutocorWindow = [] { RefreshAutocorWindow(); };
  h.refreshCovariateAutocorWindow = [] { RefreshCovariateAutocorWindow(); };
  h.refreshCrossAutocorWindow = [] { RefreshCrossAutocorWindow(); };

  // Interpolation: the settings that follow from the data (grid, search radius, bounds).
  h.initializeKrigingParameters = [](const std::string& scope) { InitializeKrigingParameters(scope); };
  h.transformationChangedZ = [] { SimpleKrigingMeanAfterTransformation(); };

  // Main window: the covariate tools that follow the data, and the captions that name the columns.
  h.enableCovariateTools = [](bool enabled) { EnableCovariateTools(enabled); };
  h.refreshWindowCaptions = [] {
    if (frmTop* top = frmTop::Instance()) top->RefreshWindowCaptions();
  };
  h.showHelp = [](int contextId) {
    if (frmTop* top = frmTop::Instance()) top->ShowHelp(contextId);
  };

  // Data worksheet: records at one point are settled by asking the user.
  frmDuplicateQuery::Install();
}

}  // namespace zq
