// The map window's input grid, posting overlay and contour details.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

// The 3-D and contour settings of one surface chart (the map, each anisotropy map, and the
// graph settings editor's working copy). Numbers only, in the order of the project file.
// Levels and colours are indexed 0 to 16: element 0 is the band of missing values, elements
// 1 to bandCount + 1 the band boundaries in ascending order.
struct ContourDetails {
  bool initialised = false;
  int32_t projection = 3;  // 1 transect, 2 contour map, 3 surface
  double heightWidthRatio = 0.5;
  bool showLegend = true;
  bool legendContinuous = true;
  bool surfaceContour = false;
  bool surfaceColorBands = true;
  bool surfaceSmoothing = true;
  bool surfaceSolidPedestal = false;
  bool surfaceWireframe = true;
  int32_t wireframeWeave = 0;
  bool ceilingContourLines = false, ceilingColorBands = false;
  bool floorContourLines = false, floorColorBands = false;
  bool gridLinesX = false, gridLinesY = false, gridLinesZ = false;
  int32_t bandCount = 10;
  int32_t palette = 1;
  std::array<Rgb, 17> bandColors{};
  std::array<double, 17> zLevels{}, errorLevels{};
  double dataZMin = missingMarker, dataZMax = missingMarker;
  double dataErrorMin = missingMarker, dataErrorMax = missingMarker;
  bool invertColors = false, dynamicColors = false;
  bool showZ = true, showError = false, showPosting = false, postingOnly = false;
  bool showAzimuthLine = false;
  int16_t reservedFlag = 0;
  std::array<uint8_t, 40> reserved{};
  bool operator==(const ContourDetails&) const = default;
};

struct MapState {
  std::string mapInputFile;
  int mapFileType = 0;
  // The graph settings editor's working copy of a contour record.
  ContourDetails graphCurrentContours;
};

}  // namespace zq
