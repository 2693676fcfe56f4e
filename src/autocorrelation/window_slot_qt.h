// Unloading a window kept once per analysed variable in a QPointer slot: the slot is emptied
// first, so that nothing finds the window while its frame goes; a window never loaded into
// the main window is deleted at once.
#pragma once

#include <QPointer>

#include "shell/frmChild.h"

namespace zq {

template <class W>
void UnloadWindowInSlot(QPointer<W>& slot) {
  W* w = slot;
  slot = nullptr;
  if (!w) return;
  if (!w->isLoaded()) {
    delete w;
    return;
  }
  // Unloaded, not hidden: its frame goes, and the window with it.
  w->setExitBehaviour(ChildWindow::ExitBehaviour::Unload);
  w->exitWindow();
}

}  // namespace zq
