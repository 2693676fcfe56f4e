// The update check: version line parsing and comparison, and whole checks against a local FTP
// server (Debian's python3-pyftpdlib on 127.0.0.1) serving UPDATE.TXT.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/analysis_state.h"
#include "core/run_files.h"
#include "core/status.h"
#include "shell/update_check.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ServicesTest;

// The numbers are read after the colon, whatever word stands before it, and leading blank lines
// are skipped. Once a colon is found the line counts as a version: missing parts and parts that
// are not numbers become 0, so "x: 9" is 9.0.0 and "x: a.b.c" is 0.0.0.
TEST(UpdateCheckParse, VersionLine) {
  struct Case {
    const char* text;
    bool found;
    VersionNumbers v;
  } cases[] = {
      {"\n\nVersion: 9.0.12\nnotes", true, {9, 0, 12}},
      {"\r\n\r\nVersion: 9.0.12\r\n", true, {9, 0, 12}},
      {"Current:10.1.3", true, {10, 1, 3}},
      {"x: 8.5.0", true, {8, 5, 0}},
      {"x: 9.0.123", true, {9, 0, 12}},  // the revision has at most two characters
      {"x: 9", true, {9, 0, 0}},
      {"x: a.b.c", true, {0, 0, 0}},
      {"Version 9.0.12", false, {}},  // no ":"
      {"", false, {}},
      {"\n\n  \n", false, {}},
  };
  for (const auto& c : cases) {
    const auto v = ParseUpdateText(c.text);
    // Must be an ASSERT: going on after a mismatch could dereference an empty optional below.
    ASSERT_EQ(v.has_value(), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(*v, c.v) << c.text;
    }
  }
}

// A means a higher major number, B a newer version within the same major number, and C an equal or
// older one. Parts are compared from the left, so 9.1.0 is newer than 9.0.11 despite its smaller
// revision, and 8.5.0 is older despite its larger minor number.
TEST(UpdateCheckParse, QuestionByComparison) {
  const VersionNumbers installed{9, 0, 11};
  EXPECT_EQ(CompareVersions({10, 1, 3}, installed), UpdateQuestion::A);
  EXPECT_EQ(CompareVersions({9, 0, 12}, installed), UpdateQuestion::B);
  EXPECT_EQ(CompareVersions({9, 1, 0}, installed), UpdateQuestion::B);
  EXPECT_EQ(CompareVersions({9, 0, 11}, installed), UpdateQuestion::C);
  EXPECT_EQ(CompareVersions({8, 5, 0}, installed), UpdateQuestion::C);
  EXPECT_EQ(CompareVersions({9, 0, 10}, installed), UpdateQuestion::C);
}

// The scheme and the slash before the file name are added when absent, so both spellings of a
// folder give one URL. An empty address stays empty instead of turning into a bare file name. The
// host is what remains without scheme, user, port and path.
TEST(UpdateCheckParse, Addresses) {
  EXPECT_EQ(UpdateFileUrl("127.0.0.1:2121"), "ftp://127.0.0.1:2121/UPDATE.TXT");
  EXPECT_EQ(UpdateFileUrl("ftp://host/pub"), "ftp://host/pub/UPDATE.TXT");
  EXPECT_EQ(UpdateFileUrl("ftp://host/pub/"), "ftp://host/pub/UPDATE.TXT");
  EXPECT_EQ(UpdateFileUrl(""), "");
  EXPECT_EQ(HostOfAddress("ftp://anonymous@updates.example.org:21/pub"), "updates.example.org");
}

// A local anonymous FTP server serving one folder, started per test.
class FtpServer {
 public:
  // Forks, turns the child into the Python server and waits in the parent until a connection
  // succeeds or ten seconds pass. A server that did not start raises no error here; a test that
  // needs to know asks Accepting().
  explicit FtpServer(const fs::path& root) {
    port_ = FreePort();
    pid_ = fork();
    if (pid_ == 0) {
      const std::string port = std::to_string(port_);
      // Keeps the server's log out of the test output.
      freopen("/dev/null", "w", stderr);
      freopen("/dev/null", "w", stdout);
      execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", port.c_str(),
            "-d", root.c_str(), static_cast<char*>(nullptr));
      // Reached when execl fails, as it does not return otherwise. _exit ends the child at once,
      // so it does not go on running the tests as a second copy of the parent.
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && !Accepting())
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FtpServer() {
    // The check matters: after a failed fork pid_ is -1, and kill with -1 would signal every
    // process this user may signal. Waiting afterwards reaps the child and makes sure the server
    // is gone before the next test.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  // Tries a real connection and drops it again. This is what tells the constructor that the server
  // has begun to listen.
  bool Accepting() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }
  // Binding to port 0 lets the system choose a free port, and getsockname reads which one it was.
  // The socket is closed again so that the server can bind the port itself, or so that a test has
  // a port where nobody listens.
  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
  }

 private:
  int port_ = 0;
  pid_t pid_ = -1;
};

bool HavePyFtpd() {
  // Tests the same interpreter path that the server is started with, then whether it can import
  // the module. Tests skip themselves when this is false.
  return fs::exists("/usr/bin/python3") &&
         std::system("/usr/bin/python3 -c 'import pyftpdlib' >/dev/null 2>&1") == 0;
}

class UpdateCheckServerTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of parallel runs and of different tests apart.
    dir_ = fs::temp_directory_path() / ("zq_update_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates dir_ along with srv, so it must come before the run file is made inside dir_.
    fs::create_directories(dir_ / "srv");
    State().tempFilePath = (dir_ / "run1.tmp").string();
    ASSERT_TRUE(CreateOwnedRunFile(State().tempFilePath));  // as the start-up makes it
    services.settings.Set("ZQWin", "Update", "MakerName", "Example Geo");
    services.settings.Set("ZQWin", "Update", "WebHost", "www.example.org");
  }
  void TearDown() override {
    // The run file is given up while it still exists; the folder goes afterwards.
    DeleteOwnedRunFile(State().tempFilePath);
    fs::remove_all(dir_);
  }
  // Overwrites the posted file, so a running server offers the new content to the next check
  // without a restart.
  void Serve(const std::string& content) { std::ofstream(dir_ / "srv" / "UPDATE.TXT") << content; }
  void UseServer(const std::string& address) {
    services.settings.Set("ZQWin", "Update", "UpdateServer", address);
  }
  // The hooks record calls instead of opening windows or a browser. They capture this fixture, so
  // they must not be used after the test ends.
  UpdateCheckHooks Hooks() {
    UpdateCheckHooks h;
    h.showWindow = [this](const UpdateSettings&) { ++windowsShown; };
    // With cancelAfterPumps at 3, the first three calls return false and the fourth true. The
    // default of -1 disables cancelling through the second condition. pumps runs on across checks
    // in the same test.
    h.pumpCancelled = [this] { return ++pumps > cancelAfterPumps && cancelAfterPumps >= 0; };
    h.closeWindow = [this] { ++windowsClosed; };
    h.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    return h;
  }
  fs::path dir_;
  int windowsShown = 0, windowsClosed = 0, pumps = 0, cancelAfterPumps = -1;
  std::vector<std::string> opened;
};

TEST_F(UpdateCheckServerTest, PostedVersionsAskTheirQuestions) {
  if (!HavePyFtpd()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  FtpServer server(dir_ / "srv");
  ASSERT_TRUE(server.Accepting());
  UseServer("127.0.0.1:" + std::to_string(server.port()));

  Serve("\n\nVersion: 9.0.14\n");
  // The answer is queued before the check because the question is asked, and answered, inside
  // CheckForUpdates.
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::AskedB);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  const auto& b = services.messages.shown[0];
  EXPECT_EQ(b.title, "Zequira Update");
  EXPECT_EQ(b.buttons, MsgButtons::YesNo);
  // Contains the installed version 9.0.13, so this text changes with each new version of the
  // program.
  EXPECT_EQ(b.text,
            "Example Geo has been successfully contacted. Your version of Zequira (Version 9.0.13) "
            "is older than the version currently posted (Version 9.0.14).  You are eligible for a "
            "free upgrade.  Do you want Zequira to connect your browser to www.example.org to "
            "download an update? (After downloading you will need to quit Zequira and install the "
            "downloaded file before the update becomes active).");
  // Yes to question B opens the updates page; Yes to question A, further down, opens the ordering
  // page instead.
  EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.org/updates.htm"}));
  EXPECT_EQ(windowsShown, 1);
  EXPECT_EQ(windowsClosed, 1);
  // The file stays in the first temporary file of the run.
  std::ifstream kept(State().tempFilePath);
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(content, "\n\nVersion: 9.0.14\n");

  Serve("x: 8.5.0\n");
  services.messages.Answer(MsgAnswer::No);
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::AskedC);
  EXPECT_TRUE(services.messages.Saw("is up to date; the update currently posted is version 8.5.0"));
  EXPECT_EQ(opened.size(), 1u);  // No opens nothing

  Serve("Current:10.1.3\n");
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::AskedA);
  EXPECT_EQ(opened.back(), "http://www.example.org/ordering.html");
  EXPECT_FALSE(State().cancelFlag);
  // After three checks the busy count is back at zero, so each check has undone its own increase.
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(UpdateCheckServerTest, FileWithoutColonOrMissingFileFails) {
  if (!HavePyFtpd()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  FtpServer server(dir_ / "srv");
  // This address already has a scheme and a final slash, unlike the bare host and port used above.
  UseServer("ftp://127.0.0.1:" + std::to_string(server.port()) + "/");
  const char* failure =
      "Sorry, Zequira cannot establish an ftp connection with www.example.org. Please try again "
      "later or launch your internet browser from the Windows Desktop.";
  // The transfer itself works here, but text without a colon holds no version and ends with the
  // same message as a failed connection.
  Serve("Version 9.0.12\n");
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Failed);
  EXPECT_TRUE(services.messages.Saw(failure, "Zequira Update"));
  EXPECT_TRUE(State().cancelFlag);

  fs::remove(dir_ / "srv" / "UPDATE.TXT");
  // Without this the message of the first failure would satisfy the next check.
  services.messages.shown.clear();
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Failed);
  EXPECT_TRUE(services.messages.Saw(failure));
  // A file of an earlier check is emptied first, so a failed transfer cannot reuse it.
  EXPECT_TRUE(fs::exists(State().tempFilePath));
  EXPECT_EQ(fs::file_size(State().tempFilePath), 0u);
}

TEST_F(UpdateCheckServerTest, OversizedFileFails) {
  if (!HavePyFtpd()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  FtpServer server(dir_ / "srv");
  UseServer("127.0.0.1:" + std::to_string(server.port()));
  // The first 16 bytes are a valid version line, yet the 204,800 that follow make the whole check
  // fail: the start of an oversized file is not used.
  Serve("Version: 9.0.12\n" + std::string(200 * 1024, 'x'));
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Failed);
  EXPECT_TRUE(services.messages.Saw("cannot establish an ftp connection"));
}

TEST_F(UpdateCheckServerTest, CancelEndsSilently) {
  if (!HavePyFtpd()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  // A server that accepts but never answers: only Cancel ends the wait.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // The system completes connections for a listening socket even though accept is not called, so
  // the client connects and then waits for a greeting that does not come.
  listen(s, 1);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  UseServer("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  cancelAfterPumps = 3;
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Cancelled);
  // Cancelling shows no message, but it sets the cancel flag just as a failure does.
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_TRUE(State().cancelFlag);
  close(s);
}

TEST_F(UpdateCheckServerTest, UnreachableServerFailsWithinTheTimeLimit) {
  // The limits below are the two seconds set here plus some slack for a slow machine.
  services.settings.Set("ZQWin", "Update", "TimeoutSeconds", "2");
  // A closed port on this machine, and an address that never answers.
  UseServer("127.0.0.1:" + std::to_string(FtpServer::FreePort()));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  UseServer("10.255.255.1:21");
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_EQ(services.messages.shown.size(), 2u);
  // The message names the web host from the settings, not the server address that was tried.
  EXPECT_TRUE(services.messages.Saw("cannot establish an ftp connection with www.example.org."));
}

TEST_F(UpdateCheckServerTest, NoServerConfiguredSaysSo) {
  // SetUp stores no UpdateServer, so the check stops before its window opens, which the zero count
  // below confirms.
  EXPECT_EQ(CheckForUpdates(Hooks()), UpdateOutcome::NoServer);
  EXPECT_TRUE(services.messages.Saw("no update server is configured", "Zequira Update"));
  EXPECT_EQ(windowsShown, 0);
}

}  // namespace
}  // namespace zq
