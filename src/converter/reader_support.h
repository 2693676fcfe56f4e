// Helpers shared by the three legacy readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion_file.h"
#include "framing.h"

namespace zqread::detail {

// Reads the next record and points `f` at its contents (held in `buf`).
inline bool NextRecord(RecordReader& in, std::vector<std::uint8_t>& buf, FieldCursor& f) {
  if (!in.Next(buf)) return false;
  f = FieldCursor(buf);
  return true;
}

template <std::size_t K>
std::array<double, K> Doubles(FieldCursor& f) {
  std::array<double, K> a{};
  for (double& v : a) v = f.F64();
  return a;
}

// A record of `count` doubles (none for count <= 0) into `out`; the count is checked
// against the record's length before anything is allocated.
inline bool DoubleArray(RecordReader& in, std::vector<std::uint8_t>& buf, std::int64_t count,
                        std::vector<double>* out) {
  FieldCursor f;
  if (!NextRecord(in, buf, f)) return false;
  if (count <= 0) return true;
  if (!f.Holds(static_cast<std::uint64_t>(count), 8)) return false;
  if (out) {
    out->resize(static_cast<std::size_t>(count));
    for (double& v : *out) v = f.F64();
  }
  return f.ok();
}

// A record that must hold at least `bytes` bytes, of which nothing is used.
inline bool SkipRecord(RecordReader& in, std::vector<std::uint8_t>& buf, std::uint64_t bytes) {
  FieldCursor f;
  if (!NextRecord(in, buf, f)) return false;
  f.Skip(bytes);
  return f.ok();
}

// The second column (values 7 to 12) of a 6x2 field of doubles.
inline std::array<double, 6> SecondColumnOf6x2(FieldCursor& f) {
  f.Skip(6 * 8);
  return Doubles<6>(f);
}

// The file names, names and titles that a legacy file holds in short text fields and the
// conversion file keeps, padded.
struct ShortTexts {
  std::string dataTitle, baseInputFile, xName, yName, zName;
  std::string interpolationOutputFile, polygonFile;
  std::string mapTitle, mapInputFile, mapName1, mapName2, mapName3, mapName4;
  std::string lagIntervalFile;
};

// Writes the texts into the conversion file, each padded to its item's length.
inline void StoreTexts(const ShortTexts& t, LegacyConversionFile& o) {
  o.baseInputFile = Padded(t.baseInputFile, kPath255);
  o.lagIntervalFile = Padded(t.lagIntervalFile, kPath255);
  o.interpolationOutputFile = Padded(t.interpolationOutputFile, kPath255);
  o.polygonFile = Padded(t.polygonFile, kPath255);
  o.mapInputFile = Padded(t.mapInputFile, kPath255);
  o.xName = Padded(t.xName, kName64);
  o.yName = Padded(t.yName, kName64);
  o.zName = Padded(t.zName, kName64);
  o.mapName1 = Padded(t.mapName1, kName64);
  o.mapName2 = Padded(t.mapName2, kName64);
  o.mapName3 = Padded(t.mapName3, kName64);
  o.mapName4 = Padded(t.mapName4, kName64);
  o.dataTitle = Padded(t.dataTitle, kName64);
  o.mapTitle = Padded(t.mapTitle, kName64);
}

// Layouts 2.1 and 1.2a share the header record from the data title on, and the transform
// record that follows it: reads both into `o` and `t`.
inline bool ReadHeaderTailAndTransform(RecordReader& in, std::vector<std::uint8_t>& buf, FieldCursor& f,
                                       LegacyConversionFile& o, ShortTexts& t) {
  t.dataTitle = f.Text(32);
  o.title1 = f.Text(64);
  o.title2 = f.Text(64);
  o.title3 = f.Text(64);
  t.baseInputFile = f.Text(64);
  t.xName = f.Text(16);
  t.yName = f.Text(16);
  t.zName = f.Text(16);
  f.Skip(6 * 2);
  o.dataXMax = f.F64();
  o.dataXMin = f.F64();
  o.filterXMax = f.F64();
  o.filterXMin = f.F64();
  o.dataYMax = f.F64();
  o.dataYMin = f.F64();
  o.filterYMax = f.F64();
  o.filterYMin = f.F64();
  f.Skip(4 * 8);
  o.oneDimensional = f.I16() != 0;
  f.Skip(32 * 16 + 2 * 8);
  if (!f.ok()) return false;

  // The record after it: the transform.
  if (!NextRecord(in, buf, f)) return false;
  o.logTransform = f.I16();
  o.logOffset = f.F64();
  o.logBackTransform = f.I16();
  f.Skip(14 * 8 + 2 * 2 + 2 * 80 + 64 + 80 + 1 + 2);
  if (!f.ok()) return false;
  return true;
}

}  // namespace zqread::detail
