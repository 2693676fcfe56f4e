// The reset of the map state, the map type that follows the data, and the contour levels at
// equal steps.
#pragma once

#include <string_view>

#include "core/records.h"
#include "interpolation/interpolation_state.h"
#include "maps/map_state.h"

namespace zq {

// Resets the map state: closes the map image and transect windows, forgets the map input
// (file, header, values, posting overlay) and refreshes the map window. Scope "All" (any
// letter case) also resets the appearance, band count, colours and levels of the map's
// contour details; any other word ("PARTIAL") keeps them.
void InitializeMapParameters(std::string_view scope);

// The header record of a map without input: every field at its reset value (names empty,
// ranges -999, counts 0, formats and the error kind from the preferences).
void ResetMapGridInfo(InterpolationSettings& info, const Preferences& preferences);

// The map type after a data build: two-dimensional data turn 0 and 1 into the 3-D surface;
// one-dimensional data always give the transect.
void AdjustMapType(bool data2D);

// Whether a level set (levels 1 to bandCount + 1 in use) is what SetEqualContourLevels
// makes: unset (-999), or equal steps from the data minimum to the data maximum for the
// band count or for an earlier band count (the levels up to the maximum). Levels typed in
// the contour dialog or read from a level file are not.
bool LevelsAreEqualSteps(const std::array<double, 17>& levels, int bandCount, double dataMin, double dataMax);

// SetEqualContourLevels for each level set that is at equal steps: user and level-file
// levels are kept.
void SetEqualContourLevelsWhereAutomatic(ContourDetails& contours);

}  // namespace zq
