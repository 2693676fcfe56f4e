// frmXValidWS: the cross-validation values worksheet "Cross Validation Values": one row per
// validated point (record, sample ID, coordinates, actual and estimated value and error), as
// the graph window's List filled it. Read-only; its rows can be sorted by a header click; its
// close box unloads it. Its sheet is the state's `xvalidListingSheet` while it is loaded; the
// listing leaves the project when the window is closed or unloaded.
#pragma once

#include "shell/frmChild.h"

namespace zq {

class Worksheet;

class frmXValidWS : public ChildWindow {
  Q_OBJECT
 public:
  static frmXValidWS* Existing();
  static frmXValidWS* Instance();
  static void Unload();

  frmXValidWS();
  ~frmXValidWS() override;

  // Fills the sheet from the validation results (nothing without built data).
  void ListValues();

  Worksheet* ss = nullptr;

  MenuContent menuContent() const override { return MenuContent::ReadOnlySheet; }
  bool pressPrint() override;
  void placeDefault() override;
  void closeBoxPressed() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Drops the listing from the state when it is this window's.
  void LetGoOfListing();
  bool sortedOnLastColumn_ = false;
};

}  // namespace zq
