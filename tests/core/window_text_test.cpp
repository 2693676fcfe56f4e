// Analysis window captions, numeric key filters and the chart-text trim.
#include "core/window_text.h"

#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using WindowText = test::ServicesTest;

TEST_F(WindowText, CaptionsFollowThePreferenceAndTheCovariate) {
  auto& s = State();
  s.wsZName = "Lead";
  s.wsZ2Name = "Zinc";
  struct Case {
    bool covariate, names;
    const char* letter;
    const char* expected;
  };
  // The letter is matched without regard to case, so "z" and "x" act as "Z" and "X". Without a
  // covariate, switched-off names or an unknown letter such as "Q" leave the bare title. With one,
  // the variate's role is still named, and switched-off names put the letters in the brackets.
  const Case cases[] = {
      {false, true, "Z", "Autocorrelation (Lead)"},
      {false, true, "z", "Autocorrelation (Lead)"},
      {false, true, "Z2", "Autocorrelation (Zinc)"},
      {false, true, "X", "Autocorrelation (Lead x Zinc)"},
      {false, false, "Z", "Autocorrelation"},
      {false, true, "Q", "Autocorrelation"},
      {true, true, "Z", "Autocorrelation - Primary Variate (Lead)"},
      {true, true, "Z2", "Autocorrelation - Covariate (Zinc)"},
      {true, true, "x", "Autocorrelation - Cross Variate (Lead x Zinc)"},
      {true, false, "Z", "Autocorrelation - Primary Variate (Z)"},
      {true, false, "Z2", "Autocorrelation - Covariate (Z2)"},
      {true, false, "X", "Autocorrelation - Cross Variate (Z x Z2)"},
  };
  for (const auto& c : cases) {
    s.covariateAssigned = c.covariate;
    s.preferences.ZNameInWindowsCaption = c.names;
    EXPECT_EQ(AnalysisWindowCaption("Autocorrelation", c.letter), c.expected)
        << c.letter << " covariate " << c.covariate << " names " << c.names;
  }
  // Unknown names fall back to the letters.
  s.covariateAssigned = false;
  s.preferences.ZNameInWindowsCaption = true;
  // One missing name is enough to turn the cross caption back to letters: "X" gives "Z x Z2"
  // although "Lead" is still set, while "Z" alone keeps "Lead".
  s.wsZ2Name = "";
  EXPECT_EQ(AnalysisWindowCaption("T", "X"), "T (Z x Z2)");
  EXPECT_EQ(AnalysisWindowCaption("T", "Z2"), "T (Z2)");
  EXPECT_EQ(AnalysisWindowCaption("T", "Z"), "T (Lead)");
}

TEST(NumericKeys, TheFiltersKeepOnlyNumberKeys) {
  for (int key = 0; key < 256; ++key) {
    // Codes 8 and 13 are Backspace and Enter, which must pass for the field to stay editable. The
    // comma is the one key on which the two filters differ.
    const bool number = key == 8 || key == 13 || key == '-' || key == '.' || key == 'E' ||
                        key == 'e' || (key >= '0' && key <= '9');
    EXPECT_EQ(FilterNumericKey(key), number || key == ',' ? key : 0) << key;
    EXPECT_EQ(FilterNumericKeyNoComma(key), number ? key : 0) << key;
  }
  EXPECT_EQ(FilterNumericKey('+'), 0);
  EXPECT_EQ(FilterNumericKey('/'), 0);
  EXPECT_EQ(FilterNumericKeyNoComma(',', true), 0);
}

TEST(TrimOrBlank, NeverGivesAnEmptyText) {
  // Text of blanks alone comes back as one space, and inner spaces, as in "Lag (m)", stay.
  EXPECT_EQ(TrimOrBlank("   "), " ");
  EXPECT_EQ(TrimOrBlank(""), " ");
  EXPECT_EQ(TrimOrBlank(" a "), "a");
  EXPECT_EQ(TrimOrBlank("Lag (m)"), "Lag (m)");
}

}  // namespace
}  // namespace zq
