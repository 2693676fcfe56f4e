#include "worksheet/text_import.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

ImportSettings Settings(int recordFormat, int headerFormat, int fieldNameFormat, int missingType = 0) {
  ImportSettings s;
  s.RecordFormat = recordFormat;
  s.CharacterSeparator = recordFormat == kRecordComma ? ',' : recordFormat == kRecordTab ? '\t' : ' ';
  s.HeaderFormat = headerFormat;
  s.FieldNameFormat = fieldNameFormat;
  s.MissingType = missingType;
  return s;
}

struct Parsed {
  TextImportHeader header;
  TextImportRecords records;
  TextImportError error;
};

Parsed Parse(std::string_view bytes, const ImportSettings& s, char dec = '.') {
  Parsed p;
  const std::string text = NormalizeImportText(bytes);
  p.error = ReadTextImportHeader(text, s, dec, p.header);
  if (p.error == TextImportError::None) p.error = ReadTextImportRecords(text, p.header, s, p.records);
  return p;
}

using Fields = std::vector<std::string>;

TEST(TextImport, GeoEasFileGivesTitleNamesAndFields) {
  const auto p = Parse("Walker Lake sample\n3\nX\nY\nV\n11 8 0.0\n8 30 224.4\n",
                       Settings(kRecordBlank, kHeaderOnRecord2, 8));
  ASSERT_EQ(p.error, TextImportError::None);
  EXPECT_EQ(p.header.headerCount, 5);
  EXPECT_EQ(p.header.fieldCount, 3);
  EXPECT_EQ(p.header.fieldNames, (Fields{"X", "Y", "V"}));
  EXPECT_EQ(p.header.descriptionLines.front(), "Walker Lake sample");
  ASSERT_EQ(p.records.records.size(), 2u);
  EXPECT_EQ(p.records.records[1], (Fields{"8", "30", "224.4"}));
}

// A file, how it is read, and the field names it must give.
struct NamesCase {
  const char* file;
  int recordFormat, nameFormat;
  Fields names;
};

TEST(TextImport, NamesRecordFormats) {
  const NamesCase cases[] = {
      {"\"Easting\",\"Northing\",\"Z\"\n1,2,3\n", kRecordComma, 2, {"Easting", "Northing", "Z"}},
      {"<X> <Y> <Z>\n1 2 3\n", kRecordBlank, 3, {"X  ", "Y  ", "Z"}},
      {"X,Y,Z\n1,2,3\n", kRecordComma, 4, {"X", "Y", "Z"}},
      {"X\tY\tZ\n1\t2\t3\n", kRecordTab, 5, {"X", "Y", "Z"}},
      {"X    Y  Z\n1 2 3\n", kRecordBlank, 6, {"X", "Y", "Z"}},
      {"title\nX Y Z\n1 2 3\n", kRecordBlank, 1, {"X", "Y", "Z"}},
  };
  for (const auto& c : cases) {
    const auto p = Parse(c.file, Settings(c.recordFormat, kHeaderVaries, c.nameFormat));
    ASSERT_EQ(p.error, TextImportError::None) << c.file;
    EXPECT_EQ(p.header.fieldNames, c.names) << c.file;
    EXPECT_EQ(p.header.fieldCount, static_cast<int>(c.names.size()));
  }
  // A quoted names record whose last quote has no partner is a read error (a quote that opens
  // a field and is never closed is another matter: AQuoteNeverClosedIsReported...).
  EXPECT_EQ(Parse("\"X\",Y\"\n1,2\n", Settings(kRecordComma, kHeaderVaries, 2)).error, TextImportError::ReadError);
}

TEST(TextImport, RecordDelimiters) {
  auto comma = Parse("1,,3,\n", Settings(kRecordComma, kHeaderNone, 0));
  EXPECT_EQ(comma.records.records[0], (Fields{"1", "", "3", ""}));
  EXPECT_EQ(comma.header.fieldCount, 4);
  auto blank = Parse("   1   2 3   \n", Settings(kRecordBlank, kHeaderNone, 0));
  EXPECT_EQ(blank.records.records[0], (Fields{"1", "2", "3"}));
  auto tab = Parse("1\t\t3\n", Settings(kRecordTab, kHeaderNone, 0));
  EXPECT_EQ(tab.records.records[0], (Fields{"1", "", "3"}));
}

// Fields in double quotes, as spreadsheets and R's write.csv write them, under every delimiter
// the import offers: the quotes go, a doubled quote is one, a delimiter inside stays.
TEST(TextImport, QuotedFieldsUnderEveryDelimiter) {
  struct Case {
    int recordFormat;
    char character;  // the user's delimiter of record format 3
    const char* record;
    Fields fields;
  };
  const Case cases[] = {
      {kRecordComma, 0, "\"Stein, left bank\",1", {"Stein, left bank", "1"}},
      {kRecordComma, 0, "\"Maas \"\"Grensmaas\"\" reach\",2", {"Maas \"Grensmaas\" reach", "2"}},
      // Several changed fields in one record each keep their own text.
      {kRecordComma, 0, "\"a\"\"b\",\"c\"\"d\",\"\"\"\"", {"a\"b", "c\"d", "\""}},
      {kRecordComma, 0, "\"\",3,\"\"", {"", "3", ""}},
      {kRecordComma, 0, " \"x\" , 4", {"x", " 4"}},              // blanks around the quotes go
      {kRecordComma, 0, "12\",5,a\"b\"", {"12\"", "5", "a\"b\""}},  // quotes not at the start stay
      {kRecordComma, 0, "\"ab\"cd,7", {"abcd", "7"}},
      {kRecordComma, 0, "\"1.5\",\"-2\"", {"1.5", "-2"}},
      {kRecordTab, 0, "\"a\tb\"\t\"c d\"\t1", {"a\tb", "c d", "1"}},
      {kRecordTab, 0, "\"\"\t\t2", {"", "", "2"}},
      // Free format: blanks inside quotes stay, a quoted empty field is a field.
      {kRecordBlank, 0, "  \"New York\"   3  \"x \"\"y\"\"\"  ", {"New York", "3", "x \"y\""}},
      {kRecordBlank, 0, "\"\"  4\t\"a\tb\"", {"", "4", "a\tb"}},
      {kRecordBlank, 0, "\"a b\"c d", {"a bc", "d"}},
      {kRecordCharacter, ';', "\"1;5\";\"a \"\"b\"\"\";2", {"1;5", "a \"b\"", "2"}},
      {kRecordCharacter, '|', "\"x|y\"|\"\"|z", {"x|y", "", "z"}},
      // A double quote as the delimiter quotes nothing.
      {kRecordCharacter, '"', "a\"\"b\"c", {"a", "", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    auto s = Settings(c.recordFormat, kHeaderNone, 0);
    if (c.recordFormat == kRecordCharacter) s.CharacterSeparator = c.character;
    const auto p = Parse(c.record, s);
    ASSERT_EQ(p.error, TextImportError::None);
    ASSERT_EQ(p.records.records.size(), 1u);
    EXPECT_EQ(p.records.records[0], c.fields);
    EXPECT_EQ(p.header.fieldCount, static_cast<int>(c.fields.size()));  // counted without names
  }
}

// A line end or a tab inside double quotes belongs to the field, so a record (data, header or
// names) may span lines, under every delimiter; the records and names come out as R's read.csv
// (and Python's csv module) read them.
TEST(TextImport, QuotedFieldsHoldLineEndsAndTabs) {
  struct Case {
    int recordFormat;
    char character;  // the user's delimiter of record format 3
    int headerFormat, nameFormat;
    const char* file;
    int headerCount;
    Fields names;
    std::vector<Fields> records;
  };
  const Case cases[] = {
      {kRecordComma, 0, kHeaderNone, 0, "1,\"two\nlines\",2\n3,\"a\tb\",4\n", 0,
       {}, {{"1", "two\nlines", "2"}, {"3", "a\tb", "4"}}},
      // Line ends of every kind inside the quotes read as one "\n", as outside them.
      {kRecordComma, 0, kHeaderNone, 0, "1,\"a\r\nb\rc\"\r\n2,d\r\n", 0, {}, {{"1", "a\nb\nc"}, {"2", "d"}}},
      // Empty lines and a doubled quote inside, and a quoted field ending a record.
      {kRecordComma, 0, kHeaderNone, 0, "\"\n\n\"\"x\"\"\n\",5\n6,\"\n\"", 0, {}, {{"\n\n\"x\"\n", "5"}, {"6", "\n"}}},
      {kRecordTab, 0, kHeaderNone, 0, "\"a\nb\"\t1\n\"c\td\"\t2\n", 0, {}, {{"a\nb", "1"}, {"c\td", "2"}}},
      {kRecordBlank, 0, kHeaderNone, 0, "  \"New\nYork\"  3\n\"a\tb\" 4\n", 0, {}, {{"New\nYork", "3"}, {"a\tb", "4"}}},
      {kRecordCharacter, ';', kHeaderNone, 0, "\"1;\n5\";2\n3;4\n", 0, {}, {{"1;\n5", "2"}, {"3", "4"}}},
      // A quote that does not begin a field quotes nothing: its line is a record of its own.
      {kRecordComma, 0, kHeaderNone, 0, "12\",5\n6,7\"\n", 0, {}, {{"12\"", "5"}, {"6", "7\""}}},
      // A names record across two lines: one header record, found by the fixed count, by
      // detection, and with names in quotes.
      {kRecordComma, 0, kHeaderFixed, 1, "\"x\",\"site\nnote\"\n1,\"a\nb\"\n", 1,
       {"x", "site\nnote"}, {{"1", "a\nb"}}},
      {kRecordComma, 0, kHeaderVaries, 4, "\"x\",\"site\nnote\"\n1,2\n", 1, {"x", "site\nnote"}, {{"1", "2"}}},
      {kRecordComma, 0, kHeaderVaries, 2, "\"x\",\"y\nm\"\n1,2\n", 1, {"x", "y\nm"}, {{"1", "2"}}},
      {kRecordBlank, 0, kHeaderVaries, 6, "\"Easting\nm\" Z\n1 2\n", 1, {"Easting\nm", "Z"}, {{"1", "2"}}},
      // Under detection a record whose quoted text spans lines is one header record.
      {kRecordComma, 0, kHeaderVaries, 4, "\"title\n1,2\"\nX,Y\n3,4\n", 2, {"X", "Y"}, {{"3", "4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto s = Settings(c.recordFormat, c.headerFormat, c.nameFormat);
    if (c.recordFormat == kRecordCharacter) s.CharacterSeparator = c.character;
    s.HeaderNumFixed = 1;
    const auto p = Parse(c.file, s);
    ASSERT_EQ(p.error, TextImportError::None);
    EXPECT_EQ(p.header.headerCount, c.headerCount);
    EXPECT_EQ(p.header.fieldNames, c.names);
    EXPECT_EQ(p.records.records, c.records);
    EXPECT_EQ(p.records.openQuoteLine, 0u);
    TextImportRecordReader reader(NormalizeImportText(c.file), p.header, s);
    EXPECT_EQ(reader.Count(), c.records.size());
  }
}

// A file that ends inside a quoted field: the line of the quote is told, the records before it
// are read, and the one holding it and the rest are not.
TEST(TextImport, AQuoteNeverClosedIsReportedAndTheRecordsBeforeItKept) {
  struct Case {
    int recordFormat, headerFormat;
    const char* file;
    TextImportError error;
    size_t line;
    std::vector<Fields> records;
  };
  const Case cases[] = {
      {kRecordComma, kHeaderNone, "\"open,6", TextImportError::OpenQuote, 1, {}},
      {kRecordComma, kHeaderNone, "1,2\n3,\"x\ny\"\n5,\"open\n7,8\n", TextImportError::None, 4,
       {{"1", "2"}, {"3", "x\ny"}}},
      // The quote of a record that began lines before it.
      {kRecordComma, kHeaderNone, "1,2\n\"a\nb\",\"c\n", TextImportError::None, 3, {{"1", "2"}}},
      {kRecordBlank, kHeaderNone, "1 2\r\n3 \"x\r\n", TextImportError::None, 2, {{"1", "2"}}},
      {kRecordTab, kHeaderFixed, "X\tY\n1\t\"a\"\"\n", TextImportError::OpenQuote, 2, {}},
      // In the header: the names record, and under detection a header record before any data.
      {kRecordComma, kHeaderFixed, "\"X\",\"Y\n1,2\n", TextImportError::OpenQuote, 1, {}},
      {kRecordComma, kHeaderVaries, "\"X\",\"Y\n1,2\n", TextImportError::OpenQuote, 1, {}},
      {kRecordComma, kHeaderVaries, "title\n\"X,Y\n1,2\n", TextImportError::OpenQuote, 2, {}},
      // Under detection a data record before the quote is kept.
      {kRecordComma, kHeaderVaries, "X,Y\n1,2\n\"3\n", TextImportError::None, 3, {{"1", "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto s = Settings(c.recordFormat, c.headerFormat, c.headerFormat == kHeaderNone ? 0 : 1);
    s.HeaderNumFixed = 1;
    const auto p = Parse(c.file, s);
    EXPECT_EQ(p.error, c.error);
    // Told by the header when it needs the record, else by the records.
    EXPECT_EQ(p.header.openQuoteLine ? p.header.openQuoteLine : p.records.openQuoteLine, c.line);
    EXPECT_EQ(p.records.records, c.records);
  }
  EXPECT_EQ(OpenQuoteMessage(12),
            "The double quote that opens a field on line 12 of this file is never closed; that record and the "
            "rest of the file will be ignored.");
}

TEST(TextImport, QuotedNamesAndQuotedNumbers) {
  // R's write.csv of the meuse data read with the comma defaults: names without quotes, and the
  // header found because a record of numbers, quoted or not, is a data record.
  const NamesCase cases[] = {
      {"\"x\",\"y\",\"zinc\",\"copper\"\n181072,333611,1022,85\n", kRecordComma, 4, {"x", "y", "zinc", "copper"}},
      {"\"\",\"x\",\"zinc\"\n\"1\",181072,1022\n", kRecordComma, 1, {"", "x", "zinc"}},
      {"\"Zinc, ppm\",\"Cu \"\"total\"\"\"\n1,2\n", kRecordComma, 4, {"Zinc, ppm", "Cu \"total\""}},
      {"\"X\"\t\"Y m\"\n1\t2\n", kRecordTab, 5, {"X", "Y m"}},
      {"\"X\"\t\"Y m\"\n1\t2\n", kRecordTab, 1, {"X", "Y m"}},
      {"\"Easting m\"  \"Z\"\n1 2\n", kRecordBlank, 6, {"Easting m", "Z"}},
      // Names like the blank-separated records: every blank or tab ends a name.
      {"\"X m\"\t\"Y\"  \"Z\"\n1 2 3\n", kRecordBlank, 1, {"X m", "Y", "", "Z"}},
      {"\"a;b\";\"c\"\n1;2\n", kRecordCharacter, 7, {"a;b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto s = Settings(c.recordFormat, kHeaderVaries, c.nameFormat);
    s.CharacterSeparator = ';';
    s.FieldNameSeparator = ';';
    const auto p = Parse(c.file, s);
    ASSERT_EQ(p.error, TextImportError::None);
    EXPECT_EQ(p.header.headerCount, 1);
    EXPECT_EQ(p.header.fieldNames, c.names);
    ASSERT_EQ(p.records.records.size(), 1u);
  }
  // A quoted number is a number.
  const auto s = Settings(kRecordComma, kHeaderNone, 0);
  const auto p = Parse("\"1\",\"2.5\",\"a\"\n", s);
  EXPECT_EQ(ConvertImportField(p.records.records[0][1], s, '.').kind, ImportCell::Kind::Number);
  EXPECT_DOUBLE_EQ(ConvertImportField(p.records.records[0][1], s, '.').value, 2.5);
  EXPECT_EQ(ConvertImportField(p.records.records[0][2], s, '.').text, "a");
  // A record holding a quoted text is a header record, as any text makes it.
  EXPECT_FALSE(LooksNumeric("1,2,\"Meers\"", s, '.'));
  EXPECT_TRUE(LooksNumeric("\"1\", 2,\"\"", s, '.'));
}

// A delimiter, a names delimiter and a missing-value mark of more than one byte in UTF-8 are
// each one character: records split on the whole character, quotes keep it inside a field,
// and a character that shares its first byte with the delimiter ("§" and "¦" both begin with
// 0xC2) stays inside the field.
TEST(TextImport, CharactersOfSeveralBytesSplitAndMarkWhole) {
  const struct {
    const char* delimiter;
    const char* missing;
  } cases[] = {{"\u00A7", "\u00B7"}, {"\u00A6", "\u00A7"}, {"\u00B7", "\u00A6"}, {"\u20AC", "\u2014"},
               {"\U0001F600", "\U0001F4A7"}, {";", "*"}};
  for (const auto& c : cases) {
    const std::string d = c.delimiter, m = c.missing;
    SCOPED_TRACE(d);
    auto s = Settings(kRecordCharacter, kHeaderFixed, 7, kMissingCharacter);
    s.HeaderNumFixed = 1;
    s.CharacterSeparator = *OneCharacter::First(d);
    s.FieldNameSeparator = *OneCharacter::First(d);
    s.CharacterMissing = *OneCharacter::First(m);
    const std::string file = "X" + d + "Y" + d + "Name\n" + "1" + d + m + d + "\"a" + d + "b\"\n" + "2.5" + d + "3" + d +
                             "x" + m + "y\n" + m + d + "4" + d + "\u00C2\n";
    const auto p = Parse(file, s);
    ASSERT_EQ(p.error, TextImportError::None);
    EXPECT_EQ(p.header.headerCount, 1);
    EXPECT_EQ(p.header.fieldNames, (Fields{"X", "Y", "Name"}));
    const std::string missing(1, kMissingPlaceholder);
    ASSERT_EQ(p.records.records.size(), 3u);
    EXPECT_EQ(p.records.records[0], (Fields{"1", missing, "a" + d + "b"}));
    EXPECT_EQ(p.records.records[1], (Fields{"2.5", "3", "x" + m + "y"}));
    EXPECT_EQ(p.records.records[2], (Fields{missing, "4", "\u00C2"}));
    EXPECT_TRUE(LooksNumeric("1" + d + m + d + "2", s, '.'));
    EXPECT_FALSE(LooksNumeric("1" + d + m + "x" + d + "2", s, '.'));
  }
}

TEST(TextImport, LineEndsBomAndCodePageReadAlike) {
  const auto s = Settings(kRecordBlank, kHeaderVaries, 1);
  const auto lf = Parse("X Y Z\n1 2 3\n4 5 6", s);
  const auto crlf = Parse("\xEF\xBB\xBFX Y Z\r\n1 2 3\r\n4 5 6\r\n", s);
  const auto cr = Parse("X Y Z\r1 2 3\r4 5 6\r", s);
  EXPECT_EQ(lf.records.records, crlf.records.records);
  EXPECT_EQ(lf.records.records, cr.records.records);
  EXPECT_EQ(lf.header.fieldNames, crlf.header.fieldNames);
  EXPECT_EQ(lf.records.records.size(), 2u);  // the last line without a line end counts
  EXPECT_EQ(NormalizeImportText("Z\xB5m"), "Z\xC2\xB5m");  // Latin-1 micro sign
}

TEST(TextImport, RecordsEndWithTheLastLineThatIsNotBlank) {
  struct Case {
    const char* text;
    std::vector<Fields> records;
  };
  const Case cases[] = {
      {"X,Y\n1,2\n \t\n\n  \n", {{"1", "2"}}},
      {"X,Y\n1,2\n\n3,4", {{"1", "2"}, {""}, {"3", "4"}}},  // an empty record between stays
      {"X,Y\n1,2\t \n", {{"1", "2\t "}}},
      {"X,Y\n \n\t\n", {}},
  };
  auto s = Settings(kRecordComma, kHeaderFixed, 0);
  s.HeaderNumFixed = 1;
  for (const Case& c : cases) {
    const auto p = Parse(c.text, s);
    SCOPED_TRACE(c.text);
    if (c.records.empty()) {
      EXPECT_EQ(p.error, TextImportError::NoRecords);
      continue;
    }
    ASSERT_EQ(p.error, TextImportError::None);
    EXPECT_EQ(p.records.records, c.records);
  }
}

TEST(TextImport, HeaderDetection) {
  const auto s = Settings(kRecordBlank, kHeaderVaries, 1);
  // A number with a signed exponent is a number.
  auto p = Parse("X Y Z\n1.5E+03 2 3\n", s);
  EXPECT_EQ(p.header.headerCount, 1);
  EXPECT_EQ(p.records.records.size(), 1u);
  // An empty line between title and names stays in the description.
  p = Parse("Title\n\nX Y Z\n1 2 3\n", s);
  EXPECT_EQ(p.header.headerCount, 2);
  EXPECT_EQ(p.header.descriptionLines, (Fields{"Title", "", "X Y Z"}));
  EXPECT_EQ(p.header.fieldNames, (Fields{"X", "Y", "Z"}));
  // Decimal commas are numbers under a comma decimal separator only.
  EXPECT_TRUE(LooksNumeric("3,14 2,5", s, ','));
  EXPECT_FALSE(LooksNumeric("3,14 2,5", s, '.'));
  EXPECT_TRUE(LooksNumeric("3,14", Settings(kRecordComma, kHeaderVaries, 1), '.'));
  // No numeric line at all: no records, and the message asks for a fixed header.
  p = Parse("a b\nc d\n", s);
  EXPECT_EQ(p.error, TextImportError::NoRecords);
  EXPECT_NE(NoRecordsMessage(p.header, s, '.').find("Try specifying a fixed number"), std::string::npos);
  const auto none = Settings(kRecordBlank, kHeaderNone, 0);
  EXPECT_EQ(NoRecordsMessage(Parse("", none).header, none, '.'),
            "Zequira detected no records in this file; please check the file format.");
}

// A header detected by its text keeps in the description every line read from the first
// header record to the first data record, empty lines included, each trimmed; empty lines
// before the first header record leave no trace.
TEST(TextImport, DetectedHeaderKeepsItsEmptyLinesInTheDescription) {
  struct Case {
    const char* text;
    Fields description;
    int headerCount;
  };
  const Case cases[] = {
      {"Title\nX Y Z\n\n1 2 3\n", {"Title", "X Y Z", ""}, 2},
      {"\n \nTitle\n\nX Y Z\n  \n\t\n1 2 3\n", {"Title", "", "X Y Z", "", ""}, 2},
      {"  Title  \r\n\r\nX Y Z\r\n1 2 3\r\n", {"Title", "", "X Y Z"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = Parse(c.text, Settings(kRecordBlank, kHeaderVaries, 1));
    ASSERT_EQ(p.error, TextImportError::None);
    EXPECT_EQ(p.header.descriptionLines, c.description);
    EXPECT_EQ(p.header.headerCount, c.headerCount);
    EXPECT_EQ(p.header.fieldNames, (Fields{"X", "Y", "Z"}));
    EXPECT_EQ(p.records.records, (std::vector<Fields>{{"1", "2", "3"}}));
  }
}

TEST(TextImport, FixedHeaderCountsAndFaults) {
  auto s = Settings(kRecordBlank, kHeaderFixed, 0);
  s.HeaderNumFixed = 2;
  auto p = Parse("a\n1 2\n3 4\n", s);
  EXPECT_EQ(p.header.headerCount, 2);
  EXPECT_EQ(p.records.records.size(), 1u);
  s.HeaderNumFixed = 5;
  EXPECT_EQ(Parse("a\n1 2\n", s).error, TextImportError::ReadError);
  EXPECT_EQ(Parse("title\nthree\nX\n", Settings(kRecordBlank, kHeaderOnRecord2, 8)).error,
            TextImportError::ReadError);
}

TEST(TextImport, MissingValueKinds) {
  // Type 2: a lone "." between fields is missing; first and last stay text.
  auto p = Parse(".\t.\t.\n", Settings(kRecordTab, kHeaderNone, 0, kMissingPoint));
  EXPECT_EQ(p.records.records[0], (Fields{".", std::string(1, kMissingPlaceholder), "."}));
  // Type 3: whole fields equal to the indicator only, never characters inside values.
  auto s3 = Settings(kRecordBlank, kHeaderNone, 0, kMissingCharacter);
  s3.CharacterMissing = '*';
  p = Parse("1 * 1*2\n", s3);
  EXPECT_EQ(p.records.records[0], (Fields{"1", std::string(1, kMissingPlaceholder), "1*2"}));
  EXPECT_EQ(ConvertImportField("1*2", s3, '.').kind, ImportCell::Kind::Text);
  EXPECT_EQ(ConvertImportField(std::string(1, kMissingPlaceholder), s3, '.').kind, ImportCell::Kind::Empty);
  // Type 1: exactly the numeric indicator is emptied.
  auto s1 = Settings(kRecordBlank, kHeaderNone, 0, kMissingNumeric);
  s1.NumericMissing = -99;
  EXPECT_EQ(ConvertImportField("-99", s1, '.').kind, ImportCell::Kind::Empty);
  const auto kept = ConvertImportField("-99.0001", s1, '.');
  EXPECT_EQ(kept.kind, ImportCell::Kind::Number);
  EXPECT_DOUBLE_EQ(kept.value, -99.0001);
  // Type 0: text stays text, numbers become numbers.
  const auto s0 = Settings(kRecordBlank, kHeaderNone, 0, kMissingNone);
  EXPECT_EQ(ConvertImportField("abc", s0, '.').text, "abc");
  EXPECT_DOUBLE_EQ(ConvertImportField("12.5", s0, '.').value, 12.5);
}

TEST(TextImport, GslibGridOrder) {
  const Fields file{"1", "2", "3", "4", "5", "6"};
  EXPECT_EQ(GslibToWorksheetOrder(file, 3, 2), (Fields{"1", "4", "2", "5", "3", "6"}));
  EXPECT_EQ(GslibToWorksheetOrder({"1", "2", "3", "4"}, 3, 2), (Fields{"1", "4", "2", "", "3", ""}));
}

}  // namespace
}  // namespace zq
