// Start-up defaults: the user folder, the two temporary files, the decimal separator and
// the default records.
#include "core/program_defaults.h"
#include "core/run_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/file_names.h"
#include "core/scratch_folder.h"
#include "support/scripted_services.h"

namespace zq {
namespace {
namespace fs = std::filesystem;

// Runs the start-up defaults in a throwaway folder tree and checks the folders, files, records and
// messages they leave. The fixture builds the tree and notes the current folder and HOME. Each
// test then bends the environment, and most set fields of the shared State() record before calling
// one step or the whole of InitializeProgramDefaults. Messages are read back from
// services.messages.shown, so a silent fallback can be told from a reported failure. Two helpers
// fork real processes, because a scratch folder whose program was killed can't be imitated inside
// the test's own process. The plain tests at the end check values that need no folder tree.
class ProgramDefaults : public test::ServicesTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's tree; the
    // removal below clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("zq_defaults_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    cwd = fs::current_path();
    const char* h = getenv("HOME");
    home = h ? h : "";
  }
  void TearDown() override {
    // Leaves the tree before it is deleted. Otherwise the process would stand in a folder that no
    // longer exists, and the next SetUp would throw when it asks for the current path.
    fs::current_path(cwd);
    setenv("HOME", home.c_str(), 1);
    fs::remove_all(root);
  }
  // Counts the direct entries of the folder, subfolders included, without descending; it throws if
  // the folder does not exist.
  static int FilesIn(const fs::path& p) {
    return static_cast<int>(std::distance(fs::directory_iterator(p), fs::directory_iterator()));
  }
  fs::path root, cwd;
  std::string home;
};

TEST_F(ProgramDefaults, UserFolderIsZQWinInTheDocumentsFolder) {
  const fs::path docs = root / "Documents";
  fs::create_directories(docs);
  EXPECT_EQ(ResolveUserFolder(docs.string()), (docs / "ZQWin").string() + "/");
  EXPECT_TRUE(fs::is_directory(docs / "ZQWin"));
  std::ofstream(docs / "ZQWin" / "keep.txt") << "mine";
  EXPECT_EQ(ResolveUserFolder(docs.string() + "/"), (docs / "ZQWin").string() + "/");  // reused
  EXPECT_TRUE(fs::exists(docs / "ZQWin" / "keep.txt"));
  // One level only: a documents folder that does not exist is not created.
  const fs::path missing = root / "no" / "Documents";
  // The fallback is the given folder itself with a slash added, not a ZQWin folder beneath it.
  EXPECT_EQ(ResolveUserFolder(missing.string()), missing.string() + "/");
  EXPECT_FALSE(fs::exists(missing));
  // No documents folder at all: the current folder stands for it.
  fs::current_path(root);
  EXPECT_EQ(ResolveUserFolder(""), (root / "ZQWin").string() + "/");
}

TEST_F(ProgramDefaults, TemporaryFilesAreProvenInTheUserFolderOrTheCurrentOne) {
  auto& s = State();
  s.userFolder = root.string() + "/";
  // An empty name means there is no previous file to delete.
  const std::string a = CreateTempFile("");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(fs::path(a).parent_path(), root);
  EXPECT_EQ(fs::path(a).extension(), ".tmp");
  // The tree held nothing before the call, so a count of 1 also shows that no second file from the
  // write test stayed behind.
  EXPECT_EQ(FilesIn(root), 1);  // proven, then made for good and kept for the run
  EXPECT_TRUE(OwnsRunFile(a));
  EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // The previous file of the variable is deleted first.
  std::ofstream(a) << "scratch";
  const std::string b = CreateTempFile(a);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_NE(a, b);
  // ... but only while it is the run's own: a file someone put at its name stays.
  fs::remove(b);
  // The name is the same but the file is a new one, so a check of the name alone would wrongly
  // delete it.
  std::ofstream(b) << "someone else's";
  const std::string b2 = CreateTempFile(b);
  EXPECT_TRUE(fs::exists(b));
  EXPECT_NE(b2, b);

  // A user folder that cannot be used: the current folder, silently.
  s.userFolder = (root / "gone").string() + "/";
  const fs::path here = root / "here";
  fs::create_directories(here);
  fs::current_path(here);
  const std::string c = CreateTempFile("");
  EXPECT_EQ(fs::path(c).parent_path(), here);
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(ProgramDefaults, NoWritableFolderEndsTheStartUpWithTheMessages) {
  const fs::path gone = root / "gone";
  fs::create_directories(gone);
  fs::current_path(gone);
  fs::remove(gone);  // the current folder no longer exists: nothing can be created in it
  // With HOME pointing at a missing folder and the current folder gone, neither place for a
  // temporary file works.
  setenv("HOME", (root / "nohome").c_str(), 1);
  // A marker that no locale step would produce, so its survival shows that start-up stopped before
  // that step.
  State().decimalSeparator = "?";
  EXPECT_FALSE(InitializeProgramDefaults());
  ASSERT_EQ(services.messages.shown.size(), 2u);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test; the rest of the text, from the bracket on, is left open.
  EXPECT_EQ(services.messages.shown[0].text.rfind(
                "File error while attempting to write to temporary graph file (", 0), 0u);
  EXPECT_EQ(services.messages.shown[1].text,
            "Cannot create temporary files with this computer configuration; program will "
            "terminate.  Please ensure that you have read/write access to program directories "
            "before restarting.");
  EXPECT_EQ(services.messages.shown[1].title, titles::FileAlert);
  EXPECT_EQ(State().decimalSeparator, "?");  // later defaults are not set
}

TEST_F(ProgramDefaults, TheWholeStartUpSetsFolderFilesSeparatorAndRecords) {
  setenv("HOME", root.c_str(), 1);
  fs::create_directories(root / "Documents");
  auto& s = State();
  // The two colours here are inputs that must come through into the preferences. The values set
  // after them are stale ones that start-up has to overwrite, such as the tolerance of 5 that must
  // become 22.5.
  s.buttonFaceColor = MakeRgb(212, 208, 200);
  s.preferenceDefaults.windowBackgroundColor = MakeRgb(58, 110, 165);  // the main window's
  s.preferenceDefaults.fmtX = "changed";
  s.baseImport.FileExtension = "*.xyz";
  s.semLagSettingsZ2.axisTolerance = 5;
  s.semLagOffset = 0.5;
  ASSERT_TRUE(InitializeProgramDefaults());
  EXPECT_TRUE(services.messages.shown.empty());
  const std::string folder = (root / "Documents" / "ZQWin").string() + "/";
  EXPECT_EQ(s.userFolder, folder);
  EXPECT_EQ(fs::path(s.tempFilePath).parent_path().string() + "/", folder);
  EXPECT_EQ(fs::path(s.tempFilePath2).parent_path().string() + "/", folder);
  EXPECT_NE(s.tempFilePath, s.tempFilePath2);
  // Both files exist for the run and are this run's own.
  EXPECT_TRUE(OwnsRunFile(s.tempFilePath));
  EXPECT_TRUE(OwnsRunFile(s.tempFilePath2));
  EXPECT_EQ(s.decimalSeparator, ".");  // the test runs under a point locale
  EXPECT_EQ(s.degreeMark, "\u00B0");

  // Default preferences with just the two colours replaced, so comparing whole records also proves
  // that fmtX lost its "changed" value.
  Preferences expected;
  expected.graphBackgroundColor = MakeRgb(212, 208, 200);
  expected.windowBackgroundColor = MakeRgb(58, 110, 165);
  EXPECT_EQ(s.preferenceDefaults, expected);
  EXPECT_EQ(s.baseImport, ImportSettings{});
  EXPECT_EQ(s.baseImportDefaults, ImportSettings{});
  EXPECT_EQ(s.semLagOffset, 0);
  for (const LagSettings* lag : {&s.semLagSettingsZ, &s.semLagSettingsZ2, &s.semLagSettingsX}) {
    EXPECT_EQ(lag->axisTolerance, 22.5);
    EXPECT_EQ(lag->principalAxis, 0);
    EXPECT_TRUE(lag->uniformIntervals);
    EXPECT_TRUE(lag->showModel);
    EXPECT_FALSE(lag->showSampleVariance);
  }
}

// A program that makes a scratch folder and works on until it is killed; the folder's path.
std::pair<pid_t, fs::path> ProgramWithAScratchFolder() {
  // The pipe carries the folder's path and also makes the parent wait: the read returns only once
  // the child has made its folder or has ended.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // Lives in the child, which never leaves this scope normally, so the folder's destructor does
    // not run and the folder outlasts a kill.
    ScratchFolder folder("convert");
    if (::write(pipeFds[1], folder.path().data(), folder.path().size()) < 0) ::_exit(1);
    ::close(pipeFds[1]);
    // Looping matters because pause returns after a handled signal.
    for (;;) ::pause();
  }
  ::close(pipeFds[1]);
  char path[4096];
  // If the child ends without writing, the read gives 0, since the parent has closed its own write
  // end, and the path comes back empty.
  const ssize_t n = pid > 0 ? ::read(pipeFds[0], path, sizeof path) : -1;
  ::close(pipeFds[0]);
  return {pid, fs::path(std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0))};
}

// SIGKILL can't be caught, so no clean-up runs in the child. Waiting for it ensures the process
// has ended, and released what it held, before the test goes on.
void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST_F(ProgramDefaults, AtStartTheScratchFoldersOfKilledRunsGoThoseOfRunningOnesStay) {
  setenv("HOME", root.c_str(), 1);
  fs::create_directories(root / "Documents");
  const fs::path tmp = root / "tmp";
  fs::create_directories(tmp);
  const char* tmpdir = getenv("TMPDIR");
  const std::string oldTmpdir = tmpdir ? tmpdir : "";
  // Must come before the forks, as the children inherit the environment and make their folders
  // under this path.
  setenv("TMPDIR", tmp.c_str(), 1);

  // A program at work on a conversion, and one killed in the middle of one.
  const auto [running, held] = ProgramWithAScratchFolder();
  const auto [killed, stale] = ProgramWithAScratchFolder();
  ASSERT_GT(running, 0);
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(fs::is_directory(held));
  ASSERT_TRUE(fs::is_directory(stale));
  EXPECT_EQ(held.parent_path(), tmp);
  EXPECT_EQ(fs::status(held).permissions() & fs::perms::all, fs::perms::owner_all);
  Kill(killed);
  // Gives the stale folder some content, so removing it has to work on a folder that is not empty.
  // It also renews the folder's time, which is why the ages are set back only afterwards.
  std::ofstream(stale / "converted.zqc") << "a copy of the converted data";
  // Folders left by an earlier run are older than a minute; a fresh one may be between its
  // making and its lock, and stays.
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  // Left out of the ageing loop below, so its age alone protects it.
  fs::create_directory(tmp / "zequira-convert-Fresh1");
  fs::create_directory(tmp / "zequira-convert-Other1");
  std::ofstream(tmp / "zequira-convert-AFile1") << "not a folder";
  fs::create_directory(tmp / "zequira-other");
  for (const fs::path& p : {held, stale, tmp / "zequira-convert-Other1", tmp / "zequira-convert-AFile1",
                            tmp / "zequira-other"})
    fs::last_write_time(p, earlier);
  // Only root can give the folder to another user. When that works the folder must stay; otherwise
  // it is still the test's own, old and unheld, and must go. The later check follows this flag.
  const bool otherUser = ::geteuid() == 0 && ::chown((tmp / "zequira-convert-Other1").c_str(), 65534, 65534) == 0;

  ASSERT_TRUE(InitializeProgramDefaults());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::is_directory(held)) << "the folder of a running program was removed";
  EXPECT_TRUE(fs::exists(tmp / "zequira-convert-Fresh1"));
  EXPECT_EQ(fs::exists(tmp / "zequira-convert-Other1"), otherUser);
  EXPECT_TRUE(fs::exists(tmp / "zequira-convert-AFile1"));
  EXPECT_TRUE(fs::exists(tmp / "zequira-other"));

  // Once its program has ended, the held folder goes at the next start.
  Kill(running);
  // Sets the age again, so the one-minute wait can't be what decides here.
  fs::last_write_time(held, earlier);
  // Exactly one is removed: the fresh folder is still too new, and the others either went at the
  // first start or are kept for their owner, kind or name.
  EXPECT_EQ(RemoveStaleScratchFolders(), 1);
  EXPECT_FALSE(fs::exists(held));
  if (oldTmpdir.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", oldTmpdir.c_str(), 1);
}

// An accepted name has the prefix, a non-empty lower-case label that may hold digits, and exactly
// six letters or digits. The refused ones each break one part: five or seven characters at the
// end, an empty label, a capital in the label, a dot, another prefix.
TEST(ScratchFolders, Names) {
  for (const auto& [name, is] : std::vector<std::pair<std::string, bool>>{{"zequira-convert-a1B2c3", true},
                                                                           {"zequira-x2-000000", true},
                                                                           {"zequira-convert-a1B2c", false},
                                                                           {"zequira-convert-a1B2c3x", false},
                                                                           {"zequira--a1B2c3", false},
                                                                           {"zequira-Convert-a1B2c3", false},
                                                                           {"zequira-convert-a1.2c3", false},
                                                                           {"other-convert-a1B2c3", false}})
    EXPECT_EQ(IsScratchFolderName(name), is) << name;
}

TEST(DecimalSeparator, PointLocaleGivesAPoint) {
  const char* old = getenv("LC_ALL");
  // Copied because the setenv calls may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  // LC_ALL overrides the other locale variables, so setting it alone decides the outcome.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DecimalSeparatorOfLocale(), ".");
  setenv("LC_ALL", "no_such_locale.UTF-8", 1);
  EXPECT_EQ(DecimalSeparatorOfLocale(), ".");  // an unusable locale falls back to the point
  if (old) setenv("LC_ALL", saved.c_str(), 1); else unsetenv("LC_ALL");
}

TEST(DefaultContours, MapAndAnisotropyMaps) {
  const Preferences d;
  const ContourDetails map = DefaultMapContourDetails(d);
  EXPECT_EQ(map.projection, 3);
  EXPECT_EQ(map.bandCount, 10);
  EXPECT_TRUE(map.surfaceWireframe);
  EXPECT_FALSE(map.surfaceSolidPedestal);
  EXPECT_EQ(map.bandColors[0], 0);
  // Bands count from 1, so slot 0 stays 0. With 10 bands, slots 1 to 10 are filled and those from
  // 11 on keep 0, as the checks below confirm.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(map.bandColors[n], d.mapContourDefaultColor[n]) << n;
    EXPECT_EQ(map.zLevels[n], -999) << n;
    EXPECT_EQ(map.errorLevels[n], -999) << n;
  }
  for (int n = 11; n <= 16; ++n) EXPECT_EQ(map.bandColors[n], 0) << n;
  EXPECT_EQ(map.zLevels[11], 0);
  EXPECT_EQ(map.dataZMin, -999);
  EXPECT_FALSE(map.showAzimuthLine);

  // Takes no preferences, unlike the map version, so its colours are fixed and can be checked as
  // literal values.
  const ContourDetails aniso = DefaultAnisoMapContourDetails();
  EXPECT_EQ(aniso.projection, 2);
  EXPECT_EQ(aniso.bandCount, 15);
  EXPECT_EQ(aniso.palette, 3);
  EXPECT_TRUE(aniso.surfaceSolidPedestal);
  EXPECT_FALSE(aniso.surfaceWireframe);
  EXPECT_TRUE(aniso.showAzimuthLine);
  EXPECT_EQ(aniso.bandColors[1], MakeRgb(0, 0, 0));
  EXPECT_EQ(aniso.bandColors[7], MakeRgb(13, 55, 255));
  EXPECT_EQ(aniso.bandColors[15], MakeRgb(227, 233, 255));
  EXPECT_EQ(aniso.zLevels[15], -999);
  EXPECT_EQ(aniso.errorLevels[1], 0);  // not set for the anisotropy maps
  // A second call must give an equal record, so nothing carries over between calls.
  EXPECT_EQ(DefaultAnisoMapContourDetails(), aniso);
}

TEST(SplashLabels, VersionAndBuild) {
  // A minor number of zero is still written out.
  EXPECT_EQ(VersionLabel(9, 0), "Version 9.0");
  EXPECT_EQ(VersionLabel(9, 5), "Version 9.5");
  EXPECT_EQ(BuildLabel(11), "(Build 11)");
}

}  // namespace
}  // namespace zq
