// Dialogs reopen where they were closed: Preferences, Graph Settings of the map image and of a
// posting chart, and the import window's File Import Properties, each opened three times and
// closed as the user closes it. The offscreen platform frames a window with a margin on every
// side, as a window manager frames it with a border and a title bar, so a saved place (the
// client area's) that the window system takes for the frame's shows here as a creep by the
// margin at each opening (under a window manager, by the title bar's height).
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "maps/frmMapGraphKL.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportProperties.h"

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

}  // namespace
}  // namespace zq::test
