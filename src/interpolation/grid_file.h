// Interpolation grid files: writing (the data rows of a run into a temporary file, then the
// header with the run's statistics in front of them) and reading (layout detection, header,
// statistics, node values) of the four layouts: the native text grid (".krg"), the Surfer
// ASCII grid ("DSAA", ".grd"), the ArcInfo ASCII grid (".asc") and the GSLib grid (".out");
// and the legacy DOS interpolation file, which is only read.
//
// Every layout has its own file with the same verbs: Detect (does line 1 carry the layout's
// signature), Write...Header, Read...Header, Read...Nodes.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "interpolation/interpolation_state.h"

namespace zq {

class AtomicFile;
struct GridNodes;

// Surfer's blank value: what a Surfer grid holds for a node without an estimate.
inline constexpr double kSurferBlank = 1.70141e38;
inline constexpr const char* kSurferBlankText = "1.70141e+38";

// An open grid file: between "WRITE" and "REWRITE" the rows of a run (a temporary file
// beside the target; the target itself is not touched until "REWRITE" completes); after
// "READ" the file's text and the place where its values start.
struct GridFileHandle {
  GridFileHandle();
  ~GridFileHandle();
  GridFileHandle(GridFileHandle&&) noexcept;
  GridFileHandle& operator=(GridFileHandle&&) noexcept;

  // Writing: the stream the engine writes the data rows to (null when nothing is open).
  std::ostream* rows() const;
  // Gives up a write: the rows' temporary file is removed, the target stays as it was.
  void Close();

  // Reading. fileType: on entry the layout the user chose (0 detect); on return the layout
  // found (kGridLegacyDos for a legacy DOS file). method: the RunType of a native file, -1
  // when the layout does not say (Surfer, ArcInfo, GSLib keep the caller's value).
  int fileType = kGridDetect;
  int method = -1;
  std::string text;             // the whole file, with any decimal commas made points
  std::size_t dataOffset = 0;   // first character after the header
  std::string path;
  // The values as the statistics pass of a Surfer, ArcInfo or GSLib read found them.
  std::shared_ptr<const GridNodes> nodes;

  std::unique_ptr<AtomicFile> rowsFile;
};

// The one routine of the three modes, compared without regard to case:
//   "WRITE"   header.missingValue := the MissingValue preference; the name is checked
//             (ValidateFileName, write, no overwrite question) and the rows' temporary file
//             is opened beside `path` (file.rows()).
//   "REWRITE" writes the header of header.outputFormat from the record's values and then the
//             rows byte for byte to a second temporary file and renames it over `path`.
//   "READ"    reads the file at `path` (see ReadGridFile).
// Any other mode does nothing and succeeds. On failure: false, errorText holds the message
// (which has been shown, titled "Zequira File Alert", unless a refusal showed its own),
// cancelFlag is set and nothing is left at `path` that was not there before.
bool GridFileIO(std::string_view mode, GridFileHandle& file, const std::string& path, InterpolationSettings& header,
                SimulationSettings& sim, std::string& errorText);

// Mode "READ": finds or checks the layout (file.fileType), asks about a file of another
// layout than the one chosen, parses the header into `header` and `sim`, computes the
// statistics that the Surfer, ArcInfo and GSLib headers lack, and leaves the text and the
// start of the values in `file`. Refusals and format errors are shown and give false.
bool ReadGridFile(const std::string& path, GridFileHandle& file, InterpolationSettings& header,
                  SimulationSettings& sim, std::string& errorText);

// The node values of a file that ReadGridFile accepted. Grid files: nx * ny nodes, node
// (ix, iy) (1-based) at element (iy - 1) * nx + ix - 1 (X fastest), whatever the row order of
// the layout. Specified-points and legacy files: one entry per record, with its coordinates
// in x and y. A node without an estimate holds header.missingValue (Surfer blanks included).
struct GridNodes {
  std::vector<double> x, y;    // specified points only
  std::vector<double> z;
  std::vector<double> error;   // empty when the layout has no error column
  std::vector<long> count;     // empty when the layout has no count column
};
// False, with errorText shown, when the values do not fit the header (too few, too many,
// or a text that is not a number).
bool ReadGridNodes(const GridFileHandle& file, const InterpolationSettings& header, GridNodes& nodes,
                   std::string& errorText);

// The texts of the grid files.
namespace grid_messages {
inline constexpr const char* kWriteError = "File write error.";
inline constexpr const char* kReadError = "File read error.";
inline constexpr const char* kNativeFormat = "Format error in Zequira input file";
inline constexpr const char* kSurferFormat = "Format error in GRD/Surfer input file";
inline constexpr const char* kArcInfoFormat = "Format error in ArcInfo ascii input file";
inline constexpr const char* kGSLibFormat = "Format error in GSLib input file format";
inline constexpr const char* kNoValidValues = "No valid values found in map input file.";
inline constexpr const char* kNotRecognized =
    "Sorry, map input file format cannot be automatically recognized. Please use View to view the file contents.";
inline constexpr const char* kTypeNotRecognized = "Map file input format not recognized";
inline constexpr const char* kLegacyQuestion =
    "Zequira Version 1.2 DOS file detected;  convert to Zequira Windows format?";
inline constexpr const char* kCompressedQuestion =
    "Compressed Zequira DOS file detected; convert to Zequira Windows format?";
inline constexpr const char* kFileFormatError = "File format error";
inline constexpr const char* kLegacyFormatError = "File format error.";
}  // namespace grid_messages

// Reads the header values of a legacy DOS interpolation file into `header` (never the
// interpolation window's settings). False, after "File format error." was shown, for a
// file it cannot read.
bool ReadDosInterpolationFile(const std::string& path, InterpolationSettings& header);

// The legacy file's records as specified points (x, y, estimate, standard deviation, count);
// -99 marks a record without estimate and becomes header.missingValue.
bool ReadDosInterpolationNodes(const GridFileHandle& file, const InterpolationSettings& header, GridNodes& nodes,
                               std::string& errorText);

}  // namespace zq
