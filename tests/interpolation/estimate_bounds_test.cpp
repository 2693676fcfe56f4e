// "Constrain Z estimates" bounds each estimate in the units the run leaves it in: with Z
// log-transformed and no back-transform, the estimates are logarithms and the bounds (given
// in data units, by default the data range) are compared as logarithms too; with the
// back-transform, estimates and bounds are data values. No node within the bounds changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "interpolation/cokriging.h"
#include "interpolation/idw.h"
#include "interpolation/kriging_engine.h"
#include "kriging_fixture.h"

namespace zq::test {
namespace {

void SetSpherical(KrigingModel& km, double c0, double cc, double a) {
  km.fitted = true;
  km.structures[0].modelType = kModelSpherical;
  km.nugget[kModelSpherical - 1] = c0;
  km.structures[0].partialSill[kModelSpherical - 1] = cc;
  km.structures[0].rangeMajor[kModelSpherical - 1] = a;
  km.structures[0].rangeMinor[kModelSpherical - 1] = a;
}

class EstimateBoundsTest : public ServicesTest {
 protected:
  void SetUp() override {
    SphericalModel model;
    FillKrigingData(12, model);
    AnalysisState& s = State();
    // Z log-transformed, as the data build leaves it.
    s.transformTypeZ = kTransformLog;
    s.logOffsetZ = 0;
    s.backTransformZ[0] = kBackStandard;
    const auto [lo, hi] = std::minmax_element(s.dataZ.begin(), s.dataZ.end());
    zMin = *lo;
    zMax = *hi;
    s.statsZOriginal.minimum = zMin;
    s.statsZOriginal.maximum = zMax;
    double sum = 0;
    for (std::size_t i = 0; i < s.dataZ.size(); ++i) sum += s.dataZTransformed[i] = std::log(s.dataZ[i]);
    s.statsZTransformed.mean = sum / static_cast<double>(s.dataZ.size());
    SetSpherical(s.krgModelIsoZ, 0.002, 0.05, 6);

    // Every record also holds the covariate, for cokriging.
    const int n = static_cast<int>(s.dataX.size());
    s.dataXZ2 = s.dataX;
    s.dataYZ2 = s.dataY;
    s.coLocated.Resize(n, missingMarker);
    s.coLocatedTransformed.Resize(n, missingMarker);
    s.coLocatedRows.Resize(n, -999);
    double sum2 = 0;
    for (int i = 0; i < n; ++i) {
      const double z2 = 1 + 0.5 * s.dataZ[i] + 0.3 * std::sin(i);
      s.coLocated.At(1, i + 1) = s.dataZ[i];
      s.coLocatedTransformed.At(1, i + 1) = s.dataZTransformed[i];
      s.coLocated.At(2, i + 1) = s.coLocatedTransformed.At(2, i + 1) = z2;
      s.coLocatedRows.At(1, i + 1) = i + 2;
      sum2 += z2;
    }
    s.statsZ2Transformed.count = n;
    s.statsZ2Transformed.mean = sum2 / n;
    s.covariateBuilt = true;
    SetSpherical(s.krgModelIsoX, 0.001, 0.1, 6);
    SetSpherical(s.krgModelIsoZ2, 0.05, 1.0, 6);
    s.krgCokrigSettings.pointKriging = 1;
    s.krgCokrigSettings.maxNeighbors = 64;
    // The bounds as the settings give them by default: the data range.
    s.krgSettings.zEstMin = zMin;
    s.krgSettings.zEstMax = zMax;
  }
  double zMin = 0, zMax = 0;
};

TEST_F(EstimateBoundsTest, BoundsActInTheUnitsOfTheEstimates) {
  struct Engine {
    const char* name;
    int runType;
    std::function<bool(bool backtransform, NodeResults&)> run;
  };
  const Engine engines[] = {
      {"distance weighting", kRunDistanceWeighting,
       [](bool back, NodeResults& n) {
         IdwCall call;
         call.backtransform = back;
         call.threads = 1;
         return IDWCalc(call, &n);
       }},
      {"kriging", kRunKriging,
       [](bool back, NodeResults& n) {
         KrigingCall call;
         call.backtransform = back;
         call.threads = 1;
         return Krig3d(call, &n);
       }},
      {"cokriging", kRunCokriging,
       [](bool back, NodeResults& n) {
         CokrigingCall call;
         call.backtransform = back;
         return CokrigCalc(call, &n);
       }},
  };
  AnalysisState& s = State();
  for (const Engine& e : engines) {
    for (const bool back : {false, true}) {
      SCOPED_TRACE(std::string(e.name) + (back ? ", back-transformed" : ", in log units"));
      s.krgRunType = e.runType;
      s.krgSettings.boundZ = false;
      NodeResults free;
      ASSERT_TRUE(e.run(back, free));
      s.krgSettings.boundZ = true;
      NodeResults bounded;
      ASSERT_TRUE(e.run(back, bounded));
      ASSERT_EQ(bounded.zest.size(), free.zest.size());
      ASSERT_FALSE(free.zest.empty());
      const double lo = back ? zMin : std::log(zMin), hi = back ? zMax : std::log(zMax);
      int within = 0;
      for (std::size_t i = 0; i < free.zest.size(); ++i) {
        ASSERT_NE(free.zest[i], s.runMissingValue) << i;
        EXPECT_DOUBLE_EQ(bounded.zest[i], std::clamp(free.zest[i], lo, hi)) << "node " << i;
        if (free.zest[i] > lo && free.zest[i] < hi) ++within;
      }
      // Most nodes lie within the data range: they keep their estimates.
      EXPECT_GT(within, static_cast<int>(free.zest.size()) / 2);
    }
  }
}

}  // namespace
}  // namespace zq::test
