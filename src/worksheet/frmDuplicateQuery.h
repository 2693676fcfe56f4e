// The modal query of the data build when records share coordinates: which action to take
// with the group, and whether to repeat it for the rest of the build.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zq {

class frmDuplicateQuery : public QDialog {
  Q_OBJECT

 public:
  explicit frmDuplicateQuery(QWidget* parent = nullptr);

  // Shows the query modally with the given label text; the answer is left in the state:
  // OK sets dupeAskAgainOff, preferences.dupeContinueActionType and parametersChanged;
  // Cancel and the close box set cancelFlag.
  static void Ask(const std::string& label, QWidget* parent = nullptr);
  // Makes Ask the data build's duplicate query.
  static void Install(QWidget* parent = nullptr);

  QLabel* lblDuplicateQuery = nullptr;
  std::array<QRadioButton*, 6> optAction{};  // 1 to 5, by DuplicateAction code
  QCheckBox* chkContinueDuplicateAction = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void cmdOK_Click();
  void reject() override;  // Cancel, Esc and the close box

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zq
