// A small data set and a fitted spherical model of Z in State(), ready for a kriging run of
// the run driver on a 5 x 5 grid, with the output in a temporary folder.
#pragma once

#include "interpolation/grid_file_fixture.h"
#include "interpolation/kriging_fixture.h"

namespace zq::test {

class RunTest : public GridFileTest {
 protected:
  void SetUp() override {
    GridFileTest::SetUp();
    SphericalModel m;
    FillKrigingData(30, m);
    AnalysisState& s = State();
    VariogramModel& v = s.semModelIsoZ;
    v.fitted = true;
    v.modelType = kModelSpherical;
    v.nugget[kModelSpherical - 1] = m.c0;
    v.partialSill[kModelSpherical - 1] = m.cc;
    v.majorRange[kModelSpherical - 1] = m.a;
    v.minorRange[kModelSpherical - 1] = m.a;
    s.semLagSettingsZ.calculated = true;
    s.wsDataTitle = "Sample set";
    s.wsZName = "Depth";
    s.krgSettings.regularGrid = true;
    s.krgSettings.runMode = kModeGrid;
    s.krgSettings.outputFormat = kGridNative;
    s.krgSettings.xTitle = "X";
    s.krgSettings.yTitle = "Y";
    s.statsZTransformed.count = 30;
    s.krgOutputFile = Path("site.krg");
  }
};

}  // namespace zq::test
