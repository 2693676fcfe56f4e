// Dialogs reopen where they were closed: Preferences, Graph Settings of the map image and of a
// posting chart, and the import window's File Import Properties, each opened three times and
// closed as the user closes it. The offscreen platform frames a window with a margin on every
// side, as a window manager frames it with a border and a title bar, so a saved place (the
// client area's) that the window system takes for the frame's shows here as a creep by the
// margin at each opening (under a window manager, by the title bar's height).
#include <QApplication>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "maps/frmMap.h"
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
    services.dialogs.Choose(WalkerPath(), 3);
    services.dialogs.Choose("");  // after Cancel in the import window, the file dialog again
    DialogAnswers answers;
    answers.Then([](QDialog& d) {
      auto* w = qobject_cast<frmDataImport*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      InFront(&d);
      for (int i = 0; i < 3; ++i) ClickThroughWindow(w->cmdProperties);
      ClickThroughWindow(w->cmdCancel);
      if (d.isVisible()) d.reject();
      return d.result();
    });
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

}  // namespace
}  // namespace zq::test
