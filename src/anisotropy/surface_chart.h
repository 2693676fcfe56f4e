// The look of a semivariance surface chart: its graph records applied to the chart model of
// the surface window (backgrounds, titles, contour levels and band colours, legend, 2-D
// contour map or 3-D surface, axis ranges, titles and value labels, grid lines).
#pragma once

#include <string>
#include <vector>

#include "chart/chart3d.h"
#include "core/graph_records.h"
#include "maps/map_state.h"

namespace zq {

// Applies the three records to a chart that already holds the surface's grid. Every call sets
// the whole appearance again, so it gives the same chart whatever was drawn before (members a
// path leaves alone, such as the mesh in 3-D without wireframe, keep their last value).
void BuildSurfaceChart(chart::Chart3D& chart, const GraphDetails& g, const ContourDetails& c, const ChartStyle& s);

// The mouse actions the surface window offers for its projection: "Off", "Move", "Scale",
// "Zoom", with "Rotate" second on the 3-D surface.
std::vector<std::string> SurfaceMouseActions(const ContourDetails& c);

}  // namespace zq
