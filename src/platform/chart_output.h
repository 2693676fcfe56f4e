// Chart output: print, export as a picture file or copy to the clipboard (the one routine
// every graph window's print button calls), equal map scales, and the font choice helper
// of the graph settings editor.
#pragma once

#include <QLabel>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>

#include "core/graph_records.h"
#include "platform/chart_widget.h"

namespace zq {

// GraphExportType
enum GraphExportType { kExportEmf = 0, kExportBmp = 1, kExportJpg = 2, kExportPng = 3, kExportWmf = 4 };

// ".emf", ".bmp", ".jpg", ".png", ".wmf"
const char* ExportExtension(int exportType);
// The export type of a file extension (without its dot, any case); -1 when unknown.
int ExportTypeOfExtension(const std::string& extension);

// The file Export Graph writes for the name the dialog returned and the type chosen in its
// list (filterIndex 1 to 5, in the order of GraphExportType), and the export type it is
// written as. A name without an extension (a name ending in a dot has none) takes the
// extension of the chosen type in place of its trailing dots, and the chosen type
// becomes the export type (any other index: the current type's); a name with a known
// extension, in any case, is written as that type; any other extension keeps the name and
// the current type.
struct GraphExportTarget {
  std::string fileName;
  int exportType = kExportEmf;
};
GraphExportTarget ExportTargetOf(const std::string& chosenName, int filterIndex, int currentType);

// Writes the chart, at the widget's size, as a picture of the export type. The file is
// written beside the target and renamed over it when complete. False on failure.
bool SaveChartPicture(ChartWidget& chart, const std::string& path, int exportType);
bool SaveChartSvg(ChartWidget& chart, const std::string& path);

// Prints, exports or copies the chart by State().graphOutput.graphOutputMode (0 print,
// 1 export, 2 copy), with the borders the style does not print removed and window-colour
// backgrounds white; afterwards the chart is as before. dimension 2: a 2-D chart.
void OutputChart(int dimension, ChartWidget& chart, QWidget& owner, ChartStyle& style,
                 std::string& defaultFileName);

// Plot margins of a 2-D map for equal X and Y scales.
void EqualizeMapScale(Chart2DWidget& chart);

// Shows the font dialog preset from the three labels (its colour black) and writes the
// choice back into them, the colour chosen as their text colour; false (labels unchanged)
// when the user cancels. The dialog is the common font dialog of the dialog runner
// (ChooseFont).
bool SetupFontDialog(QWidget* parent, QLabel& nameLabel, QLabel& sizeLabel, QLabel& styleLabel);

// The print dialog (tests install one that configures the printer and answers).
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
void SetPrintDialogHook(PrintDialogHook hook);
// The print dialog of the graph windows and the model windows (the hook when installed);
// false when the user cancels.
bool RunChartPrintDialog(QPrinter& printer, QWidget& owner);

}  // namespace zq
