// The modal question of an import into a data worksheet that already holds data: replace it,
// append the new rows below, append the new columns to the right, or cancel. The answer is
// the append mode (-1 cancel, 0 replace, 1 rows below, 2 columns to the right).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zq {

class frmDataImportAppend : public QDialog {
  Q_OBJECT
 public:
  explicit frmDataImportAppend(QWidget* parent = nullptr);
  int importAppendMode() const { return mode_; }
  // Shows the question modally and returns the answer.
  static int Ask(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* lblWarning = nullptr;
  QPushButton* cmdReplace = nullptr;
  QPushButton* cmdConcatenate = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdAppend = nullptr;
  QPushButton* cmdHelp = nullptr;

  void reject() override;  // the close box and Esc press Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(int mode);
  int mode_ = -1;
};

}  // namespace zq
