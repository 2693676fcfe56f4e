// Writes the sample files of bench/bench_data.h (all of them again with --force) and prints
// the folder they are in.
#include <cstdio>
#include <cstring>

#include "bench_data.h"

int main(int argc, char** argv) {
  const bool force = argc > 1 && std::strcmp(argv[1], "--force") == 0;
  try {
    zqbench::EnsureData(force);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_data: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", zqbench::DataFolder().string().c_str());
  return 0;
}
