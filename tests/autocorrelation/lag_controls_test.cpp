// Rules of the lag and axis boxes of the autocorrelation windows: the case tables of typed
// entries and spin steps, the box texts and the direction labels.
#include <gtest/gtest.h>

#include <optional>

#include "autocorrelation/lag_controls.h"
#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

class LagControlsTest : public test::ServicesTest {
 protected:
  LagSettings lag;
  void SetUp() override {
    lag.minDistance = 1.234;
    lag.maxDistance = 123.456;
    lag.activeLag = 100;
    lag.lagInterval = 10;
  }
};

TEST_F(LagControlsTest, TypedActiveLag) {
  struct Case {
    double typed, stored;
  };
  for (const Case& c : std::vector<Case>{{200, 123.46},  // the maximum rounded to the format
                                         {123.456, 123.456},
                                         {123.4561, 123.46},
                                         {50, 50},
                                         {10, 10},  // the interval itself, as typed
                                         {9.99, 10},
                                         {0, 10},
                                         {-5, 10}})
    EXPECT_DOUBLE_EQ(ActiveLagEntry(c.typed, lag, "#0.00"), c.stored) << c.typed;
  // A rounded bound that would leave nothing positive stays unrounded.
  lag.maxDistance = 0.3;
  lag.lagInterval = 0.1;
  EXPECT_DOUBLE_EQ(ActiveLagEntry(5, lag, "#0"), 0.3);
  EXPECT_DOUBLE_EQ(ActiveLagEntry(5, lag, "#0.0"), 0.3);
}

TEST_F(LagControlsTest, TypedLagInterval) {
  struct Case {
    double typed, stored;
  };
  for (const Case& c : std::vector<Case>{{150, 100},  // the active lag, unrounded
                                         {100, 100},
                                         {50, 50},
                                         {1.2341, 1.2341},
                                         {1.234, 1.23},  // the minimum rounded, below the minimum
                                         {0, 1.23},
                                         {-1, 1.23}})
    EXPECT_DOUBLE_EQ(LagIntervalEntry(c.typed, lag, "#0.00"), c.stored) << c.typed;
  lag.minDistance = 0.3;
  EXPECT_DOUBLE_EQ(LagIntervalEntry(0, lag, "#0"), 0.3);
}

TEST_F(LagControlsTest, SpinSteps) {
  lag.activeLag = 10.01;
  lag.lagInterval = 10;
  EXPECT_DOUBLE_EQ(*ActiveLagSpin(lag, "#0.00", false), 10);
  lag.activeLag = 10;
  EXPECT_EQ(ActiveLagSpin(lag, "#0.00", false), std::nullopt);  // never below the interval
  lag.activeLag = 123.44;
  EXPECT_DOUBLE_EQ(*ActiveLagSpin(lag, "#0.00", true), 123.45);
  lag.activeLag = 123.45;
  EXPECT_EQ(ActiveLagSpin(lag, "#0", true), std::nullopt);  // 124.45 is above the maximum
  lag.lagInterval = 0.01;
  EXPECT_EQ(LagIntervalSpin(lag, "#0.00", false), std::nullopt);  // not down to 0
  lag.lagInterval = 5;
  EXPECT_DOUBLE_EQ(*LagIntervalSpin(lag, "#0.0", false), 4.9);
  lag.lagInterval = lag.activeLag;
  EXPECT_EQ(LagIntervalSpin(lag, "#0.00", true), std::nullopt);
  // With every distance unset neither button changes anything.
  LagSettings unset;
  for (bool up : {false, true}) {
    EXPECT_EQ(ActiveLagSpin(unset, "#0.00", up), std::nullopt);
    EXPECT_EQ(LagIntervalSpin(unset, "#0.00", up), std::nullopt);
  }
}

TEST_F(LagControlsTest, AxisAndToleranceBoxes) {
  for (const auto& [typed, stored] : std::vector<std::pair<double, double>>{{400, 360}, {-30, 0}, {22.4, 22.4}, {360, 360}})
    EXPECT_DOUBLE_EQ(DegreesEntry(typed), stored) << typed;
  const std::string deg = State().degreeMark;
  EXPECT_EQ(ToleranceText(DegreesEntry(500)), "360.00" + deg);
  EXPECT_EQ(ToleranceText(22.5), "22.50" + deg);
  EXPECT_EQ(AxisText(22.4), "22" + deg);
  EXPECT_EQ(AxisText(0), "0" + deg);
  EXPECT_EQ(ReadDegrees("45" + deg), 45.0);
  EXPECT_EQ(ReadDegrees(" 12.5 "), 12.5);
  EXPECT_EQ(ReadDegrees("-"), std::nullopt);
  EXPECT_EQ(ReadDegrees(""), std::nullopt);

  // The axis wraps between 359 and 0; the step starts from the stored value.
  struct Spin {
    double axis;
    bool up;
    double result;
  };
  for (const Spin& s : std::vector<Spin>{{359, true, 0}, {0, false, 359}, {360, true, 0}, {360, false, 359},
                                         {22.4, true, 23.4}, {10, false, 9}})
    EXPECT_DOUBLE_EQ(AxisSpin(s.axis, s.up), s.result) << s.axis << " " << s.up;
  // The tolerance stops at 0 and 360.
  EXPECT_EQ(ToleranceSpin(360, true), std::nullopt);
  EXPECT_EQ(ToleranceSpin(0, false), std::nullopt);
  EXPECT_DOUBLE_EQ(*ToleranceSpin(22.5, true), 23.5);
  EXPECT_DOUBLE_EQ(*ToleranceSpin(22.5, false), 21.5);
  EXPECT_EQ(ToleranceSpin(359.5, true), std::nullopt);
}

TEST_F(LagControlsTest, DirectionLabels) {
  const std::string deg = State().degreeMark;
  std::vector<std::string> l;
  for (int offset : {0, 45, 90, 135}) l.push_back(DirectionLabel(315, offset));
  EXPECT_EQ(l, (std::vector<std::string>{"315" + deg, "360" + deg, "45" + deg, "90" + deg}));
  l.clear();
  for (int offset : {0, 45, 90, 135}) l.push_back(DirectionLabel(22.5, offset));
  EXPECT_EQ(l, (std::vector<std::string>{"22.5" + deg, "67.5" + deg, "112.5" + deg, "157.5" + deg}));
}

}  // namespace
}  // namespace zq
