// What the shell needs from the project file module, as replaceable functions. The project
// module installs them at start-up (ProjectHooks() = {...}); until then the shell uses the
// fallbacks described at each member.
#pragma once

#include <functional>
#include <string>

namespace zq {

struct ProjectHandlers {
  // ResetProject: the empty project, exactly as File New. Fallback: clears the project file
  // path, the modified flag and the derived output name.
  std::function<void()> resetProject;
  // ReadParameterFile(path): true when the project was read; `parameterFilePath` is then
  // `path`. A failed read leaves the project in memory as it was, under its own name. It
  // reports its own errors, and on success clears `parametersChanged` and calls
  // UpdateRecentFiles itself. Fallback: none (the shell reports that the file could not be
  // read).
  std::function<bool(const std::string& path)> readParameterFile;
  // MenuSave / MenuSaveAs: true when the project was saved; false when the user cancelled the
  // dialog or the save failed (the project then stays modified). Fallback: none (false).
  std::function<bool()> save;
  std::function<bool()> saveAs;
  // Whether the data worksheet holds data (a data row beyond the first, or a title): Open and
  // the recent-file entries reset the project before reading only then. Fallback: false.
  std::function<bool()> dataWorksheetHoldsData;
  // Opening a DOS-era file: when `path` is one, converts it (the conversion asks first, reports
  // its own failures and replaces the running project only when it succeeds) and returns true;
  // false for any other file, which Open then reads as a project file. Fallback: none.
  std::function<bool(const std::string& path)> openLegacyFile;
};

ProjectHandlers& ProjectHooks();

// Runs the installed reset, or the fallback.
void RunResetProject();

// Before a modified project is given up (New, Open, a recent file, Clear, an import over built
// data, Exit): asks `question` in a "Zequira Query" box; Yes saves first and goes on only when
// the save succeeded, No goes on, Cancel stops. While no project module can write project files
// the save is not offered: the user is told that the changes cannot be kept and goes on (OK) or
// stops (Cancel). An unmodified project asks nothing. True: the caller goes on.
bool SaveChangesFirst(const char* question);

}  // namespace zq
