// The preferences dialog's entry rules without the dialog: what the boxes make of a text when
// they are left, how the default columns stay apart, and where the spin arrows stop.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "preferences/preference_rules.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using Leave = std::optional<std::string>;
// The cases here check the rules that turn a typed text into the text a box shows, mostly through
// tables of typed and expected values. A leave rule returns the corrected text, or no value when
// the typed text is not usable as a number, and the spin rule uses the same empty result when an
// arrow has nothing to change. The column rules need the texts of all six boxes, since a column is
// only right or wrong in relation to the others. LeaveColumnBox settles one edited box, while
// FindColumnConflict goes over the finished set.
const Leave kNoNumber = std::nullopt;

TEST(PreferenceRules, FormatBoxShowsTheDecimalsOfAPattern) {
  EXPECT_EQ(FormatBoxDecimals("#0.00"), 2);
  EXPECT_EQ(FormatBoxDecimals("#0.000"), 3);
  EXPECT_EQ(FormatBoxDecimals("#0"), 0);
}

TEST(PreferenceRules, NumericBoxesCorrectTheirTextOnLeaving) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it, and
    // rules that need a box kind as second argument fit the same table.
    Leave (*rule)(std::string_view);
    const char* typed;
    Leave shown;
  };
  auto format = [](std::string_view t) { return FormatDecimalsLeaveText(t); };
  auto decimals = [](std::string_view t) { return DataDecimalsLeaveText(t); };
  auto lag = [](std::string_view t) { return ActiveLagPercentLeaveText(t); };
  auto intervals = [](std::string_view t) { return CountLeaveText(t, CountBox::LagIntervals); };
  auto subsamples = [](std::string_view t) { return CountLeaveText(t, CountBox::Subsamples); };
  auto simulations = [](std::string_view t) { return CountLeaveText(t, CountBox::Simulations); };
  auto missing = [](std::string_view t) { return RealLeaveText(t, RealBox::MissingValue); };
  auto power = [](std::string_view t) { return RealLeaveText(t, RealBox::IdwPower); };
  auto smoothing = [](std::string_view t) { return RealLeaveText(t, RealBox::IdwSmoothing); };
  // Halves round to even, so 3.5 gives 4 but 2.5 gives 2. The format box drops the sign before its
  // limit of 9 (-12 becomes 12, then 9), while data decimals keep it and raise -1 to 0. Lag
  // intervals and simulations replace only what rounds below 1: 0.4 becomes 1, but 1.4 stays as
  // typed. Subsamples are different again, with 1000.4 shown as 1000. A count of 9999999999 does
  // not fit a 32-bit integer and is treated as no number.
  const Case cases[] = {
      {"format", format, "12", "9"},          {"format", format, "-3", "3"},
      {"format", format, "3.5", "4"},         {"format", format, "2.5", "2"},
      {"format", format, "1e1", "9"},         {"format", format, "-12", "9"},
      {"format", format, "", kNoNumber},      {"format", format, "-", kNoNumber},
      {"decimals", decimals, "20", "14"},     {"decimals", decimals, "-1", "0"},
      {"decimals", decimals, "2.5", "2"},     {"decimals", decimals, "E", kNoNumber},
      {"lag", lag, "0", "1"},                 {"lag", lag, "-20", "1"},
      {"lag", lag, "250", "100"},             {"lag", lag, "50.5", "50"},
      {"lag", lag, "51.5", "52"},             {"intervals", intervals, "0", "1"},
      {"intervals", intervals, "7.6", "7.6"}, {"intervals", intervals, "0.4", "1"},
      {"intervals", intervals, "1.4", "1.4"}, {"intervals", intervals, "1", "1"},
      {"subsamples", subsamples, "999", "1000"}, {"subsamples", subsamples, "1000.4", "1000"},
      {"subsamples", subsamples, "1000", "1000"}, {"subsamples", subsamples, "1500", "1500"},
      {"simulations", simulations, "0", "1"}, {"simulations", simulations, "-2", "1"},
      {"simulations", simulations, "1.4", "1.4"}, {"simulations", simulations, "9999999999", kNoNumber},
      {"missing", missing, "-99.0", "-99"},   {"missing", missing, "1.50", "1.5"},
      {"missing", missing, "2e3", "2000"},    {"missing", missing, "abc", kNoNumber},
      {"power", power, "250", "100"},         {"power", power, "-1", "0"},
      {"power", power, "2.5", "2.5"},         {"smoothing", smoothing, "-0.5", "0"},
      {"smoothing", smoothing, "0.25", "0.25"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.typed), c.shown) << c.name << " typed " << c.typed;
}

TEST(PreferenceRules, RealBoxesWriteTheUsersDecimalSeparator) {
  test::TestServices services;
  State().decimalSeparator = ",";
  // The comma has to work both ways: "2,5" is read as two and a half and written back with a
  // comma. A whole number such as -99 shows no separator.
  EXPECT_EQ(RealLeaveText("2,5", RealBox::IdwPower), "2,5");
  EXPECT_EQ(RealBoxText(-99), "-99");
}

TEST(PreferenceRules, FileExtensionBecomesAPatternOfAtMostThreeLetters) {
  // A leading "*." or "." is taken off, the rest is cut to three letters and "*." is put in front,
  // so "*.abcd" becomes "*.abc". An empty text still gives "*.".
  const std::pair<const char*, const char*> cases[] = {
      {"", "*."}, {"txt", "*.txt"}, {".prn", "*.prn"}, {"*.abcd", "*.abc"}, {"abcdefg", "*.abc"}, {"*.dat", "*.dat"}};
  for (const auto& [typed, shown] : cases) EXPECT_EQ(FileExtensionText(typed), shown) << typed;
}

TEST(PreferenceRules, ColumnBoxesExchangeOrRefuseATakenColumn) {
  struct Case {
    ColumnTexts texts;  // the edited box holds what was typed
    int edited;
    // The column the edited box held before the typing; it is what an exchange has to give away.
    const char* kept;
    bool isNumber;
    const char* text;
    // The box that gets the edited box's former column, or -1 when no columns meet. It can be the
    // edited box itself, as when X is denied the sample ID's column and takes its own back.
    int receiver;
    bool refused;
  };
  const Case cases[] = {
      // The sample ID takes X's column: X gets the sample ID's former column.
      {{"1", "1", "2", "3", "0", "0"}, kColumnSampleId, "5", true, "1", kColumnX, false},
      // X may not take the sample ID's column: X keeps its own.
      {{"4", "4", "2", "3", "0", "0"}, kColumnX, "1", true, "1", kColumnX, false},
      // The covariate takes Z's column: Z gets 0.
      {{"0", "1", "2", "3", "3", "0"}, kColumnZ2, "0", true, "3", kColumnZ, false},
      // 0 is no column and meets nothing, in any box.
      {{"0", "1", "2", "3", "0", "0"}, kColumnZ2, "5", true, "0", -1, false},
      {{"0", "1", "0", "3", "0", "0"}, kColumnY, "2", true, "0", -1, false},
      // Signs dropped, halves to even, at most 64 columns.
      {{"0", "1", "2", "3", "-7", "0"}, kColumnZ2, "0", true, "7", -1, false},
      {{"0", "1", "2.5", "3", "0", "0"}, kColumnY, "2", true, "2", -1, false},
      {{"0", "1", "2", "300", "0", "0"}, kColumnZ, "3", true, "64", -1, false},
      {{"0", "1", "2", "3", "-", "0"}, kColumnZ2, "0", false, "", -1, false},
      {{"0", "1", "2", "3", "E", "0"}, kColumnZ2, "0", false, "", -1, false},
      // A covariate and a drift together are refused, however the box was reached.
      {{"0", "1", "2", "3", "5", "4"}, kColumnZ2, "0", true, "5", -1, true},
      {{"0", "1", "2", "3", "5", "4"}, kColumnDrift, "0", true, "4", -1, true},
  };
  for (const Case& c : cases) {
    const ColumnLeave r = LeaveColumnBox(c.texts, c.edited, c.kept);
    SCOPED_TRACE("box " + std::to_string(c.edited) + " typed " + c.texts[c.edited]);
    EXPECT_EQ(r.isNumber, c.isNumber);
    // Without a number there is no outcome to compare, so the remaining fields of such a row are
    // only fillers.
    if (!c.isNumber) continue;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.receiver, c.receiver);
    // A refusal is recognised by its message: an empty one means the entry was accepted.
    EXPECT_EQ(!r.message.empty(), c.refused);
  }
}

TEST(PreferenceRules, OkFindsColumnsThatMeet) {
  EXPECT_FALSE(FindColumnConflict({"0", "1", "2", "3", "0", "0"}));
  EXPECT_FALSE(FindColumnConflict({"0", "0", "0", "3", "0", "0"})) << "two boxes without a column";
  // Columns 5 and 6 differ, so nothing is shared; the conflict is that covariate and drift are
  // both set, and the drift box is the one reported.
  const auto both = FindColumnConflict({"0", "1", "2", "3", "5", "6"});
  ASSERT_TRUE(both);
  EXPECT_EQ(both->box, kColumnDrift);
  EXPECT_EQ(both->message, kDriftWithCovariateMessage);
  // Texts are compared as rounded columns: 2.4 becomes 2 and meets Y. The later box of the pair is
  // reported, and the message names both.
  const auto same = FindColumnConflict({"0", "1", "2", "2.4", "0", "0"});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->box, kColumnZ);
  EXPECT_NE(same->message.find("Y Coord and Z Variate"), std::string::npos) << same->message;
}

TEST(PreferenceRules, SpinArrowsStopAtTheirBounds) {
  struct Case {
    SpinRule rule;
    const char* text;
    bool up;
    Leave result;
  };
  // The text is rounded before the step, so 7.6 counts as 8 and goes up to 9. Unlike leaving the
  // box, a step keeps the sign: -2 goes up to -1. Subsamples move by 1000, so 1500 down would be
  // 500 and stops at 1000, and 2147483000 up would pass the largest 32-bit integer and gives no
  // new text.
  const Case cases[] = {
      {kFormatDecimalsSpin, "9", true, kNoNumber},    {kFormatDecimalsSpin, "0", false, kNoNumber},
      {kFormatDecimalsSpin, "-2", false, kNoNumber},  {kFormatDecimalsSpin, "-2", true, "-1"},
      {kFormatDecimalsSpin, "abc", true, kNoNumber},  {kDataDecimalsSpin, "14", true, kNoNumber},
      {kDataDecimalsSpin, "13", true, "14"},          {kActiveLagPercentSpin, "1", false, kNoNumber},
      {kActiveLagPercentSpin, "100", true, kNoNumber}, {kLagIntervalsSpin, "7.6", true, "9"},
      {kSubsamplesSpin, "1000", false, kNoNumber},    {kSubsamplesSpin, "1000", true, "2000"},
      // A step down stops at 1000 rather than leaving a subsample the box refuses.
      {kSubsamplesSpin, "1500", false, "1000"},       {kSimulationsSpin, "2147483647", true, kNoNumber},
      {kSubsamplesSpin, "2147483000", true, kNoNumber},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpinBoxText(c.text, c.rule, c.up), c.result) << c.text << (c.up ? " up" : " down");
}

}  // namespace
}  // namespace zq
