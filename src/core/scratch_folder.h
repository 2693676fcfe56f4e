// Private folders in the temporary folder for work in progress (the legacy converter's output),
// removed when the work is done, and at the next start when the program that made one was
// killed before it could remove it.
//
// A folder is held while its maker runs: the maker keeps it open with a lock on it, which the
// system releases however the maker ends. The start-up cleanup takes only folders of this user
// whose lock it can take, and leaves a folder changed in the last minute (its maker may be
// between making it and locking it).
#pragma once

#include <string>
#include <string_view>

namespace zq {

class ScratchFolder {
 public:
  // Makes "zequira-<purpose>-XXXXXX" (mode 0700) in the temporary folder and holds it.
  explicit ScratchFolder(std::string_view purpose);
  // Removes the folder with everything in it.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // The path of a file in the folder.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
  int lock_ = -1;  // the folder, open and locked while it is in use
};

// Removes the scratch folders ("zequira-<word>-XXXXXX") of this user in the temporary folder
// that no running program holds and that were not changed in the last minute. Returns how many
// were removed. Run at start-up.
int RemoveStaleScratchFolders();

// Whether `name` (without folder) has the form of a scratch folder's name.
bool IsScratchFolderName(std::string_view name);

}  // namespace zq
