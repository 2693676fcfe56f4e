// The autocorrelation window: its layout and its loading from the lag settings and results.
#include "autocorrelation/frmAutocor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "autocorrelation/autocor_texts.h"
#include "autocorrelation/lag_controls.h"
#include "autocorrelation/window_slot_qt.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/text_utils.h"
#include "core/services.h"
#include "core/status.h"
#include "graph_settings/chart_copy.h"
#include "platform/spin_box_qt.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmTop.h"
#include "variogram_graphs/autocor_hooks.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/frmAutocorgraph.h"
#include "worksheet/frmDataWS.h"

namespace zq {

namespace {

// Each variable has one window with eleven tabs, a tab holding one isotropic and four directional
// charts, above lag, display and axis controls that all tabs share. Loaded creates and places the
// window, then LoadAutocorWindow copies the stored settings into the controls and draws the
// current tab. The other tabs are drawn when first chosen, with tabDrawn in the shared state
// recording which are done. A window marked redrawPending reloads when it is next activated. These
// names are indexed by chart set, with 0 the isotropic chart, the same index that charts_ uses.
constexpr const char* kChartNames[5] = {"graIso", "graAniso0", "graAniso45", "graAniso90", "graAniso135"};

// One flag serves all three windows, so AutocorLoading answers true while any of them is loading.
bool& LoadingFlag() {
  static bool loading = false;
  return loading;
}

// A QPointer turns null when its window is destroyed, so a slot never dangles: Existing then
// returns null and Instance builds a new window.
std::array<QPointer<frmAutocor>, 3>& Windows() {
  static std::array<QPointer<frmAutocor>, 3> windows;
  return windows;
}

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

bool AutocorLoading() { return LoadingFlag(); }

// The slot is the enum value less one, which requires the three variables to have the values 1 to
// 3. Returns null when the window has not been created.
frmAutocor* frmAutocor::Existing(AnalysisVariable v) { return Windows()[static_cast<int>(v) - 1]; }

frmAutocor* frmAutocor::Instance(AnalysisVariable v) {
  auto& w = Windows()[static_cast<int>(v) - 1];
  // Creates the object without placing or filling it; callers that need a usable window go through
  // Loaded.
  if (!w) w = new frmAutocor(v);
  return w;
}

// First use: into the main window at its stored place, filled, on its last tab.
frmAutocor* frmAutocor::Loaded(AnalysisVariable v) {
  frmAutocor* w = Instance(v);
  if (!w->isLoaded()) {
    if (frmTop* top = frmTop::Instance()) top->LoadChild(w);
    // OnTabChanged ignores changes until loaded_ is set, so restoring the tab first does not start
    // a load of its own. The full load below then draws the restored tab once. Setting loaded_
    // earlier would draw that tab twice.
    w->restoreLastTab(w->tabAutocor);
    w->loaded_ = true;
    w->LoadAutocorWindow("All");
  }
  return w;
}

// Going through Loaded means the controls are filled from the stored settings before the handler
// runs, even if the window was never opened.
void frmAutocor::PressCalculate(AnalysisVariable v) { Loaded(v)->cmdCalculate_Click(); }

void frmAutocor::ShowOnTab(AnalysisVariable v, int kind) {
  frmAutocor* w = Loaded(v);
  // The relative variograms are refused for data below 0: their commands then do nothing,
  // and the window stays as it was (loaded, but not shown, when it was not loaded before).
  if ((kind == 8 || kind == 9) && !w->tabAutocor->isTabEnabled(kind - 1)) return;
  // A change of tab runs OnTabChanged, which draws a tab not drawn yet, so the charts are ready
  // before the window is shown. A kind outside 1 to 11 leaves the current tab and still shows the
  // window.
  w->SelectKind(kind);
  w->ShowWindow();
}

void frmAutocor::Unload(AnalysisVariable v) {
  auto& slot = Windows()[static_cast<int>(v) - 1];
  // The tab must be stored before the unload, because tabAutocor belongs to the window. A window
  // that was created but never loaded has no restored tab to keep, so nothing is stored for it.
  if (slot && slot->isLoaded()) slot->saveLastTab(slot->tabAutocor);
  UnloadWindowInSlot(slot);
}

// Builds the controls without the lag settings, which reach them later when Loaded calls
// LoadAutocorWindow.
frmAutocor::frmAutocor(AnalysisVariable v) : ChildWindow(AutocorFormName(v)), variable_(v) {
  setProperty("zqVariable", VariableLetter(v));
  SetHelpContext(this, AutocorHelpContext(v));
  setExitBehaviour(ExitBehaviour::Hide);
  setWindowTitle(AutocorTitle(v));
  BuildControls();
  SetWindowCaption();
}

frmAutocor::~frmAutocor() = default;

// ---------------------------------------------------------------- layout

void frmAutocor::BuildControls() {
  tabAutocor = new QTabWidget(this);
  tabAutocor->setObjectName("tabAutocor");
  for (int k = 1; k <= 11; ++k) {
    QWidget* page = BuildPage(k);
    tabAutocor->addTab(page, KindTexts(variable_, k).tabCaption);
  }
  // Connected after the pages are added, because QTabWidget emits currentChanged when its first
  // page arrives, and the check boxes that OnTabChanged sets do not exist yet at that point.
  connect(tabAutocor, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });

  // Lag classes.
  pnlActiveLag = new QGroupBox(this);
  pnlActiveLag->setObjectName("pnlActiveLag");
  // The two radio buttons exclude each other because they share the parent pnlActiveLag; moving
  // one to another parent would end that.
  optUniform = new QRadioButton("Uniform interval", pnlActiveLag);
  optUniform->setObjectName("optLagClassInterval0");
  optNonuniform = new QRadioButton("Nonuniform intervals", pnlActiveLag);
  optNonuniform->setObjectName("optLagClassInterval1");
  cmdDefineLagClassIntervals = new QPushButton("D&efine..", pnlActiveLag);
  cmdDefineLagClassIntervals->setObjectName("cmdDefineLagClassIntervals");
  txtActiveLag = new QLineEdit(pnlActiveLag);
  txtActiveLag->setObjectName("txtActiveLag");
  txtActiveStep = new QLineEdit(pnlActiveLag);
  txtActiveStep->setObjectName("txtActiveStep");
  for (QLineEdit* b : {txtActiveLag, txtActiveStep}) {
    b->setFixedWidth(80);
    b->setAlignment(Qt::AlignRight);
  }
  updActiveLagUp = SpinArrow(Qt::UpArrow, pnlActiveLag);
  updActiveLagDown = SpinArrow(Qt::DownArrow, pnlActiveLag);
  updActiveStepUp = SpinArrow(Qt::UpArrow, pnlActiveLag);
  updActiveStepDown = SpinArrow(Qt::DownArrow, pnlActiveLag);
  auto* lagGrid = new QGridLayout(pnlActiveLag);
  auto* lagLabel = new QLabel("Active Lag Distance", pnlActiveLag);
  lagLabel->setObjectName("Label14");
  // The interval choice goes on a row of its own under the two distances: side by side with
  // them the bottom band was wider than the main window at its first size.
  lagGrid->addWidget(lagLabel, 0, 0);
  lagGrid->addWidget(BoxWithSpin(txtActiveLag, updActiveLagUp, updActiveLagDown, pnlActiveLag, StepFrom::StoredValue), 0, 1);
  lagGrid->addWidget(new QLabel("Lag Class Distance Interval", pnlActiveLag), 1, 0);
  lagGrid->addWidget(BoxWithSpin(txtActiveStep, updActiveStepUp, updActiveStepDown, pnlActiveLag, StepFrom::StoredValue), 1, 1);
  auto* intervalChoice = new QHBoxLayout;
  intervalChoice->addWidget(optUniform);
  intervalChoice->addWidget(optNonuniform);
  intervalChoice->addWidget(cmdDefineLagClassIntervals);
  intervalChoice->addStretch();
  lagGrid->addLayout(intervalChoice, 2, 0, 1, 2);

  // Display switches.
  pnlVariogramOptions = new QGroupBox("Variogram Options", this);
  pnlVariogramOptions->setObjectName("pnlVariogramOptions");
  chkShowModel = new QCheckBox("Show variogram model", pnlVariogramOptions);
  chkShowModel->setObjectName("chkShowModel");
  chkShowSampVar = new QCheckBox(SampleVarianceCaption(variable_), pnlVariogramOptions);
  chkShowSampVar->setObjectName("chkShowSampVar");
  auto* optLayout = new QVBoxLayout(pnlVariogramOptions);
  optLayout->addWidget(chkShowModel);
  optLayout->addWidget(chkShowSampVar);

  // Anisotropic axis.
  pnlAnisotropicAxis = new QGroupBox("Anisotropic Axis Orientation", this);
  pnlAnisotropicAxis->setObjectName("pnlAnisotropicAxis");
  txtSemAxis = new QLineEdit(pnlAnisotropicAxis);
  txtSemAxis->setObjectName("txtSemAxis");
  txtSemAxisTolerance = new QLineEdit(pnlAnisotropicAxis);
  txtSemAxisTolerance->setObjectName("txtSemAxisTolerance");
  for (QLineEdit* b : {txtSemAxis, txtSemAxisTolerance}) {
    b->setFixedWidth(64);
    b->setAlignment(Qt::AlignRight);
  }
  updSemAxisUp = SpinArrow(Qt::UpArrow, pnlAnisotropicAxis);
  updSemAxisDown = SpinArrow(Qt::DownArrow, pnlAnisotropicAxis);
  updSemAxisToleranceUp = SpinArrow(Qt::UpArrow, pnlAnisotropicAxis);
  updSemAxisToleranceDown = SpinArrow(Qt::DownArrow, pnlAnisotropicAxis);
  auto* axisGrid = new QGridLayout(pnlAnisotropicAxis);
  axisGrid->addWidget(new QLabel("Principal Axis (degrees N)", pnlAnisotropicAxis), 0, 0);
  axisGrid->addWidget(BoxWithSpin(txtSemAxis, updSemAxisUp, updSemAxisDown, pnlAnisotropicAxis, StepFrom::StoredValue), 0, 1);
  axisGrid->addWidget(new QLabel("Offset tolerance (degrees)", pnlAnisotropicAxis), 1, 0);
  axisGrid->addWidget(BoxWithSpin(txtSemAxisTolerance, updSemAxisToleranceUp, updSemAxisToleranceDown,
                                  pnlAnisotropicAxis, StepFrom::StoredValue),
                      1, 1);

  cmdCalculate = new QPushButton("&Calculate", this);
  cmdCalculate->setObjectName("cmdCalculate");
  cmdCalculate->setDefault(true);
  cmdExit = new QPushButton("Exit", this);
  cmdExit->setObjectName("cmdExit");
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCalculate);
  buttons->addWidget(cmdExit);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(pnlActiveLag);
  bottom->addWidget(pnlVariogramOptions);
  bottom->addWidget(pnlAnisotropicAxis);
  bottom->addStretch();
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(tabAutocor, 1);
  layout->addLayout(bottom);

  // Commands.
  connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    exitWindow();
  });
  // The switches and radio buttons are wired to clicked, not toggled, because setChecked does not
  // emit clicked. LoadAutocorWindow can therefore set them from the stored settings without
  // running these handlers.
  connect(chkShowModel, &QCheckBox::clicked, this, [this](bool on) { ShowModelClicked(on); });
  connect(chkShowSampVar, &QCheckBox::clicked, this, [this](bool on) { ShowSampleVarianceClicked(on); });
  connect(cmdDefineLagClassIntervals, &QPushButton::clicked, this, [this] { DefineIntervals(); });
  connect(optUniform, &QRadioButton::clicked, this, [this] { LagModeClicked(0); });
  connect(optNonuniform, &QRadioButton::clicked, this, [this] { LagModeClicked(1); });
  connect(updActiveLagUp, &QToolButton::clicked, this, [this] { SpinActiveLag(true); });
  connect(updActiveLagDown, &QToolButton::clicked, this, [this] { SpinActiveLag(false); });
  connect(updActiveStepUp, &QToolButton::clicked, this, [this] { SpinActiveStep(true); });
  connect(updActiveStepDown, &QToolButton::clicked, this, [this] { SpinActiveStep(false); });
  connect(updSemAxisUp, &QToolButton::clicked, this, [this] { SpinAxis(true); });
  connect(updSemAxisDown, &QToolButton::clicked, this, [this] { SpinAxis(false); });
  connect(updSemAxisToleranceUp, &QToolButton::clicked, this, [this] { SpinTolerance(true); });
  connect(updSemAxisToleranceDown, &QToolButton::clicked, this, [this] { SpinTolerance(false); });

  // Tab order follows the visual order: tabs, then the panels left to right, each top to
  // bottom (the lag panel: the two distances, then the interval choice under them), then the
  // buttons.
  setTabOrder(tabAutocor, txtActiveLag);
  setTabOrder(txtActiveLag, txtActiveStep);
  setTabOrder(txtActiveStep, optUniform);
  setTabOrder(optUniform, optNonuniform);
  setTabOrder(optNonuniform, cmdDefineLagClassIntervals);
  setTabOrder(cmdDefineLagClassIntervals, chkShowModel);
  setTabOrder(chkShowModel, chkShowSampVar);
  setTabOrder(chkShowSampVar, txtSemAxis);
  setTabOrder(txtSemAxis, txtSemAxisTolerance);
  setTabOrder(txtSemAxisTolerance, cmdCalculate);
  setTabOrder(cmdCalculate, cmdExit);

  for (QWidget* w : std::initializer_list<QWidget*>{this, chkShowModel, chkShowSampVar, cmdCalculate, cmdExit,
                                                    cmdDefineLagClassIntervals, optUniform, optNonuniform,
                                                    txtActiveLag, txtActiveStep, txtSemAxis, txtSemAxisTolerance})
    w->installEventFilter(this);
  for (QWidget* panel : std::initializer_list<QWidget*>{pnlActiveLag, pnlVariogramOptions, pnlAnisotropicAxis}) {
    // Without mouse tracking Qt sends move events only while a button is held, so the event filter
    // would miss the pointer merely passing over a panel.
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
  }
  setMouseTracking(true);
  InstallEntries();
}

// Builds one tab's page, with the isotropic group on the left and the four directional charts on
// the right. Charts, direction labels and Expand buttons are stored under kind - 1, which is how
// later loads and draws reach them. Page 1 also creates the Model and Surface buttons; these exist
// once per window, so a load can set them whichever tab is shown.
QWidget* frmAutocor::BuildPage(int kind) {
  const AutocorKindTexts t = KindTexts(variable_, kind);
  auto* page = new QWidget;
  page->setObjectName(t.key);  // the tab's key, as the last-tab setting stores it
  page->setProperty("zqPanel", "pnlGraphs");
  page->setMouseTracking(true);
  page->installEventFilter(this);

  // A chart is created without a parent and gets one when holder puts it in a layout, so its panel
  // then owns it. It stays hidden until DrawKind has something to show in it.
  auto makeChart = [&](int set) {
    auto* chart = new Chart2DWidget;
    chart->setObjectName(kChartNames[set]);
    chart->setProperty("zqKind", kind);
    chart->setMouseTracking(true);
    chart->setMinimumSize(140, 90);
    chart->hide();
    const int direction = kChartDirections[set];
    // Kind and direction are captured by value because the handler outlives this call; a reference
    // to these locals would dangle by the first mouse event.
    connect(chart, &ChartWidget::mousePressed, this,
            [this, kind, direction](int button, int px, int py) { ChartPressed(kind, direction, button, px, py); });
    connect(chart, &ChartWidget::mouseMoved, this,
            [this, kind, direction](int px, int py) { ChartMoved(kind, direction, px, py); });
    // Kind 7, set 2 is stored at [6][2]. ChartOf finds it again through DirectionSet, which must
    // therefore stay the inverse of kChartDirections.
    charts_[kind - 1][set] = chart;
    return chart;
  };
  auto holder = [&](QWidget* chart, const char* panelName) {
    // The chart's panel keeps its place while the chart is hidden.
    auto* panel = new QWidget;
    panel->setObjectName(panelName);
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(chart);
    return panel;
  };

  auto* iso = new QGroupBox(t.isoHeading, page);
  iso->setObjectName("lblIsograph");
  auto* isoLayout = new QVBoxLayout(iso);
  auto* lblIso = new QLabel(t.isoLabel, iso);
  lblIso->setObjectName("lblIso");
  isoLayout->addWidget(lblIso);
  isoLayout->addWidget(holder(makeChart(0), "pnlIso"), 1);
  auto* isoButtons = new QHBoxLayout;
  // Only the primary variable's covariance tab gives its Expand buttons access keys.
  const bool keyedExpand = kind == 7 && variable_ == AnalysisVariable::Z;
  auto* isoExpand = new QPushButton(keyedExpand ? "&Expand..." : "Expand...", iso);
  isoExpand->setObjectName("cmdIsoExpand");
  cmdIsoExpand_[kind - 1] = isoExpand;
  isoButtons->addWidget(isoExpand);
  isoButtons->addStretch();
  isoLayout->addLayout(isoButtons);

  auto* aniso = new QGroupBox(t.anisoHeading, page);
  aniso->setObjectName("lblAnisograph");
  auto* grid = new QGridLayout(aniso);
  static constexpr const char* kPanels[4] = {"pnlAniso0", "pnlAniso45", "pnlAniso90", "pnlAniso135"};
  // These captions stand only until a load replaces them with labels made from the principal axis.
  static constexpr const char* kDesign[4] = {"0 Degrees", "45 Degrees", "90 Degrees", "135 Degrees"};
  for (int i = 0; i < 4; ++i) {
    auto* cell = new QVBoxLayout;
    auto* label = new QLabel(kDesign[i], aniso);
    label->setObjectName(QString("lblAniso%1").arg(kChartDirections[i + 1]));
    lblAniso_[kind - 1][i] = label;
    cell->addWidget(label);
    cell->addWidget(holder(makeChart(i + 1), kPanels[i]), 1);
    // Fills the grid row by row: i = 0 and 1 go to the top row, 2 and 3 to the second, so 0 and 45
    // degrees sit above 90 and 135.
    grid->addLayout(cell, i / 2, i % 2);
  }
  // Equal stretch gives both chart rows the same share of spare height, while the button row below
  // has none and stays at its own height.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(1, 1);
  auto* anisoButtons = new QHBoxLayout;
  auto* anisoExpand = new QPushButton(keyedExpand ? "E&xpand..." : "Expand...", aniso);
  anisoExpand->setObjectName("cmdAnisoExpand");
  cmdAnisoExpand_[kind - 1] = anisoExpand;
  anisoButtons->addWidget(anisoExpand);
  anisoButtons->addStretch();
  grid->addLayout(anisoButtons, 2, 0, 1, 2);

  if (kind == 1) {
    cmdIsoModel = new QPushButton("Model...", iso);
    cmdIsoModel->setObjectName("cmdIsoModel");
    // Index 0 is the Expand button and index 1 the stretch, so inserting at 1 puts Model between
    // them. The Surface button below goes in at 2 for the same reason, which depends on Model
    // being inserted first.
    isoButtons->insertWidget(1, cmdIsoModel);
    cmdAnisoModel = new QPushButton("Model...", aniso);
    cmdAnisoModel->setObjectName("cmdAnisoModel");
    cmdSurface = new QPushButton("Surface...", aniso);
    cmdSurface->setObjectName("cmdSurface");
    anisoButtons->insertWidget(1, cmdAnisoModel);
    anisoButtons->insertWidget(2, cmdSurface);
    connect(cmdIsoModel, &QPushButton::clicked, this, [this] { ModelWindow(false); });
    connect(cmdAnisoModel, &QPushButton::clicked, this, [this] { ModelWindow(true); });
    connect(cmdSurface, &QPushButton::clicked, this, [this] { Surface(); });
    for (QWidget* w : std::initializer_list<QWidget*>{cmdIsoModel, cmdAnisoModel, cmdSurface}) w->installEventFilter(this);
  }
  connect(isoExpand, &QPushButton::clicked, this, [this, kind] { Expand(kind, false); });
  connect(anisoExpand, &QPushButton::clicked, this, [this, kind] { Expand(kind, true); });
  isoExpand->installEventFilter(this);
  anisoExpand->installEventFilter(this);

  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(4, 4, 4, 4);
  h->addWidget(iso, 5);
  h->addWidget(aniso, 6);
  return page;
}

void frmAutocor::placeDefault() {
  QMdiSubWindow* sub = subWindow();
  // The size is worked out from the main window's MDI area, so without one the base class chooses
  // the place.
  if (!sub || !sub->mdiArea()) return ChildWindow::placeDefault();
  const QSize area = sub->mdiArea()->viewport()->size();
  const QSize hint = sub->minimumSizeHint();
  // Takes the area less a small margin, capped at 1300 by 660 and never below the minimum size
  // hint. With a small hint, an area of 1000 by 600 gives 980 by 590 at (10, 5), and 1600 by 900
  // gives 1300 by 660 at (150, 120).
  sub->resize(std::max(hint.width(), std::min(area.width() - 20, 1300)),
              std::max(hint.height(), std::min(area.height() - 10, 660)));
  // The hint can make the window larger than the area; the offset would then be negative, and the
  // limit of 0 keeps the top left corner in view.
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
}

// ---------------------------------------------------------------- loading

int frmAutocor::SelectedKind() const { return tabAutocor->currentIndex() + 1; }

void frmAutocor::SelectKind(int kind) {
  if (kind >= 1 && kind <= 11) tabAutocor->setCurrentIndex(kind - 1);
}

// Returns null for a kind outside 1 to 11 or a direction that DirectionSet maps to a negative set.
Chart2DWidget* frmAutocor::ChartOf(int kind, int direction) const {
  const int set = DirectionSet(direction);
  if (kind < 1 || kind > 11 || set < 0) return nullptr;
  return charts_[kind - 1][set];
}

bool frmAutocor::DataReady() const {
  // Z2 and X share one condition, since both depend on the covariate's data.
  return variable_ == AnalysisVariable::Z ? State().dataBuilt : State().covariateBuilt;
}

void frmAutocor::SetBoxLook(QLineEdit* box, bool enabled, const QString& text) {
  box->setEnabled(enabled);
  box->setText(text);
  const Rgb c = enabled ? MakeRgb(255, 255, 255) : State().buttonFaceColor;
  QPalette p = box->palette();
  // Rgb keeps red in the low byte, the reverse of Qt's usual order, so the parts are taken out one
  // by one: 0x80C0FF gives red 255, green 192, blue 128.
  p.setColor(QPalette::Base, QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
  box->setPalette(p);
}

void frmAutocor::ShowBoxes() {
  const LagSettings& lag = VarsOf(State(), variable_).lag;
  const std::string fmt = DistanceFormat(variable_);
  // A missing active lag blanks and disables both boxes and their arrows. A missing interval does
  // so only when the intervals are uniform; with nonuniform intervals the active lag alone
  // decides.
  if (lag.activeLag == missingMarker || (lag.uniformIntervals && lag.lagInterval == missingMarker)) {
    SetBoxLook(txtActiveLag, false, "");
    SetBoxLook(txtActiveStep, false, "");
    for (QToolButton* b : {updActiveLagUp, updActiveLagDown, updActiveStepUp, updActiveStepDown}) b->setEnabled(false);
  } else {
    SetBoxLook(txtActiveLag, true, ToQt(FormatNumber(lag.activeLag, fmt)));
    SetBoxLook(txtActiveStep, true, ToQt(FormatNumber(lag.lagInterval, fmt)));
    for (QToolButton* b : {updActiveLagUp, updActiveLagDown, updActiveStepUp, updActiveStepDown}) b->setEnabled(true);
  }
  const bool twoD = State().data2D;
  SetBoxLook(txtSemAxis, twoD, twoD ? ToQt(AxisText(lag.principalAxis)) : QString());
  SetBoxLook(txtSemAxisTolerance, twoD, twoD ? ToQt(ToleranceText(lag.axisTolerance)) : QString());
  for (QToolButton* b : {updSemAxisUp, updSemAxisDown, updSemAxisToleranceUp, updSemAxisToleranceDown})
    b->setEnabled(twoD);
  // The panel itself stays enabled, so that it can say why its controls are not.
  for (QWidget* c : pnlAnisotropicAxis->findChildren<QWidget*>()) c->setEnabled(twoD);
}

void frmAutocor::LoadAutocorWindow(const std::string& scope) {
  AnalysisState& st = State();
  // The load relies on sv being a view onto the shared state: the writes to sv.tabDrawn and
  // sv.redrawPending further down must reach what OnTabChanged and onActivated later read through
  // VarsOf.
  SemivarianceVars sv = VarsOf(st, variable_);
  const LagSettings& lag = sv.lag;
  SetBusy(true);
  // Set before the first control changes and cleared at the end, so code reached by those changes
  // can ask AutocorLoading and tell a load from the user's input.
  LoadingFlag() = true;
  // "TabOnly", in any letter case, skips the shared controls and handles just the selected tab;
  // other texts, such as "All", refresh both. Neither way clears the tabDrawn marks of other tabs,
  // so whatever makes their results stale has to do that.
  if (!EqualsNoCase(scope, "TabOnly")) {
    cmdIsoModel->setEnabled(false);
    cmdAnisoModel->setEnabled(false);
    cmdSurface->setEnabled(false);
    const bool relative = RelativeKindsAllowed(variable_);
    // Tab indexes are one less than kinds: 7 and 8 are the general and pairwise relative
    // variograms, the pair that ShowOnTab tests as kinds 8 and 9.
    tabAutocor->setTabEnabled(7, relative);
    tabAutocor->setTabEnabled(8, relative);
    if (variable_ == AnalysisVariable::X) {
      // These are kinds, converted by k - 1: madogram, rodogram, drift and Moran's I. The 10 in
      // the statement after the loop is already an index and means kind 11, the fractal tab.
      for (int k : {3, 4, 5, 10}) tabAutocor->setTabEnabled(k - 1, false);
      // The log-log chart needs a positive cross variogram.
      tabAutocor->setTabEnabled(10, !st.semCrossNegative);
    }
    cmdIsoModel->setEnabled(lag.showModel && lag.calculated && sv.iso.fitted);
    // With data that is not two-dimensional, the directional Model and Surface buttons keep the
    // disabled state given them at the top of this block.
    if (st.data2D) {
      cmdAnisoModel->setEnabled(lag.showModel && lag.calculated && sv.aniso.fitted);
      cmdSurface->setEnabled(lag.calculated);
    }
    chkShowModel->setChecked(lag.showModel);
    chkShowSampVar->setChecked(lag.showSampleVariance);
    chkShowModel->setEnabled(true);
    chkShowSampVar->setEnabled(true);
    ShowBoxes();
    optUniform->setChecked(lag.uniformIntervals);
    optNonuniform->setChecked(!lag.uniformIntervals);
    cmdDefineLagClassIntervals->setEnabled(!lag.uniformIntervals);
    if (lag.calculated) {
      if (variable_ == AnalysisVariable::Z)
        SetStatusText(st.covariateAssigned ? "Loading and drawing variograms for primary variate..."
                                           : "Loading and drawing variograms...");
      else if (variable_ == AnalysisVariable::Z2)
        SetStatusText("Loading and drawing variograms for covariate...");
      else
        SetStatusText("Loading and drawing crossvariograms...");
    }
  }
  // Read after the tabs are enabled or disabled, because Qt moves to another tab when the current
  // one is disabled. With no current tab the index is -1 and the kind 0, which the range test
  // skips.
  const int kind = SelectedKind();
  if (kind >= 1 && kind <= 11) {
    cmdIsoExpand_[kind - 1]->setEnabled(false);
    cmdAnisoExpand_[kind - 1]->setEnabled(false);
    static constexpr int kOffsets[4] = {0, 45, 90, 135};
    for (int i = 0; i < 4; ++i) {
      lblAniso_[kind - 1][i]->setText(ToQt(DirectionLabel(lag.principalAxis, kOffsets[i])));
      lblAniso_[kind - 1][i]->setVisible(true);
    }
    if (lag.calculated) {
      cmdIsoExpand_[kind - 1]->setEnabled(true);
      // For Z the directional Expand button also needs two-dimensional data; for Z2 and X having
      // results is enough.
      cmdAnisoExpand_[kind - 1]->setEnabled(variable_ != AnalysisVariable::Z || st.data2D);
      DrawKind(kind, -999);
      sv.tabDrawn[kind - 1] = true;
    } else {
      // With no results the tab is not marked as drawn, so as long as its mark is false, choosing
      // it again comes back through this load.
      for (Chart2DWidget* c : charts_[kind - 1]) c->hide();
    }
    SetCheckBoxesForTab(kind, true);
  }
  SetStatusText("");
  SetBusy(false);
  // Showing the settings and drawing the results changes nothing in the project: what
  // changed them marked it modified already.
  LoadingFlag() = false;
  sv.redrawPending = false;
  // The load refreshes what the window shows and leaves the order of the windows alone: the
  // loads that a reset or a data build run from another window brought this one, disabled
  // while busy, in front of the window the user works in. What the user does in this window
  // (opening it, Calculate, a tab) has it in front already.
}

void frmAutocor::DrawKind(int kind, int direction) {
  if (kind < 1 || kind > 11) return;
  const Rgb face = State().buttonFaceColor;
  // Only the charts returned here are replaced and shown; the tab's other charts keep their
  // contents and stay shown or hidden as they were. Each returned direction must be one that
  // ChartOf knows, since its result is used directly.
  for (DrawnChart& d : DrawAutocorCharts(variable_, kind, direction)) {
    Chart2DWidget* w = ChartOf(kind, d.direction);
    // Batching brackets both the change of contents and the show, so the call that ends it must
    // stay last and be reached for every chart.
    w->SetBatched(true);
    w->Chart() = CopyChartToPanel(d.chart, w->objectName().toStdString(), ChartDetails(variable_, kind, d.direction), face);
    w->show();
    w->SetBatched(false);
  }
}

void frmAutocor::RedrawGraphs() {
  // Redraws just the tabs that have an expanded window and were drawn before. If kinds 1 and 7
  // have such windows but only 1 is marked in tabDrawn, only 1 is redrawn; 7 is left for
  // OnTabChanged to draw when it is chosen.
  for (int kind = 1; kind <= 11; ++kind)
    if (frmAutocorgraph::Existing(variable_, kind) && VarsOf(State(), variable_).tabDrawn[kind - 1]) DrawKind(kind, -999);
}

void frmAutocor::HideCharts() {
  // Leaves tabDrawn alone, so a caller that wants the charts back when a tab is chosen has to
  // clear the marks as well.
  for (auto& kind : charts_)
    for (Chart2DWidget* c : kind) c->hide();
}

void frmAutocor::SetCheckBoxesForTab(int kind, bool afterLoad) {
  chkShowModel->setEnabled(kind == 1);
  // A load leaves the sample variance on the rodogram too; choosing a tab keeps it to the
  // variogram and the standardized variogram.
  chkShowSampVar->setEnabled(kind == 1 || kind == 2 || (afterLoad && kind == 4));
}

void frmAutocor::OnTabChanged(int index) {
  const int kind = index + 1;
  // Qt sends index -1 when no tab is current, which gives kind 0 and is ignored. Changes before
  // loaded_ is set are ignored too, because Loaded follows them with a full load.
  if (kind < 1 || kind > 11 || !loaded_) return;
  if (!VarsOf(State(), variable_).tabDrawn[kind - 1]) LoadAutocorWindow("TabOnly");
  // Runs after any load above and has the last word: on the rodogram, kind 4, the load enables the
  // sample variance box and this call disables it again.
  SetCheckBoxesForTab(kind, false);
  // The tab shown is the window's, kept with the settings store, not the project's.
}

void frmAutocor::SetWindowCaption() { SetAnalysisWindowCaption(this, AutocorTitle(variable_), VariableLetter(variable_)); }

void frmAutocor::onActivated() {
  // A reload asked for while the window was in the background is done here, on its return to the
  // front. The caption and tooltips are renewed on each activation, so a changed column name or
  // ToolTips preference shows up then.
  if (VarsOf(State(), variable_).redrawPending) LoadAutocorWindow("All");
  SetWindowCaption();
  SetTooltips();
}

void frmAutocor::hideEvent(QHideEvent* event) {
  // Before the stored tab has been restored, the current tab is merely the initial one, and saving
  // it would overwrite the user's last choice.
  if (loaded_) saveLastTab(tabAutocor);
  ChildWindow::hideEvent(event);
}

void frmAutocor::SetTooltips() {
  const bool on = State().preferences.ToolTips;
  // With the preference off, each tip becomes an empty string, which removes a tooltip set
  // earlier, so the same calls serve to switch tips on and off.
  auto tip = [on](const char* t) { return on ? QString(t) : QString(); };
  chkShowModel->setToolTip(tip(" Show variogram model on graph"));
  chkShowSampVar->setToolTip(tip(" Show sample variance on graph"));
  cmdExit->setToolTip(tip(" Close window"));
  cmdCalculate->setToolTip(tip(" Perform autocorrelation analysis"));
  txtSemAxis->setToolTip(tip(" Set principal anisotropic axis"));
  txtSemAxisTolerance->setToolTip(tip(" Set offset tolerance for anisotropic axis"));
  txtActiveLag->setToolTip(tip(" Specify active lag distance"));
  txtActiveStep->setToolTip(tip(" Specify lag class distance interval"));
  optUniform->setToolTip(tip(" Use uniform intervals for lag classes"));
  optNonuniform->setToolTip(tip("Use individual lag class intervals"));
  cmdDefineLagClassIntervals->setToolTip(tip(" Define the individual lag class intervals"));
  cmdIsoModel->setToolTip(tip(" Define model for isotropic variogram"));
  cmdAnisoModel->setToolTip(tip(" Define model for anisotropic variogram"));
  cmdSurface->setToolTip(tip(" Show anisotropic surface map"));
  for (int k = 1; k <= 11; ++k) {
    const char* t = KindTexts(variable_, k).expandTooltip;
    cmdIsoExpand_[k - 1]->setToolTip(tip(t));
    cmdAnisoExpand_[k - 1]->setToolTip(tip(t));
  }
}

}  // namespace zq
