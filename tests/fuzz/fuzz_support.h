// What the fuzz targets share: the bound on memory, quiet services, the input as a file.
//
// Every input must be read within 64 times its size plus 64 MB of working memory: the
// sanitizer's allocation hooks count the bytes live while a target works on it, and an
// allocation larger than the whole bound stops the run at once (before it is made). The time
// bound is libFuzzer's -timeout (scripts/fuzz.sh).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/records.h"
#include "core/services.h"

namespace zq::fuzz {

inline constexpr std::int64_t kBytesPerInputByte = 64;
inline constexpr std::int64_t kAllowance = std::int64_t{64} << 20;

// Starts the work on one input: installs the quiet services (once) and starts counting.
void Begin(std::size_t inputSize);
// Stops counting and aborts when the bound was passed.
void End();

// Answers of the quiet message service: Yes or No to questions, the last button otherwise
// (Cancel, No, Ignore: never a Retry that would ask again and again).
void AnswerYes(bool yes);

// Aborts with the check's words when `condition` fails: a finding of the target.
void Check(bool condition, const char* what);

// Import settings from four bytes of the input (file format preset, record format and
// delimiter, missing values, header rule and field names).
ImportSettings ImportSettingsOf(const std::uint8_t* bytes);

// The file that every open or save dialog of the quiet file dialogs chooses ("": cancelled).
void ChooseFile(const std::string& path);

// The bytes as a file of this process (rewritten for every input), with an extension.
std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& extension = "");
// A file of the same folder as the input file, written once, before any input is read.
std::string FixedFile(const std::string& name, const std::string& contents);

}  // namespace zq::fuzz
