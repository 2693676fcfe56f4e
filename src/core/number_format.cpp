// Number formatting by pattern.
#include "core/number_format.h"

#include <cstdio>

namespace zq {

std::string FormatNumber(double value, std::string_view pattern) {
  // Placeholder until the full pattern engine lands: decimals after the ".".
  int decimals = 0;
  auto dot = pattern.find('.');
  if (dot != std::string_view::npos)
    for (size_t i = dot + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++decimals;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace zq
