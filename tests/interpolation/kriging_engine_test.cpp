// The kriging engine against the kriging system assembled and solved directly in the test,
// and its refusals, messages, validation and threading.
#include <gtest/gtest.h>

#include <sstream>

#include "core/sheet.h"
#include "interpolation/kriging_engine.h"
#include "interpolation/validation_results.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

// Each numerical test runs Krig3d on a small synthetic data set and checks its estimates and
// variances against DirectKrige, which solves the same system from the same model. SetUp fills the
// shared analysis state with 12 samples and a 5 x 5 grid; a test then changes settings in that
// state before it runs the engine, which reads them from there. Grid results come back in
// NodeResults, validation results in the xval fields of the state. The refusal and cancel tests
// check the return value, the cancel flag, the output stream and, for refusals, the message shown.
class KrigingEngineTest : public ServicesTest {
 protected:
  void SetUp() override { FillKrigingData(12, model); }
  // Sample indices for DirectKrige. Passing the full set is right only where the search keeps
  // every sample, as the count of 12 in the ordinary kriging test confirms.
  std::vector<int> All() const {
    std::vector<int> v(State().dataX.size());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
    return v;
  }
  // Node (ix, iy), 0-based, of the 5 x 5 grid.
  static std::array<double, 2> Node(int ix, int iy) { return {2.5 * ix, 2.5 * iy}; }
  // Uses EXPECT_TRUE because an ASSERT can't return from a function with a result; after a failed
  // run the caller still gets the nodes and goes on.
  NodeResults Run(int threads = 1) {
    NodeResults nodes;
    KrigingCall call;
    call.threads = threads;
    EXPECT_TRUE(Krig3d(call, &nodes));
    return nodes;
  }
  SphericalModel model;
  using F = std::function<double(double, double)>;
  // Constraint functions for DirectKrige: {one} gives ordinary kriging, an empty list simple
  // kriging about the mean passed last, {one, fx, fy} a linear drift.
  const F one = [](double, double) { return 1.0; };
  const F fx = [](double x, double) { return x; };
  const F fy = [](double, double y) { return y; };
};

TEST_F(KrigingEngineTest, OrdinaryPointKrigingMatchesTheDirectSystem) {
  NodeResults r = Run();
  ASSERT_EQ(r.zest.size(), 25u);
  EXPECT_EQ(services.progress.labels.back(), "Interpolating 25 locations....");
  EXPECT_EQ(State().krgSettings.nx, 5);
  EXPECT_EQ(State().krgSettings.ny, 5);
  for (int iy = 0; iy < 5; ++iy)
    for (int ix = 0; ix < 5; ++ix) {
      const DirectResult d = DirectKrige(model, All(), {Node(ix, iy)}, {one}, 0);
      // Nodes are stored with x running fastest: node (3, 2) is at 2 * 5 + 3 = 13.
      EXPECT_NEAR(r.zest[iy * 5 + ix], d.estimate, 1e-8) << ix << "," << iy;
      EXPECT_NEAR(r.zestvar[iy * 5 + ix], d.variance, 1e-8);
      EXPECT_EQ(r.znpairs[iy * 5 + ix], 12);
    }
}

TEST_F(KrigingEngineTest, SimpleKrigingWithGivenMeanMatchesTheDirectSystem) {
  State().krgSettings.krigingType = kKrigSimple;
  State().krgSettings.skMean = 4.5;
  NodeResults r = Run();
  for (int k : {0, 7, 12, 24}) {
    // k % 5 and k / 5 undo the storage order: k = 7 is node (2, 1), at (5, 2.5).
    const DirectResult d = DirectKrige(model, All(), {Node(k % 5, k / 5)}, {}, 4.5);
    EXPECT_NEAR(r.zest[k], d.estimate, 1e-8) << k;
    EXPECT_NEAR(r.zestvar[k], d.variance, 1e-8) << k;
  }
}

TEST_F(KrigingEngineTest, LinearDriftKrigingMatchesTheDirectSystem) {
  InterpolationSettings& k = State().krgSettings;
  k.polynomialTrend = true;
  // The two terms switched on are matched by fx and fy in the reference; the constant comes with
  // them, so the system has three constraint rows.
  k.driftTerms[0] = 1;
  k.driftTerms[1] = 1;
  NodeResults r = Run();
  for (int n : {0, 6, 13, 24}) {
    const DirectResult d = DirectKrige(model, All(), {Node(n % 5, n / 5)}, {one, fx, fy}, 0);
    EXPECT_NEAR(r.zest[n], d.estimate, 1e-8) << n;
    EXPECT_NEAR(r.zestvar[n], d.variance, 1e-8) << n;
  }
}

TEST_F(KrigingEngineTest, BlockKrigingTwoByTwoMatchesTheDirectSystem) {
  State().krgSettings.pointKriging = 0;
  State().krgSettings.discretizationX = 2;
  State().krgSettings.discretizationY = 2;
  NodeResults r = Run();
  for (int n : {0, 8, 12, 21}) {
    const auto c = Node(n % 5, n / 5);
    std::vector<std::array<double, 2>> pts;
    // A block 2.5 wide cut in two each way has cells 1.25 wide, with their centres 0.625 either
    // side of the node.
    for (double ox : {-0.625, 0.625})
      for (double oy : {-0.625, 0.625}) pts.push_back({c[0] + ox, c[1] + oy});
    const DirectResult d = DirectKrige(model, All(), pts, {one}, 0);
    EXPECT_NEAR(r.zest[n], d.estimate, 1e-8) << n;
    EXPECT_NEAR(r.zestvar[n], d.variance, 1e-8) << n;
  }
}

TEST_F(KrigingEngineTest, CrossValidationLeavesTheSampleOut) {
  AnalysisState& s = State();
  s.krgSettings.runMode = kModeCrossValidation;
  s.wsSIDField = 1;
  s.dataSampleId.clear();
  for (int i = 0; i < 12; ++i) s.dataSampleId.push_back("S" + std::to_string(i));
  KrigingCall call;
  ASSERT_TRUE(Krig3d(call));
  ASSERT_EQ(s.xvalCount, 12);
  EXPECT_TRUE(s.xvalHasSampleIds);
  for (int i = 0; i < 12; ++i) {
    std::vector<int> others;
    for (int j = 0; j < 12; ++j)
      if (j != i) others.push_back(j);
    // The reference gets the other 11 samples, so an estimate that used the sample itself would
    // not match.
    const DirectResult d = DirectKrige(model, others, {{s.dataX[i], s.dataY[i]}}, {one}, 0);
    EXPECT_NEAR(s.xvalEstimated[i], d.estimate, 1e-8);
    EXPECT_EQ(s.xvalActual[i], s.dataZ[i]);
    // Record numbers start at 2 in the test data, so sample i has record i + 2.
    EXPECT_EQ(s.xvalRecord[i], i + 2);
    EXPECT_EQ(s.xvalSampleId[i], "S" + std::to_string(i));
    EXPECT_EQ(s.xvalX[i], s.dataX[i]);
    EXPECT_EQ(s.xvalY[i], s.dataY[i]);
  }
  // Recomputed from the run's own results, so this checks that the run stored the regression of
  // these 12 pairs, not the regression formula.
  const ValidationRegression expected = RegressValidation(s.xvalEstimated, s.xvalActual, 12, 1.0);
  EXPECT_EQ(s.xvalRegression, expected);
}

TEST_F(KrigingEngineTest, CrossValidationRefusesEverySampleAtTheLocation) {
  AnalysisState& s = State();
  // Sample 12 sits on sample 3 (another value); a grid run could use both.
  s.dataX.push_back(s.dataX[3]);
  s.dataY.push_back(s.dataY[3]);
  s.dataZ.push_back(1.0);
  s.dataZTransformed.push_back(1.0);
  s.dataRecordRow.push_back(99);
  // The count has to follow the arrays, which now hold 13 samples.
  s.statsZTransformed.count = 13;
  s.krgSettings.runMode = kModeCrossValidation;
  s.krgSettings.maxNeighbors = 5;
  ASSERT_TRUE(Krig3d(KrigingCall{}));
  // Locations that have both twins among their neighbours meet a singular system and are
  // left out; sample 3 (record 5) itself is estimated without either twin.
  const auto at = std::find(s.xvalRecord.begin(), s.xvalRecord.begin() + long(s.xvalCount), 5);
  // Left-out locations shift the later results, so the sample is found by its record (3 + 2 = 5),
  // not by its index, and within the first xvalCount entries.
  ASSERT_NE(at, s.xvalRecord.begin() + long(s.xvalCount));
  const std::size_t e = at - s.xvalRecord.begin();
  // The five nearest others of sample 3, without sample 12.
  std::vector<std::pair<double, int>> d;
  // Sample 3 is skipped by the test and its twin, index 12, by the loop's end.
  for (int j = 0; j < 12; ++j)
    if (j != 3) d.push_back({std::hypot(s.dataX[j] - s.dataX[3], s.dataY[j] - s.dataY[3]), j});
  std::sort(d.begin(), d.end());
  std::vector<int> near;
  for (int i = 0; i < 5; ++i) near.push_back(d[i].second);
  EXPECT_NEAR(s.xvalEstimated[e], DirectKrige(model, near, {{s.dataX[3], s.dataY[3]}}, {one}, 0).estimate, 1e-8);
}

TEST_F(KrigingEngineTest, ResultsDoNotDependOnTheThreadCount) {
  FillKrigingData(300, model, 9);
  InterpolationSettings& k = State().krgSettings;
  k.xInterval = k.yInterval = 0.25;  // 41 x 41 nodes
  k.maxNeighbors = 10;
  k.searchRadius = 3;
  k.useOctants = true;
  k.octantMax = 3;
  // This local hides the fixture's drift function of the same name.
  const NodeResults one = Run(1);
  const NodeResults four = Run(4);
  ASSERT_EQ(one.zest.size(), 41u * 41u);
  // Compared exactly, with no tolerance: each node must go through the same arithmetic whichever
  // thread takes it.
  EXPECT_EQ(one.zest, four.zest);
  EXPECT_EQ(one.zestvar, four.zestvar);
  EXPECT_EQ(one.znpairs, four.znpairs);
}

TEST_F(KrigingEngineTest, OneNeighbourEstimates) {
  InterpolationSettings& k = State().krgSettings;
  k.maxNeighbors = 1;
  NodeResults ok = Run();
  // Ordinary: the neighbour's value, variance 2 (C(0) - C(d)).
  const AnalysisState& s = State();
  auto nearest = [&](double x, double y) {
    int best = 0;
    for (int i = 1; i < 12; ++i)
      if (std::hypot(s.dataX[i] - x, s.dataY[i] - y) < std::hypot(s.dataX[best] - x, s.dataY[best] - y)) best = i;
    return best;
  };
  // Node 12 is row 2, column 2 of the 5 x 5 grid, which lies at (5, 5).
  const int j = nearest(5, 5);
  const double d = std::hypot(s.dataX[j] - 5, s.dataY[j] - 5);
  // With one neighbour the weights' sum of 1 leaves it a weight of exactly 1. The variance is then
  // C(0) - 2 C(d) + C(0), which is the 2 (C(0) - C(d)) checked next.
  EXPECT_DOUBLE_EQ(ok.zest[12], s.dataZ[j]);
  EXPECT_NEAR(ok.zestvar[12], 2 * (model.Sill() - model.Cov(d)), 1e-12);
  // Simple: weight cb / cb1 about the mean.
  k.krigingType = kKrigSimple;
  k.skMean = 3;
  NodeResults sk = Run();
  const double w = model.Cov(d) / model.Sill();
  EXPECT_NEAR(sk.zest[12], 3 + w * (s.dataZ[j] - 3), 1e-12);
  EXPECT_NEAR(sk.zestvar[12], model.Sill() - w * model.Cov(d), 1e-12);
}

TEST_F(KrigingEngineTest, TooFewNeighboursForTheDriftShowsOneMessagePerRun) {
  FillKrigingData(200, model, 3);
  InterpolationSettings& k = State().krgSettings;
  k.xInterval = k.yInterval = 0.25;
  k.polynomialTrend = true;
  k.driftTerms[0] = k.driftTerms[1] = 1;
  k.maxNeighbors = 3;  // never more than the three constraint rows
  // Run with one thread and with four, since several threads meet the shortfall and still only one
  // message may appear.
  for (int threads : {1, 4}) {
    services.messages.shown.clear();
    NodeResults r = Run(threads);
    // Node 100 of the 41 x 41 grid is row 2, column 18. It is left out with -99 but keeps the
    // count of neighbours found.
    EXPECT_EQ(r.zest[100], -99);
    EXPECT_EQ(r.znpairs[100], 3);
    ASSERT_EQ(services.messages.shown.size(), 1u) << threads;
    EXPECT_EQ(services.messages.shown[0].text, krig_messages::kDriftShortfall);
    EXPECT_EQ(services.messages.shown[0].title, titles::CalculationAlert);
  }
}

TEST_F(KrigingEngineTest, MinimumNeighboursAndBoundsAndNegativeVariance) {
  InterpolationSettings& k = State().krgSettings;
  k.searchRadius = 1.0;
  k.minNeighbors = 2;
  NodeResults r = Run();
  for (std::size_t i = 0; i < r.zest.size(); ++i) {
    // The count is kept for a node that is left out, so it tells which of the two outcomes to
    // expect.
    if (r.znpairs[i] < 2) {
      EXPECT_EQ(r.zest[i], -99);
    } else {
      EXPECT_GE(r.zestvar[i], 0);
    }
  }
  // Back to a radius that reaches samples from every node; a node left out would hold -99 and fail
  // the lower bound of 4.
  k.searchRadius = 100;
  k.minNeighbors = 1;
  k.boundZ = true;
  k.zEstMin = 4;
  k.zEstMax = 5;
  r = Run();
  for (double z : r.zest) {
    EXPECT_GE(z, 4);
    EXPECT_LE(z, 5);
  }
}

// One refused run: setUp spoils a freshly filled state, and the run must then show a single
// message that begins with textStart under the given title.
struct Refusal {
  const char* name;
  std::function<void(AnalysisState&)> setUp;
  std::string textStart;
  const char* title;
};

TEST_F(KrigingEngineTest, RefusalsShowTheirMessageAndWriteNothing) {
  // Each case breaks one thing, so the message can have only that cause. In the last one an extent
  // of 10 at an interval of 1e-4 gives 10 / 1e-4 + 1 = 100001 nodes each way.
  const std::vector<Refusal> cases = {
      {"zero radius", [](AnalysisState& s) { s.krgSettings.searchRadius = 0; },
       "Calculation inconsistency; the rescaling value (0) is too small because the search radius is too small relative "
       "to structural variance cc+c0. Calculation cannot continue.",
       titles::CalculationAlert},
      {"no drift column", [](AnalysisState& s) { s.krgSettings.krigingType = kKrigExternalDrift; },
       krig_messages::kNoDriftColumn, titles::DataAlert},
      {"no jackknife", [](AnalysisState& s) { s.krgSettings.runMode = kModeJackknife; },
       krig_messages::kJackknifeUndefined, titles::DataAlert},
      {"empty points", [](AnalysisState& s) {
         s.krgSettings.runMode = kModeSpecifiedPoints;
         // The sheet has columns and rows but no cell is set, which counts as empty. Secondary
         // sheets are stored at their kind less 1.
         s.krgSecondaryData[kSecGridPoints - 1] = std::make_shared<Sheet>(3, 10);
       },
       "The interpolate Worksheet is empty. Please change the interpolation type or correct the interpolation  "
       "worksheet in the Interpolation window.",
       titles::DataAlert},
      {"no means", [](AnalysisState& s) { s.krgSettings.krigingType = kKrigNonstationaryMeans; },
       "Nonstationary means must be specified for every grid node to be interpolated before calculations can begin. "
       "Please define nonstationary means or change the kriging type.",
       titles::DataAlert},
      {"means count", [](AnalysisState& s) {
         s.krgSettings.krigingType = kKrigNonstationaryMeans;
         // Four rows of means against the 25 nodes of the grid.
         auto sh = std::make_shared<Sheet>(3, 4);
         for (int r = 1; r <= 4; ++r)
           for (int c = 1; c <= 3; ++c) sh->SetNumber(r, c, 0);
         s.krgSecondaryData[kSecNonstationaryMeans - 1] = sh;
       },
       "The number of records in the nonstationary means worksheet (4 values) does not match the number of grid "
       "points to be interpolated (25).",
       titles::DataAlert},
      {"linear simple", [](AnalysisState& s) {
         s.krgSettings.krigingType = kKrigSimple;
         // A linear variogram has no sill, so it gives no covariance C(0) for simple kriging to
         // work with.
         s.krgModelIsoZ.structures[0].modelType = kModelLinear;
         s.krgModelIsoZ.nugget[0] = 0;
         s.krgModelIsoZ.structures[0].partialSill[0] = 1;
         s.krgModelIsoZ.structures[0].rangeMajor[0] = 1;
       },
       krig_messages::kLinearSimpleKriging, titles::CalculationAlert},
      {"huge grid", [](AnalysisState& s) { s.krgSettings.xInterval = s.krgSettings.yInterval = 1e-4; },
       "The interpolation grid of 100001 x 100001 nodes is too large", titles::CalculationAlert},
  };
  for (const Refusal& c : cases) {
    // Filled anew for each case, because the reset at the end of the loop clears the samples along
    // with the settings the last case changed.
    FillKrigingData(12, model);
    c.setUp(State());
    services.messages.shown.clear();
    services.messages.answers.clear();
    services.messages.Answer(MsgAnswer::Cancel);  // the one question (OK / Cancel) of the list
    std::ostringstream out;
    KrigingCall call;
    call.output = &out;
    EXPECT_FALSE(Krig3d(call)) << c.name;
    EXPECT_TRUE(State().cancelFlag) << c.name;
    EXPECT_TRUE(out.str().empty()) << c.name;
    ASSERT_EQ(services.messages.shown.size(), 1u) << c.name;
    // rfind with position 0 can match only at the start, so this is a prefix test; the message may
    // go on after textStart.
    EXPECT_EQ(services.messages.shown[0].text.rfind(c.textStart, 0), 0u) << c.name << ": " << services.messages.shown[0].text;
    EXPECT_EQ(services.messages.shown[0].title, c.title) << c.name;
    ResetAnalysisState();
  }
}

TEST_F(KrigingEngineTest, CancelStopsTheRunWithoutOutput) {
  services.progress.cancelAfter = 0;
  std::ostringstream out;
  KrigingCall call;
  call.output = &out;
  // A cancelled run ends as a refused one does: false, the flag set and nothing in the stream.
  EXPECT_FALSE(Krig3d(call));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_TRUE(out.str().empty());
}

TEST_F(KrigingEngineTest, ZeroIntervalGivesOneNode) {
  State().krgSettings.xInterval = 0;
  NodeResults r = Run();
  EXPECT_EQ(State().krgSettings.nx, 1);
  // Only x collapses to one column; y keeps its 5 nodes. Result 2 is therefore row 2 of that
  // column, at (0, 5).
  EXPECT_EQ(r.zest.size(), 5u);
  const DirectResult d = DirectKrige(model, All(), {{0, 5}}, {one}, 0);
  EXPECT_NEAR(r.zest[2], d.estimate, 1e-8);
}

TEST_F(KrigingEngineTest, SpecifiedPointsAreEstimatedAtThePointItself) {
  AnalysisState& s = State();
  s.krgSettings.runMode = kModeSpecifiedPoints;
  // The reference below uses the bare point, so a block size that leaked into the estimate would
  // show as a difference.
  s.krgSettings.blockSizeX = s.krgSettings.blockSizeY = 4;  // differs from the grid interval
  auto sh = std::make_shared<Sheet>(2, 2);
  sh->SetNumber(1, 1, 3.3);
  sh->SetNumber(1, 2, 7.1);
  // A number held as text must be read as 8.2, like the numeric cells around it.
  sh->SetText(2, 1, "8.2");
  sh->SetNumber(2, 2, 1.4);
  s.krgSecondaryData[kSecGridPoints - 1] = sh;
  NodeResults r = Run();
  ASSERT_EQ(r.zest.size(), 2u);
  EXPECT_NEAR(r.zest[0], DirectKrige(model, All(), {{3.3, 7.1}}, {one}, 0).estimate, 1e-8);
  EXPECT_NEAR(r.zest[1], DirectKrige(model, All(), {{8.2, 1.4}}, {one}, 0).estimate, 1e-8);
}

}  // namespace
}  // namespace zq::test
