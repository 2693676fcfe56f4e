// The three legacy readers and the order in which the converter tries them.
#include <gtest/gtest.h>

#include "legacy_fixture.h"
#include "readers.h"
#include "test_util.h"
#include "zqread.h"

namespace {

using namespace testutil;
using fixture::Fixture;
using zqread::Layout;
using zqread::LegacyConversionFile;

// Builds legacy files in memory and checks that the converter names the right layout and writes
// the right bytes. A fixture holds both the raw records and the result they should give; File()
// frames the records, and Expected() encodes the result for a byte by byte comparison. Several
// tests also pin absolute offsets and values in the output, which that comparison alone would not
// establish. The converter tries layout 2.3, then 2.1, then 1.2a, so some tests call a single
// reader directly to keep a later one from stepping in.
Bytes Expected(const Fixture& fx) { return zqread::EncodeConversionFile(fx.expected); }

// Runs the cascade and checks the layout chosen and every output byte.
void ExpectConverted(const Bytes& file, Layout layout, const Bytes& want) {
  Bytes out;
  // EXPECT rather than ASSERT, so the bytes are still compared when the layout is wrong.
  EXPECT_EQ(zqread::ConvertLegacyData(file, out), layout);
  EXPECT_TRUE(SameBytes(out, want));
}

// ------------------------------------------------------------------ layout 2.3

struct Case23 {
  const char* what;
  fixture::Options23 options;
};

// Leaves every option but the version at its default, so a case differs from the others only by
// what it sets afterwards.
fixture::Options23 V23(std::int32_t v) {
  fixture::Options23 o;
  o.version = v;
  return o;
}

TEST(Layout23, VersionBranches) {
  // The versions sit on both sides of the changes of format: 30 and 31, 229 and 230, 230 and 231.
  // A boundary moved by one would have a neighbouring version read by the wrong rules.
  std::vector<Case23> cases = {
      {"25: no model detail record", V23(25)},
      {"30 with the small arrays, test passes", V23(30)},
      {"218 like 30", V23(218)},
      {"31: plain model detail", V23(31)},
      {"229: short options record", V23(229)},
      {"230: long options record, lag class records", V23(230)},
      {"231: long names records", V23(231)},
      {"400", V23(400)},
  };
  auto counts = V23(231);
  // Zero counts must still be recognised as layout 2.3, not taken for a failed reading.
  counts.m = 0, counts.n = 0, counts.k = 0, counts.l = 0;
  cases.push_back({"231 with zero counts", counts});
  auto negative = V23(230);
  // Negative counts are accepted input: the conversion must succeed and match the fixture, not
  // loop on a wrapped unsigned count.
  negative.m = -3, negative.n = -2, negative.k = -1;
  cases.push_back({"230 with negative counts", negative});
  auto groups = V23(231);
  // The three counts differ, so a reader that swapped two loop bounds would not get the same
  // result.
  groups.k = 2, groups.n = 5, groups.l = 3;
  cases.push_back({"two lag groups, five samples", groups});
  for (const Case23& c : cases) {
    SCOPED_TRACE(c.what);
    const Fixture fx = fixture::Build23(c.options);
    ExpectConverted(fx.File(), Layout::k23, Expected(fx));
  }
}

TEST(Layout23, Version231TakesNamesFromTheLastRecords) {
  const Fixture fx = fixture::Build23(V23(231));
  Bytes out;
  ASSERT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::k23);
  // The output grows by 24 bytes per sample, so with two samples the fields after the sample data
  // lie 48 bytes later than with none. The map title at 2585 + 48 = 2633 takes 64 bytes and ends
  // at 2697, the full size of a two-sample output.
  const std::size_t s = 24 * 2;
  EXPECT_EQ(TextAt(out, s + 798, 255), fx.expected.baseInputFile);
  EXPECT_EQ(TextAt(out, s + 2585, 64), fx.expected.mapTitle);
  EXPECT_EQ(I16At(out, s + 796), -1);                          // spareFlag2 from record 28
  // Below 231 the same items come from the short fields, padded with blanks.
  const Fixture old = fixture::Build23(V23(230));
  // The same buffer is used again, so this conversion must replace the first result, not append to
  // it.
  ASSERT_EQ(zqread::ConvertLegacyData(old.File(), out), Layout::k23);
  // Version 230 fills at most the first 32 of the 64 title bytes; the other 32 must be spaces, not
  // zeros.
  EXPECT_EQ(TextAt(out, s + 2585 + 32, 32), std::string(32, ' '));
  EXPECT_EQ(I16At(out, s + 796), 0);
}

TEST(Layout23, ArraySizeRetryReadsTheLargeArrays) {
  for (std::int32_t v : {30, 218}) {
    auto o = V23(v);
    // The file holds large arrays although these versions are first read with small ones, so only
    // the second reading fits the records.
    o.arraySize = 1000;
    o.zeroArrays = true;   // the first reading finds J = 0 while the model type is 2
    const Fixture fx = fixture::Build23(o);
    ExpectConverted(fx.File(), Layout::k23, Expected(fx));
  }
}

TEST(Layout23, ArraySizeTestConditions) {
  // Each condition alone sends the reader round again; with small arrays the second
  // reading then finds record 16 too short and the file fails every reader.
  auto base = V23(30);
  // Turns off the model type condition, which the default options would meet as soon as fieldJ is
  // zero, so each case below depends on its own fields alone.
  base.isoModelType = 0;
  struct Case {
    const char* what;
    fixture::Options23 o;
    bool readAgain;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing holds", base, false});
  auto f = base;
  f.fieldF = 1, f.firstA = 0;
  cases.push_back({"F nonzero, A zero", f, true});
  auto fa = base;
  fa.fieldF = 1;
  cases.push_back({"F nonzero, A nonzero", fa, false});
  auto model = base;
  model.isoModelType = 1, model.fieldJ = 0;
  cases.push_back({"model type, J zero", model, true});
  auto h = base;
  h.firstH = 3.5, h.fieldJ = 0;
  cases.push_back({"H set, J zero", h, true});
  auto g = base;
  g.firstG = -1000.0, g.fieldJ = 0;   // -1000 is not the missing-value constant
  cases.push_back({"G set, J zero", g, true});
  auto jOnly = base;
  // A zero in fieldJ counts only together with a model type, H or G; alone it must not start a
  // second reading.
  jOnly.fieldJ = 0;
  cases.push_back({"J zero alone", jOnly, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Fixture fx = fixture::Build23(c.o);
    LegacyConversionFile got;
    // Called directly, since the cascade would go on to other layouts after a failure. A second
    // reading shows here as a failure because the records are still the small ones.
    EXPECT_EQ(zqread::Zqrd_23(fx.File(), got), !c.readAgain);
    if (!c.readAgain) {
      EXPECT_TRUE(SameBytes(zqread::EncodeConversionFile(got), Expected(fx)));
    } else {
      // The same options with large arrays must convert. Together with the failure above, this
      // shows that the second reading took place and used the large size.
      auto large = c.o;
      large.arraySize = 1000;
      const Fixture lf = fixture::Build23(large);
      ExpectConverted(lf.File(), Layout::k23, Expected(lf));
    }
  }
}

// ------------------------------------------------------------------ layout 2.1

TEST(Layout21, TwoSamplesFullTail) {
  fixture::Options21 o;
  o.version = -1;   // widened with its sign
  const Fixture fx = fixture::Build21(o);
  Bytes out;
  ASSERT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::k21);
  // 2649 fixed bytes and 24 for each of two samples: 2649 + 48 = 2697.
  EXPECT_EQ(out.size(), 2697u);
  EXPECT_EQ(I32At(out, 0), -1);
  EXPECT_EQ(I32At(out, 322 + 48), -1);   // lagClassCount, an Int16 of -1 widened
  EXPECT_EQ(I16At(out, 326 + 48), -1);   // settingsValid from an Int16 of 256
  EXPECT_TRUE(SameBytes(out, Expected(fx)));
}

TEST(Layout21, OptionalTail) {
  for (int tail = 0; tail <= 4; ++tail) {
    SCOPED_TRACE(tail);
    // The result must not depend on the flag given to File(), so each tail length is tried both
    // ways.
    for (bool mark : {true, false}) {
      fixture::Options21 o;
      o.tail = tail;
      const Fixture fx = fixture::Build21(o);
      ExpectConverted(fx.File(mark), Layout::k21, Expected(fx));
    }
  }
  // With no tail records, the output must still be filled in: 0.5 at 766, a copy of the field at
  // 664 in 776, and 0 at 788, each moved on by 48 bytes for the two samples.
  fixture::Options21 o;
  o.tail = 0;
  o.oneDimensional = 0;
  const Fixture fx = fixture::Build21(o);
  Bytes out;
  ASSERT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::k21);
  EXPECT_EQ(F64At(out, 766 + 48), 0.5);
  EXPECT_EQ(F64At(out, 776 + 48), F64At(out, 664 + 48));   // map grid interval
  EXPECT_EQ(I16At(out, 788 + 48), 0);
}

TEST(Layout21, LagOffsetMissingConstantBecomesHalf) {
  fixture::Options21 o;
  o.lagOffsetMissing = true;
  const Fixture fx = fixture::Build21(o);
  // Checks the fixture first: if it expected the constant itself, the byte comparison below would
  // demand the wrong value.
  EXPECT_EQ(fx.expected.lagOffset, 0.5);
  ExpectConverted(fx.File(), Layout::k21, Expected(fx));
}

TEST(Layout21, Counts) {
  for (std::int16_t n : {0, -5, 40}) {
    fixture::Options21 o;
    o.n = n;
    // Opposite signs: n = -5 makes this count 5, and n = 40 makes it -40, so each is negative once
    // while the other is positive.
    o.m = static_cast<std::int16_t>(-n);
    o.k = n > 0 ? 3 : 0;
    const Fixture fx = fixture::Build21(o);
    Bytes out;
    ASSERT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::k21) << n;
    // Only a positive count adds samples: 40 gives 2649 + 960 = 3609 bytes, while 0 and -5 both
    // give 2649. Without the clamp, -5 would wrap in the unsigned sum and demand 2529.
    EXPECT_EQ(out.size(), 2649u + 24u * (n > 0 ? n : 0));
    // The count is stored as read, negative values included. It lies before the sample data, so
    // its offset needs no shift.
    EXPECT_EQ(I32At(out, 286), n);
    EXPECT_TRUE(SameBytes(out, Expected(fx)));
  }
}

// ------------------------------------------------------------------ layout 1.2a

TEST(Layout12a, FloatsWidenedExactlyAndVersion121) {
  const Fixture fx = fixture::Build12a({});
  Bytes out;
  ASSERT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::k12a);
  EXPECT_EQ(I32At(out, 0), 121);
  // This is the 32-bit float nearest to 0.1, widened without change. A reader that went through
  // short decimal text would give the double 0.1 and fail here.
  EXPECT_EQ(F64At(out, 290), 0.10000000149011612);
  EXPECT_NE(F64At(out, 290), 0.1);
  EXPECT_TRUE(SameBytes(out, Expected(fx)));
}

TEST(Layout12a, CountsAndTail) {
  // 1000 is the largest count this layout accepts; the next test shows 1001 refused. Each count is
  // tried with each tail length.
  for (std::int16_t n : {0, -1, 1, 1000}) {
    for (int tail = 0; tail <= 3; ++tail) {
      SCOPED_TRACE(testing::Message() << "n " << n << " tail " << tail);
      fixture::Options12a o;
      o.n = n;
      o.tail = tail;
      const Fixture fx = fixture::Build12a(o);
      ExpectConverted(fx.File(), Layout::k12a, Expected(fx));
    }
  }
}

TEST(Layout12a, MoreThanThousandSamplesFails) {
  fixture::Options12a o;
  o.n = 1001;
  const Fixture fx = fixture::Build12a(o);
  LegacyConversionFile got;
  EXPECT_FALSE(zqread::Zqrd_12a(fx.File(), got));
  Bytes out;
  // No reader comes after 1.2a, so its refusal leaves no layout and the output must hold nothing.
  EXPECT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::kNone);
  EXPECT_TRUE(out.empty());
}

// ------------------------------------------------------------------ all layouts

// Each layout is read by its own reader only; the readers before it fail on it.
TEST(LegacyReaders, EachLayoutFailsTheEarlierReaders) {
  const Bytes f21 = fixture::Build21({}).File();
  const Bytes f12 = fixture::Build12a({}).File();
  LegacyConversionFile got;
  // The cascade takes the first reader that succeeds, so its order works only because these
  // readers refuse the older layouts.
  EXPECT_FALSE(zqread::Zqrd_23(f21, got));
  EXPECT_FALSE(zqread::Zqrd_23(f12, got));
  EXPECT_FALSE(zqread::Zqrd_21(f12, got));
}

// Cutting one byte from any record of any layout fails that layout's reader, and so
// does a fault in the framing anywhere in the file.
TEST(LegacyReaders, ShortRecordOrBrokenFramingFails) {
  struct Layouts {
    const char* name;
    Fixture fx;
    // Points to one reader, so a damaged file that it refuses is not picked up by another.
    bool (*reader)(std::span<const std::uint8_t>, LegacyConversionFile&);
  };
  const Layouts layouts[] = {
      {"2.3 v231", fixture::Build23(V23(231)), zqread::Zqrd_23},
      {"2.3 v30", fixture::Build23(V23(30)), zqread::Zqrd_23},
      {"2.3 v229", fixture::Build23(V23(229)), zqread::Zqrd_23},
      {"2.1", fixture::Build21({}), zqread::Zqrd_21},
      {"1.2a", fixture::Build12a({}), zqread::Zqrd_12a},
  };
  for (const Layouts& l : layouts) {
    LegacyConversionFile got;
    // The undamaged file must be readable first; otherwise the failures expected below would prove
    // nothing about the damage.
    ASSERT_TRUE(l.reader(l.fx.File(), got)) << l.name;
    for (std::size_t r = 0; r < l.fx.records.size(); ++r) {
      // An empty record has no byte to lose, and pop_back() on an empty vector is undefined.
      if (l.fx.records[r].empty()) continue;
      Fixture cut = l.fx;
      cut.records[r].pop_back();
      EXPECT_FALSE(l.reader(cut.File(), got)) << l.name << " record " << r + 1;
    }
    // The last record missing altogether (its layout has no optional record left).
    Fixture shorter = l.fx;
    shorter.records.pop_back();
    // True for 2.1 and 1.2a, whose default fixtures end in a record that may be left out; 2.3
    // needs its last record. The std::string makes != compare text instead of addresses.
    const bool optional = std::string(l.name) != "2.3 v231" && std::string(l.name) != "2.3 v30" &&
                          std::string(l.name) != "2.3 v229";
    EXPECT_EQ(l.reader(shorter.File(), got), optional) << l.name;

    const Bytes good = l.fx.File();
    Bytes badTrailing = good;
    const std::size_t first = l.fx.records[0].size();
    // Byte 0 is the file mark and byte 1 the block's leading byte, so data starts at 2. A block
    // holds up to 128 data bytes: a 10-byte record has its trailing byte at 12, and a record
    // longer than 128 has its first one at 130.
    badTrailing[first > 128 ? 1 + 129 : 1 + 1 + first] ^= 1;   // first block's trailing byte
    EXPECT_FALSE(l.reader(badTrailing, got)) << l.name;
    Bytes badMark = good;
    badMark[0] = 0x4A;
    EXPECT_FALSE(l.reader(badMark, got)) << l.name;
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(l.reader(truncated, got)) << l.name;
  }
}

TEST(LegacyReaders, CountsBeyondTheRecordsFail) {
  // A 2.3 file whose counts claim far more values than the records hold.
  for (int which = 0; which < 3; ++which) {
    // Built anew each time, so just one of the three counts is out of range.
    fixture::Fixture fx = fixture::Build23(V23(231));
    // The largest Int32: times an element size it no longer fits 32 bits, so a length check done
    // in Int32 would overflow.
    const std::int32_t huge = 0x7FFFFFFF;
    auto put32 = [&](Bytes& rec, std::size_t at) {
      // Low byte first: the value goes in as FF FF FF 7F.
      for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<std::uint8_t>(huge >> (8 * i));
    };
    // Indexes count from 0, so records[4] is record 5 and records[12] is record 13.
    if (which == 0) put32(fx.records[4], 0);        // M
    if (which == 1) put32(fx.records[4], 4);        // N
    if (which == 2) put32(fx.records[12], 52);      // K
    Bytes out;
    EXPECT_EQ(zqread::ConvertLegacyData(fx.File(), out), Layout::kNone) << which;
  }
}

TEST(LegacyReaders, EmptyAndForeignFilesFail) {
  // The last case is properly framed but has a single 4-byte record, too little for any layout.
  const Bytes cases[] = {{}, {0x4B}, {0x4B, 0x82}, {'h', 'e', 'l', 'l', 'o'},
                         fixture::Frame({Bytes{1, 2, 3, 4}})};
  for (const Bytes& b : cases) {
    Bytes out;
    EXPECT_EQ(zqread::ConvertLegacyData(b, out), Layout::kNone);
  }
}

}  // namespace
