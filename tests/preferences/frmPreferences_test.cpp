// The preferences dialog as the program runs it: opened by ID_Preferences through the
// program's own registration, driven as a user drives it, closed with Save/Exit or Cancel.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "app/app_fixture.h"
#include "core/settings_file.h"
#include "platform/Worksheet.h"
#include "platform/qt_services.h"
#include "support/fault_injection.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "platform/chart_renderer.h"
#include "preferences/frmPreferences.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "worksheet/frmFilter.h"

namespace zq {
namespace {

class PreferencesWindowTest : public test::AppTest {
 protected:
  // Opens the dialog through its command and hands it to `drive`, which closes it; `more`
  // answers the dialogs the drive opens.
  void Preferences(std::function<void(frmPreferences&)> drive,
                   std::function<void(test::DialogAnswers&)> more = {}) {
    test::DialogAnswers answers;
    answers.ThenDrive([&](QDialog& d) {
      auto* w = qobject_cast<frmPreferences*>(&d);
      ASSERT_NE(w, nullptr) << d.objectName().toStdString();
      test::InFront(w);
      drive(*w);
    });
    if (more) more(answers);
    top->ExecuteToolCommand("ID_Preferences");
  }
  // The data built again as a user has them built: a Z value of the data worksheet typed over
  // with another of as many decimals, which lights up Rebuild, then Rebuild.
  void BuildAgain() {
    frmDataWS* w = ws();
    ASSERT_NE(w, nullptr);
    w->ShowWindow();
    const QString shown = QString::fromStdString(w->ssData->sheet().Text(3, 3));
    const int decimals = shown.contains('.') ? static_cast<int>(shown.section('.', 1).size()) : 0;
    test::ClickCell(w->ssData, 3, 3);
    test::TypeKeys(QString::number(shown.toDouble() + 1, 'f', decimals));
    test::PressKey(Qt::Key_Return);
    ASSERT_TRUE(w->cmdRecalc->isEnabled()) << "Rebuild lights up";
    test::ClickThroughWindow(w->cmdRecalc);
    ASSERT_FALSE(State().wsRebuildNeeded);
  }
  // The preferences in the store (the dialog's saved position aside).
  std::map<std::string, std::string> StoredPreferences() {
    auto values = services.settings.Values();
    std::erase_if(values, [](const auto& kv) { return kv.first.find("formposition") != std::string::npos; });
    return values;
  }
};

using test::Type;

// A box reached by Tab, its text replaced by `text`, and left by Tab.
void TabInAndType(QLineEdit* box, const QString& text) {
  ASSERT_EQ(test::TabTo(box), box);
  test::SelectAllText();
  test::TypeKeys(text);
  test::PressTab();
}

TEST_F(PreferencesWindowTest, SavedFormatsShowInTheWorksheetFilterAndTheStatistics) {
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(*top, false));
  top->ExecuteToolCommand("ID_SummaryStatisticsZ");
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z);
  ASSERT_NE(summary, nullptr);
  const std::string automaticZ = State().preferences.fmtZOriginal;  // from the worksheet column
  const auto meanDecimals = summary->lblZMean[0]->text().section('.', 1).size();
  const QString meanShown = summary->lblZMean[0]->text(), xMinShown = summary->lblXMin->text();

  Preferences([](frmPreferences& w) {
    EXPECT_EQ(w.tabPreferences->currentWidget()->objectName(), "general");
    EXPECT_EQ(w.property("helpContextId").toInt(), frmPreferences::kHelpGeneral);
    auto& x = w.format[kFormatX];
    auto& z = w.format[kFormatZ];
    EXPECT_FALSE(z.txt->isEnabled()) << "Automatic closes the box";
    EXPECT_FALSE(z.up->isEnabled());
    z.opt[1]->click();
    EXPECT_TRUE(z.txt->isEnabled());
    EXPECT_TRUE(z.up->isEnabled());
    const QString shown = z.txt->text();
    z.up->click();
    EXPECT_EQ(z.txt->text().toInt(), shown.toInt() + 1);
    Type(z.txt, "12");
    EXPECT_EQ(z.txt->text(), "9") << "decimals stay within 0-9";
    Type(z.txt, "3");
    x.opt[1]->click();
    Type(x.txt, "1");
    w.tabPreferences->setCurrentIndex(2);
    EXPECT_EQ(w.property("helpContextId").toInt(), frmPreferences::kHelpAnalyses);
    test::SaveScreenshot(&w, "preferences_analyses");
    w.cmdExit->click();
  });
  const auto& p = State().preferences;
  EXPECT_EQ(p.fmtZOriginal, "#0.000");
  EXPECT_EQ(p.fmtX, "#0.0");
  EXPECT_FALSE(p.fmtZOriginalAuto);
  EXPECT_EQ(services.settings.Get("ZQWin", "General", "fmtZOriginal").value_or(""), "#0.000");

  // The Data Summary shows the new formats from the next build of the data on: the statistics
  // one decimal past the Z format, the X range in X's.
  EXPECT_EQ(summary->lblZMean[0]->text(), meanShown);
  EXPECT_EQ(summary->lblXMin->text(), xMinShown);
  ASSERT_NO_FATAL_FAILURE(BuildAgain());
  EXPECT_EQ(summary->lblZMean[0]->text().section('.', 1).size(), 4) << summary->lblZMean[0]->text().toStdString();
  EXPECT_EQ(summary->lblXMin->text().section('.', 1).size(), 1) << summary->lblXMin->text().toStdString();

  // The data worksheet's filter shows the ranges in the new formats.
  test::DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto* f = qobject_cast<frmFilter*>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtMin[0]->text().section('.', 1).size(), 1) << f->txtMin[0]->text().toStdString();
    EXPECT_EQ(f->txtMin[2]->text().section('.', 1).size(), 3) << f->txtMin[2]->text().toStdString();
    f->cmdCancel->click();
  });
  ws()->cmdFilter->click();

  // Automatic again: the formats follow the worksheet's columns once more, from the next build.
  Preferences([](frmPreferences& w) {
    EXPECT_EQ(w.format[kFormatZ].txt->text(), "3") << "reopens as stored";
    w.format[kFormatZ].opt[0]->click();
    w.cmdExit->click();
  });
  EXPECT_TRUE(p.fmtZOriginalAuto);
  EXPECT_EQ(p.fmtZOriginal, "#0.000") << "the text stays until the data set it";
  EXPECT_EQ(summary->lblZMean[0]->text().section('.', 1).size(), 4);
  ASSERT_NO_FATAL_FAILURE(BuildAgain());
  EXPECT_EQ(p.fmtZOriginal, automaticZ);
  EXPECT_EQ(summary->lblZMean[0]->text().section('.', 1).size(), meanDecimals);
}

// A format saved for the covariate while its Data Summary is open: the window keeps what it
// shows until the data are built again, and shows the new format from then on.
TEST_F(PreferencesWindowTest, ASavedCovariateFormatShowsFromTheNextBuild) {
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
  top->ExecuteToolCommand("ID_SummaryStatisticsZ2");
  frmMain* summary = frmMain::Existing(AnalysisVariable::Z2);
  ASSERT_NE(summary, nullptr);
  const QString mean = summary->lblZMean[0]->text(), sd = summary->lblZSD[0]->text();
  ASSERT_NE(mean.section('.', 1).size(), 5) << mean.toStdString();

  Preferences([](frmPreferences& w) {
    auto& z2 = w.format[kFormatZ2];
    test::ClickMark(z2.opt[1]);
    ASSERT_TRUE(z2.txt->isEnabled());
    Type(z2.txt, "4");
    test::ClickThroughWindow(w.cmdExit);
    EXPECT_FALSE(w.isVisible());
  });
  const auto& p = State().preferences;
  EXPECT_FALSE(p.fmtZ2OriginalAuto);
  EXPECT_EQ(p.fmtZ2Original, "#0.0000");
  test::LetEventsRun();
  EXPECT_EQ(summary->lblZMean[0]->text(), mean) << "not drawn again before the data are built";
  EXPECT_EQ(summary->lblZSD[0]->text(), sd);

  ASSERT_NO_FATAL_FAILURE(BuildAgain());
  EXPECT_EQ(p.fmtZ2Original, "#0.0000") << "a user-defined format is the data's no more";
  EXPECT_EQ(summary->lblZMean[0]->text().section('.', 1).size(), 5) << summary->lblZMean[0]->text().toStdString();
}

TEST_F(PreferencesWindowTest, CancelLeavesThePreferencesAndTheStoreAsTheyWere) {
  const AnalysisState& s = State();
  const auto prefsBefore = s.preferences;
  const auto importBefore = s.baseImport;
  const auto storeBefore = StoredPreferences();
  const QColor areaBefore = top->mdiArea()->background().color();
  Preferences([](frmPreferences& w) {
    w.boxInputFormatType->setCurrentIndex(2);  // "Surfer (XYZ)" is written at once
    EXPECT_EQ(State().baseImport.InputFormatType, 2);
    w.cmdGlobalReset->click();
    EXPECT_EQ(w.boxInputFormatType->currentText(), "Zequira");
    w.chkToolTips->setChecked(false);
    Type(w.txtMissingValueIndicator, "-1");
    w.pnlWindowBackgroundColor->click();
    EXPECT_EQ(PanelColor(w.pnlWindowBackgroundColor), MakeRgb(10, 20, 30));
    w.cmdCancel->click();
  }, [](test::DialogAnswers& a) { a.ThenColor(QColor(10, 20, 30)); });
  EXPECT_EQ(s.preferences, prefsBefore);
  EXPECT_EQ(s.baseImport, importBefore);
  EXPECT_EQ(StoredPreferences(), storeBefore);
  EXPECT_EQ(top->mdiArea()->background().color(), areaBefore);

  // Esc (the close box alike) is Cancel.
  Preferences([](frmPreferences& w) {
    w.boxInputFormatType->setCurrentIndex(5);
    // Esc where the keyboard is, on a control that is no entry box (Esc in a box stays there).
    for (int i = 0; i < 20 && qobject_cast<QLineEdit*>(QApplication::focusWidget()); ++i) test::PressTab();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(s.baseImport, importBefore);
}

TEST_F(PreferencesWindowTest, ColoursReachTheMainWindowAndTheGraphsOfTheOldBackground) {
  auto& s = State();
  const Rgb old = s.preferences.graphBackgroundColor;
  s.graphCloud.plotExteriorColor = old;
  s.graphCloud.plotInteriorColor = MakeRgb(255, 255, 255);
  s.graphScattergram.plotExteriorColor = MakeRgb(1, 2, 3);
  Preferences([](frmPreferences& w) {
    w.pnlGraphBackgroundColor->click();
    w.pnlWindowBackgroundColor->click();  // cancelled: the panel keeps its colour
    w.cmdExit->click();
  }, [](test::DialogAnswers& a) { a.ThenColor(QColor(128, 128, 128)).ThenCancel(); });
  EXPECT_EQ(s.preferences.graphBackgroundColor, MakeRgb(128, 128, 128));
  EXPECT_EQ(s.graphCloud.plotExteriorColor, MakeRgb(128, 128, 128));
  EXPECT_EQ(s.graphCloud.plotInteriorColor, MakeRgb(255, 255, 255));
  EXPECT_EQ(s.graphScattergram.plotExteriorColor, MakeRgb(1, 2, 3)) << "another background stays";
  EXPECT_EQ(top->mdiArea()->background().color(), ToQColor(s.preferences.windowBackgroundColor));
  EXPECT_EQ(services.settings.Get("ZQWin", "General", "graphBackgroundColor").value_or(""),
            std::to_string(MakeRgb(128, 128, 128)));
}

TEST_F(PreferencesWindowTest, PresetsAndTheColumnSwapRule) {
  Preferences([this](frmPreferences& w) {
    w.tabPreferences->setCurrentIndex(1);
    EXPECT_EQ(w.property("helpContextId").toInt(), frmPreferences::kHelpData);
    QStringList presets;
    for (int i = 0; i < w.boxInputFormatType->count(); ++i) presets << w.boxInputFormatType->itemText(i);
    EXPECT_EQ(presets, QStringList({"Zequira", "GeoEas", "Surfer (XYZ)", "ArcView (XYZ)", "GSLib", "Custom"}));
    auto& c = w.txtColumn;
    // The sample ID takes X's column: the two exchange.
    Type(c[kColumnSampleId], "1");
    EXPECT_EQ(c[kColumnSampleId]->text(), "1");
    EXPECT_EQ(c[kColumnX]->text(), "0");
    // X may not take the sample ID's column.
    Type(c[kColumnX], "1");
    EXPECT_EQ(c[kColumnX]->text(), "0");
    EXPECT_EQ(c[kColumnSampleId]->text(), "1");
    // The covariate takes Z's column; Z gets the covariate's former "0".
    Type(c[kColumnZ2], "3");
    EXPECT_EQ(c[kColumnZ2]->text(), "3");
    EXPECT_EQ(c[kColumnZ]->text(), "0");
    Type(c[kColumnZ], "-7");
    EXPECT_EQ(c[kColumnZ]->text(), "7");
    Type(c[kColumnY], "300");
    EXPECT_EQ(c[kColumnY]->text(), "64");
    // A drift beside the covariate is refused with its message: a click into its box sends
    // the keyboard to the covariate's, and a column typed after Tab is refused on leaving.
    EXPECT_EQ(test::ClickOn(c[kColumnDrift]), c[kColumnZ2]);
    EXPECT_TRUE(services.messages.Saw("The Drift column cannot be assigned"));
    services.messages.shown.clear();
    TabInAndType(c[kColumnDrift], "9");
    EXPECT_TRUE(services.messages.Saw("The Drift column cannot be assigned"));
    EXPECT_EQ(c[kColumnDrift]->text(), "0");
    // The file name pattern corrects itself as it is typed.
    Type(w.txtFileExtension, "txt");
    EXPECT_EQ(w.txtFileExtension->text(), "*.txt");
    w.boxInputFormatType->setCurrentIndex(1);  // GeoEas
    test::SaveScreenshot(&w, "preferences_data");
    w.tabPreferences->setCurrentIndex(0);
    test::SaveScreenshot(&w, "preferences_general");
    w.cmdExit->click();
  });
  const auto& p = State().preferences;
  EXPECT_EQ(p.wsDefaultSIDField, 1);
  EXPECT_EQ(p.wsDefaultXField, 0);
  EXPECT_EQ(p.wsDefaultYField, 64);
  EXPECT_EQ(p.wsDefaultZField, 7);
  EXPECT_EQ(p.wsDefaultZ2Field, 3);
  EXPECT_EQ(p.wsDefaultDriftField, 0);
  const ImportSettings& b = State().baseImport;
  EXPECT_EQ(b.InputFormatType, 1);
  EXPECT_EQ(b.FieldNameFormat, 8);
  EXPECT_EQ(b.FileExtension, "*.txt");
  EXPECT_EQ(services.settings.Get("ZQWin", "Import", "baseImportFileExtension").value_or(""), "*.txt");
}

TEST_F(PreferencesWindowTest, TipsFollowTheStoredPreferenceAndHintsTheStatusLine) {
  for (bool tips : {true, false}) {
    State().preferences.ToolTips = tips;
    Preferences([&](frmPreferences& w) {
      EXPECT_EQ(w.chkToolTips->toolTip(), tips ? " Show these tool tips" : "");
      EXPECT_EQ(w.chkAutoAnisoMap->toolTip(), tips ? " Make anisotropic map whenever calculate variogram " : "");
      w.chkToolTips->setChecked(!tips);  // takes effect only after OK and the next opening
      EXPECT_EQ(w.chkToolTips->toolTip().isEmpty(), !tips);
      QEvent enter(QEvent::Enter);
      QApplication::sendEvent(w.txtColumn[kColumnSampleId], &enter);
      EXPECT_EQ(services.status.current, "Set default column for Sample ID values");
      QApplication::sendEvent(&w, &enter);
      EXPECT_EQ(services.status.current, "");
      w.cmdCancel->click();
    });
  }
}

// A count box left with a count above 0 keeps the text as typed, a fraction too; only a count
// of 0 or less (read to the nearest whole number) becomes 1, and a subsample size of 1000 or
// less becomes 1000. The boxes are clicked into, typed over and left with Tab.
TEST_F(PreferencesWindowTest, CountBoxesRewriteOnlyCountsBelowTheirLeast) {
  struct Case {
    const char* box;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"txtNLagIntervals", "1.4", "1.4"},  {"txtNLagIntervals", "0.4", "1"},
      {"txtNLagIntervals", "-3", "1"},     {"txtNLagIntervals", "12.7", "12.7"},
      {"txtNSimulations", "1.4", "1.4"},   {"txtNSimulations", "0", "1"},
      {"txtNSubsamples", "1000.4", "1000"}, {"txtNSubsamples", "1000.6", "1000.6"},
  };
  Preferences([&](frmPreferences& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.box) + " typed " + c.typed);
      auto* box = w.findChild<QLineEdit*>(c.box);
      ASSERT_NE(box, nullptr);
      // The page of the box is chosen by a click on its tab.
      QTabBar* tabs = w.tabPreferences->tabBar();
      for (int i = 0; i < w.tabPreferences->count(); ++i)
        if (w.tabPreferences->widget(i)->isAncestorOf(box))
          QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
      ASSERT_TRUE(box->isVisible());
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
      ASSERT_EQ(QApplication::focusWidget(), box);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(QApplication::focusWidget(), c.typed);
      ASSERT_EQ(box->text().toStdString(), c.typed);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), c.shown);
    }
    w.cmdCancel->click();
  });
}

TEST_F(PreferencesWindowTest, OkKeepsTheDialogOpenOnColumnsThatMeet) {
  // Columns that meet (a stored pair the rules would not have let through) are not saved.
  State().preferences.wsDefaultZ2Field = 5;
  State().preferences.wsDefaultDriftField = 6;
  Preferences([&](frmPreferences& w) {
    w.cmdExit->click();
    EXPECT_EQ(w.result(), QDialog::Rejected) << "not closed";
    EXPECT_EQ(services.settings.Get("ZQWin", "General", "wsDefaultDriftField").value_or(""), "0") << "nothing saved";
    EXPECT_TRUE(services.messages.Saw("The Drift column cannot be assigned"));
    EXPECT_EQ(w.tabPreferences->currentIndex(), 1);
    TabInAndType(w.txtColumn[kColumnDrift], "0");  // a click would go to the covariate's box
    w.cmdExit->click();
  });
  EXPECT_EQ(State().preferences.wsDefaultDriftField, 0);
}

// The settings file where it cannot be written (a full disk, a file-size limit): the program's
// own saves (the dialog's position) say so once, and every Save/Exit says so again, never a
// preference lost without a word. Once the file can be written, the next save keeps them.
TEST_F(PreferencesWindowTest, EverySaveExitThatFailsSaysWhy) {
  namespace fs = std::filesystem;
  struct Fault {
    const char* folder;
    const char* cause;
    // Runs `work` under the fault; false when the fault cannot be had here.
    std::function<bool(const fs::path& folder, const std::function<void()>& work)> run;
  };
  const Fault cases[] = {
      {"full", "Disk full",
       [](const fs::path& folder, const std::function<void()>& work) {
         if (!test::faults::MountSmall(folder)) return false;
         {
           std::ofstream filler(folder / "filler", std::ios::binary);
           const std::string block(4096, 'f');
           while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
           }
         }
         work();
         test::faults::Unmount(folder);
         return true;
       }},
      {"limit", "File too large",
       [](const fs::path&, const std::function<void()>& work) {
         return test::faults::WithFileSizeLimit(16, [&] {
           work();
           return true;
         });
       }},
  };
  for (const Fault& f : cases) {
    SCOPED_TRACE(f.folder);
    const fs::path folder = dir_ / f.folder;
    fs::create_directories(folder);
    const std::string ini = (folder / "ZQWin.ini").string();
    const std::string message = "File error while writing settings file " + ini + " (" + f.cause +
                                "); settings not saved.";
    auto told = [&] {
      return std::count_if(services.messages.shown.begin(), services.messages.shown.end(),
                           [&](const test::ShownMessage& m) { return m.text == message && m.title == titles::FileAlert; });
    };
    services.messages.shown.clear();
    {
      QtSettingsStore store(QString::fromStdString(ini));
      Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
      const bool faulted = f.run(folder, [&] {
        // Opened and cancelled twice: the dialog's position is saved when the program is idle,
        // and the failure is told the first time only.
        for (int i = 0; i < 2; ++i) {
          Preferences([](frmPreferences& w) { w.cmdCancel->click(); });
          for (int k = 0; k < 3; ++k) QApplication::processEvents();
        }
        EXPECT_EQ(told(), 1);
        // Every Save/Exit that fails says so.
        for (const char* missing : {"-1", "-2"}) {
          const auto before = told();
          Preferences([&](frmPreferences& w) {
            Type(w.txtMissingValueIndicator, missing);
            w.cmdExit->click();
          });
          EXPECT_EQ(told(), before + 1) << "Save/Exit with the missing-value indicator " << missing;
          EXPECT_EQ(State().preferences.MissingValue, std::stod(missing));
        }
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
      });
      if (faulted) {
        // The disk has room again: what was not saved is saved now.
        EXPECT_TRUE(store.Sync());
      }
      Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
      if (!faulted) {
        std::cout << "[ NOTE     ] no case \"" << f.folder << "\" here: it needs the right to mount\n";
        continue;
      }
    }
    EXPECT_EQ(told(), 3);
    QtSettingsStore later(QString::fromStdString(ini));
    EXPECT_EQ(later.Get("ZQWin", "General", "MissingValue"), "-2");
  }
}

TEST_F(PreferencesWindowTest, VariogramNotesAskOnlyWhenVariogramsExist) {
  ASSERT_NO_FATAL_FAILURE(test::ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(test::CalculateWalkerSemivariance());
  Preferences([this](frmPreferences& w) {
    EXPECT_TRUE(services.messages.shown.empty()) << "filling the boxes asks nothing";
    services.messages.Answer(MsgAnswer::Cancel);
    w.chkSemOffset->click();
    EXPECT_TRUE(services.messages.Saw("Changing variogram offset"));
    EXPECT_FALSE(w.chkSemOffset->isChecked()) << "Cancel puts the box back, asking nothing more";
    EXPECT_EQ(services.messages.shown.size(), 1u);
    services.messages.Answer(MsgAnswer::OK);
    w.chkSemOffset->click();
    EXPECT_TRUE(w.chkSemOffset->isChecked());
    w.cmdExit->click();
  });
  EXPECT_EQ(State().semLagOffset, 0.5);
  EXPECT_FALSE(State().semCalculatedZ()) << "the variograms of the other offset are erased";
}

}  // namespace
}  // namespace zq
