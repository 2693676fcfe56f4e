// The graph background colour replacement in the graph records.
#include "graph_settings/graph_background.h"

namespace zq {

// Collects pointers to the graph records held in the state, and the colour replacement runs over
// that collection. The pointers lead into `g` itself, so a write through them changes the stored
// record and they must not outlive `g`. The variogram tables come first, entry by entry, then the
// single records; a record missing from both lists is not recoloured.
std::vector<GraphDetails*> SavedGraphRecords(GraphState& g) {
  std::vector<GraphDetails*> all;
  for (auto* table : {&g.graphVariogramZ, &g.graphVariogramZ2, &g.graphVariogramX})
    for (GraphDetails& d : *table) all.push_back(&d);
  for (GraphDetails* d : {&g.graphCrossValidation,
                          &g.graphFreqZOriginal, &g.graphCumFreqZOriginal, &g.graphNProbZOriginal,
                          &g.graphFreqZTransformed, &g.graphCumFreqZTransformed, &g.graphNProbZTransformed,
                          &g.graphFreqZ2Original, &g.graphCumFreqZ2Original, &g.graphNProbZ2Original,
                          &g.graphFreqZ2Transformed, &g.graphCumFreqZ2Transformed, &g.graphNProbZ2Transformed,
                          &g.graphPosting2dZ, &g.graphPosting1dZ, &g.graphPosting2dZ2, &g.graphPosting1dZ2,
                          &g.graphAnisoMapZ, &g.graphAnisoMapZ2, &g.graphAnisoMapX,
                          &g.graphCloud, &g.graphScattergram, &g.graphCloudZ2, &g.graphScattergramZ2,
                          &g.graphCloudX, &g.graphScattergramX,
                          &g.graphMap, &g.graphPolygonMap, &g.graphRegressX})
    all.push_back(d);
  return all;
}

void ReplaceGraphBackgroundColorInRecords(GraphState& g, Rgb oldColor, Rgb newColor) {
  // The three colours are compared one by one, so a graph with its own interior colour can still
  // get a new exterior.
  for (GraphDetails* d : SavedGraphRecords(g))
    for (Rgb* c : {&d->plotExteriorColor, &d->plotInteriorColor, &d->legendInteriorColor})
      if (*c == oldColor) *c = newColor;
}

}  // namespace zq
