// Opening a data or project file of the DOS-era versions: the converter program zqread turns
// it into a conversion file, which is read into a new project. The running project is replaced
// only when every step succeeded; a failure at any step says why and leaves it as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "converter/conversion_file.h"
#include "core/analysis_state.h"
#include "core/sheet.h"

namespace zq {

// How a run of the converter ended.
struct ConverterRun {
  enum class End { Exited, FailedToStart, Crashed, TimedOut, Cancelled };
  End end = End::FailedToStart;
  int exitCode = -1;
  std::string errorText;  // what the converter wrote on its error output, or why it did not start
};

// What the conversion asks of the windows and of the operating system. Every member may be
// left empty (tests and tools): an empty dialog answers OK with the backup ticked, an empty
// runner counts as a converter that cannot be started.
struct LegacyConversionHooks {
  // The "Convert File" dialog for `path`: false when cancelled; `makeBackup` holds the
  // backup box's state on entry (ticked) and on return.
  std::function<bool(const std::string& path, bool& makeBackup)> confirmConversion;
  // The converter program: by default the program's own folder's zqread.
  std::function<std::string()> converterPath;
  // Starts `program` with `arguments` (no shell), waits at most `timeLimitSeconds` with a
  // Cancel, and stops it when the time is up or Cancel was pressed.
  std::function<ConverterRun(const std::string& program, const std::vector<std::string>& arguments,
                             double timeLimitSeconds)>
      runConverter;
  double timeLimitSeconds = 60;
  // The windows that show the converted project, as after a project read but without reading
  // the map input file it names. Empty: the project file's refresh after a read.
  std::function<void()> refreshWindows;
};
LegacyConversionHooks& LegacyConversionHook();

// Whether opening `path` hands it to the legacy conversion: its first 8 bytes are a version
// below 3.02 (in absolute value) and its name contains ".par" in any letter case.
bool IsLegacyProjectFile(const std::string& path);

// The name the DOS-era file is kept under: a three-letter extension replaced, any other name
// extended, by ".old" (survey.par and survey give survey.old, survey.data survey.data.old).
// A name that would be the file itself is extended instead (survey.par.old gives
// survey.par.old.old).
std::string LegacyBackupName(const std::string& path);

// The dialog's message.
std::string LegacyWarningText(const std::string& path);

// A text item of the conversion file as the program shows it: trimmed of blanks (and of the
// zero bytes some old files pad with), its DOS code-page 437 letters in UTF-8.
std::string LegacyText(const std::string& raw);

// The samples, names, titles, ranges, transformation and missing value of a conversion file,
// taken into `s` and the data worksheet `sheet` (its data rows 1..N; the field-name header
// row names the assigned columns). `description` gets the title lines, one a line. The
// samples go into the columns assigned in `s`; a value equal to the missing value leaves its
// cell empty.
void FillConvertedWorksheet(const zqread::LegacyConversionFile& c, AnalysisState& s, Sheet& sheet,
                            std::string& description);

// The analysis settings of a conversion file (lag classes, interpolation and map settings,
// file names), taken over after the data were built and only when the file says they hold.
void ApplyConvertedSettings(const zqread::LegacyConversionFile& c, AnalysisState& s);

// The variogram models of a conversion file put back into the models of Z, with the goodness
// of fit of every model type against the semivariance just calculated.
void RestoreConvertedModels(const zqread::LegacyConversionFile& c, AnalysisState& s);

// The whole conversion of the DOS-era file `path`, from the dialog to the new project (and,
// when the backup is asked for, the DOS-era file kept as ".old" and the project written in
// the current format under its name). True when the running project was replaced.
bool ConvertLegacyFile(std::string path);

// The messages.
inline constexpr const char* kLegacyRewriteError = "File error while rewriting legacy file; file not converted.";
inline constexpr const char* kLegacyReadError = "File error while reading parameter input file";
std::string MissingConverterMessage();
std::string NoValidDataMessage(const std::string& path);

}  // namespace zq
