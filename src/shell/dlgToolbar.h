// The Toolbar command's dialog: shows or hides each button of the band "Zequira Tools".
// Moving the band is done by dragging it; both are kept in the toolbar layout file.
#pragma once

#include <QDialog>

class QListWidget;

namespace zq {

class frmTop;

class dlgToolbar : public QDialog {
  Q_OBJECT
 public:
  explicit dlgToolbar(frmTop* top);
  QListWidget* lstTools = nullptr;
  // Applies the ticks to the band.
  void Apply();

 private:
  frmTop* top_;
};

}  // namespace zq
