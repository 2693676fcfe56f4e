// The one instance of a window kind, kept in a slot: created when first needed (hidden, not
// yet in the main window) and unloaded by the statistics resets and at the end of a test.
#pragma once

#include <QPointer>
#include <QSize>

#include "shell/frmChild.h"

namespace zq {

// Gives a window loaded without a stored position its preferred size (within the main
// window's area) and centres it there.
void PlaceChildWindow(ChildWindow* w, QSize preferred);

}  // namespace zq
