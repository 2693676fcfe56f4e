// What the table readers bring in: every kind of Paradox field, texts in the code page their
// table declares, HTML cells that span rows and columns, Lotus small numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/text_utils.h"
#include "support/database_tables.h"
#include "tables/table_source.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The folder is created on the first call and named by the process id, so test programs running at
// the same time do not overwrite each other's tables. Later calls in the same process return the
// same path.
fs::path Scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::path(ZQ_BINARY_DIR) / "table_contents" / std::to_string(::getpid());
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Binary mode keeps bytes such as line ends and zeros as given. The stream is a temporary that
// closes at the end of its statement, so the file is complete before its path goes to a reader.
fs::path WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path p = Scratch() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  return p;
}

// A file that does not open or read is recorded as a failure without stopping the test, and the
// caller gets whatever `t` holds, so its own comparison then runs. A source with no tables gives
// an empty table here and fails only in that comparison.
Table ReadFirstTable(const fs::path& file, const char* type) {
  std::string error;
  auto src = OpenTableSource(file.string(), type, error);
  EXPECT_TRUE(src) << error;
  Table t;
  if (!src || src->TableNames().empty()) return t;
  EXPECT_TRUE(src->ReadTable(src->TableNames().front(), t, error)) << error;
  return t;
}

TableCell Num(double v) { return TableCell::Num(v); }
TableCell Str(const char* s) { return TableCell::Str(s); }
const TableCell kEmpty{};

// Each record cell by cell, padded with empty cells to the longer of the two.
void ExpectRows(const Table& t, const std::vector<std::vector<TableCell>>& rows) {
  // The loop indexes both lists by `r`, so a differing record count must stop here. ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(t.rows.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    // Taking the longer length still catches a surplus cell that holds a value, while trailing
    // empty cells count the same as absent ones. An expected `{}` therefore matches a record of
    // twelve empty cells.
    const size_t n = std::max(t.rows[r].size(), rows[r].size());
    for (size_t c = 0; c < n; ++c) {
      const TableCell got = c < t.rows[r].size() ? t.rows[r][c] : kEmpty;
      const TableCell want = c < rows[r].size() ? rows[r][c] : kEmpty;
      EXPECT_EQ(got, want) << "record " << r + 1 << ", field " << c + 1;
    }
  }
}

// ---------------------------------------------------------------- Paradox field kinds

// Paradox's dates count days from 1 January of year 1 (day 1), times milliseconds from
// midnight, timestamps milliseconds from the day before that date.
long ParadoxDate(int year, int month, int day) { return PX_GregorianToSdn(year, month, day) - 1721425; }
// 14:30:05 is (14 * 60 + 30) * 60 + 5 = 52,205 seconds, so 52,205,000 milliseconds. A whole day is
// 86,400,000, which still fits the 4-byte time field.
long ParadoxTime(int hour, int minute, int second) { return ((hour * 60L + minute) * 60 + second) * 1000; }
// The sum is made in double because it outgrows 32 bits: 15 March 2021 is day 737,864, about 6.4 x
// 10^13 milliseconds. Whole numbers of that size are still exact in a double.
double ParadoxTimestamp(int year, int month, int day, int hour, int minute, int second) {
  return ParadoxDate(year, month, day) * 86400000.0 + ParadoxTime(hour, minute, second);
}

// A table with a field of every kind pxlib writes; record 2 leaves every field empty.
fs::path EveryKindParadoxTable() {
  const fs::path p = Scratch() / "kinds.db";
  // The lengths here fix the byte offsets used in the callback: ID takes 0 to 9, X starts at 10,
  // Sampled at 18, Grade at 22, Checked at 39, and so on to Note at 70. Changing a length or the
  // order moves every offset after it.
  const std::vector<test::ParadoxField> fields = {
      {"ID", pxfAlpha, 10},       {"X", pxfNumber, 8},     {"Sampled", pxfDate, 4},    {"Grade", pxfBCD, 17, 2},
      {"Checked", pxfLogical, 1}, {"At", pxfTime, 4},      {"Logged", pxfTimestamp, 8}, {"Count", pxfShort, 2},
      {"Total", pxfLong, 4},      {"Cost", pxfCurrency, 8}, {"Seq", pxfAutoInc, 4},     {"Note", pxfMemoBLOb, 30}};
  test::WriteParadoxTable(p, fields, 3, 1252, [](pxdoc_t* px, int r, char* rec) {
    if (r == 1) return;
    const bool first = r == 0;
    // These are arrays rather than literals because pxlib's functions take a plain `char*`.
    char id[] = "S1", id3[] = "S3", grade[] = "123.45", grade3[] = "-7.5", note[] = "short memo";
    PX_put_data_alpha(px, rec, 10, first ? id : id3);
    PX_put_data_double(px, rec + 10, 8, first ? 100.5 : -3);
    PX_put_data_long(px, rec + 18, 4, static_cast<int>(first ? ParadoxDate(2021, 3, 15) : ParadoxDate(1999, 12, 31)));
    // The value goes in as text, and the 2 is the field's number of decimals, not its 17 bytes.
    PX_put_data_bcd(px, rec + 22, 2, first ? grade : grade3);
    // Record 3 stores false, and midnight in the next field, to hold them apart from an empty
    // field: they must read as "False" and "00:00:00", where record 2 reads as empty.
    PX_put_data_byte(px, rec + 39, 1, first ? 1 : 0);
    PX_put_data_long(px, rec + 40, 4, static_cast<int>(first ? ParadoxTime(14, 30, 5) : ParadoxTime(0, 0, 0)));
    PX_put_data_double(px, rec + 44, 8,
                       first ? ParadoxTimestamp(2021, 3, 15, 14, 30, 5) : ParadoxTimestamp(2000, 2, 29, 23, 59, 59));
    PX_put_data_short(px, rec + 52, 2, first ? 12 : -5);
    // 70000 does not fit in 16 bits, so reading this field at the width of Count would show.
    PX_put_data_long(px, rec + 54, 4, first ? 70000 : -1);
    PX_put_data_double(px, rec + 58, 8, first ? 19.99 : 0.5);
    PX_put_data_long(px, rec + 66, 4, first ? 1 : 3);
    // Record 3 gets no memo, so its expected row below ends after eleven cells and ExpectRows
    // supplies the empty twelfth.
    if (first) {
      EXPECT_EQ(PX_put_data_blob(px, rec + 70, 30, note, static_cast<int>(std::strlen(note))), 0);
    }
  });
  return p;
}

TEST(TableContents, EveryParadoxFieldKindComesInByTheCellConversion) {
  const Table t = ReadFirstTable(EveryKindParadoxTable(), "paradox");
  EXPECT_EQ(t.fieldNames, (std::vector<std::string>{"ID", "X", "Sampled", "Grade", "Checked", "At", "Logged", "Count",
                                                    "Total", "Cost", "Seq", "Note"}));
  // Dates, times and timestamps as texts in the program's one form, logicals as True/False,
  // BCD and every other number as numbers; an empty field stays empty.
  ExpectRows(t, {{Str("S1"), Num(100.5), Str("2021-03-15"), Num(123.45), Str("True"), Str("14:30:05"),
                  Str("2021-03-15 14:30:05"), Num(12), Num(70000), Num(19.99), Num(1), Str("short memo")},
                 {},
                 {Str("S3"), Num(-3), Str("1999-12-31"), Num(-7.5), Str("False"), Str("00:00:00"),
                  Str("2000-02-29 23:59:59"), Num(-5), Num(-1), Num(0.5), Num(3)}});
  EXPECT_EQ(t.notice, "");
}

TEST(TableContents, AParadoxFieldNoCellCanHoldIsNamedInTheNotice) {
  const fs::path p = Scratch() / "photos.db";
  test::WriteParadoxTable(p, {{"ID", pxfAlpha, 6}, {"Photo", pxfGraphic, 20}, {"Z", pxfNumber, 8}}, 2, 1252,
                          [](pxdoc_t* px, int r, char* rec) {
                            char id[] = "P1";
                            PX_put_data_alpha(px, rec, 6, id);
                            // Z starts at 26, after 6 bytes of ID and 20 of Photo. Nothing is
                            // written to Photo, so the notice has to come from the field's
                            // declared kind and not from its contents.
                            PX_put_data_double(px, rec + 26, 8, r + 0.25);
                          });
  const Table t = ReadFirstTable(p, "paradox");
  ExpectRows(t, {{Str("P1"), kEmpty, Num(0.25)}, {Str("P1"), kEmpty, Num(1.25)}});
  EXPECT_EQ(t.notice, "The field \"Photo\" holds graphics, which cannot be imported; its cells are left empty.");
}

// ---------------------------------------------------------------- code pages

// "Müller 2", "Ærø 3" and "Straße" in code pages 1252 and 850, and as UTF-8.
struct CodedTexts {
  int codePage;
  // Entry i is the same text as entry i of kTexts; the tests pair them by index.
  std::vector<std::string> bytes;
};
// The last literal is split before "e" because a hex escape takes in every hex digit that follows:
// "\x9Fe" would be read as one escape.
const std::vector<std::string> kTexts = {"M\xC3\xBCller 2", "\xC3\x86r\xC3\xB8 3", "Stra\xC3\x9F" "e"};
const CodedTexts kCp1252{1252, {"M\xFCller 2", "\xC6r\xF8 3", "Stra\xDF" "e"}};
const CodedTexts kCp850{850, {"M\x81ller 2", "\x92r\x9B 3", "Stra\xE1" "e"}};

TEST(TableContents, TextsConvertFromTheirCodePage) {
  for (const auto& coded : {kCp1252, kCp850})
    for (size_t i = 0; i < kTexts.size(); ++i)
      EXPECT_EQ(CodePageToUtf8(coded.bytes[i], coded.codePage), kTexts[i]) << coded.codePage;
  // Without a declared code page: UTF-8 stays, other bytes are Latin-1 (as the text import reads them).
  EXPECT_EQ(CodePageToUtf8(kTexts[0], kNoCodePage), kTexts[0]);
  // The byte 0xFC cannot stand in valid UTF-8, so this text takes the Latin-1 path, where it is
  // the same letter as in code page 1252.
  EXPECT_EQ(CodePageToUtf8(kCp1252.bytes[0], kNoCodePage), kTexts[0]);
  // A byte the code page has no character for is replaced, never dropped or passed on raw.
  EXPECT_EQ(CodePageToUtf8("a\x81z", 1252), "a\xEF\xBF\xBDz");
  // A declared UTF-8 table gets no Latin-1 fallback: 0xFF is replaced by U+FFFD (EF BF BD) and its
  // neighbours stay.
  EXPECT_EQ(CodePageToUtf8("a\xFFz", kUtf8CodePage), "a\xEF\xBF\xBDz");
}

TEST(TableContents, DbaseAndParadoxTextsComeFromTheCodePageTheTableDeclares) {
  struct Case {
    const char* declared;  // as shapelib writes it: a language driver, or a code page file
    CodedTexts coded;
  };
  // The two code pages give the accented letters different bytes (ü is 0xFC in 1252 and 0x81 in
  // 850), so a declaration taken for the wrong page changes the text.
  for (const Case& c : {Case{"LDID/87", kCp1252}, Case{"LDID/3", kCp1252}, Case{"LDID/2", kCp850},
                        Case{"850", kCp850}, Case{"ANSI 1252", kCp1252}}) {
    SCOPED_TRACE(c.declared);
    const fs::path p = Scratch() / "coded.dbf";
    std::vector<std::vector<std::string>> records;
    // The coded bytes are written as they are, beside the numbers 1.5, 2.5 and 3.5, which show
    // that each text stays in its own record.
    for (size_t i = 0; i < kTexts.size(); ++i) records.push_back({c.coded.bytes[i], std::to_string(i + 1) + ".5"});
    test::WriteDbfTable(p, c.declared, {{"ID", FTString, 12}, {"Z", FTDouble, 8, 2}}, records);
    const Table t = ReadFirstTable(p, "dbase");
    ExpectRows(t, {{TableCell::Str(kTexts[0]), Num(1.5)},
                   {TableCell::Str(kTexts[1]), Num(2.5)},
                   {TableCell::Str(kTexts[2]), Num(3.5)}});
  }
  for (const auto& coded : {kCp1252, kCp850}) {
    SCOPED_TRACE(coded.codePage);
    const fs::path p = Scratch() / "coded.db";
    // The record count of 3 must match the number of coded texts, since the callback indexes them
    // by record.
    test::WriteParadoxTable(p, {{"ID", pxfAlpha, 12}}, 3, coded.codePage, [&](pxdoc_t* px, int r, char* rec) {
      std::string text = coded.bytes[static_cast<size_t>(r)];
      PX_put_data_alpha(px, rec, 12, text.data());
    });
    const Table t = ReadFirstTable(p, "paradox");
    ExpectRows(t, {{TableCell::Str(kTexts[0])}, {TableCell::Str(kTexts[1])}, {TableCell::Str(kTexts[2])}});
  }
}

// ---------------------------------------------------------------- HTML spans

TEST(TableContents, SpannedHtmlCellsKeepEveryValueUnderItsField) {
  // A cell spanning columns gives its value to the first and leaves the others empty; one spanning
  // rows is repeated in each. In the C2 row, 7 and 9 come down from above, so its second cell, 10,
  // lands under Y. The last row has a colspan with a blank and a trailing letter, and 17 must
  // still come under X.
  const fs::path p = WriteFile("spans.html", R"(<html><body><table>
<tr><th>ID</th><th>X</th><th>Y</th><th>Cu</th></tr>
<tr><td>A1</td><td>100</td><td>200</td><td>987</td></tr>
<tr><td colspan="2">A3</td><td>220</td><td>56</td></tr>
<tr><td rowspan="2">B</td><td>1</td><td>2</td><td>3</td></tr>
<tr><td>4</td><td>5</td><td>6</td></tr>
<tr><td>C1</td><td rowspan="3">7</td><td>8</td><td rowspan="2">9</td></tr>
<tr><td>C2</td><td>10</td></tr>
<tr><td>C3</td><td>11</td><td>12</td></tr>
<tr><td colspan="2" rowspan="2">D</td><td>13</td><td>14</td></tr>
<tr><td>15</td><td>16</td></tr>
<tr><td>E1</td><td colspan=" 3x">17</td></tr>
</table></body></html>)");
  const Table t = ReadFirstTable(p, "html");
  EXPECT_EQ(t.fieldNames, (std::vector<std::string>{"ID", "X", "Y", "Cu"}));
  ExpectRows(t, {{Str("A1"), Num(100), Num(200), Num(987)},
                 {Str("A3"), kEmpty, Num(220), Num(56)},
                 {Str("B"), Num(1), Num(2), Num(3)},
                 {Str("B"), Num(4), Num(5), Num(6)},
                 {Str("C1"), Num(7), Num(8), Num(9)},
                 {Str("C2"), Num(7), Num(10), Num(9)},
                 {Str("C3"), Num(7), Num(11), Num(12)},
                 {Str("D"), kEmpty, Num(13), Num(14)},
                 {Str("D"), kEmpty, Num(15), Num(16)},
                 {Str("E1"), Num(17)}});
}

TEST(TableContents, ARowSpanEndsWithItsRowGroupAndZeroSpansTheGroup) {
  // The span of 5 on G2 stands in a group of one row, so it must stop there. If it ran on, it
  // would take the ID column of the next group and push G3 under Z.
  const fs::path p = WriteFile("groups.html", R"(<html><body><table>
<thead><tr><th>ID</th><th>Z</th></tr></thead>
<tbody><tr><td rowspan="0">G1</td><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr></tbody>
<tbody><tr><td rowspan="5">G2</td><td>4</td></tr></tbody>
<tbody><tr><td>G3</td><td>5</td></tr></tbody>
</table></body></html>)");
  const Table t = ReadFirstTable(p, "html");
  EXPECT_EQ(t.fieldNames, (std::vector<std::string>{"ID", "Z"}));
  ExpectRows(t, {{Str("G1"), Num(1)}, {Str("G1"), Num(2)}, {Str("G1"), Num(3)}, {Str("G2"), Num(4)},
                 {Str("G3"), Num(5)}});
}

// ---------------------------------------------------------------- Lotus small numbers

std::string U16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

TEST(TableContents, LotusSmallNumbersAreTheDivisionTheirScaleCodeMeansAndLabelsAreText) {
  // Every 12-bit mantissa under the scale codes 2 to 5 ("divided by 20, 200, 2000, 20000"),
  // 256 to a row below a row of labels.
  const double divisors[4] = {20, 200, 2000, 20000};
  std::string b;
  // Each record is its type and the length of its body, two bytes each with the low byte first,
  // then the body.
  auto record = [&b](int op, const std::string& body) { b += U16(op) + U16(static_cast<int>(body.size())) + body; };
  // A cell address is two bytes of row, a zero byte for the first sheet, and one byte of column,
  // which is why a row here holds at most 256 cells.
  auto cell = [](int row, int col) { return U16(row) + '\0' + static_cast<char>(col); };
  record(0x0000, U16(0x1000) + std::string(20, '\0'));
  // The labels declare no code page: one that is not UTF-8 reads as Latin-1, as a text file's.
  record(0x0016, cell(0, 0) + "'Caf\xE9" + '\0');
  for (int col = 1; col < 256; ++col) record(0x0016, cell(0, col) + "'F" + std::to_string(col) + '\0');
  // 4 codes x 4096 mantissas make 16,384 cells, or 64 rows of 256.
  for (int k = 0; k < 4 * 4096; ++k) {
    const int code = 2 + k / 4096, mantissa = k % 4096 - 2048;
    // The mantissa fills the upper 12 bits, the code the three below, and the low bit marks a
    // scaled number. For k = 0, mantissa -2048 under code 2 gives 0x8005; the cast keeps the low
    // 16 bits of the negative value.
    const auto raw = static_cast<std::uint16_t>((mantissa << 4) | (code << 1) | 1);
    record(0x0018, cell(1 + k / 256, k % 256) + U16(raw));
  }
  record(0x0001, "");
  const Table t = ReadFirstTable(WriteFile("small.wk3", b), "lotus");
  // This has to be fatal, because the loop below indexes 64 rows.
  ASSERT_EQ(t.rows.size(), 64u);
  EXPECT_EQ(t.fieldNames[0], "Caf\xC3\xA9");
  int wrong = 0;
  for (int k = 0; k < 4 * 4096; ++k) {
    const int code = 2 + k / 4096, mantissa = k % 4096 - 2048;
    const TableCell& got = t.rows[static_cast<size_t>(k / 256)][static_cast<size_t>(k % 256)];
    // The expected value is the division itself, -2048 / 20 = -102.4 for the first cell, since
    // multiplying by 0.05 can round differently. `wrong` rises only on a mismatch, and only the
    // first five are printed while the rest are still counted.
    if (got != Num(mantissa / divisors[code - 2]) && ++wrong <= 5)
      ADD_FAILURE() << mantissa << " under code " << code << " reads " << got;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zq
