// Child-process reads of fragile file formats.
#include "tables/isolated_read.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace zq {
namespace {

void PutU64(std::string& s, std::uint64_t v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }
void PutString(std::string& s, const std::string& t) {
  PutU64(s, t.size());
  s += t;
}

struct Reader {
  const std::string& s;
  size_t pos = 0;
  bool U64(std::uint64_t& v) {
    if (s.size() - pos < sizeof v) return false;
    std::memcpy(&v, s.data() + pos, sizeof v);
    pos += sizeof v;
    return true;
  }
  bool String(std::string& t) {
    std::uint64_t n = 0;
    if (!U64(n) || s.size() - pos < n) return false;
    t.assign(s, pos, n);
    pos += n;
    return true;
  }
};

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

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
  return s;
}

bool DeserializeTable(const std::string& bytes, Table& t) {
  Reader r{bytes};
  t = Table{};
  std::uint64_t n = 0;
  if (!r.U64(n) || n > bytes.size()) return false;
  t.fieldNames.resize(n);
  for (auto& name : t.fieldNames)
    if (!r.String(name)) return false;
  if (!r.U64(n) || n > bytes.size()) return false;
  t.rows.resize(n);
  for (auto& row : t.rows) {
    std::uint64_t m = 0;
    if (!r.U64(m) || m > bytes.size()) return false;
    row.resize(m);
    for (auto& c : row) {
      if (r.pos >= bytes.size()) return false;
      const int kind = static_cast<unsigned char>(bytes[r.pos++]);
      if (kind > 2) return false;
      c.kind = static_cast<TableCell::Kind>(kind);
      std::uint64_t bits = 0;
      if (!r.U64(bits) || !r.String(c.text)) return false;
      std::memcpy(&c.number, &bits, sizeof bits);
    }
  }
  return r.pos == bytes.size();
}

bool ReadTableIsolated(const std::function<bool(Table&, std::string&)>& work, int timeoutMs, Table& table,
                       std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start the reader";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    error = "cannot start the reader";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    Table t;
    std::string e;
    const bool ok = work(t, e);
    const std::string out = (ok ? "1" : "0") + (ok ? SerializeTable(t) : e);
    _exit(WriteAll(fds[1], out) ? 0 : 1);
  }
  close(fds[1]);
  std::string received;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[65536];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      if (ready < 0) break;
      continue;
    }
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    received.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    error = "the file could not be read in time (damaged?)";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.empty()) {
    error = "the file is damaged";
    return false;
  }
  if (received[0] != '1') {
    error = received.substr(1);
    return false;
  }
  if (!DeserializeTable(received.substr(1), table)) {
    error = "the file is damaged";
    return false;
  }
  return true;
}

}  // namespace zq
