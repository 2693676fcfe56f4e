// Layout 1.2a reader.
#include <string>
#include <vector>

#include "reader_support.h"
#include "readers.h"

namespace zqread {

using detail::Doubles;
using detail::NextRecord;
using detail::SkipRecord;

namespace {
// The count of values in use may not exceed this, and the offsets of the X, Y and Z arrays are
// computed from it.
constexpr std::size_t kSampleSlots = 1000;   // the float arrays of record 4
}  // namespace

// Decodes into the local `o` and moves it into `result` only after the last record. A failed
// attempt therefore leaves `result` as it was, which ConvertLegacyData relies on when it offers
// one object to several readers in turn.
bool Zqrd_12a(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result) {
  RecordReader in(legacyData);
  std::vector<std::uint8_t> buf;
  FieldCursor f;
  LegacyConversionFile o;
  o.version = kLayout12aVersion;

  // Record 1: the header.
  if (!NextRecord(in, buf, f)) return false;
  o.missingValue = f.F64();
  // Steps over 142 bytes, against 74 in layout 2.1. The cursor must stand exactly at the data
  // title, because the shared helper starts reading there and goes on through record 2.
  f.Skip(8 + 2 + 2 + 64 + 2 + 64);
  detail::ShortTexts texts;
  if (!detail::ReadHeaderTailAndTransform(in, buf, f, o, texts)) return false;

  // Record 3.
  if (!SkipRecord(in, buf, 20 * 2 * 8 + 64 + 2 + 9 * 64 + 2)) return false;

  // Record 4: seven arrays of 1,000 floats, the count N of values in use behind them.
  if (!NextRecord(in, buf, f)) return false;
  // The X array starts at 4 * 4 * 1000 + 2 = 16002, and the count lies behind Z at 16002 + 12000 =
  // 28002.
  const std::size_t arrays = 4 * 4 * kSampleSlots + 2;   // offset of the X array
  const std::size_t countAt = arrays + 3 * 4 * kSampleSlots;
  f.Seek(countAt);
  const std::int16_t n = f.I16();
  if (!f.ok()) return false;
  // 1000 passes and 1001 fails. Without this test, X value 1001 would be taken from the first slot
  // of Y. A count of zero or less passes and leaves the three sample vectors unfilled.
  if (n > static_cast<std::int32_t>(kSampleSlots)) return false;  // more than the arrays hold
  o.sampleCount = n;
  if (n > 0) {
    std::vector<double>* targets[] = {&o.sampleX, &o.sampleY, &o.sampleZ};
    for (std::size_t a = 0; a < 3; ++a) {
      // Each array needs its own seek because only n of its 1,000 slots are read. With n = 10, the
      // cursor stops at 16042 after X, while Y starts at 20002.
      f.Seek(arrays + a * 4 * kSampleSlots);
      targets[a]->resize(static_cast<std::size_t>(n));
      for (double& v : *targets[a]) v = static_cast<double>(f.F32());
    }
    if (!f.ok()) return false;
  }

  // Records 5 and 6: lag settings and both models; the lag class count sits in record 6.
  if (!NextRecord(in, buf, f)) return false;
  // This single record carries what layout 2.1 spreads over its records 13 and 15, with 5 * 192 *
  // 3 doubles (23,040 bytes) between the two parts.
  f.Skip(8);
  o.activeLag = f.F64();
  f.Skip(8);
  o.lagInterval = f.F64();
  o.principalAxis = f.F64();
  o.axisTolerance = f.F64();
  f.Skip(5 * 192 * 3 * 8);
  o.settingsValid = f.I16() != 0;
  f.Skip(2 + 4 * 8);
  o.isoModelType = f.I16();
  o.isoNugget = Doubles<5>(f);
  o.isoSill = Doubles<5>(f);
  o.isoRange = Doubles<5>(f);
  f.Skip(2 * 5 * 8);
  if (!f.ok()) return false;

  if (!NextRecord(in, buf, f)) return false;
  o.anisoModelType = f.I16();
  o.anisoNugget = Doubles<5>(f);
  o.anisoSill = Doubles<5>(f);
  o.anisoRangeMajor = Doubles<5>(f);
  o.anisoRangeMinor = Doubles<5>(f);
  // The lag class count lies inside the stretch that the layout 2.1 reader skips as a whole, hence
  // the two separate skips here.
  f.Skip(5 * 8 + 5 * 192 * 2 + 3 * 2);
  o.lagClassCount = f.I16();
  f.Skip(2 + 64 + 2 * 5 * 8);
  if (!f.ok()) return false;

  // Record 7: the interpolation settings.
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

  // Record 8.
  if (!SkipRecord(in, buf, 192 * 2 * 8 + 4 * 8 + 2 + 2 * 8 + 2)) return false;

  // Record 9: the map.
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
  f.Skip(2);
  o.mapGridInterval = f.F64();
  f.Skip(8 + 2 + 2 * 8 + 3 * 2 + 64);
  if (!f.ok()) return false;

  // The optional records 10 to 12, dropped when present.
  const std::uint64_t tail[] = {2 + 3 * 10 * 8 + 10 * 2, 10 * 8 + 64 + 64, 10 * 8};
  // The file may end before any of these three records, but one that is present must have at least
  // its listed length (262, 208 and 80 bytes), or the whole reading fails.
  for (std::uint64_t bytes : tail)
    if (!in.AtEnd() && !SkipRecord(in, buf, bytes)) return false;

  // This reader takes none of these items from a record. The values match those the layout 2.1
  // reader falls back on when its optional tail is absent.
  o.lagOffset = 0.5;
  o.spareFlag1 = false;
  o.mapFlag1 = 0;
  o.mapFlag2 = o.oneDimensional;
  o.interpolationFlag3 = false;
  o.userLagClasses = 0;
  o.spareFlag2 = false;
  detail::StoreTexts(texts, o);
  result = std::move(o);
  return true;
}

}  // namespace zqread
