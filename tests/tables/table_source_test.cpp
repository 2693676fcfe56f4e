#include "tables/table_source.h"

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>  // declares its functions without C linkage
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tables/excel_bounds.h"
#include "tables/isolated_read.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The one table every fixture holds.
const std::vector<std::string> kNames{"X", "Y", "Z", "Name"};
const double kValues[3][3] = {{1, 2, 3.5}, {4, 5, 6.25}, {7, 8, -1}};
const char* kTexts[3] = {"a", "b", "c"};

fs::path FixtureDir() {
  static const fs::path dir = [] {
    // One folder per test program: ctest runs tests in parallel processes, each of which
    // writes the fixtures it reads.
    fs::path d = fs::path(ZQ_BINARY_DIR) / "tables_fixtures" / std::to_string(::getpid());
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void ExpectFixtureTable(const Table& t, bool upperCaseNames = false) {
  ASSERT_EQ(t.fieldNames.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    std::string n = kNames[i];
    if (upperCaseNames)
      for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(t.fieldNames[i], n);
  }
  ASSERT_EQ(t.rows.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(t.rows[r].size(), 4u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.rows[r][c], TableCell::Num(kValues[r][c])) << r << "," << c;
    EXPECT_EQ(t.rows[r][3], TableCell::Str(kTexts[r]));
  }
}

Table ReadOnly(const fs::path& file, const char* type, std::vector<std::string>* names = nullptr) {
  std::string error;
  auto src = OpenTableSource(file.string(), type, error);
  EXPECT_TRUE(src) << error;
  if (!src) return {};
  const auto list = src->TableNames();
  if (names) *names = list;
  EXPECT_FALSE(list.empty());
  Table t;
  if (!list.empty()) {
    EXPECT_TRUE(src->ReadTable(list.front(), t, error)) << error;
  }
  return t;
}

// Spreadsheet and HTML fixtures are written by LibreOffice from a CSV file. Test programs
// run in parallel: each converts in a folder and profile of its own and renames the result
// into place.
fs::path LibreOfficeFixture(const std::string& ext) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return {};
  const fs::path dir = FixtureDir();
  const fs::path out = dir / ("My Data." + ext);
  if (fs::exists(out)) return out;
  const fs::path work = dir / ("lo-" + std::to_string(::getpid()));
  fs::create_directories(work);
  {
    std::ofstream csv(work / "My Data.csv");
    csv << "X,Y,Z,Name\n1,2,3.5,a\n4,5,6.25,b\n7,8,-1,c\n";
  }
  const std::string cmd = "cd '" + work.string() + "' && soffice -env:UserInstallation=file://" + work.string() +
                          "/profile --headless --convert-to " + ext + " 'My Data.csv' >/dev/null 2>&1";
  const bool converted = std::system(cmd.c_str()) == 0 && fs::exists(work / out.filename());
  std::error_code ec;
  if (converted) fs::rename(work / out.filename(), out, ec);
  fs::remove_all(work, ec);
  return fs::exists(out) ? out : fs::path();
}

// A dBase III table written byte by byte, independently of any library.
fs::path DbfFixture() {
  const fs::path p = FixtureDir() / "samples.dbf";
  struct Field { const char* name; char type; int len, dec; };
  const Field fields[4] = {{"X", 'N', 10, 0}, {"Y", 'N', 10, 0}, {"Z", 'N', 12, 3}, {"Name", 'C', 8, 0}};
  int recordLen = 1;
  for (const auto& f : fields) recordLen += f.len;
  std::string b(32, '\0');
  b[0] = 0x03;
  b[1] = 126; b[2] = 12; b[3] = 14;
  b[4] = 3;  // records
  const int headerLen = 32 + 32 * 4 + 1;
  b[8] = static_cast<char>(headerLen & 0xFF); b[9] = static_cast<char>(headerLen >> 8);
  b[10] = static_cast<char>(recordLen & 0xFF); b[11] = static_cast<char>(recordLen >> 8);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.name, std::strlen(f.name));
    d[11] = f.type;
    d[16] = static_cast<char>(f.len);
    d[17] = static_cast<char>(f.dec);
    b += d;
  }
  b += '\x0D';
  for (int r = 0; r < 3; ++r) {
    b += ' ';
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10.0f%10.0f%12.3f%-8s", kValues[r][0], kValues[r][1], kValues[r][2], kTexts[r]);
    b += buf;
  }
  b += '\x1A';
  std::ofstream(p, std::ios::binary) << b;
  return p;
}

// A Paradox table written with pxlib's writer.
fs::path ParadoxFixture() {
  const fs::path p = FixtureDir() / "samples.db";
  fs::remove(p);
  pxfield_t f[4];
  char n0[] = "X", n1[] = "Y", n2[] = "Z", n3[] = "Name";
  char* names[4] = {n0, n1, n2, n3};
  for (int i = 0; i < 4; ++i) {
    f[i].px_fname = names[i];
    f[i].px_ftype = i < 3 ? pxfNumber : pxfAlpha;
    f[i].px_flen = i < 3 ? 8 : 10;
    f[i].px_fdc = 0;
  }
  pxdoc_t* px = PX_new();
  // pxlib takes ownership of the field array.
  auto* fields = static_cast<pxfield_t*>(px->malloc(px, sizeof f, "fields"));
  std::memcpy(fields, f, sizeof f);
  for (int i = 0; i < 4; ++i) {
    fields[i].px_fname = static_cast<char*>(px->malloc(px, std::strlen(names[i]) + 1, "name"));
    std::strcpy(fields[i].px_fname, names[i]);
  }
  EXPECT_EQ(PX_create_file(px, fields, 4, p.string().c_str(), pxfFileTypNonIndexDB), 0);
  for (int r = 0; r < 3; ++r) {
    char rec[64] = {};
    for (int c = 0; c < 3; ++c) PX_put_data_double(px, rec + 8 * c, 8, kValues[r][c]);
    PX_put_data_alpha(px, rec + 24, 10, const_cast<char*>(kTexts[r]));
    PX_put_record(px, rec);
  }
  PX_close(px);
  PX_delete(px);
  return p;
}

// Lotus 1-2-3 files written record by record.
void Record(std::string& b, int op, const std::string& body) {
  b += static_cast<char>(op & 0xFF);
  b += static_cast<char>(op >> 8);
  b += static_cast<char>(body.size() & 0xFF);
  b += static_cast<char>(body.size() >> 8);
  b += body;
}

std::string U16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

fs::path Wk1Fixture() {
  const fs::path p = FixtureDir() / "samples.wk1";
  std::string b;
  Record(b, 0x0000, U16(0x0406));
  auto cell = [](int col, int row) { return std::string(1, '\xFF') + U16(col) + U16(row); };
  for (int c = 0; c < 4; ++c) Record(b, 0x000F, cell(c, 0) + "'" + kNames[c] + '\0');
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      std::string d(8, '\0');
      std::memcpy(d.data(), &kValues[r][c], 8);
      Record(b, 0x000E, cell(c, r + 1) + d);
    }
    Record(b, 0x000F, cell(3, r + 1) + "^" + kTexts[r] + '\0');
  }
  Record(b, 0x0001, "");
  std::ofstream(p, std::ios::binary) << b;
  return p;
}

fs::path Wk3Fixture() {
  const fs::path p = FixtureDir() / "samples.wk3";
  std::string b;
  Record(b, 0x0000, U16(0x1000) + std::string(20, '\0'));
  auto cell = [](int sheet, int col, int row) { return U16(row) + char(sheet) + char(col); };
  for (int c = 0; c < 4; ++c) Record(b, 0x0016, cell(1, c, 0) + "'" + kNames[c] + '\0');
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const long double v = kValues[r][c];  // the x87 extended format, as the file stores it
      std::string d(10, '\0');
      std::memcpy(d.data(), &v, 10);
      Record(b, 0x0017, cell(1, c, r + 1) + d);
    }
    Record(b, 0x0016, cell(1, 3, r + 1) + "'" + kTexts[r] + '\0');
  }
  Record(b, 0x0018, cell(0, 0, 0) + U16(2 * 21));  // a small number on sheet A
  Record(b, 0x0001, "");
  std::ofstream(p, std::ios::binary) << b;
  return p;
}

TEST(TableSources, EveryFileTypeImportsTheSameTable) {
  ExpectFixtureTable(ReadOnly(DbfFixture(), "dbase"));
  ExpectFixtureTable(ReadOnly(DbfFixture(), "FoxPro"));
  ExpectFixtureTable(ReadOnly(ParadoxFixture(), "paradox"));
  ExpectFixtureTable(ReadOnly(Wk1Fixture(), "lotus"));

  std::string error;
  auto wk3 = OpenTableSource(Wk3Fixture().string(), "lotus", error);
  ASSERT_TRUE(wk3) << error;
  EXPECT_EQ(wk3->TableNames(), (std::vector<std::string>{"A:", "B:"}));
  Table t;
  ASSERT_TRUE(wk3->ReadTable("B:", t, error));
  ExpectFixtureTable(t);
  ASSERT_TRUE(wk3->ReadTable("A:", t, error));
  EXPECT_EQ(t.fieldNames, (std::vector<std::string>{"21"}));
}

TEST(TableSources, SpreadsheetsAndHtmlWrittenByLibreOffice) {
  const fs::path xls = LibreOfficeFixture("xls");
  const fs::path html = LibreOfficeFixture("html");
  if (xls.empty() || html.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::vector<std::string> names;
  ExpectFixtureTable(ReadOnly(xls, "excel", &names));
  // The sheet of "My Data.csv" is "My Data": a quoted source name, shown without quotes and "$".
  EXPECT_EQ(names.front(), "'My Data$'");
  const auto entries = TableListEntries("excel", names, xls.string());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].shown, "My Data");
  ExpectFixtureTable(ReadOnly(html, "html"));
}

TEST(TableSources, ListEntriesFollowTheSpreadsheetNameRules) {
  const auto excel = TableListEntries("Excel", {"'My Data$'", "Range1", "Sheet2$"}, "book.xls");
  ASSERT_EQ(excel.size(), 2u);
  EXPECT_EQ(excel[0].shown, "My Data");
  EXPECT_EQ(excel[1].shown, "Sheet2");
  EXPECT_EQ(excel[1].sourceName, "Sheet2$");
  const auto wk1 = TableListEntries("lotus", {"A:"}, "/data/wells.wk1");
  ASSERT_EQ(wk1.size(), 1u);
  EXPECT_EQ(wk1[0].shown, "wells");
  const auto wk3 = TableListEntries("lotus", {"A:", "B:", "odd"}, "wells.wk3");
  ASSERT_EQ(wk3.size(), 2u);
  EXPECT_EQ(wk3[1].shown, "B");
}

TEST(TableSources, TableNamesAreNamesNotQueryText) {
  const fs::path p = FixtureDir() / "odd.html";
  std::ofstream(p) << "<html><body><table><caption>a]b</caption><tr><th>X</th></tr><tr><td>1</td></tr></table>"
                      "<table><tr><td>Y</td></tr><tr><td>2</td></tr></table></body></html>";
  std::string error;
  auto src = OpenTableSource(p.string(), "html", error);
  ASSERT_TRUE(src);
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"a]b", "Table2"}));
  Table t;
  ASSERT_TRUE(src->ReadTable("a]b", t, error));
  EXPECT_EQ(t.fieldNames, (std::vector<std::string>{"X"}));
  EXPECT_EQ(t.rows[0][0], TableCell::Num(1));
}

TEST(TableSources, DamagedFilesAreRefusedWithoutCrashing) {
  std::vector<std::pair<fs::path, const char*>> files = {
      {DbfFixture(), "dbase"}, {ParadoxFixture(), "paradox"}, {Wk1Fixture(), "lotus"}, {Wk3Fixture(), "lotus"}};
  if (auto xls = LibreOfficeFixture("xls"); !xls.empty()) files.emplace_back(xls, "excel");
  if (auto html = LibreOfficeFixture("html"); !html.empty()) files.emplace_back(html, "html");
  std::mt19937 rng(7);
  const fs::path damaged = FixtureDir() / "damaged.bin";
  for (const auto& [file, type] : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    for (int i = 0; i < 60; ++i) {
      std::string bytes = good;
      if (i % 3 == 0) {
        bytes.resize(rng() % bytes.size());  // truncated
      } else if (i % 3 == 1) {
        for (int k = 0; k < 8; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());  // bytes flipped
      } else {
        for (auto& c : bytes) c = static_cast<char>(rng());  // random
      }
      std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
      std::string error;
      auto src = OpenTableSource(damaged.string(), type, error);
      if (!src) {
        EXPECT_FALSE(error.empty());
        continue;
      }
      for (const auto& name : src->TableNames()) {
        Table t;
        src->ReadTable(name, t, error);
      }
    }
  }
  std::string error;
  EXPECT_FALSE(OpenTableSource((FixtureDir() / "absent.xls").string(), "excel", error));
  EXPECT_FALSE(OpenTableSource(DbfFixture().string(), "access", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// ---------------------------------------------------------------- bounded by the input

// Replaces the first occurrence of `from` in a file by `to` (same length).
void Patch(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(TableBounds, CountsAndSizesReadFromAFileAreBoundedByIt) {
  std::string error;
  // A dBase header counting about 2 x 10^9 records in a 65-byte file: refused at once.
  const fs::path dbf = FixtureDir() / "huge_count.dbf";
  std::string b(32, '\0');
  b[0] = 0x03;
  b[4] = '\xFF'; b[5] = '\xFF'; b[6] = '\xFF'; b[7] = '\x7F';
  b[8] = 65; b[10] = 11;
  std::string field(32, '\0');
  field[0] = 'X'; field[11] = 'N'; field[16] = 10;
  b += field + "\x0D";
  ASSERT_EQ(b.size(), 65u);
  std::ofstream(dbf, std::ios::binary) << b;
  auto src = OpenTableSource(dbf.string(), "dbase", error);
  EXPECT_FALSE(src);
  EXPECT_NE(error.find("more records than the file holds"), std::string::npos) << error;

  // A 21-byte Lotus file with one cell at the last row and column: no grid around it.
  const fs::path wk1 = FixtureDir() / "far_cell.wk1";
  std::string l;
  Record(l, 0x0000, U16(0x0406));
  Record(l, 0x000D, std::string(1, '\xFF') + U16(255) + U16(65535) + U16(7));
  Record(l, 0x0001, "");
  ASSERT_EQ(l.size(), 21u);
  std::ofstream(wk1, std::ios::binary) << l;
  src = OpenTableSource(wk1.string(), "lotus", error);
  ASSERT_TRUE(src) << error;
  Table t;
  ASSERT_TRUE(src->ReadTable("A:", t, error)) << error;
  ASSERT_EQ(t.rows.size(), 65535u);
  EXPECT_TRUE(t.fieldNames.empty());
  for (size_t r = 0; r + 1 < t.rows.size(); ++r) ASSERT_TRUE(t.rows[r].empty()) << r;
  ASSERT_EQ(t.rows.back().size(), 256u);
  EXPECT_EQ(t.rows.back().back(), TableCell::Num(7));

  // HTML records keep their own length: one wide record does not widen the others.
  const fs::path html = FixtureDir() / "wide.html";
  {
    std::ofstream h(html);
    h << "<table><tr>";
    for (int c = 0; c < 2000; ++c) h << "<td>" << c << "</td>";
    h << "</tr>";
    for (int r = 0; r < 2000; ++r) h << "<tr><td>" << r << "</td></tr>";
    h << "</table>";
  }
  src = OpenTableSource(html.string(), "html", error);
  ASSERT_TRUE(src) << error;
  ASSERT_TRUE(src->ReadTable("Table1", t, error)) << error;
  EXPECT_EQ(t.fieldNames.size(), 2000u);
  ASSERT_EQ(t.rows.size(), 2000u);
  for (const auto& row : t.rows) ASSERT_EQ(row.size(), 1u);

  // Repeated captions stay apart.
  const fs::path named = FixtureDir() / "named.html";
  std::ofstream(named) << "<table><caption>A</caption><tr><td>1</td></tr></table>"
                          "<table><caption>A</caption><tr><td>2</td></tr></table>"
                          "<table><caption>A (2)</caption><tr><td>3</td></tr></table>";
  src = OpenTableSource(named.string(), "html", error);
  ASSERT_TRUE(src) << error;
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"A", "A (2)", "A (2) (3)"}));
}

TEST(TableBounds, AnExcelSheetWhoseDimensionsAreBlownUpCostsTheReadAtMost) {
  const fs::path xls = LibreOfficeFixture("xls");
  if (xls.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // The DIMENSIONS record (0x0200, 14 bytes): first row, last row + 1 (32 bits), first
  // column, last column + 1 (16 bits), as LibreOffice writes it for 4 rows and 4 columns.
  const std::string dimensions("\x00\x02\x0E\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x04\x00", 16);
  // 65,536 rows: the records keep only their cells.
  const fs::path tall = FixtureDir() / "tall.xls";
  fs::copy_file(xls, tall, fs::copy_options::overwrite_existing);
  Patch(tall, dimensions, std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x04\x00", 16));
  ExpectFixtureTable(ReadOnly(tall, "excel"));
  // 65,536 x 256: the library takes seconds and hundreds of megabytes for its cell array,
  // in the child process: the read either fails at a limit of the child or brings the cells,
  // and the program itself does not grow.
  const fs::path blown = FixtureDir() / "blown.xls";
  fs::copy_file(xls, blown, fs::copy_options::overwrite_existing);
  Patch(blown, dimensions, std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x01", 16));
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::string error;
  auto src = OpenTableSource(blown.string(), "excel", error);
  Table t;
  if (src && src->ReadTable(src->TableNames().front(), t, error))
    ExpectFixtureTable(t);
  else
    EXPECT_FALSE(error.empty());
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 << 10) << "kB";
}

// What a read of `file` in a process of its own shows: its error, and how far its children
// (the reading child processes) grew beyond the process they were forked from.
struct ChildGrowth {
  std::string error;
  long grownKb = -1;
};

ChildGrowth ReadInAProcessOfItsOwn(const fs::path& file, const char* type) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);  // what a forked child starts from
    std::string error;
    auto src = OpenTableSource(file.string(), type, error);
    Table t;
    if (src) src->ReadTable(src->TableNames().empty() ? "none" : src->TableNames().front(), t, error);
    getrusage(RUSAGE_CHILDREN, &children);
    const std::string report = std::to_string(children.ru_maxrss - self.ru_maxrss) + "\n" + error;
    if (::write(pipeFds[1], report.data(), report.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  ChildGrowth g;
  const auto newline = report.find('\n');
  if (newline == std::string::npos) return g;
  g.grownKb = std::stol(report.substr(0, newline));
  g.error = report.substr(newline + 1);
  return g;
}

TEST(TableBounds, AnExcelRangeTheFileCannotHoldIsRefusedBeforeTheLibraryLoadsIt) {
  // A workbook LibreOffice wrote (5,632 bytes) with the fixture table in 4 rows and 4 columns.
  const fs::path xls = fs::path(ZQ_TEST_DATA_DIR) / "tables" / "samples.xls";
  ExpectFixtureTable(ReadOnly(xls, "excel"));
  std::ifstream in(xls, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(LargestExcelSheetCells(bytes), 16);

  // Its dimension record blown up to 65,536 x 256 cells.
  const std::string dimensions("\x00\x02\x0E\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x04\x00", 16);
  const fs::path blown = FixtureDir() / "blown by its range.xls";
  fs::copy_file(xls, blown, fs::copy_options::overwrite_existing);
  Patch(blown, dimensions, std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x01", 16));
  std::ifstream blownIn(blown, std::ios::binary);
  const std::string blownBytes((std::istreambuf_iterator<char>(blownIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(LargestExcelSheetCells(blownBytes), 65536 * 256);
  const ChildGrowth g = ReadInAProcessOfItsOwn(blown, "excel");
  EXPECT_NE(g.error.find("more than the file can hold"), std::string::npos) << g.error;
  ASSERT_GE(g.grownKb, 0);
  EXPECT_LT(g.grownKb * 1024, 64 * static_cast<long>(bytes.size()) + (64l << 20)) << "kB grown by the reading child";

  // A cell record far out makes the same range without a dimension record: refused too.
  std::string farCell = bytes;
  const auto at = farCell.find(dimensions);
  ASSERT_NE(at, std::string::npos);
  // The dimension record becomes a blank cell at row 65,535, column 255 (its own length kept).
  farCell.replace(at, 10, std::string("\x01\x02\x0E\x00\xFF\xFF\xFF\x00\x00\x00", 10));
  EXPECT_EQ(LargestExcelSheetCells(farCell), 65536 * 256);
  // An older workbook (one stream of records, no compound file) is read the same way.
  const std::string older = std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8) +
                            std::string("\x00\x00\x08\x00\x00\x00\x00\x01\x00\x00\x00\x01", 12) +
                            std::string("\x0A\x00\x00\x00", 4);
  EXPECT_EQ(LargestExcelSheetCells(older), 256 * 256);
  // A compound file whose structure cannot be followed is left to the library.
  EXPECT_EQ(LargestExcelSheetCells(bytes.substr(0, 600)), -1);
}

// ---------------------------------------------------------------- the child process

TEST(IsolatedRead, AFaultOfTheReaderCostsTheReadNotTheProgram) {
  Table t;
  std::string error;
  const IsolatedLimits limits{2000, 256u << 20};
  EXPECT_FALSE(ReadTableIsolated([](Table&, std::string&, const ChildProgress&) -> bool { std::abort(); }, limits,
                                 {}, t, error));
  EXPECT_EQ(error, "the file is damaged");
  EXPECT_FALSE(ReadTableIsolated(
      [](Table&, std::string&, const ChildProgress&) {
        for (;;) ::pause();
        return true;
      },
      IsolatedLimits{300, 256u << 20}, {}, t, error));
  EXPECT_EQ(error, "the file could not be read in time (damaged?)");
#if !defined(__SANITIZE_ADDRESS__)
  // Beyond the memory limit the reader's allocation fails (under AddressSanitizer the
  // limit cannot be told apart from its own reservations).
  EXPECT_FALSE(ReadTableIsolated(
      [](Table&, std::string&, const ChildProgress&) {
        std::vector<char> huge(size_t{4} << 30, 'x');
        return huge.back() == 'x';
      },
      limits, {}, t, error));
  EXPECT_NE(error.find("more memory"), std::string::npos) << error;
#endif
  // A good read brings its table and its progress back.
  std::vector<double> seen;
  ASSERT_TRUE(ReadTableIsolated(
      [](Table& table, std::string&, const ChildProgress& report) {
        for (int i = 0; i <= 10; ++i) {
          report(i / 10.0);
          ::usleep(30000);
        }
        table.fieldNames = {"X"};
        table.rows = {{TableCell::Num(1.5)}, {}, {TableCell::Str("a")}};
        return true;
      },
      limits,
      [&](double f) {
        seen.push_back(f);
        return true;
      },
      t, error))
      << error;
  EXPECT_EQ(t.fieldNames, std::vector<std::string>{"X"});
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[2][0], TableCell::Str("a"));
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.back(), 0.5);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(IsolatedRead, CancelStopsTheReader) {
  // A dBase table of 200,000 records, read with a progress that cancels at once.
  const fs::path dbf = FixtureDir() / "many.dbf";
  {
    std::string b(32, '\0');
    b[0] = 0x03;
    const int records = 200000;
    std::memcpy(&b[4], &records, 4);
    b[8] = 65; b[10] = 11;
    std::string field(32, '\0');
    field[0] = 'X'; field[11] = 'N'; field[16] = 10;
    b += field + "\x0D";
    for (int r = 0; r < records; ++r) b += "         " + std::to_string(r % 10) + " ";
    b += '\x1A';
    std::ofstream(dbf, std::ios::binary) << b;
  }
  std::string error;
  auto src = OpenTableSource(dbf.string(), "dbase", error);
  ASSERT_TRUE(src) << error;
  Table t;
  int calls = 0;
  EXPECT_FALSE(src->ReadTable("many", t, error, [&](double) { return ++calls < 2; }));
  EXPECT_EQ(error, kReadCancelled);
  ASSERT_TRUE(src->ReadTable("many", t, error)) << error;
  EXPECT_EQ(t.rows.size(), 200000u);
}

TEST(IsolatedRead, SerializedTablesPromiseNoMoreThanTheirBytes) {
  Table t;
  t.fieldNames = {"a", "b"};
  t.rows = {{TableCell::Num(1), TableCell::Str("x")}, {}};
  t.notice = "The field \"b\" ...";
  const std::string bytes = SerializeTable(t);
  Table back;
  ASSERT_TRUE(DeserializeTable(bytes, back));
  EXPECT_EQ(back.rows, t.rows);
  EXPECT_EQ(back.notice, t.notice);
  // A count of 2^60 rows in a few bytes is refused before anything is allocated.
  std::string forged(8, '\0');
  forged += std::string("\x00\x00\x00\x00\x00\x00\x00\x10", 8);
  EXPECT_FALSE(DeserializeTable(forged, back));
  for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(DeserializeTable(bytes.substr(0, cut), back));
}

}  // namespace
}  // namespace zq
