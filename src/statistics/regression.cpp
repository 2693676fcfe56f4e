// The regression of Z on Z2 into the program's regression record.
#include "statistics/regression.h"

#include "core/analysis_state.h"
#include "core/statistics.h"

namespace zq {

void CrossVariateRegression() {
  auto& s = State();
  if (s.coLocatedTransformed.Columns() == 0) return;
  s.regressionX = RegressRowOneOnRowTwo(s.coLocatedTransformed, s.regressionX.reserved);
}

}  // namespace zq
