// Reading numbers from text: one rule, by the decimal separator the text was written with.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"

namespace zq {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole digits grouped in threes by commas: a first group of one to three digits that does
// not start with 0 (a grouped number has no leading zero), then groups of exactly three.
bool GroupedInThrees(std::string_view whole) {
  std::size_t run = 0, groups = 0;
  for (const char c : whole) {
    if (c != ',') {
      ++run;
      continue;
    }
    if (groups == 0 ? run < 1 || run > 3 || whole.front() == '0' : run != 3) return false;
    ++groups;
    run = 0;
  }
  return groups == 0 || run == 3;
}

// Whether a mantissa (digits, at most one ".") times 10^exponent lies above 1: a number that
// from_chars finds beyond a double's range is then too large, otherwise too small.
bool AboveOne(std::string_view mantissa, long long exponent) {
  long long place = 0;  // the decimal place of the first digit after the point is -1
  const std::size_t point = mantissa.find('.');
  const std::size_t whole = point == std::string_view::npos ? mantissa.size() : point;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.' || mantissa[i] == '0') continue;
    place = i < whole ? static_cast<long long>(whole - i - 1) : -static_cast<long long>(i - whole);
    return place + exponent >= 0;
  }
  return false;
}

std::optional<double> Finite(std::optional<double> v) {
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> ReadNumberText(std::string_view text, char decimalSeparator) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  const bool decimalComma = decimalSeparator == ',';
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++i;
  // The number as from_chars reads it: the grouping taken out, the point made ".".
  std::string plain;
  const std::size_t wholeStart = i;
  while (i < text.size() && (IsDigit(text[i]) || (!decimalComma && text[i] == ','))) ++i;
  const std::string_view whole = text.substr(wholeStart, i - wholeStart);
  if (!GroupedInThrees(whole)) return std::nullopt;
  std::size_t digits = 0;
  for (const char c : whole)
    if (c != ',') plain.push_back(c), ++digits;
  if (i < text.size() && (text[i] == '.' || (decimalComma && text[i] == ','))) {
    // Under the "," separator a point stands only where the text has no comma at all.
    if (decimalComma && text[i] == '.' && text.find(',') != std::string_view::npos) return std::nullopt;
    plain.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) plain.push_back(text[i]), ++digits;
  }
  if (digits == 0) return std::nullopt;
  const std::size_t mantissaEnd = plain.size();
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      plain.push_back(text[i++]);
    }
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) {
      plain.push_back(text[i]);
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  double magnitude = 0;
  const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
  if (r.ec == std::errc::result_out_of_range)
    magnitude = AboveOne(std::string_view(plain).substr(0, mantissaEnd), exponent)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
  else if (r.ec != std::errc() || r.ptr != plain.data() + plain.size())
    return std::nullopt;
  return negative ? -magnitude : magnitude;
}

char UserDecimalSeparator() { return State().decimalSeparator == "," ? ',' : '.'; }

std::optional<double> TextToNumber(std::string_view text) { return Finite(ReadNumberText(text, UserDecimalSeparator())); }

// The comma rule takes both decimal forms and no grouping.
std::optional<double> StoredTextToNumber(std::string_view text) { return Finite(ReadNumberText(text, ',')); }

std::optional<double> FormattedTextToNumber(std::string_view text) { return Finite(ReadNumberText(text, '.')); }

}  // namespace zq
