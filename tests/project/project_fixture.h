// A small but complete project for the project file tests: built data with IDs and drift,
// a covariate, semivariance results, fits and models of Z, Z2 and X, a cloud with pairs,
// interpolation settings with a secondary-data worksheet, a loaded map with an error grid
// and posting points, drawn graph records and filled worksheets.
#pragma once

#include <string>

#include "core/analysis_state.h"
#include "core/sheet.h"

namespace zq::test {

// Gives the five series n classes each, with values worked out from their position, so that a
// number landing in the wrong array can be recognised. With scale 2, the second class (k = 1) of
// series 3 gets a pair count of 23, and its second array of doubles gets 2 * 2 + 0.75 + 0.002 =
// 4.752. The counter a restarts for each class.
inline void FillResults(SemivarianceResults& r, int n, double scale) {
  for (int s = 0; s < 5; ++s) {
    LagClassSeries& c = r.Series(s);
    c.Resize(n);
    c.EraseHeadTail();
    for (int k = 0; k < n; ++k) {
      c.pairCount[k] = 10 * (k + 1) + s;
      int a = 0;
      for (auto* v : c.Doubles()) (*v)[k] = scale * (k + 1) + 0.25 * s + 0.001 * ++a;
    }
  }
}

// Model types count from 1 and the parameter arrays from 0, so type must be at least 1. Only the
// slot of that type is written. The sill is the nugget plus the partial sill: type 3 with nugget 1
// puts 1, 4 and 5 into index 2.
inline void FillModel(VariogramModel& m, int type, double nugget) {
  m.fitted = true;
  m.modelType = type;
  m.nugget[type - 1] = nugget;
  m.partialSill[type - 1] = 4 * nugget;
  m.majorRange[type - 1] = 30;
  m.minorRange[type - 1] = 20;
  m.sill[type - 1] = 5 * nugget;
  m.bestFit.bestModelType = type;
  m.bestFit.nugget = nugget;
}

// Rows and columns count from 1. Five rows beyond the data and the fourth column stay unfilled, so
// the sheet is larger than its contents. SmallSheet(3, 100) holds 101 to 103, 201 to 203 and s1 to
// s3.
inline std::shared_ptr<Sheet> SmallSheet(int rows, double base) {
  auto sheet = std::make_shared<Sheet>(4, rows + 5);
  for (int r = 1; r <= rows; ++r) {
    sheet->SetNumber(r, 1, base + r);
    sheet->SetNumber(r, 2, base * 2 + r);
    sheet->SetText(r, 3, "s" + std::to_string(r));
  }
  return sheet;
}

// A project as a user has it after an analysis; `twoD` false gives one-dimensional data.
inline void MakeRichProject(AnalysisState& s, bool twoD) {
  s.dataBuilt = true;
  s.data2D = twoD;
  s.wsDataTitle = "Walker test\r\nsecond line";
  s.wsDataTitleFirstLine = "Walker test";
  s.wsDataDescription = s.wsDataTitle;
  // The two escaped bytes are one accented letter in UTF-8, which gives the path a character
  // outside ASCII.
  s.wsBaseInputFile = "/data/walk\xC3\xA9r.txt";
  const int n = 5;
  s.statsZOriginal.count = n;
  s.statsZOriginal.mean = 3.5;
  s.statsZTransformed.count = n;
  s.wsSIDField = 1, s.wsXField = 2, s.wsYField = twoD ? 3 : 0, s.wsZField = 4, s.wsDriftField = 5;
  // The samples are appended, so the state must come in with these vectors empty; a second call
  // would leave ten entries beside a count of 5.
  for (int k = 0; k < n; ++k) {
    s.dataRecordRow.push_back(k + 1);
    s.dataSampleId.push_back("ID" + std::to_string(k));
    s.dataX.push_back(10.5 * k);
    s.dataY.push_back(twoD ? 7.25 * k : 0.0);
    s.dataZ.push_back(k * k + 0.5);
    s.dataZTransformed.push_back(k * k + 0.5);
    s.dataDrift.push_back(-k);
    s.dataSortIndex.push_back(k);
  }
  // The last sample, k = 4, has X = 10.5 * 4 = 42 and, in two dimensions, Y = 7.25 * 4 = 29.
  s.dataBounds = {0, 42, 0, 29};
  s.wsXName = "X";
  s.wsZName = "V";
  s.transformTypeZ = 1;
  s.logOffsetZ = 1.5;
  s.wsFilterOn = true;
  s.wsFilterZMax = 99;

  auto& lag = s.semLagSettingsZ;
  lag.activeLag = 30, lag.minDistance = 1, lag.maxDistance = 50, lag.nActiveClasses = 3,
  lag.nClasses = 4, lag.lagInterval = 10, lag.calculated = true, lag.principalAxis = 30;
  s.semLagOffset = 0.5;
  // Four classes, to agree with nClasses above.
  FillResults(s.semResultsZ, 4, 1.0);
  for (auto& f : s.semFractalZ) f = FractalFit{2.5, 0.1, 0.9, 3, 1, 2, true};
  FillModel(s.semModelIsoZ, 3, 1.0);
  FillModel(s.semModelAnisoZ, 4, 2.0);
  s.cloudLagClass = 2;
  s.cloudDirection = 45;
  s.cloudPairs.pairCount = 2;
  s.cloudPairs.headRecord = {1, 2};
  s.cloudPairs.tailRecord = {3, 4};
  s.cloudPairs.pairDistance = {5.5, 6.5};
  s.cloudPairs.pairValue = {0.25, 0.75};
  s.cloudPairs.classUpper = 10;
  s.valuesHelpFlag = -1;
  s.krgSettings.maxNeighbors = 12;
  s.krgSettings.setTitle = "Kriged";
  s.krgSettings.driftDefined = true;  // purpose 1, with its worksheet
  s.krgSecondaryData[kSecDrift - 1] = SmallSheet(3, 100);
  s.krgSettings.jackknifeDefined = true;  // purpose 4, its worksheet not loaded
  s.krgOutputFile = "/data/out.krg";

  s.mapContourDetails.initialised = true;
  s.mapInputFile = "/data/out.krg";
  s.mapFileType = 1;
  s.mapGridInfo.twoD = twoD;
  s.mapGridInfo.nx = 3;
  s.mapGridInfo.ny = twoD ? 2 : 1;
  s.mapGridInfo.fileValidN = 6;
  // Must equal nx * ny as set above: 3 * 2 or 3 * 1.
  const int cells = twoD ? 6 : 3;
  for (int k = 0; k < cells; ++k) {
    s.mapGridZ.push_back(k + 0.5);
    s.mapGridError.push_back(k * 0.1);
  }
  s.mapPostingCount = 2;
  s.mapPostingX = {1, 2};
  s.mapPostingY = {3, 4};

  s.covariateAssigned = s.covariateBuilt = true;
  const int m = 3;
  s.statsZ2Original.count = m;
  s.coLocated.Resize(m, 1.5);
  s.coLocatedTransformed.Resize(m, 2.5);
  s.coLocatedRows.Resize(m, 7);
  s.coLocatedSampleIds.Resize(m, "c");
  s.coLocatedSampleIds.At(1, 2) = "";
  // Out of order, unlike the index of Z, so that a reordering would show.
  s.dataSortIndexZ2 = {2, 0, 1};
  s.dataXZ2 = {1, 2, 3};
  s.dataYZ2 = {4, 5, 6};
  s.wsZ2Name = "U";
  s.freqPlotTypeZ2 = 2;
  s.semLagSettingsZ2 = lag;
  s.semLagSettingsX = lag;
  // Only X gets this axis; Z and Z2 keep 30.
  s.semLagSettingsX.principalAxis = 60;
  FillResults(s.semResultsZ2, 4, 2.0);
  FillResults(s.semResultsX, 4, 3.0);
  FillModel(s.semModelIsoZ2, 5, 3.0);
  FillModel(s.semModelIsoX, 1, 4.0);
  s.regressionX.n = 3;
  s.semReservedZ2 = 7;
  s.semReservedX = 8;
  s.simSettings.covariateDefined = true;
  s.krgSecondaryData[kSecCovariate - 1] = SmallSheet(2, 50);

  // The graph record and its style below are separate arrays, and the same index ties them
  // together.
  auto& g = s.graphVariogramZ2[VariogramGraphIndex(3, 45)];
  g.initialized = true;
  g.titleText = "Madogram";
  g.xAxis.axisMin = 1;
  g.xAxis.axisMax = 9;
  s.graphVariogramZ2Style[VariogramGraphIndex(3, 45)].initialized = true;
  s.graphVariogramZ2Style[VariogramGraphIndex(3, 45)].modelLineWidth = 3;
  s.graphAnisoMapZ.titleText = "Surface";
  s.graphPosting1dZ2Levels.breakLabels[3] = "high";
  s.graphAnisoMapXContours.bandCount = 7;
  s.freqPlotTypeZ = 1;
  s.krgRunType = 3;
  // Slot 0 belongs to Z; the slots of Z2 and X are not filled here.
  s.semIntervalSheets[0] = SmallSheet(4, 10);
  s.freqListingZ = SmallSheet(2, 20);
  s.xvalidListingSheet = SmallSheet(3, 30);
}

}  // namespace zq::test
