// The copy of a sheet that Cancel puts back (see sheet_cancel_copy.h).
#include "platform/sheet_cancel_copy.h"

#include "platform/Worksheet.h"

namespace zq {

bool SheetCancelCopy::TakeOnOpening(const Worksheet& ss) {
  if (held_) return false;
  Take(ss);
  return true;
}

void SheetCancelCopy::Take(const Worksheet& ss) {
  copy_ = ss.sheet();
  row_ = ss.ActiveRow();
  col_ = ss.ActiveCol();
  of_ = ss.sharedSheet();
  held_ = true;
}

bool SheetCancelCopy::PutBack(Worksheet& ss) const {
  const std::shared_ptr<Sheet> shown = ss.sharedSheet();
  if (!held_ || of_.lock() != shown || *shown == copy_) return false;
  ss.SetSheet(copy_);
  ss.SetActiveCell(row_, col_);
  return true;
}

}  // namespace zq
