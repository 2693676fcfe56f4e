// The project file's encoding of values: a writer and a reader with the same members, so
// that one walk over a record or a section serves both directions and the two can never
// disagree on an order. Little-endian, nothing padded or aligned:
//   Integer 2 bytes; Flag an Integer (-1 true, 0 false; any non-zero reads as true);
//   Long 4 bytes; Int64 8 bytes (pair counts); Double IEEE 754 binary64;
//   CountedString: a Long n, then n bytes; RecordText: a 2-byte n, then n bytes.
// Texts are kept as UTF-8 in memory. A text is written one byte per character in the
// single-byte code page (Latin-1) when every character of it has a byte there; any other
// text keeps its UTF-8 bytes, as do the few whose Latin-1 bytes would themselves pass for
// UTF-8. The reader takes a text that is valid UTF-8 as UTF-8 (so files of earlier versions,
// which held UTF-8, read as they always did) and any other as Latin-1.
//
// The reader checks every length and count against the bytes left before it sizes
// anything, so a damaged or hostile file fails cleanly (ParameterReadError) instead of
// reading past its end or asking for more memory than the file could describe. That is the
// only bound of a count of data: any count the writer writes, however large, the reader takes
// when its data are there. A size with nothing behind it has a bound of its own: a worksheet
// block's rows (the most a sheet has, core/sheet_io.h), the map grid's sides
// (parameter_file.cpp). The writer refuses (ParameterWriteError) only a length its field
// cannot hold.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/number_format.h"

namespace zq {

struct ParameterReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ParameterWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes a text is written as (see above).
std::string StoredText(std::string_view text);
// The text cut to at most `bytes` bytes, at the start of a character when it is UTF-8.
std::string_view CutText(std::string_view text, std::size_t bytes);

class ParameterWriter {
 public:
  static constexpr bool kReading = false;
  explicit ParameterWriter(std::string& out) : out_(out) {}

  // The writer always writes the current layout: no older-version condition holds.
  bool Before(double) const { return false; }
  bool UpTo(double) const { return false; }

  void I16(std::int16_t& v) { Put(&v, 2); }
  void Flag(bool& v) {
    std::int16_t x = v ? -1 : 0;
    Put(&x, 2);
  }
  void Long(std::int32_t& v) { Put(&v, 4); }
  void Int64(std::int64_t& v) { Put(&v, 8); }
  void Double(double& v) { Put(&v, 8); }
  void Bytes(std::uint8_t* p, std::size_t n) { out_.append(reinterpret_cast<const char*>(p), n); }
  void Counted(std::string& s) {
    const std::string stored = StoredText(s);
    std::int32_t n = LongLength(stored.size());
    Put(&n, 4);
    out_ += stored;
  }
  // A number format is written as a record text.
  void Format(std::string& s) { Text(s); }
  void Text(std::string& s) {
    // A record text longer than its 2-byte length can say is cut at the limit.
    const std::string stored = StoredText(CutText(s, 32767));
    std::int16_t len = static_cast<std::int16_t>(stored.size());
    Put(&len, 2);
    out_ += stored;
  }
  template <std::size_t N>
  void Longs(std::array<std::int32_t, N>& a) {
    for (auto& v : a) Long(v);
  }
  template <std::size_t N>
  void Doubles(std::array<double, N>& a) {
    for (auto& v : a) Double(v);
  }
  // n elements of a whole array; a shorter array (an inconsistent state) is padded with the
  // missing marker, zero or empty texts, so that the file stays readable. An array of the
  // file's own encoding goes in as one piece: a cloud of millions of pairs is written at the
  // speed of a copy.
  void Doubles(std::vector<double>& v, std::size_t n) {
    const std::size_t whole = std::min(n, v.size());
    if (whole > 0) out_.append(reinterpret_cast<const char*>(v.data()), whole * 8);
    for (std::size_t i = whole; i < n; ++i) {
      double x = -999.0;
      Double(x);
    }
  }
  template <typename L>
  void Longs(std::vector<L>& v, std::size_t n) {
    std::size_t i = 0;
    if constexpr (std::is_same_v<L, std::int32_t>) {
      i = std::min(n, v.size());
      if (i > 0) out_.append(reinterpret_cast<const char*>(v.data()), i * 4);
    }
    for (; i < n; ++i) {
      std::int32_t x = i < v.size() ? static_cast<std::int32_t>(v[i]) : 0;
      Long(x);
    }
  }
  void Int64s(std::vector<std::int64_t>& v, std::size_t n) {
    const std::size_t whole = std::min(n, v.size());
    if (whole > 0) out_.append(reinterpret_cast<const char*>(v.data()), whole * 8);
    for (std::size_t i = whole; i < n; ++i) {
      std::int64_t x = 0;
      Int64(x);
    }
  }
  void Texts(std::vector<std::string>& v, std::size_t n) {
    std::string empty;
    for (std::size_t i = 0; i < n; ++i) Text(i < v.size() ? v[i] : empty);
  }
  // A worksheet block: a Long length, then the bytes (which the caller puts after it).
  void BlockLength(std::size_t size) {
    std::int32_t n = LongLength(size);
    Put(&n, 4);
  }

  // A length as its Long field: one beyond it would be read back as another length, and
  // everything after it out of step, so the save fails instead.
  static std::int32_t LongLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw ParameterWriteError("a length beyond its field");
    return static_cast<std::int32_t>(size);
  }

 private:
  void Put(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string& out_;
};

class ParameterReader {
 public:
  static constexpr bool kReading = true;
  explicit ParameterReader(std::string_view in) : in_(in) {}

  // The version stored first in the file; the layouts of older versions branch on it.
  // Before(v): a file older than v; UpTo(v): a file of v or older.
  double version = 0;
  bool Before(double v) const { return version < v; }
  bool UpTo(double v) const { return version <= v; }
  // Messages for the user gathered while reading, shown once the whole file was read.
  std::vector<std::string> notes;
  bool linearToSillWarned = false;

  std::size_t Left() const { return in_.size() - pos_; }
  std::size_t Position() const { return pos_; }

  void I16(std::int16_t& v) { Get(&v, 2); }
  void Flag(bool& v) {
    std::int16_t x = 0;
    Get(&x, 2);
    v = x != 0;
  }
  void Long(std::int32_t& v) { Get(&v, 4); }
  void Int64(std::int64_t& v) { Get(&v, 8); }
  void Double(double& v) { Get(&v, 8); }
  void Bytes(std::uint8_t* p, std::size_t n) { Get(p, n); }
  void Counted(std::string& s) {
    std::int32_t n = 0;
    Get(&n, 4);
    s = TakeText(CheckedCount(n, 1));
  }
  void Text(std::string& s) {
    std::int16_t n = 0;
    Get(&n, 2);
    s = TakeText(CheckedCount(n, 1));
  }
  // A number format: one the formatter cannot make sense of (a damaged file) reads as the
  // default format, so that no chart meets it later.
  void Format(std::string& s) {
    Text(s);
    if (!IsUsableNumberFormat(s)) s = kDefaultNumberFormat;
  }
  template <std::size_t N>
  void Longs(std::array<std::int32_t, N>& a) {
    for (auto& v : a) Long(v);
  }
  template <std::size_t N>
  void Doubles(std::array<double, N>& a) {
    for (auto& v : a) Double(v);
  }
  void Doubles(std::vector<double>& v, std::size_t n) {
    Need(n, 8);
    v.resize(n);
    Get(v.data(), n * 8);
  }
  template <typename L>
  void Longs(std::vector<L>& v, std::size_t n) {
    Need(n, 4);
    v.resize(n);
    if constexpr (std::is_same_v<L, std::int32_t>) return Get(v.data(), n * 4);
    for (auto& x : v) {
      std::int32_t y = 0;
      Long(y);
      x = static_cast<L>(y);
    }
  }
  void Int64s(std::vector<std::int64_t>& v, std::size_t n) {
    Need(n, 8);
    v.resize(n);
    Get(v.data(), n * 8);
  }
  void Texts(std::vector<std::string>& v, std::size_t n) {
    Need(n, 2);  // every text has at least its length
    v.resize(n);
    for (auto& s : v) Text(s);
  }
  // A worksheet block: the bytes after its Long length (empty for a length of 0).
  std::string_view Block() {
    std::int32_t n = 0;
    Get(&n, 4);
    const std::size_t len = CheckedCount(n, 1);
    std::string_view bytes = in_.substr(pos_, len);
    pos_ += len;
    return bytes;
  }

  // A count read from the file, as a size: negative, or with more data than the bytes left
  // (each element at least `elementBytes`), fails the read before anything is sized.
  std::size_t CheckedCount(std::int64_t n, std::size_t elementBytes) {
    if (n < 0) throw ParameterReadError("negative count");
    Need(static_cast<std::size_t>(n), elementBytes);
    return static_cast<std::size_t>(n);
  }
  void Need(std::size_t count, std::size_t elementBytes) {
    if (elementBytes != 0 && count > Left() / elementBytes) throw ParameterReadError("premature end");
  }

 private:
  void Get(void* p, std::size_t n) {
    if (Left() < n) throw ParameterReadError("premature end");
    if (n == 0) return;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
  }
  std::string TakeText(std::size_t n);
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace zq
