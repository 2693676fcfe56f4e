// The regression of Z on Z2 over the co-located samples.
#pragma once

namespace zq {

// Fits Z (row 1 of coLocatedTransformed, dependent) on Z2 (row 2) over the columns whose
// Z is not -999 and stores the result in regressionX, keeping its reserved field. A matrix
// without columns leaves the record unchanged.
void CrossVariateRegression();

}  // namespace zq
