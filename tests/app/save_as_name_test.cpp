// Save As completes the name the user gave as the program runs: a name without any dot, or
// one ending in a dot, becomes a project file name ending in ".par".
#include "app_fixture.h"
#include "support/walker_session_qt.h"

namespace zq::test {
namespace {

TEST_F(AppTest, SaveAsGivesANameEndingInADotTheProjectExtension) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {{"lake", "lake.par"}, {"lake.", "lake.par"}, {"pond.2024.", "pond.2024.par"}, {"site.par.par", "site.par"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    services.dialogs.Choose((dir_ / c.typed).string());
    top->ExecuteToolCommand("ID_SaveFileAs");
    EXPECT_EQ(State().parameterFilePath, (dir_ / c.saved).string());
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.saved));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().back(), '.') << entry.path();
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
}

}  // namespace
}  // namespace zq::test
