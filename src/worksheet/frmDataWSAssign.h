// The modal Column Assignment dialog of one data worksheet column (State().wsCurrentColumn):
// the column's field name and its one role (none, sample ID, X, Y, Z, Z2 or drift).
#pragma once

#include <QDialog>
#include <array>

#include "worksheet/worksheet_commands.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zq {

class Worksheet;

class frmDataWSAssign : public QDialog {
  Q_OBJECT
 public:
  // `ws` is the data worksheet's sheet; the dialog acts on State().wsCurrentColumn.
  explicit frmDataWSAssign(Worksheet& ws, QWidget* parent = nullptr);

  int column() const { return column_; }
  // The role of the selected option.
  DataRole selectedRole() const;

  QLabel* lblColumnName = nullptr;
  QLineEdit* txtColumnName = nullptr;
  QGroupBox* lblAssign = nullptr;
  // Indexed by the role's number (DataRole); element 6 does not exist.
  std::array<QRadioButton*, 8> optColumnAssign{};
  QCheckBox* chkRebuildOnReassign = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void cmdExit_Click();
  void cmdCancel_Click();
  void reject() override;  // Esc and the close box press Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Worksheet& ws_;
  int column_ = 1;
  AssignmentEntry entry_;
  bool closing_ = false;
};

}  // namespace zq
