// The map window's input grid, posting overlay and contour details.
#pragma once

#include <array>
#include <cstddef>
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

// Contour details of a fresh map (3-D surface, 10 bands in the first ten default contour
// colours of `defaults`); levels and range bounds -999. Defined with the program defaults.
ContourDetails DefaultMapContourDetails(const Preferences& defaults);

// Map type (the `projection` of the map's contour details).
enum MapType { kMapTransect = 1, kMap2D = 2, kMap3D = 3 };

// The map's charts in the map image window: the estimates, their error, the posting plane.
enum MapChart { kMapChartNone = 0, kMapChartZ = 1, kMapChartError = 2, kMapChartPosting = 3 };

// The map input (its header record and simulation record are InterpolationState's
// mapGridInfo and mapSimSettings), its values, the posting overlay and the contour details.
struct MapState {
  std::string mapInputFile;
  int mapFileType = 0;  // GridFileType: 0 detect, 1 native, 2 Surfer, 3 ArcInfo, 5 GSLib
  int mapMethod = 0;    // RunType that made the input, as its title says; no reset clears it
  // The values, X fastest: node (i, j), i = 1..nx along X from the smallest X and j = 1..ny
  // along Y from the smallest Y, at element (j - 1) * nx + i - 1 (MapNodeIndex). A 1-D input
  // holds nx values. Missing-value codes as the file holds them. mapGridError has the same
  // shape, or no elements when the input has no error column.
  std::vector<double> mapGridZ, mapGridError;
  // The posting overlay: points 1..mapPostingCount at elements 0..count - 1; a 2-D posting
  // holds X and Y, a 1-D posting X and the sample's Z.
  std::string mapPostingFile;
  std::vector<double> mapPostingX, mapPostingY;
  long mapPostingCount = 0;
  std::string mapLevelFile;  // contour level file last read or written
  // initialised, projection, showZ, showError, showPosting and postingOnly of this record are
  // mapLoaded, mapType, mapShowZ, mapShowError, mapShowPosting and mapPostingOnly.
  ContourDetails mapContourDetails = DefaultMapContourDetails(Preferences{});
  // Working copies of the map's missing value and of a contour record while the contour
  // levels dialog or the graph settings editor edits them.
  double graphCurrentMissingValue = missingMarker;
  ContourDetails graphCurrentContours;

  bool& mapLoaded() { return mapContourDetails.initialised; }
  bool mapLoaded() const { return mapContourDetails.initialised; }
  int32_t& mapType() { return mapContourDetails.projection; }
  int32_t mapType() const { return mapContourDetails.projection; }
};

// Element of node (i, j) (1-based) of a grid of nx nodes along X, X fastest.
inline std::size_t MapNodeIndex(int nx, int i, int j) {
  return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i - 1);
}

}  // namespace zq
