// The spreadsheet widget's parts: the table model over the sheet, the multi-row column header
// and the cell editor.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/services.h"
#include "core/sheet_formula.h"
#include "platform/Worksheet.h"
#include "platform/menu_keyboard_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/worksheet_helpers.h"

namespace zq {

namespace {

// Red is the lowest byte of a sheet colour, blue the third: 0x00FFFF becomes yellow.
QColor ToQColor(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

// ---------------------------------------------------------------- model

SheetModel::SheetModel(Worksheet* owner) : QAbstractTableModel(owner), owner_(owner) {}

// A cell has no children, so a valid parent has no rows. While Follow is announcing a change, the
// count is the one the views have been told so far, not the sheet's.
int SheetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return announcing_ ? announcedRows_ : owner_->sheet().RowCount();
}

int SheetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return announcing_ ? announcedCols_ : owner_->sheet().ColumnCount();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The model counts rows and columns from 0, the sheet from 1; each method here shifts by one at
  // its border.
  const int row = index.row() + 1, col = index.column() + 1;
  const Sheet& s = owner_->sheet();
  switch (role) {
    case Qt::DisplayRole:
      return owner_->DisplayText(row, col);
    case Qt::EditRole:
      // The editor starts from a text made of the stored number, not from the text displayed in
      // the cell.
      if (s.Type(row, col) == CellType::Number) return ToQt(Sheet::FormatStored(s.Value(row, col)));
      return ToQt(s.RawText(row, col));
    case Qt::ForegroundRole:
      // Missing values are red whatever colour the cell has. Black text and a white background
      // give no answer, so the view uses its own palette for them.
      if (s.Missing(row, col)) return QColor(255, 0, 0);
      if (s.Color(row, col) != kBlack) return ToQColor(s.Color(row, col));
      return {};
    case Qt::BackgroundRole:
      if (s.BackColor(row, col) != kWhite) return ToQColor(s.BackColor(row, col));
      return {};
    case Qt::TextAlignmentRole: {
      const CellAlign a = s.ColumnAlignment(col);
      const Qt::Alignment h = a == CellAlign::Left ? Qt::AlignLeft : a == CellAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole: {
      // TipFor takes the column first and then the row, the reverse of the sheet's own calls.
      const QString tip = owner_->TipFor(col, row);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
      return {};
  }
}

// The path of each edit into the sheet: the text is first passed through TypedEntry, then judged
// by RefusesEntry, then applied. A refused entry leaves the sheet as it was and returns false.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || owner_->IsReadOnly()) return false;
  const int row = index.row() + 1, col = index.column() + 1;
  Sheet& s = owner_->sheet();
  const std::string typed = owner_->TypedEntry(FromQt(value.toString()));
  if (owner_->RefusesEntry(row, col, typed)) return false;
  const bool changed = ApplyCellEntry(s, row, col, typed);
  // With formulas in the sheet one entry can change results elsewhere, so all cells are announced;
  // otherwise the edited cell is enough.
  if (HasFormulas(s))
    CellsChanged(1, 1, s.RowCount(), s.ColumnCount());
  else
    emit dataChanged(index, index);
  // Called for an entry that changed nothing too, with the flag saying so, and after the views
  // have been told.
  owner_->OnCellEdited(row, col, changed);
  return true;
}

// The horizontal text joins all header rows with line breaks. SheetHeaderView paints its rows from
// the sheet directly, not from this text.
QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  const Sheet& s = owner_->sheet();
  if (orientation == Qt::Vertical) return ToQt(s.RowHeaderText(section + 1));
  QStringList lines;
  for (int h = 0; h < s.HeaderRowCount(); ++h) lines << ToQt(s.ColumnHeaderText(h, section + 1));
  return lines.join('\n');
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!owner_->IsReadOnly()) f |= Qt::ItemIsEditable;
  return f;
}

// Called once the sheet already has its new size, with the counts the views still show. Rows and
// columns are announced as added or removed at the end, wherever the sheet really changed, so the
// closing signals refresh all cells and headers.
void SheetModel::Follow(int shownRows, int shownCols) {
  const int rows = owner_->sheet().RowCount(), cols = owner_->sheet().ColumnCount();
  // The counts step from what the views show to the sheet's between each begin and end, as
  // the views expect of a model.
  announcing_ = true;
  announcedRows_ = shownRows;
  announcedCols_ = shownCols;
  // With 10 rows shown and 13 in the sheet, rows 10 to 12 are announced as inserted; with 7 in the
  // sheet, rows 7 to 9 are announced as removed.
  if (rows > shownRows) {
    beginInsertRows({}, shownRows, rows - 1);
    announcedRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows) {
    beginRemoveRows({}, rows, shownRows - 1);
    announcedRows_ = rows;
    endRemoveRows();
  }
  if (cols > shownCols) {
    beginInsertColumns({}, shownCols, cols - 1);
    announcedCols_ = cols;
    endInsertColumns();
  } else if (cols < shownCols) {
    beginRemoveColumns({}, cols, shownCols - 1);
    announcedCols_ = cols;
    endRemoveColumns();
  }
  // Switched off before the signals below, so that index() and the views count by the sheet again;
  // by now both counts agree.
  announcing_ = false;
  // An empty sheet has no valid corner cells to name, hence the tests.
  if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
  if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
  if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
}

// Takes sheet numbers, from 1 and with both ends included. The block is cut to the sheet, and one
// wholly outside it is dropped without a signal.
void SheetModel::CellsChanged(int row1, int col1, int row2, int col2) {
  row1 = std::max(row1, 1);
  col1 = std::max(col1, 1);
  row2 = std::min(row2, owner_->sheet().RowCount());
  col2 = std::min(col2, owner_->sheet().ColumnCount());
  if (row2 < row1 || col2 < col1) return;
  emit dataChanged(index(row1 - 1, col1 - 1), index(row2 - 1, col2 - 1));
}

// ---------------------------------------------------------------- column header

SheetHeaderView::SheetHeaderView(Worksheet* owner) : QHeaderView(Qt::Horizontal, owner), owner_(owner) {
  // The base class's own clicking is off because the mouse methods below report clicks together
  // with the header row that was hit.
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  // Without this the style's minimum width would keep a column from being narrowed to nothing.
  setMinimumSectionSize(0);
}

// The unit for header heights. sizeHint, HeaderRowAt and paintSection all use it and must go on
// doing so, or clicks would land on another row than the one painted there.
int SheetHeaderView::LineHeight() const { return fontMetrics().height() + 4; }

// The width is the base class's, the height the sum of the header rows. With a font height of 16,
// rows of 1 and 2 lines give 3 * 20 = 60 pixels.
QSize SheetHeaderView::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  const Sheet& sheet = owner_->sheet();
  double lines = 0;
  for (int h = 0; h < sheet.HeaderRowCount(); ++h) lines += sheet.HeaderRowHeight(h);
  s.setHeight(static_cast<int>(std::lround(lines * LineHeight())));
  return s;
}

// Each row owns its top pixel but not its bottom one, so a boundary belongs to the lower row and a
// row of height 0 is not hit. Below the last row the answer is -1.
int SheetHeaderView::HeaderRowAt(int y) const {
  const Sheet& sheet = owner_->sheet();
  double top = 0;
  for (int h = 0; h < sheet.HeaderRowCount(); ++h) {
    const double bottom = top + sheet.HeaderRowHeight(h) * LineHeight();
    if (y >= top && y < bottom) return h;
    top = bottom;
  }
  return -1;
}

void SheetHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const Sheet& sheet = owner_->sheet();
  const int col = logicalIndex + 1;
  painter->save();
  double top = rect.top();
  const QColor face = palette().color(QPalette::Button);
  const QColor line = palette().color(QPalette::Mid);
  for (int h = 0; h < sheet.HeaderRowCount(); ++h) {
    const double height = sheet.HeaderRowHeight(h) * LineHeight();
    // The height is the difference of the two rounded edges, so rows meet without gaps or
    // overlaps. Two rows of 22.5 pixels have edges at 0, 23 and 45 and become 23 and 22 high.
    const QRect cell(rect.left(), static_cast<int>(std::lround(top)), rect.width(),
                     static_cast<int>(std::lround(top + height)) - static_cast<int>(std::lround(top)));
    painter->fillRect(cell, face);
    painter->setPen(line);
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    const std::uint32_t rgb = sheet.Color(Sheet::kFirstHeaderRow + h, col);
    // Black stands for no colour of its own and follows the palette, so such titles suit the style
    // in use.
    painter->setPen(rgb == kBlack ? palette().color(QPalette::ButtonText) : ToQColor(rgb));
    QRect textRect = cell.adjusted(Worksheet::kTitleMarginPixels, 1, -Worksheet::kTitleMarginPixels, -1);
    if (h == 0 && owner_->SortIndicatorColumn() == col) {
      // The sort indicator: a small triangle at the right of the first header row.
      const int size = std::min(8, cell.height() / 2);
      const int x = cell.right() - size - 3, y = cell.center().y();
      QPolygon tri;
      // y grows downwards, so the ascending triangle, with its tip at y - size / 2, points up.
      if (owner_->SortIndicatorAscending())
        tri << QPoint(x, y + size / 2) << QPoint(x + size, y + size / 2) << QPoint(x + size / 2, y - size / 2);
      else
        tri << QPoint(x, y - size / 2) << QPoint(x + size, y - size / 2) << QPoint(x + size / 2, y + size / 2);
      painter->save();
      painter->setBrush(palette().color(QPalette::ButtonText));
      painter->setPen(Qt::NoPen);
      painter->drawPolygon(tri);
      painter->restore();
      // Narrows the title's box so that the text does not run under the triangle.
      textRect.adjust(0, 0, -size - 4, 0);
    }
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, ToQt(sheet.ColumnHeaderText(h, col)));
    top += height;
  }
  painter->restore();
}

// True where a press should go to the base class for resizing. Near a left edge it is the previous
// column that is resized, so the first column has no such zone. With a grip of 5, a column from
// 100 to 180 answers true for x up to 104 and from 175.
bool SheetHeaderView::OnSectionEdge(int x) const {
  const int idx = logicalIndexAt(x);
  if (idx < 0) return true;  // beyond the last section: let the base class decide
  const int left = sectionViewportPosition(idx);
  const int right = left + sectionSize(idx);
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this) + 1;
  return (x - left < grip && idx > 0) || right - x <= grip;
}

void SheetHeaderView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && OnSectionEdge(p.x())) {
    QHeaderView::mousePressEvent(event);  // the start of a column resize
    return;
  }
  const int idx = logicalIndexAt(p.x());
  const int row = HeaderRowAt(p.y());
  // Reached beyond the last section only with a button other than the left, since OnSectionEdge
  // sends left presses there to the base class.
  if (idx < 0 || row < 0) return;
  // The signals count columns from 1 as the sheet does, but header rows from 0.
  if (event->button() == Qt::LeftButton)
    emit headerCellClicked(idx + 1, row);
  else if (event->button() == Qt::RightButton)
    emit headerCellRightClicked(idx + 1, row, event->globalPosition().toPoint());
}

void SheetHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // A double click on an edge stays with the base class, which reports it as one on the resize
  // handle.
  if (OnSectionEdge(p.x())) {
    QHeaderView::mouseDoubleClickEvent(event);
    return;
  }
  const int idx = logicalIndexAt(p.x());
  const int row = HeaderRowAt(p.y());
  if (idx >= 0 && row >= 0) emit headerCellDoubleClicked(idx + 1, row);
}

bool SheetHeaderView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int idx = logicalIndexAt(help->pos().x());
    const int row = HeaderRowAt(help->pos().y());
    // The tip is asked for by sheet row: the first header row is asked for as 0, the others as
    // kFirstHeaderRow plus their index.
    const QString tip = idx >= 0 && row >= 0 ? owner_->TipFor(idx + 1, row == 0 ? 0 : Sheet::kFirstHeaderRow + row) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    // Handled even without a tip, so the base class does not put up one of its own.
    return true;
  }
  return QHeaderView::viewportEvent(event);
}

// ---------------------------------------------------------------- delegate

SheetItemDelegate::SheetItemDelegate(Worksheet* owner) : QStyledItemDelegate(owner), owner_(owner) {}

// A plain line edit whatever the cell's type, left-aligned whatever the column's alignment. The
// sheet is told that editing has started, in its own numbering from 1.
QWidget* SheetItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  owner_->OnEditStarted(index.row() + 1, index.column() + 1);
  return edit;
}

void SheetItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    // A key that started the edit has already replaced the text: keep it.
    if (!edit->text().isEmpty() && edit->isModified()) return;
    // setText clears the modified flag, so text loaded here can be loaded anew by a later call,
    // while typed text is kept by the test above.
    edit->setText(index.data(Qt::EditRole).toString());
  }
}

void SheetItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // The flag is up just while the base class hands the text to SheetModel::setData, so the sheet
  // can tell an entry from its editor from other changes. It must come down again right after.
  owner_->SetCommittingEditor(true);
  QStyledItemDelegate::setModelData(editor, model, index);
  owner_->SetCommittingEditor(false);
}

// Returning true consumes the event. The order counts: unwanted keys go first, then paste, then
// Enter, and what is left goes to the base class.
bool SheetItemDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (NumberBoxDropsKey(*key, owner_->TypedKeys())) return true;
    // A paste is the sheet's (Worksheet::Paste): one cell types what typing its characters
    // types, several land as several cells.
    if (key->matches(QKeySequence::Paste) && owner_->PastesWhileTyping()) {
      owner_->Paste();
      return true;
    }
    // Here the sheet does not take the paste itself, but limits what may be typed: the clipboard
    // text goes through TypedEntry first. Where any key is allowed, the line edit's own paste
    // runs.
    if (key->matches(QKeySequence::Paste) && owner_->TypedKeys() != EntryKeys::Any) {
      if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        edit->insert(ToQt(owner_->TypedEntry(Services::Clipboard().GetText())));
        return true;
      }
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      auto* editor = qobject_cast<QWidget*>(object);
      // Committed before closing, as the editor's text is needed for the commit. NoHint keeps the
      // view from moving on by itself; the sheet moves the active cell below, and stays put on the
      // last row.
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (owner_->EnterMovesDown()) {
        const int row = owner_->ActiveRow(), col = owner_->ActiveCol();
        if (row < owner_->sheet().RowCount()) owner_->SetActiveCell(row + 1, col);
      }
      return true;
    }
  }
  if (event->type() == QEvent::ContextMenu && owner_->PastesWhileTyping()) {
    // The editor's own menu, its Paste the sheet's as Ctrl+V is.
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (!edit) return false;
    QPointer<QMenu> menu = edit->createStandardContextMenu();
    // Its Paste: named "edit-paste" by newer Qt, known by the caption Qt gives it before.
    for (QAction* paste : menu->actions()) {
      // The caption may carry its shortcut after a tab, so only the part before the tab is
      // compared.
      if (paste->objectName() != "edit-paste" && paste->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
      // Cuts the line edit's own paste; left connected, one choice would paste twice.
      disconnect(paste, &QAction::triggered, nullptr, nullptr);
      connect(paste, &QAction::triggered, owner_, [sheet = QPointer<Worksheet>(owner_)] {
        if (sheet) sheet->Paste();
      });
      break;
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  // Only the editor remembered when a menu took the keyboard gets its selection back. It is
  // forgotten at once, so a later focus change does not restore an old selection.
  if (event->type() == QEvent::FocusIn && heldEditor_ && heldEditor_.data() == object) {
    // Back from the menus: the part of the entry that was selected is selected again.
    heldEditor_ = nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(object)) SetLineSelection(*edit, heldSelection_);
  }
  if (event->type() == QEvent::FocusOut) {
    // The menus taking the keyboard leave the cell being typed into: the sheet takes its entry
    // when the keyboard goes on from them to another control. Meanwhile the editor keeps its
    // selection, which Qt's box drops as it loses the keyboard.
    if (MenuTookFocus(static_cast<QFocusEvent*>(event), QApplication::focusWidget())) {
      if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        heldEditor_ = edit;
        heldSelection_ = LineSelection(*edit);
      }
      // Neither a message nor a refusal to report. Returning without the base class's filter is
      // what keeps the editor open, since that filter commits and closes on a loss of focus.
      owner_->OnEditorFocusOut(false, false);
      return false;
    }
    // Cancel holds the entry, unjudged, until it is pressed or the keyboard goes on from it.
    if (HoldEntryFor(QApplication::focusWidget(), qobject_cast<QWidget*>(object))) return false;
    // The entry is taken as the editor is left; what the sheet says of it counts.
    const std::uint64_t messagesBefore = MessagesShown(), refusalsBefore = owner_->RefusalsTold();
    const bool handled = QStyledItemDelegate::eventFilter(object, event);
    // The base class has just committed the entry. Comparing both counters with their values from
    // before shows whether that commit brought up a message or a refusal.
    owner_->OnEditorFocusOut(MessagesShown() != messagesBefore, owner_->RefusalsTold() != refusalsBefore);
    return handled;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace zq
