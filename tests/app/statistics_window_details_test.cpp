// The Data Summary windows and the frequency windows of a Walker Lake session with V as Z and
// U as the covariate: the status-line hints over the summary's frames and panels and over the
// frequency graph chooser, and the places of the covariate frequency window's list buttons.
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app_fixture.h"
#include "core/status.h"
#include "frequency/frmChooseFreq.h"
#include "frequency/frmFreqZ.h"
#include "platform/window_helpers.h"
#include "statistics/frmMain.h"
#include "support/pointer_qt.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

constexpr const char* kRebuild = "Use the Rebuild command on the Worksheet Window to calculate statistics";
constexpr const char* kEnlarge = "Click image to enlarge....";
constexpr const char* kUnchanged = "(left as it was)";

class StatisticsWindowDetails : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    services.messages.Answer(MsgAnswer::OK);  // U has fewer values than V: the build goes on
    ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_u.txt").string()));
  }
  frmMain* Summary(AnalysisVariable v) {
    top->ExecuteToolCommand(v == AnalysisVariable::Z2 ? "ID_SummaryStatisticsZ2" : "ID_SummaryStatisticsZ");
    frmMain* w = frmMain::Existing(v);
    EXPECT_TRUE(w && w->isShown());
    if (w) w->subWindow()->resize(900, 560);
    QApplication::processEvents();
    return w;
  }
  // The status line after the pointer moved onto the own background of `w`.
  std::string HintOver(QWidget* w) {
    SetStatusText(kUnchanged);
    Hover(w, BackgroundPoint(w));
    return services.status.current;
  }
};

// Each frame and panel speaks for the part of it that no control covers: the rebuild hint
// (or nothing) for the window, the tabs and the frames of the coordinates, the offset and the
// back-transformation, and in the covariate's window its transformation; "Click image to
// enlarge...." for the posting frame and panel while the variable is built, and for the
// panels of the small histograms unless the worksheet asks for a rebuild. The statistics frame
// and Z's transformation frame leave the line alone.
TEST_F(StatisticsWindowDetails, DataSummaryFramesAndPanelsGiveTheirHints) {
  struct Case {
    const char* name;         // of the widget; "" for the window itself
    int tab;                  // 0 the coordinates, 1 the variable
    int windows;              // 0 both, 1 only Z's, 2 only the covariate's
    const char* hint;         // as the worksheet is built
    const char* rebuildHint;  // as the worksheet has changed since the build
  };
  const Case cases[] = {
      {"", 1, 0, "", kRebuild},
      {"tabSummary", 1, 0, "", kRebuild},
      {"xy", 0, 0, "", kRebuild},
      {"fraPosting", 0, 0, kEnlarge, kEnlarge},
      {"pnlPosting", 0, 0, kEnlarge, kEnlarge},
      {"fraBounds", 0, 0, "", kRebuild},
      {"fraZOffset", 1, 0, "", kRebuild},
      {"fraZBackTransform", 1, 0, "", kRebuild},
      {"fraLogNormalTransform", 1, 1, kUnchanged, kUnchanged},
      {"fraLogNormalTransform", 1, 2, "", kRebuild},
      {"fraSummaryStatistics", 1, 0, kUnchanged, kUnchanged},
      {"pnlFreqZOriginal", 1, 0, kEnlarge, kRebuild},
  };
  for (AnalysisVariable v : {AnalysisVariable::Z, AnalysisVariable::Z2}) {
    frmMain* w = Summary(v);
    ASSERT_NE(w, nullptr);
    const int window = v == AnalysisVariable::Z2 ? 2 : 1;
    for (bool rebuild : {false, true}) {
      State().wsRebuildNeeded = rebuild;
      for (const Case& c : cases) {
        if (c.windows != 0 && c.windows != window) continue;
        SCOPED_TRACE(std::string(window == 2 ? "Z2 " : "Z ") + (rebuild ? "rebuild " : "") + c.name);
        w->tabSummary->setCurrentIndex(c.tab);
        QApplication::processEvents();
        QWidget* area = *c.name ? w->findChild<QWidget*>(c.name) : w;
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->isVisible());
        EXPECT_EQ(HintOver(area), rebuild ? c.rebuildHint : c.hint);
      }
    }
    State().wsRebuildNeeded = false;
  }
}

// The chooser names what OK does, and its background clears the line; the options say
// nothing.
TEST_F(StatisticsWindowDetails, FrequencyGraphChooserHints) {
  frmMain* summary = Summary(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  summary->optZTransform[3]->click();  // scaled to 0-1: two charts to choose from
  ASSERT_EQ(State().transformTypeZ, kTransformScale);
  top->ExecuteToolCommand("ID_FrequencyZ");
  ASSERT_TRUE(frmFreqZ::Existing(AnalysisVariable::Z) && frmFreqZ::Existing(AnalysisVariable::Z)->isShown());
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* c = qobject_cast<frmChooseFreq*>(&d);
    ASSERT_NE(c, nullptr);
    d.show();
    QApplication::processEvents();
    SetStatusText(kUnchanged);
    Hover(c->cmdOK);
    EXPECT_EQ(services.status.current, "Close window");
    SetStatusText(kUnchanged);
    Hover(c, BackgroundPoint(c));
    EXPECT_EQ(services.status.current, "");
    SetStatusText(kUnchanged);
    Hover(c->optGraph[1]);
    Hover(c->cmdCancel);
    EXPECT_EQ(services.status.current, kUnchanged);
    c->cmdCancel->click();
  });
  top->ExecuteToolCommand("ID_EditGraph");
  EXPECT_EQ(answers.remaining(), 0);
}

// The covariate's frequency window shows its two "List values" buttons at the left edge, the
// one of the transformed values above the other, where the window's size does not move them.
TEST_F(StatisticsWindowDetails, CovariateListButtonsStandAtTheirPlaces) {
  frmMain* summary = Summary(AnalysisVariable::Z2);
  ASSERT_NE(summary, nullptr);
  summary->optZTransform[3]->click();
  ASSERT_EQ(State().transformTypeZ2, kTransformScale);
  top->ExecuteToolCommand("ID_FrequencyZ2");
  frmFreqZ* f = frmFreqZ::Existing(AnalysisVariable::Z2);
  ASSERT_TRUE(f && f->isShown());
  for (QSize size : {QSize(940, 470), QSize(1040, 620)}) {
    f->subWindow()->resize(size);
    QApplication::processEvents();
    const QSize button(TwipsToPixels(f, 990), TwipsToPixels(f, 255));
    EXPECT_EQ(f->cmdTransformedList->geometry(), QRect(QPoint(0, TwipsToPixels(f, 2880)), button));
    EXPECT_EQ(f->cmdNonTransformedList->geometry(), QRect(QPoint(0, TwipsToPixels(f, 3240)), button));
    for (QPushButton* b : {f->cmdTransformedList, f->cmdNonTransformedList}) {
      EXPECT_TRUE(b->isVisible());
      EXPECT_EQ(b->text(), "List values");
    }
  }
  SaveScreenshot(f->subWindow(), "frequency_z2_list_buttons");
}

}  // namespace
}  // namespace zq::test
