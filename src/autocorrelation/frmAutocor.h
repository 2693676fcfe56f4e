// frmAutocor: the autocorrelation analysis window of one analysed variable. One class for
// the three windows: frmAutocor (Z), frmAutocor2 (Z2) and frmAutocorX (the cross variable).
// The user sets the lag classes, the principal axis and its tolerance, presses Calculate
// and browses the statistics, each on a tab as one isotropic and four directional small
// charts; a press on a class point opens its variance cloud, a press elsewhere in a chart
// the statistic's expanded window.
#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/chart_widget.h"
#include "platform/text_entry_qt.h"
#include "semivariance/semivariance_state.h"
#include "shell/frmChild.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zq {

class frmAutocor : public ChildWindow {
  Q_OBJECT
 public:
  // The window of a variable, created (hidden, not yet loaded) on first use.
  static frmAutocor* Instance(AnalysisVariable v);
  // The window when it exists, else null.
  static frmAutocor* Existing(AnalysisVariable v);
  // Selects tab k (1..11), loads the window on first use, restores and shows it and brings
  // it to the front (the Autocorrelation commands of the main window).
  static void ShowOnTab(AnalysisVariable v, int kind);
  // Calculate pressed from elsewhere (the mask of a variance cloud sample): the window of the
  // variable is loaded on first use, and its Calculate runs as the button runs it.
  static void PressCalculate(AnalysisVariable v);
  // Unloads the window of a variable when it exists (its position and last tab are kept).
  static void Unload(AnalysisVariable v);

  explicit frmAutocor(AnalysisVariable v);
  ~frmAutocor() override;

  AnalysisVariable variable() const { return variable_; }

  // Brings the controls into line with the lag settings and draws the selected tab when the
  // results are calculated. "TabOnly" (any case) draws the selected tab only; any other
  // scope fills the settings controls first.
  void LoadAutocorWindow(const std::string& scope);
  // Draws the charts of one kind (direction -1, 0, 45, 90, 135 or -999 for all five) and
  // copies them into the small charts of the kind's tab.
  void DrawKind(int kind, int direction);
  // Hides the five charts of every tab (after a reset).
  void HideCharts();

  // Commands, as their buttons run them.
  void cmdCalculate_Click();
  void ShowModelClicked(bool on);
  void ShowSampleVarianceClicked(bool on);
  void Expand(int kind, bool anisotropic);
  void ModelWindow(bool anisotropic);
  void Surface();
  void DefineIntervals();
  void LagModeClicked(int index);
  void SpinActiveLag(bool up);
  void SpinActiveStep(bool up);
  void SpinAxis(bool up);
  void SpinTolerance(bool up);
  // Leaving an edited box with its text (the entry helper's check): the value stored, or the
  // entry refused (no message) when it is not a number.
  EntryVerdict CommitActiveLag(const QString& text);
  EntryVerdict CommitActiveStep(const QString& text);
  EntryVerdict CommitAxis(const QString& text);
  EntryVerdict CommitTolerance(const QString& text);

  // Mouse on a small chart of kind k (pixels of the chart widget).
  void ChartPressed(int kind, int direction, int button, int px, int py);
  void ChartMoved(int kind, int direction, int px, int py);

  // The selected tab's kind (1..11).
  int SelectedKind() const;
  void SelectKind(int kind);
  Chart2DWidget* ChartOf(int kind, int direction) const;
  QLabel* DirectionLabelOf(int kind, int offsetIndex) const { return lblAniso_[kind - 1][offsetIndex]; }
  QPushButton* IsoExpandButton(int kind) const { return cmdIsoExpand_[kind - 1]; }
  QPushButton* AnisoExpandButton(int kind) const { return cmdAnisoExpand_[kind - 1]; }
  QTabWidget* tabs() const { return tabAutocor; }

  void SetWindowCaption() override;
  // The small charts of every kind whose expanded window is loaded (the background colour).
  void RedrawGraphs() override;
  void onActivated() override;
  void placeDefault() override;
  MenuContent menuContent() const override { return MenuContent::Chart2D; }

  // Controls (named as the program's other windows and the tests refer to them).
  QLineEdit* txtActiveLag = nullptr;
  QLineEdit* txtActiveStep = nullptr;
  QToolButton* updActiveLagUp = nullptr;
  QToolButton* updActiveLagDown = nullptr;
  QToolButton* updActiveStepUp = nullptr;
  QToolButton* updActiveStepDown = nullptr;
  QRadioButton* optUniform = nullptr;     // optLagClassInterval(0)
  QRadioButton* optNonuniform = nullptr;  // optLagClassInterval(1)
  QPushButton* cmdDefineLagClassIntervals = nullptr;
  QCheckBox* chkShowModel = nullptr;
  QCheckBox* chkShowSampVar = nullptr;
  QLineEdit* txtSemAxis = nullptr;
  QLineEdit* txtSemAxisTolerance = nullptr;
  QToolButton* updSemAxisUp = nullptr;
  QToolButton* updSemAxisDown = nullptr;
  QToolButton* updSemAxisToleranceUp = nullptr;
  QToolButton* updSemAxisToleranceDown = nullptr;
  QGroupBox* pnlAnisotropicAxis = nullptr;
  QGroupBox* pnlActiveLag = nullptr;
  QGroupBox* pnlVariogramOptions = nullptr;
  QPushButton* cmdIsoModel = nullptr;
  QPushButton* cmdAnisoModel = nullptr;
  QPushButton* cmdSurface = nullptr;
  QPushButton* cmdCalculate = nullptr;
  QPushButton* cmdExit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The window of a variable, loaded on first use.
  static frmAutocor* Loaded(AnalysisVariable v);
  void BuildControls();
  QWidget* BuildPage(int kind);
  void OnTabChanged(int index);
  // The two display switches for the tab of `kind`, after a load of the window or a tab change.
  void SetCheckBoxesForTab(int kind, bool afterLoad);
  void SetTooltips();
  void InstallEntries();
  // Stores an entry read from a box (refused when it is no number) through `rule` when it
  // differs from the setting and the data are built, then shows the setting in the box.
  EntryVerdict CommitSetting(QLineEdit* box, double LagSettings::*field, std::optional<double> typed,
                             const std::function<double(double)>& rule,
                             const std::function<std::string(double)>& shown);
  // The commit of an accepted change of a lag or axis setting: the variable's reset when
  // results exist, else its refresh; the window to the front; the project marked modified.
  void CommitChange();
  bool DataReady() const;
  // The data flag, built on a box's focus when the worksheet has unbuilt changes; false when
  // nothing could be built.
  bool BuildDataOnFocus();
  void ShowBoxes();
  // A box enabled on white, or disabled on the button face, with a text.
  static void SetBoxLook(QLineEdit* box, bool enabled, const QString& text);
  std::string HintOf(QObject* watched) const;

  AnalysisVariable variable_;
  bool loaded_ = false;
  QTabWidget* tabAutocor = nullptr;
  std::array<std::array<Chart2DWidget*, 5>, 11> charts_{};
  std::array<std::array<QLabel*, 4>, 11> lblAniso_{};
  std::array<QPushButton*, 11> cmdIsoExpand_{};
  std::array<QPushButton*, 11> cmdAnisoExpand_{};
};

// The Autocorrelation commands of Z, Z2 and X (ID_VariogramZ ... ID_FractalX, the
// ID_WindowVariogram entries) and the hooks the windows serve.
void RegisterAutocorrelationCommands();

// While a load of any autocorrelation window runs: the check boxes that the load sets do
// not redraw.
bool AutocorLoading();

}  // namespace zq
