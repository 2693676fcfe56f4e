// Tables of spreadsheet and database files: open a file of a given type, list its tables,
// read a table as rows of cells. The import window and the import into the worksheet use
// only this interface; each file type has its own backend.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct TableCell {
  enum class Kind { Empty, Number, Text } kind = Kind::Empty;
  double number = 0;
  std::string text;
  static TableCell Num(double v) { return {Kind::Number, v, {}}; }
  static TableCell Str(std::string s) { return {Kind::Text, 0, std::move(s)}; }
  bool operator==(const TableCell&) const = default;
  // For test failure messages.
  friend std::ostream& operator<<(std::ostream& os, const TableCell& c) {
    if (c.kind == Kind::Number) return os << c.number;
    if (c.kind == Kind::Text) return os << '"' << c.text << '"';
    return os << "(empty)";
  }
};

// A table as read: field names, then the records. A record holds the cells up to its last
// non-empty one (records may differ in length; a missing cell is empty).
struct Table {
  std::vector<std::string> fieldNames;
  std::vector<std::vector<TableCell>> rows;
  // What the reader could not bring in, in words for the user (the fields whose kind of data
  // no cell can hold); empty when everything came in.
  std::string notice;
};

// Progress of a read: called now and then with the part done (0..1); answering false cancels
// the read, which then fails with the reason kReadCancelled.
using ReadProgress = std::function<bool(double fraction)>;
inline constexpr const char* kReadCancelled = "read cancelled";

class TableSource {
 public:
  virtual ~TableSource() = default;
  // The names of the file's tables as the source gives them, in the file's order.
  virtual std::vector<std::string> TableNames() const = 0;
  // Reads one table by its name (as TableNames gave it). False with a reason when it
  // cannot be read. Names are looked up, never spliced into any query text.
  virtual bool ReadTable(const std::string& name, Table& table, std::string& error,
                         const ReadProgress& progress = {}) = 0;
};

// The file type words of the import: "excel", "lotus", "access", "dbase", "foxpro",
// "paradox", "html" (any case). Returns null with a reason when the file cannot be opened
// as that type.
//
// Every reader is bounded by its input: counts and sizes read from a file are checked against
// the bytes that hold them before they drive a loop or an allocation, and the files read
// through outside libraries (Excel, Access, dBase and FoxPro, Paradox, HTML) are read in a
// child process with a time and a memory limit (tables/isolated_read.h). Lotus files are read
// by our own reader in the program itself.
std::unique_ptr<TableSource> OpenTableSource(const std::string& path, std::string_view fileType,
                                             std::string& error, const ReadProgress& progress = {});

// One entry of the import window's table list: what it shows, and the source name it reads.
struct TableEntry {
  std::string shown;
  std::string sourceName;
};

// The list entries for the source names of a file: spreadsheet sheets are named as the
// source gives them ("Sheet1$", "'My Data$'"); only names ending in "$" are sheets and show
// without the "$" and quotes (named ranges are not listed). Lotus .wk1/.wks files have one
// entry, the file title without its extension; other Lotus files list names ending in ":".
// Other types list every name unchanged.
std::vector<TableEntry> TableListEntries(std::string_view fileType, const std::vector<std::string>& names,
                                         std::string_view fileName);

}  // namespace zq
