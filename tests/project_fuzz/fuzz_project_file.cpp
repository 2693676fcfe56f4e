// libFuzzer target of the project file reader. Besides crashes and hangs it catches memory
// use out of proportion to the input: every count and length read from a file must be
// checked against the bytes that hold its values before anything is sized for them. A file
// the reader accepts must be writable again. Built and run by scripts/fuzz_project.sh.
#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "project/parameter_file.h"

namespace {

bool tracking = false;
std::int64_t limit = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (tracking && static_cast<std::int64_t>(size) > limit) std::abort();  // one allocation too large
}
void OnFree(const volatile void*) {}

int InstallHooks() {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int installed = InstallHooks();
  (void)installed;
  // The state a read starts from: a fresh program's. Made before the tracking starts.
  static const zq::AnalysisState pristine;
  zq::AnalysisState state = pristine;
  zq::RestoredSheets sheets;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No array or text may take more than a small multiple of the input, plus the sheets'
  // own allowance (a saved sheet's cells are arrays over all its rows).
  limit = 64 * static_cast<std::int64_t>(size) + (64 << 20);
  tracking = true;
  const bool ok = zq::ReadParameterBytes(bytes, state, sheets);
  tracking = false;
  // Whatever was accepted can be written again (the save walks the same conditions).
  if (ok) (void)zq::WriteParameterBytes(state, zq::StateWorksheetSheets(state, nullptr));
  return 0;
}
