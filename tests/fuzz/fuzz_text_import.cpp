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
  static const char kSeparators[] = {' ', ',', '\t', ';', '|', ':', '.', '-'};
  ImportSettings s;
  s.InputFormatType = data[0] % 6;
  s.RecordFormat = (data[0] / 6) % 4;
  s.CharacterSeparator = kSeparators[data[1] % 8];
  s.MissingType = (data[1] / 8) % 4;
  s.NumericMissing = (data[1] & 0x80) ? -999 : -99;
  s.CharacterMissing = kSeparators[data[2] % 8];
  s.HeaderFormat = (data[2] / 8) % 4;
  s.HeaderNumFixed = data[3] % 8;
  s.FieldNameFormat = 1 + (data[3] / 8) % 4;
  s.FieldNameSeparator = kSeparators[(data[3] / 32) % 8];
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
