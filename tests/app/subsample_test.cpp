// Row subsampling of a large data set through the running program: Calculate in the
// autocorrelation window draws its rows with the module's own generator, which nothing
// installs, so every calculation draws other rows and keeps only about the share asked for.
#include <QPushButton>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "semivariance/semivariance_calc.h"

namespace zq::test {
namespace {

class SubsampleTest : public AppTest {};

long IsotropicPairs() {
  const auto& r = State().semResultsZ.isotropic;
  long pairs = 0;
  for (int k = 0; k < State().semLagSettingsZ.nClasses; ++k) pairs += r.pairCount[k];
  return pairs;
}

TEST_F(SubsampleTest, CalculateDrawsOtherRowsEachTimeWithTheProgramsOwnGenerator) {
  const std::string project = (dir_ / "walker.par").string();
  std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
  RestartWith(project);
  EXPECT_FALSE(SemivarianceHooks().uniformRandom) << "the program draws with the module's generator";
  FromEventLoop([this] { top->ExecuteToolCommand("ID_VariogramZ"); });
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);

  w->cmdCalculate->click();
  const long all = IsotropicPairs();
  ASSERT_GT(all, 0);

  // 94 of the 470 samples: a fifth of the rows start the pairs they are the first of.
  State().semLagSettingsZ.subsample = true;
  State().semLagSettingsZ.subsampleSize = 94;
  services.progress.labels.clear();
  std::vector<long> drawn;
  for (int run = 0; run < 3; ++run) {
    w->cmdCalculate->click();
    ASSERT_TRUE(State().semLagSettingsZ.calculated);
    drawn.push_back(IsotropicPairs());
  }
  int subsampled = 0;
  for (const std::string& label : services.progress.labels)
    subsampled += label.rfind("Calculating semivariance for 94 subsamples of 470 total samples (", 0) == 0;
  EXPECT_EQ(subsampled, 3);
  for (long pairs : drawn) {
    // A fifth of the rows, give or take what a draw of 469 rows at 0.2 spreads (its standard
    // deviation is under a tenth of the share): well between a tenth and a half of all pairs.
    EXPECT_GT(pairs, all / 10);
    EXPECT_LT(pairs, all / 2);
  }
  // Three draws of the same rows from a generator seeded once per run do not happen.
  EXPECT_FALSE(drawn[0] == drawn[1] && drawn[1] == drawn[2]);
}

}  // namespace
}  // namespace zq::test
