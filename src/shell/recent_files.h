// The recent project files: at most nine full paths, most recent first, kept in the settings
// store (application "ZQWin", section "Files": "nFileNames" and "FileName1" .. "FileName9").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

inline constexpr int kMaxRecentFiles = 9;

// The stored list: "nFileNames" entries (a count that is not a number reads as 0, one above
// nine as nine), each "FileName<n>" (missing keys read as "").
std::vector<std::string> ReadRecentFiles();

// Puts `newFile` first (a path already listed, compared without regard to case, moves to the
// top in the letter case of this call; a tenth distinct path drops the oldest), removes
// duplicates, stores the list under consecutive keys and returns it as read back. An empty
// `newFile` changes nothing and returns the stored list.
std::vector<std::string> UpdateRecentFilesList(std::string_view newFile);

// The settings key of entry n (1-based): "FileName" followed by n.
std::string RecentFileKey(int n);

}  // namespace zq
