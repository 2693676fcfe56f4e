// zqread LEGACY-FILE OUTPUT-FILE
#include <cstdio>
#include <string>

#include "zqread.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zqread LEGACY-FILE OUTPUT-FILE\n");
    return 2;
  }
  std::string error;
  const int rc = zqread::Convert(argv[1], argv[2], error);
  if (rc != 0) std::fprintf(stderr, "zqread: %s\n", error.c_str());
  return rc;
}
