// The interpolation window "Interpolation": every setting of an interpolation run (method
// tabs, search neighbourhoods, discretisation, grid, output file and format, polygon mask
// and Z bounds, validation mode) and the commands that start a run or a validation. It keeps
// no setting of its own: LoadKrigingWindow paints the settings onto it
// (kriging_window_view.h computes what it shows), and each control writes its setting in
// place through the rules of field_rules.h, output_file.h and window_actions.h.
#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "interpolation_window/kriging_window_view.h"
#include "interpolation_window/window_actions.h"
#include "shell/frmChild.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zq {

// A spin button: an up and a down arrow beside its text box.
struct SpinButtons {
  QToolButton* up = nullptr;
  QToolButton* down = nullptr;
  void setEnabled(bool enabled) const;
};

// The data worksheet's rebuild, as the interpolation window's data gate uses it; empty hooks
// are skipped. (The secondary-data and cross-validation windows are reached through
// EngineHooks().)
struct KrigingWindowHooks {
  // Whether the data worksheet's Rebuild can build the data arrays, and the build itself.
  std::function<bool()> canRebuildData;
  std::function<bool()> rebuildData;
};
KrigingWindowHooks& KrigWindowHooks();

class frmKrig : public ChildWindow {
  Q_OBJECT
 public:
  frmKrig();
  ~frmKrig() override;

  // The one interpolation window, created (loaded hidden) when first needed.
  static frmKrig* Instance();
  static frmKrig* Existing();

  // Paints a view of the settings onto the controls.
  void ApplyView(const krigwin::KrigingWindowView& view);

  void SetWindowCaption() override;
  void onActivated() override;
  MenuContent menuContent() const override { return MenuContent::None; }

  // The method tab in front ("krig", "cokrig", "simulate", "idw").
  QString selectedMethodTab() const;

  // --- controls (names of the design) ---
  QFrame* pnlGrid = nullptr;
  std::array<QLabel*, 6> Label1{};  // the dashes of the range rows: [5] X, [4] Y
  QLabel *lblRequestedXMin = nullptr, *lblRequestedXMax = nullptr, *lblXInterval = nullptr,
         *lblNumberOfXPoints = nullptr;
  QFrame* pnlYDirection = nullptr;
  QLabel *lblYDirection = nullptr, *lblRequestedYMin = nullptr, *lblRequestedYMax = nullptr, *lblYInterval = nullptr,
         *lblNumberOfYPoints = nullptr;
  std::array<QRadioButton*, 2> optInterpolationGrid{};
  QPushButton *cmdDefineUniformGrid = nullptr, *cmdDefineGrid = nullptr;
  QCheckBox* chkPolygon = nullptr;
  QPushButton* cmdDefinePolygon = nullptr;
  QCheckBox* chkBoundZ = nullptr;
  QPushButton* cmdDefineZBounds = nullptr;

  QPushButton* cmdCalculate = nullptr;
  QFrame* pnlValidate = nullptr;
  std::array<QRadioButton*, 2> optKrigValidationType{};
  QPushButton *cmdDefineJacknife = nullptr, *cmdValidate = nullptr;
  QLabel* lblJackknifeNote = nullptr;

  QFrame* pnlOutputFile = nullptr;
  QLineEdit* txtKrgOutputFile = nullptr;
  QPushButton *cmdSelectFile = nullptr, *cmdViewFile = nullptr;
  QLabel* lblOutputFileType = nullptr;
  QComboBox* boxOutputFileType = nullptr;
  QGroupBox* fraOutputVariance = nullptr;
  std::array<QRadioButton*, 2> optKrigOutput{};

  QTabWidget* tabInterpolationType = nullptr;
  QWidget *pnlKrig = nullptr, *SSActiveTabPanel6 = nullptr, *SSActiveTabPanel3 = nullptr, *SSActiveTabPanel2 = nullptr;

  // Krig tab.
  std::array<QRadioButton*, 2> optKrigType{};
  QCheckBox* chkKrigExternalDrift = nullptr;
  QPushButton* cmdKrigDefineDrift = nullptr;
  QCheckBox* chkKrigPolynomialTrend = nullptr;
  QPushButton* cmdKrigDefinePolynomial = nullptr;
  QCheckBox* chkKrigEstimateTrend = nullptr;  // never visible
  std::array<QRadioButton*, 2> optKrigSimpleType{};
  QLabel* lblSimpleKrigingMean = nullptr;
  QLineEdit* txtSimpleKrigingMean = nullptr;
  SpinButtons updSimpleKrigingMean;
  QPushButton* cmdKrigDefineNonstationary = nullptr;
  QCheckBox* chkKrigIndicator = nullptr;
  QLabel* lblKrigCutoff = nullptr;
  QLineEdit* txtKrigCutoff = nullptr;
  SpinButtons updKrigCutoff;
  std::array<QRadioButton*, 2> optKrigVariogram{};
  QCheckBox* chkKrigUseRelative = nullptr;
  std::array<QRadioButton*, 2> optKrigDiscretization{};
  QLineEdit *txtKrigDiscretizationGridX = nullptr, *txtKrigDiscretizationGridY = nullptr;
  SpinButtons updKrigDiscretizationGridX, updKrigDiscretizationGridY;

  // CoKrig tab.
  std::array<QRadioButton*, 3> optCoKrigType{};
  std::array<QRadioButton*, 2> optCoKrigZModelType{}, optCoKrigZ2ModelType{}, optCoKrigXModelType{};
  QCheckBox* chkCokrigUseRelative = nullptr;
  std::array<QRadioButton*, 2> optCokrigDiscretization{};
  QLineEdit *txtCoKrigDiscretizationGridX = nullptr, *txtCoKrigDiscretizationGridY = nullptr;
  SpinButtons updCoKrigDiscretizationGridX, updCoKrigDiscretizationGridY;

  // Simulate tab.
  std::array<QRadioButton*, 2> optSimZModelType{};
  std::array<QRadioButton*, 2> optSimType{};
  QLineEdit* txtSimProbabilityThreshold = nullptr;
  QLineEdit* txtNSimulations = nullptr;
  SpinButtons updNSimulations;
  QCheckBox *chkUseDifferentSeed = nullptr, *chkUseMultigrid = nullptr;
  QLineEdit* txtNMultiGrids = nullptr;
  SpinButtons updMultigrids;
  std::array<QRadioButton*, 4> optSimKrigingType{};
  QPushButton* cmdSimKrigingSecondaryData = nullptr;

  // IDW tab.
  std::array<QRadioButton*, 2> optDistanceWeighting{};
  QLineEdit *txtPower = nullptr, *txtSmoothing = nullptr;
  SpinButtons updPower, updSmoothing;
  QPushButton* cmdReset = nullptr;

  // Search tabs: [0] the primary variate, [1] the covariate (the controls named ...2).
  QTabWidget* tabSearchNeighborhood = nullptr;
  QWidget *SSActiveTabPanel8 = nullptr, *SSActiveTabPanel9 = nullptr;
  QCheckBox* chkSearchSameAsPrimary = nullptr;
  struct SearchControls {
    QLabel *lblNumber = nullptr, *lblNeighborhood = nullptr;
    QLabel *lblMinNeighbors = nullptr, *lblMaxNeighbors = nullptr;
    QLineEdit *txtMinNeighbors = nullptr, *txtMaxNeighbors = nullptr;
    SpinButtons updMinNeighbors, updMaxNeighbors;
    std::array<QRadioButton*, 2> optSearchShape{};
    QLabel *lblSearchRadius = nullptr, *lblSearchRadiusLength = nullptr, *lblSearchRadiusWidth = nullptr,
           *lblSearchAngle = nullptr;
    QLineEdit *txtSearchRadius = nullptr, *txtSearchRadiusLength = nullptr, *txtSearchRadiusWidth = nullptr,
              *txtSearchAngle = nullptr;
    SpinButtons updSearchRadius, updSearchRadiusLength, updSearchRadiusWidth, updSearchAngle;
    QCheckBox* chkSearchOctant = nullptr;
    QLabel* lblSearchOctantMaximum = nullptr;
    QLineEdit* txtSearchOctantMaximum = nullptr;
    SpinButtons updSearchOctantMaximum;
  };
  std::array<SearchControls, 2> search;

  QPushButton* cmdExit = nullptr;  // not visible

  // --- handlers ---
  void cmdCalculate_Click();
  void cmdValidate_Click();
  void cmdExit_Click();
  void cmdSelectFile_Click();
  void cmdViewFile_Click();
  void cmdDefineUniformGrid_Click();
  void cmdDefineZBounds_Click();
  void cmdDefinePolygon_Click();
  void cmdKrigDefinePolynomial_Click();
  void cmdReset_Click();
  void tabInterpolationType_Selected(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  void BuildTabOrder();
  void ConnectHandlers();
  void SetToolTips(bool on);
  QString HintOf(QObject* control) const;
  void InstallBoxes();
  void RefreshWindow();  // LoadKrigingWindow
  void SetField(QLabel* label, QLineEdit* box, const SpinButtons& spin, const krigwin::FieldView& f);
  krigwin::DataGateHooks GateHooks() const;
  void ConnectSpins();
  void ConnectOptions();
  void OpenSecondaryData(int purpose);

  // Boxes that need built data (true: the covariate's) before an entry starts.
  std::map<QObject*, bool> guardedBoxes_;
  bool applying_ = false;
};

// Puts the whole of the interpolation settings onto the interpolation window (loading it
// hidden when it is not loaded yet) and settles what the window decides itself.
void LoadKrigingWindow();

// ID_Krig, ID_CoKrig, ID_IDW, ID_Simulate and ID_WindowInterpolation, and the hooks the
// interpolation window serves.
void RegisterInterpolationWindowCommands();

}  // namespace zq
