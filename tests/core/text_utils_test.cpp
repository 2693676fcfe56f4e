// Shared text, range and sort helpers.
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zq {
namespace {

TEST(VbUtils, TrimEmptyReplaceAndCount) {
  EXPECT_EQ(QPTrim("  a b  "), "a b");
  EXPECT_EQ(QPTrim("\ta\t "), "\ta\t");  // only blanks are trimmed
  EXPECT_EQ(QPTrim("   "), "");
  EXPECT_TRUE(CSNull(""));
  EXPECT_FALSE(CSNull(" "));
  std::string s = "1,5;2,5";
  ReplaceChar2(s, ',', '.');
  EXPECT_EQ(s, "1.5;2.5");
  // One zero before the point, two after it and two in the exponent.
  EXPECT_EQ(InCount("#0.00E+00", "0"), 5);
  EXPECT_EQ(InCount("aaaa", "aa"), 2);  // occurrences do not overlap
  EXPECT_EQ(InCount("abc", ""), 0);
  EXPECT_EQ(Compact(" A B  C "), "ABC");
  // Each control character is replaced singly, so CR LF becomes two blanks, and DEL counts as one
  // too.
  EXPECT_EQ(RemCtrl("a\tb\r\nc\x7f", " "), "a b  c ");
  EXPECT_EQ(RemCtrl("a\tb", ""), "ab");
}

TEST(VbUtils, QInstrB2SearchesForwardOrFromTheEnd) {
  // Positions count from 1 and 0 means not found. A start of -1 finds the last match; the dots
  // here are at 7 and 9.
  EXPECT_EQ(QInstrB2(-1, "C:\\a\\b.c.d", "."), 9);
  EXPECT_EQ(QInstrB2(1, "C:\\a\\b.c.d", "."), 7);
  EXPECT_EQ(QInstrB2(8, "C:\\a\\b.c.d", "."), 9);
  EXPECT_EQ(QInstrB2(-1, "abc", "x"), 0);
  EXPECT_EQ(QInstrB2(-1, "abc", "ABC"), 0);  // case matters
  EXPECT_EQ(QInstrB2(5, "abc", "c"), 0);
}

TEST(VbUtils, ParseStringWalksTheFields) {
  const std::string line = "  1   2 3";
  std::vector<std::string> fields;
  long pos = 1;
  // ParseString moves pos past the delimiter and sets it to 0 after the last field, so the loop
  // tests it after the call. Neighbouring delimiters enclose empty fields.
  do fields.push_back(ParseString(pos, line, " "));
  while (pos != 0);
  EXPECT_EQ(fields, (std::vector<std::string>{"", "", "1", "", "", "2", "3"}));
  pos = 1;
  EXPECT_EQ(ParseString(pos, "abc", ","), "abc");
  EXPECT_EQ(pos, 0);
  pos = 1;
  EXPECT_EQ(ParseString(pos, "a,", ","), "a");
  // A delimiter at the end is followed by one more, empty field.
  EXPECT_EQ(ParseString(pos, "a,", ","), "");
  EXPECT_EQ(pos, 0);
  pos = 0;
  EXPECT_EQ(ParseString(pos, "a", ","), "");
  EXPECT_EQ(pos, 0);
}

TEST(VbUtils, RangesAndSorting) {
  std::vector<double> v = {3, -1, NAN, 7, 2};
  EXPECT_EQ(MaxD(v), 7);
  EXPECT_EQ(MinD(v), -1);
  // fnAV counts from 0, so this covers 7 and 2; the extra argument 1 below narrows it to the 7.
  EXPECT_EQ(MaxD(fnAV(v, 3)), 7);
  EXPECT_EQ(MinD(fnAV(v, 3, 1)), 7);
  EXPECT_EQ(MinD(fnAV(v, 10)), 0);  // empty range
  EXPECT_EQ(MaxLong(-3, 2), 2);
  EXPECT_EQ(MinLong(-3, 2), -3);

  std::vector<long> l = {5, -2, 9, 0};
  SortL(l);
  EXPECT_EQ(l, (std::vector<long>{-2, 0, 5, 9}));
  SortL(l, 1);
  EXPECT_EQ(l, (std::vector<long>{9, 5, 0, -2}));

  const std::vector<double> z = {4, 1, 3, 1, NAN, 2};
  std::vector<long> idx(z.size());
  InitIndex(idx);
  EXPECT_EQ(idx, (std::vector<long>{0, 1, 2, 3, 4, 5}));
  ISortD(z, idx);
  EXPECT_EQ(idx, (std::vector<long>{1, 3, 5, 2, 0, 4}));  // stable, NaN last
  InitIndex(idx);
  ISortD(z, idx, 1);
  // Not the ascending order reversed: the equal values at 1 and 3 keep their order and NaN stays
  // last.
  EXPECT_EQ(idx, (std::vector<long>{0, 2, 5, 1, 3, 4}));
  EXPECT_EQ(z[0], 4);  // values are not moved
}

TEST(VbUtils, CaseHelpers) {
  EXPECT_TRUE(EqualsNoCase("ZQWin", "zqWIN"));
  EXPECT_FALSE(EqualsNoCase("ZQWin", "ZQWin "));
  EXPECT_TRUE(ContainsNoCase("frmAutocorGraph Semivariogram", "VARIOGRAM"));
  EXPECT_EQ(UpperCase("a1b"), "A1B");
  EXPECT_EQ(LowerCase("A1B"), "a1b");
}

}  // namespace
}  // namespace zq
