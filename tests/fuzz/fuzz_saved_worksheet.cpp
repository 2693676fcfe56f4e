// Fuzz target of the worksheet's saved format, the blocks a project file embeds: a block is
// refused or read into a sheet that saves back to the very same bytes, but for the row count
// of a block an earlier build wrote, whose empty rows below the last a sheet has are dropped.
// The reader takes only what the writer writes, so those bytes read back to the same sheet;
// comparing bytes spares a second sheet, which would double the memory of the read the bound
// is set for.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/sheet.h"
#include "core/sheet_io.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Begin(size);
  {
    Sheet sheet;
    if (LoadSheet(bytes, sheet)) {
      std::string expected(bytes);
      std::uint32_t rows = 0;
      std::memcpy(&rows, expected.data() + 9, 4);
      rows = std::min<std::uint32_t>(rows, Sheet::kMaxRows);
      std::memcpy(expected.data() + 9, &rows, 4);
      fuzz::Check(SaveSheet(sheet) == expected, "a block read saves back to other bytes");
    }
  }
  fuzz::End();
  return 0;
}
