// The map window's input grid, posting overlay and contour details.
#pragma once

#include <string>
#include <vector>

namespace zq {

struct MapState {
  std::string mapInputFile;
  int mapFileType = 0;
};

}  // namespace zq
