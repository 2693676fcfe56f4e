// The child window "Data Worksheet": the samples of the project in a 64-column sheet with
// three header rows (column numbers, assignment labels, field names), the data description,
// the name of the file the data came from, and the commands Import file, Rebuild, Filter and
// Clear with the filter switch. It keeps the rebuild flag (shown on the Rebuild button), runs
// the data-change reset on the first change of assigned data, marks cells missing, opens the
// column assignment and filter dialogs, and serves the edit, sort, decimals, select and
// row/column commands of the main window while it is the active child.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "core/sheet_export.h"
#include "shell/frmChild.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zq {

class Worksheet;

class frmDataWS : public ChildWindow {
  Q_OBJECT
 public:
  explicit frmDataWS(QWidget* parent = nullptr);
  ~frmDataWS() override;

  // The one data worksheet window, created when first needed.
  static frmDataWS* Instance();
  // The window when it exists; null otherwise.
  static frmDataWS* Existing();

  // Marks (action "YES", any letter case) or unmarks one cell as missing; leaves the rebuild
  // flag and parametersChanged to the caller.
  void MakeCellMissing(const std::string& action, int row, int col);
  // Empties the worksheet and puts the worksheet settings back to the preferences.
  void InitializeDataWorksheet();
  // The column assignment dialog for State().wsCurrentColumn and its follow-up checks.
  void AssignDataColumns();

  // Shows the state as a project file left it: title box, base file, filter switch, the
  // assignment labels, and each column's decimals read back into wsColumnDecimals.
  void ReformatDataWorksheet();

  // The Rebuild button's look: out of date (enabled, magenta) or up to date.
  void SetRebuildLook(bool rebuildNeeded);
  bool RebuildLooksOutOfDate() const;
  // A change of data an analysis uses: the data-change reset when the arrays were up to
  // date (with the window brought to the front when asked), then the out-of-date look.
  void DataChanged(bool bringToFront);
  // New data imported: the arrays are out of date. The import window builds them at once
  // whatever the rebuild preference says; the plain text load of a worksheet without the
  // import window builds them only while "Import new data" is on.
  void BuildAfterImport(bool whateverThePreference);

  // Buttons and the filter switch.
  void cmdSelectFile_Click();
  void cmdRecalc_Click();
  void cmdFilter_Click();
  void cmdClear_Click();
  void cmdPrint_Click();
  void cmdExit_Click();
  void chkFilterData_Click(bool ticked);

  // Sheet events, as the sheet reports them (column first).
  void ssData_CellEdited(int col, int row, bool changed);
  void ssData_Click(int col, int row);
  void ssData_RightClick(int col, int row, const QPoint& globalPos);
  // The block a right click acts on (after SSRCMenuPrep made or kept it; whole rows, which
  // `wholeRows` says the block was before it was ended at the data, report column 0), the
  // caption of the missing item for it, and the toggle that the item runs.
  SheetRange RightClickBlock(int col, int row, bool wholeRows = false) const;
  QString MakeMissingCaption(const SheetRange& block) const;
  void ToggleMissing(const SheetRange& block);

  // Edit and sheet commands on the data sheet.
  void EditCopy();
  void EditCut();
  void EditPaste();
  void EditDelete();
  void SortOnColumn(int col);
  void InsertRows();
  void DeleteRows();
  void InsertColumns();
  void DeleteColumns();

  // Reads a tab-, comma- or blank-separated text file with the import settings into the
  // worksheet (field names, description, base file name). True on success; failures are
  // reported. The import window replaces this through ImportHandler().
  bool LoadTextFile(const std::string& path);
  // What the Import file button runs; empty: choose a text file and LoadTextFile it.
  static std::function<void()>& ImportHandler();

  // --- child-window protocol ---
  MenuContent menuContent() const override { return MenuContent::EditableSheet; }
  bool pressPrint() override;
  bool handleCommand(const QString& id) override;
  void onActivated() override;
  // Without a stored place: nearly the whole of the main window, centred.
  void placeDefault() override;
  // Leaving the window for another: its tools go off, and while a rebuild is pending and the
  // data still count as built, the analyses of the data are reset.
  void onDeactivated() override;

  QFrame* pnlFile = nullptr;
  QLabel* lblFile = nullptr;
  QLabel* lblBaseInputFile = nullptr;
  QFrame* pnlCommands = nullptr;
  QPushButton* cmdSelectFile = nullptr;
  QPushButton* cmdRecalc = nullptr;
  QCheckBox* chkFilterData = nullptr;
  QPushButton* cmdFilter = nullptr;
  QPushButton* cmdClear = nullptr;
  QLabel* lblDataTitle = nullptr;
  QPlainTextEdit* txtHeader = nullptr;
  QLabel* Label2 = nullptr;
  Worksheet* ssData = nullptr;
  QPushButton* cmdExit = nullptr;   // invisible
  QPushButton* cmdPrint = nullptr;  // invisible

 protected:
  // Sort reorders the records and the rows the analyses name with them; changed decimals are
  // the columns' decimals and update the number formats.
  void sortSheet(Worksheet& ws) override;
  void sheetDecimalsChanged(Worksheet&) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The close box presses Exit: build when needed, then hide.
  void closeBoxPressed() override { cmdExit_Click(); }
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetTooltips();
  void BringToFront();
  void SetBaseInputFile(const std::string& path);
  void SetDescriptionText(const QString& text);
  void CommitDescription();
  std::string DescriptionForBuild() const;
  void AfterSheetChange(const SheetRange& block, bool touchesData);
  bool RunBuild();

  bool settingDescription_ = false;
  bool inFilterSecondRun_ = false;
  // The main window's document area this window grows and shrinks with, and its last size.
  QPointer<QWidget> followedArea_;
  QSize followedAreaSize_;
};

// The shared procedures on the one data worksheet window (created when needed): the project
// reset and the import call InitializeDataWorksheet; the grid and ID_AssignColumn call
// AssignDataColumns after setting State().wsCurrentColumn.
void InitializeDataWorksheet();
void AssignDataColumns();

// Registers the data worksheet's commands (ID_Worksheet, ID_AssignColumn, ID_ImportData) and
// installs the data build's window hooks. Called once at start-up.
void RegisterDataWorksheetCommands();
// The initialisers of every analysis with "All", in the order of a new project: kriging,
// map, the semivariance of Z, Z2 and X, the statistics of Z and Z2.
void InitializeAnalysesForNewProject();
// The empty project while no project module provides one: every analysis reset with "All",
// the data arrays erased, the worksheet initialised and shown.
void ResetProjectStandIn();

}  // namespace zq
