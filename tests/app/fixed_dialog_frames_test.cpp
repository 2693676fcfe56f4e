// The dialogs have fixed frames: each dialog the program opens, and each of its message
// boxes, asks the window system for a title and a close box but no minimise and no maximise
// button, and has a size the user cannot change; About asks for its title alone. The dialogs
// are opened as a user opens them, on the sample project, and looked at where the program
// shows them; each is then left as the user leaves it. The import window, a window of its own
// that the user sizes around its worksheet, asks for no minimise or maximise button either.
// The file dialogs are the platform's: they keep its frame, and the user sizes them.
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <functional>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudMaskWarning.h"
#include "cloud/frmCloudSampleDetails.h"
#include "frequency/frmChooseFreq.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "platform/qt_services.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "statistics/frmMain.h"
#include "support/dialog_frame_qt.h"
#include "support/walker_sample.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportAppend.h"
#include "worksheet/frmDuplicateQuery.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A click on a control as the user gives it; a control on a page of a tab control has its tab
// clicked first.
void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w) && tabs->currentIndex() != i)
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at == QPoint(-1, -1) ? w->rect().center() : at);
  Pump();
}

// The pixel of point `point` of the first series of a chart.
QPoint PixelOf(Chart2DWidget* chart, int point) {
  const chart::ChartLayout& L = chart->Layout();
  const chart::Series& s = chart->Chart().series[0];
  return {static_cast<int>(std::lround(L.XToPixel(s.x[point - 1]))),
          static_cast<int>(std::lround(L.YToPixel(s.y[point - 1])))};
}

class FixedDialogFramesTest : public AppTest {
 protected:
  // The dialog is looked at and left with Cancel (its close box).
  static int LookAndCancel(QDialog& d) {
    ExpectFixedDialogFrame(d);
    d.reject();
    return QDialog::Rejected;
  }
  // A dialog that a command opens modal without a loop of its own (the program goes on): it is
  // looked at where it stands and closed.
  void OpenWithoutALoop(const char* command, const char* name, TitleBar bar = TitleBar::CloseBox) {
    top->ExecuteToolCommand(command);
    Pump();
    auto* d = top->findChild<QDialog*>(name);
    ASSERT_NE(d, nullptr) << name;
    EXPECT_TRUE(d->isVisible() && d->isModal()) << name;
    ExpectFixedDialogFrame(*d, bar);
    d->reject();
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The dialog is looked at, then `work` is done in it, which closes it.
  static DialogAnswers::Answer LookAnd(std::function<void(QDialog&)> work) {
    return [work = std::move(work)](QDialog& d) {
      ExpectFixedDialogFrame(d);
      work(d);
      if (d.isVisible()) d.reject();
      return d.result();
    };
  }
};

TEST_F(FixedDialogFramesTest, EveryDialogAsksForAFixedFrameWithoutMinimiseOrMaximise) {
  top->show();
  // Records at one point: the import window, then the build's duplicate question.
  {
    services.dialogs.Choose(Write("dupes.txt", "X\tY\tV\n0\t0\t5\n1\t1\t1\n3\t0\t4\n1\t1\t3\n5\t5\t8\n6\t2\t7\n"), 3);
    DialogAnswers answers;
    answers
        .Then([](QDialog& d) {
          auto* w = qobject_cast<frmDataImport*>(&d);
          EXPECT_NE(w, nullptr) << DialogName(d);
          if (!w) return int(QDialog::Rejected);
          const Qt::WindowFlags f = d.windowFlags();
          EXPECT_FALSE(f & Qt::WindowMinMaxButtonsHint) << "the import window";
          Click(w->cmdOK);
          return d.result();
        })
        .Then(LookAnd([](QDialog& d) {
          auto* q = qobject_cast<frmDuplicateQuery*>(&d);
          ASSERT_NE(q, nullptr) << DialogName(d);
          Click(q->cmdOK);
        }));
    Click(ws()->cmdSelectFile);
    EXPECT_EQ(answers.remaining(), 0);
  }
  if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
  OpenSampleProject();
  ASSERT_TRUE(State().dataBuilt);
  Pump();

  frmAutocor* autocor = nullptr;
  const auto variogram = [&] {
    top->ExecuteToolCommand("ID_VariogramZ");
    Pump();
    autocor = frmAutocor::Existing(AnalysisVariable::Z);
    ASSERT_TRUE(autocor && autocor->isShown());
  };
  const auto krig = [&] {
    top->ExecuteToolCommand("ID_Krig");
    Pump();
    return frmKrig::Existing();
  };
  struct Case {
    const char* dialogs;  // what the user opens
    std::function<void(DialogAnswers&)> open;
  };
  const Case cases[] = {
      {"Preferences and the colour dialog of its window background",
       [&](DialogAnswers& a) {
         a.Then(LookAnd([](QDialog& d) {
            auto* p = qobject_cast<frmPreferences*>(&d);
            ASSERT_NE(p, nullptr) << DialogName(d);
            Click(p->pnlWindowBackgroundColor);
            Click(p->cmdCancel);
          }))
             .Then(LookAndCancel);
         top->ExecuteToolCommand("ID_Preferences");
       }},
      // These two are modal without a loop of their own: they are looked at once open.
      {"About", [&](DialogAnswers&) { OpenWithoutALoop("ID_About", "frmAbout", TitleBar::TitleOnly); }},
      {"the toolbar", [&](DialogAnswers&) { OpenWithoutALoop("ID_Toolbar", "dlgToolbar"); }},
      {"the column assignment of the data worksheet",
       [&](DialogAnswers& a) {
         top->ExecuteToolCommand("ID_WindowDataWorksheet");
         Pump();
         SheetHeaderView* header = ws()->ssData->columnHeader();
         int y = 0;
         while (y < header->height() && header->HeaderRowAt(y) != 1) ++y;
         a.Then(LookAndCancel);
         Click(header->viewport(), QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, y + 2));
       }},
      {"the worksheet filter", [&](DialogAnswers& a) {
         a.Then(LookAndCancel);
         Click(ws()->cmdFilter);
       }},
      {"the variogram model",
       [&](DialogAnswers& a) {
         ASSERT_NO_FATAL_FAILURE(variogram());
         a.Then(LookAndCancel);
         Click(autocor->cmdIsoModel);
       }},
      {"Graph Settings of the expanded variogram and its font dialog",
       [&](DialogAnswers& a) {
         ASSERT_NO_FATAL_FAILURE(variogram());
         Click(autocor->IsoExpandButton(1));
         a.Then(LookAnd([](QDialog& d) {
            auto* g = qobject_cast<frmGraphAnnotate*>(&d);
            ASSERT_NE(g, nullptr) << DialogName(d);
            Click(g->titleFont.change);
            Click(g->cmdCancel);
          }))
             .Then(LookAndCancel);
         top->ExecuteToolCommand("ID_EditGraph");
       }},
      {"the Sample Details of a variance cloud pair and the mask warning",
       [&](DialogAnswers& a) {
         ASSERT_NO_FATAL_FAILURE(variogram());
         Chart2DWidget* chart = autocor->ChartOf(1, -1);
         Click(chart, PixelOf(chart, 2));
         frmCloud* cloud = frmCloud::Existing();
         ASSERT_TRUE(cloud && cloud->isShown());
         a.Then(LookAnd([](QDialog& d) {
            auto* details = qobject_cast<frmCloudSampleDetails*>(&d);
            ASSERT_NE(details, nullptr) << DialogName(d);
            Click(details->cmdMaskHead);
          }))
             .Then(LookAndCancel);
         Click(cloud->graCloud, PixelOf(cloud->graCloud, 1));
       }},
      {"the uniform grid of the interpolation window", [&](DialogAnswers& a) {
         frmKrig* k = krig();
         ASSERT_NE(k, nullptr);
         a.Then(LookAndCancel);
         Click(k->cmdDefineUniformGrid);
       }},
      {"the Z estimate bounds", [&](DialogAnswers& a) {
         frmKrig* k = krig();
         ASSERT_NE(k, nullptr);
         if (!k->chkBoundZ->isChecked()) Click(k->chkBoundZ);
         ASSERT_TRUE(k->cmdDefineZBounds->isEnabled());
         a.Then(LookAndCancel);
         Click(k->cmdDefineZBounds);
       }},
      {"the polynomial trend", [&](DialogAnswers& a) {
         frmKrig* k = krig();
         ASSERT_NE(k, nullptr);
         ASSERT_TRUE(k->cmdKrigDefinePolynomial->isEnabled());
         a.Then(LookAndCancel);
         Click(k->cmdKrigDefinePolynomial);
       }},
      {"the contour levels of the map", [&](DialogAnswers& a) {
         top->ExecuteToolCommand("ID_3dMap");
         Pump();
         frmMap* map = frmMap::Existing();
         ASSERT_TRUE(map && map->isShown());
         a.Then(LookAndCancel);
         Click(map->cmdContoursDefine);
       }},
      {"the posting classes and a sample's details",
       [&](DialogAnswers& a) {
         top->ExecuteToolCommand("ID_QuantilesZ");
         Pump();
         frmPosting* posting = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
         ASSERT_TRUE(posting && posting->isShown());
         a.Then(LookAndCancel).Then(LookAndCancel);
         Click(posting->cmdDefine);
         Click(posting->graPosting, PixelOf(posting->graPosting, 1));
       }},
      {"a message box (Help without a help file)",
       [&](DialogAnswers& a) {
         QtMessageService real;
         Services::Install(&real, nullptr, nullptr, nullptr, nullptr, nullptr);
         a.Then(LookAnd([](QDialog& d) {
           auto* box = qobject_cast<QMessageBox*>(&d);
           ASSERT_NE(box, nullptr) << DialogName(d);
           EXPECT_TRUE(box->text().contains("the help is not installed")) << box->text().toStdString();
           Click(box->button(QMessageBox::Ok));
         }));
         top->ExecuteToolCommand("ID_Help");
         Services::Install(&services.messages, nullptr, nullptr, nullptr, nullptr, nullptr);
       }},
      {"the file dialogs: Open, Save As, Select File of the import, Export Graph and the map's Browse",
       [&](DialogAnswers& a) {
         QtFileDialogService platform;
         ProgramService<FileDialogService> shown(platform, services.dialogs);
         std::vector<std::string> titles;
         const auto look = [&titles](QDialog& d) {
           titles.push_back(d.windowTitle().toStdString());
           ExpectPlatformFileDialogFrame(d);
           d.reject();
           return int(QDialog::Rejected);
         };
         a.Then(look).Then(look).Then(look).Then(look).Then(look);
         if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
         top->ExecuteToolCommand("ID_Open");
         top->ExecuteToolCommand("ID_SaveFileAs");
         top->ExecuteToolCommand("ID_WindowDataWorksheet");
         Pump();
         Click(ws()->cmdSelectFile);
         top->ExecuteToolCommand("ID_QuantilesZ");
         Pump();
         frmPosting* posting = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
         ASSERT_TRUE(posting && posting->isShown());
         top->ShowChild(posting);
         Pump();
         top->ExecuteToolCommand("ID_ExportGraph");
         top->ExecuteToolCommand("ID_3dMap");
         Pump();
         frmMap* map = frmMap::Existing();
         ASSERT_TRUE(map && map->isShown());
         Click(map->cmdSelectFile);
         EXPECT_EQ(titles, (std::vector<std::string>{"Open", "Save As", "Select File", "Save graphics file", "Open"}));
       }},
      {"the frequency graph chooser of a transformed Z",
       [&](DialogAnswers& a) {
         top->ExecuteToolCommand("ID_SummaryStatisticsZ");
         Pump();
         frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
         ASSERT_TRUE(summary && summary->isShown());
         Click(summary->optZTransform[3]);
         top->ExecuteToolCommand("ID_FrequencyZ");
         Pump();
         a.Then(LookAnd([](QDialog& d) {
           auto* c = qobject_cast<frmChooseFreq*>(&d);
           ASSERT_NE(c, nullptr) << DialogName(d);
           Click(c->cmdCancel);
         }));
         top->ExecuteToolCommand("ID_EditGraph");
       }},
      {"the import window's properties and column assignment, and the append question",
       [&](DialogAnswers& a) {
         services.dialogs.Choose(WalkerPath(), 3);
         services.dialogs.Choose("");  // after Cancel in the import window, the file dialog again
         a.Then([](QDialog& d) {
            auto* w = qobject_cast<frmDataImport*>(&d);
            EXPECT_NE(w, nullptr) << DialogName(d);
            if (!w) return int(QDialog::Rejected);
            EXPECT_FALSE(d.windowFlags() & Qt::WindowMinMaxButtonsHint) << "the import window";
            Click(w->cmdProperties);
            Click(w->cmdChange);
            Click(w->cmdOK);
            if (d.isVisible()) Click(w->cmdCancel);
            return d.result();
          })
             .Then(LookAndCancel)
             .Then(LookAndCancel)
             .Then(LookAnd([](QDialog& d) {
               auto* q = qobject_cast<frmDataImportAppend*>(&d);
               ASSERT_NE(q, nullptr) << DialogName(d);
               Click(q->cmdCancel);
             }));
         top->ExecuteToolCommand("ID_WindowDataWorksheet");
         Pump();
         Click(ws()->cmdSelectFile);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogs);
    DialogAnswers answers;
    FromEventLoop([&] { c.open(answers); });
    Pump();
    EXPECT_EQ(answers.remaining(), 0) << "shown: " << ::testing::PrintToString(answers.shown());
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zq::test
