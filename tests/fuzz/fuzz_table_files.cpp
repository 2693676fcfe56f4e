// Fuzz target of the spreadsheet and database files: the first byte picks the file type
// (Lotus 1-2-3 read by our own reader in this process; Excel, Access, dBase, Paradox and HTML
// read through their libraries in a child process), the rest is the file. Every table the
// file lists is read and placed into a worksheet as the import places it.
#include <array>
#include <cstdint>
#include <string>

#include "core/sheet.h"
#include "fuzz_support.h"
#include "tables/table_source.h"
#include "worksheet/import_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  if (size < 1) return 0;
  struct Type {
    const char* word;
    const char* extension;
  };
  static const Type kTypes[] = {{"lotus", ".wk1"}, {"lotus", ".wk3"}, {"excel", ".xls"}, {"access", ".mdb"},
                                {"dbase", ".dbf"}, {"paradox", ".db"}, {"html", ".html"}};
  const Type& type = kTypes[data[0] % 7];
  const std::string path = fuzz::InputFile(data + 1, size - 1, type.extension);

  fuzz::Begin(size);
  {
    std::string error;
    auto source = OpenTableSource(path, type.word, error);
    if (source) {
      const auto entries = TableListEntries(type.word, source->TableNames(), path);
      for (std::size_t i = 0; i < entries.size() && i < 2; ++i) {
        Table table;
        if (!source->ReadTable(entries[i].sourceName, table, error)) continue;
        Sheet sheet(Sheet::kMaxColumns, 0);
        std::array<int, 64> decimals;
        decimals.fill(2);
        PlaceTableRecords(sheet, table.rows, 1, 1, ImportSettings{}, '.', decimals);
      }
    }
  }
  fuzz::End();
  return 0;
}
