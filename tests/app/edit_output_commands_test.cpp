// The main window's edit and output commands on whatever window is active, as the program
// runs: each does what the window's own button (or its sheet's own key) does, Export
// Worksheet takes the sheet of the selected direction tab, and Export Active Data writes the
// built Walker Lake records with their transformed values.
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "chart_print_hook.h"
#include "platform/Worksheet.h"
#include "platform/dialog_runner_qt.h"
#include "platform/worksheet_output.h"
#include "statistics/transform_choice.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Everything an output or edit command can do that a user would notice, recorded while it
// runs: every print, file and modal dialog is cancelled.
class OutputRecorder {
 public:
  explicit OutputRecorder(TestServices& services) : services_(services) {
    SetPrintDialogHook([this](QPrinter&, PrintChoice&, QWidget*) {
      events_.push_back("worksheet print dialog");
      return false;
    });
    SetChartPrintDialogHook([this] {
      events_.push_back("chart print dialog");
      return false;
    });
    SetDialogRunner([this](QDialog& d) {
      events_.push_back("dialog " + d.objectName().toStdString());
      return int(QDialog::Rejected);
    });
  }
  ~OutputRecorder() {
    SetPrintDialogHook(PrintDialogHook{});
    SetChartPrintDialogHook({});
    SetDialogRunner({});
  }

  std::vector<std::string> Record(frmTop& top, ChildWindow* w, const std::function<void()>& run) {
    events_.clear();
    services_.clipboard.text.clear();
    QApplication::clipboard()->clear();
    services_.dialogs.answers.clear();
    services_.dialogs.Choose("");  // a file dialog is cancelled
    const size_t requests = services_.dialogs.requests.size(), messages = services_.messages.shown.size();
    const QList<ChildWindow*> before = top.loadedWindows();
    run();
    Pump();
    std::vector<std::string> out = events_;
    for (size_t i = requests; i < services_.dialogs.requests.size(); ++i)
      out.push_back("file dialog " + services_.dialogs.requests[i].title + " " + services_.dialogs.requests[i].fileName);
    for (size_t i = messages; i < services_.messages.shown.size(); ++i)
      out.push_back("message " + services_.messages.shown[i].text);
    if (!services_.clipboard.text.empty()) out.push_back("clipboard " + services_.clipboard.text.substr(0, 40));
    if (const QMimeData* m = QApplication::clipboard()->mimeData(); m && m->hasImage())
      out.push_back("picture copied");
    for (ChildWindow* c : top.loadedWindows())
      if (!before.contains(c)) {
        out.push_back("window opened " + c->formName().toStdString());
        UnloadChildWindow(c);
      }
    services_.dialogs.answers.clear();
    top.ShowChild(w);
    Pump();
    return out;
  }

 private:
  TestServices& services_;
  std::vector<std::string> events_;
};

std::string Describe(const std::vector<std::string>& trace) {
  std::string s;
  for (const auto& e : trace) s += "[" + e + "] ";
  return s.empty() ? "(nothing)" : s;
}

class EditOutputTest : public AppTest {
 protected:
  // The sample built, its semivariance calculated, and a window of each kind open.
  void OpenWindows() {
    ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services));  // and the map drawn
    for (const char* id : {"ID_SummaryStatisticsZ", "ID_FrequencyZ", "ID_QuantilesZ", "ID_VariogramZ", "ID_Krig"}) {
      top->ExecuteToolCommand(id);
      Pump();
    }
    frmAutocorWS::Open(AnalysisVariable::Z, 1)->ShowWindow();
    frmAutocorgraph::Open(AnalysisVariable::Z, 1)->ShowWindow();
    top->ExecuteToolCommand("ID_FrequencyZ");  // and its listing
    top->ExecuteToolCommand("ID_ListGraphValues");
    Pump();
  }
};

TEST_F(EditOutputTest, EveryCommandDoesWhatTheActiveWindowsOwnButtonDoes) {
  ASSERT_NO_FATAL_FAILURE(OpenWindows());
  OutputRecorder recorder(services);
  auto& mode = State().graphOutput.graphOutputMode;
  struct Command {
    const char* id;
    std::function<void(ChildWindow&)> own;  // the window's own button or key
  };
  const auto chart = [](ChildWindow& w) {
    return w.menuContent() == MenuContent::Chart2D || w.menuContent() == MenuContent::Chart3D;
  };
  const std::vector<Command> commands = {
      {"ID_Print", [&](ChildWindow& w) { mode = 0, w.pressPrint(); }},
      {"ID_ExportGraph", [&](ChildWindow& w) { mode = 1, w.pressPrint(); }},
      {"ID_EditGraph", [](ChildWindow& w) { w.pressEdit(); }},
      {"ID_ListGraphValues", [](ChildWindow& w) { w.pressList(); }},
      // Copy: the print button in copy mode of a chart window, else Ctrl+C in its sheet, on the
      // block the user selects from a click in its first cell.
      {"ID_Copy", [&](ChildWindow& w) {
         if (chart(w)) {
           mode = 2, w.pressPrint();
         } else if (Worksheet* ws = w.activeWorksheet()) {
           ASSERT_EQ(ClickCell(ws, 1, 1), ws);
           PressKey(Qt::Key_Down, Qt::ShiftModifier);
           PressKey(Qt::Key_Right, Qt::ShiftModifier);
           PressKey(Qt::Key_C, Qt::ControlModifier);
         }
       }},
  };
  std::set<std::string> kinds;
  std::map<std::string, std::map<std::string, std::string>> seen;  // window, command -> trace
  const QList<ChildWindow*> windows = top->loadedWindows();
  for (ChildWindow* w : windows) {
    const std::string name = w->formName().toStdString();
    kinds.insert(name);
    top->ShowChild(w);
    Pump();
    ASSERT_EQ(top->activeChild(), w) << name;
    if (Worksheet* ws = w->activeWorksheet()) ws->SelectBlock(1, 1, 2, 2);
    for (const Command& c : commands) {
      // No control of the window holds the focus: the commands act on its chart or sheet.
      if (QWidget* f = w->activeControl()) f->clearFocus();
      const auto viaMenu = recorder.Record(*top, w, [&] { top->ExecuteToolCommand(c.id); });
      const auto viaButton = recorder.Record(*top, w, [&] { c.own(*w); });
      EXPECT_EQ(viaMenu, viaButton) << name << " " << c.id << ": menu " << Describe(viaMenu) << " button "
                                    << Describe(viaButton);
      seen[name][c.id] = Describe(viaMenu);
    }
  }
  // The kinds that exist in this session, and what their commands did.
  std::string all;
  for (const auto& k : kinds) all += k + " ";
  for (const char* kind : {"frmDataWS", "frmMain", "frmFreqZ", "frmFreqWS", "frmPosting2d", "frmAutocor",
                           "frmAutocorWS", "frmAutocorgraph", "frmKrig", "frmMap", "frmMapGraphKL"})
    EXPECT_TRUE(kinds.count(kind)) << kind << " among " << all;
  for (const char* kind : {"frmFreqZ", "frmPosting2d", "frmAutocorgraph", "frmMapGraphKL"}) {
    EXPECT_EQ(seen[kind]["ID_Print"], "[chart print dialog] ") << kind;
    EXPECT_NE(seen[kind]["ID_ExportGraph"].find("[file dialog"), std::string::npos) << kind;
    EXPECT_EQ(seen[kind]["ID_Copy"], "[picture copied] ") << kind;
    EXPECT_NE(seen[kind]["ID_EditGraph"].find("[dialog frmGraphAnnotate]"), std::string::npos) << kind;
  }
  for (const char* kind : {"frmDataWS", "frmFreqWS", "frmAutocorWS"}) {
    EXPECT_EQ(seen[kind]["ID_Print"], "[worksheet print dialog] ") << kind;
    EXPECT_NE(seen[kind]["ID_Copy"].find("[clipboard "), std::string::npos) << kind;
  }
}

TEST_F(EditOutputTest, SheetCommandsReachAReadOnlySheetWithoutTheFocus) {
  ASSERT_NO_FATAL_FAILURE(OpenWindows());
  frmAutocorWS* values = frmAutocorWS::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(values, nullptr);
  top->ShowChild(values);
  Pump();
  Worksheet* iso = values->SheetOf(-1);
  iso->SelectBlock(1, 1, 1, 2);
  const std::string before = ExportDelimitedText(iso->sheet(), DataRange(iso->sheet()), '\t', false);
  top->ExecuteToolCommand("ID_Copy");
  EXPECT_FALSE(services.clipboard.text.empty());
  EXPECT_EQ(services.clipboard.text.find('\n'), services.clipboard.text.size() - 1) << "one row copied";
  services.clipboard.text = "1\t2\n";
  for (const char* id : {"ID_Paste", "ID_Cut", "ID_Delete"}) top->ExecuteToolCommand(id);
  EXPECT_EQ(ExportDelimitedText(iso->sheet(), DataRange(iso->sheet()), '\t', false), before) << "read-only";

  // Export Worksheet takes the sheet of the selected direction tab, under its default name.
  struct Case {
    int tab;
    const char* name;
  } cases[] = {{0, "ZQExportIsotropic"}, {3, "ZQExport90Degrees"}};
  for (const Case& c : cases) {
    values->tabs()->setCurrentIndex(c.tab);
    values->SheetOf(c.tab == 0 ? -1 : 90)->ClearBlockSelection();
    const std::string path = (dir_ / (std::string(c.name) + ".txt")).string();
    services.dialogs.Choose(path, 1);
    top->ExecuteToolCommand("ID_ExportWorksheet");
    ASSERT_FALSE(services.dialogs.requests.empty());
    EXPECT_EQ(services.dialogs.requests.back().fileName, c.name);
    const Worksheet* ws = values->SheetOf(c.tab == 0 ? -1 : 90);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ExportDelimitedText(ws->sheet(), DataRange(ws->sheet()), '\t', true)) << c.name;
  }
  SaveScreenshot(top.get(), "values_window_after_export");
}

TEST_F(EditOutputTest, PasteIntoTheAssignedZColumnMarksTheDataForARebuild) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  frmDataWS* w = ws();
  top->ShowChild(w);
  Pump();
  ASSERT_FALSE(State().wsRebuildNeeded);
  // An unassigned column changes nothing of the build.
  w->ssData->SelectBlock(3, 7, 3, 7);
  services.clipboard.text = "abc";
  top->ExecuteToolCommand("ID_Paste");
  EXPECT_EQ(w->ssData->sheet().Text(3, 7), "abc");
  top->ExecuteToolCommand("ID_Delete");
  EXPECT_TRUE(w->ssData->sheet().IsEmpty(3, 7));
  EXPECT_FALSE(State().wsRebuildNeeded);
  // The Z column (3) does.
  w->ssData->SelectBlock(3, 3, 3, 3);
  services.clipboard.text = "1.5";
  top->ExecuteToolCommand("ID_Paste");
  EXPECT_EQ(w->ssData->sheet().Type(3, 3), CellType::Number);
  EXPECT_EQ(w->ssData->sheet().Value(3, 3), 1.5);
  EXPECT_TRUE(State().wsRebuildNeeded);
}

// ---------------------------------------------------------------- Export Active Data

TEST_F(EditOutputTest, ActiveDataOfTheLogTransformedSampleReadsBackThroughPythonsCsv) {
  EXPECT_FALSE(ToolEnabled("ID_ExportActiveData")) << "no data built at start";
  top->ExecuteToolCommand("ID_ExportActiveData");
  EXPECT_TRUE(services.messages.Saw("Data not yet defined; no data to export.", "Zequira Alert"));

  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  EXPECT_TRUE(ToolEnabled("ID_ExportActiveData"));
  auto& s = State();
  s.logOffsetZ = 1;  // V holds zeros
  ASSERT_EQ(ChangeTransformation(AnalysisVariable::Z, kTransformLog), kTransformLog);
  const size_t n = s.dataX.size();
  ASSERT_EQ(n, 470u);

  // Esc (the progress window's Cancel) during the fill: no file dialog, nothing written.
  services.progress.cancelAfter = 10;
  const size_t asked = services.dialogs.requests.size();
  top->ExecuteToolCommand("ID_ExportActiveData");
  EXPECT_EQ(services.dialogs.requests.size(), asked);
  EXPECT_TRUE(s.cancelFlag);
  services.progress.cancelAfter = -1;

  const std::string path = (dir_ / "active.csv").string();
  services.dialogs.Choose(path, 2);  // comma-separated values
  top->ExecuteToolCommand("ID_ExportActiveData");
  ASSERT_EQ(services.dialogs.requests.size(), asked + 1);
  EXPECT_EQ(services.dialogs.requests.back().fileName, "ZQExport");
  EXPECT_EQ(services.progress.labels.back(), "Exporting data ....");
  ASSERT_TRUE(std::filesystem::exists(path));

  if (std::system("python3 -c 'import csv' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
  // Python's csv module reads the file; each field comes back on a line of its own.
  const std::string out = (dir_ / "fields.txt").string();
  const std::string cmd = "python3 -c \"import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                          "print(len(rows), len(rows[0]))\nfor r in rows:\n  print('\\t'.join(r))\" '" +
                          path + "' > '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  size_t rows = 0, cols = 0;
  in >> rows >> cols;
  ASSERT_EQ(rows, n + 1);
  ASSERT_EQ(cols, 6u);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  EXPECT_EQ(line, "Record\tID\tX\tY\tV\tV transformed");
  for (size_t i = 0; i < n; ++i) {
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream f(line);
    std::string record, id, x, y, z, zt;
    std::getline(f, record, '\t');
    std::getline(f, id, '\t');
    std::getline(f, x, '\t');
    std::getline(f, y, '\t');
    std::getline(f, z, '\t');
    std::getline(f, zt, '\t');
    ASSERT_EQ(std::stol(record), s.dataRecordRow[i]) << i;
    EXPECT_EQ(id, s.dataSampleId[i]) << i;
    EXPECT_EQ(std::strtod(x.c_str(), nullptr), s.dataX[i]) << i;
    EXPECT_EQ(std::strtod(y.c_str(), nullptr), s.dataY[i]) << i;
    EXPECT_EQ(std::strtod(z.c_str(), nullptr), s.dataZ[i]) << i;
    EXPECT_EQ(std::strtod(zt.c_str(), nullptr), s.dataZTransformed[i]) << i;
  }
}

TEST_F(EditOutputTest, ActiveDataWaitsForARebuild) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  // The build's reset (as a new import without rebuilding leaves it) disables the tool; the
  // command still refuses when run.
  State().dataBuilt = false;
  Hooks().enableExportActiveData(false);
  EXPECT_FALSE(ToolEnabled("ID_ExportActiveData"));
  top->ExecuteToolCommand("ID_ExportActiveData");
  EXPECT_TRUE(services.messages.Saw("Data not yet built; press Rebuild before exporting", "Zequira Alert"));
}

TEST_F(EditOutputTest, AProjectReadEnablesTheExportAndANewProjectDisablesIt) {
  services.dialogs.Choose(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par");
  top->ExecuteToolCommand("ID_Open");
  ASSERT_TRUE(State().dataBuilt);
  EXPECT_TRUE(ToolEnabled("ID_ExportActiveData"));
  top->ExecuteToolCommand("ID_New");
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_FALSE(ToolEnabled("ID_ExportActiveData"));
}

}  // namespace
}  // namespace zq::test
