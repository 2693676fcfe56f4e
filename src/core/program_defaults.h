// Program-wide defaults of a run, set once at start-up: the user folder, the two temporary
// files of the run, the decimal separator of the user's locale, the degree mark and the
// default records (preference and import defaults, lag-settings start values, contour
// details).
//
// Start-up calls, in order (the shell):
//   1. State().buttonFaceColor and State().preferenceDefaults.windowBackgroundColor set
//      from the platform's colours (the main window's load);
//   2. InitializeProgramDefaults(); on false the shell ends the program (MenuExit): the
//      messages have been shown;
//   3. LoadPreferencesAtStartup() (core/configuration.h).
// At exit the shell deletes tempFilePath and tempFilePath2 while they are still the files this
// run made (and nothing else of the folder).
#pragma once

#include <string>
#include <string_view>

#include "core/analysis_state.h"

namespace zq {

// The whole start-up sequence of defaults: the scratch folders a killed run left behind
// removed, user folder, both temporary files, decimal separator, degree mark and default
// records. False when no temporary file could be made
// in the user folder or the current folder; CreateTempFile's message and then
// "Cannot create temporary files with this computer configuration; program will terminate.
// Please ensure ..." (title "Zequira File Alert") have then been shown and no later
// default is set.
bool InitializeProgramDefaults();

// The user folder for a documents folder (without trailing "/"): documents + "/ZQWin/",
// created (one level) when missing; documents + "/" when it cannot be created. An empty
// documents folder stands for the current folder. Always ends in "/".
std::string ResolveUserFolder(std::string_view documentsFolder);

// Deletes the file of previousPath when it is still the one this run made, then names a
// fresh "<unique>.tmp" in State().userFolder and proves it: created, deleted, created again,
// deleted again; then creates it for good and keeps it open for the run (core/run_files.h).
// When the user folder fails, the current folder is tried silently. Returns the path of the
// (empty) file, or "" after showing
// "File error while attempting to write to temporary graph file (<path>)." or "... to delete
// temporary graph file (<path>)." (title "Zequira File Alert").
std::string CreateTempFile(std::string_view previousPath);

// "." when the user's locale writes one third with a decimal point at a position after the
// first character, otherwise ",".
std::string DecimalSeparatorOfLocale();

// The default records: preferenceDefaults (graphBackgroundColor := buttonFaceColor; the
// windowBackgroundColor default is the main window's and is kept), baseImportDefaults and
// baseImport := a copy, the map's contour details, semLagOffset := 0, the lag-settings start
// values of Z, Z2 and X, the posting levels of the 2-D maps of Z and Z2 (quantiles, 4 classes).
void SetStartupDefaultRecords(AnalysisState& state);

// Contour details of a fresh anisotropy map (2-D contours, 15 bands in the blue ramp, solid
// pedestal, azimuth line); levels and range bounds -999. The map's own record:
// DefaultMapContourDetails (maps/map_state.h).
ContourDetails DefaultAnisoMapContourDetails();

// Splash window labels: "Version 9.0", "(Build 11)".
std::string VersionLabel(int major, int minor);
std::string BuildLabel(int revision);

}  // namespace zq
