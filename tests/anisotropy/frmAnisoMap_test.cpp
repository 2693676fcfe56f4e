// The semivariance surface windows as the program runs them: Walker Lake calculated in the
// autocorrelation window, the Surface button through the program's registration, the chart
// against the surface calculation, the azimuth tools, Set, the projection switch, the
// windows that cannot load, and the resets that close them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include "../autocorrelation/autocor_window_fixture.h"
#include "anisotropy/frmAnisoMap.h"
#include "anisotropy/surface_calc.h"
#include "core/number_format.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "maps/contour_palettes.h"
#include "maps/frmMapContours.h"
#include "core/status.h"
#include "support/pointer_qt.h"
#include "support/dialog_answers_qt.h"
#include "semivariance/semivariance_vars.h"
#include "platform/chart_widget.h"
#include "platform/qt_services.h"
#include "support/typing_qt.h"
#include "variogram_graphs/draw_dispatch.h"

namespace zq {
namespace {

class AnisoMapWindowTest : public test::AutocorWindowTest {
 protected:
  // Calculates Z in its autocorrelation window and presses its Surface button, with the
  // surface window as the program's registration installed it.
  frmAnisoMap* OpenSurface(frmAutocor* autocor) {
    test::ClickThroughWindow(autocor->cmdCalculate);
    Settle();
    AutocorTargets() = registeredTargets;
    test::ClickThroughWindow(autocor->cmdSurface);
    Settle();
    return frmAnisoMap::Existing(AnalysisVariable::Z);
  }
  std::string Deg(const std::string& n) { return n + State().degreeMark; }
};

TEST_F(AnisoMapWindowTest, WalkerLakeSurfaceWithItsAzimuthLine) {
  LoadWalker();
  frmAutocor* autocor = OpenWindow();
  ASSERT_NE(autocor, nullptr);
  frmAnisoMap* w = OpenSurface(autocor);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_TRUE(w->windowTitle().contains("Anisotropic Variogram Map"));

  // The chart holds the surface of the calculation.
  const LagSettings& lag = State().semLagSettingsZ;
  std::vector<double> store;
  SurfaceCells cells;
  ASSERT_TRUE(ComputeSurfaceCells(SurfaceInputOf(AnalysisVariable::Z, store), cells));
  const chart::Chart3D& c = w->gramap->Chart();
  EXPECT_EQ(c.grid.rowCount, 2 * lag.nActiveClasses + 1);
  EXPECT_EQ(c.grid.z, cells.values);
  EXPECT_DOUBLE_EQ(c.grid.rowOrigin, -lag.nActiveClasses * lag.lagInterval);
  EXPECT_TRUE(State().graphAnisoMapZ.initialized);
  EXPECT_TRUE(State().graphAnisoMapZContours.initialised);
  EXPECT_EQ(c.viewMode, chart::kViewContour2D);
  EXPECT_EQ(w->boxMouseAction->count(), 4);
  EXPECT_EQ(w->boxMouseAction->currentText(), "Off");
  EXPECT_TRUE(w->gramap->ActionMaps().empty());
  // The separation axes run from -M to M and are labelled with the magnitudes of four
  // separations: M, M / 3, M / 3, M.
  const double m = lag.nActiveClasses * lag.lagInterval;
  for (const chart::Axis* a : {&c.xAxis, &c.yAxis}) {
    std::vector<std::string> labelled;
    for (const auto& l : a->valueLabels)
      if (l.text != " ") labelled.push_back(l.text);
    const std::string& f = State().graphAnisoMapZ.xAxis.numberFormat;
    EXPECT_EQ(labelled, (std::vector<std::string>{FormatLabelNumber(m, f), FormatLabelNumber(m / 3, f),
                                                  FormatLabelNumber(m / 3, f), FormatLabelNumber(m, f)}))
        << "M = " << m;
  }

  // The azimuth tools start at the principal axis, with the line shown and its mean value.
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("0"));
  EXPECT_TRUE(w->chkAzimuth->isChecked());
  ASSERT_TRUE(w->ShownLine());
  EXPECT_NEAR(w->ShownLine()->p1.x, 0, 1e-9);
  EXPECT_TRUE(w->lblAValue->text().startsWith("A: ")) << w->lblAValue->text().toStdString();
  EXPECT_NE(State().azimuthLine.startX, -999);

  // The mouse over a cell of the surface reads its place and value; off the surface, nothing.
  const double east = 3 * lag.lagInterval;
  const double value = chart::SurfaceValue(c.grid, east, 0);
  ASSERT_FALSE(c.grid.IsHole(value));
  int px = 0, py = 0;
  ASSERT_TRUE(w->gramap->DataCoordToCoord(east, 0, value, px, py));
  test::MoveThroughWindow(w->gramap, QPoint(px, py));
  EXPECT_TRUE(w->lblMouseLocationX->text().startsWith("X: ")) << w->lblMouseLocationX->text().toStdString();
  // The pixel's own place, within a pixel of the cell's.
  ASSERT_TRUE(w->lblMouseLocationZ->text().startsWith("Z: "));
  EXPECT_NEAR(w->lblMouseLocationZ->text().mid(3).toDouble(), value, 0.01 * value);
  // The semivariance's whole-number format reads out without a point, as the legend labels it.
  ASSERT_EQ(State().graphAnisoMapZ.zAxis.numberFormat, "#####0.");
  EXPECT_TRUE(QRegularExpression("^Z: \\d+$").match(w->lblMouseLocationZ->text()).hasMatch())
      << w->lblMouseLocationZ->text().toStdString();
  test::MoveThroughWindow(w->gramap, QPoint(1, 1));
  EXPECT_EQ(w->lblMouseLocationX->text(), "X:");
  EXPECT_EQ(w->lblMouseLocationZ->text(), "Z:");

  // Typing an azimuth: -30 becomes 330, the line and the indicator follow.
  test::Type(w->txtAzimuth, "-30");
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("330"));
  ASSERT_TRUE(w->ShownLine());
  EXPECT_LT(w->ShownLine()->p1.x, 0);
  EXPECT_NEAR(w->graAzimuth->Chart().series[0].x[0], std::sin(-30 * M_PI / 180), 1e-9);
  test::Type(w->txtAzimuth, "400");
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("359"));
  test::Type(w->txtAzimuth, "12.4");
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("12"));
  test::Type(w->txtAzimuth, "-");  // no number: the text held at focus time
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("12"));
  test::ClickThroughWindow(w->updAzimuthDown);
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("11"));
  test::ClickThroughWindow(w->updAzimuthUp);
  test::ClickThroughWindow(w->updAzimuthUp);
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("13"));
  test::Type(w->txtAzimuth, "160");
  test::SaveScreenshot(w, "frmAnisoMap_walker");

  // The line hides and shows with its check box.
  test::ClickMark(w->chkAzimuth);
  EXPECT_FALSE(State().graphAnisoMapZContours.showAzimuthLine);
  EXPECT_FALSE(w->ShownLine());
  EXPECT_EQ(State().azimuthLine.startX, -999);
  test::ClickMark(w->chkAzimuth);
  EXPECT_TRUE(State().graphAnisoMapZContours.showAzimuthLine);
  EXPECT_TRUE(w->ShownLine());

  // 3-d and back; the mean across the surface stays that of the 2-d map.
  const QString twoD = w->lblAValue->text();
  ASSERT_TRUE(twoD.startsWith("A: "));
  test::ClickThroughWindow(w->cmd3d);
  EXPECT_EQ(w->lblAValue->text(), twoD);
  EXPECT_EQ(State().graphAnisoMapZContours.projection, 3);
  EXPECT_EQ(w->cmd3d->text(), "2-d");
  EXPECT_EQ(w->gramap->Chart().viewMode, chart::kViewSurface);
  EXPECT_EQ(w->boxMouseAction->count(), 5);
  test::ChooseInList(w->boxMouseAction, 1);
  EXPECT_EQ(w->gramap->ActionMaps().size(), 4u);
  test::SaveScreenshot(w, "frmAnisoMap_walker_3d");
  test::ClickThroughWindow(w->cmd3d);
  EXPECT_EQ(w->cmd3d->text(), "3-d");
  EXPECT_TRUE(w->gramap->ActionMaps().empty());

  // Closed, the window is hidden; the Surface button shows it again as it was.
  w->exitWindow();
  EXPECT_FALSE(w->isShown());
  autocor->cmdSurface->click();
  Settle();
  EXPECT_EQ(frmAnisoMap::Existing(AnalysisVariable::Z), w);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->txtAzimuth->text().toStdString(), Deg("160"));
}

// The status line follows every move of the pointer: a panel gives its hint again when the
// pointer comes back onto it from a control inside it, and the window's right-hand panel its
// own between the panels; the pointer there is the arrow.
TEST_F(AnisoMapWindowTest, HintsFollowEveryMoveOfThePointer) {
  LoadWalker();
  frmAutocor* autocor = OpenWindow();
  ASSERT_NE(autocor, nullptr);
  frmAnisoMap* w = OpenSurface(autocor);
  ASSERT_NE(w, nullptr);
  const std::string& line = services.status.current;
  const std::string chartHint = "Right-click to edit, list, print, etc. or use mouse to identify points";
  auto panel = [w](const char* name) { return w->findChild<QWidget*>(name); };
  QWidget* pnlBack = panel("pnlBack");
  QWidget* pnlMouseAction = panel("pnlMouseAction");
  QWidget* pnlMouseLocation = panel("pnlMouseLocation");
  ASSERT_TRUE(pnlBack && pnlMouseAction && pnlMouseLocation);

  test::MoveThroughWindow(w->cmdReset, w->cmdReset->rect().center());
  EXPECT_EQ(line, "Reset image to default view");
  test::MoveThroughWindow(pnlMouseAction, test::BackgroundPoint(pnlMouseAction));
  EXPECT_EQ(line, "Choose how to manipulate image with mouse") << "back from Reset onto its panel";
  test::MoveThroughWindow(w->chkAzimuth, QPoint(6, w->chkAzimuth->height() / 2));
  EXPECT_EQ(line, "Show azimuth as transect on map surface");
  test::MoveThroughWindow(pnlBack, test::BackgroundPoint(pnlBack));
  EXPECT_EQ(line, chartHint) << "back from the check box onto the side panel";
  test::MoveThroughWindow(w->txtAzimuth, w->txtAzimuth->rect().center());
  EXPECT_EQ(line, "Axis of maximum variation (0-360" + State().degreeMark + ")");
  test::MoveThroughWindow(pnlMouseLocation, test::BackgroundPoint(pnlMouseLocation));
  EXPECT_EQ(line, "Location of mouse cursor on map surface");
  EXPECT_EQ(pnlMouseLocation->cursor().shape(), Qt::ArrowCursor);
  test::MoveThroughWindow(w->lblAValue, w->lblAValue->rect().center());
  EXPECT_EQ(line, "Average semivariance across azimuth transect");
  // The list inside the mouse action panel has no hint of its own: the line stays.
  test::MoveThroughWindow(w->boxMouseAction, w->boxMouseAction->rect().center());
  EXPECT_EQ(line, "Average semivariance across azimuth transect");
  test::MoveThroughWindow(pnlMouseAction, test::BackgroundPoint(pnlMouseAction));
  EXPECT_EQ(line, "Choose how to manipulate image with mouse");
  // While busy, no hint.
  test::MoveThroughWindow(w->cmdReset, w->cmdReset->rect().center());
  SetBusy(true);
  test::MoveThroughWindow(pnlMouseAction, test::BackgroundPoint(pnlMouseAction));
  SetBusy(false);
  EXPECT_EQ(line, "Reset image to default view");
}

TEST_F(AnisoMapWindowTest, SetMakesTheAzimuthThePrincipalAxisAndRecalculates) {
  LoadWalker();
  frmAutocor* autocor = OpenWindow();
  frmAnisoMap* w = OpenSurface(autocor);
  ASSERT_NE(w, nullptr);
  const std::vector<std::int64_t> before = State().semResultsZ.directional[0].pairCount;
  w->txtAzimuth->setText(ToQt(Deg("355")));
  State().parametersChanged = false;
  w->cmdSet->click();
  Settle();
  EXPECT_DOUBLE_EQ(State().semLagSettingsZ.principalAxis, 175);
  EXPECT_TRUE(State().semLagSettingsZ.calculated);
  EXPECT_NE(State().semResultsZ.directional[0].pairCount, before);
  EXPECT_TRUE(State().parametersChanged);
  // The surface window stays; the autocorrelation window shows the new axis.
  EXPECT_EQ(frmAnisoMap::Existing(AnalysisVariable::Z), w);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(autocor->txtSemAxis->text().toStdString(), Deg("175"));

  // The same azimuth as the axis changes nothing.
  w->txtAzimuth->setText(ToQt(Deg("175")));
  State().parametersChanged = false;
  w->cmdSet->click();
  EXPECT_FALSE(State().parametersChanged);

  // A Calculate in the autocorrelation window closes the surface.
  autocor->cmdCalculate->click();
  Settle();
  EXPECT_EQ(frmAnisoMap::Existing(AnalysisVariable::Z), nullptr);
  EXPECT_FALSE(State().graphAnisoMapZ.initialized);
}

TEST_F(AnisoMapWindowTest, WindowsThatCannotLoadAreNeverSeen) {
  // Before a calculation, and for one-dimensional data: no window, no message.
  LoadWalker();
  ASSERT_NE(OpenWindow(), nullptr);
  registeredTargets.openSurface(AnalysisVariable::Z);
  Settle();
  EXPECT_EQ(frmAnisoMap::Existing(AnalysisVariable::Z), nullptr);
  EXPECT_FALSE(State().cancelFlag);

  LoadWalker(false);
  frmAutocor* autocor = OpenWindow();
  autocor->cmdCalculate->click();
  Settle();
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  registeredTargets.openSurface(AnalysisVariable::Z);
  Settle();
  EXPECT_EQ(frmAnisoMap::Existing(AnalysisVariable::Z), nullptr);
  EXPECT_FALSE(State().cancelFlag);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(AnisoMapWindowTest, CovariateAndCrossSurfacesFromTheCoLocatedSamples) {
  LoadWalkerCovariate();
  AutocorTargets() = registeredTargets;
  for (AnalysisVariable v : {AnalysisVariable::Z2, AnalysisVariable::X}) {
    top->ExecuteToolCommand(v == AnalysisVariable::X ? "ID_VariogramX" : "ID_VariogramZ2");
    Settle();
    frmAutocor* autocor = frmAutocor::Existing(v);
    ASSERT_NE(autocor, nullptr);
    autocor->cmdCalculate->click();
    Settle();
    ASSERT_TRUE(VarsOf(State(), v).lag.calculated);
    autocor->cmdSurface->click();
    Settle();
    frmAnisoMap* w = frmAnisoMap::Existing(v);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->formName().toStdString(), v == AnalysisVariable::X ? "frmAnisoMapX" : "frmAnisoMap2");

    // The cells from the covariate samples: Z2 alone, or Z with Z2 for the cross variable.
    const CoLocatedMatrix& c = State().coLocatedTransformed;
    std::vector<double> z(c.Row(1), c.Row(1) + c.Columns()), z2(c.Row(2), c.Row(2) + c.Columns());
    SurfaceInput in;
    in.n = VarsOf(State(), v).lag.nActiveClasses;
    in.cellSize = VarsOf(State(), v).lag.lagInterval;
    in.x = State().dataXZ2.data();
    in.y = State().dataYZ2.data();
    in.cross = v == AnalysisVariable::X;
    in.head = in.cross ? z.data() : z2.data();
    in.tail = z2.data();
    in.recordCount = c.Columns();
    SurfaceCells cells;
    ASSERT_TRUE(ComputeSurfaceCells(in, cells));
    const chart::Chart3D& chart = w->gramap->Chart();
    EXPECT_EQ(chart.grid.z, cells.values);

    // At the default lag whole-metre separations fall on cell edges: still every cell holds
    // the value of its mirror cell.
    const int n = in.n;
    ASSERT_EQ(chart.grid.rowCount, 2 * n + 1);
    int asymmetric = 0;
    for (int i = -n; i <= n; ++i)
      for (int j = -n; j <= n; ++j)
        if (chart.grid.At(i + n, j + n) != chart.grid.At(n - i, n - j)) ++asymmetric;
    EXPECT_EQ(asymmetric, 0);

    // The values read in the variable's own format, that of its variogram (Z was never
    // calculated): legend, "A:" and the mouse read-out.
    const std::string& own = ChartDetails(v, 1, 0).yAxis.numberFormat;
    ASSERT_FALSE(own.empty());
    EXPECT_FALSE(State().semLagSettingsZ.calculated);
    EXPECT_NE(own, State().preferences.fmtZSVarTransformed);  // Z's own would read otherwise
    const GraphDetails& g = SurfaceRecordsOf(v).graph;
    EXPECT_EQ(g.zAxis.numberFormat, own);
    const ContourDetails& k = SurfaceRecordsOf(v).contours;
    ASSERT_GE(chart.legend.labels.size(), 3u);
    const std::string prefix = chart.legend.type == chart::kLegendStepped ? "> " : "";
    EXPECT_EQ(chart.legend.labels[2], prefix + FormatLabelNumber(k.zLevels[2], own));
    const std::string a = w->lblAValue->text().toStdString();
    ASSERT_EQ(a.rfind("A: ", 0), 0u) << a;
    EXPECT_EQ(a, "A: " + FormatNumber(std::stod(a.substr(3)), AddFormatTwoDecimals(own)));
    test::SaveScreenshot(w, v == AnalysisVariable::X ? "frmAnisoMapX" : "frmAnisoMap2");
  }
}

TEST_F(AnisoMapWindowTest, EditingTheSurfaceThroughTheGraphEditorAndItsLevelsDialog) {
  LoadWalker();
  frmAnisoMap* w = OpenSurface(OpenWindow());
  ASSERT_NE(w, nullptr);
  const ContourDetails& c = State().graphAnisoMapZContours;
  ASSERT_EQ(c.projection, 2);
  test::DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
    ASSERT_NE(dlg, nullptr);
    dlg->optGraphType3->click();
    ASSERT_TRUE(dlg->cmdContoursDefine->isEnabled());
    dlg->cmdContoursDefine->click();  // answered by the next answer
    dlg->cmdExit->click();
  });
  answers.ThenDrive([](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    ASSERT_NE(dlg, nullptr);
    dlg->optColors[kPaletteRed]->click();
    dlg->cmdExit->click();
  });
  test::DoubleClickThroughWindow(w->gramap, QPoint(3, 3));
  Settle();
  EXPECT_EQ(c.projection, 3);
  EXPECT_EQ(c.palette, kPaletteRed);
  EXPECT_EQ(w->cmd3d->text(), "2-d");
  EXPECT_EQ(w->gramap->Chart().viewMode, chart::kViewSurface);
  EXPECT_EQ(w->gramap->Chart().contour.styles[1].fillColor, c.bandColors[1]);
  EXPECT_TRUE(State().parametersChanged);

  // Reset brings the view back after a rotation.
  const chart::View3D home = w->gramap->View();
  w->gramap->View().rotation += 40;
  w->cmdReset->click();
  EXPECT_EQ(w->gramap->View(), home);
}

}  // namespace
}  // namespace zq
