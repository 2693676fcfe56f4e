// The Graph Settings dialog on the working records of several kinds of chart: what the
// filling shows, that OK stores the changed controls and only those, the handlers that keep
// dependent controls in step, the entry rules through the shared text-box helper, the spin
// arrows, the sub-dialog buttons, Cancel and the close box, tool tips and hints, keyboard
// reach, and a picture of each tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/analysis_state.h"
#include "core/status.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "graph_settings/graph_edit.h"
#include "platform/chart_renderer.h"
#include "shell/form_position.h"
#include "support/typing_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/scripted_services.h"
#include "support/screenshot_qt.h"

namespace zq {
namespace {

using test::Type;

// Shown on its tab (the tab itself may be another than the one selected).
bool Shown(const QWidget* w) { return !w->isHidden(); }

class GraphAnnotateTest : public test::ServicesTest {
 protected:
  void TearDown() override { GraphEditorHooks() = {}; }

  // An isotropic variogram chart: XY, one series, user-defined Y axis.
  static void VariogramRecords() {
    auto& s = State();
    s.graphCurrentDetails = GraphDetails{};
    s.graphCurrentStyle = ChartStyle{};
    s.graphCurrentDetails.chartKind = kChartXY;
    InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmAutocorgraph");
    GraphDetails& d = s.graphCurrentDetails;
    d.titleText = "  Isotropic Variogram ";
    d.xAxis.titleText = "Separation Distance (h)";
    d.yAxis.titleText = "Semivariance";
    d.yAxis.autoScale = false;
    d.yAxis.userMin = 0;
    d.yAxis.userMax = 22.126;
    d.yAxis.autoMax = 20;
    d.yAxis.numberFormat = "#0.00";
    d.symbolShape[1] = 3;
    s.graphCurrentStyle.modelLinePresent = true;
    s.graphCurrentStyle.referenceLinePresent = true;
  }
  // A 3-D map of the estimation error (only the error surface shown).
  static void ErrorMapRecords() {
    auto& s = State();
    s.graphCurrentDetails = GraphDetails{};
    s.graphCurrentStyle = ChartStyle{};
    s.graphCurrentDetails.chartKind = kChart3D;
    InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmMapGraphKL");
    GraphDetails& d = s.graphCurrentDetails;
    d.zAxis.autoScale = true;
    d.zAxis.autoMin = 0;
    d.zAxis.autoMax = 10;
    d.zAxis.axisMin = 0;
    d.zAxis.axisMax = 10;
    d.zAxis.numberFormat = "#0.0";
    d.errorAutoScale = true;
    d.errorAutoMin = 1;
    d.errorAutoMax = 4;
    d.errorAxisMin = 1;
    d.errorAxisMax = 4;
    d.errorNumberFormat = "0.000E+00";
    ContourDetails& c = s.graphCurrentContours;
    c = ContourDetails{};
    c.showZ = false;
    c.showError = true;
    c.projection = 3;
    c.bandCount = 10;
    c.dataZMin = 0;
    c.dataZMax = 10;
    c.dataErrorMin = 1;
    c.dataErrorMax = 4;
    SetEqualContourLevels(c);
  }

  // One opening of the dialog, driven by `drive` (which closes it).
  GraphEditEnd Open(frmGraphAnnotate& dlg, std::function<void()> drive) {
    answers.ThenDrive([&](QDialog&) {
      test::InFront(&dlg);
      drive();
    });
    return dlg.GraphAnnotateKL();
  }
  test::DialogAnswers answers;
};

TEST_F(GraphAnnotateTest, VariogramChartOpensFilledAndMarksNothing) {
  VariogramRecords();
  SaveLastTab("frmGraphAnnotate", "tabGraphAnnotate", "contour details");
  State().graphChanged = true;  // left by an earlier edit
  const GraphDetails before = State().graphCurrentDetails;
  const ChartStyle styleBefore = State().graphCurrentStyle;
  frmGraphAnnotate dlg;
  const GraphEditEnd end = Open(dlg, [&] {
    // A 2-D chart reopened on the contour tab opens on General.
    EXPECT_EQ(dlg.tabGraphAnnotate->currentWidget()->objectName().toStdString(), "general");
    EXPECT_FALSE(dlg.tabGraphAnnotate->isTabEnabled(3));
    EXPECT_EQ(dlg.property("helpContextId").toInt(), frmGraphAnnotate::kHelpGeneral);
    EXPECT_EQ(dlg.txtGraphTitle->text(), "Isotropic Variogram");
    EXPECT_EQ(dlg.titleFont.name->text(), "Arial");
    EXPECT_EQ(dlg.titleFont.size->text(), "8");
    EXPECT_FALSE(Shown(dlg.fraLegend));
    EXPECT_TRUE(Shown(dlg.fraSymbols));
    EXPECT_FALSE(Shown(dlg.fraPostingSymbols));
    EXPECT_FALSE(Shown(dlg.FraBars));
    EXPECT_FALSE(Shown(dlg.axis[2].frame));
    EXPECT_FALSE(Shown(dlg.axis[2].pnlFormat));
    EXPECT_EQ(dlg.boxSymbolType->currentText().toStdString(), "Filled Square");
    EXPECT_EQ(dlg.boxBordersLegend->currentText(), "Etched Out");
    EXPECT_EQ(dlg.lblLinesSVar->text(), "Sample Variance");
    // Y user-defined: unlocked white boxes with the user's limits in the axis format.
    EXPECT_TRUE(dlg.axis[1].optOrigin[1]->isChecked());
    EXPECT_FALSE(dlg.axis[1].txtMax->isReadOnly());
    EXPECT_EQ(dlg.axis[1].txtMax->text(), "22.13");
    EXPECT_EQ(dlg.axis[1].txtDecimals->text(), "2");
    EXPECT_FALSE(dlg.axis[1].chkExponential->isChecked());
    // X automatic: locked boxes on the button face, still showing the user's limits.
    EXPECT_TRUE(dlg.axis[0].txtMax->isReadOnly());
    EXPECT_EQ(FromQColor(dlg.axis[0].txtMax->palette().color(QPalette::Base)), State().buttonFaceColor);
    EXPECT_FALSE(State().graphChanged);
    dlg.cmdExit->click();
  });
  EXPECT_EQ(end, GraphEditEnd::Ok);
  // Nothing changed: nothing is written, not even a limit rounded to its two decimals.
  EXPECT_EQ(State().graphCurrentDetails, before);
  EXPECT_EQ(State().graphCurrentStyle, styleBefore);
  EXPECT_FALSE(State().graphChanged);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(GraphAnnotateTest, OkStoresTheChangedControls) {
  VariogramRecords();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    Type(dlg.txtGraphTitle, "Walker Lake V");
    Type(dlg.axis[1].txtMax, "30");
    answers.ThenColor(QColor(255, 0, 0));
    dlg.pnlSymbolColor->click();
    EXPECT_EQ(PanelColor(dlg.pnlSymbolColor), MakeRgb(255, 0, 0));
    EXPECT_EQ(State().graphCurrentDetails.symbolColor[1], 0);  // until OK
    dlg.boxSymbolType->setCurrentIndex(9);                     // "Open circle", written at once
    EXPECT_EQ(State().graphCurrentDetails.symbolShape[1], 10);
    dlg.boxBordersGraph->setCurrentText("Shadow");
    dlg.boxLineModelPattern->setCurrentText("Dash Dot");
    dlg.axis[0].optOrigin[1]->click();  // X user-defined
    dlg.axis[1].chkExponential->click();
    EXPECT_TRUE(State().graphChanged);
    dlg.cmdExit->click();
  });
  const GraphDetails& d = State().graphCurrentDetails;
  EXPECT_EQ(d.titleText, "Walker Lake V");
  EXPECT_EQ(d.yAxis.userMax, 30);
  EXPECT_EQ(d.yAxis.axisMax, 30);
  EXPECT_FALSE(d.yAxis.autoScale);
  EXPECT_EQ(d.yAxis.numberFormat, "#0.00E+00");
  EXPECT_EQ(d.symbolColor[1], MakeRgb(255, 0, 0));
  EXPECT_EQ(d.symbolShape[1], 10);
  EXPECT_FALSE(d.xAxis.autoScale);
  EXPECT_EQ(d.xAxis.axisMin, d.xAxis.userMin);
  EXPECT_EQ(State().graphCurrentStyle.graphBorderType, 3);
  EXPECT_EQ(State().graphCurrentStyle.modelLinePattern, 7);
  // What was not touched keeps its value.
  EXPECT_EQ(d.xAxis.numberFormat, State().preferences.fmtX);
  EXPECT_EQ(d.footnoteFontStyle, "Normal");
}

TEST_F(GraphAnnotateTest, EntryRulesCorrectBoxesAsTheyAreLeft) {
  VariogramRecords();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    dlg.tabGraphAnnotate->setCurrentIndex(2);
    struct Case {
      QLineEdit* box;
      const char* typed;
      const char* shown;
    };
    const Case cases[] = {
        {dlg.txtAxisLinesWidth, "25", "20"},  {dlg.txtAxisLinesWidth, "-3", "1"},
        {dlg.txtAxisLinesWidth, "3.5", "4"},  {dlg.txtAxisLinesWidth, "wide", "4"},  // back to its text
        {dlg.axis[0].txtDecimals, "12", "9"}, {dlg.axis[0].txtDecimals, "-1", "2"},
    };
    for (const Case& c : cases) {
      Type(c.box, c.typed);
      EXPECT_EQ(c.box->text(), c.shown) << c.typed;
    }
    // Decimals left at 0 clear the exponential box; checking it with 0 decimals gives 1.
    dlg.axis[0].chkExponential->setChecked(true);
    Type(dlg.axis[0].txtDecimals, "0.4");
    EXPECT_EQ(dlg.axis[0].txtDecimals->text(), "0");
    EXPECT_FALSE(dlg.axis[0].chkExponential->isChecked());
    dlg.axis[0].chkExponential->setChecked(true);
    EXPECT_EQ(dlg.axis[0].txtDecimals->text(), "1");
    dlg.tabGraphAnnotate->setCurrentIndex(1);
    // A maximum below the minimum takes the minimum, in the axis format.
    Type(dlg.axis[1].txtMin, "10");
    Type(dlg.axis[1].txtMax, "5");
    EXPECT_EQ(dlg.axis[1].txtMax->text(), "10.00");
    Type(dlg.txtSymbolSize, "30");
    EXPECT_EQ(dlg.txtSymbolSize->text(), "24");
    Type(dlg.axis[1].txtMajor, "1");
    EXPECT_EQ(dlg.axis[1].txtMajor->text(), "2");
    dlg.cmdExit->click();
  });
  const GraphDetails& d = State().graphCurrentDetails;
  EXPECT_EQ(State().graphCurrentStyle.axisLineWidth, 4);
  EXPECT_EQ(d.xAxis.numberFormat, "#0.0E+00");
  EXPECT_EQ(d.yAxis.userMin, 10);
  EXPECT_EQ(d.yAxis.userMax, 10);
  EXPECT_EQ(d.symbolSize[1], 24);
  EXPECT_EQ(d.yAxis.majorTicks, 2);
}

TEST_F(GraphAnnotateTest, HandlersKeepDependentControlsInStep) {
  VariogramRecords();
  State().graphCurrentStyle.axisLinesAllSides = true;
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    // The axis-box pair shows one flag.
    EXPECT_TRUE(dlg.chkGraphPlotInteriorBox->isChecked());
    dlg.chkGraphPlotInteriorBox->click();
    EXPECT_FALSE(dlg.chkAxisLinesAllsides->isChecked());
    dlg.chkAxisLinesAllsides->click();
    EXPECT_TRUE(dlg.chkGraphPlotInteriorBox->isChecked());
    // Origin options lock and unlock the range boxes, keeping their numbers.
    dlg.axis[1].optOrigin[0]->click();
    EXPECT_TRUE(dlg.axis[1].txtMin->isReadOnly());
    EXPECT_EQ(dlg.axis[1].txtMax->text(), "22.13");
    dlg.axis[1].optOrigin[1]->click();
    EXPECT_FALSE(dlg.axis[1].txtMin->isReadOnly());
    EXPECT_EQ(FromQColor(dlg.axis[1].txtMin->palette().color(QPalette::Base)), MakeRgb(255, 255, 255));
    // Default colours: the three panels take the button face and the pair is cleared.
    dlg.cmdGraphColorDefault->click();
    EXPECT_EQ(PanelColor(dlg.pnlPlotExterior), State().buttonFaceColor);
    EXPECT_FALSE(dlg.chkAxisLinesAllsides->isChecked());
    // Spin arrows, from the mouse and from the Up and Down keys in the box.
    dlg.txtSymbolSize->setText("24");
    dlg.updSymbolSizeUp->click();
    EXPECT_EQ(dlg.txtSymbolSize->text(), "24");
    dlg.txtSymbolSize->setText("30");
    dlg.updSymbolSizeDown->click();
    EXPECT_EQ(dlg.txtSymbolSize->text(), "29");
    ASSERT_EQ(test::ClickOn(dlg.axis[0].txtMinor), dlg.axis[0].txtMinor);  // on the axis scaling tab
    EXPECT_EQ(test::PressKey(Qt::Key_Up), dlg.axis[0].txtMinor);
    EXPECT_EQ(dlg.axis[0].txtMinor->text(), "3");
    dlg.cmdExit->click();
  });
  const GraphDetails& d = State().graphCurrentDetails;
  EXPECT_EQ(d.plotExteriorColor, State().buttonFaceColor);
  EXPECT_FALSE(State().graphCurrentStyle.axisLinesAllSides);
  EXPECT_EQ(d.symbolSize[1], 29);
  EXPECT_EQ(d.xAxis.minorTicks, 3);
}

TEST_F(GraphAnnotateTest, BarChartShowsItsBarsAndCapsTheLabels) {
  auto& s = State();
  s.graphCurrentDetails = GraphDetails{};
  s.graphCurrentDetails.chartKind = kChartBar;
  InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmFreqZ");
  s.graphCurrentDetails.barCount = 20;
  s.graphCurrentDetails.barFillPattern = 2;
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    EXPECT_TRUE(Shown(dlg.FraBars));
    EXPECT_FALSE(Shown(dlg.fraSymbols));
    EXPECT_EQ(dlg.axis[0].ticksFrame->title(), "Number of Labels");
    EXPECT_EQ(dlg.axis[0].lblMajor->text(), "labels");
    EXPECT_FALSE(dlg.axis[0].txtMinor->isVisibleTo(dlg.axis[0].ticksFrame));
    EXPECT_EQ(dlg.boxElementPattern->currentText(), "Solid");
    Type(dlg.txtNumberofBars, "10");
    Type(dlg.axis[0].txtMajor, "15");
    dlg.boxElementPattern->setCurrentText("Vertical");
    // The bar-count arrows stop at 2 and 999.
    dlg.txtNumberofBars->setText("2");
    dlg.updNumberofBarsDown->click();
    EXPECT_EQ(dlg.txtNumberofBars->text(), "2");
    dlg.txtNumberofBars->setText("10");
    dlg.cmdExit->click();
  });
  EXPECT_EQ(s.graphCurrentDetails.barCount, 10);
  EXPECT_EQ(s.graphCurrentDetails.xAxis.majorTicks, 10);
  EXPECT_EQ(s.graphCurrentDetails.barFillPattern, 17);
}

TEST_F(GraphAnnotateTest, ErrorMapEditsItsErrorBlockAndContours) {
  ErrorMapRecords();
  auto& s = State();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    EXPECT_TRUE(dlg.tabGraphAnnotate->isTabEnabled(3));
    EXPECT_TRUE(Shown(dlg.axis[2].frame));
    // The Z boxes load the error block: its range in use and its format.
    EXPECT_EQ(dlg.axis[2].txtMin->text(), "1.000E+00");
    EXPECT_EQ(dlg.axis[2].txtMax->text(), "4.000E+00");
    EXPECT_EQ(dlg.axis[2].txtDecimals->text(), "3");
    EXPECT_TRUE(dlg.axis[2].chkExponential->isChecked());
    EXPECT_FALSE(dlg.chkAxisLinesAllsides->isEnabled());
    dlg.tabGraphAnnotate->setCurrentIndex(3);
    EXPECT_EQ(dlg.property("helpContextId").toInt(), frmGraphAnnotate::kHelpContours);
    EXPECT_TRUE(dlg.optGraphType3->isChecked());
    EXPECT_TRUE(dlg.txtSurfaceWireframeWeave->isEnabled());
    // 2-d disables the 3-D boxes and the weave even with the wireframe checked.
    dlg.optGraphType2->click();
    EXPECT_FALSE(dlg.chkSurfaceSolidPedestal->isEnabled());
    EXPECT_FALSE(dlg.txtSurfaceWireframeWeave->isEnabled());
    EXPECT_TRUE(dlg.txtHeightWidth->isReadOnly());
    dlg.optGraphType3->click();
    EXPECT_TRUE(dlg.txtSurfaceWireframeWeave->isEnabled());
    dlg.chkSurfaceWireframe->click();
    EXPECT_FALSE(dlg.txtSurfaceWireframeWeave->isEnabled());
    // The contour count goes into the record at once, levels spread anew.
    dlg.txtNumberOfContours->setText("12");
    dlg.updNumberOfContoursDown->click();
    EXPECT_EQ(s.graphCurrentContours.bandCount, 11);
    EXPECT_DOUBLE_EQ(s.graphCurrentContours.zLevels[12], 10);
    // At its stop the arrow changes neither the box nor the record.
    dlg.txtNumberOfContours->setText("15");
    dlg.updNumberOfContoursUp->click();
    EXPECT_EQ(dlg.txtNumberOfContours->text(), "15");
    EXPECT_EQ(s.graphCurrentContours.bandCount, 11);
    dlg.txtNumberOfContours->setText("11");
    // A count entered but not changed spreads nothing: levels set by hand stay.
    s.graphCurrentContours.zLevels[2] = 0.5;
    Type(dlg.txtNumberOfContours, "11.0");
    EXPECT_EQ(dlg.txtNumberOfContours->text(), "11");
    EXPECT_EQ(s.graphCurrentContours.zLevels[2], 0.5);
    Type(dlg.txtHeightWidth, "-0.75");
    EXPECT_EQ(dlg.txtHeightWidth->text(), "0.75");
    // The error range may not be narrower than the error data (1 to 4).
    dlg.tabGraphAnnotate->setCurrentIndex(1);
    dlg.axis[2].optOrigin[1]->click();
    Type(dlg.axis[2].txtMax, "3");
    EXPECT_EQ(dlg.axis[2].txtMax->text(), "4.000E+00");
    Type(dlg.axis[2].txtMax, "6");
    dlg.cmdExit->click();
  });
  const GraphDetails& d = s.graphCurrentDetails;
  EXPECT_FALSE(d.errorAutoScale);
  EXPECT_EQ(d.errorUserMax, 6);
  EXPECT_EQ(d.errorAxisMax, 6);
  // The Z block and its levels are not the error map's.
  EXPECT_EQ(d.zAxis.axisMax, 10);
  EXPECT_EQ(d.zAxis.numberFormat, "#0.0");
  EXPECT_FALSE(s.graphCurrentContours.surfaceWireframe);
  EXPECT_EQ(s.graphCurrentContours.projection, 3);
  EXPECT_DOUBLE_EQ(s.graphCurrentContours.heightWidthRatio, 0.75);
}

TEST_F(GraphAnnotateTest, WiderZRangeSpreadsTheLevelsANarrowerOneKeepsThem) {
  auto& s = State();
  for (auto [typedMin, typedMax, respread] : {std::tuple{"2", "8", false}, std::tuple{"-5", "10", true}}) {
    ErrorMapRecords();
    s.graphCurrentContours.showZ = true;
    s.graphCurrentContours.showError = false;
    s.graphCurrentDetails.zAxis.autoScale = false;
    // The data lie at 5: any range around it is allowed.
    s.graphCurrentDetails.zAxis.autoMin = 5;
    s.graphCurrentDetails.zAxis.autoMax = 5;
    s.graphCurrentContours.zLevels[2] = 1.5;  // set by hand
    frmGraphAnnotate dlg;
    Open(dlg, [&] {
      EXPECT_EQ(dlg.axis[2].txtMax->text(), "10.0");
      Type(dlg.axis[2].txtMin, typedMin);
      Type(dlg.axis[2].txtMax, typedMax);
      dlg.cmdExit->click();
    });
    EXPECT_EQ(s.graphCurrentDetails.zAxis.axisMin, std::stod(typedMin));
    if (respread) {
      EXPECT_EQ(s.graphCurrentContours.dataZMin, -5);
      EXPECT_DOUBLE_EQ(s.graphCurrentContours.zLevels[1], -5);
      EXPECT_DOUBLE_EQ(s.graphCurrentContours.zLevels[2], -3.5);
    } else {
      EXPECT_EQ(s.graphCurrentContours.zLevels[2], 1.5);
    }
  }
}

// OK writes the legend title of a 3-D chart or of a chart of several series; a posting map
// (whose series are its classes) and a chart of one series keep theirs.
TEST_F(GraphAnnotateTest, LegendTitleIsStoredByTheKindOfChart) {
  struct Case {
    const char* graphId;
    int kind;
    int series;
    bool stored;
  } cases[] = {
      {"frmMapGraphKL", kChart3D, 1, true},
      {"frmAutocorgraph LogLog", kChartXY, 2, true},
      {"frmPosting2d", kChartXY, 4, false},
      {"frmPosting1d2", kChartXY, 1, false},
      {"frmTransect", kChartXY, 1, false},
  };
  auto& s = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphId);
    s.graphCurrentDetails = GraphDetails{};
    s.graphCurrentStyle = ChartStyle{};
    s.graphCurrentDetails.chartKind = c.kind;
    InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, c.graphId);
    s.graphCurrentDetails.seriesCount = c.series;
    s.graphCurrentDetails.legendText = "Before";
    s.graphCurrentStyle.legendPresent = true;
    frmGraphAnnotate dlg;
    Open(dlg, [&] {
      Type(dlg.txtLegend, "After");
      Type(dlg.txtGraphTitle, "Title");
      dlg.cmdExit->click();
    });
    EXPECT_EQ(s.graphCurrentDetails.legendText, c.stored ? "After" : "Before");
    EXPECT_EQ(s.graphCurrentDetails.titleText, "Title");
  }
}

// Each font button's dialog offers a colour: the group's three labels show the font in it
// and OK stores it in the group's colour fields; confirmed untouched, the colour is black.
TEST_F(GraphAnnotateTest, FontDialogsColourTheirLabelsAndTheRecord) {
  using Group = frmGraphAnnotate::FontGroup frmGraphAnnotate::*;
  struct Case {
    const char* what;
    Group group;
    const char* color;
    Rgb rgb;
    std::function<std::vector<Rgb>(const GraphDetails&)> stored;
  } cases[] = {
      {"title", &frmGraphAnnotate::titleFont, "Blue", MakeRgb(0, 0, 255),
       [](const GraphDetails& d) { return std::vector<Rgb>{d.titleColor}; }},
      {"footnote", &frmGraphAnnotate::footnoteFont, "Red", MakeRgb(255, 0, 0),
       [](const GraphDetails& d) { return std::vector<Rgb>{d.footnoteColor}; }},
      {"legend", &frmGraphAnnotate::legendFont, "Green", MakeRgb(0, 128, 0),
       [](const GraphDetails& d) { return std::vector<Rgb>{d.legendColor}; }},
      {"axis titles", &frmGraphAnnotate::axisTitlesFont, "Purple", MakeRgb(128, 0, 128),
       [](const GraphDetails& d) { return std::vector<Rgb>{d.xAxis.titleColor, d.yAxis.titleColor}; }},
      {"axis values", &frmGraphAnnotate::axisValuesFont, "Teal", MakeRgb(0, 128, 128),
       [](const GraphDetails& d) { return std::vector<Rgb>{d.xAxis.valueColor, d.yAxis.valueColor}; }},
  };
  auto& s = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.graphCurrentDetails = GraphDetails{};
    s.graphCurrentStyle = ChartStyle{};
    s.graphCurrentDetails.chartKind = kChartXY;
    InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmAutocorgraph LogLog");
    s.graphCurrentDetails.seriesCount = 2;
    s.graphCurrentStyle.legendPresent = true;
    frmGraphAnnotate dlg;
    const frmGraphAnnotate::FontGroup& g = dlg.*c.group;
    Open(dlg, [&] {
      answers.ThenFontColor(c.color);
      test::ClickThroughWindow(g.change);
      EXPECT_EQ(answers.remaining(), 0);
      for (QLabel* l : {g.name, g.size, g.style})
        EXPECT_EQ(FromQColor(l->palette().color(QPalette::WindowText)), c.rgb) << l->objectName().toStdString();
      EXPECT_EQ(c.stored(s.graphCurrentDetails).front(), 0) << "until OK";
      test::ClickThroughWindow(dlg.cmdExit);
    });
    for (Rgb stored : c.stored(s.graphCurrentDetails)) EXPECT_EQ(stored, c.rgb);

    // Opened again, the dialog's colour starts at black: confirmed as it is, black is stored.
    frmGraphAnnotate again;
    const frmGraphAnnotate::FontGroup& h = again.*c.group;
    Open(again, [&] {
      EXPECT_EQ(FromQColor(h.name->palette().color(QPalette::WindowText)), c.rgb) << "filled from the record";
      answers.ThenFontColor("");
      test::ClickThroughWindow(h.change);
      EXPECT_EQ(FromQColor(h.style->palette().color(QPalette::WindowText)), 0);
      test::ClickThroughWindow(again.cmdExit);
    });
    for (Rgb stored : c.stored(s.graphCurrentDetails)) EXPECT_EQ(stored, 0);
  }
}

// The font dialog keeps what the user did not change: the stored face (not installed here)
// shows as its nearest match, and OK with only a colour chosen keeps the stored name, the
// style words following the rule ("Regular" when none); another face chosen is taken, and
// OK stores what the labels show.
TEST_F(GraphAnnotateTest, FontDialogKeepsTheStoredFaceUnlessAnotherIsChosen) {
  VariogramRecords();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    ASSERT_EQ(dlg.titleFont.name->text(), "Arial");
    answers.ThenFontColor("Blue");
    test::ClickThroughWindow(dlg.titleFont.change);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(dlg.titleFont.name->text(), "Arial");
    EXPECT_EQ(dlg.titleFont.size->text(), "8");
    EXPECT_EQ(dlg.titleFont.style->text(), "Regular");

    // Another face, chosen in the list of faces by its name typed there.
    answers.ThenDrive([](QDialog& d) {
      test::InFront(&d);
      test::PressKey(Qt::Key_F, Qt::AltModifier);
      auto* faces = qobject_cast<QListView*>(QApplication::focusWidget());
      ASSERT_NE(faces, nullptr) << "Alt+F did not reach the list of faces";
      test::TypeKeys("DejaVu Serif");
      EXPECT_EQ(faces->currentIndex().data().toString(), "DejaVu Serif");
      auto* buttons = d.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      test::ClickThroughWindow(buttons->button(QDialogButtonBox::Ok));
    });
    test::ClickThroughWindow(dlg.titleFont.change);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(dlg.titleFont.name->text(), "DejaVu Serif");
    test::ClickThroughWindow(dlg.cmdExit);
  });
  EXPECT_EQ(State().graphCurrentDetails.titleFontName, "DejaVu Serif");
  EXPECT_EQ(State().graphCurrentDetails.titleFontStyle, "Regular");
}

TEST_F(GraphAnnotateTest, TransectAndPostingShowTheirOwnFrames) {
  auto& s = State();
  s.graphCurrentDetails = GraphDetails{};
  s.graphCurrentDetails.chartKind = kChartXY;
  InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmTransect");
  {
    frmGraphAnnotate dlg;
    Open(dlg, [&] {
      EXPECT_FALSE(Shown(dlg.axis[1].frame));
      EXPECT_FALSE(Shown(dlg.axis[1].pnlFormat));
      EXPECT_TRUE(Shown(dlg.axis[2].frame));
      EXPECT_TRUE(Shown(dlg.axis[2].pnlFormat));
      EXPECT_EQ(dlg.fraSymbols->title(), "Symbol for Posting");
      EXPECT_TRUE(Shown(dlg.fraLegend));
      dlg.cmdCancel->click();
    });
  }
  InitGraphDetails(s.graphCurrentDetails, s.graphCurrentStyle, "frmPosting2d");
  struct Levels {
    int classes = 4;
    bool operator==(const Levels&) const = default;
  } own, working;
  // The posting dialog: its Cancel puts the symbols and the levels back.
  GraphEditorHooks().definePostingSymbols = [&] {
    s.graphCurrentDetails.symbolColor[3] = 255;
    working.classes = 6;
    s.cancelFlag = true;
  };
  GraphEditRecords records(s.graphPosting2dZ, s.graphPosting2dZStyle);
  s.graphPosting2dZ = s.graphCurrentDetails;
  records.more.push_back(LinkWorkingRecord(own, working));
  frmGraphAnnotate dlg;
  RunGraphEdit(records, [&] {
    return Open(dlg, [&] {
      EXPECT_FALSE(Shown(dlg.fraSymbols));
      EXPECT_TRUE(Shown(dlg.fraPostingSymbols));
      EXPECT_TRUE(dlg.cmdDefinePostingSymbols->isEnabled());
      dlg.cmdDefinePostingSymbols->click();
      EXPECT_EQ(s.graphCurrentDetails.symbolColor[3], 0);
      EXPECT_EQ(working.classes, 4);
      dlg.cmdExit->click();
    });
  }, {});
  EXPECT_FALSE(s.cancelFlag);
}

TEST_F(GraphAnnotateTest, ContourButtonHandsTheZRangeAndTakesTheCount) {
  ErrorMapRecords();
  auto& s = State();
  s.graphCurrentContours.showZ = true;
  const GraphDetails before = s.graphCurrentDetails;
  std::pair<double, double> handed;
  int opened = 0;
  GraphEditorHooks().defineContours = [&] {
    ++opened;
    handed = {s.graphCurrentDetails.zAxis.userMin, s.graphCurrentDetails.zAxis.userMax};
    s.graphCurrentContours.bandCount = opened == 1 ? 7 : 3;
    s.cancelFlag = opened == 2;
  };
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    dlg.tabGraphAnnotate->setCurrentIndex(1);
    dlg.axis[2].optOrigin[1]->click();
    Type(dlg.axis[2].txtMin, "-10");
    Type(dlg.axis[2].txtMax, "90");
    dlg.tabGraphAnnotate->setCurrentIndex(3);
    dlg.cmdContoursDefine->click();
    EXPECT_EQ(handed, std::make_pair(-10.0, 90.0));
    EXPECT_EQ(s.graphCurrentDetails, before);
    EXPECT_EQ(dlg.txtNumberOfContours->text(), "7");
    // Cancelled: the contour record goes back, the count shows it.
    dlg.cmdContoursDefine->click();
    EXPECT_EQ(s.graphCurrentContours.bandCount, 7);
    EXPECT_EQ(dlg.txtNumberOfContours->text(), "7");
    dlg.cmdExit->click();
  });
  EXPECT_EQ(opened, 2);
}

TEST_F(GraphAnnotateTest, SubDialogButtonsWaitForTheirDialogs) {
  ErrorMapRecords();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    EXPECT_FALSE(dlg.cmdContoursDefine->isEnabled());
    dlg.cmdCancel->click();
  });
}

TEST_F(GraphAnnotateTest, CancelCloseBoxAndEscStoreNothing) {
  VariogramRecords();
  const GraphDetails before = State().graphCurrentDetails;
  frmGraphAnnotate dlg;
  // The close box (closing the window) is Cancel.
  EXPECT_EQ(Open(dlg, [&] {
              Type(dlg.txtGraphTitle, "Changed");
              dlg.close();
              EXPECT_FALSE(dlg.isVisible());
            }),
            GraphEditEnd::Cancel);
  // Esc.
  EXPECT_EQ(Open(dlg, [&] {
              Type(dlg.txtGraphTitle, "Changed");
              // On to a control that is no entry box (Esc in a box stays there).
              for (int i = 0; i < 20 && qobject_cast<QLineEdit*>(QApplication::focusWidget()); ++i) test::PressTab();
              ASSERT_NE(QApplication::focusWidget(), nullptr);
              ASSERT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
              test::PressKey(Qt::Key_Escape);
            }),
            GraphEditEnd::Cancel);
  EXPECT_EQ(State().graphCurrentDetails, before);
  EXPECT_FALSE(State().graphChanged);
  EXPECT_FALSE(State().cancelFlag);
}

TEST_F(GraphAnnotateTest, TooltipsFollowThePreferenceAndHintsTheBusyState) {
  VariogramRecords();
  frmGraphAnnotate dlg;
  Open(dlg, [&] {
    EXPECT_EQ(dlg.cmdExit->toolTip(), " Close window and apply changes");
    EXPECT_EQ(dlg.pnlLinesModelColor->toolTip(), " Click to change model line color");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(dlg.txtSymbolSize, &enter);
    EXPECT_EQ(services.status.current, "Size of symbols in points (4-24)");
    QApplication::sendEvent(dlg.axis[0].optOrigin[0], &enter);
    EXPECT_EQ(services.status.current, "Axis range is calculated automatically, with zero as minimum value");
    QApplication::sendEvent(dlg.fraSymbols, &enter);
    EXPECT_EQ(services.status.current, "");
    SetBusy(true);
    QApplication::sendEvent(dlg.cmdExit, &enter);
    EXPECT_EQ(services.status.current, "");
    SetBusy(false);
    dlg.cmdExit->click();
  });
  State().preferences.ToolTips = false;
  Open(dlg, [&] {
    EXPECT_TRUE(dlg.cmdExit->toolTip().isEmpty());
    EXPECT_TRUE(dlg.txtGraphTitle->toolTip().isEmpty());
    dlg.cmdCancel->click();
  });
}

// Every enabled control of each tab takes the focus from the keyboard, in the visual
// order of its tab; a picture of each tab is kept.
TEST_F(GraphAnnotateTest, EveryControlIsReachableByKeyboard) {
  for (int kind : {kChartXY, kChart3D}) {
    if (kind == kChartXY) {
      VariogramRecords();
    } else {
      ErrorMapRecords();
    }
    frmGraphAnnotate dlg;
    Open(dlg, [&] {
      const int tabs = kind == kChart3D ? 4 : 3;
      for (int t = 0; t < tabs; ++t) {
        // The tab clicked, then the focus chain walked with Tab, as the user does.
        QTabBar* bar = dlg.tabGraphAnnotate->tabBar();
        test::ClickOn(bar, bar->tabRect(t).center());
        ASSERT_EQ(dlg.tabGraphAnnotate->currentIndex(), t);
        QWidget* page = dlg.tabGraphAnnotate->currentWidget();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QSet<QWidget*> reached;
        for (int i = 0; i < 200; ++i) {
          QWidget* f = QApplication::focusWidget();
          if (!f) break;
          reached.insert(f);
          test::PressTab();
        }
        for (QWidget* w : page->findChildren<QWidget*>()) {
          const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w) ||
                               qobject_cast<QTabBar*>(w);
          if (!control || !w->isVisible() || !w->isEnabled()) continue;
          EXPECT_TRUE(reached.contains(w)) << "tab " << t << ": " << w->objectName().toStdString();
        }
        // The options of a pair are one stop of the Tab key; the arrow keys choose within it.
        for (QRadioButton* r : page->findChildren<QRadioButton*>()) {
          if (!r->isVisible() || !r->isEnabled()) continue;
          bool pairReached = false;
          for (QRadioButton* o : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            pairReached = pairReached || reached.contains(o);
          EXPECT_TRUE(pairReached) << r->objectName().toStdString();
        }
        if (kind == kChartXY || t == 3) {
          static const char* names[4] = {"general", "axis_scaling", "axis_titles", "contour_details"};
          test::SaveScreenshot(&dlg, QString("graph_settings_") + names[t]);
        }
        if (t == 0 && kind == kChartXY)
          for (int inner = 1; inner < 3; ++inner) {
            dlg.SSActiveTabs1->setCurrentIndex(inner);
            test::SaveScreenshot(&dlg, QString("graph_settings_general_") + (inner == 1 ? "borders" : "lines"));
          }
        dlg.SSActiveTabs1->setCurrentIndex(0);
      }
      dlg.cmdCancel->click();
    });
  }
}

}  // namespace
}  // namespace zq
