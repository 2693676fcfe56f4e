// Recent project files in the settings store.
#include "shell/recent_files.h"

#include <algorithm>
#include <cctype>

#include "core/services.h"

namespace zq {
namespace {

// Keeps the recent-file list in the settings store as a count plus numbered entries. An update
// reads the stored list, moves or inserts the new path at the front, filters it, writes entries
// and count, and reads the result back, so nothing is held in memory between calls.
constexpr const char* kApp = "ZQWin";
constexpr const char* kSection = "Files";

bool SamePath(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

int ReadCount() {
  const auto text = Services::Settings().Get(kApp, kSection, "nFileNames");
  if (!text) return 0;
  size_t i = 0;
  while (i < text->size() && (*text)[i] == ' ') ++i;
  int n = 0;
  bool any = false;
  for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
    any = true;
    // The cap stops a long digit string from overflowing: the largest intermediate value is 1000 *
    // 10 + 9.
    n = std::min(n * 10 + ((*text)[i] - '0'), 1000);
  }
  return any ? std::min(n, kMaxRecentFiles) : 0;
}

}  // namespace

std::string RecentFileKey(int n) { return "FileName" + std::to_string(n); }

std::vector<std::string> ReadRecentFiles() {
  const int n = ReadCount();
  std::vector<std::string> files;
  for (int k = 1; k <= n; ++k)
    files.push_back(Services::Settings().Get(kApp, kSection, RecentFileKey(k)).value_or(""));
  return files;
}

std::vector<std::string> UpdateRecentFilesList(std::string_view newFile) {
  std::vector<std::string> files = ReadRecentFiles();
  if (newFile.empty()) return files;
  auto found = std::find_if(files.begin(), files.end(),
                            [&](const std::string& f) { return SamePath(f, newFile); });
  if (found != files.end()) {
    files.erase(found);
  } else if (files.size() >= static_cast<size_t>(kMaxRecentFiles)) {
    // Drops to eight entries so that the insert below brings the list back to nine.
    files.resize(kMaxRecentFiles - 1);
  }
  files.insert(files.begin(), std::string(newFile));
  // Remove duplicates and empty entries, keeping the earlier position of each path.
  std::vector<std::string> kept;
  // Still needed after the erase above, which removes one match: the stored list may repeat a
  // path, and missing keys were read as empty entries.
  for (const auto& f : files) {
    if (f.empty()) continue;
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return SamePath(k, f); }))
      kept.push_back(f);
  }
  for (size_t i = 0; i < kept.size(); ++i)
    Services::Settings().Set(kApp, kSection, RecentFileKey(static_cast<int>(i) + 1), kept[i]);
  // The count marks the end of the list; when it shrinks, higher FileName keys stay in the store
  // but are not read.
  Services::Settings().Set(kApp, kSection, "nFileNames", std::to_string(kept.size()));
  return ReadRecentFiles();
}

}  // namespace zq
