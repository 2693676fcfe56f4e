/*
 * Turns a LegacyConversionFile into its byte stream and back. One template walk visits the items
 * in order and calls the same operations on whichever object it is given: the Writer appends
 * bytes, the Reader fills the fields from them. The walk asks Samples before it touches the
 * arrays, and a false answer ends it there. The decoder then compares the byte count with the
 * length the Reader expects to tell a whole stream from a short one.
 */
#include "conversion_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zqread {

// Built from its bits, so no decimal rounding can shift the last places that an exact comparison
// depends on.
double LegacyMissingValue() { return std::bit_cast<double>(std::uint64_t{0xC08F3FFFFFFFFFF8}); }

bool IsMissingSample(const LegacyConversionFile& c, double value) {
  // A NaN missing value matches nothing, here or below, because NaN compares unequal even to
  // itself.
  if (value == c.missingValue) return true;
  if (c.version != kLayout12aVersion || !std::isfinite(value)) return false;
  // A missing value beyond the floats' range has no float of its own to compare with.
  if (!(std::fabs(c.missingValue) <= std::numeric_limits<float>::max())) return false;
  // Widening the float back to double is exact, so the test sees just the rounding the stored
  // sample went through.
  return value == static_cast<double>(static_cast<float>(c.missingValue));
}

std::string Padded(std::string_view text, std::size_t width) {
  // With width 4, "ABCDE" is cut to "ABCD" and "AB" is filled to "AB" plus two blanks.
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

namespace {

// The one walk over the 75 items, in their order and widths: the encoder writes and the
// decoder reads through it, so the two cannot drift apart. `C` is the items, const for the
// writer.
template <class Io, class C>
void WalkItems(Io& io, C& c) {
  io.I32(c.version);
  io.F64(c.missingValue);
  for (auto* s : {&c.title1, &c.title2, &c.title3}) io.Text(*s, kName64);
  for (auto* d : {&c.dataXMax, &c.dataXMin, &c.filterXMax, &c.filterXMin, &c.dataYMax, &c.dataYMin,
                  &c.filterYMax, &c.filterYMin})
    io.F64(*d);
  io.Flag(c.oneDimensional);
  io.I32(c.logTransform);
  io.F64(c.logOffset);
  io.I32(c.logBackTransform);
  io.I32(c.sampleCount);
  // The Reader has filled sampleCount by this point, so the order of the two lines matters. A
  // false answer leaves the arrays empty and skips the later items.
  if (!io.Samples(c.sampleCount)) return;
  for (auto* a : {&c.sampleX, &c.sampleY, &c.sampleZ}) io.Values(c.sampleCount, *a);
  for (auto* d : {&c.activeLag, &c.lagInterval, &c.principalAxis, &c.axisTolerance}) io.F64(*d);
  io.I32(c.lagClassCount);
  io.Flag(c.settingsValid);
  io.I32(c.isoModelType);
  for (auto* a : {&c.isoNugget, &c.isoSill, &c.isoRange}) io.F64s(*a);
  io.I32(c.anisoModelType);
  for (auto* a : {&c.anisoNugget, &c.anisoSill, &c.anisoRangeMajor, &c.anisoRangeMinor}) io.F64s(*a);
  for (auto* d : {&c.interpolationGridLimit1, &c.interpolationGridLimit2, &c.interpolationGridLimit3,
                  &c.interpolationGridLimit4})
    io.F64(*d);
  io.I32(c.interpolationLong1);
  io.F64(c.interpolationDouble1);
  io.I32(c.interpolationFlag1);
  io.F64(c.interpolationGridInterval);
  io.I32(c.interpolationLong2);
  io.Flag(c.interpolationFlag2);
  for (auto* d : {&c.mapGridLimit1, &c.mapGridLimit2, &c.mapGridLimit3, &c.mapGridLimit4}) io.F64(*d);
  io.I32(c.mapType);
  io.I32(c.mapLong1);
  io.F64s(c.mapValues);
  io.F64(c.lagOffset);
  io.Flag(c.spareFlag1);
  io.F64(c.mapGridInterval);
  io.I32(c.mapFlag1);
  io.Flag(c.mapFlag2);
  io.Flag(c.interpolationFlag3);
  io.I32(c.userLagClasses);
  io.Flag(c.spareFlag2);
  for (auto* s : {&c.baseInputFile, &c.lagIntervalFile, &c.interpolationOutputFile, &c.polygonFile,
                  &c.mapInputFile})
    io.Text(*s, kPath255);
  for (auto* s : {&c.xName, &c.yName, &c.zName, &c.mapName1, &c.mapName2, &c.mapName3, &c.mapName4,
                  &c.dataTitle, &c.mapTitle})
    io.Text(*s, kName64);
}

std::size_t SampleValues(std::int32_t sampleCount) {
  // Zero and negative counts both mean no samples; casting a negative one directly would wrap to
  // an enormous size.
  return sampleCount > 0 ? static_cast<std::size_t>(sampleCount) : 0;
}

class Writer {
 public:
  explicit Writer(std::size_t reserve) { b_.reserve(reserve); }
  void I32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v), 4); }
  // -1 narrowed to 16 bits is 0xFFFF, so true is stored as two FF bytes.
  void Flag(bool v) { Unsigned(static_cast<std::uint16_t>(v ? -1 : 0), 2); }
  void F64(double v) { Unsigned(std::bit_cast<std::uint64_t>(v), 8); }
  template <std::size_t K>
  void F64s(const std::array<double, K>& a) {
    for (double v : a) F64(v);
  }
  void Text(const std::string& s, std::size_t width) {
    const std::string p = Padded(s, width);
    b_.insert(b_.end(), p.begin(), p.end());
  }
  bool Samples(std::int32_t) { return true; }
  // Missing values of a short array are written as 0.
  void Values(std::int32_t count, const std::vector<double>& a) {
    // The count rules the length, not the vector: values beyond it are dropped, which keeps the
    // stream as long as its own count says.
    for (std::size_t i = 0; i < SampleValues(count); ++i) F64(i < a.size() ? a[i] : 0.0);
  }
  std::vector<std::uint8_t> Take() { return std::move(b_); }

 private:
  void Unsigned(std::uint64_t v, int n) {
    // Low byte first whatever the host's byte order: 0x1234 with n = 2 gives 34, then 12.
    for (int i = 0; i < n; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> b_;
};

// Reads the items in turn. The length the sample count implies is checked before any
// array is sized, so a damaged count never allocates beyond the bytes at hand.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  void I32(std::int32_t& v) { v = static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
  void Flag(bool& v) { v = Unsigned(2) != 0; }
  void F64(double& v) { v = std::bit_cast<double>(Unsigned(8)); }
  template <std::size_t K>
  void F64s(std::array<double, K>& a) {
    for (double& v : a) F64(v);
  }
  void Text(std::string& s, std::size_t width) {
    // A text that does not fit is left empty and the position stays where it was.
    if (!Have(width)) return s.clear();
    s.assign(reinterpret_cast<const char*>(b_.data() + at_), width);
    at_ += width;
  }
  bool Samples(std::int32_t count) {
    // Each sample takes three doubles, hence 24 bytes: 10 samples expect 2649 + 240 = 2889 bytes.
    expected_ = kFixedConversionBytes + 24 * SampleValues(count);
    return b_.size() >= expected_;
  }
  void Values(std::int32_t count, std::vector<double>& a) {
    a.resize(SampleValues(count));
    for (double& v : a) F64(v);
  }
  std::size_t Expected() const { return expected_; }

 private:
  bool Have(std::size_t n) const { return at_ + n <= b_.size(); }
  std::uint64_t Unsigned(int n) {
    // Past the end an item reads as 0 instead of failing at once. The decoder still rejects such a
    // stream, since the expected length never falls below kFixedConversionBytes.
    if (!Have(static_cast<std::size_t>(n))) return 0;
    std::uint64_t v = 0;
    // The byte is widened to 64 bits first; as an int it could not be shifted by up to 56.
    for (int i = 0; i < n; ++i) v |= std::uint64_t{b_[at_ + i]} << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return v;
  }
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
  std::size_t expected_ = kFixedConversionBytes;
};

}  // namespace

std::vector<std::uint8_t> EncodeConversionFile(const LegacyConversionFile& c) {
  Writer o(kFixedConversionBytes + 24 * SampleValues(c.sampleCount));
  WalkItems(o, c);
  return o.Take();
}

bool DecodeConversionFile(std::span<const std::uint8_t> bytes, LegacyConversionFile& items,
                          std::string& why) {
  items = LegacyConversionFile{};
  Reader in(bytes);
  WalkItems(in, items);
  // Tests the length rather than a result of the walk, so surplus bytes at the end are accepted.
  if (bytes.size() >= in.Expected()) return true;
  why = "the conversion file ends after " + std::to_string(bytes.size()) + " of its " +
        std::to_string(in.Expected()) + " bytes";
  // The walk may already have filled the leading items; clearing them keeps a caller from using
  // half a file.
  items = LegacyConversionFile{};
  return false;
}

}  // namespace zqread
