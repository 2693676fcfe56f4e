// Window positions and last tabs in the settings store (application "ZQWin"), without Qt.
// A position is "left,top,width,height,state" in twips (1/1440 inch), the state 0 normal,
// 1 minimised, 2 maximised; it is stored under the section "FormPosition" and the key made of
// the window's name followed directly by its tag.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zq {

struct FormPosition {
  int left = 0, top = 0, width = 0, height = 0;
  int state = 0;  // 0 normal, 1 minimised, 2 maximised
};

std::string FormatFormPosition(const FormPosition& p);

// Reads a stored text: nullopt when it is empty, holds fewer than 3 or more than 4 commas, or
// its left edge lies beyond the screen width or its top beyond the screen height (equal values
// are accepted). With three commas the state is 0. A field that is not a 16-bit whole number
// reads as 0.
std::optional<FormPosition> ParseFormPosition(std::string_view text, int screenWidthTwips,
                                              int screenHeightTwips);

std::string FormPositionKey(std::string_view windowName, std::string_view tag);
std::string LoadFormPositionText(std::string_view windowName, std::string_view tag);
void SaveFormPositionText(std::string_view windowName, std::string_view tag, const FormPosition& p);

// The last selected tab of a tab control: section "LastTabSelected", key "<window>.<tabs>".
void SaveLastTab(std::string_view windowName, std::string_view tabControlName,
                 std::string_view tabKey);
std::string GetLastTab(std::string_view windowName, std::string_view tabControlName);

}  // namespace zq
