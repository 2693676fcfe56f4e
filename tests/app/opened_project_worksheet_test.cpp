// The data worksheet of a project read by File > Open: while the worksheet is made up from the
// project the status line says so and the program is busy, and the worksheet then starts at
// its first cell, wherever the user had left the active cell before; a file whose worksheet
// claims more rows than its bytes stand for is refused, one of the most rows a sheet has
// opens, and one that an earlier build grew beyond them opens unless entries lie there.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "core/sheet_block.h"
#include "core/sheet_io.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "support/earlier_sheet_blocks.h"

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

// The sample project with its data worksheet's block replaced by `sheet`.
std::string SampleWithDataWorksheet(const std::string& sheet) {
  std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/examples/walker.par", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = file.find("ZQWS");
  std::int32_t length = 0;
  std::memcpy(&length, file.data() + at - 4, 4);
  const auto newLength = static_cast<std::int32_t>(sheet.size());
  return file.replace(at - 4, 4 + length, std::string(reinterpret_cast<const char*>(&newLength), 4) + sheet);
}

// That of an empty sheet of five columns claiming `rows` rows: a file of the sample's size.
std::string SampleClaimingRows(std::uint32_t rows) { return SampleWithDataWorksheet(ClaimingRows(SaveSheet(Sheet(5, 1)), rows)); }

// Such a file opened by File > Open over the sample project, or from the command line: the
// read error, and the program goes on. File > Open starts a new project before it reads and
// again after a failed read, so the worksheet is then a new project's, empty.
TEST_F(AppTest, AProjectClaimingAHugeWorksheetGetsTheReadError) {
  OpenSampleProject();
  ASSERT_NE(ws(), nullptr);
  ASSERT_EQ(ws()->ssData->sheet().LastDataRow(), 470);
  top->show();
  InFront(top.get());
  for (std::uint32_t rows : {0x7FFFFFFFu, 1u << 27, std::uint32_t{Sheet::kMaxRows} + 1}) {
    services.messages.shown.clear();
    services.dialogs.Choose(Write("huge.par", SampleClaimingRows(rows)));
    PressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(services.messages.Saw("File error while reading parameter input file.", "Zequira File Alert")) << rows;
    EXPECT_EQ(State().parameterFilePath, "") << rows;
    ASSERT_NE(ws(), nullptr);
    EXPECT_EQ(ws()->ssData->sheet().LastDataRow(), 0) << rows;
    EXPECT_LE(ws()->ssData->sheet().RowCount(), kDataSheetRows) << rows;
  }
  services.messages.shown.clear();
  RestartWith(Write("huge.par", SampleClaimingRows(0x7FFFFFFF)));
  EXPECT_TRUE(services.messages.Saw("File error while reading parameter input file.", "Zequira File Alert"));
  EXPECT_EQ(State().parameterFilePath, "");
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->ssData->sheet().LastDataRow(), 0);
  EXPECT_LE(ws()->ssData->sheet().RowCount(), kDataSheetRows);

  // The most rows a sheet has: the project opens, its worksheet of that many empty rows.
  services.messages.shown.clear();
  services.dialogs.Choose(Write("most.par", SampleClaimingRows(Sheet::kMaxRows)));
  InFront(top.get());
  PressKey(Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(State().parameterFilePath, (dir_ / "most.par").string());
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->ssData->sheet().RowCount(), Sheet::kMaxRows);
}

// A project an earlier build wrote, whose data worksheet Insert Row had grown a million rows
// beyond the rows a sheet has now, opened by File > Open: with its entries within the limit it
// opens, every entry in its place, the worksheet of the most rows a sheet has. With an entry
// below the limit it is refused as a whole, the message naming the limit; File > Open then
// goes on as after any file it cannot read (a new project's empty worksheet), and the keyboard
// is where Ctrl+O was pressed.
TEST_F(AppTest, AProjectWhoseWorksheetAnEarlierBuildGrewOpensOrIsRefusedNamingTheLimit) {
  OpenSampleProject();
  ASSERT_NE(ws(), nullptr);
  top->show();
  InFront(top.get());
  constexpr std::uint32_t kLimit = Sheet::kMaxRows, kRows = kLimit + 1'000'000;
  const std::vector<int> within = RowsFromTop(410'000, {kLimit - 1});

  services.messages.shown.clear();
  QWidget* const pressedIn = QApplication::focusWidget();
  ASSERT_NE(pressedIn, nullptr);
  services.dialogs.Choose(Write("beyond.par", SampleWithDataWorksheet(EarlierBuildBlock(kRows, RowsFromTop(410'000, {kLimit + 1})))));
  PressKey(Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(services.messages.Saw("Sorry - it is not possible to open this file: its Data Worksheet holds entries "
                                    "below row 33,554,432; worksheets can contain no more than 33,554,432 rows.",
                                    "Zequira File Alert"));
  EXPECT_FALSE(services.messages.Saw("File error while reading parameter input file."));
  EXPECT_EQ(State().parameterFilePath, "");
  ASSERT_NE(ws(), nullptr);
  EXPECT_EQ(ws()->ssData->sheet().LastDataRow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), pressedIn);

  services.messages.shown.clear();
  services.dialogs.Choose(Write("earlier.par", SampleWithDataWorksheet(EarlierBuildBlock(kRows, within))));
  InFront(top.get());
  PressKey(Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_EQ(State().parameterFilePath, (dir_ / "earlier.par").string());
  ASSERT_NE(ws(), nullptr);
  const Sheet& sheet = ws()->ssData->sheet();
  EXPECT_EQ(sheet.RowCount(), static_cast<int>(kLimit));
  EXPECT_EQ(sheet.LastDataRow(), static_cast<int>(kLimit - 1));
  for (int r : within) ASSERT_EQ(sheet.Value(r, 1), r) << r;
}

}  // namespace
}  // namespace zq::test
