// frmSecondaryDataWS: the secondary-data worksheet of one purpose (drift values, nonstationary
// means, co-located covariate, jackknife data, specified points, drift for simulation,
// locally varying means). Its sheet is the purpose's sheet in the analysis state
// (krgSecondaryData), which the engines read: the user types or pastes into it, imports a
// file into it, or fills its coordinates with the grid's nodes (Fill X,Y). The covariate
// window also edits the simulation's regression coefficient and variance reduction factor,
// the specified-points window the block size. OK and the close box's Cancel hide the window;
// Cancel first puts back the sheet and settings as they were when the window was activated.
#pragma once

#include <QPointer>
#include <memory>

#include "core/sheet.h"
#include "shell/frmChild.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zq {

class FreshActivation;
class Worksheet;

class frmSecondaryDataWS : public ChildWindow {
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

  Worksheet* ss = nullptr;
  QWidget* fraControl = nullptr;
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
  void Prepare();
  void InstallBoxes();
  void TakeSnapshot();
  void SheetChanged();

  int purpose_;
  FreshActivation* activation_ = nullptr;
  // What Cancel puts back: the sheet and the settings of the boxes at the last activation.
  struct Snapshot {
    bool taken = false;
    Sheet sheet;
    double regression = 0, varianceReduction = 0, blockX = 0, blockY = 0;
  } snapshot_;
};

}  // namespace zq
