// Every window shows its captions as designed: the title, buttons, options, check boxes, tabs,
// frames and caption labels of every window and dialog the program opens, each opened as a
// user opens it through the program's registration and read from the running window, against
// the table of what each shows (window_captions.h). An access letter shows only where the
// design gives one: a caption the table does not name may not carry one either.
// And the progress window keeps its title, "Zequira Progress", through every long operation;
// only printing names the window after itself.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "anisotropy/frmAnisoMap.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "chart_print_hook.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudSampleDetails.h"
#include "cloud/frmCloudWS.h"
#include "frequency/frmFreqWS.h"
#include "frequency/frmFreqZ.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_aids/frmXValid.h"
#include "interpolation_aids/frmXValidWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "maps/frmTransect.h"
#include "platform/Worksheet.h"
#include "platform/chart_widget.h"
#include "posting/frmPosting.h"
#include "posting/posting_chart.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmChild.h"
#include "shell/frmProgress.h"
#include "shell/frmUpdateCheck.h"
#include "statistics/frmMain.h"
#include "statistics/frmRegressX.h"
#include "support/column_assign_qt.h"
#include "support/silent_server.h"
#include "support/typing_qt.h"
#include "support/walker_sample.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"
#include "window_captions.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataImportAppend.h"
#include "worksheet/frmDataImportWSAssignSecondary.h"
#include "worksheet/import_window_logic.h"

namespace zq::test {
namespace {

using Shown = std::set<std::pair<std::string, std::string>>;  // (control, text)

// What a window shows: every caption, and which of them are labels.
struct Captions {
  Shown all, labels;
  void Add(const Captions& more) {
    all.insert(more.all.begin(), more.all.end());
    labels.insert(more.labels.begin(), more.labels.end());
  }
};

// One line of a caption for messages: the control and its text with its line breaks shown.
std::string Line(const std::pair<std::string, std::string>& c) {
  std::string text;
  for (char ch : c.second) text += ch == '\n' ? std::string("\\n") : std::string(1, ch);
  return "{\"" + c.first + "\", \"" + text + "\"}";
}

// The captions `window` shows, its hidden controls' included (they show them when shown): its
// title, every button, option and check box, frame, tab and label with a text of its own. The
// spin arrows and the tool bar's buttons have none.
Captions CaptionsOf(const QWidget& window) {
  Captions s;
  s.all.insert({kTitle, window.windowTitle().toStdString()});
  for (const QWidget* c : window.findChildren<QWidget*>()) {
    const std::string name = c->objectName().toStdString();
    const auto add = [&](const std::string& control, const QString& text) {
      if (!text.isEmpty()) s.all.insert({control, text.toStdString()});
    };
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) {
      if (!qobject_cast<const QToolButton*>(c)) add(name, b->text());
    } else if (auto* l = qobject_cast<const QLabel*>(c)) {
      add(name, l->text());
      if (!l->text().isEmpty()) s.labels.insert({name, l->text().toStdString()});
    } else if (auto* g = qobject_cast<const QGroupBox*>(c)) {
      add(name, g->title());
    } else if (auto* t = qobject_cast<const QTabWidget*>(c)) {
      for (int i = 0; i < t->count(); ++i) add(name + "/" + std::to_string(i), t->tabText(i));
    }
  }
  return s;
}

// The difference between what a window showed and its row: a caption of the row not shown, and
// a caption shown that the row does not name. A label the row does not name shows a value (a
// statistic, a file name): only its access letter, which no value has, is a difference.
std::string Differences(const Captions& shown, const std::vector<Caption>& row) {
  Shown expected;
  std::set<std::string> named;
  for (const Caption& c : row) {
    expected.insert({c.control, c.text});
    if (!std::string(c.control).empty()) named.insert(c.control);
  }
  std::string out;
  for (const auto& c : expected)
    if (!shown.all.count(c)) out += "    not shown: " + Line(c) + "\n";
  for (const auto& c : shown.all) {
    if (expected.count(c)) continue;
    const bool accessLetter = QKeySequence::mnemonic(QString::fromStdString(c.second)).count() > 0;
    if (accessLetter || !shown.labels.count(c) || named.count(c.first)) out += "    shown too: " + Line(c) + "\n";
  }
  return out;
}

// The status line of a start-up, which also reads the splash window while it is up.
class SplashReader : public ScriptedStatus {
 public:
  void SetStatusText(std::string_view text) override {
    ScriptedStatus::SetStatusText(text);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSplash" && w->isVisible()) captions.Add(CaptionsOf(*w));
  }
  Captions captions;
};

// The progress window, which `shown` looks at each time an operation has it up with a new step.
class ProgressWatch : public ProgressService {
 public:
  ProgressWatch(frmProgress& window, std::function<void()> shown) : window_(window), shown_(std::move(shown)) {}
  void Begin(std::string_view caption, std::string_view label) override {
    window_.Begin(caption, label);
    shown_();
  }
  void SetLabel(std::string_view label) override {
    window_.SetLabel(label);
    shown_();
  }
  void SetValue(double fraction) override {
    window_.SetValue(fraction);
    shown_();
  }
  bool CancelRequested() override { return window_.CancelRequested(); }
  void End() override { window_.End(); }

 private:
  frmProgress& window_;
  std::function<void()> shown_;
};

class WindowCaptionsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->show();
    InFront(top.get());
    // Every dialog that comes up is read under its name and cancelled, unless the step drives
    // it further (by its name and the variant of the opening the step names; a dialog it opens
    // comes here too).
    answers_.OtherwiseDrive([this](QDialog& d) {
      InFront(&d);
      const std::string name = d.objectName().toStdString() + (variant_.empty() ? "" : " " + variant_);
      Read(d.objectName().toStdString(), &d);
      ++dialogsSeen[name];
      if (auto drive = drives_.find(name); drive != drives_.end()) drive->second(d);
      if (d.isVisible()) d.reject();
    });
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The captions of `window` under the table's name for it; a name met twice keeps both reads
  // (a window that relabels itself shows both sets).
  void Read(const std::string& name, const QWidget* window) {
    if (!window) {
      const auto& messages = services.messages.shown;
      ADD_FAILURE() << name << " did not open"
                    << (messages.empty() ? "" : "; the last message: " + messages.back().text);
      return;
    }
    shown[name].Add(CaptionsOf(*window));
  }
  // `open` run as a click runs, then the child window `window()` gives read as `name`.
  void Child(const std::string& name, const std::function<void()>& open, const std::function<QWidget*()>& window) {
    FromEventLoop(open);
    Pump();
    Read(name, window());
  }
  // `open` run as a click runs: the dialog `dialog` comes up, is read and cancelled, or driven
  // by `drive` (which closes it) as this `variant` of its openings.
  void Dialog(const std::string& dialog, const std::string& variant, const std::function<void()>& open,
              const std::function<void(QDialog&)>& drive = {}) {
    const std::string name = dialog + (variant.empty() ? "" : " " + variant);
    variant_ = variant;
    if (drive) drives_[name] = drive;
    const int before = dialogsSeen[name];
    FromEventLoop(open);
    Pump();
    EXPECT_GT(dialogsSeen[name], before) << name << " did not open";
    variant_.clear();
  }

  // A dialog that comes up inside a step, under its name and variant, driven by `drive`.
  void Drive(const std::string& name, const std::function<void(QDialog&)>& drive) { drives_[name] = drive; }

  std::map<std::string, Captions> shown;
  std::map<std::string, int> dialogsSeen;  // by name and variant

 private:
  DialogAnswers answers_;
  std::string variant_;
  std::map<std::string, std::function<void(QDialog&)>> drives_;
};

// A click on point `point` of the first series of `chart`, as the user clicks it.
void ClickPoint(Chart2DWidget* chart, int point) {
  const chart::ChartLayout& L = chart->Layout();
  const chart::Series& s = chart->Chart().series[0];
  ClickOn(chart, QPoint(static_cast<int>(std::lround(L.XToPixel(s.x[point - 1]))),
                        static_cast<int>(std::lround(L.YToPixel(s.y[point - 1])))));
}

TEST_F(WindowCaptionsTest, EveryWindowShowsItsCaptionsAsDesigned) {
  // The splash window of a start-up, read while it says that it sets the defaults.
  {
    SplashReader splash;
    Services::Install(nullptr, &splash, nullptr, nullptr, nullptr, nullptr);
    RestartWith();
    Services::Install(nullptr, &services.status, nullptr, nullptr, nullptr, nullptr);
    if (splash.captions.all.empty()) ADD_FAILURE() << "no splash window at the start-up";
    shown["frmSplash"] = splash.captions;
    top->show();
  }
  // The sample with its covariate, its semivariance and its grid kriged: every window of Z, Z2
  // and the cross variable has something to show, the map windows a map. The progress window
  // is read as the build shows it.
  {
    frmProgress window(top.get());
    ProgressWatch watch(window, [&] { Read("frmProgress", &window); });
    ProgramService<ProgressService> progress(watch, services.progress);
    ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services, (dir_ / "walker_vu.txt").string()));
  }
  services.dialogs.otherwiseCancel = true;  // the file dialog an import window's Cancel brings again
  shown["frmTop"].all.insert({kTitle, top->windowTitle().toStdString()});
  const auto command = [this](const char* id) { return [this, id] { top->ExecuteToolCommand(id); }; };
  const auto loaded = [this](const char* form) { return [this, form]() -> QWidget* { return top->findLoaded(form); }; };

  // The windows of the data.
  Child("frmDataWS", command("ID_WindowDataWorksheet"), loaded("frmDataWS"));
  Child("frmMain", command("ID_SummaryStatisticsZ"), loaded("frmMain"));
  Child("frmMain2", command("ID_SummaryStatisticsZ2"), loaded("frmMain2"));
  Child("frmRegressX", command("ID_SummaryStatisticsXRegression"), [] { return frmRegressX::Existing(); });
  Child("frmRegressWSX", command("ID_ListGraphValues"), [] { return frmRegressWSX::Existing(); });
  Child("frmFreqZ", command("ID_FrequencyZ"), [] { return frmFreqZ::Existing(AnalysisVariable::Z); });
  Child("frmFreqWS", command("ID_ListGraphValues"), [] { return frmFreqWS::Existing(AnalysisVariable::Z); });
  Child("frmFreqZ2", command("ID_FrequencyZ2"), [] { return frmFreqZ::Existing(AnalysisVariable::Z2); });
  Child("frmPosting2d", command("ID_QuantilesZ"), loaded("frmPosting2d"));
  Dialog("frmPostingSampleDetails", "",
         [] { ClickPoint(frmPosting::Existing(PostingChart::Posting2dZ)->graPosting, 1); });
  Dialog("frmPostingIntervals", "", [] { frmPosting::Existing(PostingChart::Posting2dZ)->cmdDefine->click(); });
  Dialog("frmGraphAnnotate", "posting", command("ID_EditGraph"));
  Child("frmPosting2d2", command("ID_QuantilesZ2"), loaded("frmPosting2d2"));
  Dialog("frmGraphAnnotate", "histogram", [this] {
    top->ShowChild(frmFreqZ::Existing(AnalysisVariable::Z));
    top->ExecuteToolCommand("ID_EditGraph");
  });

  // The map windows.
  const auto map = [this] {
    top->ExecuteToolCommand("ID_WindowMap");
    return frmMap::Existing();
  };
  Child("frmMap", command("ID_WindowMap"), loaded("frmMap"));
  Dialog("frmMapContours", "", [&] { map()->cmdContoursDefine->click(); });
  Child(
      "frmMapGraphKL", [&] { map()->cmdDraw->click(); }, [] { return frmMapGraphKL::Existing(); });
  Dialog("frmGraphAnnotate", "map", [this] {
    top->ShowChild(frmMapGraphKL::Existing());
    top->ExecuteToolCommand("ID_EditGraph");
  });
  const std::string line = Write("line.asc",
                                 "ncols 6\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                                 "NODATA_value -9999\n1 3 2 5 4 6\n");
  Child(
      "frmTransect",
      [&] {
        services.dialogs.Choose(line);
        map()->cmdSelectFile->click();
        frmMap::Existing()->cmdDraw->click();
      },
      [] { return frmTransect::Existing(); });
  Dialog("frmGraphAnnotate", "transect", command("ID_EditGraph"));

  // The autocorrelation windows of the three variables and the windows they open.
  const struct {
    AnalysisVariable v;
    const char* command;
    const char* suffix;  // of the windows' names in the table
  } variables[] = {{AnalysisVariable::Z, "ID_VariogramZ", ""},
                   {AnalysisVariable::Z2, "ID_VariogramZ2", "2"},
                   {AnalysisVariable::X, "ID_VariogramX", "X"}};
  for (const auto& [v, id, suffix] : variables) {
    const std::string s = suffix;
    // The window in front, as the user brings it up again for each of its buttons.
    const auto autocor = [this, v = v] {
      frmAutocor* w = frmAutocor::Existing(v);
      top->ShowChild(w);
      return w;
    };
    Child("frmAutocor" + s, command(id), autocor);
    if (!VarsOf(State(), v).lag.calculated) autocor()->cmdCalculate->click();
    Dialog("frmModelIso", s, [&] { autocor()->cmdIsoModel->click(); });
    Dialog("frmModelAniso", s, [&] { autocor()->cmdAnisoModel->click(); });
    Child(
        "frmAnisoMap" + s, [&] { autocor()->cmdSurface->click(); }, [v = v] { return frmAnisoMap::Existing(v); });
    Child(
        "frmAutocorgraph", [&] { autocor()->IsoExpandButton(1)->click(); },
        [v = v] { return frmAutocorgraph::Existing(v, 1); });
    ASSERT_NE(frmAutocorgraph::Existing(v, 1), nullptr);
    Child("frmAutocorWS", command("ID_ListGraphValues"), [v = v] { return frmAutocorWS::Existing(v, 1); });
    Child(
        "frmCloud", [v = v] { frmAutocorgraph::Existing(v, 1)->cmdCloud->click(); },
        [] { return frmCloud::Existing(); });
    Child("frmCloudWS", command("ID_ListGraphValues"), [] { return frmCloudWS::Existing(); });
    if (v == AnalysisVariable::Z) {
      Dialog("frmGraphAnnotate", "variogram", [this] {
        top->ShowChild(frmAutocorgraph::Existing(AnalysisVariable::Z, 1));
        top->ExecuteToolCommand("ID_EditGraph");
      });
      Dialog("frmGraphAnnotate", "surface", [this] {
        top->ShowChild(frmAnisoMap::Existing(AnalysisVariable::Z));
        top->ExecuteToolCommand("ID_EditGraph");
      });
      // A pair of the cloud: its details, and the warning before a sample is masked.
      Dialog(
          "frmCloudSampleDetails", "", [] { ClickPoint(frmCloud::Existing()->graCloud, 1); },
          [](QDialog& d) { static_cast<frmCloudSampleDetails&>(d).cmdMaskHead->click(); });
    }
    // Nonuniform lag classes (which erase the results) and their sheet.
    Child(
        "frmSemIntervalsWS" + s,
        [&] {
          autocor()->optNonuniform->click();
          autocor()->cmdDefineLagClassIntervals->click();
        },
        [v = v] { return frmSemIntervalsWS::Existing(v); });
    autocor()->optUniform->click();
    autocor()->cmdCalculate->click();
  }

  // The interpolation window and its aids.
  const auto krig = [this] {
    top->ExecuteToolCommand("ID_Krig");
    return frmKrig::Existing();
  };
  Child("frmKrig", command("ID_Krig"), loaded("frmKrig"));
  Dialog("frmKrigUniformGrid", "", [&] { krig()->cmdDefineUniformGrid->click(); });
  Dialog("frmZEstBounds", "", [&] {
    frmKrig* k = krig();
    if (!k->chkBoundZ->isChecked()) k->chkBoundZ->click();
    k->cmdDefineZBounds->click();
  });
  Dialog("frmPolynomial", "", [&] { krig()->cmdKrigDefinePolynomial->click(); });
  Child(
      "frmVBView", [&] { krig()->cmdViewFile->click(); }, loaded("frmVBView"));
  Child(
      "frmXValid", [&] { krig()->cmdValidate->click(); }, [] { return frmXValid::Existing(); });
  Child("frmXValidWS", command("ID_ListGraphValues"), [] { return frmXValidWS::Existing(); });
  Child(
      "frmPolygonWS",
      [&] {
        frmKrig* k = krig();
        if (!k->chkPolygon->isChecked()) k->chkPolygon->click();
        k->cmdDefinePolygon->click();
      },
      [] { return frmPolygonWS::Existing(); });
  Child(
      "frmPolygonMap",
      [] {
        Worksheet* ss = frmPolygonWS::Existing()->ss;
        int row = 1;
        for (const char* cell : {"Polygon", "Include"}) {
          ClickCell(ss, row++, 1);
          TypeKeys(cell);
          PressKey(Qt::Key_Return);
        }
        for (const auto& [x, y] : {std::pair{20, 20}, {200, 20}, {200, 250}, {20, 250}}) {
          ClickCell(ss, row, 1);
          TypeKeys(QString::number(x));
          PressKey(Qt::Key_Tab);
          TypeKeys(QString::number(y));
          PressKey(Qt::Key_Return);
          ++row;
        }
        frmPolygonWS::Existing()->cmdView->click();
      },
      loaded("frmPolygonMap"));
  // A secondary-data sheet of each purpose, by the option that needs it and its Define.
  const struct {
    int purpose;
    std::function<void(frmKrig*)> choose;
    std::function<QPushButton*(frmKrig*)> define;
  } sheets[] = {
      {kSecNonstationaryMeans,
       [](frmKrig* k) {
         k->optKrigType[1]->click();
         k->optKrigSimpleType[1]->click();
       },
       [](frmKrig* k) { return k->cmdKrigDefineNonstationary; }},
      {kSecJackknife, [](frmKrig* k) { k->optKrigValidationType[1]->click(); },
       [](frmKrig* k) { return k->cmdDefineJacknife; }},
      {kSecGridPoints, [](frmKrig* k) { k->optInterpolationGrid[1]->click(); },
       [](frmKrig* k) { return k->cmdDefineGrid; }},
      {kSecLocalMeans, [](frmKrig* k) { k->optSimKrigingType[1]->click(); },
       [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }},
      {kSecSimDrift, [](frmKrig* k) { k->optSimKrigingType[2]->click(); },
       [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }},
      {kSecCovariate, [](frmKrig* k) { k->optSimKrigingType[3]->click(); },
       [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }},
  };
  for (const auto& [purpose, choose, define] : sheets)
    Child(
        "frmSecondaryDataWS/" + std::to_string(purpose),
        [&] {
          frmKrig* k = krig();
          ShowTabOf(define(k));
          choose(k);
          define(k)->click();
        },
        [p = purpose] { return frmSecondaryDataWS::Existing(p); });

  // The dialogs of the main window.
  Dialog("frmPreferences", "", command("ID_Preferences"));
  for (const char* id : {"ID_About", "ID_Toolbar"}) {
    // Modal without a loop of their own: read where they stand.
    FromEventLoop(command(id));
    Pump();
    QDialog* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() && dialog->isModal()) d = dialog;
    Read(d ? d->objectName().toStdString() : id, d);
    if (d) d->reject();
    Pump();
  }
  Dialog("frmDataWSAssign", "", [&] {
    top->ExecuteToolCommand("ID_WindowDataWorksheet");
    ClickAssignmentRow(ws()->ssData, 4);
  });
  Dialog("frmFilter", "", [&] {
    top->ExecuteToolCommand("ID_WindowDataWorksheet");
    ws()->cmdFilter->click();
  });
  // The frequency graphs of a transformed Z: Edit Graph asks which.
  Dialog("frmChooseFreq", "", [this] {
    top->ExecuteToolCommand("ID_SummaryStatisticsZ");
    frmMain::Existing(AnalysisVariable::Z)->optZTransform[3]->click();
    top->ExecuteToolCommand("ID_FrequencyZ");
    top->ExecuteToolCommand("ID_EditGraph");
  });

  // The import window, its properties and column assignment, and the append question.
  services.dialogs.Choose(WalkerPath(), 3);
  Dialog(
      "frmDataImport", "",
      [&] {
        top->ExecuteToolCommand("ID_WindowDataWorksheet");
        ws()->cmdSelectFile->click();
      },
      [](QDialog& d) {
        auto& w = static_cast<frmDataImport&>(d);
        for (QPushButton* b : {w.cmdProperties, w.cmdChange, w.cmdOK}) b->click();
      });
  // A GSLib grid file into the covariate sheet: its column assignment and the note on the
  // order of its records.
  const std::string gslib = Write("grid.out", "grid\n1\nvalue\n1\n2\n3\n");
  Drive("frmDataImportWSAssignSecondary secondary", [](QDialog& d) {
    auto& assign = static_cast<frmDataImportWSAssignSecondary&>(d);
    assign.txt[2]->setText("1");
    assign.chk[2]->setChecked(true);
    assign.cmdExit->click();
  });
  Dialog(
      "frmDataImport", "secondary",
      [&] {
        services.dialogs.Choose(gslib, 3);
        frmSecondaryDataWS::Existing(kSecCovariate)->cmdImport->click();
      },
      [](QDialog& d) {
        auto& w = static_cast<frmDataImport&>(d);
        w.boxInputFormatType->setCurrentIndex(kPresetGslib);
        w.boxInputFormatType_Click(kPresetGslib);
        w.cmdChange->click();
        w.cmdOK->click();
      });
  EXPECT_EQ(dialogsSeen["frmWarningNotice secondary"], 1) << "the note on a GSLib grid's order";

  // Records at one point, which replace the sample: the build's question.
  // (The sample's columns X, Y, V, U and ID, two records at one point.)
  const std::string dupes = Write("dupes.txt",
                                  "X\tY\tV\tU\tID\n0\t0\t5\t1\t1\n1\t1\t1\t2\t2\n3\t0\t4\t3\t3\n"
                                  "1\t1\t3\t4\t4\n5\t5\t8\t5\t5\n6\t2\t7\t6\t6\n");
  Drive("frmDataImportAppend duplicates", [](QDialog& d) { static_cast<frmDataImportAppend&>(d).cmdReplace->click(); });
  Dialog(
      "frmDataImport", "duplicates",
      [&] {
        services.messages.Answer(MsgAnswer::No);  // the sample's project is not saved
        services.dialogs.Choose(dupes, 3);
        ws()->cmdSelectFile->click();
      },
      [](QDialog& d) {
        auto& w = static_cast<frmDataImport&>(d);
        w.boxInputFormatType->setCurrentIndex(kPresetZequira);  // the GSLib grid's preset was last
        w.boxInputFormatType_Click(kPresetZequira);
        w.cmdOK->click();
      });
  EXPECT_EQ(dialogsSeen["frmDuplicateQuery duplicates"], 1) << "the question on records at one point";

  // Samples along a line, with their covariate: the postings of one-dimensional data.
  const std::string samplesOnALine = Write("line.txt", [] {
    std::string t = "ID\tX\tV\tU\n";
    for (int i = 1; i <= 30; ++i)
      t += std::to_string(i) + "\t" + std::to_string(3 * i) + "\t" + std::to_string(10 + i % 7) + "\t" +
           std::to_string(20 + i % 5) + "\n";
    return t;
  }());
  Preferences& p = State().preferences;
  p.wsDefaultSIDField = 1, p.wsDefaultXField = 2, p.wsDefaultYField = 0, p.wsDefaultZField = 3, p.wsDefaultZ2Field = 4;
  services.messages.Answer(MsgAnswer::No);  // the project of records at one point is not saved
  ASSERT_TRUE(ws()->LoadTextFile(samplesOnALine));
  ws()->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt && !State().data2D);
  Child("frmPosting1d", command("ID_QuantilesZ"), loaded("frmPosting1d"));
  Child("frmPosting1d2", command("ID_QuantilesZ2"), loaded("frmPosting1d2"));

  // A project file of the DOS-era program (its version 2.1 first): the conversion's question.
  const double version = 2.1;
  std::string legacy(reinterpret_cast<const char*>(&version), sizeof version);
  legacy += std::string(64, '\0');
  Dialog("frmConvertFile", "", [&] {
    if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
    services.dialogs.Choose(Write("survey.par", legacy));
    top->ExecuteToolCommand("ID_Open");
  });

  // The update check while it waits for a server that takes the call and never answers.
  {
    const SilentServer server;
    services.settings.Set("ZQWin", "Update", "UpdateServer", server.Address());
    QTimer::singleShot(300, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<frmUpdateCheck*>(w); u && u->isVisible()) {
          Read("frmUpdateCheck", u);
          u->cmdCancel->click();
        }
    });
    top->ExecuteToolCommand("ID_Check");
  }

  // The table: every window read has its row, and shows what its row names.
  std::string report;
  for (const WindowCaptions& row : WindowCaptionTable()) {
    auto it = shown.find(row.window);
    if (it == shown.end()) {
      report += std::string("  ") + row.window + ": not opened\n";
      continue;
    }
    const std::string d = Differences(it->second, row.captions);
    if (!d.empty()) report += std::string("  ") + row.window + ":\n" + d;
  }
  for (const auto& [name, captions] : shown) {
    bool inTable = false;
    for (const WindowCaptions& row : WindowCaptionTable()) inTable |= name == row.window;
    if (!inTable) {
      report += "  " + name + ": no row\n";
      for (const auto& c : captions.all)
        report += "    " + Line(c) + (captions.labels.count(c) ? ",  // a label\n" : ",\n");
    }
  }
  EXPECT_TRUE(report.empty()) << "windows that differ from their rows:\n" << report;
}

// The progress window through every long operation the user starts, each as the user starts it
// through the program's registration: the title each label of the window showed under, read
// each time the operation has the window up with a new step.
TEST_F(WindowCaptionsTest, TheProgressWindowKeepsItsTitleThroughEveryLongOperation) {
  frmProgress window(top.get());
  std::map<std::string, std::set<std::string>> titles;  // label -> the titles it showed under
  ProgressWatch watch(window, [&] {
    if (window.isVisible()) titles[window.lblProgress->text().toStdString()].insert(window.windowTitle().toStdString());
  });
  ProgramService<ProgressService> progress(watch, services.progress);

  // The import and data build, the semivariance calculation with its model fit, the kriging
  // run and its output, the map input and its drawing with the samples posted.
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services, (dir_ / "walker_vu.txt").string()));
  const auto command = [this](const char* id) {
    FromEventLoop([this, id] { top->ExecuteToolCommand(id); });
    Pump();
  };
  // The map with the samples' values posted on it, then a transect (the samples taken off).
  command("ID_WindowMap");
  FromEventLoop([] {
    frmMap* map = frmMap::Existing();
    if (!map->chkDrawPosting->isChecked()) map->chkDrawPosting->click();
    map->cmdDraw->click();
  });
  const std::string line = Write("line.asc",
                                 "ncols 6\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                                 "NODATA_value -9999\n1 3 2 5 4 6\n");
  FromEventLoop([&] {
    frmMap* map = frmMap::Existing();
    map->chkDrawPosting->click();
    services.dialogs.Choose(line);
    map->cmdSelectFile->click();
    map->cmdDraw->click();
  });
  // The cloud's pairs of a lag class.
  command("ID_VariogramZ");
  FromEventLoop([] { frmAutocor::Existing(AnalysisVariable::Z)->IsoExpandButton(1)->click(); });
  FromEventLoop([] { frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud->click(); });
  // The worksheet filter, the active data exported, a chart printed.
  DialogAnswers answers;
  answers.OtherwiseCancel();
  command("ID_WindowDataWorksheet");
  FromEventLoop([this] { ws()->cmdFilter->click(); });
  services.dialogs.Choose((dir_ / "active.txt").string());
  command("ID_ExportActiveData");
  SetChartPrintDialogHook([] { return true; });
  services.messages.Answer(MsgAnswer::OK);  // the test's machine has no printer
  FromEventLoop([this] {
    top->ShowChild(frmAutocorgraph::Existing(AnalysisVariable::Z, 1));
    top->ExecuteToolCommand("ID_Print");
  });
  SetChartPrintDialogHook({});
  // The semivariance surface of a data set large enough to show its progress.
  const std::string many = Write("many.txt", [] {
    std::string t = "X\tY\tV\tU\tID\n";
    for (int i = 0; i < 1100; ++i)
      t += std::to_string(i % 40) + "\t" + std::to_string(i / 40) + "\t" + std::to_string((i * 37) % 101) + "\t" +
           std::to_string(i % 7) + "\t" + std::to_string(i + 1) + "\n";
    return t;
  }());
  services.messages.Answer(MsgAnswer::No);  // the sample's project is not saved again
  ASSERT_TRUE(ws()->LoadTextFile(many));
  ws()->cmdRecalc_Click();
  ASSERT_TRUE(State().dataBuilt);
  command("ID_VariogramZ");
  FromEventLoop([] { frmAutocor::Existing(AnalysisVariable::Z)->cmdCalculate->click(); });
  FromEventLoop([] { frmAutocor::Existing(AnalysisVariable::Z)->cmdSurface->click(); });

  const struct {
    const char* operation;
    const char* label;  // the beginning of its label
  } operations[] = {
      {"the data build", "Building data arrays...."},
      {"the semivariance calculation", "Calculating semivariance ("},
      {"the model fit", "Fitting variogram models...."},
      {"the kriging run", "Interpolating "},
      {"the kriging output", "Writing "},
      {"the map input", "Processing map input file...."},
      {"the map's posting values", "Calculating posting values...."},
      {"the cloud's pair collection", "Collating "},
      {"the transect", "Building new transect array ("},
      {"the worksheet filter", "Finding minimum and maximum values"},
      {"the active data export", "Exporting data"},
      {"the semivariance surface", "Creating semivariance map ("},
      {"a chart printed", "Now printing page 1 of 1"},
  };
  for (const auto& [operation, label] : operations) {
    bool seen = false;
    for (const auto& [shownLabel, shownTitles] : titles) seen |= shownLabel.rfind(label, 0) == 0;
    EXPECT_TRUE(seen) << operation << " showed no progress";
  }
  std::string wrong;
  for (const auto& [label, shownTitles] : titles) {
    const std::set<std::string> expected = {label == "Now printing page 1 of 1" ? "Printing Zequira image..."
                                                                                : "Zequira Progress"};
    if (shownTitles != expected) wrong += "  \"" + label + "\" under " + ::testing::PrintToString(shownTitles) + "\n";
  }
  EXPECT_TRUE(wrong.empty()) << "labels under another title:\n" << wrong;
}

}  // namespace
}  // namespace zq::test
