// Fuzz target of the worksheet's saved format, the blocks a project file embeds: a block is
// refused or read into a sheet that saves and reads back to the same sheet.
#include <cstdint>
#include <cstdlib>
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
      Sheet again;
      if (!LoadSheet(SaveSheet(sheet), again) || !(again == sheet)) std::abort();
    }
  }
  fuzz::End();
  return 0;
}
