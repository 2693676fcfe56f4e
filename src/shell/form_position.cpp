// Window positions and last tabs in the settings store.
#include "shell/form_position.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/services.h"

namespace zq {
namespace {

// Converts window positions to and from a comma-separated text and keeps them, with the last
// selected tabs, in the settings store under this application name. Saving formats a FormPosition
// and writes it; loading returns the raw text, or an empty one if nothing is stored, and the
// caller passes it to ParseFormPosition with the screen size.
constexpr const char* kApp = "ZQWin";

// A 16-bit whole number, leading and trailing blanks allowed; anything else reads as 0.
int Read16(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  s = s.substr(b, e - b);
  if (s.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    i = 1;
  }
  // A sign without digits reads as 0.
  if (i == s.size()) return 0;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
    v = v * 10 + (s[i] - '0');
    // Stopping here keeps the next step at 400009 or less, so a long digit string cannot overflow.
    // The limit lies above 32768 so that -32768 still gets through.
    if (v > 40000) return 0;
  }
  if (negative) v = -v;
  return (v < -32768 || v > 32767) ? 0 : static_cast<int>(v);
}

}  // namespace

std::string FormatFormPosition(const FormPosition& p) {
  return std::to_string(p.left) + "," + std::to_string(p.top) + "," + std::to_string(p.width) +
         "," + std::to_string(p.height) + "," + std::to_string(p.state);
}

std::optional<FormPosition> ParseFormPosition(std::string_view text, int screenWidthTwips,
                                              int screenHeightTwips) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // The end of the text closes the last field like a comma, so "40,60,300,200" yields four
    // fields and three commas.
    if (i == text.size() || text[i] == ',') {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const size_t commas = fields.size() - 1;
  if (commas < 3 || commas > 4) return std::nullopt;
  FormPosition p;
  p.left = Read16(fields[0]);
  p.top = Read16(fields[1]);
  p.width = Read16(fields[2]);
  if (p.left > screenWidthTwips || p.top > screenHeightTwips) return std::nullopt;
  p.height = Read16(fields[3]);
  p.state = commas == 4 ? Read16(fields[4]) : 0;
  // An unknown state falls back to normal without rejecting the position: "40,60,300,200,7" gives
  // state 0.
  if (p.state < 0 || p.state > 2) p.state = 0;
  return p;
}

// No separator is added, so "frmA" with tag "1" and "frmA1" with no tag share one key.
std::string FormPositionKey(std::string_view windowName, std::string_view tag) {
  return std::string(windowName) + std::string(tag);
}

std::string LoadFormPositionText(std::string_view windowName, std::string_view tag) {
  return Services::Settings().Get(kApp, "FormPosition", FormPositionKey(windowName, tag)).value_or("");
}

void SaveFormPositionText(std::string_view windowName, std::string_view tag, const FormPosition& p) {
  Services::Settings().Set(kApp, "FormPosition", FormPositionKey(windowName, tag),
                           FormatFormPosition(p));
}

void SaveLastTab(std::string_view windowName, std::string_view tabControlName,
                 std::string_view tabKey) {
  Services::Settings().Set(kApp, "LastTabSelected",
                           std::string(windowName) + "." + std::string(tabControlName), tabKey);
}

std::string GetLastTab(std::string_view windowName, std::string_view tabControlName) {
  return Services::Settings()
      .Get(kApp, "LastTabSelected", std::string(windowName) + "." + std::string(tabControlName))
      .value_or("");
}

}  // namespace zq
