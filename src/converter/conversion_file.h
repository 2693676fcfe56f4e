// The conversion file: the 75 items, in one fixed order, that every legacy reader
// produces and that the desktop program reads back. Plain little-endian byte stream,
// no header, no padding; its length is 2,649 + 24 * N bytes (N = sampleCount when
// positive).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zqread {

// The missing-value constant of the legacy programs: bit pattern C08F3FFFFFFFFFF8,
// -999.9999999999991 (not -1000).
double LegacyMissingValue();

// The version that the layout 1.2a reader writes: that layout has no version of its own.
inline constexpr std::int32_t kLayout12aVersion = 121;

inline constexpr std::size_t kFixedConversionBytes = 2649;
inline constexpr std::size_t kName64 = 64;
inline constexpr std::size_t kPath255 = 255;

// `text` cut or filled with blanks to exactly `width` bytes.
std::string Padded(std::string_view text, std::size_t width);

struct LegacyConversionFile {
  std::int32_t version = 0;
  double missingValue = 0.0;
  std::string title1, title2, title3;                        // 64 bytes each
  double dataXMax = 0, dataXMin = 0, filterXMax = 0, filterXMin = 0;
  double dataYMax = 0, dataYMin = 0, filterYMax = 0, filterYMin = 0;
  bool oneDimensional = false;
  std::int32_t logTransform = 0;
  double logOffset = 0.0;
  std::int32_t logBackTransform = 0;
  std::int32_t sampleCount = 0;
  std::vector<double> sampleX, sampleY, sampleZ;             // sampleCount values when > 0
  double activeLag = 0, lagInterval = 0, principalAxis = 0, axisTolerance = 0;
  std::int32_t lagClassCount = 0;
  bool settingsValid = false;
  std::int32_t isoModelType = 0;
  std::array<double, 5> isoNugget{}, isoSill{}, isoRange{};
  std::int32_t anisoModelType = 0;
  std::array<double, 5> anisoNugget{}, anisoSill{}, anisoRangeMajor{}, anisoRangeMinor{};
  double interpolationGridLimit1 = 0, interpolationGridLimit2 = 0;
  double interpolationGridLimit3 = 0, interpolationGridLimit4 = 0;
  std::int32_t interpolationLong1 = 0;
  double interpolationDouble1 = 0;
  std::int32_t interpolationFlag1 = 0;
  double interpolationGridInterval = 0;
  std::int32_t interpolationLong2 = 0;
  bool interpolationFlag2 = false;
  double mapGridLimit1 = 0, mapGridLimit2 = 0, mapGridLimit3 = 0, mapGridLimit4 = 0;
  std::int32_t mapType = 0;
  std::int32_t mapLong1 = 0;
  std::array<double, 6> mapValues{};
  double lagOffset = 0.0;
  bool spareFlag1 = false;
  double mapGridInterval = 0.0;
  std::int32_t mapFlag1 = 0;
  bool mapFlag2 = false;
  bool interpolationFlag3 = false;
  std::int32_t userLagClasses = 0;
  bool spareFlag2 = false;
  std::string baseInputFile, lagIntervalFile, interpolationOutputFile, polygonFile,
      mapInputFile;                                          // 255 bytes each
  std::string xName, yName, zName, mapName1, mapName2, mapName3, mapName4, dataTitle,
      mapTitle;                                              // 64 bytes each
};

// Whether a sample of the file is its missing value. Layout 1.2a kept the samples as 4-byte
// floats and the missing value as a double, so a sample marked missing holds the missing value
// rounded to a float (-999.99 is stored as -999.989990234375): its samples are compared with
// that rounding too. The other layouts keep both as doubles and compare them as they are.
bool IsMissingSample(const LegacyConversionFile& items, double value);

// The bytes of the conversion file. Texts are blank-padded (or cut) to their widths,
// flags written as -1 / 0, sample arrays written only for a positive sampleCount.
std::vector<std::uint8_t> EncodeConversionFile(const LegacyConversionFile& items);

// The items back from the bytes, read in the encoder's order and widths. Texts keep their
// full widths (blank-padded, as stored); flags are true for any nonzero value. False, with
// the reason in `why` and `items` left empty, when the bytes end before the last item that
// the sample count implies; bytes after the last item are not read.
bool DecodeConversionFile(std::span<const std::uint8_t> bytes, LegacyConversionFile& items,
                          std::string& why);

}  // namespace zqread
