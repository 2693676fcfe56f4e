// Lag classes and variogram map cells of samples whose separations lie on class edges: each
// pair goes to the class that decimal arithmetic gives its separation, counted here in whole
// numbers (support/decimal_sets.h).
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>

#include "core/number_format.h"
#include "core/sheet.h"
#include "semivariance/surface_accumulation.h"
#include "semivariance_fixture.h"
#include "support/decimal_sets.h"

namespace zq {
namespace {

using test::DecimalValue;
using test::PairLayout;

// Values cycle through 1 to 7 so that they are not constant; the tests here compare pair counts,
// which depend on positions alone.
std::vector<double> ValuesFor(const PairLayout& l) {
  std::vector<double> z;
  for (std::size_t i = 0; i < l.x.size(); ++i) z.push_back(1 + static_cast<double>(i % 7));
  return z;
}

// The same positions and values serve as the primary variable and as both co-located variables, so
// Z, Z2 and the cross variable must all arrive at the same expected counts.
void SetSamples(const PairLayout& l) {
  const std::vector<double> x = test::Positions(l.x, l.exponent), y = test::Positions(l.y, l.exponent);
  const std::vector<double> z = ValuesFor(l);
  test::SetPrimary(x, y, z, l.twoD);
  test::SetCoLocated(x, y, z, z, l.twoD);
}

// Returns the live settings, so writes through the reference reach the next calculation. Whatever
// is neither Z nor Z2 falls through to the cross variable.
LagSettings& LagOf(AnalysisVariable v) {
  AnalysisState& s = State();
  return v == AnalysisVariable::Z    ? s.semLagSettingsZ
         : v == AnalysisVariable::Z2 ? s.semLagSettingsZ2
                                     : s.semLagSettingsX;
}

const SemivarianceResults& ResultsOf(AnalysisVariable v) {
  const AnalysisState& s = State();
  return v == AnalysisVariable::Z ? s.semResultsZ : v == AnalysisVariable::Z2 ? s.semResultsZ2 : s.semResultsX;
}

// Copies no more classes than the series holds. A series that is too short yields a shorter
// vector, and the comparison then fails on size instead of reading past the end.
std::vector<long> IsotropicCounts(AnalysisVariable v, int classes) {
  const LagClassSeries& s = ResultsOf(v).isotropic;
  return std::vector<long>(s.pairCount.begin(), s.pairCount.begin() + std::min<int>(classes, s.Classes()));
}

constexpr AnalysisVariable kVariables[] = {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X};

class DecimalLagClasses : public test::ServicesTest {};

// The expected counts come from squared separations in whole units, so no rounding enters them.
// The calculation gets the same layout scaled to decimals such as tenths, where an edge may have
// no exact binary form.
TEST_F(DecimalLagClasses, UniformClassesCountPairsOnEdgesAsDecimals) {
  for (const PairLayout& l : test::PairLayouts()) {
    const std::vector<long long> d2 = test::SquaredSeparations(l);
    for (long long w : l.widths)
      for (bool half : {false, true}) {
        SCOPED_TRACE(l.name + ", classes " + std::to_string(w) + " units wide, offset " + (half ? "0.5" : "0"));
        // Clearing first keeps settings and results of the previous layout, width or offset out of
        // this round; samples and offset must then be set anew.
        ResetAnalysisState();
        SetSamples(l);
        State().semLagOffset = half ? 0.5 : 0;
        // Whole-number rounding: a reach of 25 with classes 10 wide gives 60 / 20 = 3, while a
        // reach of 24 gives 58 / 20, which truncates to 2.
        const int classes = static_cast<int>((2 * l.reach + w) / (2 * w));  // reach / w, halves up
        std::vector<long> expected(classes, 0);
        for (long long q : d2) {
          const long long c = test::UniformLagClass(q, w, half);
          // Pairs beyond the last class are not counted.
          if (c < classes) ++expected[c];
        }
        for (AnalysisVariable v : kVariables) {
          LagSettings& lag = LagOf(v);
          // Active lag and largest distance are both the reach, so the class count follows from
          // reach / w.
          lag.activeLag = lag.maxDistance = DecimalValue(l.reach, l.exponent);
          lag.lagInterval = DecimalValue(w, l.exponent);
          lag.showModel = false;
          bool failed = false;
          ASSERT_EQ(CalculateVariable(v, "fromSemivar", failed), CalcOutcome::Completed);
          // Stops here on a wrong class count, which would make the comparison of counts
          // meaningless.
          ASSERT_EQ(lag.nClasses, classes);
          EXPECT_EQ(IsotropicCounts(v, classes), expected) << "variable " << static_cast<int>(v);
        }
      }
  }
}

TEST_F(DecimalLagClasses, UserDefinedClassesCountPairsOnBoundsAsDecimals) {
  // Upper class bounds in whole units, strictly ascending as the worksheet check demands.
  const std::vector<long long> bounds = {2, 3, 5, 8, 13, 15, 21};
  for (const PairLayout& l : test::PairLayouts()) {
    SCOPED_TRACE(l.name);
    ResetAnalysisState();
    SetSamples(l);
    auto sheet = std::make_shared<Sheet>(1, 20);
    // Sheet rows and columns count from 1, so bound k goes to row k + 1 of column 1.
    for (std::size_t k = 0; k < bounds.size(); ++k)
      sheet->SetNumber(static_cast<int>(k) + 1, 1, DecimalValue(bounds[k], l.exponent));
    std::vector<long> expected(bounds.size(), 0);
    for (long long q : test::SquaredSeparations(l)) {
      const int c = test::DefinedLagClass(q, bounds);
      // A negative class means the separation lies outside the bounds, and the pair is left out.
      if (c >= 0) ++expected[c];
    }
    for (AnalysisVariable v : kVariables) {
      // The sheets are indexed from 0 by the variable's number less one. All three variables share
      // one sheet.
      State().semIntervalSheets[static_cast<int>(v) - 1] = sheet;
      LagSettings& lag = LagOf(v);
      lag.uniformIntervals = false;
      // Ending the active lag on the last bound means no further class is appended and none is
      // left inactive, so the seven bounds give seven classes.
      lag.activeLag = DecimalValue(bounds.back(), l.exponent);
      lag.showModel = false;
      bool failed = false;
      ASSERT_EQ(CalculateVariable(v, "fromSemivar", failed), CalcOutcome::Completed);
      EXPECT_EQ(IsotropicCounts(v, static_cast<int>(bounds.size())), expected) << "variable " << static_cast<int>(v);
    }
  }
}

// The variogram map's cells: a separation half way between two cell centres goes to the cell
// farther from the origin, as decimal arithmetic places the edge.
TEST(DecimalMapCells, SeparationsOnCellEdges) {
  // The map reaches 12 cells to each side of the centre, making 25 by 25 or 625 cells.
  const int n = 12;
  for (const PairLayout& l : test::PairLayouts())
    for (long long c : {1LL, 2LL, 3LL, 6LL}) {
      SCOPED_TRACE(l.name + ", cells " + std::to_string(c) + " units wide");
      const std::vector<double> x = test::Positions(l.x, l.exponent), y = test::Positions(l.y, l.exponent);
      const std::vector<double> z = ValuesFor(l);
      // PairData holds plain pointers into x, y and z, so these vectors must outlive the
      // accumulation below and must not be resized.
      PairData data;
      data.x = x.data();
      data.y = y.data();
      data.z = z.data();
      data.n = static_cast<long>(x.size());
      const std::size_t cells = (2 * n + 1) * (2 * n + 1);
      std::vector<int32_t> count(cells, 0);
      std::vector<double> sum(cells, 0.0);
      const double cellSize = DecimalValue(c, l.exponent);
      // Each call handles the pairs of one row and adds to the same count and sum arrays, so they
      // are zeroed once for the whole loop.
      for (long i = 0; i < data.n; ++i) SEMANISOMAPBYROW(i, data, n, cellSize, count.data(), sum.data());
      std::vector<int32_t> expected(cells, 0);
      for (std::size_t i = 0; i < l.x.size(); ++i)
        for (std::size_t j = i + 1; j < l.x.size(); ++j) {
          const long long ci = test::MapCell(l.x[j] - l.x[i], c), cj = test::MapCell(l.y[j] - l.y[i], c);
          // A pair is dropped when either cell coordinate falls off the map.
          if (ci < -n || ci > n || cj < -n || cj > n) continue;
          // Each pair is entered twice, at its cell and at the mirror cell through the origin, so
          // the map is symmetric. A pair that falls in the centre cell therefore adds 2 there.
          ++expected[SurfaceCellIndex(n, static_cast<int>(ci), static_cast<int>(cj))];
          ++expected[SurfaceCellIndex(n, static_cast<int>(-ci), static_cast<int>(-cj))];
        }
      EXPECT_EQ(count, expected);
    }
}

}  // namespace
}  // namespace zq
