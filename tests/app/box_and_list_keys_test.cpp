// Keys in the program's own windows on the sample project, sent to the control that has the
// keyboard as a user types them: Esc in an entry box puts the box's text back and the window
// stays open with the work done in it; a typed letter or a turn of the mouse wheel over a list
// that is only chosen from changes nothing; a refused entry gets the keyboard back.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/configuration.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "models/frmModel.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "posting/posting_chart.h"
#include "preferences/frmPreferences.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "support/wheel_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Esc in the box, which the user has clicked into: it keeps the text it had then, and the
// dialog stays open. False when the dialog closed.
bool EscIn(QDialog& d, QLineEdit* box) {
  EXPECT_EQ(ClickOn(box), box) << box->objectName().toStdString();
  const QString atFocus = box->text();
  PressKey(Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible()) << "Esc in " << box->objectName().toStdString() << " closed the window";
  EXPECT_EQ(box->text().toStdString(), atFocus.toStdString());
  return d.isVisible();
}

class BoxAndListKeysTest : public AppTest {
 protected:
  // The sample project, opened as a user opens it, in front and active.
  void OpenSample() {
    const std::string project = (dir_ / "walker.par").string();
    std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
    services.dialogs.Choose(project);
    top->ExecuteToolCommand("ID_Open");
    ASSERT_TRUE(State().dataBuilt);
    // Wide enough for the interpolation window's Define buttons, which are pressed.
    top->resize(1366, 740);
    top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top.get());
    Pump();
  }

  // The isotropic model window of Z, opened by its button, driven by `drive`.
  void ModelWindow(const std::function<void(frmModel&)>& drive) {
    top->ExecuteToolCommand("ID_VariogramZ");
    Pump();
    frmAutocor* autocor = frmAutocor::Existing(AnalysisVariable::Z);
    ASSERT_NE(autocor, nullptr);
    DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* m = qobject_cast<frmModel*>(&d);
      ASSERT_NE(m, nullptr) << d.objectName().toStdString();
      InFront(m);
      drive(*m);
    });
    autocor->cmdIsoModel->click();
    Pump();
  }

  frmPosting* PostingWindow() {
    top->ExecuteToolCommand("ID_QuantilesZ");
    Pump();
    frmPosting* w = frmPosting::Existing(PostingChartFor(AnalysisVariable::Z, State().data2D));
    EXPECT_NE(w, nullptr);
    return w;
  }
};

// Esc in an entry box of a dialog, with work done in the dialog before: the dialog stays, so
// OK keeps the work.
TEST_F(BoxAndListKeysTest, EscInAnEntryBoxKeepsTheDialogAndItsWork) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  AnalysisState& s = State();
  struct Case {
    const char* dialog;
    std::function<void()> run;  // opens the dialog, works in it, Esc in a box, OK
    std::function<void()> check;
  };
  const Case cases[] = {
      {"model window: the sill typed, Esc in the nugget box",
       [&] {
         ModelWindow([](frmModel& m) {
           Type(m.txtSill, "80000");
           if (EscIn(m, m.txtNugget)) m.cmdExit->click();
         });
       },
       [&] {
         const VariogramModel& m = s.semModelIsoZ;
         ASSERT_GT(m.modelType, 0);
         EXPECT_EQ(m.sill[m.modelType - 1], 80000);  // the slots count from type 1
       }},
      {"Preferences: Show tips unticked, Esc in the missing value box",
       [&] {
         DialogAnswers answers;
         answers.ThenDrive([](QDialog& d) {
           auto* w = qobject_cast<frmPreferences*>(&d);
           ASSERT_NE(w, nullptr);
           InFront(w);
           ASSERT_TRUE(w->chkToolTips->isChecked());
           w->chkToolTips->click();
           if (EscIn(*w, w->txtMissingValueIndicator)) w->cmdExit->click();
         });
         top->ExecuteToolCommand("ID_Preferences");
       },
       [&] {
         EXPECT_FALSE(s.preferences.ToolTips);
         EXPECT_EQ(services.settings.Get(kSettingsApp, "General", "ToolTips").value_or("none"), "False");
       }},
      {"Graph Settings: a title typed, Esc in the footnote box",
       [&] {
         frmPosting* w = PostingWindow();
         ASSERT_NE(w, nullptr);
         DialogAnswers answers;
         answers.ThenDrive([](QDialog& d) {
           auto* g = qobject_cast<frmGraphAnnotate*>(&d);
           ASSERT_NE(g, nullptr);
           InFront(g);
           Type(g->txtGraphTitle, "Lead samples");
           if (EscIn(*g, g->txtGraphFootnote)) g->cmdExit->click();
         });
         DoubleClickThroughWindow(w->graPosting, QPoint(3, 3));
         Pump();
       },
       [&] { EXPECT_EQ(s.graphPosting2dZ.titleText, "Lead samples"); }},
      {"secondary-data column assignment: a column typed, Esc in the X box",
       [&] {
         top->ExecuteToolCommand("ID_Krig");
         Pump();
         frmKrig* krig = frmKrig::Existing();
         ASSERT_NE(krig, nullptr);
         ClickMark(krig->optKrigValidationType[1]);  // jackknife data
         ClickThroughWindow(krig->cmdDefineJacknife);
         frmSecondaryDataWS* sheet = frmSecondaryDataWS::Existing(kSecJackknife);
         ASSERT_NE(sheet, nullptr);
         services.dialogs.Choose(WalkerPath(), 3);
         services.dialogs.Choose("");  // after Cancel in the import window, the file dialog again
         DialogAnswers answers;
         answers
             .ThenDrive([](QDialog& d) {
               auto* imp = qobject_cast<frmDataImport*>(&d);
               ASSERT_NE(imp, nullptr);
               ASSERT_NE(State().wsSecDataField, 4);
               imp->cmdChange->click();
               EXPECT_EQ(State().wsSecDataField, 4) << imp->lblColAssignments->text().toStdString();
               imp->cmdCancel->click();
             })
             .ThenDrive([](QDialog& d) {
               auto* a = qobject_cast<frmDataImportWSAssignSecondary*>(&d);
               ASSERT_NE(a, nullptr);
               InFront(a);
               for (int row : {0, 1, 2})
                 if (!a->chk[row]->isChecked()) a->chk[row]->click();
               Type(a->txt[0], "1");
               Type(a->txt[1], "2");
               Type(a->txt[2], "4");
               if (EscIn(*a, a->txt[0])) a->cmdExit->click();
             });
         sheet->cmdImport->click();
         Pump();
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    services.messages.shown.clear();
    c.run();
    if (HasFatalFailure()) return;
    c.check();
  }
}

// A list whose choice reloads a file or applies a preset takes no typed letter, also none held
// with Alt that no access key claims (it comes with its character, Alt+S with "s"), and no
// turn of the wheel: the choice, what it governs and the windows on screen stay; no message.
TEST_F(BoxAndListKeysTest, ListsThatAreOnlyChosenFromTakeNoTypingAndNoWheel) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  AnalysisState& s = State();
  using Try = std::function<void(QComboBox*)>;
  struct Case {
    const char* list;
    QString typed;                                  // letters that begin other entries
    QString withAlt;                                // the same held with Alt: no access key of the window
    std::function<void(const Try&)> withList;       // opens the window and tries its list
    std::function<std::string()> governed;          // what the choice governs
  };
  const Case cases[] = {
      {"the map window's File Format list", "sag", "sgz",
       [&](const Try& tryList) {
         top->ExecuteToolCommand("ID_2dMap");
         frmMap* map = frmMap::Existing();
         ASSERT_NE(map, nullptr);
         map->cmdDraw->click();
         Pump();
         frmMapGraphKL* image = frmMapGraphKL::Existing();
         ASSERT_TRUE(image && image->isShown());
         map->ShowWindow();
         tryList(map->boxMapInputFileType);
         EXPECT_TRUE(image->isShown()) << "the map image stays";
         map->cmdDraw->click();  // and Draw still draws the map the project holds
         Pump();
         EXPECT_TRUE(image->isShown());
         EXPECT_TRUE(s.mapLoaded());
       },
       [&] { return std::to_string(s.mapFileType) + " " + s.mapInputFile + " " + std::to_string(s.mapLoaded()); }},
      {"the import window's preset list", "gsac", "gsz",
       [&](const Try& tryList) {
         top->ExecuteToolCommand("ID_Worksheet");
         ASSERT_NE(ws(), nullptr);
         services.dialogs.Choose(WalkerPath(), 3);
         services.dialogs.Choose("");
         DialogAnswers answers;
         answers.ThenDrive([&](QDialog& d) {
           auto* imp = qobject_cast<frmDataImport*>(&d);
           ASSERT_NE(imp, nullptr);
           InFront(imp);
           tryList(imp->boxInputFormatType);
           imp->cmdCancel->click();
         });
         ws()->cmdSelectFile->click();
         Pump();
       },
       [&] {
         return std::to_string(s.baseImport.InputFormatType) + " " +
                services.settings.Get(kSettingsApp, "Import", "baseImportInputFormatType").value_or("-");
       }},
      {"the interpolation window's output Format list", "asg", "sgz",
       [&](const Try& tryList) {
         top->ExecuteToolCommand("ID_Krig");
         frmKrig* krig = frmKrig::Existing();
         ASSERT_NE(krig, nullptr);
         tryList(krig->boxOutputFileType);
       },
       [&] { return std::to_string(s.krgSettings.outputFormat) + " " + s.krgOutputFile; }},
      {"the frequency window's plot type list", "cn", "cn",
       [&](const Try& tryList) {
         top->ExecuteToolCommand("ID_FrequencyZ");
         frmFreqZ* freq = frmFreqZ::Existing(AnalysisVariable::Z);
         ASSERT_NE(freq, nullptr);
         tryList(freq->boxFreqPlotType);
       },
       [&] { return std::to_string(s.freqPlotTypeZ); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    services.messages.shown.clear();
    top->activateWindow();
    QApplication::setActiveWindow(top.get());
    Pump();
    c.withList([&](QComboBox* list) {
      ASSERT_EQ(TabTo(list), list);  // a click would open it
      const int entry = list->currentIndex();
      const std::string before = c.governed();
      TypeKeys(c.typed);
      EXPECT_EQ(list->currentIndex(), entry) << "typed";
      for (QChar letter : c.withAlt) {
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(Qt::Key_A + (letter.unicode() - 'a')),
                            QString(letter), Qt::AltModifier);
        Pump();
      }
      EXPECT_EQ(list->currentIndex(), entry) << "typed with Alt";
      for (int notches : {-1, 1, -1}) TurnWheel(list, notches);
      Pump();
      EXPECT_EQ(list->currentIndex(), entry) << "the wheel";
      EXPECT_EQ(c.governed(), before);
      EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
    });
  }
}

// A refused class break in Define Posting Intervals: its message, the value from before, and
// the keyboard back in the box for another try.
TEST_F(BoxAndListKeysTest, ARefusedBreakGetsTheKeyboardBack) {
  ASSERT_NO_FATAL_FAILURE(OpenSample());
  frmPosting* w = PostingWindow();
  ASSERT_NE(w, nullptr);
  const PostingLevels levels = State().graphPosting2dZLevels;
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* f = qobject_cast<frmPostingIntervals*>(&d);
    ASSERT_NE(f, nullptr);
    InFront(f);
    const QString before = f->txtValue[1]->text();
    Type(f->txtValue[1], QString::number(levels.breakValues[2] + 1));
    EXPECT_TRUE(services.messages.Saw(
        "Value for break point 2 out of range; must be less than break point 3 value", "Input Alert"));
    EXPECT_EQ(f->txtValue[1]->text(), before);
    EXPECT_EQ(QApplication::focusWidget(), f->txtValue[1]);
    // The keyboard is there: what is typed now goes into the box.
    SelectAllText();
    TypeKeys("12");
    EXPECT_EQ(f->txtValue[1]->text(), "12");
    f->cmdCancel->click();
  });
  w->cmdDefine->click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(State().graphPosting2dZLevels, levels);
}

}  // namespace
}  // namespace zq::test
