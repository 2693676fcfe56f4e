// The Data Summary window of Z (frmMain) and of the covariate Z2 (frmMain2): descriptive
// statistics of the values as read, transformed and back-transformed, the coordinates and a
// small posting map, small histograms, the choice of transformation, offset and
// back-transformation, and for Z2 the regression of Z on Z2. The summary build fills it;
// the window hands every choice to the transform logic.
#pragma once

#include <QPointer>
#include <array>
#include <optional>
#include <string>

#include "platform/chart_widget.h"
#include "semivariance/semivariance_state.h"
#include "frequency/window_slot_qt.h"
#include "shell/frmChild.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zq {

class frmMain : public ChildWindow {
  Q_OBJECT
 public:
  static frmMain* Get(AnalysisVariable v);       // created, hidden, when needed
  static frmMain* Existing(AnalysisVariable v);  // never creates it
  static void Unload(AnalysisVariable v);        // at the end of the program and of tests
  AnalysisVariable variable() const { return variable_; }

  void SetWindowCaption() override;
  void onActivated() override;
  void placeDefault() override { PlaceChildWindow(this, {900, 600}); }
  // The context tools: the window of Z offers those of a read-only sheet (Print, Export
  // Worksheet, Copy), the covariate's window those of a chart (Export Graph, Edit Graph, List
  // Graph Values, Print, Copy, and the chart items of the right-click menu).
  MenuContent menuContent() const override {
    return variable_ == AnalysisVariable::Z2 ? MenuContent::Chart2D : MenuContent::ReadOnlySheet;
  }
  // Sets the offset box, spin buttons and back-transformation options for the
  // transformation in force.
  void SetTransformControls();
  // Selects the option of a transformation as a click would (the handler runs on a change).
  void SelectTransform(int type);
  void BringToFront();

  // Handlers of the controls, also pressed by tests and by the program.
  void optZTransform_Click(int index);
  void optZBackTransform_Click(int index);
  // The offset box was left with an edited text (through the text-box entry helper).
  bool OffsetEntered(const QString& text);  // false: refused
  void updZTransformOffset_Click(int step);
  void cmdExit_Click();
  void OpenFrequencyWindow();
  void OpenPostingWindow();
  void OpenRegressionWindow();

  QTabWidget* tabSummary = nullptr;
  QWidget* pageXY = nullptr;
  QWidget* pageZ = nullptr;
  QWidget* pageRegression = nullptr;  // Z2 only
  std::array<QRadioButton*, 4> optZTransform{};
  std::array<QRadioButton*, 3> optZBackTransform{};
  QLineEdit* txtZTransformOffset = nullptr;
  QToolButton* updUp = nullptr;
  QToolButton* updDown = nullptr;
  // Statistics labels: index 0 untransformed, 1 transformed, 2 back-transformed.
  std::array<QLabel*, 3> lblZN{}, lblZMean{}, lblZSD{}, lblZSVar{}, lblZMin{}, lblZMax{},
      lblZSkewness{}, lblZKurtosis{};
  QLabel* lblZTransformed = nullptr;
  QLabel* lblZBackTransformed = nullptr;
  QFrame* pnlFreqZOriginal = nullptr;
  QFrame* pnlFreqZTransformed = nullptr;
  Chart2DWidget* graFreqZOriginal = nullptr;
  Chart2DWidget* graFreqZTransformed = nullptr;
  QFrame* pnlPosting = nullptr;
  Chart2DWidget* graPosting = nullptr;
  QPushButton* cmdPostingEnlarge = nullptr;
  QLabel *lblXName = nullptr, *lblYName = nullptr, *lblXMin = nullptr, *lblXMax = nullptr,
         *lblYMin = nullptr, *lblYMax = nullptr, *lblYDirection = nullptr, *lblYDash = nullptr;
  // Regression panel (Z2).
  QLabel *lblRegressCoefficient = nullptr, *lblRegressSE = nullptr, *lblr = nullptr,
         *lblr2 = nullptr, *lblCovariance = nullptr, *lblRegressN = nullptr;
  QFrame* pnlRegress = nullptr;
  Chart2DWidget* graRegress = nullptr;
  QPushButton* cmdRegressEnlarge = nullptr;
  QPushButton* cmdExit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmMain(AnalysisVariable v);
  QWidget* BuildStatisticsPage();
  QWidget* BuildCoordinatesPage();
  QWidget* BuildRegressionPage();
  void ApplyTooltips();
  // The status-line hint of a part of the window over its own background; none for a part
  // that leaves the line as it is.
  std::optional<std::string> AreaHint(const QObject* area) const;

  AnalysisVariable variable_;
  bool settingControls_ = false;
};

}  // namespace zq
