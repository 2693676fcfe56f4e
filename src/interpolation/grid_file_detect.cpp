// Reading a grid file: the header's starting values, layout detection or the check of the
// chosen layout (with the question about a file of another layout), the layout's header
// reader, the statistics that the Surfer, ArcInfo and GSLib headers lack, and the number
// formats of the grid.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/read_progress.h"
#include "core/services.h"
#include "interpolation/grid_file.h"
#include "interpolation/grid_file_text.h"

namespace zq {

using namespace gridfile;

namespace {

// The starting values of every read.
void ResetHeader(InterpolationSettings& h) {
  // Values left by an earlier file are wiped, so a field that still holds the missing marker
  // afterwards was not supplied by this read.
  const AnalysisState& s = State();
  h.setTitle.clear();
  h.pointsFile.clear();
  h.twoD = true;
  h.runMode = kModeGrid;
  h.xInterval = h.yInterval = missingMarker;
  h.gridXMin = h.gridXMax = h.gridYMin = h.gridYMax = missingMarker;
  h.zEstimateMin = h.zEstimateMax = missingMarker;
  h.errorMin = h.errorMax = h.zBandMin = h.zBandMax = missingMarker;
  h.zEstimateMean = h.zEstimateSD = h.validN = h.fileValidN = h.missingN = missingMarker;
  h.nx = h.ny = static_cast<std::int32_t>(missingMarker);
  h.xTitle = "X Direction";
  h.yTitle = "Y Direction";
  h.zTitle = "Z Variate";
  h.errorTitle = h.errorAsSD ? "Z Variate SD" : "Z Variate Variance";
  // The preference is only a starting value; a header may replace it, as NODATA_VALUE does in an
  // ArcInfo grid.
  h.missingValue = s.preferences.MissingValue;
}

// The whole file, refused when it cannot be read; false with `cancelled` when the user
// stopped the read.
bool LoadText(const std::string& path, std::string& text, FileReadProgress& progress, bool& cancelled) {
  cancelled = false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.resize(static_cast<std::size_t>(size));
  // Pieces of 4 MiB let the progress window update and notice a cancel between reads.
  constexpr std::size_t kPiece = 4u << 20;
  std::size_t got = 0;
  while (got < text.size()) {
    // Reading is the first half of the work; the values are the second.
    if (!progress.Step(0.5 * static_cast<double>(got) / static_cast<double>(text.size()))) {
      cancelled = true;
      return false;
    }
    in.read(text.data() + got, static_cast<std::streamsize>(std::min(kPiece, text.size() - got)));
    if (in.gcount() <= 0) break;
    got += static_cast<std::size_t>(in.gcount());
  }
  // If the stream ends before the size measured earlier, the text is cut to what was really read,
  // so no filler characters reach the parser.
  text.resize(got);
  return true;
}

// The layout question or text of a file that lacks the chosen layout's signature.
struct Alternative {
  bool (*detect)(std::string_view);
  const char* question;
};
constexpr const char* kArcInfoQuestion =
    "; it appears to be an ArcInfo ascii file. Do you want to try to open it as an ArcInfo file?";
constexpr const char* kSurferQuestion =
    "; it appears to be a GRD/Surfer file. Do you want to try to open it as a Surfer file?";
constexpr const char* kGSLibQuestion = "; it appears to be a GSLib file. Do you want to try to open it as a GSLib file?";
constexpr const char* kNativeQuestion =
    "; it appears to be a Zequira file. Do you want to try to open it as a Zequira file?";
constexpr const char* kNativeFormatQuestion =
    "; it appears to be in Zequira format. Do you want to try to open it as a Zequira format file?";
constexpr const char* kGSLibNone =
    "; to be readable by Zequira the first line of the file must have initial coordinate locations and the distance "
    "between coordinates. You can add this to the file with a text editor; please see the help file for the correct "
    "format.";

// Retry means the user agreed to open the file as another layout, and Silent that the user
// declined and needs no second message. Failed leaves a text in errorText for the caller to show.
enum class CheckResult { Ok, Retry, Failed, Silent };

// Checks line 1 against the chosen layout.
CheckResult CheckLayout(int type, std::string_view line1, const std::string& path, std::string& errorText) {
  // Each case supplies the signature test of the chosen layout, the words for a mismatch and the
  // other layouts in the order in which they are tried.
  bool (*own)(std::string_view) = nullptr;
  const char* base = "";
  std::vector<Alternative> others;
  const char* none = ".";
  switch (type) {
    case kGridNative:
      own = DetectNative;
      base = " is not a Zequira file";
      others = {{DetectArcInfo, kArcInfoQuestion}, {DetectSurfer, kSurferQuestion}, {DetectGSLib, kGSLibQuestion}};
      break;
    case kGridSurfer:
      own = DetectSurfer;
      base = " is not a GRD/Surfer file";
      others = {{DetectArcInfo, kArcInfoQuestion}, {DetectGSLib, kGSLibQuestion}, {DetectNative, kNativeQuestion}};
      break;
    case kGridArcInfo:
      own = DetectArcInfo;
      base = " is not an ArcInfo ascii file";
      others = {{DetectGSLib, kGSLibQuestion}, {DetectNative, kNativeQuestion}, {DetectSurfer, kSurferQuestion}};
      break;
    case kGridGSLib:
      own = DetectGSLib;
      base = " is not a Zequira file in GSLib format";
      others = {{DetectNative, kNativeFormatQuestion}, {DetectArcInfo, kArcInfoQuestion}, {DetectSurfer, kSurferQuestion}};
      none = kGSLibNone;
      break;
    default: errorText = grid_messages::kTypeNotRecognized; return CheckResult::Failed;
  }
  if (own(line1)) return CheckResult::Ok;
  errorText = "File " + Trim(path) + base;
  // Only the first layout that matches is offered. Declining it ends the check without trying the
  // rest.
  for (const Alternative& a : others) {
    if (!a.detect(line1)) continue;
    errorText += a.question;
    return MsgBox(errorText, titles::FileAlert, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes
               ? CheckResult::Retry
               : CheckResult::Silent;
  }
  // No layout matched: the text ends with a full stop or, for GSLib, with advice on the first
  // line.
  errorText += none;
  return CheckResult::Failed;
}

// The tests run in a fixed order and the first match wins, so a line that satisfied two of them
// would go to the earlier one.
int DetectLayout(std::string_view line1) {
  if (DetectGSLib(line1)) return kGridGSLib;
  if (DetectNative(line1)) return kGridNative;
  if (DetectSurfer(line1)) return kGridSurfer;
  if (DetectArcInfo(line1)) return kGridArcInfo;
  return kGridDetect;
}

// Statistics of the values (for GSLib the estimate of each record) that the Surfer, ArcInfo and
// GSLib headers do not carry; the GSLib error pass as well.
bool ComputeStatistics(GridFileHandle& f, InterpolationSettings& h, std::string& errorText, FileReadProgress& progress) {
  // The parsed nodes are shared with the handle at the end, so that ReadGridNodes can return them
  // without parsing the text again.
  auto kept = std::make_shared<GridNodes>();
  GridNodes& nodes = *kept;
  std::string formatError;
  // Loading filled the first half of the progress bar, so a parse that is half done shows 0.75.
  const NodeStep step = [&](double fraction) { return progress.Step(0.5 + 0.5 * fraction); };
  const bool ok = f.fileType == kGridGSLib
                      ? ReadGSLibNodes(f, h, nodes, formatError, step)
                      : ReadRowGridNodes(f, h, f.fileType == kGridArcInfo, nodes, formatError, step);
  if (!ok) {
    // An empty text is passed on as it is, because the caller reads it as a cancel and shows no
    // message.
    errorText = formatError;
    return false;
  }
  double n = 0, mean = 0, m2 = 0, lo = 0, hi = 0, missing = 0;
  for (double z : nodes.z) {
    // Nodes without an estimate are counted but kept out of the mean, the spread and the range.
    if (z == h.missingValue) {
      missing += 1;
      continue;
    }
    // The first valid value starts both limits; starting from 0 would widen the range of data that
    // lie wholly above or below it.
    if (n == 0) lo = hi = z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
    n += 1;
    const double d = z - mean;  // Welford's running mean and centred sum of squares
    // For 2, 4 and 9 the mean goes 2, 3, 5 and the sum of squares 0, 2, 26, so the deviation is
    // the root of 26 / 3, about 2.94.
    mean += d / n;
    m2 += d * (z - mean);
  }
  f.nodes = kept;
  h.validN = n;
  h.missingN = missing;
  h.fileValidN = missingMarker;
  if (n == 0) {
    errorText = grid_messages::kNoValidValues;
    return false;
  }
  h.zEstimateMean = mean;
  // Divides by n, not n - 1, and the max keeps a tiny negative rounding result out of the root.
  h.zEstimateSD = std::sqrt(std::max(0.0, m2 / n));
  if (f.fileType == kGridSurfer) return true;  // the header's Z range stands
  h.zEstimateMin = lo;
  h.zEstimateMax = hi;
  if (f.fileType == kGridGSLib) {
    // The error column has its own count, since a missing error is skipped here. The band is the
    // widest reach of estimate minus and plus error: an estimate of 10 with error 2 covers 8 to
    // 12.
    h.fileValidN = 0;
    bool first = true;
    for (std::size_t k = 0; k < nodes.error.size(); ++k) {
      const double e = nodes.error[k], z = nodes.z[k];
      if (e == h.missingValue) continue;
      h.fileValidN += 1;
      // The first valid error sets all four limits, which until then hold the missing marker and
      // could not take part in a comparison.
      if (first) {
        h.errorMin = h.errorMax = e;
        h.zBandMin = z - e;
        h.zBandMax = z + e;
        first = false;
      } else {
        h.errorMin = std::min(h.errorMin, e);
        h.errorMax = std::max(h.errorMax, e);
        h.zBandMin = std::min(h.zBandMin, z - e);
        h.zBandMax = std::max(h.zBandMax, z + e);
      }
    }
  }
  return true;
}

// Number formats of the grid (the transformed-data formats are never used here).
void ChooseFormats(InterpolationSettings& h) {
  const Preferences& p = State().preferences;
  // An automatic format is derived from the largest value of its column, otherwise the fixed
  // preference is used. This is why the formats are chosen after the header, and any statistics
  // pass, have set the maxima.
  auto pick = [](bool automatic, double v, const std::string& fixed) {
    return automatic ? Trim(AutoNumberFormat(v)) : fixed;
  };
  h.xFormat = pick(p.fmtXAuto, h.gridXMax, p.fmtX);
  h.yFormat = pick(p.fmtYAuto, h.gridYMax, p.fmtY);
  h.zFormat = pick(p.fmtZOriginalAuto, h.zEstimateMax, p.fmtZOriginal);
  h.errorFormat = pick(p.fmtZSVarOriginalAuto, h.errorMax, p.fmtZSVarOriginal);
}

// The cancel flag is raised whether or not a message appears, so callers that watch only the flag
// also learn of the failure.
bool Fail(const std::string& errorText, bool show) {
  if (show) FileAlert(errorText);
  State().cancelFlag = true;
  return false;
}

}  // namespace

bool ReadGridFile(const std::string& path, GridFileHandle& file, InterpolationSettings& header,
                  SimulationSettings& sim, std::string& errorText) {
  const int chosen = file.fileType;
  file.fileType = chosen;
  file.text.clear();
  file.nodes.reset();
  file.dataOffset = 0;
  file.path = path;
  // The progress window (for a large or slow read) closes before any message.
  std::optional<FileReadProgress> progress;
  auto fail = [&](const std::string& text, bool show) {
    progress.reset();
    return Fail(text, show);
  };
  // A second pass happens only after the user accepts another layout. It starts with detection
  // instead of a check, so it cannot ask again and ends in a return.
  for (int pass = 0; pass < 4; ++pass) {
    if (errorText.empty()) errorText = grid_messages::kReadError;
    ResetHeader(header);
    // The header is already reset at this point, so a refused name still leaves it without the
    // values of an earlier file.
    if (!ValidateFileName(path, kValidateRead, "NULL", "NOSUPPRESS")) return fail(errorText, false);
    progress.emplace("Reading " + Trim(path) + "....", FileSizeOf(Trim(path)));
    bool cancelled = false;
    if (!LoadText(Trim(path), file.text, *progress, cancelled)) {
      file.text.clear();
      if (cancelled) errorText.clear();
      // A cancel ends quietly with an empty text, while a failed read shows the read error.
      return cancelled ? fail(errorText, false) : fail(grid_messages::kReadError, true);
    }
    LineCursor lines(file.text);
    std::string_view line1;
    // A file without a first line, such as an empty one, is reported as a read error.
    if (!lines.Next(line1)) return fail(errorText = grid_messages::kReadError, true);

    if (file.fileType == kGridDetect) {
      file.fileType = DetectLayout(line1);
      if (file.fileType == kGridDetect) return fail(errorText = grid_messages::kNotRecognized, true);
    } else {
      switch (CheckLayout(file.fileType, line1, path, errorText)) {
        case CheckResult::Ok: break;
        case CheckResult::Retry:
          // Back to detection: the next pass reads the file again and picks the layout by its own
          // order of tests, not by the question just answered.
          file.fileType = kGridDetect;
          errorText.clear();
          continue;
        case CheckResult::Silent: return fail(errorText, false);
        case CheckResult::Failed: return fail(errorText, true);
      }
    }

    ReadContext c{file.text, Trim(path), header, sim};
    // The caller's method goes in and comes back out below, so a layout that does not state one
    // leaves it unchanged.
    c.method = file.method;
    ReadOutcome r = ReadOutcome::Failed;
    switch (file.fileType) {
      case kGridNative: r = ReadNativeHeader(c, errorText); break;
      case kGridSurfer: r = ReadSurferHeader(c, errorText); break;
      case kGridArcInfo: r = ReadArcInfoHeader(c, errorText); break;
      case kGridGSLib: r = ReadGSLibHeader(c, errorText); break;
    }
    if (r == ReadOutcome::Silent) return fail(errorText, false);
    if (r == ReadOutcome::Failed) return fail(errorText, true);
    if (r == ReadOutcome::Legacy) {
      // The legacy reader fills this read's header; its records are specified points.
      if (!ReadDosInterpolationFile(path, header)) {
        State().cancelFlag = true;
        return false;
      }
      file.fileType = kGridLegacyDos;
      file.method = kRunKriging;
      // The values of a legacy file start after its first two lines, so both are stepped over to
      // find the offset.
      LineCursor skip(file.text);
      std::string_view l;
      skip.Next(l);
      skip.Next(l);
      file.dataOffset = skip.position();
      ChooseFormats(header);
      return true;
    }
    file.method = c.method;
    file.dataOffset = c.dataOffset;
    // Values may carry decimal commas: they become points (the length stays the same).
    std::replace(file.text.begin() + static_cast<std::ptrdiff_t>(std::min(file.dataOffset, file.text.size())),
                 file.text.end(), ',', '.');
    if (file.fileType != kGridNative && !ComputeStatistics(file, header, errorText, *progress)) {
      // Dropped so that the handle does not keep the text of a file that was refused.
      file.text.clear();
      return fail(errorText, !errorText.empty());  // no text: the user cancelled
    }
    ChooseFormats(header);
    return true;
  }
  return fail(errorText, true);
}

bool ReadGridNodes(const GridFileHandle& file, const InterpolationSettings& header, GridNodes& nodes,
                   std::string& errorText) {
  // Layouts that went through the statistics pass already have their nodes. Native and legacy
  // files are parsed here from the text kept in the handle.
  if (file.nodes) {
    nodes = *file.nodes;
    return true;
  }
  bool ok = false;
  {
    // The inner block ends the life of the progress window before Fail can show a message.
    FileReadProgress progress("Reading " + Trim(file.path) + "....", file.text.size());
    const NodeStep step = [&](double fraction) { return progress.Step(fraction); };
    switch (file.fileType) {
      case kGridNative: ok = ReadNativeNodes(file, header, nodes, errorText, step); break;
      case kGridSurfer: ok = ReadRowGridNodes(file, header, false, nodes, errorText, step); break;
      // The flag marks the row order: ArcInfo rows come from the highest Y down, and the nodes are
      // handed out from the lowest Y up.
      case kGridArcInfo: ok = ReadRowGridNodes(file, header, true, nodes, errorText, step); break;
      case kGridGSLib: ok = ReadGSLibNodes(file, header, nodes, errorText, step); break;
      // The legacy reader's result is returned directly, without passing through Fail below.
      case kGridLegacyDos: return ReadDosInterpolationNodes(file, header, nodes, errorText);
      default: errorText = grid_messages::kTypeNotRecognized; break;
    }
  }
  if (!ok) Fail(errorText, !errorText.empty());  // no text: the user cancelled
  return ok;
}

}  // namespace zq
