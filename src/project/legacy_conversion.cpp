// The conversion of DOS-era files: the converter run, the read of its output, and the new
// project built from it.
#include "project/legacy_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

#include "core/analysis_hooks.h"
#include "core/atomic_file.h"
#include "core/data_build.h"
#include "core/scratch_folder.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "project/parameter_file.h"
#include "project/project_file.h"
#include "semivariance/model_fitting.h"
#include "semivariance/model_functions.h"
#include "semivariance/semivariance_calc.h"
#include "shell/project_hooks.h"
#include "shell/startup.h"

namespace zq {

LegacyConversionHooks& LegacyConversionHook() {
  static LegacyConversionHooks hooks;
  return hooks;
}

std::string MissingConverterMessage() {
  return "Cannot convert file because of missing program component -- file zqread is not in "
         "application directory.";
}

std::string NoValidDataMessage(const std::string& path) {
  return "Sorry; file " + path + " does not appear to contain valid Zequira data.";
}

std::string LegacyWarningText(const std::string& path) {
  return "File " + path + " appears to be a Zequira DOS file;" +
         " press OK to convert to a Zequira Windows file and " + " recalculate base statistics.";
}

bool IsLegacyProjectFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[8];
  if (!in.read(head, sizeof head)) return false;
  double version = 0;
  std::memcpy(&version, head, sizeof version);
  return ClassifyParameterVersion(version, State().programVersion, path) == ParameterFileKind::Legacy;
}

std::string LegacyBackupName(const std::string& path) {
  const bool threeLetterExtension = path.size() >= 4 && path[path.size() - 4] == '.';
  const std::string backup = (threeLetterExtension ? path.substr(0, path.size() - 4) : path) + ".old";
  // A file that already ends in ".old" would be its own backup, and the project written under
  // its name would leave no copy of it: such a file is kept under its whole name extended.
  std::error_code ec;
  if (backup == path || std::filesystem::equivalent(backup, path, ec)) return path + ".old";
  return backup;
}

namespace {

// The upper half of code page 437, the character set of the DOS-era programs' texts.
constexpr char16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

std::string LegacyText(const std::string& raw) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t b = 0, e = raw.size();
  while (b < e && blank(raw[b])) ++b;
  while (e > b && blank(raw[e - 1])) --e;
  std::string out;
  out.reserve(e - b);
  for (std::size_t i = b; i < e; ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    AppendUtf8(out, c < 0x80 ? char16_t{c} : kCodePage437[c - 0x80]);
  }
  return out;
}

namespace {

// A filter bound of the old file: its missing-value constant (or the file's own missing value)
// means no bound.
double Bound(double v, double fileMissing) {
  if (!std::isfinite(v) || v == fileMissing || v == zqread::LegacyMissingValue()) return missingMarker;
  return v;
}

void SetSample(Sheet& sheet, int row, int col, double v, const zqread::LegacyConversionFile& file) {
  // A missing value, and a value no number cell can hold, leave the cell empty.
  if (zqread::IsMissingSample(file, v) || !std::isfinite(v)) sheet.ClearCell(row, col);
  else sheet.SetNumber(row, col, v);
}

}  // namespace

void FillConvertedWorksheet(const zqread::LegacyConversionFile& c, AnalysisState& s, Sheet& sheet,
                            std::string& description) {
  s.fileVersion = c.version;
  s.preferences.MissingValue = c.missingValue;
  description.clear();
  for (const std::string* line : {&c.title1, &c.title2, &c.title3}) {
    if (!description.empty()) description += '\n';
    description += LegacyText(*line);
  }
  while (!description.empty() && description.back() == '\n') description.pop_back();
  s.wsFilterXMax = Bound(c.filterXMax, c.missingValue);
  s.wsFilterXMin = Bound(c.filterXMin, c.missingValue);
  s.wsFilterYMax = Bound(c.filterYMax, c.missingValue);
  s.wsFilterYMin = Bound(c.filterYMin, c.missingValue);
  s.data2D = !c.oneDimensional;
  s.transformTypeZ = c.logTransform == -1 ? kTransformNone : kTransformLog;
  s.logOffsetZ = c.logOffset;
  s.backTransformZ[0] = c.logBackTransform;

  const int n = std::max(0, c.sampleCount);
  const int lastColumn = std::max({s.wsSIDField, s.wsXField, s.wsYField, s.wsZField});
  if (sheet.ColumnCount() < lastColumn) sheet.SetColumnCount(lastColumn);
  sheet.SetRowCount(n + 1);
  for (int m = 1; m <= n; ++m) {
    const std::size_t i = static_cast<std::size_t>(m - 1);
    if (s.wsXField > 0) SetSample(sheet, m, s.wsXField, c.sampleX[i], c);
    if (s.wsYField > 0) SetSample(sheet, m, s.wsYField, c.sampleY[i], c);
    if (s.wsZField > 0) SetSample(sheet, m, s.wsZField, c.sampleZ[i], c);
    if (s.wsSIDField > 0) sheet.SetNumber(m, s.wsSIDField, m);
  }
  s.wsBaseInputFile = LegacyText(c.baseInputFile);
  s.wsXName = LegacyText(c.xName);
  s.wsYName = LegacyText(c.yName);
  s.wsZName = LegacyText(c.zName);
  s.wsDataTitle = LegacyText(c.dataTitle);
  const int names = Sheet::kFirstHeaderRow + 2;
  if (s.wsSIDField > 0) {
    sheet.SetText(names, s.wsSIDField, "Location");
    // The sample numbers are whole numbers.
    sheet.SetColumnDecimals(s.wsSIDField, 0);
    if (s.wsSIDField <= static_cast<int>(s.wsColumnDecimals.size())) s.wsColumnDecimals[s.wsSIDField - 1] = 0;
  }
  if (s.wsXField > 0) sheet.SetText(names, s.wsXField, s.wsXName);
  if (s.wsYField > 0) sheet.SetText(names, s.wsYField, s.wsYName);
  if (s.wsZField > 0) sheet.SetText(names, s.wsZField, s.wsZName);
}

void ApplyConvertedSettings(const zqread::LegacyConversionFile& c, AnalysisState& s) {
  if (!c.settingsValid) return;
  auto& lag = s.semLagSettingsZ;
  lag.activeLag = c.activeLag;
  lag.lagInterval = c.lagInterval;
  lag.principalAxis = c.principalAxis;
  lag.axisTolerance = c.axisTolerance;
  lag.nActiveClasses = c.lagClassCount;
  lag.uniformIntervals = c.userLagClasses == 0;
  lag.intervalFileName = LegacyText(c.lagIntervalFile);
  // The offset is a switch of half a class (as the old programs stored it, 0.5 or nothing);
  // any other positive value is taken as the switch turned on.
  s.semLagOffset = c.lagOffset > 0 ? 0.5 : 0;
  s.preferences.semOffset = c.lagOffset > 0;

  auto& k = s.krgSettings;
  k.requestedXMin = c.interpolationGridLimit1;
  k.requestedXMax = c.interpolationGridLimit2;
  k.requestedYMin = c.interpolationGridLimit3;
  k.requestedYMax = c.interpolationGridLimit4;
  k.maxNeighbors = c.interpolationLong1;
  k.minNeighbors = 1;
  k.searchRadius = c.interpolationDouble1;
  k.regularGrid = c.interpolationFlag1 != 0;
  k.xInterval = k.yInterval = c.interpolationGridInterval;
  k.anisotropicModel = c.interpolationLong2;
  k.pointKriging = c.interpolationFlag2 ? 0 : 1;
  k.discretizationX = k.discretizationY = 2;
  k.boundZ = false;
  k.usePolygon = c.interpolationFlag3;
  k.pointsFile = LegacyText(c.polygonFile);
  s.krgOutputFile = LegacyText(c.interpolationOutputFile);

  auto& g = s.mapGridInfo;
  g.gridXMin = c.mapGridLimit1;
  g.gridXMax = c.mapGridLimit2;
  g.gridYMin = c.mapGridLimit3;
  g.gridYMax = c.mapGridLimit4;
  g.xInterval = g.yInterval = c.mapGridInterval;
  g.regularGrid = c.mapFlag1 != 0;
  g.twoD = !c.mapFlag2;
  g.xTitle = LegacyText(c.mapName1);
  g.yTitle = LegacyText(c.mapName2);
  g.zTitle = LegacyText(c.mapName3);
  g.errorTitle = LegacyText(c.mapName4);
  g.setTitle = LegacyText(c.mapTitle);
  s.mapInputFile = LegacyText(c.mapInputFile);
  // The map types of both programs are 1 transect, 2 contour map, 3 surface; another value
  // keeps the new project's.
  if (c.mapType >= kMapTransect && c.mapType <= kMap3D) s.mapType() = c.mapType;
  auto& contours = s.mapContourDetails;
  if (c.mapLong1 >= 1 && c.mapLong1 < static_cast<int>(contours.zLevels.size())) contours.bandCount = c.mapLong1;
  auto& levels = c.mapType == 0 ? contours.zLevels : contours.errorLevels;
  for (int i = 0; i < 6; ++i) levels[static_cast<std::size_t>(i) + 1] = c.mapValues[static_cast<std::size_t>(i)];
}

namespace {

bool KnownModelType(std::int32_t t) { return t >= kModelLinear && t <= kModelGaussian; }

}  // namespace

void RestoreConvertedModels(const zqread::LegacyConversionFile& c, AnalysisState& s) {
  if (!c.settingsValid) return;
  auto& lag = s.semLagSettingsZ;
  const auto& results = s.semResultsZ;
  if (KnownModelType(c.isoModelType)) {
    lag.showModel = true;
    auto& m = s.semModelIsoZ;
    for (int t = 1; t <= 5; ++t) {
      const std::size_t k = static_cast<std::size_t>(t - 1);
      m.nugget[k] = c.isoNugget[k];
      m.partialSill[k] = c.isoSill[k] - c.isoNugget[k];  // kept as it is when below 0
      m.sill[k] = c.isoSill[k];
      m.majorRange[k] = c.isoRange[k];
      m.effectiveRange[k] = EffectiveRange(t, m.majorRange[k]);
      const GoodnessOfFit fit = RSQUAREISOF(t, m.nugget[k], m.partialSill[k], m.majorRange[k],
                                            lag.nActiveClasses, results.isotropic);
      m.r2[k] = fit.r2;
      m.rss[k] = fit.rss;
    }
    SelectModelType(m, c.isoModelType, false);
  }
  if (KnownModelType(c.anisoModelType)) {
    lag.showModel = true;
    auto& m = s.semModelAnisoZ;
    const std::array<const LagClassSeries*, 4> directions = {&results.directional[0], &results.directional[1],
                                                             &results.directional[2], &results.directional[3]};
    for (int t = 1; t <= 5; ++t) {
      const std::size_t k = static_cast<std::size_t>(t - 1);
      m.nugget[k] = c.anisoNugget[k];
      m.partialSill[k] = c.anisoSill[k] - c.anisoNugget[k];
      m.sill[k] = c.anisoSill[k];
      m.majorRange[k] = c.anisoRangeMajor[k];
      m.minorRange[k] = c.anisoRangeMinor[k];
      m.effectiveRange[k] = EffectiveRange(t, m.majorRange[k]);
      m.effectiveMinorRange[k] = EffectiveRange(t, m.minorRange[k]);
      const GoodnessOfFit fit = RSQUAREANISOF(t, m.nugget[k], m.partialSill[k], m.minorRange[k], m.majorRange[k],
                                              lag.nActiveClasses, lag.principalAxis, directions);
      m.r2[k] = fit.r2;
      m.rss[k] = fit.rss;
    }
    SelectModelType(m, c.anisoModelType, true);
  }
}

// ---------------------------------------------------------------- the whole conversion

namespace {

void FileAlert(const std::string& text) { MsgBox(text, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning); }

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The converter's own reason, without its program-name prefix and trailing line ends.
std::string ConverterReason(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.rfind("zqread: ", 0) == 0) text.erase(0, 8);
  return text;
}

// Runs the converter on `path`; the items of its output, or nullopt after saying why not.
std::optional<zqread::LegacyConversionFile> RunConverter(const std::string& path) {
  auto& hooks = LegacyConversionHook();
  const std::string program = hooks.converterPath ? hooks.converterPath() : std::string();
  std::error_code ec;
  if (program.empty() || !std::filesystem::is_regular_file(program, ec)) {
    FileAlert(MissingConverterMessage());
    return std::nullopt;
  }
  // The converter's output goes into a private folder, removed with everything in it when done.
  ScratchFolder scratch("convert");
  if (!scratch.ok()) {
    FileAlert(std::string(kLegacyReadError) + "\n\nNo folder for the converter's output could be made.");
    return std::nullopt;
  }
  const std::string output = scratch.File("converted.zqc");
  ConverterRun run;
  if (hooks.runConverter) run = hooks.runConverter(program, {path, output}, hooks.timeLimitSeconds);
  else run.errorText = "no way to start programs";
  const std::string reason = ConverterReason(run.errorText);
  switch (run.end) {
    case ConverterRun::End::Cancelled:
      return std::nullopt;
    case ConverterRun::End::TimedOut: {
      const long seconds = std::lround(hooks.timeLimitSeconds);
      FileAlert("The converter did not finish within " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                " and was stopped; file not converted.");
      return std::nullopt;
    }
    case ConverterRun::End::FailedToStart:
      FileAlert("Cannot convert file: the converter " + program + " could not be started (" + reason + ").");
      return std::nullopt;
    case ConverterRun::End::Crashed:
      FileAlert("The converter stopped unexpectedly; file not converted.");
      return std::nullopt;
    case ConverterRun::End::Exited:
      break;
  }
  if (run.exitCode != 0) {
    std::string why = reason.empty() ? "The converter ended with status " + std::to_string(run.exitCode) + "." : reason;
    if (run.exitCode == 1) why = "The converter could not read the file: " + why;
    FileAlert(std::string(kLegacyReadError) + "\n\n" + why);
    return std::nullopt;
  }
  const auto bytes = ReadBytes(output);
  if (!bytes) {
    FileAlert(std::string(kLegacyRewriteError) + "\n\nThe converter reported success but wrote no output.");
    return std::nullopt;
  }
  zqread::LegacyConversionFile items;
  std::string why;
  if (!zqread::DecodeConversionFile(*bytes, items, why)) {
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    FileAlert(std::string(kLegacyRewriteError) + "\n\n" + why + ".");
    return std::nullopt;
  }
  return items;
}

// The running project and its data worksheet, put back as they were when a step fails.
struct ProjectSnapshot {
  std::unique_ptr<AnalysisState> state;
  std::optional<Sheet> worksheet;
};

ProjectSnapshot TakeSnapshot() {
  ProjectSnapshot snap;
  snap.state = std::make_unique<AnalysisState>(State());
  auto& hooks = ProjectFileHook();
  if (const Sheet* sheet = hooks.dataWorksheetSheet ? hooks.dataWorksheetSheet() : nullptr) snap.worksheet = *sheet;
  return snap;
}

void PutBack(ProjectSnapshot& snap) {
  State() = std::move(*snap.state);
  auto& hooks = ProjectFileHook();
  if (snap.worksheet && hooks.restoreDataWorksheet) hooks.restoreDataWorksheet(std::move(*snap.worksheet));
  CallHook(hooks.refreshWindowsAfterRead);
  CallHook(Hooks().refreshWindowCaptions);
  CallHook(hooks.setMainCaption, MainCaptionFor(State().parameterFilePath));
}

// Keeps the DOS-era file as its backup and writes the project under its name. False when the
// project was not written (the DOS-era file then stays as it was).
bool RewriteAsProject(const std::string& path) {
  const std::string backup = LegacyBackupName(path);
  std::error_code ec;
  const bool hadBackup = std::filesystem::exists(backup, ec);
  if (hadBackup &&
      MsgBox("The backup file " + backup + " already exists. Replace it with the DOS file " + path +
                 "?\n\nNo keeps it; the converted project is then not written to disk.",
             titles::Query, MsgButtons::YesNo, MsgIcon::Question, 2) != MsgAnswer::Yes)
    return false;
  const auto original = ReadBytes(path);
  bool copied = false;
  if (original) {
    // The copy keeps the DOS-era file's permissions: a private file stays private.
    AtomicFile out(backup);
    out.TakePermissionsOf(path);
    out.stream().write(reinterpret_cast<const char*>(original->data()), static_cast<std::streamsize>(original->size()));
    copied = out.ok() && out.Commit();
  }
  if (!copied) {
    FileAlert(std::string("File error while writing backup file ") + backup + "; the converted project is not written.");
    return false;
  }
  SetStatusText(" Writing new parameter file....");
  State().parameterFilePath = path;
  if (WriteParameterFile()) return true;
  // The writer kept the DOS-era file as it was; a backup made just now goes again.
  State().parameterFilePath = path;
  if (!hadBackup) std::filesystem::remove(backup, ec);
  return false;
}

}  // namespace

namespace {

// `path` is a copy: the caller may pass the state's own path, which the reset below empties.
bool ConvertSteps(std::string path) {
  auto& s = State();
  auto& hooks = LegacyConversionHook();
  s.cancelFlag = false;
  bool makeBackup = true;
  if (hooks.confirmConversion && !hooks.confirmConversion(path, makeBackup)) {
    s.cancelFlag = true;
    return false;
  }
  SetBusy(true);
  SetStatusText("Reading and processing legacy file....");
  const auto items = RunConverter(path);
  if (!items || !RowsFitOrSay(items->sampleCount, RowLimitCommand::Import)) {
    SetStatusText("");
    SetBusy(false);
    return false;
  }

  // From here the running project is given up for a new one; it comes back when the data
  // cannot be built.
  ProjectSnapshot snap = TakeSnapshot();
  RunResetProject();
  auto& fileHooks = ProjectFileHook();
  const Sheet* current = fileHooks.dataWorksheetSheet ? fileHooks.dataWorksheetSheet() : nullptr;
  Sheet sheet = current ? *current : Sheet(Sheet::kMaxColumns, 1);
  std::string description;
  FillConvertedWorksheet(*items, s, sheet, description);
  s.parameterFilePath = path;
  s.wsDataDescription = description;
  std::string buildTitle;
  for (char ch : description) buildTitle += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  s.cancelFlag = false;
  bool built = false;
  try {
    built = BuildDataArrays(sheet, buildTitle);
  } catch (const std::exception&) {
    built = false;
  }
  if (!built || s.statsZTransformed.count < 1) {
    PutBack(snap);
    FileAlert(NoValidDataMessage(path));
    SetStatusText("");
    SetBusy(false);
    return false;
  }
  if (fileHooks.restoreDataWorksheet) fileHooks.restoreDataWorksheet(std::move(sheet));
  if (items->settingsValid) {
    ApplyConvertedSettings(*items, s);
    CallHook(Hooks().buildSummaryStatistics, 0);
    bool failed = false;
    CalculateSemivariance("fromConvertFile", failed);  // a refused run leaves the models unscored
    RestoreConvertedModels(*items, s);
  }
  s.cancelFlag = false;
  if (hooks.refreshWindows) hooks.refreshWindows();
  else CallHook(fileHooks.refreshWindowsAfterRead);
  CallHook(Hooks().refreshWindowCaptions);
  CallHook(Hooks().enableExportActiveData, s.dataBuilt);
  CallHook(Hooks().enableCovariateTools, s.covariateBuilt);

  // Without the rewrite the converted project lives in the program only: it counts as
  // modified, so that leaving it asks to save it.
  const bool written = makeBackup && RewriteAsProject(path);
  if (!written) {
    s.parametersChanged = true;
    // The name is still the DOS-era file's: a later save must not replace it unasked.
    s.confirmReplaceOnSave = true;
    CallHook(fileHooks.setMainCaption, MainCaptionFor(s.parameterFilePath));
    CallHook(fileHooks.updateRecentFiles, s.parameterFilePath);
  }
  SetStatusText("");
  SetBusy(false);
  CallHook(Hooks().showDataWorksheet);
  return true;
}

}  // namespace

bool ConvertLegacyFile(std::string path) {
  const bool converted = ConvertSteps(std::move(path));
  // Whatever happened, the open ends with no cancel pending.
  State().cancelFlag = false;
  return converted;
}

}  // namespace zq
