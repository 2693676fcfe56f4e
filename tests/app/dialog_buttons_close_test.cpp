// The dialogs whose OK, Apply Now or Cancel holds the busy state around their work close on
// those buttons, pressed as a user presses them through the dialog's own window, and the window
// behind them shows what they did: Graph Settings over the posting chart, the map image and the
// expanded variogram, File Import Properties, and the data worksheet's column assignment. The
// window system's close request to a dialog still closes it once no step runs.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/status.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "support/column_assign_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/right_click_qt.h"
#include "support/typing_qt.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataWS.h"
#include "worksheet/frmDataWSAssign.h"

namespace zq::test {
namespace {

// A dialog shown as the program shows it (modal, in front, its first control with the
// keyboard), then `press` run on it as the user; what the dialog's run returns.
struct Shown {
  bool closed = false;  // the dialog went when the button was pressed
};

DialogAnswers::Answer ShowAndPress(std::function<void(QDialog&)> press, Shown& shown) {
  return [press = std::move(press), &shown](QDialog& d) {
    d.setWindowModality(Qt::ApplicationModal);
    InFront(&d);
    press(d);
    LetEventsRun();
    shown.closed = !d.isVisible();
    // A dialog that stayed is taken away, so that the test goes on.
    if (!shown.closed) d.hide();
    return d.result();
  };
}

// The press of a dialog's button through the dialog's window.
std::function<void(QDialog&)> Press(QPushButton* frmGraphAnnotate::*button) {
  return [button](QDialog& d) { ClickThroughWindow(static_cast<frmGraphAnnotate&>(d).*button); };
}

class DialogButtonsClose : public SampleProjectTest {
 protected:
  // Right-click on the chart's middle, Edit.
  void EditChart(QWidget* chart) {
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(RightClickAndChoose(chart, chart->rect().center(), top->rightClickItem("mnuRCEditGraph")));
  }
  DialogAnswers answers;
};

struct ChartCase {
  const char* name;
  std::function<QWidget*(frmTop&)> open;  // the chart widget, shown
  std::function<std::string()> header;    // the title the chart draws
};

// OK, Enter then OK, Apply Now then OK, and Cancel, on Graph Settings over each kind of chart:
// each closes the dialog but Enter; the title typed before OK or Apply Now is on the chart, and
// one typed before Cancel is not.
TEST_F(DialogButtonsClose, GraphSettingsClosesOnItsButtonsAndTheChartShowsWhatTheyDid) {
  const std::vector<ChartCase> cases = {
      {"posting chart",
       [](frmTop& t) -> QWidget* {
         t.ExecuteToolCommand("ID_QuantilesZ");
         LetEventsRun();
         frmPosting* w = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
         return w ? w->graPosting : nullptr;
       },
       [] {
         frmPosting* w = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
         return w ? w->graPosting->Chart().header.text : std::string("(no window)");
       }},
      {"map image",
       [](frmTop& t) -> QWidget* {
         t.ExecuteToolCommand("ID_2dMap");
         LetEventsRun();
         ClickOn(frmMap::Existing()->cmdDraw);
         frmMapGraphKL* image = frmMapGraphKL::Existing();
         return image ? image->CurrentChart() : nullptr;
       },
       [] {
         frmMapGraphKL* image = frmMapGraphKL::Existing();
         return image && image->CurrentChart() ? image->CurrentChart()->Chart().header.text
                                               : std::string("(no window)");
       }},
      {"expanded variogram",
       [](frmTop& t) -> QWidget* {
         t.ExecuteToolCommand("ID_VariogramZ");
         LetEventsRun();
         ClickOn(frmAutocor::Existing(AnalysisVariable::Z)->IsoExpandButton(1));
         frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
         return g ? g->ChartOf(-1) : nullptr;
       },
       [] {
         frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
         return g && g->ChartOf(-1) ? g->ChartOf(-1)->Chart().header.text : std::string("(no window)");
       }},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* chart = c.open(*top);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isVisible());
    int n = 0;
    auto titled = [&](QDialog& d, const char* title) {
      Type(static_cast<frmGraphAnnotate&>(d).txtGraphTitle, title, false);
    };
    Shown ok, enter, apply, afterApply, cancel;
    // OK.
    answers.Then(ShowAndPress([&](QDialog& d) { titled(d, "By OK"), Press(&frmGraphAnnotate::cmdExit)(d); }, ok));
    EditChart(chart);
    EXPECT_TRUE(ok.closed) << "OK";
    EXPECT_EQ(c.header(), "By OK");
    // Enter in the title box: the dialog names no default button, so the box is left and the
    // dialog stays; OK then closes it with the title typed.
    bool stayedOnEnter = false;
    answers.Then(ShowAndPress(
        [&](QDialog& d) {
          titled(d, "By Enter"), PressKey(Qt::Key_Return);
          stayedOnEnter = d.isVisible();
          Press(&frmGraphAnnotate::cmdExit)(d);
        },
        enter));
    EditChart(chart);
    EXPECT_TRUE(stayedOnEnter) << "Enter";
    EXPECT_TRUE(enter.closed) << "OK after Enter";
    EXPECT_EQ(c.header(), "By Enter");
    // Apply Now: the dialog goes, the chart is drawn with the title, the dialog comes back;
    // then OK.
    answers.Then(ShowAndPress([&](QDialog& d) { titled(d, "By Apply Now"), Press(&frmGraphAnnotate::cmdApplyNow)(d); },
                              apply))
        .Then(ShowAndPress(
            [&](QDialog& d) {
              ++n;
              EXPECT_EQ(c.header(), "By Apply Now") << "drawn while the dialog is back";
              Press(&frmGraphAnnotate::cmdExit)(d);
            },
            afterApply));
    EditChart(chart);
    EXPECT_TRUE(apply.closed) << "Apply Now";
    EXPECT_EQ(n, 1) << "the dialog came back after Apply Now";
    EXPECT_TRUE(afterApply.closed);
    EXPECT_EQ(c.header(), "By Apply Now");
    // Cancel drops the title typed.
    answers.Then(ShowAndPress([&](QDialog& d) { titled(d, "Not wanted"), Press(&frmGraphAnnotate::cmdCancel)(d); },
                              cancel));
    EditChart(chart);
    EXPECT_TRUE(cancel.closed) << "Cancel";
    EXPECT_EQ(c.header(), "By Apply Now");
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(BusyDepth(), 0);
  }
}

// File Import Properties over the import window: Cancel and OK each close it, and the import
// window stays with the user.
TEST_F(DialogButtonsClose, FileImportPropertiesClosesOnCancelAndOK) {
  top->ExecuteToolCommand("ID_Worksheet");
  LetEventsRun();
  services.dialogs.Choose(Write("few.txt", "X\tY\tV\n1\t2\t3\n4\t5\t6\n"), 3);
  // After the import window's Cancel the file dialog comes back: cancelled too.
  services.dialogs.answers.push_back(std::nullopt);
  Shown cancel, ok, import;
  answers.Then([&](QDialog& d) {
    auto* window = qobject_cast<frmDataImport*>(&d);
    EXPECT_NE(window, nullptr) << "the import window";
    if (!window) return int(QDialog::Rejected);
    d.setWindowModality(Qt::ApplicationModal);
    InFront(&d);
    answers
        .Then(ShowAndPress([](QDialog& p) { ClickThroughWindow(static_cast<frmDataImportProperties&>(p).cmdCancel); },
                           cancel))
        .Then(ShowAndPress([](QDialog& p) { ClickThroughWindow(static_cast<frmDataImportProperties&>(p).cmdOK); }, ok));
    ClickThroughWindow(window->cmdProperties);
    EXPECT_TRUE(cancel.closed) << "Cancel";
    EXPECT_TRUE(d.isVisible()) << "the import window stays";
    ClickThroughWindow(window->cmdProperties);
    EXPECT_TRUE(ok.closed) << "OK";
    EXPECT_TRUE(d.isVisible()) << "the import window stays";
    ClickThroughWindow(window->cmdCancel);
    import.closed = !d.isVisible();
    if (!import.closed) d.hide();
    return d.result();
  });
  ClickOn(ws()->cmdSelectFile);
  EXPECT_TRUE(import.closed) << "the import window's Cancel";
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(BusyDepth(), 0);
}

// The data worksheet's column assignment: Cancel, OK, Enter on OK and Esc each close it, and so
// does the window system's close request.
TEST_F(DialogButtonsClose, ColumnAssignmentClosesOnEveryWayOut) {
  top->ExecuteToolCommand("ID_Worksheet");
  LetEventsRun();
  struct Way {
    const char* name;
    std::function<void(frmDataWSAssign&)> out;
  };
  const std::vector<Way> ways = {
      {"Cancel", [](frmDataWSAssign& d) { ClickThroughWindow(d.cmdCancel); }},
      {"OK", [](frmDataWSAssign& d) { ClickThroughWindow(d.cmdExit); }},
      // Enter on OK, the button with the keyboard (the dialog names no default button).
      {"Enter on OK",
       [](frmDataWSAssign& d) {
         TabTo(d.cmdExit);
         PressKey(Qt::Key_Return);
       }},
      // Esc where it is the dialog's (in the name box it puts back the name typed).
      {"Esc",
       [](frmDataWSAssign& d) {
         for (QRadioButton* o : d.optColumnAssign)
           if (o && o->isChecked()) ClickThroughWindow(o);
         PressKey(Qt::Key_Escape);
       }},
      {"the close box", [](frmDataWSAssign& d) { ClickCloseBox(&d); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Shown shown;
    answers.Then(ShowAndPress([&](QDialog& d) { w.out(static_cast<frmDataWSAssign&>(d)); }, shown));
    // A click on the assignment row of column 4, as the user asks for the dialog.
    ASSERT_NO_FATAL_FAILURE(ClickAssignmentRow(ws()->ssData, 4));
    LetEventsRun();
    EXPECT_EQ(answers.remaining(), 0) << "the dialog opened";
    EXPECT_TRUE(shown.closed);
    EXPECT_EQ(BusyDepth(), 0);
  }
}

}  // namespace
}  // namespace zq::test
