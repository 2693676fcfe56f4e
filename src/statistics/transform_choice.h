// The choice of a variable's transformation, offset and back-transformation in the Data
// Summary windows: what a change recomputes (transformed values, statistics and their
// back-transform, the regression of Z on Z2), what it marks stale (the transformed
// frequency charts, the regression chart, the semivariance results) and what it rebuilds.
#pragma once

#include <string>

#include "core/analysis_state.h"

namespace zq {

// A new transformation type (a click on a transformation option). With the data built and
// the type changed, the values are transformed again; a transform the data refuse shows
// its warning and the previous type is kept. Returns the type in force afterwards.
int ChangeTransformation(AnalysisVariable v, int type);

// What leaving the offset box did.
struct OffsetOutcome {
  std::string boxText;  // the text the box is to show
  int transformType = 0;  // the transformation in force afterwards
  bool refused = false;   // the offsets of before are back
};
// The offset box is left with an edited `text` (textBefore: the text it had before). A text
// that is not a number, or an offset the data refuse (the transform shows its warning), brings
// back textBefore and the offsets in force before; should the data no longer allow those
// either, the transformation becomes none with a message.
OffsetOutcome LeaveOffsetBox(AnalysisVariable v, const std::string& text,
                             const std::string& textBefore);

// A back-transformation option (0 none, 1 standard, 2 weighted) is chosen: windows showing
// back-transformed results close; the option is stored for the transformation in force (not
// for none) and the back-transformed statistics follow.
void ChangeBackTransform(AnalysisVariable v, int option);

// The message shown when the offsets in force before are refused as well.
inline constexpr const char* kOffsetRefusedTwice =
    "Transformation Error: the data do not allow the previous Transformation Offset either; "
    "the transformation has been set to No Transformation.";

}  // namespace zq
