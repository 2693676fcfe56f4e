// zqread LEGACY-FILE OUTPUT-FILE
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "zqread.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Beyond a file-size limit the write fails and is reported instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  std::string message;
  const int status = zqread::Zqread(args, message);
  if (status != zqread::kExitOk) std::fprintf(stderr, "zqread: %s\n", message.c_str());
  return status;
}
