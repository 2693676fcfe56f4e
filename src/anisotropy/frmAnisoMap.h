// The semivariance surface windows "frmAnisoMap" (Z), "frmAnisoMap2" (Z2) and "frmAnisoMapX"
// (the cross variable): the surface as a 3-D surface or a 2-d contour map beside the azimuth
// tools (azimuth box with its spin buttons, indicator chart, mean along the azimuth line, Set),
// the mouse action list with Reset, the mouse location read-out and the 2-d / 3-d button.
#pragma once

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "anisotropy/azimuth.h"
#include "chart/chart3d.h"
#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq {

class Chart2DWidget;
class Chart3DWidget;
struct SurfaceRecords;

class frmAnisoMap : public ChildWindow {
  Q_OBJECT
 public:
  explicit frmAnisoMap(AnalysisVariable v);
  ~frmAnisoMap() override;

  // The surface button of the variable's autocorrelation window: shows a loaded window again
  // as it was; otherwise loads it (computing and drawing the surface) and shows it, or, when
  // the load could not complete (data not two-dimensional, semivariance not calculated, the
  // calculation cancelled), unloads it unseen and clears cancelFlag.
  static void Open(AnalysisVariable v);
  static frmAnisoMap* Existing(AnalysisVariable v);
  static void Unload(AnalysisVariable v);

  AnalysisVariable variable() const { return variable_; }

  // The load: computes the surface and sets up the azimuth tools; false (cancelFlag set) when
  // it could not complete.
  bool Load();
  // The surface's look from its records; shows the window and ends with the mouse action
  // "Off" and, when the records ask for it, the azimuth line.
  void DrawAnisotropyMap();
  // The mean along the azimuth line and the line itself (when the records show it).
  void TrackAzimuthLine();
  // The indicator chart, then TrackAzimuthLine. A box that holds no azimuth is repaired first
  // (the text at focus time, or the principal axis).
  void DrawAzimuthIndicator();
  // The azimuth line's ends on the chart, when one is shown.
  std::optional<AzimuthLine> ShownLine() const { return shownLine_; }

  void cmd3d_Click();
  void cmdReset_Click();
  void cmdSet_Click();
  void chkAzimuth_Click();
  void updAzimuth_Click(bool up);
  void boxMouseAction_Click();
  void MouseMoved(int px, int py);

  // ChildWindow
  // The tools of a plain chart, List Graph Values among them: the azimuth indicator chart is
  // the window's first chart.
  MenuContent menuContent() const override { return MenuContent::Chart2D; }
  bool pressPrint() override;
  bool pressEdit() override;
  void RedrawGraphs() override;
  void SetWindowCaption() override;
  void onActivated() override;
  void placeDefault() override;

  Chart3DWidget* gramap = nullptr;
  QWidget* pnlBack = nullptr;
  QPushButton* cmd3d = nullptr;
  QGroupBox* pnlAzimuth = nullptr;
  QCheckBox* chkAzimuth = nullptr;
  QLineEdit* txtAzimuth = nullptr;
  QToolButton* updAzimuthUp = nullptr;
  QToolButton* updAzimuthDown = nullptr;
  Chart2DWidget* graAzimuth = nullptr;
  QLabel* lblAValue = nullptr;
  QPushButton* cmdSet = nullptr;
  QGroupBox* pnlMouseAction = nullptr;
  QComboBox* boxMouseAction = nullptr;
  QPushButton* cmdReset = nullptr;
  QGroupBox* pnlMouseLocation = nullptr;
  QLabel* lblMouseLocationX = nullptr;
  QLabel* lblMouseLocationY = nullptr;
  QLabel* lblMouseLocationZ = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  SurfaceRecords Records() const;
  double& PrincipalAxis() const;
  void SetMouseActions(const std::vector<std::string>& entries);
  void Set3dCaption();

  AnalysisVariable variable_;
  std::optional<AzimuthLine> shownLine_;  // data coordinates of the line on the chart
  double lineZ_ = 0;                      // the height the line is drawn at on the surface
  chart::View3D defaultView_;
};

// The surface windows' command registration: the autocorrelation windows' Surface button
// (and Calculate with the automatic surface preference), the semivariance resets that unload
// a surface window, the data build that closes the covariate ones.
void RegisterAnisotropyCommands();

}  // namespace zq
