// The zqread program run from its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "legacy_fixture.h"
#include "support/fault_injection.h"
#include "test_util.h"
#include "zqread.h"

namespace {

namespace fs = std::filesystem;
using testutil::Bytes;

// status stays -1 unless the shell that ran the command ended by an ordinary exit, so -1 cannot be
// mistaken for an exit code, which lies in 0 to 255.
struct RunResult {
  int status = -1;
  std::string err;
};

// Wraps a word in single quotes for the shell. A quote inside it closes the string, adds an
// escaped quote and opens the string again: it's becomes 'it'\''s'. An empty string becomes '', so
// it still reaches the program as an argument, which the empty-name cases of ArgumentFaults need.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Each test works in a folder of its own, made before it and removed after it, so Listing shows
// just what that test and the program put there.
class ZqreadProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zqread_test_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error_code the removal reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the program through the shell and returns its exit status and what it wrote to stderr.
  // With cwd given, the shell changes folder first, so relative names in args are resolved there;
  // ZQREAD_EXE must then be an absolute path.
  RunResult Run(const std::vector<std::string>& args, const fs::path& cwd = {}) {
    std::string cmd = cwd.empty() ? std::string() : "cd " + Quote(cwd.string()) + " && ";
    cmd += Quote(ZQREAD_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const fs::path errFile = dir_ / "stderr.txt";
    cmd += " 2>" + Quote(errFile.string());
    RunResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    // The capture file lies in the test's own folder and has to go before the caller looks at
    // Listing, which would otherwise show stderr.txt.
    fs::remove(errFile);
    return r;
  }

  // Replaces a file of the same name, so a loop can set up its files afresh each turn. The stream
  // is a temporary, closed at the end of the statement, so the bytes are on file before the path
  // is returned.
  std::string Write(const std::string& name, const Bytes& b) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                             static_cast<std::streamsize>(b.size()));
    return p.string();
  }
  // A file that cannot be opened reads as no bytes.
  static Bytes Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Files in the folder, so a test sees whether anything was left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order; sorted, they can be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // True when the first line break is also the last character: "a\n" passes, while "", "a" and
  // "a\nb\n" do not.
  static bool OneLine(const std::string& s) {
    return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
  }

  fs::path dir_;
};

TEST_F(ZqreadProgram, ConvertsEachLayoutAndLeavesOnlyTheOutput) {
  const fixture::Fixture fixtures[] = {fixture::Build23({}), fixture::Build21({}),
                                       fixture::Build12a({})};
  for (const fixture::Fixture& fx : fixtures) {
    const std::string in = Write("legacy.dat", fx.File());
    const std::string out = (dir_ / "out file.zq").string();   // a blank in the name
    const RunResult r = Run({in, out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(testutil::SameBytes(Read(out), zqread::EncodeConversionFile(fx.expected)));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"legacy.dat", "out file.zq"}));
    // The next layout must create its output anew, not replace this one.
    fs::remove(out);
  }
}

TEST_F(ZqreadProgram, ReplacesAnExistingOutputOnSuccess) {
  const fixture::Fixture fx = fixture::Build21({});
  const std::string in = Write("legacy.dat", fx.File());
  // Longer than the 2697 bytes of the converted file, so any old bytes left behind it would show
  // in the size.
  const std::string out = Write("out.zq", Bytes(5000, 'x'));
  ASSERT_EQ(Run({in, out}).status, 0);
  EXPECT_EQ(Read(out).size(), 2697u);
}

TEST_F(ZqreadProgram, FailedConversionLeavesExistingOutputUntouched) {
  const Bytes good = fixture::Build21({}).File();
  Bytes badTrailing = good;
  // Flipping one bit makes the byte at offset 134 differ whatever it held.
  badTrailing[1 + 4 + 1 + 128] ^= 0x10;   // record 2's first trailing byte
  Bytes badMark = good;
  badMark[0] = 0x4C;
  const Bytes truncated(good.begin(), good.end() - 40);
  const Bytes previous{'k', 'e', 'e', 'p'};
  for (const Bytes& bad : {badTrailing, badMark, truncated}) {
    const std::string in = Write("legacy.dat", bad);
    const std::string out = Write("out.zq", previous);
    const RunResult r = Run({in, out});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("not a legacy data file"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out), previous);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"legacy.dat", "out.zq"}));
  }
}

TEST_F(ZqreadProgram, TheOutputSurvivesTheFaultsOfTheDisk) {
  const std::string in = Write("legacy.dat", fixture::Build21({}).File());
  zq::test::WriterUnderTest w;
  w.fileName = "out.zq";
  // Calls Convert in this process, not the program, and requires a message with every failure.
  w.write = [&](const std::string& target) {
    std::string message;
    const int status = zqread::Convert(in, target, message);
    if (status != zqread::kExitOk) {
      EXPECT_FALSE(message.empty());
    }
    return status == zqread::kExitOk;
  };
  w.checkWritten = [](const std::string& target) { EXPECT_EQ(Read(target).size(), 2697u); };
  zq::test::ExpectWriterSurvivesFaults(w);

  // The program itself beyond a file-size limit (1 KB): a failure it reports, not its death.
  const std::string out = Write("out.zq", Bytes{'k', 'e', 'e', 'p'});
  // Built by hand because Run has no place for ulimit. The limit binds the shell started here and
  // its child, not the test process. The 2697 bytes of output exceed it; by default the system
  // then ends the writer with SIGXFSZ, and the write returns "File too large" only if that signal
  // is ignored or handled.
  const std::string cmd = "ulimit -f 1 && " + Quote(ZQREAD_EXE) + " " + Quote(in) + " " + Quote(out) + " 2>" +
                          Quote((dir_ / "stderr.txt").string());
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), zqread::kExitFailed);
  std::ifstream err(dir_ / "stderr.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(text.find("File too large"), std::string::npos) << text;
  fs::remove(dir_ / "stderr.txt");
  EXPECT_EQ(Read(out), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"legacy.dat", "out.zq"}));
}

TEST_F(ZqreadProgram, ArgumentFaults) {
  const std::string in = Write("legacy.dat", fixture::Build21({}).File());
  const std::string out = (dir_ / "out.zq").string();
  const std::string longName = (dir_ / std::string(5000, 'a')).string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"no arguments", {}, "usage: zqread LEGACY-FILE OUTPUT-FILE"},
      {"one argument", {in}, "missing file name"},
      {"empty legacy name", {"", out}, "empty file name"},
      {"empty output name", {in, ""}, "empty file name"},
      {"three arguments", {in, out, out}, "too many arguments"},
      {"over-long name", {in, longName}, "longer than"},
      {"missing input", {(dir_ / "none.dat").string(), out}, "cannot read"},
      {"input is a folder", {dir_.string(), out}, "cannot read"},
      {"output is the input", {in, in}, "must not be the legacy file"},
      {"output folder missing", {in, (dir_ / "no" / "out.zq").string()}, "cannot write"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_TRUE(OneLine(r.err)) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(Listing(), std::vector<std::string>{"legacy.dat"}) << c.what;
  }
  // One case names the legacy file as its own output, so its bytes are compared once all cases
  // have run.
  EXPECT_EQ(Read(in), fixture::Build21({}).File());
}

// File names are taken whole: one character is a name, and a path longer than the
// old 255-character field is not cut.
TEST_F(ZqreadProgram, ShortAndLongNamesAreTakenWhole) {
  const fixture::Fixture fx = fixture::Build12a({});
  Write("L", fx.File());
  RunResult r = Run({"L", "O"}, dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(testutil::SameBytes(Read((dir_ / "O").string()), zqread::EncodeConversionFile(fx.expected)));

  fs::path deep = dir_;
  // Five folders of 60 letters, each with its separator, add 305 characters, which takes the path
  // past 300 while each single name stays short enough for the file system.
  for (int i = 0; i < 5; ++i) deep /= std::string(60, char('a' + i));
  fs::create_directories(deep);
  const fs::path out = deep / "converted.zq";
  ASSERT_GT(out.string().size(), 300u);
  r = Run({(dir_ / "L").string(), out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read(out.string()).size(), 2649u + 24u * 3);
}

TEST_F(ZqreadProgram, UnreadableInput) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not stop reading";
  const std::string in = Write("legacy.dat", fixture::Build21({}).File());
  // The file is still there, so the failure comes from opening it, unlike the missing input of
  // ArgumentFaults.
  fs::permissions(in, fs::perms::none);
  const RunResult r = Run({in, (dir_ / "out.zq").string()});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  fs::permissions(in, fs::perms::owner_all);
}

}  // namespace
