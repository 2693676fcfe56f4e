// The number-format engine: pattern compiler and formatter, pattern builders, roundings.
#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/text_utils.h"

namespace zq {
namespace {

// ---------------------------------------------------------------------------------------
// Decimal digits of a double, taken to 15 significant digits.

// value = 0.d1 d2 d3 ... x 10^(exp + 1), i.e. d1 stands at the 10^exp place. digits holds
// no trailing zeros; an empty digits string is zero.
struct Decimal {
  char digits[24];
  int count = 0;
  int exp = 0;
};

Decimal ToDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) return d;
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  // "d.dddddddddddddde+XX"
  const char* p = buf;
  d.digits[d.count++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') d.digits[d.count++] = *p++;
  }
  ++p;  // 'e'
  int e = 0;
  std::from_chars(*p == '+' ? p + 1 : p, res.ptr, e);
  d.exp = e;
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

enum class Tie { AwayFromZero, ToEven };

// Keeps the first n significant digits of d, rounding the rest away. n may be <= 0 (the
// rounding position lies left of the first digit). A carry out of the first digit moves
// the exponent up.
void RoundDigits(Decimal& d, int n, Tie tie) {
  if (n >= d.count) return;
  if (n < 0) {
    d.count = 0;
    return;
  }
  const char next = d.digits[n];
  bool up;
  if (next > '5') {
    up = true;
  } else if (next < '5') {
    up = false;
  } else if (n + 1 < d.count || tie == Tie::AwayFromZero) {
    up = true;  // more digits follow the 5, or halves go away from zero
  } else {
    const char prev = n > 0 ? d.digits[n - 1] : '0';
    up = ((prev - '0') % 2) == 1;
  }
  d.count = n;
  if (up) {
    int i = n - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      d.exp += 1;
    } else {
      d.digits[i] += 1;
      d.count = i + 1;
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < d.count ? d.digits[index] : '0';
}

double FromDecimal(const Decimal& d, bool negative) {
  if (d.count == 0) return negative ? -0.0 : 0.0;
  char buf[48];
  int k = 0;
  if (negative) buf[k++] = '-';
  buf[k++] = d.digits[0];
  buf[k++] = '.';
  for (int i = 1; i < d.count; ++i) buf[k++] = d.digits[i];
  buf[k++] = 'e';
  auto r = std::to_chars(buf + k, buf + sizeof buf, d.exp);
  double v = 0;
  std::from_chars(buf, r.ptr, v);
  return v;
}

// Significant digits of the decimal form of a double (ToDecimal).
constexpr int kDecimalDigits = 15;

double RoundDecimals(double value, int decimals, Tie tie) {
  if (!std::isfinite(value) || value == 0) return value;
  Decimal d = ToDecimal(std::fabs(value));
  const int n = d.exp + decimals + 1;
  // A place beyond the decimal form's digits: nothing to round, the value stays as it is.
  if (n > kDecimalDigits) return value;
  // Otherwise the result is the decimal that the rounded digits spell, also when no digit is
  // rounded away: 85.99999999999999 is 86.0000000000000 to 15 digits, and so 86 to none.
  RoundDigits(d, n, tie);
  return FromDecimal(d, value < 0);
}

double RoundToDigits(double value, int digits) {
  if (!std::isfinite(value) || value == 0) return value;
  Decimal d = ToDecimal(std::fabs(value));
  RoundDigits(d, digits, Tie::ToEven);
  return FromDecimal(d, value < 0);
}

// ---------------------------------------------------------------------------------------
// Pattern compiler.

struct Token {
  enum Kind : char { Zero, Hash, Literal, Comma } kind;
  std::string text;  // literal text
};

struct Section {
  std::vector<Token> intPart;   // up to the decimal point
  std::vector<Token> fracPart;  // after it, up to an exponent
  std::vector<Token> tail;      // after the exponent's digits
  bool hasPoint = false;
  bool grouping = false;
  bool hasExp = false;
  char expLetter = 'E';
  bool expAlwaysSign = true;
  int expZeros = 0;
  int scale = 0;  // power of ten applied to the value (percent +2, scaling comma -3)
  int intZeros = 0;
  int intPlaceholders = 0;
  int fracPlaceholders = 0;
  bool empty = true;  // the section text was empty
};

struct Compiled {
  std::vector<Section> sections;
  int named = 0;  // 1: general
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

void AddLiteral(std::vector<Token>& v, std::string_view text) {
  if (text.empty()) return;
  if (!v.empty() && v.back().kind == Token::Literal)
    v.back().text += text;
  else
    v.push_back({Token::Literal, std::string(text)});
}

Section CompileSection(std::string_view s) {
  Section sec;
  sec.empty = s.empty();
  enum { Int, Frac, ExpDigits, Tail } state = Int;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    std::vector<Token>& cur = state == Int ? sec.intPart : state == Frac ? sec.fracPart : sec.tail;
    if (state == ExpDigits) {
      if (IsPlaceholder(c)) {
        if (c == '0') ++sec.expZeros;
        continue;
      }
      state = Tail;
      --i;
      continue;
    }
    if (c == '"') {
      const auto close = s.find('"', i + 1);
      const auto end = close == std::string_view::npos ? s.size() : close;
      AddLiteral(cur, s.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\') {
      if (i + 1 < s.size()) AddLiteral(cur, s.substr(++i, 1));
    } else if (IsPlaceholder(c) && state != Tail) {
      cur.push_back({c == '0' ? Token::Zero : Token::Hash, {}});
    } else if (c == '.' && state == Int) {
      sec.hasPoint = true;
      state = Frac;
    } else if (c == ',' && state == Int) {
      sec.intPart.push_back({Token::Comma, {}});
    } else if (c == ',' && state == Frac) {
      // a comma among the decimals means nothing
    } else if (c == '%') {
      sec.scale += 2;
      AddLiteral(cur, "%");
    } else if ((c == 'E' || c == 'e') && state != Tail && !sec.hasExp && i + 2 < s.size() &&
               (s[i + 1] == '+' || s[i + 1] == '-') && IsPlaceholder(s[i + 2])) {
      sec.hasExp = true;
      sec.expLetter = c;
      sec.expAlwaysSign = s[i + 1] == '+';
      ++i;
      state = ExpDigits;
    } else {
      AddLiteral(cur, s.substr(i, 1));
    }
  }
  // Commas of the integer part: between placeholders they group; after the last
  // placeholder they scale by 1000 each; before the first they mean nothing.
  int lastPh = -1, firstPh = -1;
  for (int k = 0; k < static_cast<int>(sec.intPart.size()); ++k) {
    const auto kind = sec.intPart[k].kind;
    if (kind == Token::Zero || kind == Token::Hash) {
      if (firstPh < 0) firstPh = k;
      lastPh = k;
    }
  }
  std::vector<Token> kept;
  for (int k = 0; k < static_cast<int>(sec.intPart.size()); ++k) {
    Token& t = sec.intPart[k];
    if (t.kind == Token::Comma) {
      if (firstPh >= 0 && k > firstPh && k < lastPh)
        sec.grouping = true;
      else if (firstPh >= 0 && k > lastPh && !sec.hasExp)
        sec.scale -= 3;
      continue;
    }
    if (t.kind == Token::Zero) ++sec.intZeros;
    if (t.kind != Token::Literal) ++sec.intPlaceholders;
    kept.push_back(std::move(t));
  }
  sec.intPart = std::move(kept);
  for (const Token& t : sec.fracPart)
    if (t.kind != Token::Literal) ++sec.fracPlaceholders;
  return sec;
}

// The pattern a named format stands for ("" for General and the empty pattern); nullopt
// when the trimmed text names no format.
std::optional<std::string_view> NamedPattern(std::string_view trimmed) {
  if (trimmed.empty() || EqualsNoCase(trimmed, "General") || EqualsNoCase(trimmed, "General Number")) return "";
  if (EqualsNoCase(trimmed, "Fixed")) return "0.00";
  if (EqualsNoCase(trimmed, "Standard")) return "#,##0.00";
  if (EqualsNoCase(trimmed, "Scientific")) return "0.00E+00";
  if (EqualsNoCase(trimmed, "Percent")) return "0.00%";
  return std::nullopt;
}

Compiled Compile(std::string_view pattern) {
  Compiled c;
  const auto named = NamedPattern(QPTrim(pattern));
  if (named && named->empty()) {
    c.named = 1;
    return c;
  }
  const std::string_view p = named ? *named : pattern;
  // Split at ";" outside quotes and escapes.
  std::size_t start = 0;
  bool inQuote = false;
  for (std::size_t i = 0; i <= p.size(); ++i) {
    if (i < p.size()) {
      if (p[i] == '"') inQuote = !inQuote;
      // An escape takes the next character; a backslash that ends the pattern escapes
      // nothing and still ends the last section.
      if (!inQuote && p[i] == '\\' && i + 1 < p.size()) { ++i; continue; }
      if (inQuote || p[i] != ';') continue;
    }
    c.sections.push_back(CompileSection(p.substr(start, i - start)));
    start = i + 1;
  }
  return c;
}

// A few compiled patterns per thread: callers alternate between a handful of patterns.
const Compiled& CompiledPattern(std::string_view pattern) {
  struct Entry {
    std::string pattern;
    Compiled compiled;
    bool used = false;
  };
  thread_local std::array<Entry, 8> cache;
  thread_local std::size_t next = 0;
  for (auto& e : cache)
    if (e.used && e.pattern == pattern) return e.compiled;
  Entry& e = cache[next];
  next = (next + 1) % cache.size();
  e.pattern.assign(pattern);
  e.compiled = Compile(pattern);
  e.used = true;
  return e.compiled;
}

// ---------------------------------------------------------------------------------------
// Formatter.

void AppendExponent(std::string& out, const Section& sec, int exponent) {
  out += sec.expLetter;
  if (exponent < 0) out += '-';
  else if (sec.expAlwaysSign) out += '+';
  char buf[12];
  auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
  const int len = static_cast<int>(r.ptr - buf);
  for (int k = len; k < sec.expZeros; ++k) out += '0';
  out.append(buf, r.ptr);
}

// Lays the integer digits into the integer placeholders from the right; the leftmost
// placeholder takes every digit left over.
void AppendIntegerPart(std::string& out, const Section& sec, const char* digits, int count) {
  int leftmost = -1;
  for (int k = 0; k < static_cast<int>(sec.intPart.size()); ++k)
    if (sec.intPart[k].kind != Token::Literal) { leftmost = k; break; }
  // Room for every digit with its group separator, every literal and every zero pad.
  std::size_t need = 2 * static_cast<std::size_t>(count) + 2 * sec.intPart.size() + 8;
  for (const Token& t : sec.intPart) need += t.text.size();
  char stackBuf[512];
  std::string heapBuf;
  char* rev = stackBuf;
  if (need > sizeof stackBuf) {
    heapBuf.resize(need);
    rev = heapBuf.data();
  }
  std::size_t n = 0;
  int di = count - 1;
  int emitted = 0;
  auto emit = [&](char d) {
    if (sec.grouping && emitted > 0 && emitted % 3 == 0) rev[n++] = ',';
    rev[n++] = d;
    ++emitted;
  };
  for (int k = static_cast<int>(sec.intPart.size()) - 1; k >= 0; --k) {
    const Token& t = sec.intPart[k];
    if (t.kind == Token::Literal) {
      for (auto it = t.text.rbegin(); it != t.text.rend(); ++it) rev[n++] = *it;
      continue;
    }
    if (k == leftmost) {
      if (di < 0 && t.kind == Token::Zero) emit('0');
      while (di >= 0) emit(digits[di--]);
    } else if (di >= 0) {
      emit(digits[di--]);
    } else if (t.kind == Token::Zero) {
      emit('0');
    }
  }
  for (std::size_t k = n; k > 0; --k) out += rev[k - 1];
}

void AppendFractionPart(std::string& out, const Section& sec, const char* digits, int count) {
  // count == fracPlaceholders; '#' places after the last nonzero digit are left out.
  int lastNonZero = -1;
  for (int k = 0; k < count; ++k)
    if (digits[k] != '0') lastNonZero = k;
  int k = 0;
  for (const Token& t : sec.fracPart) {
    if (t.kind == Token::Literal) {
      out += t.text;
      continue;
    }
    if (t.kind == Token::Zero || k <= lastNonZero) out += digits[k];
    ++k;
  }
}

void FormatSection(std::string& out, double magnitude, bool negative, const Section& sec) {
  Decimal d = ToDecimal(magnitude);
  const bool zeroValue = d.count == 0;
  if (!zeroValue) d.exp += sec.scale;
  const int F = sec.fracPlaceholders;
  // Integer and fraction digit strings (a generous buffer: up to ~330 integer digits).
  std::string intDigits;
  char fracBuf[64];
  std::string fracHeap;
  char* frac = fracBuf;
  if (F > static_cast<int>(sizeof fracBuf)) {
    fracHeap.resize(F);
    frac = fracHeap.data();
  }
  int exponent = 0;
  if (sec.hasExp) {
    const int k = sec.intZeros > 0 ? sec.intZeros : 1;
    if (!zeroValue) {
      RoundDigits(d, k + F, Tie::AwayFromZero);
      exponent = d.exp - (k - 1);
      intDigits.reserve(k);
      for (int i = 0; i < k; ++i) intDigits += DigitAt(d, i);
      for (int i = 0; i < F; ++i) frac[i] = DigitAt(d, k + i);
    } else {
      for (int i = 0; i < F; ++i) frac[i] = '0';
    }
  } else {
    if (!zeroValue) RoundDigits(d, d.exp + F + 1, Tie::AwayFromZero);
    if (d.count > 0 && d.exp >= 0) {
      intDigits.reserve(d.exp + 1);
      for (int i = 0; i <= d.exp; ++i) intDigits += DigitAt(d, i);
    }
    for (int i = 0; i < F; ++i) frac[i] = d.count > 0 ? DigitAt(d, d.exp + 1 + i) : '0';
  }
  if (negative && d.count > 0) out += '-';
  if (sec.intPlaceholders == 0 && !intDigits.empty() && !sec.hasExp) {
    // No integer placeholders ("$.00"): the integer digits still show, before the point.
    for (const Token& t : sec.intPart) out += t.text;
    out += intDigits;
  } else {
    AppendIntegerPart(out, sec, intDigits.data(), static_cast<int>(intDigits.size()));
  }
  if (sec.hasPoint) out += '.';
  AppendFractionPart(out, sec, frac, F);
  if (sec.hasExp) AppendExponent(out, sec, exponent);
  for (const Token& t : sec.tail) out += t.text;
}

}  // namespace

std::string FormatGeneral(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";
  const Decimal d = ToDecimal(std::fabs(value));
  std::string out;
  if (value < 0) out += '-';
  if (d.exp >= 15 || d.exp < -4) {
    out += d.digits[0];
    if (d.count > 1) {
      out += '.';
      out.append(d.digits + 1, d.count - 1);
    }
    out += 'E';
    out += d.exp < 0 ? '-' : '+';
    const int e = d.exp < 0 ? -d.exp : d.exp;
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
  }
  if (d.exp < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exp - 1), '0');
    out.append(d.digits, d.count);
    return out;
  }
  for (int i = 0; i <= d.exp; ++i) out += DigitAt(d, i);
  if (d.count > d.exp + 1) {
    out += '.';
    out.append(d.digits + d.exp + 1, d.count - d.exp - 1);
  }
  return out;
}

std::string FormatNumber(double value, std::string_view pattern) {
  const Compiled& c = CompiledPattern(pattern);
  if (c.named == 1) return FormatGeneral(value);
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const Section* sec = &c.sections[0];
  bool negative = value < 0;
  if (negative && c.sections.size() >= 2 && !c.sections[1].empty) {
    sec = &c.sections[1];
    negative = false;  // the negative section carries its own sign
  } else if (value == 0 && c.sections.size() >= 3 && !c.sections[2].empty) {
    sec = &c.sections[2];
  }
  std::string out;
  out.reserve(32);
  FormatSection(out, std::fabs(value), negative, *sec);
  return out;
}

bool IsUsableNumberFormat(std::string_view pattern) {
  if (pattern.size() > kMaxNumberFormatLength) return false;
  for (const char ch : pattern)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
  if (NamedPattern(QPTrim(pattern))) return true;
  bool inQuote = false, digit = false, firstSection = true;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    if (inQuote) {
      inQuote = ch != '"';
    } else if (ch == '"') {
      inQuote = true;
    } else if (ch == '\\') {
      if (++i == pattern.size()) return false;  // an escape of nothing
    } else if (ch == ';') {
      firstSection = false;
    } else if (firstSection && IsPlaceholder(ch)) {
      digit = true;
    }
  }
  return !inQuote && digit;
}

std::string UsableNumberFormat(std::string_view pattern, std::string_view fallback) {
  return std::string(IsUsableNumberFormat(pattern) ? pattern : fallback);
}

std::string FormatLabelNumber(double value, std::string_view pattern) {
  std::string text = FormatNumber(value, pattern);
  const auto dot = text.find('.');
  if (dot != std::string::npos && (dot + 1 == text.size() || text[dot + 1] == 'E' || text[dot + 1] == 'e'))
    text.erase(dot, 1);
  return text;
}

std::string BuildNumberFormat(long decimals, long style) {
  std::string p;
  if (decimals == 0) {
    p = "#0";
  } else {
    p = "#0.";
    for (long i = 1; i <= decimals; ++i) p = AddFormatDecimal(p);
  }
  if (style == 2) p += "E+00";
  else if (style == 3) p += "E+000";
  return p;
}

std::string AddFormatDecimal(std::string_view pattern) {
  std::string p(pattern);
  p += pattern.find('.') != std::string_view::npos ? "0" : ".0";
  return p;
}

std::string AddFormatTwoDecimals(std::string_view pattern) {
  std::string p(pattern);
  p += pattern.find('.') != std::string_view::npos ? "00" : ".00";
  return p;
}

long DecimalsInFormat(std::string_view pattern) {
  const auto e = pattern.find_first_of("Ee");
  if (e != std::string_view::npos) pattern = pattern.substr(0, e);
  const auto dot = pattern.find('.');
  if (dot == std::string_view::npos) return 0;
  return InCount(pattern.substr(dot), "0");
}

int ListingDecimals(std::string_view pattern) {
  const auto dot = pattern.find('.');
  const std::size_t n = dot == std::string_view::npos ? pattern.size() : pattern.size() - dot - 1;
  return static_cast<int>(std::min<std::size_t>(n, 14));
}

std::string AutoNumberFormat(double value) {
  const double a = std::fabs(value);
  if (!(a >= 1e-99)) return "0.000E+000";  // zero and NaN
  if (a < 0.01) return "0.000E+00";
  if (a < 0.1) return "0.0000";
  if (a < 1) return "0.000";
  if (a < 10) return "0.00";
  if (a < 100) return "#0.0";
  if (a < 1000) return "##0.";
  if (a < 1e7) return "#####0.";
  if (a < 1e100) return "0.00E+00";
  return "0.00E+000";
}

double SpinStepForFormat(std::string_view pattern) {
  const std::string p = QPTrim(pattern);
  if (EqualsNoCase(p, "Scientific")) return 0.0001;
  if (p == "0.000" || p == "#0.000") return 0.001;
  if (p == "0.00" || p == "#0.00") return 0.01;
  if (p == "0.0" || p == "#0.0") return 0.1;
  return 1;
}

long RoundHalfAway(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  if (r >= static_cast<double>(std::numeric_limits<long>::max())) return std::numeric_limits<long>::max();
  if (r <= static_cast<double>(std::numeric_limits<long>::min())) return std::numeric_limits<long>::min();
  return static_cast<long>(r);
}

double RoundHalfEven(double value, int decimals) { return RoundDecimals(value, decimals, Tie::ToEven); }

double RoundHalfAwayDecimals(double value, int decimals) {
  return RoundDecimals(value, decimals, Tie::AwayFromZero);
}

double RoundSignificant(double value, int digits) { return RoundToDigits(value, digits); }

double DecimalDifference(double a, double b) {
  const double r = a - b;
  if (!std::isfinite(r) || r == 0) return r;
  // The place of the 15th digit of the larger entry, or of the result when it carries into a
  // further digit (0.7 + 0.6 is 1.2999999999999998 in binary: 1.3 at the 15th digit of 1.3).
  const double larger = std::max({std::fabs(a), std::fabs(b), std::fabs(r)});
  return RoundDecimals(r, kDecimalDigits - 1 - ToDecimal(larger).exp, Tie::ToEven);
}

double DecimalSum(double a, double b) { return DecimalDifference(a, -b); }

double DecimalQuotient(double numerator, double denominator) {
  return RoundToDigits(numerator / denominator, kQuotientDigits);
}

double DecimalEdge(double first, double steps, double extent, double parts) {
  const double offset = RoundToDigits(steps * extent / parts, kDecimalDigits);
  return first == 0 ? offset : DecimalSum(first, offset);
}

double DecimalSeparation(double x1, double y1, double x2, double y2) {
  const double dx = DecimalDifference(x1, x2), dy = DecimalDifference(y1, y2);
  if (dx == 0 || dy == 0) return std::fabs(dx + dy);
  return RoundToDigits(std::sqrt(dx * dx + dy * dy), kDecimalDigits);
}

namespace {

// The whole steps of a centred grid over minimum..maximum and what is left over.
struct CentredSteps {
  double steps, leftover;
};
CentredSteps CentreSteps(double minimum, double maximum, double step) {
  const double extent = DecimalDifference(maximum, minimum);
  const double n = RoundHalfEven(DecimalQuotient(extent, step), 0);
  return {n, DecimalDifference(extent, n * step)};
}

}  // namespace

double CenteredGridMin(double minimum, double maximum, double step, int decimals) {
  double r = minimum;
  if (step != 0) r = minimum + CentreSteps(minimum, maximum, step).leftover / 2;
  return RoundHalfEven(r, decimals);
}

double CenteredGridMax(double minimum, double maximum, double step, int decimals) {
  double r = maximum;
  if (step != 0) r = maximum - CentreSteps(minimum, maximum, step).leftover / 2;
  return RoundHalfEven(r, decimals);
}

double CenteredGridMin(double minimum, double maximum, double step) {
  return CenteredGridMin(minimum, maximum, step,
                         static_cast<int>(DecimalsInFormat(State().preferences.fmtX)));
}

double CenteredGridMax(double minimum, double maximum, double step) {
  return CenteredGridMax(minimum, maximum, step,
                         static_cast<int>(DecimalsInFormat(State().preferences.fmtX)));
}

std::string NumberToText(double value) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace zq
