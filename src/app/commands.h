// The registration of the window modules' commands with the shell (see shell/commands.h).
#pragma once

namespace zq {

// Called once at start-up, before the main window's start-up runs. Each window module adds one
// line here calling its own registration function, which calls RegisterCommand for the tool
// IDs it serves and installs ProjectHooks() where it is the project module.
void RegisterAppCommands();

}  // namespace zq
