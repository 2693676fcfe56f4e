// Worksheet export (through the file dialog service and the logic's exporters) and printing
// (a page layout of our own drawn with QPainter on a QPrinter).
#include "platform/worksheet_output.h"

#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "platform/worksheet_helpers.h"

namespace zq {

namespace {

// The name of the last accepted export, kept for the run of the program. It is returned by
// reference because ExportWorksheet assigns through it and DefaultExportFileName reads it.
std::string& LastExportName() {
  static std::string name;
  return name;
}

// Empty until SetPrintDialogHook stores a function; PrintWorksheet then calls that function
// instead of StandardPrintDialog.
PrintDialogHook& DialogHook() {
  static PrintDialogHook hook;
  return hook;
}

// The end of both routines: the owner to the front (not the main window), ID_Print on.
void FinishOutput(QWidget* owner) {
  // inherits() also matches classes derived from QMainWindow, and a null owner is skipped.
  if (owner && !owner->inherits("QMainWindow")) {
    owner->raise();
    owner->activateWindow();
  }
  if (auto* host = InstalledWorksheetToolHost()) host->SetToolEnabled("ID_Print", true);
  // Pairs with the SetBusy(true) that opens both routines, so each of their exits has to pass
  // through here or the program stays busy.
  SetBusy(false);
}

// Text of blanks alone gives an empty string; without that early return substr would be asked to
// start at npos and throw. For "  ab " b is 2 and e is 3, so two characters are kept.
std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The choice goes in as the presets and comes back as the user's answer. A cancelled dialog leaves
// it untouched, though the printer has taken the presets by then.
bool StandardPrintDialog(QPrinter& printer, PrintChoice& choice, QWidget* owner) {
  printer.setFromTo(choice.fromPage, choice.toPage);
  printer.setCopyCount(choice.copies);
  printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, owner);
  // The real page count is worked out only in PrintSheet, from the paper and orientation settled
  // here, so the dialog gets a wide fixed range.
  dialog.setMinMax(1, 10000);
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
  if (choice.selectionAvailable) options |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (choice.selectionAvailable) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  if (dialog.exec() != QDialog::Accepted) return false;
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
      choice.range = PrintChoice::Pages;
      break;
    case QAbstractPrintDialog::Selection:
      choice.range = PrintChoice::Selection;
      break;
    default:
      choice.range = PrintChoice::All;
  }
  // Keeps the range at 1 or above and in order: 0 to 0 becomes 1 to 1, and 5 to 3 becomes 5 to 5.
  choice.fromPage = std::max(1, dialog.fromPage());
  choice.toPage = std::max(choice.fromPage, dialog.toPage());
  choice.copies = std::max(1, printer.copyCount());
  choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return true;
}

// Sheet colours hold red in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToQColor(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

std::string DefaultExportFileName(int variant) {
  switch (variant) {
    case 0:
    case 45:
    case 90:
    case 135:
      return "ZQExport" + std::to_string(variant) + "Degrees";
    case 1:
      return "ZQExportIsotropic";
    case -1:
      return "ZQExport";
    default:
      // The name is stored as soon as the dialog is accepted, so it is offered again even when the
      // write that followed failed.
      return LastExportName();
  }
}

void ExportWorksheet(Worksheet& ws, QWidget* owner, int variant) {
  SetBusy(true);
  FileDialogRequest request;
  request.title = "Export Worksheet";
  request.filter = kWorksheetExportFilter;
  request.filterIndex = 1;
  request.fileName = DefaultExportFileName(variant);
  request.overwritePrompt = true;
  const auto chosen = Services::FileDialogs().SaveFile(request);
  if (!chosen) {
    FinishOutput(owner);
    return;
  }
  LastExportName() = chosen->fileName;
  const bool block = ws.IsBlockSelected();
  const SheetRange range = block ? ws.SelectedBlock() : DataRange(ws.sheet());
  // The hidden sheet of the active-data export, and a selected block, start with data;
  // the workbook always holds the whole sheet.
  const bool hidden = ws.objectName() == QLatin1String("ssHidden");
  // The filter index counts from 1 and is cast straight to the format, so the filter entries and
  // the ExportFormat values must keep the same order. An index of 0 is taken as 1, and 7 as 5.
  const auto format = static_cast<ExportFormat>(std::clamp(chosen->filterIndex, 1, 5));
  // A visible sheet without a selection gets its headers in each format, a selected block only in
  // the Excel format, and the hidden sheet in none.
  const bool withHeaders = !hidden && (format == ExportFormat::Excel || !block);
  const bool ok = ExportSheetToFile(ws.sheet(), range, format, withHeaders, chosen->fileName);
  if (!ok) MsgBox(kExportErrorMessage, titles::ExportAlert, MsgButtons::OKCancel, MsgIcon::Warning);
  FinishOutput(owner);
}

// Not to be called from inside a running hook: PrintWorksheet calls the hook through a reference
// to this same stored object.
void SetPrintDialogHook(PrintDialogHook hook) { DialogHook() = std::move(hook); }

// Pages run down the rows of one column group, then on to the next group. They are numbered over
// the whole layout, so a page keeps its number and content whatever page range is asked for.
int PrintSheet(QPrinter& printer, const Worksheet& ws, const WorksheetPrintOptions& options) {
  const Sheet& s = ws.sheet();
  SheetRange r = options.range.Empty() ? DataRange(s) : options.range;
  // Clamped to the sheet's cells, which count from 1. A range left without rows or columns still
  // prints a page with its header line.
  r.row1 = std::max(r.row1, 1);
  r.col1 = std::max(r.col1, 1);
  r.row2 = std::min(r.row2, s.RowCount());
  r.col2 = std::min(r.col2, s.ColumnCount());

  QPainter p;
  if (!p.begin(&printer)) return -1;
  QFont font = ws.font();
  font.setPointSizeF(9);
  p.setFont(font);
  // Measured for the printer, not the screen: all positions below are in the printer's own pixels,
  // which are much finer.
  const QFontMetricsF fm(font, &printer);
  const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  const double lineH = std::ceil(fm.height() * 1.3);
  const double cw = fm.horizontalAdvance(QLatin1Char('0'));
  const double pad = cw * 0.5;

  // Widths: the row header (unless hidden) and each column, never wider than the page.
  const bool rowHeaders = s.ColumnWidth(0) > 0;
  double rowHeaderW = 0;
  if (rowHeaders) {
    // The last row's header stands for all of them, with room for at least three digits. A header
    // of "1200" in a font of equal digits takes 4 digits plus the padding of one, so 5 digit
    // widths.
    const int lastRow = std::max(r.row2, 1);
    rowHeaderW = std::max(fm.horizontalAdvance(ToQt(s.RowHeaderText(lastRow))), 3 * cw) + 2 * pad;
  }
  // Indexed by column minus r.col1. Sheet widths count in characters: a width of 8 gives 9 digit
  // widths with its padding.
  std::vector<double> colW;
  for (int c = r.col1; c <= r.col2; ++c)
    colW.push_back(std::min(std::max(s.ColumnWidth(c), 1.0) * cw + 2 * pad, page.width() - rowHeaderW));

  // Column groups that fit across a page.
  std::vector<std::pair<int, int>> groups;  // first, last column
  for (int c = r.col1; c <= r.col2;) {
    double x = rowHeaderW;
    int last = c;
    // The first column of a group is taken without a test, so the outer loop always moves on. With
    // a page of 100, a row header of 10 and columns of 40, 40 and 30, x reaches 90 after two
    // columns and the third starts a new group.
    while (last <= r.col2 && (last == c || x + colW[last - r.col1] <= page.width())) {
      x += colW[last - r.col1];
      ++last;
    }
    groups.emplace_back(c, last - 1);
    c = last;
  }
  // No columns at all: the group 1 to 0 makes the column loops run zero times but still yields a
  // page.
  if (groups.empty()) groups.emplace_back(1, 0);

  double headerRowsH = 0;
  for (int h = 0; h < s.HeaderRowCount(); ++h) headerRowsH += std::ceil(s.HeaderRowHeight(h) * lineH);
  const double top = lineH * 1.5 + headerRowsH;
  // At least one row a page, even when the header rows fill the paper; the page count below
  // divides by this.
  const int rowsPerPage = std::max(1, static_cast<int>((page.height() - top) / lineH));
  const int rowCount = std::max(0, r.row2 - r.row1 + 1);
  // Rounded up: 95 rows at 40 a page give (95 + 39) / 40 = 3 pages. No rows give one page.
  const int rowPages = std::max(1, (rowCount + rowsPerPage - 1) / rowsPerPage);

  const std::string header = Trim(options.header);
  const QPen gridPen(QColor(128, 128, 128), 0);
  int pageNumber = 0, printed = 0;
  for (const auto& [c1, c2] : groups) {
    for (int rp = 0; rp < rowPages; ++rp) {
      ++pageNumber;
      // Skipped pages are counted but start no sheet of paper, so printing pages 3 to 4 gives
      // sheets marked 3 and 4.
      if (options.fromPage > 0 && (pageNumber < options.fromPage || pageNumber > options.toPage)) continue;
      // The painter already stands on the first sheet after begin(), so a new one is asked for
      // only from the second printed page on.
      if (printed > 0 && !printer.newPage()) {
        p.end();
        return -1;
      }
      ++printed;
      // Page header: the caller's text at the left, the page number at the right.
      p.setPen(Qt::black);
      const QRectF headerLine(0, 0, page.width(), lineH);
      p.drawText(headerLine, Qt::AlignLeft | Qt::AlignVCenter, ToQt(header));
      p.drawText(headerLine, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNumber));

      // Column-header rows (no shading), then the data rows with their row headers.
      double y = lineH * 1.5;
      for (int h = 0; h < s.HeaderRowCount(); ++h) {
        // Rounded just as in headerRowsH, so that the data rows begin exactly at the height the
        // rows per page were worked out with.
        const double hh = std::ceil(s.HeaderRowHeight(h) * lineH);
        double x = 0;
        if (rowHeaders) {
          p.setPen(gridPen);
          p.drawRect(QRectF(x, y, rowHeaderW, hh));
          x += rowHeaderW;
        }
        for (int c = c1; c <= c2; ++c) {
          const QRectF cell(x, y, colW[c - r.col1], hh);
          p.setPen(gridPen);
          p.drawRect(cell);
          const std::uint32_t rgb = s.Color(Sheet::kFirstHeaderRow + h, c);
          p.setPen(rgb == kBlack ? QColor(Qt::black) : ToQColor(rgb));
          p.drawText(cell.adjusted(pad / 2, 0, -pad / 2, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     ToQt(s.ColumnHeaderText(h, c)));
          x += cell.width();
        }
        y += hh;
      }
      // With row1 at 1 and 40 rows a page, the second page (rp 1) starts at row 41 and ends at row
      // 80 or at the last row.
      const int firstRow = r.row1 + rp * rowsPerPage;
      const int lastRow = std::min(r.row2, firstRow + rowsPerPage - 1);
      for (int row = firstRow; row <= lastRow; ++row) {
        double x = 0;
        if (rowHeaders) {
          const QRectF cell(x, y, rowHeaderW, lineH);
          p.setPen(gridPen);
          p.drawRect(cell);
          p.setPen(Qt::black);
          p.drawText(cell, Qt::AlignCenter, ToQt(s.RowHeaderText(row)));
          x += rowHeaderW;
        }
        for (int c = c1; c <= c2; ++c) {
          const QRectF cell(x, y, colW[c - r.col1], lineH);
          p.setPen(gridPen);
          p.drawRect(cell);
          const CellAlign a = s.ColumnAlignment(c);
          const Qt::Alignment align = (a == CellAlign::Left ? Qt::AlignLeft : a == CellAlign::Center ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
          p.setPen(s.Missing(row, c) ? QColor(255, 0, 0) : ToQColor(s.Color(row, c)));
          // Clips long text at the cell's edge; restore() lifts the clip again before the next
          // cell's frame is drawn.
          p.save();
          p.setClipRect(cell);
          p.drawText(cell.adjusted(pad, 0, -pad, 0), align, ws.DisplayText(row, c));
          p.restore();
          x += cell.width();
        }
        y += lineH;
      }
    }
  }
  if (!p.end()) return -1;
  // 0 when the page range lies past the last page; PrintWorksheet takes only a negative result as
  // a failure.
  return printed;
}

void PrintWorksheet(Worksheet& ws, QWidget* owner) {
  SetBusy(true);
  auto& out = State().graphOutput;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(owner ? owner->windowTitle() : QStringLiteral("Zequira Worksheet"));
  printer.setColorMode(QPrinter::Color);
  // A top margin of 500 twips; half an inch elsewhere.
  printer.setPageMargins(QMarginsF(12.7, 500.0 / 1440.0 * 25.4, 12.7, 12.7), QPageLayout::Millimeter);

  PrintChoice choice;
  choice.fromPage = std::max(1, out.firstPage);
  choice.toPage = std::max(choice.fromPage, out.lastPage);
  choice.copies = std::max(1, out.copies);
  choice.landscape = out.landscape;
  choice.selectionAvailable = ws.IsBlockSelected();
  choice.range = choice.selectionAvailable ? PrintChoice::Selection : PrintChoice::All;
  const PrintDialogHook& hook = DialogHook();
  const bool accepted = hook ? hook(printer, choice, owner) : StandardPrintDialog(printer, choice, owner);
  if (!accepted) {
    FinishOutput(owner);
    return;
  }
  // Set again from the choice, since a hook may have changed the choice and not the printer. The
  // orientation is kept from here on, while pages and copies are stored only after a successful
  // print.
  printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  out.landscape = choice.landscape;

  WorksheetPrintOptions options;
  options.header = ws.printHeader;
  if (choice.range == PrintChoice::Pages) {
    options.fromPage = std::max(1, choice.fromPage);
    options.toPage = std::max(options.fromPage, choice.toPage);
  } else if (choice.range == PrintChoice::Selection && ws.IsBlockSelected()) {
    options.range = ws.SelectedBlock();
  }
  // Each copy is a print job of its own.
  printer.setCopyCount(1);
  bool ok = printer.isValid();
  // Stops at the first copy that fails. The printer's own count is 1 here; left at 3, three passes
  // would give nine copies.
  for (int copy = 0; ok && copy < std::max(1, choice.copies); ++copy) ok = PrintSheet(printer, ws, options) >= 0;
  if (ok) {
    out.firstPage = choice.fromPage;
    out.lastPage = choice.toPage;
    out.copies = std::max(1, choice.copies);
  } else {
    MsgBox(kPrinterErrorMessage, titles::PrintingAlert, MsgButtons::OKCancel, MsgIcon::Warning);
  }
  FinishOutput(owner);
}

}  // namespace zq
