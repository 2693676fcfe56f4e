// A Cancel the progress window offers is taken by its operation, and Esc held down stops one.
//  - An import of 600,000 records appended to the end of a worksheet holding data: Esc, or a
//    click on Cancel, given through the window as the window system gives what the user does
//    (delivered when events next run) at each moment of the import's last step, from its last
//    look among the records until its window has gone: while the window shows Cancel enabled,
//    the import stops and the worksheet is as it was; otherwise Cancel is greyed and the label
//    says the step cannot be cancelled, and the records join the worksheet.
//  - Esc held down from the press on Rebuild stops the data build, whether or not its repeat
//    reaches the build; Esc pressed and let go before the press does not.
#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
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
constexpr int kRecords = 600000;
constexpr std::string_view kReading = "Reading 600,000 records....";
constexpr std::string_view kBuilding = "Building data arrays....";

enum class Given { Esc, CancelClick };

// What the window showed at the moment the user gave the press.
struct Seen {
  bool shown = false;
  bool cancelEnabled = false;
  std::string label;
};

// The program's progress window. Once the import has read all but its last thousand records
// (the bar stands full), every run of events and every step the import takes with the window is
// a moment of its last step, until its window has gone; the moments are counted, and the press
// is given at the one chosen (-1: none). The data build that follows is stopped at its first
// look, so that the runs stay short.
class LastStepMoments : public ProgressService, public ProgressLastLook {
 public:
  LastStepMoments(frmProgress& window, QWidget* main, int giveAt, Given given)
      : window_(window), main_(main), giveAt_(giveAt), given_(given) {
    awake_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                              [this] { Moment(); });
  }
  ~LastStepMoments() override { QObject::disconnect(awake_); }

  void Begin(std::string_view caption, std::string_view label) override {
    Moment();
    begun.emplace_back(label);
    window_.Begin(caption, label);
  }
  void SetLabel(std::string_view label) override {
    Moment();
    window_.SetLabel(label);
  }
  void SetValue(double fraction) override {
    Moment();
    window_.SetValue(fraction);
    if (window_.lblProgress->text().toStdString() == kReading && fraction >= double(kRecords - 1000) / kRecords)
      lastStep_ = true;
    Moment();
  }
  bool CancelRequested() override {
    Moment();
    if (window_.lblProgress->text().toStdString() == kBuilding && !buildStopped_) {
      buildStopped_ = true;
      QueueKey(window_.windowHandle(), Qt::Key_Escape, QString(QChar(27)));
    }
    return window_.CancelRequested();
  }
  bool LastCancelCheck(std::string_view label) override {
    Moment();
    const bool stop = window_.LastCancelCheck(label);
    Moment();
    return stop;
  }
  void End() override {
    Moment();
    window_.End();
    if (lastStep_) {
      Moment();  // the window gone, the press goes to the main window
      lastStep_ = false;
    }
  }

  int moments = 0;
  bool given = false;
  Seen seen;
  std::vector<std::string> begun;

 private:
  void Moment() {
    if (!lastStep_) return;
    if (moments++ != giveAt_) return;
    given = true;
    seen = {window_.isVisible(), window_.cmdCancel->isEnabled(), window_.lblProgress->text().toStdString()};
    if (given_ == Given::Esc) {
      QueueKey(window_.isVisible() ? window_.windowHandle() : main_->windowHandle(), Qt::Key_Escape,
               QString(QChar(27)));
    } else if (window_.isVisible()) {
      // A click on the window's Cancel, greyed or not; with the window gone there is none to click.
      QueueClick(window_.windowHandle(), window_.cmdCancel->mapTo(&window_, window_.cmdCancel->rect().center()));
    }
  }

  frmProgress& window_;
  QWidget* main_;
  int giveAt_;
  Given given_;
  bool lastStep_ = false;
  bool buildStopped_ = false;
  QMetaObject::Connection awake_;
};

std::string Samples(int count, int x0) {
  std::string text = "X\tY\tV\n";
  text.reserve(static_cast<std::size_t>(count) * 24);
  for (int i = 0; i < count; ++i)
    text += std::to_string(x0 + i) + "\t" + std::to_string(i * 7 % 13) + "\t" + std::to_string(10 + i % 37) + "\n";
  return text;
}

class CancelOfferedTest : public AppTest {
 protected:
  // A project holding the base samples, built, with the main window in front.
  void ProjectWithData(const std::string& base) {
    RestartWith();
    top->show();
    InFront(top.get());
    Import(base);
    ASSERT_TRUE(State().dataBuilt);
    ASSERT_EQ(ws()->ssData->sheet().LastDataRow(), kBaseSamples);
    services.messages.shown.clear();
  }

  // Import file..., the file, OK, Append to End, with `progress` as the program's progress.
  void AppendThroughTheImport(const std::string& file, ProgressService& progress) {
    ProgramService<ProgressService> programProgress(progress, services.progress);
    zq::test::AppendThroughTheImport(ws(), services.dialogs, file);
    services.dialogs.answers.clear();
  }
};

TEST_F(CancelOfferedTest, EscOrCancelAtEveryMomentOfTheImportsLastStepStopsItWhileCancelIsOffered) {
  const std::string base = Write("base.txt", Samples(kBaseSamples, 0));
  const std::string more = Write("more.txt", Samples(kRecords, 100));
  // The moments of the last step, counted in an import given nothing.
  int moments = 0;
  {
    ASSERT_NO_FATAL_FAILURE(ProjectWithData(base));
    frmProgress window(top.get());
    LastStepMoments counting(window, top.get(), -1, Given::Esc);
    AppendThroughTheImport(more, counting);
    moments = counting.moments;
    EXPECT_EQ(ws()->ssData->sheet().LastDataRow(), kBaseSamples + kRecords);
  }
  ASSERT_GT(moments, 2);
  int offered = 0, greyed = 0;
  for (Given given : {Given::Esc, Given::CancelClick}) {
    for (int at = 0; at < moments; ++at) {
      SCOPED_TRACE((given == Given::Esc ? "Esc at moment " : "Cancel at moment ") + std::to_string(at));
      ASSERT_NO_FATAL_FAILURE(ProjectWithData(base));
      const std::string firstValue = ws()->ssData->sheet().Text(1, 3);
      frmProgress window(top.get());
      LastStepMoments progress(window, top.get(), at, given);
      AppendThroughTheImport(more, progress);
      ASSERT_TRUE(progress.given);
      EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
      const Sheet& sheet = ws()->ssData->sheet();
      EXPECT_EQ(sheet.Text(1, 3), firstValue);
      const bool buildBegun =
          std::find(progress.begun.begin(), progress.begun.end(), kBuilding) != progress.begun.end();
      if (progress.seen.shown && progress.seen.cancelEnabled) {
        ++offered;
        EXPECT_EQ(sheet.LastDataRow(), kBaseSamples) << "records added after a Cancel the window offered ("
                                                     << progress.seen.label << ")";
        EXPECT_FALSE(buildBegun);
        EXPECT_TRUE(State().dataBuilt);
        EXPECT_EQ(State().dataX.size(), std::size_t(kBaseSamples));
      } else {
        if (progress.seen.shown) {
          ++greyed;
          EXPECT_EQ(progress.seen.label, "Adding 600,000 records to worksheet; this step cannot be cancelled....");
        }
        EXPECT_EQ(sheet.LastDataRow(), kBaseSamples + kRecords);
        EXPECT_EQ(sheet.Value(kBaseSamples + kRecords, 1), 100 + kRecords - 1);
        EXPECT_TRUE(buildBegun);
      }
      EXPECT_FALSE(window.isVisible());
    }
  }
  // Both kinds of moment were met.
  EXPECT_GT(offered, 0);
  EXPECT_GT(greyed, 0);
}

// How Esc is held down through the build, as a window system gives it.
enum class Held {
  NoRepeatReachesTheBuild,  // pressed before the press on Rebuild, let go after the build
  RepeatsMarked,            // and repeating meanwhile, each repeat a press marked as such
  RepeatsAsReleaseAndPress, // each repeat a release and a press at the same moment, unmarked
  LetGoBefore,              // pressed and let go before the press on Rebuild: not held
};

TEST_F(CancelOfferedTest, EscHeldDownFromThePressOnRebuildStopsTheDataBuild) {
  const std::string base = Write("base.txt", Samples(2001, 0));
  for (Held held : {Held::NoRepeatReachesTheBuild, Held::RepeatsMarked, Held::RepeatsAsReleaseAndPress,
                    Held::LetGoBefore}) {
    SCOPED_TRACE(static_cast<int>(held));
    RestartWith();
    top->show();
    InFront(top.get());
    Import(base);
    ASSERT_TRUE(State().dataBuilt);
    frmProgress window(top.get());
    ProgramService<ProgressService> programProgress(window, services.progress);
    // A value changed: Rebuild is offered.
    InFront(ws());
    ClickCell(ws()->ssData, 1, 3);
    TypeKeys("5");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(ws()->cmdRecalc->isEnabled());
    QWindow* main = top->windowHandle();
    ulong time = 1000;
    QueueKeyEvent(main, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), false, time);
    if (held == Held::LetGoBefore)
      QueueKeyEvent(main, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), false, time + 80);
    LetEventsRun();
    // The repeats given while the build runs reach it at its first run of events.
    for (int i = 1; i <= 3 && (held == Held::RepeatsMarked || held == Held::RepeatsAsReleaseAndPress); ++i) {
      const bool marked = held == Held::RepeatsMarked;
      time += 40;
      QueueKeyEvent(nullptr, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), marked, time);
      QueueKeyEvent(nullptr, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), marked, time);
    }
    ClickThroughWindow(ws()->cmdRecalc);
    if (held != Held::LetGoBefore)
      QueueKeyEvent(nullptr, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), false, time + 40);
    LetEventsRun();
    if (held == Held::LetGoBefore) {
      EXPECT_TRUE(State().dataBuilt) << "an Esc let go before the build stopped it";
      EXPECT_FALSE(ws()->RebuildLooksOutOfDate());
    } else {
      EXPECT_FALSE(State().dataBuilt) << "the build ran whole under Esc held down";
      EXPECT_TRUE(ws()->RebuildLooksOutOfDate());
    }
    EXPECT_FALSE(window.isVisible());
    // Esc let go, the next build runs whole.
    if (ws()->cmdRecalc->isEnabled()) ClickThroughWindow(ws()->cmdRecalc);
    EXPECT_TRUE(State().dataBuilt);
    EXPECT_EQ(State().dataX.size(), std::size_t(2001));
  }
}

}  // namespace
}  // namespace zq::test
