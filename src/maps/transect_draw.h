// The transect of a one-dimensional map input: the Z estimates along X as a line, the band
// of Z plus and minus the error column as two lines, and the posted samples as symbols, in
// the one 2-D chart of the transect window, dressed from graphMap and graphMapStyle.
#pragma once

#include <string_view>

#include "chart/chart2d.h"
#include "maps/map_state.h"

namespace zq {

// The transect window (frmTransect) as the drawing sees it.
class TransectView {
 public:
  virtual ~TransectView() = default;
  virtual void SetWindowCaption() = 0;
  virtual void SetHelpContext(int id) = 0;
  virtual chart::Chart2D& Chart() = 0;
  virtual void SetBatched(bool batched) = 0;
  virtual bool IsShown() const = 0;
  virtual void ShowAndRaise() = 0;  // shown (not modal) and brought to the front
  virtual void PressExit() = 0;     // hides the window and clears cancelFlag
};

// The series of the transect chart.
enum TransectSeries { kTransectZ = 0, kTransectZPlusError = 1, kTransectZMinusError = 2, kTransectPosting = 3 };

// Help topic of the transect window: 126 Z, else 127 error, else 128 posting; 0 for none.
int TransectHelpContext(const ContourDetails& contours);

enum class TransectBuild { Done, Cancelled };
// The rebuild: the four series from the map state. Nodes run from the grid's X minimum by
// its X spacing; a node whose Z or error is missing is a hole in every series that uses
// it, so the lines break there. A series whose variate is off has no points, no line and
// no symbol. Progress is shown per series; Esc or Cancel stops it (cancelFlag is then set,
// and the chart keeps what was filled so far).
TransectBuild BuildTransectSeries(chart::Chart2D& chart);

// The appearance: backgrounds, border, header and footer, the series' lines and symbols,
// and the X and Z axes labelled by the records' tick counts and number formats.
void ApplyTransectAppearance(chart::Chart2D& chart);

// The range one axis draws: automatic from the data (the range of the record, widened to
// the points the chart shows) with a tenth added on each side, none below a minimum of
// exactly 0; otherwise the user's range. lo and hi are the range before the margin.
struct TransectAxisRange {
  double lo = 0, hi = 1, axisMin = 0, axisMax = 1;
};
TransectAxisRange TransectRange(bool automatic, double dataMin, double dataMax, double userMin, double userMax);

// TransectDrawKL: "INITIALIZE" (any case) rebuilds the series and dresses the chart; any
// other word only dresses it, unless graphMap is not initialised or the chart was never
// built. Nothing is drawn without a loaded input or a variate. A posting that cannot be had
// or a stop by the user abandons the drawing (a shown window is closed through its Exit).
void TransectDrawKL(TransectView& view, std::string_view mode);

}  // namespace zq
