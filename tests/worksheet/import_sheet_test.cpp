/*
 * Checks imports by writing short files to the temporary folder, reading them into a sheet with
 * ImportTextFileToSheet, and comparing the cells, the outcome record and the messages. Most cases
 * start from the tab-separated settings and change only the fields they are about. The fixture's
 * services record messages and progress and supply scripted answers, so no window is needed. Those
 * records add up within a test, so they are cleared wherever a later check must see one import
 * alone.
 */
#include "worksheet/import_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ServicesTest;

// One entry for each of the 64 columns of DataSheet(). The number sets how a value is shown, not
// what is stored: with 2, the value 224.4 has the text "224.40".
std::array<int, 64> Decimals(int d) {
  std::array<int, 64> a;
  a.fill(d);
  return a;
}

// Starts with no data rows, so the rows a test finds afterwards come from its own cells or from
// the import.
Sheet DataSheet() {
  Sheet s(64, 0);
  s.SetHeaderRowCount(3);
  return s;
}

// Binary mode keeps the bytes as given, with no line-end translation on Windows. The stream is a
// temporary that closes at the end of its statement, so the file is complete before the path is
// returned. A name used again overwrites the earlier file.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / ("zq_import_" + name);
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

ImportSettings TabWithNames() {
  ImportSettings s;
  s.RecordFormat = kRecordTab;
  s.CharacterSeparator = '\t';
  s.HeaderFormat = kHeaderVaries;
  s.FieldNameFormat = 5;
  s.MissingType = kMissingNumeric;
  s.NumericMissing = -99;
  return s;
}

TEST_F(ServicesTest, NumbersBeyondTheWorksheetLimitAreImportedAsWritten) {
  // The fourteen nines still become a number. 1.5e14 and -2e300 lie beyond the limit and stay as
  // text, character for character, which makes the two counted in keptAsText.
  const std::string path = WriteTemp("limit.txt", "X\tY\tV\n1\t2\t99999999999999\n3\t4\t1.5e14\n5\t6\t-2e300\n");
  Sheet sheet = DataSheet();
  TextImportOutcome out;
  ASSERT_TRUE(ImportTextFileToSheet(path, TabWithNames(), '.', sheet, kAppendReplace, Decimals(2), out));
  EXPECT_EQ(out.keptAsText, 2);
  EXPECT_EQ(sheet.Type(1, 3), CellType::Number);
  EXPECT_EQ(sheet.Value(1, 3), 99999999999999.0);
  EXPECT_EQ(sheet.Type(2, 3), CellType::Text);
  EXPECT_EQ(sheet.RawText(2, 3), "1.5e14");
  EXPECT_EQ(sheet.RawText(3, 3), "-2e300");

  // Numbers of a spreadsheet or database table: written as their shortest text.
  Sheet table = DataSheet();
  int kept = 0;
  std::vector<std::vector<TableCell>> rows(1);
  for (double v : {1.0, 3e17}) {
    TableCell c;
    c.kind = TableCell::Kind::Number;
    c.number = v;
    rows[0].push_back(c);
  }
  ASSERT_TRUE(PlaceTableRecords(table, rows, 1, 1, TabWithNames(), '.', Decimals(2), {}, &kept));
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(table.Type(1, 1), CellType::Number);
  EXPECT_EQ(table.RawText(1, 2), "3e+17");
}

TEST_F(ServicesTest, LargeFilesShowProgressFromTheStartAndCancelAtEveryStage) {
  std::string text = "X\tY\tV\n";
  for (int i = 0; i < 80000; ++i) text += std::to_string(i) + "\t" + std::to_string(i % 977) + "\t" + std::to_string(i % 13) + ".25\n";
  // Makes sure the generated text really is large, above 1,048,576 bytes, before the progress
  // checks rely on it.
  ASSERT_GT(text.size(), 1u << 20);
  const std::string path = WriteTemp("large.txt", text);
  TextImportOutcome out;
  // Read through: the window shows while the bytes are read, then while records are read into the cells,
  // then, no longer to be cancelled, while they are added.
  Sheet sheet = DataSheet();
  ASSERT_TRUE(ImportTextFileToSheet(path, TabWithNames(), '.', sheet, kAppendReplace, Decimals(2), out));
  EXPECT_EQ(out.recordCount, 80000);
  // One begin with three labels: a single progress display runs through all stages and only its
  // text changes.
  EXPECT_EQ(services.progress.begins, 1);
  ASSERT_EQ(services.progress.labels.size(), 3u);
  EXPECT_EQ(services.progress.labels[0], "Reading file zq_import_large.txt....");
  EXPECT_EQ(services.progress.labels[1], "Reading 80,000 records....");
  EXPECT_EQ(services.progress.labels[2], "Adding 80,000 records to worksheet; this step cannot be cancelled....");
  EXPECT_EQ(services.progress.ends, 1);
  // Cancel while the file is read, and once it is read: nothing placed, no message.
  for (const int after : {0, 2}) {
    services.progress.cancelChecks = 0;
    services.progress.cancelAfter = after;
    Sheet untouched = DataSheet();
    EXPECT_FALSE(ImportTextFileToSheet(path, TabWithNames(), '.', untouched, kAppendReplace, Decimals(2), out));
    EXPECT_EQ(untouched.LastDataRow(), 0) << after;
  }
  // Cancel among the records: the import says it did not finish (its staging sheet is dropped).
  services.progress.cancelChecks = 0;
  services.progress.cancelAfter = 10;
  Sheet staging = DataSheet();
  EXPECT_FALSE(ImportTextFileToSheet(path, TabWithNames(), '.', staging, kAppendReplace, Decimals(2), out));
  // Holds over the finished import and the three cancelled ones, so a cancelled import closes its
  // progress display too.
  EXPECT_EQ(services.progress.begins, services.progress.ends);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ServicesTest, SampleDataImportsWithNamesAndMissingValues) {
  Sheet sheet = DataSheet();
  TextImportOutcome out;
  // The path is built from the source folder set at compile time, so the working directory does
  // not matter.
  ASSERT_TRUE(ImportTextFileToSheet(std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt", TabWithNames(), '.', sheet,
                                    kAppendReplace, Decimals(2), out));
  EXPECT_EQ(out.recordCount, 470);
  EXPECT_EQ(sheet.Text(LastHeaderRow(sheet), 1), "X");
  EXPECT_EQ(sheet.Text(LastHeaderRow(sheet), 4), "U");
  EXPECT_EQ(sheet.LastDataRow(), 470);
  // The sheet keeps six rows beyond the last data row. The append test below agrees: its data ends
  // at row 122 and its row count is 121 + 2 + 5 = 128.
  EXPECT_EQ(sheet.RowCount(), 470 + 6);
  EXPECT_EQ(sheet.Value(3, 3), 224.4);
  EXPECT_EQ(sheet.Text(3, 3), "224.40");
  EXPECT_TRUE(sheet.IsEmpty(1, 4));  // U = -99 is the missing-value indicator
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ServicesTest, AppendBelowStartsAfterTheLastRow) {
  Sheet sheet = DataSheet();
  for (int r = 1; r <= 120; ++r) sheet.SetNumber(r, 1, r);
  const auto path = WriteTemp("append.txt", "1\t2\n3\t4\n");
  ImportSettings s = TabWithNames();
  // The file has no names record, so its first line is already data and belongs in row 121.
  s.HeaderFormat = kHeaderNone;
  TextImportOutcome out;
  ASSERT_TRUE(ImportTextFileToSheet(path, s, '.', sheet, kAppendRows, Decimals(1), out));
  EXPECT_EQ(sheet.Value(121, 1), 1);
  EXPECT_EQ(sheet.Value(122, 2), 4);
  EXPECT_EQ(sheet.RowCount(), 121 + 2 + 5);
  // The pair is row, then column. Columns 1 and 2 hold data after the append, so new columns would
  // start at row 1, column 3.
  EXPECT_EQ(ImportStart(sheet, kAppendColumns), (std::pair<int, int>{1, 3}));
}

// Seventy fields meet 64 columns. With a names record the user is warned, without one the surplus
// is dropped silently, and both imports succeed. Each value equals its field number, so 64 in
// column 64 shows that nothing shifted.
TEST_F(ServicesTest, MoreFieldsThanColumns) {
  std::string names, values;
  for (int i = 1; i <= 70; ++i) {
    names += (i > 1 ? "\t" : "") + ("F" + std::to_string(i));
    values += (i > 1 ? "\t" : "") + std::to_string(i);
  }
  Sheet named = DataSheet();
  TextImportOutcome out;
  ASSERT_TRUE(ImportTextFileToSheet(WriteTemp("wide.txt", names + "\n" + values + "\n"), TabWithNames(), '.', named,
                                    kAppendReplace, Decimals(0), out));
  EXPECT_TRUE(services.messages.Saw("more fields than the destination spreadsheet", titles::FileAlert));
  EXPECT_EQ(named.Value(1, 64), 64);
  services.messages.shown.clear();
  Sheet unnamed = DataSheet();
  ImportSettings s = TabWithNames();
  s.HeaderFormat = kHeaderNone;
  ASSERT_TRUE(ImportTextFileToSheet(WriteTemp("wide2.txt", values + "\n"), s, '.', unnamed, kAppendReplace,
                                    Decimals(0), out));
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(unnamed.Value(1, 64), 64);
}

TEST_F(ServicesTest, MalformedFilesLeaveTheSheetAlone) {
  ImportSettings s = TabWithNames();
  s.RecordFormat = kRecordBlank;
  s.CharacterSeparator = ' ';
  s.FieldNameFormat = 6;
  // The length 10 is passed because the literal contains null bytes, where a plain C string would
  // end. The literal is split after \x7F because E is a hex digit and would be read as part of the
  // escape.
  const std::string cases[] = {std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), "", "only text\nno numbers here\n"};
  for (const auto& bytes : cases) {
    Sheet sheet = DataSheet();
    sheet.SetNumber(1, 1, 42);
    // The whole sheet is compared with this copy, so any change counts, not just a lost 42.
    const Sheet before = sheet;
    TextImportOutcome out;
    services.messages.shown.clear();
    EXPECT_FALSE(ImportTextFileToSheet(WriteTemp("bad.txt", bytes), s, '.', sheet, kAppendReplace, Decimals(2), out));
    EXPECT_TRUE(sheet == before);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, titles::FileAlert);
  }
  // An unreadable file: the read error, answered with Cancel.
  services.messages.Answer(MsgAnswer::Cancel);
  Sheet sheet = DataSheet();
  TextImportOutcome out;
  EXPECT_FALSE(ImportTextFileToSheet("/nonexistent/file.txt", s, '.', sheet, kAppendReplace, Decimals(2), out));
  EXPECT_TRUE(services.messages.Saw("File error while reading import file"));
}

// A file that ends inside a quoted field: one warning naming the quote's line; the records
// before it are imported, or, with none before it (in the names record, in the first record),
// nothing is and the sheet stays as it was.
TEST_F(ServicesTest, AQuoteNeverClosedIsToldAndTheRecordsBeforeItImported) {
  ImportSettings s = TabWithNames();
  s.RecordFormat = kRecordComma;
  s.CharacterSeparator = ',';
  s.FieldNameFormat = 1;
  s.HeaderFormat = kHeaderFixed;  // the records hold texts
  s.HeaderNumFixed = 1;
  struct Case {
    const char* file;
    int line;
    int rows;  // imported; 0: the import stops
  };
  const Case cases[] = {
      {"X,Y,Note\n1,2,\"a\nb\"\n3,4,c\n5,6,\"open\n7,8,d\n", 5, 2},
      {"X,Y,\"Note\n1,2,a\n", 1, 0},
      {"X,Y,Note\n1,2,\"open\n", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Sheet sheet = DataSheet();
    sheet.SetNumber(1, 1, 42);
    const Sheet before = sheet;
    TextImportOutcome out;
    services.messages.shown.clear();
    // The import reports success as soon as one record could be kept, even though the warning is
    // shown.
    EXPECT_EQ(ImportTextFileToSheet(WriteTemp("open.csv", c.file), s, '.', sheet, kAppendReplace, Decimals(2), out),
              c.rows > 0);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, OpenQuoteMessage(c.line));
    EXPECT_EQ(services.messages.shown[0].title, titles::FileAlert);
    if (c.rows == 0) {
      EXPECT_TRUE(sheet == before);
      continue;
    }
    EXPECT_EQ(out.recordCount, c.rows);
    EXPECT_EQ(sheet.LastDataRow(), c.rows);
    // A line break inside a closed quote stays in the cell, and the next record still lands in row
    // 2.
    EXPECT_EQ(sheet.RawText(1, 3), "a\nb");
    EXPECT_EQ(sheet.Value(2, 1), 3);
  }
}

TEST_F(ServicesTest, ColumnAssignmentChecksAndSummary) {
  auto& st = State();
  // A column number of 0 means unassigned, and the state starts with no columns assigned.
  EXPECT_EQ(ColumnAssignmentSummary(st), "None");
  st.wsXField = 1;
  st.wsYField = 2;
  st.wsZField = 3;
  EXPECT_EQ(ColumnAssignmentSummary(st), "X:1, Y:2, Z:3");
  // X and Z unassigned: only the Z message.
  st.wsXField = st.wsZField = 0;
  EXPECT_FALSE(ValidateColumnAssignments(st, 0));
  ASSERT_EQ(services.messages.shown.size(), 1u);
  // rfind with position 0 tests how the message begins; the rest of its text is left open.
  EXPECT_EQ(services.messages.shown[0].text.rfind("Warning: There is no column specified for Z values.", 0), 0u);
  EXPECT_EQ(services.messages.shown[0].title, titles::EntryError);
  // Z in column 6 and drift in 7 of a five-field file: only the drift message.
  services.messages.shown.clear();
  st.wsXField = 1;
  st.wsZField = 6;
  st.wsDriftField = 7;
  EXPECT_FALSE(ValidateColumnAssignments(st, 5));
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Warning: Drift is assigned to a nonexistent column. Please specify a valid column by pressing Change.");
  // Z in column 3 lies within the five fields, and a drift of 0 counts as unassigned, not as a
  // nonexistent column, so the check passes.
  st.wsZField = 3;
  st.wsDriftField = 0;
  EXPECT_TRUE(ValidateColumnAssignments(st, 5));
}

}  // namespace
}  // namespace zq
