// The 75-item conversion file: every item at its documented offset.
#include <gtest/gtest.h>

#include "conversion_file.h"
#include "test_util.h"

namespace {

using namespace testutil;
using zqread::LegacyConversionFile;

// Holds the encoder and decoder of the conversion file to fixed byte positions. Distinct fills one
// set of items with numbers that differ from each other and with short texts, and most tests start
// from its encoded bytes. One test compares each item with the bytes at a literal offset; others
// decode and encode again, cut the bytes short or damage the sample count. The samples lie between
// the fixed head and the settings, so everything behind them moves by 24 bytes per sample. The
// last two tests cover a negative count and the bit pattern of the missing-value constant.
LegacyConversionFile Distinct(int n) {
  LegacyConversionFile c;
  double d = 0.5;
  // The first call gives 1.75, the next 3.0. Steps of 1.25 are exact in binary, so the tests can
  // compare doubles with EXPECT_EQ and need no tolerance.
  auto D = [&] { return d += 1.25; };
  int i = 10;
  auto I = [&] { return i += 3; };
  c.version = 231;
  c.missingValue = D();
  c.title1 = "first title";
  c.title2 = "second \x82";
  c.title3 = "third";
  for (double* p : {&c.dataXMax, &c.dataXMin, &c.filterXMax, &c.filterXMin, &c.dataYMax,
                    &c.dataYMin, &c.filterYMax, &c.filterYMin})
    *p = D();
  c.oneDimensional = true;
  c.logTransform = -1;
  c.logOffset = D();
  c.logBackTransform = I();
  c.sampleCount = n;
  // The count and the three arrays have to agree: the encoded length is worked out from n, and the
  // arrays are read back up to index n - 1.
  for (int k = 0; k < n; ++k) {
    c.sampleX.push_back(D());
    c.sampleY.push_back(D());
    c.sampleZ.push_back(D());
  }
  for (double* p : {&c.activeLag, &c.lagInterval, &c.principalAxis, &c.axisTolerance}) *p = D();
  c.lagClassCount = I();
  c.settingsValid = true;
  c.isoModelType = I();
  for (auto* a : {&c.isoNugget, &c.isoSill, &c.isoRange, &c.anisoNugget, &c.anisoSill,
                  &c.anisoRangeMajor, &c.anisoRangeMinor})
    for (double& v : *a) v = D();
  c.anisoModelType = I();
  for (double* p : {&c.interpolationGridLimit1, &c.interpolationGridLimit2,
                    &c.interpolationGridLimit3, &c.interpolationGridLimit4,
                    &c.interpolationDouble1, &c.interpolationGridInterval, &c.mapGridLimit1,
                    &c.mapGridLimit2, &c.mapGridLimit3, &c.mapGridLimit4, &c.lagOffset,
                    &c.mapGridInterval})
    *p = D();
  for (double& v : c.mapValues) v = D();
  for (std::int32_t* p : {&c.interpolationLong1, &c.interpolationFlag1, &c.interpolationLong2,
                          &c.mapType, &c.mapLong1, &c.mapFlag1, &c.userLagClasses})
    *p = I();
  // The flags are a mix of true and false. The neighbours at offsets 788 and 790, mapFlag2 and
  // interpolationFlag3, differ, so swapping them would fail the test.
  c.interpolationFlag2 = false;
  c.spareFlag1 = true;
  c.mapFlag2 = true;
  c.interpolationFlag3 = false;
  c.spareFlag2 = true;
  c.baseInputFile = "C:\\DATA\\BASE.DAT";
  c.lagIntervalFile = "lags";
  c.interpolationOutputFile = "out";
  c.polygonFile = "poly";
  c.mapInputFile = "map";
  c.xName = "X";
  c.yName = "Y";
  c.zName = "Z";
  c.mapName1 = "m1";
  c.mapName2 = "m2";
  c.mapName3 = "m3";
  c.mapName4 = "m4";
  c.dataTitle = "data";
  c.mapTitle = "map title";
  return c;
}

TEST(ConversionFile, EveryItemAtItsOffset) {
  // With n = 0 the offsets are the bare ones; with n = 2 the later items must all have moved by 48
  // bytes.
  for (int n : {0, 2}) {
    const LegacyConversionFile c = Distinct(n);
    const Bytes b = zqread::EncodeConversionFile(c);
    // Each sample adds three 8-byte doubles, so two samples give 2649 + 48 = 2697 bytes.
    ASSERT_EQ(b.size(), 2649u + 24u * n);
    const std::size_t s = 24u * n;   // shift of items 22 to 75
    EXPECT_EQ(I32At(b, 0), 231);
    EXPECT_EQ(F64At(b, 4), c.missingValue);
    EXPECT_EQ(TextAt(b, 12, 64), zqread::Padded("first title", 64));
    // The byte 0x82 is no valid UTF-8 on its own. It must come out as the same single byte, with
    // blanks up to the width of 64.
    EXPECT_EQ(TextAt(b, 76, 64), zqread::Padded("second \x82", 64));
    EXPECT_EQ(TextAt(b, 140, 64), zqread::Padded("third", 64));
    const double bounds[] = {c.dataXMax, c.dataXMin, c.filterXMax, c.filterXMin,
                             c.dataYMax, c.dataYMin, c.filterYMax, c.filterYMin};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(F64At(b, 204 + 8 * k), bounds[k]) << k;
    // A true flag is stored as a 16-bit -1 and a false one as 0. The items are packed without
    // alignment, so the 32-bit logTransform follows directly at 270.
    EXPECT_EQ(I16At(b, 268), -1);
    EXPECT_EQ(I32At(b, 270), -1);
    EXPECT_EQ(F64At(b, 274), c.logOffset);
    EXPECT_EQ(I32At(b, 282), c.logBackTransform);
    EXPECT_EQ(I32At(b, 286), n);
    for (int k = 0; k < n; ++k) {
      // The samples are stored as three whole arrays, not as X, Y, Z triples. For n = 2, X is at
      // 290 and 298, Y at 306 and 314, Z at 322 and 330, and activeLag follows at 338.
      EXPECT_EQ(F64At(b, 290 + 8 * k), c.sampleX[k]);
      EXPECT_EQ(F64At(b, 290 + 8 * n + 8 * k), c.sampleY[k]);
      EXPECT_EQ(F64At(b, 290 + 16 * n + 8 * k), c.sampleZ[k]);
    }
    EXPECT_EQ(F64At(b, s + 290), c.activeLag);
    EXPECT_EQ(F64At(b, s + 298), c.lagInterval);
    EXPECT_EQ(F64At(b, s + 306), c.principalAxis);
    EXPECT_EQ(F64At(b, s + 314), c.axisTolerance);
    EXPECT_EQ(I32At(b, s + 322), c.lagClassCount);
    EXPECT_EQ(I16At(b, s + 326), -1);
    EXPECT_EQ(I32At(b, s + 328), c.isoModelType);
    // Each array takes 40 bytes. The step from 412 to 456 is 44, because the 4-byte anisoModelType
    // sits between them at 452.
    const std::pair<std::size_t, const std::array<double, 5>*> fives[] = {
        {332, &c.isoNugget},   {372, &c.isoSill},         {412, &c.isoRange},
        {456, &c.anisoNugget}, {496, &c.anisoSill},       {536, &c.anisoRangeMajor},
        {576, &c.anisoRangeMinor}};
    for (const auto& [at, a] : fives)
      for (int k = 0; k < 5; ++k) EXPECT_EQ(F64At(b, s + at + 8 * k), (*a)[k]) << at;
    EXPECT_EQ(I32At(b, s + 452), c.anisoModelType);
    EXPECT_EQ(F64At(b, s + 616), c.interpolationGridLimit1);
    EXPECT_EQ(F64At(b, s + 624), c.interpolationGridLimit2);
    EXPECT_EQ(F64At(b, s + 632), c.interpolationGridLimit3);
    EXPECT_EQ(F64At(b, s + 640), c.interpolationGridLimit4);
    EXPECT_EQ(I32At(b, s + 648), c.interpolationLong1);
    EXPECT_EQ(F64At(b, s + 652), c.interpolationDouble1);
    EXPECT_EQ(I32At(b, s + 660), c.interpolationFlag1);
    EXPECT_EQ(F64At(b, s + 664), c.interpolationGridInterval);
    EXPECT_EQ(I32At(b, s + 672), c.interpolationLong2);
    EXPECT_EQ(I16At(b, s + 676), 0);
    EXPECT_EQ(F64At(b, s + 678), c.mapGridLimit1);
    EXPECT_EQ(F64At(b, s + 686), c.mapGridLimit2);
    EXPECT_EQ(F64At(b, s + 694), c.mapGridLimit3);
    EXPECT_EQ(F64At(b, s + 702), c.mapGridLimit4);
    EXPECT_EQ(I32At(b, s + 710), c.mapType);
    EXPECT_EQ(I32At(b, s + 714), c.mapLong1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(F64At(b, s + 718 + 8 * k), c.mapValues[k]);
    EXPECT_EQ(F64At(b, s + 766), c.lagOffset);
    EXPECT_EQ(I16At(b, s + 774), -1);
    EXPECT_EQ(F64At(b, s + 776), c.mapGridInterval);
    EXPECT_EQ(I32At(b, s + 784), c.mapFlag1);
    EXPECT_EQ(I16At(b, s + 788), -1);
    EXPECT_EQ(I16At(b, s + 790), 0);
    EXPECT_EQ(I32At(b, s + 792), c.userLagClasses);
    EXPECT_EQ(I16At(b, s + 796), -1);
    // Five file names of 255 bytes run from 798 to 2073, then nine names and titles of 64 bytes
    // run to 2649, which is the fixed length checked above.
    const std::pair<std::size_t, std::string> texts[] = {
        {798, zqread::Padded(c.baseInputFile, 255)}, {1053, zqread::Padded("lags", 255)},
        {1308, zqread::Padded("out", 255)},          {1563, zqread::Padded("poly", 255)},
        {1818, zqread::Padded("map", 255)},          {2073, zqread::Padded("X", 64)},
        {2137, zqread::Padded("Y", 64)},             {2201, zqread::Padded("Z", 64)},
        {2265, zqread::Padded("m1", 64)},            {2329, zqread::Padded("m2", 64)},
        {2393, zqread::Padded("m3", 64)},            {2457, zqread::Padded("m4", 64)},
        {2521, zqread::Padded("data", 64)},          {2585, zqread::Padded("map title", 64)}};
    for (const auto& [at, t] : texts) EXPECT_EQ(TextAt(b, s + at, t.size()), t) << at;
  }
}

// The comparison goes through the bytes because texts come back padded: title2 goes in with 8
// characters and returns with 64, so comparing the items directly would fail.
TEST(ConversionFile, DecoderReadsBackWhatTheEncoderWrote) {
  for (int n : {0, 3}) {
    const Bytes b = zqread::EncodeConversionFile(Distinct(n));
    LegacyConversionFile back;
    std::string why;
    ASSERT_TRUE(zqread::DecodeConversionFile(b, back, why)) << why;
    // Encoded again, the decoded items give the same bytes: every item came back in its place.
    EXPECT_TRUE(SameBytes(zqread::EncodeConversionFile(back), b));
    EXPECT_EQ(back.sampleZ.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(back.title2, zqread::Padded("second \x82", 64));
    // Bytes after the last item are not read.
    Bytes longer = b;
    longer.push_back(7);
    EXPECT_TRUE(zqread::DecodeConversionFile(longer, back, why));
  }
}

TEST(ConversionFile, DecoderRefusesAFileCutShort) {
  // Three samples make the file 2649 + 72 = 2721 bytes long. A cut at 2649 would be a complete
  // file without samples but is too short for this count, and 2649 + 71 lacks just the last byte.
  const Bytes whole = zqread::EncodeConversionFile(Distinct(3));
  // Inside the fixed head, inside the samples, inside the settings, one byte short.
  for (std::size_t cut : {0u, 5u, 289u, 300u, 2000u, 2649u, 2649u + 71u}) {
    LegacyConversionFile back;
    // The 99 stands for what a caller had in the items before. After a refusal the count must be
    // 0, so neither the old value nor the 3 from the file may remain.
    back.sampleCount = 99;
    std::string why;
    EXPECT_FALSE(zqread::DecodeConversionFile(Bytes(whole.begin(), whole.begin() + cut), back, why)) << cut;
    // Once the count is in, the reason names the length it implies.
    const std::string want = "ends after " + std::to_string(cut) + " of its " + (cut >= 290 ? "2721" : "2649");
    // The count occupies bytes 286 to 289. A cut at 289 therefore still reports the fixed length
    // 2649, while a cut at 300 reports 2721.
    EXPECT_NE(why.find(want), std::string::npos) << why;
    EXPECT_EQ(back.sampleCount, 0);
  }
  // A damaged count asks for more bytes than there are: refused before any array is sized.
  Bytes huge = whole;
  // The bytes FF FF FF 7F, read little-endian, are 2147483647, the largest positive 32-bit count.
  for (int k = 0; k < 4; ++k) huge[286 + k] = k == 3 ? 0x7F : 0xFF;
  LegacyConversionFile back;
  std::string why;
  EXPECT_FALSE(zqread::DecodeConversionFile(huge, back, why));
  EXPECT_TRUE(back.sampleX.empty());
}

TEST(ConversionFile, NegativeSampleCountWrittenAsIsWithoutValues) {
  LegacyConversionFile c;
  c.sampleCount = -4;
  const Bytes b = zqread::EncodeConversionFile(c);
  EXPECT_EQ(b.size(), 2649u);
  // The count field keeps its sign, while for the length a negative count weighs the same as zero:
  // no sample bytes are written.
  EXPECT_EQ(I32At(b, 286), -4);
}

TEST(ConversionFile, MissingValueConstantIsNotMinusThousand) {
  // The bits are compared because the value lies just eight steps of the last place from -1000,
  // about 9.1e-13. The tolerance of 1e-12 further down would accept -1000 as well, so it cannot
  // tell the two apart.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(zqread::LegacyMissingValue()), 0xC08F3FFFFFFFFFF8u);
  EXPECT_NE(zqread::LegacyMissingValue(), -1000.0);
  EXPECT_NEAR(zqread::LegacyMissingValue(), -999.9999999999991, 1e-12);
}

}  // namespace
