// The upgrade of the settings of a project file just read.
#include "project/project_upgrade.h"

#include <vector>

#include "graph_settings/graph_background.h"

namespace zq {

namespace {

// The charts whose axis values fonts files up to 7 did not keep apart from the titles font:
// the variogram charts of Z of the variogram, madogram, Moran's I and fractal kinds, the
// variogram charts of Z2 and of the cross variable, and every single chart.
std::vector<GraphDetails*> ChartsWithValueFonts(AnalysisState& s) {
  std::vector<GraphDetails*> list;
  auto five = [&](std::array<GraphDetails, 55>& g, int kind) {
    for (int d = 0; d < 5; ++d) list.push_back(&g[(kind - 1) * 5 + d]);
  };
  for (int kind : {1, 3, 10, 11}) five(s.graphVariogramZ, kind);
  five(s.graphVariogramZ2, 1);
  five(s.graphVariogramX, 1);
  for (GraphDetails* g :
       {&s.graphFreqZOriginal, &s.graphFreqZTransformed, &s.graphCumFreqZOriginal, &s.graphCumFreqZTransformed,
        &s.graphNProbZOriginal, &s.graphNProbZTransformed, &s.graphFreqZ2Original, &s.graphFreqZ2Transformed,
        &s.graphCumFreqZ2Original, &s.graphCumFreqZ2Transformed, &s.graphNProbZ2Original,
        &s.graphNProbZ2Transformed, &s.graphPosting2dZ, &s.graphPosting1dZ, &s.graphPosting2dZ2,
        &s.graphPosting1dZ2, &s.graphAnisoMapZ, &s.graphAnisoMapZ2, &s.graphAnisoMapX, &s.graphCloud,
        &s.graphScattergram, &s.graphCloudZ2, &s.graphScattergramZ2, &s.graphCloudX, &s.graphScattergramX,
        &s.graphRegressX, &s.graphCrossValidation, &s.graphPolygonMap, &s.graphMap})
    list.push_back(g);
  return list;
}

}  // namespace

void UpgradeOldParameterSettings(AnalysisState& s) {
  const double v = s.fileVersion;
  if (v < 5.0108) s.storedButtonFaceColor = MakeRgb(192, 192, 192);
  else if (v <= 7) s.storedButtonFaceColor = s.graphVariogramZ[VariogramGraphIndex(1, -1)].legendInteriorColor;

  if (s.storedButtonFaceColor != s.buttonFaceColor)
    ReplaceGraphBackgroundColorInRecords(s, s.storedButtonFaceColor, s.buttonFaceColor);
  if (v < 9) ReplaceGraphBackgroundColorInRecords(s, s.buttonFaceColor, s.preferences.graphBackgroundColor);

  if (v <= 7) {
    for (GraphDetails* g : ChartsWithValueFonts(s)) {
      const GraphAxis& x = g->xAxis;
      for (GraphAxis* to : {&g->xAxis, &g->yAxis}) {
        to->valueFontName = x.titleFontName;
        to->valueFontSize = x.titleFontSize;
        to->valueFontStyle = x.titleFontStyle;
        to->valueColor = x.titleColor;
      }
    }
  }

  if (v < 7) {
    s.semLagSettingsZ.calculated = s.semLagSettingsZ2.calculated = s.semLagSettingsX.calculated = false;
    for (int d = 0; d < 5; ++d) s.graphVariogramZ[(11 - 1) * 5 + d].footnoteText = "model";
    for (int kind : {2, 4, 5, 6, 7, 8, 9})
      for (int d = 0; d < 5; ++d) s.graphVariogramZStyle[(kind - 1) * 5 + d].initialized = false;
  }
}

}  // namespace zq
