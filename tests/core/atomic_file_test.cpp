// The one atomic writer: the faults of the disk, leftovers of killed writes (removed) and of
// writers at work or of other users (kept), a refused verification, the names it uses.
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/fault_injection.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::faults::Names;
using test::faults::ReadFile;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zq_atomic_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    target = (dir / "data.txt").string();
    std::ofstream(target) << "old";
  }
  void TearDown() override { fs::remove_all(dir); }
  // A temporary name of the target, as a killed write would have left it.
  std::string Leftover(const std::string& random) {
    const std::string p = (dir / (".data.txt." + random + ".zqtmp")).string();
    std::ofstream(p) << "half";
    return p;
  }
  fs::path dir;
  std::string target;
};

TEST_F(AtomicFileTest, SurvivesTheFaultsOfTheDisk) {
  test::WriterUnderTest w;
  w.write = [](const std::string& t) { return WriteFileAtomically(t, std::string(4000, 'n')); };
  test::ExpectWriterSurvivesFaults(w);
}

TEST_F(AtomicFileTest, LeftoversOfKilledWritesGoOthersStay) {
  const std::string stale = Leftover("Ab3dE9");
  const std::string other = Leftover("Zz0000");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);  // another user's
  }
  const std::string link = (dir / ".data.txt.Lnk123.zqtmp").string();
  fs::create_symlink(target, link);
  std::ofstream(dir / ".other.txt.Ab3dE9.zqtmp") << "another target's";
  std::ofstream(dir / "data.txt.Ab3dE9.zqtmp") << "not our pattern";

  // A writer at work holds its temporary file: a second write of the same target leaves it.
  AtomicFile first(target);
  ASSERT_TRUE(first.ok());
  first.stream() << "first";
  ASSERT_TRUE(WriteFileAtomically(target, "second"));
  EXPECT_TRUE(fs::exists(first.tempPath()));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(fs::exists(other), ::geteuid() == 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(dir / ".other.txt.Ab3dE9.zqtmp"));
  EXPECT_TRUE(fs::exists(dir / "data.txt.Ab3dE9.zqtmp"));
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadFile(target), "first");
}

TEST_F(AtomicFileTest, ARefusedVerificationKeepsTheOldFile) {
  const auto before = Names(dir);
  AtomicFile out(target);
  out.stream() << "new";
  std::string seen;
  EXPECT_FALSE(out.Commit([&](const std::string& temp) {
    seen = ReadFile(temp);  // the finished contents, flushed
    return false;
  }));
  EXPECT_EQ(seen, "new");
  EXPECT_EQ(out.error(), std::make_error_code(std::errc::invalid_argument));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Names(dir), before);
}

TEST_F(AtomicFileTest, AFileThatCannotBeMadeTakesWritesHarmlessly) {
  // A writer that writes before it looks at ok() only loses its text.
  AtomicFile out((dir / "no such folder" / "data.txt").string());
  EXPECT_FALSE(out.ok());
  out.stream() << "text" << 12.5 << '\n';
  out.stream().write("more", 4);
  EXPECT_FALSE(out.stream().good());
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.error(), std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST_F(AtomicFileTest, NamesAndPermissions) {
  EXPECT_TRUE(IsAtomicTempName(".data.txt.a1B2c3.zqtmp", "data.txt"));
  EXPECT_FALSE(IsAtomicTempName(".data.txt.a1B2c.zqtmp", "data.txt"));
  EXPECT_FALSE(IsAtomicTempName(".data.txt.a1B2c3.tmp", "data.txt"));
  EXPECT_FALSE(IsAtomicTempName(".data.txt.a1B2c3.zqtmp", "data.tx"));
  // A name too long for a temporary name beside it is shortened there.
  const std::string longName(250, 'n');
  AtomicFile out((dir / longName).string());
  ASSERT_TRUE(out.ok()) << out.error().message();
  const std::string tempName = fs::path(out.tempPath()).filename().string();
  EXPECT_LE(tempName.size(), 255u);
  EXPECT_TRUE(IsAtomicTempName(tempName, longName));
  ASSERT_TRUE(out.Commit());
  // A new file gets the usual permissions, 0666 less the umask.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileAtomically((dir / "new.txt").string(), "x"));
  ::umask(mask);
  EXPECT_EQ(fs::status(dir / "new.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace zq
