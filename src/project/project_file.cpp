// The frame of a save and a read of the project file, and the state part of a new project.
#include "project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/analysis_hooks.h"
#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "core/configuration.h"
#include "interpolation/kriging_settings.h"
#include "project/legacy_conversion.h"
#include "project/parameter_file.h"
#include "project/project_upgrade.h"
#include "shell/startup.h"

namespace zq {

ProjectFileHooks& ProjectFileHook() {
  static ProjectFileHooks hooks;
  return hooks;
}

std::string ForeignFileMessage(const std::string& path) {
  return "Sorry; file " + path + " does not appear to be a Zequira file.";
}

std::string LaterVersionMessage(double fileVersion) {
  return "Sorry; you are attempting to read a file that was saved by a later version of Zequira (" +
         FormatNumber(fileVersion, "#.##") +
         "). To read this file you will need to install a more recent version of Zequira; see "
         "Check for Updates in the main menu under the Help command.";
}

namespace {

void FileAlert(const std::string& text) {
  MsgBox(text, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
}

}  // namespace

bool CopyWorksheetBlock(std::string& out, std::string_view block) {
  if (block.size() <= kLargeWorksheetBlock) {
    out.append(block);
    return true;
  }
  auto& s = State();
  auto& progress = Services::Progress();
  s.cancelFlag = false;
  progress.Begin("", "Saving file....");
  bool stopped = false;
  for (std::size_t p = 0; p < block.size() && !stopped;) {
    const std::size_t n = std::min(kBlockCopyPiece, block.size() - p);
    out.append(block.substr(p, n));
    p += n;
    progress.SetValue(static_cast<double>(p) / static_cast<double>(block.size()));
    stopped = progress.CancelRequested() || s.cancelFlag;
  }
  progress.End();
  if (stopped) s.cancelFlag = true;
  return !stopped;
}

bool WriteParameterFile() {
  auto& s = State();
  auto& hooks = ProjectFileHook();
  s.cancelFlag = false;
  // The file of a project the user opened, saved or chose is written over without a question;
  // a name the user never confirmed must not replace a file of that name unasked.
  const char* overwrite = s.confirmReplaceOnSave ? "CONFIRMOVERWRITE" : "NOCONFIRMOVERWRITE";
  if (!ValidateFileName(s.parameterFilePath, 1, overwrite, "NOSUPPRESS")) return false;
  SetBusy(true);
  SetStatusText("Writing parameter file; please wait....");

  bool ok = false;
  std::string failure = kWriteErrorMessage;
  try {
    const Sheet* data = hooks.dataWorksheetSheet ? hooks.dataWorksheetSheet() : nullptr;
    // A stopped copy of a large worksheet writes nothing: the old file stays as it was.
    const auto bytes = WriteParameterBytes(s, StateWorksheetSheets(s, data), CopyWorksheetBlock);
    if (bytes) {
      // Written beside the target and renamed over it when complete: a failed save keeps the
      // old file as it was.
      AtomicFile out(s.parameterFilePath);
      if (out.ok()) out.stream().write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
      ok = out.ok() && out.Commit();
      const std::error_code e = out.error();
      std::error_code ignored;
      if (!ok) failure = ParameterFileNotSavedMessage(s.parameterFilePath, e);
      if (!ok && std::filesystem::exists(s.parameterFilePath, ignored) &&
          (e == std::errc::permission_denied || e == std::errc::operation_not_permitted ||
           e == std::errc::read_only_file_system))
        failure = "Cannot replace existing file (may be Read-only); specify a different file name and try again.";
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    FileAlert(failure);
    s.parameterFilePath.clear();
  }
  CallHook(hooks.setMainCaption, MainCaptionFor(s.parameterFilePath));
  SetStatusText("");
  if (ok) {
    s.parametersChanged = false;
    s.confirmReplaceOnSave = false;
    CallHook(hooks.updateRecentFiles, s.parameterFilePath);
  }
  SetBusy(false);
  return ok;
}

std::string ParameterFileNotSavedMessage(const std::string& path, std::error_code error) {
  if (!error) return kWriteErrorMessage;
  return "File error while writing parameter file " + path + " (" + FileErrorReason(error) + "); file not saved.";
}

void ReplaceFolder(std::string& path, const std::string& folder) {
  if (path.empty()) return;
  const std::size_t cut = path.find_last_of("/\\");
  path = folder + (cut == std::string::npos ? path : path.substr(cut + 1));
}

void MoveDemoFileNames(AnalysisState& s) {
  std::string lower = s.parameterFilePath;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool demo = false;
  for (const char* name : {"demo1d -- 1dimensional analysis", "demo2d -- 2dimensional analysis",
                           "demo2d -- cokriging analysis"})
    demo = demo || lower.find(name) != std::string::npos;
  if (!demo) return;
  for (std::string* p : {&s.wsBaseInputFile, &s.semLagSettingsZ.intervalFileName, &s.krgOutputFile,
                         &s.krgPolygonImportFile, &s.krgPostingFile, &s.mapInputFile, &s.mapLevelFile,
                         &s.mapPostingFile, &s.krgSettings.pointsFile, &s.mapGridInfo.pointsFile,
                         &s.semLagSettingsX.intervalFileName})
    ReplaceFolder(*p, s.userFolder);
}

namespace {

// The whole file, or nullopt when it cannot be read. Read in one piece into a string of its
// size: a project of a few hundred megabytes is taken at the speed of the disk, in no more
// memory than its own.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), size);
  // A file that changed size meanwhile is read as far as it goes; the reader finds it cut.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The read itself; true when the state was replaced by the file's.
bool ReadInto(AnalysisState& live) {
  const std::string path = live.parameterFilePath;
  const auto bytes = ReadWholeFile(path);
  if (!bytes || bytes->size() < 8) {
    FileAlert(kReadErrorMessage);
    return false;
  }
  double version = 0;
  std::memcpy(&version, bytes->data(), 8);
  switch (ClassifyParameterVersion(version, live.programVersion, path)) {
    case ParameterFileKind::Foreign:
      FileAlert(ForeignFileMessage(path));
      return false;
    case ParameterFileKind::Later:
      FileAlert(LaterVersionMessage(version));
      return false;
    case ParameterFileKind::Legacy:
      // Files of earlier layouts need their conversion, which this version does not carry.
      FileAlert(kReadErrorMessage);
      return false;
    case ParameterFileKind::Older:
    case ParameterFileKind::Current:
      break;
  }
  // Into a copy of the running state: fields the file does not hold keep their values, and
  // a failure part-way leaves the running project untouched.
  auto fresh = std::make_unique<AnalysisState>(live);
  // The lag class intervals belong to the project: a file without them leaves none, not the
  // classes of the project that was open before.
  ClearIntervalSheets(*fresh);
  RestoredSheets sheets;
  std::vector<std::string> notes;
  if (!ReadParameterBytes(*bytes, *fresh, sheets, &notes)) {
    FileAlert(sheets.beyondRowLimit.empty() ? std::string(kReadErrorMessage) : RowLimitOpenMessage(sheets.beyondRowLimit));
    return false;
  }
  UpgradeOldParameterSettings(*fresh);
  fresh->parameterFilePath = path;
  fresh->confirmReplaceOnSave = false;
  fresh->krgOutputFileTyped = false;
  fresh->readingParameterFile = true;
  MoveDemoFileNames(*fresh);
  live = std::move(*fresh);
  InstallRestoredSheets(live, sheets);
  auto& hooks = ProjectFileHook();
  if (sheets.fixed[kBlockDataWorksheet] && hooks.restoreDataWorksheet)
    hooks.restoreDataWorksheet(std::move(*sheets.fixed[kBlockDataWorksheet]));
  // Files before 3.07 kept preferences of their own, which were dropped: the running
  // preferences are those of the settings store.
  if (live.fileVersion < 3.07) ConfigurationSettings("GET", "All");
  for (const std::string& note : notes) FileAlert(note);
  return true;
}

}  // namespace

bool ReadParameterFile(const std::string& path) {
  auto& s = State();
  auto& hooks = ProjectFileHook();
  // A DOS-era file goes to its conversion, which reports its own outcome.
  if (IsLegacyProjectFile(path)) return ConvertLegacyFile(path);
  // The project in memory keeps its own name until the file has been read: a failed read
  // leaves it as it was, never under the name of the file that could not be read.
  const std::string previousPath = s.parameterFilePath;
  s.parameterFilePath = path;
  SetBusy(true);
  SetStatusText("Reading and processing parameter file; please wait....");
  s.readingParameterFile = true;
  bool ok = false;
  if (ValidateFileName(s.parameterFilePath, 2, "NULL", "NOSUPPRESS")) {
    try {
      ok = ReadInto(s);
    } catch (const std::bad_alloc&) {
      FileAlert(kReadErrorMessage);
      ok = false;
    }
  }
  if (ok) {
    // The simple-kriging mean read stays the user's where it is not the one the data give.
    AdoptSimpleKrigingMean();
    // The windows that show the restored state; a failing refresh does not undo the read.
    try {
      SetStatusText("Completing file read; please wait....");
      CallHook(hooks.refreshWindowsAfterRead);
    } catch (const std::exception&) {
    }
    s.preferences.semOffset = s.semLagOffset != 0;
    CallHook(Hooks().refreshWindowCaptions);
    CallHook(hooks.setMainCaption, MainCaptionFor(s.parameterFilePath));
  }
  if (!ok) s.parameterFilePath = previousPath;
  CallHook(Hooks().enableExportActiveData, s.dataBuilt);
  CallHook(Hooks().enableCovariateTools, s.covariateBuilt);
  s.readingParameterFile = false;
  if (ok) {
    s.parametersChanged = false;
    CallHook(hooks.updateRecentFiles, s.parameterFilePath);
  }
  SetStatusText("");
  SetBusy(false);
  CallHook(Hooks().showDataWorksheet);
  return ok;
}

void ResetProjectState(AnalysisState& s, const std::string& currentFolder) {
  s.wsBaseInputFile.clear();
  s.dataBuilt = s.covariateAssigned = s.covariateBuilt = false;
  s.semLagSettingsZ.calculated = s.semLagSettingsZ2.calculated = s.semLagSettingsX.calculated = false;
  s.data2D = true;
  s.cloudVariable = 1;
  s.confirmReplaceOnSave = false;
  for (std::string* name : {&s.parameterFilePath, &s.krgOutputFile, &s.krgPostingFile,
                            &s.krgPolygonImportFile, &s.krgSettings.pointsFile, &s.mapInputFile,
                            &s.mapPostingFile, &s.mapLevelFile})
    name->clear();
  auto& g = s.graphOutput;
  g.printSize = 100;
  g.graphOutputMode = 0;
  std::string folder = currentFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  g.graphFileName = folder + "ZQGraph.wmf";
  g.firstPage = g.lastPage = 1;
  g.copies = 1;
  // Released, not only emptied.
  auto release = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
  release(s.dataY);
  release(s.dataX);
  release(s.dataRecordRow);
  release(s.dataSampleId);
  release(s.dataYZ2);
  release(s.dataXZ2);
  release(s.dataSortIndexZ2);
  release(s.coLocatedSampleIds.values);
  s.wsDataDescription.clear();
  release(s.dataSortIndex);
  release(s.dataZTransformed);
  release(s.dataZ);
  release(s.coLocatedRows.values);
  release(s.coLocatedTransformed.values);
  release(s.coLocated.values);
  release(s.dataDrift);
  ClearIntervalSheets(s);
}

void ClearIntervalSheets(AnalysisState& s) {
  // Emptied slots: a window still showing one keeps its layout and shows no stale classes.
  for (auto& sheet : s.semIntervalSheets) sheet.reset();
}

}  // namespace zq
