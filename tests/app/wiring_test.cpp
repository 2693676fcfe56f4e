// The modules wired together as the program runs them: the data build's hooks reach the
// semivariance, interpolation and statistics logic, the main window's tools and the duplicate
// query, through RegisterAppCommands and the program's start-up.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <sstream>

#include "app_fixture.h"
#include "core/number_format.h"
#include "platform/Worksheet.h"
#include "support/column_assign_qt.h"
#include "worksheet/frmDataWSAssign.h"
#include "worksheet/frmDuplicateQuery.h"
#include "worksheet/worksheet_commands.h"

namespace zq::test {
namespace {

// 30 samples: X, Y, V, X2 (= 2 X + 1000), U (a covariate of V).
std::string Samples(double shift = 0) {
  std::ostringstream out;
  out << "X\tY\tV\tX2\tU\n";
  for (int i = 0; i < 30; ++i) {
    const double x = (i % 6) * 17 + (i * 7) % 5 + shift, y = (i / 6) * 11 + (i * 3) % 4;
    const double v = 10 + 0.3 * x + 2 * std::sin(i);
    out << x << '\t' << y << '\t' << v << '\t' << 2 * x + 1000 << '\t' << 0.5 * v + i % 3 << '\n';
  }
  return out.str();
}

// Every item of the main window's menus, and every tool of its toolbar, has a command behind
// it once the program's modules are registered: none is left greyed out for want of one.
TEST_F(AppTest, EveryMenuItemAndToolHasACommand) {
  std::vector<std::string> missing;
  std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      const QString id = a->objectName();
      if (id.startsWith("ID_") && !top->IsCommandAvailable(id)) missing.push_back(id.toStdString());
    }
  };
  int menus = 0;
  for (QAction* a : top->menuBar()->actions())
    if (a->menu()) {
      walk(a->menu());
      ++menus;
    }
  EXPECT_GE(menus, 8);
  for (const QToolBar* bar : top->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (a->objectName().startsWith("ID_") && !a->menu() && !top->IsCommandAvailable(a->objectName()))
        missing.push_back(a->objectName().toStdString());
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(AppTest, OutputNameFollowsTheDataFileAfterNew) {
  const std::string a = Write("alpha.txt", Samples()), b = Write("beta.txt", Samples(3));
  Import(a);
  auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.parameterFilePath, (dir_ / "alpha.par").string());
  EXPECT_EQ(s.krgOutputFile, (dir_ / "alpha.krg").string());

  // The modified project is offered for saving first; No gives it up.
  services.messages.Answer(MsgAnswer::No);
  top->ExecuteToolCommand("ID_New");
  EXPECT_TRUE(services.messages.Saw("Save parameter file?"));
  EXPECT_FALSE(s.dataBuilt);
  EXPECT_EQ(s.krgOutputFile, (dir_ / "Untitled.krg").string());
  Import(b);
  EXPECT_EQ(s.parameterFilePath, (dir_ / "beta.par").string());
  EXPECT_EQ(s.krgOutputFile, (dir_ / "beta.krg").string());
  EXPECT_EQ(s.dataX[0], 3);
}

TEST_F(AppTest, BuildDerivesTheGridAndARebuildClearsTheVariograms) {
  Import(Write("samples.txt", Samples()));
  auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  const InterpolationSettings& k = s.krgSettings;
  // The interpolation settings that follow from the data.
  EXPECT_EQ(k.requestedXMin, s.dataBounds[0]);
  EXPECT_EQ(k.requestedXMax, s.dataBounds[1]);
  EXPECT_GT(k.nx, 2);
  const int dx = static_cast<int>(DecimalsInFormat(s.preferences.fmtX));
  EXPECT_EQ(k.searchRadius, RoundHalfEven(s.semLagSettingsZ.maxDistance, dx));
  EXPECT_EQ(k.xName, "X");

  bool failed = false;
  ASSERT_EQ(CalculateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_TRUE(s.semLagSettingsZ.calculated);
  ASSERT_TRUE(s.semModelIsoZ.fitted);
  ASSERT_FALSE(s.semResultsZ.isotropic.variogram.empty());
  s.graphVariogramZ[0].initialized = true;

  // X moves to column 4 (2 X + 1000): the assignment clears the grid origin, the rebuild
  // clears the variograms and their charts and takes the grid from the new coordinates.
  Assign(*top, 4, DataRole::X);
  ASSERT_EQ(s.wsXField, 4);
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_FALSE(s.semLagSettingsZ.calculated);
  EXPECT_TRUE(s.semResultsZ.isotropic.variogram.empty());
  EXPECT_FALSE(s.semModelIsoZ.fitted);
  EXPECT_EQ(s.semModelIsoZ.modelType, 0);
  EXPECT_EQ(s.semModelIsoZ.bestFit.bestModelType, 0);
  EXPECT_FALSE(s.graphVariogramZ[0].initialized);
  EXPECT_EQ(s.dataBounds[0], 1000);
  EXPECT_EQ(k.requestedXMin, 1000);
  EXPECT_EQ(k.requestedXMax, s.dataBounds[1]);
}

TEST_F(AppTest, CovariateToolsFollowTheCovariateBuild) {
  Import(Write("samples.txt", Samples()));
  auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_FALSE(ToolEnabled("ID_VariogramZ2"));
  EXPECT_FALSE(ToolEnabled("ID_CorrelogramX"));
  Assign(*top, 5, DataRole::Z2);
  ASSERT_TRUE(s.covariateBuilt);
  EXPECT_TRUE(ToolEnabled("ID_VariogramZ2"));
  EXPECT_TRUE(ToolEnabled("ID_CorrelogramX"));
  EXPECT_TRUE(ToolEnabled("ID_ExportActiveData"));
  Assign(*top, 5, DataRole::None);
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_FALSE(s.covariateBuilt);
  EXPECT_FALSE(ToolEnabled("ID_VariogramZ2"));
  EXPECT_FALSE(ToolEnabled("ID_CorrelogramX"));
}

TEST_F(AppTest, RecordsAtOnePointAskTheDuplicateQuestion) {
  Import(Write("dupes.txt", "X\tY\tV\n0\t0\t5\n1\t1\t1\n3\t0\t4\n1\t1\t3\n5\t5\t8\n6\t2\t7\n"), [](QDialog& d) {
    auto* q = qobject_cast<frmDuplicateQuery*>(&d);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q->lblDuplicateQuery->text().indexOf("identical coordinates"), -1);
    q->optAction[3]->setChecked(true);  // average
    q->cmdOK->click();
  });
  auto& s = State();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.dataZ, (std::vector<double>{5, 2, 4, 8, 7}));
}

}  // namespace
}  // namespace zq::test
