// Saving and opening a project (WriteParameterFile, ReadParameterFile) and the state part of
// a new project: the name checks, the messages, the file written through a temporary file
// beside it, the read into a copy of the state that replaces the running state only when
// the whole file was read, and the refresh of the windows afterwards through hooks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/analysis_state.h"
#include "core/sheet.h"

namespace zq {

// What the project file asks of the windows. Every hook left empty is skipped, so the save
// and the read run headless in tests and tools.
struct ProjectFileHooks {
  // The data worksheet's sheet (null: the window is not loaded) and its restoration from a
  // project's first worksheet block.
  std::function<const Sheet*()> dataWorksheetSheet;
  std::function<void(Sheet&& sheet)> restoreDataWorksheet;
  // The main window's caption ("Zequira" or "Zequira (<file name>)") and its recent files.
  std::function<void(const std::string& caption)> setMainCaption;
  std::function<void(const std::string& path)> updateRecentFiles;
  // After a successful read, once the state is in place: refresh the windows that show it
  // (the data worksheet, the autocorrelation, summary, interpolation and map windows).
  std::function<void()> refreshWindowsAfterRead;
};
ProjectFileHooks& ProjectFileHook();

// WriteParameterFile: writes the whole state to State().parameterFilePath. True when the
// file was written completely. A refused name returns false at once (the check reported
// it). Any other failure shows ParameterFileNotSavedMessage (or the cannot-replace message),
// keeps the old file as it was and empties the path.
bool WriteParameterFile();

// How a save puts a worksheet block into the file: a block above kLargeWorksheetBlock bytes
// is copied in pieces of kBlockCopyPiece bytes with the progress window ("Saving file...."),
// and Esc or the window's Cancel stops it between two pieces (false, `cancelFlag` set).
inline constexpr std::size_t kLargeWorksheetBlock = 1'000'000;
inline constexpr std::size_t kBlockCopyPiece = 32'000;
bool CopyWorksheetBlock(std::string& out, std::string_view block);

// ReadParameterFile: reads the project file `path`. True when the project was read; the
// running state is then the file's, named `path`. On any failure the running state is left
// exactly as it was, its file name included, and the failure is reported in the system's
// words.
bool ReadParameterFile(const std::string& path);

// ReplaceFolder: everything up to and including the path's last folder separator ("/" or
// "\\") becomes `folder`; a path without one gets `folder` put in front; an empty path stays
// empty.
void ReplaceFolder(std::string& path, const std::string& folder);
// The bundled demonstration projects keep their file names in the user folder: for a
// project whose name says it is one, the eleven stored file names are moved there.
void MoveDemoFileNames(AnalysisState& s);

// The messages of a file that is not read.
std::string ForeignFileMessage(const std::string& path);
std::string LaterVersionMessage(double fileVersion);
inline constexpr const char* kReadErrorMessage = "File error while reading parameter input file.";
inline constexpr const char* kWriteErrorMessage = "File error while writing parameter file; file not saved.";
// A save that failed: "File error while writing parameter file <path> (<reason>); file not
// saved." with the cause of a failed write (a full disk, a file-size limit, a read-only file
// system, in the words of FileErrorReason); kWriteErrorMessage when nothing was written or
// the save was stopped (no error).
std::string ParameterFileNotSavedMessage(const std::string& path, std::error_code error);

// The state part of a new project (everything the reset owns that no initialiser resets):
// flags, file names, graph output settings and data arrays. The window parts and the
// initialisers are the caller's.
void ResetProjectState(AnalysisState& s, const std::string& currentFolder);
// Empties the lag class interval worksheets of Z, Z2 and X (a new project and every project
// read start without user-defined classes).
void ClearIntervalSheets(AnalysisState& s);

}  // namespace zq
