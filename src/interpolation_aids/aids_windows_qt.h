// What the windows of the interpolation aids share: bringing the interpolation window to the
// front.
#pragma once

namespace zq {

// Brings the interpolation window to the front when it is shown.
void BringKrigingWindowToFront();

}  // namespace zq
