// The posting file of an interpolation run.
#include "interpolation/posting_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/analysis_state.h"
#include "core/atomic_file.h"
#include "core/number_format.h"
#include "interpolation/grid_file_text.h"

namespace zq {

// Works on the last four characters only, so just a dot plus three characters counts as an
// extension. "a.b/c" ends in ".b/c", whose slash shows that the dot belongs to a folder, and gives
// "a.b/c.pos". "out/.krg" has nothing before the dot, so it is kept whole and gives
// "out/.krg.pos".
std::string PostingFileName(std::string_view outputFile) {
  std::string base(outputFile);
  const std::size_t n = base.size();
  if (n >= 4 && base[n - 4] == '.') {
    const std::string_view tail = std::string_view(base).substr(n - 4);
    const bool inName = tail.find('/') == std::string_view::npos && tail.find('\\') == std::string_view::npos;
    const bool hiddenName = n == 4 || base[n - 5] == '/' || base[n - 5] == '\\';
    if (inName && !hiddenName) base.resize(n - 4);
  }
  return base + ".pos";
}

// An early return leaves the temporary file uncommitted; only Commit at the end puts the new
// posting file in place.
bool WritePostingFile(const std::string& path) {
  const AnalysisState& s = State();
  const InterpolationSettings& k = s.krgSettings;
  AtomicFile out(path);
  if (!out.ok()) return false;
  std::ostream& o = out.stream();
  auto line = [&o](const std::string& text) { o << text << "\r\n"; };
  line("Zequira Posting File v7.0");
  line("Set name: " + k.setTitle);
  if (k.twoD) line("2d: " + k.xTitle + "\t" + k.yTitle + "\t" + k.zTitle);
  else line("1d: " + k.xTitle + "\t" + k.zTitle);
  // The count is held to the shortest array that is read below, so a count larger than the data
  // cannot index past an end. A negative count gives no records. Y limits the count only in 2-D,
  // since a 1-D record does not use it.
  const double counted = RoundHalfEven(s.statsZTransformed.count, 0);
  std::size_t n = counted > 0 ? static_cast<std::size_t>(counted) : 0;
  n = std::min({n, s.dataX.size(), s.dataZTransformed.size()});
  if (k.twoD) n = std::min(n, s.dataY.size());
  // Grouping commas would read back as decimal commas.
  const std::string fx = gridfile::PlainPattern(s.preferences.fmtX);
  const std::string fy = gridfile::PlainPattern(s.preferences.fmtY);
  const std::string fz = gridfile::PlainPattern(s.runZFormat);
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text = FormatNumber(s.dataX[i], fx);
    text += '\t';
    if (k.twoD) {
      text += FormatNumber(s.dataY[i], fy);
      text += '\t';
    }
    text += FormatNumber(s.dataZTransformed[i], fz);
    line(text);
  }
  return out.Commit();
}

// Points are cleared first, but a Bad found among the records leaves those read so far in them, so
// use the points only after Ok.
PostingRead ReadPostingFile(const std::string& path, PostingPoints& points) {
  using gridfile::LineCursor;
  points = PostingPoints();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return PostingRead::Missing;
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PostingRead::Bad;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return PostingRead::Bad;
  }
  // Done on the whole text before any token is read, so "3,5" reads as 3.5. A grouping comma would
  // turn into a second decimal point.
  std::replace(text.begin(), text.end(), ',', '.');

  long lines = 0;
  {
    LineCursor all(text);
    std::string_view l;
    while (all.Next(l)) ++lines;
  }
  // Three header lines and at least one more, which also keeps the capacity below at 1 or higher.
  if (lines < 4) return PostingRead::Bad;
  LineCursor cursor(text);
  std::string_view line1, line2, line3;
  cursor.Next(line1);
  cursor.Next(line2);
  cursor.Next(line3);
  if (!gridfile::ContainsNoCase(line1, "posting file")) return PostingRead::Bad;
  if (gridfile::ContainsNoCase(line3, "2d")) points.twoD = true;
  else if (gridfile::ContainsNoCase(line3, "1d")) points.twoD = false;
  else return PostingRead::Bad;

  // A file of 10 lines may hold at most 7 records.
  const std::size_t capacity = static_cast<std::size_t>(lines - 3);
  const int perRecord = points.twoD ? 3 : 2;
  gridfile::TokenCursor tokens(text, cursor.position());
  std::string_view token;
  double v[3];
  int got = 0;
  // Numbers are gathered into v until a record is full. In a 2-D file the numbers 1 2 9 3 4 8 give
  // the points (1, 2) and (3, 4); 9 and 8 are the dropped Z values.
  while (tokens.Next(token)) {
    auto n = gridfile::Number(token);
    if (!n) return PostingRead::Bad;
    v[got++] = *n;
    if (got < perRecord) continue;
    got = 0;
    if (points.x.size() >= capacity) return PostingRead::Bad;
    points.x.push_back(v[0]);
    points.y.push_back(v[1]);  // 2-D: Y; 1-D: the sample's Z
  }
  // Numbers left over mean that the last record was cut short, as with 7 numbers in a 2-D file.
  if (got != 0) return PostingRead::Bad;
  return PostingRead::Ok;
}

}  // namespace zq
