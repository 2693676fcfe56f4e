// frmCloudMaskWarning ("Sample Mask Warning"): the warning before a sample is masked from
// the variance cloud, with "Do not show this warning again" for the rest of the run.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zq {

class frmCloudMaskWarning : public QDialog {
  Q_OBJECT
 public:
  explicit frmCloudMaskWarning(QWidget* parent = nullptr);

  QLabel* lblWarning = nullptr;
  QCheckBox* chkNoShowAgain = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the warning modally; true for OK (the mask goes ahead), false for Cancel or the close
// box (cancelFlag set).
bool RunCloudMaskWarning(QWidget* parent);

}  // namespace zq
