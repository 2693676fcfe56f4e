// The frequency window's own commands: the graph edit through the Graph Settings dialog, the chart chooser after a right
// click, untransformed variables without a chooser, and a stored plot type outside the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <memory>

#include "core/analysis_state.h"
#include "core/statistics.h"
#include "core/status.h"
#include "frequency/frequency_data.h"
#include "frequency/frmChooseFreq.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/busy_display_qt.h"
#include "support/typing_qt.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "support/scripted_services.h"
#include "platform/dialog_runner_qt.h"

namespace zq {
namespace {

// Fixture with a live main window and the Z frequency window, fed six values and their transformed
// copies. Tests replace modal dialogs with a runner callback that drives the dialog's widgets and
// returns its result, so the commands under test run through without a user.
class FrequencyWindow : public test::ServicesTest {
 protected:
  void SetUp() override {
    ClearRegisteredCommands();
    top = std::make_unique<frmTop>();
    // Built on the main window, so it is created after it here and released before it in TearDown.
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    top->show();
    auto& s = State();
    s.dataZ = {1, 4, 2, 8, 5, 7};
    s.dataZTransformed = {0.1, 0.4, 0.2, 0.8, 0.5, 0.7};
    DescriptiveStatistics(s.dataZ, s.statsZOriginal);
    DescriptiveStatistics(s.dataZTransformed, s.statsZTransformed);
    // Zero-based positions in ascending order of value: 0, 2, 1, 4, 5, 3 picks out 1, 2, 4, 5, 7,
    // 8. The transformed values are a tenth of these and so share the order.
    s.dataSortIndex = {0, 2, 1, 4, 5, 3};
    s.dataBuilt = true;
    s.transformTypeZ = kTransformScale;
    f = frmFreqZ::Get(AnalysisVariable::Z);
    // Draws all three plot types on both sides, so each chart has its records before a test edits
    // or clicks it. The mode string is set afresh for each call because the chart builders may
    // write to it.
    for (bool t : {false, true})
      for (int type = 0; type < 3; ++type) {
        std::string mode = "INITIALIZE";
        f->DrawChart(type, t, mode);
      }
    f->ShowWindow();
  }
  void TearDown() override {
    // The runners capture locals of the test body by reference, so none may outlive its test.
    SetDialogRunner({});
    frmFreqZ::Unload(AnalysisVariable::Z);
    // Carries out deletions that Qt has only queued, while the main window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    busyShown.reset();
    top.reset();
  }
  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  frmFreqZ* f = nullptr;
};

TEST_F(FrequencyWindow, EditLoopRedrawsAndAppliesAgain) {
  int passes = 0, copies = 0;
  // The copy hook must fire once over the two dialog passes, for the original side and with the
  // new title already in the chart.
  frmFreqZ::SetHistogramCopy([&](AnalysisVariable, bool transformed, const chart::Chart2D& c) {
    ++copies;
    EXPECT_FALSE(transformed);
    EXPECT_EQ(c.header.text, "Edited");
  });
  // The Graph Settings dialog: a new title and bar count with Apply Now, then OK.
  SetDialogRunner([&passes](QDialog& d) {
    auto* dlg = qobject_cast<frmGraphAnnotate*>(&d);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return 0;
    test::InFront(&d);
    // Apply Now ends the first pass with the edits stored, and EditChart then runs the dialog
    // again; the second pass leaves through cmdExit, which ends the loop.
    if (++passes == 1) {
      test::Type(dlg->txtGraphTitle, "Edited");
      test::Type(dlg->txtNumberofBars, "4");
      dlg->cmdApplyNow->click();
    } else {
      EXPECT_EQ(dlg->txtGraphTitle->text(), "Edited");  // opened again on the applied records
      dlg->cmdExit->click();
    }
    return d.result();
  });
  f->EditChart(false);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(State().graphFreqZOriginal.titleText, "Edited");
  EXPECT_EQ(f->chart(0, false)->Chart().series[0].PointCount(), 4);
  // The hook refers to the local counter, so it is removed before that goes out of scope.
  frmFreqZ::SetHistogramCopy({});
}

TEST_F(FrequencyWindow, RightClickChoosesTheSideAndTheChooserFollowsIt) {
  auto& s = State();
  QMenu* menu = top->rightClickMenu();
  ASSERT_NE(menu, nullptr);
  test::ClickThroughWindow(f->chart(0, true), QPoint(10, 10), Qt::RightButton);
  EXPECT_TRUE(s.freqPopupActive);
  EXPECT_EQ(s.freqChosenTransformed, 1);
  menu->hide();
  // Lets any events queued by hiding the menu run before the popup flag is checked.
  QApplication::processEvents();
  EXPECT_FALSE(s.freqPopupActive);

  SetBusy(true);  // busy: a right click does nothing
  // This click is on the left chart, which would make the choice 0; the 1 left from the earlier
  // click shows it was ignored.
  test::ClickThroughWindow(f->chart(0, false), QPoint(10, 10), Qt::RightButton);
  EXPECT_EQ(s.freqChosenTransformed, 1);
  SetBusy(false);

  // The next Print from the toolbar opens the chooser on "Transformed (right)".
  int asked = 0;
  SetDialogRunner([&](QDialog& d) {
    auto& c = dynamic_cast<frmChooseFreq&>(d);
    ++asked;
    EXPECT_EQ(c.windowTitle(), "Zequira Choose Frequency Distribution");
    EXPECT_EQ(c.lblDescribe->text(), "Choose which graph to print:");
    EXPECT_TRUE(c.optGraph[1]->isChecked());
    c.show();
    EXPECT_EQ(c.optGraph[0]->toolTip(), " Choose graph of nontransformed data");
    test::ClickThroughWindow(c.cmdCancel);
    return d.result();
  });
  s.graphOutput.graphOutputMode = 0;
  EXPECT_TRUE(f->pressPrint());
  EXPECT_EQ(asked, 1);
  // Cancelling raises the flag for the caller but leaves the chosen side as it was.
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.freqChosenTransformed, 1);

  // Tooltips off: one blank each.
  s.preferences.ToolTips = false;
  // Edit runs two dialogs in turn, the chooser and then the chosen graph's editor, so this one
  // runner has to tell them apart by type. The editor is tested first because the reference cast
  // below throws on any other dialog.
  SetDialogRunner([&](QDialog& d) {
    if (auto* editor = qobject_cast<frmGraphAnnotate*>(&d)) {  // the chosen graph's editor
      editor->cmdCancel->click();
      return d.result();
    }
    auto& c = dynamic_cast<frmChooseFreq&>(d);
    c.show();
    EXPECT_EQ(c.optGraph[1]->toolTip(), " ");
    EXPECT_EQ(c.cmdCancel->toolTip(), " ");
    test::ClickMark(c.optGraph[0]);
    test::ClickThroughWindow(c.cmdOK);
    return d.result();
  });
  s.graphOutput.graphOutputMode = 1;
  EXPECT_TRUE(f->pressEdit());
  // Picking the left graph and pressing OK replaces the earlier choice of 1 and clears the cancel
  // flag set by the print above.
  EXPECT_EQ(s.freqChosenTransformed, 0);
  EXPECT_FALSE(s.cancelFlag);
}

TEST_F(FrequencyWindow, NoChooserWithoutATransformAndPlotTypesOutsideTheList) {
  auto& s = State();
  s.transformTypeZ = kTransformNone;
  SetDialogRunner([](QDialog& d) -> int {
    auto* editor = qobject_cast<frmGraphAnnotate*>(&d);  // the one graph's editor, at once
    if (!editor) {
      ADD_FAILURE() << "no chooser for an untransformed variable";
      return 0;
    }
    editor->cmdCancel->click();
    return d.result();
  });
  EXPECT_TRUE(f->pressEdit());
  f->ShowPlotType();
  // isVisibleTo asks whether the stack would show if the window did, so the answer does not depend
  // on the window being on screen.
  EXPECT_FALSE(f->findChild<QStackedWidget*>("stackTransformed")->isVisibleTo(f));

  const QString caption = f->windowTitle();
  // The plot types drawn in SetUp are 0 to 2. With 5 the caption keeps its last text, the original
  // side's stack is hidden and there is no chart to return.
  s.freqPlotTypeZ = 5;
  f->ShowPlotType();
  f->SetWindowCaption();
  EXPECT_EQ(f->windowTitle(), caption);
  EXPECT_FALSE(f->findChild<QStackedWidget*>("stackOriginal")->isVisibleTo(f));
  EXPECT_EQ(f->chart(s.freqPlotTypeZ, false), nullptr);

  s.freqPlotTypeZ = 0;
  s.parametersChanged = false;
  // Qt sends activated even when the user picks the current entry again, so the window itself has
  // to notice that nothing changed.
  emit f->boxFreqPlotType->activated(0);  // the type already shown: nothing at all
  EXPECT_FALSE(s.parametersChanged);
}

}  // namespace
}  // namespace zq
