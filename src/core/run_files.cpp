// The identities of the files this run made.
#include "core/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace zq {
namespace {

// Keeps one table for the process, from the path as spelled to the device, inode and open
// descriptor of a file the run made. Creating or keeping a file fills an entry. The ownership test
// compares it with what is at the path now, and deleting or rewriting goes ahead only when they
// agree.
struct Owned {
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;  // held open for the run: the inode is not reused while the run lives
};

std::map<std::string, Owned>& Registry() {
  static std::map<std::string, Owned> files;
  return files;
}

bool Identity(const std::string& path, Owned& id) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link put at the path fails here even when it points
  // to the owned file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  return true;
}

void Forget(const std::string& path) {
  auto& r = Registry();
  auto it = r.find(path);
  if (it == r.end()) return;
  if (it->second.fd >= 0) ::close(it->second.fd);
  r.erase(it);
}

}  // namespace

bool CreateOwnedRunFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close and unlink may change errno, so the reason for the failure is saved first.
    const int err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = err;
    return false;
  }
  // Closes the descriptor of an older entry for this path, which would leak if the entry were just
  // overwritten.
  Forget(path);
  Registry()[path] = Owned{st.st_dev, st.st_ino, fd};
  return true;
}

void KeepRunFile(const std::string& path) {
  // Held open, the file's inode cannot be given to a new file under the same name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return;
  }
  Forget(path);
  Registry()[path] = Owned{st.st_dev, st.st_ino, fd};
}

bool OwnsRunFile(const std::string& path) {
  const auto it = Registry().find(path);
  Owned now;
  return it != Registry().end() && Identity(path, now) && now.device == it->second.device &&
         now.inode == it->second.inode;
}

bool DeleteOwnedRunFile(const std::string& path) {
  const bool ours = OwnsRunFile(path);
  const bool deleted = ours && ::unlink(path.c_str()) == 0;
  // Comes after the unlink, because the open descriptor keeps the inode number from passing to
  // another file until then.
  Forget(path);
  return deleted;
}

bool RewriteOwnedRunFile(const std::string& path, std::string_view bytes) {
  if (!OwnsRunFile(path)) return false;
  const Owned& o = Registry()[path];
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The name may have changed hands since the test above, so the opened file is compared again.
  // Truncation comes last, and a different file keeps its contents.
  bool ok = ::fstat(fd, &st) == 0 && st.st_dev == o.device && st.st_ino == o.inode && ::ftruncate(fd, 0) == 0;
  off_t at = 0;
  while (ok && static_cast<std::size_t>(at) < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + at, bytes.size() - static_cast<std::size_t>(at), at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += n;
  }
  ::close(fd);
  return ok;
}

}  // namespace zq
