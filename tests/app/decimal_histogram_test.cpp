// The frequency histogram of decimal data in the running program: the 39 values 0.2, 0.3, ...,
// 4.0 as R's write.csv writes them (write.csv(data.frame(X, Y, V = seq(0.2, 4, by = 0.1)))
// without row names), imported as text, fill the default 20 classes 0.2 wide two by two, the
// last class holding 4.0 alone: a value on the upper edge of a class (1.1 on that of class 5)
// counts in that class, in the frequency window and in the Data Summary's small copy.
#include <sstream>

#include "app_fixture.h"
#include "frequency/frmFreqZ.h"
#include "platform/chart_widget.h"
#include "statistics/frmMain.h"

namespace zq::test {
namespace {

std::string Tenths() {
  std::ostringstream out;
  out << "\"X\",\"Y\",\"V\"\n";
  for (int k = 2; k <= 40; ++k) {
    out << k << ',' << (k * 7) % 41 << ',' << k / 10;
    if (k % 10 != 0) out << '.' << k % 10;
    out << '\n';
  }
  return out.str();
}

TEST_F(AppTest, ImportedTenthsFillTheHistogramClassesTwoByTwo) {
  Import(Write("tenths.csv", Tenths()));
  const AnalysisState& s = State();
  ASSERT_TRUE(s.dataBuilt);
  ASSERT_EQ(s.dataZ.size(), 39u);
  ASSERT_EQ(s.dataZ[9], 1.1);
  std::vector<double> expected(20, 2.0);
  expected.back() = 1;

  top->ExecuteToolCommand("ID_FrequencyZ");
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->chart(0, false)->Chart().series.size(), 1u);
  EXPECT_EQ(f->chart(0, false)->Chart().series[0].y, expected);
  EXPECT_EQ(f->chart(0, false)->Chart().series[0].x[4], 1.0);

  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->graFreqZOriginal->Chart().series.size(), 1u);
  EXPECT_EQ(summary->graFreqZOriginal->Chart().series[0].y, expected);
}

}  // namespace
}  // namespace zq::test
