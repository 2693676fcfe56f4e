// Histogram classes of decimal data whose values lie on class edges: every value on an edge
// counts in the class below it, as decimal arithmetic places the edge. The expected counts
// are worked out in whole numbers (support/decimal_sets.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "core/statistics.h"
#include "core/transforms.h"
#include "frequency/frequency_listing.h"
#include "frequency/histogram.h"
#include "support/decimal_sets.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::DecimalSet;
using test::DecimalSets;
using test::DecimalValue;

// The 39 values 0.2 to 4.0 in the default 20 classes 0.2 wide: two values in every class but
// the last, which holds 4.0 alone (the upper edges are 0.3, 0.5, ..., 4.1).
TEST(DecimalClassEdges, TwoValuesInEveryClassOfTenths) {
  const std::vector<double> v = test::Values(DecimalSets().front());
  const HistogramClasses h = CountClasses(v.data(), v.size(), 0.2, 4.0, 20);
  std::vector<double> expected(20, 2.0);
  expected.back() = 1;
  EXPECT_EQ(h.counts, expected);
  EXPECT_EQ(h.upperEdges[4], 1.1);
  EXPECT_EQ(h.centres[4], 1.0);
  EXPECT_EQ(h.width, 0.2);
}

TEST(DecimalClassEdges, HistogramCountsOfEveryDataSet) {
  struct Range {
    int first, fromLast;  // class range: value first to value fromLast before the last (0-based)
    int classes;
  };
  const Range ranges[] = {{0, 0, 20}, {0, 0, 39}, {0, 0, 13}, {0, 0, 11}, {0, 0, 4}, {0, 0, 2}, {3, 8, 10}, {5, 18, 16}};
  for (const DecimalSet& s : DecimalSets())
    for (const Range& r : ranges) {
      const int last = static_cast<int>(s.m.size()) - 1 - r.fromLast;
      if (last <= r.first) continue;
      SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(r.classes) + " classes from value " +
                   std::to_string(r.first + 1) + " to " + std::to_string(last + 1));
      const std::vector<double> v = test::Values(s);
      const long long lo = s.m[r.first], hi = s.m[last];
      const HistogramClasses h =
          CountClasses(v.data(), v.size(), DecimalValue(lo, s.exponent), DecimalValue(hi, s.exponent), r.classes);
      const std::vector<double> expected = test::HistogramCounts(s.m, lo, hi, r.classes);
      EXPECT_EQ(h.counts, expected);
      const double counted = std::accumulate(expected.begin(), expected.end(), 0.0);
      EXPECT_EQ(h.below + h.above, static_cast<long>(v.size() - counted));
    }
}

class DecimalHistograms : public test::ServicesTest {
 protected:
  chart::Chart2D chart;
  GraphDetails d;
  ChartStyle st;
  std::string mode = "INITIALIZE";
};

std::vector<long> Ascending(const std::vector<double>& v) {
  std::vector<long> idx(v.size());
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(), [&v](long a, long b) { return v[a] < v[b]; });
  return idx;
}

// Z holds the squares of a data set's values (0.04 to 16 for 0.2 to 4.0) and Z2 the values
// themselves; the square-root transform of Z gives the data set's values back, to 15 digits.
// Each of the four histograms (Z and Z2, original and transformed) then counts as the
// integers say, and the listing lists those counts.
TEST_F(DecimalHistograms, ZAndZ2OriginalAndTransformed) {
  for (const DecimalSet& s : DecimalSets()) {
    if (s.m.front() < 0) continue;  // squares of values across 0 are not a run of squares
    SCOPED_TRACE(s.name);
    ResetAnalysisState();
    AnalysisState& a = State();
    std::vector<long long> squares;
    for (long long m : s.m) squares.push_back(m * m);
    for (long long q : squares) a.dataZ.push_back(DecimalValue(q, 2 * s.exponent));
    DescriptiveStatistics(a.dataZ, a.statsZOriginal);
    a.dataSortIndex = Ascending(a.dataZ);
    a.transformTypeZ = kTransformSqrt;
    bool failed = true;
    TransformDataArray(a.dataZ, a.dataZTransformed, failed);
    ASSERT_FALSE(failed);
    // The square roots are the decimals again, some of them (the root of 10.89) a unit of the
    // last bit away.
    const std::vector<double> roots = test::Values(s);
    ASSERT_EQ(a.dataZTransformed.size(), roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i)
      ASSERT_LE(std::fabs(a.dataZTransformed[i] - roots[i]), 4e-16 * std::fabs(roots[i])) << i;
    DescriptiveStatistics(a.dataZTransformed, a.statsZTransformed);
    a.wsZName = "Z";
    a.dataBuilt = true;

    const std::vector<double> z2 = test::Values(s);
    a.coLocated.Resize(static_cast<int>(z2.size()));
    std::copy(z2.begin(), z2.end(), a.coLocated.Row(2));
    a.coLocatedTransformed = a.coLocated;
    DescriptiveStatistics(z2, a.statsZ2Original);
    DescriptiveStatistics(z2, a.statsZ2Transformed);
    a.dataSortIndexZ2 = Ascending(z2);
    a.wsZ2Name = "Z2";
    a.covariateBuilt = true;

    const std::vector<double> squaresCounted = test::HistogramCounts(squares, squares.front(), squares.back(), 20);
    const std::vector<double> valuesCounted = test::HistogramCounts(s.m, s.m.front(), s.m.back(), 20);
    struct Case {
      AnalysisVariable v;
      const char* which;
      const std::vector<double>& expected;
    };
    for (const Case& c : {Case{AnalysisVariable::Z, "ORIGINAL", squaresCounted},
                          Case{AnalysisVariable::Z, "TRANSFORMED", valuesCounted},
                          Case{AnalysisVariable::Z2, "ORIGINAL", valuesCounted},
                          Case{AnalysisVariable::Z2, "TRANSFORMED", valuesCounted}}) {
      SCOPED_TRACE(std::string(c.v == AnalysisVariable::Z ? "Z " : "Z2 ") + c.which);
      d = GraphDetails{};
      mode = "INITIALIZE";
      ASSERT_TRUE(BuildHistogram(c.v, c.which, mode, chart, d, st));
      ASSERT_EQ(chart.series.size(), 1u);
      EXPECT_EQ(chart.series[0].y, c.expected);
      Sheet listing;
      ListFrequencyDistribution(chart, std::string_view(c.which) == "ORIGINAL", d.xAxis.numberFormat, listing,
                                static_cast<long>(s.m.size()));
      for (int k = 1; k <= 20; ++k) EXPECT_EQ(listing.Value(k, 3), c.expected[k - 1]) << "class " << k;
      EXPECT_TRUE(listing.IsEmpty(21, 1));  // no value left outside the classes
    }
  }
}

}  // namespace
}  // namespace zq
