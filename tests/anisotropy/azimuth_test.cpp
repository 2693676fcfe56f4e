// The azimuth rules of the surface windows: reading and writing the text, the entry and spin
// rules, the principal axis of Set, the line across the surface and its mean value.
#include <gtest/gtest.h>

#include <cmath>

#include "anisotropy/azimuth.h"
#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

std::string Deg(const char* number) { return number + State().degreeMark; }

TEST_F(ServicesTest, AzimuthTextsReadWithOrWithoutTheMarkAndRefuseNonNumbers) {
  EXPECT_EQ(ReadAzimuthText(Deg("45")), 45);
  EXPECT_EQ(ReadAzimuthText("45"), 45);  // no mark: the whole text is the number
  EXPECT_EQ(ReadAzimuthText(Deg("-30")), -30);
  EXPECT_FALSE(ReadAzimuthText(""));
  EXPECT_FALSE(ReadAzimuthText(State().degreeMark));
  EXPECT_FALSE(ReadAzimuthText("-"));
  EXPECT_FALSE(ReadAzimuthText("1e999"));
  EXPECT_EQ(AzimuthText(12.4), Deg("12"));
}

TEST_F(ServicesTest, AzimuthEntryWrapsOnceAndHoldsToTheCircle) {
  const struct {
    double typed, shown;
  } cases[] = {{-30, 330}, {-400, 0}, {360, 359}, {400, 359}, {12.4, 12}, {12.5, 13}, {0, 0}, {359.4, 359}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeAzimuthEntry(c.typed), c.shown) << c.typed;
}

TEST_F(ServicesTest, AzimuthSpinStepsOneDegreeRoundTheCircle) {
  EXPECT_EQ(SpinAzimuthText(Deg("359"), true), Deg("0"));
  EXPECT_EQ(SpinAzimuthText(Deg("0"), false), Deg("359"));
  EXPECT_EQ(SpinAzimuthText(Deg("44"), true), Deg("45"));
  EXPECT_EQ(SpinAzimuthText("abc", true), Deg("0"));
  EXPECT_EQ(SpinAzimuthText("", false), Deg("0"));
}

TEST_F(ServicesTest, SetStoresTheAxisBelow180) {
  EXPECT_EQ(PrincipalAxisOfAzimuth(355), 175);
  EXPECT_EQ(PrincipalAxisOfAzimuth(180), 0);
  EXPECT_EQ(PrincipalAxisOfAzimuth(179), 179);
}

TEST(AzimuthLine, EndsOnTheBorderOfTheSquarePlot) {
  const struct {
    double azimuth, x1, y1;
  } cases[] = {{0, 0, 100}, {45, 100, 100}, {135, -100, 100}, {90, -100, 0}, {180, 0, 100}, {200, 100 * std::tan(20 * M_PI / 180), 100}};
  for (const auto& c : cases) {
    const AzimuthLine l = AzimuthLineEnds(c.azimuth, 100);
    EXPECT_NEAR(l.p1.x, c.x1, 1e-9) << c.azimuth;
    EXPECT_NEAR(l.p1.y, c.y1, 1e-9) << c.azimuth;
    EXPECT_NEAR(l.p2.x, -c.x1, 1e-9) << c.azimuth;
    EXPECT_NEAR(l.p2.y, -c.y1, 1e-9) << c.azimuth;
  }
  // The indicator: the unit line; 180 stays 180 there and draws the same north-south line.
  const AzimuthLine north = IndicatorLine(0), south = IndicatorLine(180);
  EXPECT_NEAR(north.p1.y, 1, 1e-12);
  EXPECT_NEAR(south.p1.y, -1, 1e-12);
  EXPECT_NEAR(south.p2.y, 1, 1e-12);
  EXPECT_NEAR(IndicatorLine(200).p1.x, std::sin(20 * M_PI / 180), 1e-12);
}

TEST_F(ServicesTest, MeanAlongTheLineLeavesHolesOutAndShowsTwoMoreDecimals) {
  const AzimuthLine l = AzimuthLineEnds(90, 10);  // x from -10 to 10 along y = 0
  // The surface is x + 20 east of the origin and a hole west of it.
  auto surface = [](double x, double) { return x > 0 ? x + 20 : missingMarker; };
  const std::optional<double> mean = MeanAlongLine(l, surface, missingMarker);
  ASSERT_TRUE(mean);
  // Samples at x = -10 + 20 k / 50, k = 1..50; those above 0 are k = 26..50.
  double sum = 0;
  for (int k = 26; k <= 50; ++k) sum += -10 + 20.0 * k / 50 + 20;
  EXPECT_NEAR(*mean, sum / 25, 1e-12);
  EXPECT_EQ(AValueCaption(12.3456789, "#0.00"), "A: 12.3457");
  EXPECT_EQ(AValueCaption(12.3456789, "0"), "A: 12.35");
  EXPECT_FALSE(MeanAlongLine(l, [](double, double) { return 1e308; }, missingMarker));
  EXPECT_EQ(AValueCaption(std::nullopt, "#0.00"), "A:");
}

}  // namespace
}  // namespace zq
