// Esc and Cancel stop the long operation they are given for, and no other. An import into a
// worksheet holding data, appended to its end, and the data build that follows it: Esc or a click
// on Cancel given once the import's last record is read, before its records join the worksheet,
// stops the import (the worksheet as it was, no data build); given as the import's progress
// window goes (its Cancel greyed, the label saying the records are being added), or after it and
// before the build has begun, it is dropped and the build runs whole;
// given while the import reads or while the build runs, it stops that operation. Given as the
// window system gives what the user does while a step lets no events run: it is delivered when
// events next run.
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app_fixture.h"
#include "import_window_ok_qt.h"
#include "platform/Worksheet.h"
#include "shell/frmProgress.h"
#include "support/queued_input_qt.h"
#include "support/typing_qt.h"
#include "worksheet/frmDataImportAppend.h"

namespace zq::test {
namespace {

constexpr int kBaseSamples = 12;
constexpr int kRecords = 2001;  // more than a thousand: the import shows its progress
constexpr std::string_view kReading = "Reading 2,001 records....";
constexpr std::string_view kAdding = "Adding 2,001 records to worksheet; this step cannot be cancelled....";
constexpr std::string_view kBuilding = "Building data arrays....";

enum class Moment {
  ReadingFirstLook,   // the import's first look at Esc and Cancel, as it begins to read
  ReadingLastLook,    // just after the reading's last look: every record read, none joined
  ImportWindowGoes,   // as the import's progress window goes
  AfterImportWindow,  // its window gone, the data build not begun
  BuildFirstLook,     // the data build's first look
};
enum class Given { Esc, CancelClick };
enum class Outcome { ImportStopped, BuildRunsWhole, BuildStopped };

// The program's progress window, with the user's Esc, or click on its Cancel, given at one moment.
class GivenAt : public ProgressService, public ProgressLastLook {
 public:
  GivenAt(frmProgress& window, QWidget* main, Moment moment, Given given)
      : window_(window), main_(main), moment_(moment), given_(given) {}

  void Begin(std::string_view caption, std::string_view label) override {
    label_ = label;
    begun.emplace_back(label);
    window_.Begin(caption, label);
  }
  void SetLabel(std::string_view label) override {
    label_ = label;
    window_.SetLabel(label);
  }
  void SetValue(double fraction) override {
    value_ = fraction;
    window_.SetValue(fraction);
  }
  bool CancelRequested() override {
    const bool reading = label_ == kReading;
    if ((moment_ == Moment::ReadingFirstLook && reading) || (moment_ == Moment::BuildFirstLook && label_ == kBuilding))
      Give();
    // The reading looks once every thousand records: its last look is at record 2,000.
    const bool lastLook = reading && std::abs(value_ - 2000.0 / kRecords) < 1e-12;
    const bool answer = window_.CancelRequested();
    if (moment_ == Moment::ReadingLastLook && lastLook) Give();
    return answer;
  }
  bool LastCancelCheck(std::string_view label) override {
    const bool stop = window_.LastCancelCheck(label);
    label_ = label;
    return stop;
  }
  void End() override {
    const bool reading = label_ == kAdding;
    if (moment_ == Moment::ImportWindowGoes && reading) Give();
    window_.End();
    if (moment_ == Moment::AfterImportWindow && reading) Give();
  }

  std::vector<std::string> begun;
  bool given = false;

 private:
  void Give() {
    if (given) return;
    given = true;
    if (given_ == Given::Esc) {
      QWindow* in = window_.isVisible() ? window_.windowHandle() : main_->windowHandle();
      QueueKey(in, Qt::Key_Escape, QString(QChar(27)));
    } else {
      QueueClick(window_.windowHandle(), window_.cmdCancel->mapTo(&window_, window_.cmdCancel->rect().center()));
    }
  }

  frmProgress& window_;
  QWidget* main_;
  Moment moment_;
  Given given_;
  std::string label_;
  double value_ = 0;
};

std::string Samples(int count, int x0) {
  std::string text = "X\tY\tV\n";
  for (int i = 0; i < count; ++i)
    text += std::to_string(x0 + i) + "\t" + std::to_string(i * 7 % 13) + "\t" + std::to_string(10 + i % 37) + "\n";
  return text;
}

TEST_F(AppTest, EscAndCancelStopTheOperationTheyAreGivenForAndNoOther) {
  struct Case {
    const char* name;
    Moment moment;
    Given given;
    Outcome outcome;
  };
  const Case cases[] = {
      {"Esc as the import reads", Moment::ReadingFirstLook, Given::Esc, Outcome::ImportStopped},
      {"Esc once the last record is read", Moment::ReadingLastLook, Given::Esc, Outcome::ImportStopped},
      {"Cancel once the last record is read", Moment::ReadingLastLook, Given::CancelClick, Outcome::ImportStopped},
      {"Esc as the import's window goes", Moment::ImportWindowGoes, Given::Esc, Outcome::BuildRunsWhole},
      {"Cancel as the import's window goes", Moment::ImportWindowGoes, Given::CancelClick, Outcome::BuildRunsWhole},
      {"Esc between the import and the build", Moment::AfterImportWindow, Given::Esc, Outcome::BuildRunsWhole},
      {"Esc as the build runs", Moment::BuildFirstLook, Given::Esc, Outcome::BuildStopped},
      {"Cancel as the build runs", Moment::BuildFirstLook, Given::CancelClick, Outcome::BuildStopped},
  };
  const std::string base = Write("base.txt", Samples(kBaseSamples, 0));
  const std::string more = Write("more.txt", Samples(kRecords, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A project with data.
    RestartWith();
    top->show();
    InFront(top.get());
    Import(base);
    ASSERT_TRUE(State().dataBuilt);
    ASSERT_EQ(State().dataX.size(), std::size_t(kBaseSamples));
    const std::string firstValue = ws()->ssData->sheet().Text(1, 3);
    services.messages.shown.clear();
    {
      frmProgress window(top.get());
      GivenAt progress(window, top.get(), c.moment, c.given);
      ProgramService<ProgressService> programProgress(progress, services.progress);
      AppendThroughTheImport(ws(), services.dialogs, more);
      EXPECT_TRUE(progress.given);
      EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
      const Sheet& sheet = ws()->ssData->sheet();
      EXPECT_EQ(sheet.Text(1, 3), firstValue);
      const bool buildBegun =
          std::find(progress.begun.begin(), progress.begun.end(), kBuilding) != progress.begun.end();
      switch (c.outcome) {
        case Outcome::ImportStopped:
          EXPECT_EQ(sheet.LastDataRow(), kBaseSamples) << "the worksheet took the records";
          EXPECT_FALSE(buildBegun) << "the data build began";
          EXPECT_TRUE(State().dataBuilt);
          EXPECT_EQ(State().dataX.size(), std::size_t(kBaseSamples));
          EXPECT_FALSE(ws()->RebuildLooksOutOfDate());
          break;
        case Outcome::BuildRunsWhole:
          EXPECT_EQ(sheet.LastDataRow(), kBaseSamples + kRecords);
          EXPECT_TRUE(State().dataBuilt) << "the data build stopped";
          EXPECT_EQ(State().dataX.size(), std::size_t(kBaseSamples + kRecords));
          EXPECT_FALSE(ws()->RebuildLooksOutOfDate());
          break;
        case Outcome::BuildStopped:
          EXPECT_EQ(sheet.LastDataRow(), kBaseSamples + kRecords);
          EXPECT_FALSE(State().dataBuilt) << "the data build ran whole";
          EXPECT_TRUE(ws()->RebuildLooksOutOfDate());
          break;
      }
      EXPECT_FALSE(window.isVisible());
    }
    services.dialogs.answers.clear();
  }
}

}  // namespace
}  // namespace zq::test
