// Write to a new temporary file beside the target, flush it to disk, rename it over the target.
#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zq {

namespace {

constexpr std::string_view kTempSuffix = ".zqtmp";
constexpr std::size_t kRandomChars = 6;  // the XXXXXX of mkostemps
constexpr std::size_t kNameMax = 255;

std::error_code Errno(int err) { return std::error_code(err ? err : EIO, std::generic_category()); }

mode_t DefaultMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// The folder and the file name of a path ("." for a bare name).
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// Symbolic links followed before a write gives up, as the system's own limit on a path.
constexpr int kMaxLinks = 40;

// The part of the target's name the temporary names carry: the whole name, or its start when
// the temporary name would be too long for the file system.
std::string_view NameStem(std::string_view targetName) {
  const std::size_t room = kNameMax - 2 - kRandomChars - kTempSuffix.size();  // the dots
  return targetName.substr(0, std::min(targetName.size(), room));
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Whether the path names the file open at fd.
bool SameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
         a.st_nlink > 0;
}

// Gives the file open at fd the permissions and group of the regular file at path; false
// when there is none.
bool TakeModeOf(int fd, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Not a member of the file's group: the file gets this user's group.
  }
  ::fchmod(fd, st.st_mode & 07777);
  return true;
}

}  // namespace

// The stream's buffer over the temporary file's descriptor.
class AtomicFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), data_(1 << 16) { setp(data_.data(), data_.data() + data_.size()); }
  int error() const { return error_; }
  bool Flush() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = WriteAll(p, left);
    setp(data_.data(), data_.data() + data_.size());
    return ok;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Flush() ? 0 : -1; }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n < epptr() - pptr()) {
      std::copy(s, s + n, pptr());
      pbump(static_cast<int>(n));
      return n;
    }
    if (!Flush() || !WriteAll(s, static_cast<std::size_t>(n))) return 0;
    return n;
  }

 private:
  bool WriteAll(const char* p, std::size_t n) {
    if (error_) return false;
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        error_ = w < 0 ? errno : ENOSPC;
        return false;
      }
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }
  int fd_;
  int error_ = 0;
  std::vector<char> data_;
};

bool IsAtomicTempName(std::string_view fileName, std::string_view targetName) {
  const std::string_view stem = NameStem(targetName);
  const std::size_t length = 1 + stem.size() + 1 + kRandomChars + kTempSuffix.size();
  if (fileName.size() != length || fileName[0] != '.' || fileName.substr(1, stem.size()) != stem ||
      fileName[1 + stem.size()] != '.')
    return false;
  if (fileName.substr(length - kTempSuffix.size()) != kTempSuffix) return false;
  for (char c : fileName.substr(2 + stem.size(), kRandomChars))
    if (c == '/' || c == '\0') return false;
  return true;
}

int RemoveAtomicLeftovers(const std::string& targetPath) {
  const auto [folder, name] = SplitPath(targetPath);
  if (name.empty()) return 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir))
    if (IsAtomicTempName(e->d_name, name)) candidates.emplace_back(e->d_name);
  ::closedir(dir);
  int removed = 0;
  for (const std::string& c : candidates) {
    const std::string path = folder + "/" + c;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A writer at work holds its lock; one that was killed holds none.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path) && ::unlink(path.c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}

std::string FileBehindLinks(const std::string& path, std::error_code* error) {
  if (error) error->clear();
  std::string file = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = 0;
    // A link may be replaced while it is read: a longer one fills the buffer, and is read again.
    while ((n = ::readlink(file.c_str(), buf.data(), buf.size())) >= static_cast<ssize_t>(buf.size()))
      buf.resize(buf.size() * 2);
    if (n < 0) return file;  // gone meanwhile: the write makes the file at this name
    const std::string to(buf.data(), static_cast<std::size_t>(n));
    if (to.empty()) return file;
    if (to.front() == '/') {
      file = to;
    } else {
      const std::string folder = SplitPath(file).first;
      file = (folder == "/" ? folder : folder + "/") + to;
    }
  }
  if (error) *error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return path;
}

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {
  std::error_code linkError;
  file_ = FileBehindLinks(target_, &linkError);
  const auto [folder, name] = SplitPath(file_);
  if (name.empty()) {
    error_ = std::make_error_code(std::errc::is_a_directory);
    done_ = true;
    return;
  }
  if (linkError) {
    error_ = linkError;
    done_ = true;
    return;
  }
  RemoveAtomicLeftovers(file_);
  const std::string pattern = folder + "/." + std::string(NameStem(name)) + "." +
                              std::string(kRandomChars, 'X') + std::string(kTempSuffix);
  for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkostemps creates the file with O_EXCL: it never opens an existing file or follows a link.
    const int fd = ::mkostemps(buf.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
      Fail(errno);
      return;
    }
    temp_.assign(buf.data());
    // The lock tells a later cleanup that this file is in use; the check after it catches a
    // cleanup that took the file in the moment before the lock.
    if (::flock(fd, LOCK_EX) == 0 && SameFile(fd, temp_)) {
      fd_ = fd;
    } else {
      ::close(fd);
      temp_.clear();
    }
  }
  if (fd_ < 0) {
    Fail(EEXIST);
    return;
  }
  // Keep the permissions and group of the file being replaced; a new file gets the usual ones.
  if (!TakeModeOf(fd_, file_)) ::fchmod(fd_, DefaultMode());
  buffer_ = std::make_unique<Buffer>(fd_);
  out_->rdbuf(buffer_.get());  // clears the failed state of the stream without a file
}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::ok() const { return !done_ && !error_ && buffer_ && out_->good() && !buffer_->error(); }

std::error_code AtomicFile::error() const {
  if (error_) return error_;
  if (buffer_ && buffer_->error()) return Errno(buffer_->error());
  return {};
}

bool AtomicFile::Fail(int err) {
  if (!error_) error_ = Errno(err);
  Abort();
  return false;
}

void AtomicFile::Abort() {
  if (done_) return;
  done_ = true;
  if (!temp_.empty() && fd_ >= 0 && SameFile(fd_, temp_)) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void AtomicFile::TakePermissionsOf(const std::string& path) {
  if (fd_ >= 0 && !done_) TakeModeOf(fd_, path);
}

bool AtomicFile::Commit() { return Commit(nullptr); }

bool AtomicFile::Commit(const std::function<bool(const std::string&)>& verify) {
  if (done_) {
    if (!error_) error_ = std::make_error_code(std::errc::operation_canceled);
    return false;
  }
  if (!buffer_) return Fail(EIO);
  out_->flush();
  if (!buffer_->Flush() || buffer_->error() || !out_->good()) return Fail(buffer_->error() ? buffer_->error() : EIO);
  if (::fsync(fd_) != 0) return Fail(errno);
  if (verify && !verify(temp_)) return Fail(EINVAL);
  if (!SameFile(fd_, temp_)) return Fail(ENOENT);  // someone removed or replaced it
  if (::rename(temp_.c_str(), file_.c_str()) != 0) return Fail(errno);
  done_ = true;
  ::close(fd_);
  fd_ = -1;
  SyncFolder(SplitPath(file_).first);  // best effort: the rename itself has been made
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
