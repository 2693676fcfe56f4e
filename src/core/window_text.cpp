// Analysis window captions, numeric key filters and the chart-text trim.
#include "core/window_text.h"

#include "core/analysis_state.h"
#include "core/text_utils.h"

namespace zq {

// Builds analysis window captions from the shared state and cleans typed keys and chart text. The
// caption code first settles a kind and a display name from the letter, then appends them to the
// title depending on covariateAssigned and the name preference. The key filters and the trim read
// no state and depend on their arguments alone.
std::string AnalysisWindowCaption(std::string_view title, std::string_view letter) {
  const auto& s = State();
  const bool useNames = s.preferences.ZNameInWindowsCaption;
  std::string name;
  int kind = 0;  // 1 Z, 2 Z2, 3 X
  if (EqualsNoCase(letter, "Z")) {
    kind = 1;
    name = useNames && !s.wsZName.empty() ? s.wsZName : "Z";
  } else if (EqualsNoCase(letter, "Z2")) {
    kind = 2;
    name = useNames && !s.wsZ2Name.empty() ? s.wsZ2Name : "Z2";
  } else if (EqualsNoCase(letter, "X")) {
    kind = 3;
    name = useNames && !s.wsZName.empty() && !s.wsZ2Name.empty() ? s.wsZName + " x " + s.wsZ2Name
                                                                  : "Z x Z2";
  }
  std::string caption(title);
  // Each matched letter falls back to a literal name, so an empty name means no match; past this
  // point kind is 1, 2 or 3.
  if (name.empty()) return caption;
  if (s.covariateAssigned) {
    caption += kind == 1 ? " - Primary Variate" : kind == 2 ? " - Covariate" : " - Cross Variate";
    caption += " (" + name + ")";
  } else if (useNames) {
    caption += " (" + name + ")";
  }
  return caption;
}

int FilterNumericKey(int keyCode) {
  switch (keyCode) {
    // Each key is judged alone: the characters of 1.5E-3 pass in whatever order they are typed.
    case 8: case 13: case ',': case '-': case '.': case 'E': case 'e': return keyCode;
    default: return keyCode >= '0' && keyCode <= '9' ? keyCode : 0;
  }
}

int FilterNumericKeyNoComma(int keyCode, bool) { return keyCode == ',' ? 0 : FilterNumericKey(keyCode); }

std::string TrimOrBlank(std::string_view text) {
  std::string t = QPTrim(text);
  return t.empty() ? std::string(" ") : t;
}

}  // namespace zq
