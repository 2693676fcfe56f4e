// Data bounds of the 2-D chart and the font-style words.
#include "chart/chart2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace zq::chart {

// Sets font effects from style words and finds the data extent of a 2-D chart. Words match as
// substrings in any case, and each call overwrites all four effects. DataBounds makes one pass
// over the shown series, reading x and y in pairs.
void ApplyFontStyle(Font& f, const std::string& words) {
  std::string s = words;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  f.bold = s.find("bold") != std::string::npos;
  f.italic = s.find("italic") != std::string::npos;
  f.underline = s.find("underline") != std::string::npos;
  f.strikeout = s.find("strikethrough") != std::string::npos;
}

bool Chart2D::DataBounds(double& xmin, double& xmax, double& ymin, double& ymax) const {
  const double inf = std::numeric_limits<double>::infinity();
  xmin = ymin = inf;
  xmax = ymax = -inf;
  for (const auto& s : series) {
    if (!s.shown) continue;
    const size_t n = std::min(s.x.size(), s.y.size());
    for (size_t i = 0; i < n; ++i) {
      const double x = s.x[i], y = s.y[i];
      if (IsHole(x) || IsHole(y) || !std::isfinite(x) || !std::isfinite(y)) continue;
      if (xAxis.logScale && x <= 0) continue;
      if (yAxis.logScale && y <= 0) continue;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  }
  // Bars start at zero, which a log axis cannot show.
  if (chartType == kBar && ymin > 0 && !yAxis.logScale) ymin = 0;
  // Without a usable point xmin is still +inf and xmax -inf, which gives false.
  return xmin <= xmax;
}

}  // namespace zq::chart
