// Line and token cursors, number reading, header patterns and the method title shared by the
// grid-file layouts.
#include "interpolation/grid_file_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"

namespace zq::gridfile {

// An empty line between two line ends comes back as an empty view, but a line end that closes the
// text adds no further line. On false, `line` keeps its old value.
bool LineCursor::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  std::size_t end = start;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
  line = text_.substr(start, end - start);
  pos_ = end;
  // CR and LF are each optional here, so CR LF counts as one line end and not two: "a\r\n\r\nb"
  // gives "a", "" and "b".
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

namespace {
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

// The position is left right behind the token, before its separator. ReadSurferHeader relies on
// this: a LineCursor started there finishes the current line, and the values begin on the next.
bool TokenCursor::Next(std::string_view& token) {
  while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
  token = text_.substr(start, pos_ - start);
  return true;
}

int SplitFields(std::string_view line, std::string_view* fields, int max) {
  int n = 0;
  TokenCursor t(line);
  std::string_view tok;
  while (t.Next(tok)) {
    // An item too many returns max + 1, which a caller can tell from a line of exactly `max`
    // items, and `fields` is not written past its end.
    if (n == max) return max + 1;
    fields[n++] = tok;
  }
  return n;
}

std::optional<double> Number(std::string_view text) {
  // Fast path for the plain form that grid values nearly always have.
  if (!text.empty() && text.front() != ' ' && text.back() != ' ') {
    double d;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars must have used up the whole text. For "1,5" it stops at the comma, so the text
    // goes on to StoredTextToNumber instead of being read as 1.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(d)) return d;
  }
  auto v = StoredTextToNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<long long> WholeNumber(std::string_view text) {
  auto v = Number(text);
  // Up to 9e15, below 2^53, a double holds each whole number exactly, and the cast stays within
  // long long.
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 9e15) return std::nullopt;
  return static_cast<long long>(*v);
}

std::string Trim(std::string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  return std::string(text.substr(a, b - a));
}

std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from) {
  if (word.empty() || word.size() > text.size()) return std::string_view::npos;
  // A `from` too near the end for `word` to fit skips the loop and gives npos.
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < word.size() && std::tolower(static_cast<unsigned char>(text[i + j])) ==
                                  std::tolower(static_cast<unsigned char>(word[j])))
      ++j;
    if (j == word.size()) return i;
  }
  return std::string_view::npos;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  return FindNoCase(text, word) != std::string_view::npos;
}

std::string_view From(std::string_view line, std::size_t from) {
  // Testing `from` against 0 first keeps `from - 1` from wrapping around.
  return from >= 1 && from - 1 < line.size() ? line.substr(from - 1) : std::string_view();
}

void PutLine(std::ostream& out, std::string_view line) {
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.write("\r\n", 2);
}

std::string GridNumber(double value, const std::string& pattern) {
  std::string text = FormatNumber(value, pattern);
  // Only a plain pattern of digits and a point is widened; any other shows what it shows.
  if (pattern.find_first_not_of("#0.,") != std::string::npos || !std::isfinite(value)) return text;
  // Fifteen significant digits drop binary noise, so 0.30000000000000004 counts as shown whole by
  // "0.3".
  const double exact = RoundSignificant(value, 15);
  std::string widened = pattern;
  // Adds one decimal per pass until the text reads back as `exact`: 2.125 under "0.0" grows to
  // "0.00" and then stops at "0.000". The limit of 15 ends the loop for values that never match.
  for (int extra = 0; extra < 15; ++extra) {
    const auto shown = FormattedTextToNumber(text);
    if (!shown || *shown == exact) break;
    widened = AddFormatDecimal(widened);
    text = FormatNumber(value, widened);
  }
  return text;
}

std::string PlainPattern(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size());
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"') quoted = !quoted;
    // Drops grouping commas only, so "#,##0.0" becomes "###0.0"; a comma inside quotes or before
    // another character stays.
    if (!quoted && c == ',' && i + 1 < pattern.size() && (pattern[i + 1] == '#' || pattern[i + 1] == '0')) continue;
    out += c;
  }
  return out;
}

bool ProbabilitySimulation(const SimulationSettings& sim) {
  return State().krgRunType == kRunSimulation && sim.probabilityOutput == 1;
}

HeaderPatterns ChooseHeaderPatterns(const SimulationSettings& sim, bool plain) {
  const AnalysisState& s = State();
  const Preferences& p = s.preferences;
  const bool transformed = s.transformTypeZ != 0;
  HeaderPatterns h;
  h.x = p.fmtX;
  h.y = p.fmtY;
  const std::string zPlain = transformed ? p.fmtZTransformed : p.fmtZOriginal;
  if (ProbabilitySimulation(sim)) {
    h.z = "0.000";
    // In a probability run E takes the Z pattern, not the variance pattern of the other runs.
    h.e = zPlain;
  } else {
    h.z = zPlain;
    h.e = transformed ? p.fmtZSVarTransformed : p.fmtZSVarOriginal;
  }
  if (plain) {
    h.x = PlainPattern(h.x);
    h.y = PlainPattern(h.y);
    h.z = PlainPattern(h.z);
    h.e = PlainPattern(h.e);
  }
  return h;
}

std::string MethodTitle(const InterpolationSettings& h, const SimulationSettings& sim, bool gslib) {
  const AnalysisState& s = State();
  switch (s.krgRunType) {
    case kRunDistanceWeighting: return "Zequira Output: Inverse Distance Weighting Interpolation File v9.0";
    case kRunCokriging:
      // Cokriging takes its point or block choice from the analysis state, whereas the default
      // case takes it from the header `h`.
      return s.krgCokrigSettings.pointKriging == 0 ? "Zequira Output: Block CoKriging Interpolation File v9.0"
                                                   : "Zequira Output: Punctual CoKriging Interpolation File v9.0";
    case kRunSimulation:
      if (sim.probabilityOutput == 1) return "Zequira Output: Conditional Simulation (Probability) File v9.0";
      return gslib ? "Zequira Output: Conditional Simulation File v7.0" : "Zequira Output: Conditional Simulation File v9.0";
    default:
      return h.pointKriging == 0 ? "Zequira Output: Block Kriging Interpolation File v9.0"
                                             : "Zequira Output: Punctual Kriging Interpolation File v9.0";
  }
}

void FileAlert(std::string_view text) { MsgBox(text, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning); }

std::optional<std::size_t> CheckedNodeCount(long long nx, long long ny, std::size_t bytes, std::size_t minBytes) {
  if (nx < 1 || ny < 1) return std::nullopt;
  // The product is formed in long double because nx * ny could overflow long long with counts read
  // from a file.
  const long double n = static_cast<long double>(nx) * static_cast<long double>(ny);
  // The extra 1 allows for a last value without a separator: 3 x 2 nodes at 2 characters pass with
  // 11 bytes and are refused with 10. ReadRowGridNodes makes this check before it allocates the
  // nodes, so a header cannot claim a grid far larger than its text.
  if (n * static_cast<long double>(minBytes) > static_cast<long double>(bytes) + 1) return std::nullopt;
  return static_cast<std::size_t>(n);
}

}  // namespace zq::gridfile
