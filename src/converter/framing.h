// Record framing of the DOS-era data and project files.
//
// A legacy file starts with the file mark 0x4B ('K'), holds its records one after the
// other and usually ends with the end mark 0x82. A record is one or more blocks:
//   leading length byte L, data (128 bytes when L = 129, else L bytes), trailing byte L.
// L = 129 means the record goes on in the next block; 0..128 ends the record.
//
// RecordReader walks such a file held in memory. FieldCursor takes the items of one
// record in order, little-endian, and remembers whether any item ran past the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zqread {

inline constexpr std::uint8_t kFileMark = 0x4B;
inline constexpr std::uint8_t kEndMark = 0x82;
inline constexpr std::uint8_t kContinuedBlock = 129;
inline constexpr std::size_t kBlockData = 128;

class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> file) : file_(file) {}

  // Reads the next record's contents into `contents` (replacing what it held). Fails on a
  // wrong file mark, the end mark or the end of the file, a trailing length byte that
  // differs from its leading byte, or a leading byte above 130. After a failure every
  // later read fails too.
  bool Next(std::vector<std::uint8_t>& contents);

  // True when at most one byte (the end mark) follows the current position, or after a
  // failed read. Has no side effects.
  bool AtEnd() const;

  // True when the rest of the file can hold `count` more records (each takes at least its
  // two length bytes). Lets a reader reject an absurd record count before looping on it.
  bool CanHoldRecords(std::uint64_t count) const;

 private:
  std::span<const std::uint8_t> file_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool failed_ = false;
};

class FieldCursor {
 public:
  FieldCursor() = default;
  explicit FieldCursor(std::span<const std::uint8_t> record) : rec_(record) {}

  std::int16_t I16();
  std::int32_t I32();
  float F32();
  double F64();
  std::uint8_t Byte();
  // The next n bytes as they are (no trimming, no change of character set).
  std::string Text(std::size_t n);
  void Skip(std::uint64_t n);
  // Moves to an absolute offset inside the record.
  void Seek(std::size_t offset);

  std::size_t Position() const { return pos_; }
  std::uint64_t Remaining() const { return pos_ <= rec_.size() ? rec_.size() - pos_ : 0; }
  // True when `count` items of `width` bytes still fit in the record.
  bool Holds(std::uint64_t count, std::uint64_t width) const;
  // False once any item ran past the end of the record.
  bool ok() const { return ok_; }

 private:
  const std::uint8_t* Take(std::size_t n);

  std::span<const std::uint8_t> rec_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace zqread
