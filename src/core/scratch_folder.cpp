// Private folders for work in progress, held by a lock while their maker runs.
#include "core/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zq {

namespace {

// Ties temporary folders to a lock, so that a later start can tell abandoned ones from those in
// use. The constructor makes a folder, opens it and locks it, and the destructor removes it. The
// start-up cleanup gathers names of the right form, then checks owner, identity, age and lock
// before it removes a folder.
constexpr std::string_view kPrefix = "zequira-";
constexpr std::size_t kRandomChars = 6;  // the XXXXXX of mkdtemp
// A folder changed this recently may belong to a maker that has not locked it yet.
constexpr std::time_t kGraceSeconds = 60;

std::string TempFolder() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  return ec || p.empty() ? std::string("/tmp") : p.string();
}

bool IsWord(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool IsScratchFolderName(std::string_view name) {
  // The 2 is one word character and its dash, so the shortest name has 8 + 2 + 6 = 16 characters,
  // such as "zequira-a-Ab12Cd", with the dash at index 9.
  if (name.size() < kPrefix.size() + 2 + kRandomChars || name.substr(0, kPrefix.size()) != kPrefix) return false;
  const std::size_t dash = name.size() - kRandomChars - 1;
  if (name[dash] != '-' || !IsWord(name.substr(kPrefix.size(), dash - kPrefix.size()))) return false;
  for (char c : name.substr(dash + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::string pattern = TempFolder() + "/" + std::string(kPrefix) + std::string(purpose) + "-" +
                        std::string(kRandomChars, 'X');
  // mkdtemp writes the chosen name into pattern. On failure path_ stays empty and ok() is false.
  if (!::mkdtemp(pattern.data())) return;
  lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
    ::rmdir(pattern.c_str());
    return;
  }
  // Set only once the lock is held, so ok() means both made and locked.
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // Removed while still locked, so another program's cleanup does not take the folder at the same
  // time.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  if (lock_ >= 0) ::close(lock_);
}

std::string ScratchFolder::File(std::string_view name) const { return path_ + "/" + std::string(name); }

int RemoveStaleScratchFolders() {
  const std::string folder = TempFolder();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  // Names are collected first, so that nothing is removed while readdir is still walking the
  // folder.
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir))
    if (IsScratchFolderName(e->d_name)) candidates.emplace_back(e->d_name);
  ::closedir(dir);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const std::string& name : candidates) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Confirms that the opened folder is the one lstat saw. One changed 59 seconds ago stays, and
    // LOCK_NB skips a held folder instead of waiting for its maker.
    struct stat held {};
    // The lock is free once its maker has ended, however it ended.
    if (::fstat(fd, &held) == 0 && held.st_dev == st.st_dev && held.st_ino == st.st_ino &&
        now - held.st_mtime >= kGraceSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ec;
      // A folder only partly removed because of an error is not counted.
      if (std::filesystem::remove_all(path, ec) > 0 && !ec) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace zq
