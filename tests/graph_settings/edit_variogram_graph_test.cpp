// The graph settings editor as the program runs it: the expanded variogram window of Z,
// reached through the program's registration, edits its isotropic chart through the main
// window's Edit Graph command; and the graph background colour replacement over the loaded
// variogram windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "autocorrelation/autocor_window_fixture.h"
#include "core/text_utils.h"
#include "support/typing_qt.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "graph_settings/graph_edit_qt.h"
#include "project/project_file.h"
#include "support/dialog_answers_qt.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

class EditVariogramGraphTest : public AutocorWindowTest {
 protected:
  // Walker Lake's variogram of Z calculated, and its expanded window open on a tab.
  frmAutocorgraph* ExpandedVariogram(int kind = 1) {
    frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
    if (!w) {
      LoadWalker();
      w = OpenWindow();
      w->cmdCalculate->click();
      Settle();
    }
    w->SelectKind(kind);
    Settle();
    w->IsoExpandButton(kind)->click();
    Settle();
    frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, kind);
    EXPECT_NE(g, nullptr);
    return g;
  }
  static frmGraphAnnotate& Editor(QDialog& d) {
    auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
    if (!dlg) ADD_FAILURE() << d.objectName().toStdString() << " " << d.metaObject()->className();
    EXPECT_NE(dlg, nullptr);
    InFront(&d);
    return *dlg;
  }
};

TEST_F(EditVariogramGraphTest, ApplyRedrawsThatChartOnlyOkKeepsCancelRestores) {
  frmAutocorgraph* g = ExpandedVariogram();
  ASSERT_NE(g, nullptr);
  g->SelectTab(-1);
  Settle();
  GraphDetails& iso = ChartDetails(AnalysisVariable::Z, 1, -1);
  const GraphDetails before = iso;
  const Rgb red = MakeRgb(255, 0, 0);
  // Marks that a redraw of another chart would wipe out.
  g->ChartOf(45)->Chart().header.text = "not redrawn";
  frmAutocor::Existing(AnalysisVariable::Z)->ChartOf(1, -1)->Chart().footer.text = "not redrawn";
  State().parametersChanged = false;

  DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        EXPECT_EQ(dlg.txtGraphTitle->text().toStdString(), QPTrim(before.titleText));
        Type(dlg.txtGraphTitle, "Walker Lake V, all directions");
        dlg.axis[1].optOrigin[1]->click();
        Type(dlg.axis[1].txtMax, "150000");
        dlg.pnlSymbolColor->click();  // answered red
        test::SaveScreenshot(&dlg, "graph_settings_isotropic_variogram");
        dlg.cmdApplyNow->click();
      })
      .ThenColor(QColor(255, 0, 0))
      .ThenDrive([&](QDialog& d) {
        // Opened again on the applied records, with the chart already redrawn.
        frmGraphAnnotate& dlg = Editor(d);
        EXPECT_EQ(dlg.txtGraphTitle->text().toStdString(), "Walker Lake V, all directions");
        const chart::Chart2D& c = g->ChartOf(-1)->Chart();
        EXPECT_EQ(c.header.text, "Walker Lake V, all directions");
        EXPECT_EQ(c.yAxis.max, 150000);
        EXPECT_EQ(c.series[0].symbol.color, red);
        EXPECT_EQ(g->ChartOf(45)->Chart().header.text, "not redrawn");
        test::SaveScreenshot(g, "expanded_variogram_after_apply");
        dlg.cmdExit->click();
      });
  top->ExecuteToolCommand("ID_EditGraph");
  Settle();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(iso.titleText, "Walker Lake V, all directions");
  EXPECT_FALSE(iso.yAxis.autoScale);
  EXPECT_EQ(iso.yAxis.userMax, 150000);
  EXPECT_EQ(iso.symbolColor[1], red);
  EXPECT_EQ(iso.xAxis, before.xAxis);
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_EQ(frmAutocor::Existing(AnalysisVariable::Z)->ChartOf(1, -1)->Chart().footer.text, "not redrawn");
  EXPECT_EQ(top->activeChild(), g);

  // Apply, then Cancel: what was applied stays, in the records and on the chart; what was
  // changed after it goes.
  GraphDetails applied;
  ChartStyle appliedStyle;
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        Type(dlg.txtGraphTitle, "Trial title");
        dlg.boxSymbolType->setCurrentIndex(9);
        dlg.cmdApplyNow->click();
      })
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        EXPECT_EQ(g->ChartOf(-1)->Chart().header.text, "Trial title");
        applied = iso;
        appliedStyle = ChartStyleOf(AnalysisVariable::Z, 1, -1);
        Type(dlg.txtGraphTitle, "Cancelled title");
        dlg.boxSymbolType->setCurrentIndex(4);
        dlg.cmdCancel->click();
      });
  top->ExecuteToolCommand("ID_EditGraph");
  Settle();
  EXPECT_EQ(iso, applied);
  EXPECT_EQ(iso.titleText, "Trial title");
  EXPECT_EQ(ChartStyleOf(AnalysisVariable::Z, 1, -1), appliedStyle);
  EXPECT_EQ(g->ChartOf(-1)->Chart().header.text, "Trial title");
  EXPECT_EQ(g->ChartOf(-1)->Chart().series[0].symbol.shape, applied.symbolShape[1]);
}

// The title font given a colour in the font dialog of Graph Settings: the dialog's labels and
// the chart's title show it, the record keeps it, and the project keeps it through a save and
// an opening.
TEST_F(EditVariogramGraphTest, TitleFontColourIsPaintedAndKeptByTheProject) {
  frmAutocorgraph* g = ExpandedVariogram();
  ASSERT_NE(g, nullptr);
  g->SelectTab(-1);
  Settle();
  const Rgb blue = MakeRgb(0, 0, 255);
  ASSERT_NE(ChartDetails(AnalysisVariable::Z, 1, -1).titleColor, blue);
  DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        ClickThroughWindow(dlg.titleFont.change);
        for (QLabel* l : {dlg.titleFont.name, dlg.titleFont.size, dlg.titleFont.style})
          EXPECT_EQ(FromQColor(l->palette().color(QPalette::WindowText)), blue) << l->objectName().toStdString();
        ClickThroughWindow(dlg.cmdExit);
      })
      .ThenFontColor("Blue");
  top->ExecuteToolCommand("ID_EditGraph");
  Settle();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(ChartDetails(AnalysisVariable::Z, 1, -1).titleColor, blue);
  // The chart's title drawn in blue: blue pixels above the plot, where the title stands.
  Chart2DWidget* chart = g->ChartOf(-1);
  EXPECT_EQ(chart->Chart().header.font.color, blue);
  const QImage shot = chart->grab().toImage();
  const int plotTop = static_cast<int>(chart->Layout().plot.y * shot.height() / chart->height());
  int bluePixels = 0;
  for (int y = 0; y < plotTop; ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor p = shot.pixelColor(x, y);
      if (p.blue() > 180 && p.red() < 90 && p.green() < 90) ++bluePixels;
    }
  EXPECT_GT(bluePixels, 20);

  QTemporaryDir dir;
  State().parameterFilePath = dir.filePath("fonts.zqp").toStdString();
  ASSERT_TRUE(WriteParameterFile());
  ChartDetails(AnalysisVariable::Z, 1, -1).titleColor = 0;
  ASSERT_TRUE(ReadParameterFile(dir.filePath("fonts.zqp").toStdString()));
  Settle();
  EXPECT_EQ(ChartDetails(AnalysisVariable::Z, 1, -1).titleColor, blue);
}

TEST_F(EditVariogramGraphTest, DirectionalTabEditsItsOwnRecords) {
  frmAutocorgraph* g = ExpandedVariogram();
  ASSERT_NE(g, nullptr);
  g->SelectTab(90);
  Settle();
  const GraphDetails iso = ChartDetails(AnalysisVariable::Z, 1, -1);
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    frmGraphAnnotate& dlg = Editor(d);
    Type(dlg.txtGraphFootnote, "Walker Lake");
    dlg.cmdExit->click();
  });
  g->pressEdit();
  EXPECT_EQ(ChartDetails(AnalysisVariable::Z, 1, 90).footnoteText, "Walker Lake");
  EXPECT_EQ(ChartDetails(AnalysisVariable::Z, 1, -1), iso);
  EXPECT_EQ(g->ChartOf(90)->Chart().footer.text, "Walker Lake");
}

// The Y range follows the drawing's rule at once: a maximum narrowed below the plotted values
// comes back widened to them, and a maximum above them stays, also through the redraw that
// Show sample variance makes.
TEST_F(EditVariogramGraphTest, TheEditedYRangeIsTheOneTheNextDrawingKeeps) {
  frmAutocorgraph* g = ExpandedVariogram();
  ASSERT_NE(g, nullptr);
  g->SelectTab(-1);
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
  if (w->chkShowSampVar->isChecked()) w->chkShowSampVar->click();
  Settle();
  GraphDetails& iso = ChartDetails(AnalysisVariable::Z, 1, -1);
  const chart::Chart2D& c = g->ChartOf(-1)->Chart();
  const double drawn = iso.yAxis.autoMax;  // the largest value plotted (the model's included)
  ASSERT_GT(drawn, 1000);
  auto editYMax = [&](double max) {
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      frmGraphAnnotate& dlg = Editor(d);
      dlg.axis[1].optOrigin[1]->click();
      Type(dlg.axis[1].txtMax, QString::number(max, 'f', 0));
      dlg.cmdExit->click();
    });
    top->ExecuteToolCommand("ID_EditGraph");
    Settle();
    EXPECT_EQ(answers.remaining(), 0);
  };

  const double narrowed = std::floor(drawn / 2);
  editYMax(narrowed);
  EXPECT_TRUE(iso.yAxis.autoScale) << "back to the automatic range";
  EXPECT_EQ(iso.yAxis.userMax, drawn);
  EXPECT_GE(c.yAxis.max, drawn) << "the chart shows every value at once";

  const double sampleVariance = State().statsZTransformed.sampleVariance;
  const double roomy = std::ceil(2 * std::max(drawn, sampleVariance));
  editYMax(roomy);
  EXPECT_FALSE(iso.yAxis.autoScale);
  EXPECT_EQ(c.yAxis.max, roomy);
  w->chkShowSampVar->click();
  Settle();
  ASSERT_TRUE(c.yMarker.shown);
  EXPECT_EQ(c.yMarker.value, sampleVariance);
  EXPECT_FALSE(iso.yAxis.autoScale);
  EXPECT_EQ(iso.yAxis.userMax, roomy) << "the user's maximum holds the line and stays";
  EXPECT_EQ(c.yAxis.max, roomy);
}

// What is typed into the six lists of the dialog, closed or dropped down, leaves their choice;
// the arrow keys still move it.
TEST_F(EditVariogramGraphTest, TypingIntoTheListsLeavesTheirChoice) {
  frmAutocorgraph* g = ExpandedVariogram();
  ASSERT_NE(g, nullptr);
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    frmGraphAnnotate& dlg = Editor(d);
    for (QComboBox* list : {dlg.boxBordersGraph, dlg.boxBordersLegend, dlg.boxElementPattern,
                            dlg.boxLineModelPattern, dlg.boxLinesSvarPattern, dlg.boxSymbolType}) {
      const std::string name = list->objectName().toStdString();
      const int chosen = list->currentIndex();
      ASSERT_GE(chosen, 0) << name;
      ShowTabOf(list);
      if (!list->isVisible()) continue;  // the chart has no such element: nothing to type into
      if (!list->isEnabled()) {
        // A list the chart does not use takes no keyboard, and a click opens nothing.
        EXPECT_NE(ClickOn(list), list) << name;
        EXPECT_FALSE(list->view()->isVisible()) << name;
        EXPECT_EQ(list->currentIndex(), chosen) << name;
        continue;
      }
      ASSERT_EQ(TabTo(list), list) << name;  // a click would drop it down
      // The first letters of the other items: each would pick its item.
      for (int i = 0; i < list->count(); ++i) {
        const QString letter = list->itemText(i).left(1);
        PressKey(letter.toUpper().at(0).unicode(), Qt::NoModifier, letter);
        PressKey(letter.toUpper().at(0).unicode(), Qt::NoModifier, letter.toLower());
      }
      EXPECT_EQ(list->currentIndex(), chosen) << name;
      ClickOn(list);  // dropped down
      ASSERT_TRUE(list->view()->isVisible()) << name;
      ASSERT_EQ(QApplication::focusWidget(), list->view()) << name;
      for (int i = 0; i < list->count(); ++i) TypeKeys(list->itemText(i).left(1));
      PressKey(Qt::Key_Return);
      EXPECT_EQ(list->currentIndex(), chosen) << name << " dropped down";
      ASSERT_EQ(QApplication::focusWidget(), list) << name;
      PressKey(chosen + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
      EXPECT_NE(list->currentIndex(), chosen) << name << " by the arrow keys";
    }
    dlg.cmdCancel->click();
  });
  top->ExecuteToolCommand("ID_EditGraph");
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(EditVariogramGraphTest, BackgroundReplacementReachesEveryLoadedChartStillOnTheOldColour) {
  frmAutocorgraph* g1 = ExpandedVariogram(1);
  frmAutocorgraph* g2 = ExpandedVariogram(2);
  ASSERT_TRUE(g1 && g2);
  auto& s = State();
  const Rgb old = s.preferences.graphBackgroundColor, fresh = MakeRgb(255, 250, 220), mine = MakeRgb(200, 220, 255);
  // The user's own exterior colour on the 45-degree chart of the variogram.
  ChartDetails(AnalysisVariable::Z, 1, 45).plotExteriorColor = mine;
  g1->DrawCharts(45, "NOINITIALIZE");
  s.graphRegressX.plotExteriorColor = old;  // a graph whose window is not loaded
  s.preferences.graphBackgroundColor = fresh;
  ReplaceGraphBackgroundColor(old);
  Settle();
  for (frmAutocorgraph* g : {g1, g2})
    for (int direction : kChartDirections) {
      const chart::Chart2D& c = g->ChartOf(direction)->Chart();
      const bool own = g == g1 && direction == 45;
      EXPECT_EQ(c.background, own ? mine : fresh) << g->kind() << " " << direction;
      EXPECT_EQ(c.plotBackground, fresh) << g->kind() << " " << direction;
    }
  // A graph whose window is not loaded takes the new colour in its records.
  EXPECT_EQ(s.graphRegressX.plotExteriorColor, fresh);
  test::SaveScreenshot(g1, "expanded_variogram_new_background");
}

}  // namespace
}  // namespace zq::test
