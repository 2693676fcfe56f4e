// The GSLib grid (".out"): a title line carrying the grid ("nx=..; xmin=..; xsiz=..; ny=..;
// ymin=..; ysiz=.."), the number of variables and their names, then one record per node with
// X fastest from the lowest Y up (GSLIB's grid order, Deutsch and Journel 1998, section II.1).
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation/grid_file_text.h"

namespace zq::gridfile {

// Writes and reads grids whose title line carries the geometry as key=value pairs. Reading goes
// over the text twice: ReadGSLibHeader parses the title, fills the header record and leaves the
// start of the records in dataOffset, then ReadGSLibNodes starts at that offset and sizes its
// arrays from nx and ny. Both take the number of variables from GSLibVariables, so they agree on
// the layout. Each puts the format message into errorText before its first check, so an early
// return needs no message of its own.
bool DetectGSLib(std::string_view line1) { return ContainsNoCase(line1, "GSLIB"); }

void WriteGSLibHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim) {
  const HeaderPatterns p = ChooseHeaderPatterns(sim, true);
  const std::string xp = HeaderPatterns::Plus(p.x);
  const bool idw = State().krgRunType == kRunDistanceWeighting;
  // The Y values of the title line use the X pattern.
  PutLine(out, MethodTitle(h, sim, true) + "; GSLib format: nx=" + FormatGeneral(h.nx) + "; xmin=" +
                   GridNumber(h.gridXMin, xp) + "; xsiz=" + GridNumber(h.xInterval, xp) + "; ny=" +
                   FormatGeneral(h.ny) + "; ymin=" + GridNumber(h.gridYMin, xp) + "; ysiz=" +
                   GridNumber(h.yInterval, xp));
  // The count must equal the number of name lines below, because ReadGSLibHeader skips that many
  // before the records.
  PutLine(out, idw ? "1" : "3");
  PutLine(out, "Z-Estimate");
  if (!idw) {
    // ReadGSLibHeader looks for "stddev" in this name to restore errorAsSD, so the two names must
    // keep that difference.
    PutLine(out, h.errorAsSD ? "EstimationStdDev" : "EstimationVariance");
    PutLine(out, "Neighbors");
  }
}

namespace {

// The number after `key` up to the next ";" (to the end of the line when `toEnd`).
std::optional<double> KeyValue(std::string_view line, std::string_view key, bool toEnd = false) {
  const std::size_t at = FindNoCase(line, key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  std::size_t end = toEnd ? line.size() : line.find(';', start);
  // Without a ";" the value runs to the end of the line. Key "nx=" in "nx=25; xmin=0" gives "25".
  if (end == std::string_view::npos) end = line.size();
  return Number(line.substr(start, end - start));
}

}  // namespace

int GSLibVariables(std::string_view text, int& headerLines) {
  LineCursor lines(text);
  std::string_view line;
  headerLines = 0;
  if (!lines.Next(line) || !lines.Next(line)) return -1;
  std::string_view f[2];
  if (SplitFields(line, f, 1) != 1) return -1;
  auto n = WholeNumber(f[0]);
  if (!n || *n < 1 || *n > 500) return -1;
  headerLines = 2 + static_cast<int>(*n);
  return static_cast<int>(*n);
}

ReadOutcome ReadGSLibHeader(ReadContext& c, std::string& errorText) {
  InterpolationSettings& h = c.header;
  errorText = grid_messages::kGSLibFormat;
  LineCursor lines(c.text);
  std::string_view line;
  if (!lines.Next(line)) return ReadOutcome::Failed;
  auto nx = KeyValue(line, "nx=");
  auto xmin = KeyValue(line, "xmin=");
  auto xsiz = KeyValue(line, "xsiz=");
  auto ny = KeyValue(line, "ny=");
  // Checked while still doubles: whole numbers from 1 to 2e9 fit 32 bits, so the casts below
  // cannot overflow.
  if (!nx || !xmin || !xsiz || !ny || *nx != std::floor(*nx) || *ny != std::floor(*ny) || *nx < 1 || *ny < 1 ||
      *nx > 2e9 || *ny > 2e9)
    return ReadOutcome::Failed;
  h.nx = static_cast<std::int32_t>(*nx);
  h.gridXMin = *xmin;
  h.xInterval = *xsiz;
  // The last node lies nx - 1 steps from the first: xmin 10, xsiz 5 and nx 4 give 25.
  h.gridXMax = h.gridXMin + (h.nx - 1) * h.xInterval;
  // A single row makes the grid one-dimensional; ymin and ysiz are then not looked up and may be
  // absent.
  if (*ny < 2) {
    h.twoD = false;
    h.gridYMin = h.gridYMax = 0;
    h.yInterval = h.xInterval;
    h.ny = 1;
  } else {
    auto ymin = KeyValue(line, "ymin=");
    auto ysiz = KeyValue(line, "ysiz=", true);
    if (!ymin || !ysiz) return ReadOutcome::Failed;
    h.twoD = true;
    h.ny = static_cast<std::int32_t>(*ny);
    h.gridYMin = *ymin;
    h.yInterval = *ysiz;
    h.gridYMax = h.gridYMin + (h.ny - 1) * h.yInterval;
  }
  int headerLines = 0;
  const int nvar = GSLibVariables(c.text, headerLines);
  if (nvar < 1) return ReadOutcome::Failed;
  lines.Next(line);  // the count
  // Names after the second are not kept, but their lines must be passed for dataOffset to land on
  // the first record.
  for (int v = 1; v <= nvar; ++v) {
    if (!lines.Next(line)) return ReadOutcome::Failed;
    if (v == 1) h.zTitle = Trim(line);
    if (v == 2) {
      h.errorTitle = Trim(line);
      h.errorAsSD = ContainsNoCase(line, "stddev");
    }
  }
  c.dataOffset = lines.position();
  return ReadOutcome::Ok;
}

bool ReadGSLibNodes(const GridFileHandle& f, const InterpolationSettings& h, GridNodes& n, std::string& errorText,
                    const NodeStep& step) {
  errorText = grid_messages::kGSLibFormat;
  int headerLines = 0;
  const int nvar = GSLibVariables(f.text, headerLines);
  if (nvar < 1) return false;
  const std::string_view text(f.text);
  const std::size_t bytes = text.size() > f.dataOffset ? text.size() - f.dataOffset : 0;
  auto total = CheckedNodeCount(h.nx, h.ny, bytes, 2 * static_cast<std::size_t>(nvar));
  if (!total) return false;
  n = GridNodes();
  n.z.assign(*total, h.missingValue);
  if (nvar >= 2) n.error.assign(*total, h.missingValue);
  // Records are lines: the declared variables, and the neighbour count after a single
  // estimate (the layout of distance-weighting output).
  n.count.assign(*total, 0);
  LineCursor lines(text, f.dataOffset);
  std::string_view line;
  std::string_view item[8];
  std::size_t k = 0;
  for (std::size_t seen = 0; lines.Next(line); ++seen) {
    if (!Continue(step, seen, lines.position(), text, errorText)) return false;
    const int got = SplitFields(line, item, 7);
    if (got == 0) continue;
    // Extra fields are tolerated, missing ones are not; the test on k stops a surplus record from
    // being stored past the arrays.
    if (got < nvar || k >= *total) return false;
    auto z = Number(item[0]);
    if (!z) return false;
    n.z[k] = *z;
    if (nvar >= 2) {
      auto e = Number(item[1]);
      if (!e) return false;
      n.error[k] = *e;
    }
    // Three or more variables put the count in the third field, one variable with a second field
    // puts it there; otherwise the count stays 0.
    const int countAt = nvar >= 3 ? 2 : (nvar == 1 && got >= 2 ? 1 : -1);
    if (countAt >= 0) {
      auto c = Number(item[countAt]);
      if (!c) return false;
      n.count[k] = std::lround(*c);
    }
    ++k;
  }
  return k == *total;
}

}  // namespace zq::gridfile
