// Fuzz target of the worksheet's saved format, the blocks a project file embeds: a block is
// refused or read into a sheet that saves back to the very same bytes. The reader takes only
// what the writer writes, so those bytes read back to the same sheet; comparing bytes spares a
// second sheet, which would double the memory of the read the bound is set for.
#include <cstdint>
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
    if (LoadSheet(bytes, sheet)) fuzz::Check(SaveSheet(sheet) == bytes, "a block read saves back to other bytes");
  }
  fuzz::End();
  return 0;
}
