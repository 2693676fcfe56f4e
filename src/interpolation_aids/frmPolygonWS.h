// frmPolygonWS: the polygon outline worksheet "Define Polygon Outlines". Its sheet (the
// polygon outline sheet of the analysis state) lists Include and Exclude polygons, each a
// keyword row followed by its vertex rows; the outline map draws them and a run with the
// polygon option masks the grid with them. The user types, pastes or imports vertices; the
// entry check turns "in..." into Include, "ex..." into Exclude and refuses other words. OK
// and the close box's Cancel hide the window; Cancel first puts back the sheet as the last
// OK left it.
#pragma once

#include "interpolation_aids/aids_worksheet_window_qt.h"

class QPushButton;

namespace zq {

class frmPolygonWS : public AidsWorksheetWindow {
  Q_OBJECT
 public:
  static frmPolygonWS* Existing();
  // The polygon Define button: loads the window when needed, shows it, restores it when
  // minimised and brings it to the front.
  static frmPolygonWS* Open();
  // Loads the window without showing it (its sheet then exists for the mask and the map).
  static frmPolygonWS* Load();
  // Unloads the window; the sheet goes with it.
  static void Unload();

  frmPolygonWS();
  ~frmPolygonWS() override;

  QPushButton* cmdClear = nullptr;
  QPushButton* cmdImport = nullptr;
  QPushButton* cmdView = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdExit = nullptr;

  void cmdClear_Click();
  void cmdImport_Click();
  void cmdView_Click();
  void cmdCancel_Click() { PressCancel(); }
  void cmdExit_Click() { PressOK(); }

  bool pressPrint() override;
  void SetWindowCaption() override;
  void closeBoxPressed() override { cmdCancel_Click(); }
  bool closeBoxCancels() const override { return true; }

 protected:
  void BeforeHide() override;
  void SheetChanged() override;
  // Sort leaves the outlines in their order and says why.
  void sortSheet(Worksheet& ws) override;

 private:
  // A change of the sheet reaches an open outline map at once.
  void RedrawOpenMap();

  bool mapRedrawPending_ = false;
};

}  // namespace zq
