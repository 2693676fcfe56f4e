// The posting file written beside an interpolation output: the data locations and their
// (transformed) Z values, which the map window draws over the grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The posting file's name: the output name without its last four characters when they are
// an extension of the file name (".krg", ".grd", ...), then ".pos": site.krg gives site.pos,
// site.grid gives site.grid.pos, grid gives grid.pos. A dot in a folder name is never taken.
std::string PostingFileName(std::string_view outputFile);

// Writes krgPostingFile: "Zequira Posting File v7.0", "Set name: " + setTitle, the "2d: " or
// "1d: " title line, then one line per data record (X with fmtX, Y with fmtY, transformed Z
// with runZFormat, without thousands grouping, so that a comma is only ever a decimal comma).
// Written through a temporary file; false when the write failed (the previous file is then
// left as it was).
bool WritePostingFile(const std::string& path);

// The sample locations of a posting file: for a 2-D file X and Y of each record (its Z is
// dropped), for a 1-D file X and Z.
struct PostingPoints {
  bool twoD = true;
  std::vector<double> x, y;
};
enum class PostingRead { Ok, Missing, Bad };

// Reads a posting file: line 1 holds "posting file" (any case), line 2 is skipped, line 3
// holds "2d" (tested first) or "1d" (any case); then the records as numbers separated by
// blanks, tabs or line ends, three per 2-D record and two per 1-D record. Every comma is a
// decimal comma. Missing: no file of that name. Bad: fewer than four lines, a wrong line 1
// or 3, a text that is not a number, a record cut short, or more records than record lines.
PostingRead ReadPostingFile(const std::string& path, PostingPoints& points);

}  // namespace zq
