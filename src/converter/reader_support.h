// Helpers shared by the three legacy readers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framing.h"

namespace zqread::detail {

// Reads the next record and points `f` at its contents (held in `buf`).
inline bool NextRecord(RecordReader& in, std::vector<std::uint8_t>& buf, FieldCursor& f) {
  if (!in.Next(buf)) return false;
  f = FieldCursor(buf);
  return true;
}

template <std::size_t K>
std::array<double, K> Doubles(FieldCursor& f) {
  std::array<double, K> a{};
  for (double& v : a) v = f.F64();
  return a;
}

// A record of `count` doubles (none for count <= 0) into `out`; the count is checked
// against the record's length before anything is allocated.
inline bool DoubleArray(RecordReader& in, std::vector<std::uint8_t>& buf, std::int64_t count,
                        std::vector<double>* out) {
  FieldCursor f;
  if (!NextRecord(in, buf, f)) return false;
  if (count <= 0) return true;
  if (!f.Holds(static_cast<std::uint64_t>(count), 8)) return false;
  if (out) {
    out->resize(static_cast<std::size_t>(count));
    for (double& v : *out) v = f.F64();
  }
  return f.ok();
}

// A record that must hold at least `bytes` bytes, of which nothing is used.
inline bool SkipRecord(RecordReader& in, std::vector<std::uint8_t>& buf, std::uint64_t bytes) {
  FieldCursor f;
  if (!NextRecord(in, buf, f)) return false;
  f.Skip(bytes);
  return f.ok();
}

// The second column (values 7 to 12) of a 6x2 field of doubles.
inline std::array<double, 6> SecondColumnOf6x2(FieldCursor& f) {
  f.Skip(6 * 8);
  return Doubles<6>(f);
}

}  // namespace zqread::detail
