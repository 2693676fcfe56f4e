// The modal dialog "Worksheet Filter (Records to be Used)": the range of X, Y, Z and Z2
// values of the records the data-array build uses, shown beside the data range of each
// assigned column. OK reports a change through cancelFlag (false = a bound changed);
// Cancel puts the bounds back.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zq {

class Sheet;

class frmFilter : public QDialog {
  Q_OBJECT
 public:
  // Loads the dialog: finds the data ranges of the assigned columns of `sheet` and fills
  // unset bounds from them. When that fails or is stopped, loadFailed() is true and
  // cancelFlag is set.
  explicit frmFilter(const Sheet& sheet, QWidget* parent = nullptr);

  // Loads and shows the dialog modally (not when its loading failed); the outcome is in
  // cancelFlag and the bounds.
  static void ShowFilter(const Sheet& sheet, QWidget* parent = nullptr);

  bool loadFailed() const { return loadFailed_; }

  // Per variable (0 X, 1 Y, 2 Z, 3 Z2): the row's controls.
  std::array<QLabel*, 4> lblName{};
  std::array<QLabel*, 4> lblDataMin{};   // lblWSXMin ...
  std::array<QLabel*, 4> lblDataMax{};   // lblWSXMax ...
  std::array<QLineEdit*, 4> txtMin{};    // txtWSUserXMin ...
  std::array<QLineEdit*, 4> txtMax{};    // txtWSUserXMax ...
  std::array<QPushButton*, 4> cmdReset{};  // cmdResetX ...
  std::array<QFrame*, 4> pnlRow{};       // pnlYDirection, the Z2 row's panel
  QPushButton* cmdResetAll = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdResetAll_Click();
  void ResetVariable(int variable);
  void reject() override;  // Esc and the close box press Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void ShowBounds(int variable);

  std::array<double, 8> openingBounds_{};
  std::array<QLabel*, 8> dashes_{};
  bool loadFailed_ = false;
  bool closing_ = false;
};

}  // namespace zq
