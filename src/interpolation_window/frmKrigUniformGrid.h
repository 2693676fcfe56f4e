// The modal dialog "Uniform Interpolation Grid": the requested range, interval and number of
// points of X (and Y for two-dimensional data) beside the range of the data, with Optimize,
// Reset, OK and Cancel. The rules are those of grid_dialog.h; OK refills the interpolation
// window, Cancel and the close box put the grid of the opening back.
#pragma once

#include <QDialog>
#include <array>

#include "interpolation_window/grid_dialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zq {

class frmKrigUniformGrid : public QDialog {
  Q_OBJECT
 public:
  explicit frmKrigUniformGrid(QWidget* parent = nullptr);
  // Loads and shows the dialog modally.
  static void ShowDialog(QWidget* parent);

  // Rows: [0] X, [1] Y.
  std::array<QLabel*, 2> lblDatMin{}, lblDatMax{};
  std::array<QLineEdit*, 2> txtRequestedMin{}, txtRequestedMax{}, txtDistanceInterval{}, txtNumberOfPoints{};
  QFrame* pnlXDirection = nullptr;
  QFrame* pnlYDirection = nullptr;
  QPushButton *cmdExit = nullptr, *cmdCancel = nullptr, *cmdOptimize = nullptr, *cmdReset = nullptr;

  void cmdExit_Click();
  void cmdCancel_Click();
  void cmdOptimize_Click();
  void cmdReset_Click();
  void reject() override;  // Esc and the close box press Cancel

  void SetWindowCaption();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowTexts();
  krigwin::UniformGridModel model_;
  bool closing_ = false;
};

}  // namespace zq
