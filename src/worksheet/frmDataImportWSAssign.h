// The modal dialog "Assign Fields (Columns)" of an import of primary data: which column of the
// file holds the sample ID, X, Y, Z, Z2 and drift. OK checks and keeps the assignment, makes it
// the preferences' default columns and remembers the typed numbers; Cancel and the close box
// put the assignment back as it was when the dialog opened.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class frmDataImportWSAssign : public QDialog {
  Q_OBJECT
 public:
  explicit frmDataImportWSAssign(QWidget* parent = nullptr);

  // Rows in the order sample ID, X, Y, Z, Z2, drift.
  std::array<QCheckBox*, 6> chk{};
  std::array<QLineEdit*, 6> txt{};
  std::array<QToolButton*, 6> updUp{};
  std::array<QToolButton*, 6> updDown{};
  QPushButton* cmdExit = nullptr;  // "&OK"
  QPushButton* cmdCancel = nullptr;

  void cmdExit_Click();
  void cmdCancel_Click();
  void reject() override;  // the close box and Esc press Cancel
  // The leaving rule of a row's box (not a number -> 0, rounded, 0..64).
  void LeaveBox(int row);
  void Spin(int row, int step);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetRowChecked(int row, bool checked);
  QGroupBox* frame_ = nullptr;  // "Column Assignment"
  std::array<int, 6> atLoad_{};
};

}  // namespace zq
