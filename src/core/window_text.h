// The logic of the window helpers every window uses: the caption of an analysis window,
// the keystroke filters of numeric text boxes, and the trim of chart texts. (Placing,
// finding and closing windows is Qt's: platform/window_helpers.h.)
#pragma once

#include <string>
#include <string_view>

namespace zq {

// Caption of an analysis window showing the variable `letter` ("Z", "Z2" or "X", any
// case), from the preference ZNameInWindowsCaption, covariateAssigned and the field names
// wsZName / wsZ2Name of the analysis state:
//   with a covariate: title + " - Primary Variate (name)" / " - Covariate (name)" /
//                     " - Cross Variate (name)";
//   without one: title + " (name)" when the preference is on, else title.
// The name is the field name when the preference is on and the name(s) are known, else the
// letter ("Z", "Z2", "Z x Z2"); any other letter gives the bare title.
std::string AnalysisWindowCaption(std::string_view title, std::string_view letter);

// Keystroke filters for numeric text boxes: the key code to keep, or 0 to drop it.
// FilterNumericKey keeps Backspace (8), Enter (13), ",", "-", ".", the digits, "E" and "e";
// FilterNumericKeyNoComma the same without "," (whole-number boxes; the flag changes
// nothing). Ctrl+Z (26) and Esc (27) are the caller's: it restores the text saved on focus.
int FilterNumericKey(int keyCode);
int FilterNumericKeyNoComma(int keyCode, bool flag = false);
// Such a filter: the key code kept, 0 when dropped.
using KeyFilter = int (*)(int keyCode);

// The text without leading and trailing blanks, or a single blank when nothing is left
// (chart titles, footnotes and axis titles).
std::string TrimOrBlank(std::string_view text);

}  // namespace zq
