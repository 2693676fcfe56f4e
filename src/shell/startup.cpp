// Main window caption, output name rule, version numbers and the files this run created.
#include "shell/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "core/analysis_state.h"
#include "core/run_files.h"
#include "shell/version.h"

namespace zq {
namespace {

// Builds the version texts and the main window caption, derives output names from project paths,
// and tracks the files of this run. The naming functions depend on their arguments alone and share
// CutAtDot and Trim. The run-file functions work on one registry, filled during the run and
// emptied by DeleteRunFiles.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// The path up to the first (or the last) "." of its file-name part; the whole path when that
// part has none.
std::string_view CutAtDot(std::string_view path, bool first) {
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // For "C:/a.b/run.v2.par" the first dot gives "C:/a.b/run" and the last "C:/a.b/run.v2". rfind
  // searches the folders too, hence the check against nameStart.
  const size_t dot = first ? path.find('.', nameStart) : path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return path;
  return path.substr(0, dot);
}

std::vector<std::string>& Registry() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

double ProgramVersionNumber(int major, int minor, int revision) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%02d", minor, revision);
  // Version 2.5.3 gives "503" and so 2.503. The revision is padded to two digits to keep 2.5.3
  // below 2.5.10.
  return major + 0.001 * std::stod(buf);
}

std::string VersionText(int major, int minor, int revision) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

std::string AboutVersionLabel(int major, int minor, int revision) {
  return "Version " + std::to_string(major) + "." + std::to_string(minor) + " (Build " +
         std::to_string(revision) + ")";
}

std::string MainCaptionFor(const std::string& path) {
  if (path.empty()) return "Zequira";
  return "Zequira (" + std::filesystem::path(path).filename().string() + ")";
}

std::string DeriveOutputName(std::string_view parameterFilePath, std::string_view krgOutputFile) {
  // A name the user chose is kept; only one containing the default, in any letter case, is
  // replaced.
  if (parameterFilePath.empty() || Lower(krgOutputFile).find("untitled.krg") == std::string::npos)
    return std::string(krgOutputFile);
  return Trim(CutAtDot(parameterFilePath, true)) + ".krg";
}

std::string OutputNameAfterSaveAs(std::string_view oldProjectPath, std::string_view newProjectPath,
                                  std::string_view krgOutputFile) {
  if (Trim(oldProjectPath).empty() || Trim(newProjectPath).empty()) return std::string(krgOutputFile);
  // Project "C:/p/a.b.par" with output "C:/p/a.b.krg", saved as "C:/p/c.par": the first-dot cut
  // "C:/p/a" does not match, the last-dot cut does, and the output becomes "C:/p/c.krg".
  const std::string_view stem = CutAtDot(krgOutputFile, false);
  const std::string_view extension = krgOutputFile.substr(stem.size());
  // The output-name rule cuts the project's name at its first dot, the import at its last.
  for (const bool first : {true, false})
    if (stem == Trim(CutAtDot(oldProjectPath, first)))
      return Trim(CutAtDot(newProjectPath, first)) + std::string(extension);
  return std::string(krgOutputFile);
}

void RegisterRunFile(std::string_view path) {
  if (path.empty()) return;
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), path) == r.end()) r.emplace_back(path);
  KeepRunFile(std::string(path));
}

void UnregisterRunFile(std::string_view path) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), path), r.end());
}

// This is the live registry, so copy it before registering or unregistering files in a loop over
// it.
const std::vector<std::string>& RunFiles() { return Registry(); }

std::vector<std::string> DeleteRunFiles() {
  std::vector<std::string> candidates = {State().tempFilePath, State().tempFilePath2};
  candidates.insert(candidates.end(), Registry().begin(), Registry().end());
  std::vector<std::string> deleted;
  for (const auto& p : candidates)
    if (!p.empty() && DeleteOwnedRunFile(p)) deleted.push_back(p);
  // Emptied even when a file could not be deleted, so a second call tries just the two temporary
  // paths again.
  Registry().clear();
  return deleted;
}

}  // namespace zq
