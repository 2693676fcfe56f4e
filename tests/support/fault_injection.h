// Fault injection for the writers of files: every writer of the program (and the legacy
// converter) is run against the faults of a real disk, and must leave the file it replaces
// as it was, leave nothing behind, keep the file's permissions and report the failure.
//
//   ExpectWriterSurvivesFaults({[](const std::string& target) { return Write(target); }});
//
// The faults, each in a folder of its own holding the target with old contents (mode 0640):
//   full folder      a 64 KB file system filled to the last byte (needs the right to mount:
//                    root; otherwise reported and left out);
//   read-only folder a file system mounted read-only (root), or a folder without write
//                    permission (anyone else);
//   file-size limit  RLIMIT_FSIZE below the file's size: the write fails with EFBIG;
//   killed writer    the same limit with its signal's default action, in a child process: the
//                    writer dies part-way, and the next write cleans up what it left;
//   symbolic links   at every name other than the target that a first write created in the
//                    folder (watched with inotify), pointing at a file elsewhere that must not
//                    change; and a link at the target, through a second one, relative: the
//                    file it points at takes the write and the links stay.
// Then a good write: it succeeds, the permissions are kept and nothing else is left.
//
// Mounts are made in a mount namespace of the test's own thread, so they vanish with the
// test program whatever happens. Header-only: the converter's tests use it without linking
// anything of the desktop program.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace zq::test {

struct WriterUnderTest {
  // Writes `target`; returns whether the writer reported success.
  std::function<bool(const std::string& target)> write;
  // Checks what a good write left in the target (optional).
  std::function<void(const std::string& target)> checkWritten;
  // Whether the writer may run in a forked child for the killed-writer case (not for writers
  // that need the threads of a Qt application).
  bool forkable = true;
  // The target's file name.
  std::string fileName = "target.out";
};

namespace faults {

namespace fs = std::filesystem;

inline const char* kOldContents = "old contents that must survive\n";

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

inline mode_t Mode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A mount namespace for this thread, private, so that mounts stay inside the test program.
inline bool PrivateMounts() {
  static const bool ok = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

inline bool MountSmall(const fs::path& dir) {
  if (!PrivateMounts()) return false;
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
  return true;
}

inline bool RemountReadOnly(const fs::path& dir) {
  return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

inline void Unmount(const fs::path& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

// A folder of one case: the target with old contents, mode 0640.
struct Case {
  fs::path dir, target;
  std::set<std::string> before;
  Case(const fs::path& root, const std::string& name, const std::string& fileName) {
    dir = root / name;
    fs::create_directories(dir);
    target = dir / fileName;
  }
  void PutOld() {
    std::ofstream(target, std::ios::binary) << kOldContents;
    ::chmod(target.c_str(), 0640);
  }
  void Snapshot() { before = Names(dir); }
  // The old file as it was, nothing added.
  void ExpectUntouched(const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ReadFile(target), kOldContents);
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Names(dir), before);
  }
};

// Names created in `dir` while `run` runs.
inline std::vector<std::string> NamesCreated(const fs::path& dir, const std::function<void()>& run) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  std::vector<std::string> names;
  if (fd < 0) return names;
  ::inotify_add_watch(fd, dir.c_str(), IN_CREATE | IN_MOVED_TO);
  run();
  alignas(inotify_event) char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0) names.emplace_back(e->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  ::close(fd);
  return names;
}

// Runs `run` with the file-size limit, the limit's signal ignored (the write fails with EFBIG).
inline bool WithFileSizeLimit(rlim_t bytes, const std::function<bool()>& run) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit small = old;
  small.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool result = run();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  return result;
}

// A folder that cannot be written, holding the files given (name, contents) from before:
// a small file system remounted read-only (root, who may write into any folder), or a folder
// without write permission (anyone else). ok() is false where neither could be had.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& files = {})
      : dir_(dir) {
    fs::create_directories(dir);
    mounted_ = MountSmall(dir);
    for (const auto& [name, contents] : files) std::ofstream(dir / name, std::ios::binary) << contents;
    ok_ = mounted_ ? RemountReadOnly(dir) : ::geteuid() != 0 && ::chmod(dir.c_str(), 0555) == 0;
  }
  ~ReadOnlyFolder() {
    if (mounted_) Unmount(dir_);
    ::chmod(dir_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool ok() const { return ok_; }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
  bool ok_ = false;
};

}  // namespace faults

inline void ExpectWriterSurvivesFaults(const WriterUnderTest& w) {
  using namespace faults;
  const fs::path root = fs::temp_directory_path() /
                        ("zq_faults_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root);
  fs::create_directories(root);
  auto write = [&](const fs::path& target) { return w.write(target.string()); };

  {  // A full folder.
    Case c(root, "full", w.fileName);
    if (MountSmall(c.dir)) {
      c.PutOld();
      {
        std::ofstream filler(c.dir / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
      }
      c.Snapshot();
      EXPECT_FALSE(write(c.target)) << "a write into a full folder reported success";
      c.ExpectUntouched("full folder");
      Unmount(c.dir);
    } else {
      std::cout << "[ NOTE     ] no full-folder case: mounting a small file system needs root\n";
    }
  }
  {  // A read-only folder.
    Case c(root, "readonly", w.fileName);
    const bool mounted = MountSmall(c.dir);
    c.PutOld();
    c.Snapshot();
    const bool readOnly = mounted ? RemountReadOnly(c.dir) : ::chmod(c.dir.c_str(), 0555) == 0;
    if (readOnly && (mounted || ::geteuid() != 0)) {
      EXPECT_FALSE(write(c.target)) << "a write into a read-only folder reported success";
      c.ExpectUntouched("read-only folder");
    }
    if (mounted) Unmount(c.dir);
    ::chmod(c.dir.c_str(), 0755);
  }
  {  // A file-size limit below the file's size.
    Case c(root, "fsize", w.fileName);
    c.PutOld();
    c.Snapshot();
    EXPECT_FALSE(WithFileSizeLimit(16, [&] { return write(c.target); }))
        << "a write beyond the file-size limit reported success";
    c.ExpectUntouched("file-size limit");
  }
  if (w.forkable) {  // A writer killed part-way by the limit's signal; the next write cleans up.
    Case c(root, "killed", w.fileName);
    c.PutOld();
    c.Snapshot();
    const pid_t pid = ::fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_DFL);
      rlimit small{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &small);
      w.write(c.target.string());
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(ReadFile(c.target), kOldContents);
    EXPECT_TRUE(write(c.target)) << "the write after a killed one failed";
    EXPECT_EQ(Names(c.dir), c.before) << "the killed write's leftovers were not removed";
  }
  {  // Symbolic links planted at every other name a write uses are never written through.
    Case c(root, "links", w.fileName);
    c.PutOld();
    const std::vector<std::string> used = NamesCreated(c.dir, [&] { EXPECT_TRUE(write(c.target)); });
    const fs::path victim = root / "victim";
    std::ofstream(victim, std::ios::binary) << "not to be written through";
    ::chmod(victim.c_str(), 0600);
    for (const std::string& name : used)
      if (name != w.fileName) {
        std::error_code ignored;
        fs::remove(c.dir / name, ignored);
        fs::create_symlink(victim, c.dir / name, ignored);
      }
    c.PutOld();
    EXPECT_TRUE(write(c.target));
    EXPECT_EQ(ReadFile(victim), "not to be written through");
    EXPECT_EQ(Mode(victim), 0600u);
    EXPECT_FALSE(fs::is_symlink(c.target));
    EXPECT_NE(ReadFile(c.target), kOldContents);
    for (const std::string& name : used)
      if (name != w.fileName) {
        EXPECT_TRUE(fs::is_symlink(c.dir / name)) << name << " was touched";
      }
  }
  {  // A symbolic link at the target (relative, through a second link) is followed: the file
     // it points at takes the write and keeps its permissions, and the links stay links.
    Case c(root, "linked", w.fileName);
    const fs::path file = root / "linked file";
    std::ofstream(file, std::ios::binary) << kOldContents;
    ::chmod(file.c_str(), 0640);
    fs::create_symlink(file, root / "second link");
    fs::create_symlink(fs::path("..") / "second link", c.target);
    c.Snapshot();
    const std::set<std::string> rootBefore = Names(root);
    EXPECT_TRUE(write(c.target)) << "a write through a link failed";
    EXPECT_TRUE(fs::is_symlink(root / "second link"));
    if (fs::is_symlink(c.target)) {
      EXPECT_EQ(fs::read_symlink(c.target), fs::path("..") / "second link");
    } else {
      ADD_FAILURE() << "the link at the target was replaced by a file";
    }
    EXPECT_NE(ReadFile(file), kOldContents) << "the file the link points at kept its old contents";
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Names(c.dir), c.before);
    EXPECT_EQ(Names(root), rootBefore);
    if (w.checkWritten) w.checkWritten(c.target.string());
    fs::remove(root / "second link");
    fs::remove(file);
  }
  {  // A good write keeps the permissions and leaves nothing else.
    Case c(root, "good", w.fileName);
    c.PutOld();
    ::chmod(c.target.c_str(), 0600);
    c.Snapshot();
    EXPECT_TRUE(write(c.target));
    EXPECT_NE(ReadFile(c.target), kOldContents);
    EXPECT_EQ(Mode(c.target), 0600u);
    EXPECT_EQ(Names(c.dir), c.before);
    if (w.checkWritten) w.checkWritten(c.target.string());
  }
  fs::remove_all(root);
}

}  // namespace zq::test
