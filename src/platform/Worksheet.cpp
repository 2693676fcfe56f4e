// The spreadsheet widget's view: selection, clipboard, sorting, widths, scrolling and events
// (its model, column header and cell editor in worksheet_parts.cpp).
#include "platform/Worksheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "core/services.h"
#include "core/sheet_block.h"
#include "core/sheet_formula.h"
#include "core/sheet_io.h"
#include "platform/access_keys_qt.h"
#include "platform/held_keys_qt.h"
#include "platform/menu_keyboard_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"

namespace zq {

namespace {

// The block last copied from any worksheet, with the text put on the clipboard for it:
// pasting that same text again restores the cells whole (missing marks, colours, formulas).
// Only the cells up to the sheet's last row and column holding data are kept: whole columns
// of a long sheet copy mostly empty cells, which the text carries as empty fields.
struct CopiedBlock {
  SheetBlock block;
  int rows = 0, cols = 0;  // the size of the copy
  std::string text;
};
CopiedBlock& LastCopied() {
  static CopiedBlock copied;
  return copied;
}

constexpr int kCellPadding = Worksheet::kCellPaddingPixels;

// A copied cell's text without the line end that ends it: one cell, where a tab or another
// line end makes several.
std::string_view WithoutFinalLineEnd(std::string_view text) {
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  else if (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

// The upper-left part of a block, at most `rows` x `cols` cells.
SheetBlock CropBlock(const SheetBlock& block, int rows, int cols) {
  if (block.rows <= rows && block.cols <= cols) return block;
  SheetBlock cropped;
  cropped.rows = std::min(block.rows, rows);
  cropped.cols = std::min(block.cols, cols);
  cropped.cells.reserve(static_cast<size_t>(cropped.rows) * cropped.cols);
  for (int r = 0; r < cropped.rows; ++r)
    for (int c = 0; c < cropped.cols; ++c) cropped.cells.push_back(block.At(r, c));
  return cropped;
}

}  // namespace

// ---------------------------------------------------------------- view

Worksheet::Worksheet(QWidget* parent) : QTableView(parent) {
  // A button pressed by its access key takes the cell being typed into first, as a click does.
  WatchAccessKeyPresses();
  // A cell types no Alt+letter.
  WatchHeldKeys();
  model_ = new SheetModel(this);
  header_ = new SheetHeaderView(this);
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(new SheetItemDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  setTabKeyNavigation(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Highlight, QColor(192, 192, 192));
  pal.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
  setPalette(pal);
  QHeaderView* vh = verticalHeader();
  vh->setSectionResizeMode(QHeaderView::Fixed);
  vh->setDefaultSectionSize(fontMetrics().height() + 4);
  vh->setDefaultAlignment(Qt::AlignCenter);
  vh->setHighlightSections(false);
  header_->setHighlightSections(false);
  connect(header_, &SheetHeaderView::headerCellClicked, this, &Worksheet::OnHeaderCellClicked);
  connect(header_, &SheetHeaderView::headerCellDoubleClicked, this, [this](int col, int h) {
    emit cellDoubleClicked(col, h == 0 ? 0 : Sheet::kFirstHeaderRow + h);
  });
  connect(header_, &SheetHeaderView::headerCellRightClicked, this, [this](int col, int h, QPoint pos) {
    emit cellRightClicked(col, h == 0 ? 0 : Sheet::kFirstHeaderRow + h, pos);
  });
  connect(header_, &QHeaderView::sectionResized, this, &Worksheet::OnSectionResized);
  connect(vh, &QHeaderView::sectionClicked, this, [this](int section) { emit cellClicked(0, section + 1); });
  // Rows picked on their headers (a press, or a drag over them) are whole rows; the view has
  // selected them by the time these run. Any other change of the selection closes its bounds.
  for (auto picked : {&QHeaderView::sectionPressed, &QHeaderView::sectionEntered})
    connect(vh, picked, this, [this](int) { MarkWholeSelection(false, true); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { rowsOpen_ = colsOpen_ = false; });
  // A right click on a row header reports column 0.
  vh->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(vh, &QHeaderView::customContextMenuRequested, this, [this, vh](const QPoint& pos) {
    const int section = vh->logicalIndexAt(pos);
    if (section >= 0) emit cellRightClicked(0, section + 1, vh->viewport()->mapToGlobal(pos));
  });
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) corner_->installEventFilter(this);
  sheet_->SetColumnCount(4);
  sheet_->SetRowCount(100);
  Refresh();
}

// A menu watch is a child of the sheet and outlives this body (one that has ended waits for its
// deletion still): it ends here, and none tells a sheet that is being taken apart of its going.
Worksheet::~Worksheet() {
  StopWatchingMenus();
  for (QObject* child : children()) disconnect(child, &QObject::destroyed, this, nullptr);
}

void Worksheet::SetSheet(Sheet sheet) {
  *sheet_ = std::move(sheet);
  Refresh();
}

void Worksheet::ShareSheet(std::shared_ptr<Sheet> sheet) {
  slot_ = {};
  sheet_ = sheet ? std::move(sheet) : std::make_shared<Sheet>(*sheet_);
  Refresh();
}

void Worksheet::BindSheet(std::function<std::shared_ptr<Sheet>&()> slot) {
  slot_ = std::move(slot);
  Refresh();
}

void Worksheet::FollowSlot() {
  if (!slot_) return;
  std::shared_ptr<Sheet>& held = slot_();
  if (!held) {
    // A slot a reset emptied: a sheet laid out as the one shown (size, widths, decimals,
    // column titles) without its data cells, so the window keeps its set-up and shows no
    // stale values.
    auto fresh = std::make_shared<Sheet>(*sheet_);
    fresh->ClearRange(-1, -1, -1, -1);
    held = std::move(fresh);
  }
  sheet_ = held;
}

void Worksheet::Refresh() {
  FollowSlot();
  // No model reset: windows refresh from their cell-change handlers, which may run while the
  // view moves to the next cell (Down, Up) or while an editor is open, and a reset there would
  // drop the cell editor, the new current cell and its selection under Qt's feet.
  model_->Follow(verticalHeader()->count(), header_->count());
  ApplyColumnWidths();
  updateGeometries();
  header_->viewport()->update();
  if (corner_) corner_->update();
}

void Worksheet::RefreshCells(int row1, int col1, int row2, int col2) {
  model_->CellsChanged(row1, col1, row2, col2);
  header_->viewport()->update();
  verticalHeader()->viewport()->update();
}

void Worksheet::SetRowCount(int rows) {
  sheet_->SetRowCount(rows);
  Refresh();
}

void Worksheet::SetColumnCount(int cols) {
  sheet_->SetColumnCount(cols);
  Refresh();
}

std::string Worksheet::SaveBytes() const { return SaveSheet(*sheet_); }

bool Worksheet::LoadBytes(std::string_view bytes) {
  if (!LoadSheet(bytes, *sheet_)) return false;
  Refresh();
  return true;
}

void Worksheet::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
}

QString Worksheet::DisplayText(int row, int col) const {
  switch (sheet_->Type(row, col)) {
    case CellType::Number:
      return ToQt(Sheet::FormatFixed(sheet_->Value(row, col), sheet_->Decimals(row, col)));
    case CellType::Formula: {
      const double v = sheet_->Value(row, col);
      return std::isnan(v) ? QStringLiteral("#ERR") : ToQt(Sheet::FormatFixed(v, sheet_->Decimals(row, col)));
    }
    case CellType::Text:
      return ToQt(sheet_->RawText(row, col));
    default:
      return {};
  }
}

bool Worksheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    // Drawn as a cell of the column header: the button face, the grid lines, the title
    // centred and wrapped over the header's lines.
    QPainter p(corner_);
    const QRect r = corner_->rect();
    p.fillRect(r, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setFont(header_->font());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
               ToQt(sheet_->Text(Sheet::kFirstHeaderRow, 0)));
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

// ---- selection

bool Worksheet::IsBlockSelected() const {
  qint64 cells = 0;
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    cells += static_cast<qint64>(r.height()) * r.width();
    if (cells > 1) return true;
  }
  return false;
}

SheetRange Worksheet::SelectedBlock() const {
  SheetRange b;
  const QItemSelection sel = selectionModel()->selection();
  if (sel.isEmpty() || !IsBlockSelected()) {
    b.row1 = b.row2 = ActiveRow();
    b.col1 = b.col2 = ActiveCol();
    return b;
  }
  b.row1 = b.col1 = INT32_MAX;
  b.row2 = b.col2 = 0;
  for (const QItemSelectionRange& r : sel) {
    b.row1 = std::min(b.row1, r.top() + 1);
    b.row2 = std::max(b.row2, r.bottom() + 1);
    b.col1 = std::min(b.col1, r.left() + 1);
    b.col2 = std::max(b.col2, r.right() + 1);
  }
  return b;
}

SheetRange Worksheet::SelectionBounds() const {
  SheetRange b = SelectedBlock();
  if (rowsOpen_) b.row1 = b.row2 = -1;
  if (colsOpen_) b.col1 = b.col2 = -1;
  return b;
}

void Worksheet::MarkWholeSelection(bool rowsOpen, bool colsOpen) {
  rowsOpen_ = rowsOpen;
  colsOpen_ = colsOpen;
}

void Worksheet::SelectBlock(int row1, int col1, int row2, int col2) {
  const bool rowsOpen = row1 == -1, colsOpen = col1 == -1;
  if (row1 == -1) {
    row1 = 1;
    row2 = sheet_->RowCount();
  }
  if (col1 == -1) {
    col1 = 1;
    col2 = sheet_->ColumnCount();
  }
  row1 = std::clamp(row1, 1, std::max(1, sheet_->RowCount()));
  row2 = std::clamp(row2, 1, std::max(1, sheet_->RowCount()));
  col1 = std::clamp(col1, 1, std::max(1, sheet_->ColumnCount()));
  col2 = std::clamp(col2, 1, std::max(1, sheet_->ColumnCount()));
  if (sheet_->RowCount() == 0 || sheet_->ColumnCount() == 0) return;
  const QItemSelection sel(model_->index(row1 - 1, col1 - 1), model_->index(row2 - 1, col2 - 1));
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  selectionModel()->setCurrentIndex(model_->index(row1 - 1, col1 - 1), QItemSelectionModel::NoUpdate);
  MarkWholeSelection(rowsOpen, colsOpen);
}

void Worksheet::ClearBlockSelection() {
  selectionModel()->clearSelection();
}

int Worksheet::ActiveRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 1;
}

int Worksheet::ActiveCol() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + 1 : 1;
}

void Worksheet::SetActiveCell(int row, int col) {
  if (row < 1 || col < 1 || row > sheet_->RowCount() || col > sheet_->ColumnCount()) return;
  const QModelIndex i = model_->index(row - 1, col - 1);
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  scrollTo(i);
}

void Worksheet::SelectColumns() {
  const SheetRange b = SelectedBlock();
  const bool wholeRows = colsOpen_;
  SelectBlock(1, b.col1, sheet_->RowCount(), b.col2);
  MarkWholeSelection(true, wholeRows);
}

void Worksheet::SelectRows() {
  const SheetRange b = SelectedBlock();
  const bool wholeColumns = rowsOpen_;
  SelectBlock(b.row1, 1, b.row2, sheet_->ColumnCount());
  MarkWholeSelection(wholeColumns, true);
}

void Worksheet::selectAll() {
  QTableView::selectAll();
  MarkWholeSelection(true, true);
}

// ---- clipboard

namespace {
// A selection of whole columns (rows) reaches to the last row (column) holding data only: the
// cells beyond hold nothing to cut or clear.
SheetRange ClipWholeLines(const Sheet& s, SheetRange b) {
  if (b.row1 == 1 && b.row2 == s.RowCount() && s.RowCount() > 1) b.row2 = std::max(1, s.LastDataRow());
  if (b.col1 == 1 && b.col2 == s.ColumnCount() && s.ColumnCount() > 1) b.col2 = std::max(1, s.LastDataColumn());
  return b;
}
}  // namespace

void Worksheet::Copy() {
  if (sheet_->RowCount() == 0 || sheet_->ColumnCount() == 0) return;
  // As selected: whole columns take every row of the sheet, whole rows every column, the
  // empty cells beyond the data included. Only a paste ends them at the data.
  const SheetRange b = SelectedBlock();
  CopiedBlock& copied = LastCopied();
  const int heldRow = std::min(b.row2, sheet_->LastDataRow()), heldCol = std::min(b.col2, sheet_->LastDataColumn());
  copied.block = heldRow >= b.row1 && heldCol >= b.col1 ? CopyBlock(*sheet_, b.row1, b.col1, heldRow, heldCol)
                                                        : SheetBlock{};
  copied.rows = b.row2 - b.row1 + 1;
  copied.cols = b.col2 - b.col1 + 1;
  copied.text = PaddedBlockText(copied.block, copied.rows, copied.cols);
  Services::Clipboard().SetText(copied.text);
}

void Worksheet::Cut() {
  if (readOnly_ || sheet_->RowCount() == 0 || sheet_->ColumnCount() == 0) return;
  // A block of empty cells leaves the clipboard as it was.
  const SheetRange b = ClipWholeLines(*sheet_, SelectedBlock());
  if (!BlockIsBlank(CopyBlock(*sheet_, b.row1, b.col1, b.row2, b.col2))) Copy();
  DeleteSelection();
}

void Worksheet::Paste() {
  if (readOnly_ || sheet_->ColumnCount() == 0) return;
  const std::string text = Services::Clipboard().GetText();
  if (text.empty()) return;
  // A cell being typed into: one cell's text goes into the entry at the cursor, as typing it
  // would; several cells are the block a paste onto that cell gives, the entry given up.
  if (auto* line = qobject_cast<QLineEdit*>(CellEditor())) {
    const std::string_view one = WithoutFinalLineEnd(text);
    if (one.find_first_of("\t\r\n") == std::string_view::npos) {
      line->insert(ToQt(TypedEntry(one)));
      return;
    }
    DropCellEntry();
  }
  const CopiedBlock& copied = LastCopied();
  SheetBlock block = text == copied.text ? PadBlock(copied.block, copied.rows, copied.cols) : BlockFromText(text);
  if (block.rows == 0 || block.cols == 0) return;
  const SheetRange at = PasteTarget(*sheet_, SelectionBounds(), block);
  // Only the cells that land are judged: those beyond the target (the sheet's last column, a
  // selected block smaller than the paste) are never pasted.
  block = CropBlock(block, at.row2 - at.row1 + 1, at.col2 - at.col1 + 1);
  if (!numberSheet_.empty()) {
    const std::string refusal =
        JudgeNumberSheetPaste(block, at.row1, at.col1, TypedKeyFilter(typedKeys_), numberSheet_, pastedTextRule_);
    if (!refusal.empty()) {
      MsgBox(refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
      ++refusalsTold_;
      return;
    }
  }
  if (!RowsFitOrSay(at.row2, RowLimitCommand::Paste)) return;
  const int oldRows = sheet_->RowCount();
  PasteBlockInto(*sheet_, at, block);
  if (sheet_->RowCount() != oldRows) {
    Refresh();
    SetRowHeaderWidth(*this);
  } else if (HasFormulas(*sheet_)) {
    RefreshCells(1, 1, sheet_->RowCount(), sheet_->ColumnCount());
  } else {
    RefreshCells(at.row1, at.col1, at.row2, at.col2);
  }
  SelectBlock(at.row1, at.col1, at.row2, at.col2);
  NotifyChanged(at.row1, at.col1, at.row2, at.col2);
  ReportNumbersKeptAsText(CountNumbersBeyondMax(block));
}

void Worksheet::DeleteSelection() {
  if (readOnly_ || sheet_->RowCount() == 0) return;
  const SheetRange b = ClipWholeLines(*sheet_, SelectedBlock());
  sheet_->ClearRange(b.row1, b.col1, b.row2, b.col2);
  if (HasFormulas(*sheet_)) {
    RecalculateFormulas(*sheet_);
    RefreshCells(1, 1, sheet_->RowCount(), sheet_->ColumnCount());
  } else {
    RefreshCells(b.row1, b.col1, b.row2, b.col2);
  }
  NotifyChanged(b.row1, b.col1, b.row2, b.col2);
}

void Worksheet::NotifyChanged(int row1, int col1, int row2, int col2) {
  changedByUser_ = true;
  emit cellsChanged(row1, col1, row2, col2);
}

// ---- sorting

MovedRows Worksheet::SortRows(int row1, int row2, Sheet::SortKey first, Sheet::SortKey second) {
  const int lastCol = std::max(sheet_->LastDataColumn(), 1);
  MovedRows moved = sheet_->SortRows(row1, row2, 1, lastCol, first, second);
  if (HasFormulas(*sheet_)) {
    RecalculateFormulas(*sheet_);
    RefreshCells(1, 1, sheet_->RowCount(), sheet_->ColumnCount());
    return moved;
  }
  RefreshCells(std::min(row1, row2), 1, std::max(row1, row2), lastCol);
  return moved;
}

void Worksheet::SetSortIndicator(int col, bool ascending) {
  sortColumn_ = col;
  sortAscending_ = ascending;
  header_->viewport()->update();
}

void Worksheet::OnHeaderCellClicked(int col, int headerRow) {
  const int row = headerRow == 0 ? 0 : Sheet::kFirstHeaderRow + headerRow;
  if (headerClickSorts_ && headerRow == 0 && col >= 1) {
    ClearBlockSelection();
    const bool ascending = sortColumn_ == col ? !sortAscending_ : true;
    const int last = sheet_->LastDataRow();
    const int second = secondSortKey_ ? secondSortKey_(col) : col;
    if (last >= 2) SortRows(1, last, {col, ascending}, {second, ascending});
    SetSortIndicator(col, ascending);
    NotifyChanged(1, 1, last, sheet_->LastDataColumn());
    emit userSorted(col, ascending);
  }
  emit cellClicked(col, row);
}

// ---- widths and scrolling

double Worksheet::CharWidthPixels() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0'))); }

int Worksheet::CharsToPixels(double chars) const {
  if (chars <= 0) return 0;
  return static_cast<int>(std::lround(chars * CharWidthPixels())) + kCellPadding;
}

double Worksheet::PixelsToChars(int pixels) const {
  return pixels <= 0 ? 0.0 : std::max(0.0, (pixels - kCellPadding) / CharWidthPixels());
}

void Worksheet::SetColumnWidthChars(int col, double chars) {
  sheet_->SetColumnWidth(col, chars);
  if (col == 0) {
    UpdateRowHeader();
    return;
  }
  if (col < 1 || col > sheet_->ColumnCount()) return;
  applyingWidths_ = true;
  header_->resizeSection(col - 1, CharsToPixels(sheet_->ColumnWidth(col)));
  applyingWidths_ = false;
}

void Worksheet::ApplyColumnWidths() {
  applyingWidths_ = true;
  for (int c = 1; c <= sheet_->ColumnCount(); ++c) header_->resizeSection(c - 1, CharsToPixels(sheet_->ColumnWidth(c)));
  applyingWidths_ = false;
  UpdateRowHeader();
}

void Worksheet::UpdateRowHeader() {
  const double w = sheet_->ColumnWidth(0);
  if (w <= 0) {
    verticalHeader()->hide();
  } else {
    verticalHeader()->show();
    verticalHeader()->setFixedWidth(CharsToPixels(w));
  }
}

void Worksheet::OnSectionResized(int logicalIndex, int, int newSize) {
  if (applyingWidths_) return;
  const int col = logicalIndex + 1;
  const double chars = PixelsToChars(newSize);
  sheet_->SetColumnWidth(col, std::round(chars * 100) / 100);
  emit columnWidthChanged(col);
}

int Worksheet::WidestTitlePixels(int col) const {
  int widest = 0;
  for (int h = 0; h < sheet_->HeaderRowCount(); ++h) {
    for (const QString& line : ToQt(sheet_->ColumnHeaderText(h, col)).split('\n'))
      widest = std::max(widest, header_->fontMetrics().horizontalAdvance(line));
  }
  return widest;
}

double Worksheet::WidestTextChars(int col) const {
  const QFontMetrics fm = fontMetrics();
  const double cw = CharWidthPixels();
  int widest = WidestTitlePixels(col);
  // Only texts that may be the widest are formatted and measured, so that a column of millions
  // of rows costs one pass. A number shows as digits with its sign and decimal point; with the
  // figures of equal width that fonts use for digits, one no longer than a number of its kind
  // (sign, point) already measured cannot be wider. Other texts are measured when nearly as
  // long as the longest so far.
  const int last = sheet_->LastDataRow();
  qsizetype longest = 0;
  std::array<std::size_t, 4> longestNumber{};  // by (negative, with a point)
  for (int r = sheet_->NextStoredRow(1, col); r > 0 && r <= last; r = sheet_->NextStoredRow(r + 1, col)) {
    const CellType type = sheet_->Type(r, col);
    if (type == CellType::Empty) continue;
    const double v = sheet_->Value(r, col);
    const bool number = (type == CellType::Number || type == CellType::Formula) && std::isfinite(v);
    const std::size_t bound = sheet_->TextLengthAtMost(r, col);
    std::size_t* kind = number ? &longestNumber[(v < 0 ? 2 : 0) + (sheet_->Decimals(r, col) > 0 ? 1 : 0)] : nullptr;
    if (kind ? bound <= *kind : static_cast<qsizetype>(bound) * 4 < longest * 3) continue;
    const QString text = DisplayText(r, col);
    if (kind) *kind = static_cast<std::size_t>(text.size());
    longest = std::max(longest, text.size());
    widest = std::max(widest, fm.horizontalAdvance(text));
  }
  return widest / cw;
}

bool Worksheet::IsColumnInView(int col) const {
  if (col < 1 || col > sheet_->ColumnCount()) return false;
  const int x = columnViewportPosition(col - 1);
  const int w = columnWidth(col - 1);
  return w > 0 && x + w > 0 && x < viewport()->width();
}

bool Worksheet::IsRowInView(int row) const {
  if (row < 1 || row > sheet_->RowCount()) return false;
  const int y = rowViewportPosition(row - 1);
  return y + rowHeight(row - 1) > 0 && y < viewport()->height();
}

void Worksheet::ScrollCellToTop(int row, int col) {
  SetFirstVisible(row, col);
}

void Worksheet::ScrollCellToTopRight(int row, int col) {
  if (row < 1 || col < 1 || row > sheet_->RowCount() || col > sheet_->ColumnCount()) return;
  scrollTo(model_->index(row - 1, col - 1), QAbstractItemView::EnsureVisible);
  verticalScrollBar()->setValue(row - 1);
}

int Worksheet::FirstVisibleRow() const { return std::max(1, rowAt(0) + 1); }
int Worksheet::FirstVisibleCol() const { return std::max(1, columnAt(0) + 1); }

void Worksheet::SetFirstVisible(int row, int col) {
  if (row >= 1) verticalScrollBar()->setValue(row - 1);
  if (col >= 1) horizontalScrollBar()->setValue(col - 1);
}

// ---- events

void Worksheet::OnEditStarted(int row, int col) { emit editStarted(col, row); }

void Worksheet::OnCellEdited(int row, int col, bool changed) {
  ReportPendingEdit();
  // The windows' handlers of an entry refresh the sheet, show messages and bring windows
  // forward; run inside the editor's commit, any of them would close the editor while Qt is
  // still committing it, and the next keys would go astray. They run once the editor has gone.
  if (committingEditor_) {
    pendingEdit_ = CellEdit{row, col, changed, {}, {}};
    return;
  }
  ReportCellEdit(CellEdit{row, col, changed, {}, {}});
}

std::string Worksheet::TypedEntry(std::string_view text) const {
  return KeepTypedCharacters(text, TypedKeyFilter(typedKeys_));
}

void Worksheet::SetNumberSheet(std::string sheetName, PastedTextRule textRule) {
  numberSheet_ = std::move(sheetName);
  pastedTextRule_ = std::move(textRule);
}

bool Worksheet::RefusesEntry(int row, int col, const std::string& typed) {
  if (numberSheet_.empty()) return false;
  std::string refusal;
  if (IsNumberBeyondMax(typed)) {
    refusal = NumberBeyondMaxRefusal(typed, numberSheet_);
  } else if (typedKeys_ != EntryKeys::Any) {
    // Keys that take numbers only: what still makes no number is not let go without a word.
    const CellType type = ParseCellEntry(typed).type;
    if (type != CellType::Number && type != CellType::Empty) refusal = NoNumberRefusal(typed, numberSheet_);
  }
  if (refusal.empty()) return false;
  ReportPendingEdit();
  const CellEdit edit{row, col, false, std::move(refusal), typed};
  // As an edit: once the editor has gone.
  if (committingEditor_) pendingEdit_ = edit;
  else ReportCellEdit(edit);
  return true;
}

void Worksheet::ReopenRefusedEntry(const CellEdit& refused) {
  reopening_ = true;
  QTimer::singleShot(0, this, [this, row = refused.row, col = refused.col, typed = refused.typed] {
    reopening_ = false;
    if (!isVisible() || !isEnabled() || readOnly_ || CellEditor()) return;
    if (row > sheet_->RowCount() || col > sheet_->ColumnCount()) return;
    // Its window in front and the keyboard back in the sheet, whichever window was pressed.
    KeyboardBackForCorrection(this);
    SetActiveCell(row, col);
    const QModelIndex at = model_->index(row - 1, col - 1);
    edit(at);
    auto* line = qobject_cast<QLineEdit*>(indexWidget(at));
    if (!line) return;
    line->setText(ToQt(typed));
    line->setModified(true);
    line->selectAll();
    ReportFocus(true);
  });
}

void Worksheet::ReportCellEdit(const CellEdit& edit) {
  if (!edit.refusal.empty()) {
    MsgBox(edit.refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    ++refusalsTold_;
    ReopenRefusedEntry(edit);
    return;
  }
  if (edit.changed) NotifyChanged(edit.row, edit.col, edit.row, edit.col);
  const std::uint64_t messagesBefore = MessagesShown();
  emit cellEdited(edit.col, edit.row, edit.changed);
  // The window's rule told the user of the entry: it refused it, to be corrected.
  if (MessagesShown() != messagesBefore) {
    ++refusalsTold_;
    return;
  }
  // Once the rule has had the entry: a number beyond the limit that stands in the cell, kept
  // as text, is noted. (A sheet that keeps numbers only lets it go without a word, as it lets
  // go any entry that is no number it holds.)
  if (KeepsNumberBeyondMax(*sheet_, edit.row, edit.col)) ReportNumbersKeptAsText(1);
}

void Worksheet::ReportPendingEdit() {
  if (!pendingEdit_) return;
  const CellEdit edit = *pendingEdit_;
  pendingEdit_.reset();
  ReportCellEdit(edit);
}

void Worksheet::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!pendingEdit_) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  // Tab and Shift+Tab go on to edit the next cell: after the entry has been reported, so that
  // its handlers find no editor open.
  const bool onward = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
  QTableView::closeEditor(editor, onward ? QAbstractItemDelegate::NoHint : hint);
  ReportPendingEdit();
  // A refused entry is typed into again rather than left.
  if (!onward || reopening_) return;
  const QPersistentModelIndex next(moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                                              Qt::NoModifier));
  if (!next.isValid()) return;
  selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
  if (next.flags() & Qt::ItemIsEditable) edit(next);
}

namespace {
bool IsClipboardKey(QKeyEvent* e) {
  return e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste) ||
         (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier);
}
}  // namespace

bool Worksheet::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && clipboardKeys_ && state() != QAbstractItemView::EditingState &&
      IsClipboardKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QTableView::event(e);
}

QItemSelectionModel::SelectionFlags Worksheet::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    static constexpr std::array kMoves = {Qt::Key_Home,   Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown,
                                          Qt::Key_Up,     Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right};
    // The view's own command moves the current cell alone while Ctrl is held.
    if (key->modifiers().testFlag(Qt::ShiftModifier) && std::find(kMoves.begin(), kMoves.end(), key->key()) != kMoves.end())
      return QItemSelectionModel::SelectCurrent;
  }
  return QTableView::selectionCommand(index, event);
}

void Worksheet::keyPressEvent(QKeyEvent* e) {
  // A dropped character starts no entry either.
  if (NumberBoxDropsKey(*e, typedKeys_)) return e->accept();
  if (clipboardKeys_ && state() != QAbstractItemView::EditingState) {
    if (e->matches(QKeySequence::Copy)) return Copy();
    if (e->matches(QKeySequence::Cut)) return Cut();
    if (e->matches(QKeySequence::Paste)) return Paste();
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) return DeleteSelection();
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState &&
      enterMovesDown_) {
    if (ActiveRow() < sheet_->RowCount()) SetActiveCell(ActiveRow() + 1, ActiveCol());
    return;
  }
  QTableView::keyPressEvent(e);
}

void Worksheet::ReportFocus(bool in) {
  if (in == focusReported_) return;
  focusReported_ = in;
  SetWorksheetToolsEnabled(in, readOnly_);
  emit focusChanged(in);
}

// A menu opened from the menu bar or the keyboard (Alt+E, F10) holds the keyboard only while it
// is open: the sheet's commands stay offered in it, and a cell being typed into is being typed
// into still. The sheet's loss is reported when another control takes the keyboard (before
// that control sets its own tools) or it goes nowhere; a cell's entry is taken then, as leaving
// its editor takes it.
void Worksheet::WatchKeyboardInMenus() {
  StopWatchingMenus();  // (a watch that has ended may wait for its deletion still)
  QObject* watch = zq::WatchKeyboardInMenus(this, [this](QWidget*) {
    menuWatch_ = nullptr;
    if (CellEditor()) {
      const std::uint64_t messagesBefore = MessagesShown(), refusalsBefore = refusalsTold_;
      CommitCellEditor();
      OnEditorFocusOut(MessagesShown() != messagesBefore, refusalsTold_ != refusalsBefore);
    } else {
      ReportFocus(false);
    }
    return true;
  });
  menuWatch_ = watch;
  connect(watch, &QObject::destroyed, this, [this, watch] {
    if (menuWatch_ == watch) menuWatch_ = nullptr;
  });
}

void Worksheet::StopWatchingMenus() {
  if (!menuWatch_) return;
  qApp->removeEventFilter(menuWatch_);
  delete menuWatch_;
  menuWatch_ = nullptr;
}

void Worksheet::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  StopWatchingMenus();
  ReportFocus(true);
}

void Worksheet::focusOutEvent(QFocusEvent* e) {
  QTableView::focusOutEvent(e);
  // The cell editor taking the focus does not count as leaving the sheet.
  QWidget* now = QApplication::focusWidget();
  if (now && isAncestorOf(now)) return;
  if (MenuTookFocus(e, now)) {
    WatchKeyboardInMenus();
    return;
  }
  ReportFocus(false);
}

void Worksheet::OnEditorFocusOut(bool told, bool refused) {
  QWidget* now = QApplication::focusWidget();
  if (now && (now == this || isAncestorOf(now))) return;
  if (MenuTookFocus(nullptr, now) || QApplication::activePopupWidget()) {
    WatchKeyboardInMenus();
    return;
  }
  ReportFocus(false);
  // A refused number is typed into again (ReopenRefusedEntry), wherever the press went.
  if (reopening_) return;
  // Left for another control (the window gives it the keyboard once the message has gone). A
  // refused entry is to be corrected: the keyboard comes back to the sheet for another try, as
  // it comes back to a box, whichever window the user went to, and the sheet's window comes
  // in front. After a note on an entry that stands it stays where the user pressed, unless that
  // was a button of the sheet's window: the message took the button's click, which does
  // nothing, and the keyboard is back where it was. Not from inside the focus change that is
  // under way: once it has ended.
  if (refused) {
    QTimer::singleShot(0, this, [this] { KeyboardBackForCorrection(this); });
    return;
  }
  QWidget* next = now ? now : window()->focusWidget();
  if (told && qobject_cast<QAbstractButton*>(next) && WindowFrameOf(next) == WindowFrameOf(this))
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
    });
}

QWidget* Worksheet::CellEditor() const {
  return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool Worksheet::IsCellEditor(const QWidget* w) const { return w && CellEditor() == w; }

void Worksheet::CommitCellEditor() {
  QWidget* editor = CellEditor();
  if (!editor) return;
  // What the delegate does on Enter: the entry is reported once the editor has closed.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Worksheet::DropCellEntry() {
  QWidget* editor = CellEditor();
  if (!editor) return;
  // As Esc in the editor: closed without its entry being written, judged or reported.
  QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// A hidden sheet has no keyboard, whoever holds it now (a menu whose command closed the
// window).
void Worksheet::hideEvent(QHideEvent* e) {
  QTableView::hideEvent(e);
  StopWatchingMenus();
  ReportFocus(false);
}

void Worksheet::mousePressEvent(QMouseEvent* e) {
  // A right click leaves a selected block as it is, wherever it falls: the right-click menu's
  // commands act on that block (SSRCMenuPrep).
  if (e->button() == Qt::RightButton && IsBlockSelected()) {
    e->accept();
    return;
  }
  QTableView::mousePressEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid() && e->button() == Qt::LeftButton) emit cellClicked(i.column() + 1, i.row() + 1);
}

void Worksheet::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid()) emit cellDoubleClicked(i.column() + 1, i.row() + 1);
}

void Worksheet::contextMenuEvent(QContextMenuEvent* e) {
  const QModelIndex i = indexAt(e->pos());
  if (i.isValid()) emit cellRightClicked(i.column() + 1, i.row() + 1, e->globalPos());
}

}  // namespace zq
