// The preferences and import defaults in the per-user settings store: read (GET), write
// (SAVE) and restore to defaults (RESET) by group.
#pragma once

#include <string_view>

namespace zq {

// Application name of every preference key. The format-pattern and duplicate-action keys
// of the General group are written under kSettingsAppUpper; the store compares names
// without regard to case, so they are read back under kSettingsApp.
inline constexpr const char* kSettingsApp = "ZQWin";
inline constexpr const char* kSettingsAppUpper = "ZQWIN";

// action: "GET", "SAVE" or "RESET"; group: "GENERAL" (section "General"), "ANALYSES"
// ("Analyses"), "IMPORT" ("Import", the record baseImport), "MAPCOLORS" ("Mapping", the
// fifteen contour colours) or "All". Both compared without regard to case; any other word
// does nothing (apart from the busy state).
//   GET:   each key is read with the same field of preferenceDefaults (baseImportDefaults)
//          as its default, so an absent key brings the field back to its default; a text
//          that cannot be converted leaves the field as it was.
//   SAVE:  each field of preferences (baseImport) is written as text: flags "True"/"False",
//          whole numbers and colours in decimal, doubles in the invariant "." form (read
//          back in either "." or "," form), patterns as they stand, one-character fields
//          as their character. fmtDrift is also written under "fmtNSDrift".
//   RESET: copies the group's fields from the defaults; the store is not touched.
// While the program starts (State().initializing) the status line shows
// "Initializing configuration; please wait....".
void ConfigurationSettings(std::string_view action, std::string_view group);

// Whether the store holds preferences at all (false on the first run for a user): any
// key in the section "General" of the application.
bool HasStoredPreferences();

// The start-up load: RESET and SAVE "All" when the store holds no preferences yet, then
// GET "All" in every case.
void LoadPreferencesAtStartup();

}  // namespace zq
