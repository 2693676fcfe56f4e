// Text exports of a worksheet (delimited text, HTML, XML) and the choice of format.
#include "core/sheet_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

#include "core/atomic_file.h"

namespace zq {

// Turns a block of a sheet into delimited text, an HTML page or an XML document, built whole in
// one string before anything is written. Each of these exporters passes its range through Clip,
// then walks the rows and, within a row, the columns. ExportSheetToFile chooses by format and
// hands the string to WriteFileAtomically; for a workbook it calls ExportXlsx with the path
// instead. A formula cell whose value is NaN counts as failed: delimited text and XML leave it
// empty, HTML shows an error mark.
const char* const kWorksheetExportFilter =
    "Tab-Separated Values (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;|"
    "Comma-Separated Values (*.csv)|*.csv;|"
    "Excel format (*.xlsx)|*.xlsx;|"
    "HTML format (*.htm)|*.htm;|"
    "XML format (*.xml)|*.xml;|";

SheetRange DataRange(const Sheet& sheet) {
  SheetRange r;
  r.row2 = sheet.LastDataRow();
  r.col2 = sheet.LastDataColumn();
  return r;
}

namespace {

// The corners are put in order before they are limited: rows 50 to 3 of a sheet with 10 rows
// become 3 to 50, then 3 to 10. A block wholly past the end, such as rows 12 to 15, comes out as
// 12 to 10, and the callers' loops then run over no rows.
SheetRange Clip(const Sheet& sheet, SheetRange r) {
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  r.row1 = std::max(r.row1, 1);
  r.col1 = std::max(r.col1, 1);
  r.row2 = std::min(r.row2, sheet.RowCount());
  r.col2 = std::min(r.col2, sheet.ColumnCount());
  return r;
}

void AppendDelimited(std::string& out, const std::string& field, char delimiter) {
  if (field.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) {
    out += field;
    return;
  }
  out.push_back('"');
  for (char ch : field) {
    // A quote within a quoted field is doubled, so the field a"b is written as "a""b".
    if (ch == '"') out.push_back('"');
    out.push_back(ch);
  }
  out.push_back('"');
}

// Escapes text for XML and HTML content and attribute values; drops the control
// characters XML 1.0 does not allow.
std::string Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // The cast matters where char is signed: the bytes of a UTF-8 letter above ASCII would be
        // negative, compare below 0x20 and be dropped.
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') break;
        out.push_back(ch);
    }
  }
  return out;
}

// The text a cell shows: number cells with their decimals, formula cells by value.
std::string ShownText(const Sheet& sheet, int row, int col) {
  if (sheet.Type(row, col) == CellType::Formula) {
    const double v = sheet.Value(row, col);
    // NaN is the one value that differs from itself, and it marks a failed formula.
    return v != v ? std::string("#ERR") : Sheet::FormatFixed(v, sheet.Decimals(row, col));
  }
  return sheet.Text(row, col);
}

}  // namespace

std::string ExportDelimitedText(const Sheet& sheet, const SheetRange& range, char delimiter,
                                bool withHeaders) {
  const SheetRange r = Clip(sheet, range);
  std::string out;
  // Without columns each row would still add a bare line end, so the result is empty, headers
  // included.
  if (r.col2 < r.col1) return out;
  if (withHeaders)
    for (int h = 0; h < sheet.HeaderRowCount(); ++h) {
      for (int c = r.col1; c <= r.col2; ++c) {
        if (c > r.col1) out.push_back(delimiter);
        AppendDelimited(out, sheet.ColumnHeaderText(h, c), delimiter);
      }
      out.push_back('\n');
    }
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int c = r.col1; c <= r.col2; ++c) {
      if (c > r.col1) out.push_back(delimiter);
      const bool failedFormula = sheet.Type(row, c) == CellType::Formula && sheet.Value(row, c) != sheet.Value(row, c);
      AppendDelimited(out, failedFormula ? std::string() : sheet.StoredText(row, c), delimiter);
    }
    out.push_back('\n');
  }
  return out;
}

std::string ExportHtml(const Sheet& sheet, const SheetRange& range, bool withHeaders,
                       std::string_view title) {
  const SheetRange r = Clip(sheet, range);
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      Escape(title.empty() ? std::string_view("Zequira Worksheet") : title) +
      "</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
  if (withHeaders && r.col2 >= r.col1) {
    out += "<thead>\n";
    for (int h = 0; h < sheet.HeaderRowCount(); ++h) {
      out += "<tr>";
      for (int c = r.col1; c <= r.col2; ++c) out += "<th>" + Escape(sheet.ColumnHeaderText(h, c)) + "</th>";
      out += "</tr>\n";
    }
    out += "</thead>\n";
  }
  out += "<tbody>\n";
  // The column test keeps a range without columns from giving empty rows; the page and its table
  // are written all the same.
  for (int row = r.row1; row <= r.row2 && r.col2 >= r.col1; ++row) {
    out += "<tr>";
    for (int c = r.col1; c <= r.col2; ++c) {
      const CellAlign a = sheet.ColumnAlignment(c);
      const char* align = a == CellAlign::Left ? "left" : (a == CellAlign::Center ? "center" : "right");
      out += "<td align=\"";
      out += align;
      out += '"';
      // A missing cell is red whatever colour it has of its own; a black cell that is not missing
      // gets no style at all.
      if (sheet.Missing(row, c) || sheet.Color(row, c) != kBlack) {
        const std::uint32_t rgb = sheet.Missing(row, c) ? kRed : sheet.Color(row, c);
        char colour[16];
        // The colour holds red in its lowest byte and HTML wants red first, so 0x0000FF is written
        // as #FF0000.
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        out += " style=\"color:";
        out += colour;
        out += '"';
      }
      out += '>';
      out += Escape(ShownText(sheet, row, c));
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

// Replaces each byte that is not allowed, trims the underscores at both ends and then mends the
// start. "2nd run (mm)" becomes 2nd_run__mm_, then 2nd_run__mm, and at last _2nd_run__mm, since a
// name may not begin with a digit. Bytes from 0x80 up are kept, so UTF-8 letters stay whole.
std::string XmlElementName(std::string_view text, int col) {
  std::string name;
  for (char ch : text) {
    const unsigned char u = static_cast<unsigned char>(ch);
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                    ch == '_' || ch == '-' || ch == '.' || u >= 0x80;
    name.push_back(ok ? ch : '_');
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  while (!name.empty() && name.front() == '_') name.erase(0, 1);
  if (name.empty()) return "Column" + std::to_string(col);
  const char first = name.front();
  const bool startOk = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') ||
                       static_cast<unsigned char>(first) >= 0x80;
  // XML reserves names that begin with xml in any mix of case, so XmlData becomes _XmlData.
  std::string lower = name.substr(0, 3);
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!startOk || lower == "xml") name.insert(0, "_");
  return name;
}

std::string ExportXml(const Sheet& sheet, const SheetRange& range) {
  const SheetRange r = Clip(sheet, range);
  std::vector<std::string> names;
  std::set<std::string> used;
  for (int c = r.col1; c <= r.col2; ++c) {
    std::string text;
    for (int h = sheet.HeaderRowCount() - 1; h >= 0 && text.empty(); --h)
      text = sheet.Text(Sheet::kFirstHeaderRow + h, c);
    std::string name = XmlElementName(text, c);
    // Each column its own element name.
    if (used.count(name)) name += "_" + std::to_string(c);
    used.insert(name);
    names.push_back(name);
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zequira>\n";
  for (int row = r.row1; row <= r.row2 && r.col2 >= r.col1; ++row) {
    out += "  <record>\n";
    for (int c = r.col1; c <= r.col2; ++c) {
      const std::string& n = names[c - r.col1];
      const bool failedFormula =
          sheet.Type(row, c) == CellType::Formula && sheet.Value(row, c) != sheet.Value(row, c);
      const std::string value = failedFormula ? std::string() : sheet.StoredText(row, c);
      // An empty value still gets an element, so that each record has one for each column of the
      // range.
      if (value.empty())
        out += "    <" + n + "/>\n";
      else
        out += "    <" + n + ">" + Escape(value) + "</" + n + ">\n";
    }
    out += "  </record>\n";
  }
  out += "</Zequira>\n";
  return out;
}

bool ExportSheetToFile(const Sheet& sheet, const SheetRange& range, ExportFormat format,
                       bool withHeaders, const std::string& path) {
  switch (format) {
    case ExportFormat::TabText:
      return WriteFileAtomically(path, ExportDelimitedText(sheet, range, '\t', withHeaders));
    case ExportFormat::CommaText:
      return WriteFileAtomically(path, ExportDelimitedText(sheet, range, ',', withHeaders));
    case ExportFormat::Excel:
      return ExportXlsx(sheet, path, withHeaders);
    case ExportFormat::Html:
      return WriteFileAtomically(path, ExportHtml(sheet, range, withHeaders));
    case ExportFormat::Xml:
      return WriteFileAtomically(path, ExportXml(sheet, range));
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a number out of
  // range.
  return false;
}

}  // namespace zq
