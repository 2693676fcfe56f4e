// Worksheet exports, read back by other programs: Python's csv module, openpyxl, xmllint
// and Python's HTML parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_export.h"
#include "support/fault_injection.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
constexpr const char* kPython = "/usr/bin/python3";

// A folder of its own for each test, named after the process and the running test so that parallel
// runs do not collide. It must be created inside a test body, because current_test_info() is null
// outside one.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("zq-sheet-export-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover from an aborted run under the same process number would spoil the tests that
    // count entries.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

// Runs a command and returns its standard output; exit status in *status.
std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  // *status is left untouched here, which is why callers preset it to -1 and so read a failed
  // start as an error.
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // This is the raw wait status, not the exit code: on Linux an exit with 1 arrives as 256.
  // Callers only compare it with 0.
  const int rc = ::pclose(p);
  if (status) *status = rc;
  return out;
}

bool PythonHas(const std::string& module) {
  if (!fs::exists(kPython)) return false;
  int rc = -1;
  // Python exits with 0 only if the import works; its traceback for a missing module is discarded.
  RunCommand(std::string(kPython) + " -c 'import " + module + "' 2>/dev/null", &rc);
  return rc == 0;
}

std::string WriteScript(const TempDir& dir, const std::string& body) {
  const std::string path = dir.File("read.py");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before its path is returned. A second call in the same folder overwrites the first script.
  std::ofstream(path) << body;
  return path;
}

// The sheet every export test writes: numbers at full precision, text with the
// delimiters, quotes, markup and line breaks, a formula, a missing cell and an empty one.
Sheet ExportSheet() {
  // Columns come first, then rows. Column 4 and row 4 stay empty, and the expected rows show that
  // the exported data range leaves them out.
  Sheet s(4, 4);
  s.SetText(Sheet::kFirstHeaderRow, 1, "ID");
  s.SetText(Sheet::kFirstHeaderRow, 2, "X Coord");
  s.SetText(Sheet::kFirstHeaderRow, 3, "Note");
  s.SetNumber(1, 1, 1);
  // One third needs 16 digits in the data formats but shows as 0.333 under the three decimals set
  // below, so an export that mixes up value and display is noticed.
  s.SetNumber(1, 2, 1.0 / 3.0);
  s.SetText(1, 3, "a,b\t\"c\" <d> & e");
  s.SetNumber(2, 1, 2);
  s.SetNumber(2, 2, -12345.678);
  // The flag does not erase the number: every format still exports -12345.678, and the workbook
  // marks the cell with a red font.
  s.SetMissing(2, 2, true);
  s.SetText(2, 3, "two\nlines");
  s.SetNumber(3, 1, 3);
  // A3 is column 1 of data row 3, header rows not counted, so the cell evaluates to 3 * 2 = 6.
  ApplyCellEntry(s, 3, 2, "=A3*2");
  // Affects the display only: HTML shows 6.000 and the workbook gets the number format 0.000,
  // while the delimited text keeps 6.
  s.SetColumnDecimals(2, 3);
  return s;
}

// The cells as Python should read them, row by row, as a Python literal.
constexpr const char* kExpectedRows =
    "[['ID','X Coord','Note'],['1','0.3333333333333333','a,b\\t\"c\" <d> & e'],"
    "['2','-12345.678','two\\nlines'],['3','6','']]";

TEST(SheetExport, DelimitedTextReadsBackWithPythonsCsvModule) {
  if (!PythonHas("csv")) GTEST_SKIP() << "no /usr/bin/python3";
  TempDir dir;
  const Sheet s = ExportSheet();
  for (char delimiter : {'\t', ','}) {
    const std::string file = dir.File(delimiter == ',' ? "out.csv" : "out.txt");
    ASSERT_TRUE(ExportSheetToFile(s, DataRange(s),
                                  delimiter == ',' ? ExportFormat::CommaText : ExportFormat::TabText, true, file));
    // newline='' leaves line breaks to the csv module, so the quoted break in "two\nlines" comes
    // back unchanged. On a mismatch the script prints the rows it read, which then appear in the
    // failure message.
    const std::string script = WriteScript(
        dir, std::string("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline=''),delimiter=sys.argv[2]))\n") +
                 "print('ok' if rows==" + kExpectedRows + " else rows)\n");
    const std::string d = delimiter == ',' ? "," : "\t";
    EXPECT_EQ(RunCommand(std::string(kPython) + " " + script + " " + file + " '" + d + "'"), "ok\n");
  }
  // A block, without header rows.
  const std::string block = ExportDelimitedText(s, {2, 1, 3, 2}, ',', false);
  // The block reads as first row, first column, last row, last column: rows 2 to 3 of columns 1 to
  // 2.
  EXPECT_EQ(block, "2,-12345.678\n3,6\n");
}

TEST(SheetExport, ExcelWorkbookOpensWithOpenpyxl) {
  if (!PythonHas("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
  TempDir dir;
  const std::string file = dir.File("out.xlsx");
  // The default range exports all the data, as the expected rows below show.
  ASSERT_TRUE(ExportSheetToFile(ExportSheet(), {}, ExportFormat::Excel, true, file));
  const std::string script = WriteScript(dir,
                                         "import openpyxl,sys\n"
                                         "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                         "rows=[[c.value for c in r] for r in ws.iter_rows()]\n"
                                         "print(rows)\n"
                                         "print(ws.cell(3,2).number_format, ws.cell(3,2).font.color.rgb)\n");
  // The header takes workbook row 1, so cell(3,2) is the missing value in data row 2. openpyxl
  // returns a formula cell as its formula text by default, so the 6 shows that the result was
  // stored as a plain number.
  EXPECT_EQ(RunCommand(std::string(kPython) + " " + script + " " + file),
            "[['ID', 'X Coord', 'Note'], [1, 0.3333333333333333, 'a,b\\t\"c\" <d> & e'], "
            "[2, -12345.678, 'two\\nlines'], [3, 6, None]]\n"
            "0.000 FFFF0000\n");
}

// A workbook cell holds at most 32,767 characters, counted in UTF-16 units as the spreadsheet
// programs count them: a longer text is cut after its last whole character within the limit,
// a shorter one of more bytes stays whole. LibreOffice opens the workbook and gives each cell
// back as the text it holds.
TEST(SheetExport, LongTextsInAWorkbookAreCutAtAWholeCharacter) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::string e = "\u00E9", face = "\U0001F600";  // two and four bytes; one and two units
  // Each face counts two units: 16,383 of them make 32,766, and one more would make 32,768, so one
  // unit of the limit stays unused. A leading "a" fills that unit without costing a face.
  const struct {
    std::string text, kept;
  } cases[] = {
      {repeat(e, 20000), repeat(e, 20000)},                      // 40,000 bytes, 20,000 characters
      {repeat(e, 40000), repeat(e, 32767)},                      // beyond the limit: cut
      {repeat(face, 20000), repeat(face, 16383)},                // a pair is never split
      {"a" + repeat(face, 20000), "a" + repeat(face, 16383)},    // exactly 32,767 units
      {repeat("x", 32767), repeat("x", 32767)},
  };
  Sheet s(1, static_cast<int>(std::size(cases)));
  for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) s.SetText(r + 1, 1, cases[r].text);
  TempDir dir;
  const std::string book = dir.File("long.xlsx");
  ASSERT_TRUE(ExportSheetToFile(s, DataRange(s), ExportFormat::Excel, false, book));
  int rc = -1;
  // The profile lives in the test's folder, so the conversion neither touches the user's
  // LibreOffice settings nor depends on them.
  RunCommand("cd '" + dir.path.string() + "' && soffice -env:UserInstallation=file://" + dir.path.string() +
                 "/profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' long.xlsx >/dev/null 2>&1",
             &rc);
  ASSERT_EQ(rc, 0);
  std::ifstream csv(dir.File("long.csv"), std::ios::binary);
  ASSERT_TRUE(csv.good());
  for (const auto& c : cases) {
    std::string line;
    // Plain line reading is enough because the texts hold no comma, quote or line break, so each
    // record is one unquoted line.
    ASSERT_TRUE(static_cast<bool>(std::getline(csv, line)));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(line.size(), c.kept.size());
    // EXPECT_TRUE on the comparison keeps a failure from printing two texts of up to 65,534 bytes.
    EXPECT_TRUE(line == c.kept);
  }
}

TEST(SheetExport, XmlIsWellFormedWithRootZequira) {
  TempDir dir;
  Sheet s = ExportSheet();
  // An element name may not start with a digit or hold a space or markup: a leading underscore is
  // added, the space and "<" become one underscore each, and the closing ">" leaves nothing, which
  // gives _1st__id.
  s.SetText(Sheet::kFirstHeaderRow, 1, "1st <id>");
  // XML reserves names that begin with "xml", so this header needs the leading underscore too.
  s.SetText(Sheet::kFirstHeaderRow, 3, "xml note");
  const std::string file = dir.File("out.xml");
  ASSERT_TRUE(ExportSheetToFile(s, DataRange(s), ExportFormat::Xml, true, file));
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_NE(text.str().find("<Zequira>"), std::string::npos);
  EXPECT_NE(text.str().find("<X_Coord>0.3333333333333333</X_Coord>"), std::string::npos);
  EXPECT_NE(text.str().find("<_1st__id>1</_1st__id>"), std::string::npos);
  EXPECT_NE(text.str().find("<_xml_note>a,b\t&quot;c&quot; &lt;d&gt; &amp; e</_xml_note>"), std::string::npos);
  // The skip comes after the text checks, so those run even without xmllint.
  if (!fs::exists("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  int rc = -1;
  RunCommand("/usr/bin/xmllint --noout " + file + " 2>&1", &rc);
  EXPECT_EQ(rc, 0);
  int records = 0;
  // Moving p one past each match makes the next search find the following record. The header row
  // supplies element names and is no record itself, hence 3.
  for (size_t p = 0; (p = text.str().find("<record>", p)) != std::string::npos; ++p) ++records;
  EXPECT_EQ(records, 3);
}

TEST(SheetExport, HtmlTableParsesToTheShownCells) {
  if (!PythonHas("html.parser")) GTEST_SKIP() << "no /usr/bin/python3";
  TempDir dir;
  const std::string file = dir.File("out.htm");
  const Sheet s = ExportSheet();
  ASSERT_TRUE(ExportSheetToFile(s, DataRange(s), ExportFormat::Html, true, file));
  // The parser keeps a stack of open tags: each end tag must close the latest one, and none may be
  // left at the end. meta is left out because it has no end tag.
  const std::string script = WriteScript(dir,
                                         "import sys\nfrom html.parser import HTMLParser\n"
                                         "class P(HTMLParser):\n"
                                         "  rows=[];cell=None;stack=[]\n"
                                         "  def handle_starttag(s,t,a):\n"
                                         "    if t!='meta': s.stack.append(t)\n"
                                         "    if t=='tr': s.rows.append([])\n"
                                         "    if t in('td','th'): s.cell=''\n"
                                         "  def handle_endtag(s,t):\n"
                                         "    assert s.stack.pop()==t, t\n"
                                         "    if t in('td','th'): s.rows[-1].append(s.cell); s.cell=None\n"
                                         "  def handle_data(s,d):\n"
                                         "    if s.cell is not None: s.cell+=d\n"
                                         "p=P(); p.feed(open(sys.argv[1],encoding='utf-8').read()); p.close()\n"
                                         "assert not p.stack, p.stack\n"
                                         "print(p.rows)\n");
  // HTML carries the displayed text: two decimals by default, as in 1.00, and three in column 2,
  // as in 0.333 and 6.000.
  EXPECT_EQ(RunCommand(std::string(kPython) + " " + script + " " + file),
            "[['ID', 'X Coord', 'Note'], ['1.00', '0.333', 'a,b\\t\"c\" <d> & e'], "
            "['2.00', '-12345.678', 'two\\nlines'], ['3.00', '6.000', '']]\n");
}

TEST(SheetExport, AFailedWriteLeavesNoFileAndTheOldOneIntact) {
  TempDir dir;
  const Sheet s = ExportSheet();
  const std::string missingFolder = dir.File("no/such/folder/out.csv");
  for (auto f : {ExportFormat::TabText, ExportFormat::CommaText, ExportFormat::Excel, ExportFormat::Html,
                 ExportFormat::Xml})
    EXPECT_FALSE(ExportSheetToFile(s, DataRange(s), f, true, missingFolder));
  // A target that cannot be replaced (a folder holding a file) stays as it was, and no
  // temporary file is left beside it.
  const std::string folder = dir.File("taken");
  fs::create_directories(folder);
  std::ofstream(folder + "/keep.txt") << "keep";
  for (auto f : {ExportFormat::TabText, ExportFormat::Excel, ExportFormat::Xml})
    EXPECT_FALSE(ExportSheetToFile(s, DataRange(s), f, true, folder));
  EXPECT_TRUE(fs::exists(folder + "/keep.txt"));
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path)) ++entries;
  // Only "taken" may be there; a temporary file left by one of the failed exports would make it 2.
  EXPECT_EQ(entries, 1);
  // A good export replaces an older file whole.
  const std::string file = dir.File("out.txt");
  // Longer than the new contents, so an export that wrote over the start without truncating would
  // leave a tail of x behind.
  std::ofstream(file) << std::string(10000, 'x');
  ASSERT_TRUE(ExportSheetToFile(s, {1, 1, 1, 1}, ExportFormat::TabText, false, file));
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str(), "1\n");
}

// ---------------------------------------------------------------- faults of the disk

TEST(SheetExportFaults, EveryFormatSurvivesTheFaultsOfTheDisk) {
  Sheet s = ExportSheet();
  for (int r = 4; r <= 60; ++r) s.SetNumber(r, 1, r * 1.5);  // beyond the small limits
  const std::pair<ExportFormat, const char*> formats[] = {{ExportFormat::TabText, "out.txt"},
                                                          {ExportFormat::CommaText, "out.csv"},
                                                          {ExportFormat::Excel, "out.xlsx"},
                                                          {ExportFormat::Html, "out.htm"},
                                                          {ExportFormat::Xml, "out.xml"}};
  for (const auto& [format, name] : formats) {
    SCOPED_TRACE(name);
    test::WriterUnderTest w;
    w.fileName = name;
    // The init capture copies the structured binding, which a C++17 lambda cannot capture by its
    // plain name.
    w.write = [&, format = format](const std::string& target) {
      return ExportSheetToFile(s, DataRange(s), format, true, target);
    };
    w.checkWritten = [&, format = format](const std::string& target) {
      const std::string bytes = test::faults::ReadFile(target);
      // A workbook is a zip archive, which starts with "PK"; its packed parts cannot be searched
      // for the number as the text formats can.
      if (format == ExportFormat::Excel)
        EXPECT_EQ(bytes.substr(0, 2), "PK");
      else
        EXPECT_NE(bytes.find("12345.678"), std::string::npos);
    };
    test::ExpectWriterSurvivesFaults(w);
  }
}

// The workbook's parts go through temporary files of the library first: when those cannot be
// written, the finished workbook would be whole but empty or cut. It must not replace anything.
class WorkbookFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder lies in the build tree, not under /tmp, because one test mounts a file system
    // over /tmp and would hide the target there.
    dir = fs::path(ZQ_BINARY_DIR) / ("workbook_faults_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    target = (dir / "book.xlsx").string();
    std::ofstream(target, std::ios::binary) << test::faults::kOldContents;
    // 12,000 numbers make the sheet's part far larger than the finished, compressed workbook, and
    // the file-size test depends on that gap.
    for (int r = 1; r <= 3000; ++r)
      for (int c = 1; c <= 4; ++c) sheet.SetNumber(r, c, r * 10 + c);
  }
  void TearDown() override { fs::remove_all(dir); }
  // What must hold after a failed export: the old bytes are unchanged and no temporary file lies
  // beside them.
  void ExpectOldFileAlone() {
    EXPECT_EQ(test::faults::ReadFile(target), test::faults::kOldContents);
    EXPECT_EQ(test::faults::Names(dir), std::set<std::string>{"book.xlsx"});
  }
  fs::path dir;
  std::string target;
  Sheet sheet{4, 3000};
};

TEST_F(WorkbookFaults, AFullTemporaryFolderFailsTheExport) {
  // A full file system over the temporary folder, in this thread's own mount namespace.
  if (!test::faults::MountSmall("/tmp")) GTEST_SKIP() << "mounting a file system needs root";
  {
    std::ofstream filler("/tmp/filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Writes until the file system refuses a block. The enclosing scope then closes the file, but
    // it stays on disk and keeps the space taken during the export.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  // The result is kept and /tmp is uncovered before the checks, so they run with the normal
  // temporary folder back in place.
  const bool ok = ExportSheetToFile(sheet, DataRange(sheet), ExportFormat::Excel, true, target);
  test::faults::Unmount("/tmp");
  EXPECT_FALSE(ok);
  ExpectOldFileAlone();
}

TEST_F(WorkbookFaults, ASheetCutByTheFileSizeLimitFailsTheExport) {
  // The sheet's part (about 150 KB) passes the limit; the packed workbook (about 20 KB) would not.
  EXPECT_FALSE(test::faults::WithFileSizeLimit(64 << 10, [&] {
    // The limit is 64 * 1024 = 65,536 bytes, between the two sizes, so only the temporary part can
    // hit it. A check of the final write alone would miss the failure.
    return ExportSheetToFile(sheet, DataRange(sheet), ExportFormat::Excel, true, target);
  }));
  ExpectOldFileAlone();
  // Without the limit the same sheet goes to the same target, so the failure above came from the
  // limit and not from the data.
  ASSERT_TRUE(ExportSheetToFile(sheet, DataRange(sheet), ExportFormat::Excel, true, target));
  EXPECT_GT(fs::file_size(target), 1000u);
}

}  // namespace
}  // namespace zq
