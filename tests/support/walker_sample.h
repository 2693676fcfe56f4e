// The bundled Walker Lake sample (examples/walker.txt), read directly from the file as the
// tests' independent reference.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zq::test {

inline std::string WalkerPath() { return std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt"; }

// ID, X, Y, V, U per record (U is -99 where it was not measured).
inline std::vector<std::array<double, 5>> WalkerRecords() {
  std::ifstream in(WalkerPath());
  std::string line;
  std::getline(in, line);
  std::vector<std::array<double, 5>> out;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // The file holds X, Y, V, U, ID.
    std::array<double, 5> r{};
    fields >> r[1] >> r[2] >> r[3] >> r[4] >> r[0];
    if (fields) out.push_back(r);
  }
  return out;
}

// Writes to `path` the samples where U was measured (275) with the file's header: imported
// with U as the covariate Z2, every record has both values (the whole file has fewer U than V
// values, which the data build asks about).
inline void WriteWalkerWithCovariate(const std::string& path) {
  std::ifstream in(WalkerPath());
  std::ofstream out(path);
  std::string line;
  for (int n = 0; std::getline(in, line); ++n) {
    // Columns X, Y, V, U, ID: U is the fourth field.
    std::istringstream fields(line);
    std::string x, y, v, u;
    fields >> x >> y >> v >> u;
    if (n == 0 || u != "-99") out << line << "\n";
  }
}

}  // namespace zq::test
