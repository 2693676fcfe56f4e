// Texts of numbers and what each reads as under "." and under "," as the decimal separator,
// worked by hand from the rule: under "." a comma groups whole digits in threes, under "," it
// is the decimal point. The texts a user gives most: a spreadsheet's formatted cells, a number
// typed in either habit.
#pragma once

#include <optional>

namespace zq::test {

struct NumberReading {
  const char* text;
  std::optional<double> point;  // under "."; none: no number
  std::optional<double> comma;  // under ","
};

inline const NumberReading kSeparatorReadings[] = {
    {"987", 987, 987},
    {"1,234", 1234, 1.234},
    {"56,789", 56789, 56.789},
    {"1,234.5", 1234.5, std::nullopt},
    {"12,345,678", 12345678, std::nullopt},
    {"1,23", std::nullopt, 1.23},
    {"1.234,5", std::nullopt, std::nullopt},
    {"12,", std::nullopt, 12},
    {"1,234,567", 1234567, std::nullopt},
};

}  // namespace zq::test
