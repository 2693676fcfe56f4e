// frmPolygonWS: the polygon outline worksheet "Define Polygon Outlines". Its sheet (the
// polygon outline sheet of the analysis state) lists Include and Exclude polygons, each a
// keyword row followed by its vertex rows; the outline map draws them and a run with the
// polygon option masks the grid with them. The user types, pastes or imports vertices; the
// entry check turns "in..." into Include, "ex..." into Exclude and refuses other words. OK
// and the close box's Cancel hide the window; Cancel first puts back the sheet as it was
// when the window was activated.
#pragma once

#include "core/sheet.h"
#include "shell/frmChild.h"

class QPushButton;
class QWidget;

namespace zq {

class FreshActivation;
class Worksheet;

class frmPolygonWS : public ChildWindow {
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

  Worksheet* ss = nullptr;
  QWidget* fraControls = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdImport = nullptr;
  QPushButton* cmdView = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdExit = nullptr;

  void cmdClear_Click();
  void cmdImport_Click();
  void cmdView_Click();
  void cmdCancel_Click();
  void cmdExit_Click();

  MenuContent menuContent() const override { return MenuContent::EditableSheet; }
  bool pressPrint() override;
  bool handleCommand(const QString& id) override;
  void SetWindowCaption() override;
  void onActivated() override;
  void closeBoxPressed() override { cmdCancel_Click(); }
  void placeDefault() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // A change of the sheet reaches an open outline map at once.
  void RedrawOpenMap();

  FreshActivation* activation_ = nullptr;
  bool snapshotTaken_ = false;
  bool mapRedrawPending_ = false;
  Sheet snapshot_;  // what Cancel puts back: the sheet at the last activation
};

}  // namespace zq
