// Shared window routines of the interpolation aids.
#include "interpolation_aids/aids_windows_qt.h"

#include "interpolation_window/frmKrig.h"

namespace zq {

void BringKrigingWindowToFront() {
  frmKrig* k = frmKrig::Existing();
  if (k && k->isShown()) k->ShowWindow();
}

}  // namespace zq
