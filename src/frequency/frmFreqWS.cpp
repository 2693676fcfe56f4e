// The frequency listing windows.
#include "frequency/frmFreqWS.h"

#include <QMdiSubWindow>

#include "core/analysis_state.h"
#include "core/status.h"
#include "frequency/frequency_listing.h"
#include "frequency/frmFreqZ.h"
#include "frequency/window_slot_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {
// Keeps at most one listing window for Z and one for Z2 and refills it from a chart on request.
// Get creates the window when its slot is empty, List has the listing functions write the chart's
// points into the sheet and takes caption and help id from their result, and Unload releases the
// state's sheet before the window. The slots are QPointers, which turn null when their window is
// destroyed, so Existing never returns a dangling pointer and the next Get builds a new window.
QPointer<frmFreqWS>& Slot(AnalysisVariable v) {
  static QPointer<frmFreqWS> z, z2;
  return v == AnalysisVariable::Z2 ? z2 : z;
}
const char* Letter(AnalysisVariable v) { return v == AnalysisVariable::Z2 ? "Z2" : "Z"; }
}  // namespace

frmFreqWS* frmFreqWS::Get(AnalysisVariable v) {
  auto& slot = Slot(v);
  if (!slot) slot = new frmFreqWS(v);
  return slot;
}

frmFreqWS* frmFreqWS::Existing(AnalysisVariable v) { return Slot(v).data(); }

void frmFreqWS::Unload(AnalysisVariable v) {
  auto& s = State();
  (v == AnalysisVariable::Z2 ? s.freqListingZ2 : s.freqListingZ).reset();
  UnloadWindowInSlot(Slot(v));
}

frmFreqWS::frmFreqWS(AnalysisVariable v)
    : ResultSheetWindow(v == AnalysisVariable::Z2 ? "frmFreqWS2" : "frmFreqWS",
                        [v]() -> std::shared_ptr<Sheet>& {
                          // The state's pointer is returned by reference, so the base class works
                          // on the state's own entry and not on a copy. v is captured by value
                          // because the constructor's parameter is gone when later calls come.
                          auto& s = State();
                          return v == AnalysisVariable::Z2 ? s.freqListingZ2 : s.freqListingZ;
                        },
                        "Frequency values; change column width in top row",
                        "Zequira Frequency Distribution",
                        v == AnalysisVariable::Z2 ? " (Data Values)" : " (Frequency Values)"),
      variable_(v) {
  setWindowTitle(v == AnalysisVariable::Z2 ? "Frequency Distribution Listing - Covariate (Z2)"
                                           : "Frequency Distribution Listing");
  preferredSize_ = QSize(420, 520);
}

void frmFreqWS::List(const chart::Chart2D& chart, bool originalChart, const std::string& format,
                     int plotType, long valueCount) {
  SetBusy(true);
  ShowWindow();
  Sheet& sheet = ss->sheet();
  // Every plot type but 0 takes the second branch; valueCount matters to the histogram alone.
  const ListingCaption cap =
      plotType == 0 ? ListFrequencyDistribution(chart, originalChart, format, sheet, valueCount)
                    : ListCumulativeFrequency(chart, originalChart, format, sheet, plotType);
  SetHelpContext(this, cap.helpContextId);
  // Kept for SetWindowCaption, which rebuilds the Z caption from it after the listing is done.
  lastTitle_ = cap.title;
  SetAnalysisWindowCaption(this, cap.title, Letter(variable_));
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
  ss->Refresh();
  // The third column is 8 or 10 wide depending on the listing, so widths are applied anew each
  // time, before the window is resized.
  ss->ApplyColumnWidths();
  ResizeWorksheetWindow(this, *ss);
  SetBusy(false);
  ShowWindow();
}

void frmFreqWS::SetWindowCaption() {
  // The Z listing keeps the title of its last listing; the Z2 listing shows its own.
  if (variable_ == AnalysisVariable::Z2) SetAnalysisWindowCaption(this, "Distribution Listing", "Z2");
  else SetAnalysisWindowCaption(this, lastTitle_, "Z");
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

// A Z2 window keeps its caption on activation, so the title List gave it stays until
// SetWindowCaption is called directly.
void frmFreqWS::onActivated() {
  if (variable_ == AnalysisVariable::Z) SetWindowCaption();
}

ChildWindow* frmFreqWS::OwnerAfterClose() const { return frmFreqZ::Existing(variable_); }

}  // namespace zq
