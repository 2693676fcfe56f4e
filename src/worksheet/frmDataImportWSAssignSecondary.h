// The modal dialog "Assign Fields (Columns)" of an import of secondary data: which column of
// the file holds X, Y (two-dimensional data) and the one or two values of the current
// secondary-data purpose. OK checks the assignment, keeps it as the secondary part of the
// column-assignment set and as the preferences' defaults, and remembers the typed numbers;
// Cancel and the close box put the set back as it was when the dialog opened.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class frmDataImportWSAssignSecondary : public QDialog {
  Q_OBJECT
 public:
  // `gslibText`: a text file read with the "GSLib (Z)" preset, whose X and Y come from the
  // interpolation grid: their rows are disabled (and keep their ticks and numbers).
  explicit frmDataImportWSAssignSecondary(bool gslibText, QWidget* parent = nullptr);

  // Rows in the order X, Y, value 1, value 2.
  std::array<QCheckBox*, 4> chk{};
  std::array<QLineEdit*, 4> txt{};
  std::array<QToolButton*, 4> updUp{};
  std::array<QToolButton*, 4> updDown{};
  QPushButton* cmdExit = nullptr;  // "&OK"
  QPushButton* cmdCancel = nullptr;
  // The names of the value rows for the purpose (empty where the row has none).
  std::string secondaryDataLabel, secondaryData2Label;

  void cmdExit_Click();
  void cmdCancel_Click();
  void reject() override;  // the close box and Esc press Cancel
  void LeaveBox(int row);
  void Spin(int row, int step);
  // Whether a row is part of the dialog for this purpose and data.
  bool RowShown(int row) const { return shown_[row]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<int, 4> atLoad_{};
  std::array<bool, 4> shown_{};
  bool gslibText_ = false;
};

}  // namespace zq
