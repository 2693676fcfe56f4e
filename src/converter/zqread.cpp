// The converter's driver.
#include "zqread.h"

namespace zqread {

int Convert(const std::string& input, const std::string& output, std::string& error) {
  error = "no reader for " + input;
  return 1;
}

}  // namespace zqread
