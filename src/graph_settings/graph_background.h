// The graph background colour replacement in the graph records: a changed graph background
// preference (or an old project file, whose graphs used the button-face colour) reaches
// every graph whose background colours still are the old colour.
#pragma once

#include <vector>

#include "core/graph_records.h"

namespace zq {

// Every GraphDetails record of the graph windows, each once: the records the project file
// stores. The editor's working record is not among them. A new graph record joins here.
std::vector<GraphDetails*> SavedGraphRecords(GraphState& graphs);

// In every saved graph record, each of the plot exterior, plot interior and legend interior
// colours that equals `oldColor` becomes `newColor`; other colours stay.
void ReplaceGraphBackgroundColorInRecords(GraphState& graphs, Rgb oldColor, Rgb newColor);

}  // namespace zq
