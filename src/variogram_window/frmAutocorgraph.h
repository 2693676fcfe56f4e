// frmAutocorgraph: the expanded graph window of one statistic kind of one variable: the
// isotropic chart and the four directional charts at full size on five tabs, with the
// variance cloud and h-scattergram buttons and a status strip. There is at most one window
// per variable and kind; the autocorrelation windows open it (Open / ShowOnTab), the draw
// dispatch draws it (DrawCharts), and it hands Edit to the graph settings editor, List to
// the values worksheet and Print, Export and Copy to the chart output routine.
#pragma once

#include <QPointer>
#include <array>
#include <string>

#include "platform/chart_widget.h"
#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace zq {

// The lag class under a pixel of a statistic chart: the point number of the series-1 point
// (a lag class) nearest the pixel when it lies at most 3 pixels away, else 0. `insidePlot`
// tells whether the pixel lies in the plot area.
int ClassPointUnder(Chart2DWidget& chart, int px, int py, bool& insidePlot);

class frmAutocorgraph : public ChildWindow {
  Q_OBJECT
 public:
  // Tab keys by chart (isotropic, 0, 45, 90, 135).
  static constexpr const char* kTabKeys[5] = {"isotropic", "0degrees", "45degrees", "90degrees", "135degrees"};

  // The window of a variable and kind when it is loaded, else null.
  static frmAutocorgraph* Existing(AnalysisVariable v, int kind);
  // The loaded window of the kind, or a new one, loaded into the main window and drawn with
  // all five charts but not shown.
  static frmAutocorgraph* Open(AnalysisVariable v, int kind);
  // Open, select the tab of the direction (-1 isotropic, 0, 45, 90, 135), show, bring to the
  // front. A window that is already loaded is reused without a redraw.
  static frmAutocorgraph* ShowOnTab(AnalysisVariable v, int kind, int direction);
  // Unload every expanded window of the variable (the semivariance resets).
  static void UnloadAll(AnalysisVariable v);
  // Redraw a loaded window of the kind with all five charts (model windows, background colour).
  static void RedrawLoaded(AnalysisVariable v, int kind, const std::string& mode = {});

  frmAutocorgraph(AnalysisVariable v, int kind);
  ~frmAutocorgraph() override;

  AnalysisVariable variable() const { return variable_; }
  int kind() const { return kind_; }

  // Draws the charts of the direction (-1, 0, 45, 90, 135; -999 all five) through the draw
  // dispatch, with `mode` as the dispatch takes it (empty: from the isotropic record;
  // "DATAONLY", "NOINITIALIZE" or "INITIALIZE" to force one), sets the help topic of the
  // kind and enables the directional tabs for two-dimensional data only.
  void DrawCharts(int direction, const std::string& mode = {});

  // The direction of the selected tab (-1 isotropic, 0, 45, 90, 135); -999 when none.
  int SelectedDirection() const;
  void SelectTab(int direction);
  Chart2DWidget* ChartOf(int direction) const;
  QTabWidget* tabs() const { return tabAutocorgraph; }
  QString StatusBarText() const;
  int helpContextId() const { return helpContextId_; }

  // The Edit command: edits the chart of the selected tab in the graph settings editor and
  // redraws it with DrawCharts(SelectedDirection()), as every drawing of the kind draws it.
  void EditSelectedGraph();

  // Mouse on a chart (pixels of the chart widget), as the widget reports them.
  void ChartPressed(int direction, int button, int px, int py);
  void ChartMoved(int direction, int px, int py);

  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;
  bool pressEdit() override;
  bool pressList() override;
  void RedrawGraphs() override;  // all five charts, "NOINITIALIZE"
  void SetWindowCaption() override;
  void onActivated() override;
  void placeDefault() override;

  QPushButton* cmdCloud = nullptr;
  QPushButton* cmdScattergram = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenCloud(bool scattergram);

  AnalysisVariable variable_;
  int kind_;
  int helpContextId_ = 0;
  QTabWidget* tabAutocorgraph = nullptr;
  std::array<Chart2DWidget*, 5> charts_{};
  QWidget* pnlCommands = nullptr;
  QLabel* lblStatusBar = nullptr;
};

// The expanded variogram windows and their values worksheets close with every semivariance
// reset of their variable.
void RegisterVariogramWindowCommands();

}  // namespace zq
