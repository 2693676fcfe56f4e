// The map input: reading an interpolation output grid (native, Surfer, ArcInfo, GSLib or a
// DOS-era grid) into the map state with its graph records and posting overlay, and the map
// window's display of it.
#pragma once

#include <string>
#include <vector>

#include "interpolation/grid_file.h"
#include "maps/map_hooks.h"
#include "maps/map_state.h"

namespace zq {

// Makes mapInputFile (in the format mapFileType names, 0 detected) the map input. With
// readFile false or no file named it only brings the map window up to date. After a complete
// read mapLoaded is true; a failed or cancelled read leaves it false and sets cancelFlag,
// except after "Warning: Insufficient number of points to map in file ...".
void LoadMapInputFile(bool readFile);

// The map window's texts for the map state as it stands (no state is changed).
MapWindowDisplay MapDisplayOfState();

// Format list entries: "Autodetect", "Zequira Grid (.krg)", "Surfer Grid (.grd)",
// "ArcInfo AsciiGrid (.asc)", "GSLib Grid (.out)", and the mapping of GridFileType to entry.
const std::vector<std::string>& MapFileTypeEntries();
int MapFileTypeEntry(int fileType);   // 0 -> 0, 1 -> 1, 2 -> 2, 3 -> 3, 5 -> 4
int MapFileTypeOfEntry(int entry);    // the reverse; any other entry gives 0
// The format of a chosen file by the words in its name (folder left out, any case): ".krg",
// ".blk", ".pun", ".idw" give 1; ".grd" 2; ".asc" 3; ".out" 5; none 0. The native
// extensions are tested first, anywhere in the name.
int MapFileTypeOfName(const std::string& path);

// Graph records of a new 2-D input (the three charts of the map image window) or of a new
// 1-D input (the transect's line plot), from mapGridInfo.
void SetMap2DGraphRecords();
void SetMap1DGraphRecords();

// Nodes given as points (a DOS-era grid, a specified-points file) placed on the regular grid
// they form: mapGridInfo's nx, ny, intervals and extent are set, values land X fastest and
// nodes without a record hold the missing value. False when the points form no regular grid.
bool PlaceNodesOnGrid(const GridNodes& nodes, InterpolationSettings& info, std::vector<double>& z,
                      std::vector<double>& error);

}  // namespace zq
