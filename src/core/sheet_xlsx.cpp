// Excel workbook (.xlsx) export of a worksheet through libxlsxwriter, and the check of the
// finished workbook before it replaces the target.
#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/sheet_export.h"
#include "core/text_utils.h"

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

// A text as a workbook cell holds it: whole when it fits the workbook's limit of 32,767
// characters, counted as the spreadsheet programs count them (in UTF-16 units: a character
// beyond the Basic Multilingual Plane counts two), else cut after the last whole character
// within the limit. Cutting by bytes could split a character, and a cell holding a broken
// character shows empty.
std::string WorkbookText(std::string s) {
  if (s.size() <= kXlsxMaxText) return s;  // bytes are never fewer than units
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = std::max<std::size_t>(Utf8SequenceLength(s, i), 1);
    const std::size_t u = n == 4 ? 2 : 1;
    if (units + u > kXlsxMaxText) {
      s.resize(i);
      break;
    }
    units += u;
    i += n;
  }
  return s;
}

// ---------------------------------------------------------------- the finished workbook

// libxlsxwriter keeps each part in a temporary file of its own before it packs the zip
// archive, and does not notice when writing that file fails (a full temporary folder gives a
// complete archive around an empty sheet). So the workbook is read back before it replaces
// anything: a complete zip archive (PKWARE APPNOTE 6.3: end record, central directory, local
// headers), every part inflating to its recorded size and CRC-32, and a sheet part that
// ends its document and holds every cell that was written.

std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

class PartScanner {
 public:
  // Counts the cell elements ("<c ") of a sheet part and keeps its last characters.
  void Feed(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = static_cast<char>(p[i]);
      if (c == ' ' && last_[0] == '<' && last_[1] == 'c') ++cells_;
      last_[0] = last_[1];
      last_[1] = c;
      tail_.push_back(c);
    }
    if (tail_.size() > 256) tail_.erase(0, tail_.size() - 64);
  }
  std::uint64_t cells() const { return cells_; }
  bool EndsDocument() const {
    std::string t = tail_;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
    return t.size() >= 12 && t.compare(t.size() - 12, 12, "</worksheet>") == 0;
  }

 private:
  char last_[2] = {0, 0};
  std::uint64_t cells_ = 0;
  std::string tail_;
};

// Inflates (or copies) one part and checks its size and CRC-32.
bool CheckPart(std::ifstream& in, std::uint64_t start, std::uint32_t compressed, std::uint32_t size,
               std::uint32_t crc, int method, PartScanner* scanner) {
  if (method != 0 && method != 8) return false;
  in.clear();
  in.seekg(static_cast<std::streamoff>(start));
  z_stream z{};
  if (method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::vector<unsigned char> input(1 << 16), output(1 << 16);
  std::uint32_t left = compressed, sum = crc32(0, nullptr, 0);
  std::uint64_t total = 0;
  bool ok = true, ended = method == 0 && compressed == 0;
  while (ok && left > 0) {
    const std::uint32_t want = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(input.size()));
    in.read(reinterpret_cast<char*>(input.data()), want);
    if (in.gcount() != static_cast<std::streamsize>(want)) {
      ok = false;
      break;
    }
    left -= want;
    if (method == 0) {
      sum = crc32(sum, input.data(), want);
      total += want;
      if (scanner) scanner->Feed(input.data(), want);
      ended = left == 0;
      continue;
    }
    z.next_in = input.data();
    z.avail_in = want;
    while (ok && z.avail_in > 0 && !ended) {
      z.next_out = output.data();
      z.avail_out = static_cast<uInt>(output.size());
      const int r = inflate(&z, Z_NO_FLUSH);
      if (r != Z_OK && r != Z_STREAM_END) ok = false;
      const std::size_t got = output.size() - z.avail_out;
      sum = crc32(sum, output.data(), static_cast<uInt>(got));
      total += got;
      if (scanner) scanner->Feed(output.data(), got);
      if (r == Z_STREAM_END) ended = true;
    }
  }
  if (method == 8) inflateEnd(&z);
  return ok && ended && left == 0 && total == size && sum == crc;
}

bool VerifyWorkbook(const std::string& path, std::uint64_t expectedCells) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  if (size < 22) return false;
  // The end record: the last 22 bytes plus a comment of up to 65,535 bytes.
  const std::uint64_t tailSize = std::min<std::uint64_t>(size, 22 + 65535);
  std::vector<unsigned char> tail(tailSize);
  in.seekg(static_cast<std::streamoff>(size - tailSize));
  in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize));
  if (in.gcount() != static_cast<std::streamsize>(tailSize)) return false;
  std::int64_t at = -1;
  for (std::int64_t i = static_cast<std::int64_t>(tailSize) - 22; i >= 0; --i)
    if (Le(&tail[i], 4) == 0x06054b50 && static_cast<std::uint64_t>(i) + 22 + Le(&tail[i + 20], 2) == tailSize) {
      at = i;
      break;
    }
  if (at < 0) return false;
  const unsigned char* end = &tail[at];
  const std::uint64_t endOffset = size - tailSize + static_cast<std::uint64_t>(at);
  const std::uint32_t entries = Le(end + 10, 2), directorySize = Le(end + 12, 4), directoryOffset = Le(end + 16, 4);
  if (Le(end + 4, 2) != 0 || Le(end + 6, 2) != 0 || Le(end + 8, 2) != entries ||
      static_cast<std::uint64_t>(directoryOffset) + directorySize != endOffset)
    return false;
  std::vector<unsigned char> directory(directorySize);
  in.clear();
  in.seekg(directoryOffset);
  in.read(reinterpret_cast<char*>(directory.data()), directorySize);
  if (in.gcount() != static_cast<std::streamsize>(directorySize)) return false;

  bool sheetSeen = false;
  std::size_t pos = 0;
  for (std::uint32_t k = 0; k < entries; ++k) {
    if (pos + 46 > directory.size() || Le(&directory[pos], 4) != 0x02014b50) return false;
    const unsigned char* e = &directory[pos];
    const int method = static_cast<int>(Le(e + 10, 2));
    const std::uint32_t crc = Le(e + 16, 4), compressed = Le(e + 20, 4), uncompressed = Le(e + 24, 4);
    const std::uint32_t nameLength = Le(e + 28, 2), extra = Le(e + 30, 2), comment = Le(e + 32, 2);
    const std::uint32_t local = Le(e + 42, 4);
    if (pos + 46 + nameLength + extra + comment > directory.size()) return false;
    const std::string name(reinterpret_cast<const char*>(e + 46), nameLength);
    pos += 46 + nameLength + extra + comment;

    unsigned char header[30];
    in.clear();
    in.seekg(local);
    in.read(reinterpret_cast<char*>(header), 30);
    if (in.gcount() != 30 || Le(header, 4) != 0x04034b50 || Le(header + 26, 2) != nameLength) return false;
    std::string localName(nameLength, '\0');
    in.read(localName.data(), nameLength);
    if (localName != name) return false;
    const std::uint64_t start = static_cast<std::uint64_t>(local) + 30 + nameLength + Le(header + 28, 2);
    if (start + compressed > directoryOffset) return false;
    PartScanner scanner;
    const bool sheet = name == "xl/worksheets/sheet1.xml";
    if (!CheckPart(in, start, compressed, uncompressed, crc, method, sheet ? &scanner : nullptr)) return false;
    if (sheet) {
      if (!scanner.EndsDocument() || scanner.cells() != expectedCells) return false;
      sheetSeen = true;
    }
  }
  return sheetSeen && pos == directory.size();
}

}  // namespace

bool ExportXlsx(const Sheet& sheet, const std::string& path, bool withHeaders) {
  if (path.empty()) return false;
  const SheetRange range = DataRange(sheet);
  const int headerRows = withHeaders ? sheet.HeaderRowCount() : 0;
  if (!range.Empty() && range.row2 + headerRows > kXlsxMaxRows) return false;

  // libxlsxwriter writes the workbook by its name: into the temporary file of the AtomicFile.
  AtomicFile out(path);
  if (!out.ok()) return false;
  lxw_workbook* wb = workbook_new(out.tempPath().c_str());
  if (!wb) return false;
  bool ok = true;
  std::uint64_t cells = 0;
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Worksheet");
  if (!ws) ok = false;
  Formats formats(wb);
  lxw_format* headerFormat = workbook_add_format(wb);
  format_set_bold(headerFormat);
  format_set_align(headerFormat, LXW_ALIGN_CENTER);

  auto check = [&](lxw_error e) {
    if (e != LXW_NO_ERROR) ok = false;
  };
  auto cell = [&](lxw_error e) {
    check(e);
    ++cells;
  };
  auto text = [](std::string s) { return WorkbookText(std::move(s)); };
  const int lastCol = std::max(range.col2, 0);
  for (int c = 1; ok && c <= lastCol; ++c)
    check(worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                               sheet.ColumnWidth(c), nullptr));
  for (int h = 0; ok && h < headerRows; ++h)
    for (int c = 1; c <= lastCol; ++c) {
      const std::string t = text(sheet.ColumnHeaderText(h, c));
      if (!t.empty())
        cell(worksheet_write_string(ws, static_cast<lxw_row_t>(h), static_cast<lxw_col_t>(c - 1), t.c_str(),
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
            cell(worksheet_write_number(ws, xr, xc, v, formats.Get(sheet.Decimals(r, c), color, align)));
          else
            cell(worksheet_write_string(ws, xr, xc, "#ERR", formats.Get(-1, color, align)));
          break;
        }
        case CellType::Text:
          cell(worksheet_write_string(ws, xr, xc, text(sheet.RawText(r, c)).c_str(),
                                      formats.Get(-1, color, align)));
          break;
        case CellType::Empty:
          break;
      }
    }
  check(workbook_close(wb));
  return ok && out.Commit([&](const std::string& temp) { return VerifyWorkbook(temp, cells); });
}

}  // namespace zq
