// The import window's decisions without a window: the file dialog's filter and its entry for a
// type word, the type word of a chosen file, the format presets, the settings and assignments
// the window puts back on Cancel, the project names taken from the imported file, the checks of
// the import column assignment dialog, and the staging of an import (text file or table) into a
// copy of the data worksheet so that a failed import changes nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/sheet.h"
#include "tables/table_source.h"

namespace zq {

// ImportFormatPreset codes and their list entries.
enum ImportFormatPreset { kPresetZequira = 0, kPresetGeoEas = 1, kPresetSurfer = 2, kPresetArcView = 3,
                          kPresetGslib = 4, kPresetCustom = 5 };
inline constexpr std::array<const char*, 6> kImportPresetNames = {"Zequira",       "GeoEas",    "Surfer (XYZ)",
                                                                  "ArcView (XYZ)", "GSLib (Z)", "Custom"};

// The open dialog's nine entries: Excel, Lotus, Text, Access, dBase, FoxPro, Paradox, HTML, All.
std::string ImportFileFilter();
// The entry (1..8) of a type word; 1 for an unknown word.
int ImportFilterIndexForType(std::string_view typeWord);
// The type word of a chosen file by its extension and the dialog's entry ("text" for none or
// an unknown extension; ".dbf" is "foxpro" under the FoxPro entry, "dbase" under dBase or All,
// "text" otherwise).
std::string ImportFileTypeFromPath(std::string_view path, int filterIndex);
bool IsTextFileType(std::string_view typeWord);

// The preset of `code` on State().baseImport: codes 0..4 reset the Import group to its
// defaults (the type word and file name pattern included) and set the preset's values, 5 reads
// the group as last saved; InputFormatType becomes the code. Codes outside 0..5 change nothing.
void SetBaseImportPreset(int code);
// The import window's preset choice on State().baseImport: the type word kept, codes 0..4 reset the Import
// group to its defaults and set the preset's values, 5 reads the group as last saved; leaving
// "GSLib (Z)" gives the secondary X and Y columns their entry values back; the group is saved.
// Codes outside 0..5 change nothing.
void ApplyImportPreset(int code, int entrySecXField, int entrySecYField);

// What the import window puts back on Cancel.
struct ImportWindowEntry {
  ImportSettings settings;
  std::array<int, 6> primary{};  // sample ID, X, Y, Z, Z2, drift
  std::array<int, 3> secondary{};  // X, Y, value
};
ImportWindowEntry TakeImportWindowEntry();
// Every setting but FileExtension back; the primary (purpose 1) or secondary assignments.
void RestoreImportWindowEntry(const ImportWindowEntry& entry, int purpose);

// After a successful import of `dataPath`: an empty project path becomes the data file's path
// without its extension plus ".par", and an output still named "untitled.krg" (any case) takes
// the project's name with ".krg".
void NameProjectAfterImport(const std::string& dataPath);

// The secondary summary labels of a secondary-data purpose (1..7).
std::string SecondaryValueLabel(int purpose);
std::string SecondaryValue2Label(int purpose, int krigingType);
// The import window's summary for secondary data.
std::string SecondaryAssignmentSummary(const std::string& valueLabel, const std::string& value2Label,
                                       bool gslibText);

// --- import column assignment dialog ---------------------------------------------------------
// A box's text when it is left: not a number -> "0"; rounded half to even; below 0 -> "0",
// above 64 -> "64"; otherwise as typed.
std::string AssignBoxTextOnLeave(std::string_view text);
// The whole number a box's text stands for (0 when it is not a number).
int AssignBoxNumber(std::string_view text);
// The OK check of six rows (sample ID, X, Y, Z, Z2, drift): "" when the assignment is accepted,
// otherwise the message to show.
std::string ImportAssignmentProblem(const std::array<bool, 6>& checked, const std::array<int, 6>& numbers);

// --- staging --------------------------------------------------------------------------------
// The result of reading a file into a copy of the destination.
struct StagedImport {
  Sheet sheet;
  std::vector<std::string> description;  // header lines of a text file (replace only)
  int fieldCount = 0;
  int recordCount = 0;
  int appendMode = 0;
  int keptAsText = 0;  // numbers beyond the worksheet's limit, placed as text
};

// The staging copy of the data worksheet for an append mode: under replace the data, names and
// labels are emptied (the header rows keep their colours: the labels stay blue) and the
// columns take the default decimals of the preferences.
Sheet StagingCopy(const Sheet& current, int appendMode, std::array<int, 64>& columnDecimals);

// Reads a text file with `settings` into `staged` (a staging copy made by StagingCopy), then
// checks the primary assignments against its fields. False after the messages of a failed read.
bool StageTextImport(const std::string& path, const ImportSettings& settings, char decimalSeparator,
                     const std::array<int, 64>& columnDecimals, StagedImport& staged);
// The same for a table of a spreadsheet or database file: its field names into the last header
// row, its cells as number, text or empty cells by the missing-value rules.
bool StageTableImport(const Table& table, const ImportSettings& settings, char decimalSeparator,
                      const std::array<int, 64>& columnDecimals, StagedImport& staged);

inline constexpr const char* kImportFileErrorMessage =
    "File error while importing file; file format type or options may be incorrectly set.\r";

}  // namespace zq
