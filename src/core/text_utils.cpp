// Shared text, range and sort helpers.
#include "core/text_utils.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

namespace zq {

// Provides stateless helpers for text, numeric ranges, sorting and character encoding. The
// encoding part is layered: Utf8SequenceLength judges one sequence, and the validity test, the
// Latin-1 conversion and the repair of broken UTF-8 step through text by its result.
// CodePageToUtf8 sits on top and picks between a plain copy, the built-in Latin-1 and UTF-8 paths,
// and the system converter. Index sorting takes two calls, InitIndex to fill the index and then
// ISortD to reorder it.
std::string QPTrim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool CSNull(std::string_view text) { return text.empty(); }

void ReplaceChar2(std::string& text, char oldChar, char newChar) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

long InCount(std::string_view text, std::string_view part) {
  // An empty part is found at every position without moving p forward, so the loop below would not
  // end.
  if (part.empty()) return 0;
  long n = 0;
  // The search resumes after the whole match, so "aa" is counted twice in "aaaa", not three times.
  for (auto p = text.find(part); p != std::string_view::npos; p = text.find(part, p + part.size()))
    ++n;
  return n;
}

long QInstrB2(long start, std::string_view text, std::string_view part) {
  if (part.empty() || part.size() > text.size()) return 0;
  if (start < 1) {
    const auto p = text.rfind(part);
    return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
  }
  if (static_cast<std::size_t>(start) > text.size()) return 0;
  // Converts the 1-based start to an offset; the result goes back to 1-based, which leaves 0 free
  // to mean absent.
  const auto p = text.find(part, static_cast<std::size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

std::string ParseString(long& position, std::string_view text, std::string_view delimiters) {
  // Position size + 1 is accepted because it is where a field after a trailing delimiter begins.
  // With "a,b," the calls return "a", "b" and "", and position goes 1, 3, 5, 0.
  if (position < 1 || static_cast<std::size_t>(position) > text.size() + 1) {
    position = 0;
    return {};
  }
  const std::size_t begin = static_cast<std::size_t>(position - 1);
  const std::size_t end = delimiters.empty() ? std::string_view::npos
                                             : text.find_first_of(delimiters, begin);
  if (end == std::string_view::npos) {
    position = 0;
    return std::string(text.substr(begin));
  }
  // One step passes the delimiter and one converts the offset to a 1-based position: a comma at
  // offset 1 gives 3.
  position = static_cast<long>(end) + 2;
  return std::string(text.substr(begin, end - begin));
}

std::string Compact(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text)
    if (c != ' ') r += c;
  return r;
}

std::string RemCtrl(std::string_view text, std::string_view replacement) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    // Made unsigned because a plain char may be signed, and bytes from 0x80 up would then compare
    // as below 32 and be replaced.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      r += replacement;
    else
      r += c;
  }
  return r;
}

double MaxD(std::span<const double> values) {
  bool any = false;
  double m = 0;
  for (double v : values) {
    if (std::isnan(v)) continue;
    // The flag lets the first usable value replace the initial 0; without it -5 and -3 would give
    // 0 instead of -3.
    if (!any || v > m) m = v;
    any = true;
  }
  return m;
}

double MinD(std::span<const double> values) {
  bool any = false;
  double m = 0;
  for (double v : values) {
    if (std::isnan(v)) continue;
    if (!any || v < m) m = v;
    any = true;
  }
  return m;
}

long MaxLong(long a, long b) { return a > b ? a : b; }
long MinLong(long a, long b) { return a < b ? a : b; }

void SortL(std::span<long> values, int direction) {
  if (direction == 0)
    std::sort(values.begin(), values.end());
  else
    std::sort(values.begin(), values.end(), std::greater<long>());
}

void SortL(std::span<int> values, int direction) {
  if (direction == 0)
    std::sort(values.begin(), values.end());
  else
    std::sort(values.begin(), values.end(), std::greater<int>());
}

// ISortD permutes the entries it is given and creates none, so a fresh index has to be filled here
// first.
void InitIndex(std::span<long> index) {
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<long>(i);
}

void ISortD(std::span<const double> values, std::span<long> index, int direction) {
  const auto n = static_cast<long>(values.size());
  // Entries outside the values last, then NaN values, so the ordering stays strict.
  auto rank = [&](long i) { return (i < 0 || i >= n) ? 2 : std::isnan(values[i]) ? 1 : 0; };
  std::stable_sort(index.begin(), index.end(), [&](long a, long b) {
    const int ra = rank(a), rb = rank(b);
    // Two entries of the same nonzero rank compare as equal, so the stable sort keeps their order
    // and values is not read with an offset outside it.
    if (ra != 0 || rb != 0) return ra < rb;
    return direction == 0 ? values[a] < values[b] : values[a] > values[b];
  });
}

std::string UpperCase(std::string_view text) {
  std::string r(text);
  // Bytes outside a-z are left alone, so multi-byte UTF-8 characters pass through intact and the
  // length does not change.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return LowerCase(text).find(LowerCase(part)) != std::string::npos;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  if (c < 0x80) return 1;
  // Lead bytes 0xC0 and 0xC1 could encode only ASCII in two bytes, and those above 0xF4 would pass
  // U+10FFFF, so both groups are refused.
  if ((c & 0xE0) == 0xC0 && c >= 0xC2) n = 2;
  else if ((c & 0xF0) == 0xE0) n = 3;
  else if ((c & 0xF8) == 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // Latin-1 codes equal the first 256 code points, so two bytes are enough: 0xE9 becomes 0xC3
      // 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = Utf8SequenceLength(s, i);
    if (n == 0 || n > 2) return std::nullopt;  // not UTF-8, or past U+07FF
    if (n == 2) {
      // Joins five bits of the lead byte with six of the next: 0xC3 0xA9 gives 0xE9, while 0xC4
      // 0x80 gives 0x100, which has no Latin-1 byte.
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      if (code > 0xFF) return std::nullopt;
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(c));
    }
    i += n;
  }
  return out;
}

// Chooses the shortest form for the code point and fills it six bits at a time from the top;
// U+FFFD becomes 0xEF 0xBF 0xBD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The system converter's name of a code page, empty for none.
std::string CodePageName(int codePage) {
  // The last digit selects the part of the standard, so 28592 gives "ISO-8859-2".
  if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage == 28605) return "ISO-8859-15";
  if (codePage == 10000) return "MACINTOSH";
  if (codePage == 20866) return "KOI8-R";
  if (codePage == 932) return "CP932";
  if (codePage == 936) return "GBK";
  if (codePage == 949) return "CP949";
  if (codePage == 950) return "BIG5";
  // Must come after the specific numbers below 10000, which would otherwise get the generic name;
  // 1252 gives "CP1252".
  if (codePage > 0 && codePage < 10000) return "CP" + std::to_string(codePage);
  return {};
}

// Bytes in a code page through the system's converter; nullopt when it has no converter for
// the code page.
std::optional<std::string> ConvertBySystem(std::string_view bytes, int codePage) {
  const std::string name = CodePageName(codePage);
  if (name.empty()) return std::nullopt;
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  char buffer[1024];
  // The iconv interface takes a non-const pointer, though it does not write to the input bytes.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Output is kept before the result is examined, since a failing call may already have
    // converted some bytes.
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG means the buffer filled up; in and inLeft have advanced, so the next round carries on
    // with an empty buffer.
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // A byte without a character (or a sequence cut off at the end): U+FFFD in its place.
    AppendUtf8(out, U'\uFFFD');
    // Stepping over one byte guarantees progress; without it the same byte would fail forever.
    ++in;
    --inLeft;
    // Returns the converter to its initial state so the bytes after the bad one are decoded
    // afresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* o = buffer;
  size_t oLeft = sizeof buffer;
  // A call without input writes out anything the converter still holds, so it has to come before
  // the close.
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buffer, static_cast<size_t>(o - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
  // Pure ASCII is returned as it is, whatever code page is declared, and no converter is opened.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(bytes);
  if (codePage == kLatin1CodePage) return Latin1ToUtf8(bytes);
  if (codePage == kUtf8CodePage) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
      const size_t n = Utf8SequenceLength(bytes, i);
      // Replaces one bad byte and tries again at the next, so valid text after it survives.
      if (n == 0) {
        AppendUtf8(out, U'\uFFFD');
        ++i;
      } else {
        out.append(bytes.substr(i, n));
        i += n;
      }
    }
    return out;
  }
  if (codePage != kNoCodePage)
    if (auto converted = ConvertBySystem(bytes, codePage)) return *converted;
  // Reached when no code page is declared or the system could not convert it.
  return IsValidUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
}

}  // namespace zq
