// The import window's rules without a window (see import_window_logic.h).
#include "worksheet/import_window_logic.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <optional>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "worksheet/import_sheet.h"
#include "worksheet/text_import.h"

namespace zq {

namespace {

// Holds the import window's decisions apart from its widgets: file types and filters, format
// presets, column-assignment checks and the staging of an import. The settings in force live in
// State().baseImport and the assigned columns in State() itself; TakeImportWindowEntry snapshots
// both and RestoreImportWindowEntry puts them back. An import goes into a copy made by StagingCopy
// and filled by StageTextImport or StageTableImport, so the current sheet stays as it is. Both
// check the assignments, the text path after its records are placed and the table path before.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string_view FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The order has to match the filters of ImportFileFilter, because the filter index is the position
// plus one: "text" sits at position 2 and selects filter 3.
constexpr const char* kTypeWords[8] = {"excel", "lotus", "text", "access", "dbase", "foxpro", "paradox", "html"};

}  // namespace

std::string ImportFileFilter() {
  return "Excel Files (*.xls)|*.xls;|"
         "Lotus 1-2-3 files (*.wk?)|*.wk?;|"
         "Text Files (*.txt, *.dat, *.csv)|*.txt;*.dat;*.csv;|"
         "Access Database Files (*.mdb)|*.mdb;|"
         "dBase Files (*.dbf)|*.dbf;|"
         "FoxPro Files (*.dbf)|*.dbf;|"
         "Paradox Files (*.db)|*.db;|"
         "HTML Tables (*.htm, *.html)|*.htm;*.html;|"
         "All files (*.*)|*.*";
}

int ImportFilterIndexForType(std::string_view typeWord) {
  const std::string w = Lower(typeWord);
  for (int i = 0; i < 8; ++i)
    if (w == kTypeWords[i]) return i + 1;
  return 1;
}

bool IsTextFileType(std::string_view typeWord) { return Lower(typeWord) == "text"; }

std::string ImportFileTypeFromPath(std::string_view path, int filterIndex) {
  // The folders are cut off first so that a dot in a folder name is not taken for an extension:
  // "a.b/data" has none and counts as text.
  const std::string name = Lower(FileNamePart(path));
  const auto dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (ext.empty() || ext == "txt" || ext == "dat" || ext == "prn" || ext == "csv") return "text";
  if (ext == "xls") return "excel";
  if (ext.find("wk") != std::string::npos) return "lotus";
  if (ext == "mdb") return "access";
  // Two filters share the .dbf extension, so the chosen filter decides: 5, or 9 for all files,
  // gives dbase, and 6 gives foxpro.
  if (ext == "dbf" && (filterIndex == 5 || filterIndex == 9)) return "dbase";
  if (name.find("dbf") != std::string::npos && filterIndex == 6) return "foxpro";
  if (ext == "db") return "paradox";
  if (ext == "htm" || ext == "html") return "html";
  return "text";
}

void SetBaseImportPreset(int code) {
  if (code < 0 || code > 5) return;
  // The configuration call has to come first: the format code and the preset's own values are laid
  // over whatever it leaves in baseImport. The custom preset asks for "GET" and the others for
  // "RESET".
  ConfigurationSettings(code == kPresetCustom ? "GET" : "RESET", "IMPORT");
  ImportSettings& b = State().baseImport;
  b.InputFormatType = code;
  switch (code) {
    case kPresetGeoEas:
      b.RecordFormat = 0;
      b.CharacterSeparator = ',';
      b.MissingType = 0;
      b.HeaderFormat = 3;
      b.FieldNameFormat = 8;
      break;
    case kPresetSurfer:
      b.RecordFormat = 2;
      b.CharacterSeparator = ' ';
      b.MissingType = 3;
      b.CharacterMissing = ' ';
      b.HeaderFormat = 2;
      b.HeaderNumFixed = 1;
      b.FieldNameFormat = 6;
      b.FieldNameSeparator = ' ';
      break;
    case kPresetArcView:
      b.RecordFormat = 0;
      b.CharacterSeparator = ',';
      b.MissingType = 3;
      b.CharacterMissing = ' ';
      b.HeaderFormat = 2;
      b.HeaderNumFixed = 1;
      b.FieldNameFormat = 2;
      break;
    case kPresetGslib:
      b.RecordFormat = 1;
      b.CharacterSeparator = '\t';
      b.MissingType = 0;
      b.HeaderFormat = 3;
      b.FieldNameFormat = 8;
      break;
    default: break;
  }
}

void ApplyImportPreset(int code, int entrySecXField, int entrySecYField) {
  if (code < 0 || code > 5) return;
  auto& s = State();
  // The type word and the previous format are read before SetBaseImportPreset changes baseImport.
  // The word is put back before the save, so choosing a preset alters the format settings but not
  // the kind of file.
  const std::string typeWord = s.baseImport.InputFileType;
  const int previous = s.baseImport.InputFormatType;
  SetBaseImportPreset(code);
  // Only a move away from the GSLIB preset resets the secondary X and Y columns to the entry
  // values; changes between other presets leave them alone.
  if (previous == kPresetGslib && code != kPresetGslib) {
    s.wsSecXField = entrySecXField;
    s.wsSecYField = entrySecYField;
  }
  s.baseImport.InputFileType = typeWord;
  ConfigurationSettings("SAVE", "IMPORT");
}

ImportWindowEntry TakeImportWindowEntry() {
  const auto& s = State();
  ImportWindowEntry e;
  e.settings = s.baseImport;
  e.primary = {s.wsSIDField, s.wsXField, s.wsYField, s.wsZField, s.wsZ2Field, s.wsDriftField};
  e.secondary = {s.wsSecXField, s.wsSecYField, s.wsSecDataField};
  return e;
}

void RestoreImportWindowEntry(const ImportWindowEntry& e, int purpose) {
  auto& s = State();
  // The file extension outlives the restore, while the other settings return to the snapshot. Only
  // one set of columns goes back: the primary ones for purpose 1, the secondary ones otherwise.
  // The indexes must follow the order used in TakeImportWindowEntry.
  const std::string extension = s.baseImport.FileExtension;
  s.baseImport = e.settings;
  s.baseImport.FileExtension = extension;
  if (purpose == 1) {
    s.wsSIDField = e.primary[0];
    s.wsXField = e.primary[1];
    s.wsYField = e.primary[2];
    s.wsZField = e.primary[3];
    s.wsZ2Field = e.primary[4];
    s.wsDriftField = e.primary[5];
  } else {
    s.wsSecXField = e.secondary[0];
    s.wsSecYField = e.secondary[1];
    s.wsSecDataField = e.secondary[2];
  }
}

void NameProjectAfterImport(const std::string& dataPath) {
  auto& s = State();
  // A project that already has a path is left entirely alone. Otherwise "/data/wells.dat" gives
  // "/data/wells.par", and the output file becomes "/data/wells.krg" only while its name still
  // contains "untitled.krg", in upper or lower case.
  if (!s.parameterFilePath.empty()) return;
  s.parameterFilePath = Trim(StripExtension(dataPath)) + ".par";
  s.confirmReplaceOnSave = true;
  if (Lower(s.krgOutputFile).find("untitled.krg") != std::string::npos)
    s.krgOutputFile = Trim(StripExtension(s.parameterFilePath)) + ".krg";
}

std::string SecondaryValueLabel(int purpose) {
  switch (purpose) {
    case 1: case 6: return "Drift";
    case 2: return "NS Means";
    case 3: return "Covariate";
    case 4: return "Z";
    case 7: return "LV Means";
    default: return "";
  }
}

std::string SecondaryValue2Label(int purpose, int krigingType) {
  return purpose == 4 && krigingType == 3 ? "Drift" : "";
}

std::string SecondaryAssignmentSummary(const std::string& valueLabel, const std::string& value2Label,
                                       bool gslibText) {
  const auto& s = State();
  std::string text;
  auto add = [&](const std::string& tag, int col) {
    if (col > 0) text += tag + ":" + std::to_string(col) + ", ";
  };
  if (!gslibText) {
    add("X", s.wsSecXField);
    add("Y", s.wsSecYField);
  }
  // A purpose without a (second) value has no such column to show.
  if (!valueLabel.empty()) add(valueLabel, s.wsSecDataField);
  if (!value2Label.empty()) add(value2Label, s.wsSecData2Field);
  if (text.empty()) return "None";
  text.resize(text.size() - 2);
  return text;
}

// ------------------------------------------------------------------ assignment dialog

namespace {
std::optional<double> RoundedBoxNumber(std::string_view text) {
  const auto v = TextToNumber(text);
  if (!v) return std::nullopt;
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back for the rest of the thread. 2.5 gives 2 and 3.5 gives 4.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);  // a half goes to the even neighbour
  const double r = std::nearbyint(*v);
  std::fesetround(mode);
  return r;
}
}  // namespace

// The range is tested on the rounded number, but text that passes is returned as typed: "64.4"
// rounds to 64 and stays "64.4", while "64.6" rounds to 65 and becomes "64". Text that is not a
// number becomes "0".
std::string AssignBoxTextOnLeave(std::string_view text) {
  const auto r = RoundedBoxNumber(text);
  if (!r) return "0";
  if (*r < 0) return "0";
  if (*r > 64) return "64";
  return std::string(text);
}

int AssignBoxNumber(std::string_view text) {
  const auto r = RoundedBoxNumber(text);
  if (!r) return 0;
  // Clamped before the cast because converting a double outside the range of int is undefined:
  // 3e12 gives 1000000000. The limit of 64 is not applied here.
  return static_cast<int>(std::clamp(*r, -1.0e9, 1.0e9));
}

std::string ImportAssignmentProblem(const std::array<bool, 6>& checked, const std::array<int, 6>& n) {
  // Row order: sample ID, X, Y, Z, Z2, drift.
  static const char* kShort[6] = {"Sample ID", "X", "Y", "Z", "Z2", "Drift"};
  static const char* kAfterId[6] = {"", "X Coordinate", "Y Coordinate", "Z", "Z2", "Drift"};
  std::string message;
  // Every ordered pair is tried and a later conflict replaces an earlier one. With X and Y both on
  // column 2, the pair X, Y is found first, then Y, X, so the message reads "Y and X are assigned
  // to the same columns".
  for (int a = 0; a < 6; ++a) {
    if (!checked[a] || n[a] == 0) continue;
    for (int b = 0; b < 6; ++b) {
      if (b == a || !checked[b]) continue;
      if (a == 4 && b == 5) {
        message = "Z2 and Drift cannot both be assigned to columns";
      } else if (a == 5 && b == 4) {
        message = "Drift and Z2(Covariate) cannot both be assigned";
      } else if (n[b] == n[a]) {
        message = std::string(kShort[a]) + " and " + (a == 0 ? kAfterId[b] : kShort[b]) +
                  " are assigned to the same columns";
      }
    }
  }
  if (!message.empty()) message += ". Please change to unique column assignments or press Cancel.";
  // These two tests come last so that a missing required column replaces any conflict found above;
  // when both are missing, the Z message is the one returned.
  if (!checked[1] || n[1] == 0) message = "Please specify a column for the X variate or press Cancel.";
  if (!checked[3] || n[3] == 0) message = "Please specify a column for the Z variate or press Cancel.";
  return message;
}

// ------------------------------------------------------------------ staging

Sheet StagingCopy(const Sheet& current, int appendMode, std::array<int, 64>& columnDecimals) {
  Sheet s = current;
  columnDecimals = State().wsColumnDecimals;
  if (appendMode == kAppendReplace) {
    s.Clear();
    // The header colours are read from current, because s has just been cleared. Column 0 is
    // copied too.
    for (int h = 0; h < s.HeaderRowCount(); ++h)
      for (int c = 0; c <= s.ColumnCount(); ++c)
        s.SetColor(Sheet::kFirstHeaderRow + h, c, current.Color(Sheet::kFirstHeaderRow + h, c));
    s.SetRowCount(0);
    // A preference of -1 becomes 0. The array and the sheet's columns get the same value, so after
    // a replace PutImportCell finds no difference in the first 64 columns and gives their cells no
    // decimals of their own.
    const int d = std::clamp(State().preferences.wsDefaultDataDecimals, 0, Sheet::kMaxDecimals);
    columnDecimals.fill(d);
    for (int c = 1; c <= s.ColumnCount(); ++c) s.SetColumnDecimals(c, d);
  }
  return s;
}

bool StageTextImport(const std::string& path, const ImportSettings& settings, char decimalSeparator,
                     const std::array<int, 64>& columnDecimals, StagedImport& staged) {
  TextImportOutcome outcome;
  if (!ImportTextFileToSheet(path, settings, decimalSeparator, staged.sheet, staged.appendMode, columnDecimals,
                             outcome))
    return false;
  staged.fieldCount = outcome.header.fieldCount;
  staged.recordCount = outcome.recordCount;
  staged.keptAsText = outcome.keptAsText;
  staged.description = outcome.description;
  return ValidateColumnAssignments(State(), staged.fieldCount);
}

bool StageTableImport(const Table& table, const ImportSettings& settings, char decimalSeparator,
                      const std::array<int, 64>& columnDecimals, StagedImport& staged) {
  // The widest row counts as well as the names: 3 names and a row of 5 cells give 5 fields.
  size_t fields = table.fieldNames.size();
  for (const auto& r : table.rows) fields = std::max(fields, r.size());
  staged.fieldCount = static_cast<int>(fields);
  const auto [firstRow, firstColumn] = ImportStart(staged.sheet, staged.appendMode);
  PlaceFieldNames(staged.sheet, table.fieldNames, firstColumn, staged.appendMode);
  if (!ValidateColumnAssignments(State(), staged.fieldCount)) return false;
  if (table.rows.empty()) {
    MsgBox(kImportFileErrorMessage, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  if (!ImportedRowsFit(firstRow, table.rows.size())) {
    ReportRowLimit(RowLimitCommand::Import);
    return false;
  }
  auto& progress = Services::Progress();
  bool shown = false;
  auto cancelled = [&](size_t done, size_t total) {
    if (total <= 1000) return false;
    if (!shown) {
      progress.Begin("", "Adding " + FormatNumber(static_cast<double>(total), "0,0") + " records to worksheet....");
      shown = true;
    }
    progress.SetValue(static_cast<double>(done) / static_cast<double>(total));
    return progress.CancelRequested();
  };
  bool ok = PlaceTableRecords(staged.sheet, table.rows, firstRow, firstColumn, settings, decimalSeparator,
                              columnDecimals, cancelled, &staged.keptAsText);
  if (ok && shown) progress.SetValue(1.0);
  // The last look runs only when all rows were placed, and while the progress window is still
  // open. A stop during the placing skips it, so State().cancelFlag is not raised here in that
  // case.
  if (ok) ok = !ImportStoppedAtFinish(table.rows.size());
  if (shown) progress.End();
  staged.recordCount = static_cast<int>(table.rows.size());
  return ok;
}

}  // namespace zq
