// Entry rules of the interpolation window's boxes and spin buttons.
#include <gtest/gtest.h>

#include "interpolation_window/field_rules.h"

#include "core/analysis_state.h"

namespace zq::krigwin {
namespace {

TEST(FieldRules, WholeNumbersRoundHalvesToEvenAndRefuseWhatIsNoNumber) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> n;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"70", 70}, {"1E2", 100}, {"2,5", std::nullopt}, {"1,000", 1000},
               {"-", std::nullopt}, {"", std::nullopt}, {"E", std::nullopt}, {"abc", std::nullopt},
               {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"2147483647", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ReadWhole(c.text), c.n) << c.text;
  // Under the user's "," the comma is the decimal point.
  State().decimalSeparator = ",";
  EXPECT_EQ(ReadWhole("2,5"), 2);
  EXPECT_EQ(ReadWhole("1,000"), 1);
  State().decimalSeparator = ".";
}

TEST(FieldRules, DiscretisationAndNeighbourBounds) {
  // Discretisation 1 -> 2, 2.5 -> 2, 3.5 -> 4, 70 -> 64.
  for (auto [text, want] : std::vector<std::pair<const char*, int>>{{"1", 2}, {"2.5", 2}, {"3.5", 4}, {"70", 64}})
    EXPECT_EQ(ClampDiscretization(*ReadWhole(text)), want) << text;
  EXPECT_EQ(ClampMaxNeighbors(100, 1), 64);
  EXPECT_EQ(ClampMaxNeighbors(3, 5), 5);  // never below the minimum
  EXPECT_EQ(ClampMinNeighbors(0, 16), 1);
  EXPECT_EQ(ClampMinNeighbors(20, 16), 16);  // never above the maximum
  EXPECT_EQ(ClampAtLeastOne(0), 1);
  EXPECT_EQ(ClampAtLeastOne(1000), 1000);
}

TEST(FieldRules, SpinStepsStopAtTheirLimits) {
  EXPECT_EQ(StepWithin(2, 1, false, 2, 64), std::nullopt);   // discretisation at 2
  EXPECT_EQ(StepWithin(64, 1, true, 2, 64), std::nullopt);   // and at 64
  EXPECT_EQ(StepWithin(0.5, 1, false, 0, 100), 0.0);        // power 0.5 down stops at 0
  EXPECT_EQ(StepWithin(99.5, 1, true, 0, 100), 100.0);      // 99.5 up stops at 100
  EXPECT_EQ(StepWithin(-5, 0.01, false, -kNoLimit, kNoLimit), -5.01);  // the mean has no limit
  // A cutoff 0.4 of a step above the Z minimum goes down to the minimum.
  EXPECT_DOUBLE_EQ(*StepWithin(1.504, 0.01, false, 1.5, 9.0), 1.5);
}

TEST(FieldRules, SearchDistancesStayPositiveAndWithinTheGreatestSeparation) {
  // 500 typed with a greatest separation of 141.42136 and two decimals: 141.42.
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(50, 500, 141.42136, 2), 141.42);
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(50, -5, 141.42136, 2), 50);
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(50, 0, 141.42136, 2), 50);
  // An old value above the limit is brought down too.
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(200, -1, 141.42136, 2), 141.42);
  // A limit the rounding would make 0 keeps its value: the search divides by the radius.
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(0.001, 5, 0.004, 2), 0.004);
  // No limit while the separation is unknown.
  EXPECT_DOUBLE_EQ(ApplyDistanceEntry(1, 5000, -999, 2), 5000);

  // Up from 141.42 stops at the unrounded greatest separation; then nothing more.
  EXPECT_DOUBLE_EQ(*DistanceSpin(141.42, 0.01, true, 141.42136), 141.42136);
  EXPECT_EQ(DistanceSpin(141.42136, 0.01, true, 141.42136), std::nullopt);
  // Down never reaches 0.
  EXPECT_EQ(DistanceSpin(0.5, 1, false, 10), std::nullopt);
  EXPECT_DOUBLE_EQ(*DistanceSpin(2.5, 1, false, 10), 1.5);
  // An unset distance (-999) is never stepped, and nothing goes up to an unset limit.
  EXPECT_EQ(DistanceSpin(-999, 0.01, true, -999), std::nullopt);
  EXPECT_EQ(DistanceSpin(-999, 0.01, true, 141.42136), std::nullopt);
  EXPECT_EQ(DistanceSpin(-999, 0.01, false, 141.42136), std::nullopt);
  EXPECT_EQ(DistanceSpin(50, 0.01, true, -999), std::nullopt);
}

TEST(FieldRules, AnglesClampWhenTypedAndWrapWhenSpunFromTheShownDegree) {
  EXPECT_EQ(ClampAngle(400), 360);
  EXPECT_EQ(ClampAngle(-10), 0);
  EXPECT_EQ(ClampAngle(45.6), 45.6);
  EXPECT_EQ(ReadAngle("45\u00B0", "\u00B0"), 45.0);
  EXPECT_EQ(ReadAngle("45.6", "\u00B0"), 45.6);
  EXPECT_EQ(ReadAngle("", "\u00B0"), std::nullopt);
  // A stored 45.6 is shown as 46 and spins on from there.
  EXPECT_EQ(AngleText(45.6, "\u00B0"), "46\u00B0");
  struct Case {
    const char* shown;
    bool up;
    double after;
  };
  const Case cases[] = {
      {"46\u00B0", true, 47},  {"46\u00B0", false, 45}, {"359\u00B0", true, 0}, {"360\u00B0", true, 0},
      {"0\u00B0", false, 359}, {"0\u00B0", true, 1},    {"", true, 0},           {"", false, 0},
      {"abc", false, 0},       {"45", true, 46},        {"45", false, 44},       {"359.5", true, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(AngleSpin(c.shown, "\u00B0", c.up), c.after) << '"' << c.shown << "\" " << (c.up ? "up" : "down");
}

TEST(FieldRules, DisplayForms) {
  EXPECT_EQ(PlainNumber(1.4), "1.4");
  EXPECT_EQ(PlainNumber(100), "100");
  EXPECT_EQ(CountText(999999, 1e6), "999999");
  EXPECT_EQ(CountText(1000000, 1e6), "1.00E+06");
  EXPECT_EQ(CountText(123456, 1e5), "1.23E+05");
  EXPECT_EQ(ClampPower(150), 100);
  EXPECT_EQ(ClampPower(-3), 0);
  EXPECT_EQ(ClampSmoothing(250), 250);
  EXPECT_EQ(ClampSmoothing(-1), 0);
  EXPECT_EQ(ClampCutoff(12, 1.5, 9), 9);
  EXPECT_EQ(ClampCutoff(-3, 1.5, 9), 1.5);
}

}  // namespace
}  // namespace zq::krigwin
