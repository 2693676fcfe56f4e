// Start-up defaults: user folder, temporary files, decimal separator, default records.
#include "core/program_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <locale>
#include <random>
#include <sstream>

#include "core/file_names.h"
#include "core/run_files.h"
#include "core/scratch_folder.h"
#include "core/services.h"

namespace zq {
namespace fs = std::filesystem;

namespace {

// The error_code overload keeps the filesystem library from throwing; a path that cannot be
// examined, for instance for lack of access, counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// An empty folder comes back as "/", the root, so callers must rule out the empty string or
// replace it first.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The current folder; "." when the platform cannot name it (never "", which would make
// "/" of the names below).
std::string CurrentFolder() {
  // On failure current_path leaves an empty path and sets ec; the empty text, not ec, is what
  // selects ".".
  std::error_code ec;
  std::string folder = fs::current_path(ec).string();
  return folder.empty() ? std::string(".") : folder;
}

// A name no file of the folder has yet: "zq" + 12 hex digits + ".tmp".
std::string UniqueName(const std::string& folder) {
  // One generator serves the whole run, so successive calls continue its sequence. Mixing in the
  // process number gives two processes different seeds even if random_device hands both the same
  // value.
  static std::mt19937_64 rng{std::random_device{}() ^ static_cast<unsigned long>(::getpid())};
  static const char hex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "zq";
    auto bits = rng();
    // Each pass takes the lowest four bits as one digit and shifts them out, so 48 of the 64
    // random bits are used.
    for (int i = 0; i < 12; ++i, bits >>= 4) name += hex[bits & 15];
    name += ".tmp";
    if (!Exists(folder + name)) return folder + name;
  }
  return folder + "zq" + std::to_string(::getpid()) + ".tmp";
}

// Creates the file as raw bytes (never over an existing file) and closes it.
void CreateEmpty(const std::string& path) {
  // A failed open is not reported here; Prove notices it by looking for the file afterwards. Mode
  // 0600 gives access to the owner alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) ::close(fd);
}

void Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// The four checks; false with writeFailed telling which kind failed.
bool Prove(const std::string& candidate, bool& writeFailed) {
  // Creating and deleting are each tried twice, and success leaves no file behind. If the first
  // deletion fails, the file is still there for the third check, so c2 is false while c1 and c3
  // are true: the result is false with writeFailed false, which means deleting was the problem.
  CreateEmpty(candidate);
  const bool c1 = Exists(candidate);
  if (Exists(candidate)) Remove(candidate);
  const bool c2 = !Exists(candidate);
  CreateEmpty(candidate);
  const bool c3 = Exists(candidate);
  if (Exists(candidate)) Remove(candidate);
  const bool c4 = !Exists(candidate);
  writeFailed = !c1 || !c3;
  return c1 && c2 && c3 && c4;
}

}  // namespace

// Returns a folder that ends in "/": "/home/u//" is trimmed to "/home/u" and gives
// "/home/u/ZQWin/". When that subfolder neither exists nor can be made, the documents folder
// itself is returned.
std::string ResolveUserFolder(std::string_view documentsFolder) {
  std::string documents(documentsFolder);
  if (documents.empty()) documents = CurrentFolder();
  while (documents.size() > 1 && documents.back() == '/') documents.pop_back();
  const std::string folder = WithSlash(documents) + "ZQWin/";
  if (!IsDir(folder)) {
    std::error_code ec;
    fs::create_directory(folder, ec);  // one level only
  }
  // The folder is looked for again instead of reading ec, so one that another process has just
  // made is accepted too.
  if (IsDir(folder)) return folder;
  return WithSlash(documents);
}

// Gives up the previous file, then tries the user folder and after it the current folder. An empty
// result means that neither worked and that the user has already been told.
std::string CreateTempFile(std::string_view previousPath) {
  const std::string previous(previousPath);
  if (!previous.empty()) DeleteOwnedRunFile(previous);
  bool writeFailed = false;
  // The proven name is created once more and kept open for the run: it is this run's file.
  auto keep = [&](const std::string& candidate) {
    if (!Prove(candidate, writeFailed)) return false;
    // Prove has removed its trial files by now, so this creation can fail on its own; it then
    // counts as a write failure in the message below.
    writeFailed = !CreateOwnedRunFile(candidate);
    return !writeFailed;
  };
  const std::string first = UniqueName(WithSlash(State().userFolder));
  // With no user folder set, WithSlash has made "/" of it; the test comes before keep so that
  // nothing is created in the root.
  if (!State().userFolder.empty() && keep(first)) return first;
  const std::string second = UniqueName(WithSlash(CurrentFolder()));
  if (keep(second)) return second;
  // keep overwrites writeFailed on every call, so the wording and the path shown both belong to
  // the second candidate.
  MsgBox(std::string(writeFailed ? "File error while attempting to write to temporary graph file ("
                                 : "File error while attempting to delete temporary graph file (") +
             second + ").",
         titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
  return {};
}

// Finds the separator by printing a third in the user's locale: "0.333333" holds a point and gives
// ".", "0,333333" holds none and gives ",".
std::string DecimalSeparatorOfLocale() {
  std::string text;
  try {
    std::ostringstream out;
    // Constructing std::locale("") throws when the environment names a locale the system does not
    // have, hence the try block.
    out.imbue(std::locale(""));
    out << 1.0 / 3.0;
    text = out.str();
  } catch (...) {
    return ".";  // no usable user locale: the classic one writes a point
  }
  const auto dot = text.find('.');
  return dot != std::string::npos && dot + 1 > 1 ? "." : ",";
}

// Reads buttonFaceColor and the present window background from s, so both must be set before the
// call.
void SetStartupDefaultRecords(AnalysisState& s) {
  Preferences p;  // every field at its documented default
  p.graphBackgroundColor = s.buttonFaceColor;
  // Carried over from the old record, and so it must be read before the next line replaces that
  // record.
  p.windowBackgroundColor = s.preferenceDefaults.windowBackgroundColor;
  s.preferenceDefaults = p;
  s.mapContourDetails = DefaultMapContourDetails(p);
  s.semLagOffset = 0;
  s.baseImportDefaults = ImportSettings{};
  s.baseImport = s.baseImportDefaults;
  // Only the listed fields are reset; anything else in the three lag records keeps its value.
  for (LagSettings* lag : {&s.semLagSettingsZ, &s.semLagSettingsZ2, &s.semLagSettingsX}) {
    lag->principalAxis = 0;
    lag->axisTolerance = 22.5;
    lag->uniformIntervals = true;
    lag->intervalFileName.clear();
    lag->showSampleVariance = false;
    lag->showModel = true;
  }
  // Every posting map of Z and Z2 starts with four quantile classes.
  s.graphPosting2dZLevels.breakType = kBreakQuantiles;
  s.graphPosting2dZLevels.numberOfBreaks = 4;
  // Copies the whole record, so it has to follow the two assignments above for Z2 to get the same
  // classes.
  s.graphPosting2dZ2Levels = s.graphPosting2dZLevels;
}

ContourDetails DefaultMapContourDetails(const Preferences& defaults) {
  ContourDetails c{};
  c.initialised = false;
  c.projection = 3;
  c.heightWidthRatio = 0.5;
  c.showLegend = true;
  c.legendContinuous = true;
  c.surfaceContour = false;
  c.surfaceColorBands = true;
  c.surfaceSmoothing = true;
  c.surfaceSolidPedestal = false;
  c.surfaceWireframe = true;
  c.wireframeWeave = 0;
  c.ceilingContourLines = c.ceilingColorBands = c.floorContourLines = c.floorColorBands = false;
  c.gridLinesX = c.gridLinesY = c.gridLinesZ = false;
  c.bandCount = 10;
  c.palette = 1;
  c.bandColors.fill(0);
  c.zLevels.fill(0);
  c.errorLevels.fill(0);
  // Bands count from 1: entries 1 to 10 are set here, while entry 0 and those past bandCount stay
  // 0 from the fills above.
  for (int n = 1; n <= c.bandCount; ++n) {
    c.bandColors[n] = defaults.mapContourDefaultColor[n];
    c.zLevels[n] = missingMarker;
    c.errorLevels[n] = missingMarker;
  }
  c.dataZMin = c.dataZMax = c.dataErrorMin = c.dataErrorMax = missingMarker;
  c.invertColors = c.dynamicColors = false;
  c.showZ = true;
  c.showError = c.showPosting = c.postingOnly = false;
  return c;
}

// Starts from the map defaults of a fresh Preferences, not the stored ones, and overrides what
// differs. Row n of the ramp is the color of band n, running from black at band 1 to pale blue
// (227, 233, 255) at band 15.
ContourDetails DefaultAnisoMapContourDetails() {
  static constexpr int ramp[16][3] = {{0, 0, 0},       {0, 0, 0},       {0, 24, 140},
                                      {0, 30, 168},    {0, 34, 196},    {0, 38, 219},
                                      {0, 44, 249},    {13, 55, 255},   {28, 67, 255},
                                      {47, 83, 255},   {66, 99, 255},   {89, 118, 255},
                                      {108, 134, 255}, {166, 182, 255}, {208, 217, 255},
                                      {227, 233, 255}};
  ContourDetails c = DefaultMapContourDetails(Preferences{});
  c.projection = 2;
  c.surfaceSolidPedestal = true;
  c.surfaceWireframe = false;
  c.bandCount = 15;
  c.palette = 3;
  // The map defaults have filled entries 1 to 10. After clearing, colors and Z levels are set
  // again for 1 to 15, but the error levels stay 0 instead of missingMarker.
  c.bandColors.fill(0);
  c.zLevels.fill(0);
  c.errorLevels.fill(0);  // not set for the anisotropy maps
  for (int n = 1; n <= 15; ++n) {
    c.bandColors[n] = MakeRgb(ramp[n][0], ramp[n][1], ramp[n][2]);
    c.zLevels[n] = missingMarker;
  }
  c.showAzimuthLine = true;
  return c;
}

std::string VersionLabel(int major, int minor) {
  return "Version " + std::to_string(major) + "." + std::to_string(minor);
}

std::string BuildLabel(int revision) { return "(Build " + std::to_string(revision) + ")"; }

// The order matters: CreateTempFile reads the user folder from State(), so that is resolved first.
// A false result comes before the decimal separator and the default records are set, so the caller
// must not carry on with the state.
bool InitializeProgramDefaults() {
  auto& s = State();
  // What a killed run left in the temporary folder goes now.
  RemoveStaleScratchFolders();
  s.degreeMark = "\u00B0";
  s.userFolder = ResolveUserFolder(GetSpecialFolderPath(kDocumentsFolderId));
  static const char* const kTerminate =
      "Cannot create temporary files with this computer configuration; program will terminate."
      "  Please ensure that you have read/write access to program directories before restarting.";
  // Passing the stored path lets a repeated call delete the earlier file before its replacement is
  // made.
  s.tempFilePath = CreateTempFile(s.tempFilePath);
  if (s.tempFilePath.empty()) {
    MsgBox(kTerminate, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  s.tempFilePath2 = CreateTempFile(s.tempFilePath2);
  if (s.tempFilePath2.empty()) {
    MsgBox(kTerminate, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  s.decimalSeparator = DecimalSeparatorOfLocale();
  SetStartupDefaultRecords(s);
  return true;
}

}  // namespace zq
