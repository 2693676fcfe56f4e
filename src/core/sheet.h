// The data of one worksheet, without any window: cells with their type, value, text,
// decimals, colour and missing mark, up to 64 columns and kMaxRows rows, rows added on demand,
// up to three column-header rows and the row-header column. The worksheet widget is a view
// over it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

enum class CellType : std::uint8_t { Empty = 0, Number = 1, Text = 2, Formula = 3 };

// Colours are 32-bit RGB with red in the low byte (0 black, 0xFFFFFF white).
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// The back colour of a highlighted column's marker cell and of selected cells: RGB(192, 192, 192).
inline constexpr std::uint32_t kSelectionColor = 0xC0C0C0;

// Horizontal alignment of a column's cells.
enum class CellAlign : std::uint8_t { Left = 0, Right = 1, Center = 2 };

// Where a sort moved the rows: the row that was `first + i` before the sort is
// `first + to[i]` after it; rows outside the sorted range stay where they are. Empty when
// nothing was sorted.
struct MovedRows {
  int first = 1;
  std::vector<int> to;
  bool empty() const { return to.empty(); }
  // The row a row number names after the sort.
  long RowAfter(long row) const {
    const long i = row - first;
    return i >= 0 && i < static_cast<long>(to.size()) ? first + to[static_cast<std::size_t>(i)] : row;
  }
};

class Sheet {
 public:
  static constexpr int kMaxColumns = 64;
  // The most data rows a sheet has: every command that grows a sheet keeps to it (and says so
  // when it cannot), so that whatever a sheet holds saves into a block that reads back. It
  // holds a node of the largest interpolation grid in each row (the grid's secondary-data
  // sheet, 25,000,000 nodes) and a variance cloud of 11 million pairs, and keeps the worksheet
  // that shows a sheet (whose row header costs 8 bytes a row, and whose row positions are
  // pixels in an int) within bounds.
  static constexpr int kMaxRows = 1 << 25;
  static constexpr int kMaxDecimals = 14;
  // Column-header rows are addressed as rows -1000, -999 and -998; the row-header column
  // is column 0. Data cells are rows 1..RowCount(), columns 1..ColumnCount().
  static constexpr int kFirstHeaderRow = -1000;
  static constexpr int kMaxHeaderRows = 3;
  // The largest magnitude a number cell holds.
  static constexpr double kNumberMax = 99999999999999.0;

  Sheet() = default;
  Sheet(int columns, int rows);

  int ColumnCount() const { return static_cast<int>(columns_.size()) - 1; }
  int RowCount() const { return rows_; }
  // Clamped to 0..kMaxColumns (0..kMaxRows). Return false when the request was above the limit.
  bool SetColumnCount(int columns);
  bool SetRowCount(int rows);
  // Whether a sheet may have this many rows.
  static bool RowsFit(long long rows) { return rows <= kMaxRows; }
  int HeaderRowCount() const { return headerRows_; }
  void SetHeaderRowCount(int count);

  // Whether (row, col) addresses a cell of this sheet (data, header or row header).
  bool IsValid(int row, int col) const;
  static bool IsHeaderRow(int row) { return row >= kFirstHeaderRow && row < kFirstHeaderRow + kMaxHeaderRows; }

  CellType Type(int row, int col) const;
  bool IsEmpty(int row, int col) const { return Type(row, col) == CellType::Empty; }
  // A number cell, or a formula cell whose formula could be computed (a failed formula
  // holds NaN): the cells whose Value() is a number.
  bool IsNumberCell(int row, int col) const;
  // Numeric value of a number or formula cell; 0 for other cells.
  double Value(int row, int col) const;
  // The text a cell shows: a number cell's value with its decimals, a text cell's text,
  // a formula cell's formula (as typed, starting with "=").
  std::string Text(int row, int col) const;
  // The stored text: text and formula cells only ("" for number and empty cells).
  const std::string& RawText(int row, int col) const;
  // A bound on the length of the text a cell shows (Text(), or a computed formula's value),
  // found without formatting the number: column widths over millions of rows format only the
  // cells that may be the widest.
  std::size_t TextLengthAtMost(int row, int col) const;

  // Writing to a data row beyond RowCount() grows the sheet (up to kMaxRows; a row beyond that
  // is ignored, as are out-of-range columns).
  void SetNumber(int row, int col, double value);
  void SetText(int row, int col, std::string_view text);
  void SetFormula(int row, int col, std::string_view formula, double value);
  void ClearCell(int row, int col);  // content, missing mark, colour and cell decimals
  // Clears a block of data cells (1-based, inclusive); -1 means all rows or all columns.
  void ClearRange(int row1, int col1, int row2, int col2);
  void Clear();  // every cell, header rows included; keeps sizes, widths and decimals

  bool Missing(int row, int col) const;
  void SetMissing(int row, int col, bool missing);
  std::uint32_t Color(int row, int col) const;
  void SetColor(int row, int col, std::uint32_t rgb);

  // Decimals: a cell's own (set by SetCellDecimals) or its column's.
  int Decimals(int row, int col) const;
  void SetCellDecimals(int row, int col, int decimals);  // -1: follow the column
  int ColumnDecimals(int col) const;
  void SetColumnDecimals(int col, int decimals);  // clamped to 0..14
  double ColumnWidth(int col) const;               // in characters
  void SetColumnWidth(int col, double width);

  // Whether any data cell is of the given type (a fast scan).
  bool ContainsType(CellType type) const;
  // The last data row (column) holding a non-empty cell; 0 when there is none.
  int LastDataRow() const;
  int LastDataColumn() const;
  // The last column that holds anything an insert would drop off the sheet's end: a cell's
  // content, mark or colour (text or background), or a heading (a header cell's text); 0
  // when there is none.
  int LastUsedColumn() const;
  // The first row at or after `row` where column `col` holds something; 0 when there is none.
  // A pass over these costs what the column holds, however many rows the sheet has.
  int NextStoredRow(int row, int col) const;

  // Row and column edits. Inserting columns that would push a used column (LastUsedColumn)
  // beyond 64, or rows beyond kMaxRows, fails and changes nothing.
  bool InsertRows(int row, int count);
  void DeleteRows(int row, int count);
  bool InsertColumns(int col, int count);
  void DeleteColumns(int col, int count);

  // A copy of one data cell, for moving cells between sheets or within one.
  struct CellCopy {
    CellType type = CellType::Empty;
    double value = 0;
    std::string text;
    std::int8_t decimals = -1;
    std::uint32_t color = kBlack;
    bool missing = false;
    // Values compare as numbers, but a NaN (a failed formula's) equals a NaN: a cell holding
    // one is the same cell as its copy.
    bool operator==(const CellCopy& other) const;
    // Whether a data cell holding this is stored: content (a value of any bits but those of
    // +0, HoldsValue), text, missing mark, colour or decimals of its own.
    bool HoldsAnything() const;
    // A number cell as SetNumber makes it: the value within kNumberMax, no text.
    void SetNumber(double number);
    // Decimals of its own as SetCellDecimals keeps them: -1 (the column's) or 0..kMaxDecimals.
    void SetDecimals(int count);
  };
  // Whether a cell's value is something it holds: any bits but those of +0 (a -0 or a NaN
  // left in a cell is kept and saved).
  static bool HoldsValue(double value);
  CellCopy GetCell(int row, int col) const;
  void PutCell(int row, int col, const CellCopy& cell);
  // Changes the data cells of a block (1-based, inclusive, within the sheet) in one pass per
  // column: `edit` gets each cell (an empty one where nothing is stored) and changes it in
  // place. EditStoredCells hands over only the cells that hold something (content, text,
  // missing mark, colour or decimals of their own). Blocks of millions of cells are changed
  // at the cost of a pass, where changing them one by one could move a column's cells for each.
  using CellEdit = std::function<void(int row, int col, CellCopy& cell)>;
  void EditCells(int row1, int col1, int row2, int col2, const CellEdit& edit);
  void EditStoredCells(int row1, int col1, int row2, int col2, const CellEdit& edit);
  // What a command over a block sets in each of its cells (Make missing's red text and mark, a
  // colour, decimals of their own): the parts given; the others stay as each cell has them.
  struct CellMarks {
    std::optional<std::uint32_t> color = std::nullopt;
    std::optional<bool> missing = std::nullopt;
    std::optional<int> decimals = std::nullopt;  // -1: follow the column
  };
  // Sets them in every data cell of a block (1-based, inclusive, clipped to the sheet), as
  // SetColor, SetMissing and SetCellDecimals would cell by cell, in one pass per column: the
  // cost grows with the rows of the block and the cells the column stores, not with their
  // product, wherever the cells lie.
  void MarkCells(int row1, int col1, int row2, int col2, const CellMarks& marks);

  bool operator==(const Sheet& other) const;

  // Number text with a fixed count of decimals, "." as the decimal point.
  static std::string FormatFixed(double value, int decimals);
  // The shortest text that reads back as exactly `value` ("12.5", "1e-07").
  static std::string FormatStored(double value);

  // The value as stored rather than as shown: a number or formula cell's full-precision
  // value, a text cell's text, "" for an empty cell.
  std::string StoredText(int row, int col) const;

  // Back colour of a cell (white unless set). Row -1 sets or clears the whole column.
  std::uint32_t BackColor(int row, int col) const;
  void SetBackColor(int row, int col, std::uint32_t rgb);
  CellAlign ColumnAlignment(int col) const;
  void SetColumnAlignment(int col, CellAlign align);
  // Height of column-header row 0..2 in lines of text (1 unless set; the data worksheet's
  // assignment-label row is 2 lines high).
  double HeaderRowHeight(int index) const;
  void SetHeaderRowHeight(int index, double lines);
  // Whether the first header row shows the column number where it holds no text.
  bool ShowColumnNumbers() const { return showColumnNumbers_; }
  void SetShowColumnNumbers(bool show) { showColumnNumbers_ = show; }
  // What the column-header row index (0..2) shows above column col, and what the row header
  // shows beside a data row (its text in column 0, else the row number).
  std::string ColumnHeaderText(int index, int col) const;
  std::string RowHeaderText(int row) const;

  // Sorts the data rows row1..row2 of columns col1..col2 (1-based, inclusive). Number and
  // formula cells order by value, text cells by text without regard to case after the
  // numbers; empty cells go last in either order. Ties of the first key are broken by the
  // second key, then by the original order. Cells move with their type, text, colour,
  // decimals and missing mark; back colours and the row-header column stay in place.
  // Returns where the rows went.
  struct SortKey {
    int column = 1;
    bool ascending = true;
  };
  MovedRows SortRows(int row1, int row2, int col1, int col2, SortKey first, SortKey second);

 private:
  // The cells of a column, rows ascending, in parallel arrays: only the cells that hold
  // something cost memory, wherever in the sheet they are, so that a sheet of millions of rows
  // with few entries costs few bytes (and a saved block, whose cells take bytes each, cannot ask
  // for more than its bytes stand for). A cell emptied on its own may stay among them, holding
  // nothing, until an operation on a block packs the column; it is never the last one, and
  // everything that reads the cells passes over it.
  struct Column {
    // The row of each cell; empty while the cells are rows 1..Size() without a gap (a column
    // filled from its top, as listings and imports fill theirs), which then costs no row
    // numbers and finds a row at once.
    std::vector<int> rows;
    std::vector<double> value;
    std::vector<CellType> type;
    std::vector<std::uint8_t> missing;
    // Each empty until a cell of the column needs it, then one per cell.
    std::vector<std::string> text;
    std::vector<std::uint32_t> color;
    std::vector<std::int8_t> decimals;
    std::array<CellCopy, kMaxHeaderRows> header;
    std::unordered_map<int, std::uint32_t> back;
    int columnDecimals = 2;
    double width = 9.0;
    CellAlign align = CellAlign::Right;

    std::size_t Size() const { return type.size(); }
    int RowAt(std::size_t i) const { return rows.empty() ? static_cast<int>(i) + 1 : rows[i]; }
    // The first cell at or after `row`; Size() when there is none.
    std::size_t Lower(int row) const;
    // The cell of `row`; -1 when none is stored.
    std::ptrdiff_t Find(int row) const {
      if (rows.empty()) return row >= 1 && static_cast<std::size_t>(row) <= Size() ? row - 1 : -1;
      return FindAmongRows(row);
    }
    std::ptrdiff_t FindAmongRows(int row) const;
    // A cell after the last one; Reserve makes room for `count` more.
    void Append(int row, CellCopy&& cell);
    void Reserve(std::size_t count);
    bool Holds(std::size_t i) const;
    CellCopy Get(std::size_t i) const;
    void Set(std::size_t i, const CellCopy& cell);
    // One part of cell i; its array is begun (one entry per cell) when the part is not the
    // one every cell has without it.
    void SetTextOf(std::size_t i, std::string_view t);
    void SetColorOf(std::size_t i, std::uint32_t rgb);
    void SetDecimalsOf(std::size_t i, std::int8_t count);
    // A new empty cell at `row`, where none is stored; returns its index.
    std::size_t Insert(int row);
    // Every row of row1..row2 holds a cell afterwards: `blank` where none was stored. One
    // pass over the block's rows and the cells stored; the cells below it move once.
    void FillRows(int row1, int row2, const CellCopy& blank);
    // The parts `marks` gives, in each cell of rows row1..row2 (see MarkCells).
    void Mark(int row1, int row2, const CellMarks& marks);
    // Cell i holds nothing any more: dropped when it is the last one.
    void Emptied(std::size_t i);
    void DropEmptyTail();
    // Drops cells from..to-1; the rows of the cells after them move by `shift`.
    void Erase(std::size_t from, std::size_t to, int shift = 0);
    // Cells from..to-1 make way for `cells`, whose rows lie between theirs' neighbours.
    void Splice(std::size_t from, std::size_t to, Column&& cells);
    // The rows of the cells from `from` on move by `delta`.
    void ShiftRows(std::size_t from, int delta);
    void Pack();        // drops the cells holding nothing
    void Tidy();        // no row numbers for a column without gaps; no unused capacity
    void WriteRows();   // row numbers for each cell
  };

  // The column of a data cell of the sheet; null for any other address.
  const Column* DataColumn(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 0 && col <= ColumnCount() ? &columns_[static_cast<std::size_t>(col)]
                                                                          : nullptr;
  }
  // Header cells live in Column::header.
  const CellCopy* HeaderCell(int row, int col) const;
  CellCopy* HeaderCell(int row, int col);
  bool EnsureRow(int row);
  // Clips a block of data rows (1-based, inclusive; column 0 is the row header) to the sheet;
  // false when no row of it is left.
  bool WithinSheet(int& row1, int& col1, int& row2, int& col2) const;
  // The column of a data cell about to be written, the sheet grown to its row; null outside
  // the columns or the rows a sheet can have.
  Column* WritableColumn(int row, int col);
  // The stored cell of a data row of a column (-1 for none), or a new one when `needed`.
  static std::ptrdiff_t CellAt(Column& c, int row, bool needed);
  // The sort key of rows row1..row1 + n - 1 of a column (sheet_sort.cpp).
  void ReadSortKey(int col, int row1, int n, std::vector<std::uint8_t>& cls, std::vector<double>& value,
                   std::vector<std::string>& folded) const;

  std::vector<Column> columns_ = std::vector<Column>(1);  // index 0: row-header column
  int rows_ = 0;
  int headerRows_ = 1;
  std::array<double, kMaxHeaderRows> headerHeights_{1.0, 1.0, 1.0};
  bool showColumnNumbers_ = true;

  friend class SheetIo;
};

}  // namespace zq
