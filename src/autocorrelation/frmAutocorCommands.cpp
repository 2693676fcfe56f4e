// The commands of the autocorrelation window: Calculate, the display switches, the expand,
// model, surface and define buttons, the lag and axis boxes with their spin buttons, the
// mouse on the small charts, the status-line hints and the registration of the window.
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <optional>

#include "autocorrelation/autocor_texts.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "autocorrelation/lag_controls.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"
#include "variogram_graphs/autocor_hooks.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmDataWS.h"

namespace zq {

namespace {

// Turns the button presses, spin steps, typed entries and mouse events of one variable's window
// into changes of the shared analysis state. Spin buttons and boxes store into the LagSettings
// found through VarsOf and then call CommitChange, which resets existing results or, without any,
// refreshes the window. Calculate builds pending worksheet data first, computes, and fronts the
// window. Work in other windows (clouds, models, surface, interval sheet) is started through the
// hooks of AutocorTargets. The registration at the end links the command names and the hooks of
// the semivariance code to these methods, so it has to run before those commands or hooks are
// used.
QString ToQt(const std::string& s) { return QString::fromStdString(s); }
constexpr const char* kOutsideHint = "Click within graph to enlarge, or click point for variance cloud";

}  // namespace

// ---------------------------------------------------------------- commands

void frmAutocor::cmdCalculate_Click() {
  AnalysisState& st = State();
  // A cancel flag left set by an earlier command must not carry over into this run.
  st.cancelFlag = false;
  bool failed = false;
  auto calculate = [&] {
    CalculateVariable(variable_, "fromSemivar", failed);
    if (st.preferences.autoAnisoMap) Surface();
    st.parametersChanged = true;
  };
  bool built = true;
  // Worksheet changes not yet built are built first, so that the results belong to the current
  // data. If the build leaves dataBuilt false or wsRebuildNeeded still set, built turns false and
  // both the calculation and the message below are skipped.
  if (st.wsRebuildNeeded) {
    frmDataWS::Instance()->cmdRecalc_Click();
    st.parametersChanged = true;
    // A failed build has told the user why itself.
    built = st.dataBuilt && !st.wsRebuildNeeded;
  }
  // Three outcomes: built and ready calculates; built but without usable data warns; not built
  // does neither. In the last two cases failed keeps its false, so the window is still brought
  // forward at the end.
  if (built && DataReady()) {
    calculate();
  } else if (built) {
    MsgBox(autocor_messages::kInsufficientData, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
  }
  // Unless the calculation was cancelled the window comes to the front, also when Calculate
  // was pressed from elsewhere while it was closed.
  if (failed) return;
  ShowWindow();
}

// Stores the switch and, when results exist, fits whatever model is still absent before drawing.
// With 2-D data and neither model fitted one call with 3 covers both; 1 fits the isotropic and 2
// the anisotropic model alone. For 1-D data with nothing fitted the first test fails on data2D and
// the second picks 1, so an anisotropic fit is not asked for.
void frmAutocor::ShowModelClicked(bool on) {
  AnalysisState& st = State();
  SemivarianceVars sv = VarsOf(st, variable_);
  sv.lag.showModel = on;
  if (sv.lag.calculated) {
    SetBusy(true);
    if (!sv.iso.fitted && !sv.aniso.fitted && st.data2D) FitVariableModels(variable_, 3, true);
    else if (!sv.iso.fitted) FitVariableModels(variable_, 1, true);
    else if (st.data2D && !sv.aniso.fitted) FitVariableModels(variable_, 2, true);
    // Loading the window sets the check boxes, which can lead here; the drawing is then left to
    // the load. Otherwise all five variogram charts are redrawn, and then the expanded window, so
    // that both show the same switch.
    if (!AutocorLoading()) {
      DrawKind(1, -999);
      frmAutocorgraph::RedrawLoaded(variable_, 1);
    }
    // Set even during a load, and only after the fits above, because the buttons depend on the
    // fitted flags. A model button needs the switch on and its own model fitted; the anisotropic
    // one needs 2-D data as well.
    cmdIsoModel->setEnabled(sv.lag.showModel && sv.iso.fitted);
    cmdAnisoModel->setEnabled(sv.lag.showModel && st.data2D && sv.aniso.fitted);
    SetBusy(false);
  }
  st.parametersChanged = true;
  // The test keeps a change made while the window is hidden, as during its load, from opening it.
  if (isShown()) ShowWindow();
}

void frmAutocor::ShowSampleVarianceClicked(bool on) {
  AnalysisState& st = State();
  SemivarianceVars sv = VarsOf(st, variable_);
  sv.lag.showSampleVariance = on;
  if (sv.lag.calculated) {
    SetBusy(true);
    if (!AutocorLoading()) {
      // The sample variance switch redraws kinds 1 and 2, the variogram and the standardized
      // variogram; the charts of the other tabs stay as drawn.
      for (int kind : {1, 2}) {
        DrawKind(kind, -999);
        frmAutocorgraph::RedrawLoaded(variable_, kind);
      }
    }
    SetBusy(false);
  }
  st.parametersChanged = true;
  if (isShown()) ShowWindow();
}

// Direction -1 stands for the isotropic chart; the anisotropic button opens at the first
// directional chart, 0.
void frmAutocor::Expand(int kind, bool anisotropic) { frmAutocorgraph::ShowOnTab(variable_, kind, anisotropic ? 0 : -1); }

void frmAutocor::ModelWindow(bool anisotropic) {
  State().cancelFlag = false;
  CallHook(AutocorTargets().openModelWindow, variable_, anisotropic);
  if (isShown()) ShowWindow();
}

void frmAutocor::Surface() {
  State().cancelFlag = false;
  CallHook(AutocorTargets().openSurface, variable_);
}

// Calls LagModeClicked, which itself calls this method when the mode was still uniform. The
// recursion ends after one level, because LagModeClicked clears uniformIntervals before the call,
// and the inner LagModeClicked(1) then finds nothing to switch. Keep that order when changing
// either method.
void frmAutocor::DefineIntervals() {
  State().cancelFlag = false;
  optNonuniform->setChecked(true);
  LagModeClicked(1);
  // The worksheet, shown, ends in front of this window.
  CallHook(AutocorTargets().openIntervalSheet, variable_);
}

// Shared end of the spin buttons and the boxes. The caller has already switched the busy state on
// and stored the new value, so the reset or refresh works with the new setting; the busy state is
// switched off here. Results calculated with the old setting cannot stay, hence the reset when
// there are any.
void frmAutocor::CommitChange() {
  if (VarsOf(State(), variable_).lag.calculated) InitializeSemivariance(variable_, "LeaveTextBoxes");
  else RefreshAutocorWindow(variable_);
  if (isShown()) ShowWindow();
  State().parametersChanged = true;
  SetBusy(false);
}

// Index 1 is non-uniform, index 0 uniform. Settings and results are touched only when the mode
// really changes, so a second click on the chosen option keeps the results; it still fronts the
// window and marks the project modified.
void frmAutocor::LagModeClicked(int index) {
  LagSettings& lag = VarsOf(State(), variable_).lag;
  State().cancelFlag = false;
  SetBusy(true);
  if (index == 1 && lag.uniformIntervals) {
    // Cleared before DefineIntervals is called below, which would otherwise come back into this
    // branch without end.
    lag.uniformIntervals = false;
    cmdDefineLagClassIntervals->setEnabled(true);
    // Uniform classes take their width from the step box, so it is disabled while the interval
    // sheet defines the classes. Its text is kept for the return to uniform mode.
    SetBoxLook(txtActiveStep, false, txtActiveStep->text());
    if (lag.calculated) InitializeSemivariance(variable_, "LeaveTextBoxes");
    else RefreshAutocorWindow(variable_);
    DefineIntervals();
  } else if (index == 0 && !lag.uniformIntervals) {
    lag.uniformIntervals = true;
    cmdDefineLagClassIntervals->setEnabled(false);
    SetBoxLook(txtActiveStep, true, txtActiveStep->text());
    if (lag.calculated) InitializeSemivariance(variable_, "LeaveTextBoxes");
    else RefreshAutocorWindow(variable_);
  }
  if (isShown()) ShowWindow();
  State().parametersChanged = true;
  SetBusy(false);
}

void frmAutocor::SpinActiveLag(bool up) {
  LagSettings& lag = VarsOf(State(), variable_).lag;
  const std::string fmt = DistanceFormat(variable_);
  const auto v = ActiveLagSpin(lag, fmt, up);
  // An empty result means there is no step to take. Leaving before SetBusy(true) matters, since
  // only CommitChange switches the busy state off again.
  if (!v) return;
  SetBusy(true);
  lag.activeLag = *v;
  txtActiveLag->setText(ToQt(FormatNumber(*v, fmt)));
  CommitChange();
}

void frmAutocor::SpinActiveStep(bool up) {
  LagSettings& lag = VarsOf(State(), variable_).lag;
  const std::string fmt = DistanceFormat(variable_);
  const auto v = LagIntervalSpin(lag, fmt, up);
  if (!v) return;
  SetBusy(true);
  lag.lagInterval = *v;
  txtActiveStep->setText(ToQt(FormatNumber(*v, fmt)));
  CommitChange();
}

// AxisSpin returns a plain number, not an optional one, so unlike the other spin buttons each
// press here is stored and committed.
void frmAutocor::SpinAxis(bool up) {
  LagSettings& lag = VarsOf(State(), variable_).lag;
  SetBusy(true);
  lag.principalAxis = AxisSpin(lag.principalAxis, up);
  txtSemAxis->setText(ToQt(AxisText(lag.principalAxis)));
  CommitChange();
}

void frmAutocor::SpinTolerance(bool up) {
  LagSettings& lag = VarsOf(State(), variable_).lag;
  const auto v = ToleranceSpin(lag.axisTolerance, up);
  if (!v) return;
  SetBusy(true);
  lag.axisTolerance = *v;
  txtSemAxisTolerance->setText(ToQt(ToleranceText(*v)));
  CommitChange();
}

// Common path of the four boxes. Text that is no number is refused before anything is touched. A
// value equal to the stored one skips the commit, so merely passing through a box keeps the
// results: 10 typed over a stored 10 resets nothing, 12 does. The rule may change the typed
// number, which is why the box is rewritten from the stored field and not from the text.
EntryVerdict frmAutocor::CommitSetting(QLineEdit* box, double LagSettings::*field, std::optional<double> typed,
                                       const std::function<double(double)>& rule,
                                       const std::function<std::string(double)>& shown) {
  if (!typed) return EntryVerdict::Refuse();
  LagSettings& lag = VarsOf(State(), variable_).lag;
  if (*typed != lag.*field && DataReady()) {
    SetBusy(true);
    // The rule runs before the assignment, so a rule that looks at the settings still sees the old
    // value of this field.
    lag.*field = rule(*typed);
    CommitChange();
  }
  box->setText(ToQt(shown(lag.*field)));
  return EntryVerdict::Accept();
}

// The data check comes before the number check, so without data even text that is no number is
// accepted. The lambdas may hold references to the locals because CommitSetting calls them before
// it returns.
EntryVerdict frmAutocor::CommitActiveLag(const QString& text) {
  // Without data the typed text stays in the box and nothing is stored.
  if (!DataReady()) return EntryVerdict::Accept();
  const std::string fmt = DistanceFormat(variable_);
  const LagSettings& lag = VarsOf(State(), variable_).lag;
  return CommitSetting(
      txtActiveLag, &LagSettings::activeLag, TextToNumber(text.toStdString()),
      [&](double x) { return ActiveLagEntry(x, lag, fmt); }, [&](double v) { return FormatNumber(v, fmt); });
}

EntryVerdict frmAutocor::CommitActiveStep(const QString& text) {
  if (!DataReady()) return EntryVerdict::Accept();
  const std::string fmt = DistanceFormat(variable_);
  const LagSettings& lag = VarsOf(State(), variable_).lag;
  return CommitSetting(
      txtActiveStep, &LagSettings::lagInterval, TextToNumber(text.toStdString()),
      [&](double x) { return LagIntervalEntry(x, lag, fmt); }, [&](double v) { return FormatNumber(v, fmt); });
}

// Has no data check of its own, unlike the other three: CommitSetting refuses text that is no
// number even without data, and its own DataReady test keeps a valid number from being stored.
EntryVerdict frmAutocor::CommitAxis(const QString& text) {
  // Without data the typed axis is dropped: the box shows the stored one again.
  return CommitSetting(txtSemAxis, &LagSettings::principalAxis, ReadDegrees(text.toStdString()), DegreesEntry,
                       AxisText);
}

EntryVerdict frmAutocor::CommitTolerance(const QString& text) {
  if (!DataReady()) return EntryVerdict::Accept();
  return CommitSetting(txtSemAxisTolerance, &LagSettings::axisTolerance, ReadDegrees(text.toStdString()),
                       DegreesEntry, ToleranceText);
}

// Gives each box its commit, the text shown at rest and the fuller text for editing. The getters
// look the settings up in the state at each call instead of keeping a reference. Installation
// order matters: Qt calls the filter installed last first, so the loop at the end must stay behind
// the InstallTextEntry calls.
void frmAutocor::InstallEntries() {
  auto lag = [this]() -> LagSettings& { return VarsOf(State(), variable_).lag; };
  auto distance = [this, lag](double LagSettings::*field) {
    return [this, lag, field] {
      const double v = lag().*field;
      // A setting holding missingMarker has no value yet and shows as an empty box, not as the
      // marker's number.
      return v == missingMarker ? QString() : ToQt(FormatNumber(v, DistanceFormat(variable_)));
    };
  };
  // Without the data a box edits nothing: it keeps what it shows (a failed build has emptied it).
  auto full = [this, lag](double LagSettings::*field) {
    return [this, lag, field] {
      return !DataReady() || lag().*field == missingMarker ? QString() : ToQt(FormatGeneral(lag().*field));
    };
  };
  InstallTextEntry(txtActiveLag, {[this](const QString& t) { return CommitActiveLag(t); },
                                  distance(&LagSettings::activeLag), full(&LagSettings::activeLag), EntryKeys::Real});
  InstallTextEntry(txtActiveStep, {[this](const QString& t) { return CommitActiveStep(t); },
                                   distance(&LagSettings::lagInterval), full(&LagSettings::lagInterval),
                                   EntryKeys::Real});
  InstallTextEntry(txtSemAxis, {[this](const QString& t) { return CommitAxis(t); },
                                [lag] { return ToQt(AxisText(lag().principalAxis)); },
                                full(&LagSettings::principalAxis), EntryKeys::Real});
  InstallTextEntry(txtSemAxisTolerance, {[this](const QString& t) { return CommitTolerance(t); },
                                         [lag] { return ToQt(ToleranceText(lag().axisTolerance)); },
                                         full(&LagSettings::axisTolerance), EntryKeys::Real});
  // Our own filter again, so that it sees a box's focus first: the data are built before
  // the entry helper keeps the box's text.
  for (QWidget* w : {txtActiveLag, txtActiveStep, txtSemAxis, txtSemAxisTolerance}) w->installEventFilter(this);
}

// Success is judged by DataReady after the rebuild. Without data and without pending changes a
// rebuild could add nothing, so it is not tried.
bool frmAutocor::BuildDataOnFocus() {
  if (DataReady()) return true;
  if (!State().wsRebuildNeeded) return false;
  // The Rebuild brings the data worksheet forward; RunOnFocus brings this window back.
  frmDataWS::Instance()->cmdRecalc_Click();
  return DataReady();
}

// ---------------------------------------------------------------- charts

void frmAutocor::ChartPressed(int kind, int direction, int button, int px, int py) {
  Chart2DWidget* chart = ChartOf(kind, direction);
  if (!chart) return;
  // Button 2 only resets the cursors. While the program is busy a press on the isotropic chart is
  // ignored, but one on a directional chart is not.
  if (button != 2 && !(direction == -1 && IsBusy())) {
    bool inside = false;
    const int lagClass = ClassPointUnder(*chart, px, py, inside);
    // A class point wins over the area around it. On a 45 degree chart a press on the point of
    // class 3 opens the cloud of class 3 in direction 45; a press elsewhere inside opens the
    // expanded window at 45; a press outside does nothing.
    if (lagClass > 0) CallHook(AutocorTargets().openCloud, variable_, lagClass, direction);
    else if (inside && direction == -1) Expand(kind, false);
    else if (inside) frmAutocorgraph::ShowOnTab(variable_, kind, direction);
  }
  // ChartMoved may have left the cross cursor on the chart, and with another window opened no
  // further move may come to remove it.
  unsetCursor();
  chart->unsetCursor();
}

void frmAutocor::ChartMoved(int kind, int direction, int px, int py) {
  if (IsBusy()) return;
  Chart2DWidget* chart = ChartOf(kind, direction);
  if (!chart) return;
  bool inside = false;
  const int lagClass = ClassPointUnder(*chart, px, py, inside);
  if (lagClass > 0) {
    chart->setCursor(Qt::CrossCursor);
    // An empty hover text leaves the status line as it was.
    const std::string text = LagClassHoverText(variable_, direction, lagClass);
    if (!text.empty()) SetStatusText(text);
  } else {
    SetStatusText(kOutsideHint);
    chart->unsetCursor();
  }
}

// ---------------------------------------------------------------- hints

std::string frmAutocor::HintOf(QObject* w) const {
  if (w == chkShowModel) return "Calculate and show best-fit variogram models";
  if (w == chkShowSampVar) return "Show sample variance as a line on each variogram";
  if (w == cmdCalculate) return CalculateHint(variable_);
  if (w == cmdDefineLagClassIntervals) return "Set non-uniform breakpoints for lag classes";
  if (w == cmdIsoModel) return "Examine or change isotropic variogram model parameters";
  if (w == cmdAnisoModel) return "Examine or change anisotropic variogram model parameters";
  if (w == cmdSurface) return "Draw anisotropic surface map";
  if (w == cmdExit) return "Close window";
  // Only the expand buttons of the variogram tab, index 0 for kind 1, have a hint; those of the
  // other tabs fall through to the empty text.
  if (w == cmdIsoExpand_[0]) return IsoExpandHint(variable_);
  if (w == cmdAnisoExpand_[0]) return AnisoExpandHint(variable_);
  if (w == optUniform) return "Make even-interval lag classes";
  if (w == optNonuniform) return "Make lag class intervals non-uniform";
  if (w == txtActiveLag) return "Maximum separation distance over which to draw variogram";
  if (w == txtActiveStep) return "Interval at which to space lag classes";
  if (w == txtSemAxis) return "Axis of maximum variation (0-360" + State().degreeMark + ")";
  if (w == txtSemAxisTolerance) return "Tolerance threshold for including pairs in an axis class";
  return {};
}

bool frmAutocor::eventFilter(QObject* watched, QEvent* event) {
  // The two option buttons also trigger the build, but the cast below gives null for them, so only
  // a text box is emptied after a failure.
  if (event->type() == QEvent::FocusIn &&
      (watched == txtActiveLag || watched == txtActiveStep || watched == txtSemAxis ||
       watched == txtSemAxisTolerance || watched == optUniform || watched == optNonuniform)) {
    // A box of data that are not built yet builds them first; a failed build empties it.
    if (!DataReady() && State().wsRebuildNeeded &&
        RunOnFocus(*event, [this] { return BuildDataOnFocus(); }) == FocusWork::Failed)
      if (auto* box = qobject_cast<QLineEdit*>(watched)) box->clear();
  }
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    const std::string hint = HintOf(watched);
    const QString panel = watched->objectName();
    if (!hint.empty()) {
      SetStatusText(hint);
    } else if (PointerOnOwnBackground(watched, event)) {
      // A window or panel speaks only where no control (or chart) of it lies under the pointer.
      if (watched == this) {
        SetStatusText("");
      } else if (watched == pnlAnisotropicAxis) {
        // This panel is compared by pointer before the name test below, since a name like
        // pnlAnisotropicAxis also begins with pnlAniso.
        SetStatusText(State().data2D ? "" : "Anisotropy not relevant for 1-dimensional data");
        unsetCursor();
      } else if (panel.startsWith("pnlAniso")) {
        SetStatusText("");
      } else if (watched == pnlActiveLag || watched == pnlVariogramOptions || panel == "pnlIso" ||
                 watched->property("zqPanel").isValid()) {
        unsetCursor();
      }
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- registration

void RegisterAutocorrelationCommands() {
  // The order is the kind number, 1 to 11: entry k - 1 names the command that opens tab k. For Z,
  // kind 1 gives ID_VariogramZ. Reordering the names would send commands to the wrong tabs.
  static constexpr const char* kStatistics[11] = {"Variogram", "StdVariogram", "Madogram", "Rodogram",
                                                  "Drift", "Correlogram", "Covariance", "RelativeGeneral",
                                                  "RelativePairwise", "Moran", "Fractal"};
  // One command per statistic the variable offers (the cross variable has seven), and the
  // Window menu's entry of each window, which opens it on the variogram.
  for (AnalysisVariable v : {AnalysisVariable::Z, AnalysisVariable::Z2, AnalysisVariable::X}) {
    const std::string letter = VariableLetter(v);
    for (int k = 1; k <= 11; ++k)
      if (KindOffered(v, k))
        RegisterCommand("ID_" + std::string(kStatistics[k - 1]) + letter, [v, k] { frmAutocor::ShowOnTab(v, k); });
    RegisterCommand("ID_WindowVariogram" + letter, [v] { frmAutocor::ShowOnTab(v, 1); });
  }

  // These hooks use Existing, not Instance, so a question or reset from the calculation code never
  // creates a window.
  auto& h = SemivarianceHooks();
  h.autocorWindowVisible = [](AnalysisVariable v) {
    frmAutocor* w = frmAutocor::Existing(v);
    return w && w->isShown();
  };
  h.loadAutocorWindow = [](AnalysisVariable v) {
    if (frmAutocor* w = frmAutocor::Existing(v); w && w->isLoaded()) w->LoadAutocorWindow("All");
  };
  h.hideAutocorCharts = [](AnalysisVariable v) {
    if (frmAutocor* w = frmAutocor::Existing(v)) w->HideCharts();
  };
  h.openIntervalSheet = [](AnalysisVariable v) {
    // An existing window switches itself to non-uniform classes along with opening the sheet;
    // without one only the sheet is opened.
    if (frmAutocor* w = frmAutocor::Existing(v)) w->DefineIntervals();
    else CallHook(AutocorTargets().openIntervalSheet, v);
  };
  // A data build without a covariate closes the windows of Z2 and of the cross variable.
  AppendHook(Hooks().unloadCovariateWindows, [] {
    for (AnalysisVariable v : {AnalysisVariable::Z2, AnalysisVariable::X}) {
      frmSemIntervalsWS::Unload(v);
      frmAutocor::Unload(v);
    }
  });
  AutocorTargets().openIntervalSheet = [](AnalysisVariable v) { frmSemIntervalsWS::ShowFor(v); };
}

}  // namespace zq
