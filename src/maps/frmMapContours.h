// The contour levels and colours dialog "Map Contour Levels": the levels that bound the
// colour bands of a contour map or surface (lowest band at the bottom), the band colours
// from six palettes or chosen one by one, the map's missing value, and the contour level
// files. Modal, over the working records graphCurrentContours, graphCurrentDetails and
// graphCurrentMissingValue; what it does is MapContoursEditor's (maps/map_contours_editor.h).
#pragma once

#include <QDialog>
#include <array>

#include "maps/map_contours_editor.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zq {

class frmMapContours : public QDialog {
  Q_OBJECT
 public:
  explicit frmMapContours(QWidget* parent = nullptr);
  ~frmMapContours() override;

  // Opens the dialog over the working records; true when it was closed with OK.
  static bool Run(QWidget* parent = nullptr);

  MapContoursEditor& Editor() { return editor_; }

  // Lays out and shows the boxes, tabs and labels of the band count.
  void SetEnables();
  // Shows the editor's state in every control.
  void ShowState();

  // Handlers.
  void optColors_Click(int palette);
  void chkInvertColors_Click();
  void chkDynamicColors_Click();
  void chkIncludeColors_Click();
  void pnlContourColor_MouseDown(int band);
  void cmdGetColors_Click();
  void cmdSaveColors_Click();
  void cmdResetColors_Click();
  void cmdGetIntervals_Click();
  void cmdSaveIntervals_Click();
  void cmdResetIntervals_Click();
  void cmdExit_Click();    // OK
  void cmdCancel_Click();  // Cancel

  QGroupBox* FraInt = nullptr;
  std::array<QLineEdit*, kLevelBoxes> txtContourValue{};
  std::array<QLabel*, 16> lblContourNumber{};   // 0 "Missing value", 1..15 band numbers
  std::array<QLabel*, 16> pnlContourColor{};    // 1..15
  QLabel* Label7 = nullptr;
  std::array<QRadioButton*, kPaletteCount> optColors{};
  QLabel* lblCustom = nullptr;
  QPushButton *cmdGetColors = nullptr, *cmdSaveColors = nullptr, *cmdResetColors = nullptr;
  QCheckBox *chkInvertColors = nullptr, *chkDynamicColors = nullptr;
  QLabel* lblIntervals = nullptr;
  QPushButton *cmdGetIntervals = nullptr, *cmdSaveIntervals = nullptr, *cmdResetIntervals = nullptr;
  QCheckBox* chkIncludeColors = nullptr;
  QPushButton *cmdExit = nullptr, *cmdCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void SetToolTips();
  void ShowLevelBoxes();
  QString Hint(QObject* control) const;
  MapContoursEditor editor_;
  QGridLayout* levels_ = nullptr;
  bool showing_ = false;
};

}  // namespace zq
