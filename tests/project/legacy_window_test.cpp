// DOS-era files opened as the program opens them (File Open through the program's own
// registration): the Convert File dialog, the real zqread on a layout-2.1 file, the new
// project, the backup, and the failures that must leave the running project as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "interpolation/run_driver.h"
#include "legacy_fixture.h"
#include "maps/map_hooks.h"
#include "platform/Worksheet.h"
#include "project/frmConvertFile.h"
#include "project/legacy_conversion.h"
#include "program_hooks.h"
#include "project/parameter_file.h"
#include "project/project_file.h"
#include "semivariance/semivariance_calc.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/dialog_answers_qt.h"
#include "support/dialog_frame_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"
#include "worksheet/frmDataWS.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 30;

double SampleX(int k) { return (k % 6) * 10.0; }
double SampleY(int k) { return (k / 6) * 10.0 + 0.5; }
double SampleZ(int k) { return 10 + 0.2 * SampleX(k) + (k * 7) % 5; }

// A layout-2.1 file of the converter's fixtures with samples, lag classes and a spherical
// model a geostatistician would have had in it.
fixture::Bytes Legacy21(int n) {
  fixture::Options21 options;
  options.n = static_cast<std::int16_t>(n);
  options.oneDimensional = 0;
  fixture::Fixture fx = fixture::Build21(options);
  for (int a = 0; a < 3; ++a) {
    fixture::Rec r;
    for (int k = 0; k < n; ++k) r.f64(a == 0 ? SampleX(k) : a == 1 ? SampleY(k) : SampleZ(k));
    fx.records[9 + a] = r.b;
  }
  {
    fixture::Rec r;  // active lag 40, interval 10, axis 0, tolerance 22.5, 4 classes
    r.f64(0).f64(40).f64(0).f64(10).f64(0).f64(22.5).i16(4).i16(1);
    fx.records[12] = r.b;
  }
  {
    fixture::Rec r;  // settings valid, spherical: nugget 1, sill 5, range 30 for every type
    r.i16(-1).zeros(34).i16(3);
    for (double v : {1.0, 5.0, 30.0})
      for (int k = 0; k < 5; ++k) r.f64(v);
    r.zeros(80);
    fx.records[17] = r.b;
  }
  fx.records[18][0] = fx.records[18][1] = 0;  // no anisotropic model
  return fx.File();
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class LegacyWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zq_legacy_windows_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Reset();
    top = std::make_unique<frmTop>();
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RunStartup();
    // The converter built beside the program.
    LegacyConversionHook().converterPath = [] { return std::string(ZQREAD_EXE); };
  }
  void TearDown() override {
    delete frmDataWS::Existing();
    top.reset();
    Reset();
    fs::remove_all(dir);
  }
  static void Reset() { ClearProgramHooks(); }

  std::string LegacyFile(const char* name, int n = kSamples) {
    const fs::path p = dir / name;
    const fixture::Bytes b = Legacy21(n);
    Write(p, std::string(b.begin(), b.end()));
    return p.string();
  }
  // File Open of `path`; a modified project is given up without saving.
  void Open(const std::string& path, std::vector<MsgAnswer> answers = {}) {
    if (State().parametersChanged) services.messages.Answer(MsgAnswer::No);
    for (MsgAnswer a : answers) services.messages.Answer(a);
    services.dialogs.Choose(path);
    top->ExecuteToolCommand("ID_Open");
  }
  // A converter standing in for zqread: a shell script of `body`.
  void FakeConverter(const std::string& body) {
    const fs::path p = dir / ("fake_" + std::to_string(++fakes) + ".sh");
    Write(p, "#!/bin/sh\n" + body + "\n");
    fs::permissions(p, fs::perms::owner_all);
    LegacyConversionHook().converterPath = [s = p.string()] { return s; };
  }
  const Sheet& DataSheet() const { return frmDataWS::Existing()->ssData->sheet(); }

  TestServices services;
  std::unique_ptr<frmTop> top;
  fs::path dir;
  int fakes = 0;
};

TEST_F(LegacyWindows, ConverterOutputHasTheDocumentedLength) {
  const std::string in = LegacyFile("survey.par");
  const fs::path out = dir / "survey.zqc";
  const std::string cmd = std::string("'") + ZQREAD_EXE + "' '" + in + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(fs::file_size(out), 2649u + 24u * kSamples);
}

TEST_F(LegacyWindows, ConverterIsBuiltBesideTheProgram) {
  EXPECT_EQ(fs::path(ZQREAD_EXE).parent_path(), fs::path(ZQ_PROGRAM_EXE).parent_path());
  EXPECT_EQ(fs::path(InstalledConverterPath()).filename(), "zqread");
}

TEST_F(LegacyWindows, StartUpWithADosFileConvertsIt) {
  const std::string path = LegacyFile("dos start.par");  // a blank: the path is one argument
  const std::string original = Read(path);
  delete frmDataWS::Existing();
  top.reset();
  Reset();
  top = std::make_unique<frmTop>();
  top->setQuitOnExit(false);
  RegisterAppCommands();
  LegacyConversionHook().converterPath = [] { return std::string(ZQREAD_EXE); };
  DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto& dialog = dynamic_cast<frmConvertFile&>(d);
    dialog.chkMakeBackup->setChecked(false);
    dialog.cmdOK->click();
  });
  top->RunStartup(QString::fromStdString(path));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(State().statsZOriginal.count, kSamples);
  EXPECT_EQ(State().parameterFilePath, path);
  EXPECT_EQ(Read(path), original);
}

TEST_F(LegacyWindows, OpenConvertsIntoANewProjectAndRewritesTheFile) {
  const std::string path = LegacyFile("survey.par");
  const std::string original = Read(path);
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto& dialog = dynamic_cast<frmConvertFile&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Convert File");
    EXPECT_EQ(dialog.lblWarning->text().toStdString(), LegacyWarningText(path));
    EXPECT_TRUE(dialog.chkMakeBackup->isChecked());
    ExpectFixedDialogFrame(dialog);  // no minimise or maximise button, a fixed size
    SaveScreenshot(&dialog, "convert_file_dialog");
    dialog.cmdOK->click();
  });
  Open(path);
  const AnalysisState& s = State();
  EXPECT_EQ(answers.remaining(), 0);
  for (const auto& m : services.messages.shown) ADD_FAILURE() << "unexpected message: " << m.text;

  // The samples in data rows 1..N (below the field names), as the converter read them.
  const Sheet& sheet = DataSheet();
  const int names = Sheet::kFirstHeaderRow + 2;
  ASSERT_GE(s.wsXField, 1);
  ASSERT_GE(s.wsZField, 1);
  EXPECT_FALSE(sheet.Text(names, s.wsXField).empty());
  EXPECT_EQ(sheet.Text(names, s.wsXField), s.wsXName);
  EXPECT_EQ(sheet.Text(names, s.wsZField), s.wsZName);
  EXPECT_NE(s.wsXName, s.wsZName);
  EXPECT_EQ(sheet.LastDataRow(), kSamples);
  for (int k = 0; k < kSamples; ++k) {
    EXPECT_EQ(sheet.Value(k + 1, s.wsXField), SampleX(k)) << k;
    EXPECT_EQ(sheet.Value(k + 1, s.wsZField), SampleZ(k)) << k;
    if (s.wsYField >= 1) {
      EXPECT_EQ(sheet.Value(k + 1, s.wsYField), SampleY(k)) << k;
    }
  }
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.statsZOriginal.count, kSamples);
  EXPECT_EQ(s.fileVersion, 21);
  // The lag classes and the spherical model of the file, scored against the new semivariance.
  EXPECT_EQ(s.semLagSettingsZ.activeLag, 40);
  EXPECT_EQ(s.semLagSettingsZ.lagInterval, 10);
  EXPECT_TRUE(s.semLagSettingsZ.calculated);
  EXPECT_EQ(s.semModelIsoZ.modelType, 3);
  EXPECT_TRUE(s.semModelIsoZ.fitted);
  EXPECT_EQ(s.semModelIsoZ.partialSill[2], 4);
  EXPECT_NE(s.semModelIsoZ.rss[2], missingMarker);
  EXPECT_NE(s.semModelIsoZ.r2[2], missingMarker);
  // The map input file the old project names is kept, not read (the map is drawn later).
  EXPECT_FALSE(s.mapInputFile.empty());
  EXPECT_FALSE(s.mapLoaded());
  // The DOS-era file kept as survey.old, the project rewritten under its name and remembered.
  EXPECT_EQ(Read(dir / "survey.old"), original);
  EXPECT_FALSE(IsLegacyProjectFile(path));
  EXPECT_EQ(s.parameterFilePath, path);
  EXPECT_FALSE(s.parametersChanged);
  EXPECT_EQ(services.settings.Get("ZQWin", "Files", "FileName1").value_or(""), path);
  EXPECT_EQ(top->windowTitle().toStdString(), "Zequira (survey.par)");
  SaveScreenshot(frmDataWS::Existing(), "converted_data_worksheet");

  // The rewritten file opens as a project of the current format.
  const VariogramModel model = s.semModelIsoZ;
  Open(path);
  EXPECT_EQ(State().semModelIsoZ, model);
  EXPECT_EQ(DataSheet().LastDataRow(), kSamples);

  // Converted again, the existing backup is replaced only after asking; No keeps it and
  // leaves the disk alone.
  Write(path, original);
  Write(dir / "survey.old", "older backup");
  answers.ThenDrive([](QDialog& d) { dynamic_cast<frmConvertFile&>(d).cmdOK->click(); });
  services.messages.Answer(MsgAnswer::No);
  Open(path);
  EXPECT_TRUE(services.messages.Saw("survey.old already exists", "Zequira Query"));
  EXPECT_EQ(Read(dir / "survey.old"), "older backup");
  EXPECT_EQ(Read(path), original);
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_TRUE(State().parametersChanged);
}

TEST_F(LegacyWindows, TheBackupIsAWholeCopyWithTheDosFilesPermissions) {
  // A private DOS file whose name already ends in ".old": its backup name would be its own.
  const std::string path = LegacyFile("x.par.old");
  const std::string original = Read(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) { dynamic_cast<frmConvertFile&>(d).cmdOK->click(); });
  Open(path);
  EXPECT_EQ(answers.remaining(), 0);
  for (const auto& m : services.messages.shown) ADD_FAILURE() << "unexpected message: " << m.text;
  ASSERT_TRUE(State().dataBuilt);
  // The DOS file survives whole under the extended name, as private as it was; the project is
  // written under its own name.
  const fs::path backup = dir / "x.par.old.old";
  EXPECT_EQ(Read(backup), original);
  EXPECT_EQ(fs::status(backup).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(IsLegacyProjectFile(path));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(State().parameterFilePath, path);
  EXPECT_FALSE(State().parametersChanged);
}

// What must not change when a conversion fails.
struct RunningProject {
  std::string path, recent, caption;
  bool built = false;
  double count = 0;
  VariogramModel model;
  std::vector<double> column;
  bool operator==(const RunningProject&) const = default;
};

TEST_F(LegacyWindows, FailuresSayWhyAndLeaveTheRunningProjectAsItWas) {
  // The running project: a conversion without the backup, which leaves the disk alone.
  const std::string good = LegacyFile("good.par");
  const std::string goodBytes = Read(good);
  DialogAnswers answers;
  answers.ThenDrive([](QDialog& d) {
    auto& dialog = dynamic_cast<frmConvertFile&>(d);
    dialog.chkMakeBackup->setChecked(false);
    dialog.cmdOK->click();
  });
  Open(good);
  ASSERT_TRUE(State().dataBuilt);
  EXPECT_EQ(Read(good), goodBytes);
  EXPECT_FALSE(fs::exists(dir / "good.old"));
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_EQ(State().parameterFilePath, good);
  services.settings.Set("ZQWin", "Files", "FileName1", "/elsewhere/last.par");

  auto snapshot = [&] {
    RunningProject p{State().parameterFilePath, services.settings.Get("ZQWin", "Files", "FileName1").value_or(""),
                     top->windowTitle().toStdString(), State().dataBuilt, State().statsZOriginal.count,
                     State().semModelIsoZ, {}};
    for (int r = 1; r <= DataSheet().LastDataRow(); ++r) p.column.push_back(DataSheet().Value(r, State().wsZField));
    return p;
  };
  const RunningProject before = snapshot();
  ASSERT_EQ(before.column.size(), static_cast<std::size_t>(kSamples));
  // Each failing attempt: OK in the dialog, one message that says why, nothing changed.
  auto attempt = [&](const std::string& path, const std::string& why, const std::string& label,
                     std::vector<MsgAnswer> more = {}) {
    SCOPED_TRACE(label);
    services.messages.shown.clear();
    answers.ThenDrive([](QDialog& d) { dynamic_cast<frmConvertFile&>(d).cmdOK->click(); });
    Open(path, more);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_TRUE(services.messages.Saw(why)) << (services.messages.shown.empty() ? "no message" : services.messages.shown.back().text);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(State().parametersChanged);
  };

  // A damaged legacy file: the real converter refuses it.
  std::string damaged = goodBytes;
  damaged.resize(damaged.size() / 3);
  Write(dir / "damaged.par", damaged);
  attempt((dir / "damaged.par").string(), "is not a legacy data file", "damaged file");
  EXPECT_TRUE(services.messages.Saw(kLegacyReadError, "Zequira File Alert"));

  // Conversion output cut short at several offsets, from a converter that reports success.
  const fs::path whole = dir / "whole.zqc";
  ASSERT_EQ(std::system((std::string("'") + ZQREAD_EXE + "' '" + good + "' '" + whole.string() + "'").c_str()), 0);
  for (int cut : {0, 150, 290 + 8 * kSamples, 290 + 24 * kSamples + 400, 2649 + 24 * kSamples - 1}) {
    FakeConverter("head -c " + std::to_string(cut) + " '" + whole.string() + "' > \"$2\"");
    attempt(good, "ends after " + std::to_string(cut) + " of its", "cut at " + std::to_string(cut));
    EXPECT_TRUE(services.messages.Saw(kLegacyRewriteError));
  }
  // A converter that fails with its own reason, one that leaves nothing, one that crashes.
  FakeConverter("echo 'zqread: missing file name' >&2; exit 2");
  attempt(good, "missing file name", "argument fault");
  FakeConverter("exit 0");
  attempt(good, "wrote no output", "no output");
  FakeConverter("kill -SEGV $$");
  attempt(good, "stopped unexpectedly", "crash");

  // A converter that hangs is stopped at the time limit.
  FakeConverter("exec sleep 30");
  LegacyConversionHook().timeLimitSeconds = 1;
  QElapsedTimer clock;
  clock.start();
  attempt(good, "did not finish within 1 second and was stopped", "hang");
  EXPECT_LT(clock.elapsed(), 10000);

  // Data that cannot be built: the project that was running comes back.
  LegacyConversionHook().converterPath = [] { return std::string(ZQREAD_EXE); };
  attempt(LegacyFile("empty.par", 0), "does not appear to contain valid Zequira data", "no samples",
          {MsgAnswer::OK});
  EXPECT_TRUE(services.messages.Saw("Cannot build data arrays"));

  // The converter missing from the program's folder.
  LegacyConversionHook().converterPath = [&] { return (dir / "zqread").string(); };
  attempt(good, "file zqread is not in application directory", "missing converter");

  // Cancel in the dialog and Cancel while the converter runs change nothing and say nothing.
  FakeConverter("exec sleep 30");
  services.progress.cancelAfter = 0;
  services.messages.shown.clear();
  answers.ThenDrive([](QDialog& d) { dynamic_cast<frmConvertFile&>(d).cmdOK->click(); });
  Open(good);
  answers.ThenDrive([](QDialog& d) { dynamic_cast<frmConvertFile&>(d).cmdCancel->click(); });
  Open(good);
  EXPECT_EQ(answers.remaining(), 0);
  for (const auto& m : services.messages.shown) EXPECT_NE(m.title, titles::FileAlert) << m.text;
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace zq::test
