// The interpolation window's options, check boxes and buttons, its tool tips and status-line
// hints, and the commands and hooks it serves.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/analysis_state.h"
#include "core/data_build.h"
#include "core/file_names.h"
#include "core/services.h"
#include "core/status.h"
#include "core/analysis_hooks.h"
#include "interpolation/engine_hooks.h"
#include "interpolation/kriging_settings.h"
#include "interpolation/polygon_mask.h"
#include "interpolation/run_driver.h"
#include "interpolation/simulation.h"
#include "interpolation_window/frmKrig.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "interpolation_window/frmPolynomial.h"
#include "interpolation_window/frmZEstBounds.h"
#include "interpolation_window/output_file.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/frmVBView.h"
#include "worksheet/frmDataWS.h"

namespace zq {

using namespace krigwin;

namespace {

// S(), K() and C() hand out references into the shared state, looked up again on each call. A
// handler that writes through them changes the setting in place, so there is nothing to copy back,
// and a handler can be connected long before it runs without holding an old reference.
AnalysisState& S() { return State(); }
InterpolationSettings& K() { return State().krgSettings; }
CokrigingSettings& C() { return State().krgCokrigSettings; }
// Raises the flag that the settings differ; nothing in these handlers lowers it again. A handler
// that returns early because the value stayed the same must return before this call, or a click
// without effect would count as a change.
void Changed() { State().parametersChanged = true; }

// Wires a group of radio buttons to one handler that receives the index of the clicked button. It
// listens to clicked, which Qt does not emit when code calls setChecked, so painting the settings
// onto the window does not write them back. A click on a button that is already on does arrive, so
// handlers with costly steps compare the value first.
template <std::size_t N>
void OnChoice(std::array<QRadioButton*, N>& opts, QObject* ctx, std::function<void(int)> handler) {
  // Both the handler and the index are captured by value: the connection outlives this call, and a
  // reference to i would leave every button with a dead variable. The buttons must exist already,
  // since opts[i] is read here.
  for (std::size_t i = 0; i < N; ++i)
    QObject::connect(opts[i], &QRadioButton::clicked, ctx, [handler, i] { handler(static_cast<int>(i)); });
}

}  // namespace

// Wraps the window's hooks for the data gate. The lambdas look the hooks up when the gate calls
// them, so hooks registered after this object is made still take effect. An empty hook yields
// false, so without registration the gate is told that data cannot be rebuilt.
DataGateHooks frmKrig::GateHooks() const {
  DataGateHooks h;
  h.canRebuild = [] { return KrigWindowHooks().canRebuildData && KrigWindowHooks().canRebuildData(); };
  h.rebuild = [] { return KrigWindowHooks().rebuildData && KrigWindowHooks().rebuildData(); };
  return h;
}

// Connects the controls to their handlers. It has to run once, after the controls have been
// created and named: the connections read the member pointers, the hint loop at the end looks
// names up, and a second call would make each click run its handler twice.
void frmKrig::ConnectHandlers() {
  ConnectOptions();
  ConnectSpins();
  connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
  connect(cmdValidate, &QPushButton::clicked, this, [this] { cmdValidate_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(cmdSelectFile, &QPushButton::clicked, this, [this] { cmdSelectFile_Click(); });
  connect(cmdViewFile, &QPushButton::clicked, this, [this] { cmdViewFile_Click(); });
  connect(cmdDefineUniformGrid, &QPushButton::clicked, this, [this] { cmdDefineUniformGrid_Click(); });
  connect(cmdDefineZBounds, &QPushButton::clicked, this, [this] { cmdDefineZBounds_Click(); });
  connect(cmdDefinePolygon, &QPushButton::clicked, this, [this] { cmdDefinePolygon_Click(); });
  connect(cmdKrigDefinePolynomial, &QPushButton::clicked, this, [this] { cmdKrigDefinePolynomial_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  // Unlike clicked, currentChanged also fires when code switches the tab. Bringing a tab to the
  // front from the settings therefore runs the handler too and stores the run type of that tab.
  connect(tabInterpolationType, &QTabWidget::currentChanged, this, [this](int i) { tabInterpolationType_Selected(i); });
  // The secondary-data worksheets of each purpose.
  connect(cmdKrigDefineDrift, &QPushButton::clicked, this, [this] { OpenSecondaryData(kSecDrift); });
  connect(cmdKrigDefineNonstationary, &QPushButton::clicked, this,
          [this] { OpenSecondaryData(kSecNonstationaryMeans); });
  connect(cmdDefineJacknife, &QPushButton::clicked, this, [this] { OpenSecondaryData(kSecJackknife); });
  connect(cmdDefineGrid, &QPushButton::clicked, this, [this] { OpenSecondaryData(kSecGridPoints); });
  // The simulation button serves several kinds of secondary data, so it reads the kriging type at
  // the moment of the click. Type 2, for example, picks kPurposeOfType[2], which is kSecSimDrift.
  // The hook takes no argument, so the purpose travels through the shared state and must be stored
  // before the call.
  connect(cmdSimKrigingSecondaryData, &QPushButton::clicked, this, [] {
    static constexpr int kPurposeOfType[4] = {0, kSecLocalMeans, kSecSimDrift, kSecCovariate};
    const int type = S().simSettings.simKrigingType;
    // The range test keeps the index inside the table. Type 0 has no purpose of its own, and its
    // table entry is never read.
    if (type >= 1 && type <= 3) S().krgSecondaryDataPurpose = kPurposeOfType[type];
    if (SimHooks().openSecondaryData) SimHooks().openSecondaryData();
  });
  // The signal activated comes from a choice by the user, not from setCurrentIndex, so code that
  // moves the list does not run this. The format is selected first because the file box is then
  // filled from the name as it stands after that choice.
  connect(boxOutputFileType, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    SelectOutputFormat(i);
    txtKrgOutputFile->setText(ToQt(AbbreviatedOutputFile()));
    Changed();
  });

  // Hints of every control that has one, and the bare background.
  for (QWidget* w : findChildren<QWidget*>())
    if (!HintOf(w).isNull()) {
      // The filter brings the enter, move and focus events of the control to eventFilter. Mouse
      // tracking is needed because a widget otherwise reports moves only while a button is held
      // down. Controls created after this loop, or named after it, get no hint.
      w->installEventFilter(this);
      w->setMouseTracking(true);
      // The hint stays: the move does not reach the background, which empties the line.
      w->setAttribute(Qt::WA_NoMousePropagation);
    }
}

// The purpose is both stored in the shared state and passed to the hook. It is stored even when no
// hook is registered.
void frmKrig::OpenSecondaryData(int purpose) {
  S().krgSecondaryDataPurpose = purpose;
  if (EngineHooks().openSecondaryDataWindow) EngineHooks().openSecondaryDataWindow(purpose);
}

// Connects the options of all method and search tabs. Choices that alter what other controls show
// write the setting and then repaint everything through RefreshWindow; choices with a small effect
// enable or disable their neighbours directly. A new option whose effect reaches further than its
// neighbours belongs to the first kind.
void frmKrig::ConnectOptions() {
  // Kriging type: three controls make one code; a change refills the window.
  auto setType = [this](int type) {
    // A click on the option that is already on arrives here too. Returning now avoids a repaint
    // and keeps the settings from being marked as changed.
    if (type == K().krigingType) return;
    K().krigingType = type;
    RefreshWindow();
    Changed();
  };
  // The kriging type depends on two pairs of buttons. The state of the first simple kriging button
  // is therefore read at the click and passed along, so that the mapping can tell the stationary
  // from the nonstationary form when simple kriging is chosen.
  OnChoice(optKrigType, this,
           [this, setType](int i) { setType(KrigingTypeOfKrigOption(i, optKrigSimpleType[0]->isChecked())); });
  OnChoice(optKrigSimpleType, this, [setType](int i) { setType(KrigingTypeOfSimpleOption(i)); });
  // The old type is kept because the type is compared twice. The first test leaves when the tick
  // changes nothing. The second comes after the jackknife check and the repaint, and if the type
  // is back at its old value by then, the settings are not marked as changed.
  connect(chkKrigExternalDrift, &QCheckBox::clicked, this, [this](bool ticked) {
    S().cancelFlag = false;
    const int before = K().krigingType;
    K().krigingType = KrigingTypeOfExternalDrift(ticked);
    if (K().krigingType == before) return;
    // This check comes before the repaint so that the window shows the settings as the check
    // leaves them.
    if (K().krigingType == kKrigExternalDrift) CheckJackknifeForExternalDrift();
    RefreshWindow();
    if (K().krigingType != before) Changed();
  });
  // Builds the handler for a check box backed by one bool. The field is passed as a function
  // returning a reference, so the bool is found again at each click. The inner lambda copies that
  // function and the refill flag, which lets it live on after flag itself has gone out of scope.
  auto flag = [this](QCheckBox* box, std::function<bool&()> field, bool refill) {
    connect(box, &QCheckBox::clicked, this, [this, field, refill](bool ticked) {
      S().cancelFlag = false;
      if (field() == ticked) return;
      field() = ticked;
      if (refill) RefreshWindow();
      Changed();
    });
  };
  flag(chkKrigPolynomialTrend, []() -> bool& { return K().polynomialTrend; }, true);
  flag(chkKrigIndicator, []() -> bool& { return K().indicatorKriging; }, true);
  // This box writes its setting without repainting the window. No comparison is needed first,
  // since a click on a two-state check box flips it.
  connect(chkKrigUseRelative, &QCheckBox::clicked, this, [](bool ticked) {
    S().cancelFlag = false;
    K().relativeVariogram = ticked;
    Changed();
  });
  // The button index is stored directly as the code: 0 is the isotropic model and 1 the
  // anisotropic one. Changing the order of the buttons would change the meaning of the stored
  // value.
  OnChoice(optKrigVariogram, this, [](int i) {
    K().anisotropicModel = i;
    Changed();
  });
  // Block or point kriging: the numbers of points stay, only their boxes follow.
  auto discretization = [this](std::int32_t& field, int i, QLineEdit* x, QLineEdit* y, const SpinButtons& sx,
                               const SpinButtons& sy) {
    // Index 0 is block kriging and index 1 point kriging. Choosing point kriging stores 1 and
    // disables both number boxes with their arrows; going back to block stores 0 and enables them.
    // The field must be written before the file box is filled, because the output name is asked
    // for again under the new choice.
    field = i == 0 ? 0 : 1;
    for (QLineEdit* b : {x, y}) b->setEnabled(i == 0);
    sx.setEnabled(i == 0);
    sy.setEnabled(i == 0);
    txtKrgOutputFile->setText(ToQt(AbbreviatedOutputFile()));
    // The validation windows are closed on this choice, as they are when a variogram model of the
    // cokriging or simulation tab is chosen.
    CloseValidationWindows();
    Changed();
  };
  // The setting is looked up inside the handler, at the click, and handed on as a reference that
  // is used only during that call. The controls of the Krig tab go with K(), those of the CoKrig
  // tab with C(); mixing them would enable the boxes of the wrong tab.
  OnChoice(optKrigDiscretization, this, [this, discretization](int i) {
    discretization(K().pointKriging, i, txtKrigDiscretizationGridX, txtKrigDiscretizationGridY,
                   updKrigDiscretizationGridX, updKrigDiscretizationGridY);
  });
  OnChoice(optCokrigDiscretization, this, [this, discretization](int i) {
    discretization(C().pointKriging, i, txtCoKrigDiscretizationGridX, txtCoKrigDiscretizationGridY,
                   updCoKrigDiscretizationGridX, updCoKrigDiscretizationGridY);
  });

  // Cokriging.
  OnChoice(optCoKrigType, this, [this](int i) {
    // The buttons are mapped to type codes through this table, so the codes need not follow the
    // order on screen. The third button, index 2, gives kCokrigStandardizedOrdinary. The table
    // must stay in step with the order of the buttons and with the texts of optCoKrigType_0 to _2.
    static constexpr int kTypeOfOption[3] = {kCokrigOrdinary, kCokrigSimple, kCokrigStandardizedOrdinary};
    if (C().cokrigingType == kTypeOfOption[i]) return;
    C().cokrigingType = kTypeOfOption[i];
    RefreshWindow();
    Changed();
  });
  // Shared by the Z, Z2 and cross-variogram pairs, each of which has a field of its own and is set
  // independently of the others. The array of buttons is needed only while connecting, whereas the
  // field function is copied into the handler.
  auto model = [this](std::array<QRadioButton*, 2>& opts, std::function<std::int32_t&()> field) {
    OnChoice(opts, this, [this, field](int i) {
      // Here the index is the stored code, so it can be compared with the field directly. An
      // unchanged choice leaves the validation windows open.
      if (field() == i) return;
      field() = i;
      RefreshWindow();
      CloseValidationWindows();
      Changed();
    });
  };
  model(optCoKrigZModelType, []() -> std::int32_t& { return C().zModel; });
  model(optCoKrigZ2ModelType, []() -> std::int32_t& { return C().z2Model; });
  model(optCoKrigXModelType, []() -> std::int32_t& { return C().crossModel; });
  connect(chkCokrigUseRelative, &QCheckBox::clicked, this, [](bool ticked) {
    S().cancelFlag = false;
    C().relativeVariogram = ticked;
    Changed();
  });
  flag(chkSearchSameAsPrimary, []() -> bool& { return C().searchSameAsPrimary; }, true);

  // Search shapes and octants.
  for (int t = 0; t < 2; ++t) {
    // The tab number t is captured by value, and the right settings are chosen at the click: 0 is
    // the primary variate in K(), 1 the covariate in C(). With t = 1 and the elliptical button, i
    // = 1, the handler sets C().searchShape to 1 and repaints, because the two shapes use
    // different boxes.
    OnChoice(search[t].optSearchShape, this, [this, t](int i) {
      std::int32_t& shape = t == 0 ? K().searchShape : C().searchShape;
      if (shape == (i == 0 ? 0 : 1)) return;
      shape = i == 0 ? 0 : 1;
      RefreshWindow();
      Changed();
    });
    flag(search[t].chkSearchOctant, [t]() -> bool& { return t == 0 ? K().useOctants : C().useOctants; }, true);
  }

  // Distance weighting and simulation.
  OnChoice(optDistanceWeighting, this, [](int i) {
    S().cancelFlag = false;
    // The flag runs against the index: the first button stores true and the second false.
    S().idwSettings.inverse = i == 0;
    Changed();
  });
  OnChoice(optSimType, this, [](int i) {
    S().simSettings.probabilityOutput = i == 0 ? 0 : 1;
    Changed();
  });
  // The index is the model code, as on the CoKrig tab, but this handler does not compare first. A
  // click on the model already chosen therefore also closes the validation windows and marks the
  // settings as changed.
  OnChoice(optSimZModelType, this, [](int i) {
    S().simSettings.zModel = i;
    CloseValidationWindows();
    Changed();
  });
  // The type must be stored here because the secondary data button reads it when clicked. That
  // button is disabled for kSimSimple, the one type that needs no secondary data.
  OnChoice(optSimKrigingType, this, [this](int i) {
    S().simSettings.simKrigingType = i;
    cmdSimKrigingSecondaryData->setEnabled(i != kSimSimple);
    Changed();
  });
  connect(chkUseMultigrid, &QCheckBox::clicked, this, [this](bool ticked) {
    S().cancelFlag = false;
    S().simSettings.useMultigrid = ticked;
    // Only the box and its arrows follow the tick; the number of grids is left as it is, so it is
    // still there when the box is ticked again.
    txtNMultiGrids->setEnabled(ticked);
    updMultigrids.setEnabled(ticked);
    Changed();
  });
  connect(chkUseDifferentSeed, &QCheckBox::clicked, this, [](bool ticked) {
    S().cancelFlag = false;
    S().simSettings.differentSeed = ticked;
    Changed();
  });

  // Output, grid kind, bounds, polygons, validation type.
  OnChoice(optKrigOutput, this, [](int i) {
    // The second button reports the error as a standard deviation and the first as a variance, so
    // only index 1 stores true.
    K().errorAsSD = i == 1;
    Changed();
  });
  // The two Define buttons exclude each other: the regular grid enables the grid dialog, and
  // discrete points enable the worksheet of points. What was defined for the other kind is not
  // touched here.
  OnChoice(optInterpolationGrid, this, [this](int i) {
    S().cancelFlag = false;
    K().regularGrid = i == 0;
    cmdDefineUniformGrid->setEnabled(i == 0);
    cmdDefineGrid->setEnabled(i != 0);
    Changed();
  });
  connect(chkBoundZ, &QCheckBox::clicked, this, [this](bool ticked) {
    S().cancelFlag = false;
    // Only the switch is written. Unticking disables the button but does not clear the bounds in
    // this handler.
    K().boundZ = ticked;
    cmdDefineZBounds->setEnabled(ticked);
    Changed();
  });
  connect(chkPolygon, &QCheckBox::clicked, this, [this](bool ticked) {
    S().cancelFlag = false;
    K().usePolygon = ticked;
    cmdDefinePolygon->setEnabled(ticked);
    Changed();
  });
  OnChoice(optKrigValidationType, this, [this](int i) {
    K().validationType = i == 0 ? kModeCrossValidation : kModeJackknife;
    cmdDefineJacknife->setEnabled(i != 0);
    // The note appears when three things hold at once: external drift kriging, the jackknife
    // option, and a jackknife sheet without a drift column. The sheet is looked at last, so it is
    // not asked about under cross-validation or another kriging type.
    const bool lacks = K().krigingType == kKrigExternalDrift && i != 0 && JackknifeSheetLacksDriftColumn();
    lblJackknifeNote->setText(lacks ? "Jackknife data need a drift column" : "");
    lblJackknifeNote->setVisible(lacks);
    Changed();
  });
}

// Turns the tab in front into the run type and the help topic. The page is recognised by its
// object name and not by its index, so tabs can be moved without changing this code, but renaming
// a page breaks the link. Switching tabs does not mark the settings as changed.
void frmKrig::tabInterpolationType_Selected(int index) {
  QWidget* page = tabInterpolationType->widget(index);
  // Qt reports index -1 when no page is left, and widget() then returns null; the run type stays
  // as it was.
  if (!page) return;
  const QString key = page->objectName();
  int runType;
  int help;
  if (key == "krig") {
    runType = kRunKriging;
    help = 105;
  } else if (key == "cokrig") {
    runType = kRunCokriging;
    help = 105;
  } else if (key == "idw") {
    runType = kRunDistanceWeighting;
    help = 107;
  } else if (key == "simulate") {
    runType = kRunSimulation;
    help = 83;
  } else {
    // A page with an unknown name changes neither the run type nor the help topic. The return also
    // ensures that both variables have been set wherever they are used below.
    return;
  }
  SetHelpContext(tabInterpolationType, help);
  S().krgRunType = runType;
  // Validation is offered for kriging, cokriging and distance weighting, but not for simulation.
  cmdValidate->setEnabled(runType != kRunSimulation);
}

// Also serves as the exit hook for the polygon mask, so a closing asked for from there takes the
// same path as the button.
void frmKrig::cmdExit_Click() {
  S().cancelFlag = false;
  exitWindow();
}

// Starts the run for the tab in front. The method is passed by the name of the tab page, not by
// the stored run type.
void frmKrig::cmdCalculate_Click() {
  // An entry still being typed counts before the run reads the settings.
  if (!CommitTextEntry(QApplication::focusWidget())) return;
  RunInterpolation(FromQt(selectedMethodTab()));
}

void frmKrig::cmdValidate_Click() {
  // As with a run, an entry that cannot be committed stops everything here, so neither the
  // validation nor its window is started. The window is shown last, after RunValidation has
  // returned.
  if (!CommitTextEntry(QApplication::focusWidget())) return;
  RunValidation(FromQt(selectedMethodTab()));
  if (EngineHooks().showCrossValidationWindow) EngineHooks().showCrossValidationWindow();
}

// Lets the user browse for the output file, with the list of file types opened at the current
// format. Closing the dialog without a choice leaves the settings alone.
void frmKrig::cmdSelectFile_Click() {
  S().cancelFlag = false;
  FileDialogRequest r;
  r.fileName = S().krgOutputFile;
  r.filter = BrowseFilter();
  r.filterIndex = FilterIndexOfFormat(K().outputFormat);
  // The file need not exist: the run writes it.
  r.overwritePrompt = false;
  auto chosen = Services::FileDialogs().SaveFile(r);
  if (!chosen) return;
  // The window is repainted in full, not just the file box, so that anything else the browsed name
  // has altered is shown as well. When the call returns false, nothing is repainted or marked.
  if (BrowsedOutputFileName(chosen->fileName)) {
    Changed();
    RefreshWindow();
  }
}

void frmKrig::cmdViewFile_Click() {
  S().cancelFlag = false;
  const std::string name = S().krgOutputFile;
  // The conditions are tried from left to right and stop at the first failure. An empty name is
  // never checked, the second check runs only after the first has passed, and the viewer opens
  // only after both. A failure at any step, including the viewer returning false, leads to the
  // message below.
  if (!name.empty() && ValidateFileName(name, kValidateRead, "NULL", "SUPPRESS") &&
      ValidateFileName(name, kValidateRead, "NULL", "NOSUPPRESS") && frmVBView::ShowFile(ToQt(name)))
    return;
  MsgBox("Sorry, the output file " + name + " doesn't yet exist.", titles::Alert, MsgButtons::OK, MsgIcon::Warning);
}

void frmKrig::cmdDefineUniformGrid_Click() {
  S().cancelFlag = false;
  // The dialog opens only when the gate reports Open; with any other result the click ends here
  // without a further message from this handler. The first argument, false, asks for the primary
  // data and not the covariate.
  if (PassDataGate(false, kGateGrid, titles::Alert, GateHooks()) != GateResult::Open) return;
  frmKrigUniformGrid::ShowDialog(this);
}

void frmKrig::cmdDefineZBounds_Click() {
  S().cancelFlag = false;
  if (PassDataGate(false, kGateZBounds, titles::DataAlert, GateHooks()) != GateResult::Open) return;
  frmZEstBounds::ShowDialog(this);
}

void frmKrig::cmdDefinePolygon_Click() {
  S().cancelFlag = false;
  if (PassDataGate(false, kGatePolygons, titles::DataAlert, GateHooks()) != GateResult::Open) return;
  // The polygon worksheet is reached through a hook, so the button does nothing more when none is
  // registered. The gate comes first, as for the grid and the Z bounds.
  if (MaskHooks().openPolygonWorksheet) MaskHooks().openPolygonWorksheet();
}

// The trend terms are edited without passing the data gate, unlike the grid, bounds and polygon
// dialogs. Afterwards the window is raised, but only if it is still shown and has a subwindow.
void frmKrig::cmdKrigDefinePolynomial_Click() {
  S().cancelFlag = false;
  frmPolynomial::ShowDialog(this);
  if (isShown() && subWindow()) subWindow()->raise();
}

void frmKrig::cmdReset_Click() {
  // This must be a copy. The reference w below points at the same settings, so without the copy
  // the comparison at the end would compare the new values with themselves and never find a
  // change.
  const IdwSettings before = S().idwSettings;
  const Preferences& p = S().preferences;
  IdwSettings& w = S().idwSettings;
  w.inverse = p.idwInverse;
  w.power = p.idwPower;
  w.smoothing = p.idwSmoothing;
  // Exact comparison is enough because the values were copied, not computed. If the power was 3
  // and the preference is 2, the window is repainted and the settings are marked; if all three
  // already match the preferences, nothing happens.
  if (w.inverse != before.inverse || w.power != before.power || w.smoothing != before.smoothing) {
    RefreshWindow();
    Changed();
  }
}

// --- tool tips and hints ---

namespace {

// One tool tip: the object name of the control and its text. A null text means that SetToolTips
// composes it, because it contains the degree mark.
struct Tip {
  QString name;
  const char* tip;
};

// Tool tips, set on activation when the ToolTips preference is on (every text begins with a
// blank, as the rest of the program's tool tips do).
std::vector<Tip> ToolTipTable(const QString& deg) {
  // Controls are found by object name. A group of radio buttons adds the index, as in
  // optKrigType_0, and a spin button adds Up or Down for its two arrows. A misspelt name raises no
  // error: the control is not found and simply gets no tool tip.
  return {
      {"boxOutputFileType", " Choose type of output file"},
      {"txtKrgOutputFile", " Output file for interpolation results"},
      {"cmdSelectFile", " Browse for output file"},
      {"cmdViewFile", " View output file (if already exists)"},
      {"optKrigOutput_0", " Report estimation error as variance of estimate"},
      {"optKrigOutput_1", " Report estimation error as standard deviation of estimate"},
      {"optInterpolationGrid_0", " Interpolate onto an evenly-spaced grid"},
      {"optInterpolationGrid_1", " Interpolate only for specified locations"},
      {"cmdDefineUniformGrid", " Define interpolation grid boundaries"},
      {"cmdDefineGrid", " Define interpolation grid boundaries"},
      {"chkPolygon", " Use a polygon mask to interpolate only within specific areas"},
      {"cmdDefinePolygon", " Define polygon mask (irregular grid boundaries)"},
      {"chkBoundZ", " Force Z estimates to stay within lower and upper boundaries"},
      {"cmdDefineZBounds", " Define lower and upper bounds for Z estimates"},
      {"cmdCalculate", " Perform interpolation"},
      {"cmdValidate", " Perform cross validation analysis"},
      {"optKrigType_0", " Perform ordinary kriging"},
      {"optKrigType_1", " Perform simple kriging"},
      {"optKrigSimpleType_0", " Perform simple stationary kriging"},
      {"optKrigSimpleType_1", " Perform simple nonstationary kriging"},
      {"txtSimpleKrigingMean", " Simple kriging mean"},
      {"updSimpleKrigingMeanUp", " Press to change simple kriging mean"},
      {"updSimpleKrigingMeanDown", " Press to change simple kriging mean"},
      {"cmdKrigDefineNonstationary", " Define nonstationary means for each grid node to be estimated"},
      {"chkKrigExternalDrift", " Perform kriging with external drift"},
      {"cmdKrigDefineDrift", " Define drift values for each grid node to be estimated"},
      {"chkKrigPolynomialTrend", " Perform kriging with polynomial trend (trend kriging)"},
      {"cmdKrigDefinePolynomial", " Define polynomial trend terms"},
      {"optKrigVariogram_0", " Use isotropic variogram model"},
      {"optKrigVariogram_1", " Use anisotropic variogram model"},
      {"chkKrigUseRelative", " Use relative variogram (scale variogram model to 1)"},
      {"chkCokrigUseRelative", " Use relative variogram (scale variogram model to 1)"},
      {"optKrigDiscretization_0", " Perform block kriging"},
      {"optKrigDiscretization_1", " Perform punctual (point) kriging"},
      {"optCokrigDiscretization_0", " Perform block cokriging"},
      {"optCokrigDiscretization_1", " Perform punctual (point) cokriging"},
      {"txtKrigDiscretizationGridX", " Number of discretization points for block in X direction"},
      {"txtCoKrigDiscretizationGridX", " Number of discretization points for block in X direction"},
      {"txtKrigDiscretizationGridY", " Number of discretization points for block in Y direction"},
      {"txtCoKrigDiscretizationGridY", " Number of discretization points for block in Y direction"},
      {"updKrigDiscretizationGridXUp", " Press to change number of discretization points for block in X direction"},
      {"updKrigDiscretizationGridXDown", " Press to change number of discretization points for block in X direction"},
      {"updCoKrigDiscretizationGridXUp", " Press to change number of discretization points for block in X direction"},
      {"updCoKrigDiscretizationGridXDown",
       " Press to change number of discretization points for block in X direction"},
      {"updKrigDiscretizationGridYUp", " Press to change number of discretization points for block in Y direction"},
      {"updKrigDiscretizationGridYDown", " Press to change number of discretization points for block in Y direction"},
      {"updCoKrigDiscretizationGridYUp", " Press to change number of discretization points for block in Y direction"},
      {"updCoKrigDiscretizationGridYDown",
       " Press to change number of discretization points for block in Y direction"},
      {"optCoKrigType_0", " Perform ordinary cokriging"},
      {"optCoKrigType_1", " Perform simple stationary cokriging"},
      {"optCoKrigType_2", " Perform ordinary standardized cokriging"},
      {"optCoKrigZModelType_0", " Use isotropic model for Z; see Autocorrelation window"},
      {"optCoKrigZModelType_1", " Use anisotropic model for Z; see Autocorrelation window"},
      {"optCoKrigZ2ModelType_0", " Use isotropic model for Z2; see Autocorrelation window"},
      {"optCoKrigZ2ModelType_1", " Use anisotropic model for Z2; see Autocorrelation window"},
      {"optCoKrigXModelType_0", " Use isotropic cross-variogram model; see Autocorrelation window"},
      {"optCoKrigXModelType_1", " Use anisotropic cross-variogram model; see Autocorrelation window"},
      {"optSimZModelType_0", " Use isotropic model; see Autocorrelation window"},
      {"optSimZModelType_1", " Use anisotropic model; see Autocorrelation window"},
      {"optSimType_0", " Calculate Z-estimate and variance of estimate"},
      {"optSimType_1", " Calculate probability that Z-estimate exceeds threshold t"},
      {"txtSimProbabilityThreshold", " Threshold value for probability output"},
      {"txtNSimulations", " Number of simulations to perform; results will averaged"},
      {"chkUseDifferentSeed", " Use a different random number seed to initiate simulations"},
      {"chkUseMultigrid", " Perform a multiple grid simulation"},
      {"txtNMultiGrids", " Number of multiple grid refinements (default = 3)"},
      {"updMultigridsUp", " Press to change number of grids (default = 3)"},
      {"updMultigridsDown", " Press to change number of grids (default = 3)"},
      {"optSimKrigingType_0", " Perform simple kriging, no secondary data"},
      {"optSimKrigingType_1", " Perform simple kriging with locally varying mean"},
      {"optSimKrigingType_2", " Perform simple kriging with an drift"},
      {"optSimKrigingType_3", " Perform co-located cokriging (requires covariate at every grid node)"},
      {"cmdSimKrigingSecondaryData", " Open worksheet to define secondary data"},
      {"optDistanceWeighting_0", " Weight nearer points very heavily"},
      {"optDistanceWeighting_1", " Weight nearer points more than farther"},
      {"txtPower", " Weighting factor; 1-5 is typical"},
      {"txtSmoothing", " Degree of smoothing to use"},
      {"cmdReset", " Reset IDW options to default values"},
      {"txtMinNeighbors", " Minimum number of neighbors to use for interpolation"},
      {"updMinNeighborsUp", " Press to change minimum number of neighbors to use for interpolation"},
      {"updMinNeighborsDown", " Press to change minimum number of neighbors to use for interpolation"},
      {"txtMaxNeighbors", " Maximum number of neighbors to use for interpolation"},
      {"updMaxNeighborsUp", " Press to change maximum number of neighbors to use for interpolation"},
      {"updMaxNeighborsDown", " Press to change maximum number of neighbors to use for interpolation"},
      {"optSearchShape_0", " Search neighborhood is round"},
      {"optSearchShape_1", " Search neighborhood is elliptical"},
      {"txtSearchRadius", " Distance over which to search for neighbors"},
      {"updSearchRadiusUp", " Press to change range over which to search for neighbors"},
      {"updSearchRadiusDown", " Press to change range over which to search for neighbors"},
      {"txtSearchRadiusLength", " Length of elliptically-shaped range over which to search for neighbors"},
      {"updSearchRadiusLengthUp", " Press to change length of elliptically-shaped range over which to search for neighbors"},
      {"updSearchRadiusLengthDown",
       " Press to change length of elliptically-shaped range over which to search for neighbors"},
      {"txtSearchRadiusWidth", " Width of elliptically-shaped range over which to search for neighbors"},
      {"updSearchRadiusWidthUp", " Press to change width of elliptically-shaped range over which to search for neighbors "},
      {"updSearchRadiusWidthDown",
       " Press to change width of elliptically-shaped range over which to search for neighbors "},
      {"txtSearchAngle", nullptr},
      {"updSearchAngleUp", nullptr},
      {"updSearchAngleDown", nullptr},
      {"chkSearchOctant", " Perform octant search"},
      {"txtSearchOctantMaximum", " Maximum number of neighbors to retain from an individual octant"},
      {"updSearchOctantMaximumUp", " Press to change maximum number of neighbors to retain from an individual octant"},
      {"updSearchOctantMaximumDown",
       " Press to change maximum number of neighbors to retain from an individual octant"},
  };
  (void)deg;
}

// Status-line hints: control name -> hint.
const std::map<QString, QString>& HintTable() {
  // The table is built on first use and then kept for the rest of the program, so it must not hold
  // text that depends on the settings. That is why the hints with the degree mark are composed in
  // HintOf instead.
  static const std::map<QString, QString> hints = [] {
    std::map<QString, QString> h{
        {"cmdCalculate", "Perform interpolations"},
        {"lblOutputFileType", "Type of output file"},
        {"txtKrgOutputFile", "File to accept kriged values"},
        {"cmdSelectFile", "Choose file to accept kriged values"},
        {"cmdViewFile", "View existing output file"},
        {"optKrigOutput_0", "Report estimation error as variance of estimate"},
        {"optKrigOutput_1", "Report estimation error as standard deviation of estimate"},
        {"optInterpolationGrid_0", "Interpolate along a uniformly spaced grid"},
        {"optInterpolationGrid_1", "Interpolate a set of discrete points"},
        {"cmdDefineUniformGrid", "Define the grid of points to interpolate"},
        {"cmdDefineGrid", "Define the set of discrete points to interpolate"},
        {"chkPolygon", "Interpolate around or within specified areas in grid"},
        {"cmdDefinePolygon", "Define polygon shapes"},
        {"chkBoundZ", "Force Z estimates to stay within lower and upper boundaries"},
        {"cmdDefineZBounds", "Define Z estimate boundaries"},
        {"cmdDefineJacknife", "Define jackknife data"},
        {"optKrigType_0", "Perform ordinary kriging"},
        {"optKrigType_1", "Perform simple kriging"},
        {"optKrigSimpleType_0", "Perform simple stationary kriging"},
        {"optKrigSimpleType_1", "Perform simple nonstationary kriging"},
        {"txtSimpleKrigingMean", "Simple kriging mean"},
        {"cmdKrigDefineNonstationary", "Define nonstationary means for each grid node to be estimated"},
        {"chkKrigExternalDrift", "Perform kriging with external drift"},
        {"cmdKrigDefineDrift", "Define external drift values for each grid node to be estimated"},
        {"chkKrigPolynomialTrend", "Perform kriging with polynomial trend (trend kriging)"},
        {"cmdKrigDefinePolynomial", "Define drift terms for the trend model"},
        {"chkKrigIndicator", "Perform indicator kriging"},
        {"txtKrigCutoff", "Indicator kriging cutoff value"},
        {"optKrigVariogram_0", "Use isotropic variogram model"},
        {"optKrigVariogram_1", "Use anisotropic variogram model"},
        {"chkKrigUseRelative", "Use relative variogram (scale variogram model to 1)"},
        {"chkCokrigUseRelative", "Use relative variogram (scale variogram model to 1)"},
        {"optKrigDiscretization_0", "Perform block kriging"},
        {"optKrigDiscretization_1", "Perform punctual (point) kriging"},
        {"optCokrigDiscretization_0", "Perform block kriging"},
        {"optCokrigDiscretization_1", "Perform punctual (point) kriging"},
        {"optCoKrigType_0", "Perform ordinary cokriging"},
        {"optCoKrigType_1", "Perform simple stationary cokriging"},
        {"optCoKrigType_2", "Perform standardized ordinary cokriging"},
        {"optCoKrigZModelType_0", "Use isotropic model for kriging system"},
        {"optCoKrigZModelType_1", "Use anisotropic model for kriging system"},
        {"optSimZModelType_0", "Use isotropic model for kriging system"},
        {"optSimZModelType_1", "Use anisotropic model for kriging system"},
        {"optCoKrigZ2ModelType_0", "Use isotropic variogram model for covariate kriging system"},
        {"optCoKrigZ2ModelType_1", "Use anisotropic variogram model for covariate kriging system"},
        {"optCoKrigXModelType_0", "Use isotropic cross-variogram model for kriging system"},
        {"optCoKrigXModelType_1", "Use anisotropic cross-variogram model for kriging system"},
        {"optSimType_0", "Report Z-estimate and variance averaged over all simulations"},
        {"optSimType_1", "Report probability that a threshold value t is met or exceeded"},
        {"txtSimProbabilityThreshold", "Threshold value for output probability"},
        {"txtNSimulations", "Number of simulations to perform (10 = default); results will be averaged in output file"},
        {"chkUseDifferentSeed", "Change the random number seed for this simulation"},
        {"chkUseMultigrid", "Use multiple grid refinements for simulations"},
        {"txtNMultiGrids", "Specify the number of multigrid refinements (default = 3)"},
        {"optSimKrigingType_0", "Use simple kriging"},
        {"optSimKrigingType_1", "Use kriging with locally varying mean (residuals)"},
        {"optSimKrigingType_2", "Use kriging with drift"},
        {"optSimKrigingType_3", "Use collocated cokriging"},
        {"cmdSimKrigingSecondaryData", "Define the secondary data for each interpolation point"},
        {"optDistanceWeighting_0", "Weight neighboring values by the inverse of separating distance"},
        {"optDistanceWeighting_1", "Weight neighboring values normally"},
        {"txtPower", "Weighting power for distance weighting power (default 0)"},
        {"txtSmoothing", "Smoothing factor for distance weighting (0 default)"},
        {"txtMinNeighbors", "Minimum number of neighbors or nodes to use for interpolation"},
        {"txtMaxNeighbors", "Maximum number of neighbors or nodes to use for interpolation"},
        {"optSearchShape_0", "Search neighborhood is round"},
        {"optSearchShape_1", "Search neighborhood is elliptical"},
        {"txtSearchRadius", "Range over which to search for neighbors"},
        {"txtSearchRadiusLength", "Length of elliptically-shaped range over which to search for neighbors"},
        {"txtSearchRadiusWidth", "Width of elliptically-shaped range over which to search for neighbors"},
        {"txtSearchRadiusWidth2", "Width of elliptically-shaped range over which to search for neighbors"},
        {"chkSearchOctant", "Perform octant search"},
        {"txtSearchOctantMaximum", "Maximum number of neighbors to retain from an individual octant"},
        {"chkSearchSameAsPrimary", "Use same search parameters as for primary variate"},
        {"txtMinNeighbors2", "Minimum number of covariate neighbors or nodes to use for interpolation"},
        {"txtMaxNeighbors2", "Maximum number of covariate neighbors or nodes to use for interpolation"},
        {"optSearchShape2_0", "Covariate search neighborhood is round"},
        {"optSearchShape2_1", "Covariate search neighborhood is elliptical"},
        {"txtSearchRadius2", "Range over which to search for covariate neighbors"},
        {"txtSearchRadiusLength2", "Length of elliptically-shaped range over which to search for covariate neighbors"},
        {"chkSearchOctant2", "Perform octant covariate search"},
        {"txtSearchOctantMaximum2", "Maximum number of covariate neighbors to retain from an individual octant"},
    };
    // A spin button shows the hint of its box, where the box has one and the spin button is
    // not among those without a hint.
    for (const char* n : {"updSimpleKrigingMean", "updKrigCutoff", "updKrigDiscretizationGridX",
                          "updKrigDiscretizationGridY", "updCoKrigDiscretizationGridX", "updCoKrigDiscretizationGridY",
                          "updSearchRadius", "updSearchRadiusLength", "updSearchRadiusWidth",
                          "updSearchOctantMaximum"}) {
      // The name of the text box is derived from that of the spin button: updKrigCutoff becomes
      // txtKrigCutoff, whose hint is then stored for both updKrigCutoffUp and updKrigCutoffDown.
      const QString base = QString(n).replace("upd", "txt");
      auto it = h.find(base);
      // The fallback serves the four discretisation buttons, whose boxes have no entry at this
      // point. A name containing GridX gets the X text and any other name the Y text, so a button
      // added to the list needs a hint for its box, or it would be described as the Y direction.
      const QString hint = it != h.end() ? it->second
                           : QString(n).contains("GridX")
                               ? "Number of discretization points for block in X direction"
                               : "Number of discretization points for block in Y direction";
      h[QString(n) + "Up"] = hint;
      h[QString(n) + "Down"] = hint;
    }
    // The discretisation boxes get the same texts as their arrows. These entries are added after
    // the loop, which is why the loop needs its fallback for them.
    for (const char* n : {"txtKrigDiscretizationGridX", "txtCoKrigDiscretizationGridX"})
      h[n] = "Number of discretization points for block in X direction";
    for (const char* n : {"txtKrigDiscretizationGridY", "txtCoKrigDiscretizationGridY"})
      h[n] = "Number of discretization points for block in Y direction";
    return h;
  }();
  return hints;
}

}  // namespace

// Finds the status-line hint of a control by its object name. The names with an angle are handled
// before the table because the degree mark is read from the state on each call.
QString frmKrig::HintOf(QObject* control) const {
  const QString name = control->objectName();
  const QString deg = ToQt(S().degreeMark);
  if (name == "txtSearchAngle" || name == "updSearchAngleUp" || name == "updSearchAngleDown" ||
      name == "updSearchAngle2Up" || name == "updSearchAngle2Down")
    return "Angle of ellipse axis (0-360" + deg + ")";
  const auto& hints = HintTable();
  auto it = hints.find(name);
  // A null string, not merely an empty one, means that the control has no hint. ConnectHandlers
  // and eventFilter both test isNull, so the distinction must be kept.
  return it == hints.end() ? QString() : it->second;
}

// Sets the tool tips, or removes them when on is false: the same controls are visited in both
// cases and get an empty text. The tips can therefore be switched either way on a window that is
// already built.
void frmKrig::SetToolTips(bool on) {
  const QString deg = ToQt(S().degreeMark);
  for (const Tip& t : ToolTipTable(deg)) {
    // An entry with a null text starts out as a null string here and is filled by the name tests
    // that follow.
    QString text = t.tip ? QString(t.tip) : QString();
    if (t.name == "txtSearchAngle") text = " Angle of ellipse axis (0-360" + deg + ")\"";
    if (t.name.startsWith("updSearchAngle")) text = " Press to change angle of ellipse axis (0-360" + deg + ")";
    // The primary search tab only: the covariate tab's controls have no tool tip.
    if (QWidget* w = findChild<QWidget*>(t.name)) w->setToolTip(on ? text : QString());
  }
}

// Does two separate jobs for the watched controls: it shows hints as the mouse passes, and it
// checks the data when a guarded box gets the focus. In the end the event goes on to the base
// class, so showing a hint does not swallow it.
bool frmKrig::eventFilter(QObject* watched, QEvent* event) {
  // Moves count as well as entering, so the hint comes back if something else has written to the
  // status line while the mouse stayed on the control. While the program is busy, the line is left
  // to whatever is running.
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    const QString hint = HintOf(watched);
    if (!hint.isNull()) SetStatusText(FromQt(hint));
  }
  if (event->type() == QEvent::FocusIn) {
    if (auto it = guardedBoxes_.find(watched); it != guardedBoxes_.end()) {
      // The result starts as Open so that, if RunOnFocus does not call the function, the test
      // below finds no failed build and leaves the box alone.
      GateResult gate = GateResult::Open;
      // The function captures the local variables by reference and its result is read straight
      // afterwards, so it has to run before RunOnFocus returns. It answers true when the entry may
      // begin. The bool stored with the box selects the primary data or the covariate for the
      // gate.
      RunOnFocus(*event, [&] {
        gate = PassDataGate(it->second, kGateParameters, titles::Alert, GateHooks());
        return gate == GateResult::Open;
      });
      // Only a failed build empties the box; any other refusal leaves its text. The cast is
      // unchecked, so guardedBoxes_ must hold nothing but line edits.
      if (gate == GateResult::BuildFailed) static_cast<QLineEdit*>(watched)->clear();
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

void frmKrig::mouseMoveEvent(QMouseEvent* event) {
  // The bare background of the window empties the status line.
  if (!IsBusy()) SetStatusText("");
  ChildWindow::mouseMoveEvent(event);
}

// --- commands and hooks ---

namespace {

// The run type is stored before loading, because loading paints the window from the settings and
// the chosen method must already be among them. The window is shown only once it has been painted.
void ShowKrigingWindow(int runType) {
  S().krgRunType = runType;
  LoadKrigingWindow();
  frmKrig::Instance()->ShowWindow();
}

}  // namespace

// Registers the menu commands and fills the hooks through which other parts of the program reach
// this window. The lambdas look the window up when called, so registering does not create it.
void RegisterInterpolationWindowCommands() {
  RegisterCommand("ID_Krig", [] { ShowKrigingWindow(kRunKriging); });
  RegisterCommand("ID_CoKrig", [] { ShowKrigingWindow(kRunCokriging); });
  RegisterCommand("ID_IDW", [] { ShowKrigingWindow(kRunDistanceWeighting); });
  RegisterCommand("ID_Simulate", [] { ShowKrigingWindow(kRunSimulation); });
  // This command brings up the window without choosing a method and without repainting it from
  // here, unlike the four before it.
  RegisterCommand("ID_WindowInterpolation", [] { frmKrig::Instance()->ShowWindow(); });

  EngineHooks().loadKrigingWindow = [] { LoadKrigingWindow(); };
  EngineHooks().showOutputFile = [] {
    frmKrig* w = frmKrig::Existing();
    // The box is not refreshed while it has the keyboard focus, since that would overwrite a name
    // the user is typing. If the window has not been created, there is nothing to refresh, and it
    // is not created for this.
    if (w && !w->txtKrgOutputFile->hasFocus()) w->txtKrgOutputFile->setText(ToQt(AbbreviatedOutputFile()));
  };
  // The interpolation settings follow every change of the data.
  if (!Hooks().initializeKrigingParameters)
    Hooks().initializeKrigingParameters = [](const std::string& scope) { InitializeKrigingParameters(scope); };
  // Like the hook before it, this one is filled only when empty, so a function installed earlier
  // stays in force. The hooks of the window and of the run driver below are overwritten instead.
  if (!Hooks().transformationChangedZ) Hooks().transformationChangedZ = [] { SimpleKrigingMeanAfterTransformation(); };
  // The data gate builds the data arrays through the data worksheet's Rebuild.
  KrigWindowHooks().canRebuildData = [] {
    // Whether a rebuild is possible is read from the worksheet's own button: no worksheet, or a
    // disabled button, means no.
    frmDataWS* d = frmDataWS::Existing();
    return d && d->cmdRecalc->isEnabled();
  };
  KrigWindowHooks().rebuildData = [] {
    // The count is taken before the rebuild and compared afterwards. If it was 4 and is still 4,
    // this window comes back to the front; if it has become 5, the user was sent to the worksheet
    // and stays there.
    const std::uint64_t sentBefore = UsersSentToWorksheet();
    if (frmDataWS* d = frmDataWS::Existing()) d->cmdRecalc_Click();
    // The Rebuild has brought the worksheet forward with the keyboard: the user goes on here,
    // built or not, unless the user's answer to the build went to the worksheet.
    if (frmKrig* w = frmKrig::Existing(); w && w->isShown() && UsersSentToWorksheet() == sentBefore) w->ShowWindow();
    // Success is judged by the state of the data, not by the click. When no worksheet exists,
    // nothing is rebuilt and the flag is returned as it stood.
    return State().dataBuilt;
  };
  RunDriverHooks& run = RunHooks();
  run.selectNativeOutputFormat = [] {
    if (frmKrig* w = frmKrig::Existing()) {
      // Moving the list from code does not emit activated, so the handler that selects a format
      // does not run. This hook updates only what the window shows, and the format setting itself
      // has to be set by the caller.
      w->boxOutputFileType->setCurrentIndex(0);
      w->txtKrgOutputFile->setText(ToQt(AbbreviatedOutputFile()));
    }
  };
  run.bringKrigingWindowToFront = [] {
    // Only a window that is already shown is raised; this hook neither creates nor reveals it.
    frmKrig* w = frmKrig::Existing();
    if (w && w->isShown() && w->subWindow()) w->subWindow()->raise();
  };
  run.unloadFileViewer = [] {
    // The viewer is closed only when it is loaded, so calling this with no file open does nothing
    // to it.
    if (frmVBView* v = frmVBView::Instance(); v && v->isLoaded()) v->exitWindow();
  };
  MaskHooks().exitKrigingWindow = [] {
    if (frmKrig* w = frmKrig::Existing()) w->cmdExit_Click();
  };
}

}  // namespace zq
