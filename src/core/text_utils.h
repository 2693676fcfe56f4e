// Small text, range and sort helpers that the whole program shares: trimming and empty
// tests, character replacement and counting, field parsing, array minimum and maximum,
// sorting and sort indexes. Positions given to or returned by the text helpers are
// 1-based (0 = not found), as users count characters; array helpers take spans.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The text without the blanks (spaces) at its start and end. Tabs and other characters
// are kept.
std::string QPTrim(std::string_view text);

// True for an empty text (a text of blanks is not empty).
bool CSNull(std::string_view text);

// Replaces every occurrence of oldChar in text by newChar, in place.
void ReplaceChar2(std::string& text, char oldChar, char newChar);

// Number of non-overlapping occurrences of part in text (0 for an empty part).
long InCount(std::string_view text, std::string_view part);

// 1-based position of part in text, case-sensitive, 0 when absent. start >= 1 searches
// forward from that position; start -1 (any start < 1) searches from the end and gives
// the last occurrence.
long QInstrB2(long start, std::string_view text, std::string_view part);

// Takes text apart field by field. position starts at 1; each call returns the field that
// begins there (up to the next character that is one of `delimiters`) and moves position
// past that delimiter, or sets it to 0 after the last field. Runs of delimiters give
// empty fields. A position < 1 or past the end returns "" and sets position to 0.
std::string ParseString(long& position, std::string_view text, std::string_view delimiters);

// The text with every blank removed.
std::string Compact(std::string_view text);

// The text with each control character (codes 0-31 and 127) replaced by `replacement`
// (which may be empty, removing them).
std::string RemCtrl(std::string_view text, std::string_view replacement);

// Largest and smallest of the values; 0 for an empty range. NaN values are passed over.
double MaxD(std::span<const double> values);
double MinD(std::span<const double> values);

long MaxLong(long a, long b);
long MinLong(long a, long b);

// Sorts the values ascending (direction 0) or descending (any other direction).
void SortL(std::span<long> values, int direction = 0);
void SortL(std::span<int> values, int direction = 0);

// Fills the index with 0, 1, ..., size - 1.
void InitIndex(std::span<long> index);

// Reorders the index entries (each an offset into values) so that the values they point
// at ascend (direction 0) or descend; values are not moved. The sort is stable: entries
// of equal values keep their order. NaN values, then entries outside the values, go last.
void ISortD(std::span<const double> values, std::span<long> index, int direction = 0);

// An array seen from a given element on (0-based), as the range helpers above take it:
// MinD(fnAV(dataX, 0, n)). A first or count beyond the array is clipped to it.
template <typename T>
std::span<T> fnAV(std::vector<T>& values, std::size_t first, std::size_t count = static_cast<std::size_t>(-1)) {
  if (first > values.size()) first = values.size();
  if (count > values.size() - first) count = values.size() - first;
  return std::span<T>(values.data() + first, count);
}
template <typename T>
std::span<const T> fnAV(const std::vector<T>& values, std::size_t first,
                        std::size_t count = static_cast<std::size_t>(-1)) {
  if (first > values.size()) first = values.size();
  if (count > values.size() - first) count = values.size() - first;
  return std::span<const T>(values.data() + first, count);
}

// Text helpers of our own that many callers need.
// Upper/lower case of ASCII letters, and comparison without regard to case.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether text contains part, without regard to case.
bool ContainsNoCase(std::string_view text, std::string_view part);

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i);
bool IsValidUtf8(std::string_view s);
// Bytes of the single-byte code page (Latin-1) as UTF-8.
std::string Latin1ToUtf8(std::string_view s);
// UTF-8 text as bytes of the single-byte code page (Latin-1); nullopt when the text is not
// valid UTF-8 or holds a character that code page has no byte for.
std::optional<std::string> Utf8ToLatin1(std::string_view s);
// A code point appended in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Code pages by their Windows numbers: 1252 (Western), 850 (DOS Latin-1), 28591 (ISO 8859-1),
// 65001 (UTF-8), ... kNoCodePage when a file declares none.
inline constexpr int kNoCodePage = 0;
inline constexpr int kLatin1CodePage = 28591;
inline constexpr int kUtf8CodePage = 65001;
// Text of a file as UTF-8, from the code page the file declares. The one way every reader of
// outside texts converts: a file that declares no code page (or one the system cannot
// convert) is taken as UTF-8 when it is valid UTF-8, else as the single-byte code page
// (Latin-1). A byte the code page has no character for becomes U+FFFD; nothing is dropped.
std::string CodePageToUtf8(std::string_view bytes, int codePage);

}  // namespace zq
