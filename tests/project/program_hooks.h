// What the project module's window tests put back before and after each test: the registered
// commands, the tool states and every hook the program's registration installs.
#pragma once

#include "core/analysis_hooks.h"
#include "interpolation/run_driver.h"
#include "maps/map_hooks.h"
#include "project/legacy_conversion.h"
#include "project/project_file.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/project_hooks.h"

namespace zq::test {

inline void ClearProgramHooks() {
  ClearRegisteredCommands();
  ResetToolStates();
  ProjectHooks() = {};
  ProjectFileHook() = {};
  LegacyConversionHook() = {};
  Hooks() = AnalysisHooks{};
  SemivarianceHooks() = SemivarianceWindowHooks{};
  RunHooks() = RunDriverHooks{};
  MapHooks() = MapWindowHooks{};
}

}  // namespace zq::test
