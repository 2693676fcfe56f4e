// The program's spreadsheet widget: a QTableView over a Sheet through a table model (no
// per-cell items, so a sheet of a million rows opens, scrolls and sorts at once), with the
// column-header rows drawn as one multi-line header, block selection, the clipboard as
// tab-separated text, sorting with a second key, column widths in characters, read-only
// listings, and typed entries that become number, text or formula cells.
//
// Addressing follows the Sheet: data rows 1..RowCount(), columns 1..ColumnCount(); column 0 is
// the row header; in events a click in the first column-header row reports row 0 and in the
// second and third rows -999 and -998.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_export.h"
#include "platform/text_entry_qt.h"

namespace zq {

class Worksheet;

// The table model: rows and columns of the sheet's data cells (model row i is sheet row
// i + 1, model column j sheet column j + 1).
class SheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SheetModel(Worksheet* owner);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The sheet changed in size or wholesale: the views, which show `shownRows` x `shownCols`
  // cells, are told of the rows and columns that came or went and of every cell, not reset,
  // so that an open cell editor, the current cell and the selection keep their places.
  void Follow(int shownRows, int shownCols);
  // Cells changed in place (1-based sheet addresses, inclusive).
  void CellsChanged(int row1, int col1, int row2, int col2);

 private:
  Worksheet* owner_;
  // While the views are being told of a change of size: the size they are to count with.
  bool announcing_ = false;
  int announcedRows_ = 0, announcedCols_ = 0;
};

// The column-header area: the sheet's header rows stacked in each section, each row as high
// as the sheet says, the sort indicator in the first row.
class SheetHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit SheetHeaderView(Worksheet* owner);
  QSize sizeHint() const override;
  // The header row (0..2) under a y position in the header; -1 outside.
  int HeaderRowAt(int y) const;
  // The height of one header line in pixels.
  int LineHeight() const;

 signals:
  void headerCellClicked(int col, int headerRow);
  void headerCellDoubleClicked(int col, int headerRow);
  void headerCellRightClicked(int col, int headerRow, QPoint globalPos);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  bool OnSectionEdge(int x) const;
  Worksheet* owner_;
};

class Worksheet : public QTableView {
  Q_OBJECT
 public:
  enum class Kind { Plain, Result, Editable, Data };

  explicit Worksheet(QWidget* parent = nullptr);
  ~Worksheet() override;

  // The cells. After changing them directly, call Refresh (or RefreshCells).
  Sheet& sheet() { return *sheet_; }
  const Sheet& sheet() const { return *sheet_; }
  // Puts these cells into the sheet shown (into the shared sheet when one is shown).
  void SetSheet(Sheet sheet);
  // Shows and edits a sheet that others hold too (null: a private copy of the one shown):
  // an edit here is what they read, and a change they make shows after Refresh.
  void ShareSheet(std::shared_ptr<Sheet> sheet);
  // Shows and edits the sheet held in a slot of the analysis state (e.g.
  // [] () -> std::shared_ptr<Sheet>& { return State().semIntervalSheets[0]; }), so that an
  // engine reads exactly what the window shows. The slot is read again at every Refresh: a
  // slot that a reset replaced is followed, and an empty one gets a sheet laid out as the
  // one shown, without cells.
  void BindSheet(std::function<std::shared_ptr<Sheet>&()> slot);
  std::shared_ptr<Sheet> sharedSheet() const { return sheet_; }
  // Shows the sheet again after it changed (and follows a bound slot); the current cell, the
  // selection and an open cell editor stay where they are.
  void Refresh();
  void RefreshCells(int row1, int col1, int row2, int col2);
  void SetRowCount(int rows);
  void SetColumnCount(int cols);
  // The sheet in its saved format (core/sheet_io.h), as the project file embeds it, and
  // back; a block that cannot be read leaves the sheet as it was and returns false.
  std::string SaveBytes() const;
  bool LoadBytes(std::string_view bytes);

  Kind kind() const { return kind_; }
  void SetKind(Kind kind) { kind_ = kind; }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // Whether the widget handles Ctrl+C, Ctrl+X, Ctrl+V and Del itself (otherwise the main
  // window's edit commands call Copy, Cut, Paste and DeleteSelection).
  void SetClipboardKeys(bool on) { clipboardKeys_ = on; }
  // Whether a click in the first header row sorts on that column (result sheets).
  void SetHeaderClickSorts(bool on) { headerClickSorts_ = on; }
  // The second key of a sort by a clicked header, by the clicked column (unset: that column).
  void SetSecondSortKey(std::function<int(int col)> key) { secondSortKey_ = std::move(key); }
  // Which typed characters a cell takes, in the sheet and in its editor: a sheet of numbers
  // drops what cannot belong to one, as a number box does (NumberBoxDropsKey). The editing
  // keys, keys held with Ctrl or Alt and a paste are not filtered.
  void SetTypedKeys(EntryKeys keys) { typedKeys_ = keys; }
  EntryKeys TypedKeys() const { return typedKeys_; }
  // What typing a text's characters into a cell gives: the characters the sheet's keys drop
  // left out. An entry that reaches the cell by other ways (a paste into its editor) is read so.
  std::string TypedEntry(std::string_view text) const;
  // A sheet of numbers, named as its messages name it ("the Drift Values worksheet"). An entry
  // that reads as a number beyond the worksheet's limit is refused with a message naming the
  // limit (NumberBeyondMaxRefusal): the cell keeps what it held, and once the message has gone
  // the cell is being typed into again, with the text typed selected, to be corrected, wherever
  // the keyboard went meanwhile (Enter, Tab, a press on another cell, box or window). A sheet
  // whose keys take numbers only (SetTypedKeys) refuses so an entry that makes no number
  // (NoNumberRefusal); an emptied cell is no such entry. A paste
  // gives what typing its texts gives, and is refused as a whole, the sheet as it was, where a
  // text would be: see JudgeNumberSheetPaste (core/sheet_block.h), with `textRule` for the texts
  // that make no number. Without a name a number beyond the limit is kept as text and noted.
  void SetNumberSheet(std::string sheetName, PastedTextRule textRule = {});
  // Whether Enter moves the active cell down.
  void SetEnterMovesDown(bool on) { enterMovesDown_ = on; }
  bool EnterMovesDown() const { return enterMovesDown_; }

  // Selection. A block is selected when the selection covers more than the active cell.
  bool IsBlockSelected() const;
  // The selected block (whole columns or rows reach to the sheet's last row or column);
  // the active cell when no block is selected.
  SheetRange SelectedBlock() const;
  // The selected block with the bounds that a selection of whole columns or whole rows leaves
  // open reported as -1: the rows of whole columns (Select Column), the columns of whole rows
  // (a click on a row header, Select Row), both for the whole sheet (the corner above the row
  // numbers, Select All, Ctrl+A), also where they hold a single cell. A block dragged over
  // every row or column is no such selection. The active cell when nothing else is selected.
  SheetRange SelectionBounds() const;
  // Selects a block; -1 as a first row (column) selects whole columns (rows), open as above.
  void SelectBlock(int row1, int col1, int row2, int col2);
  void ClearBlockSelection();
  int ActiveRow() const;
  int ActiveCol() const;
  void SetActiveCell(int row, int col);
  void SelectColumns();  // the columns of the selection, all rows
  void SelectRows();     // the rows of the selection, all columns
  void selectAll() override;  // the whole sheet

  // Clipboard and deletion on the selected block (the active cell when none). Cut, Paste
  // and DeleteSelection do nothing on a read-only sheet; Cut of empty cells clears them and
  // leaves the clipboard as it was. Copy and Cut take whole columns with every row of the
  // sheet and whole rows with every column. Paste fills the block PasteTarget makes of the
  // selection (core/sheet_block.h): a single cell takes the pasted size, a block keeps its
  // own, and whole columns or rows end at the data (on a sheet without data they paste as
  // from their first cell); a sheet of numbers judges the cells that land, not those beyond.
  // While a cell is being typed into, a paste of one cell's text goes into its entry at the
  // cursor as typing its characters would, and a paste of several cells (a tab or a line end
  // between them) is the block pasted onto that cell, the entry given up.
  void Copy();
  void Cut();
  void Paste();
  void DeleteSelection();

  // Sorting. The first key's next order alternates: SortWorksheet turns it over before each
  // sort; the set-ups preset it to descending so that the first sort is ascending.
  bool FirstKeyDescending() const { return firstKeyDescending_; }
  void SetFirstKeyDescending(bool descending) { firstKeyDescending_ = descending; }
  MovedRows SortRows(int row1, int row2, Sheet::SortKey first, Sheet::SortKey second);
  void SetSortIndicator(int col, bool ascending);
  int SortIndicatorColumn() const { return sortColumn_; }
  bool SortIndicatorAscending() const { return sortAscending_; }

  // Column widths in characters (column 0: the row header; width 0 hides it). A shown
  // column is its characters plus kCellPaddingPixels wide.
  static constexpr int kCellPaddingPixels = 6;
  // The narrowest a window's layout makes a column, the row numbers' column included.
  static constexpr double kNarrowestLaidOutChars = 3.0;
  void SetColumnWidthChars(int col, double chars);
  double ColumnWidthChars(int col) const { return sheet_->ColumnWidth(col); }
  void ApplyColumnWidths();
  // A width in characters as the sheet draws it in pixels (the cell padding included), and back.
  int CharsToPixels(double chars) const;
  double PixelsToChars(int pixels) const;
  // The width of the widest text of a column (header rows included), in characters.
  double WidestTextChars(int col) const;
  // The widest line of a column's titles (every header row), in pixels; the header leaves
  // kTitleMarginPixels beside it on each side.
  static constexpr int kTitleMarginPixels = 2;
  int WidestTitlePixels(int col) const;
  double CharWidthPixels() const;
  // Whether any part of the column (row) is in view; scrolling a cell to the upper left.
  bool IsColumnInView(int col) const;
  bool IsRowInView(int row) const;
  void ScrollCellToTop(int row, int col);
  void ScrollCellToTopRight(int row, int col);
  int FirstVisibleRow() const;
  int FirstVisibleCol() const;
  void SetFirstVisible(int row, int col);

  // Text printed in the page header (the page number follows at the right).
  std::string printHeader;
  // Whether the user changed the contents since the flag was last cleared.
  bool ChangedByUser() const { return changedByUser_; }
  void ClearChangedByUser() { changedByUser_ = false; }
  // Tip text for a cell (col, row as the events report them); empty: no tip.
  void SetTipProvider(std::function<QString(int col, int row)> provider) { tips_ = std::move(provider); }
  QString TipFor(int col, int row) const { return tips_ ? tips_(col, row) : QString(); }
  // The text a data cell shows.
  QString DisplayText(int row, int col) const;

  SheetModel* sheetModel() const { return model_; }
  SheetHeaderView* columnHeader() const { return header_; }

  // Called by the model when an edit was committed; an entry the cell editor commits is
  // reported once the editor has closed.
  void OnCellEdited(int row, int col, bool changed);
  // Called by the model before an entry is written: whether a sheet of numbers refuses it
  // (SetNumberSheet); a refusal is reported as an edit is, the cell left as it was.
  bool RefusesEntry(int row, int col, const std::string& typed);
  // Around the cell editor's commit of its entry.
  void SetCommittingEditor(bool on) { committingEditor_ = on; }
  void OnEditStarted(int row, int col);
  // Called when the cell editor loses the focus: leaving the sheet from the editor. `told`:
  // the entry taken on the way brought a message; `refused`: one of them was the window's
  // rule refusing it (a note on an entry that stands is none).
  void OnEditorFocusOut(bool told, bool refused);
  // How many entries the window's rules have refused with a message: a message shown while an
  // entry is reported (the polygon sheet's text) tells the user to correct it.
  std::uint64_t RefusalsTold() const { return refusalsTold_; }
  // The cell being typed into takes what was typed, as Enter takes it (the sheet's rules and
  // messages run), without moving on; the keyboard stays in the sheet. Nothing when no cell
  // is being typed into.
  void CommitCellEditor();
  // The cell being typed into is left without taking what was typed: it keeps what it held,
  // unjudged. Nothing when no cell is being typed into.
  void DropCellEntry();
  // Whether a paste given while a cell is being typed into is the sheet's own (Paste): the
  // sheet serves its clipboard keys itself.
  bool PastesWhileTyping() const { return clipboardKeys_ && !readOnly_; }
  // The editor of the cell being typed into; null when no cell is.
  QWidget* CellEditor() const;
  // Whether `w` is the editor of the cell being typed into.
  bool IsCellEditor(const QWidget* w) const;

 signals:
  void cellClicked(int col, int row);
  void cellDoubleClicked(int col, int row);
  void cellRightClicked(int col, int row, QPoint globalPos);
  void editStarted(int col, int row);
  void cellEdited(int col, int row, bool changed);
  // Any change of contents by the user: an edit, a paste, a cut, a deletion or a sort.
  void cellsChanged(int row1, int col1, int row2, int col2);
  void columnWidthChanged(int col);
  void focusChanged(bool hasFocus);
  // A sort the user started from the header (result sheets).
  void userSorted(int col, bool ascending);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Shift with a key that moves the current cell extends the selection from its anchor, also
  // with Ctrl held (Ctrl+Shift+End selects to the far corner, Ctrl+Shift+Home to the first cell).
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected slots:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  struct CellEdit {
    int row = 0, col = 0;
    bool changed = false;
    // A refused entry: the message, and the text to type into the cell again.
    std::string refusal, typed;
  };
  // The refused entry's cell is typed into again, its text selected, once the focus change
  // under way has ended.
  void ReopenRefusedEntry(const CellEdit& edit);
  void ReportCellEdit(const CellEdit& edit);
  void ReportPendingEdit();
  void ReportFocus(bool in);
  // The keyboard went to a menu, which gives it back or passes it on: the sheet's loss is
  // reported when another control takes it (before that control hears of it) or it goes
  // nowhere, and a cell being typed into as the menus took it is taken then.
  void WatchKeyboardInMenus();
  void StopWatchingMenus();
  void OnHeaderCellClicked(int col, int headerRow);
  void OnSectionResized(int logicalIndex, int oldSize, int newSize);
  void UpdateRowHeader();
  void NotifyChanged(int row1, int col1, int row2, int col2);

  void FollowSlot();
  // Marks the bounds of the selection just made as open (see SelectionBounds): its rows
  // (whole columns), its columns (whole rows).
  void MarkWholeSelection(bool rowsOpen, bool colsOpen);

  std::shared_ptr<Sheet> sheet_ = std::make_shared<Sheet>();
  std::function<std::shared_ptr<Sheet>&()> slot_;
  SheetModel* model_;
  SheetHeaderView* header_;
  // The view's corner button above the row numbers, which shows the title of the row-header
  // column (its cell in the first header row).
  QWidget* corner_ = nullptr;
  Kind kind_ = Kind::Plain;
  bool readOnly_ = false;
  bool clipboardKeys_ = true;
  bool headerClickSorts_ = false;
  std::function<int(int)> secondSortKey_;
  bool enterMovesDown_ = true;
  EntryKeys typedKeys_ = EntryKeys::Any;
  std::string numberSheet_;
  PastedTextRule pastedTextRule_;
  // A refused entry's cell is to be typed into again: the keyboard goes there.
  bool reopening_ = false;
  bool firstKeyDescending_ = true;
  bool changedByUser_ = false;
  bool applyingWidths_ = false;
  bool focusReported_ = false;
  QObject* menuWatch_ = nullptr;
  bool committingEditor_ = false;
  std::optional<CellEdit> pendingEdit_;
  std::uint64_t refusalsTold_ = 0;
  // The selection's open bounds: its rows (whole columns), its columns (whole rows). Any
  // change of the selection closes them until the change that made it marks them again.
  bool rowsOpen_ = false, colsOpen_ = false;
  int sortColumn_ = 0;
  bool sortAscending_ = true;
  std::function<QString(int, int)> tips_;
};

// The cell editor: a plain line edit, left-aligned while editing; Enter commits and moves
// down when the sheet says so.
class SheetItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SheetItemDelegate(Worksheet* owner);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  Worksheet* owner_;
  // The editor the menus took the keyboard from, and its selection then.
  QPointer<QWidget> heldEditor_;
  std::pair<int, int> heldSelection_;
};

}  // namespace zq
