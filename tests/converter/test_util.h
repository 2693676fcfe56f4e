// Small helpers for the converter tests.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testutil {

using Bytes = std::vector<std::uint8_t>;

// Reads little-endian numbers and fixed-width text from a buffer at a byte offset, and compares
// whole buffers. The number readers go through at(), so an offset past the end throws
// std::out_of_range instead of reading stray memory.
inline std::int16_t I16At(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
inline std::int32_t I32At(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  // Works from the high byte down, so the byte at the lowest offset ends lowest: 79 00 00 00 gives
  // 121.
  for (int i = 3; i >= 0; --i) u = (u << 8) | b.at(at + i);
  return static_cast<std::int32_t>(u);
}
inline double F64At(const Bytes& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | b.at(at + i);
  return std::bit_cast<double>(u);
}
// Has no range check: the caller must know that at + n lies within the buffer.
inline std::string TextAt(const Bytes& b, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}

// Equal byte strings, or the first offset where they part.
inline ::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& want) {
  const std::size_t n = std::min(got.size(), want.size());
  for (std::size_t i = 0; i < n; ++i)
    if (got[i] != want[i])
      return ::testing::AssertionFailure() << "bytes differ first at offset " << i << " (got "
                                           << int(got[i]) << ", want " << int(want[i]) << ")";
  // Reached only when the shorter buffer matches throughout, so a truncated result still fails.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "sizes differ: got " << got.size() << ", want "
                                         << want.size();
  return ::testing::AssertionSuccess();
}

}  // namespace testutil
