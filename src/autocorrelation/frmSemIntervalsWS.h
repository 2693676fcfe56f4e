// frmSemIntervalsWS: the lag class interval worksheet of one analysed variable (one class for
// frmSemIntervalsWS of Z, frmSemIntervalsWS2 of Z2 and frmSemIntervalsWSX of the cross
// variable). The user lists the upper bounds of nonuniform lag classes, one per row, types,
// pastes, imports or clears them, and closes the window with OK, which checks the rows the
// way the defined-interval calculation reads them, or with Cancel, which puts back the sheet
// as it was when the window was opened. The window edits the sheet the analysis state holds
// (semIntervalSheets), so nothing is copied: Calculate reads what the window shows.
#pragma once

#include <QPointer>
#include <memory>

#include "core/sheet.h"
#include "platform/sheet_cancel_copy.h"
#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QPushButton;
class QFrame;

namespace zq {

class Worksheet;

class frmSemIntervalsWS : public ChildWindow {
  Q_OBJECT
 public:
  // The window of a variable, created and loaded into the main window (hidden) on first use.
  static frmSemIntervalsWS* Instance(AnalysisVariable v);
  static frmSemIntervalsWS* Existing(AnalysisVariable v);
  // The Define button: shows the window, restored when minimised, in front.
  static void ShowFor(AnalysisVariable v);
  // Unloads the window when it exists; the sheet stays in the analysis state.
  static void Unload(AnalysisVariable v);

  explicit frmSemIntervalsWS(AnalysisVariable v);
  ~frmSemIntervalsWS() override;

  AnalysisVariable variable() const { return variable_; }

  // The buttons, as their clicks run them.
  void cmdExit_Click();    // OK: checks the rows and closes
  void cmdCancel_Click();  // puts the sheet back as it was when the window opened and closes through OK's checks
  void cmdClear_Click();
  void cmdImport_Click();

  bool pressPrint() override;
  bool handleCommand(const QString& id) override;
  void SetWindowCaption() override;
  void onActivated() override;
  void placeDefault() override;
  MenuContent menuContent() const override { return MenuContent::EditableSheet; }

  Worksheet* ss = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdImport = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdExit = nullptr;

 protected:
  void sortSheet(Worksheet& ws) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The close box presses Cancel.
  void closeBoxPressed() override { cmdCancel_Click(); }
  bool closeBoxCancels() const override { return true; }
  void showEvent(QShowEvent* event) override;

 private:
  void LayOut();
  void OnCellsChanged();
  // The variable's results are discarded when calculated; the project is marked changed.
  void ResetResults();
  void OnCellEdited(int row);
  // After the program replaced the sheet's content (Clear, Import, Cancel): results that the
  // old bounds gave are discarded.
  void DiscardResultsIfChanged(const Sheet& before);
  void CloseSheet();
  // OK's checks and the close; `cancelling` when Cancel runs them on the sheet it put back.
  void CheckAndClose(bool cancelling);
  void SetTooltips();
  // Brings the window back in front after the reset that an edit started (the reset reloads
  // the autocorrelation window, which comes forward).
  void Refront();

  AnalysisVariable variable_;
  // Cancel's copy: the sheet as the last OK left it.
  SheetCancelCopy cancelCopy_;
  bool sortedOnLastColumn_ = false;
  QFrame* fraControls = nullptr;
};

}  // namespace zq
