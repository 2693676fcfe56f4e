// Number formats: format patterns ("#0.00", "0.000E+00", "##0.") and named formats.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// Formats a value by a pattern: "#" an optional digit, "0" a required digit, "." the
// decimal point, "E+00"/"E+000"/"E-00" an exponent, "0,0" digit grouping; or by one of the
// named formats "General", "Fixed", "Standard", "Scientific". The decimal point is always ".".
std::string FormatNumber(double value, std::string_view pattern);

}  // namespace zq
