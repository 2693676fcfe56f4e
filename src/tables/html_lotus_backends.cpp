// HTML tables (libxml2's forgiving HTML parser, in a child process) and Lotus 1-2-3
// worksheets (our own reader of the cell records of .wks/.wk1 and .wk3/.wk4 files).
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_set>

#include "core/text_utils.h"
#include "tables/backends.h"

namespace zq {
namespace {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(f), {});
  return true;
}

// ---------------------------------------------------------------- HTML tables

bool IsElement(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string NodeText(const xmlNode* n) {
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  // Collapse white space as a browser shows it.
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      space = !out.empty();
    } else {
      if (space) out.push_back(' ');
      space = false;
      out.push_back(c);
    }
  }
  return out;
}

// Visits the nodes below `top` in document order, without recursion (a damaged file may nest
// deeper than any stack); `enter` answers whether to go down into a node.
template <class Enter>
void Walk(const xmlNode* top, Enter enter) {
  const xmlNode* n = top->children;
  while (n) {
    if (enter(n) && n->children) {
      n = n->children;
      continue;
    }
    while (n && n != top && !n->next) n = n->parent;
    if (!n || n == top) break;
    n = n->next;
  }
}

// A span attribute of a cell ("colspan", "rowspan") as a browser takes it: the leading
// digits, `fallback` when there are none, at most `most`.
long SpanOf(const xmlNode* cell, const char* name, long fallback, long most) {
  xmlChar* a = xmlGetProp(cell, reinterpret_cast<const xmlChar*>(name));
  if (!a) return fallback;
  const char* s = reinterpret_cast<const char*>(a);
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f') ++s;
  long n = 0;
  bool digits = false;
  for (; *s >= '0' && *s <= '9'; ++s) {
    digits = true;
    n = std::min(n * 10 + (*s - '0'), most);
  }
  xmlFree(a);
  return digits ? n : fallback;
}

// Rows of one table, not descending into nested tables. Records keep the cells they have:
// nothing is padded to the widest record. A cell that spans columns fills as many fields (its
// value in the first, the others empty); a cell that spans rows carries its value down into
// each row it covers, within its row group (rowspan="0" to the group's end), so that every
// later value of those rows stays under its own field.
void CollectRows(const xmlNode* table, std::vector<std::vector<TableCell>>& grid) {
  // Per column: the rows a spanning cell above still covers, and the value it carries.
  std::vector<long> covered;
  std::vector<TableCell> carried;
  const xmlNode* group = nullptr;
  Walk(table, [&](const xmlNode* c) {
    if (IsElement(c, "table")) return false;
    if (!IsElement(c, "tr")) return true;
    if (c->parent != group) {  // a new row group (thead, tbody, tfoot) ends every row span
      group = c->parent;
      covered.clear();
      carried.clear();
    }
    std::vector<TableCell> row;
    // Takes the cells carried down from above into the row, from its end on.
    auto takeCarried = [&] {
      while (row.size() < covered.size() && covered[row.size()] > 0) {
        --covered[row.size()];
        row.push_back(carried[row.size()]);
      }
    };
    for (const xmlNode* d = c->children; d; d = d->next) {
      if (!IsElement(d, "td") && !IsElement(d, "th")) continue;
      takeCarried();
      const std::string text = NodeText(d);
      TableCell cell;
      double v = 0;
      if (text.empty())
        cell = TableCell();
      else if (ParseTableNumber(text, v))
        cell = TableCell::Num(v);
      else
        cell = TableCell::Str(text);
      // The bounds a browser sets: at most 1000 columns, 65534 rows.
      const long columns = std::max(SpanOf(d, "colspan", 1, 1000), 1L);
      const long rows = SpanOf(d, "rowspan", 1, 65534);
      const long below = rows == 0 ? std::numeric_limits<long>::max() : rows - 1;
      for (long k = 0; k < columns; ++k) {
        const size_t at = row.size();
        // A span from above that this cell overlaps (a faulty table) loses this row's place.
        if (at < covered.size() && covered[at] > 0) --covered[at];
        row.push_back(k == 0 ? cell : TableCell());
        if (below > 0) {
          if (covered.size() <= at) {
            covered.resize(at + 1, 0);
            carried.resize(at + 1);
          }
          covered[at] = below;
          carried[at] = row.back();
        }
      }
    }
    // Cells carried into the row after its last own cell, with empty fields up to them.
    for (size_t at = row.size(); at < covered.size(); ++at)
      if (covered[at] > 0) {
        row.resize(at);
        takeCarried();
        at = row.size();
      }
    grid.push_back(std::move(row));
    return false;
  });
}

// The document, parsed in pieces so that the read can report how far it got.
htmlDocPtr ParseHtml(const std::string& bytes, const std::string& path, const ChildProgress& report) {
  htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, path.c_str(), XML_CHAR_ENCODING_NONE);
  if (!ctxt) return nullptr;
  htmlCtxtUseOptions(ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                               HTML_PARSE_NOBLANKS);
  constexpr size_t kPiece = 1 << 16;
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    report(0.9 * static_cast<double>(at) / static_cast<double>(bytes.size()));
    htmlParseChunk(ctxt, bytes.data() + at, static_cast<int>(std::min(kPiece, bytes.size() - at)), 0);
  }
  htmlParseChunk(ctxt, nullptr, 0, 1);
  htmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  htmlFreeParserCtxt(ctxt);
  return doc;
}

// Lists the tables (by caption, else "Table" and their number, made unique), or reads one.
bool ReadHtml(const std::string& path, const std::string& name, Table& table, std::string& error,
              const ChildProgress& report) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  htmlDocPtr doc = bytes.find('<') == std::string::npos ? nullptr : ParseHtml(bytes, path, report);
  if (!doc) {
    error = "not an HTML file: " + path;
    return false;
  }
  bytes = std::string();
  std::vector<const xmlNode*> tables;
  Walk(reinterpret_cast<const xmlNode*>(doc), [&](const xmlNode* n) {
    if (IsElement(n, "table")) tables.push_back(n);
    return true;
  });
  std::vector<std::string> names;
  std::unordered_set<std::string> used;
  for (size_t i = 0; i < tables.size(); ++i) {
    std::string shown;
    for (const xmlNode* c = tables[i]->children; c; c = c->next)
      if (IsElement(c, "caption")) shown = NodeText(c);
    if (shown.empty()) shown = "Table" + std::to_string(i + 1);
    // Names stay unique, whatever the captions say.
    while (used.count(shown)) shown += " (" + std::to_string(i + 1) + ")";
    used.insert(shown);
    names.push_back(std::move(shown));
  }
  bool found = name.empty();
  if (name.empty()) {
    table.fieldNames = std::move(names);
  } else {
    for (size_t i = 0; i < names.size() && !found; ++i) {
      if (names[i] != name) continue;
      found = true;
      std::vector<std::vector<TableCell>> grid;
      CollectRows(tables[i], grid);
      table = TableFromGrid(std::move(grid));
    }
  }
  xmlFreeDoc(doc);
  if (!found) error = "no table " + name;
  return found;
}

// ---------------------------------------------------------------- Lotus 1-2-3

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

double F64(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The 10-byte IEEE extended real of .wk3/.wk4 number and formula records.
double F80(const unsigned char* p) {
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | p[i];
  const int se = p[8] | (p[9] << 8);
  const bool negative = se & 0x8000;
  const int exponent = se & 0x7FFF;
  if (exponent == 0 && mantissa == 0) return negative ? -0.0 : 0.0;
  if (exponent == 0x7FFF) return NAN;
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return negative ? -v : v;
}

// The 16-bit "small number" of .wk3/.wk4 files: an integer times 2, or a 12-bit integer with a
// scale code. Codes 2 to 5 mean "divided by 20, 200, 2000, 20000": the division gives the
// nearest double to the value, where a multiplication by 0.05 ... (themselves inexact) can
// miss it by a unit in the last place (3 * 0.05 is 0.15000000000000002).
double SmallNumber(std::uint16_t raw) {
  const auto v = static_cast<std::int16_t>(raw);
  if ((v & 1) == 0) return v >> 1;
  const double mantissa = v >> 4;
  switch ((v >> 1) & 7) {
    case 0: return mantissa * 5000;
    case 1: return mantissa * 500;
    case 2: return mantissa / 20;
    case 3: return mantissa / 200;
    case 4: return mantissa / 2000;
    case 5: return mantissa / 20000;
    case 6: return mantissa / 16;
    default: return mantissa / 64;
  }
}

std::string LabelText(const unsigned char* p, size_t n) {
  std::string s(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
  // The first character is the alignment prefix (' " ^ \ |).
  if (!s.empty() && std::strchr("'\"^\\|", s[0])) s.erase(0, 1);
  // A worksheet declares no code page: its labels are read as every such text is.
  return CodePageToUtf8(s, kNoCodePage);
}

class LotusSource : public TableSource {
 public:
  std::vector<std::string> TableNames() const override {
    std::vector<std::string> names;
    for (const auto& [sheet, cells] : sheets_) names.push_back(SheetName(sheet));
    return names;
  }
  bool ReadTable(const std::string& name, Table& table, std::string& error, const ReadProgress&) override {
    for (const auto& [sheet, cells] : sheets_) {
      if (SheetName(sheet) != name) continue;
      // Records hold the cells up to their last one: a cell far out (a row of at most 65,536,
      // a column of at most 256) costs no grid around it.
      std::vector<std::vector<TableCell>> grid;
      for (const auto& [rc, cell] : cells) {
        const auto [row, col] = rc;
        if (grid.size() <= static_cast<size_t>(row)) grid.resize(static_cast<size_t>(row) + 1);
        auto& record = grid[static_cast<size_t>(row)];
        if (record.size() <= static_cast<size_t>(col)) record.resize(static_cast<size_t>(col) + 1);
        record[static_cast<size_t>(col)] = cell;
      }
      table = TableFromGrid(std::move(grid));
      return true;
    }
    error = "no worksheet " + name;
    return false;
  }
  // Sheet letters as 1-2-3 names them: A:, B:, ... Z:, AA:, ...
  static std::string SheetName(int sheet) {
    std::string s;
    for (int n = sheet + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s + ":";
  }
  bool Parse(const std::string& bytes, std::string& error, const ReadProgress& progress);

 private:
  void Put(int sheet, int row, int col, TableCell cell) {
    // Bounds of a 1-2-3 worksheet; a record beyond them is damage, not data.
    if (row < 0 || row > 65535 || col < 0 || col > 255 || sheet < 0 || sheet > 255) return;
    sheets_[sheet][{row, col}] = std::move(cell);
  }
  std::map<int, std::map<std::pair<int, int>, TableCell>> sheets_;
};

bool LotusSource::Parse(const std::string& bytes, std::string& error, const ReadProgress& progress) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 6 || U16(data) != 0x0000) {
    error = "not a Lotus 1-2-3 worksheet";
    return false;
  }
  const std::uint16_t version = U16(data + 4);
  const bool wk3 = version >= 0x1000;  // 0x0404 .wks, 0x0406 .wk1; 0x1000 and up .wk3/.wk4
  size_t pos = 0;
  bool ended = false;
  for (size_t records = 0; pos + 4 <= size; ++records) {
    if (progress && records % 65536 == 0 && !progress(static_cast<double>(pos) / static_cast<double>(size))) {
      error = kReadCancelled;
      return false;
    }
    const std::uint16_t op = U16(data + pos);
    const std::uint16_t len = U16(data + pos + 2);
    const unsigned char* p = data + pos + 4;
    if (pos + 4 + len > size) {
      error = "damaged Lotus 1-2-3 worksheet (a record runs past the end of the file)";
      return false;
    }
    pos += 4 + len;
    if (op == 0x0001) {
      ended = true;
      break;
    }
    if (!wk3) {
      if (len < 5) continue;
      const int col = U16(p + 1), row = U16(p + 3);
      switch (op) {
        case 0x000D: if (len >= 7) Put(0, row, col, TableCell::Num(static_cast<std::int16_t>(U16(p + 5)))); break;
        case 0x000E:
        case 0x0010: if (len >= 13) Put(0, row, col, TableCell::Num(F64(p + 5))); break;
        case 0x000F:
        case 0x0033: Put(0, row, col, TableCell::Str(LabelText(p + 5, len - 5))); break;
        default: break;
      }
    } else {
      if (len < 4) continue;
      const int row = U16(p), sheet = p[2], col = p[3];
      switch (op) {
        case 0x0016: Put(sheet, row, col, TableCell::Str(LabelText(p + 4, len - 4))); break;
        case 0x0017:
        case 0x0019: if (len >= 14) Put(sheet, row, col, TableCell::Num(F80(p + 4))); break;
        case 0x0018: if (len >= 6) Put(sheet, row, col, TableCell::Num(SmallNumber(U16(p + 4)))); break;
        case 0x0025: if (len >= 12) Put(sheet, row, col, TableCell::Num(F64(p + 4))); break;
        default: break;
      }
    }
  }
  if (!ended) {
    error = "damaged Lotus 1-2-3 worksheet (no end record)";
    return false;
  }
  if (sheets_.empty()) sheets_[0];
  return true;
}

}  // namespace

std::unique_ptr<TableSource> OpenHtmlSource(const std::string& path, std::string& error,
                                            const ReadProgress& progress) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read " + path;
    return nullptr;
  }
  return OpenIsolatedSource(path, ReadHtml, error, progress);
}

std::unique_ptr<TableSource> OpenLotusSource(const std::string& path, std::string& error,
                                             const ReadProgress& progress) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return nullptr;
  auto source = std::make_unique<LotusSource>();
  if (!source->Parse(bytes, error, progress)) return nullptr;
  return source;
}

}  // namespace zq
