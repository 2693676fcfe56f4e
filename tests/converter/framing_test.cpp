// The record framing of legacy files.
#include <gtest/gtest.h>

#include "framing.h"
#include "legacy_fixture.h"
#include "test_util.h"

namespace {

using fixture::Bytes;
using zqread::FieldCursor;
using zqread::RecordReader;

// Exercises the record reader and the field cursor on files built by fixture::Frame. Good files
// cover records that span blocks, empty records and both kinds of file end; bad ones are made by
// changing or cutting single bytes of a good file. Counting supplies record bytes that rise from 1
// and wrap after 255, so lost or shifted bytes show.
Bytes Counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i + 1);
  return b;
}

TEST(LegacyFraming, LongRecordSpansContinuationBlocksAndTheNextReadFollowsIt) {
  const Bytes big = Counting(300);
  const Bytes file = fixture::Frame({big, Bytes{0xAA, 0xBB}});
  // The writer's blocks: 129 (128), 129 (128), 44 (44).
  ASSERT_EQ(file[1], 129);
  // Byte 0 is the file mark, and a full block takes 130 bytes: length, 128 data bytes, length
  // again. The blocks therefore start at 1, 131 and 261.
  ASSERT_EQ(file[1 + 1 + 128], 129);
  ASSERT_EQ(file[1 + 130], 129);
  ASSERT_EQ(file[1 + 260], 44);
  ASSERT_EQ(file[1 + 260 + 45], 44);

  RecordReader in(file);
  Bytes rec;
  ASSERT_TRUE(in.Next(rec));
  EXPECT_EQ(rec, big);
  FieldCursor f(rec);
  f.Skip(124);   // an 8-byte item at byte 125 takes 4 bytes of each block
  std::uint64_t want = 0;
  // Builds the expected little-endian value from its highest byte, big[131], down to big[124].
  for (int i = 7; i >= 0; --i) want = (want << 8) | big[124 + i];
  EXPECT_EQ(std::bit_cast<std::uint64_t>(f.F64()), want);
  EXPECT_FALSE(in.AtEnd());
  ASSERT_TRUE(in.Next(rec));
  EXPECT_EQ(rec, (Bytes{0xAA, 0xBB}));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Next(rec));   // the end mark
}

TEST(LegacyFraming, EmptyRecordIsConsumedWhole) {
  const Bytes file = fixture::Frame({Bytes{}, Bytes{7}});
  // An empty record still takes two zero bytes. If the second were left unread, it would pass for
  // the length byte of the next record.
  EXPECT_EQ(file, (Bytes{0x4B, 0, 0, 1, 7, 1, 0x82}));
  RecordReader in(file);
  Bytes rec;
  ASSERT_TRUE(in.Next(rec));
  EXPECT_TRUE(rec.empty());
  ASSERT_TRUE(in.Next(rec));
  EXPECT_EQ(rec, Bytes{7});
}

TEST(LegacyFraming, AtEndWithAndWithoutEndMark) {
  for (bool mark : {true, false}) {
    const Bytes file = fixture::Frame({Bytes{1, 2}}, mark);
    RecordReader in(file);
    Bytes rec;
    ASSERT_TRUE(in.Next(rec));
    EXPECT_TRUE(in.AtEnd()) << mark;
    EXPECT_FALSE(in.Next(rec)) << mark;
    EXPECT_TRUE(in.AtEnd()) << mark;
  }
}

// Every fault fails the read, and every later read fails too.
TEST(LegacyFraming, FaultsFailTheRead) {
  const Bytes good = fixture::Frame({Counting(200)});
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes wrongMark = good;
  wrongMark[0] = 0x4C;
  Bytes trailing = good;        // second block's trailing byte (72 data bytes)
  // The second block starts at 131, so its data fills 132 to 203 and its trailing length is at
  // 204.
  trailing[1 + 130 + 1 + 72] = 71;
  Bytes firstTrailing = good;   // first block's trailing byte, items long since filled
  firstTrailing[1 + 129] = 128;
  // Removes the end mark, the trailing length and the last three data bytes.
  Bytes cut(good.begin(), good.end() - 5);
  Bytes lead131 = good;
  lead131[1] = 131;
  const Case cases[] = {
      {"wrong file mark", wrongMark},       {"empty file", {}},
      {"only the file mark", {0x4B}},       {"end mark first", {0x4B, 0x82}},
      {"trailing byte differs", trailing},  {"first trailing byte differs", firstTrailing},
      {"truncated record", cut},            {"length byte above 130", lead131},
  };
  for (const Case& c : cases) {
    RecordReader in(c.file);
    Bytes rec;
    EXPECT_FALSE(in.Next(rec)) << c.what;
    EXPECT_TRUE(in.AtEnd()) << c.what;
    EXPECT_FALSE(in.Next(rec)) << c.what;
  }
}

TEST(LegacyFraming, CursorFailsPastTheRecordAndReadsLittleEndian) {
  const Bytes rec{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x80, 0x41};
  FieldCursor f(rec);
  EXPECT_EQ(f.I16(), -1);
  EXPECT_EQ(f.I32(), static_cast<std::int32_t>(0x80000001u));
  EXPECT_TRUE(f.ok());
  // A read that does not fit gives 0, which could also be a real value, so ok() is what tells them
  // apart.
  EXPECT_EQ(f.I16(), 0);   // only one byte left
  EXPECT_FALSE(f.ok());
  FieldCursor g(rec);
  EXPECT_TRUE(g.Holds(3, 2));
  EXPECT_FALSE(g.Holds(4, 2));
  // 2^62 items of 8 bytes make 2^65, which wraps to 0 in 64 bits; a plain multiplication would let
  // this count through.
  EXPECT_FALSE(g.Holds(std::uint64_t{1} << 62, 8));
}

}  // namespace
