// Writes legacy files of every layout and version branch as the fuzzer's starting corpus.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "legacy_fixture.h"

// Builds small legacy files with the test fixture's builders and writes each under its own name
// into the folder given as argument, which is created if needed. A wrong argument count returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  auto save = [&](const std::string& name, const fixture::Bytes& b) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  // The versions fall on both sides of Build23's branches: 25 has no record 16, 30 and 218 use its
  // array form, and 230 and 231 add records at the end.
  for (int v : {25, 30, 31, 218, 229, 230, 231}) {
    fixture::Options23 o;
    o.version = v;
    o.n = 1;
    o.m = 1;
    save("v23_" + std::to_string(v), fixture::Build23(o).File());
  }
  fixture::Options23 retry;
  retry.version = 30;
  retry.arraySize = 1000;
  retry.zeroArrays = true;
  save("v23_30_retry", fixture::Build23(retry).File());
  for (int tail = 0; tail <= 4; tail += 2) {
    fixture::Options21 o;
    o.tail = tail;
    save("v21_tail" + std::to_string(tail), fixture::Build21(o).File());
  }
  fixture::Options12a o12;
  o12.tail = 1;
  save("v12a", fixture::Build12a(o12).File());
  return 0;
}
