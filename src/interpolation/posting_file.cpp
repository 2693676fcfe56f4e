// The posting file of an interpolation run.
#include "interpolation/posting_file.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/atomic_file.h"
#include "core/number_format.h"

namespace zq {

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
  const double counted = RoundHalfEven(s.statsZTransformed.count, 0);
  std::size_t n = counted > 0 ? static_cast<std::size_t>(counted) : 0;
  n = std::min({n, s.dataX.size(), s.dataZTransformed.size()});
  if (k.twoD) n = std::min(n, s.dataY.size());
  const std::string& fx = s.preferences.fmtX;
  const std::string& fy = s.preferences.fmtY;
  const std::string& fz = s.runZFormat;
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

}  // namespace zq
