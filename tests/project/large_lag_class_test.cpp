// A lag class holding more pairs than a 32-bit count can say: 70,000 samples whose pairs
// all fall into one class give 2,449,965,000 pairs. The sums of such a run are fed in (no
// test could add them up pair by pair); the count, the statistics, the chart's point, the
// values listing and the project saved and opened again all keep the whole count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../semivariance/semivariance_fixture.h"
#include "core/sheet.h"
#include "core/sheet_values.h"
#include "project/parameter_file.h"
#include "semivariance/pair_accumulation.h"
#include "semivariance/semivariance_calc.h"
#include "support/scripted_services.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/values_listing.h"

namespace zq {
namespace {

constexpr std::int64_t kPairs = 70000LL * 69999 / 2;  // 2,449,965,000 > 2^31

class LargeLagClassTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    test::SetPrimary({0, 10, 20, 30}, {0, 0, 0, 0}, {8, 9, 11, 12});
    LagSettings& lag = State().semLagSettingsZ;
    lag.activeLag = 30;
    lag.lagInterval = 30;  // one class
    lag.showModel = false;
    // The isotropic class: average distance 120.5, semivariance 4.5, both ends averaging
    // 10 with variance 4 and a mean product of 98 (covariance -2, correlation -0.5). The
    // directional classes hold no pairs.
    SemivarianceHooks().pairSums = [](const AccumulationJob& job, std::vector<double>& sums) {
      sums.assign(WorkSumsSize(job.rule.nClasses), 0.0);
      double* c = sums.data() + WorkSumsIndex(job.rule.nClasses, 0, 0);
      const double n = static_cast<double>(kPairs);
      c[kSlotCount] = n;
      c[kSlotDistance] = 120.5 * n;
      c[kSlotSquaredDiff] = 9 * n;
      c[kSlotMadogram] = 2 * n;
      c[kSlotRodogram] = 1.5 * n;
      c[kSlotProduct] = 98 * n;
      c[kSlotPairSum] = 20 * n;
      c[kSlotPairSquares] = 208 * n;
    };
  }
  void TearDown() override { SemivarianceHooks().pairSums = nullptr; }
};

TEST_F(LargeLagClassTest, CountAndStatisticsAreThoseOfTheWholeCount) {
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_EQ(State().semLagSettingsZ.nClasses, 1);
  const LagClassSeries& iso = State().semResultsZ.isotropic;
  ASSERT_EQ(iso.Classes(), 1);
  EXPECT_EQ(iso.pairCount[0], kPairs);
  EXPECT_EQ(iso.averageDistance[0], 120.5);
  EXPECT_EQ(iso.variogram[0], 4.5);
  EXPECT_EQ(iso.madogram[0], 2);
  EXPECT_EQ(iso.covariance[0], -2);
  EXPECT_EQ(iso.correlogram[0], -0.5);
  EXPECT_EQ(State().semResultsZ.directional[0].pairCount[0], 0);

  // The isotropic chart shows the class's point, and its hint the whole count.
  const std::vector<DrawnChart> drawn = DrawAutocorCharts(AnalysisVariable::Z, 1, -1);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_FALSE(drawn[0].chart.series.empty());
  ASSERT_EQ(drawn[0].chart.series[0].y.size(), 1u);
  EXPECT_EQ(drawn[0].chart.series[0].x[0], 120.5);
  EXPECT_EQ(drawn[0].chart.series[0].y[0], 4.5);
  EXPECT_NE(LagClassHoverText(AnalysisVariable::Z, -1, 1).find("(2449965000 pairs)"), std::string::npos)
      << LagClassHoverText(AnalysisVariable::Z, -1, 1);

  // The values listing.
  Sheet listing;
  SetupValuesSheet(listing);
  ListVariogramValues(AnalysisVariable::Z, 1, -1, listing);
  double value = 0;
  ASSERT_TRUE(CellNumber(listing, 1, 4, value));
  EXPECT_EQ(value, static_cast<double>(kPairs));
  ASSERT_TRUE(CellNumber(listing, 1, 3, value));
  EXPECT_EQ(value, 4.5);

  // Saved and opened again: every result as it was.
  AnalysisState& saved = State();
  const std::string bytes = WriteParameterBytes(saved, StateWorksheetSheets(saved, nullptr));
  AnalysisState opened;
  RestoredSheets sheets;
  ASSERT_TRUE(ReadParameterBytes(bytes, opened, sheets));
  EXPECT_EQ(opened.semResultsZ.isotropic.pairCount[0], kPairs);
  EXPECT_EQ(opened.semResultsZ, saved.semResultsZ);
  EXPECT_EQ(opened.semLagSettingsZ, saved.semLagSettingsZ);
}

}  // namespace
}  // namespace zq
