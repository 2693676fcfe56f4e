// The posting overlay of the map input: the sample locations the map draws over the grid,
// read from the posting file the interpolation run wrote beside it.
#pragma once

#include <string>

namespace zq {

// Reads the posting file of mapInputFile (its name without a three-character extension, then
// ".pos") into mapPostingX, mapPostingY and mapPostingCount. With `warn` a missing or bad file
// asks whether to pick another one (repeated until a file reads, No, or Cancel); without it
// the count is just 0. Callers test mapPostingCount afterwards.
void LoadPostingFile(bool warn);

namespace map_messages {
inline constexpr const char* kPostingFilter =
    "Posting files|*.pos;|Text Files (*.txt;*.prn;*.dat)|*.txt;*.prn;*.dat;|All files|*.*";
std::string PostingNotFound(const std::string& path);
std::string PostingFileError(const std::string& path);
}  // namespace map_messages

}  // namespace zq
