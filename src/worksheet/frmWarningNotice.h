// A small modal notice: one warning text chosen by the caller, with the choice "Don't
// display this warning in the future", reported through State().noticeSuppressed.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zq {

class frmWarningNotice : public QDialog {
  Q_OBJECT
 public:
  explicit frmWarningNotice(QWidget* parent = nullptr);

  // The caller's protocol in one call: clears noticeSuppressed, shows the text modally and
  // returns whether the user asked not to see the warning again.
  static bool Show(const std::string& warning, QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* lblWarning = nullptr;
  QCheckBox* chkDontdisplay = nullptr;
  QPushButton* cmdOK = nullptr;

 public slots:
  void cmdOK_Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zq
