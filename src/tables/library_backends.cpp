// Backends over Debian's libraries: FreeXL (.xls), mdbtools (.mdb), shapelib (.dbf) and
// pxlib (Paradox .db). Each library reads in a child process (tables/isolated_read.h): they
// trust what they read, and a damaged file can make them crash, loop or allocate without end.
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <freexl.h>
#include <mdbtools.h>
extern "C" {
#include <paradox.h>  // declares its functions without C linkage
}
#include <shapefil.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "core/text_utils.h"
#include "tables/backends.h"
#include "tables/excel_bounds.h"
#include "tables/isolated_read.h"

namespace zq {

Table TableFromGrid(std::vector<std::vector<TableCell>> grid) {
  while (!grid.empty() &&
         std::all_of(grid.back().begin(), grid.back().end(),
                     [](const TableCell& c) { return c.kind == TableCell::Kind::Empty; }))
    grid.pop_back();
  Table t;
  if (grid.empty()) return t;
  for (const auto& c : grid.front())
    t.fieldNames.push_back(c.kind == TableCell::Kind::Text ? c.text
                           : c.kind == TableCell::Kind::Number ? [&] {
                               char b[32];
                               auto r = std::to_chars(b, b + sizeof b, c.number);
                               return std::string(b, r.ptr);
                             }()
                                                               : std::string());
  t.rows.assign(std::make_move_iterator(grid.begin() + 1), std::make_move_iterator(grid.end()));
  return t;
}

bool ParseTableNumber(std::string_view text, double& value) {
  const auto v = TextToNumber(text);
  if (v) value = *v;
  return v.has_value();
}

void AppendTrimmedRow(std::vector<std::vector<TableCell>>& grid, std::vector<TableCell> row) {
  while (!row.empty() && row.back().kind == TableCell::Kind::Empty) row.pop_back();
  // The room of the dropped cells goes too: a sparse used range would otherwise keep it all.
  if (row.size() < row.capacity() / 2) row.shrink_to_fit();
  grid.push_back(std::move(row));
}

namespace {

class IsolatedSource : public TableSource {
 public:
  IsolatedSource(std::string path, std::vector<std::string> names, ChildRead read)
      : path_(std::move(path)), names_(std::move(names)), read_(std::move(read)) {}
  std::vector<std::string> TableNames() const override { return names_; }
  bool ReadTable(const std::string& name, Table& table, std::string& error, const ReadProgress& progress) override {
    if (name.empty() || std::find(names_.begin(), names_.end(), name) == names_.end()) {
      error = "no table " + name;
      return false;
    }
    return ReadTableIsolated(
        [&](Table& t, std::string& e, const ChildProgress& report) { return read_(path_, name, t, e, report); },
        IsolatedLimits::ForFile(path_), progress, table, error);
  }

 private:
  std::string path_;
  std::vector<std::string> names_;
  ChildRead read_;
};

std::uint64_t FileSize(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  return f ? static_cast<std::uint64_t>(f.tellg()) : 0;
}

bool FileReadable(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- Excel 97-2003 (.xls)

// Sheets are named as a database connection names them: "Sheet1$", or quoted when the
// name holds anything but letters, digits and "_": "'My Data$'".
std::string ExcelSourceName(const std::string& sheet) {
  const bool plain = std::all_of(sheet.begin(), sheet.end(),
                                 [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  return plain ? sheet + "$" : "'" + sheet + "$'";
}

// Lists the sheets, or reads one. The library loads every sheet when it opens the file, a cell
// for each row and column of the sheet's dimension record, which a damaged file may blow up to
// 65,536 x 256: a range the file cannot back is refused before the library sees it, and
// records keep only the cells up to their last non-empty one.
bool ReadExcel(const std::string& path, const std::string& name, Table& table, std::string& error,
               const ChildProgress& report) {
  if (!ExcelSheetsFitTheFile(path, error)) return false;
  const void* handle = nullptr;
  if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    error = "not an Excel 97-2003 workbook: " + path;
    return false;
  }
  unsigned int count = 0;
  std::vector<std::string> sheets;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK) {
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
      const char* sheet = nullptr;
      if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &sheet) == FREEXL_OK && sheet)
        sheets.emplace_back(sheet);
    }
  }
  bool found = false;
  for (size_t i = 0; i < sheets.size() && !found; ++i) {
    if (name.empty()) {
      table.fieldNames.push_back(ExcelSourceName(sheets[i]));
      continue;
    }
    if (ExcelSourceName(sheets[i]) != name && sheets[i] != name) continue;
    found = true;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
      freexl_close(handle);
      error = "damaged Excel workbook: " + path;
      return false;
    }
    std::vector<std::vector<TableCell>> grid;
    for (unsigned int r = 0; r < rows; ++r) {
      if (r % 256 == 0) report(static_cast<double>(r) / rows);
      std::vector<TableCell> row(cols);
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
        switch (v.type) {
          case FREEXL_CELL_INT: row[c] = TableCell::Num(v.value.int_value); break;
          case FREEXL_CELL_DOUBLE: row[c] = TableCell::Num(v.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (v.value.text_value) row[c] = TableCell::Str(v.value.text_value);
            break;
          default: break;
        }
      }
      AppendTrimmedRow(grid, std::move(row));
    }
    table = TableFromGrid(std::move(grid));
  }
  freexl_close(handle);
  if (!name.empty() && !found) {
    error = "no worksheet " + name;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- Access (.mdb)

// mdbtools trusts what it reads; a damaged file can crash it. Listing and reading run in a
// child process (tables/isolated_read.h).
bool ReadAccessTable(const std::string& path, const std::string& name, Table& table, std::string& error,
                     const ChildProgress& report) {
  MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
    if (mdb) mdb_close(mdb);
    error = "cannot open " + path;
    return false;
  }
  bool found = false;
  for (unsigned int i = 0; i < mdb->num_catalog && !found; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type != MDB_TABLE) continue;
    if (name.empty()) {
      // Listing: the table names travel as the field names of an empty table.
      if (!mdb_is_system_table(entry)) table.fieldNames.emplace_back(entry->object_name);
      continue;
    }
    if (name != entry->object_name) continue;
    found = true;
    MdbTableDef* def = mdb_read_table(entry);
    if (!def) break;
    mdb_read_columns(def);
    mdb_rewind_table(def);
    const unsigned int n = def->num_cols;
    std::vector<std::vector<char>> bound(n, std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lengths(n);
    std::vector<int> types(n);
    for (unsigned int c = 0; c < n; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
      table.fieldNames.emplace_back(col->name);
      types[c] = col->col_type;
      mdb_bind_column(def, static_cast<int>(c) + 1, bound[c].data(), &lengths[c]);
    }
    const double total = def->num_rows > 0 ? static_cast<double>(def->num_rows) : 1.0;
    while (mdb_fetch_row(def)) {
      if (table.rows.size() % 256 == 0) report(static_cast<double>(table.rows.size()) / total);
      std::vector<TableCell> row(n);
      for (unsigned int c = 0; c < n; ++c) {
        if (lengths[c] <= 0) continue;
        const std::string_view text(bound[c].data(), std::min<size_t>(lengths[c], MDB_BIND_SIZE));
        double v = 0;
        const bool numeric = types[c] == MDB_BYTE || types[c] == MDB_INT || types[c] == MDB_LONGINT ||
                             types[c] == MDB_MONEY || types[c] == MDB_FLOAT || types[c] == MDB_DOUBLE ||
                             types[c] == MDB_NUMERIC;
        row[c] = numeric && ParseTableNumber(text, v) ? TableCell::Num(v) : TableCell::Str(std::string(text));
      }
      table.rows.push_back(std::move(row));
    }
    mdb_free_tabledef(def);
  }
  mdb_close(mdb);
  if (!name.empty() && !found) {
    error = "no table " + name;
    return false;
  }
  return true;
}

// An Access file begins with a Jet page header: 00 01 00 00 "Standard Jet DB" (or ACE DB).
bool LooksLikeAccess(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char head[20] = {};
  f.read(head, sizeof head);
  if (f.gcount() < 19) return false;
  const std::string_view h(head, 20);
  return h.substr(0, 4) == std::string_view("\0\1\0\0", 4) &&
         (h.substr(4, 15) == "Standard Jet DB" || h.substr(4, 15) == "Standard ACE DB");
}

// ---------------------------------------------------------------- dBase and FoxPro (.dbf)

void Quiet(const char*) {}

// The Windows code page of a dBase language driver byte (header byte 29); kNoCodePage for 0
// and bytes no driver uses. 87 is the system's ANSI code page, the Western 1252 here.
int LanguageDriverCodePage(int ldid) {
  static const std::pair<int, int> drivers[] = {
      {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},  {0x0A, 850},
      {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},  {0x12, 850},
      {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},  {0x19, 437},
      {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},  {0x23, 852},
      {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},  {0x4E, 949},
      {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},  {0x65, 866},
      {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},   {0x78, 950},  {0x79, 949},
      {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x86, 737},   {0x87, 852},   {0x88, 857},  {0x96, 10007},
      {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253}, {0xCC, 1257}};
  for (const auto& [id, page] : drivers)
    if (id == ldid) return page;
  return kNoCodePage;
}

// The code page a dBase table declares, as the library gives it: "LDID/<n>" from the language
// driver byte, or the text of the code page file beside the table ("1252", "ANSI 1251",
// "CP850", "UTF-8", "ISO-8859-5", "88591"). kNoCodePage when it declares none we know.
int DbfCodePage(const char* declared) {
  if (!declared) return kNoCodePage;
  std::string text;  // letters and digits only, upper case: "ISO-8859-5" is "ISO88595"
  for (const char* c = declared; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '/') text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  auto numberAfter = [&](std::string_view prefix) {
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return -1;
    int n = 0;
    const auto r = std::from_chars(text.data() + prefix.size(), text.data() + text.size(), n);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? n : -1;
  };
  if (text.rfind("LDID/", 0) == 0) return LanguageDriverCodePage(numberAfter("LDID/"));
  if (text == "UTF8") return kUtf8CodePage;
  for (const char* prefix : {"ISO8859", "8859"}) {
    const int n = numberAfter(prefix);
    if (n == 15) return 28605;
    if (n >= 1 && n <= 9) return 28590 + n;
  }
  for (const char* prefix : {"ANSI", "OEM", "WINDOWS", "CP", "IBM", ""}) {
    const int n = numberAfter(prefix);
    if (n > 0) return n;
  }
  return kNoCodePage;
}

// Lists the one table (named after the file), or reads it. The header's counts are checked
// against the file's size first: the record count drives the loop.
bool ReadDbf(const std::string& path, const std::string& title, const std::string& name, Table& table,
             std::string& error, const ChildProgress& report) {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = Quiet;
  DBFHandle h = DBFOpenLL(path.c_str(), "rb", &hooks);
  if (!h) {
    error = "not a dBase table: " + path;
    return false;
  }
  const std::uint64_t size = FileSize(path);
  const std::uint64_t header = static_cast<std::uint64_t>(std::max(h->nHeaderLength, 0));
  const std::uint64_t recordLength = static_cast<std::uint64_t>(std::max(h->nRecordLength, 0));
  const std::uint64_t records = static_cast<std::uint64_t>(std::max(h->nRecords, 0));
  const int fields = DBFGetFieldCount(h);
  if (header > size || recordLength == 0 || fields < 0 || records > (size - header) / recordLength) {
    DBFClose(h);
    error = "damaged dBase table (the header counts more records than the file holds): " + path;
    return false;
  }
  if (name.empty()) {
    table.fieldNames.push_back(title);
    DBFClose(h);
    return true;
  }
  table = Table{};
  // Texts (names too) come in the table's code page.
  const int codePage = DbfCodePage(DBFGetCodePage(h));
  std::vector<DBFFieldType> types(fields);
  for (int f = 0; f < fields; ++f) {
    char fname[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    types[f] = DBFGetFieldInfo(h, f, fname, &width, &decimals);
    table.fieldNames.push_back(CodePageToUtf8(fname, codePage));
  }
  for (int r = 0; r < static_cast<int>(records); ++r) {
    if (r % 1024 == 0) report(static_cast<double>(r) / static_cast<double>(records));
    if (DBFIsRecordDeleted(h, r)) continue;
    std::vector<TableCell> row(fields);
    for (int f = 0; f < fields; ++f) {
      if (DBFIsAttributeNULL(h, r, f)) continue;
      const char* s = DBFReadStringAttribute(h, r, f);
      std::string text = s ? s : "";
      while (!text.empty() && text.back() == ' ') text.pop_back();
      double v = 0;
      if ((types[f] == FTInteger || types[f] == FTDouble) && ParseTableNumber(text, v))
        row[f] = TableCell::Num(v);
      else if (!text.empty())
        row[f] = TableCell::Str(CodePageToUtf8(text, codePage));
    }
    table.rows.push_back(std::move(row));
  }
  DBFClose(h);
  return true;
}

// ---------------------------------------------------------------- Paradox (.db)

// pxlib trusts the header of a table file; a damaged one can send it through millions of
// blocks or past its buffers. The header is checked against the file's size first:
//   0 record size, 2 header size, 4 file type (0 or 2 for tables), 5 block size in KB,
//   6 number of records, 12 blocks in use, 14 first block, 16 last block, 33 field count.
bool ParadoxHeaderPlausible(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  const std::string bytes((std::istreambuf_iterator<char>(f)), {});
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t size = bytes.size();
  if (size < 0x58) return false;
  auto u16 = [&](std::uint64_t o) { return static_cast<std::uint64_t>(h[o] | (h[o + 1] << 8)); };
  const std::uint64_t recordSize = u16(0), headerSize = u16(2);
  const int fileType = h[4], blockKb = h[5];
  const std::uint64_t records = u16(6) | (u16(8) << 16);
  const std::uint64_t blocks = u16(12), first = u16(14), last = u16(16), fields = u16(33);
  const std::uint64_t blockSize = static_cast<std::uint64_t>(blockKb) * 1024;
  if (fileType != 0 && fileType != 2) return false;
  if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 && blockKb != 32)
    return false;
  if (recordSize == 0 || recordSize > blockSize || headerSize < 0x58 || headerSize > size || fields == 0 ||
      fields > 255)
    return false;
  if (headerSize + blocks * blockSize > size) return false;
  if (first > blocks || last > blocks) return false;
  if (records > blocks * (blockSize / recordSize + 1)) return false;
  // The data blocks form a chain (next, previous, offset of the last record); it must end,
  // visit each block once and hold no more records than the header counts.
  std::vector<bool> seen(blocks + 1, false);
  std::uint64_t counted = 0;
  for (std::uint64_t b = first; b != 0;) {
    if (b > blocks || seen[b]) return false;
    seen[b] = true;
    const std::uint64_t at = headerSize + (b - 1) * blockSize;
    const auto lastOffset = static_cast<std::int16_t>(u16(at + 4));
    if (lastOffset >= 0) {
      if (static_cast<std::uint64_t>(lastOffset) + recordSize > blockSize - 6) return false;
      counted += static_cast<std::uint64_t>(lastOffset) / recordSize + 1;
    }
    b = u16(at);
  }
  return counted <= records + blocks;
}

void QuietParadox(pxdoc_t*, int, const char*, void*) {}

// Dates, times and timestamps as the program shows them from every table: "2021-03-15",
// "14:30:05", "2021-03-15 14:30:05" (the forms the Excel reader gives too). Paradox counts
// dates in days from 1 January of year 1 (day 1), times in milliseconds from midnight, and
// timestamps in milliseconds from the day before that date.
std::string ParadoxDateText(long days) {
  int year = 0, month = 0, day = 0;
  PX_SdnToGregorian(days + 1721425, &year, &month, &day);
  if (year <= 0 || month <= 0 || day <= 0) return {};
  char b[48];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", year, month, day);
  return b;
}

std::string ParadoxTimeText(long long milliseconds) {
  const long long seconds = milliseconds / 1000;
  char b[80];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return b;
}

// A field of all zero bytes is empty (NULL). The library's reader of 4-byte fields cannot
// tell: on a 64-bit system it tests 8 bytes of its 4-byte copy, and an empty long integer,
// date or time comes back as -2147483648. Those fields are tested here first.
bool EmptyField(const char* p, int len) { return std::all_of(p, p + len, [](char c) { return c == '\0'; }); }

// The kinds of field no worksheet cell can hold, named as the message names them.
const char* BinaryParadoxKind(int type) {
  switch (type) {
    case pxfBLOb: return "binary data";
    case pxfBytes: return "bytes";
    case pxfOLE: return "OLE objects";
    case pxfGraphic: return "graphics";
    default: return nullptr;
  }
}

// A BCD number as the library gives it: digits with the C library's decimal point, whatever
// that is; no grouping.
std::optional<double> BcdNumber(const char* text) { return text ? StoredTextToNumber(text) : std::nullopt; }

// Lists the one table (named after the file), or reads it. Every kind of field comes in:
// texts from the table's code page, numbers (BCD too) as numbers, dates, times, timestamps and
// logicals as texts; memos from the table's memo file. A field that holds what no cell can
// (graphics, binary data) stays empty, and the table's notice names it.
bool ReadParadox(const std::string& path, const std::string& title, const std::string& name, Table& table,
                 std::string& error, const ChildProgress& report) {
  if (name.empty()) {
    table.fieldNames.push_back(title);
    return true;
  }
  if (!ParadoxHeaderPlausible(path)) {  // checked again: the file may have changed since it was opened
    error = "damaged Paradox table: " + path;
    return false;
  }
  pxdoc_t* px = PX_new2(&QuietParadox, nullptr, nullptr, nullptr);
  if (!px || PX_open_file(px, path.c_str()) < 0) {
    if (px) PX_delete(px);
    error = "cannot open " + path;
    return false;
  }
  table = Table{};
  const int n = std::max(PX_get_num_fields(px), 0);
  pxfield_t* fields = PX_get_fields(px);
  // The record buffer is as long as the header says a record is; fields that would reach
  // past it (a damaged header) are not read.
  const int recordSize = px->px_head ? px->px_head->px_recordsize : 0;
  if (!fields || recordSize <= 0 || recordSize > (1 << 20)) {
    PX_close(px);
    PX_delete(px);
    error = "damaged Paradox table: " + path;
    return false;
  }
  // No target encoding is set: the library gives the bytes, converted here from the code
  // page the table declares.
  const int codePage = px->px_head->px_doscodepage;
  // Memo texts longer than their place in the record lie in the memo file beside the table.
  bool memos = false;
  for (int f = 0; f < n; ++f) memos = memos || fields[f].px_ftype == pxfMemoBLOb || fields[f].px_ftype == pxfFmtMemoBLOb;
  if (memos) {
    const std::string stem = path.size() > 3 ? path.substr(0, path.size() - 3) : path;
    for (const char* ext : {".mb", ".MB", ".Mb", ".mB"}) {
      std::ifstream probe(stem + ext, std::ios::binary);
      if (probe && PX_set_blob_file(px, (stem + ext).c_str()) == 0) break;
    }
  }
  std::vector<std::string> unreadable(static_cast<size_t>(n));
  for (int f = 0; f < n; ++f) {
    table.fieldNames.push_back(CodePageToUtf8(fields[f].px_fname ? fields[f].px_fname : "", codePage));
    if (const char* kind = BinaryParadoxKind(fields[f].px_ftype)) unreadable[f] = kind;
  }
  std::vector<char> data(static_cast<size_t>(recordSize) + 16);
  const int records = PX_get_num_records(px);
  for (int r = 0; r < records; ++r) {
    if (r % 1024 == 0) report(static_cast<double>(r) / records);
    if (!PX_get_record(px, r, data.data())) continue;
    std::vector<TableCell> row(n);
    int offset = 0;
    for (int f = 0; f < n; ++f) {
      char* p = data.data() + offset;
      const int len = fields[f].px_flen;
      offset += len;
      if (len <= 0 || offset > recordSize) break;
      switch (fields[f].px_ftype) {
        case pxfAlpha: {
          char* value = nullptr;
          if (PX_get_data_alpha(px, p, len, &value) > 0 && value) {
            row[f] = TableCell::Str(CodePageToUtf8(value, codePage));
            px->free(px, value);
          }
          break;
        }
        case pxfShort: {
          short v = 0;
          if (PX_get_data_short(px, p, len, &v) > 0) row[f] = TableCell::Num(v);
          break;
        }
        case pxfLong:
        case pxfAutoInc: {
          long v = 0;
          if (!EmptyField(p, len) && PX_get_data_long(px, p, len, &v) > 0) row[f] = TableCell::Num(static_cast<double>(v));
          break;
        }
        case pxfNumber:
        case pxfCurrency: {
          double v = 0;
          if (PX_get_data_double(px, p, len, &v) > 0) row[f] = TableCell::Num(v);
          break;
        }
        case pxfBCD: {
          char* value = nullptr;
          // The library takes the field's count of decimals and reads the 17 bytes it stores.
          if (len >= 17 && PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(p), fields[f].px_fdc, &value) > 0) {
            if (const auto v = BcdNumber(value)) row[f] = TableCell::Num(*v);
          }
          if (value) px->free(px, value);
          break;
        }
        case pxfDate: {
          long v = 0;
          if (!EmptyField(p, len) && PX_get_data_long(px, p, len, &v) > 0 && v > 0)
            row[f] = TableCell::Str(ParadoxDateText(v));
          break;
        }
        case pxfTime: {
          long v = 0;
          if (!EmptyField(p, len) && PX_get_data_long(px, p, len, &v) > 0 && v >= 0)
            row[f] = TableCell::Str(ParadoxTimeText(v));
          break;
        }
        case pxfTimestamp: {
          double v = 0;
          if (PX_get_data_double(px, p, len, &v) > 0 && v >= 86400000.0 && v < 4e17) {
            const auto ms = static_cast<long long>(v);
            const std::string date = ParadoxDateText(static_cast<long>(ms / 86400000));
            if (!date.empty()) row[f] = TableCell::Str(date + " " + ParadoxTimeText(ms % 86400000));
          }
          break;
        }
        case pxfLogical: {
          char v = 0;
          if (PX_get_data_byte(px, p, len, &v) > 0) row[f] = TableCell::Str(v ? "True" : "False");
          break;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
          if (len <= 10) break;
          char* value = nullptr;
          int mod = 0, size = 0;
          const int got = PX_get_data_blob(px, p, len, &mod, &size, &value);
          if (got > 0 && value && size > 0) {
            std::string text(value, static_cast<size_t>(size));
            text.resize(std::strlen(text.c_str()));
            if (!text.empty()) row[f] = TableCell::Str(CodePageToUtf8(text, codePage));
          } else if (got < 0 && size > 0 && unreadable[f].empty()) {
            unreadable[f] = "memos kept in a memo file that could not be read";
          }
          if (value) px->free(px, value);
          break;
        }
        default:
          if (unreadable[f].empty()) unreadable[f] = "data of a kind that cannot be read";
          break;
      }
    }
    table.rows.push_back(std::move(row));
  }
  for (int f = 0; f < n; ++f)
    if (!unreadable[f].empty())
      table.notice += (table.notice.empty() ? "" : "\n") + std::string("The field \"") + table.fieldNames[f] +
                      "\" holds " + unreadable[f] + ", which cannot be imported; its cells are left empty.";
  PX_close(px);
  PX_delete(px);
  return true;
}

// The reader of a file of one table, named after the file.
using OneTableRead = bool (*)(const std::string& path, const std::string& title, const std::string& name, Table&,
                              std::string&, const ChildProgress&);
ChildRead OneTable(OneTableRead read, const std::string& path) {
  return [read, title = TableFileTitle(path)](const std::string& p, const std::string& name, Table& t,
                                              std::string& e, const ChildProgress& r) {
    return read(p, title, name, t, e, r);
  };
}

}  // namespace

std::unique_ptr<TableSource> OpenIsolatedSource(const std::string& path, ChildRead read, std::string& error,
                                                const ReadProgress& progress) {
  Table listing;
  if (!ReadTableIsolated(
          [&](Table& t, std::string& e, const ChildProgress& report) { return read(path, "", t, e, report); },
          IsolatedLimits::ForFile(path), progress, listing, error))
    return nullptr;
  return std::make_unique<IsolatedSource>(path, std::move(listing.fieldNames), std::move(read));
}

std::unique_ptr<TableSource> OpenExcelSource(const std::string& path, std::string& error,
                                             const ReadProgress& progress) {
  if (!FileReadable(path, error)) return nullptr;
  return OpenIsolatedSource(path, ReadExcel, error, progress);
}

std::unique_ptr<TableSource> OpenAccessSource(const std::string& path, std::string& error,
                                              const ReadProgress& progress) {
  if (!FileReadable(path, error)) return nullptr;
  if (!LooksLikeAccess(path)) {
    error = "not an Access database: " + path;
    return nullptr;
  }
  return OpenIsolatedSource(path, ReadAccessTable, error, progress);
}

std::unique_ptr<TableSource> OpenDbfSource(const std::string& path, std::string& error,
                                           const ReadProgress& progress) {
  if (!FileReadable(path, error)) return nullptr;
  return OpenIsolatedSource(path, OneTable(ReadDbf, path), error, progress);
}

std::unique_ptr<TableSource> OpenParadoxSource(const std::string& path, std::string& error,
                                               const ReadProgress& progress) {
  if (!FileReadable(path, error)) return nullptr;
  if (!ParadoxHeaderPlausible(path)) {
    error = "not a Paradox table: " + path;
    return nullptr;
  }
  return OpenIsolatedSource(path, OneTable(ReadParadox, path), error, progress);
}

}  // namespace zq
