// Export and printing of any worksheet: ExportWorksheet asks for a file name and a format and
// writes the sheet or its selected block; PrintWorksheet prints the sheet, its selected block
// or a page range under a page header with page numbers.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/sheet_export.h"

class QPrinter;
class QWidget;

namespace zq {

class Worksheet;

inline constexpr const char* kExportErrorMessage = "File export error; worksheet was not exported.";
inline constexpr const char* kPrinterErrorMessage =
    "Printer problem: Cannot access requested printer; please ensure it is on line and available.";

// The default file name of an export by the variant code: 0, 45, 90, 135 a direction
// ("ZQExport45Degrees"), 1 isotropic ("ZQExportIsotropic"), -1 plain ("ZQExport"); any
// other code keeps the last name ("" when there is none).
std::string DefaultExportFileName(int variant);

// Asks for a file and writes it; a cancelled dialog ends silently; a failed write gives
// "File export error; worksheet was not exported." and leaves no file under the name.
// Brings the owner to the front (not the main window) and enables ID_Print at the end.
void ExportWorksheet(Worksheet& ws, QWidget* owner, int variant);

// What the print dialog asks for, preset from and stored back to the run's print settings.
struct PrintChoice {
  enum Range { All, Pages, Selection };
  Range range = All;
  int fromPage = 1, toPage = 1;
  int copies = 1;
  bool landscape = false;
  bool selectionAvailable = false;  // a block is selected: the dialog offers (and presets) it
};
// The print dialog: sets up the printer and the choice; false when cancelled. Tests install
// their own (printing to a PDF file); nullptr restores the standard dialog.
using PrintDialogHook = std::function<bool(QPrinter& printer, PrintChoice& choice, QWidget* owner)>;
void SetPrintDialogHook(PrintDialogHook hook);

struct WorksheetPrintOptions {
  std::string header;  // page header text; "Page n" follows at the right
  SheetRange range;    // the cells to print (empty: the sheet up to its last data cell)
  int fromPage = 0, toPage = 0;  // 0: all pages
};
// Prints one copy as one print job. Returns the number of pages printed, or -1 when the
// printer could not be used.
int PrintSheet(QPrinter& printer, const Worksheet& ws, const WorksheetPrintOptions& options);

// The print button of a worksheet window: the print dialog, then the copies asked for;
// failures give the printer message (title "Zequira Printing Alert").
void PrintWorksheet(Worksheet& ws, QWidget* owner);

}  // namespace zq
