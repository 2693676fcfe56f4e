// The modal dialog "Polynomial Trend Terms": the linear and quadratic terms in X and Y of the
// trend of kriging with a polynomial trend (small_dialogs.h), written on OK only.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

namespace zq {

class frmPolynomial : public QDialog {
  Q_OBJECT
 public:
  explicit frmPolynomial(QWidget* parent = nullptr);
  static void ShowDialog(QWidget* parent);

  QCheckBox *chkXLinear = nullptr, *chkYLinear = nullptr, *chkXQuadratic = nullptr, *chkYQuadratic = nullptr,
                  *chkXYQuadratic = nullptr;
  QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

  void cmdOK_Click();
  void cmdCancel_Click();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::array<std::int32_t, 9> saved_{};
  bool closing_ = false;
};

}  // namespace zq
