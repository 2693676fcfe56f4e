// Shared pieces of the grid-file layouts: line and token cursors over a file's text, number
// reading with "." or ",", the number patterns and method title of a header, and the
// per-layout routines that grid_file_io.cpp and grid_file_detect.cpp call.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "interpolation/grid_file.h"

namespace zq::gridfile {

// Lines of a text, each without its line end (CR LF, LF or CR).
class LineCursor {
 public:
  explicit LineCursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}
  bool Next(std::string_view& line);
  std::size_t position() const { return pos_; }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_;
};

// Blank-, tab- and line-end-separated items of a text (commas belong to the item: they are
// decimal commas in these layouts).
class TokenCursor {
 public:
  explicit TokenCursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}
  bool Next(std::string_view& token);
  std::size_t position() const { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_;
};

// Splits one line into its blank- or tab-separated items; false when there are more than
// `max` (the rest is not looked at).
int SplitFields(std::string_view line, std::string_view* fields, int max);

// A number text with "." or "," as decimal point, blanks around it allowed.
std::optional<double> Number(std::string_view text);
// A whole number text (a number with no fraction).
std::optional<long long> WholeNumber(std::string_view text);

std::string Trim(std::string_view text);
// Case-insensitive search; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from = 0);
bool ContainsNoCase(std::string_view text, std::string_view word);
// The text from the 1-based character `from` on ("" when the line is shorter).
std::string_view From(std::string_view line, std::size_t from);

// One line and its CR LF.
void PutLine(std::ostream& out, std::string_view line);

// A number of a header's grid (a node, an interval, a corner) by its pattern, with as many more
// decimals as it takes to show it whole: the header states the grid its nodes lie on, also
// where the pattern is shorter than the value (half an interval of 2.1429 before the first
// node, an interval of 4.3E-05 under "#0.0000"). Patterns other than plain digits and a point
// are used as they are.
std::string GridNumber(double value, const std::string& pattern);

// A pattern without thousands grouping (a "," followed by a digit placeholder), for the
// layouts other programs read.
std::string PlainPattern(std::string_view pattern);

// Number patterns of a header: X, Y, Z and E of the run (Z "0.000" for a probability
// simulation; E then the Z pattern without that rule).
struct HeaderPatterns {
  std::string x, y, z, e;
  static std::string Plus(const std::string& p) { return p + "00"; }
};
HeaderPatterns ChooseHeaderPatterns(const SimulationSettings& sim, bool plain);

// The first line of the native and GSLib layouts.
std::string MethodTitle(const InterpolationSettings& h, const SimulationSettings& sim, bool gslib);
bool ProbabilitySimulation(const SimulationSettings& sim);

// Shows a file message (exclamation, "Zequira File Alert").
void FileAlert(std::string_view text);

// Header writers.
void WriteNativeHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim);
void WriteSurferHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim);
void WriteArcInfoHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim);
void WriteGSLibHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim);

// Layout signatures in line 1.
bool DetectNative(std::string_view line1);
bool DetectSurfer(std::string_view line1);
bool DetectArcInfo(std::string_view line1);
bool DetectGSLib(std::string_view line1);

// What a header reader works on.
struct ReadContext {
  std::string_view text;      // the whole file
  std::string path;
  InterpolationSettings& header;
  SimulationSettings& sim;
  int method = -1;            // mapMethod found (native only)
  std::size_t dataOffset = 0;
  int fileType = kGridDetect;
};

// Outcome of a header reader.
enum class ReadOutcome { Ok, Failed, Silent, Legacy };

// Header readers: parse from the start of the text, leave dataOffset after the header. Failed
// means a format error (the caller shows errorText); Silent a refusal already answered.
ReadOutcome ReadNativeHeader(ReadContext& c, std::string& errorText);
ReadOutcome ReadSurferHeader(ReadContext& c, std::string& errorText);
ReadOutcome ReadArcInfoHeader(ReadContext& c, std::string& errorText);
ReadOutcome ReadGSLibHeader(ReadContext& c, std::string& errorText);

// Progress of a pass over the values: called now and then with the part of the text done;
// answering false cancels the pass.
using NodeStep = std::function<bool(double fraction)>;

// Node readers (see ReadGridNodes); false with errorText set, or with errorText empty when
// `step` cancelled.
bool ReadNativeNodes(const GridFileHandle& f, const InterpolationSettings& h, GridNodes& n, std::string& errorText,
                     const NodeStep& step = {});
bool ReadRowGridNodes(const GridFileHandle& f, const InterpolationSettings& h, bool highestYFirst, GridNodes& n,
                      std::string& errorText, const NodeStep& step = {});
bool ReadGSLibNodes(const GridFileHandle& f, const InterpolationSettings& h, GridNodes& n, std::string& errorText,
                    const NodeStep& step = {});

// Whether a pass at `position` of `text` may go on: asks `step` every 65,536 items.
inline bool Continue(const NodeStep& step, std::size_t item, std::size_t position, std::string_view text,
                     std::string& errorText) {
  if (!step || (item & 0xFFFF) != 0 || step(text.empty() ? 1.0 : static_cast<double>(position) / text.size()))
    return true;
  errorText.clear();
  return false;
}

// nx * ny, refused (nullopt) when below 1 or beyond what `bytes` characters of values can hold
// (each value takes at least `minBytes` characters with its separator).
std::optional<std::size_t> CheckedNodeCount(long long nx, long long ny, std::size_t bytes, std::size_t minBytes);

// Whether a Surfer grid value is its blank.
inline bool IsSurferBlank(double v) { return v >= 1.7014e38; }

// GSLib: values per record that the file declares (the number of variables), and how many
// header lines there are.
int GSLibVariables(std::string_view text, int& headerLines);

}  // namespace zq::gridfile
