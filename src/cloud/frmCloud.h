// frmCloud: the variance cloud and the h-scattergram of one lag class and direction of Z, Z2
// or the cross variable, in one place of the window (one of them shown at a time), with the
// lag class box and its spin buttons, the two chart toggles, the window's own status line,
// the pair identification on the charts, the pair listing (List) and output (Print).
#pragma once

#include <QPointer>
#include <string>

#include "platform/chart_widget.h"
#include "shell/frmChild.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class frmCloud : public ChildWindow {
  Q_OBJECT
 public:
  // The one window, created (not shown) when first needed.
  static frmCloud* Instance();
  static frmCloud* Existing();
  // Unloads the window when it exists (the semivariance resets).
  static void Unload();

  // Readies the window for the cloud selection and draws the chart it asks for (the window
  // is not shown; the callers show it).
  void FormCloudSet();
  // The two charts' draws with a mode word ("INITIALIZE", "INITIALIZEDATAONLY",
  // "NOINITIALIZE"); a record not initialised turns the word into "INITIALIZE".
  void CloudDraw(std::string& mode);
  void HScatterDraw(std::string& mode);
  void CloudDraw(const char* mode) {
    std::string m = mode;
    CloudDraw(m);
  }
  void HScatterDraw(const char* mode) {
    std::string m = mode;
    HScatterDraw(m);
  }
  int maxLagClass() const { return maxLagClass_; }

  // Commands (tests press them as the controls do).
  void cmdCloud_Click();
  void cmdScattergram_Click();
  void updCloudLag_DownClick();
  void updCloudLag_UpClick();
  // The chart events of pair identification, at a pixel of the chart shown.
  void ChartMouseDown(bool scattergram, int button, int px, int py);
  void ChartMouseMove(bool scattergram, int px, int py);
  // The chart shown (the h-scattergram in that mode).
  Chart2DWidget* ShownChart() const;

  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;
  bool pressEdit() override;
  bool pressList() override;
  void RedrawGraphs() override;
  void SetWindowCaption() override;
  void onActivated() override;

  Chart2DWidget* graCloud = nullptr;
  Chart2DWidget* graScattergram = nullptr;
  QLabel* lblNoPointsToGraph = nullptr;
  QWidget* pnlCommands = nullptr;
  QLabel* lblLagClass = nullptr;
  QLineEdit* txtCloudLag = nullptr;
  QToolButton* updCloudLagUp = nullptr;
  QToolButton* updCloudLagDown = nullptr;
  QPushButton* cmdCloud = nullptr;
  QPushButton* cmdScattergram = nullptr;
  QWidget* picBottom = nullptr;
  QLabel* lblStatusBar = nullptr;
  QLabel* lblSubsample = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmCloud();
  void ShowLagClass();
  void ClassChanged();
  void Redraw(const char* mode);
  void ShowDrawn(bool scattergram);
  void Toggle(bool scattergram);
  void ShowChartFor(bool scattergram);

  int maxLagClass_ = 1;
  int lastDrawnVariable_ = 0;
};

}  // namespace zq
