// The nodes of a grid file the program wrote, each with its position and whether it holds an
// estimate, for the tests that check which nodes a polygon mask kept.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "interpolation/grid_file.h"
#include "interpolation/kriging_settings.h"

namespace zq::test {

struct WrittenNode {
  int ix = 0, iy = 0;
  double x = 0, y = 0;
  bool estimated = false;  // false where the node holds the missing value
};

inline ::testing::AssertionResult ReadWrittenNodes(const std::string& path,
                                                   std::vector<WrittenNode>& out) {
  GridFileHandle file;
  InterpolationSettings header;
  SimulationSettings sim;
  std::string error;
  if (!ReadGridFile(path, file, header, sim, error))
    return ::testing::AssertionFailure() << path << ": " << error;
  GridNodes nodes;
  if (!ReadGridNodes(file, header, nodes, error))
    return ::testing::AssertionFailure() << path << ": " << error;
  out.clear();
  for (int iy = 1; iy <= header.ny; ++iy)
    for (int ix = 1; ix <= header.nx; ++ix) {
      const double z = nodes.z[static_cast<std::size_t>(iy - 1) * header.nx + ix - 1];
      out.push_back({ix, iy, header.gridXMin + (ix - 1) * header.xInterval,
                     header.gridYMin + (iy - 1) * header.yInterval, z != header.missingValue});
    }
  return ::testing::AssertionSuccess();
}

}  // namespace zq::test
