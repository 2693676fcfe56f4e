// Worksheet export: a sheet, or a block of it, as tab-separated text, comma-separated
// values, an Excel workbook (.xlsx), an HTML table or an XML document. Every file is written
// through an AtomicFile (core/atomic_file.h): a failed export leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "core/sheet.h"

namespace zq {

// A block of data cells, 1-based and inclusive.
struct SheetRange {
  int row1 = 1, col1 = 1, row2 = 0, col2 = 0;
  bool Empty() const { return row2 < row1 || col2 < col1; }
};
// Rows 1 to the last row holding data, columns 1 to the last column holding data.
SheetRange DataRange(const Sheet& sheet);

// The formats in the order of the export dialog's filter entries (1-based).
enum class ExportFormat { TabText = 1, CommaText = 2, Excel = 3, Html = 4, Xml = 5 };

// The export dialog's filter, "description|patterns|" entries in the order above.
extern const char* const kWorksheetExportFilter;

// Delimited text: one line per row ("\n" line ends), values as stored (numbers at full
// precision, formulas as their value), fields holding the delimiter, a quote or a line
// break in double quotes. With headers, the column-header rows come first.
std::string ExportDelimitedText(const Sheet& sheet, const SheetRange& range, char delimiter,
                                bool withHeaders);
// An HTML page holding one table of the cells as shown; header rows as <th> cells.
std::string ExportHtml(const Sheet& sheet, const SheetRange& range, bool withHeaders,
                       std::string_view title = {});
// An XML document: root element "Zequira", one "record" element per row, and in it one
// element per column named after the column's field name (its last non-empty header
// text, made a valid XML name), else "Column" and the column number.
std::string ExportXml(const Sheet& sheet, const SheetRange& range);
// Element names ExportXml uses for columns col1..col2.
std::string XmlElementName(std::string_view text, int col);

// The whole sheet as an .xlsx workbook with one worksheet: header rows first (bold), number
// cells with their decimals, missing cells in red, the column widths. False on failure.
bool ExportXlsx(const Sheet& sheet, const std::string& path, bool withHeaders = true);

// Writes the range in the format (the Excel workbook always holds the whole sheet).
bool ExportSheetToFile(const Sheet& sheet, const SheetRange& range, ExportFormat format,
                       bool withHeaders, const std::string& path);

}  // namespace zq
