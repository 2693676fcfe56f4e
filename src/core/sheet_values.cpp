// Numbers out of worksheet cells.
#include "core/sheet_values.h"

#include "core/number_format.h"
#include "core/sheet_block.h"

namespace zq {

bool CellNumber(const Sheet& sheet, int row, int col, double& value) {
  // Column 0 is the row-header column, so columns count from 1 here. On every false return the
  // caller's value stays as it was.
  if (row < 1 || row > sheet.RowCount() || col < 1 || col > sheet.ColumnCount()) return false;
  switch (sheet.Type(row, col)) {
    case CellType::Number:
    case CellType::Formula:
      if (!sheet.IsNumberCell(row, col) || BeyondNumberMax(sheet.Value(row, col))) return false;
      value = sheet.Value(row, col);
      return true;
    case CellType::Text: {
      auto v = TextToNumber(sheet.RawText(row, col));
      // The test of v comes first because *v may be read only when the text gave a number.
      if (!v || BeyondNumberMax(*v)) return false;
      value = *v;
      return true;
    }
    default: return false;
  }
}

}  // namespace zq
