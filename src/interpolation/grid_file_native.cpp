// The native text grid (".krg", ".blk", ".pun", ".idw"): a header of 15 lines (two-
// dimensional) or 14 (one-dimensional) naming the method, the set, the grid and the run's
// statistics, then one line per node (X outer, Y inner) or per specified point.
#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "interpolation/grid_file_text.h"

namespace zq::gridfile {

namespace {

// Writes and reads a text grid whose header lines are known by their position, not by keys.
// WriteNativeHeader and ReadNativeHeader therefore follow the same sequence of lines, and a line
// added, dropped or moved in one needs the same change in the other. The dimension code, run mode
// and method found early in the header decide how later lines are understood. ReadNativeHeader
// ends by storing the start of the records in dataOffset and, for a grid, deriving nx and ny from
// ranges and intervals; ReadNativeNodes depends on these and on the method to split and place the
// records.
const char* IntervalSource(int runMode) {
  switch (runMode) {
    case kModeCrossValidation: return "Crossvalidation";
    case kModeJackknife: return "Jackknife";
    case kModeSpecifiedPoints: return "Specified points";
    default: return "Grid";
  }
}

// "   range: " + a + " - " + b.
std::string RangeLine(double a, double b, const std::string& pattern) {
  return "   range: " + FormatNumber(a, pattern) + " - " + FormatNumber(b, pattern);
}

// The range of the grid's nodes: every digit of the first and last node.
std::string GridRangeLine(double a, double b, const std::string& pattern) {
  return "   range: " + GridNumber(a, pattern) + " - " + GridNumber(b, pattern);
}

// The two numbers of "...: a - b" (after the first ":" at or after `from`, 0-based).
bool ReadRange(std::string_view line, double& lo, double& hi, std::size_t from = 0) {
  const std::size_t colon = line.find(':', from);
  if (colon == std::string_view::npos) return false;
  // The blanks around the dash tell the separator from a minus sign: "range: -5 - -2" splits into
  // -5 and -2.
  const std::size_t dash = line.find(" - ", colon + 1);
  if (dash == std::string_view::npos) return false;
  auto a = Number(line.substr(colon + 1, dash - colon - 1));
  auto b = Number(line.substr(dash + 3));
  if (!a || !b) return false;
  lo = *a;
  hi = *b;
  return true;
}

// The text between the first `open` (at or after `from`) and the next `close` ("" close: to
// the end of the line).
std::optional<double> Between(std::string_view line, char open, std::string_view close, std::size_t from = 0) {
  const std::size_t a = line.find(open, from);
  if (a == std::string_view::npos) return std::nullopt;
  // A missing `close` is a failure here, not a value that runs to the end of the line; only an
  // empty `close` allows that.
  std::size_t b = close.empty() ? line.size() : line.find(close, a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  return Number(line.substr(a + 1, b - a - 1));
}

}  // namespace

bool DetectNative(std::string_view line1) { return ContainsNoCase(line1, "Zequira"); }

// The run type comes from State(), not from `h`, so it must still be that of the run whose
// statistics are being written.
void WriteNativeHeader(std::ostream& out, const InterpolationSettings& h, const SimulationSettings& sim) {
  const AnalysisState& s = State();
  const HeaderPatterns p = ChooseHeaderPatterns(sim, false);
  const std::string xp = HeaderPatterns::Plus(p.x), yp = HeaderPatterns::Plus(p.y);
  const std::string zp = HeaderPatterns::Plus(p.z), ep = HeaderPatterns::Plus(p.e);
  const int runType = s.krgRunType;
  const bool twoD = h.twoD;

  PutLine(out, MethodTitle(h, sim, false));
  PutLine(out, "Set: " + h.setTitle);
  PutLine(out, std::string(twoD ? "Dimensions: 2; Interval source: " : "Dimensions: 1; Interval source: ") +
                   IntervalSource(h.runMode));
  if (h.runMode == kModeGrid) {
    if (twoD)
      PutLine(out, "Interpolation interval (x; y): " + GridNumber(h.xInterval, xp) + "; " + GridNumber(h.yInterval, yp));
    else
      PutLine(out, "Interpolation interval (x): " + GridNumber(h.xInterval, xp));
  } else if (h.runMode == kModeSpecifiedPoints) {
    PutLine(out, "   File: " + Trim(h.pointsFile));
  }
  PutLine(out, "X-coor: " + Trim(h.xTitle));
  PutLine(out, GridRangeLine(h.gridXMin, h.gridXMax, xp));
  if (twoD) {
    PutLine(out, "Y-coor: " + h.yTitle);
    PutLine(out, GridRangeLine(h.gridYMin, h.gridYMax, yp));
  }
  PutLine(out, "Z-est:  " + Trim(h.zTitle));
  PutLine(out, RangeLine(h.zEstimateMin, h.zEstimateMax, p.z));
  const bool probability = runType == kRunSimulation && sim.probabilityOutput == 1;
  // Error title and error range take two lines, and one dimension adds the band as a third. Runs
  // without error statistics fill the same places with blank lines or the threshold, so the mean
  // line keeps its position.
  if (runType == kRunDistanceWeighting) {
    PutLine(out, "");
    PutLine(out, "");
    if (!twoD) PutLine(out, "");
  } else if (probability) {
    PutLine(out, "Probability threshold: " + FormatNumber(sim.probabilityThreshold, "0.00000"));
    PutLine(out, "");
    if (!twoD) PutLine(out, "");
  } else {
    // The reader recognises a standard deviation by the "sd:" of this label. Both labels are 8
    // characters wide, so the title starts at character 9 in either case.
    PutLine(out, (h.errorAsSD ? "Z-sd:   " : "Z-var:  ") + Trim(h.errorTitle));
    PutLine(out, RangeLine(h.errorMin, h.errorMax, ep));
    if (!twoD)
      PutLine(out, (h.errorAsSD ? "Z +/-Zsd:       " : "Z +/-ZVariance: ") + FormatNumber(h.zBandMin, ep) + " - " +
                       FormatNumber(h.zBandMax, ep));
  }
  PutLine(out, "Mean Z-estimate (sd): " + FormatNumber(h.zEstimateMean, zp) + " (" + FormatNumber(h.zEstimateSD, ep) + ")");
  PutLine(out, "Valid N: " + FormatGeneral(h.validN) + "; Missing N: " + FormatGeneral(h.missingN) +
                   "; Missing Value Indicator: " + FormatGeneral(h.missingValue));
  // The titles follow the field order of the records, and the error column is left out for
  // distance weighting just as ReadNativeNodes expects. The reader skips this line without looking
  // at it.
  std::string titles = "X-Coordinate\t";
  if (twoD) titles += "Y-Coordinate\t";
  titles += "Z-Estimate\t";
  if (runType != kRunDistanceWeighting) titles += h.errorAsSD ? "EstStdDev\t" : "EstVariance\t";
  titles += runType == kRunSimulation ? "n Simulations" : "n";
  PutLine(out, titles);
}

// Fills c.header, c.sim and c.method while it parses, so a failed read can leave them partly
// changed. Silent is returned when the user declines a question, Legacy when the user agrees to
// have the file treated as the old format.
ReadOutcome ReadNativeHeader(ReadContext& c, std::string& errorText) {
  InterpolationSettings& h = c.header;
  errorText = grid_messages::kNativeFormat;
  LineCursor lines(c.text);
  std::string_view line;
  auto next = [&]() { return lines.Next(line); };
  if (!next()) return ReadOutcome::Failed;
  const std::string line1(line);

  // Version: the three characters after the last "v" (case-sensitive); "9.0" or "9,0".
  const std::size_t v = line1.rfind('v');
  // Stays 0 when the title has no "v" or no number after it, which sends the file down the legacy
  // path below.
  double version = 0;
  if (v != std::string::npos) {
    auto n = Number(std::string_view(line1).substr(v + 1, 3));
    if (n) version = *n;
  }
  if (version < 2) {
    if (MsgBox(grid_messages::kLegacyQuestion, titles::FileAlert, MsgButtons::OKCancel, MsgIcon::Warning) !=
        MsgAnswer::OK)
      return ReadOutcome::Silent;
    return ReadOutcome::Legacy;
  }
  // Only a default: an indicator in the "Valid N" line replaces it further down.
  if (version < 3) h.missingValue = -99;
  if (ContainsNoCase(line1, "compressed") &&
      MsgBox(grid_messages::kCompressedQuestion, titles::FileAlert, MsgButtons::OKCancel, MsgIcon::Warning) != MsgAnswer::OK)
    return ReadOutcome::Silent;

  // Method: a word counts only when it begins after the first character.
  auto has = [&](const char* w) { return FindNoCase(line1, w, 1) != std::string::npos; };
  // Tested before "krig", because "cokriging" contains that word too and would be taken for plain
  // kriging.
  if (has("cokrig")) {
    c.method = kRunCokriging;
    h.pointKriging = has("block") ? 0 : 1;
  } else if (has("krig")) {
    c.method = kRunKriging;
    h.pointKriging = has("block") ? 0 : 1;
  } else if (has("inverse")) {
    c.method = kRunDistanceWeighting;
  } else if (has("simulat")) {
    c.method = kRunSimulation;
    c.sim.probabilityOutput = has("probability") ? 1 : 0;
  } else {
    // The title names no known method, so the last four characters of the path decide, compared in
    // lower case; for example "A.BLK" means block kriging.
    std::string lower;
    for (char ch : c.path) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto ends = [&](const char* e) { return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, e) == 0; };
    if (ends(".blk")) {
      c.method = kRunKriging;
      h.pointKriging = 0;
    } else if (ends(".pun")) {
      c.method = kRunKriging;
      h.pointKriging = 1;
    } else if (ends(".idw")) {
      c.method = kRunDistanceWeighting;
    } else {
      errorText = grid_messages::kFileFormatError;
      return ReadOutcome::Failed;
    }
  }

  if (!next()) return ReadOutcome::Failed;
  h.setTitle = Trim(From(line, 6));
  if (!next()) return ReadOutcome::Failed;
  // In "Dimensions: 1" the digit is at index 12. Anything other than "1" there, or a shorter line,
  // counts as two-dimensional.
  h.twoD = !(line.size() >= 13 && line[12] == '1');
  // When none of these words occurs, runMode keeps the value the caller's header already had.
  if (ContainsNoCase(line, "grid") || ContainsNoCase(line, "calculated")) h.runMode = kModeGrid;
  else if (ContainsNoCase(line, "specified")) h.runMode = kModeSpecifiedPoints;
  else if (ContainsNoCase(line, "crossvalidation")) h.runMode = kModeCrossValidation;
  else if (ContainsNoCase(line, "jackknife")) h.runMode = kModeJackknife;

  if (!next()) return ReadOutcome::Failed;
  if (h.runMode == kModeGrid) {
    if (h.twoD) {
      auto x = Between(line, ':', ";");
      // The label "(x; y):" has a semicolon of its own, so the search starts at the colon. In
      // "Interpolation interval (x; y): 5; 10" this finds the one after 5 and y becomes 10.
      const std::size_t semi = line.find(';', line.find(':') == std::string_view::npos ? 0 : line.find(':'));
      if (!x || semi == std::string_view::npos) return ReadOutcome::Failed;
      auto y = Number(line.substr(semi + 1));
      if (!y) return ReadOutcome::Failed;
      h.xInterval = *x;
      h.yInterval = *y;
    } else {
      auto x = Between(line, ':', "");
      if (!x) return ReadOutcome::Failed;
      h.xInterval = h.yInterval = *x;
    }
  } else if (h.runMode == kModeSpecifiedPoints) {
    h.pointsFile = Trim(From(line, 10));
  }

  if (!next()) return ReadOutcome::Failed;
  h.xTitle = Trim(From(line, 9));
  if (!next() || !ReadRange(line, h.gridXMin, h.gridXMax)) return ReadOutcome::Failed;
  if (h.twoD) {
    if (!next()) return ReadOutcome::Failed;
    h.yTitle = Trim(From(line, 9));
    if (!next() || !ReadRange(line, h.gridYMin, h.gridYMax)) return ReadOutcome::Failed;
  } else {
    // One-dimensional files have no Y lines; these values describe a single row at Y = 0, so code
    // that uses ny and the Y limits still works.
    h.gridYMin = h.gridYMax = 0;
    h.yInterval = h.xInterval;
    h.ny = 1;
  }
  if (!next()) return ReadOutcome::Failed;
  h.zTitle = Trim(From(line, 9));
  if (!next() || !ReadRange(line, h.zEstimateMin, h.zEstimateMax)) return ReadOutcome::Failed;

  const bool probability = c.method == kRunSimulation && c.sim.probabilityOutput == 1;
  // Passes the lines that stand in for the error statistics: two, or three in one dimension, as
  // WriteNativeHeader lays them out. Only the probability threshold holds a value.
  if (c.method == kRunDistanceWeighting || probability) {
    if (probability) {
      if (!next()) return ReadOutcome::Failed;
      auto t = Between(line, ':', "");
      if (!t) return ReadOutcome::Failed;
      c.sim.probabilityThreshold = *t;
      if (!next()) return ReadOutcome::Failed;
    } else {
      if (!next() || !next()) return ReadOutcome::Failed;
    }
    if (!h.twoD && !next()) return ReadOutcome::Failed;
  } else {
    if (!next()) return ReadOutcome::Failed;
    h.errorAsSD = ContainsNoCase(line, "sd:");
    h.errorTitle = Trim(From(line, 9));
    if (!next() || !ReadRange(line, h.errorMin, h.errorMax)) return ReadOutcome::Failed;
    if (!h.twoD) {
      if (!next()) return ReadOutcome::Failed;
      if (version >= 9) {
        if (!ReadRange(line, h.zBandMin, h.zBandMax)) return ReadOutcome::Failed;
      } else {
        // Older files: the band numbers start at character 11.
        const std::string_view rest = From(line, 11);
        const std::size_t dash = rest.find(" - ");
        if (dash == std::string_view::npos) return ReadOutcome::Failed;
        auto a = Number(rest.substr(0, dash));
        auto b = Number(rest.substr(dash + 3));
        if (!a || !b) return ReadOutcome::Failed;
        h.zBandMin = *a;
        h.zBandMax = *b;
      }
    }
  }

  if (!next()) return ReadOutcome::Failed;
  {
    auto mean = Between(line, ':', "(");
    // The search starts at 22 to pass the "(" of the label, which is at index 16. "Mean Z-estimate
    // (sd): 12.5 (3.1)" gives mean 12.5 and deviation 3.1.
    auto sd = Between(line, '(', ")", 22);
    if (!mean || !sd) return ReadOutcome::Failed;
    h.zEstimateMean = *mean;
    h.zEstimateSD = *sd;
  }
  if (!next()) return ReadOutcome::Failed;
  {
    auto valid = Between(line, ':', ";");
    // Searching from the first ";" passes the "N:" of "Valid N:". In "Valid N: 120; Missing N: 5;
    // Missing Value Indicator: -99" the counts become 120 and 5.
    const std::size_t mn = FindNoCase(line, "N:", line.find(';') == std::string_view::npos ? line.size() : line.find(';'));
    if (!valid || mn == std::string_view::npos) return ReadOutcome::Failed;
    std::size_t end = line.find(';', mn);
    auto missing = Number(line.substr(mn + 2, end == std::string_view::npos ? std::string_view::npos : end - mn - 2));
    if (!missing) return ReadOutcome::Failed;
    h.validN = *valid;
    // Distance weighting writes no error column: its nodes have no error values to count.
    h.fileValidN = c.method == kRunDistanceWeighting ? 0 : h.validN;
    h.missingN = *missing;
    // The indicator is optional, and without it missingValue keeps its earlier value. When the
    // label is present, though, an unreadable number fails the whole header.
    const std::size_t ind = FindNoCase(line, "indicator:");
    if (ind != std::string_view::npos) {
      auto mv = Number(From(line, ind + 12));
      if (!mv) return ReadOutcome::Failed;
      h.missingValue = *mv;
    }
  }
  if (!next()) return ReadOutcome::Failed;  // column titles
  c.dataOffset = lines.position();

  if (h.runMode == kModeGrid) {
    auto count = [](double lo, double hi, double step) -> std::optional<long long> {
      // The limits and the step were read from printed text, so the quotient is rounded to a whole
      // number of steps before adding the first node: 0 to 100 by 25 is 4 steps and 5 nodes.
      const double n = RoundHalfEven(DecimalQuotient(DecimalDifference(hi, lo), step), 0) + 1;
      // Checked before the cast. A step whose sign opposes the range is rejected too: 0 to 100 by
      // -25 gives -3.
      if (!std::isfinite(n) || n < 1 || n > 2e9) return std::nullopt;
      return static_cast<long long>(n);
    };
    // A zero interval cannot be divided by, so nx then keeps the value it had.
    if (h.xInterval != 0) {
      auto n = count(h.gridXMin, h.gridXMax, h.xInterval);
      if (!n) return ReadOutcome::Failed;
      h.nx = static_cast<std::int32_t>(*n);
    }
    if (h.twoD && h.yInterval != 0) {
      auto n = count(h.gridYMin, h.gridYMax, h.yInterval);
      if (!n) return ReadOutcome::Failed;
      h.ny = static_cast<std::int32_t>(*n);
    }
  }
  return ReadOutcome::Ok;
}

// Grid nodes go into arrays sized in advance, specified points are appended as they come. A false
// return can leave `n` partly filled, so it must not be used then.
bool ReadNativeNodes(const GridFileHandle& f, const InterpolationSettings& h, GridNodes& n, std::string& errorText,
                     const NodeStep& step) {
  errorText = grid_messages::kNativeFormat;
  const bool idw = f.method == kRunDistanceWeighting;
  // Coordinates, estimate, error if there is one, and count: 5 fields for two-dimensional kriging,
  // 3 for one-dimensional distance weighting.
  const int fields = (h.twoD ? 2 : 1) + 1 + (idw ? 0 : 1) + 1;
  const std::string_view text(f.text);
  // An offset past the end gives 0 bytes; the plain unsigned subtraction would wrap to a huge
  // size.
  const std::size_t bytes = text.size() > f.dataOffset ? text.size() - f.dataOffset : 0;
  const bool grid = h.runMode == kModeGrid;
  std::size_t total = 0;
  n = GridNodes();
  if (grid) {
    // Every record takes at least one character and a separator per field.
    auto checked = CheckedNodeCount(h.nx, h.ny, bytes, 2 * fields);
    if (!checked) return false;
    total = *checked;
    n.z.assign(total, h.missingValue);
    if (!idw) n.error.assign(total, h.missingValue);
    n.count.assign(total, 0);
  }
  LineCursor lines(text, f.dataOffset);
  std::string_view line;
  std::string_view item[6];
  std::size_t k = 0;
  for (std::size_t seen = 0; lines.Next(line); ++seen) {
    if (!Continue(step, seen, lines.position(), text, errorText)) return false;
    const int got = SplitFields(line, item, 5);
    if (got == 0) continue;
    // The match must be exact, since the count is taken from the last field; it also keeps the
    // loop below within `v`, as `fields` is at most 5.
    if (got != fields) return false;
    double v[5];
    for (int i = 0; i < fields; ++i) {
      auto x = Number(item[i]);
      if (!x) return false;
      v[i] = *x;
    }
    const int zAt = h.twoD ? 2 : 1;
    std::size_t at = k;
    if (grid) {
      if (k >= total) return false;  // more records than the header's grid
      // The file runs through Y first, while the arrays run through X first. With nx 4 and ny 5,
      // record 7 has ix 1 and iy 2 and goes to index 2 * 4 + 1 = 9. The record's own coordinates
      // must be numbers but do not affect its place.
      const std::size_t ix = k / h.ny, iy = k - ix * h.ny;
      at = iy * h.nx + ix;
    } else {
      // Specified points have no regular spacing, so their coordinates are kept. Each array grows
      // by one here, which makes index k valid for the assignments below.
      n.x.push_back(v[0]);
      n.y.push_back(h.twoD ? v[1] : 0.0);
      n.z.push_back(0);
      if (!idw) n.error.push_back(0);
      n.count.push_back(0);
    }
    n.z[at] = v[zAt];
    if (!idw) n.error[at] = v[zAt + 1];
    n.count[at] = std::lround(v[fields - 1]);
    ++k;
  }
  // Only a grid has an expected number of records; a list of points may end anywhere, even before
  // its first record.
  if (grid && k != total) return false;  // truncated
  return true;
}

}  // namespace zq::gridfile
