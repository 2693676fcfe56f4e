/*
 * Joins the length-framed blocks of a file in memory into records and picks little-endian fields
 * out of a record. Next copies a record into the caller's buffer, over which a FieldCursor can
 * then be set. Both classes only view their bytes, which must outlive them. A failure sticks in
 * both, so a run of fields can be read and ok() tested once at the end.
 */
#include "framing.h"

#include <bit>
#include <cstring>

namespace zqread {

bool RecordReader::Next(std::vector<std::uint8_t>& contents) {
  contents.clear();
  if (failed_) return false;
  if (!started_) {
    started_ = true;
    if (file_.empty() || file_[0] != kFileMark) {
      failed_ = true;
      return false;
    }
    pos_ = 1;
  }
  // A 300-byte record comes as blocks of 128, 128 and 44 data bytes, led by 129, 129 and 44.
  for (;;) {
    if (pos_ >= file_.size()) break;                 // end of file where a block starts
    const std::uint8_t lead = file_[pos_];
    if (lead > kContinuedBlock) break;               // end mark, or not a length byte at all
    const std::size_t n = lead == kContinuedBlock ? kBlockData : lead;
    // The n + 1 covers the data and the trailing byte; pos_ is inside the file here, so the
    // subtraction cannot wrap.
    if (file_.size() - pos_ - 1 < n + 1) break;      // block or its trailing byte cut off
    const std::uint8_t* data = file_.data() + pos_ + 1;
    if (data[n] != lead) break;                      // trailing byte differs
    contents.insert(contents.end(), data, data + n);
    pos_ += n + 2;
    // A lead of 0 gives an empty record and still returns true, so emptiness does not signal
    // failure.
    if (lead != kContinuedBlock) return true;
  }
  // Every break lands here, and blocks already joined are discarded.
  failed_ = true;
  contents.clear();
  return false;
}

bool RecordReader::AtEnd() const {
  return failed_ || file_.size() <= pos_ + 1;
}

bool RecordReader::CanHoldRecords(std::uint64_t count) const {
  if (failed_) return count == 0;
  const std::uint64_t rest = pos_ < file_.size() ? file_.size() - pos_ : 0;
  // An upper bound only: 7 bytes left allow a count of 3, whatever they contain.
  return count <= rest / 2;
}

const std::uint8_t* FieldCursor::Take(std::size_t n) {
  // Seek and Skip keep pos_ within the record, so this difference cannot wrap.
  if (!ok_ || rec_.size() - pos_ < n) {
    ok_ = false;
    return nullptr;
  }
  const std::uint8_t* p = rec_.data() + pos_;
  pos_ += n;
  return p;
}

std::int16_t FieldCursor::I16() {
  const std::uint8_t* p = Take(2);
  if (!p) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

std::int32_t FieldCursor::I32() {
  const std::uint8_t* p = Take(4);
  if (!p) return 0;
  const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                          (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

float FieldCursor::F32() {
  const std::uint8_t* p = Take(4);
  if (!p) return 0.0f;
  const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                          (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  return std::bit_cast<float>(u);
}

double FieldCursor::F64() {
  const std::uint8_t* p = Take(8);
  if (!p) return 0.0;
  std::uint64_t u = 0;
  // Starts at the highest byte, so p[0] ends up lowest.
  for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
  return std::bit_cast<double>(u);
}

std::uint8_t FieldCursor::Byte() {
  const std::uint8_t* p = Take(1);
  return p ? *p : 0;
}

std::string FieldCursor::Text(std::size_t n) {
  const std::uint8_t* p = Take(n);
  // Blanks keep the field at its full width after a failure.
  if (!p) return std::string(n, ' ');
  return std::string(reinterpret_cast<const char*>(p), n);
}

void FieldCursor::Skip(std::uint64_t n) {
  if (!ok_ || Remaining() < n) {
    ok_ = false;
    return;
  }
  pos_ += static_cast<std::size_t>(n);
}

void FieldCursor::Seek(std::size_t offset) {
  if (offset > rec_.size()) {
    ok_ = false;
    return;
  }
  // Moving back does not restore ok_ after an earlier overrun.
  pos_ = offset;
}

bool FieldCursor::Holds(std::uint64_t count, std::uint64_t width) const {
  if (!ok_) return false;
  // Dividing avoids an overflowing count * width: 3 items of 8 bytes do not fit in 20, as 20 / 8
  // is 2.
  if (width != 0 && count > Remaining() / width) return false;
  return true;
}

}  // namespace zqread
