#pragma once
// What a shell command prints, for the tests that check our files with outside tools (GDAL).

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zq::test {

// The command's standard output; empty when it could not be started.
inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

inline bool HaveGdal() { return std::system("gdalinfo --version > /dev/null 2>&1") == 0; }

}  // namespace zq::test
