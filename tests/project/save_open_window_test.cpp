// Saving and opening as a user does it, through the program's own registration: no file is
// replaced without a question, a failed open leaves no failed file's name on the project, a
// new or opened project starts without the last one's lag classes, a large worksheet is saved
// with progress and can be stopped, the output of a run goes beside the project now open (and
// follows it into the folder of a Save As), and a listing read from a project stays in it.
// The file the program saves is read by an independent reader written from the format's
// record tables (read_project_file.py).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include <unistd.h>

#include "app/commands.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "cloud/cloud_commands_qt.h"
#include "cloud/frmCloud.h"
#include "cloud/frmCloudWS.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "interpolation_aids/frmXValidWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"
#include "platform/Worksheet.h"
#include "program_hooks.h"
#include "project/parameter_file.h"
#include "project/project_file.h"
#include "shell/frmProgress.h"
#include "shell/frmTop.h"
#include "support/dialog_answers_qt.h"
#include "support/fault_injection.h"
#include "support/scripted_services.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "worksheet/frmDataImport.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(ZQ_SOURCE_DIR) / "examples";

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string WithVersion(std::string bytes, double version) {
  std::memcpy(bytes.data(), &version, sizeof version);
  return bytes;
}

class SaveOpenWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zq_save_open_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Windows keep backups of their sheets in the current folder: the test's own.
    cwd = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.string()));
    ClearProgramHooks();
  }
  void TearDown() override {
    top.reset();
    for (auto v : {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X}) {
      delete frmAutocor::Existing(v);
      delete frmSemIntervalsWS::Existing(v);
    }
    delete frmCloudWS::Existing();
    delete frmCloud::Existing();
    delete frmKrig::Existing();
    delete frmMapGraphKL::Existing();
    delete frmMap::Existing();
    delete frmDataWS::Existing();
    ClearProgramHooks();
    QDir::setCurrent(cwd);
    fs::remove_all(dir);
  }

  // The program as it starts, with every module registered; `project` as its command line.
  void Start(const std::string& project = {}) {
    top = std::make_unique<frmTop>();
    top->setQuitOnExit(false);
    top->resize(1200, 760);
    RegisterAppCommands();
    top->RunStartup(QString::fromStdString(project));
  }
  std::string Caption() const { return top->windowTitle().toStdString(); }
  std::string RecentFile() { return services.settings.Get("ZQWin", "Files", "FileName1").value_or(""); }

  // Import file... of the data worksheet: the file dialog, then OK in the import window with
  // the settings it opens with.
  void ImportWithTheDefaults(const fs::path& file) {
    services.dialogs.Choose(file.string(), 3);
    DialogAnswers answers;
    answers.ThenDrive([](QDialog& d) {
      auto* w = qobject_cast<frmDataImport*>(&d);
      ASSERT_NE(w, nullptr) << d.objectName().toStdString();
      w->cmdOK->click();
    });
    frmDataWS::Existing()->cmdSelectFile->click();
  }
  void SaveAs(const fs::path& file) {
    services.dialogs.Choose(file.string());
    top->ExecuteToolCommand("ID_SaveFileAs");
    ASSERT_EQ(State().parameterFilePath, file.string());
  }
  // The worksheet blocks of a saved project.
  static RestoredSheets SheetsOf(const fs::path& file) {
    AnalysisState scratch;
    RestoredSheets sheets;
    EXPECT_TRUE(ReadParameterBytes(Bytes(file), scratch, sheets)) << file;
    return sheets;
  }

  TestServices services;
  std::unique_ptr<frmTop> top;
  fs::path dir;
  QString cwd;
};

TEST_F(SaveOpenWindows, ImportedProjectAsksBeforeItsSaveReplacesAFileOfItsName) {
  fs::copy_file(kExamples / "walker.txt", dir / "walker.txt");
  fs::copy_file(kExamples / "walker.par", dir / "walker.par");
  const std::string bundled = Bytes(dir / "walker.par");
  Start();
  top->ExecuteToolCommand("ID_New");
  ImportWithTheDefaults(dir / "walker.txt");
  ASSERT_EQ(State().parameterFilePath, (dir / "walker.par").string());  // named after the data

  // Save: the question; No keeps the file as it was and offers Save As, here cancelled.
  services.dialogs.requests.clear();
  services.messages.Answer(MsgAnswer::No);
  services.dialogs.Choose("");
  top->ExecuteToolCommand("ID_Save");
  EXPECT_TRUE(services.messages.Saw("Overwrite existing file?", "Zequira File Alert"));
  ASSERT_EQ(services.dialogs.requests.size(), 1u);
  EXPECT_EQ(services.dialogs.requests[0].title, "Save As");
  EXPECT_EQ(services.dialogs.requests[0].fileName, (dir / "walker.par").string());
  EXPECT_TRUE(Bytes(dir / "walker.par") == bundled);

  // Yes replaces it; from then on the project's file is saved over without a question.
  services.messages.shown.clear();
  services.messages.Answer(MsgAnswer::Yes);
  top->ExecuteToolCommand("ID_Save");
  EXPECT_TRUE(services.messages.Saw("Overwrite existing file?"));
  EXPECT_FALSE(Bytes(dir / "walker.par") == bundled);
  EXPECT_EQ(Caption(), "Zequira (walker.par)");
  services.messages.shown.clear();
  State().parametersChanged = true;
  top->ExecuteToolCommand("ID_Save");
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
  EXPECT_FALSE(State().parametersChanged);

  // A name the program made with no file behind it is written at once.
  top->ExecuteToolCommand("ID_New");
  fs::copy_file(kExamples / "walker.txt", dir / "other.txt");
  ImportWithTheDefaults(dir / "other.txt");
  services.messages.shown.clear();
  top->ExecuteToolCommand("ID_Save");
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
  EXPECT_TRUE(fs::exists(dir / "other.par"));
}

TEST_F(SaveOpenWindows, FailedOpensLeaveNoFailedFileNameOnTheProject) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  const fs::path site = dir / "site.par";
  ASSERT_NO_FATAL_FAILURE(SaveAs(site));
  const std::string saved = Bytes(site);
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"cut.par", saved.substr(0, saved.size() / 2), kReadErrorMessage},
      {"later.par", WithVersion(saved, 9.5), "saved by a later version of Zequira (9.5)"},
      // Below zero: refused as no file of ours (it was read as a file older than 7).
      {"negative.par", WithVersion(saved, -State().programVersion), "does not appear to be a Zequira file."},
      {"negative7.par", WithVersion(saved, -7), "does not appear to be a Zequira file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path failed = dir / c.file;
    Put(failed, c.bytes);
    // Open the failed file over the saved project, then Save.
    services.dialogs.Choose(site.string());
    top->ExecuteToolCommand("ID_Open");
    ASSERT_EQ(State().parameterFilePath, site.string());
    services.messages.shown.clear();
    services.dialogs.Choose(failed.string());
    top->ExecuteToolCommand("ID_Open");
    EXPECT_TRUE(services.messages.Saw(c.message, "Zequira File Alert"));
    EXPECT_NE(State().parameterFilePath, failed.string());
    EXPECT_EQ(Caption().find(c.file), std::string::npos) << Caption();
    EXPECT_EQ(RecentFile(), site.string());
    // The project after the failed read has no file: Save asks for one (cancelled here).
    services.dialogs.requests.clear();
    services.dialogs.Choose("");
    top->ExecuteToolCommand("ID_Save");
    ASSERT_EQ(services.dialogs.requests.size(), 1u);
    EXPECT_EQ(services.dialogs.requests[0].fileName.find(c.file), std::string::npos);
    EXPECT_TRUE(Bytes(failed) == c.bytes);
    EXPECT_TRUE(Bytes(site) == saved);
  }

  // The same from the recent-file list.
  services.dialogs.Choose(site.string());
  top->ExecuteToolCommand("ID_Open");
  ASSERT_EQ(Caption(), "Zequira (site.par)");
  services.settings.Set("ZQWin", "Files", "nFileNames", "1");
  services.settings.Set("ZQWin", "Files", "FileName1", (dir / "later.par").string());
  top->ExecuteToolCommand("File1", "FileList", 1);
  EXPECT_TRUE(State().parameterFilePath.empty());
  EXPECT_EQ(Caption(), "Zequira");
}

TEST_F(SaveOpenWindows, CommandLineFileThatCannotBeReadLeavesAnUntitledProject) {
  const fs::path site = dir / "site.par";
  Put(site, WithVersion(Bytes(kExamples / "walker.par"), -9.011));
  Start(site.string());
  EXPECT_TRUE(services.messages.Saw("does not appear to be a Zequira file.", "Zequira File Alert"));
  EXPECT_TRUE(State().parameterFilePath.empty());
  EXPECT_EQ(Caption(), "Zequira");
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_EQ(RecentFile(), "");
}

// A sheet of upper class bounds as the user types them into a lag class interval worksheet.
void TypeLagClasses(AnalysisVariable v) {
  auto& slot = State().semIntervalSheets[static_cast<int>(v) - 1];
  if (!slot) slot = std::make_shared<Sheet>(4, 100);
  for (int k = 1; k <= 8; ++k) slot->SetNumber(k, 1, 15.0 * k);
}

bool HasLagClasses(AnalysisVariable v) {
  const auto& slot = State().semIntervalSheets[static_cast<int>(v) - 1];
  return slot && slot->LastDataRow() > 0;
}

TEST_F(SaveOpenWindows, NewAndOpenStartWithoutTheLastProjectsLagClasses) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  const auto all = {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X};
  for (auto v : all) TypeLagClasses(v);
  top->ExecuteToolCommand("ID_VariogramZ");
  frmAutocor* w = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(w, nullptr);
  // Nonuniform intervals: Calculate takes the classes typed, or asks for them.
  auto calculateNonuniform = [&](bool asked) {
    if (asked) services.messages.Answer(MsgAnswer::Cancel);
    frmAutocor* window = frmAutocor::Existing(AnalysisVariable::Z);
    window->optNonuniform->click();
    window->cmdCalculate->click();
  };
  calculateNonuniform(false);
  ASSERT_TRUE(State().semLagSettingsZ.calculated);
  EXPECT_GE(State().semLagSettingsZ.nClasses, 8);  // the classes typed (and one to the active lag)
  const fs::path withClasses = dir / "classes.par";
  ASSERT_NO_FATAL_FAILURE(SaveAs(withClasses));
  ASSERT_TRUE(SheetsOf(withClasses).fixed[kBlockIntervalsZ].has_value());

  // New: no classes; Calculate with Nonuniform asks for them, and a save stores none.
  top->ExecuteToolCommand("ID_New");
  for (auto v : all) EXPECT_FALSE(HasLagClasses(v)) << static_cast<int>(v);
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  top->ExecuteToolCommand("ID_VariogramZ");
  services.messages.shown.clear();
  calculateNonuniform(true);
  EXPECT_TRUE(services.messages.Saw("There are no values in the Lag Class Interval Worksheet", "Zequira Alert"));
  EXPECT_FALSE(State().semLagSettingsZ.calculated);
  const fs::path plain = dir / "plain.par";
  ASSERT_NO_FATAL_FAILURE(SaveAs(plain));
  const RestoredSheets stored = SheetsOf(plain);
  for (int b : {kBlockIntervalsZ, kBlockIntervalsZ2, kBlockIntervalsX}) EXPECT_FALSE(stored.fixed[b].has_value()) << b;

  // Open: the project's own classes, and none after a project that has none.
  services.dialogs.Choose(withClasses.string());
  top->ExecuteToolCommand("ID_Open");
  EXPECT_TRUE(HasLagClasses(AnalysisVariable::Z));
  services.dialogs.Choose(plain.string());
  top->ExecuteToolCommand("ID_Open");
  for (auto v : all) EXPECT_FALSE(HasLagClasses(v)) << static_cast<int>(v);
  top->ExecuteToolCommand("ID_VariogramZ");
  services.messages.shown.clear();
  calculateNonuniform(true);
  EXPECT_TRUE(services.messages.Saw("There are no values in the Lag Class Interval Worksheet"));
}

TEST_F(SaveOpenWindows, LargeWorksheetIsSavedWithProgressAndEscOrCancelStopsTheSave) {
  // The program's own progress window, with its Esc key and Cancel button.
  Start();
  frmProgress progress(top.get());
  Services::Install(nullptr, nullptr, &progress, nullptr, nullptr, nullptr);
  struct Restore {
    ProgressService* scripted;
    ~Restore() { Services::Install(nullptr, nullptr, scripted, nullptr, nullptr, nullptr); }
  } restore{&services.progress};

  // A data worksheet whose saved sheet is well over a million bytes.
  const fs::path data = dir / "large.txt";
  {
    std::ofstream out(data);
    out << "X\tY\tV\tU\tID\n";
    for (int r = 0; r < 30000; ++r)
      out << r % 400 << '\t' << r / 400 << '\t' << (r * 7919) % 1000 + 0.5 << '\t' << r % 13 << '\t' << r << '\n';
  }
  State().preferences.wsDefaultRebuildOnImport = false;  // no data build of 30,000 samples
  ASSERT_TRUE(frmDataWS::Instance()->LoadTextFile(data.string()));
  const fs::path large = dir / "large.par";
  ASSERT_NO_FATAL_FAILURE(SaveAs(large));
  EXPECT_EQ(progress.lblProgress->text(), "Saving file....");
  EXPECT_EQ(progress.pbrProgress->value(), progress.pbrProgress->maximum());
  EXPECT_FALSE(progress.isVisible());
  const std::string saved = Bytes(large);
  ASSERT_GT(SheetsOf(large).fixed[kBlockDataWorksheet]->LastDataRow(), 29999);

  // Esc while the worksheet is copied, and Cancel of the progress window, given once its bar has
  // begun to move: the save stops with the system's message and the previous file stays whole.
  const std::function<void()> stops[] = {
      [&] { QApplication::postEvent(top.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)); },
      [&] { QMetaObject::invokeMethod(progress.cmdCancel, "click", Qt::QueuedConnection); },
  };
  for (const auto& stop : stops) {
    State().parametersChanged = true;
    services.messages.shown.clear();
    services.dialogs.Choose("");  // the Save As that Save turns to after the failure, cancelled
    bool given = false;
    const auto moving = QObject::connect(progress.pbrProgress, &QProgressBar::valueChanged, [&](int value) {
      if (value > 0 && !given) {
        given = true;
        stop();
      }
    });
    top->ExecuteToolCommand("ID_Save");
    QObject::disconnect(moving);
    EXPECT_TRUE(given);
    EXPECT_TRUE(services.messages.Saw(kWriteErrorMessage, "Zequira File Alert"));
    EXPECT_TRUE(State().cancelFlag);
    EXPECT_TRUE(State().parameterFilePath.empty());
    EXPECT_EQ(Caption(), "Zequira");
    EXPECT_TRUE(Bytes(large) == saved);
    for (const auto& entry : fs::directory_iterator(dir))  // no temporary file left behind
      EXPECT_EQ(entry.path().extension().string().find("tmp"), std::string::npos) << entry.path();
    State().parameterFilePath = large.string();
  }
}

// A save that fails names its cause and the file, as the settings file's message does: a full
// disk, a file-size limit, a file system mounted read-only. Nothing is left where the file
// would have been.
TEST_F(SaveOpenWindows, AFailedSaveNamesItsCause) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  struct Fault {
    const char* folder;
    const char* cause;
    // Runs the save under the fault; false when the fault cannot be had here.
    std::function<bool(const fs::path& folder, const std::function<void()>& save)> run;
  };
  const Fault cases[] = {
      {"full", "Disk full",
       [](const fs::path& folder, const std::function<void()>& save) {
         if (!faults::MountSmall(folder)) return false;
         {
           std::ofstream filler(folder / "filler", std::ios::binary);
           const std::string block(4096, 'f');
           while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
           }
         }
         save();
         faults::Unmount(folder);
         return true;
       }},
      {"limit", "File too large",
       [](const fs::path&, const std::function<void()>& save) {
         return faults::WithFileSizeLimit(4096, [&] {
           save();
           return true;
         });
       }},
      // As root a file system remounted read-only; as anyone else a folder without write
      // permission, which is a cause of its own.
      {"readonly", ::geteuid() == 0 ? "Read-only file system" : "Permission for access denied",
       [](const fs::path& folder, const std::function<void()>& save) {
         faults::ReadOnlyFolder readOnly(folder);
         if (!readOnly.ok()) return false;
         save();
         return true;
       }},
  };
  for (const Fault& f : cases) {
    SCOPED_TRACE(f.folder);
    const fs::path folder = dir / f.folder;
    fs::create_directories(folder);
    const fs::path target = folder / "site.par";
    services.messages.shown.clear();
    const bool faulted = f.run(folder, [&] {
      services.dialogs.Choose(target.string());
      services.dialogs.Choose("");  // a Save As that follows the failure, cancelled
      top->ExecuteToolCommand("ID_SaveFileAs");
    });
    services.dialogs.answers.clear();
    if (!faulted) {
      std::cout << "[ NOTE     ] no case \"" << f.folder << "\" here: it needs the right to mount\n";
      continue;
    }
    EXPECT_TRUE(services.messages.Saw("File error while writing parameter file " + target.string() + " (" +
                                          f.cause + "); file not saved.",
                                      "Zequira File Alert"))
        << (services.messages.shown.empty() ? "no message" : services.messages.shown.back().text);
    EXPECT_TRUE(State().parameterFilePath.empty());
    EXPECT_EQ(Caption(), "Zequira");
    EXPECT_FALSE(fs::exists(target));
    for (const auto& entry : fs::directory_iterator(folder))  // no temporary file left behind
      EXPECT_EQ(entry.path().extension().string().find("tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(SaveOpenWindows, RunOutputGoesBesideTheProjectOpenedFromTheRecentList) {
  const fs::path first = dir / "first", second = dir / "second";
  for (const fs::path& d : {first, second}) {
    fs::create_directories(d);
    fs::copy_file(kExamples / "walker.par", d / "walker.par");
  }
  Put(first / "walker.krg", "the first project's grid");
  Start((first / "walker.par").string());
  ASSERT_EQ(State().parameterFilePath, (first / "walker.par").string());

  services.settings.Set("ZQWin", "Files", "nFileNames", "1");
  services.settings.Set("ZQWin", "Files", "FileName1", (second / "walker.par").string());
  top->ExecuteToolCommand("File1", "FileList", 1);
  ASSERT_EQ(State().parameterFilePath, (second / "walker.par").string());
  top->ExecuteToolCommand("ID_Krig");
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  services.messages.shown.clear();
  w->cmdCalculate->click();
  EXPECT_FALSE(services.messages.Saw("Overwrite existing file?"));
  EXPECT_TRUE(fs::exists(second / "walker.krg"));
  EXPECT_EQ(Bytes(first / "walker.krg"), "the first project's grid");
}

// A run's output name that the program made from the project's name follows the project when
// it is saved into another folder (under another name too), in the format chosen for it; a
// name the user typed stays where the user put it.
TEST_F(SaveOpenWindows, RunOutputNamedAfterTheProjectFollowsItIntoTheFolderOfSaveAs) {
  const fs::path a = dir / "A", b = dir / "B", c = dir / "C";
  for (const fs::path& d : {a, b, c}) fs::create_directories(d);
  fs::copy_file(kExamples / "walker.txt", a / "walker.txt");
  Start();
  top->ExecuteToolCommand("ID_New");
  Preferences& p = State().preferences;
  p.wsDefaultSIDField = 5, p.wsDefaultXField = 1, p.wsDefaultYField = 2, p.wsDefaultZField = 3;
  p.wsDefaultRebuildOnImport = true;
  p.autoDrawMap = false;
  ASSERT_NO_FATAL_FAILURE(ImportWithTheDefaults(a / "walker.txt"));
  ASSERT_EQ(State().parameterFilePath, (a / "walker.par").string());
  ASSERT_EQ(State().krgOutputFile, (a / "walker.krg").string());
  ASSERT_TRUE(State().dataBuilt);
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  ASSERT_NO_FATAL_FAILURE(SaveAs(b / "walker.par"));

  // The runs of every method write the one output file (kriging and distance weighting here)
  // beside the project; a validation writes none.
  for (const char* method : {"ID_Krig", "ID_IDW"}) {
    SCOPED_TRACE(method);
    fs::remove(b / "walker.krg");
    top->ExecuteToolCommand(method);
    frmKrig* w = frmKrig::Existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtKrgOutputFile->text().toStdString(), AbbreviatePath((b / "walker.krg").string(), 48));
    services.messages.shown.clear();
    w->cmdCalculate->click();
    EXPECT_FALSE(services.messages.Saw("Overwrite existing file?"));
    EXPECT_TRUE(fs::exists(b / "walker.krg"));
    services.messages.Answer(MsgAnswer::OK);
    w->cmdValidate->click();
    EXPECT_EQ(std::distance(fs::directory_iterator(a), fs::directory_iterator()), 1) << "A holds more than the data";
  }

  // Surfer chosen from the format list, the interpolation window open: the name follows a
  // project saved under another name into C, and the window shows it.
  frmKrig* w = frmKrig::Existing();
  w->boxOutputFileType->setCurrentIndex(1);
  emit w->boxOutputFileType->activated(1);
  ASSERT_EQ(State().krgOutputFile, (b / "walker.grd").string());
  ASSERT_NO_FATAL_FAILURE(SaveAs(c / "site.par"));
  EXPECT_EQ(State().krgOutputFile, (c / "site.grd").string());
  EXPECT_EQ(State().krgSettings.outputFormat, kGridSurfer);
  EXPECT_EQ(w->txtKrgOutputFile->text().toStdString(), AbbreviatePath((c / "site.grd").string(), 48));

  // A name typed without a folder is taken beside the project: Save As left its folder the
  // current one, as Open does.
  top->show();
  Type(w->txtKrgOutputFile, "grid");
  EXPECT_EQ(State().krgOutputFile, (c / "grid.grd").string());

  // A name typed into the name box stays as typed, also when it is the project's own name.
  for (const fs::path& typed : {b / "mine.grd", c / "site.grd"}) {
    SCOPED_TRACE(typed);
    Type(w->txtKrgOutputFile, QString::fromStdString(typed.string()));
    ASSERT_EQ(State().krgOutputFile, typed.string());
    ASSERT_NO_FATAL_FAILURE(SaveAs(a / "walker.par"));
    EXPECT_EQ(State().krgOutputFile, typed.string());
    ASSERT_NO_FATAL_FAILURE(SaveAs(c / "site.par"));
    EXPECT_EQ(State().krgOutputFile, typed.string());
  }
}

// A listing a project holds (the variance cloud's pairs, the cross-validation values) is the
// project's until the user lists another or closes the listing window: a listing window open
// when another project is opened goes with the old project (deleted when the event loop next
// runs) and leaves the listing read from the file in place.
TEST_F(SaveOpenWindows, ListingReadFromAProjectStaysUntilListedAgainOrClosed) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  struct Listing {
    const char* name;
    int block;
    std::function<void(bool another)> list;  // through the graph window's List
    std::function<ChildWindow*()> window;
  };
  const Listing listings[] = {
      {"variance cloud pairs", kBlockCloudListing,
       [&](bool another) {
         OpenCloudWindow(AnalysisVariable::Z, another ? 5 : 3, -1);
         top->ExecuteToolCommand("ID_ListGraphValues");
       },
       [] { return static_cast<ChildWindow*>(frmCloudWS::Existing()); }},
      {"cross-validation values", kBlockXValidListing,
       [&](bool) {
         top->ExecuteToolCommand("ID_IDW");
         services.messages.Answer(MsgAnswer::OK);
         frmKrig::Existing()->cmdValidate->click();
         top->ExecuteToolCommand("ID_ListGraphValues");
       },
       [] { return static_cast<ChildWindow*>(frmXValidWS::Existing()); }},
  };
  const auto blockOf = [](const fs::path& file, int block) { return SheetsOf(file).fixed[block]; };
  const auto shown = [](ChildWindow* w) { return w->findChild<Worksheet*>("ss")->sheet(); };
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.name);
    l.list(false);
    ASSERT_NE(l.window(), nullptr);
    const fs::path listed = dir / "listed.par";
    ASSERT_NO_FATAL_FAILURE(SaveAs(listed));
    const std::optional<Sheet> saved = blockOf(listed, l.block);
    ASSERT_TRUE(saved.has_value());
    ASSERT_GT(saved->LastDataRow(), 0);

    // Listed again, its window open when the saved project is opened; the question whether
    // to save the changes first is answered No.
    l.list(true);
    ASSERT_NE(l.window(), nullptr);
    State().parametersChanged = true;
    services.messages.shown.clear();
    services.messages.Answer(MsgAnswer::No);
    services.dialogs.Choose(listed.string());
    top->ExecuteToolCommand("ID_Open");
    EXPECT_TRUE(services.messages.Saw("Save current parameters first?"));
    ASSERT_EQ(State().parameterFilePath, listed.string());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(l.window(), nullptr);
    const fs::path again = dir / "again.par";
    ASSERT_NO_FATAL_FAILURE(SaveAs(again));
    const std::optional<Sheet> resaved = blockOf(again, l.block);
    ASSERT_TRUE(resaved.has_value()) << "the listing read from the file was lost";
    EXPECT_TRUE(*resaved == *saved);

    // Listing again replaces it; closing the listing window leaves none.
    l.list(true);
    ASSERT_NE(l.window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(SaveAs(again));
    ASSERT_TRUE(blockOf(again, l.block).has_value());
    EXPECT_TRUE(*blockOf(again, l.block) == shown(l.window()));
    l.window()->subWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(l.window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(SaveAs(again));
    EXPECT_FALSE(blockOf(again, l.block).has_value());
  }
}

TEST_F(SaveOpenWindows, SavedProjectIsReadByAnIndependentReaderOfTheFormat) {
  if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-numpy is not installed: the independent reader is skipped";
  Start();
  // Walker Lake with U as the covariate: variograms of Z, Z2 and the cross variable, the model
  // of Z fitted, a kriged map and a variance cloud with its listing.
  State().preferences.wsDefaultZ2Field = 4;
  services.messages.Answer(MsgAnswer::OK);  // fewer Z2 values than Z values: go on
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, true));
  ASSERT_TRUE(State().covariateBuilt);
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  bool failed = false;
  ASSERT_EQ(CalculateCovariateSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_EQ(CalculateCrossSemivariance("fromSemivar", failed), CalcOutcome::Completed);
  ASSERT_TRUE(KrigeDefaultGridInto(dir / "walker.krg"));
  OpenCloudWindow(AnalysisVariable::Z, 3, -1);
  ASSERT_NE(frmCloud::Existing(), nullptr);
  ASSERT_GT(State().cloudPairs.pairCount, 0);
  top->ExecuteToolCommand("ID_ListGraphValues");
  ASSERT_NE(frmCloudWS::Existing(), nullptr);
  const fs::path file = dir / "walker.par";
  ASSERT_NO_FATAL_FAILURE(SaveAs(file));

  const std::string reader = std::string(ZQ_SOURCE_DIR) + "/tests/project/read_project_file.py";
  const std::string samples = (kExamples / "walker.txt").string();
  const std::string command = "/usr/bin/python3 '" + reader + "' --swaps '" + file.string() + "' '" + samples + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
}

}  // namespace
}  // namespace zq::test
