// Output records: line order of every layout, missing nodes, the error column and the run
// statistics; the back-transformation of estimates and variances.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/analysis_state.h"
#include "interpolation/output_records.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Checks the text WriteOutputData produces for a small grid in four layouts, the run statistics it
// leaves in State().krgSettings, and the in-place arithmetic of BackTransformZEST. SetUp fixes the
// missing value and the number formats, so expected strings can be spelled out. Nodes() builds the
// results and Write() passes them to the writer, which empties them. Statistics are read from
// State() after a write and describe the latest one.
class OutputRecordsTest : public ServicesTest {
 protected:
  void SetUp() override {
    AnalysisState& s = State();
    s.runMissingValue = -99;
    s.runZFormat = "0.0";
    s.runErrorFormat = "0.00";
    s.preferences.fmtX = "0";
    s.preferences.fmtY = "0";
    s.krgSettings.twoD = true;
    s.krgSettings.errorAsSD = false;
    s.krgSettings.runMode = kModeGrid;
  }
  // A 3 x 2 grid whose node (ix, iy) (1-based) holds the estimate 10 ix + iy.
  NodeResults Nodes() {
    NodeResults n;
    n.Assign(6);
    for (int iy = 1; iy <= 2; ++iy)
      for (int ix = 1; ix <= 3; ++ix) {
        // X runs fastest in storage: node (2, 1) has index 0 * 3 + 2 - 1 = 1, node (3, 2) index 5.
        // The pair count equals this index, so the last output column shows which stored node a
        // row came from.
        const int k = (iy - 1) * 3 + ix - 1;
        n.zest[k] = 10 * ix + iy;
        n.zestvar[k] = 4;
        n.znpairs[k] = k;
      }
    return n;
  }
  // Takes the results by value because the writer empties what it is given; the caller's own set
  // stays whole.
  std::string Write(int format, NodeResults n) {
    State().krgSettings.outputFormat = format;
    std::ostringstream out;
    EXPECT_TRUE(WriteOutputData(out, grid, n));
    EXPECT_TRUE(n.zest.empty());
    return out.str();
  }
  OutputGrid grid{3, 2, 100, 10, 200, 5};
};

TEST_F(OutputRecordsTest, EachLayoutWritesTheNodesInItsOrder) {
  // The native layout holds x and steps through y, so the counts read 0, 3, 1, 4, 2, 5.
  EXPECT_EQ(Write(kGridNative, Nodes()),
            "100\t200\t11.0\t4.00\t0\r\n100\t205\t12.0\t4.00\t3\r\n110\t200\t21.0\t4.00\t1\r\n"
            "110\t205\t22.0\t4.00\t4\r\n120\t200\t31.0\t4.00\t2\r\n120\t205\t32.0\t4.00\t5\r\n");
  // "0,0" shows at least two digits.
  EXPECT_EQ(services.progress.labels.back(), "Writing 06 records to output file....");
  EXPECT_EQ(Write(kGridSurfer, Nodes()), "11.0\t21.0\t31.0\t\r\n12.0\t22.0\t32.0\t\r\n");
  EXPECT_EQ(Write(kGridArcInfo, Nodes()), "12.0\t22.0\t32.0\t\r\n11.0\t21.0\t31.0\t\r\n");
  EXPECT_EQ(State().krgSettings.fileValidN, -999);
  EXPECT_EQ(Write(kGridGSLib, Nodes()),
            "11.0\t4.00\t0\r\n21.0\t4.00\t1\r\n31.0\t4.00\t2\r\n12.0\t4.00\t3\r\n22.0\t4.00\t4\r\n32.0\t4.00\t5\r\n");
  // Distance weighting writes no error column: the count follows the estimate directly.
  State().krgRunType = kRunDistanceWeighting;
  EXPECT_EQ(Write(kGridGSLib, Nodes()).substr(0, 10), "11.0\t0\r\n21");
}

TEST_F(OutputRecordsTest, MissingNodesNegativeVarianceAndStatistics) {
  NodeResults n = Nodes();
  n.zest[1] = -99;  // node (2, 1)
  // A variance just below zero, as rounding can leave, has no real square root; the writer must
  // show it as 0, not NaN.
  n.zestvar[0] = -1e-12;
  State().krgSettings.errorAsSD = true;
  const std::string text = Write(kGridNative, n);
  EXPECT_NE(text.find("100\t200\t11.0\t0.00\t0\r\n"), std::string::npos);
  EXPECT_NE(text.find("110\t200\t-99\t-99\t1\r\n"), std::string::npos);
  const InterpolationSettings& k = State().krgSettings;
  EXPECT_EQ(k.validN, 5);
  EXPECT_EQ(k.missingN, 1);
  EXPECT_EQ(k.fileValidN, 5);
  EXPECT_EQ(k.zEstimateMin, 11);
  EXPECT_EQ(k.zEstimateMax, 32);
  EXPECT_EQ(k.errorMin, 0);
  EXPECT_EQ(k.errorMax, 2);
  // The band is the estimate minus or plus its error. The lowest estimate, 11, has error 0, so the
  // minimum comes from the next one; the maximum is 32 + 2.
  EXPECT_EQ(k.zBandMin, 10);  // 12 - 2
  EXPECT_EQ(k.zBandMax, 34);
  const double mean = (11 + 12 + 22 + 31 + 32) / 5.0;
  double ss = 0;
  for (double v : {11.0, 12.0, 22.0, 31.0, 32.0}) ss += (v - mean) * (v - mean);
  EXPECT_DOUBLE_EQ(k.zEstimateMean, mean);
  EXPECT_NEAR(k.zEstimateSD, std::sqrt(ss / 5), 1e-12);
  // Twice in a row: the same counts.
  Write(kGridNative, n = Nodes());
  EXPECT_EQ(State().krgSettings.missingN, 0);
}

TEST_F(OutputRecordsTest, StandardDeviationOfEqualLargeEstimatesIsZero) {
  NodeResults n = Nodes();
  // Squares near 1e16 are spaced 2 apart in a double, so the mean of squares less the squared mean
  // could show a false spread.
  for (double& z : n.zest) z = 1e8 + 0.1;
  Write(kGridNative, n);
  EXPECT_EQ(State().krgSettings.zEstimateSD, 0);
}

TEST_F(OutputRecordsTest, NoValidNodeGivesMissingMeanAndSD) {
  NodeResults n = Nodes();
  for (double& z : n.zest) z = -99;
  Write(kGridNative, n);
  EXPECT_EQ(State().krgSettings.zEstimateMean, -999);
  EXPECT_EQ(State().krgSettings.zEstimateSD, -999);
  EXPECT_EQ(State().krgSettings.missingN, 6);
}

TEST_F(OutputRecordsTest, CancelStopsWritingAndKeepsTheMean) {
  // A marker value: a cancelled write must return before it stores a new mean.
  State().krgSettings.zEstimateMean = 7;
  services.progress.cancelAfter = 0;
  NodeResults n = Nodes();
  State().krgSettings.outputFormat = kGridNative;
  std::ostringstream out;
  EXPECT_FALSE(WriteOutputData(out, grid, n));
  EXPECT_TRUE(State().cancelFlag);
  EXPECT_EQ(State().krgSettings.zEstimateMean, 7);
}

TEST_F(OutputRecordsTest, BackTransforms) {
  AnalysisState& s = State();
  struct Case {
    int type, logOption;
    double est, var, wantEst, wantVar;
  };
  s.logOffsetZ = 0.5;
  s.sqrtOffsetZ = 0.25;
  s.statsZOriginal.minimum = 2;
  s.statsZOriginal.range = 10;
  s.statsZOriginal.mean = 3;
  s.statsZTransformed.sampleVariance = 0.2;
  // Weighted log: exp(1 + 0.4 / 2) - 0.5 for the estimate, and the squared original mean, 9, times
  // exp(0.2) (1 - exp(-0.4)) for the variance. Scale: 0.5 * 10 + 2 = 7, with variance 0.01 * 10^2
  // = 1. The log option has no effect on the other transforms.
  const Case cases[] = {
      {kTransformNone, 1, 1.5, 2, 1.5, 2},
      {kTransformLog, kBackStandard, 0, 0, 1 - 0.5, 1},
      {kTransformLog, kBackWeighted, 1, 0.4, std::exp(1.2) - 0.5, 9 * std::exp(0.2) * (1 - std::exp(-0.4))},
      {kTransformLog, kBackNone, 1, 0.4, 1, 0.4},
      {kTransformSqrt, 1, 3, 2, 9 - 0.25, 4},
      {kTransformScale, 1, 0.5, 0.01, 7, 1},
  };
  for (const Case& c : cases) {
    s.transformTypeZ = c.type;
    s.backTransformZ[0] = c.logOption;
    double e = c.est, v = c.var;
    BackTransformZEST(e, v);
    EXPECT_NEAR(e, c.wantEst, 1e-12) << c.type << "/" << c.logOption;
    EXPECT_NEAR(v, c.wantVar, 1e-12) << c.type << "/" << c.logOption;
  }
  // Without a variance (the MissingValue preference): log standard or distance weighting
  // back-transform the estimate, the other log options make it missing.
  s.transformTypeZ = kTransformLog;
  s.backTransformZ[0] = kBackWeighted;
  double e = 0, v = s.preferences.MissingValue;
  BackTransformZEST(e, v);
  EXPECT_EQ(e, s.preferences.MissingValue);
  s.krgRunType = kRunDistanceWeighting;
  // The call above overwrote e with the missing marker, so it is set again; exp(0) - 0.5 gives
  // 0.5.
  e = 0;
  BackTransformZEST(e, v);
  EXPECT_NEAR(e, 0.5, 1e-12);
}

}  // namespace
}  // namespace zq::test
