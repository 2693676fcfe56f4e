// One table of texts, under "." and under "," as the user's decimal separator, through every
// reader of numbers the program has: a cell typed and pasted, a box, the text import, the HTML,
// dBase and Access readers. Each text reads one way everywhere: the value worked by hand from
// the rule (under "." a comma groups digits in threes; under "," it is the decimal point), or
// no number, when every reader keeps the text.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/sheet_block.h"
#include "support/number_readings.h"
#include "support/scripted_services.h"
#include "tables/backends.h"
#include "tables/table_source.h"
#include "worksheet/text_import.h"

namespace zq {
namespace {

using test::kSeparatorReadings;

// What a reader made of a text: its number, or none when it kept the text.
using Read = std::optional<double>;

Read FromCell(const Sheet::CellCopy& c) {
  if (c.type == CellType::Number) return c.value;
  return std::nullopt;
}

Read FromTableCell(const TableCell& c) {
  if (c.kind == TableCell::Kind::Number) return c.number;
  return std::nullopt;
}

class NumberReaders : public test::ServicesTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zq_readers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The rows of the one table of a file of `type`, in the first column, after the names.
  std::vector<Read> TableColumn(const std::string& path, const char* type) {
    std::string error;
    auto source = OpenTableSource(path, type, error);
    EXPECT_TRUE(source) << type << ": " << error;
    if (!source) return {};
    Table t;
    const auto names = source->TableNames();
    EXPECT_FALSE(names.empty()) << type;
    if (names.empty() || !source->ReadTable(names.front(), t, error)) {
      ADD_FAILURE() << type << ": " << error;
      return {};
    }
    std::vector<Read> out;
    for (const auto& row : t.rows) out.push_back(row.empty() ? std::nullopt : FromTableCell(row[0]));
    return out;
  }

  std::string HtmlFile() {
    const std::string path = (dir_ / "cu.html").string();
    std::ofstream out(path);
    out << "<html><body><table><tr><th>Cu</th></tr>\n";
    for (const test::NumberReading& r : kSeparatorReadings) out << "<tr><td>" << r.text << "</td></tr>\n";
    out << "</table></body></html>\n";
    return path;
  }

  // A numeric field holding the texts as a file of another program would hold them.
  std::string DbfFile() {
    const std::string path = (dir_ / "cu.dbf").string();
    DBFHandle h = DBFCreate(path.c_str());
    EXPECT_NE(h, nullptr);
    if (!h) return path;
    DBFAddField(h, "CU", FTDouble, 16, 3);
    int record = 0;
    for (const test::NumberReading& r : kSeparatorReadings) {
      std::string field(16, ' ');
      const std::string text = r.text;
      field.replace(16 - text.size(), text.size(), text);  // right-aligned, as dBase writes numbers
      DBFWriteAttributeDirectly(h, record++, 0, field.data());
    }
    DBFClose(h);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(NumberReaders, EachTextReadsOneWayInEveryReader) {
  for (const char* separator : {".", ","}) {
    SCOPED_TRACE(std::string("the user's separator ") + separator);
    State().decimalSeparator = separator;
    const bool comma = State().decimalSeparator == ",";
    ImportSettings plain = State().baseImport;
    plain.MissingType = kMissingNone;
    const std::vector<Read> html = TableColumn(HtmlFile(), "html");
    const std::vector<Read> dbf = TableColumn(DbfFile(), "dbase");
    ASSERT_EQ(html.size(), std::size(kSeparatorReadings));
    ASSERT_EQ(dbf.size(), std::size(kSeparatorReadings));
    for (std::size_t i = 0; i < std::size(kSeparatorReadings); ++i) {
      const test::NumberReading& r = kSeparatorReadings[i];
      SCOPED_TRACE(r.text);
      const Read expected = comma ? r.comma : r.point;
      const CellEntry typed = ParseCellEntry(r.text);
      EXPECT_EQ(typed.type == CellType::Number ? Read(typed.value) : std::nullopt, expected) << "typed into a cell";
      const SheetBlock pasted = BlockFromText(std::string(r.text) + "\r\n");
      ASSERT_EQ(pasted.cells.size(), 1u);
      EXPECT_EQ(FromCell(pasted.cells[0]), expected) << "pasted into a cell";
      EXPECT_EQ(TextToNumber(r.text), expected) << "typed into a box";
      const ImportCell imported = ConvertImportField(r.text, plain, UserDecimalSeparator());
      EXPECT_EQ(imported.kind == ImportCell::Kind::Number ? Read(imported.value) : std::nullopt, expected)
          << "in a text file";
      double v = 0;
      EXPECT_EQ(ParseTableNumber(r.text, v) ? Read(v) : std::nullopt, expected) << "an Access number";
      EXPECT_EQ(html[i], expected) << "in an HTML table";
      EXPECT_EQ(dbf[i], expected) << "in a dBase numeric field";
    }
  }
}

}  // namespace
}  // namespace zq
