// Shared window routines of the interpolation aids.
#include "interpolation_aids/aids_windows_qt.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "interpolation_window/frmKrig.h"
#include "shell/frmChild.h"
#include "shell/frmTop.h"

namespace zq {

void BringKrigingWindowToFront() {
  frmKrig* k = frmKrig::Existing();
  if (k && k->isShown()) k->ShowWindow();
}

FreshActivation::FreshActivation(ChildWindow* window) : QObject(window), window_(window) {
  if (frmTop* top = frmTop::Instance())
    connect(top->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
      // A null window: the program lost the focus (a dialog); that is no change of window.
      if (sub && window_ && sub != window_->subWindow()) fresh_ = true;
    });
}

bool FreshActivation::Take() {
  const bool fresh = fresh_;
  fresh_ = false;
  return fresh;
}

}  // namespace zq
