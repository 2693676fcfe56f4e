// Layout 2.3 reader.
#include <string>
#include <vector>

#include "reader_support.h"
#include "readers.h"

namespace zqread {
namespace {

using detail::DoubleArray;
using detail::Doubles;
using detail::NextRecord;
using detail::ShortTexts;
using detail::SkipRecord;
using detail::StoreTexts;

// The two array lengths S tried for the array form of record 16. Zqrd_23 starts with the small one
// and turns to the large one only when the first pass returns kReadAgain.
constexpr std::int32_t kSmallArrays = 192;
constexpr std::int32_t kLargeArrays = 1000;

// kReadAgain can come only from a pass with `testArraySize` set, and it leaves the items half
// filled.
enum class PassResult { kFailed, kDone, kReadAgain };

// One reading of the whole file. `arraySize` is the length S of the integer arrays of
// the array form of record 16; `testArraySize` asks for the test that sends the reader
// round again with the larger arrays.
PassResult ReadOnce(std::span<const std::uint8_t> data, std::int32_t arraySize, bool testArraySize,
                    LegacyConversionFile& o) {
  // A new reader for each pass, so a second reading starts again at record 1.
  RecordReader in(data);
  std::vector<std::uint8_t> buf;
  FieldCursor f;
  ShortTexts s;
  constexpr PassResult kFail = PassResult::kFailed;

  // Record 1: the version.
  if (!NextRecord(in, buf, f)) return kFail;
  // A two-byte version record, as the layout 2.1 reader expects, is too short for this read and
  // ends the attempt here. The value decides below which records exist and what form they have.
  const std::int32_t v = f.I32();
  if (!f.ok()) return kFail;
  o.version = v;

  // Record 2: the header.
  if (!NextRecord(in, buf, f)) return kFail;
  o.missingValue = f.F64();
  s.dataTitle = f.Text(32);
  o.title1 = f.Text(64);
  o.title2 = f.Text(64);
  o.title3 = f.Text(64);
  s.baseInputFile = f.Text(64);
  s.xName = f.Text(16);
  s.yName = f.Text(16);
  s.zName = f.Text(16);
  // Integers take four bytes here, so this is 24 bytes where the 16-bit layouts have 12. That is
  // why the header is read here and not through ReadHeaderTailAndTransform.
  f.Skip(6 * 4);
  o.dataXMax = f.F64();
  o.dataXMin = f.F64();
  o.filterXMax = f.F64();
  o.filterXMin = f.F64();
  o.dataYMax = f.F64();
  o.dataYMin = f.F64();
  o.filterYMax = f.F64();
  o.filterYMin = f.F64();
  f.Skip(4 * 8);
  o.oneDimensional = f.I32() != 0;
  f.Skip(32 * 16 + 2 * 8);
  if (!f.ok()) return kFail;

  // Record 3: the transform.
  if (!NextRecord(in, buf, f)) return kFail;
  o.logTransform = f.I32();
  o.logOffset = f.F64();
  o.logBackTransform = f.I32();
  f.Skip(14 * 8 + 2 * 4 + 64 + 4);
  if (!f.ok()) return kFail;

  // Record 4.
  if (!SkipRecord(in, buf, 64 + 2 + 64 + 4)) return kFail;

  // Record 5: the counts; records 6 to 12.
  if (!NextRecord(in, buf, f)) return kFail;
  const std::int32_t m = f.I32();
  const std::int32_t n = f.I32();
  if (!f.ok()) return kFail;
  o.sampleCount = n;
  // The four arrays of m doubles are only checked for length, while the three of n doubles are
  // kept as the samples.
  for (int r = 6; r <= 9; ++r)
    if (!DoubleArray(in, buf, m, nullptr)) return kFail;
  if (!DoubleArray(in, buf, n, &o.sampleX)) return kFail;
  if (!DoubleArray(in, buf, n, &o.sampleY)) return kFail;
  if (!DoubleArray(in, buf, n, &o.sampleZ)) return kFail;

  // Record 13: the lag settings; then K groups of four records 14.
  if (!NextRecord(in, buf, f)) return kFail;
  f.Skip(8);
  o.activeLag = f.F64();
  f.Skip(8);
  o.lagInterval = f.F64();
  o.principalAxis = f.F64();
  o.axisTolerance = f.F64();
  o.lagClassCount = f.I32();
  // k counts the groups of records 14 and, from version 230 on, also the doubles of record 26.
  const std::int32_t k = f.I32();
  f.Skip(8);
  if (!f.ok()) return kFail;
  if (k > 0) {
    // k is widened before the multiplication, since four times a large 32-bit count would overflow
    // 32 bits.
    if (!in.CanHoldRecords(4 * static_cast<std::uint64_t>(k))) return kFail;
    for (std::int32_t g = 0; g < k; ++g) {
      for (int r = 0; r < 3; ++r)
        if (!SkipRecord(in, buf, 5 * 8)) return kFail;
      if (!SkipRecord(in, buf, 5 * 4 + 2 * 8)) return kFail;
    }
  }

  // Record 15: the isotropic model.
  if (!NextRecord(in, buf, f)) return kFail;
  o.settingsValid = f.I32() != 0;
  // Kept only for the array-size test in record 16, as are `firstG` and `firstH` below.
  const std::int32_t fieldF = f.I32();
  f.Skip(4 * 8);
  o.isoModelType = f.I32();
  o.isoNugget = Doubles<5>(f);
  o.isoSill = Doubles<5>(f);
  o.isoRange = Doubles<5>(f);
  // Doubles<5> consumes all five values although only the first is used, so both statements must
  // stay and in this order.
  const double firstG = Doubles<5>(f)[0];
  const double firstH = Doubles<5>(f)[0];
  if (!f.ok()) return kFail;

  // Record 16: the model detail, in the form the version asks for.
  const bool arrayForm = v == 30 || v == 218;
  // Version 29 has no record 16 and keeps the initial anisotropic items; 30 and 218 have the array
  // form; 31 or 230 has the fixed form.
  if (arrayForm || v >= 31) {
    if (!NextRecord(in, buf, f)) return kFail;
    o.anisoModelType = f.I32();
    o.anisoNugget = Doubles<5>(f);
    o.anisoSill = Doubles<5>(f);
    o.anisoRangeMajor = Doubles<5>(f);
    o.anisoRangeMinor = Doubles<5>(f);
    f.Skip(5 * 8);
    if (arrayForm) {
      const std::uint64_t sz = static_cast<std::uint64_t>(arraySize);
      // Four integer arrays are skipped, the first element of a fifth is read, then the rest of
      // that one. Counted from the start of the arrays, `firstA` lies at 16 * S and `fieldJ` at 20
      // * S: 3072 and 3840 for S = 192, 16000 and 20000 for S = 1000.
      f.Skip(4 * 4 * sz);
      const std::int32_t firstA = f.I32();
      f.Skip(4 * (sz - 1));
      const std::int32_t fieldJ = f.I32();
      f.Skip(2 * 4 + 64 + 5 * 8 + 5 * 8);
      if (!f.ok()) return kFail;
      // A zero where record 15 says there should be a value shows that S was too small. For
      // example, isotropic model type 2 with `fieldJ` 0 asks for another reading. The length check
      // above comes first, so a record too short for the small arrays fails without a retry.
      if (testArraySize) {
        const double missing = LegacyMissingValue();
        const bool wrongSize = (fieldF != 0 && firstA == 0) || (o.isoModelType > 0 && fieldJ == 0) ||
                               (firstH != missing && fieldJ == 0) ||
                               (firstG != missing && fieldJ == 0);
        if (wrongSize) return PassResult::kReadAgain;
      }
    } else {
      // The same ending as in the array form, with `fieldJ` counted among the three skipped
      // integers.
      f.Skip(3 * 4 + 64 + 5 * 8 + 5 * 8);
      if (!f.ok()) return kFail;
    }
  }

  // Record 17: the interpolation settings.
  if (!NextRecord(in, buf, f)) return kFail;
  o.interpolationGridLimit1 = f.F64();
  o.interpolationGridLimit2 = f.F64();
  o.interpolationGridLimit3 = f.F64();
  o.interpolationGridLimit4 = f.F64();
  o.interpolationLong1 = f.I32();
  o.interpolationDouble1 = f.F64();
  o.interpolationFlag1 = f.I32();
  o.interpolationGridInterval = f.F64();
  s.interpolationOutputFile = f.Text(64);
  s.polygonFile = f.Text(64);
  o.interpolationLong2 = f.I32();
  f.Skip(4);
  o.interpolationFlag2 = f.I32() != 0;
  f.Skip(4);
  if (!f.ok()) return kFail;

  // Record 18.
  if (!SkipRecord(in, buf, 4 * 8 + 4 + 2 * 8 + 4)) return kFail;

  // Record 19: the map.
  if (!NextRecord(in, buf, f)) return kFail;
  s.mapTitle = f.Text(32);
  s.mapInputFile = f.Text(64);
  f.Skip(4 * 8 + 2 * 8 + 2 * 8);
  o.mapGridLimit1 = f.F64();
  o.mapGridLimit2 = f.F64();
  o.mapGridLimit3 = f.F64();
  o.mapGridLimit4 = f.F64();
  // No integers follow these six doubles, whereas the 16-bit layouts have three there before the
  // map names.
  f.Skip(3 * 2 * 8);
  s.mapName1 = f.Text(16);
  s.mapName2 = f.Text(16);
  s.mapName3 = f.Text(16);
  s.mapName4 = f.Text(16);
  o.mapType = f.I32();
  f.Skip(2 * 4);
  o.mapLong1 = f.I32();
  f.Skip(4);
  o.mapValues = detail::SecondColumnOf6x2(f);
  f.Skip(4 + 2 * 8 + 4 + 2 * 8 + 2 * 4 + 64);
  if (!f.ok()) return kFail;

  // Record 20.
  if (!SkipRecord(in, buf, 4 + 3 * 10 * 8 + 10 * 4 + 10 * 8 + 64 + 10 * 8)) return kFail;

  // Record 21: the lag offset, as stored.
  if (!NextRecord(in, buf, f)) return kFail;
  // Unlike in layout 2.1, this record is required, and a stored missing value is passed on instead
  // of becoming 0.5.
  o.lagOffset = f.F64();
  if (!f.ok()) return kFail;

  // Record 22: the options; its text and integer lists grew at version 230.
  if (!NextRecord(in, buf, f)) return kFail;
  // The counts move the first flag from offset 3,428 (9 and 10 entries) to 6,972 (20 and 20).
  const std::uint64_t c1 = v < 230 ? 9 : 20;
  const std::uint64_t c2 = v < 230 ? 10 : 20;
  f.Skip(64 * c1 + 64 * c2 + 3 * 64 * c1 + 2 * 4 * c1 + 3 * 64 + 2 * 64 + 2 * 4 + 2 * 4 + 3 * 4 + 64);
  o.spareFlag1 = f.I32() != 0;
  f.Skip(10 * 8 + 10 * 8 + 3 * 4 + 80 + 1);
  o.mapGridInterval = f.F64();
  o.mapFlag1 = f.I32();
  o.mapFlag2 = f.I32() != 0;
  f.Skip(8);
  if (!f.ok()) return kFail;

  // Records 23 and 24.
  if (!SkipRecord(in, buf, 2 * 4)) return kFail;
  if (!NextRecord(in, buf, f)) return kFail;
  o.interpolationFlag3 = f.Byte() != 0;
  f.Skip(1);
  if (!f.ok()) return kFail;

  // Records 25 to 27 from version 230 on.
  o.userLagClasses = 0;
  if (v >= 230) {
    if (!NextRecord(in, buf, f)) return kFail;
    f.Skip(8 + 4 * 4 + 2 * 8 + 4 + 2 * 8 + 64 + 4 + 2 * 8);
    o.userLagClasses = f.I32();
    s.lagIntervalFile = f.Text(64);
    if (!f.ok()) return kFail;
    // Record 26 must be present even when k is zero, since DoubleArray takes a record before it
    // looks at the count.
    if (!DoubleArray(in, buf, k, nullptr)) return kFail;
    if (!SkipRecord(in, buf, 4)) return kFail;
  }

  // Records 28 to 30 from version 231 on: the long file names and names.
  if (v >= 231) {
    // From here on the long texts go straight into `o`. The short ones gathered in `s` are left
    // unused, and calling StoreTexts as well would overwrite the long names.
    if (!NextRecord(in, buf, f)) return kFail;
    o.spareFlag2 = f.I32() != 0;
    f.Skip(4080 + 255);
    o.baseInputFile = f.Text(255);
    f.Skip(2 * 255);
    o.lagIntervalFile = f.Text(255);
    f.Skip(255);
    o.interpolationOutputFile = f.Text(255);
    o.polygonFile = f.Text(255);
    f.Skip(255);
    o.mapInputFile = f.Text(255);
    f.Skip(6 * 255);
    if (!f.ok()) return kFail;

    if (!NextRecord(in, buf, f)) return kFail;
    o.xName = f.Text(64);
    o.yName = f.Text(64);
    o.zName = f.Text(64);
    o.mapName1 = f.Text(64);
    o.mapName2 = f.Text(64);
    o.mapName3 = f.Text(64);
    o.mapName4 = f.Text(64);
    o.dataTitle = f.Text(64);
    o.mapTitle = f.Text(64);
    const std::int32_t l = f.I32();
    if (!f.ok()) return kFail;

    if (!NextRecord(in, buf, f)) return kFail;
    // Record 30 must hold l entries of 64 bytes, so l = 3 needs 192; none is kept. For l of zero
    // or less the record only has to exist.
    if (l > 0 && !f.Holds(static_cast<std::uint64_t>(l), 64)) return kFail;
  } else {
    o.spareFlag2 = false;
    if (v < 230) s.lagIntervalFile.clear();
    // Versions up to 230 have only the short texts; for 230 these include the lag interval file
    // from record 25.
    StoreTexts(s, o);
  }
  return PassResult::kDone;
}

}  // namespace

bool Zqrd_23(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result) {
  // The first reading takes the small model arrays; a file of version 30 or 218 that
  // then looks wrong is read once more, from its start, with the large ones.
  LegacyConversionFile o;
  PassResult r = ReadOnce(legacyData, kSmallArrays, true, o);
  if (r == PassResult::kReadAgain) {
    // Clears what the abandoned first pass had filled in, so that the second starts from initial
    // values.
    o = LegacyConversionFile{};
    // With the test switched off, this pass cannot ask for a third. Its values are accepted if
    // every record is long enough.
    r = ReadOnce(legacyData, kLargeArrays, false, o);
  }
  if (r != PassResult::kDone) return false;
  result = std::move(o);
  return true;
}

}  // namespace zqread
