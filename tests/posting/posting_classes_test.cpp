// Class breaks, class names, legend titles and the class of a value.
#include "posting/posting_classes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/analysis_state.h"
#include "core/program_defaults.h"
#include "support/decimal_sets.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

struct Data {
  std::vector<double> values;
  std::vector<long> sortIndex;
  ClassInputs In(std::string name = "V", std::string format = "#0.00") const {
    ClassInputs in;
    in.values = values;
    in.sortIndex = sortIndex;
    in.count = static_cast<long>(values.size());
    in.minimum = *std::min_element(values.begin(), values.end());
    in.maximum = *std::max_element(values.begin(), values.end());
    in.name = std::move(name);
    in.format = std::move(format);
    return in;
  }
};

// Values 1 .. 10 stored out of order, so the sort index matters.
Data OneToTenShuffled() {
  Data d{{7, 2, 9, 1, 10, 4, 3, 8, 6, 5}, {}};
  d.sortIndex.resize(10);
  std::iota(d.sortIndex.begin(), d.sortIndex.end(), 0L);
  std::sort(d.sortIndex.begin(), d.sortIndex.end(),
            [&](long a, long b) { return d.values[a] < d.values[b]; });
  return d;
}

TEST(PostingClasses, QuartilesOfOneToTen) {
  PostingLevels lv;
  lv.breakType = kBreakQuantiles;
  lv.numberOfBreaks = 0;  // not chosen yet: four classes
  const BreaksResult r = ComputeBreaks(lv, OneToTenShuffled().In());
  ASSERT_TRUE(r.computed);
  EXPECT_EQ(lv.numberOfBreaks, 4);
  EXPECT_EQ(r.legendTitle, "V: Quartiles");
  const double breaks[4] = {3, 5, 7, 10};
  const char* names[4] = {"< 3.00", "< 5.00", "< 7.00", "< 10.00 (max)"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(lv.breakValues[k], breaks[k]);
    EXPECT_EQ(lv.breakLabels[k], names[k]);
  }
}

TEST(PostingClasses, IntervalsAndCustomOfOneToTen) {
  for (int type : {kBreakIntervals, kBreakCustom}) {
    PostingLevels lv;
    lv.breakType = type;
    lv.numberOfBreaks = 4;
    const BreaksResult r = ComputeBreaks(lv, OneToTenShuffled().In(""));
    EXPECT_EQ(r.legendTitle, "Upper Thresholds");  // no name: no prefix
    EXPECT_DOUBLE_EQ(lv.breakValues[0], 3.25);
    EXPECT_DOUBLE_EQ(lv.breakValues[1], 5.5);
    EXPECT_DOUBLE_EQ(lv.breakValues[2], 7.75);
    EXPECT_DOUBLE_EQ(lv.breakValues[3], 10);
    EXPECT_EQ(lv.breakLabels[0], "< 3.25");
    EXPECT_EQ(lv.breakLabels[3], "< 10.00 (max)");
  }
}

TEST(PostingClasses, QuantileLegendForEveryClassCount) {
  const char* words[11] = {"", "", "50th Percentile", "33rd & 67th Percentiles", "Quartiles",
                           "Quintiles", "Sextiles", "Septiles", "Octiles", "Noniles", "Deciles"};
  for (int L = 1; L <= 10; ++L) {
    PostingLevels lv;
    lv.numberOfBreaks = L;
    const BreaksResult r = ComputeBreaks(lv, OneToTenShuffled().In());
    EXPECT_EQ(r.legendTitle, std::string("V: ") + words[L]) << L;
    EXPECT_EQ(lv.breakLabels[L - 1], "< 10.00 (max)") << L;
    // With N = 10 and L classes the step is 10 \ L: break k is the (k * step + 1)-th value.
    for (int k = 1; k < L; ++k) EXPECT_DOUBLE_EQ(lv.breakValues[k - 1], k * (10 / L) + 1) << L;
  }
}

TEST(PostingClasses, FewerRecordsThanClassesPutsAllButTheTopInTheFirstClass) {
  Data d{{4, 1, 3}, {1, 2, 0}};
  PostingLevels lv;
  lv.numberOfBreaks = 5;
  ComputeBreaks(lv, d.In());
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(lv.breakValues[k], 1);  // step 0: the minimum
  EXPECT_DOUBLE_EQ(lv.breakValues[4], 4);
  EXPECT_EQ(ClassOf(lv, 1), 1);
  EXPECT_EQ(ClassOf(lv, 3), 5);
  EXPECT_EQ(ClassOf(lv, 4), 5);
}

TEST(PostingClasses, ValueOnABreakBelongsToThatBreaksClass) {
  PostingLevels lv;
  lv.numberOfBreaks = 4;
  lv.breakValues = {3, 5, 7, 10, 99, 99, 99, 99, 99, 99};
  EXPECT_EQ(ClassOf(lv, 3), 1);
  EXPECT_EQ(ClassOf(lv, 3.0001), 2);
  EXPECT_EQ(ClassOf(lv, 5), 2);
  EXPECT_EQ(ClassOf(lv, 10), 4);
  // A value above the last break (breaks of other data) still lands in a drawn class.
  EXPECT_EQ(ClassOf(lv, 50), 4);
  // Equal intervals of 0 to 0.3 break at 0.1 and 0.2 as decimal arithmetic has them.
  Data tenths{{0, 0.1, 0.2, 0.3}, {0, 1, 2, 3}};
  lv.breakType = kBreakIntervals;
  lv.numberOfBreaks = 3;
  ComputeBreaks(lv, tenths.In());
  EXPECT_EQ(ClassOf(lv, 0.1), 1);
  EXPECT_EQ(ClassOf(lv, 0.2), 2);
  EXPECT_EQ(ClassOf(lv, 0.3), 3);
}

// Equal intervals of decimal data sets with values on the breaks: each value falls in the
// class the breaks of decimal arithmetic give it (worked out in whole numbers), for every
// number of classes.
TEST(PostingClasses, DecimalValuesOnEqualIntervalBreaks) {
  for (const test::DecimalSet& set : test::DecimalSets()) {
    Data d{test::Values(set), {}};
    d.sortIndex.resize(d.values.size());
    std::iota(d.sortIndex.begin(), d.sortIndex.end(), 0L);
    for (int L = 1; L <= 10; ++L) {
      SCOPED_TRACE(std::string(set.name) + ", " + std::to_string(L) + " classes");
      PostingLevels lv;
      lv.breakType = kBreakIntervals;
      lv.numberOfBreaks = L;
      ComputeBreaks(lv, d.In());
      std::vector<int> got, expected;
      for (std::size_t i = 0; i < set.m.size(); ++i) {
        got.push_back(ClassOf(lv, d.values[i]));
        expected.push_back(test::PostingClass(set.m[i], set.m.front(), set.m.back(), L));
      }
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(PostingClasses, ShrinkingTheClassesKeepsTheBreaksAbove) {
  PostingLevels lv;
  lv.numberOfBreaks = 8;
  ComputeBreaks(lv, OneToTenShuffled().In());
  const auto before = lv;
  lv.numberOfBreaks = 3;
  ComputeBreaks(lv, OneToTenShuffled().In());
  for (int k = 3; k < 8; ++k) {
    EXPECT_EQ(lv.breakValues[k], before.breakValues[k]);
    EXPECT_EQ(lv.breakLabels[k], before.breakLabels[k]);
  }
}

TEST(PostingClasses, UnknownBreakTypeComputesNothing) {
  PostingLevels lv;
  lv.breakType = 7;
  lv.numberOfBreaks = 3;
  lv.breakLabels[0] = "kept";
  EXPECT_FALSE(ComputeBreaks(lv, OneToTenShuffled().In()).computed);
  EXPECT_EQ(lv.breakLabels[0], "kept");
}

TEST(PostingClasses, StartupGivesTheTwoDimensionalMapsFourQuantileClasses) {
  test::TestServices services;
  auto& s = State();
  s.graphPosting2dZLevels.breakType = kBreakIntervals;
  SetStartupDefaultRecords(s);
  EXPECT_EQ(s.graphPosting2dZLevels.breakType, kBreakQuantiles);
  EXPECT_EQ(s.graphPosting2dZLevels.numberOfBreaks, 4);
  EXPECT_EQ(s.graphPosting2dZ2Levels, s.graphPosting2dZLevels);
  EXPECT_EQ(s.graphPosting1dZLevels.numberOfBreaks, 0);
}

}  // namespace
}  // namespace zq
