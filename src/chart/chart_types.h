// Building blocks shared by the 2-D and 3-D chart models: colours, fonts, line and symbol
// styles, borders, text blocks, legends and labels. The numeric codes are those the graph
// records carry (line patterns, symbol shapes, fill patterns, border types).
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

namespace zq::chart {

inline constexpr Rgb kBlack = 0;
inline constexpr Rgb kWhite = 16777215;
inline constexpr Rgb kTransparent = -1;

inline int RedOf(Rgb c) { return c & 0xff; }
inline int GreenOf(Rgb c) { return (c >> 8) & 0xff; }
inline int BlueOf(Rgb c) { return (c >> 16) & 0xff; }

// Line pattern codes.
enum LinePattern { kLineNone = 1, kLineSolid = 2, kLineLongDash = 3, kLineDotted = 4,
                   kLineShortDash = 5, kLineLongShortLongDash = 6, kLineDashDot = 7 };
// Symbol shape codes.
enum SymbolShape { kSymbolNone = 1, kSymbolFilledCircle, kSymbolFilledSquare, kSymbolFilledTriangle,
                   kSymbolFilledDiamond, kSymbolStar, kSymbolVerticalLine, kSymbolHorizontalLine,
                   kSymbolCross, kSymbolOpenCircle, kSymbolOpenSquare, kSymbolFilledInvertedTriangle,
                   kSymbolDiagonalCross, kSymbolOpenTriangle, kSymbolOpenDiamond,
                   kSymbolOpenInvertedTriangle };
// Fill pattern codes (bars).
enum FillPattern { kFillNone = 1, kFillSolid, kFill25, kFill50, kFill75, kFillHorizontalStripe,
                   kFillVerticalStripe, kFillRightDiagonal, kFillLeftDiagonal, kFillHatchedDiagonal,
                   kFillCrossHatched, kFillBackwardDiagonal, kFillCross, kFillCrossDiagonal,
                   kFillForwardDiagonal, kFillHorizontal, kFillVertical };
// Border type codes.
enum BorderType { kBorderNone = 0, kBorder3DOut, kBorder3DIn, kBorderShadow, kBorderPlain,
                  kBorderEtchedIn, kBorderEtchedOut, kBorderFrameIn, kBorderFrameOut, kBorderBeveled };

struct Font {
  std::string name = "Arial";
  double size = 8;  // points
  bool bold = false, italic = false, underline = false, strikeout = false;
  Rgb color = kBlack;
  bool operator==(const Font&) const = default;
};
// Sets the effects of a font from style words ("Bold Italic", "Regular", "Underlined"...).
void ApplyFontStyle(Font& font, const std::string& styleWords);
// A font from the name, point size, style words and colour that the graph records keep.
inline Font MakeFont(const std::string& name, double size, const std::string& styleWords, Rgb color) {
  Font f;
  f.name = name.empty() ? "Arial" : name;
  f.size = size > 0 ? size : 8;
  f.color = color;
  ApplyFontStyle(f, styleWords);
  return f;
}

struct LineStyle {
  int pattern = kLineSolid;
  double width = 1;  // pixels at 96 dpi
  Rgb color = kBlack;
  bool operator==(const LineStyle&) const = default;
};

struct SymbolStyle {
  int shape = kSymbolNone;
  int size = 9;  // pixels at 96 dpi
  Rgb color = kBlack;
  bool operator==(const SymbolStyle&) const = default;
};

struct Border {
  int type = kBorderNone;
  int width = 1;
  bool operator==(const Border&) const = default;
};

// Header, footer: text (may hold line breaks), font, placement, colours.
struct TextBlock {
  std::string text;
  Font font;
  bool shown = true;
  // Placement: automatic (centred above or below the chart) unless leftIsDefault is false,
  // then `left` pixels from the chart's left edge.
  bool leftIsDefault = true;
  double left = 0;
  bool topIsDefault = true;
  double top = 0;
  int adjust = 0;  // 0 centre, 1 left, 2 right
  Rgb background = kTransparent;
  Border border;
};

// Legend of a chart. A 2-D chart lists its series by name; a 3-D chart lists its contour
// zones (stepped) or shows a colour bar (continuous) with `labels` beside it.
enum LegendType { kLegendStepped = 1, kLegendContinuous = 2 };
struct Legend {
  bool shown = false;
  std::string title;
  Font font;
  Rgb background = kTransparent;
  Border border{kBorderPlain, 1};
  int type = kLegendStepped;
  std::vector<std::string> labels;  // zone legend: one per level
};

// A text placed at data coordinates (2-D: x, y; 3-D: x, y, z) or at a pixel position.
enum LabelAttach { kAttachData = 1, kAttachPixel = 2 };
enum LabelAnchor { kAnchorCentre = 0, kAnchorAbove = 1, kAnchorBelow = 2, kAnchorLeft = 3,
                   kAnchorRight = 4, kAnchorAboveRight = 5, kAnchorAboveLeft = 6 };
struct ChartLabel {
  std::string text;
  Font font;
  bool shown = true;
  int attach = kAttachData;
  double x = 0, y = 0, z = 0;
  int anchor = kAnchorCentre;
  int offset = 0;  // pixels from the attachment point along the anchor
  Rgb background = kTransparent;
  Border border;
};

// What every chart has around its plot: backgrounds, border, header, footer, legend, labels.
struct ChartFrame {
  Rgb background = kWhite;           // the whole chart
  Rgb chartAreaBackground = kWhite;  // the area around the plot
  Rgb plotBackground = kWhite;       // plot area (2-D) or plot cube (3-D)
  Border border;
  TextBlock header, footer;
  Legend legend;
  std::vector<ChartLabel> labels;
};

}  // namespace zq::chart
