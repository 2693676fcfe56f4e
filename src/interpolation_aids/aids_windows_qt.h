// What the windows of the interpolation aids share: bringing the interpolation window to the
// front, and telling a fresh activation (after another window was active, or after the window
// was hidden) from a repeated one, which the worksheets need to take the copy that their
// Cancel puts back.
#pragma once

#include <QObject>
#include <QPointer>

namespace zq {

class ChildWindow;

// Brings the interpolation window to the front when it is shown.
void BringKrigingWindowToFront();

class FreshActivation : public QObject {
 public:
  explicit FreshActivation(ChildWindow* window);
  // Called when the window is activated: true the first time after another child window was
  // activated or the window was hidden (Forget), false when it is activated again.
  bool Take();
  // The window was hidden: its next activation is fresh.
  void Forget() { fresh_ = true; }

 private:
  QPointer<ChildWindow> window_;
  bool fresh_ = true;
};

}  // namespace zq
