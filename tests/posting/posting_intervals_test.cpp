// The checks of typed class breaks, symbol sizes and the number of classes.
#include "posting/posting_intervals.h"

#include <gtest/gtest.h>

#include "support/scripted_services.h"

namespace zq {
namespace {

// The 1 and 10 here are the limits quoted in parentheses in the expected messages, so changing the
// scale means changing those texts too.
const IntervalScale kScale{1, 10, "#0.00"};

TEST(PostingIntervals, BreakChecks) {
  // Row k of n, counted from 1, is given the typed value v; lower and upper are the breaks of the
  // rows beside it. An empty message means the value is accepted.
  struct Case {
    int k, n;
    double v;
    std::optional<double> lower, upper;
    const char* message;
  };
  // Limits are inclusive. The neighbour is compared before the data range: 12 in row 4 reaches the
  // greatest value 10, yet is refused because row 3 holds 13. With a single class, row 1 has to
  // reach the greatest value, as any last row does.
  const Case cases[] = {
      {1, 4, 1, {}, 5, ""},  // the lowest value itself
      {1, 4, 0.5, {}, 5, "Value for first break point must be greater than or equal to lowest data value (1)"},
      {1, 4, 6, {}, 5, "Value for first break point out of range; must be less than break point 2"},
      {1, 4, 5, {}, 5, ""},  // equal to its neighbour: ties are the program's own breaks
      {4, 4, 10, 7, {}, ""},
      {4, 4, 9.5, 7, {}, "Value for last band must be greater than or equal to greatest data value (10)"},
      {4, 4, 12, 13, {}, "Value for break point 4 out of range; must be greater than break point 3 value"},
      {4, 4, 12, 12, {}, ""},
      {2, 4, 8, 3, 7, "Value for break point 2 out of range; must be less than break point 3 value"},
      {3, 4, 2, 3, 7, "Value for break point 3 out of range; must be greater than break point 2 value"},
      {2, 4, 3, 3, 7, ""},
      {2, 4, 4, {}, {}, ""},  // neighbours that hold no number are not compared
      {1, 1, 9, {}, {}, "Value for last band must be greater than or equal to greatest data value (10)"},
      {1, 1, 10, {}, {}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BreakCheckMessage(c.k, c.n, c.v, c.lower, c.upper, kScale), c.message)
        << c.k << "/" << c.n << " " << c.v;
}

TEST(PostingIntervals, StoredBreaksTakeThePrecisionShownAndMiddleRowsTurnCustom) {
  PostingLevels lv;
  lv.breakValues = {3, 5, 7, 10};
  lv.breakLabels = {"< 3.00", "< 5.00", "< 7.00", "< 10.00 (max)"};
  // The text returned is also what gets stored: 4.256 shows as 4.26 under "#0.00", and 4.26
  // replaces the 5 at index 1, since row 2 counts from 1.
  EXPECT_EQ(StoreBreak(lv, 2, 4, 4.256, 5, "#0.00"), "4.26");
  EXPECT_DOUBLE_EQ(lv.breakValues[1], 4.26);
  EXPECT_EQ(lv.breakLabels[1], "4.26");  // the name follows the value box
  EXPECT_EQ(lv.breakType, kBreakCustom);

  PostingLevels q;
  q.breakValues = {3, 5, 7, 10};
  // A marker label: any store into row 3 would overwrite it with the formatted value.
  q.breakLabels[2] = "old";
  StoreBreak(q, 3, 4, 7.001, 7, "#0.00");  // rounds to the old value: nothing stored
  EXPECT_EQ(q.breakLabels[2], "old");
  EXPECT_EQ(q.breakType, kBreakCustom);  // but a different number was typed
  PostingLevels e;
  e.breakValues = {3, 5, 7, 10};
  StoreBreak(e, 4, 4, 12, 10, "#0.00");  // first and last rows keep the kind of breaks
  StoreBreak(e, 1, 4, 2, 3, "#0.00");
  // Nothing here sets the kind of e, so this relies on quantiles being the default of
  // PostingLevels.
  EXPECT_EQ(e.breakType, kBreakQuantiles);
  EXPECT_EQ(e.breakValues[3], 12);
}

TEST(PostingIntervals, CovariateChartsUseTheirOwnScale) {
  test::TestServices services;
  auto& s = State();
  // The two variables get different ranges, so a scale taken from the wrong one shows up.
  s.statsZOriginal.minimum = 1, s.statsZOriginal.maximum = 10;
  s.statsZ2Original.minimum = -4, s.statsZ2Original.maximum = 400;
  s.preferences.fmtZ2Original = "0.0";
  const IntervalScale z2 = IntervalScaleOf("frmPosting1d2");
  EXPECT_EQ(z2.lowest, -4);
  EXPECT_EQ(z2.greatest, 400);
  EXPECT_EQ(z2.format, "0.0");
  EXPECT_EQ(IntervalScaleOf("frmPosting2d").greatest, 10);
}

TEST(PostingIntervals, SymbolSizes) {
  // Typed sizes are held within 1 to 108, and halves go to the even neighbour: 2.5 gives 2, 3.5
  // gives 4.
  EXPECT_EQ(TypedSymbolSize("0"), 1);
  EXPECT_EQ(TypedSymbolSize("500"), 108);
  EXPECT_EQ(TypedSymbolSize("2.5"), 2);
  EXPECT_EQ(TypedSymbolSize("3.5"), 4);
  EXPECT_EQ(TypedSymbolSize("-"), std::nullopt);
  // Stepping down stops at 4, although smaller sizes can be typed and stepped up from.
  EXPECT_EQ(SteppedSymbolSize(4, -1), 4);
  EXPECT_EQ(SteppedSymbolSize(5, -1), 4);
  EXPECT_EQ(SteppedSymbolSize(108, 1), 108);
  EXPECT_EQ(SteppedSymbolSize(2, 1), 3);
}

TEST(PostingIntervals, ClassCountText) {
  EXPECT_EQ(ReadClassCount(""), 1);
  // Halves go to even here too, so .5 reads as 0. Neither 0 nor -3 is refused, which leaves the
  // range check to the caller; nullopt means the text is no number.
  EXPECT_EQ(ReadClassCount(".5"), 0);
  EXPECT_EQ(ReadClassCount(".6"), 1);
  EXPECT_EQ(ReadClassCount("9."), 9);
  EXPECT_EQ(ReadClassCount("-3"), -3);
  EXPECT_EQ(ReadClassCount("1E"), std::nullopt);
  EXPECT_EQ(ReadClassCount("-"), std::nullopt);
}

}  // namespace
}  // namespace zq
