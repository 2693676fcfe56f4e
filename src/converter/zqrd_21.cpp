// Layout 2.1 reader.
#include <string>
#include <vector>

#include "reader_support.h"
#include "readers.h"

namespace zqread {

using detail::DoubleArray;
using detail::Doubles;
using detail::NextRecord;
using detail::SkipRecord;

// Works on a local `o` and hands it over at the end, so a false return leaves `result` unchanged
// for the next reader. Field runs are read first and checked once with ok(), before their values
// steer any loop or allocation.
bool Zqrd_21(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result) {
  RecordReader in(legacyData);
  std::vector<std::uint8_t> buf;
  FieldCursor f;
  LegacyConversionFile o;

  // Record 1: the 16-bit version.
  if (!NextRecord(in, buf, f)) return false;
  o.version = f.I16();
  if (!f.ok()) return false;

  // Record 2: the header.
  if (!NextRecord(in, buf, f)) return false;
  o.missingValue = f.F64();
  f.Skip(8 + 2 + 64);
  detail::ShortTexts texts;
  if (!detail::ReadHeaderTailAndTransform(in, buf, f, o, texts)) return false;

  // Record 4.
  if (!SkipRecord(in, buf, 64 + 2 + 9 * 64 + 2)) return false;

  // Record 5: the counts; records 6 to 12.
  if (!NextRecord(in, buf, f)) return false;
  // m sizes the four arrays of records 6 to 9 and n the three sample arrays of records 10 to 12.
  const std::int16_t m = f.I16();
  const std::int16_t n = f.I16();
  if (!f.ok()) return false;
  o.sampleCount = n;
  // A null target makes DoubleArray check the length without storing: with m = 20, each record
  // must hold 160 bytes. With m at zero or below, the four records must still be present.
  for (int r = 6; r <= 9; ++r)
    if (!DoubleArray(in, buf, m, nullptr)) return false;
  if (!DoubleArray(in, buf, n, &o.sampleX)) return false;
  if (!DoubleArray(in, buf, n, &o.sampleY)) return false;
  if (!DoubleArray(in, buf, n, &o.sampleZ)) return false;

  // Record 13: the lag settings; then K groups of four records 14.
  if (!NextRecord(in, buf, f)) return false;
  f.Skip(8);
  o.activeLag = f.F64();
  f.Skip(8);
  o.lagInterval = f.F64();
  o.principalAxis = f.F64();
  o.axisTolerance = f.F64();
  o.lagClassCount = f.I16();
  const std::int16_t k = f.I16();
  if (!f.ok()) return false;
  if (k > 0) {
    // Asked before the loop, so that an absurd group count is turned down at once: k = 100 needs
    // room for 400 more records.
    if (!in.CanHoldRecords(4 * static_cast<std::uint64_t>(k))) return false;
    // Each group is three records of at least 40 bytes and one of at least 26. They are stepped
    // over only to reach record 15.
    for (int g = 0; g < k; ++g) {
      for (int r = 0; r < 3; ++r)
        if (!SkipRecord(in, buf, 5 * 8)) return false;
      if (!SkipRecord(in, buf, 5 * 2 + 2 * 8)) return false;
    }
  }

  // Record 15: the isotropic model.
  if (!NextRecord(in, buf, f)) return false;
  o.settingsValid = f.I16() != 0;
  f.Skip(2 + 4 * 8);
  o.isoModelType = f.I16();
  o.isoNugget = Doubles<5>(f);
  o.isoSill = Doubles<5>(f);
  o.isoRange = Doubles<5>(f);
  f.Skip(2 * 5 * 8);
  if (!f.ok()) return false;

  // Record 16: the anisotropic model.
  if (!NextRecord(in, buf, f)) return false;
  o.anisoModelType = f.I16();
  o.anisoNugget = Doubles<5>(f);
  o.anisoSill = Doubles<5>(f);
  o.anisoRangeMajor = Doubles<5>(f);
  o.anisoRangeMinor = Doubles<5>(f);
  // The lag class count already came from record 13, so the rest of this record is passed over in
  // one skip.
  f.Skip(5 * 8 + 5 * 192 * 2 + 3 * 2 + 64 + 2 * 5 * 8);
  if (!f.ok()) return false;

  // Record 17: the interpolation settings.
  if (!NextRecord(in, buf, f)) return false;
  o.interpolationGridLimit1 = f.F64();
  o.interpolationGridLimit2 = f.F64();
  o.interpolationGridLimit3 = f.F64();
  o.interpolationGridLimit4 = f.F64();
  o.interpolationLong1 = f.I16();
  o.interpolationDouble1 = f.F64();
  o.interpolationFlag1 = f.I16();
  o.interpolationGridInterval = f.F64();
  texts.interpolationOutputFile = f.Text(64);
  texts.polygonFile = f.Text(64);
  o.interpolationLong2 = f.I16();
  f.Skip(2);
  o.interpolationFlag2 = f.I16() != 0;
  f.Skip(2);
  if (!f.ok()) return false;

  // Record 18.
  if (!SkipRecord(in, buf, 4 * 8 + 2 + 2 * 8 + 2)) return false;

  // Record 19: the map.
  if (!NextRecord(in, buf, f)) return false;
  texts.mapTitle = f.Text(32);
  texts.mapInputFile = f.Text(64);
  f.Skip(4 * 8 + 2 * 8 + 2 * 8);
  o.mapGridLimit1 = f.F64();
  o.mapGridLimit2 = f.F64();
  o.mapGridLimit3 = f.F64();
  o.mapGridLimit4 = f.F64();
  f.Skip(3 * 2 * 8 + 3 * 2);
  texts.mapName1 = f.Text(16);
  texts.mapName2 = f.Text(16);
  texts.mapName3 = f.Text(16);
  texts.mapName4 = f.Text(16);
  f.Skip(2);
  o.mapType = f.I16();
  f.Skip(2 * 2);
  o.mapLong1 = f.I16();
  f.Skip(2);
  o.mapValues = detail::SecondColumnOf6x2(f);
  f.Skip(2 + 2 * 8 + 2 + 2 * 8 + 2 * 2 + 64);
  if (!f.ok()) return false;

  // Record 20.
  if (!SkipRecord(in, buf, 2 + 3 * 10 * 8 + 10 * 2 + 10 * 8 + 2 * 64 + 10 * 8)) return false;

  // The optional tail: each record is read only when the file goes on.
  const double missing = LegacyMissingValue();
  // The default is set first and survives in two cases: the file ends here, or the record holds
  // the missing value. A stored 0.25 would replace it.
  o.lagOffset = 0.5;
  if (!in.AtEnd()) {
    if (!NextRecord(in, buf, f)) return false;
    const double offset = f.F64();
    if (!f.ok()) return false;
    if (offset != missing) o.lagOffset = offset;
  }
  // Fallbacks for a file that ends before the next record. They need the interpolation grid
  // interval and the one-dimensional flag, both read by now.
  o.spareFlag1 = false;
  o.mapGridInterval = o.interpolationGridInterval;
  o.mapFlag2 = o.oneDimensional;
  // The optional records are told apart by position alone, so this one can be present only if the
  // lag offset record was, and the order of these blocks must not change.
  if (!in.AtEnd()) {
    if (!NextRecord(in, buf, f)) return false;
    // 3,378 bytes lie ahead of the flag. The cursor advances by exact sums, so a change to any
    // term shifts every later field of the record.
    f.Skip(9 * 64 + 10 * 64 + 3 * 9 * 64 + 2 * 9 * 2 + 3 * 64 + 2 * 64 + 2 * 2 + 2 * 2 + 3 * 2 + 64);
    o.spareFlag1 = f.I16() != 0;
    f.Skip(2 * 10 * 8 + 2 * 2 + 2 + 80 + 1);
    o.mapGridInterval = f.F64();
    f.Skip(2);
    o.mapFlag2 = f.I16() != 0;
    f.Skip(8);
    if (!f.ok()) return false;
  }
  o.mapFlag1 = 0;
  // The contents are not used, yet the record must be consumed, or the next block would take its
  // flag from this one.
  if (!in.AtEnd() && !SkipRecord(in, buf, 2 * 2)) return false;
  o.interpolationFlag3 = false;
  if (!in.AtEnd()) {
    if (!NextRecord(in, buf, f)) return false;
    // This flag is one byte wide, unlike the 16-bit flags before it. The skip requires a second
    // byte to be there.
    o.interpolationFlag3 = f.Byte() != 0;
    f.Skip(1);
    if (!f.ok()) return false;
  }
  o.userLagClasses = 0;
  o.spareFlag2 = false;

  // Pads the collected texts into `o`, so it has to run before `o` is moved from.
  detail::StoreTexts(texts, o);
  result = std::move(o);
  return true;
}

}  // namespace zqread
