// Dialogs reopen where they were closed: Preferences, Graph Settings of the map image and of a
// posting chart, and the import window's File Import Properties, each opened three times and
// closed as the user closes it. The offscreen platform frames a window with a margin on every
// side, as a window manager frames it with a border and a title bar, so a saved place (the
// client area's) that the window system takes for the frame's shows here as a creep by the
// margin at each opening (under a window manager, by the title bar's height).
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudSampleDetails.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmZEstBounds.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "maps/frmMapGraphKL.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "shell/frmAbout.h"
#include "support/column_assign_qt.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"
#include "worksheet/frmDataImportWSAssign.h"
#include "worksheet/frmDataWSAssign.h"
#include "worksheet/frmDuplicateQuery.h"
#include "worksheet/frmFilter.h"

namespace zq::test {
namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

class DialogPlacesTest : public AppTest {
 protected:
  // The next dialog, shown in front: its place (frame included) is noted, and it is closed by
  // a click on the button that `close` names in it.
  DialogAnswers::Answer NotePlaceAndClose(std::function<QPushButton*(QDialog&)> close) {
    return [this, close = std::move(close)](QDialog& d) {
      InFront(&d);
      places.push_back(d.frameGeometry());
      QPushButton* button = close(d);
      if (!button) ADD_FAILURE() << "no button closes " << d.objectName().toStdString();
      else ClickThroughWindow(button);
      if (d.isVisible()) d.reject();
      return d.result();
    };
  }
  // The data worksheet's Import file, answered: the sample chosen in the file dialog, the
  // import window shown in front and `clicks` made in it, then its Cancel (and Cancel in the
  // file dialog that comes again).
  DialogAnswers::Answer ImportWindow(std::function<void(frmDataImport&)> clicks) {
    services.dialogs.Choose(WalkerPath(), 3);
    services.dialogs.Choose("");
    return [clicks = std::move(clicks)](QDialog& d) {
      auto* w = qobject_cast<frmDataImport*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      InFront(&d);
      clicks(*w);
      if (d.isVisible()) ClickThroughWindow(w->cmdCancel);
      if (d.isVisible()) d.reject();
      return d.result();
    };
  }
  void ExpectOnePlace(const char* dialog) {
    ASSERT_EQ(places.size(), 3u) << dialog;
    for (size_t i = 1; i < places.size(); ++i)
      EXPECT_EQ(Text(places[i]), Text(places[0])) << dialog << ", opening " << i + 1;
    places.clear();
  }
  std::vector<QRect> places;
};

TEST_F(DialogPlacesTest, DialogsReopenWhereTheyWereClosed) {
  top->show();
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  LetEventsRun();

  {
    DialogAnswers answers;
    for (int i = 0; i < 3; ++i) {
      answers.Then(NotePlaceAndClose([](QDialog& d) {
        auto* p = qobject_cast<frmPreferences*>(&d);
        return p ? p->cmdCancel : nullptr;
      }));
      FromEventLoop([&] { top->ExecuteToolCommand("ID_Preferences"); });
    }
    EXPECT_EQ(answers.remaining(), 0);
    ExpectOnePlace("Preferences");
  }

  // Graph Settings opened three times over `chart` (Edit Graph with the chart in front) and
  // closed by Cancel each time.
  const auto EditGraphThrice = [this](ChildWindow* chart, const char* dialog) {
    DialogAnswers answers;
    for (int i = 0; i < 3; ++i) {
      answers.Then(NotePlaceAndClose([](QDialog& d) {
        auto* g = qobject_cast<frmGraphAnnotate*>(&d);
        return g ? g->cmdCancel : nullptr;
      }));
      FromEventLoop([&] {
        top->ShowChild(chart);
        top->ExecuteToolCommand("ID_EditGraph");
      });
    }
    EXPECT_EQ(answers.remaining(), 0);
    ExpectOnePlace(dialog);
  };
  {
    top->ExecuteToolCommand("ID_WindowMap");
    LetEventsRun();
    frmMap* map = frmMap::Existing();
    ASSERT_TRUE(map && map->isShown());
    ClickOn(map->cmdDraw);
    frmMapGraphKL* image = frmMapGraphKL::Existing();
    ASSERT_TRUE(image && image->isShown());
    EditGraphThrice(image, "Graph Settings of the map");
  }
  {
    top->ExecuteToolCommand("ID_QuantilesZ");
    LetEventsRun();
    frmPosting* posting = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
    ASSERT_TRUE(posting && posting->isShown());
    EditGraphThrice(posting, "Graph Settings of the posting chart");
  }

  {
    DialogAnswers answers;
    answers.Then(ImportWindow([](frmDataImport& w) {
      for (int i = 0; i < 3; ++i) ClickThroughWindow(w.cmdProperties);
    }));
    for (int i = 0; i < 3; ++i) answers.Then(NotePlaceAndClose([](QDialog& d) {
      auto* p = qobject_cast<frmDataImportProperties*>(&d);
      return p ? p->cmdCancel : nullptr;
    }));
    top->ExecuteToolCommand("ID_WindowDataWorksheet");
    LetEventsRun();
    FromEventLoop([&] { ClickOn(ws()->cmdSelectFile); });
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
    ExpectOnePlace("File Import Properties");
  }
}

// With no place saved, a dialog opens centred on the screen by the size it opens with, frame
// and all, and the window that opened it stays where it was: the import window's File Import
// Properties, Assign Fields and File Alert (the worksheet holds data), the data worksheet's
// column assignment and the posting window's intervals.
TEST_F(DialogPlacesTest, DialogsOpenCentredOnTheScreenTheFirstTime) {
  top->show();
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  LetEventsRun();
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  std::vector<std::string> offCentre;
  // The next dialog, shown in front: where its middle is noted, and its Cancel clicked.
  const auto NoteAndCancel = [&](QDialog& d) {
    InFront(&d);
    const QPoint middle = d.frameGeometry().center();
    if (std::abs(middle.x() - centre.x()) > 2 || std::abs(middle.y() - centre.y()) > 2)
      offCentre.push_back(d.objectName().toStdString() + " at " + Text(d.frameGeometry()));
    QPushButton* cancel = nullptr;
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->isVisible() && QString(b->text()).remove('&') == "Cancel") cancel = b;
    if (!cancel) ADD_FAILURE() << "no Cancel in " << d.objectName().toStdString();
    else ClickThroughWindow(cancel);
    if (d.isVisible()) d.reject();
    return d.result();
  };
  // A child window away from where the area would centre it.
  const auto Aside = [](ChildWindow* w) {
    w->subWindow()->move(7, 5);
    return w->subWindow()->geometry();
  };

  {
    const QRect sheetPlace = Aside(ws());
    DialogAnswers answers;
    answers.Then(ImportWindow([](frmDataImport& w) {
      for (QPushButton* b : {w.cmdProperties, w.cmdChange, w.cmdOK}) ClickThroughWindow(b);
    }));
    for (int i = 0; i < 3; ++i) answers.Then(NoteAndCancel);
    FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
    EXPECT_EQ(answers.shown(), (std::vector<QString>{"frmDataImport", "frmDataImportProperties",
                                                     "frmDataImportWSAssign", "frmDataImportAppend"}));
    EXPECT_EQ(Text(ws()->subWindow()->geometry()), Text(sheetPlace)) << "the data worksheet moved";
  }
  {
    const QRect sheetPlace = Aside(ws());
    DialogAnswers answers;
    answers.Then(NoteAndCancel);
    ws()->ssData->SetActiveCell(1, 6);
    FromEventLoop([&] { top->ExecuteToolCommand("ID_AssignColumn"); });
    EXPECT_EQ(answers.shown(), std::vector<QString>{"frmDataWSAssign"});
    EXPECT_EQ(Text(ws()->subWindow()->geometry()), Text(sheetPlace)) << "the data worksheet moved";
  }
  {
    top->ExecuteToolCommand("ID_QuantilesZ");
    LetEventsRun();
    frmPosting* posting = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
    ASSERT_TRUE(posting && posting->isShown());
    const QRect postingPlace = Aside(posting);
    DialogAnswers answers;
    answers.Then(NoteAndCancel);
    FromEventLoop([&] { ClickThroughWindow(posting->cmdDefine); });
    EXPECT_EQ(answers.shown(), std::vector<QString>{"frmPostingIntervals"});
    EXPECT_EQ(Text(posting->subWindow()->geometry()), Text(postingPlace)) << "the posting window moved";
  }
  EXPECT_TRUE(offCentre.empty()) << ::testing::PrintToString(offCentre);
}

// Each dialog as the user first opens it (no place saved), with the main window away from the
// middle of the screen: it stands centred on the screen, frame and all, by the size it opens
// with (Graph Settings of a histogram in its shorter form too), not over the main window. Then
// Enter, typed in a box of the dialog (or, in a dialog without a box, where the dialog gives the
// keyboard, never a button): no dialog names a default button, so Enter closes none; in a box
// it is the box's leaving.
TEST_F(DialogPlacesTest, FirstOpeningsStandCentredAndEnterClosesNoDialog) {
  top->show();
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  LetEventsRun();
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // A point of `chart`'s first series, as the user clicks it.
  const auto PointOf = [](Chart2DWidget* chart, int point) {
    const chart::ChartLayout& L = chart->Layout();
    const chart::Series& series = chart->Chart().series[0];
    return QPoint(static_cast<int>(std::lround(L.XToPixel(series.x[point - 1]))),
                  static_cast<int>(std::lround(L.YToPixel(series.y[point - 1]))));
  };
  const auto Show = [this](const char* command) {
    top->ExecuteToolCommand(command);
    LetEventsRun();
  };
  // What the user does to open a row's dialog; `answer` is the dialog's own answer, queued
  // behind those of the dialogs that come before it.
  using Open = std::function<void(DialogAnswers&, const DialogAnswers::Answer& answer)>;
  struct Row {
    const char* dialog;
    Open open;
    // The box Enter is typed in, given the keyboard by a click; none: where the dialog puts it.
    std::function<QWidget*(QDialog&)> box;
  };
  const std::vector<Row> rows = {
      {"frmAbout",
       [this](DialogAnswers&, const DialogAnswers::Answer& answer) {
         FromEventLoop([&] { top->ExecuteToolCommand("ID_About"); });
         auto* about = top->findChild<frmAbout*>();
         ASSERT_NE(about, nullptr);
         answer(*about);
       },
       {}},
      {"frmConvertFile",
       [this](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         // A project file of the DOS-era program (its version 2.1 first).
         const double version = 2.1;
         std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
         bytes += std::string(64, '\0');
         const std::string legacy = Write("survey.par", bytes);
         if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
         services.dialogs.Choose(legacy);
         a.Then(answer);
         FromEventLoop([&] { top->ExecuteToolCommand("ID_Open"); });
       },
       {}},
      {"frmCloudMaskWarning",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_VariogramZ");
         frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
         ASSERT_TRUE(autocor && autocor->isShown());
         Chart2DWidget* chart = autocor->ChartOf(1, -1);
         ClickThroughWindow(chart, PointOf(chart, 2));
         frmCloud* cloud = frmCloud::Existing();
         ASSERT_TRUE(cloud && cloud->isShown());
         a.ThenDrive([](QDialog& d) {
            auto* details = qobject_cast<frmCloudSampleDetails*>(&d);
            ASSERT_NE(details, nullptr) << d.objectName().toStdString();
            InFront(&d);
            ClickThroughWindow(details->cmdMaskHead);
          }).Then(answer);
         FromEventLoop([&] { ClickThroughWindow(cloud->graCloud, PointOf(cloud->graCloud, 1)); });
       },
       {}},
      {"frmGraphAnnotate",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_FrequencyZ");
         frmFreqZ* histogram = frmFreqZ::Existing(AnalysisVariable::Z);
         ASSERT_TRUE(histogram && histogram->isShown());
         a.Then(answer);
         FromEventLoop([&] {
           top->ShowChild(histogram);
           top->ExecuteToolCommand("ID_EditGraph");
         });
       },
       [](QDialog& d) { return static_cast<frmGraphAnnotate&>(d).txtGraphTitle; }},
      {"frmPostingIntervals",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_QuantilesZ");
         frmPosting* posting = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
         ASSERT_TRUE(posting && posting->isShown());
         a.Then(answer);
         FromEventLoop([&] { ClickThroughWindow(posting->cmdDefine); });
       },
       [](QDialog& d) { return static_cast<frmPostingIntervals&>(d).txtLegendTitle; }},
      {"frmFilter",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         a.Then(answer);
         FromEventLoop([&] { ClickThroughWindow(ws()->cmdFilter); });
       },
       [](QDialog& d) { return static_cast<frmFilter&>(d).txtMin[0]; }},
      {"frmDataWSAssign",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         a.Then(answer);
         FromEventLoop([&] { ClickAssignmentRow(ws()->ssData, 4); });
       },
       [](QDialog& d) { return static_cast<frmDataWSAssign&>(d).txtColumnName; }},
      {"frmPreferences",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         a.Then(answer);
         FromEventLoop([&] { top->ExecuteToolCommand("ID_Preferences"); });
       },
       [](QDialog& d) { return static_cast<frmPreferences&>(d).txtMissingValueIndicator; }},
      {"frmMapContours",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_3dMap");
         frmMap* map = frmMap::Existing();
         ASSERT_TRUE(map && map->isShown());
         a.Then(answer);
         FromEventLoop([&] { ClickThroughWindow(map->cmdContoursDefine); });
       },
       [](QDialog& d) { return static_cast<frmMapContours&>(d).txtContourValue[1]; }},
      {"frmZEstBounds",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_Krig");
         frmKrig* krig = frmKrig::Existing();
         ASSERT_NE(krig, nullptr);
         if (!krig->chkBoundZ->isChecked()) ClickThroughWindow(krig->chkBoundZ);
         ASSERT_TRUE(krig->cmdDefineZBounds->isEnabled());
         a.Then(answer);
         FromEventLoop([&] { ClickThroughWindow(krig->cmdDefineZBounds); });
       },
       [](QDialog& d) { return static_cast<frmZEstBounds&>(d).txtZEstMin; }},
      // The import window, its properties and its column assignment, each met in turn: the
      // import window's own row comes last, after its two dialogs were opened from it.
      {"frmDataImportProperties",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         a.Then(ImportWindow([](frmDataImport& w) { ClickThroughWindow(w.cmdProperties); })).Then(answer);
         FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
       },
       {}},
      {"frmDataImportWSAssign",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         a.Then(ImportWindow([](frmDataImport& w) { ClickThroughWindow(w.cmdChange); })).Then(answer);
         FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
       },
       [](QDialog& d) { return static_cast<frmDataImportWSAssign&>(d).txt[3]; }},
      {"frmDataImport",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         services.dialogs.Choose(WalkerPath(), 3);
         services.dialogs.Choose("");  // the file dialog again after the import window's Cancel
         a.Then(answer);
         FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
       },
       {}},
      // Records at one point: the build's duplicate question.
      {"frmDuplicateQuery",
       [&](DialogAnswers& a, const DialogAnswers::Answer& answer) {
         Show("ID_WindowDataWorksheet");
         if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
         // The sample's columns (X, Y, V, U, ID), two records at one point.
         services.dialogs.Choose(Write("dupes.txt", "X\tY\tV\tU\tID\n0\t0\t5\t1\t1\n1\t1\t1\t2\t2\n3\t0\t4\t3\t3\n"
                                                    "1\t1\t3\t4\t4\n5\t5\t8\t5\t5\n6\t2\t7\t6\t6\n"),
                                 3);
         a.ThenDrive([](QDialog& d) {
            auto* w = qobject_cast<frmDataImport*>(&d);
            ASSERT_NE(w, nullptr) << d.objectName().toStdString();
            InFront(&d);
            ClickThroughWindow(w->cmdOK);
          }).Then([](QDialog& d) {
            // Replace the sample data.
            InFront(&d);
            for (QPushButton* b : d.findChildren<QPushButton*>())
              if (b->objectName() == "cmdReplace") ClickThroughWindow(b);
            return d.result();
          }).Then(answer);
         FromEventLoop([&] { ClickThroughWindow(ws()->cmdSelectFile); });
       },
       {}},
  };

  // The main window away from the middle of the screen, large enough for the map window.
  top->resize(1100, 760);
  top->move(0, 0);
  LetEventsRun();
  std::vector<std::string> offCentre, closedByEnter, enterOnAButton;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    bool seen = false;
    const DialogAnswers::Answer answer = [&](QDialog& shown) {
      QPointer<QDialog> d = &shown;
      seen = shown.objectName() == row.dialog;
      if (!seen) {
        ADD_FAILURE() << "opened " << shown.objectName().toStdString();
        shown.reject();
        return int(QDialog::Rejected);
      }
      InFront(d);
      const QRect place = d->frameGeometry();
      if (std::abs(place.center().x() - centre.x()) > 2 || std::abs(place.center().y() - centre.y()) > 2)
        offCentre.push_back(std::string(row.dialog) + " at " + Text(place));
      if (row.box) {
        QWidget* box = row.box(*d);
        if (ClickThroughWindow(box) != box) ADD_FAILURE() << "a click did not give the box the keyboard";
      }
      if (qobject_cast<QPushButton*>(QApplication::focusWidget())) enterOnAButton.push_back(row.dialog);
      PressKey(Qt::Key_Return);
      if (!d || !d->isVisible()) {
        closedByEnter.push_back(row.dialog);
        return d ? d->result() : int(QDialog::Accepted);
      }
      // Left as the user leaves it: by Cancel, or OK where there is none.
      QPushButton* out = nullptr;
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        const QString text = QString(b->text()).remove('&');
        if (b->isVisible() && (text == "Cancel" || (!out && text == "OK"))) out = b;
      }
      if (out) ClickThroughWindow(out);
      if (d && d->isVisible()) d->reject();
      return d ? d->result() : int(QDialog::Rejected);
    };
    DialogAnswers answers;
    row.open(answers, answer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(answers.remaining(), 0) << ::testing::PrintToString(answers.shown());
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(offCentre.empty()) << ::testing::PrintToString(offCentre);
  EXPECT_TRUE(closedByEnter.empty()) << ::testing::PrintToString(closedByEnter);
  EXPECT_TRUE(enterOnAButton.empty()) << ::testing::PrintToString(enterOnAButton);
}

}  // namespace
}  // namespace zq::test
