// The small modal dialog that asks which chart of a transformed variable's frequency window
// a main-window command (print, export, copy, edit, list) acts on. Its outputs are
// freqChosenTransformed (on OK) and cancelFlag (set by Cancel).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zq {

class frmChooseFreq : public QDialog {
  Q_OBJECT
 public:
  explicit frmChooseFreq(QWidget* parent = nullptr);
  // Shows the dialog with the prompt; true when the command goes on (OK or the close box),
  // false after Cancel.
  static bool Ask(const QString& prompt);

  QLabel* lblDescribe;
  QRadioButton* optGraph[2];
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace zq
