// Graph records: the details and style of every chart of the program, their defaults, and
// the two helpers that set equal contour levels and preset a font choice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace zq {

struct ContourDetails;  // maps/map_state.h

// GraphChartKind: what the chart component of a graph is.
enum GraphChartKind { kChart3D = 0, kChartXY = 1, kChartBar = 2 };

// One axis of a GraphDetails record. The project file stores the fields in this order,
// except that the X axis stores axisMax before axisMin.
struct GraphAxis {
  std::string titleText;
  std::string titleFontName;
  int32_t titleFontSize = 0;
  std::string titleFontStyle;
  Rgb titleColor = 0;
  // A further font group, kept only for the project file.
  std::string spareFontName;
  int32_t spareFontSize = 0;
  std::string spareFontStyle;
  Rgb spareColor = 0;
  std::string valueFontName;
  int32_t valueFontSize = 0;
  std::string valueFontStyle;
  Rgb valueColor = 0;
  int32_t majorTicks = 0;  // labelled values
  int32_t minorTicks = 0;  // blank ticks after each labelled value
  bool autoScale = false;
  double autoMin = 0, autoMax = 0;
  double userMin = 0, userMax = 0;
  double axisMin = 0, axisMax = 0;  // the range applied to the chart
  std::string numberFormat;
  bool operator==(const GraphAxis&) const = default;
};

// What one chart shows and how it is labelled. Field order is that of the project file.
struct GraphDetails {
  bool initialized = false;
  int32_t chartKind = 0;  // GraphChartKind
  std::string graphId;    // owner window's name plus words naming the chart
  int32_t seriesCount = 0;
  int32_t reservedCode = 0;
  double legacyHeightWidth = 0;
  Rgb plotExteriorColor = 0;
  Rgb plotInteriorColor = 0;
  Rgb legendInteriorColor = 0;
  std::string titleText, titleFontName;
  int32_t titleFontSize = 0;
  std::string titleFontStyle;
  Rgb titleColor = 0;
  std::string footnoteText, footnoteFontName;
  int32_t footnoteFontSize = 0;
  std::string footnoteFontStyle;
  Rgb footnoteColor = 0;
  std::string legendText, legendFontName;
  int32_t legendFontSize = 0;
  std::string legendFontStyle;
  Rgb legendColor = 0;
  // Element i holds series i (1 to 10); element 0 is unused.
  std::array<int32_t, 11> symbolShape{};
  std::array<int32_t, 11> symbolSize{};
  std::array<Rgb, 11> symbolColor{};
  int32_t barCount = 0;
  Rgb barColor = 0;
  int32_t barFillPattern = 0;
  GraphAxis xAxis, yAxis, zAxis;
  std::string errorAxisTitle;
  bool errorAutoScale = false;
  double errorAutoMin = 0, errorAutoMax = 0;
  double errorUserMin = 0, errorUserMax = 0;
  double errorAxisMin = 0, errorAxisMax = 0;
  std::string errorNumberFormat;
  bool operator==(const GraphDetails&) const = default;
};

// Borders, line styles and axis lines of a chart: the companion of its GraphDetails.
struct ChartStyle {
  bool initialized = false;
  int32_t graphBorderType = 0;  // border codes: 0 none ... 9 beveled
  int32_t graphBorderWidth = 0;
  bool graphBorderPrinted = false;
  bool legendPresent = false;
  bool legendShown = false;
  int32_t legendBorderType = 0;
  int32_t legendBorderWidth = 0;
  bool legendBorderPrinted = false;
  bool modelLinePresent = false;
  int32_t modelLineWidth = 0;
  int32_t modelLinePattern = 0;  // line pattern codes: 1 none, 2 solid, 3 long dash, 4 dotted, 7 dash-dot
  Rgb modelLineColor = 0;
  bool referenceLinePresent = false;
  int32_t referenceLineWidth = 0;
  int32_t referenceLinePattern = 0;
  Rgb referenceLineColor = 0;
  bool axisLinesAllSides = false;
  int32_t axisLineWidth = 0;
  Rgb axisLineColor = 0;
  int16_t reserved1 = 0;
  std::array<uint8_t, 96> reserved2{};
  bool connectSymbols = false;
  std::array<uint8_t, 8> reserved3{};
  std::array<uint8_t, 40> reserved4{};
  bool operator==(const ChartStyle&) const = default;
};

// Record k of graphVariogramZ/Z2/X for a statistic kind (1 to 11) and a direction
// (-1 isotropic, 0, 45, 90, 135): five charts per kind in that order.
inline int VariogramGraphIndex(int kind, int direction) {
  int d = direction < 0 ? 0 : direction / 45 + 1;
  return (kind - 1) * 5 + d;
}

// The program-wide graph records, one GraphDetails and one ChartStyle per chart.
struct GraphState {
  std::array<GraphDetails, 55> graphVariogramZ, graphVariogramZ2, graphVariogramX;
  std::array<ChartStyle, 55> graphVariogramZStyle, graphVariogramZ2Style, graphVariogramXStyle;
  GraphDetails graphCrossValidation;
  ChartStyle graphCrossValidationStyle;
  GraphDetails graphFreqZOriginal, graphCumFreqZOriginal, graphNProbZOriginal;
  ChartStyle graphFreqZOriginalStyle, graphCumFreqZOriginalStyle, graphNProbZOriginalStyle;
  GraphDetails graphFreqZTransformed, graphCumFreqZTransformed, graphNProbZTransformed;
  ChartStyle graphFreqZTransformedStyle, graphCumFreqZTransformedStyle, graphNProbZTransformedStyle;
  GraphDetails graphFreqZ2Original, graphCumFreqZ2Original, graphNProbZ2Original;
  ChartStyle graphFreqZ2OriginalStyle, graphCumFreqZ2OriginalStyle, graphNProbZ2OriginalStyle;
  GraphDetails graphFreqZ2Transformed, graphCumFreqZ2Transformed, graphNProbZ2Transformed;
  ChartStyle graphFreqZ2TransformedStyle, graphCumFreqZ2TransformedStyle, graphNProbZ2TransformedStyle;
  GraphDetails graphPosting2dZ, graphPosting1dZ, graphPosting2dZ2, graphPosting1dZ2;
  ChartStyle graphPosting2dZStyle, graphPosting1dZStyle, graphPosting2dZ2Style, graphPosting1dZ2Style;
  GraphDetails graphAnisoMapZ, graphAnisoMapZ2, graphAnisoMapX;
  ChartStyle graphAnisoMapZStyle, graphAnisoMapZ2Style, graphAnisoMapXStyle;
  GraphDetails graphCloud, graphScattergram;
  ChartStyle graphCloudStyle, graphScattergramStyle;
  GraphDetails graphCloudZ2, graphScattergramZ2, graphCloudX, graphScattergramX;
  ChartStyle graphCloudZ2Style, graphScattergramZ2Style, graphCloudXStyle, graphScattergramXStyle;
  GraphDetails graphMap;
  ChartStyle graphMapStyle;
  GraphDetails graphPolygonMap;
  ChartStyle graphPolygonMapStyle;
  GraphDetails graphRegressX;
  ChartStyle graphRegressXStyle;
  // Working copies of the graph settings editor (not saved).
  GraphDetails graphCurrentDetails;
  ChartStyle graphCurrentStyle;
  // Set by every change made in the editor or its sub-dialogs; the caller redraws when set.
  bool graphChanged = false;
  bool graphApplyAgain = false;  // the editor's Apply Now: show it again after the redraw
};

// Fills the defaults of a graph record for a chart owned by the window named ownerName,
// sets `initialized`, then fills the style's defaults (InitChartStyle). Fields the defaults
// do not name (value colours, bar settings, error axis, spare fonts, the Z axis maximum)
// keep what they hold. The builder sets chartKind before the call.
void InitGraphDetails(GraphDetails& details, ChartStyle& style, const std::string& ownerName);

// Fills the style's defaults; legendPresent and axisLinesAllSides depend on the graph's
// kind words (in graphId, any case) and chartKind.
void InitChartStyle(const GraphDetails& details, ChartStyle& style);

// Sets the Z levels and the error levels of the record's bands at equal steps between the
// surface's minimum and maximum (levels 1 to bandCount + 1; level 0 is left alone).
void SetEqualContourLevels(ContourDetails& contours);

// The font choice that the graph settings editor edits through three labels: a font name,
// a size text and a style text ("Bold Italic", "Regular", ...).
struct FontChoice {
  std::string name;
  double size = 8;
  bool bold = false, italic = false, underline = false, strikeout = false;
  Rgb color = 0;
};
// The dialog's preset from the labels: size rounded to whole points (halves to even), the
// effects from the words in the style text (any case).
FontChoice FontChoiceFromLabels(const std::string& name, const std::string& sizeText,
                                const std::string& styleText);
// The style text written back: " Bold", " Italic", " Underlined", " Strikethrough" of the
// chosen effects joined and trimmed, or "Regular".
std::string FontStyleText(const FontChoice& choice);
// The size text written back: general number format (10, 10.5).
std::string FontSizeText(double size);

}  // namespace zq
