// frmCloudWS: the pair listing of the variance cloud or h-scattergram, a read-only
// worksheet window written by the cloud window's List and closed by its close box, by a new
// List, a change of lag class and the semivariance resets. Its sheet is the state's
// `cloudListingSheet` while it is loaded. The listing leaves the project when the window is
// closed in one of those ways, not when the window object is deleted: that happens later, when
// the event loop runs, and a project opened meanwhile owns the slot by then.
#pragma once

#include <QPointer>

#include "shell/frmChild.h"

namespace zq {

class Worksheet;

class frmCloudWS : public ChildWindow {
  Q_OBJECT
 public:
  // A new listing window (set up, not yet listed or shown).
  static frmCloudWS* Open();
  static frmCloudWS* Existing();
  // Unloads the window and drops the listing from the state.
  static void Unload();

  // Writes the pairs of the cloud selection into the sheet and sizes its columns.
  void ListPairs();

  MenuContent menuContent() const override { return MenuContent::ReadOnlySheet; }
  bool pressPrint() override;
  void SetWindowCaption() override;
  void onActivated() override;
  void closeBoxPressed() override;

  Worksheet* ss = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  frmCloudWS();
  // Unbinds the sheet shown from the state's slot.
  void LetGoOfListing();
  bool scrollHomePending_ = false;
};

}  // namespace zq
