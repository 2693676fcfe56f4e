// Axis ranges, nice steps, automatic and value-label ticks, log axes.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/axis.h"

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

}  // namespace
}  // namespace zq::chart
