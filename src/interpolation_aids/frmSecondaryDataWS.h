// frmSecondaryDataWS: the secondary-data worksheet of one purpose (drift values, nonstationary
// means, co-located covariate, jackknife data, specified points, drift for simulation,
// locally varying means). Its sheet is the purpose's sheet in the analysis state
// (krgSecondaryData), which the engines read: the user types or pastes into it, imports a
// file into it, or fills its coordinates with the grid's nodes (Fill X,Y). The covariate
// window also edits the simulation's regression coefficient and variance reduction factor,
// the specified-points window the block size. OK and the close box's Cancel hide the window;
// Cancel first puts back the sheet and settings as the last OK left them.
#pragma once

#include "interpolation_aids/aids_worksheet_window_qt.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zq {

class frmSecondaryDataWS : public AidsWorksheetWindow {
  Q_OBJECT
 public:
  // The loaded window of a purpose (1 to 7), else null.
  static frmSecondaryDataWS* Existing(int purpose);
  // A Define button: the purpose becomes current; the purpose's window is created (its sheet
  // laid out, its slot marked defined, its boxes prepared) when it is not loaded, then shown,
  // restored when minimised and brought to the front. The jackknife window of a slot that is
  // no longer defined is built anew.
  static frmSecondaryDataWS* Open(int purpose);
  // Unloads the purpose's window; its sheet goes with it.
  static void Unload(int purpose);

  explicit frmSecondaryDataWS(int purpose);
  ~frmSecondaryDataWS() override;

  int purpose() const { return purpose_; }

  QPushButton* cmdClear = nullptr;
  QPushButton* cmdFillXY = nullptr;
  QPushButton* cmdImport = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdExit = nullptr;
  QLineEdit* txtRegression = nullptr;
  QLabel* lblRegression = nullptr;
  QLineEdit* txtVarianceReductionFactor = nullptr;
  QLabel* lblVarianceReductionFactor = nullptr;
  QGroupBox* pnlBlockSize = nullptr;
  QLineEdit* txtBlockSizeX = nullptr;
  QLineEdit* txtBlockSizeY = nullptr;

  void cmdClear_Click();
  void cmdFillXY_Click();
  void cmdImport_Click();
  void cmdCancel_Click() { PressCancel(); }
  void cmdExit_Click() { PressOK(); }

  bool pressPrint() override;
  void SetWindowCaption() override;
  void onActivated() override;
  void closeBoxPressed() override { cmdCancel_Click(); }
  bool closeBoxCancels() const override { return true; }

 protected:
  void KeepSettings() override;
  void PutBackSettings() override;

 private:
  void BuildControls();
  // Row 1 of the first value column (column 3, or the last column of a narrower sheet)
  // becomes the active cell, as after Clear.
  void StartOnFirstValueCell();
  void InstallBoxes();
  void Prepare();

  int purpose_;
  // The settings Cancel puts back with the sheet.
  double regression_ = 0, varianceReduction_ = 0, blockX_ = 0, blockY_ = 0;
};

}  // namespace zq
