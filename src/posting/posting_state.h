// The records of the posting maps: the class breaks of each posting chart, the record
// lists that turn a chart point back into a sample, and the last picked sample.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

// PostingBreakType: how the class breaks are formed.
enum PostingBreakType { kBreakQuantiles = 0, kBreakIntervals = 1, kBreakCustom = 2 };

// The class breaks of one posting chart. The project file stores the members in this
// order: break type, number of classes, the ten upper breaks, the ten class names, the
// initialised flag. Class k (1 to 10) is element k - 1.
struct PostingLevels {
  int32_t breakType = kBreakQuantiles;
  int32_t numberOfBreaks = 0;  // 1 to 10 in use; 0: not chosen yet, drawn as 4
  std::array<double, 10> breakValues{};  // inclusive upper bound of each class
  std::array<std::string, 10> breakLabels{};  // the class names in the legend
  bool initialized = false;
  bool operator==(const PostingLevels&) const = default;
};

// Per class (element k - 1 for class k), the record numbers (1-based) of the class's chart
// points in point order; an empty class has an empty list.
using PostingClassRecords = std::array<std::vector<long>, 10>;

struct PostingState {
  // The class breaks of the four posting charts; the symbols, the legend title and the rest
  // of each chart live in its GraphDetails (graphPosting2dZ ...) and ChartStyle.
  PostingLevels graphPosting2dZLevels, graphPosting1dZLevels, graphPosting2dZ2Levels,
      graphPosting1dZ2Levels;
  // The graph settings editor's working copy (with graphCurrentDetails and
  // graphCurrentStyle), which the Define Posting Intervals dialog edits.
  PostingLevels graphCurrentLevels;
  // Filled by the chart of each variable built last (the 2-D or the 1-D one).
  PostingClassRecords postingClassRecordsZ, postingClassRecordsZ2;
  // The sample picked last: the posting window's form name and the record number (a primary
  // record for the Z windows, a covariate record for the Z2 windows).
  std::string clickedPointWindow;
  long clickedPointIndex = 0;
};

}  // namespace zq
