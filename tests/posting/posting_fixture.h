// Samples put straight into the analysis state, as a data build leaves them, for the
// posting tests; and the Walker Lake sample built through the real data build.
#pragma once

#include <algorithm>
#include <array>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/sheet.h"

namespace zq::test {

struct Sample {
  double x = 0, y = 0, z = 0;
  double z2 = missingMarker;  // a covariate value (missingMarker: none)
};

inline std::vector<long> SortIndexOf(const std::vector<double>& v) {
  std::vector<long> idx(v.size());
  std::iota(idx.begin(), idx.end(), 0L);
  std::stable_sort(idx.begin(), idx.end(), [&](long a, long b) { return v[a] < v[b]; });
  return idx;
}

inline StatisticsRecord StatsOf(const std::vector<double>& v) {
  StatisticsRecord r;
  r.count = static_cast<double>(v.size());
  if (!v.empty()) {
    r.minimum = *std::min_element(v.begin(), v.end());
    r.maximum = *std::max_element(v.begin(), v.end());
  }
  return r;
}

// Primary records are the samples with a z other than missingMarker; covariate records the
// samples with a z2. Worksheet rows are 10 + position so that rows and records differ.
inline void PutSamples(const std::vector<Sample>& samples, bool twoD, bool withCovariate = false) {
  AnalysisState& s = State();
  s.dataBuilt = true;
  s.data2D = twoD;
  s.dataX.clear(), s.dataY.clear(), s.dataZ.clear(), s.dataRecordRow.clear(), s.dataSampleId.clear();
  std::vector<double> x2, y2, z2, zc;
  std::vector<long> rowsZ, rowsZ2;
  for (size_t i = 0; i < samples.size(); ++i) {
    const Sample& p = samples[i];
    const long row = 10 + static_cast<long>(i);
    if (p.z != missingMarker) {
      s.dataX.push_back(p.x);
      s.dataY.push_back(twoD ? p.y : 0.0);
      s.dataZ.push_back(p.z);
      s.dataRecordRow.push_back(row);
      s.dataSampleId.push_back("S" + std::to_string(row));
    }
    if (withCovariate && p.z2 != missingMarker) {
      x2.push_back(p.x), y2.push_back(twoD ? p.y : 0.0), z2.push_back(p.z2), zc.push_back(p.z);
      rowsZ.push_back(p.z != missingMarker ? row : static_cast<long>(missingMarker));
      rowsZ2.push_back(row);
    }
  }
  s.dataZTransformed = s.dataZ;
  s.dataSortIndex = SortIndexOf(s.dataZ);
  s.statsZOriginal = s.statsZTransformed = StatsOf(s.dataZ);
  auto bounds = [](const std::vector<double>& x, const std::vector<double>& y) {
    std::array<double, 4> b{};
    if (x.empty()) return b;
    b[0] = *std::min_element(x.begin(), x.end()), b[1] = *std::max_element(x.begin(), x.end());
    b[2] = *std::min_element(y.begin(), y.end()), b[3] = *std::max_element(y.begin(), y.end());
    return b;
  };
  s.dataBounds = bounds(s.dataX, s.dataY);
  s.covariateAssigned = s.covariateBuilt = withCovariate;
  if (withCovariate) {
    const int m = static_cast<int>(z2.size());
    s.dataXZ2 = x2, s.dataYZ2 = y2;
    s.coLocated.Resize(m), s.coLocatedTransformed.Resize(m), s.coLocatedRows.Resize(m);
    s.coLocatedSampleIds.Resize(m);
    for (int c = 1; c <= m; ++c) {
      s.coLocated.At(1, c) = s.coLocatedTransformed.At(1, c) = zc[c - 1];
      s.coLocated.At(2, c) = s.coLocatedTransformed.At(2, c) = z2[c - 1];
      s.coLocatedRows.At(1, c) = rowsZ[c - 1];
      s.coLocatedRows.At(2, c) = rowsZ2[c - 1];
      s.coLocatedSampleIds.At(2, c) = "S" + std::to_string(rowsZ2[c - 1]);
      s.coLocatedSampleIds.At(1, c) = zc[c - 1] != missingMarker ? s.coLocatedSampleIds.At(2, c) : "";
    }
    s.dataSortIndexZ2 = SortIndexOf(z2);
    s.statsZ2Original = s.statsZ2Transformed = StatsOf(z2);
    s.dataBoundsZ2 = bounds(x2, y2);
  }
}

// Ten samples with Z = 1 .. 10 at X = 100 + 10 (i - 1), Y = 50 + 5 (i - 1).
inline std::vector<Sample> OneToTen() {
  std::vector<Sample> v;
  for (int i = 1; i <= 10; ++i) v.push_back({100.0 + 10 * (i - 1), 50.0 + 5 * (i - 1), double(i)});
  return v;
}

inline std::string WalkerPath() { return std::string(ZQ_SOURCE_DIR) + "/examples/walker.txt"; }

// The Walker Lake sample in a worksheet of columns ID, X, Y, V, U and built with ID, X, Y, V
// assigned (and U as Z2 when withU): the data arrays as the program builds them.
inline bool BuildWalker(bool withU = false) {
  std::ifstream in(WalkerPath());
  std::string line;
  std::getline(in, line);
  Sheet sheet(5, 0);
  const char* names[5] = {"ID", "X", "Y", "V", "U"};
  for (int c = 1; c <= 5; ++c) sheet.SetText(-998, c, names[c - 1]);
  int row = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // The file holds X, Y, V, U, ID; the sheet ID, X, Y, V, U.
    std::array<double, 5> r{};
    fields >> r[1] >> r[2] >> r[3] >> r[4] >> r[0];
    if (!fields) continue;
    ++row;
    for (int c = 1; c <= 5; ++c)
      if (!(c == 5 && r[4] == -99)) sheet.SetNumber(row, c, r[c - 1]);
  }
  AnalysisState& s = State();
  s.wsSIDField = 1, s.wsXField = 2, s.wsYField = 3, s.wsZField = 4, s.wsZ2Field = withU ? 5 : 0;
  s.wsColumnDecimals.fill(1);
  s.cancelFlag = false;
  return BuildDataArrays(sheet, "Walker Lake");
}

}  // namespace zq::test
