// The data worksheet's sheet commands: cell edits, clicks and the missing mark, the
// clipboard commands, sorting, decimals, selection, inserting and deleting rows and columns,
// the plain text load, and the registration of the window with the shell.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/sheet_formula.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"
#include "platform/worksheet_output.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "statistics/statistics_reset.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmFilter.h"
#include "worksheet/sorted_rows.h"
#include "worksheet/text_import.h"
#include "worksheet/worksheet_commands.h"

namespace zq {

// ---------------------------------------------------------------- cells

void frmDataWS::ssData_CellEdited(int col, int row, bool changed) {
  // Header rows lie below row 1, so editing a field name or label changes no number format and
  // asks for no rebuild.
  if (row < 1 || col < 1) return;
  Sheet& s = ssData->sheet();
  // The sheet has typed the entry (number, "=" formula or text); the data worksheet shows a
  // number with its column's decimals, right-aligned.
  s.SetCellDecimals(row, col, -1);
  // The decimals array counts from 0, so column 5 reads element 4, and the test against 64 keeps
  // the index inside it. A stored value out of range is pulled to the nearer limit.
  if (col <= 64) s.SetColumnDecimals(col, std::clamp(State().wsColumnDecimals[col - 1], 0, Sheet::kMaxDecimals));
  s.SetColumnAlignment(col, CellAlign::Right);
  ssData->RefreshCells(row, col, row, col);
  // The formatting above runs for an unchanged entry too. Only a real change marks the project
  // changed, and only one in an assigned column puts the data arrays out of date.
  if (changed) {
    State().parametersChanged = true;
    if (IsAssignedColumn(col)) DataChanged(true);
  }
}

// Row 0 sorts on the clicked column, and rows -999 and -998 open the column assignment; a click on
// another row does nothing here. Both actions drop a selected block first.
void frmDataWS::ssData_Click(int col, int row) {
  if (col < 1) return;
  if (row == 0) {
    if (ssData->IsBlockSelected()) ssData->ClearBlockSelection();
    SortOnColumn(col);
  } else if (row == -999 || row == -998) {
    if (ssData->IsBlockSelected()) ssData->ClearBlockSelection();
    // Must be set before the call below, because the dialog takes its column from here when it is
    // constructed.
    State().wsCurrentColumn = col;
    AssignDataColumns();
    BringToFront();
  }
}

// Column 0 as the first column is the mark for whole rows. With nothing selected, a right click at
// row 7, column 0 gives rows 7 to 7 and columns 0 to 1: the column is first raised to 1, then col1
// is put back to 0. Code that writes cells has to raise it to 1 again, as ToggleMissing does.
SheetRange frmDataWS::RightClickBlock(int col, int row, bool wholeRows) const {
  SheetRange b;
  if (ssData->IsBlockSelected()) {
    b = ssData->SelectedBlock();
  } else {
    b.row1 = b.row2 = row;
    b.col1 = b.col2 = std::max(col, 1);
    wholeRows = wholeRows || col < 1;
  }
  // Whole rows touch every assigned column.
  if (wholeRows) b.col1 = 0;
  return b;
}

// The block's top left cell alone decides the wording, with column 0 read as column 1.
QString frmDataWS::MakeMissingCaption(const SheetRange& block) const {
  return TakesMissingMark(ssData->sheet(), block.row1, std::max(1, block.col1)) ? "Make missing" : "Make non-missing";
}

// The block is used in two forms: limited to existing columns for marking and repainting, but with
// its original col1 for the assignment test, where 0 still stands for whole rows.
void frmDataWS::ToggleMissing(const SheetRange& block) {
  Sheet& s = ssData->sheet();
  const int c1 = std::max(1, block.col1), c2 = std::min(block.col2, s.ColumnCount());
  ToggleMissingMark(s, block.row1, c1, block.row2, c2);
  ssData->RefreshCells(block.row1, c1, block.row2, c2);
  State().parametersChanged = true;
  if (BlockTouchesAssignedColumn(block.col1, block.col2)) DataChanged(true);
}

// Runs the whole right click: prepare the selection, fix the block and caption, show the menu,
// then toggle if asked. Header rows are ignored, and so is a click while the program is busy.
void frmDataWS::ssData_RightClick(int col, int row, const QPoint& globalPos) {
  if (row < 1 || IsBusy()) return;
  auto& s = State();
  // Cleared before the menu opens, so a request left from earlier cannot toggle this block.
  s.makeMissingRequested = false;
  // Whole rows still count as such once the preparation has ended them at the data.
  const bool wholeRows = ssData->IsBlockSelected() ? ssData->SelectionBounds().col1 < 1 : col < 1;
  SSRCMenuPrep(*ssData, col, row);
  // Fixed before the menu is shown, so the toggle acts on the very block the caption was worked
  // out for.
  const SheetRange block = RightClickBlock(col, row, wholeRows);
  const QString caption = MakeMissingCaption(block);
  frmTop* top = frmTop::Instance();
  if (top && top->rightClickMenu()) {
    if (QAction* item = top->rightClickItem("mnuRCMakeMissing")) item->setText(caption);
    top->SetMenus(this);
    // exec returns only when the menu has closed, so the flag can be tested straight afterwards.
    // The fallback menu has no command behind its item and sets the same flag by comparing the
    // chosen action.
    top->rightClickMenu()->exec(globalPos);
  } else {
    QMenu menu(this);
    QAction* item = menu.addAction(caption);
    if (menu.exec(globalPos) == item) s.makeMissingRequested = true;
  }
  if (s.makeMissingRequested) {
    s.makeMissingRequested = false;
    ToggleMissing(block);
  }
  if (ssData->IsBlockSelected()) ssData->ClearBlockSelection();
}

// ---------------------------------------------------------------- clipboard

void frmDataWS::AfterSheetChange(const SheetRange& block, bool touchesData) {
  // Common ending of cut, delete and paste. The project counts as changed whichever columns were
  // hit, but the arrays go out of date only when the block meets an assigned column.
  State().parametersChanged = true;
  chkFilterData->setEnabled(true);
  if (touchesData && BlockTouchesAssignedColumn(block.col1, block.col2)) DataChanged(false);
}

void frmDataWS::EditCopy() { ssData->Copy(); }

// The block is read before the cut, so the check afterwards concerns the cells that were cut even
// if the selection changes.
void frmDataWS::EditCut() {
  const SheetRange b = ssData->SelectedBlock();
  ssData->Cut();
  AfterSheetChange(b, true);
}

void frmDataWS::EditDelete() {
  const SheetRange b = ssData->SelectedBlock();
  ssData->DeleteSelection();
  AfterSheetChange(b, true);
}

// An empty clipboard text returns before the status line or the busy state is touched; later exits
// have to restore both.
void frmDataWS::EditPaste() {
  const std::string text = Services::Clipboard().GetText();
  if (text.empty()) return;
  SetStatusText("Pasting data....");
  SetBusy(true);
  // The returned range is what the paste filled and may differ from the selection, so the new
  // selection, the signal and the assignment test all use it. An empty range means nothing was
  // pasted.
  const SheetRange b = PasteIntoDataSheet(ssData->sheet(), ssData->SelectionBounds(), text);
  if (b.Empty()) {
    SetStatusText("");
    SetBusy(false);
    return;
  }
  ssData->Refresh();
  ssData->SelectBlock(b.row1, b.col1, b.row2, b.col2);
  SetRowHeaderWidth(*ssData);
  // The paste wrote to the sheet behind the widget, so listeners are told of the change here.
  emit ssData->cellsChanged(b.row1, b.col1, b.row2, b.col2);
  AfterSheetChange(b, true);
  SetStatusText("");
  SetBusy(false);
  // Counted from the text fetched at the start, and reported once the busy state is off and the
  // paste is complete.
  ReportNumbersKeptAsText(CountNumbersBeyondMax(BlockFromText(text)));
}

// ---------------------------------------------------------------- sorting, rows, columns

// A sort reorders the rows and marks the project changed; the data set is the same, so the
// data arrays keep their order and every result stays. The worksheet rows the results name
// move with their samples.
void frmDataWS::SortOnColumn(int col) {
  if (ssData->sheet().LastDataRow() < 1) return;
  // A formula that refers to other cells by their place computes again after the sort.
  std::optional<Sheet> before;
  // The whole sheet is copied only when it holds formulas. Without them `before` stays empty, the
  // comparison at the end is skipped, and the sort leaves the arrays up to date.
  if (HasFormulas(ssData->sheet())) before = ssData->sheet();
  const MovedRows moved = SortWorksheet(*ssData, col, true);
  if (moved.empty()) return;
  const auto listings = FollowSortedDataRows(State(), moved);
  // Other open sheet widgets may show a listing whose row numbers have just been changed. They are
  // found by comparing their shared sheet with the returned list; the data sheet itself is left
  // out.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* sheet = qobject_cast<Worksheet*>(w); sheet && sheet != ssData)
      if (std::find(listings.begin(), listings.end(), sheet->sharedSheet()) != listings.end()) sheet->Refresh();
  // The last row is first + count - 1: ten moved rows starting at row 3 cover rows 3 to 12.
  emit ssData->cellsChanged(moved.first, 1, moved.first + static_cast<int>(moved.to.size()) - 1,
                            ssData->sheet().LastDataColumn());
  std::vector<int> assigned;
  // A role column below 1 means the role is unassigned, so only columns in use take part in the
  // comparison.
  for (DataRole role : kDataRoles)
    if (const int c = RoleColumn(State(), role); c >= 1) assigned.push_back(c);
  if (before && SortChangedCells(*before, ssData->sheet(), moved, assigned)) DataChanged(false);
}

// Inserts as many rows as are selected: rows 4 to 6 give 6 - 4 + 1 = 3 new rows at row 4. When the
// insertion is refused nothing else happens. No column test is needed, since a row crosses every
// assigned column.
void frmDataWS::InsertRows() {
  const SheetRange b = ssData->SelectedBlock();
  if (!InsertDataRows(ssData->sheet(), b.row1, b.row2 - b.row1 + 1)) return;
  ssData->Refresh();
  DataChanged(false);
  ssData->SetActiveCell(b.row1, b.col1);
  SetRowHeaderWidth(*ssData);
  State().parametersChanged = true;
  BringToFront();
}

// The block is read before the deletion and its first cell becomes active afterwards, where the
// following rows have moved up.
void frmDataWS::DeleteRows() {
  const SheetRange b = ssData->SelectedBlock();
  DeleteDataRows(ssData->sheet(), b.row1, b.row2 - b.row1 + 1);
  ssData->Refresh();
  ssData->SetActiveCell(b.row1, b.col1);
  DataChanged(false);
  SetRowHeaderWidth(*ssData);
  BringToFront();
  State().parametersChanged = true;
}

// The labels are written again because the columns have shifted. An inserted column brings no
// data, so unlike DeleteColumns this asks for no rebuild.
void frmDataWS::InsertColumns() {
  const SheetRange b = ssData->SelectedBlock();
  InsertDataColumns(ssData->sheet(), b.col1, b.col2 - b.col1 + 1);
  LabelAssignedDataColumns(*ssData);
  ssData->Refresh();
  ssData->SetActiveCell(b.row1, b.col1);
  SetRowHeaderWidth(*ssData);
  BringToFront();
  State().parametersChanged = true;
}

// The result of DeleteDataColumns alone decides whether the arrays go out of date and the project
// counts as changed; the labels, the repaint and the active cell are renewed either way.
void frmDataWS::DeleteColumns() {
  const SheetRange b = ssData->SelectedBlock();
  const bool removed = DeleteDataColumns(ssData->sheet(), b.col1, b.col2 - b.col1 + 1);
  LabelAssignedDataColumns(*ssData);
  ssData->Refresh();
  ssData->SetActiveCell(b.row1, b.col1);
  if (removed) {
    DataChanged(false);
    State().parametersChanged = true;
  }
  BringToFront();
}

// Uses the active cell's column and the same path as a click on a column number.
void frmDataWS::sortSheet(Worksheet& ws) { SortOnColumn(ws.ActiveCol()); }

void frmDataWS::sheetDecimalsChanged(Worksheet&) { UpdateAutoNumberFormats(); }

// Offers a command to the description box, then to the shared sheet commands, then to this
// window's own list. True means it is dealt with; false leaves it to the caller. Only the local
// comparisons use the lower-case copy; the other handlers get the id as it came.
bool frmDataWS::handleCommand(const QString& id) {
  const QString f = id.toLower();
  const bool sheetFocused = ssData->hasFocus() || ssData->isAncestorOf(QApplication::focusWidget());
  // Clipboard commands act on the description box when it has the focus.
  if ((f == "id_cut" || f == "id_copy" || f == "id_paste" || f == "id_delete") && !sheetFocused &&
      handleTextBoxCommand(id))
    return true;
  if (handleSheetCommand(id)) return true;
  // The row commands act on the sheet unless the description box has the focus; the column
  // commands act on the sheet whatever has it.
  if (txtHeader->hasFocus() && (f == "id_insertrow" || f == "id_deleterow")) return true;
  if (f == "id_copy") EditCopy();
  else if (f == "id_cut") EditCut();
  else if (f == "id_paste") EditPaste();
  else if (f == "id_delete") EditDelete();
  else if (f == "id_insertrow") InsertRows();
  else if (f == "id_deleterow") DeleteRows();
  else if (f == "id_insertcolumn") InsertColumns();
  else if (f == "id_deletecolumn") DeleteColumns();
  else if (f == "id_exportworksheet") exportWorksheet();
  else if (f == "id_print") cmdPrint_Click();
  else return false;
  return true;
}

// ---------------------------------------------------------------- plain text load

bool frmDataWS::LoadTextFile(const std::string& path) {
  // Opened in binary so the bytes arrive unaltered for NormalizeImportText. Each check that can
  // refuse the file comes before the worksheet is emptied, so a failed load leaves the present
  // data in place.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MsgBox("File error while reading import file " + path + ".", titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = NormalizeImportText(bytes.str());
  auto& st = State();
  // A copy, so the delimiter detected below holds for this load only and the stored import
  // settings stay as they are.
  ImportSettings settings = st.baseImport;
  const char dec = st.decimalSeparator.empty() ? '.' : st.decimalSeparator[0];
  // Detect the delimiter of a plain text file: tab, else comma, else blanks.
  const std::string firstLine = text.substr(0, text.find('\n'));
  // The first line decides for the whole file, and a tab outranks a comma: a line with both is
  // read as tab-separated, while "a b,c" is read as comma-separated.
  settings.RecordFormat = firstLine.find('\t') != std::string::npos ? kRecordTab
                          : firstLine.find(',') != std::string::npos ? kRecordComma
                                                                     : kRecordBlank;
  TextImportHeader header;
  if (const TextImportError e = ReadTextImportHeader(text, settings, dec, header); e != TextImportError::None) {
    MsgBox(e == TextImportError::OpenQuote ? OpenQuoteMessage(header.openQuoteLine)
                                           : "File error while reading import file " + path + ".",
           titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  TextImportRecords records;
  const TextImportError e = ReadTextImportRecords(text, header, settings, records);
  // The records before a quote that is never closed are loaded, after the warning.
  if (records.openQuoteLine > 0)
    MsgBox(OpenQuoteMessage(records.openQuoteLine), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
  // An open quote returned as the result ends the load with no message of its own. When only
  // openQuoteLine is set, loading goes on with the records read before it.
  if (e == TextImportError::OpenQuote) return false;
  if (e != TextImportError::None || records.records.empty()) {
    MsgBox(NoRecordsMessage(header, settings, dec), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  // Checked on the full count, before it is narrowed to int below.
  if (!RowsFitOrSay(static_cast<long long>(records.records.size()), RowLimitCommand::Import)) return false;
  // From here on the old worksheet is gone; the steps after this one have no failure exit.
  InitializeDataWorksheet();
  Sheet& s = ssData->sheet();
  const int rows = static_cast<int>(records.records.size());
  KeepSpareRows(s, rows);
  int keptAsText = 0;
  for (int r = 0; r < rows; ++r) {
    const auto& fields = records.records[r];
    // Sheet rows and columns count from 1, so field 0 of record 0 lands in row 1, column 1. Fields
    // past kMaxColumns are dropped, and a field that is neither number nor text leaves its cell
    // empty.
    for (int c = 0; c < static_cast<int>(fields.size()) && c < Sheet::kMaxColumns; ++c) {
      const ImportCell cell = ConvertImportField(fields[c], settings, dec);
      keptAsText += cell.keptAsText;
      if (cell.kind == ImportCell::Kind::Number) s.SetNumber(r + 1, c + 1, cell.value);
      else if (cell.kind == ImportCell::Kind::Text) s.SetText(r + 1, c + 1, cell.text);
    }
  }
  // Field names belong in the third header row, two below the first.
  for (int c = 0; c < static_cast<int>(header.fieldNames.size()) && c < Sheet::kMaxColumns; ++c)
    s.SetText(Sheet::kFirstHeaderRow + 2, c + 1, header.fieldNames[c]);
  QStringList lines;
  for (const auto& l : header.descriptionLines) lines << ToQt(l);
  SetDescriptionText(lines.join('\n'));
  SetBaseInputFile(path);
  LabelAssignedDataColumns(*ssData);
  ssData->Refresh();
  // Widths are fitted once the cells, names and labels are in, so they can take account of all of
  // them.
  for (int c = 1; c <= s.LastDataColumn(); ++c) FitWorksheetColumnWidth(*ssData, c);
  SetRowHeaderWidth(*ssData);
  ssData->SetActiveCell(1, 1);
  chkFilterData->setEnabled(true);
  st.parametersChanged = true;
  ReportNumbersKeptAsText(keptAsText);
  // Comes last, when the sheet, description and file name are in place. The load reports success
  // whatever the build does.
  BuildAfterImport(false);
  return true;
}

// ---------------------------------------------------------------- registration

void InitializeAnalysesForNewProject() {
  // Kriging and map are reached through hooks, the semivariance and statistics initialisers
  // directly.
  auto& h = Hooks();
  CallHook(h.initializeKrigingParameters, std::string("All"));
  CallHook(h.initializeMapParameters, std::string("All"));
  InitializeSemivarianceParameters("All");
  InitializeCovariateSemivarianceParameters("All");
  InitializeCrossSemivarianceParameters("All");
  InitializeStatistics("All");
  InitializeCovariateStatistics("All");
}

// The order matters: file names, then arrays and flags, then the analyses, then the worksheet, so
// no initialiser meets names or data of the old project.
void ResetProjectStandIn() {
  auto& s = State();
  auto& h = Hooks();
  // The file names go first: the interpolation reset then names the output "Untitled.krg",
  // and the next import names the project and its output after the new data file.
  s.parameterFilePath.clear();
  s.confirmReplaceOnSave = false;
  s.krgOutputFile.clear();
  s.wsBaseInputFile.clear();
  // No data from here on: the initialisers below derive nothing from the old arrays.
  for (auto* v : {&s.dataX, &s.dataY, &s.dataZ, &s.dataZTransformed, &s.dataDrift, &s.dataXZ2, &s.dataYZ2}) v->clear();
  s.dataSampleId.clear();
  s.dataRecordRow.clear();
  s.dataSortIndex.clear();
  s.dataSortIndexZ2.clear();
  s.coLocated.Clear();
  s.coLocatedTransformed.Clear();
  s.coLocatedRows.Clear();
  s.coLocatedSampleIds.Clear();
  // Cleared together with the arrays, so nothing that runs below takes the empty arrays for built
  // data.
  s.dataBuilt = s.covariateBuilt = s.covariateAssigned = false;
  CallHook(h.enableExportActiveData, false);
  CallHook(h.enableCovariateTools, false);
  InitializeAnalysesForNewProject();
  frmDataWS* w = frmDataWS::Instance();
  w->InitializeDataWorksheet();
  // Without a main window the worksheet is still emptied, but not shown.
  if (frmTop::Instance()) {
    w->ShowWindow();
    frmTop::Instance()->RebuildWindowsMenu();
  }
  // Cleared last, because a step above may have marked the project changed.
  s.parametersChanged = false;
}

void InitializeDataWorksheet() { frmDataWS::Instance()->InitializeDataWorksheet(); }
void AssignDataColumns() { frmDataWS::Instance()->AssignDataColumns(); }

// The handlers look the window up when they run, so registering neither creates it nor keeps a
// pointer to it.
void RegisterDataWorksheetCommands() {
  RegisterCommand("ID_Worksheet", [] { frmDataWS::Instance()->ShowWindow(); });
  RegisterCommand("ID_WindowDataWorksheet", [] { frmDataWS::Instance()->ShowWindow(); });
  RegisterCommand("ID_AssignColumn", [] {
    frmDataWS* w = frmDataWS::Instance();
    w->ShowWindow();
    // The active cell's column becomes the current one before the dialog opens, just as a click on
    // the header does.
    State().wsCurrentColumn = w->ssData->ActiveCol();
    w->AssignDataColumns();
  });
  RegisterCommand("ID_ImportData", [] { frmDataWS::Instance()->cmdSelectFile_Click(); });

  auto& h = Hooks();
  h.showDataWorksheet = [] { frmDataWS::Instance()->ShowWindow(); };
  h.labelAssignedDataColumns = [] { LabelAssignedDataColumns(*frmDataWS::Instance()->ssData); };
  h.showFilterDialog = [] {
    frmDataWS* w = frmDataWS::Instance();
    frmFilter::ShowFilter(w->ssData->sheet(), w);
  };
  h.filterCheckBoxCleared = [] { frmDataWS::Instance()->chkFilterData->setChecked(false); };
  h.setActiveCell = [](int row, int col) { frmDataWS::Instance()->ssData->SetActiveCell(row, col); };
  h.cellMaskChanged = [](int row, int col) { frmDataWS::Instance()->ssData->RefreshCells(row, col, row, col); };
  h.setRebuildButton = [](bool needed) { frmDataWS::Instance()->SetRebuildLook(needed); };

  auto& p = ProjectHooks();
  // Installed only where nothing is set yet, so a handler registered earlier keeps its place.
  if (!p.resetProject) p.resetProject = ResetProjectStandIn;
  if (!p.dataWorksheetHoldsData)
    p.dataWorksheetHoldsData = [] {
      // Existing() is used so that asking does not create the window. More than one data row or
      // any description text counts as data; a sheet with data in row 1 only and no description
      // does not.
      frmDataWS* w = frmDataWS::Existing();
      return w && (w->ssData->sheet().LastDataRow() > 1 || !w->txtHeader->toPlainText().isEmpty());
    };
}

}  // namespace zq
