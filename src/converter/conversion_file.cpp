#include "conversion_file.h"

#include <algorithm>
#include <bit>

namespace zqread {

double LegacyMissingValue() { return std::bit_cast<double>(std::uint64_t{0xC08F3FFFFFFFFFF8}); }

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

namespace {

class ByteStream {
 public:
  explicit ByteStream(std::size_t reserve) { b_.reserve(reserve); }
  void I16(std::int16_t v) { Unsigned(static_cast<std::uint16_t>(v), 2); }
  void I32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v), 4); }
  void Flag(bool v) { I16(v ? -1 : 0); }
  void F64(double v) { Unsigned(std::bit_cast<std::uint64_t>(v), 8); }
  template <std::size_t K>
  void F64s(const std::array<double, K>& a) {
    for (double v : a) F64(v);
  }
  void Text(const std::string& s, std::size_t width) {
    const std::string p = Padded(s, width);
    b_.insert(b_.end(), p.begin(), p.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(b_); }

 private:
  void Unsigned(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> b_;
};

}  // namespace

std::vector<std::uint8_t> EncodeConversionFile(const LegacyConversionFile& c) {
  const std::size_t n = c.sampleCount > 0 ? static_cast<std::size_t>(c.sampleCount) : 0;
  ByteStream o(kFixedConversionBytes + 24 * n);
  o.I32(c.version);
  o.F64(c.missingValue);
  o.Text(c.title1, kName64);
  o.Text(c.title2, kName64);
  o.Text(c.title3, kName64);
  for (double v : {c.dataXMax, c.dataXMin, c.filterXMax, c.filterXMin, c.dataYMax, c.dataYMin,
                   c.filterYMax, c.filterYMin})
    o.F64(v);
  o.Flag(c.oneDimensional);
  o.I32(c.logTransform);
  o.F64(c.logOffset);
  o.I32(c.logBackTransform);
  o.I32(c.sampleCount);
  for (const std::vector<double>* a : {&c.sampleX, &c.sampleY, &c.sampleZ})
    for (std::size_t i = 0; i < n; ++i) o.F64(i < a->size() ? (*a)[i] : 0.0);
  for (double v : {c.activeLag, c.lagInterval, c.principalAxis, c.axisTolerance}) o.F64(v);
  o.I32(c.lagClassCount);
  o.Flag(c.settingsValid);
  o.I32(c.isoModelType);
  o.F64s(c.isoNugget);
  o.F64s(c.isoSill);
  o.F64s(c.isoRange);
  o.I32(c.anisoModelType);
  o.F64s(c.anisoNugget);
  o.F64s(c.anisoSill);
  o.F64s(c.anisoRangeMajor);
  o.F64s(c.anisoRangeMinor);
  for (double v : {c.interpolationGridLimit1, c.interpolationGridLimit2, c.interpolationGridLimit3,
                   c.interpolationGridLimit4})
    o.F64(v);
  o.I32(c.interpolationLong1);
  o.F64(c.interpolationDouble1);
  o.I32(c.interpolationFlag1);
  o.F64(c.interpolationGridInterval);
  o.I32(c.interpolationLong2);
  o.Flag(c.interpolationFlag2);
  for (double v : {c.mapGridLimit1, c.mapGridLimit2, c.mapGridLimit3, c.mapGridLimit4}) o.F64(v);
  o.I32(c.mapType);
  o.I32(c.mapLong1);
  o.F64s(c.mapValues);
  o.F64(c.lagOffset);
  o.Flag(c.spareFlag1);
  o.F64(c.mapGridInterval);
  o.I32(c.mapFlag1);
  o.Flag(c.mapFlag2);
  o.Flag(c.interpolationFlag3);
  o.I32(c.userLagClasses);
  o.Flag(c.spareFlag2);
  for (const std::string* s : {&c.baseInputFile, &c.lagIntervalFile, &c.interpolationOutputFile,
                               &c.polygonFile, &c.mapInputFile})
    o.Text(*s, kPath255);
  for (const std::string* s : {&c.xName, &c.yName, &c.zName, &c.mapName1, &c.mapName2,
                               &c.mapName3, &c.mapName4, &c.dataTitle, &c.mapTitle})
    o.Text(*s, kName64);
  return o.Take();
}

}  // namespace zqread
