// The variance cloud's pairs: the same pairs as the semivariance engine counted, class by
// class and direction by direction; the head and tail rules at their ties; the class bounds;
// and the pairs of an isotropic class against R gstat's variogram cloud.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "cloud/cloud_pairs.h"
#include "core/sheet.h"
#include "semivariance/semivariance_fixture.h"
#include "support/decimal_sets.h"

namespace zq {
namespace {

using test::ServicesTest;

// Random samples and, for exact ties at class bounds and cone edges, a lattice of spacing 5.
test::RandomSamples MixedSamples() {
  test::RandomSamples d = test::MakeRandom(220, 7);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      d.x.push_back(5.0 * i);
      d.y.push_back(5.0 * j);
      d.z.push_back(1 + 0.1 * i * j);
      d.z2.push_back(2 + 0.05 * (i + j));
    }
  return d;
}

void ExpectCountsMatch(AnalysisVariable v, const char* what) {
  const LagSettings& lag = v == AnalysisVariable::Z    ? State().semLagSettingsZ
                           : v == AnalysisVariable::Z2 ? State().semLagSettingsZ2
                                                       : State().semLagSettingsX;
  ASSERT_GT(lag.nActiveClasses, 0);
  long total = 0;
  for (int direction : {-1, 0, 45, 90, 135})
    for (int k = 1; k <= lag.nActiveClasses; ++k) {
      CloudPairList list;
      ASSERT_EQ(CollectCloudPairs(v, k, direction, list, {}, 3), CloudCollection::Collected);
      EXPECT_EQ(list.pairCount, EngineCloudPairCount(v, k, direction))
          << what << ": class " << k << " direction " << direction;
      EXPECT_EQ(list.pairCount, static_cast<int>(list.pairValue.size()));
      total += list.pairCount;
    }
  EXPECT_GT(total, 0) << what;
}

TEST_F(ServicesTest, CloudCountsEqualEngineCounts) {
  const auto d = MixedSamples();
  struct Case {
    const char* what;
    double offset;
    bool uniform;
  };
  for (const Case c : {Case{"offset 0.5", 0.5, true}, Case{"offset 0", 0.0, true}, Case{"user classes", 0.0, false}}) {
    ResetAnalysisState();
    test::SetPrimary(d.x, d.y, d.z);
    test::SetCoLocated(d.x, d.y, d.z, d.z2);
    State().semLagOffset = c.offset;
    auto sheet = std::make_shared<Sheet>(1, 20);
    for (double b : {4.0, 5.0, 10.0, 17.5, 25.0, 40.0}) sheet->SetNumber(sheet->LastDataRow() + 1, 1, b);
    for (auto v : {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X}) {
      State().semIntervalSheets[static_cast<int>(v) - 1] = sheet;
      LagSettings& lag = v == AnalysisVariable::Z    ? State().semLagSettingsZ
                         : v == AnalysisVariable::Z2 ? State().semLagSettingsZ2
                                                     : State().semLagSettingsX;
      lag.uniformIntervals = c.uniform;
      lag.activeLag = 50;
      lag.lagInterval = 5;
      lag.principalAxis = 30;
      lag.showModel = false;
      bool failed = false;
      ASSERT_EQ(CalculateVariable(v, "fromSemivar", failed), CalcOutcome::Completed) << c.what;
      ExpectCountsMatch(v, c.what);
    }
  }
}

// Samples whose separations lie on class edges: the cloud of each class holds the pairs that
// decimal arithmetic puts in it (counted here in whole numbers), and its bounds are the
// decimal edges.
TEST_F(ServicesTest, CloudPairsOnDecimalClassEdges) {
  for (const test::PairLayout& l : test::PairLayouts()) {
    const std::vector<long long> d2 = test::SquaredSeparations(l);
    for (long long w : l.widths)
      for (bool half : {false, true}) {
        SCOPED_TRACE(l.name + ", classes " + std::to_string(w) + " units wide, offset " + (half ? "0.5" : "0"));
        ResetAnalysisState();
        const std::vector<double> x = test::Positions(l.x, l.exponent), y = test::Positions(l.y, l.exponent);
        test::SetPrimary(x, y, std::vector<double>(x.size(), 1.0), l.twoD);
        State().semLagOffset = half ? 0.5 : 0;
        LagSettings& lag = State().semLagSettingsZ;
        lag.activeLag = lag.maxDistance = test::DecimalValue(l.reach, l.exponent);
        lag.lagInterval = test::DecimalValue(w, l.exponent);
        lag.showModel = false;
        bool failed = false;
        ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
        const int classes = static_cast<int>((2 * l.reach + w) / (2 * w));
        std::vector<int> expected(classes, 0), got(classes, 0);
        for (long long q : d2) {
          const long long c = test::UniformLagClass(q, w, half);
          if (c < classes) ++expected[c];
        }
        for (int k = 1; k <= classes; ++k) {
          CloudPairList list;
          ASSERT_EQ(CollectCloudPairs(AnalysisVariable::Z, k, -1, list, {}, 2), CloudCollection::Collected);
          got[k - 1] = list.pairCount;
          // The upper bound (k - offset) w, in tenths of the units.
          EXPECT_EQ(list.classUpper, test::DecimalValue(5 * (2 * k - (half ? 1 : 0)) * w, l.exponent - 1)) << k;
        }
        EXPECT_EQ(got, expected);
      }
  }
}

TEST_F(ServicesTest, CloudClassBounds) {
  test::SetPrimary({0, 10, 20, 30}, {0, 0, 0, 0}, {1, 2, 3, 4});
  LagSettings& lag = State().semLagSettingsZ;
  lag.lagInterval = 10;
  State().semLagOffset = 0.5;
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 1).lower, 0);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 1).upper, 5);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 3).lower, 15);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 3).upper, 25);
  // User classes 10, 20, 30 and an active lag of 35: class 4 is (30, 35]; a column with a
  // negative number and text passes them over.
  lag.uniformIntervals = false;
  lag.activeLag = 35;
  auto sheet = std::make_shared<Sheet>(1, 20);
  sheet->SetNumber(1, 1, 10), sheet->SetNumber(2, 1, -1), sheet->SetNumber(3, 1, 20), sheet->SetNumber(4, 1, 30);
  State().semIntervalSheets[0] = sheet;
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 2).lower, 10);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 2).upper, 20);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 4).lower, 30);
  EXPECT_EQ(CloudClassBoundsOf(AnalysisVariable::Z, 4).upper, 35);
}

// Samples 1..n with sample 4 at (0, 10) and sample 7 at (10, 0) (equal sums), and samples 2
// and 5 with equal x, 3 and 6 with equal y, all far from the others.
struct Ties {
  std::vector<double> x{100, 500, 900, 0, 500, 1300, 10}, y{900, 300, 700, 10, 340, 700, 0};
  std::vector<double> z{1, 2, 3, 4, 5, 6, 7};
};

const CloudPairList& PairsOf(AnalysisVariable v, int k, int direction, CloudPairList& list) {
  CollectCloudPairs(v, k, direction, list, {}, 2);
  return list;
}

TEST_F(ServicesTest, CloudHeadAndTailTies) {
  const Ties t;
  test::SetPrimary(t.x, t.y, t.z);
  State().dataRecordRow = {11, 12, 13, 14, 15, 16, 17};
  State().semLagOffset = 0;
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 500;
  lag.lagInterval = 5;
  lag.axisTolerance = 10;
  lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  CloudPairList list;
  // Samples 4 and 7 at 14.14: class 3; equal x + y: the later sample (row 17) is the head.
  PairsOf(AnalysisVariable::Z, 3, -1, list);
  ASSERT_EQ(list.pairCount, 1);
  EXPECT_EQ(list.headRecord[0], 17);
  EXPECT_EQ(list.tailRecord[0], 14);
  EXPECT_EQ(list.headValue[0], 7);
  EXPECT_DOUBLE_EQ(list.pairValue[0], 9);  // the whole squared difference
  // Samples 2 and 5, equal x, 40 apart: direction 0 (north); the smaller y is the head (2).
  PairsOf(AnalysisVariable::Z, 9, 0, list);
  ASSERT_EQ(list.pairCount, 1);
  EXPECT_EQ(list.headRecord[0], 12);
  // Samples 3 and 6, equal y, 400 apart, direction 90: equal x does not arise, smaller x (3).
  // Direction 0 with equal y: none; with equal x on direction 90: the earlier sample.
  PairsOf(AnalysisVariable::Z, 81, 90, list);
  ASSERT_EQ(list.pairCount, 1);
  EXPECT_EQ(list.headRecord[0], 13);
}

TEST_F(ServicesTest, CloudHeadTieRulesOfTheDirections) {
  // Direction 0 with equal y and direction 90 with equal x: a tolerance of 90 degrees puts
  // every pair in every cone, so the ties decide.
  test::SetPrimary({0, 0, 10}, {0, 10, 0}, {1, 2, 3});
  State().semLagOffset = 0;
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 20, lag.lagInterval = 20, lag.axisTolerance = 90, lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  CloudPairList list;
  PairsOf(AnalysisVariable::Z, 1, 0, list);  // pairs (1,2), (1,3), (2,3)
  ASSERT_EQ(list.pairCount, 3);
  EXPECT_EQ(list.headRecord[0], 1);  // y 0 < 10
  EXPECT_EQ(list.headRecord[1], 3);  // equal y: the later sample
  PairsOf(AnalysisVariable::Z, 1, 90, list);
  ASSERT_EQ(list.pairCount, 3);
  EXPECT_EQ(list.headRecord[0], 1);  // equal x: the earlier sample
  EXPECT_EQ(list.headRecord[1], 1);  // x 0 < 10
  // The cross variable's directions: the earlier sample always; its isotropic set: x + y.
  test::SetCoLocated({0, 0, 10}, {0, 10, 0}, {1, 2, 3}, {3, 1, 2});
  State().coLocatedRows.Resize(3);
  for (int c = 1; c <= 3; ++c) State().coLocatedRows.At(1, c) = State().coLocatedRows.At(2, c) = 20 + c;
  LagSettings& lx = State().semLagSettingsX;
  lx.activeLag = 20, lx.lagInterval = 20, lx.axisTolerance = 90, lx.showModel = false;
  State().regressionX.covariance = 1;
  ASSERT_EQ(CalculateCrossSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  PairsOf(AnalysisVariable::X, 1, 90, list);
  ASSERT_EQ(list.pairCount, 3);
  EXPECT_EQ(list.headRecord[2], 22);
  EXPECT_DOUBLE_EQ(list.headValue[2], 2 * 1);   // Z x Z2 of sample 2
  EXPECT_DOUBLE_EQ(list.pairValue[2], (2 - 3) * (1 - 2));
  PairsOf(AnalysisVariable::X, 1, -1, list);
  EXPECT_EQ(list.headRecord[2], 23);  // equal sums: the later sample
  EXPECT_LE(list.minEndValue, 0);
}

TEST_F(ServicesTest, CloudCancelKeepsTheRowsDone) {
  const auto d = test::MakeRandom(600, 3);
  test::SetPrimary(d.x, d.y, d.z);
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 60, lag.lagInterval = 6, lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  CloudPairList all, cut;
  CollectCloudPairs(AnalysisVariable::Z, 2, -1, all, {}, 2);
  int polls = 0;
  EXPECT_EQ(CollectCloudPairs(AnalysisVariable::Z, 2, -1, cut, [&](double) { return ++polls >= 1; }, 2),
            CloudCollection::Cancelled);
  ASSERT_LE(cut.pairCount, all.pairCount);
  for (int k = 0; k < cut.pairCount; ++k) {
    EXPECT_EQ(cut.headRecord[k], all.headRecord[k]);
    EXPECT_EQ(cut.pairValue[k], all.pairValue[k]);
  }
  // Not calculated: nothing is collected.
  State().semLagSettingsZ2.calculated = false;
  EXPECT_EQ(CollectCloudPairs(AnalysisVariable::Z2, 1, -1, cut, {}), CloudCollection::NotCalculated);
}

TEST_F(ServicesTest, CloudPairsMatchGstatCloud) {
  if (std::system("Rscript -e 'suppressPackageStartupMessages(library(gstat))' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R with gstat absent";
  const auto d = test::MakeRandom(300, 11);
  test::SetPrimary(d.x, d.y, d.z);
  State().semLagOffset = 0;
  LagSettings& lag = State().semLagSettingsZ;
  lag.activeLag = 70, lag.lagInterval = 7, lag.showModel = false;
  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  CloudPairList list;
  PairsOf(AnalysisVariable::Z, 3, -1, list);  // [14, 21)
  ASSERT_GT(list.pairCount, 100);

  const std::string dir = std::string(ZQ_BINARY_DIR) + "/tests/cloud";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/gstat_cloud_points.txt";
  {
    std::ofstream f(in);
    f.precision(17);
    for (size_t i = 0; i < d.x.size(); ++i) f << d.x[i] << ' ' << d.y[i] << ' ' << d.z[i] << '\n';
  }
  const std::string cmd = "Rscript " + std::string(ZQ_TEST_DATA_DIR) + "/cloud/gstat_cloud.R " + in + " 14 21";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::map<std::pair<int, int>, std::pair<double, double>> gstat;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) {
    std::istringstream line(buf);
    int i, j;
    double dist, gamma;
    ASSERT_TRUE(line >> i >> j >> dist >> gamma) << buf;
    gstat[{i, j}] = {dist, gamma};
  }
  EXPECT_EQ(pclose(pipe), 0);
  ASSERT_EQ(static_cast<int>(gstat.size()), list.pairCount);
  for (int k = 0; k < list.pairCount; ++k) {
    const int a = std::min(list.headRecord[k], list.tailRecord[k]), b = std::max(list.headRecord[k], list.tailRecord[k]);
    auto it = gstat.find({a, b});
    ASSERT_NE(it, gstat.end()) << a << " " << b;
    EXPECT_NEAR(list.pairDistance[k], it->second.first, 1e-9 * it->second.first);
    EXPECT_NEAR(0.5 * list.pairValue[k], it->second.second, 1e-12 + 1e-9 * it->second.second);
  }
}

}  // namespace
}  // namespace zq
