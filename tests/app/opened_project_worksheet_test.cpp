// The data worksheet of a project read by File > Open: while the worksheet is made up from the
// project the status line says so and the program is busy, and the worksheet then starts at
// its first cell, wherever the user had left the active cell before.
#include <algorithm>
#include <filesystem>

#include "app_fixture.h"
#include "core/status.h"
#include "platform/Worksheet.h"

namespace zq::test {
namespace {

constexpr const char* kReformatting = "Reformatting worksheet; please wait....";

// The status texts as the status line shows them, each with whether the program was busy.
class BusyAwareStatus : public ScriptedStatus {
 public:
  void SetStatusText(std::string_view text) override {
    ScriptedStatus::SetStatusText(text);
    busyWhenShown.push_back(IsBusy());
  }
  std::vector<bool> busyWhenShown;
};

TEST_F(AppTest, AnOpenedProjectsWorksheetIsReformattedAndStartsAtItsFirstCell) {
  const std::string project = (dir_ / "walker.par").string();
  std::filesystem::copy_file(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", project);
  frmDataWS* w = ws();
  ASSERT_NE(w, nullptr);
  w->ShowWindow();
  w->ssData->SetActiveCell(5, 3);
  ASSERT_EQ(w->ssData->ActiveRow(), 5);

  BusyAwareStatus status;
  Services::Install(nullptr, &status, nullptr, nullptr, nullptr, nullptr);
  services.dialogs.Choose(project);
  FromEventLoop([this] { top->ExecuteToolCommand("ID_Open"); });
  Services::Install(nullptr, &services.status, nullptr, nullptr, nullptr, nullptr);

  ASSERT_GT(State().dataX.size(), 0u) << "the project was not read";
  const auto shown = std::find(status.history.begin(), status.history.end(), kReformatting);
  ASSERT_NE(shown, status.history.end()) << "the status line never said \"" << kReformatting << "\"";
  EXPECT_TRUE(status.busyWhenShown[shown - status.history.begin()]);
  EXPECT_EQ(status.current, "");
  EXPECT_EQ(w->ssData->ActiveRow(), 1);
  EXPECT_EQ(w->ssData->ActiveCol(), 1);
}

}  // namespace
}  // namespace zq::test
