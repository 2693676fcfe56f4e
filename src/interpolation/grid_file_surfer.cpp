// The Surfer ASCII grid ("DSAA", ".grd"): node counts, X, Y and Z ranges, then one line per
// grid row from the lowest Y up, each value followed by a tab. Nodes without an estimate hold
// Surfer's blank value.
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "interpolation/grid_file_text.h"

namespace zq::gridfile {

bool DetectSurfer(std::string_view line1) { return ContainsNoCase(line1, "DSAA") || ContainsNoCase(line1, "DSSA"); }

void WriteSurferHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim) {
  const HeaderPatterns p = ChooseHeaderPatterns(sim, true);
  const std::string xp = HeaderPatterns::Plus(p.x), yp = HeaderPatterns::Plus(p.y);
  PutLine(out, "DSAA");
  PutLine(out, FormatGeneral(h.nx) + "\t" + FormatGeneral(h.ny));
  PutLine(out, GridNumber(h.gridXMin, xp) + "\t" + GridNumber(h.gridXMax, xp));
  PutLine(out, GridNumber(h.gridYMin, yp) + "\t" + GridNumber(h.gridYMax, yp));
  PutLine(out, FormatNumber(h.zEstimateMin, p.e) + "\t" + FormatNumber(h.zEstimateMax, p.e));
}

namespace {

// The grid interval from a range and a node count, rounded to the decimals of the pattern
// plus two; an interval that rounds to 0 keeps three significant digits.
double SurferInterval(double lo, double hi, long long n, const std::string& pattern) {
  const double q = DecimalDifference(hi, lo) / static_cast<double>(n - 1);
  const double r = RoundHalfEven(q, static_cast<int>(DecimalsInFormat(pattern)) + 2);
  if (r != 0) return r;
  auto back = Number(FormatNumber(q, "0.00E+00"));
  return back ? *back : q;
}

}  // namespace

ReadOutcome ReadSurferHeader(ReadContext& c, std::string& errorText) {
  InterpolationSettings& h = c.header;
  const Preferences& prefs = State().preferences;
  errorText = grid_messages::kSurferFormat;
  LineCursor lines(c.text);
  std::string_view line;
  if (!lines.Next(line)) return ReadOutcome::Failed;
  TokenCursor tokens(c.text, lines.position());
  double v[8];
  for (double& x : v) {
    std::string_view t;
    if (!tokens.Next(t)) return ReadOutcome::Failed;
    auto n = Number(t);
    if (!n) return ReadOutcome::Failed;
    x = *n;
  }
  if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[0] < 2 || v[1] < 1 || v[0] > 2e9 || v[1] > 2e9)
    return ReadOutcome::Failed;  // nx of 1 leaves no interval
  const long long nx = static_cast<long long>(v[0]), ny = static_cast<long long>(v[1]);
  h.nx = static_cast<std::int32_t>(nx);
  h.ny = static_cast<std::int32_t>(ny);
  h.gridXMin = v[2];
  h.gridXMax = v[3];
  h.gridYMin = v[4];
  h.gridYMax = v[5];
  h.zEstimateMin = v[6];
  h.zEstimateMax = v[7];
  h.xInterval = SurferInterval(h.gridXMin, h.gridXMax, nx, prefs.fmtX);
  if (ny > 1) {
    h.twoD = true;
    h.yInterval = SurferInterval(h.gridYMin, h.gridYMax, ny, prefs.fmtY);
  } else {
    h.twoD = false;
    h.gridYMin = h.gridYMax = 0;
    h.yInterval = h.xInterval;
    h.ny = 1;
  }
  // The values start on the line after the Z range.
  LineCursor rest(c.text, tokens.position());
  rest.Next(line);
  c.dataOffset = rest.position();
  return ReadOutcome::Ok;
}

bool ReadRowGridNodes(const GridFileHandle& f, const InterpolationSettings& h, bool highestYFirst, GridNodes& n,
                      std::string& errorText, const NodeStep& step) {
  errorText = f.fileType == kGridArcInfo ? grid_messages::kArcInfoFormat : grid_messages::kSurferFormat;
  const std::string_view text(f.text);
  const std::size_t bytes = text.size() > f.dataOffset ? text.size() - f.dataOffset : 0;
  auto total = CheckedNodeCount(h.nx, h.ny, bytes, 2);
  if (!total) return false;
  n = GridNodes();
  n.z.assign(*total, h.missingValue);
  TokenCursor tokens(text, f.dataOffset);
  std::string_view t;
  std::size_t k = 0;
  while (tokens.Next(t)) {
    if (!Continue(step, k, tokens.position(), text, errorText)) return false;
    if (k >= *total) return false;  // more values than nodes
    auto v = Number(t);
    if (!v) return false;
    const std::size_t row = k / h.nx, ix = k % h.nx;
    const std::size_t iy = highestYFirst ? h.ny - 1 - row : row;
    n.z[iy * h.nx + ix] = IsSurferBlank(*v) ? h.missingValue : *v;
    ++k;
  }
  return k == *total;
}

}  // namespace zq::gridfile
