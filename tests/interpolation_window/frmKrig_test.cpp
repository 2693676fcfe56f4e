// The interpolation window driven as a user drives it: tabs, options, boxes, spin buttons,
// the output file, the three dialogs, tool tips and hints, and a picture of every tab.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/status.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "interpolation_window/frmPolynomial.h"
#include "interpolation_window/frmZEstBounds.h"
#include "krig_window_fixture.h"

namespace zq {
namespace {

using namespace test;

InterpolationSettings& K() { return State().krgSettings; }

TEST_F(KrigWindowTest, MethodTabsSetTheRunTypeAndValidate) {
  struct Case {
    int tab;
    int runType;
    bool validate;
    int help;
  } cases[] = {{2, kRunSimulation, false, 83}, {3, kRunDistanceWeighting, true, 107}, {1, kRunCokriging, true, 105},
               {0, kRunKriging, true, 105}};
  QTabBar* tabs = w->tabInterpolationType->tabBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ClickThroughWindow(tabs, tabs->tabRect(c.tab).center());
    ASSERT_EQ(w->tabInterpolationType->currentIndex(), c.tab);
    EXPECT_EQ(State().krgRunType, c.runType);
    EXPECT_EQ(w->cmdValidate->isEnabled(), c.validate);
    EXPECT_EQ(w->tabInterpolationType->property("helpContextId").toInt(), c.help);
  }
  EXPECT_FALSE(State().parametersChanged);  // choosing a tab changes no setting
  // The fill puts the tab of the run type in front.
  State().krgRunType = kRunSimulation;
  LoadKrigingWindow();
  EXPECT_EQ(w->selectedMethodTab(), "simulate");
  EXPECT_FALSE(w->cmdValidate->isEnabled());
}

TEST_F(KrigWindowTest, KrigingTypeFromItsThreeControls) {
  w->optKrigType[1]->click();  // "Simple" with "Stationary" selected
  EXPECT_EQ(K().krigingType, kKrigSimple);
  EXPECT_TRUE(w->txtSimpleKrigingMean->isEnabled());
  EXPECT_FALSE(w->chkKrigExternalDrift->isEnabled());
  w->optKrigSimpleType[1]->click();
  EXPECT_EQ(K().krigingType, kKrigNonstationaryMeans);
  EXPECT_FALSE(w->txtSimpleKrigingMean->isEnabled());
  w->optKrigType[0]->click();
  EXPECT_EQ(K().krigingType, kKrigOrdinary);
  EXPECT_FALSE(w->optKrigSimpleType[0]->isEnabled());
  w->optKrigType[1]->click();  // "Nonstationary" stayed selected
  EXPECT_EQ(K().krigingType, kKrigNonstationaryMeans);
  w->optKrigType[0]->click();
  w->chkKrigExternalDrift->click();
  EXPECT_EQ(K().krigingType, kKrigExternalDrift);
  EXPECT_TRUE(w->chkKrigExternalDrift->isChecked());
  w->chkKrigExternalDrift->click();
  EXPECT_EQ(K().krigingType, kKrigOrdinary);
  EXPECT_TRUE(State().parametersChanged);

  // Point kriging greys the discretisation and keeps its numbers.
  w->optKrigDiscretization[1]->click();
  EXPECT_EQ(K().pointKriging, 1);
  EXPECT_FALSE(w->txtKrigDiscretizationGridX->isEnabled());
  EXPECT_EQ(Text(w->txtKrigDiscretizationGridX), "2");
  w->optKrigDiscretization[0]->click();
  EXPECT_TRUE(w->txtKrigDiscretizationGridX->isEnabled());

  // Indicator kriging enables its cutoff; check boxes show their flags after a fill.
  w->chkKrigIndicator->click();
  EXPECT_TRUE(K().indicatorKriging);
  EXPECT_TRUE(w->txtKrigCutoff->isEnabled());
  K().boundZ = true;
  LoadKrigingWindow();
  EXPECT_TRUE(w->chkBoundZ->isChecked());
  EXPECT_TRUE(w->cmdDefineZBounds->isEnabled());
}

TEST_F(KrigWindowTest, EntriesAreBoundedAndRefusedTextsRestored) {
  struct Case {
    QLineEdit* box;
    const char* typed;
    const char* shown;
    std::function<double()> field;
    double stored;
  } cases[] = {
      {w->txtKrigDiscretizationGridX, "1", "2", [] { return K().discretizationX; }, 2},
      {w->txtKrigDiscretizationGridX, "70", "64", [] { return K().discretizationX; }, 64},
      {w->txtKrigDiscretizationGridX, "2.5", "2", [] { return K().discretizationX; }, 2},
      {w->txtKrigDiscretizationGridX, "3.5", "4", [] { return K().discretizationX; }, 4},
      {w->search[0].txtMaxNeighbors, "100", "64", [] { return K().maxNeighbors; }, 64},
      {w->search[0].txtMinNeighbors, "0", "1", [] { return K().minNeighbors; }, 1},
      {w->search[0].txtSearchRadius, "500", "141.42", [] { return K().searchRadius; }, 141.42},
      {w->search[0].txtSearchRadius, "-5", "141.42", [] { return K().searchRadius; }, 141.42},
      {w->txtPower, "150", "100", [] { return State().idwSettings.power; }, 100},
      {w->txtSmoothing, "250", "250", [] { return State().idwSettings.smoothing; }, 250},
      {w->txtNSimulations, "0", "1", [] { return State().simSettings.nSimulations; }, 1},
      // A lone minus sign is no entry: the text of the focus comes back and stands.
      {w->txtKrigDiscretizationGridY, "-", "2", [] { return K().discretizationY; }, 2},
  };
  for (const Case& c : cases) {
    Type(c.box, c.typed);
    EXPECT_EQ(Text(c.box), QString::fromUtf8(c.shown)) << c.box->objectName().toStdString() << " " << c.typed;
    EXPECT_DOUBLE_EQ(c.field(), c.stored) << c.box->objectName().toStdString() << " " << c.typed;
  }
  EXPECT_TRUE(State().parametersChanged);

  // Disabled boxes take no keys: the angle under a round neighbourhood, the cutoff without
  // indicator kriging. A click into one does not give it the keyboard.
  EXPECT_NE(ClickOn(w->search[0].txtSearchAngle), w->search[0].txtSearchAngle);
  EXPECT_NE(ClickOn(w->txtKrigCutoff), w->txtKrigCutoff);
  EXPECT_EQ(K().searchAngle, 45.6);
  EXPECT_EQ(K().cutoffs[0], 6.75);
  w->search[0].optSearchShape[1]->click();
  w->chkKrigIndicator->click();
  Type(w->search[0].txtSearchAngle, "400");
  EXPECT_EQ(K().searchAngle, 360);
  EXPECT_EQ(Text(w->search[0].txtSearchAngle), QString::fromUtf8("360\u00B0"));
  Type(w->txtKrigCutoff, "12");
  EXPECT_EQ(K().cutoffs[0], 9);
  EXPECT_EQ(Text(w->txtKrigCutoff), "9.00");

  // Letters are dropped, "E" passes; a comma is dropped in the neighbour counts only.
  Type(w->search[0].txtMaxNeighbors, "1x,2", false);
  EXPECT_EQ(Text(w->search[0].txtMaxNeighbors), "12");
  // Esc puts back the text of the focus.
  ASSERT_EQ(QApplication::focusWidget(), w->search[0].txtMaxNeighbors);
  EXPECT_EQ(PressKey(Qt::Key_Escape), w->search[0].txtMaxNeighbors);
  EXPECT_EQ(Text(w->search[0].txtMaxNeighbors), "64");
  EXPECT_NE(PressTab(), w->search[0].txtMaxNeighbors);
  EXPECT_EQ(K().maxNeighbors, 64);
}

TEST_F(KrigWindowTest, ABoxLeftUneditedChangesNothing) {
  K().searchRadius = 22.126;
  State().simSettings.nSimulations = 123456;
  LoadKrigingWindow();
  QLineEdit* radius = w->search[0].txtSearchRadius;
  EXPECT_EQ(Text(radius), "22.13");
  ASSERT_EQ(ClickOn(radius), radius);
  EXPECT_EQ(Text(radius), "22.126");  // the value in full while editing
  EXPECT_NE(PressTab(), radius);
  EXPECT_EQ(Text(radius), "22.13");
  EXPECT_EQ(K().searchRadius, 22.126);
  EXPECT_EQ(Text(w->txtNSimulations), "1.23E+05");
  ASSERT_EQ(ClickOn(w->txtNSimulations), w->txtNSimulations);
  EXPECT_NE(PressTab(), w->txtNSimulations);
  EXPECT_EQ(State().simSettings.nSimulations, 123456);
  EXPECT_FALSE(State().parametersChanged);
}

TEST_F(KrigWindowTest, SpinButtonsStepWithinTheirLimits) {
  auto& c = w->search[0];
  c.optSearchShape[1]->click();  // the ellipse's angle
  // The angle steps from the whole degree shown: a stored 45.6 is shown as 46°.
  ClickOn(c.updSearchAngle.up);
  EXPECT_EQ(K().searchAngle, 47);
  EXPECT_EQ(Text(c.txtSearchAngle), QString::fromUtf8("47\u00B0"));
  K().searchAngle = 359;
  LoadKrigingWindow();
  ClickOn(c.updSearchAngle.up);
  EXPECT_EQ(K().searchAngle, 0);
  ClickOn(c.updSearchAngle.down);
  EXPECT_EQ(K().searchAngle, 359);
  // The radius stops at the unrounded greatest separation.
  c.optSearchShape[0]->click();
  K().searchRadius = 141.42;
  ClickOn(c.updSearchRadius.up);
  EXPECT_DOUBLE_EQ(K().searchRadius, 141.42136);
  ClickOn(c.updSearchRadius.up);
  EXPECT_DOUBLE_EQ(K().searchRadius, 141.42136);
  // Discretisation stops at 64; power at 100.
  K().discretizationX = 64;
  ClickOn(w->updKrigDiscretizationGridX.up);
  EXPECT_EQ(K().discretizationX, 64);
  State().idwSettings.power = 99.5;
  ClickOn(w->updPower.up);
  EXPECT_EQ(State().idwSettings.power, 100);
  EXPECT_EQ(Text(w->txtPower), "100");
  // The arrow keys in a box press its spin button.
  K().discretizationY = 5;
  ASSERT_EQ(ClickOn(w->txtKrigDiscretizationGridY), w->txtKrigDiscretizationGridY);
  PressKey(Qt::Key_Up);
  EXPECT_EQ(K().discretizationY, 6);
  EXPECT_EQ(PressKey(Qt::Key_Down), w->txtKrigDiscretizationGridY);
  EXPECT_EQ(K().discretizationY, 5);
  // Neighbours: the maximum not above 64 nor below the minimum.
  K().maxNeighbors = 64;
  ClickOn(c.updMaxNeighbors.up);
  EXPECT_EQ(K().maxNeighbors, 64);
}

TEST_F(KrigWindowTest, ChangesThatMakeValidationResultsStaleCloseTheValidationWindows) {
  int closed = 0;
  EngineHooks().closeValidationWindows = [&] { ++closed; };
  Type(w->txtKrigDiscretizationGridX, "5");
  EXPECT_EQ(closed, 1);
  w->optCoKrigZModelType[1]->click();
  EXPECT_EQ(closed, 2);
  w->optSimZModelType[1]->click();
  EXPECT_EQ(closed, 3);
  // Choices that leave earlier results valid keep the windows.
  w->optKrigType[1]->click();
  w->optSimType[1]->click();
  w->search[0].updSearchAngle.up->click();
  EXPECT_EQ(closed, 3);
}

TEST_F(KrigWindowTest, OutputFileNameAndFormat) {
  const std::string cwd = QDir::currentPath().toStdString();
  w->boxOutputFileType->setCurrentIndex(1);
  emit w->boxOutputFileType->activated(1);
  EXPECT_EQ(K().outputFormat, kGridSurfer);
  EXPECT_EQ(State().krgOutputFile.substr(State().krgOutputFile.size() - 4), ".grd");
  w->boxOutputFileType->setCurrentIndex(2);
  emit w->boxOutputFileType->activated(2);
  Type(w->txtKrgOutputFile, "result");
  EXPECT_EQ(State().krgOutputFile, cwd + "/result.asc");
  Type(w->txtKrgOutputFile, "x.blk");
  EXPECT_EQ(State().krgOutputFile, cwd + "/x.krg");  // native, and the fill gives ".krg"
  EXPECT_EQ(w->boxOutputFileType->currentIndex(), 0);

  // View of a file that does not exist.
  State().krgOutputFile = "/nonexistent/zq/out.krg";
  w->cmdViewFile->click();
  EXPECT_TRUE(services.messages.Saw("Sorry, the output file /nonexistent/zq/out.krg doesn't yet exist.",
                                    titles::Alert));

  // Browse: a chosen name without extension takes the format's.
  services.dialogs.Choose("/data/grid");
  K().outputFormat = kGridGSLib;
  w->cmdSelectFile->click();
  EXPECT_EQ(State().krgOutputFile, "/data/grid.out");
  ASSERT_FALSE(services.dialogs.requests.empty());
  EXPECT_EQ(services.dialogs.requests.back().filterIndex, 4);
}

TEST_F(KrigWindowTest, UniformGridDialogWritesTheGridAndOkRefillsTheWindow) {
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto& g = static_cast<frmKrigUniformGrid&>(d);
    InFront(&g);
    EXPECT_EQ(g.txtNumberOfPoints[0]->text(), "94");
    Type(g.txtDistanceInterval[0], "10");
    EXPECT_EQ(g.txtNumberOfPoints[0]->text(), "11");
    // An interval that rounds to 0 at the decimals of Y and two more is refused: the text
    // of the box before the edit comes back and the grid stays.
    const QString before = g.txtDistanceInterval[1]->text(), count = g.txtNumberOfPoints[1]->text();
    Type(g.txtDistanceInterval[1], "0.00004");
    EXPECT_EQ(g.txtDistanceInterval[1]->text(), before);
    EXPECT_EQ(g.txtNumberOfPoints[1]->text(), count);
    EXPECT_EQ(K().yInterval, 0.5435);
    g.cmdExit->click();
  });
  w->cmdDefineUniformGrid->click();
  EXPECT_EQ(K().xInterval, 10);
  EXPECT_EQ(K().nx, 11);
  EXPECT_EQ(w->lblNumberOfXPoints->text(), "11");
  EXPECT_TRUE(State().parametersChanged);

  // Cancel puts the grid back.
  answers.ThenDrive([&](QDialog& d) {
    auto& g = static_cast<frmKrigUniformGrid&>(d);
    g.cmdOptimize->click();
    EXPECT_EQ(g.txtNumberOfPoints[0]->text(), "125");
    g.cmdCancel->click();
  });
  w->cmdDefineUniformGrid->click();
  EXPECT_EQ(K().nx, 11);
}

TEST_F(KrigWindowTest, DefineButtonsNeedBuiltData) {
  State().dataBuilt = false;
  LoadKrigingWindow();
  // A guarded box without data says why and shows no setting.
  ClickOn(w->search[0].txtSearchRadius);
  EXPECT_TRUE(services.messages.Saw("Sorry, you cannot set analysis parameters until the data", titles::Alert));
  EXPECT_EQ(Text(w->search[0].txtSearchRadius), "");
  DialogAnswers answers;
  w->cmdDefineUniformGrid->click();
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_TRUE(services.messages.Saw("Sorry, you cannot define an interpolation grid until the data", titles::Alert));
  // With a data worksheet that can be rebuilt, the data are built first.
  KrigWindowHooks().canRebuildData = [] { return true; };
  KrigWindowHooks().rebuildData = [] { return State().dataBuilt = true; };
  answers.ThenCancel();
  w->chkBoundZ->click();
  w->cmdDefineZBounds->click();
  EXPECT_EQ(answers.shown(), std::vector<QString>{"frmZEstBounds"});
}

TEST_F(KrigWindowTest, ZBoundsAndTrendTermDialogs) {
  w->chkBoundZ->click();
  EXPECT_TRUE(K().boundZ);
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto& z = static_cast<frmZEstBounds&>(d);
    InFront(&z);
    EXPECT_EQ(z.lblZMax->text(), "9.00");
    Type(z.txtZEstMax, "5.5");
    Type(z.txtZEstMin, "7");  // above the maximum: the maximum
    z.cmdOK->click();
  });
  w->cmdDefineZBounds->click();
  EXPECT_EQ(K().zEstMax, 5.5);
  EXPECT_EQ(K().zEstMin, 5.5);
  answers.ThenDrive([&](QDialog& d) {
    auto& z = static_cast<frmZEstBounds&>(d);
    z.cmdResetZ->click();
    z.cmdCancel->click();
  });
  w->cmdDefineZBounds->click();
  EXPECT_EQ(K().zEstMin, 5.5);

  State().parametersChanged = false;
  answers.ThenDrive([&](QDialog& d) {
    auto& p = static_cast<frmPolynomial&>(d);
    p.chkXLinear->click();
    p.chkYQuadratic->click();
    p.cmdOK->click();
  });
  w->cmdKrigDefinePolynomial->click();
  EXPECT_EQ(K().driftTerms, (std::array<std::int32_t, 9>{1, 0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(State().parametersChanged);
  answers.ThenDrive([&](QDialog& d) {
    auto& p = static_cast<frmPolynomial&>(d);
    p.chkXLinear->click();
    p.cmdCancel->click();
  });
  w->cmdKrigDefinePolynomial->click();
  EXPECT_EQ(K().driftTerms[0], 1);
}

TEST_F(KrigWindowTest, ToolTipsFollowThePreferenceAndHintsShowInTheStatusLine) {
  w->onActivated();
  EXPECT_EQ(w->cmdCalculate->toolTip(), " Perform interpolation");
  EXPECT_EQ(w->optKrigOutput[1]->toolTip(), " Report estimation error as standard deviation of estimate");
  EXPECT_EQ(w->search[1].txtMinNeighbors->toolTip(), "");  // the covariate tab has none
  State().preferences.ToolTips = false;
  w->onActivated();
  EXPECT_EQ(w->cmdCalculate->toolTip(), "");
  EXPECT_EQ(w->tabInterpolationType->tabToolTip(2), "Conditional and Unconditional Simulation");

  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(w->optKrigOutput[0], &enter);
  EXPECT_EQ(services.status.current, "Report estimation error as variance of estimate");
  QApplication::sendEvent(w->updKrigDiscretizationGridY.up, &enter);
  EXPECT_EQ(services.status.current, "Number of discretization points for block in Y direction");
  SetBusy(true);
  QApplication::sendEvent(w->cmdCalculate, &enter);
  EXPECT_EQ(services.status.current, "Number of discretization points for block in Y direction");
  SetBusy(false);
}

TEST_F(KrigWindowTest, PicturesOfEveryTab) {
  w->resize(w->sizeHint());
  // Fits a 1366 x 768 screen with room for the main window's bars.
  // Fits the main window's area at its first size (80 % of the screen, less its bars).
  EXPECT_LE(w->sizeHint().width(), 900) << w->sizeHint().width();
  EXPECT_LE(w->sizeHint().height(), 500) << w->sizeHint().height();
  const char* names[] = {"krig", "cokrig", "simulate", "idw"};
  for (int t = 0; t < 4; ++t) {
    w->tabInterpolationType->setCurrentIndex(t);
    w->tabSearchNeighborhood->setCurrentIndex(t == 1 ? 1 : 0);
    SaveScreenshot(w, QString("interpolation_window_") + names[t]);
  }
  DialogAnswers answers;
  for (int i = 0; i < 3; ++i)
    answers.Then([&](QDialog& d) {
      SaveScreenshot(&d, d.objectName());
      d.reject();
      return d.result();
    });
  w->cmdDefineUniformGrid->click();
  w->chkBoundZ->click();
  w->cmdDefineZBounds->click();
  w->cmdKrigDefinePolynomial->click();
}

}  // namespace
}  // namespace zq
