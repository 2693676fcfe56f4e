// Builds legacy data files for the converter tests: a writer of the length-byte record
// framing, and one builder per layout that lays the records out field by field and
// fills in the conversion items that the file should give.
//
// Every used field gets a value of its own and every skipped field a run of changing
// bytes, so that an item taken from the wrong place shows up in the output.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "conversion_file.h"

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// The legacy missing-value constant, written out here on its own.
inline double Missing() { return std::bit_cast<double>(std::uint64_t{0xC08F3FFFFFFFFFF8}); }

// Turns typed values into the bytes of a legacy file and keeps the items a reader should get from
// them. Each builder draws values from a Gen, appends them to a Rec field by field and stores the
// used ones in the expected items in the same step. Fixture::Add checks each record against a
// length given separately, and File joins the records into framed blocks. Fields must be appended
// in file order, because a record holds no names or offsets. Items that a layout or version lacks
// get the conversion's fallback value or keep their default.
struct Rec {
  Bytes b;
  // Appends the n lowest bytes of v, least significant first: u(0x0102, 2) adds 02 01. The signed
  // writers cast to the unsigned type of the same width first, so i16(-1) adds FF FF.
  Rec& u(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Rec& i16(std::int16_t v) { return u(static_cast<std::uint16_t>(v), 2); }
  Rec& i32(std::int32_t v) { return u(static_cast<std::uint32_t>(v), 4); }
  Rec& f32(float v) { return u(std::bit_cast<std::uint32_t>(v), 4); }
  Rec& f64(double v) { return u(std::bit_cast<std::uint64_t>(v), 8); }
  Rec& byte(std::uint8_t v) { return u(v, 1); }
  // Adds the characters as they are, with neither length nor padding, so the caller must pass a
  // text of the field's full width.
  Rec& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Rec& zeros(std::size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
};

// One record in blocks of at most 128 data bytes: 129 for every full block that goes on,
// the last block's own length, an empty record as 0, 0.
inline void AppendFramed(Bytes& out, const Bytes& rec) {
  // The loop tests its condition at the end, so an empty record still passes through once and
  // leaves its two zero length bytes.
  std::size_t at = 0;
  do {
    const std::size_t left = rec.size() - at;
    // The comparison is strict: a record of exactly 128 bytes is a single block marked 128, while
    // 129 bytes give a block marked 129 and a second one marked 1.
    const bool more = left > 128;
    const std::size_t n = more ? 128 : left;
    const std::uint8_t len = more ? 129 : static_cast<std::uint8_t>(n);
    out.push_back(len);
    out.insert(out.end(), rec.begin() + static_cast<long>(at), rec.begin() + static_cast<long>(at + n));
    out.push_back(len);
    at += n;
  } while (at < rec.size());
}

// Puts the file mark 0x4B in front and the end mark 0x82 behind the records. With endMark false
// the file simply stops after the last record.
inline Bytes Frame(const std::vector<Bytes>& records, bool endMark = true) {
  Bytes out{0x4B};
  for (const Bytes& r : records) AppendFramed(out, r);
  if (endMark) out.push_back(0x82);
  return out;
}

// Widens a short text field to the width of the conversion item: a 16-byte name padded to 64 gains
// 48 blanks. A text longer than the width would be cut.
inline std::string Pad(const std::string& s, std::size_t width) {
  std::string p = s;
  p.resize(width, ' ');
  return p;
}

// Distinct values for used fields, changing bytes for skipped ones.
struct Gen {
  // All used values share this counter, so a number or text drawn later carries a different count
  // from the ones before it.
  int k = 0;
  unsigned junk = 0;
  // The first value is 1000 + 1.5 + 1/1024 = 1001.5009765625. It is exact in binary, so it passes
  // through the file without rounding.
  double D() {
    ++k;
    return 1000.0 + k * 1.5 + 1.0 / 1024;
  }
  // Values start at 70001, beyond the 16-bit range, so a reader that takes two bytes in place of
  // four gets a different number.
  std::int32_t I32() { return 70000 + (++k); }
  // Stays within 16 bits while the counter is at most 32667. Build12a draws 4000 doubles before
  // some of its calls, which is still far below that.
  std::int16_t I16() { return static_cast<std::int16_t>(100 + (++k)); }
  // A text of exactly `width` bytes, blank-padded as the legacy programs stored it, with a
  // DOS code-page letter (0x82) that must pass through unchanged.
  std::string T(std::size_t width) {
    std::string s = "t" + std::to_string(++k) + "\x82";
    s.resize(width, ' ');
    return s;
  }
  void Junk(Rec& r, std::size_t n) {
    // 37 is odd, so 256 bytes in a row all differ; the first is 48. The counter runs on across
    // calls, so skipped fields do not each start with the same bytes.
    for (std::size_t i = 0; i < n; ++i) r.byte(static_cast<std::uint8_t>(++junk * 37 + 11));
  }
};

struct Fixture {
  std::vector<Bytes> records;
  zqread::LegacyConversionFile expected;
  Bytes File(bool endMark = true) const { return Frame(records, endMark); }
  // The builder's fields and the length from the layout are two separate statements of the same
  // record. If they disagree, the program stops at once, since comparisons against a misbuilt file
  // would mean nothing. The number printed counts the records actually written, starting at 1.
  void Add(const Rec& r, std::size_t tableBytes) {
    if (r.b.size() != tableBytes) {
      std::fprintf(stderr, "fixture record %zu has %zu bytes, the layout says %zu\n",
                   records.size() + 1, r.b.size(), tableBytes);
      std::abort();
    }
    records.push_back(r.b);
  }
};

template <typename A>
void Fill(Gen& g, Rec& r, A& a) {
  // The array's own size sets how many doubles are written: five for the model arrays, six for
  // mapValues.
  for (auto& v : a) {
    v = g.D();
    r.f64(v);
  }
}

// ---------------------------------------------------------------- layout 2.3

struct Options23 {
  std::int32_t version = 231;
  // m is the length of four arrays the conversion does not use, n the sample count, k the number
  // of repeated record groups, and l the number of texts in record 30.
  std::int32_t m = 2, n = 2, k = 1, l = 2;
  std::int32_t arraySize = 192;        // S of the array form of record 16
  std::int32_t fieldF = 0;             // record 15 field 2
  std::int32_t isoModelType = 2;
  double firstG = 0, firstH = 0;       // 0 here means: the missing-value constant
  std::int32_t firstA = 5, fieldJ = 7; // record 16 fields 11 (first value) and 12
  bool zeroArrays = false;             // record 16 fields 7 to 10 all zero
  std::int32_t oneDimensional = 256;   // flag source of record 2
};

// Writes the records of layout 2.3 in file order. The version decides whether record 16 is present
// and in which form, how long record 22 is, and which records follow record 24. In the record
// numbers used here, the group repeated k times counts as the single record 14.
inline Fixture Build23(const Options23& p) {
  Fixture fx;
  Gen g;
  auto& e = fx.expected;
  const std::int32_t v = p.version;
  e.version = v;
  { Rec r; r.i32(v); fx.Add(r, 4); }

  // These short texts are kept aside because version 231 stores the same items again at greater
  // width near the end. Which ones count is settled there.
  std::string dataTitle, base, xn, yn, zn;
  {
    Rec r;
    // The assignment sits inside the call, so the file and the expected items receive the same
    // value. Fields written without an assignment are ones the conversion leaves out.
    r.f64(e.missingValue = g.D());
    r.text(dataTitle = g.T(32));
    r.text(e.title1 = g.T(64)).text(e.title2 = g.T(64)).text(e.title3 = g.T(64));
    r.text(base = g.T(64));
    r.text(xn = g.T(16)).text(yn = g.T(16)).text(zn = g.T(16));
    g.Junk(r, 24);
    for (double* d : {&e.dataXMax, &e.dataXMin, &e.filterXMax, &e.filterXMin, &e.dataYMax,
                      &e.dataYMin, &e.filterYMax, &e.filterYMin})
      r.f64(*d = g.D());
    g.Junk(r, 32);
    // The default 256 is stored as 00 01 00 00. A reader that looked at the first byte alone would
    // take the flag for false.
    r.i32(p.oneDimensional);
    e.oneDimensional = p.oneDimensional != 0;
    g.Junk(r, 512 + 16);
    fx.Add(r, 996);
  }
  {
    Rec r;
    r.i32(e.logTransform = -1).f64(e.logOffset = g.D()).i32(e.logBackTransform = g.I32());
    g.Junk(r, 112 + 8 + 64 + 4);
    fx.Add(r, 204);
  }
  { Rec r; g.Junk(r, 134); fx.Add(r, 134); }
  { Rec r; r.i32(p.m).i32(p.n); fx.Add(r, 8); }
  e.sampleCount = p.n;
  for (int i = 0; i < 4; ++i) {
    Rec r;
    // These four arrays hold proper doubles but do not go into the expected items, so mistaking
    // one for a sample array shows up.
    for (int j = 0; j < p.m; ++j) r.f64(g.D());
    // A count of zero or less still gives a record, an empty one. The test also keeps a negative
    // count from turning into a huge unsigned length.
    fx.Add(r, p.m > 0 ? 8 * static_cast<std::size_t>(p.m) : 0);
  }
  for (std::vector<double>* a : {&e.sampleX, &e.sampleY, &e.sampleZ}) {
    Rec r;
    for (int j = 0; j < p.n; ++j) {
      a->push_back(g.D());
      r.f64(a->back());
    }
    fx.Add(r, p.n > 0 ? 8 * static_cast<std::size_t>(p.n) : 0);
  }
  {
    Rec r;
    r.f64(g.D()).f64(e.activeLag = g.D()).f64(g.D());
    r.f64(e.lagInterval = g.D()).f64(e.principalAxis = g.D()).f64(e.axisTolerance = g.D());
    // The group count p.k is stored in this record, so it must match the number of groups written
    // next.
    r.i32(e.lagClassCount = g.I32()).i32(p.k).f64(g.D());
    fx.Add(r, 64);
  }
  // Each group is four records, three of 40 bytes and one of 36. With k = 1, the record number
  // that Add prints runs three ahead of the layout's numbers from here on.
  for (int i = 0; i < p.k; ++i) {
    for (int j = 0; j < 3; ++j) { Rec r; g.Junk(r, 40); fx.Add(r, 40); }
    Rec r;
    g.Junk(r, 36);
    fx.Add(r, 36);
  }
  {
    Rec r;
    r.i32(-1);
    e.settingsValid = true;
    r.i32(p.fieldF);
    g.Junk(r, 32);
    r.i32(e.isoModelType = p.isoModelType);
    Fill(g, r, e.isoNugget);
    Fill(g, r, e.isoSill);
    Fill(g, r, e.isoRange);
    // An option value of 0 is replaced by the missing-value constant, so a test cannot ask for a
    // real zero in this field. The same goes for firstH five fields later.
    r.f64(p.firstG == 0 ? Missing() : p.firstG);
    for (int i = 0; i < 4; ++i) r.f64(g.D());
    r.f64(p.firstH == 0 ? Missing() : p.firstH);
    for (int i = 0; i < 4; ++i) r.f64(g.D());
    fx.Add(r, 244);
  }
  // Versions 30 and 218 carry five arrays of S 32-bit values in record 16, and other versions from
  // 31 on have the short form. Below 30 the record is absent, and the expected aniso items keep
  // their defaults.
  const bool arrayForm = v == 30 || v == 218;
  if (arrayForm || v >= 31) {
    Rec r;
    r.i32(e.anisoModelType = g.I32());
    Fill(g, r, e.anisoNugget);
    Fill(g, r, e.anisoSill);
    Fill(g, r, e.anisoRangeMajor);
    Fill(g, r, e.anisoRangeMinor);
    g.Junk(r, 40);
    if (arrayForm) {
      const std::size_t s = static_cast<std::size_t>(p.arraySize);
      // zeroArrays clears the first four arrays and the fifth from its second value on. The fifth
      // array's first value and the field behind it still come from firstA and fieldJ, 5 and 7 by
      // default.
      if (p.zeroArrays)
        r.zeros(4 * 4 * s);
      else
        for (std::size_t i = 0; i < 4 * s; ++i) r.i32(g.I32());
      r.i32(p.firstA);
      for (std::size_t i = 1; i < s; ++i) r.i32(p.zeroArrays ? 0 : g.I32());
      r.i32(p.fieldJ);
      g.Junk(r, 8 + 64 + 80);
      // The five arrays add 20 bytes per element to the 360 of the short form: S = 192 gives 4200
      // bytes, S = 1000 gives 20360.
      fx.Add(r, 360 + 20 * s);
    } else {
      g.Junk(r, 12 + 64 + 80);
      fx.Add(r, 360);
    }
  }
  std::string outFile, polygon;
  {
    Rec r;
    r.f64(e.interpolationGridLimit1 = g.D()).f64(e.interpolationGridLimit2 = g.D());
    r.f64(e.interpolationGridLimit3 = g.D()).f64(e.interpolationGridLimit4 = g.D());
    r.i32(e.interpolationLong1 = g.I32()).f64(e.interpolationDouble1 = g.D());
    r.i32(e.interpolationFlag1 = g.I32()).f64(e.interpolationGridInterval = g.D());
    r.text(outFile = g.T(64)).text(polygon = g.T(64));
    r.i32(e.interpolationLong2 = g.I32());
    g.Junk(r, 4);
    r.i32(1);
    e.interpolationFlag2 = true;
    g.Junk(r, 4);
    fx.Add(r, 200);
  }
  { Rec r; g.Junk(r, 56); fx.Add(r, 56); }
  std::string mapTitle, mapInput, mn1, mn2, mn3, mn4;
  {
    Rec r;
    r.text(mapTitle = g.T(32)).text(mapInput = g.T(64));
    g.Junk(r, 32 + 16 + 16);
    r.f64(e.mapGridLimit1 = g.D()).f64(e.mapGridLimit2 = g.D());
    r.f64(e.mapGridLimit3 = g.D()).f64(e.mapGridLimit4 = g.D());
    g.Junk(r, 48);
    r.text(mn1 = g.T(16)).text(mn2 = g.T(16)).text(mn3 = g.T(16)).text(mn4 = g.T(16));
    r.i32(e.mapType = g.I32());
    g.Junk(r, 8);
    r.i32(e.mapLong1 = g.I32());
    g.Junk(r, 4);
    for (int i = 0; i < 6; ++i) r.f64(g.D());   // first column, not used
    Fill(g, r, e.mapValues);
    g.Junk(r, 4 + 16 + 4 + 16 + 8 + 64);
    fx.Add(r, 532);
  }
  { Rec r; g.Junk(r, 508); fx.Add(r, 508); }
  { Rec r; r.f64(e.lagOffset = Missing()); fx.Add(r, 8); }   // written as stored here
  {
    // These are the column counts of the tables in this record. Versions below 230 have 9 and 10,
    // which gives 3709 bytes; from 230 on both are 20, which gives 7253.
    const std::size_t c1 = v < 230 ? 9 : 20, c2 = v < 230 ? 10 : 20;
    Rec r;
    g.Junk(r, 64 * c1 + 64 * c2 + 3 * 64 * c1 + 2 * 4 * c1 + 192 + 128 + 8 + 8 + 12 + 64);
    // The flag counts as true for nonzero values in general, so a value other than 1 or -1 is used
    // here.
    r.i32(-5);
    e.spareFlag1 = true;
    // The single byte at the end puts the double that follows at an odd offset, so the record has
    // to be read byte by byte and not through an aligned struct.
    g.Junk(r, 80 + 80 + 12 + 80 + 1);
    r.f64(e.mapGridInterval = g.D()).i32(e.mapFlag1 = g.I32()).i32(0);
    e.mapFlag2 = false;
    g.Junk(r, 8);
    fx.Add(r, v < 230 ? 3709 : 7253);
  }
  { Rec r; g.Junk(r, 8); fx.Add(r, 8); }
  { Rec r; r.byte(0x80).byte(0); e.interpolationFlag3 = true; fx.Add(r, 2); }

  std::string lagFile;
  // This is settled in up to three steps: blanks for versions below 230, the 64-byte name padded
  // to 255 for version 230, and the full 255-byte name from version 231 on.
  e.lagIntervalFile = Pad("", 255);
  if (v >= 230) {
    Rec r;
    g.Junk(r, 8 + 16 + 16 + 4 + 16 + 64 + 4 + 16);
    r.i32(e.userLagClasses = g.I32()).text(lagFile = g.T(64));
    fx.Add(r, 212);
    e.lagIntervalFile = Pad(lagFile, 255);
    Rec r26;
    // Record 26 holds one double per group, so its length follows the same k as the groups above.
    // With k at zero or below it is present but empty.
    for (int i = 0; i < p.k; ++i) r26.f64(g.D());
    fx.Add(r26, p.k > 0 ? 8 * static_cast<std::size_t>(p.k) : 0);
    Rec r27;
    g.Junk(r27, 4);
    fx.Add(r27, 4);
  }
  if (v >= 231) {
    Rec r;
    r.i32(7);
    e.spareFlag2 = true;
    g.Junk(r, 4080 + 255);
    // From version 231 on, file names are stored at their full 255 bytes. They get fresh values
    // here, so a reader that still took the short 64-byte fields would give different texts.
    r.text(e.baseInputFile = g.T(255));
    g.Junk(r, 510);
    r.text(e.lagIntervalFile = g.T(255));
    g.Junk(r, 255);
    r.text(e.interpolationOutputFile = g.T(255)).text(e.polygonFile = g.T(255));
    g.Junk(r, 255);
    r.text(e.mapInputFile = g.T(255));
    g.Junk(r, 1530);
    fx.Add(r, 8164);
    Rec r29;
    for (std::string* s : {&e.xName, &e.yName, &e.zName, &e.mapName1, &e.mapName2, &e.mapName3,
                           &e.mapName4, &e.dataTitle, &e.mapTitle})
      r29.text(*s = g.T(64));
    // The count of the texts in record 30 closes this record: nine texts of 64 bytes and 4 bytes
    // make 580.
    r29.i32(p.l);
    fx.Add(r29, 580);
    Rec r30;
    for (int i = 0; i < p.l; ++i) r30.text(g.T(64));
    fx.Add(r30, p.l > 0 ? 64 * static_cast<std::size_t>(p.l) : 0);
  } else {
    e.spareFlag2 = false;
    // Older versions have just the short fields, so the expected texts are those values widened
    // with blanks: 64 to 255 for file names, 16 to 64 for column names, 32 to 64 for the two
    // titles.
    e.baseInputFile = Pad(base, 255);
    e.interpolationOutputFile = Pad(outFile, 255);
    e.polygonFile = Pad(polygon, 255);
    e.mapInputFile = Pad(mapInput, 255);
    e.xName = Pad(xn, 64);
    e.yName = Pad(yn, 64);
    e.zName = Pad(zn, 64);
    e.mapName1 = Pad(mn1, 64);
    e.mapName2 = Pad(mn2, 64);
    e.mapName3 = Pad(mn3, 64);
    e.mapName4 = Pad(mn4, 64);
    e.dataTitle = Pad(dataTitle, 64);
    e.mapTitle = Pad(mapTitle, 64);
  }
  return fx;
}

// ---------------------------------------------------------------- layout 2.1

struct Options21 {
  std::int16_t version = 21;
  std::int16_t m = 1, n = 2, k = 1;
  int tail = 4;                        // how many of the optional records 21 to 24 follow
  bool lagOffsetMissing = false;       // record 21 holds the missing-value constant
  std::int16_t oneDimensional = 1;
};

// Record `count` of 2.1 / record 2 of 1.2a: the transform record (435 bytes).
inline void TransformRecord(Fixture& fx, Gen& g) {
  auto& e = fx.expected;
  Rec r;
  // The items are 32 bits wide but stored here in 16. The negative values check the sign: a reader
  // that widened -2 without it would give 65534.
  r.i16(static_cast<std::int16_t>(e.logTransform = -1)).f64(e.logOffset = g.D());
  r.i16(static_cast<std::int16_t>(e.logBackTransform = -2));
  g.Junk(r, 112 + 4 + 160 + 64 + 80 + 1 + 2);
  fx.Add(r, 435);
}

// The interpolation record, the same in layouts 2.1 and 1.2a (188 bytes).
inline void InterpolationRecord16(Fixture& fx, Gen& g, std::string& outFile, std::string& polygon) {
  auto& e = fx.expected;
  Rec r;
  // Same field order as the 200-byte record of layout 2.3, but its six 32-bit fields take 16 bits
  // each, which saves 12 bytes and gives 188.
  r.f64(e.interpolationGridLimit1 = g.D()).f64(e.interpolationGridLimit2 = g.D());
  r.f64(e.interpolationGridLimit3 = g.D()).f64(e.interpolationGridLimit4 = g.D());
  r.i16(static_cast<std::int16_t>(e.interpolationLong1 = g.I16())).f64(e.interpolationDouble1 = g.D());
  r.i16(static_cast<std::int16_t>(e.interpolationFlag1 = -1)).f64(e.interpolationGridInterval = g.D());
  r.text(outFile = g.T(64)).text(polygon = g.T(64));
  r.i16(static_cast<std::int16_t>(e.interpolationLong2 = g.I16()));
  g.Junk(r, 2);
  r.i16(-1);
  e.interpolationFlag2 = true;
  g.Junk(r, 2);
  fx.Add(r, 188);
}

// Writes the records of layout 2.1, where counts, flags and model types take 16 bits. There are no
// version branches: what varies is how many optional records follow the fixed ones, and items
// without a stored value get their fallback.
inline Fixture Build21(const Options21& p) {
  Fixture fx;
  Gen g;
  auto& e = fx.expected;
  { Rec r; r.i16(p.version); fx.Add(r, 2); e.version = p.version; }
  std::string dataTitle, base, xn, yn, zn;
  {
    Rec r;
    r.f64(e.missingValue = g.D());
    g.Junk(r, 8 + 2 + 64);
    r.text(dataTitle = g.T(32));
    r.text(e.title1 = g.T(64)).text(e.title2 = g.T(64)).text(e.title3 = g.T(64));
    r.text(base = g.T(64));
    r.text(xn = g.T(16)).text(yn = g.T(16)).text(zn = g.T(16));
    g.Junk(r, 12);
    for (double* d : {&e.dataXMax, &e.dataXMin, &e.filterXMax, &e.filterXMin, &e.dataYMax,
                      &e.dataYMin, &e.filterYMax, &e.filterYMin})
      r.f64(*d = g.D());
    g.Junk(r, 32);
    r.i16(p.oneDimensional);
    e.oneDimensional = p.oneDimensional != 0;
    g.Junk(r, 512 + 16);
    fx.Add(r, 1056);
  }
  TransformRecord(fx, g);
  { Rec r; g.Junk(r, 644); fx.Add(r, 644); }
  { Rec r; r.i16(p.m).i16(p.n); fx.Add(r, 4); }
  e.sampleCount = p.n;
  for (int i = 0; i < 4; ++i) {
    Rec r;
    for (int j = 0; j < p.m; ++j) r.f64(g.D());
    fx.Add(r, p.m > 0 ? 8 * static_cast<std::size_t>(p.m) : 0);
  }
  for (std::vector<double>* a : {&e.sampleX, &e.sampleY, &e.sampleZ}) {
    Rec r;
    for (int j = 0; j < p.n; ++j) {
      a->push_back(g.D());
      r.f64(a->back());
    }
    fx.Add(r, p.n > 0 ? 8 * static_cast<std::size_t>(p.n) : 0);
  }
  {
    Rec r;
    r.f64(g.D()).f64(e.activeLag = g.D()).f64(g.D());
    r.f64(e.lagInterval = g.D()).f64(e.principalAxis = g.D()).f64(e.axisTolerance = g.D());
    // Here -1 serves as the lag class count, so that a reader which drops the sign shows itself
    // with 65535.
    r.i16(static_cast<std::int16_t>(e.lagClassCount = -1)).i16(p.k);
    fx.Add(r, 52);
  }
  for (int i = 0; i < p.k; ++i) {
    for (int j = 0; j < 3; ++j) { Rec r; g.Junk(r, 40); fx.Add(r, 40); }
    Rec r;
    g.Junk(r, 26);
    fx.Add(r, 26);
  }
  {
    Rec r;
    r.i16(256);   // low byte zero: still a nonzero Int16
    e.settingsValid = true;
    g.Junk(r, 2 + 32);
    r.i16(static_cast<std::int16_t>(e.isoModelType = 3));
    Fill(g, r, e.isoNugget);
    Fill(g, r, e.isoSill);
    Fill(g, r, e.isoRange);
    g.Junk(r, 80);
    fx.Add(r, 238);
  }
  {
    Rec r;
    r.i16(static_cast<std::int16_t>(e.anisoModelType = g.I16()));
    Fill(g, r, e.anisoNugget);
    Fill(g, r, e.anisoSill);
    Fill(g, r, e.anisoRangeMajor);
    Fill(g, r, e.anisoRangeMinor);
    g.Junk(r, 40 + 1920 + 6 + 64 + 80);
    fx.Add(r, 2272);
  }
  std::string outFile, polygon;
  InterpolationRecord16(fx, g, outFile, polygon);
  { Rec r; g.Junk(r, 52); fx.Add(r, 52); }
  std::string mapTitle, mapInput, mn1, mn2, mn3, mn4;
  {
    Rec r;
    r.text(mapTitle = g.T(32)).text(mapInput = g.T(64));
    g.Junk(r, 32 + 16 + 16);
    r.f64(e.mapGridLimit1 = g.D()).f64(e.mapGridLimit2 = g.D());
    r.f64(e.mapGridLimit3 = g.D()).f64(e.mapGridLimit4 = g.D());
    g.Junk(r, 48 + 6);
    r.text(mn1 = g.T(16)).text(mn2 = g.T(16)).text(mn3 = g.T(16)).text(mn4 = g.T(16));
    g.Junk(r, 2);
    r.i16(static_cast<std::int16_t>(e.mapType = 2));
    g.Junk(r, 4);
    r.i16(static_cast<std::int16_t>(e.mapLong1 = g.I16()));
    g.Junk(r, 2);
    for (int i = 0; i < 6; ++i) r.f64(g.D());
    Fill(g, r, e.mapValues);
    g.Junk(r, 2 + 16 + 2 + 16 + 4 + 64);
    fx.Add(r, 522);
  }
  { Rec r; g.Junk(r, 550); fx.Add(r, 550); }

  // The optional tail, with the values the conversion takes when a record is absent.
  e.lagOffset = 0.5;
  e.spareFlag1 = false;
  // Without record 22 the map takes over the interval of the interpolation record, and in the next
  // line mapFlag2 follows oneDimensional. Both are replaced below when the record is written.
  e.mapGridInterval = e.interpolationGridInterval;
  e.mapFlag2 = e.oneDimensional;
  e.interpolationFlag3 = false;
  // The tests build on each other: tail = 2 writes records 21 and 22, and tail = 4 writes all
  // four. A record can be absent only if the ones after it are absent too.
  if (p.tail >= 1) {
    Rec r;
    const double offset = p.lagOffsetMissing ? Missing() : g.D();
    r.f64(offset);
    // A stored missing-value constant counts like an absent record, so the expected offset stays
    // 0.5. Build23, in contrast, expects the constant itself.
    if (!p.lagOffsetMissing) e.lagOffset = offset;
    fx.Add(r, 8);
  }
  if (p.tail >= 2) {
    Rec r;
    g.Junk(r, 576 + 640 + 576 * 3 + 18 + 18 + 192 + 128 + 4 + 4 + 6 + 64);
    r.i16(-1);
    e.spareFlag1 = true;
    g.Junk(r, 80 + 80 + 4 + 2 + 80 + 1);
    // The 16-bit value behind the interval is not passed on: mapFlag1 is expected to be 0 in this
    // layout.
    r.f64(e.mapGridInterval = g.D()).i16(g.I16());
    // Stores the opposite of oneDimensional. The fallback would give the same value as
    // oneDimensional, so the result shows whether the stored flag was used.
    r.i16(p.oneDimensional ? 0 : 5);
    e.mapFlag2 = !p.oneDimensional;
    g.Junk(r, 8);
    fx.Add(r, 3647);
  }
  if (p.tail >= 3) { Rec r; g.Junk(r, 4); fx.Add(r, 4); }
  if (p.tail >= 4) { Rec r; r.byte(1).byte(9); e.interpolationFlag3 = true; fx.Add(r, 2); }
  e.mapFlag1 = 0;
  e.userLagClasses = 0;
  e.spareFlag2 = false;
  e.baseInputFile = Pad(base, 255);
  e.lagIntervalFile = Pad("", 255);
  e.interpolationOutputFile = Pad(outFile, 255);
  e.polygonFile = Pad(polygon, 255);
  e.mapInputFile = Pad(mapInput, 255);
  e.xName = Pad(xn, 64);
  e.yName = Pad(yn, 64);
  e.zName = Pad(zn, 64);
  e.mapName1 = Pad(mn1, 64);
  e.mapName2 = Pad(mn2, 64);
  e.mapName3 = Pad(mn3, 64);
  e.mapName4 = Pad(mn4, 64);
  e.dataTitle = Pad(dataTitle, 64);
  e.mapTitle = Pad(mapTitle, 64);
  return fx;
}

// ---------------------------------------------------------------- layout 1.2a

struct Options12a {
  std::int16_t n = 3;
  float firstX = 0.1f;
  int tail = 3;                        // how many of the optional records 10 to 12 follow
  std::int16_t oneDimensional = -1;
  // Being optional, it lets a test ask for any double, zero included, unlike firstG and firstH
  // above, where 0 has a meaning of its own.
  std::optional<double> missingValue;  // a value of the generator's when not given
  std::vector<float> z;                // the first Z values, in place of the generator's
};

// Writes the records of layout 1.2a. Samples are stored as floats in arrays of fixed size, and
// several items lie in other records than in layout 2.1. The optional records at the end add
// nothing to the expected items.
inline Fixture Build12a(const Options12a& p) {
  Fixture fx;
  Gen g;
  auto& e = fx.expected;
  // This layout has no version record, so the file begins with the head record and the expected
  // version is a fixed 121.
  e.version = 121;
  std::string dataTitle, base, xn, yn, zn;
  {
    Rec r;
    e.missingValue = g.D();
    // The generator's value is drawn first even when it is replaced, so that the values of all
    // later fields stay the same with and without the option.
    if (p.missingValue) e.missingValue = *p.missingValue;
    r.f64(e.missingValue);
    g.Junk(r, 8 + 2 + 2 + 64 + 2 + 64);
    r.text(dataTitle = g.T(32));
    r.text(e.title1 = g.T(64)).text(e.title2 = g.T(64)).text(e.title3 = g.T(64));
    r.text(base = g.T(64));
    r.text(xn = g.T(16)).text(yn = g.T(16)).text(zn = g.T(16));
    g.Junk(r, 12);
    for (double* d : {&e.dataXMax, &e.dataXMin, &e.filterXMax, &e.filterXMin, &e.dataYMax,
                      &e.dataYMin, &e.filterYMax, &e.filterYMin})
      r.f64(*d = g.D());
    g.Junk(r, 32);
    r.i16(p.oneDimensional);
    e.oneDimensional = p.oneDimensional != 0;
    g.Junk(r, 512 + 16);
    fx.Add(r, 1124);
  }
  TransformRecord(fx, g);
  { Rec r; g.Junk(r, 964); fx.Add(r, 964); }
  {
    Rec r;
    // 4000 floats that the conversion does not use stand in front of the samples. With three
    // arrays of 1000 floats, two skipped bytes and the count, the record is always 28004 bytes
    // long.
    for (int i = 0; i < 4000; ++i) r.f32(static_cast<float>(g.D()));
    g.Junk(r, 2);
    e.sampleCount = p.n;
    std::vector<double>* arrays[] = {&e.sampleX, &e.sampleY, &e.sampleZ};
    for (int a = 0; a < 3; ++a) {
      for (int i = 0; i < 1000; ++i) {
        // Each value tells its array and index: Y starts at 1000.3 and Z at 2000.3, so a sample
        // taken from the wrong place can be recognised. The first X is set by the option.
        float x = (a == 0 && i == 0) ? p.firstX : static_cast<float>(a * 1000 + i) + 0.3f;
        if (a == 2 && static_cast<std::size_t>(i) < p.z.size()) x = p.z[static_cast<std::size_t>(i)];
        r.f32(x);
        // Just the first n of the 1000 slots count as samples, so n must not exceed 1000. The
        // expected double is the widened float, not the decimal: 0.1f becomes about 0.10000000149.
        if (i < p.n) arrays[a]->push_back(static_cast<double>(x));
      }
    }
    // The count comes after the arrays it describes, so a reader has to reach the end of the
    // record to learn how many slots are in use.
    r.i16(p.n);
    fx.Add(r, 28004);
  }
  {
    Rec r;
    r.f64(g.D()).f64(e.activeLag = g.D()).f64(g.D());
    r.f64(e.lagInterval = g.D()).f64(e.principalAxis = g.D()).f64(e.axisTolerance = g.D());
    g.Junk(r, 5 * 4608);
    r.i16(0);
    // The flag is stored as 0 here, yet the model type and arrays behind it are still expected to
    // be converted.
    e.settingsValid = false;
    g.Junk(r, 2 + 32);
    r.i16(static_cast<std::int16_t>(e.isoModelType = -1));
    Fill(g, r, e.isoNugget);
    Fill(g, r, e.isoSill);
    Fill(g, r, e.isoRange);
    g.Junk(r, 80);
    fx.Add(r, 23326);
  }
  {
    Rec r;
    r.i16(static_cast<std::int16_t>(e.anisoModelType = g.I16()));
    Fill(g, r, e.anisoNugget);
    Fill(g, r, e.anisoSill);
    Fill(g, r, e.anisoRangeMajor);
    Fill(g, r, e.anisoRangeMinor);
    g.Junk(r, 40 + 1920 + 6);
    // In this layout the lag class count lies in the record of the aniso arrays, not behind the
    // lag settings as in 2.1 and 2.3.
    r.i16(static_cast<std::int16_t>(e.lagClassCount = g.I16()));
    g.Junk(r, 2 + 64 + 80);
    fx.Add(r, 2276);
  }
  std::string outFile, polygon;
  InterpolationRecord16(fx, g, outFile, polygon);
  { Rec r; g.Junk(r, 3124); fx.Add(r, 3124); }
  std::string mapTitle, mapInput, mn1, mn2, mn3, mn4;
  {
    Rec r;
    r.text(mapTitle = g.T(32)).text(mapInput = g.T(64));
    g.Junk(r, 32 + 16 + 16);
    r.f64(e.mapGridLimit1 = g.D()).f64(e.mapGridLimit2 = g.D());
    r.f64(e.mapGridLimit3 = g.D()).f64(e.mapGridLimit4 = g.D());
    g.Junk(r, 48 + 6);
    r.text(mn1 = g.T(16)).text(mn2 = g.T(16)).text(mn3 = g.T(16)).text(mn4 = g.T(16));
    g.Junk(r, 2);
    r.i16(static_cast<std::int16_t>(e.mapType = 3));
    g.Junk(r, 4);
    r.i16(static_cast<std::int16_t>(e.mapLong1 = g.I16()));
    g.Junk(r, 2);
    for (int i = 0; i < 6; ++i) r.f64(g.D());
    Fill(g, r, e.mapValues);
    g.Junk(r, 2);
    // The map's own interval is part of the map record here, so it needs no fallback to the
    // interpolation interval as in layout 2.1.
    r.f64(e.mapGridInterval = g.D());
    g.Junk(r, 8 + 2 + 16 + 6 + 64);
    fx.Add(r, 524);
  }
  const std::size_t tailBytes[] = {262, 208, 80};
  // Writes the first p.tail of three optional records; the second condition keeps the index inside
  // the table when tail is larger. They hold skipped bytes alone.
  for (int i = 0; i < p.tail && i < 3; ++i) {
    Rec r;
    g.Junk(r, tailBytes[i]);
    fx.Add(r, tailBytes[i]);
  }
  // The layout has no source for these items, so they get fixed values: 0.5 for the lag offset,
  // zero or false for the others. mapFlag2 is the exception and follows oneDimensional.
  e.lagOffset = 0.5;
  e.spareFlag1 = false;
  e.mapFlag1 = 0;
  e.mapFlag2 = e.oneDimensional;
  e.interpolationFlag3 = false;
  e.userLagClasses = 0;
  e.spareFlag2 = false;
  e.baseInputFile = Pad(base, 255);
  e.lagIntervalFile = Pad("", 255);
  e.interpolationOutputFile = Pad(outFile, 255);
  e.polygonFile = Pad(polygon, 255);
  e.mapInputFile = Pad(mapInput, 255);
  e.xName = Pad(xn, 64);
  e.yName = Pad(yn, 64);
  e.zName = Pad(zn, 64);
  e.mapName1 = Pad(mn1, 64);
  e.mapName2 = Pad(mn2, 64);
  e.mapName3 = Pad(mn3, 64);
  e.mapName4 = Pad(mn4, 64);
  e.dataTitle = Pad(dataTitle, 64);
  e.mapTitle = Pad(mapTitle, 64);
  return fx;
}

}  // namespace fixture
