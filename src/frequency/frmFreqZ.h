// The frequency distribution window of Z (frmFreqZ) or of Z2 (frmFreqZ2): the histogram,
// cumulative frequency and normal probability charts of the original values on the left and,
// when the variable is transformed, of the transformed values on the right; one plot type
// at a time, chosen under the charts. Its charts are drawn by the summary build and after a
// graph edit; opening the window only shows it.
#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "chart/chart2d.h"
#include "platform/chart_widget.h"
#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QFrame;

namespace zq {

class frmFreqZ : public ChildWindow {
  Q_OBJECT
 public:
  // The window of the variable, created (hidden, not yet in the main window) when needed.
  static frmFreqZ* Get(AnalysisVariable v);
  // The window when it exists, else null; never creates it.
  static frmFreqZ* Existing(AnalysisVariable v);
  // Unloads the window when it exists (its position saved when it was shown).
  static void Unload(AnalysisVariable v);

  // Where a drawn histogram is copied (the small histograms of the Data Summary windows).
  using HistogramCopy = std::function<void(AnalysisVariable, bool transformed, const chart::Chart2D&)>;
  static void SetHistogramCopy(HistogramCopy copy);

  AnalysisVariable variable() const { return variable_; }
  Chart2DWidget* chart(int plotType, bool transformed) const;
  // Draws one chart with its builder and records; `mode` may come back "INITIALIZE".
  bool DrawChart(int plotType, bool transformed, std::string& mode);
  // Puts the chart of the current plot type in front on both sides and in the plot-type box.
  void SelectPlotType();
  // Shows or hides the charts of one side.
  void ShowSide(bool transformed, bool shown);
  // Both sides for the current plot type, the transformed one only when transformed.
  void ShowPlotType();
  // Sizes the window (in the normal state only) for one or two columns of charts. A window
  // not yet loaded takes that size when it is loaded, over the size stored for it.
  void SizeForColumns(int columns);
  bool Transformed() const;

  // The hidden buttons: edit, list, print the shown chart of one side; Exit.
  void EditChart(bool transformed);
  void ListChart(bool transformed);
  void PrintChart(bool transformed);
  void cmdExit_Click();

  // The main window's commands: the chart of a transformed variable is chosen first.
  bool pressPrint() override;
  bool pressEdit() override;
  bool pressList() override;
  // The drawn charts again from their records ("NOINITIALIZE"; the transformed ones only
  // while the variable is transformed), for the graph background colour.
  void RedrawGraphs() override;
  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  void onActivated() override;
  void placeDefault() override;
  void onLoaded() override;
  void SetWindowCaption() override;

  QComboBox* boxFreqPlotType = nullptr;
  QFrame* fraNonTransformed = nullptr;
  QPushButton* cmdNonTransformedList = nullptr;  // visible in frmFreqZ2 only
  QPushButton* cmdTransformedList = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmFreqZ(AnalysisVariable v);
  void boxFreqPlotType_Click(int index);
  void ChartMousePressed(bool transformed, int button, int px, int py);
  // Asks which chart a main-window command means; false when the command stops.
  bool ChooseSide(const char* prompt, bool& transformed);
  void ApplyTooltips();
  void BringSummaryForward();
  // A normal window grows to its least size: 4500 x 3500 twips with one column of charts,
  // 9000 x 3500 with two, and never so small that a chart is cut off.
  void KeepLeastSize();

  AnalysisVariable variable_;
  int columns_ = 1;
  bool sizeOnLoad_ = false;  // a size was asked for before the window was loaded
  // [plot type][0 original, 1 transformed]
  std::array<std::array<Chart2DWidget*, 2>, 3> charts_{};
  std::array<QStackedWidget*, 2> stacks_{};
};

// ID_FrequencyZ and ID_FrequencyZ2, and the resets the frequency windows take part in: their
// graph records laid out afresh after a build, their windows unloaded with the statistics.
void RegisterFrequencyCommands();

}  // namespace zq
