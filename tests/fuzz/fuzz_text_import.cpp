// Fuzz target of the text import: a text data file read into a staging worksheet. The first
// four bytes are the import settings (file format preset, record format and delimiter,
// missing values, header rule and field names); the rest is the file.
#include <array>
#include <cstdint>

#include "core/records.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "worksheet/import_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  if (size < 4) return 0;
  const ImportSettings s = fuzz::ImportSettingsOf(data);
  const std::string path = fuzz::InputFile(data + 4, size - 4, ".dat");

  fuzz::Begin(size);
  {
    Sheet staging(Sheet::kMaxColumns, 0);
    std::array<int, 64> decimals;
    decimals.fill(2);
    TextImportOutcome outcome;
    ImportTextFileToSheet(path, s, '.', staging, kAppendReplace, decimals, outcome);
  }
  fuzz::End();
  return 0;
}
