// The chart model of a map: the loaded grid (estimates, their error, or the flat plane of the
// posted samples) as a 2-D contour map or a 3-D surface in one chart of the map image
// window, dressed from the graph records graphMap and graphMapStyle and the map's contour
// details.
#pragma once

#include <string>

#include "chart/chart3d.h"
#include "maps/map_state.h"

namespace zq {

// The chart a drawing uses for the map state's variate switches: Z first, then the error,
// then the posting plane; kMapChartNone when none is set.
int MapChartOf(const ContourDetails& contours);

// Help context of the map image window for a map type and the first set variate switch
// (0 when none is set or the type is unknown).
int MapImageHelpContext(const ContourDetails& contours);

// Entries of the mouse-action list: "Off", "Rotate" (3-D surface only), "Move", "Scale", "Zoom".
std::vector<std::string> MapMouseActions(int mapType);

// The elevation grid of chart 1 (mapGridZ), 2 (mapGridError) or 3 (a 2 x 2 plane over the
// requested grid limits at the user-defined Z minimum). False when the chart refuses it.
bool SetMapElevation(chart::Chart3D& chart, int which);

// Posting labels at the sample locations: one "x" (the symbol of class 1) per point at the
// surface value there (the user-defined Z maximum on the posting plane). Rebuilt only when
// the chart has none or a map input was loaded since the last complete build; false when the
// user cancelled (the labels are then left half built and rebuilt by the next drawing).
bool BuildPostingLabels(chart::Chart3D& chart, int which);

// Backgrounds, border, header and footer.
void ApplyMapFrame(chart::Chart3D& chart);
// Contour levels and zone styles of the drawn variate; a colour-band map sets element 0 of
// bandColors to element 1.
void ApplyMapContours(chart::Chart3D& chart, int which);
// The zone legend.
void ApplyMapLegend(chart::Chart3D& chart, int which);
// 2-D contour map or shaded 3-D surface with its mesh, pedestal, floor and ceiling.
void ApplyMapSurface(chart::Chart3D& chart);
// Axis ranges (3-D: 5 % margins), plot proportions, titles, fonts, tick value labels and
// grid lines.
void ApplyMapAxes(chart::Chart3D& chart, int which);
// Posting labels shown when the posting is mapped, hidden otherwise.
void ShowMapPostingLabels(chart::Chart3D& chart);

enum class MapChartBuild { Done, Refused, Cancelled };
// The whole chart after the posting file check: elevation, labels, frame, contours, legend,
// surface and axes, label visibility. mapPostingOnly says whether `which` is the posting
// plane (MapDrawKL sets it).
MapChartBuild BuildMapChart(chart::Chart3D& chart, int which);

// The tick value labels of one axis over lo..hi: `major` labelled values at equal steps with
// `minor` blank labels between two of them; none when major is 1 or less. With `magnitudes`
// the texts show the values without their signs (separations either side of the origin).
void AddMapTickLabels(chart::Axis& axis, double lo, double hi, int major, int minor, const std::string& format,
                      bool magnitudes = false);

}  // namespace zq
