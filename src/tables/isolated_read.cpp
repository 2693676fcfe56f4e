// Child-process reads of files through outside libraries.
//
// The child reports over a pipe in frames: a tag byte, an 8-byte length, the payload.
//   'P' progress (an 8-byte double), any number of them;
//   'T' the table (SerializeTable), or 'E' the reason of a failure; last.
#include "tables/isolated_read.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace zq {
namespace {

// The bytes go out in the machine's own order, which serves because the forked child and its
// parent run on the same machine.
void PutU64(std::string& s, std::uint64_t v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }
void PutString(std::string& s, const std::string& t) {
  PutU64(s, t.size());
  s += t;
}

struct Reader {
  std::string_view s;
  size_t pos = 0;
  size_t Left() const { return s.size() - pos; }
  bool U64(std::uint64_t& v) {
    if (Left() < sizeof v) return false;
    std::memcpy(&v, s.data() + pos, sizeof v);
    pos += sizeof v;
    return true;
  }
  bool String(std::string& t) {
    std::uint64_t n = 0;
    // The length is compared with what is left, not added to `pos`: a damaged length near 2^64
    // would wrap the sum and pass.
    if (!U64(n) || Left() < n) return false;
    t.assign(s.substr(pos, n));
    pos += n;
    return true;
  }
};

// A pipe may take only part of the data, so the rest is offered again. The call blocks while the
// pipe is full, until the parent reads.
bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteFrame(int fd, char tag, const std::string& payload) {
  std::string head(1, tag);
  PutU64(head, payload.size());
  return WriteAll(fd, head.data(), head.size()) && WriteAll(fd, payload.data(), payload.size());
}

// The program's address space now, from /proc (0 when it cannot be read).
std::uint64_t AddressSpaceBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long pages = 0;
  const bool read = std::fscanf(f, "%llu", &pages) == 1;
  std::fclose(f);
  return read ? pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// In the child: the memory limit on top of what the forked program already maps.
void LimitMemory(std::uint64_t allowance) {
  const std::uint64_t now = AddressSpaceBytes();
  if (now == 0) return;
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0) return;
  // RLIMIT_AS counts the whole address space, including what the child inherits from the fork.
  // With 500 MB mapped and an allowance of 768 MB, the limit becomes 1268 MB.
  const std::uint64_t wanted = now + allowance;
  // A soft limit above the hard one would be refused, so the limits then stay as they were.
  if (r.rlim_max != RLIM_INFINITY && wanted > r.rlim_max) return;
  r.rlim_cur = static_cast<rlim_t>(wanted);
  setrlimit(RLIMIT_AS, &r);
}

[[noreturn]] void RunChild(int fd, const std::function<bool(Table&, std::string&, const ChildProgress&)>& work,
                           std::uint64_t memory) {
  LimitMemory(memory);
  // Starting below zero lets a first report of 0 through at once.
  double reported = -1;
  auto last = std::chrono::steady_clock::now();
  const ChildProgress report = [&](double fraction) {
    const auto now = std::chrono::steady_clock::now();
    // A report is dropped only when it is both a small step and soon after the last. After 0.50, a
    // 0.505 within 100 ms is dropped, while 0.52 goes out at once.
    if (fraction < reported + 0.01 && now - last < std::chrono::milliseconds(100)) return;
    reported = fraction;
    last = now;
    std::string v(sizeof fraction, '\0');
    std::memcpy(v.data(), &fraction, sizeof fraction);
    WriteFrame(fd, 'P', v);
  };
  bool written = false;
  try {
    Table t;
    std::string e;
    const bool ok = work(t, e, report);
    written = ok ? WriteFrame(fd, 'T', SerializeTable(t)) : WriteFrame(fd, 'E', e);
  } catch (const std::bad_alloc&) {
    // Unwinding has already destroyed the table and its memory when this runs, which leaves room
    // to build the message. Running out while serializing ends here too.
    written = WriteFrame(fd, 'E', "the file asks for more memory than a table of its size needs (damaged?)");
  } catch (...) {
    written = false;
  }
  // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent, which
  // would otherwise take effect twice. Code 0 means a last frame was written, 'E' as well as 'T'.
  _exit(written ? 0 : 1);
}

}  // namespace

IsolatedLimits IsolatedLimits::ForFile(const std::string& path) {
  struct stat st {};
  const std::uint64_t size = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  IsolatedLimits l;
  // A file of 20,000,000 bytes gets 5000 + 20000 = 25000 ms; the cap is reached at 595,000,000
  // bytes. A file that stat cannot find counts as size 0 and gets the base limits.
  l.timeoutMs = static_cast<int>(std::min<std::uint64_t>(5000 + size / 1000, 600000));
  l.memoryBytes = (768ull << 20) + 32 * size;
  return l;
}

// The order here must match DeserializeTable. A cell is its kind (1 byte), number (8), text length
// (8) and text, hence the minimum of 17 bytes checked there.
std::string SerializeTable(const Table& t) {
  std::string s;
  PutU64(s, t.fieldNames.size());
  for (const auto& n : t.fieldNames) PutString(s, n);
  PutU64(s, t.rows.size());
  for (const auto& row : t.rows) {
    PutU64(s, row.size());
    for (const auto& c : row) {
      s.push_back(static_cast<char>(c.kind));
      std::uint64_t bits;
      std::memcpy(&bits, &c.number, sizeof bits);
      PutU64(s, bits);
      PutString(s, c.text);
    }
  }
  PutString(s, t.notice);
  return s;
}

bool DeserializeTable(std::string_view bytes, Table& t) {
  Reader r{bytes};
  // Old content goes first, but a failure further down leaves `t` partly filled, so callers must
  // heed the result.
  t = Table{};
  // Each name takes at least 8 bytes, each row 8, each cell 17: no count may promise more.
  std::uint64_t n = 0;
  if (!r.U64(n) || n > r.Left() / 8) return false;
  t.fieldNames.resize(n);
  for (auto& name : t.fieldNames)
    if (!r.String(name)) return false;
  if (!r.U64(n) || n > r.Left() / 8) return false;
  t.rows.resize(n);
  for (auto& row : t.rows) {
    std::uint64_t m = 0;
    if (!r.U64(m) || m > r.Left() / 17) return false;
    row.resize(m);
    for (auto& c : row) {
      if (r.Left() < 1) return false;
      // Read as unsigned, a byte of 0xFF is 255 and fails the check below; as a signed char it
      // could be -1 and pass.
      const int kind = static_cast<unsigned char>(bytes[r.pos++]);
      if (kind > 2) return false;
      c.kind = static_cast<TableCell::Kind>(kind);
      std::uint64_t bits = 0;
      if (!r.U64(bits) || !r.String(c.text)) return false;
      std::memcpy(&c.number, &bits, sizeof bits);
    }
  }
  if (!r.String(t.notice)) return false;
  return r.pos == bytes.size();
}

bool ReadTableIsolated(const std::function<bool(Table&, std::string&, const ChildProgress&)>& work,
                       const IsolatedLimits& limits, const ReadProgress& progress, Table& table, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start the reader";
    return false;
  }
  // The child works on a copy of the parent's memory, so `work` may use what it captured by
  // reference, but its changes reach the parent only through the pipe.
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    error = "cannot start the reader";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    RunChild(fds[1], work, limits.memoryBytes);
  }
  // While the parent held this end open, read would never report the end of the data, even after
  // the child had died.
  close(fds[1]);

  enum class End { Finished, TimedOut, Cancelled, Broken } end = End::Finished;
  std::string received;   // the frames not yet taken
  std::size_t taken = 0;  // of `received`
  double fraction = 0;
  // One deadline covers the whole read; progress does not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
  std::string buf(1 << 16, '\0');
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      end = End::TimedOut;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // Waiting at most 100 ms keeps `progress` called, and a cancel noticed, while the child is
    // silent.
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    if (ready < 0 && errno != EINTR) {
      end = End::Broken;
      break;
    }
    if (ready > 0) {
      const ssize_t n = read(fds[0], buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the child closed its end: finished or died
      received.append(buf.data(), static_cast<size_t>(n));
      // Progress frames at the front are taken as they come.
      while (received.size() - taken >= 9 && received[taken] == 'P') {
        std::uint64_t length = 0;
        std::memcpy(&length, received.data() + taken + 1, 8);
        // A progress frame is 17 bytes: tag, length, double. One that has only partly arrived
        // waits for the next read; one of another length stays at the front and is refused as a
        // result at the end.
        if (length != sizeof(double) || received.size() - taken < 9 + length) break;
        std::memcpy(&fraction, received.data() + taken + 9, sizeof fraction);
        taken += 9 + length;
      }
      // Dropping the taken bytes only when they are over half of the buffer means each erase moves
      // fewer bytes than it frees.
      if (taken > (1u << 20) && taken * 2 > received.size()) {
        received.erase(0, taken);
        taken = 0;
      }
    }
    if (progress && !progress(fraction)) {
      end = End::Cancelled;
      break;
    }
  }
  close(fds[0]);
  // A child stuck in a library would never exit by itself, and the waitpid below would wait for it
  // forever.
  if (end != End::Finished) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  switch (end) {
    case End::TimedOut: error = "the file could not be read in time (damaged?)"; return false;
    case End::Cancelled: error = kReadCancelled; return false;
    case End::Broken: error = "the file is damaged"; return false;
    case End::Finished: break;
  }
  const std::string_view result = std::string_view(received).substr(taken);
  std::uint64_t length = 0;
  // A crash or a failed write shows in the status. The length is copied only once 9 bytes are
  // known to be there, and must match exactly, so a cut-off frame is refused.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.size() < 9 ||
      (std::memcpy(&length, result.data() + 1, 8), length != result.size() - 9)) {
    error = "the file is damaged";
    return false;
  }
  if (result[0] == 'E') {
    error = std::string(result.substr(9));
    return false;
  }
  if (result[0] != 'T' || !DeserializeTable(result.substr(9), table)) {
    error = "the file is damaged";
    return false;
  }
  return true;
}

}  // namespace zq
