// The posting file written beside an interpolation output: the data locations and their
// (transformed) Z values, which the map window draws over the grid.
#pragma once

#include <string>
#include <string_view>

namespace zq {

// The posting file's name: the output name without its last four characters when they are
// an extension of the file name (".krg", ".grd", ...), then ".pos": site.krg gives site.pos,
// site.grid gives site.grid.pos, grid gives grid.pos. A dot in a folder name is never taken.
std::string PostingFileName(std::string_view outputFile);

// Writes krgPostingFile: "Zequira Posting File v7.0", "Set name: " + setTitle, the "2d: " or
// "1d: " title line, then one line per data record (X with fmtX, Y with fmtY, transformed Z
// with runZFormat). Written through a temporary file; false when the write failed (the
// previous file is then left as it was).
bool WritePostingFile(const std::string& path);

}  // namespace zq
