// Safe replacement of files: every file the program and the legacy converter write goes
// through this, so that a failed, cancelled or killed write never leaves a half-written
// file in place of a good one.
//
//   AtomicFile out(path);            // creates ".<name>.XXXXXX.zqtmp" beside the target
//   if (!out.ok()) ... out.error()
//   out.stream() << ...;             // write everything
//   if (!out.Commit()) ... out.error()  // flush, fsync, rename over the target, fsync dir
//
// A symbolic link at the target is followed (a chain of links too, a relative one from the
// link's folder): the file it points at is replaced, through a temporary file beside that
// file, and the link stays a link. A link that points at nothing gets the file it names.
//
// The temporary file is created exclusively under a new name (a file or a symbolic link
// planted at a temporary name is never written through), written through the descriptor that
// created it, and flushed to disk before it is renamed over the target. The replaced file
// keeps the permissions (and group) of the file it replaces; a new file gets 0666 less the
// umask. Destroying an AtomicFile that was not committed (an early return, an exception, a
// cancel) deletes the temporary file and leaves the target as it was. A write that was
// killed part-way leaves its temporary file behind: the next write of the same target
// removes it (a writer holds a lock on its temporary file while it works, so the files of
// writers still at work are left alone).
//
// Standard C++ and POSIX only: the legacy converter compiles this file too.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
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
  // The temporary file's stream. When the file could not be made the stream is in a failed
  // state and takes nothing: writing to it is harmless, and Commit fails.
  std::ostream& stream() { return *out_; }
  // Makes the written contents the target file. False (with error()) when anything
  // failed; the target is then untouched and the temporary file removed.
  bool Commit();
  // The same, after `verify` accepted the finished temporary file (read by its name);
  // a refusal fails the commit with error() "invalid argument".
  bool Commit(const std::function<bool(const std::string& tempPath)>& verify);
  // Gives up: removes the temporary file (also done by the destructor).
  void Abort();
  // The finished file takes the permissions (and group) of the file at `path` instead of
  // those of the file it replaces: a copy keeps its original's. Nothing changes when
  // `path` names no regular file.
  void TakePermissionsOf(const std::string& path);

  const std::string& targetPath() const { return target_; }
  // The temporary file. A library that can only write a file by its name (the .xlsx
  // writer) writes here instead of through stream(); Commit then takes the file as it is.
  const std::string& tempPath() const { return temp_; }
  // What went wrong, as the platform says it (empty when nothing did).
  std::error_code error() const;

 private:
  class Buffer;
  bool Fail(int err);

  std::string target_;
  std::string file_;  // the file written: the target, or the file its links point at
  std::string temp_;
  int fd_ = -1;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> out_ = std::make_unique<std::ostream>(nullptr);
  std::error_code error_;
  bool done_ = false;
};

// Writes the whole contents to path through an AtomicFile. On failure returns false and,
// when given, the platform's error.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::error_code* error = nullptr);

// The file that `path` names once symbolic links at its last part are followed, a chain of
// them and relative ones (from the folder of the link) included: `path` itself when it is no
// link; the name a link points at when nothing is there. Too many links in a row give `path`
// and, when asked for, the error "too many levels of symbolic links".
std::string FileBehindLinks(const std::string& path, std::error_code* error = nullptr);

// Whether `fileName` (a name without folder) has the form of a temporary file of the
// target file name `targetName`: "." + name + "." + six characters + ".zqtmp" (very long
// names are shortened in the temporary name).
bool IsAtomicTempName(std::string_view fileName, std::string_view targetName);

// Removes the temporary files that earlier writes of `targetPath` left beside it and that
// no writer holds any longer; only regular files of this user are touched. AtomicFile does
// this before every write. Returns how many were removed.
int RemoveAtomicLeftovers(const std::string& targetPath);

}  // namespace zq
