// Cancel in the Graph Settings dialog drops only what was changed since the dialog last
// opened: what an Apply Now applied and what the dialog's own sub-dialogs confirmed with their
// OK stay, in the records and on the chart. Whether the project counts as modified after an
// edit is the chart window's to say.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include "app_fixture.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/typing_qt.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/posting_chart.h"
#include "support/dialog_answers_qt.h"

namespace zq::test {
namespace {

// The cast is unchecked, so an answer that calls this must be queued at the place where the Graph
// Settings dialog opens. The dialog is brought to the front first because typed keys go to the
// window that has the keyboard.
frmGraphAnnotate& Editor(QDialog& d) {
  auto& dlg = static_cast<frmGraphAnnotate&>(d);
  InFront(&dlg);
  return dlg;
}

class GraphSettingsCancel : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenSampleProject();
    ASSERT_TRUE(State().mapLoaded());
  }
  // A helper that returns a value can't use ASSERT, so a failed open is only recorded here and the
  // pointer may be null; each caller checks it before use.
  frmMapGraphKL* DrawMap() {
    top->ExecuteToolCommand("ID_2dMap");
    frmMap::Existing()->cmdDraw->click();
    frmMapGraphKL* image = frmMapGraphKL::Existing();
    EXPECT_TRUE(image && image->isShown());
    return image;
  }
  frmPosting* OpenPosting() {
    top->ExecuteToolCommand("ID_QuantilesZ");
    frmPosting* w = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
    EXPECT_TRUE(w && w->isShown());
    return w;
  }
  // Answers are used in the order in which dialogs open, one for each opening, a nested dialog
  // included. They must be queued before the command or click that opens the first dialog.
  DialogAnswers answers;
};

// One edit command uses both answers: Apply Now ends the first showing and the dialog opens again
// with the applied title. The count goes to 6 and is applied, then to 9 and is cancelled, so 6
// must remain.
TEST_F(GraphSettingsCancel, TheMapKeepsWhatApplyNowAppliedAndDropsTheCountTypedAfterIt) {
  AnalysisState& s = State();
  frmMapGraphKL* image = DrawMap();
  ASSERT_NE(image, nullptr);
  const chart::Chart3D& surface = image->gramap[1]->Chart();
  // If the project already had 6 bands, the count found at the end would not prove that Apply Now
  // stored it.
  ASSERT_NE(s.mapContourDetails.bandCount, 6);
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        Type(dlg.txtGraphTitle, "Walker Lake V, kriged");
        Type(dlg.txtNumberOfContours, "6");
        dlg.cmdApplyNow->click();
      })
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        EXPECT_EQ(dlg.txtGraphTitle->text(), "Walker Lake V, kriged");
        Type(dlg.txtGraphTitle, "Not wanted");
        Type(dlg.txtNumberOfContours, "9");
        // The 9 is in the working record before any button is pressed, so Cancel has to take it
        // back and can't merely ignore the box.
        EXPECT_EQ(s.graphCurrentContours.bandCount, 9) << "the count box writes at once";
        dlg.cmdCancel->click();
      });
  // Cleared after the drawing and just before the edit, so that the flag read at the end comes
  // from the edit alone.
  s.parametersChanged = false;
  top->mdiArea()->setActiveSubWindow(image->subWindow());
  top->ExecuteToolCommand("ID_EditGraph");
  // Zero left means that both showings took place; otherwise the checks inside an unused answer
  // would be skipped silently.
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphMap.titleText, "Walker Lake V, kriged");
  EXPECT_EQ(s.mapContourDetails.bandCount, 6);
  EXPECT_EQ(s.mapContourDetails.zLevels.size(), s.graphCurrentContours.zLevels.size());
  EXPECT_EQ(surface.header.text, "Walker Lake V, kriged");
  // Levels are the bounds of the bands, so 6 bands need 7 of them; the cancelled 9 would have left
  // 10.
  EXPECT_EQ(surface.contour.levels.size(), 7u);
  EXPECT_EQ(frmMap::Existing()->txtNumberOfContours->text(), "6");
  EXPECT_TRUE(s.parametersChanged);
}

// The third answer runs inside the second: the click on the symbols button opens the intervals
// dialog and returns only when that has closed. The class name is confirmed there and must outlast
// the outer Cancel, while the title typed after it must not.
TEST_F(GraphSettingsCancel, ThePostingMapKeepsTheClassesItsIntervalsDialogConfirmed) {
  AnalysisState& s = State();
  frmPosting* w = OpenPosting();
  ASSERT_NE(w, nullptr);
  // A reference, not a copy, so the check after the edit reads the record as it then stands.
  const PostingLevels& levels = s.graphPosting2dZLevels;
  ASSERT_NE(levels.breakLabels[0], "Lowest");
  answers
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        Type(dlg.txtGraphTitle, "Walker Lake V");
        dlg.cmdApplyNow->click();
      })
      .ThenDrive([&](QDialog& d) {
        frmGraphAnnotate& dlg = Editor(d);
        dlg.cmdDefinePostingSymbols->click();
        EXPECT_EQ(s.graphCurrentLevels.breakLabels[0], "Lowest");
        Type(dlg.txtGraphTitle, "Not wanted");
        dlg.cmdCancel->click();
      })
      .ThenDrive([&](QDialog& d) {
        auto& f = static_cast<frmPostingIntervals&>(d);
        InFront(&f);
        Type(f.txtName[0], "Lowest");
        f.cmdExit->click();
      });
  s.parametersChanged = false;
  // Here the editor is opened by a double-click near the chart's corner instead of the menu
  // command, and the call returns once the queued dialogs are done.
  DoubleClickThroughWindow(w->graPosting, QPoint(3, 3));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphPosting2dZ.titleText, "Walker Lake V");
  EXPECT_EQ(levels.breakLabels[0], "Lowest");
  const chart::Chart2D& c = w->graPosting->Chart();
  EXPECT_EQ(c.header.text, "Walker Lake V");
  ASSERT_FALSE(c.series.empty());
  EXPECT_EQ(c.series[0].name, "Lowest") << "the chart shows the classes of its records";
  EXPECT_TRUE(s.parametersChanged);
}

// Cancel at once: the map image and the posting windows count their edit as a change of the
// project; the frequency window leaves that to the dialog's OK.
TEST_F(GraphSettingsCancel, ACancelledEditMarksTheProjectAsTheWindowSays) {
  AnalysisState& s = State();
  struct Case {
    const char* window;
    std::function<ChildWindow*()> open;
    bool modified;
  };
  const Case cases[] = {
      {"map image", [&]() -> ChildWindow* { return DrawMap(); }, true},
      {"posting", [&]() -> ChildWindow* { return OpenPosting(); }, true},
      {"frequency",
       [&]() -> ChildWindow* {
         top->ExecuteToolCommand("ID_FrequencyZ");
         return frmFreqZ::Existing(AnalysisVariable::Z);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ChildWindow* w = c.open();
    ASSERT_TRUE(w && w->isShown());
    answers.ThenDrive([](QDialog& d) { Editor(d).cmdCancel->click(); });
    // Reset on each pass: the posting window leaves the flag true, which would otherwise carry
    // over and fail the frequency case, where false is expected.
    s.parametersChanged = false;
    top->mdiArea()->setActiveSubWindow(w->subWindow());
    top->ExecuteToolCommand("ID_EditGraph");
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(s.parametersChanged, c.modified);
  }
}

}  // namespace
}  // namespace zq::test
