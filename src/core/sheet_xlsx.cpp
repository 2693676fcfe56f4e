// Excel workbook (.xlsx) export of a worksheet through libxlsxwriter.
#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <algorithm>
#include <string>
#include <tuple>

#include "core/sheet_export.h"

namespace zq {

namespace {

constexpr int kXlsxMaxRows = 1048576;
constexpr size_t kXlsxMaxText = 32767;

lxw_color_t ToLxwColor(std::uint32_t rgb) {
  // Ours: red in the low byte; the workbook's: 0xRRGGBB.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : wb_(wb) {}
  // Format of a number (decimals >= 0) or text (decimals < 0) cell in the colour.
  lxw_format* Get(int decimals, std::uint32_t color, CellAlign align) {
    const auto key = std::make_tuple(decimals, color, static_cast<int>(align));
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    if (decimals >= 0) {
      std::string pattern = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
      format_set_num_format(f, pattern.c_str());
    }
    if (color != kBlack) format_set_font_color(f, ToLxwColor(color));
    format_set_align(f, align == CellAlign::Left ? LXW_ALIGN_LEFT
                        : align == CellAlign::Center ? LXW_ALIGN_CENTER
                                                      : LXW_ALIGN_RIGHT);
    cache_[key] = f;
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<std::tuple<int, std::uint32_t, int>, lxw_format*> cache_;
};

}  // namespace

bool ExportXlsx(const Sheet& sheet, const std::string& path, bool withHeaders) {
  namespace fs = std::filesystem;
  if (path.empty()) return false;
  const SheetRange range = DataRange(sheet);
  const int headerRows = withHeaders ? sheet.HeaderRowCount() : 0;
  if (!range.Empty() && range.row2 + headerRows > kXlsxMaxRows) return false;

  const std::string temp = path + ".zqtmp";
  lxw_workbook* wb = workbook_new(temp.c_str());
  if (!wb) return false;
  bool ok = true;
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Worksheet");
  if (!ws) ok = false;
  Formats formats(wb);
  lxw_format* headerFormat = workbook_add_format(wb);
  format_set_bold(headerFormat);
  format_set_align(headerFormat, LXW_ALIGN_CENTER);

  auto check = [&](lxw_error e) {
    if (e != LXW_NO_ERROR) ok = false;
  };
  auto text = [](std::string s) {
    if (s.size() > kXlsxMaxText) s.resize(kXlsxMaxText);
    return s;
  };
  const int lastCol = std::max(range.col2, 0);
  for (int c = 1; ok && c <= lastCol; ++c)
    check(worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                               sheet.ColumnWidth(c), nullptr));
  for (int h = 0; ok && h < headerRows; ++h)
    for (int c = 1; c <= lastCol; ++c) {
      const std::string t = text(sheet.ColumnHeaderText(h, c));
      if (!t.empty())
        check(worksheet_write_string(ws, static_cast<lxw_row_t>(h), static_cast<lxw_col_t>(c - 1), t.c_str(),
                                     headerFormat));
    }
  for (int r = range.row1; ok && r <= range.row2; ++r)
    for (int c = 1; ok && c <= lastCol; ++c) {
      const lxw_row_t xr = static_cast<lxw_row_t>(r - 1 + headerRows);
      const lxw_col_t xc = static_cast<lxw_col_t>(c - 1);
      const std::uint32_t color = sheet.Missing(r, c) ? kRed : sheet.Color(r, c);
      const CellAlign align = sheet.ColumnAlignment(c);
      switch (sheet.Type(r, c)) {
        case CellType::Number:
        case CellType::Formula: {
          const double v = sheet.Value(r, c);
          if (std::isfinite(v))
            check(worksheet_write_number(ws, xr, xc, v, formats.Get(sheet.Decimals(r, c), color, align)));
          else
            check(worksheet_write_string(ws, xr, xc, "#ERR", formats.Get(-1, color, align)));
          break;
        }
        case CellType::Text:
          check(worksheet_write_string(ws, xr, xc, text(sheet.RawText(r, c)).c_str(),
                                       formats.Get(-1, color, align)));
          break;
        case CellType::Empty:
          break;
      }
    }
  check(workbook_close(wb));
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace zq
