// The import window: stands between the file dialog and the import. It tells the file's type
// from its extension; for text files it offers the format presets and shows the first part of
// the file; for spreadsheet and database files it lists the worksheets or tables and previews
// the chosen one; it shows the column assignments with Change and Properties; OK reads the file
// into a staging copy of the data worksheet and, only when that succeeded, replaces or extends
// the worksheet, names the project and builds the data arrays; Cancel puts back every setting
// and assignment it changed.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "tables/table_source.h"
#include "worksheet/import_window_logic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zq {

class Worksheet;

class frmDataImport : public QDialog {
  Q_OBJECT
 public:
  // Opens on State().importFilePath for State().importPurpose; `filterIndex` is the file
  // dialog's entry the file was chosen under. When the file cannot be opened or holds no
  // table, the messages are shown, State().cancelFlag is set and loaded() is false.
  explicit frmDataImport(int filterIndex = 9, QWidget* parent = nullptr);
  ~frmDataImport() override;

  bool loaded() const { return !failedAtLoad_; }
  const std::string& fileType() const { return fileType_; }
  // The names the table list reads, entry by entry.
  const std::vector<TableEntry>& tableEntries() const { return tableEntries_; }
  const Table& previewTable() const { return table_; }
  // The preview text of a text file.
  QString previewText() const;

  QGroupBox* pnlFileName = nullptr;
  QLabel* lblFile = nullptr;
  QLabel* lblFilename = nullptr;
  QLabel* lblWorksheetsAvailable = nullptr;
  QComboBox* boxWorkSheet = nullptr;
  QLabel* lblFileFormat = nullptr;
  QComboBox* boxInputFormatType = nullptr;
  QPushButton* cmdProperties = nullptr;
  QGroupBox* pnlColumnAssignments = nullptr;
  QLabel* lblColAssignments = nullptr;
  QPushButton* cmdChange = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  Worksheet* ssData = nullptr;
  QPlainTextEdit* rchText = nullptr;

  void boxInputFormatType_Click(int index);
  void boxWorkSheet_Click(int index);
  void cmdChange_Click();
  void cmdProperties_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void reject() override;  // the close box and Esc press Cancel
  void ShowColumnAssignments();

  // How much of a text file the preview shows.
  static constexpr size_t kPreviewBytes = 64 * 1024;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  bool SetUpTextFile();
  bool SetUpTableFile();
  // The import into the data worksheet; true when it succeeded (nothing changed otherwise).
  bool ImportFileToWorksheet();
  // The import into the worksheet of the current secondary-data purpose; the same.
  bool ImportSecondaryFileToWorksheet();

  std::string path_;
  std::string fileType_;
  int purpose_ = 1;
  ImportWindowEntry entry_;
  std::unique_ptr<TableSource> source_;
  std::vector<TableEntry> tableEntries_;
  Table table_;
  bool tableRead_ = false;
  bool failedAtLoad_ = false;
  std::string valueLabel_, value2Label_;
};

// The open dialog with the nine file types, then the import window on the chosen file, again
// and again until an import ends or the dialog is cancelled. purpose: 1 the data worksheet,
// 2 secondary data.
void SelectImportFile(int purpose);

// Makes the data worksheet's Import file button (and ID_ImportData) open the import.
void RegisterImportCommands();

}  // namespace zq
