// The settings slot of each secondary-data purpose: whether its worksheet is defined, the
// file it was last imported from and the file's columns of X, Y and the value(s). The slots
// live in the interpolation and simulation settings; this names them by purpose.
#pragma once

#include <cstdint>
#include <string>

namespace zq {

struct InterpolationState;

struct SecondaryDataSlot {
  bool* defined = nullptr;
  std::string* file = nullptr;
  std::int32_t* xColumn = nullptr;
  std::int32_t* yColumn = nullptr;
  std::int32_t* dataColumn = nullptr;   // null for specified points (coordinates only)
  std::int32_t* data2Column = nullptr;  // the drift column of jackknife data; null otherwise
};

// The slot of a purpose (1 to 7); every member null outside that range.
SecondaryDataSlot SecondarySlot(InterpolationState& s, int purpose);

}  // namespace zq
