// The modal dialog "File Import Properties": how a data file is cut into records, fields and
// names (the field delimiter, the missing-value indicator, the header records and the delimiter
// of the field names). Every accepted change goes into State().baseImport and the settings
// store at once, moving the format preset to "Custom" when it departs from it; Cancel puts
// back the values the dialog opened with. For spreadsheet and database tables the three
// text-only lists hold one fixed entry each.
#pragma once

#include <QDialog>
#include <functional>

#include "core/records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class frmDataImportProperties : public QDialog {
  Q_OBJECT
 public:
  // `selectCustom` runs on OK when the preset has become "Custom" (the import window's preset
  // list selects "Custom" then); empty when the list is not shown.
  explicit frmDataImportProperties(std::function<void()> selectCustom = {}, QWidget* parent = nullptr);

  bool tableVariant() const { return table_; }

  QLabel* lblRecordFormat = nullptr;
  QComboBox* boxRecordFormat = nullptr;
  QLabel* lblCharacterSeparatorR = nullptr;
  QLineEdit* txtCharacterSeparatorR = nullptr;
  QLabel* lblMissing = nullptr;
  QComboBox* boxMissingValues = nullptr;
  QLabel* lblMissingValueIndicator = nullptr;
  QLineEdit* txtMissingValueNumber = nullptr;     // txtMissingValueIndicator index 1
  QLineEdit* txtMissingValueCharacter = nullptr;  // txtMissingValueIndicator index 2
  QLabel* lblNumberofHeaderRecords = nullptr;
  QComboBox* boxNumberofHeaderRecords = nullptr;
  QLabel* lblFixedNumber = nullptr;
  QLineEdit* txtFixedNumber = nullptr;
  QToolButton* updFixedNumberUp = nullptr;
  QToolButton* updFixedNumberDown = nullptr;
  QLabel* lblColumnTitleSeparator = nullptr;
  QComboBox* boxFieldNameSeparator = nullptr;
  QLabel* lblCharacterSeparatorH = nullptr;
  QLineEdit* txtCharacterSeparatorH = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The choices of the lists (as a click on an entry) and the acceptance of each box's entry
  // (as when the focus leaves it).
  void RecordFormatChosen(int entry);
  void HeaderFormatChosen(int entry);
  void FieldNameFormatChosen(int entry);
  void MissingChosen(int entry);
  void AcceptCharacterSeparatorR();
  void AcceptCharacterSeparatorH();
  void AcceptFixedNumber();
  void AcceptMissingNumber();
  void AcceptMissingCharacter();
  void FixedNumberUp();
  void FixedNumberDown();
  void cmdOK_Click();
  void cmdCancel_Click();
  void reject() override;  // the close box presses Cancel

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeepPreset(std::initializer_list<int> kept);
  void Save();
  void ShowMissingControls();
  ImportSettings copy_;
  std::function<void()> selectCustom_;
  bool table_ = false;
};

}  // namespace zq
