// The import window driven as a user would: text files with the presets, Change and Properties,
// append and replace, Cancel, malformed files, and the tables of spreadsheet and database files.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QCheckBox>
#include <QLabel>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

extern "C" {
#include <paradox.h>
}

#include "core/configuration.h"
#include "platform/qt_services.h"
#include "worksheet/import_sheet.h"
#include "data_worksheet_fixture.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportAppend.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/import_window_logic.h"
#include "shell/commands.h"
#include "shell/project_hooks.h"
#include "support/screenshot_qt.h"
#include "support/typing_qt.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::DataWorksheetTest;

// Drives the import window from a chosen file to the filled worksheet, with scripted functions
// answering the modal dialogs. Small writers first produce the input: dBase and Lotus files byte
// by byte, a Paradox file through pxlib, an Excel file through LibreOffice, and text and HTML from
// literals. A test then sets the answers, opens the window on a file through State(), presses its
// buttons, and reads the result from the worksheet, the state and the recorded messages. The
// answers have to be in place before the click that needs them, because that click returns only
// when the dialogs it opened are closed.
fs::path Scratch() {
  static const fs::path d = [] {
    // One folder per test program: ctest runs tests in parallel processes.
    fs::path p = fs::path(ZQ_BINARY_DIR) / "import_window_files" / std::to_string(::getpid());
    // Runs once, on the first call, as the initialiser of a static; later calls return the same
    // folder.
    fs::create_directories(p);
    return p;
  }();
  return d;
}

fs::path WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path p = Scratch() / name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // complete when the path is returned. Binary mode keeps each byte as given, and an older file of
  // the same name is replaced.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  return p;
}

// --- one table in every format: X, Y, Z numbers and a Name text --------------------------
const double kV[3][3] = {{1, 2, 3.5}, {4, 5, 6.25}, {7, 8, -1}};
// Entry r is the text of the record whose numbers are kV[r]. Those numbers are exact in binary and
// need at most three decimals, so they survive the fixture formats unchanged and can be compared
// with EXPECT_EQ.
const char* kT[3] = {"a", "b", "c"};

// Two bytes, low byte first: 0x0406 becomes 06 04. The braces build the string from two
// characters, so a zero byte stays in it.
std::string U16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// Builds a dBase table as a 32-byte header, one 32-byte descriptor per field, a 0x0D that ends the
// descriptors, records of fixed length, and a closing 0x1A.
fs::path DbfFile() {
  struct F { const char* name; char type; int len, dec; } f[4] = {
      {"X", 'N', 10, 0}, {"Y", 'N', 10, 0}, {"Z", 'N', 12, 3}, {"Name", 'C', 8, 0}};
  std::string b(32, '\0');
  b[0] = 0x03;
  b[1] = 126; b[2] = 12; b[3] = 14;
  // The record count takes four bytes, low byte first; for three records the upper ones stay zero.
  b[4] = 3;
  // The header is 32 + 128 + 1 = 161 bytes and a record 1 + 10 + 10 + 12 + 8 = 41, the first byte
  // being the deletion mark. Both must agree with the field table above and the widths printed
  // below, or the reader would cut the records at the wrong places.
  const int headerLen = 32 + 32 * 4 + 1, recordLen = 1 + 10 + 10 + 12 + 8;
  b[8] = static_cast<char>(headerLen & 0xFF); b[9] = static_cast<char>(headerLen >> 8);
  b[10] = static_cast<char>(recordLen);
  for (const auto& x : f) {
    std::string d(32, '\0');
    // Names shorter than their slot stay padded by the zeros the descriptor was filled with.
    std::memcpy(d.data(), x.name, std::strlen(x.name));
    d[11] = x.type;
    d[16] = static_cast<char>(x.len);
    d[17] = static_cast<char>(x.dec);
    b += d;
  }
  b += '\x0D';
  for (int r = 0; r < 3; ++r) {
    char buf[64];
    // The leading blank marks the record as not deleted. The widths 10, 10, 12 and 8 repeat the
    // lengths of the field table, which makes 41 characters with the blank.
    std::snprintf(buf, sizeof buf, " %10.0f%10.0f%12.3f%-8s", kV[r][0], kV[r][1], kV[r][2], kT[r]);
    b += buf;
  }
  b += '\x1A';
  return WriteFile("samples.dbf", b);
}

// Builds a Lotus worksheet as a run of records, each an operation code, the length of its body and
// the body. Row 0 holds the names and rows 1 to 3 the data.
fs::path Wk1File() {
  std::string b;
  // The length is taken from the body itself, so the two cannot disagree.
  auto rec = [&b](int op, const std::string& body) { b += U16(op) + U16(static_cast<int>(body.size())) + body; };
  // The start of a cell's body: a format byte, then the column and the row, both counted from 0.
  auto cell = [](int col, int row) { return std::string(1, '\xFF') + U16(col) + U16(row); };
  rec(0x0000, U16(0x0406));
  const char* names[4] = {"X", "Y", "Z", "Name"};
  // A label needs an alignment mark in front, here an apostrophe and for the data texts a caret,
  // and a zero byte at its end. The zero is added as a character, because appending a string
  // literal would stop short of it.
  for (int c = 0; c < 4; ++c) rec(0x000F, cell(c, 0) + "'" + names[c] + '\0');
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      std::string d(8, '\0');
      // Copies the double's eight bytes as the machine holds them, which is the low-byte-first
      // order of the file on a little-endian machine.
      std::memcpy(d.data(), &kV[r][c], 8);
      rec(0x000E, cell(c, r + 1) + d);
    }
    rec(0x000F, cell(3, r + 1) + "^" + kT[r] + '\0');
  }
  // The end-of-file record, which has an empty body.
  rec(0x0001, "");
  return WriteFile("samples.wk1", b);
}

fs::path ParadoxFile() {
  const fs::path p = Scratch() / "samples.db";
  // A table left by an earlier call is removed, so that the library creates the file anew.
  fs::remove(p);
  const char* names[4] = {"X", "Y", "Z", "Name"};
  pxdoc_t* px = PX_new();
  // The field list and its names come from the document's own allocator, not from new or malloc,
  // and nothing in this function releases them.
  auto* fields = static_cast<pxfield_t*>(px->malloc(px, 4 * sizeof(pxfield_t), "fields"));
  for (int i = 0; i < 4; ++i) {
    fields[i].px_fname = static_cast<char*>(px->malloc(px, std::strlen(names[i]) + 1, "name"));
    std::strcpy(fields[i].px_fname, names[i]);
    fields[i].px_ftype = i < 3 ? pxfNumber : pxfAlpha;
    fields[i].px_flen = i < 3 ? 8 : 10;
    fields[i].px_fdc = 0;
  }
  EXPECT_EQ(PX_create_file(px, fields, 4, p.string().c_str(), pxfFileTypNonIndexDB), 0);
  for (int r = 0; r < 3; ++r) {
    char rec[64] = {};
    // The record is laid out by hand to match the field lengths: numbers at offsets 0, 8 and 16,
    // then the text of 10 bytes at 24. That makes 34 bytes of the 64 in the buffer.
    for (int c = 0; c < 3; ++c) PX_put_data_double(px, rec + 8 * c, 8, kV[r][c]);
    PX_put_data_alpha(px, rec + 24, 10, const_cast<char*>(kT[r]));
    PX_put_record(px, rec);
  }
  // The file is closed before the document is deleted, since closing still needs the document.
  PX_close(px);
  PX_delete(px);
  return p;
}

fs::path HtmlFile() {
  // The caption is what the window offers as the table's name. It holds a bracket, so the name has
  // to come through with such a character in it. The heading cells supply the column names.
  return WriteFile("samples.html",
                   "<html><body><table><caption>a]b</caption><tr><th>X</th><th>Y</th><th>Z</th><th>Name</th></tr>"
                   "<tr><td>1</td><td>2</td><td>3.5</td><td>a</td></tr>"
                   "<tr><td>4</td><td>5</td><td>6.25</td><td>b</td></tr>"
                   "<tr><td>7</td><td>8</td><td>-1</td><td>c</td></tr></table></body></html>");
}

// Written by LibreOffice from a CSV file; empty when it is not installed.
fs::path XlsFile() {
  // The shell's lookup decides whether the program is there; an empty path tells the caller to
  // leave the Excel case out.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return {};
  const fs::path out = Scratch() / "My Data.xls";
  // A converted file is reused, so the slow conversion need not run twice in one folder.
  if (fs::exists(out)) return out;
  WriteFile("My Data.csv", "X,Y,Z,Name\n1,2,3.5,a\n4,5,6.25,b\n7,8,-1,c\n");
  // The profile lies in the scratch folder, so the conversion does not share one with a
  // LibreOffice already running for the user or for a parallel test program. The quotes keep the
  // blank in the file name within one argument.
  const std::string cmd = "cd '" + Scratch().string() + "' && soffice -env:UserInstallation=file://" +
                          Scratch().string() + "/lo-profile --headless --convert-to xls 'My Data.csv' >/dev/null 2>&1";
  // A zero exit status is not enough: the output file must exist too.
  if (std::system(cmd.c_str()) != 0 || !fs::exists(out)) return {};
  return out;
}

// Adds to the data worksheet fixture the scripted answers of the import dialogs and a way to open
// the import window on a given file. Both are set per test, and a later AnswerDialogs replaces the
// earlier one.
class ImportWindowTest : public DataWorksheetTest {
 protected:
  void SetUp() override {
    // The base set-up creates and initialises the worksheet window first; the two flags are set
    // after it, so nothing it does can override them.
    DataWorksheetTest::SetUp();
    State().preferences.wsDefaultRebuildOnImport = false;
    State().wsRebuildOnImport = false;
  }
  // Answers the modal dialogs: the append question with `appendButton`, the assignment dialog
  // with the walker's columns: ID 5, X 1, Y 2, Z 3.
  void AnswerDialogs(const char* appendButton = "cmdReplace") {
    // The button name is captured as a pointer, so it must outlive the dialogs; the string
    // literals passed here do. A dialog of any other kind is left untouched and returns its
    // initial result, which is Rejected.
    DriveDialogs([appendButton](QDialog& d) {
      if (qobject_cast<frmDataImportAppend*>(&d)) {
        d.findChild<QPushButton*>(appendButton)->click();
      } else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) {
        const int cols[6] = {kWalkerId, kWalkerX, kWalkerY, kWalkerV, 0, 0};
        for (int i = 0; i < 6; ++i) {
          // A 0 in the list means the purpose gets no column: its box is unchecked and its number
          // left alone.
          as->chk[i]->setChecked(cols[i] > 0);
          if (cols[i] > 0) as->txt[i]->setText(QString::number(cols[i]));
        }
        as->cmdExit->click();
      }
      return d.result();
    });
  }
  // The import builds the data arrays at once; a file of fewer than four samples is refused
  // by the build with its warning, which OK answers.
  void AnswerTheBuildOfAFewSamples() { services.messages.Answer(MsgAnswer::OK); }
  // Asks for exactly one message with exactly this text, so a further warning from the import
  // itself fails the test as well.
  bool OnlyTheBuildWarned() const {
    return services.messages.shown.size() == 1 &&
           services.messages.shown[0].text ==
               " Warning: Cannot build data arrays -- fewer than 4 records with numeric values are available.";
  }
  std::unique_ptr<frmDataImport> Open(const fs::path& path, int filterIndex = 9) {
    // Path and purpose go into the state before the window is constructed, because the constructor
    // already loads the file: the tests ask loaded() right after it. The filter index picks the
    // kind of file, for example 3 for text, 5 for dBase and 8 for HTML.
    State().importFilePath = path.string();
    State().importPurpose = 1;
    return std::make_unique<frmDataImport>(filterIndex);
  }
};

TEST_F(ImportWindowTest, WalkerThroughTheWindowFillsTheWorksheetAndAssignsXYZ) {
  AnswerDialogs();
  State().preferences.wsDefaultRebuildOnImport = true;
  auto imp = Open(WalkerPath(), 3);
  ASSERT_TRUE(imp->loaded());
  EXPECT_EQ(imp->windowTitle(), "Import Text File");
  EXPECT_EQ(imp->boxInputFormatType->currentText(), "Zequira");
  EXPECT_TRUE(imp->previewText().startsWith("X\tY\tV\tU\tID\n11\t8\t0\t-99\t1"));
  // Opens the assignment dialog, which the scripted answer fills with the walker's columns and
  // closes before the next line runs.
  imp->cmdChange->click();
  EXPECT_EQ(imp->lblColAssignments->text(), "ID:5, X:1, Y:2, Z:3");
  imp->cmdOK->click();
  EXPECT_FALSE(State().cancelFlag);
  const auto records = WalkerRecords();
  ASSERT_EQ(records.size(), 470u);
  EXPECT_EQ(sheet().LastDataRow(), 470);
  // Worksheet column of each field of a record (ID, X, Y, V, U).
  const int column[5] = {kWalkerId, kWalkerX, kWalkerY, kWalkerV, kWalkerU};
  // A step of 97 checks five of the 470 records: rows 1, 98, 195, 292 and 389.
  for (size_t r = 0; r < records.size(); r += 97)
    for (int f = 0; f < 5; ++f) {
      const int row = static_cast<int>(r) + 1;
      // -99 is the default numeric missing-value indicator.
      if (records[r][f] == -99) EXPECT_TRUE(sheet().IsEmpty(row, column[f]));
      else EXPECT_EQ(sheet().Value(row, column[f]), records[r][f]);
    }
  // Two heading rows are involved: the third holds the name from the file, the second the role the
  // column was assigned.
  EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, kWalkerV), "V");
  EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 1, kWalkerX), "X Coord");
  EXPECT_EQ(State().wsXField, kWalkerX);
  EXPECT_EQ(State().wsZField, kWalkerV);
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(State().dataX.size(), 470u);
  EXPECT_EQ(State().wsBaseInputFile, WalkerPath());
  EXPECT_EQ(State().parameterFilePath, std::string(ZQ_SOURCE_DIR) + "/examples/walker.par");
}

// A file exported from R by write.csv (tests/data/worksheet/meuse_write_csv.R): every name and
// the text column in double quotes, a comma and doubled quotes inside the texts. Its records
// hold a text, so the user sets one fixed header record in the properties.
TEST_F(ImportWindowTest, AFileWrittenByRsWriteCsvImportsWithoutItsQuotes) {
  State().preferences.wsDefaultRebuildOnImport = true;
  DriveDialogs([](QDialog& d) {
    if (auto* p = qobject_cast<frmDataImportProperties*>(&d)) {
      p->boxNumberofHeaderRecords->setCurrentIndex(kHeaderFixed);
      // Setting the index from code does not emit activated, which Qt keeps for a choice by the
      // user, so the signal is sent by hand for the dialog to take the choice over.
      emit p->boxNumberofHeaderRecords->activated(kHeaderFixed);
      test::InFront(p);
      test::Type(p->txtFixedNumber, "1");
      p->boxFieldNameSeparator->setCurrentIndex(4);
      emit p->boxFieldNameSeparator->activated(4);  // "Comma ,"
      p->cmdOK->click();
    } else if (qobject_cast<frmDataImportAppend*>(&d)) {
      d.findChild<QPushButton*>("cmdReplace")->click();
    } else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) {
      const int cols[6] = {0, 1, 2, 3, 0, 0};  // X x, Y y, Z zinc
      for (int i = 0; i < 6; ++i) {
        as->chk[i]->setChecked(cols[i] > 0);
        if (cols[i] > 0) as->txt[i]->setText(QString::number(cols[i]));
      }
      as->cmdExit->click();
    }
    return d.result();
  });
  auto imp = Open(fs::path(ZQ_TEST_DATA_DIR) / "worksheet" / "meuse_write_csv.csv", 3);
  ASSERT_TRUE(imp->loaded());
  // The properties are set before OK, because only then is the file read into the worksheet with
  // them.
  imp->cmdProperties->click();
  EXPECT_EQ(State().baseImport.RecordFormat, kRecordComma);
  EXPECT_EQ(State().baseImport.HeaderNumFixed, 1);
  imp->cmdChange->click();
  imp->cmdOK->click();
  ASSERT_FALSE(State().cancelFlag);

  const char* names[] = {"x", "y", "zinc", "copper", "om", "site"};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, c), names[c - 1]);
  // The first six samples of the meuse data, as R holds them.
  const double numbers[6][5] = {{181072, 333611, 1022, 85, 13.6}, {181025, 333558, 1141, 81, 14},
                                {181165, 333537, 640, 68, 13},    {181298, 333484, 257, 81, 8},
                                {181307, 333330, 269, 48, 8.7},   {181390, 333260, 281, 61, 7.8}};
  const char* sites[] = {"Stein, left bank", "Maas \"Grensmaas\" reach", "Borgharen",
                         "Itteren, \"De Hoge\" weg", "Meers", "Elsloo"};
  EXPECT_EQ(sheet().LastDataRow(), 6);
  EXPECT_EQ(sheet().LastDataColumn(), 6);
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 5; ++c) {
      // The cell's kind is checked apart from its value, so that a number stored as text would be
      // noticed.
      EXPECT_TRUE(sheet().IsNumberCell(r, c)) << r << "," << c;
      EXPECT_EQ(sheet().Value(r, c), numbers[r - 1][c - 1]) << r << "," << c;
    }
    EXPECT_EQ(sheet().Text(r, 6), sites[r - 1]);
  }
  // The names that titles, axes, legends and grid files carry, and the data arrays.
  EXPECT_EQ(State().wsXName, "x");
  EXPECT_EQ(State().wsYName, "y");
  EXPECT_EQ(State().wsZName, "zinc");
  ASSERT_TRUE(State().dataBuilt);
  // Six samples are above the minimum of four, so the build gives no warning and no answer is
  // queued in this test. The size is asserted because the loop below indexes the arrays.
  ASSERT_EQ(State().dataZ.size(), 6u);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(State().dataX[r], numbers[r][0]);
    EXPECT_EQ(State().dataY[r], numbers[r][1]);
    EXPECT_EQ(State().dataZ[r], numbers[r][2]);
  }
}

// A value as R's read.csv read it (tests/data/worksheet/quoted_fields.R): a text in double
// quotes with R's escapes, or a number.
struct RValue {
  // True when the field stood in quotes, which keeps a text of digits apart from a number.
  bool text = false;
  std::string value;
};

// Splits at line ends and tabs without looking at the quotes. That is enough because R writes a
// line break or a tab within a text as a backslash and a letter, so the raw characters occur only
// between fields.
std::vector<std::vector<RValue>> ReadByR(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<RValue>> rows;
  for (std::string line; std::getline(in, line);) {
    auto& row = rows.emplace_back();
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, '\t');) {
      RValue v;
      // The length check keeps a lone quote from counting as both the opening and the closing one.
      v.text = f.size() >= 2 && f.front() == '"' && f.back() == '"';
      if (!v.text) {
        v.value = f;
      } else {
        // Runs from the character after the opening quote to the one before the closing quote.
        for (size_t i = 1; i + 1 < f.size(); ++i) {
          if (f[i] != '\\') {
            v.value += f[i];
            continue;
          }
          // Steps onto the character behind the backslash, so that the loop does not read it
          // again. n and t become a line break and a tab; any other character stands for itself,
          // which covers the escaped quote and the escaped backslash.
          const char e = f[++i];
          v.value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
      }
      row.push_back(v);
    }
  }
  return rows;
}

// R's write.csv of texts holding a comma, a line break, a tab and doubled quotes, and of a name
// holding a line break, read with one header record: every record and name as R reads them.
TEST_F(ImportWindowTest, QuotedLineBreaksAndTabsStayInTheirFieldsAsRReadsThem) {
  DriveDialogs([](QDialog& d) {
    if (auto* p = qobject_cast<frmDataImportProperties*>(&d)) {
      p->boxNumberofHeaderRecords->setCurrentIndex(kHeaderFixed);
      emit p->boxNumberofHeaderRecords->activated(kHeaderFixed);
      test::InFront(p);
      test::Type(p->txtFixedNumber, "1");
      p->boxFieldNameSeparator->setCurrentIndex(1);
      emit p->boxFieldNameSeparator->activated(1);  // "Same as for data records"
      p->cmdOK->click();
    } else if (qobject_cast<frmDataImportAppend*>(&d)) {
      d.findChild<QPushButton*>("cmdReplace")->click();
    } else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) {
      const int cols[6] = {0, 1, 2, 4, 0, 0};  // X x, Y y, Z zinc
      for (int i = 0; i < 6; ++i) {
        as->chk[i]->setChecked(cols[i] > 0);
        if (cols[i] > 0) as->txt[i]->setText(QString::number(cols[i]));
      }
      as->cmdExit->click();
    }
    return d.result();
  });
  const fs::path data = fs::path(ZQ_TEST_DATA_DIR) / "worksheet";
  auto imp = Open(data / "quoted_fields.csv", 3);
  ASSERT_TRUE(imp->loaded());
  // The preview shows the file's lines as they stand.
  EXPECT_TRUE(imp->previewText().startsWith("\"x\",\"y\",\"site\nnote\",\"zinc\"\n10,20,"));
  imp->cmdProperties->click();
  imp->cmdChange->click();
  // The file has three records, one short of what the build needs, so its warning will come up
  // during the click and the answer has to be waiting.
  AnswerTheBuildOfAFewSamples();
  imp->cmdOK->click();
  EXPECT_TRUE(OnlyTheBuildWarned()) << services.messages.shown.front().text;
  ASSERT_FALSE(State().cancelFlag);

  const auto r = ReadByR(data / "quoted_fields_read_by_R.txt");
  // Asserted, since the loops below index rows 0 to 3 of what R read; row 0 holds the names.
  ASSERT_EQ(r.size(), 4u);  // the names and three records
  EXPECT_EQ(sheet().LastDataRow(), 3);
  EXPECT_EQ(sheet().LastDataColumn(), 4);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, c), r[0][c - 1].value);
  for (int row = 1; row <= 3; ++row)
    for (int c = 1; c <= 4; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << c);
      const RValue& v = r[row][c - 1];
      if (v.text) {
        EXPECT_EQ(sheet().Text(row, c), v.value);
      } else {
        ASSERT_TRUE(sheet().IsNumberCell(row, c));
        // R's number is compared as a double, so it does not matter how many digits either side
        // prints.
        EXPECT_EQ(sheet().Value(row, c), std::stod(v.value));
      }
    }
  // The one header record, two lines of the file, is the description.
  EXPECT_EQ(FromQt(w->txtHeader->toPlainText()), "\"x\",\"y\",\"site\nnote\",\"zinc\"");
  EXPECT_EQ(State().wsZField, 4);
}

TEST_F(ImportWindowTest, AppendAtTheEndOfA120RowSheetStartsAtRow121) {
  for (int r = 1; r <= 120; ++r) {
    sheet().SetNumber(r, 1, r);
    sheet().SetNumber(r, 2, 2 * r);
  }
  // The cells were written straight into the sheet, so the view is told to catch up before the
  // import looks at it.
  w->ssData->Refresh();
  AnswerDialogs("cmdAppend");
  auto imp = Open(WalkerPath(), 3);
  imp->cmdOK->click();
  EXPECT_EQ(State().importAppendMode, kAppendRows);
  // The last old row is untouched: 2 * 120 = 240.
  EXPECT_EQ(sheet().Value(120, 2), 240);
  EXPECT_EQ(sheet().Value(121, 1), 11);  // the first sample: X 11, Y 8
  EXPECT_EQ(sheet().Value(121, 2), 8);
  EXPECT_EQ(sheet().LastDataRow(), 120 + 470);
  // 596 rows in all, which leaves six empty ones below the last data row, 590.
  EXPECT_EQ(sheet().RowCount(), 121 + 470 + 5);
}

TEST_F(ImportWindowTest, CancelPutsBackEverySettingItChanged) {
  auto& s = State();
  s.baseImport.InputFormatType = kPresetCustom;
  s.baseImport.HeaderNumFixed = 7;
  // Stores the two changed settings as well, so that the state and the store start out alike and
  // both can be compared after Cancel.
  ConfigurationSettings("SAVE", "IMPORT");
  s.wsSIDField = 0, s.wsXField = 5, s.wsYField = 6, s.wsZField = 7;
  const ImportSettings entrySettings = s.baseImport;
  DriveDialogs([](QDialog& d) {
    if (auto* p = qobject_cast<frmDataImportProperties*>(&d)) {
      p->boxNumberofHeaderRecords->setCurrentIndex(2);
      // Called directly, since setting the index from code is not a choice by the user. The same
      // holds for the Accept calls, which stand for leaving the box.
      p->HeaderFormatChosen(2);
      p->txtFixedNumber->setText("100");
      p->AcceptFixedNumber();
      // The number of header records is held within 0 to 64: 100 becomes 64, and -3 below becomes
      // 0.
      EXPECT_EQ(State().baseImport.HeaderNumFixed, 64);
      p->txtFixedNumber->setText("-3");
      p->AcceptFixedNumber();
      EXPECT_EQ(State().baseImport.HeaderNumFixed, 0);
      p->cmdOK->click();
    } else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) {
      as->txt[1]->setText("9");
      as->cmdExit->click();
    }
    return d.result();
  });
  auto imp = Open(WalkerPath(), 3);
  imp->boxInputFormatType->setCurrentIndex(kPresetSurfer);
  imp->boxInputFormatType_Click(kPresetSurfer);
  EXPECT_EQ(s.baseImport.RecordFormat, 2);
  imp->cmdProperties->click();
  imp->cmdChange->click();
  // The new column is already in the state before Cancel is pressed, so the 5 expected further
  // down shows a real return and not a change that never happened.
  EXPECT_EQ(s.wsXField, 9);
  imp->cmdCancel->click();
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.baseImport, entrySettings);
  // The settings in the state are wiped to their defaults first, so that the values compared after
  // the GET can only have come from the store.
  s.baseImport = ImportSettings{};
  ConfigurationSettings("GET", "IMPORT");
  EXPECT_EQ(s.baseImport, entrySettings);  // the store too
  EXPECT_EQ(s.wsXField, 5);
  EXPECT_EQ(s.wsYField, 6);
  EXPECT_EQ(s.wsZField, 7);
  EXPECT_EQ(sheet().LastDataRow(), 0);
}

TEST_F(ImportWindowTest, WellsOldTxtNamesTheProjectAndTheOutput) {
  std::ifstream in(WalkerPath(), std::ios::binary);
  // The walker data under a name with two dots. Only the last extension may be replaced, which
  // gives wells.old.par and wells.old.krg.
  const fs::path data = WriteFile("wells.old.txt", std::string(std::istreambuf_iterator<char>(in), {}));
  // An empty project path and an output file named Untitled leave both names to be derived from
  // the data file.
  State().parameterFilePath.clear();
  State().krgOutputFile = "/w/Untitled.krg";
  AnswerDialogs();
  auto imp = Open(data, 3);
  imp->cmdChange->click();
  imp->cmdOK->click();
  EXPECT_EQ(State().parameterFilePath, (Scratch() / "wells.old.par").string());
  // The output file takes over the data file's folder too, and leaves /w.
  EXPECT_EQ(State().krgOutputFile, (Scratch() / "wells.old.krg").string());
}

TEST_F(ImportWindowTest, MalformedFilesLeaveWorksheetAndProjectAsTheyWere) {
  LoadWalker();
  State().parameterFilePath = "/p/site.par";
  State().parametersChanged = false;
  // A copy of the whole sheet, compared after each file; a reference would follow any change and
  // prove nothing.
  const Sheet before = sheet();
  const std::string title = FromQt(w->txtHeader->toPlainText());
  std::string binary;
  // 131 is odd, so the byte values run through all 256 before they repeat. The 3000 bytes thus
  // hold zeros, line breaks and quotes among the rest.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  const std::pair<fs::path, const char*> files[] = {
      {WriteFile("binary.dat", binary), "No data records were found in this file"},
      {WriteFile("empty.txt", ""), "Zequira detected no records in this file; please check the file format."},
      {WriteFile("words.txt", "title\nX Y Z\nnorth east up\n"), "No data records were found in this file"},
  };
  for (const auto& [file, message] : files) {
    // Two of the files give the same message, so the record is emptied to keep an earlier one from
    // passing for this file's.
    services.messages.shown.clear();
    AnswerDialogs("cmdReplace");
    auto imp = Open(file, 3);
    imp->cmdOK->click();
    EXPECT_TRUE(services.messages.Saw(message, titles::FileAlert)) << file;
    EXPECT_TRUE(State().cancelFlag);
    EXPECT_TRUE(sheet() == before) << file;
    EXPECT_EQ(FromQt(w->txtHeader->toPlainText()), title);
    EXPECT_EQ(State().parameterFilePath, "/p/site.par");
    EXPECT_EQ(State().wsXField, kWalkerX);
  }
}

TEST_F(ImportWindowTest, SelectImportFileLoopsUntilAnImportEndsOrTheDialogIsCancelled) {
  // Choices are handed out in the order they are queued, one for each time the file dialog opens.
  services.dialogs.Choose(WalkerPath(), 3);  // cancelled in the import window
  services.dialogs.Choose(WalkerPath(), 3);  // imported
  int opened = 0;
  DriveDialogs([&opened](QDialog& d) {
    if (auto* imp = qobject_cast<frmDataImport*>(&d)) {
      // Cancelling the first window leads back to the file dialog; accepting the second one ends
      // the loop.
      if (++opened == 1) imp->cmdCancel->click();
      else imp->cmdOK->click();
    }
    return d.result();
  });
  State().parametersChanged = false;
  SelectImportFile(1);
  ASSERT_EQ(services.dialogs.requests.size(), 2u);
  EXPECT_EQ(services.dialogs.requests[0].filter, ImportFileFilter());
  EXPECT_EQ(services.dialogs.requests[0].title, "Select File");
  EXPECT_EQ(services.dialogs.requests[0].filterIndex, 3);
  // The second request already carries the file chosen the first time.
  EXPECT_EQ(services.dialogs.requests[1].fileName, WalkerPath());
  EXPECT_EQ(sheet().LastDataRow(), 470);
  EXPECT_TRUE(State().parametersChanged);
  // A cancelled dialog ends the selection at once.
  services.dialogs.Choose("");
  State().parametersChanged = false;
  SelectImportFile(1);
  EXPECT_FALSE(State().parametersChanged);
}

TEST_F(ImportWindowTest, EveryTableFileTypeImportsTheSameWorksheetContents) {
  // One file to import: its path, the filter index it is opened with, the type the window must
  // report, and the table name it must show, which is the file's base name or, for HTML, the
  // caption.
  struct Source {
    fs::path file;
    int filter;
    const char* type;
    const char* shown;
  };
  // The dBase file is opened twice, because the filter alone decides whether it is reported as
  // dbase or foxpro.
  std::vector<Source> sources = {{DbfFile(), 5, "dbase", "samples"},
                                 {DbfFile(), 6, "foxpro", "samples"},
                                 {Wk1File(), 2, "lotus", "samples"},
                                 {ParadoxFile(), 7, "paradox", "samples"},
                                 {HtmlFile(), 8, "html", "a]b"}};
  if (const fs::path xls = XlsFile(); !xls.empty()) sources.push_back({xls, 1, "excel", "My Data"});
  else std::cout << "LibreOffice (soffice) not installed: no Excel fixture\n";
  // Holds the contents from the first source, against which each later one is compared as a whole.
  std::optional<Sheet> first;
  for (const auto& src : sources) {
    // Clears what the previous source left, so that a failed import cannot pass on old cells.
    w->InitializeDataWorksheet();
    AnswerDialogs();
    auto imp = Open(src.file, src.filter);
    ASSERT_TRUE(imp->loaded()) << src.file;
    EXPECT_EQ(imp->fileType(), src.type);
    ASSERT_EQ(imp->boxWorkSheet->count(), 1) << src.file;
    EXPECT_EQ(FromQt(imp->boxWorkSheet->itemText(0)), src.shown);
    EXPECT_EQ(imp->ssData->sheet().Text(Sheet::kFirstHeaderRow + 1, 1), "X") << src.file;
    // Queued again in each pass, as each import of the three records meets the build's warning
    // once.
    AnswerTheBuildOfAFewSamples();
    imp->cmdOK->click();
    ASSERT_FALSE(State().cancelFlag) << src.file;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(sheet().Value(r + 1, c + 1), kV[r][c]) << src.file;
      EXPECT_EQ(sheet().Text(r + 1, 4), kT[r]) << src.file;
    }
    EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, 3), "Z") << src.file;
    // The same contents, whichever file they came from (names aside: dBase upper-cases them).
    Sheet data = sheet();
    // Blanks the names in the copy only; the worksheet keeps them.
    for (int c = 1; c <= 4; ++c) data.SetText(Sheet::kFirstHeaderRow + 2, c, "");
    if (!first) first = data;
    else EXPECT_TRUE(data == *first) << src.file;
  }
}

TEST_F(ImportWindowTest, TablesThatCannotBeReadKeepTheWindowOrCloseIt) {
  std::string noise(4000, '\0');
  // Fills the file with a fixed pattern of bytes that is no workbook, the same in each run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 37 + 11);
  const fs::path bad = WriteFile("noise.xls", noise);
  auto imp = Open(bad, 1);
  EXPECT_FALSE(imp->loaded());
  EXPECT_TRUE(services.messages.Saw("Sorry, cannot open file \"" + bad.string() + "\".", titles::Alert));

  // A heading row without any record: the table is found but counts as empty, and opening the
  // window already sets the cancel flag.
  const fs::path empty = WriteFile("empty.html", "<html><body><table><tr><th>X</th></tr></table></body></html>");
  auto imp2 = Open(empty, 8);
  EXPECT_TRUE(services.messages.Saw("Table appears to be empty.", titles::Alert));
  EXPECT_TRUE(State().cancelFlag);
}

TEST_F(ImportWindowTest, AReadOfALargeTableShowsProgressAndCancelClosesQuietly) {
  // A dBase table of 400,000 records (4.4 MB): the progress window shows at once.
  std::string b(32, '\0');
  b[0] = 0x03;
  const int records = 400000;
  // Writes the count's four bytes in the machine's own order, low byte first on a little-endian
  // machine.
  std::memcpy(&b[4], &records, 4);
  // 32 bytes of header, one descriptor of 32 and the closing 0x0D make 65. A record is 11 bytes:
  // the deletion mark and a number of width 10.
  b[8] = 65;
  b[10] = 11;
  std::string field(32, '\0');
  field[0] = 'X';
  field[11] = 'N';
  field[16] = 10;
  b += field + "\x0D";
  // Nine blanks, a digit and a blank make the 11 bytes declared above. The first blank is the
  // deletion mark and the other ten characters are the field.
  for (int r = 0; r < records; ++r) b += "         " + std::to_string(r % 10) + " ";
  b += '\x1A';
  const fs::path file = WriteFile("large.dbf", b);
  // Has to be set before the window opens, because a table file is read by the constructor.
  services.progress.cancelAfter = 0;  // Esc at once
  auto imp = Open(file, 5);
  EXPECT_FALSE(imp->loaded());
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_TRUE(services.messages.shown.empty());  // a cancel is not an error
  EXPECT_GE(services.progress.begins, 1);
  // Each progress window that was begun must also be ended when the read is broken off.
  EXPECT_EQ(services.progress.begins, services.progress.ends);
}

TEST_F(ImportWindowTest, PropertiesOfATableAndOfGeoEasText) {
  auto& b = State().baseImport;
  b.InputFileType = "dbase";
  {
    frmDataImportProperties p;
    EXPECT_TRUE(p.tableVariant());
    EXPECT_EQ(p.boxRecordFormat->count(), 1);
    EXPECT_EQ(p.boxMissingValues->count(), 5);
  }
  // Opening the properties for a table file is enough to put the text settings at these values; no
  // box was touched and OK was not pressed.
  EXPECT_EQ(b.RecordFormat, 0);
  EXPECT_EQ(b.CharacterSeparator, ',');
  EXPECT_EQ(b.HeaderFormat, 0);
  EXPECT_EQ(b.FieldNameFormat, 0);
  EXPECT_EQ(b.InputFormatType, 5);

  b.InputFileType = "text";
  ApplyImportPreset(kPresetGeoEas, 0, 0);
  frmDataImportProperties p;
  // The preset's own number is 1. It survives the next two changes, of the record format to 3 and
  // of the separator to a semicolon, and gives way to 5 only when format 1 is chosen.
  EXPECT_EQ(b.InputFormatType, 1);
  p.RecordFormatChosen(3);
  EXPECT_EQ(b.InputFormatType, 1);
  p.txtCharacterSeparatorR->setText(";");
  p.AcceptCharacterSeparatorR();
  EXPECT_EQ(b.CharacterSeparator, ';');
  EXPECT_EQ(b.InputFormatType, 1);
  p.txtCharacterSeparatorR->setText(",");
  p.AcceptCharacterSeparatorR();
  // Typing the comma brings the list back to its first entry, although 3 was chosen before.
  EXPECT_EQ(p.boxRecordFormat->currentIndex(), 0);
  p.RecordFormatChosen(1);
  EXPECT_EQ(b.InputFormatType, 5);
  // The missing character "." means the decimal-point kind.
  p.txtMissingValueCharacter->setText("*");
  p.AcceptMissingCharacter();
  EXPECT_EQ(b.CharacterMissing, '*');
  p.txtMissingValueCharacter->setText(".");
  p.AcceptMissingCharacter();
  // A typed dot is not stored as a character but switches the kind of missing value to 2.
  EXPECT_EQ(b.MissingType, 2);
  p.txtMissingValueNumber->setText("1e3");
  p.AcceptMissingNumber();
  EXPECT_EQ(b.NumericMissing, 1000);
  // The accepted number is written back in plain form: 1e3 is read as 1000 and shown as 1000.
  EXPECT_EQ(p.txtMissingValueNumber->text(), "1000");
}

// A character of two bytes typed into the one-character boxes of File Import Properties (as
// the window system types it: the key of the character with its text) is kept whole: the boxes
// show it, the settings store holds it, settings read again at a start show it, and the import
// splits and marks by it. "§", "·" and "¦" share their first byte, which the boxes once kept alone.
TEST_F(ImportWindowTest, OneCharacterSettingsKeepACharacterOfSeveralBytes) {
  auto& b = State().baseImport;
  b.InputFileType = "text";
  b.InputFormatType = kPresetCustom;
  b.RecordFormat = kRecordCharacter;
  b.HeaderFormat = kHeaderVaries;
  b.FieldNameFormat = 7;
  b.MissingType = kMissingCharacter;
  // Puts the starting settings in the store too, so that the values found there later differ from
  // them only by what the dialog changed.
  ConfigurationSettings("SAVE", "IMPORT");
  const QString section = QString::fromUtf8("\u00A7"), dot = QString::fromUtf8("\u00B7");
  {
    frmDataImportProperties p;
    p.show();
    test::InFront(&p);
    // Each box is left by a click into the next (Tab in these boxes types a tab).
    test::Type(p.txtCharacterSeparatorR, section, false);
    test::Type(p.txtCharacterSeparatorH, section, false);
    test::Type(p.txtMissingValueCharacter, QString::fromUtf8("\u00A6"), false);
    EXPECT_EQ(p.txtMissingValueCharacter->text(), QString::fromUtf8("\u00A6"));
    test::Type(p.txtMissingValueCharacter, dot, false);  // a second character replaces the first
    EXPECT_EQ(p.txtCharacterSeparatorR->text(), section);
    EXPECT_EQ(p.txtCharacterSeparatorH->text(), section);
    EXPECT_EQ(p.txtMissingValueCharacter->text(), dot);
    test::ClickOn(p.cmdOK);
  }
  EXPECT_EQ(Services::Settings().Get(kSettingsApp, "Import", "baseImportCharacterSeparator"), "\u00A7");
  EXPECT_EQ(Services::Settings().Get(kSettingsApp, "Import", "baseImportFieldNameSeparator"), "\u00A7");
  EXPECT_EQ(Services::Settings().Get(kSettingsApp, "Import", "baseImportCharacterMissing"), "\u00B7");
  // A start: the defaults, then the stored settings.
  b = State().baseImportDefaults;
  // `b` refers to the settings in the state, which have just been overwritten by the defaults, so
  // the characters checked next can only have come from the store.
  ConfigurationSettings("GET", "IMPORT");
  EXPECT_EQ(b.CharacterSeparator.Text(), "\u00A7");
  EXPECT_EQ(b.CharacterMissing.Text(), "\u00B7");
  {
    frmDataImportProperties p;
    EXPECT_EQ(p.boxRecordFormat->currentIndex(), kRecordCharacter);
    EXPECT_EQ(p.txtCharacterSeparatorR->text(), section);
    EXPECT_EQ(p.txtCharacterSeparatorH->text(), section);
    EXPECT_EQ(p.txtMissingValueCharacter->text(), dot);
  }
  // The dot occurs twice: inside the third name, where it must stay, and alone as the second field
  // of record 2, where it marks a missing value and leaves the cell empty.
  const fs::path file = WriteFile("section.txt",
                                  "East\u00A7North\u00A7Lead \u00B7 ppm\n1\u00A72\u00A73.5\n4\u00A7\u00B7\u00A76.25\n"
                                  "7\u00A78\u00A7-1\n");
  // The columns are set beforehand because the script below accepts the assignment dialog as it
  // stands.
  State().wsXField = 1, State().wsYField = 2, State().wsZField = 3;
  DriveDialogs([](QDialog& d) {
    if (qobject_cast<frmDataImportAppend*>(&d)) d.findChild<QPushButton*>("cmdReplace")->click();
    else if (auto* as = qobject_cast<frmDataImportWSAssign*>(&d)) as->cmdExit->click();
    return d.result();
  });
  AnswerTheBuildOfAFewSamples();
  auto imp = Open(file, 3);
  ASSERT_TRUE(imp->loaded());
  imp->cmdOK->click();
  EXPECT_FALSE(State().cancelFlag);
  const int names = Sheet::kFirstHeaderRow + 2;
  EXPECT_EQ(sheet().Text(names, 1), "East");
  EXPECT_EQ(sheet().Text(names, 3), "Lead \u00B7 ppm");
  EXPECT_EQ(sheet().LastDataRow(), 3);
  EXPECT_EQ(sheet().Value(1, 3), 3.5);
  EXPECT_EQ(sheet().Value(2, 1), 4);
  EXPECT_TRUE(sheet().IsEmpty(2, 2));
  EXPECT_EQ(sheet().Value(2, 3), 6.25);
  EXPECT_EQ(sheet().Value(3, 3), -1);
}

TEST_F(ImportWindowTest, ReplacingBuiltDataAsksToSaveAndCancelChangesNothing) {
  LoadWalker();
  // Builds the data arrays. Built data together with changed parameters is the situation in which
  // the import asks about saving.
  w->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt);
  State().parametersChanged = true;
  State().parameterFilePath = "/p/site.par";
  const Sheet before = sheet();
  // The names are separated by commas and the records by blanks, so the two lines need different
  // separators.
  const fs::path small = WriteFile("small.txt", "A,B,C\n1 2 3\n4 5 6\n");
  State().preferences.wsDefaultXField = 1;
  State().preferences.wsDefaultYField = 2;
  State().preferences.wsDefaultZField = 3;
  State().wsSIDField = 0, State().wsXField = 1, State().wsYField = 2, State().wsZField = 3;
  ProjectHooks().save = [] { return false; };  // a project module that can save
  // Cancel answers the question about saving, which ends the import before the worksheet is
  // touched.
  services.messages.Answer(MsgAnswer::Cancel);
  AnswerDialogs("cmdReplace");
  auto imp = Open(small, 3);
  imp->cmdOK->click();
  EXPECT_TRUE(services.messages.Saw("Save parameter file?", titles::Query));
  EXPECT_TRUE(sheet() == before);
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(State().parameterFilePath, "/p/site.par");
  // Not saving starts a new project with the new data.
  services.messages.Answer(MsgAnswer::No);
  // The answers are used in order: No for the question about saving, then OK for the warning about
  // two records being too few.
  AnswerTheBuildOfAFewSamples();
  auto again = Open(small, 3);
  again->cmdOK->click();
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_EQ(sheet().LastDataRow(), 2);
  EXPECT_EQ(sheet().Value(2, 3), 6);
  EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, 1), "A");
  EXPECT_EQ(State().parameterFilePath, (Scratch() / "small.par").string());
  // The hooks are global, so the save function is taken out again for the tests that follow.
  ProjectHooks() = {};
}

TEST_F(ImportWindowTest, PropertiesDepartingFromThePresetSelectCustomAndColumnsGoRight) {
  DriveDialogs([](QDialog& d) {
    if (auto* p = qobject_cast<frmDataImportProperties*>(&d)) {
      p->boxRecordFormat->setCurrentIndex(1);
      p->RecordFormatChosen(1);
      p->cmdOK->click();
    } else if (qobject_cast<frmDataImportAppend*>(&d)) {
      d.findChild<QPushButton*>("cmdConcatenate")->click();
    }
    return d.result();
  });
  // Fills the first ten columns, so that the imported ones have to start at column 11.
  for (int c = 1; c <= 10; ++c) sheet().SetNumber(1, c, c);
  const fs::path tabs = WriteFile("tabs.txt", "P\tQ\n1\t2\n3\t4\n");
  auto imp = Open(tabs, 3);
  imp->cmdProperties->click();
  // Choosing another record format in the properties is enough to move the list from its preset to
  // Custom, and the separator becomes a tab.
  EXPECT_EQ(imp->boxInputFormatType->currentText(), "Custom");
  EXPECT_EQ(State().baseImport.CharacterSeparator, '\t');
  State().wsXField = 1, State().wsZField = 2, State().wsYField = 0;
  AnswerTheBuildOfAFewSamples();
  imp->cmdOK->click();
  EXPECT_EQ(State().importAppendMode, kAppendColumns);
  EXPECT_EQ(sheet().Text(Sheet::kFirstHeaderRow + 2, 11), "P");
  // Column 12 is the file's second column, Q, and row 2 its second record: 4.
  EXPECT_EQ(sheet().Value(2, 12), 4);
  EXPECT_EQ(sheet().Value(1, 10), 10);
}

TEST_F(ImportWindowTest, TheImportFileButtonOpensTheImportDialog) {
  // Gives the button its handler; the window by itself does not know the import.
  RegisterImportCommands();
  services.dialogs.Choose("");
  w->cmdSelectFile->click();
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].filter, ImportFileFilter());
  // The handler is shared by all worksheet windows and would outlive this test, so it is removed
  // along with the commands.
  frmDataWS::ImportHandler() = {};
  ClearRegisteredCommands();
}

TEST_F(ImportWindowTest, LargeFilesPreviewTheirStartAndACancelledReadChangesNothing) {
  std::string big = "X\tY\tZ\n";
  for (int r = 1; r <= 5000; ++r)
    big += std::to_string(r) + ".125\t" + std::to_string(2 * r) + ".5\t" + std::to_string(r % 17) + "\n";
  const fs::path file = WriteFile("big.txt", big);
  AnswerDialogs();
  auto imp = Open(file, 3);
  const QString preview = imp->previewText();
  // The preview is cut at kPreviewBytes; the margin of 10 leaves room for the line break and the
  // three dots that mark the cut.
  EXPECT_LT(preview.size(), static_cast<int>(frmDataImport::kPreviewBytes) + 10);
  EXPECT_TRUE(preview.endsWith("\n..."));
  EXPECT_TRUE(preview.startsWith("X\tY\tZ\n1.125\t2.5\t1\n"));
  // Set after the window has opened, so it breaks off the full read started by OK and not the
  // preview.
  services.progress.cancelAfter = 2;  // Esc while the records are read
  imp->cmdOK->click();
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(sheet().LastDataRow(), 0);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(services.progress.begins, services.progress.ends);
}

TEST_F(ImportWindowTest, AssignDialogKeepsZ2AndDriftApartAndRemembersTypedNumbers) {
  auto& s = State();
  s.wsSIDField = 0, s.wsXField = 1, s.wsYField = 2, s.wsZField = 3, s.wsZ2Field = 4, s.wsDriftField = 5;
  // A number remembered for the sample ID, which has no column at present: its box must show the 5
  // without the row being in use.
  services.settings.Set(kSettingsApp, "DialogWSAssign", "txtSIDField", "5");
  {
    frmDataImportWSAssign d;
    // Both Z2 and the drift have a column, but only one of them may be in use: Z2 wins, and the
    // drift's row is unchecked and disabled.
    EXPECT_TRUE(d.chk[4]->isChecked());
    EXPECT_FALSE(d.chk[5]->isChecked());
    EXPECT_FALSE(d.chk[5]->isEnabled());
    EXPECT_FALSE(d.txt[5]->isEnabled());
    EXPECT_EQ(d.txt[0]->text(), "5");
    d.reject();  // the close box
  }
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.wsZ2Field, 4);
  // The drift was shown unchecked, yet closing the dialog leaves its column as it was.
  EXPECT_EQ(s.wsDriftField, 5);
  {
    frmDataImportWSAssign d;
    d.txt[3]->setText("64");
    test::InFront(&d);
    test::ClickThroughWindow(d.updUp[3]);
    // 64 is the last column, so the up arrow leaves it standing.
    EXPECT_EQ(d.txt[3]->text(), "64");
    d.txt[3]->setText("3");
    d.chk[4]->setChecked(false);
    d.cmdExit->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(s.wsSIDField, 0);
  // An unchecked row gives the field 0 on OK, whatever number its box holds.
  EXPECT_EQ(s.wsZ2Field, 0);
  EXPECT_EQ(s.preferences.wsDefaultZField, 3);
  EXPECT_EQ(s.preferences.wsDefaultSIDField, 0);
  // The unused number is kept in the settings for the next opening, while the field and its
  // default are 0.
  EXPECT_EQ(services.settings.Get(kSettingsApp, "DialogWSAssign", "txtSIDField"), "5");
  // A clash keeps the dialog open with the entry error.
  frmDataImportWSAssign d;
  // X holds column 1 as well, which OK must refuse.
  d.txt[2]->setText("1");
  d.chk[2]->setChecked(true);
  d.cmdExit->click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(services.messages.Saw("Y and X are assigned to the same columns", titles::EntryError));
}

TEST_F(ImportWindowTest, AppendQuestionAnswersAndItsCloseBox) {
  const std::pair<const char*, int> buttons[] = {
      {"cmdReplace", 0}, {"cmdAppend", 1}, {"cmdConcatenate", 2}, {"cmdCancel", -1}};
  for (const auto& [name, mode] : buttons) {
    frmDataImportAppend d;
    // Set to true so that each button, Cancel included, is seen to clear it: the dialog reports a
    // cancel by the mode -1 and not by this flag.
    State().cancelFlag = true;
    d.findChild<QPushButton*>(name)->click();
    EXPECT_EQ(d.importAppendMode(), mode);
    EXPECT_FALSE(State().cancelFlag);
  }
  frmDataImportAppend d;
  d.cmdHelp->click();
  // Closing the dialog without an answer counts as Cancel.
  d.reject();
  EXPECT_EQ(d.importAppendMode(), -1);
}

// A picture of the import window on the sample data, kept under the build folder
// (artefacts/worksheet/import_window_<platform>.png) for people to look at.
TEST_F(ImportWindowTest, AListSaysWhatItHoldsAsItDropsDownByTheKeyboardOrTheMouse) {
  // The preset list of a text file and the table list of a table file, each reached by Tab:
  // only a drop-down, by any of its keys or by a click, puts the list's line on the status line.
  struct Case {
    fs::path file;
    int filter;
    const char* list;
    const char* hint;
  };
  const std::vector<Case> cases = {{WalkerPath(), 3, "boxInputFormatType", "Format of data in file"},
                                   {HtmlFile(), 8, "boxWorkSheet", "Choose a worksheet or data table within the file"}};
  struct DropDown {
    const char* how;
    // Opens the list; the keyboard ways ignore the argument, as the list already has the focus
    // when they run.
    std::function<void(QComboBox*)> open;
  };
  const std::vector<DropDown> ways = {
      {"Alt+Down", [](QComboBox*) { test::PressKey(Qt::Key_Down, Qt::AltModifier); }},
      {"F4", [](QComboBox*) { test::PressKey(Qt::Key_F4); }},
      {"Space", [](QComboBox*) { test::PressKey(Qt::Key_Space, Qt::NoModifier, " "); }},
      {"a click", [](QComboBox* list) { test::ClickOn(list); }},
  };
  for (const Case& c : cases) {
    auto imp = Open(c.file, c.filter);
    ASSERT_TRUE(imp->loaded()) << c.list;
    test::InFront(imp.get());
    auto* list = imp->findChild<QComboBox*>(c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible()) << c.list;
    for (const DropDown& way : ways) {
      // Overwrites the hint left by the previous way, so that it cannot pass for a new one.
      services.status.current = "before";
      ASSERT_EQ(test::TabTo(list), list) << c.list;
      EXPECT_EQ(services.status.current, "before") << c.list << ": reaching the list drops nothing down";
      way.open(list);
      EXPECT_TRUE(list->view()->isVisible()) << c.list << " by " << way.how;
      EXPECT_EQ(services.status.current, c.hint) << c.list << " by " << way.how;
      // Closes the open list, so that the next way starts from a closed one; the window itself
      // must survive the key.
      test::PressKey(Qt::Key_Escape);
      EXPECT_FALSE(list->view()->isVisible()) << c.list << " by " << way.how;
      EXPECT_TRUE(imp->isVisible()) << "Esc closed only the open list";
    }
    // Takes the window away before the next case puts its own in front.
    imp->hide();
  }
}

TEST_F(ImportWindowTest, ImportWindowScreenshot) {
  auto imp = Open(WalkerPath(), 3);
  imp->resize(760, 460);
  ASSERT_FALSE(test::SaveScreenshot(imp.get(), "import_window").isEmpty());
  const QString dir = test::ArtefactsDir();
  // Under a real X display, the whole screen as well (ImageMagick's import), frame included.
  if (QApplication::platformName() == "xcb" && std::system("command -v import >/dev/null 2>&1") == 0) {
    // Picks up the whole screen, which is why the window must still be showing here; it is hidden
    // only afterwards.
    const std::string cmd = "import -window root '" + FromQt(dir) + "/import_window_screen.png'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  imp->hide();
  auto tab = Open(HtmlFile(), 8);
  tab->resize(760, 460);
  const QString tablePath = test::SaveScreenshot(tab.get(), "import_window_table");
  ASSERT_FALSE(tablePath.isEmpty());
  const QImage table(tablePath);
  int dark = 0;
  // Looks at every third pixel in both directions, 10 pixels in from the edges. More than 100
  // samples with a grey value below 100 show that something dark, such as text, was drawn and the
  // picture is not blank.
  for (int y = 10; y < table.height() - 10; y += 3)
    for (int x = 10; x < table.width() - 10; x += 3)
      if (qGray(table.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 100);
  tab->hide();
}

}  // namespace
}  // namespace zq
