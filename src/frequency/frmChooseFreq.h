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
  // Shows the dialog with the prompt; true when the command goes on (OK), false when the
  // user cancelled (Cancel, Esc or the close box), which also sets the cancel flag.
  static bool Ask(const QString& prompt);

  QLabel* lblDescribe;
  QRadioButton* optGraph[2];
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 public slots:
  // Cancel, Esc and the close box all end here.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  // Hints: OK says it closes the window, the dialog's own background clears the line.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmdOK_Click();
};

}  // namespace zq
