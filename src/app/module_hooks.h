// The calls between modules that the program wires together at start-up: the data build's
// and the resets' hooks into the modules that serve them (the semivariance, interpolation
// and statistics logic, the main window and the data worksheet's dialogs).
#pragma once

namespace zq {

// Installs every hook an existing module serves. Called once by RegisterAppCommands before the
// window modules' registrations, which install the hooks of their own windows (and append to
// the chained ones).
void InstallModuleHooks();

}  // namespace zq
