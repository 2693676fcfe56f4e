// The frequency listing windows of Z (frmFreqWS) and Z2 (frmFreqWS2): the values behind the
// chart a frequency window shows, read back from that chart.
#pragma once

#include <QPointer>
#include <string>

#include "chart/chart2d.h"
#include "frequency/result_sheet_window_qt.h"
#include "semivariance/semivariance_state.h"

namespace zq {

class frmFreqWS : public ResultSheetWindow {
  Q_OBJECT
 public:
  static frmFreqWS* Get(AnalysisVariable v);
  static frmFreqWS* Existing(AnalysisVariable v);
  static void Unload(AnalysisVariable v);

  // Lists the chart (plot type 0 histogram, 1 cumulative, 2 normal probability) and brings
  // the window forward. `valueCount`: the values a histogram was drawn from.
  void List(const chart::Chart2D& chart, bool originalChart, const std::string& format,
            int plotType, long valueCount);
  void SetWindowCaption() override;
  void onActivated() override;

 protected:
  ChildWindow* OwnerAfterClose() const override;

 private:
  explicit frmFreqWS(AnalysisVariable v);
  AnalysisVariable variable_;
  std::string lastTitle_ = "Frequency Distribution Listing";
};

}  // namespace zq
