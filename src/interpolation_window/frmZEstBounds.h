// The modal dialog "Z Estimate Boundaries": the range of the Z data beside the lower and
// upper bound the estimates are kept within, with Reset, OK and Cancel (small_dialogs.h).
#pragma once

#include <QDialog>

#include "interpolation_window/small_dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zq {

class frmZEstBounds : public QDialog {
  Q_OBJECT
 public:
  explicit frmZEstBounds(QWidget* parent = nullptr);
  static void ShowDialog(QWidget* parent);

  QLabel *lblZMin = nullptr, *lblZMax = nullptr;
  QLineEdit *txtZEstMin = nullptr, *txtZEstMax = nullptr;
  QPushButton *cmdResetZ = nullptr, *cmdCancel = nullptr, *cmdOK = nullptr;

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdResetZ_Click();
  void reject() override;  // Esc and the close box press Cancel
  void SetWindowCaption();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  krigwin::ZBoundsModel model_;
  bool closing_ = false;
};

}  // namespace zq
