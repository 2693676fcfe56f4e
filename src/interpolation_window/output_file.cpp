// Output file name and format rules of the interpolation window.
#include "interpolation_window/output_file.h"

#include <algorithm>
#include <cctype>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/text_utils.h"

namespace zq::krigwin {

namespace {

// Keeps the name of the output file and its grid format in step, both held in State(). Choosing a
// list entry puts that format's extension on the name, while a typed or browsed name works the
// other way round: a known extension selects the format, and a name without one gets the extension
// of the current format. The table in OutputFormatEntries links format codes, list positions,
// extensions and browse filters for both directions. The functions that store a name or format
// return whether something changed.
std::string Lower(std::string_view s) {
  std::string r(s);
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF,
  // which a plain char may give for accented letters.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

std::string LastFour(std::string_view name) {
  return Lower(name.size() >= 4 ? name.substr(name.size() - 4) : name);
}

// The extension the format gives a name; native for a code the list does not hold.
std::string ExtensionOfFormat(int format) {
  const int i = ListIndexOfFormat(format);
  // The -1 of an unknown code is turned into entry 0, which keeps the index within the table.
  return OutputFormatEntries()[i < 0 ? 0 : i].extension;
}

}  // namespace

// The position here is the list index. filterIndex counts from 1 and must match the order of the
// filters in BrowseFilter.
const std::array<OutputFormatEntry, 4>& OutputFormatEntries() {
  static const std::array<OutputFormatEntry, 4> entries{{
      {"Zequira Grid (.krg)", kGridNative, ".krg", 1},
      {"Surfer Grid  (.grd)", kGridSurfer, ".grd", 2},
      {"ArcInfo Asciigrid (.asc)", kGridArcInfo, ".asc", 3},
      {"GSLib Grid (.out)", kGridGSLib, ".out", 4},
  }};
  return entries;
}

int ListIndexOfFormat(int format) {
  const auto& e = OutputFormatEntries();
  for (std::size_t i = 0; i < e.size(); ++i)
    if (e[i].format == format) return static_cast<int>(i);
  return -1;
}

std::optional<int> FormatOfName(std::string_view name) {
  const std::string ext = LastFour(name);
  if (ext == ".krg" || ext == ".blk" || ext == ".pun" || ext == ".idw") return kGridNative;
  if (ext == ".grd") return kGridSurfer;
  if (ext == ".asc") return kGridArcInfo;
  if (ext == ".out") return kGridGSLib;
  return std::nullopt;
}

// Replaces the extension, known or not: "run.blk" with index 0 becomes "run.krg". An index outside
// the list returns the name unchanged.
std::string NameForListEntry(std::string_view name, int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(OutputFormatEntries().size())) return std::string(name);
  return QPTrim(StripExtension(QPTrim(name))) + OutputFormatEntries()[listIndex].extension;
}

void ApplyExtensionRule(std::string& name, int& format) {
  // Only the last four characters are searched for a dot, so "data.grid" counts as having no
  // extension and becomes "data.grid.krg" under the native format.
  if (LastFour(name).find('.') == std::string::npos) {
    name = QPTrim(name) + ExtensionOfFormat(format);
    return;
  }
  // An unknown extension such as ".txt" leaves both name and format as they are.
  if (auto f = FormatOfName(name)) format = *f;
}

std::string BrowseFilter() {
  return "Zequira grid files (*.krg)|*.krg;*.blk;*.pun;*.idw;|Surfer files (*.grd)|*.grd;|"
         "ArcInfo files (*.asc)|*.asc;|GSLib Files (*.out)|*.out;|"
         "Text Files (*.txt,*.prn,*.dat)|*.txt;*.prn;*.dat;|All files (*.*)|*.*";
}

int FilterIndexOfFormat(int format) {
  const int i = ListIndexOfFormat(format);
  return i < 0 ? 1 : OutputFormatEntries()[i].filterIndex;
}

std::string AbbreviatedOutputFile() { return AbbreviatePath(State().krgOutputFile, 48); }

bool SelectOutputFormat(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(OutputFormatEntries().size())) return false;
  AnalysisState& s = State();
  const std::string name = NameForListEntry(s.krgOutputFile, listIndex);
  const int format = OutputFormatEntries()[listIndex].format;
  // Compared before the assignments below overwrite the old values; here a difference in case
  // counts as a change.
  const bool changed = name != s.krgOutputFile || format != s.krgSettings.outputFormat;
  s.krgOutputFile = name;
  s.krgSettings.outputFormat = format;
  return changed;
}

namespace {

bool SetOutputName(std::string name) {
  AnalysisState& s = State();
  const std::string old = s.krgOutputFile;
  const int oldFormat = s.krgSettings.outputFormat;
  // The rule writes straight into the stored format, which is why oldFormat is taken first.
  ApplyExtensionRule(name, s.krgSettings.outputFormat);
  s.krgOutputFile = name;
  // A name that differs only in case is stored but does not count as renamed.
  const bool renamed = Lower(name) != Lower(old);
  if (renamed) s.krgOutputFileTyped = true;
  return renamed || s.krgSettings.outputFormat != oldFormat;
}

}  // namespace

bool EnterOutputFileName(std::string_view text) {
  // A name of blanks is no name either.
  std::string name = QPTrim(text);
  if (name.empty()) return false;
  QualifyFileName(name);
  return SetOutputName(name);
}

bool BrowsedOutputFileName(std::string_view chosen) {
  // Blanks are trimmed for this test only; the chosen name is passed on as it came.
  if (QPTrim(chosen).empty()) return false;
  return SetOutputName(std::string(chosen));
}

}  // namespace zq::krigwin
