// The simple-kriging mean of the interpolation window follows the variable it is the mean of:
// derived from the data, it is derived again when Z is reassigned or transformed, and a
// simple kriging run, a saved project and the project opened again all have the mean of the
// variable kriged; a mean the user typed stays while Z and its transformation stay.
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <sstream>

#include "app_fixture.h"
#include "core/number_format.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "semivariance/semivariance_calc.h"
#include "statistics/frmMain.h"
#include "support/column_assign_qt.h"
#include "support/typing_qt.h"
#include "worksheet/frmDataWSAssign.h"

namespace zq::test {
namespace {

// 40 samples: X, Y, V (about 400) and U (about 3), so that the mean of V taken for log U
// gives estimates beyond any value of U.
std::string Samples() {
  std::ostringstream out;
  out << "X\tY\tV\tU\n";
  for (int i = 0; i < 40; ++i) {
    const double x = (i % 8) * 13 + (i * 7) % 5, y = (i / 8) * 17 + (i * 3) % 4;
    out << x << '\t' << y << '\t' << 400 + 2 * x + 5 * std::sin(i) << '\t' << 3 + 0.02 * y + std::cos(i) << '\n';
  }
  return out.str();
}

// The mean of log U, from the file's values: what the build derives for Z = U, log-transformed.
double MeanOfLogU(const std::string& text) {
  std::istringstream in(text);
  std::string header;
  std::getline(in, header);
  double x, y, v, u, sum = 0;
  int n = 0;
  while (in >> x >> y >> v >> u) {
    sum += std::log(u);
    ++n;
  }
  return sum / n;
}

class SimpleKrigingMeanTest : public AppTest {
 protected:
  static std::string Shown(double mean) {
    const std::string& f = State().preferences.fmtZOriginal;
    return FormatNumber(RoundHalfEven(mean, static_cast<int>(DecimalsInFormat(f))), f);
  }
  static void Calculate() {
    bool failed = false;
    ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  }
};

TEST_F(SimpleKrigingMeanTest, DerivedMeanFollowsZAndItsTransformationIntoTheRunAndTheProject) {
  const std::string samples = Samples();
  Import(Write("samples.txt", samples));
  AnalysisState& s = State();
  ASSERT_TRUE(s.dataBuilt);
  ASSERT_EQ(s.wsZField, 3);
  top->ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  w->optKrigType[1]->click();
  ASSERT_EQ(s.krgSettings.krigingType, kKrigSimple);
  const double meanV = s.statsZTransformed.mean;
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), Shown(meanV));

  // Z becomes U, log-transformed in the Data Summary window, its semivariance calculated.
  Assign(*top, 4, DataRole::Z);
  ASSERT_EQ(s.wsZField, 4);
  ASSERT_TRUE(s.dataBuilt);
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  ASSERT_NE(frmMain::Existing(AnalysisVariable::Z), nullptr);
  frmMain::Existing(AnalysisVariable::Z)->optZTransform[1]->click();
  ASSERT_EQ(s.transformTypeZ, kTransformLog);
  const double meanLogU = MeanOfLogU(samples);
  ASSERT_NEAR(s.statsZTransformed.mean, meanLogU, 1e-9);
  ASSERT_NO_FATAL_FAILURE(Calculate());

  // The window shows the mean of log U, and simple kriging uses it: every estimate, back in
  // the units of U, is positive and below twice the largest U (with the mean of V taken as
  // the mean of log U they ran from -67 to 103).
  top->ExecuteToolCommand("ID_Krig");
  ASSERT_EQ(frmKrig::Existing(), w);
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), Shown(meanLogU));
  EXPECT_EQ(s.krgSettings.skMean, TextToNumber(Shown(meanLogU)).value());
  top->show();
  Type(w->txtKrgOutputFile, QString::fromStdString((dir_ / "u").string()));
  w->cmdCalculate->click();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "u.krg"))
      << (services.messages.shown.empty() ? std::string() : services.messages.shown.back().text);
  const InterpolationSettings& k = s.krgSettings;
  EXPECT_GT(k.validN, 0);
  EXPECT_GT(k.zEstimateMin, 0);
  EXPECT_LE(k.zEstimateMax, s.statsZOriginal.maximum * 2);

  // Saved and opened again: the project keeps the mean of log U.
  services.dialogs.Choose((dir_ / "site.par").string());
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_EQ(s.parameterFilePath, (dir_ / "site.par").string());
  top->ExecuteToolCommand("ID_New");
  ASSERT_FALSE(s.dataBuilt);
  services.dialogs.Choose((dir_ / "site.par").string());
  top->ExecuteToolCommand("ID_Open");
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.transformTypeZ, kTransformLog);
  EXPECT_EQ(s.krgSettings.skMean, TextToNumber(Shown(meanLogU)).value());
}

TEST_F(SimpleKrigingMeanTest, TypedMeanStaysForTheSameVariableAndGoesWithAnother) {
  Import(Write("samples.txt", Samples()));
  AnalysisState& s = State();
  ASSERT_TRUE(s.dataBuilt);
  top->ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  top->show();
  w->optKrigType[1]->click();
  Type(w->txtSimpleKrigingMean, "412.5");
  ASSERT_EQ(s.krgSettings.skMean, 412.5);

  // The same column assigned to Z again: the data are built anew, the typed mean stays.
  Assign(*top, 3, DataRole::Z);
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.krgSettings.skMean, 412.5);
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), Shown(412.5));

  // Another variable: the mean is derived from it.
  Assign(*top, 4, DataRole::Z);
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), Shown(s.statsZTransformed.mean));

  // A mean typed for U untransformed gives way to the derived one when U is log-transformed.
  Type(w->txtSimpleKrigingMean, "3.25");
  ASSERT_EQ(s.krgSettings.skMean, 3.25);
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  frmMain::Existing(AnalysisVariable::Z)->optZTransform[1]->click();
  ASSERT_EQ(s.transformTypeZ, kTransformLog);
  EXPECT_EQ(w->txtSimpleKrigingMean->text().toStdString(), Shown(s.statsZTransformed.mean));
}

}  // namespace
}  // namespace zq::test
