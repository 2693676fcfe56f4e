// Writing and reading contour level files.
#include "maps/level_file.h"

#include <charconv>
#include <fstream>

#include "core/atomic_file.h"
#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

namespace {

// Drops every comma, so "12,345.5" goes out as "12345.5". ReadLevelFile cuts a line at its first
// comma, so one left in a level would turn the rest of the number into a colour.
std::string WithoutGroupSeparators(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

std::optional<Rgb> ReadColor(std::string_view text) {
  const std::string t = QPTrim(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  // std::from_chars takes a minus sign but no plus sign, so a leading "+" is stepped over by hand.
  if (*first == '+') ++first;
  Rgb value = 0;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The number must use up the whole trimmed text: " 255 " passes, while "255x" or a number too
  // large for Rgb gives no colour.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace

bool WriteLevelFile(const std::string& path, const std::vector<std::string>& levelTexts,
                    const std::vector<Rgb>* colors, std::error_code* error) {
  AtomicFile out(path);
  // Number of bands, one less than the lines. The test for an empty list keeps the unsigned
  // subtraction from wrapping round.
  const std::size_t n = levelTexts.empty() ? 0 : levelTexts.size() - 1;
  for (std::size_t k = 0; k < levelTexts.size() && out.ok(); ++k) {
    out.stream() << QPTrim(WithoutGroupSeparators(levelTexts[k]));
    // With three levels and two colours, k = 0 and 1 carry a colour and k = 2 does not. A shorter
    // colour list just leaves the later lines without one.
    if (colors && k < n && k < colors->size()) out.stream() << ',' << (*colors)[k];
    out.stream() << "\r\n";
  }
  if (out.ok() && out.Commit()) return true;
  if (error) *error = out.error();
  return false;
}

LevelFileStatus ReadLevelFile(const std::string& path, LevelFileContents& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return LevelFileStatus::ReadError;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode hands over the CR of each CR LF, so it is taken off here; lines ending in LF
    // alone read the same way.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (lines.size() > 4096) return LevelFileStatus::WrongCount;  // no level file is this long
  }
  // std::getline stops alike at the end of the file and at a failed read; only bad() tells a
  // failure from a normal end.
  if (in.bad()) return LevelFileStatus::ReadError;
  while (!lines.empty() && QPTrim(lines.back()).empty()) lines.pop_back();
  if (lines.size() < kMinLevelLines || lines.size() > kMaxLevelLines) return LevelFileStatus::WrongCount;

  // Filled apart from the caller's record, which is assigned only after the last check, so a
  // refused file leaves contents as it was.
  LevelFileContents read;
  for (const std::string& l : lines) {
    const std::size_t comma = l.find(',');
    // The level is written with "." whatever the locale: a comma always starts the colour.
    const auto level = StoredTextToNumber(comma == std::string::npos ? l : l.substr(0, comma));
    if (!level) return LevelFileStatus::ReadError;
    Rgb color = 0;
    if (comma != std::string::npos) {
      const auto c = ReadColor(std::string_view(l).substr(comma + 1));
      if (!c) return LevelFileStatus::ReadError;
      color = *c;
      read.hasColors = true;
    }
    read.levels.push_back(*level);
    read.colors.push_back(color);
  }
  for (std::size_t k = 0; k + 1 < read.levels.size(); ++k)
    if (read.levels[k] > read.levels[k + 1]) return LevelFileStatus::NotAscending;
  contents = std::move(read);
  return LevelFileStatus::Ok;
}

}  // namespace zq
