// Write to a temporary file beside the target, flush it to disk, rename it over the target.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace zq {
namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

mode_t DefaultMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

bool SyncPath(const std::string& path, bool directory) {
  const int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {
  const fs::path target(target_);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX.tmp")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemps(buf.data(), 4);
  if (fd < 0) {
    error_ = LastError();
    done_ = true;
    return;
  }
  temp_.assign(buf.data());
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat st {};
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultMode();
  ::fchmod(fd, mode);
  ::close(fd);
  out_.open(temp_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error_ = LastError();
    ::unlink(temp_.c_str());
    done_ = true;
  }
}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::ok() const { return !done_ && !error_ && out_.good(); }

void AtomicFile::Abort() {
  if (done_) return;
  done_ = true;
  if (out_.is_open()) out_.close();
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFile::Commit() {
  if (done_) {
    if (!error_) error_ = std::make_error_code(std::errc::operation_canceled);
    return false;
  }
  out_.flush();
  const bool written = out_.good();
  out_.close();
  if (!written || out_.fail()) {
    error_ = errno ? LastError() : std::make_error_code(std::errc::io_error);
    Abort();
    return false;
  }
  if (!SyncPath(temp_, false)) {
    error_ = LastError();
    Abort();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error_ = LastError();
    Abort();
    return false;
  }
  done_ = true;
  fs::path dir = fs::path(target_).parent_path();
  SyncPath(dir.empty() ? std::string(".") : dir.string(), true);  // best effort
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::error_code* error) {
  AtomicFile f(path);
  if (f.ok()) f.stream().write(contents.data(), static_cast<std::streamsize>(contents.size()));
  const bool ok = f.ok() && f.Commit();
  if (error) *error = ok ? std::error_code() : (f.error() ? f.error() : std::make_error_code(std::errc::io_error));
  return ok;
}

}  // namespace zq
