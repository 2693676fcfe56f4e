/*
 * Checks nested busy state and queued message answers through a fixture with scripted services
 * that record what was shown, and, without the fixture, that the in-memory settings store ignores
 * case in application, section and key names.
 */
#include "core/services.h"

#include <gtest/gtest.h>

#include "core/status.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, BusyNestsAndNeverGoesBelowZero) {
  SetBusy(true);
  SetBusy(true);
  SetBusy(false);
  EXPECT_EQ(BusyDepth(), 1);
  SetBusy(false);
  SetBusy(false);
  EXPECT_EQ(BusyDepth(), 0);
  // Shown once for the nest; the unmatched false re-enables the windows again.
  EXPECT_EQ(services.status.busyShown, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(IsBusy());
}

TEST_F(ServicesTest, QuestionsAreAnsweredFromTheQueue) {
  services.messages.Answer(MsgAnswer::No);
  EXPECT_EQ(MsgBox("Save?", titles::Query, MsgButtons::YesNoCancel), MsgAnswer::No);
  // The queued No is used up by the first question, so this message falls back to OK.
  EXPECT_EQ(MsgBox("Done."), MsgAnswer::OK);
  EXPECT_TRUE(services.messages.Saw("Save?", titles::Query));
  EXPECT_EQ(services.messages.shown.size(), 2u);
}

TEST(MemorySettingsStore, NamesCompareWithoutCase) {
  MemorySettingsStore s;
  s.Set("ZQWIN", "General", "fmtX", "#0.0");
  EXPECT_EQ(s.Get("ZQWin", "general", "FMTX").value_or(""), "#0.0");
  EXPECT_TRUE(s.HasSection("zqwin", "GENERAL"));
  s.DeleteSection("ZQWin", "General");
  // The deletion, spelled differently from the Set, must hit the same section.
  EXPECT_FALSE(s.Get("ZQWin", "General", "fmtX"));
}

}  // namespace
}  // namespace zq
