// State of the variogram graph and values windows that the project file keeps.
#pragma once

#include <cstdint>

namespace zq {

struct VariogramWindowState {
  // -1 gives the variogram values windows the help topic 187, any other value 97; kept in
  // the project file and set by nothing else.
  std::int32_t valuesHelpFlag = 0;
};

}  // namespace zq
