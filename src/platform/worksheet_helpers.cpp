// Shared worksheet routines (see worksheet_helpers.h).
#include "platform/worksheet_helpers.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "platform/Worksheet.h"

namespace zq {

namespace {

// Sets up worksheets of three kinds and runs the commands that act on them: decimals, sorting,
// highlighting, fitting, inserting and deleting rows, and preparing the right-click menu. Each
// routine changes the Sheet model behind the widget and then asks the widget to repaint the cells
// concerned. Preferences, column assignments and per-column decimals come from the shared State(),
// while the sort direction and the last highlighted column stay with the individual sheet.
// Commands that set the busy state have to clear it on every way out.
WorksheetToolHost* g_toolHost = nullptr;

// The column a result sheet highlighted last.
constexpr const char* kHighlightProperty = "zqHighlightColumn";

// A sheet that never highlighted a column has no such property and gives 0, which ClearColumnBack
// ignores.
int HighlightedColumn(const Worksheet& ws) { return ws.property(kHighlightProperty).toInt(); }
void SetHighlightedColumn(Worksheet& ws, int col) { ws.setProperty(kHighlightProperty, col); }

void ClearColumnBack(Worksheet& ws, int col) {
  // The stored column can be 0, or larger than the column count if the sheet has shrunk since, so
  // both ends are checked here and callers need not do it.
  if (col < 1 || col > ws.sheet().ColumnCount()) return;
  ws.sheet().SetBackColor(-1, col, kWhite);
  ws.RefreshCells(1, col, ws.sheet().RowCount(), col);
}

// Settings every kind of sheet shares.
void CommonSetup(Worksheet& ws) {
  ws.SetFirstKeyDescending(true);  // so that the first sort is ascending
  ws.setSelectionMode(QAbstractItemView::ExtendedSelection);
  ws.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ws.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// The selection test of the decimals and sort commands: a read-only sheet of two or more
// data columns needs a selected block. Shows the message and returns false when it fails.
bool SelectionOk(const Worksheet& ws) {
  // Editable sheets, and read-only sheets with a single data column, pass without a selection
  // because the command then leaves no doubt about its target.
  if (ws.IsReadOnly() && ws.sheet().LastDataColumn() >= 2 && !ws.IsBlockSelected()) {
    MsgBox(kSelectColumnsMessage, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace

// The pointer is not owned and is never deleted here: the host has to outlive its use or be
// uninstalled with nullptr first.
void InstallWorksheetToolHost(WorksheetToolHost* host) { g_toolHost = host; }
WorksheetToolHost* InstalledWorksheetToolHost() { return g_toolHost; }

void SetWorksheetToolsEnabled(bool enabled, bool readOnly) {
  if (!g_toolHost) return;
  // This hold is released by the last statement, so a return added in between would leave the
  // toolbar held.
  g_toolHost->HoldToolbarRedraw(true);
  // With enabled true and readOnly true the first six tools go on and the six editing tools go
  // off; with enabled false all twelve go off.
  const bool editOnly = enabled && !readOnly;
  for (const char* id : {"ID_Copy", "ID_SelectColumn", "ID_SelectAll", "ID_Sort", "ID_DecreaseDecimals",
                         "ID_IncreaseDecimals"})
    g_toolHost->SetToolEnabled(id, enabled);
  for (const char* id : {"ID_Cut", "ID_Delete", "ID_Paste", "ID_DeleteRow", "ID_InsertRow", "ID_SelectRow"})
    g_toolHost->SetToolEnabled(id, editOnly);
  g_toolHost->HoldToolbarRedraw(false);
}

void SetClipboardToolsEnabled(bool enabled) {
  if (!g_toolHost) return;
  g_toolHost->HoldToolbarRedraw(true);
  for (const char* id : {"ID_Copy", "ID_Cut", "ID_Delete", "ID_Paste"}) g_toolHost->SetToolEnabled(id, enabled);
  g_toolHost->HoldToolbarRedraw(false);
}

void SetupResultWorksheet(Worksheet& ws) {
  CommonSetup(ws);
  ws.SetKind(Worksheet::Kind::Result);
  ws.SetReadOnly(true);
  ws.SetHeaderClickSorts(true);
  ws.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ws.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Sheet& s = ws.sheet();
  s.SetRowCount(100);
  s.SetColumnCount(4);
  ws.Refresh();
}

void SetupEditableWorksheet(Worksheet& ws) {
  CommonSetup(ws);
  ws.SetKind(Worksheet::Kind::Editable);
  ws.SetReadOnly(false);
  ws.SetHeaderClickSorts(false);
  ws.setTabKeyNavigation(true);
  ws.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ws.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ws.sheet().SetRowCount(kEditableSheetRows);
  ws.Refresh();
}

void SetupDataWorksheet(Worksheet& ws) {
  // Painting stays off until the last statement, so that the many steps between show as one
  // change.
  ws.setUpdatesEnabled(false);
  CommonSetup(ws);
  ws.SetKind(Worksheet::Kind::Data);
  ws.SetReadOnly(false);
  ws.SetHeaderClickSorts(false);
  ws.setTabKeyNavigation(true);
  ws.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ws.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ws.setFrameShape(QFrame::NoFrame);
  {
    // The header area in the program's button-face colour.
    const auto face = static_cast<std::uint32_t>(State().buttonFaceColor);
    QPalette pal = ws.columnHeader()->palette();
    // The colour is packed with red in the low byte: 0xC8D0D4 gives red 0xD4, green 0xD0 and blue
    // 0xC8.
    pal.setColor(QPalette::Button, QColor(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));
    ws.columnHeader()->setPalette(pal);
    ws.verticalHeader()->setPalette(pal);
  }
  Sheet& s = ws.sheet();
  // The column count comes first because the header loop below runs up to it.
  s.SetColumnCount(Sheet::kMaxColumns);
  s.SetHeaderRowCount(3);
  s.SetShowColumnNumbers(true);
  s.SetHeaderRowHeight(0, 1);
  s.SetHeaderRowHeight(1, 2);
  s.SetHeaderRowHeight(2, 1);
  const std::uint32_t blue = 0xFF0000;  // RGB(0, 0, 255), red in the low byte
  // Column 0, the row header, is cleared too, but only data columns get the blue label colour.
  for (int c = 0; c <= s.ColumnCount(); ++c) {
    s.ClearCell(Sheet::kFirstHeaderRow + 1, c);
    s.ClearCell(Sheet::kFirstHeaderRow + 2, c);
    if (c >= 1) s.SetColor(Sheet::kFirstHeaderRow + 1, c, blue);
  }
  // Visits just the stored cells of column 0 instead of every row; a result of 0 or less ends the
  // walk.
  for (int r = s.NextStoredRow(1, 0); r > 0; r = s.NextStoredRow(r + 1, 0))
    if (!s.IsEmpty(r, 0)) s.ClearCell(r, 0);
  // Has to follow the loop above, which clears the same header row the labels are written into.
  LabelAssignedDataColumns(ws);
  ws.SetEnterMovesDown(true);
  ws.Refresh();
  ws.SetActiveCell(1, 1);
  SetRowHeaderWidth(ws);
  ws.setUpdatesEnabled(true);
}

void SetRowHeaderWidth(Worksheet& ws) {
  if (ws.sheet().ColumnWidth(0) <= 0) return;
  ws.SetColumnWidthChars(0, ws.sheet().RowCount() > 9999 ? 8 : 6);
}

// A -1 start opens that direction and its end argument is ignored. Reversed bounds are swapped
// before they are clamped to the sheet, so rows 5 to 2 become 2 to 5.
bool SetCellNumeric(Worksheet& ws, int row1, int col1, int row2, int col2) {
  Sheet& s = ws.sheet();
  if (row1 == -1) {
    row1 = 1;
    row2 = s.RowCount();
  }
  if (col1 == -1) {
    col1 = 1;
    col2 = s.ColumnCount();
  }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 1);
  col2 = std::min(col2, s.ColumnCount());
  row1 = std::max(row1, 1);
  row2 = std::min(row2, s.RowCount());
  const int decimals = std::clamp(static_cast<int>(State().preferences.wsDefaultDataDecimals), 0, Sheet::kMaxDecimals);
  // A block given explicitly as rows 1 to 100 of a 100-row sheet counts as whole columns too, and
  // then sets the column decimals as well.
  const bool wholeColumns = row1 == 1 && row2 == s.RowCount();
  for (int c = col1; c <= col2; ++c) {
    s.SetColumnAlignment(c, CellAlign::Right);
    if (wholeColumns) s.SetColumnDecimals(c, decimals);
  }
  // Whole columns: the cells up to the last row holding data follow their columns' decimals;
  // a block: each of its cells takes them.
  const int last = wholeColumns ? std::min(row2, s.LastDataRow()) : row2;
  s.MarkCells(row1, col1, last, col2, {.decimals = wholeColumns ? -1 : decimals});
  // Text that reads as a number becomes the number, keeping the cell's colour, mark and decimals.
  s.EditStoredCells(row1, col1, last, col2, [](int, int, Sheet::CellCopy& cell) {
    double v;
    // Only text cells are converted; text that is no number, or a number beyond the limit, stays
    // as it was.
    if (cell.type == CellType::Text && ParseNumberText(cell.text, v) && !BeyondNumberMax(v)) cell.SetNumber(v);
  });
  ws.RefreshCells(row1, col1, row2, col2);
  return true;
}

bool SetColumnDecimals(Worksheet& ws, int col, int decimals) {
  // ChangeSelectedColumnDecimals relies on this refusal: lowering a column at 0 asks for -1, and
  // the column is left alone.
  if (decimals < 0 || decimals > Sheet::kMaxDecimals) return false;
  Sheet& s = ws.sheet();
  if (col < 1 || col > s.ColumnCount()) return false;
  s.SetColumnDecimals(col, decimals);
  s.MarkCells(1, col, s.LastDataRow(), col, {.decimals = -1});
  ws.RefreshCells(1, col, s.RowCount(), col);
  return true;
}

// Columns are handled from left to right and changed at once. With columns 2 to 4 selected and no
// number in column 3, column 2 keeps its new decimals although the result is false.
bool ChangeSelectedColumnDecimals(Worksheet& ws, int change) {
  SetBusy(true);
  if (!SelectionOk(ws)) {
    SetBusy(false);
    return false;
  }
  const Sheet& s = ws.sheet();
  const SheetRange block = ws.SelectedBlock();
  for (int c = block.col1; c <= block.col2; ++c) {
    int first = 0;
    for (int r = s.NextStoredRow(1, c); r > 0 && first == 0; r = s.NextStoredRow(r + 1, c)) {
      const CellType t = s.Type(r, c);
      if (t == CellType::Number || t == CellType::Formula) first = r;
    }
    if (first == 0) {
      SetBusy(false);
      return false;
    }
    // The first number or formula sets the base for the whole column: if it shows 2 decimals, a
    // change of +1 gives every cell 3, whatever the others had.
    if (SetColumnDecimals(ws, c, s.Decimals(first, c) + change)) {
      const double widest = ws.WidestTextChars(c);
      if (widest > s.ColumnWidth(c)) ws.SetColumnWidthChars(c, std::ceil(widest));
    }
    // The state's entries are zero-based, so column 1 is entry 0. The decimals are read back from
    // the cell, so a refused change stores the value still in force.
    if (ws.kind() == Worksheet::Kind::Data && c <= 64) State().wsColumnDecimals[c - 1] = s.Decimals(first, c);
  }
  SetBusy(false);
  return true;
}

MovedRows SortWorksheet(Worksheet& ws, int keyColumn, bool wholeSheet) {
  SetBusy(true);
  // Cursor and scroll position are taken before the rows move and are put back at the end.
  const int row = ws.ActiveRow(), col = ws.ActiveCol();
  const int firstRow = ws.FirstVisibleRow(), firstCol = ws.FirstVisibleCol();
  if (!SelectionOk(ws)) {
    SetBusy(false);
    return {};
  }
  Sheet& s = ws.sheet();
  if (keyColumn < 1 || keyColumn > s.ColumnCount()) {
    SetBusy(false);
    return {};
  }
  // In a two-column sheet key 1 is paired with 2 and key 2 with 1; otherwise the key repeats,
  // which adds no further ordering.
  const int second = s.ColumnCount() == 2 ? (keyColumn == 1 ? 2 : 1) : keyColumn;
  int row1 = 1, row2 = s.LastDataRow();
  if (!wholeSheet) {
    const SheetRange b = ws.SelectedBlock();
    row1 = b.row1;
    row2 = b.row2;
  }
  // The order alternates: descending after ascending and the other way round.
  const bool descending = !ws.FirstKeyDescending();
  // The flag starts as true from CommonSetup, so the first sort is ascending. It belongs to the
  // sheet, not the column, so sorting by another column also reverses the direction.
  ws.SetFirstKeyDescending(descending);
  ws.SetSortIndicator(keyColumn, !descending);
  MovedRows moved = ws.SortRows(row1, row2, {keyColumn, !descending}, {second, !descending});
  if (ws.IsReadOnly() && s.LastDataColumn() > 1) {
    // HighlightWorksheetColumn tests the colour of row 1, so the next click on this column clears
    // the highlight.
    s.SetBackColor(1, keyColumn, kSelectionColor);
    ws.RefreshCells(1, keyColumn, 1, keyColumn);
  }
  ws.SetFirstVisible(firstRow, firstCol);
  if (!ws.IsReadOnly()) ws.SetActiveCell(row, col);
  // Repeated because activating a cell can scroll the view.
  ws.SetFirstVisible(firstRow, firstCol);
  State().parametersChanged = true;
  SetBusy(false);
  return moved;
}

void HighlightWorksheetColumn(Worksheet& ws, int col, int row) {
  Sheet& s = ws.sheet();
  if (row == 0) {
    ClearColumnBack(ws, HighlightedColumn(ws));
    return;
  }
  if (col < 1 || col > s.ColumnCount()) return;
  const int firstRow = ws.FirstVisibleRow(), firstCol = ws.FirstVisibleCol();
  // The background of row 1 is the toggle's state. A click on white column 3 clears the earlier
  // column, then colours and selects column 3; a second click finds it coloured and clears it.
  if (s.BackColor(1, col) == kWhite) {
    ClearColumnBack(ws, HighlightedColumn(ws));
    ws.ClearBlockSelection();
    s.SetBackColor(1, col, kSelectionColor);
    ws.RefreshCells(1, col, 1, col);
    ws.SelectBlock(1, col, s.RowCount(), col);
    SetHighlightedColumn(ws, col);
    ws.SetFirstVisible(firstRow, firstCol);
  } else {
    ClearColumnBack(ws, col);
    ws.ClearBlockSelection();
  }
}

void FitWorksheetColumnWidth(Worksheet& ws, int col) {
  Sheet& s = ws.sheet();
  const int marked = HighlightedColumn(ws);
  if (ws.IsReadOnly() && marked >= 1 && marked <= s.ColumnCount() && s.BackColor(1, marked) != kWhite) {
    ClearColumnBack(ws, marked);
    ws.ClearBlockSelection();
  }
  if (col >= 1 && col <= s.ColumnCount()) {
    // A widest text of 2.2 characters gives 3 and one of 7.6 gives 8; a column already 10 wide
    // keeps its width.
    const double width = std::round(std::max(ws.WidestTextChars(col), 3.0));
    if (s.ColumnWidth(col) < width) ws.SetColumnWidthChars(col, width);
  }
  for (int c = 1; c <= s.ColumnCount(); ++c)
    if (s.ColumnWidth(c) <= 0) ws.SetColumnWidthChars(c, 1);
  if (s.ColumnCount() >= 1 && !ws.IsColumnInView(1)) ws.ScrollCellToTop(1, 1);
  // The last column that holds data: a sheet of 64 columns is not scrolled to its empty end.
  const int last = s.LastDataColumn();
  if (last >= 1 && !ws.IsColumnInView(last)) {
    // Widened before scrolling, so that the scroll works with the final width.
    if (s.ColumnWidth(last) < 3) ws.SetColumnWidthChars(last, 3);
    ws.ScrollCellToTopRight(1, last);
  }
}

void InsertOrDeleteSelectedRows(Worksheet& ws, bool insert) {
  if (ws.IsReadOnly()) return;
  const SheetRange b = ws.SelectedBlock();
  Sheet& s = ws.sheet();
  const int row = std::max(1, b.row1);
  // A block of rows 3 to 5 gives row 3 and count 3; an insert then moves the old row 3 to row 6.
  const int count = std::max(1, b.row2 - b.row1 + 1);
  if (insert) {
    // The sum is made in long long so that it cannot overflow, and the limit is checked before the
    // sheet is touched.
    if (!RowsFitOrSay(static_cast<long long>(s.RowCount()) + count, RowLimitCommand::InsertRows)) return;
    s.InsertRows(row, count);
    ws.Refresh();
    SetCellNumeric(ws, row, 1, row + count - 1, s.ColumnCount());
  } else {
    DeleteSheetRows(s, row, count, kEditableSheetRows);
  }
  ws.Refresh();
  ws.SetActiveCell(row, std::max(1, b.col1));
  // The new row count may have crossed the limit at which the row header changes width.
  SetRowHeaderWidth(ws);
}

void SSRCMenuPrep(Worksheet& ws, int col, int row) {
  if (!ws.IsBlockSelected()) {
    if (col == 0) {
      if (row >= 1) ws.SelectBlock(row, -1, row, -1);
    } else if (row >= 1) {
      ws.SetActiveCell(row, col);
    } else if (col >= 1) {
      ws.SelectBlock(-1, col, -1, col);
    }
  }
  // Whole rows, whole columns or the whole sheet end at the data, and show so.
  const SheetRange open = ws.SelectionBounds();
  // Bounds that both start at 1 or more are a closed block already; only a -1 start needs an end.
  if (open.row1 >= 1 && open.col1 >= 1) return;
  const SheetRange b = CloseOpenBounds(ws.sheet(), open);
  ws.SelectBlock(b.row1, b.col1, b.row2, b.col2);
}

void LabelAssignedDataColumns(Worksheet& ws) {
  Sheet& s = ws.sheet();
  const int labelRow = Sheet::kFirstHeaderRow + 1;
  // The whole row is emptied first, so that a column that lost its role loses its label.
  for (int c = 1; c <= s.ColumnCount(); ++c) s.SetText(labelRow, c, "");
  const auto& st = State();
  const std::pair<int, const char*> roles[] = {{st.wsSIDField, "ID"}, {st.wsXField, "X Coord"},
                                               {st.wsYField, "Y Coord"}, {st.wsZField, "Z"},
                                               {st.wsZ2Field, "Z2"},       {st.wsDriftField, "Drift"}};
  // Later roles overwrite earlier ones: if Z and Drift both name column 4, it reads "Drift". A
  // field of 0 or less, or past the last column, gets no label.
  for (const auto& [col, label] : roles)
    if (col > 0 && col <= s.ColumnCount()) s.SetText(labelRow, col, label);
  ws.columnHeader()->viewport()->update();
}

}  // namespace zq
