// The legacy file converter: reads a DOS-era data or project file in one of the layouts
// 2.3, 2.1 or 1.2a and writes the conversion file that the desktop program reads back.
//
//   zqread LEGACY-FILE OUTPUT-FILE
//
// Exit status 0 when the output file was written completely, non-zero otherwise. The
// output is written under a temporary name beside it and renamed at the end, so a failed
// run leaves no output and never damages an existing file of that name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zqread {

enum class Layout { kNone, k23, k21, k12a };

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // unreadable input, not a legacy file, write failure
inline constexpr int kExitUsage = 2;    // missing, empty or over-long argument

// Tries the readers of layouts 2.3, 2.1 and 1.2a in this order on the whole legacy file
// and returns the first that got through it, with the conversion file's bytes in
// `output` (left empty when none did).
Layout ConvertLegacyData(std::span<const std::uint8_t> legacyData, std::vector<std::uint8_t>& output);

// Converts the file `legacyPath` into `outputPath`. Returns an exit status and, on
// failure, a one-line reason in `message`.
int Convert(const std::string& legacyPath, const std::string& outputPath, std::string& message);

// The whole program: `args` are the command-line arguments after the program name.
int Zqread(const std::vector<std::string>& args, std::string& message);

}  // namespace zqread
