// The ArcInfo ASCII grid (".asc"): keyword header (NCOLS, NROWS, lower-left corner or centre,
// CELLSIZE, NODATA_VALUE), then one line per grid row from the highest Y down.
#include <cctype>
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation/grid_file_text.h"

namespace zq::gridfile {

// Recognises, writes and reads the keyword header of the grid, leaving the node values to other
// routines. The format places the grid by the outer edge of its first cell while the settings hold
// node centres, so writer and reader shift by half a cell in opposite directions. Reading ends
// with the offset of the first row of values in the context.
bool DetectArcInfo(std::string_view line1) { return ContainsNoCase(line1, "NCOLS"); }

void WriteArcInfoHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim) {
  const HeaderPatterns p = ChooseHeaderPatterns(sim, true);
  const std::string xp = HeaderPatterns::Plus(p.x), yp = HeaderPatterns::Plus(p.y);
  PutLine(out, "NCOLS " + FormatGeneral(h.nx));
  PutLine(out, "NROWS " + FormatGeneral(h.ny));
  // With a first node at 5 and an interval of 10 the corner is 0.
  PutLine(out, "XLLCORNER " + GridNumber(DecimalDifference(h.gridXMin, h.xInterval * 0.5), xp));
  PutLine(out, "YLLCORNER " + GridNumber(DecimalDifference(h.gridYMin, h.yInterval * 0.5), yp));
  PutLine(out, "CELLSIZE " + GridNumber(h.xInterval, xp));
  PutLine(out, "NODATA_VALUE " + FormatGeneral(h.missingValue));
}

ReadOutcome ReadArcInfoHeader(ReadContext& c, std::string& errorText) {
  InterpolationSettings& h = c.header;
  // Set in advance, so that the failing returns below need no text of their own.
  errorText = grid_messages::kArcInfoFormat;
  LineCursor lines(c.text);
  std::string_view line;
  std::optional<double> ncols, nrows, xll, yll, cell, dx, dy, nodata;
  bool xCentre = false, yCentre = false;
  std::size_t dataStart = 0;
  // Header lines are "KEYWORD value", in any order and letter case; the first line that does
  // not start with a letter is the first row of values.
  for (;;) {
    // Taken before the line is read, because a line of values must remain part of the data.
    const std::size_t at = lines.position();
    if (!lines.Next(line)) break;
    std::string_view f[3];
    const int got = SplitFields(line, f, 2);
    if (got == 0) continue;
    if (!std::isalpha(static_cast<unsigned char>(f[0][0]))) {
      dataStart = at;
      break;
    }
    if (got != 2) return ReadOutcome::Failed;
    auto v = Number(f[1]);
    if (!v) return ReadOutcome::Failed;
    std::string key;
    for (char ch : f[0]) key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (key == "NCOLS") ncols = v;
    else if (key == "NROWS") nrows = v;
    else if (key == "XLLCORNER") xll = v;
    else if (key == "XLLCENTER" || key == "XLLCENTRE") xll = v, xCentre = true;
    else if (key == "YLLCORNER") yll = v;
    else if (key == "YLLCENTER" || key == "YLLCENTRE") yll = v, yCentre = true;
    else if (key == "CELLSIZE") cell = v;
    else if (key == "DX") dx = v;
    else if (key == "DY") dy = v;
    else if (key == "NODATA_VALUE") nodata = v;
    else return ReadOutcome::Failed;
    // Stands as the start of the data when no row of values follows the header.
    dataStart = lines.position();
  }
  // DX and DY count only when CELLSIZE is absent; otherwise it replaces both. Once `cell` is set,
  // `dx` and `dy` are too, which the dereferences in the next test rely on.
  if (!cell && dx && dy) {
    cell = dx;
  } else if (cell) {
    dx = dy = cell;
  }
  if (!ncols || !nrows || !xll || !yll || !cell || !(*dx > 0) || !(*dy > 0)) return ReadOutcome::Failed;
  // Counts must be whole and at least 1; the upper limit keeps the casts within 32 bits.
  if (*ncols != std::floor(*ncols) || *nrows != std::floor(*nrows) || *ncols < 1 || *nrows < 1 || *ncols > 2e9 ||
      *nrows > 2e9)
    return ReadOutcome::Failed;
  h.nx = static_cast<std::int32_t>(*ncols);
  h.ny = static_cast<std::int32_t>(*nrows);
  h.xInterval = *dx;
  h.yInterval = *dy;
  // A corner at 0 with cells of 10 puts the first node at 5, while a centre is taken as it stands.
  h.gridXMin = xCentre ? *xll : *xll + *dx * 0.5;
  h.gridYMin = yCentre ? *yll : *yll + *dy * 0.5;
  h.gridXMax = h.gridXMin + (h.nx - 1) * h.xInterval;
  h.gridYMax = h.gridYMin + (h.ny - 1) * h.yInterval;
  h.twoD = h.ny >= 2;
  if (nodata) h.missingValue = *nodata;
  // A single row is one-dimensional data: its Y position is dropped and the Y interval copies that
  // of X.
  if (!h.twoD) {
    h.gridYMin = h.gridYMax = 0;
    h.yInterval = h.xInterval;
    h.ny = 1;
  }
  c.dataOffset = dataStart ? dataStart : c.text.size();
  return ReadOutcome::Ok;
}

}  // namespace zq::gridfile
