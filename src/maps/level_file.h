// Contour level files (".lvl"): one level per line, lowest first, the lower limits of bands
// 1..n and then the upper limit of band n, each of the first n optionally followed by ","
// and the band's colour as a signed decimal integer (red + 256 green + 65536 blue). Lines
// end in CR LF; levels use "." as the decimal point whatever the machine's locale.
#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/records.h"

namespace zq {

inline constexpr int kMinLevelLines = 2;   // one band
inline constexpr int kMaxLevelLines = 16;  // fifteen bands

// Writes the level texts (n + 1 of them) through an AtomicFile, so a failed write leaves a
// former file of that name as it was. With colours (n of them, band order) lines 1..n carry
// them; line n + 1 never does. Group separators of a level text ("1,234.50") are dropped so
// that the comma only ever separates the colour.
bool WriteLevelFile(const std::string& path, const std::vector<std::string>& levelTexts,
                    const std::vector<Rgb>* colors, std::error_code* error = nullptr);

enum class LevelFileStatus {
  Ok,
  ReadError,     // unreadable file, blank line, a level or colour that is not a number
  NotAscending,  // a level greater than the next (equal neighbours pass)
  WrongCount,    // fewer than 2 or more than 16 level lines
};

struct LevelFileContents {
  std::vector<double> levels;  // levels 1..m at elements 0..m - 1
  std::vector<Rgb> colors;     // the colour of each line, 0 (black) where a line has none
  bool hasColors = false;      // some line carries a colour
};

// Reads a level file. Blank lines after the last level are passed over; a blank line
// between levels is a read error. Nothing is returned unless the whole file is in order.
LevelFileStatus ReadLevelFile(const std::string& path, LevelFileContents& contents);

}  // namespace zq
