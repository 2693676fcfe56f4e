// Axis ranges, nice steps, automatic and value-label ticks, log axes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "chart/axis.h"
#include "support/number_locale.h"
#include "support/returns_within.h"

namespace zq::chart {
namespace {

std::vector<double> Values(const std::vector<Tick>& t, bool major) {
  std::vector<double> v;
  for (const auto& k : t)
    if (k.major == major) v.push_back(k.value);
  return v;
}

TEST(AxisTest, NiceStepsFollowOneTwoFive) {
  struct Case { double span; int target; double step; } cases[] = {
      {10, 5, 2}, {1, 5, 0.2}, {100, 4, 25}, {7, 5, 2}, {0.03, 3, 0.01}, {1234, 5, 250}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(NiceStep(c.span, c.target), c.step) << c.span;
}

TEST(AxisTest, AutomaticRangeRoundsOutToWholeSteps) {
  Axis a;
  auto r = ResolveAxisRange(a, 0.3, 9.7);
  EXPECT_DOUBLE_EQ(r.lo, 0);
  EXPECT_DOUBLE_EQ(r.hi, 10);
  r = ResolveAxisRange(a, -13, 47);
  EXPECT_DOUBLE_EQ(r.lo, -20);
  EXPECT_DOUBLE_EQ(r.hi, 60);
  // One value: widened around it.
  r = ResolveAxisRange(a, 5, 5);
  EXPECT_LT(r.lo, 5);
  EXPECT_GT(r.hi, 5);
  // User ends win where they are set.
  a.minIsDefault = false;
  a.min = 2;
  r = ResolveAxisRange(a, 0.3, 9.7);
  EXPECT_DOUBLE_EQ(r.lo, 2);
  EXPECT_DOUBLE_EQ(r.hi, 10);
}

TEST(AxisTest, AutomaticTicksAndLabels) {
  Axis a;
  auto t = AxisTicks(a, 0, 10, 8);
  EXPECT_EQ(Values(t, true), (std::vector<double>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(Values(t, false).size(), 5u);  // one between each pair of labels
  EXPECT_EQ(t.front().text, "0");
  // Few labels fit: the step grows.
  t = AxisTicks(a, 0, 10, 3);
  EXPECT_EQ(Values(t, true), (std::vector<double>{0, 5, 10}));
  // Decimal steps get decimals; a format pattern is used when set.
  t = AxisTicks(a, 0, 1, 6);
  EXPECT_EQ(t.back().text, "1.0");
  auto at = [&](double v) {
    for (const auto& k : t)
      if (k.major && std::abs(k.value - v) < 1e-12) return k.text;
    return std::string("?");
  };
  EXPECT_EQ(at(0.8), "0.8");
  EXPECT_EQ(at(0.0), "0.0");
  a.numberFormat = "0.00";
  t = AxisTicks(a, 0, 1, 6);
  EXPECT_EQ(at(0.4), "0.40");
}

TEST(AxisTest, ValueLabelsGiveLabelledAndBlankTicks) {
  // 4 labels and 2 minor ticks over 0..90, as the map and variogram builders add them.
  Axis a;
  a.annotation = kAnnotateValueLabels;
  const double lo = 0, step = 30, minor = 10;  // the last label is at 90
  for (int i = 0; i < 4; ++i) {
    double v = lo + i * step;
    a.AddValueLabel(v, std::to_string(static_cast<int>(v)));
    if (i < 3)
      for (int m = 0; m < 2; ++m) a.AddValueLabel(v += minor, " ");
  }
  auto t = AxisTicks(a, -4.5, 94.5);
  EXPECT_EQ(Values(t, true), (std::vector<double>{0, 30, 60, 90}));
  EXPECT_EQ(Values(t, false), (std::vector<double>{10, 20, 40, 50, 70, 80}));
  EXPECT_EQ(t[3].text, "30");
  // Labels outside the shown range are dropped.
  t = AxisTicks(a, 15, 65);
  EXPECT_EQ(Values(t, true), (std::vector<double>{30, 60}));
}

TEST(AxisTest, LogAxisUsesDecades) {
  Axis a;
  a.logScale = true;
  auto r = ResolveAxisRange(a, 2, 700);
  EXPECT_DOUBLE_EQ(r.lo, 1);
  EXPECT_DOUBLE_EQ(r.hi, 1000);
  auto t = AxisTicks(a, r.lo, r.hi);
  EXPECT_EQ(Values(t, true), (std::vector<double>{1, 10, 100, 1000}));
  EXPECT_EQ(Values(t, false).size(), 24u);  // 2..9 in each decade
  EXPECT_EQ(t.back().text, "1000");
  EXPECT_NEAR(AxisFraction(a, 1, 1000, 10), 1.0 / 3, 1e-12);
  EXPECT_NEAR(AxisValueAt(a, 1, 1000, 2.0 / 3), 100, 1e-9);
  // Many decades: labelled every few decades only.
  t = AxisTicks(a, 1e-6, 1e6, 5);
  EXPECT_LE(Values(t, true).size(), 5u);
}

// Ranges of a few units in the last place (a nearly constant surface, axis ends typed so), of
// no width, at the ends of the doubles: the ticks end, and each is a value of the range, the
// major ones ascending without repeats, the minor ones only where their step is a step.
TEST(AxisTest, TicksEndOnEveryRange) {
  const double kMax = std::numeric_limits<double>::max();
  struct Range {
    double lo, hi;
  };
  const Range ranges[] = {
      {100, 100.00000000000003},
      {500000, 500000.0000000001},
      {-500000.0000000001, -500000},
      {1e15, 1e15 + 0.25},
      {1e300, 1e300},
      {0, 0},
      {-1e-310, 1e-310},
      {5e-324, 1e-323},
      {kMax / 2, kMax},
      {-kMax, kMax},
      {std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0)},
  };
  for (const Range& r : ranges)
    for (const int minor : {-1, 0, 4, 9})
      for (const int maxMajor : {2, 8, 40}) {
        Axis a;
        a.minorTicks = minor;
        std::vector<Tick> t;
        const std::string what = "AxisTicks over " + std::to_string(r.lo) + " .. " + std::to_string(r.hi);
        SCOPED_TRACE(what + ", minor " + std::to_string(minor) + ", at most " + std::to_string(maxMajor));
        zq::test::ExpectReturnsWithin(std::chrono::seconds(10), what, [&] { t = AxisTicks(a, r.lo, r.hi, maxMajor); });
        const std::vector<double> majors = Values(t, true);
        EXPECT_LE(majors.size(), static_cast<size_t>(maxMajor) + 1);
        for (size_t i = 1; i < majors.size(); ++i) EXPECT_LT(majors[i - 1], majors[i]);
        // Ticks stand on the range, give or take the tolerance the labels have and a few units
        // in the last place of the range's end.
        const double end = std::max(std::fabs(r.lo), std::fabs(r.hi));
        const double tol = (r.hi - r.lo) * 1e-9 + 4 * (std::nextafter(end, kMax) - end);
        for (const Tick& k : t) {
          EXPECT_TRUE(std::isfinite(k.value));
          EXPECT_GE(k.value, r.lo - tol);
          EXPECT_LE(k.value, r.hi + tol);
        }
        EXPECT_LE(t.size() - majors.size(), (majors.size() + 1) * static_cast<size_t>(std::max(minor, 4)));
      }
  // Ends that are no numbers give no ticks.
  Axis a;
  EXPECT_TRUE(AxisTicks(a, 0, std::numeric_limits<double>::infinity()).empty());
  EXPECT_TRUE(AxisTicks(a, std::nan(""), 1).empty());
}

// The automatic labels are the program's own number texts: the same under a German desktop's C
// locale (which writes "2,5") as under any other.
TEST(AxisTest, LabelsReadTheSameUnderADecimalCommaLocale) {
  struct Labels {
    bool log;
    double lo, hi;
  };
  const Labels axes[] = {{false, 0, 1}, {false, 0, 5}, {false, -2.5, 2.5}, {false, 1e7, 5e7},
                         {false, 1e-6, 5e-6}, {true, 1e-3, 1e3}, {true, 1e-7, 1e7}};
  auto texts = [&] {
    std::vector<std::string> out;
    for (const Labels& l : axes) {
      Axis a;
      a.logScale = l.log;
      for (const Tick& k : AxisTicks(a, l.lo, l.hi, 6))
        if (k.major) out.push_back(k.text);
    }
    return out;
  };
  const std::vector<std::string> underC = texts();
  // Worked by hand: the step's decimals, three significant digits beyond 1e7 and below 1e-5,
  // the decades.
  Axis a;
  EXPECT_EQ(AutoLabelText(a, 2.5, 0.5), "2.5");
  EXPECT_EQ(AutoLabelText(a, -0.25, 0.25), "-0.25");
  EXPECT_EQ(AutoLabelText(a, 12300000, 1e6), "1.23E+07");
  EXPECT_EQ(AutoLabelText(a, 2e7, 1e7), "2E+07");
  EXPECT_EQ(AutoLabelText(a, 2.5e-6, 5e-7), "2.5E-06");
  const std::vector<std::string> decades = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
  a.logScale = true;
  std::vector<std::string> shown;
  for (const Tick& k : AxisTicks(a, 1e-3, 1e3, 8))
    if (k.major) shown.push_back(k.text);
  EXPECT_EQ(shown, decades);

  ZQ_UNDER_A_DECIMAL_COMMA_LOCALE(locale);
  EXPECT_EQ(texts(), underC);
  EXPECT_EQ(AutoLabelText(Axis{}, 2.5, 0.5), "2.5");
}

}  // namespace
}  // namespace zq::chart
