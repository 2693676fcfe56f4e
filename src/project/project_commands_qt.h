// The project module's part of the main window: New (the project reset), Open, Save and
// Save As through the shell's project hooks, and the windows' side of the project file.
#pragma once

namespace zq {

// ResetProject: the new, empty project (File New, start-up, Clear, and the reads that fail).
void ResetProject();
// MenuSave / MenuSaveAs: true when the project was written.
bool MenuSave();
bool MenuSaveAs();
// The windows that show the state, refreshed after a project was read; `readMapInput` false
// leaves the map input file the project names unread (a converted DOS-era project).
void RefreshWindowsAfterRead(bool readMapInput = true);

// Installs the shell's project hooks and the project file's window hooks. Called once at
// start-up, after the data worksheet's registration.
void RegisterProjectCommands();

}  // namespace zq
