// libFuzzer target of the three legacy readers and the converter's reader cascade.
// Besides crashes and hangs it catches memory use out of proportion to the input: every
// count read from a file must be checked against the bytes that hold its values before
// anything is allocated for them.
#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "conversion_file.h"
#include "readers.h"
#include "zqread.h"

namespace {

bool tracking = false;
std::int64_t live = 0;
std::int64_t peak = 0;
std::int64_t limit = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (!tracking) return;
  live += static_cast<std::int64_t>(size);
  if (live > peak) peak = live;
  if (static_cast<std::int64_t>(size) > limit) std::abort();   // one allocation too large
}

void OnFree(const volatile void* p) {
  if (!tracking || !p) return;
  live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

int InstallHooks() {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return 0;
}

std::size_t ExpectedSize(const zqread::LegacyConversionFile& c) {
  return zqread::kFixedConversionBytes + 24u * static_cast<std::size_t>(c.sampleCount > 0 ? c.sampleCount : 0);
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int installed = InstallHooks();
  (void)installed;
  const std::span<const std::uint8_t> input(data, size);

  // Working memory may be a small multiple of the input, plus a fixed part for the
  // conversion file's items and texts.
  limit = 8 * static_cast<std::int64_t>(size) + (256 << 10);
  live = 0;
  peak = 0;
  tracking = true;

  using Reader = bool (*)(std::span<const std::uint8_t>, zqread::LegacyConversionFile&);
  for (Reader reader : {Reader{zqread::Zqrd_23}, Reader{zqread::Zqrd_21}, Reader{zqread::Zqrd_12a}}) {
    zqread::LegacyConversionFile items;
    if (reader(input, items)) {
      const std::vector<std::uint8_t> bytes = zqread::EncodeConversionFile(items);
      Check(bytes.size() == ExpectedSize(items), "conversion file length");
      Check(items.sampleCount <= 0 || items.sampleX.size() == static_cast<std::size_t>(items.sampleCount),
            "sample array length");
    }
  }
  std::vector<std::uint8_t> out;
  const zqread::Layout layout = zqread::ConvertLegacyData(input, out);
  Check((layout == zqread::Layout::kNone) == out.empty(), "output only on success");

  tracking = false;
  Check(peak <= limit, "memory out of proportion to the input");
  return 0;
}
