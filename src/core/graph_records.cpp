// Defaults of the graph records, equal contour levels and the font-choice helpers.
#include "core/graph_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "maps/map_state.h"

namespace zq {

namespace {

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The search is case-sensitive, so callers lower the text first and pass lower-case words.
bool Contains(const std::string& haystack, const char* word) {
  return haystack.find(word) != std::string::npos;
}

// The defaults shared by the X and Y axes.
void InitAxis(GraphAxis& a, int majorTicks, const std::string& format) {
  a.titleText.clear();
  a.titleFontName = "Arial";
  a.titleFontSize = 8;
  a.titleFontStyle = "Normal";
  a.titleColor = 0;
  // The value font copies the title font, so these lines must follow the title assignments.
  a.valueFontName = a.titleFontName;
  a.valueFontSize = a.titleFontSize;
  a.valueFontStyle = a.titleFontStyle;
  a.majorTicks = majorTicks;
  a.minorTicks = 2;
  a.autoScale = true;
  a.autoMin = 0;
  a.autoMax = 1;
  a.userMin = 0;
  a.userMax = 1;
  a.axisMin = 0;
  a.axisMax = 1;
  a.numberFormat = format;
}

}  // namespace

void InitGraphDetails(GraphDetails& d, ChartStyle& style, const std::string& ownerName) {
  const Preferences& prefs = State().preferences;
  d.graphId = ownerName;
  d.seriesCount = 1;
  d.reservedCode = 0;
  d.legacyHeightWidth = 1.0;
  d.plotExteriorColor = d.plotInteriorColor = d.legendInteriorColor = prefs.graphBackgroundColor;

  auto textGroup = [](std::string& text, std::string& font, int32_t& size, std::string& fstyle,
                      Rgb& color) {
    text.clear();
    font = "Arial";
    size = 8;
    fstyle = "Normal";
    color = 0;
  };
  textGroup(d.titleText, d.titleFontName, d.titleFontSize, d.titleFontStyle, d.titleColor);
  textGroup(d.footnoteText, d.footnoteFontName, d.footnoteFontSize, d.footnoteFontStyle,
            d.footnoteColor);
  textGroup(d.legendText, d.legendFontName, d.legendFontSize, d.legendFontStyle, d.legendColor);

  // The table counts from 0 and the series from 1: series 4 takes kShapes[3], which is 10.
  static constexpr int32_t kShapes[10] = {11, 1, 1, 10, 1, 6, 1, 9, 1, 1};
  for (int i = 1; i <= 10; ++i) {
    d.symbolShape[i] = kShapes[i - 1];
    d.symbolSize[i] = 9;
    d.symbolColor[i] = 0;
  }

  InitAxis(d.xAxis, 4, prefs.fmtX);
  InitAxis(d.yAxis, 5, prefs.fmtZOriginal);

  // The Z axis copies part of the Y axis; its maximum, value colour and spare font stay.
  GraphAxis& z = d.zAxis;
  // This is a reference to the Y axis, so InitAxis must have filled that axis before the copies
  // below.
  const GraphAxis& y = d.yAxis;
  z.titleText = y.titleText;
  z.titleFontName = y.titleFontName;
  z.titleFontSize = y.titleFontSize;
  z.titleFontStyle = y.titleFontStyle;
  z.titleColor = y.titleColor;
  z.valueFontName = y.valueFontName;
  z.valueFontSize = y.valueFontSize;
  z.valueFontStyle = y.valueFontStyle;
  z.majorTicks = y.majorTicks;
  z.minorTicks = y.minorTicks;
  z.autoScale = y.autoScale;
  z.autoMin = y.autoMin;
  z.userMin = y.userMin;
  z.axisMin = y.axisMin;
  z.numberFormat = y.numberFormat;

  d.initialized = true;
  // The style defaults read graphId and chartKind, so this call comes after graphId is set.
  InitChartStyle(d, style);
}

void InitChartStyle(const GraphDetails& d, ChartStyle& s) {
  const std::string id = Lower(d.graphId);
  s.graphBorderType = 0;
  s.graphBorderWidth = 1;
  s.graphBorderPrinted = false;
  // Matching is by substring, so "comp" may stand anywhere in the id. "anisocrossmap" needs its
  // own test because it does not contain "anisomap".
  s.legendPresent = Contains(id, "comp") || Contains(id, "posting") || Contains(id, "anisomap") ||
                    Contains(id, "anisocrossmap") || Contains(id, "mapgraph") ||
                    Contains(id, "transect");
  s.legendShown = true;
  s.legendBorderType = 6;
  s.legendBorderWidth = 1;
  s.legendBorderPrinted = true;
  s.modelLinePresent = false;
  s.modelLineWidth = 1;
  s.modelLinePattern = 2;
  s.modelLineColor = 0;
  s.referenceLinePresent = false;
  s.referenceLineWidth = 1;
  s.referenceLinePattern = 4;
  s.referenceLineColor = 0;
  // kChart3D is 0, the default of chartKind, so a record whose kind was never set also gets axis
  // lines on all sides.
  s.axisLinesAllSides = Contains(id, "posting") || Contains(id, "polygon") || d.chartKind == kChart3D;
  s.axisLineWidth = 1;
  s.axisLineColor = 0;
  s.initialized = true;
}

void SetEqualContourLevels(ContourDetails& c) {
  // One lambda serves both level arrays with the same band count. With 4 bands from 0 to 10 the
  // step is 2.5 and levels 1 to 5 become 0, 2.5, 5, 7.5 and 10. Levels above bandCount + 1 keep
  // their old values.
  auto fill = [n = c.bandCount](std::array<double, 17>& levels, double lo, double hi) {
    if (n <= 0) {
      // No bands: only the maximum is stored, as level 1.
      levels[1] = hi;
      return;
    }
    const double step = (hi - lo) / n;
    levels[1] = lo;
    // The limit of 16 is the last index of the 17-element array, whatever bandCount holds.
    for (int i = 2; i <= n && i <= 16; ++i) levels[i] = levels[i - 1] + step;
    // The top level is assigned, not summed, so rounding in the steps cannot move it off the
    // maximum. With 16 or more bands it has no slot and is not stored.
    if (n + 1 <= 16) levels[n + 1] = hi;
  };
  fill(c.zLevels, c.dataZMin, c.dataZMax);
  fill(c.errorLevels, c.dataErrorMin, c.dataErrorMax);
}

FontChoice FontChoiceFromLabels(const std::string& name, const std::string& sizeText,
                                const std::string& styleText) {
  FontChoice f;
  f.name = name;
  // The label shows FontSizeText: the program's own number text, whatever the locale.
  const double size = FormattedTextToNumber(sizeText).value_or(8);
  // "10.5" gives 10 and "11.5" gives 12; text that yields no number gives 8.
  f.size = std::nearbyint(size);  // the default rounding mode sends halves to the even neighbour
  const std::string style = Lower(styleText);
  f.bold = Contains(style, "bold");
  f.italic = Contains(style, "italic");
  // "underline" also matches the "Underlined" that FontStyleText writes, so the effect survives a
  // round trip through the label.
  f.underline = Contains(style, "underline");
  f.strikeout = Contains(style, "strikethrough");
  f.color = 0;
  return f;
}

std::string FontStyleText(const FontChoice& f) {
  std::string s;
  if (f.bold) s += " Bold";
  if (f.italic) s += " Italic";
  if (f.underline) s += " Underlined";
  if (f.strikeout) s += " Strikethrough";
  if (s.empty()) return "Regular";
  // Each effect was added with a leading space, so dropping the first character turns " Bold
  // Italic" into "Bold Italic".
  return s.substr(1);
}

std::string FontSizeText(double size) { return FormatGeneral(size); }

}  // namespace zq
