// Safe replacement of files: every file writer of the program writes through this, so
// that a failed or cancelled write never leaves a half-written file in place of a good one.
//
//   AtomicFile out(path);            // creates "<dir>/.<name>.XXXXXX.tmp" beside the target
//   if (!out.ok()) ... out.error()
//   out.stream() << ...;             // write everything
//   if (!out.Commit()) ... out.error()  // flush, fsync, rename over the target, fsync dir
//
// Destroying an AtomicFile that was not committed (an early return, an exception, a
// cancel) deletes the temporary file and leaves the target as it was. The replaced file
// keeps the permissions of the file it replaces (a new file gets 0666 less the umask).
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace zq {

class AtomicFile {
 public:
  explicit AtomicFile(std::string targetPath);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Whether the temporary file is open and every write so far succeeded.
  bool ok() const;
  std::ostream& stream() { return out_; }
  // Makes the written contents the target file. False (with error()) when anything
  // failed; the target is then untouched and the temporary file removed.
  bool Commit();
  // Gives up: removes the temporary file (also done by the destructor).
  void Abort();

  const std::string& targetPath() const { return target_; }
  const std::string& tempPath() const { return temp_; }
  // What went wrong, as the platform says it (empty when nothing did).
  std::error_code error() const { return error_; }

 private:
  std::string target_;
  std::string temp_;
  std::ofstream out_;
  std::error_code error_;
  bool done_ = false;
};

// Writes the whole contents to path through an AtomicFile. On failure returns false and,
// when given, the platform's error.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::error_code* error = nullptr);

}  // namespace zq
