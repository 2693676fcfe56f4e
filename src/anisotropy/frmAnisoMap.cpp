// The semivariance surface windows.
#include "anisotropy/frmAnisoMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "anisotropy/surface_calc.h"
#include "anisotropy/surface_chart.h"
#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/status.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/chart_output.h"
#include "platform/chart_widget.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_calc.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmTop.h"
#include "variogram_graphs/autocor_hooks.h"

namespace zq {

namespace {

// Shows a variable's semivariance surface as a contour chart with an azimuth line across it, the
// mean along that line and a small direction indicator. Open keeps one window per variable in a
// slot, has Load calculate the grid, then DrawAnisotropyMap builds the chart from the shared
// records. The azimuth box holds the angle: handlers change its text and call
// DrawAzimuthIndicator, which goes on to TrackAzimuthLine for the mean, the line and its recorded
// pixels. Display settings live in the records, so a change is written there first and the chart
// is brought up to date from them.
QPointer<frmAnisoMap>& Slot(AnalysisVariable v) {
  static QPointer<frmAnisoMap> windows[3];
  return windows[static_cast<int>(v) - 1];
}

constexpr const char* kChartHint = "Right-click to edit, list, print, etc. or use mouse to identify points";

// The texts that differ between the three windows. The members point at string literals, so copies
// of the struct can be kept and returned freely.
struct VariableTexts {
  const char* designCaption;
  const char* captionTitle;
  const char* letter;
  const char* printName;
  const char* valueHint;
  const char* setHint;
};

VariableTexts TextsOf(AnalysisVariable v) {
  switch (v) {
    case AnalysisVariable::Z2:
      return {"Anisotropic Variogram Surface - Covariate (Z2)", "Anisotropic Variogram Surface", "Z2",
              "AnisotropyMapCovariate", "Average semivariance across azimuth transect",
              "Set principal axis in semivariance window to azimuth angle"};
    case AnalysisVariable::X:
      return {"Anisotropic Cross-Variogram Surface", "Anisotropic Variogram Surface", "X", "CrossAnisotropyMap",
              "Average cross-semivariance across azimuth transect",
              "Set principal axis in cross-semivariance window to azimuth angle"};
    // Z takes the default branch, so the function returns a full set of texts for whatever value
    // it is given.
    default:
      return {"Anisotropic Variogram Surface", "Anisotropic Variogram Map", "Z", "AnisotropyMap",
              "Average semivariance across azimuth transect",
              "Set principal axis in semivariance window to azimuth angle"};
  }
}

}  // namespace

// Builds the widgets and their connections without touching the data; the grid, the indicator's
// series and the azimuth text are filled in by Load, which has to succeed before the window is
// shown.
frmAnisoMap::frmAnisoMap(AnalysisVariable v) : ChildWindow(QString::fromStdString(SurfaceWindowName(v))), variable_(v) {
  setExitBehaviour(ExitBehaviour::Hide);
  SetHelpContext(this, 4);
  setWindowTitle(TextsOf(v).designCaption);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  gramap = new Chart3DWidget(this);
  gramap->setObjectName("gramap");
  gramap->setProperty("zqChart", "3d");
  gramap->setMinimumSize(320, 300);
  gramap->setMouseTracking(true);
  connect(gramap, &ChartWidget::doubleClicked, this, [this] { pressEdit(); });
  connect(gramap, &ChartWidget::mousePressed, this, [this](int button, int px, int py) {
    if (button == 2 && !IsBusy())
      if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(gramap->mapToGlobal(QPoint(px, py)));
  });
  connect(gramap, &ChartWidget::mouseMoved, this, [this](int px, int py) { MouseMoved(px, py); });
  // Moving, scaling or zooming shifts the pixels under the line, so its recorded ends are worked
  // out again.
  connect(gramap, &ChartWidget::viewChanged, this, [this] { TrackAzimuthLine(); });
  // The azimuth line: drawn over the chart with an inverting pen (every pixel it crosses
  // takes the inverse colour), so it shows on any band colour; it follows the view because
  // its ends are data coordinates.
  gramap->SetOverlay([this](QPainter& p, const chart::ChartLayout&) {
    // Runs at each paint of the chart and turns the line's data coordinates into pixels afresh. If
    // either end cannot be converted, nothing is drawn.
    if (!shownLine_) return;
    int x1, y1, x2, y2;
    if (!gramap->DataCoordToCoord(shownLine_->p1.x, shownLine_->p1.y, lineZ_, x1, y1) ||
        !gramap->DataCoordToCoord(shownLine_->p2.x, shownLine_->p2.y, lineZ_, x2, y2))
      return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The operation combines the inverse of the pen with the pixel by exclusive or. Black inverts
    // to all ones, which flips each bit of the pixel; a white pen would leave the chart unchanged,
    // so the pen has to stay black.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(x1, y1, x2, y2);
    p.restore();
  });

  pnlBack = new QWidget(this);
  pnlBack->setObjectName("pnlBack");
  auto* side = new QVBoxLayout(pnlBack);
  side->setContentsMargins(4, 4, 4, 4);
  cmd3d = new QPushButton("&3-d", pnlBack);
  cmd3d->setObjectName("cmd3d");

  pnlAzimuth = new QGroupBox(pnlBack);
  pnlAzimuth->setObjectName("pnlAzimuth");
  auto* az = new QGridLayout(pnlAzimuth);
  chkAzimuth = new QCheckBox("&Azimuth", pnlAzimuth);
  chkAzimuth->setObjectName("chkAzimuth");
  txtAzimuth = new QLineEdit(pnlAzimuth);
  txtAzimuth->setObjectName("txtAzimuth");
  txtAzimuth->setMaximumWidth(56);
  updAzimuthUp = SpinArrow(Qt::UpArrow, pnlAzimuth);
  updAzimuthUp->setObjectName("updAzimuthUp");
  updAzimuthDown = SpinArrow(Qt::DownArrow, pnlAzimuth);
  updAzimuthDown->setObjectName("updAzimuthDown");
  for (QToolButton* b : {updAzimuthUp, updAzimuthDown}) b->setFixedSize(16, 11);
  BindSpinArrows(txtAzimuth, updAzimuthUp, updAzimuthDown, StepFrom::TypedText);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(updAzimuthUp);
  spin->addWidget(updAzimuthDown);
  auto* entry = new QHBoxLayout;
  entry->setSpacing(1);
  entry->addStretch(1);
  entry->addWidget(txtAzimuth);
  entry->addLayout(spin);
  entry->addStretch(1);
  graAzimuth = new Chart2DWidget(pnlAzimuth);
  graAzimuth->setObjectName("graAzimuth");
  graAzimuth->setFixedSize(64, 64);
  lblAValue = new QLabel("A:", pnlAzimuth);
  lblAValue->setObjectName("lblAValue");
  lblAValue->setAlignment(Qt::AlignCenter);
  cmdSet = new QPushButton("&Set", pnlAzimuth);
  cmdSet->setObjectName("cmdSet");
  az->addWidget(chkAzimuth, 0, 0, Qt::AlignLeft);
  az->addLayout(entry, 1, 0);
  az->addWidget(graAzimuth, 2, 0, Qt::AlignHCenter);
  az->addWidget(lblAValue, 3, 0);
  az->addWidget(cmdSet, 4, 0, Qt::AlignHCenter);

  pnlMouseAction = new QGroupBox("Mouse Action", pnlBack);
  pnlMouseAction->setObjectName("pnlMouseAction");
  auto* actions = new QVBoxLayout(pnlMouseAction);
  boxMouseAction = new QComboBox(pnlMouseAction);
  boxMouseAction->setObjectName("boxMouseAction");
  // In the cross-variable window the button has no Alt+R shortcut, as its text lacks the
  // ampersand.
  cmdReset = new QPushButton(variable_ == AnalysisVariable::X ? "Reset" : "&Reset", pnlMouseAction);
  cmdReset->setObjectName("cmdReset");
  actions->addWidget(boxMouseAction);
  actions->addWidget(cmdReset);

  pnlMouseLocation = new QGroupBox("Mouse Location", pnlBack);
  pnlMouseLocation->setObjectName("pnlMouseLocation");
  auto* location = new QVBoxLayout(pnlMouseLocation);
  lblMouseLocationX = new QLabel("X:", pnlMouseLocation);
  lblMouseLocationY = new QLabel("Y:", pnlMouseLocation);
  lblMouseLocationZ = new QLabel("Z:", pnlMouseLocation);
  for (QLabel* l : {lblMouseLocationX, lblMouseLocationY, lblMouseLocationZ}) location->addWidget(l);

  side->addWidget(cmd3d, 0, Qt::AlignHCenter);
  side->addWidget(pnlAzimuth);
  side->addWidget(pnlMouseAction);
  side->addWidget(pnlMouseLocation);
  side->addStretch(1);
  pnlBack->setFixedWidth(150);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(gramap, 1);
  layout->addWidget(pnlBack);
  resize(760, 560);
  setMinimumSize(430, 410);

  // Tab order follows the panel from top to bottom.
  setTabOrder(cmd3d, chkAzimuth);
  setTabOrder(chkAzimuth, txtAzimuth);
  setTabOrder(txtAzimuth, cmdSet);
  setTabOrder(cmdSet, boxMouseAction);
  setTabOrder(boxMouseAction, cmdReset);

  // The panels (and the window around them) speak for their own background and set the
  // pointer back to the arrow there.
  const VariableTexts t = TextsOf(v);
  auto arrow = [](QWidget* area) { area->unsetCursor(); };
  (new PointerHints(this))
      ->Control(chkAzimuth, "Show azimuth as transect on map surface")
      .Control(graAzimuth, "Azimuth angle (up is north)")
      .Control(lblAValue, t.valueHint)
      .Control(cmdReset, "Reset image to default view")
      .Control(cmdSet, t.setHint)
      .Control(txtAzimuth, [] { return "Axis of maximum variation (0-360" + State().degreeMark + ")"; })
      .Area(this, kChartHint, arrow)
      .Area(pnlBack, kChartHint, arrow)
      .Area(pnlMouseAction, "Choose how to manipulate image with mouse", arrow)
      .Area(pnlMouseLocation, "Location of mouse cursor on map surface", arrow);

  InstallTextEntry(txtAzimuth,
                   {[this](const QString& text) {
                      // Leaving the box: a text that is no azimuth gives way to the text it
                      // held at focus time; the value is wrapped once below 0, held to 0..359
                      // and shown in whole degrees.
                      std::optional<double> v = ReadAzimuthText(FromQt(text));
                      // The text from focus time may be unusable too, so the principal axis is the
                      // last resort and v holds a number from here on.
                      if (!v) v = ReadAzimuthText(State().textBeforeEdit);
                      if (!v) v = PrincipalAxis();
                      txtAzimuth->setText(ToQt(AzimuthText(NormalizeAzimuthEntry(*v))));
                      // The indicator reads the box, not v, so it has to be called after the
                      // corrected text is set.
                      DrawAzimuthIndicator();
                      return EntryVerdict::Accept();
                    },
                    {}, {}, EntryKeys::Real});
  // textEdited follows typing but not setText, so filling the box from code does not mark the
  // project as modified; handlers that should do so set the flag themselves.
  connect(txtAzimuth, &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });
  connect(updAzimuthUp, &QToolButton::clicked, this, [this] { updAzimuth_Click(true); });
  connect(updAzimuthDown, &QToolButton::clicked, this, [this] { updAzimuth_Click(false); });
  connect(cmd3d, &QPushButton::clicked, this, [this] { cmd3d_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
  connect(chkAzimuth, &QCheckBox::clicked, this, [this] { chkAzimuth_Click(); });
  // activated is sent for a choice by the user and not for setCurrentIndex, which is why
  // SetMouseActions calls the handler itself.
  connect(boxMouseAction, QOverload<int>::of(&QComboBox::activated), this, [this](int) { boxMouseAction_Click(); });
}

frmAnisoMap::~frmAnisoMap() = default;

// Null when the variable has no window: the slot is a QPointer, which clears itself when its
// window is destroyed.
frmAnisoMap* frmAnisoMap::Existing(AnalysisVariable v) { return Slot(v); }

void frmAnisoMap::Unload(AnalysisVariable v) { UnloadWindowInSlot(Slot(v)); }

// Brings up the surface window of a variable. One that is already loaded is just shown, with no
// new calculation here; otherwise whatever is left in the slot is unloaded and a new window is
// created and loaded.
void frmAnisoMap::Open(AnalysisVariable v) {
  AnalysisState& st = State();
  st.cancelFlag = false;
  if (frmAnisoMap* w = Existing(v); w && w->isLoaded()) {
    w->ShowWindow();
    return;
  }
  Unload(v);
  auto* w = new frmAnisoMap(v);
  // The slot is filled before Load, so that Unload can find the window and remove it if loading
  // fails.
  Slot(v) = w;
  if (!w->Load()) {
    Unload(v);
    // Load raises the flag when there is nothing to map; it is lowered again so that a refused
    // opening is not taken for a cancelled operation later.
    st.cancelFlag = false;
    return;
  }
  w->ShowWindow();
  w->DrawAnisotropyMap();
  // The azimuth starts at the variable's principal axis, as its autocorrelation window shows it.
  w->txtAzimuth->setText(ToQt(AzimuthText(w->PrincipalAxis())));
}

// The contours in the result refer to the shared records rather than to a copy: cmd3d_Click and
// chkAzimuth_Click change them through it, and the next call of Records sees the change.
SurfaceRecords frmAnisoMap::Records() const { return SurfaceRecordsOf(variable_); }

// Returns a reference into the variable's lag settings, so assigning to it, as cmdSet_Click does,
// changes the axis that the semivariance calculation works with.
double& frmAnisoMap::PrincipalAxis() const { return VarsOf(State(), variable_).lag.principalAxis; }

// Prepares a new window: calculates the grid into the chart and sets up the indicator. Returns
// false when the data are not two-dimensional, when the variable's semivariance has not been
// calculated, or when the surface calculation does not finish; Open then discards the window.
bool frmAnisoMap::Load() {
  AnalysisState& st = State();
  // The line record is shared by the three surface windows, so loading one of them clears it for
  // all.
  st.azimuthLine.startX = st.azimuthLine.startY = st.azimuthLine.endX = st.azimuthLine.endY = -999;
  shownLine_.reset();
  // Taken before the user can turn or zoom the chart, since cmdReset_Click puts this view back.
  defaultView_ = gramap->View();
  SetMouseActions({"Off", "Move", "Scale", "Zoom"});
  if (!st.data2D || !VarsOf(st, variable_).lag.calculated) {
    st.cancelFlag = true;
    return false;
  }
  SurfaceRecords r = Records();
  std::vector<double> store;
  const SurfaceInput in = SurfaceInputOf(variable_, store);
  gramap->SetBatched(true);
  // Records not yet initialised, or reset by the clearGraphRecords hook below, ask for a full
  // initialisation; otherwise the data alone are requested, so that the user's graph settings can
  // stay. The grid goes straight into the chart.
  const bool done = CalculateAnisotropyMap(r.graph.initialized ? "DATAONLY" : "INITIALIZE", SurfaceWindowName(variable_),
                                           r, in, gramap->Chart().grid);
  // Batching ends before the result is tested, so a failed calculation does not leave the chart
  // batched.
  gramap->SetBatched(false);
  if (!done) return false;

  // The indicator: a unit line through the centre of a square -1..1 plot, styled as the
  // model line of the surface's chart style.
  chart::Chart2D& ind = graAzimuth->Chart();
  ind.background = ind.chartAreaBackground = ind.plotBackground = chart::kWhite;
  ind.marginsAreDefault = false;
  ind.marginLeft = ind.marginTop = ind.marginRight = ind.marginBottom = 2;
  ind.axisLinesAllSides = true;
  for (chart::Axis* a : {&ind.xAxis, &ind.yAxis}) {
    a->min = -1;
    a->max = 1;
    a->minIsDefault = a->maxIsDefault = false;
    a->annotation = chart::kAnnotateValueLabels;
    a->RemoveValueLabels();
    a->title.clear();
  }
  // The series has to exist before DrawAzimuthIndicator runs, which fetches it with at(0) and
  // would throw without it.
  ind.SetSeriesCount(1);
  ind.series[0].Resize(2);
  ind.series[0].symbol.shape = chart::kSymbolNone;
  // A stored width of 0 is raised to 1.
  ind.series[0].line = {r.style.modelLinePattern, static_cast<double>(std::max(1, r.style.modelLineWidth)),
                        r.style.modelLineColor};
  txtAzimuth->setText(ToQt(AzimuthText(PrincipalAxis())));
  // This also tracks the line and the mean on the surface, so it has to come after the grid is
  // calculated and the azimuth text is set.
  DrawAzimuthIndicator();
  chkAzimuth->setChecked(r.contours.showAzimuthLine);
  Set3dCaption();
  return true;
}

// The button names the view it leads to, not the current one: projection 3 shows "2-d".
void frmAnisoMap::Set3dCaption() { cmd3d->setText(Records().contours.projection == 3 ? "2-d" : "3-d"); }

// Replaces the list of mouse actions and selects its first entry, so an action chosen earlier is
// given up whenever the chart is redrawn by DrawAnisotropyMap.
void frmAnisoMap::SetMouseActions(const std::vector<std::string>& entries) {
  boxMouseAction->clear();
  for (const std::string& e : entries) boxMouseAction->addItem(ToQt(e));
  boxMouseAction->setCurrentIndex(0);
  boxMouseAction_Click();
}

// Rebuilds the chart from the records over the grid that is already in it; no semivariance is
// calculated here. It brings the window into view, so RedrawGraphs avoids it for a hidden one.
void frmAnisoMap::DrawAnisotropyMap() {
  SurfaceRecords r = Records();
  SetBusy(true);
  SetStatusText("Preparing map image....");
  gramap->SetBatched(true);
  BuildSurfaceChart(gramap->Chart(), r.graph, r.contours, r.style);
  SetMouseActions(SurfaceMouseActions(r.contours));
  gramap->SetBatched(false);
  if (!isShown()) ShowWindow();
  else if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  // Pending resize and paint events are handled before the line's pixels are worked out. The
  // window is still busy at this point, so mouse moves and right clicks that arrive now are
  // ignored.
  QApplication::processEvents();
  if (r.contours.showAzimuthLine) TrackAzimuthLine();
  SetStatusText("");
  SetBusy(false);
  if (isShown()) setFocus();
}

// Works out everything that depends on the angle in the box: the mean in the label, the line for
// the overlay and its pixel ends in the shared record. The mean is updated even when the line is
// not shown. An unreadable text counts as 0, which is north.
void frmAnisoMap::TrackAzimuthLine() {
  AnalysisState& st = State();
  SurfaceRecords r = Records();
  const double a = ReadAzimuthText(FromQt(txtAzimuth->text())).value_or(0);
  double x0, x1, y0, y1, z0, z1;
  gramap->Chart().Ranges(x0, x1, y0, y1, z0, z1);
  // The mean is taken across the whole plotted surface, the same in 2-d and 3-d; the line is
  // drawn within the chart's axes, which the 3-d view narrows by 5 % at each end.
  const AzimuthLine transect = AzimuthLineEnds(a, r.graph.yAxis.axisMax);
  const AzimuthLine line = AzimuthLineEnds(a, y1);
  const chart::ElevationGrid& grid = gramap->Chart().grid;
  const std::optional<double> mean = MeanAlongLine(
      transect, [&grid](double x, double y) { return chart::SurfaceValue(grid, x, y); }, grid.holeValue);
  lblAValue->setText(ToQt(AValueCaption(mean, r.graph.zAxis.numberFormat)));
  // The old line goes; the new one is drawn when the records show it.
  shownLine_.reset();
  if (r.contours.showAzimuthLine) {
    shownLine_ = line;
    // The line lies flat halfway up the z axis; with a range of 0 to 8 it is placed at 4. The
    // overlay uses the same height, so the drawn and the recorded ends agree.
    lineZ_ = z0 + (z1 - z0) / 2;
    // The ends start at -999, the mark for no line, and are stored as the conversion leaves them.
    int px1 = -999, py1 = -999, px2 = -999, py2 = -999;
    gramap->DataCoordToCoord(line.p1.x, line.p1.y, lineZ_, px1, py1);
    gramap->DataCoordToCoord(line.p2.x, line.p2.y, lineZ_, px2, py2);
    st.azimuthLine.startX = px1;
    st.azimuthLine.startY = py1;
    st.azimuthLine.endX = px2;
    st.azimuthLine.endY = py2;
  }
  // The repaint is needed without a new line as well, because it removes the old one.
  gramap->update();
}

// Points the indicator along the azimuth in the box and then updates the surface line, so that the
// two show the same angle. An unreadable text is replaced in the box first.
void frmAnisoMap::DrawAzimuthIndicator() {
  std::optional<double> a = ReadAzimuthText(FromQt(txtAzimuth->text()));
  if (!a) {
    // Repair: the text the box held at focus time, or the principal axis.
    const std::string& kept = State().textBeforeEdit;
    txtAzimuth->setText(kept.empty() || !ReadAzimuthText(kept) ? ToQt(AzimuthText(PrincipalAxis())) : ToQt(kept));
    a = ReadAzimuthText(FromQt(txtAzimuth->text())).value_or(0);
  }
  const AzimuthLine l = IndicatorLine(*a);
  chart::Series& s = graAzimuth->Chart().series.at(0);
  s.x = {l.p1.x, l.p2.x};
  s.y = {l.p1.y, l.p2.y};
  graAzimuth->Refresh();
  TrackAzimuthLine();
}

void frmAnisoMap::cmd3d_Click() {
  ContourDetails& c = Records().contours;
  // 2 becomes 3, and any other value becomes 2.
  c.projection = c.projection == 2 ? 3 : 2;
  Set3dCaption();
  DrawAnisotropyMap();
  State().parametersChanged = true;
}

void frmAnisoMap::cmdReset_Click() {
  State().cancelFlag = false;
  SetBusy(true);
  gramap->SetBatched(true);
  gramap->CallAction(kActionReset, 0, 0);
  // The view saved by Load replaces whatever the reset action left, within the same batch. The
  // pixel ends of the line are then recorded for the restored view.
  gramap->View() = defaultView_;
  gramap->SetBatched(false);
  TrackAzimuthLine();
  SetBusy(false);
}

// Stores the azimuth as the variable's principal axis and recalculates its semivariance if there
// were results already. Without results the new axis simply waits for the next calculation.
void frmAnisoMap::cmdSet_Click() {
  AnalysisState& st = State();
  // A text that is no azimuth is refused: the principal axis stays.
  const std::optional<double> a = ReadAzimuthText(FromQt(txtAzimuth->text()));
  if (!a) return;
  double& axis = PrincipalAxis();
  if (*a == axis) return;
  // An axis has no direction, so 350 is stored as 170. It is written before the calculation, which
  // has to see the new value.
  axis = PrincipalAxisOfAzimuth(*a);
  SetBusy(true);
  bool cancelled = false;
  if (VarsOf(st, variable_).lag.calculated) {
    bool failed = false;
    // The window goes on using itself after this call, so it must survive it: the
    // closeDependentWindows hook below unloads the window unless keepSurfaceWindow is set.
    cancelled = CalculateVariable(variable_, "fromAnisoMap", failed) != CalcOutcome::Completed;
  }
  if (!cancelled) ShowWindow();
  // Set after a cancelled calculation too, because the stored axis has changed by then.
  st.parametersChanged = true;
  SetBusy(false);
}

void frmAnisoMap::chkAzimuth_Click() {
  ContourDetails& c = Records().contours;
  c.showAzimuthLine = chkAzimuth->isChecked();
  if (c.showAzimuthLine) {
    TrackAzimuthLine();
  } else if (shownLine_ || State().azimuthLine.startX != -999) {
    shownLine_.reset();
    // A start x of -999 is enough to mean no line, so the other three values can stay.
    State().azimuthLine.startX = -999;
    gramap->update();
  }
  State().parametersChanged = true;
}

// Steps the angle by one degree and redraws. The new text comes from setText, which sends no
// textEdited, so the project is marked as modified here.
void frmAnisoMap::updAzimuth_Click(bool up) {
  txtAzimuth->setText(ToQt(SpinAzimuthText(FromQt(txtAzimuth->text()), up)));
  DrawAzimuthIndicator();
  State().parametersChanged = true;
}

void frmAnisoMap::boxMouseAction_Click() {
  // The previous action's mappings are cleared first, so that they do not stay in force beside the
  // new ones.
  gramap->ClearActionMaps();
  SetMouseAction(*gramap, FromQt(boxMouseAction->currentText()));
}

// Shows the surface position under the pointer. While the window is busy the chart may be half
// rebuilt, so moves are ignored then.
void frmAnisoMap::MouseMoved(int px, int py) {
  if (IsBusy()) return;
  gramap->setCursor(Qt::CrossCursor);
  const GraphDetails& g = Records().graph;
  double x0, x1, y0, y1, z0, z1;
  gramap->Chart().Ranges(x0, x1, y0, y1, z0, z1);
  double x = 0, y = 0, z = 0;
  const int region = gramap->CoordToDataCoord(px, py, x, y, z);
  // Numbers appear just when the pointer is over the plot area, the point lies within the axes and
  // the surface has a value there; a hole in the grid or a place outside leaves the bare letters.
  const bool on = region == chart::kRegionPlotArea && x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= 0 && z <= z1 &&
                  !gramap->Chart().grid.IsHole(z);
  lblMouseLocationX->setText(on ? ToQt("X: " + FormatLabelNumber(x, g.xAxis.numberFormat)) : QString("X:"));
  lblMouseLocationY->setText(on ? ToQt("Y: " + FormatLabelNumber(y, g.yAxis.numberFormat)) : QString("Y:"));
  lblMouseLocationZ->setText(on ? ToQt("Z: " + FormatLabelNumber(z, g.zAxis.numberFormat)) : QString("Z:"));
}

bool frmAnisoMap::pressPrint() {
  State().cancelFlag = false;
  // The variable's own suffix keeps the outputs of the three windows apart: a parameter file named
  // run1 gives run1AnisotropyMapCovariate for Z2.
  std::string name = StripExtension(State().parameterFilePath) + TextsOf(variable_).printName;
  OutputChart(3, *gramap, *this, Records().style, name);
  return true;
}

bool frmAnisoMap::pressEdit() {
  AnalysisState& st = State();
  st.cancelFlag = false;
  SurfaceRecords r = Records();
  // The wrapper and the records it is built from are local, so the editor must be done with them
  // when EditGraph returns. The callback redraws the chart from the shared records.
  GraphEditRecords records(r.graph, r.style, &r.contours);
  EditGraph(this, records, [this] { DrawAnisotropyMap(); });
  // The editor may have changed the projection. The records are saved with the project, so
  // an edit marks it modified in every surface window.
  Set3dCaption();
  st.parametersChanged = true;
  return true;
}

void frmAnisoMap::RedrawGraphs() {
  // A hidden window gets its new look without coming into view.
  if (isShown()) {
    DrawAnisotropyMap();
  } else if (isLoaded()) {
    // DrawAnisotropyMap would show the window, so just the chart is rebuilt here, from the grid it
    // already holds.
    SurfaceRecords r = Records();
    gramap->SetBatched(true);
    BuildSurfaceChart(gramap->Chart(), r.graph, r.contours, r.style);
    gramap->SetBatched(false);
  }
}

// Replaces the caption set in the constructor at each activation, so the title can follow changes
// in the state.
void frmAnisoMap::SetWindowCaption() {
  const VariableTexts t = TextsOf(variable_);
  SetAnalysisWindowCaption(this, t.captionTitle, t.letter);
}

void frmAnisoMap::placeDefault() {
  // Without a stored place: 0.9 of the main window's width, centred.
  if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) {
    const QSize area = sub->mdiArea()->viewport()->size();
    // A main area 1000 pixels wide gives 900, but not less than the window's minimum width; the
    // height is kept. The base class places the window afterwards, at its new size.
    sub->resize(std::max(sub->minimumWidth(), static_cast<int>(area.width() * 0.9)), sub->height());
  }
  ChildWindow::placeDefault();
}

void frmAnisoMap::onActivated() {
  SetWindowCaption();
  // The preference is read at each activation, so switching tips on or off takes effect the next
  // time the window becomes active. An empty text removes a tip.
  const bool tips = State().preferences.ToolTips;
  auto tip = [tips](QWidget* w, const QString& text) { w->setToolTip(tips ? text : QString()); };
  tip(boxMouseAction, " Allow mouse to rotate, scale, and zoom");
  tip(chkAzimuth, " Show azimuth transect");
  tip(cmd3d, " Change map projection");
  tip(cmdSet, " Set principal anisotropic axis to azimuth transect angle");
  tip(cmdReset, " Restore default view");
  tip(txtAzimuth, variable_ == AnalysisVariable::Z2
                      ? ToQt(" Angle for azimuth transect (" + State().degreeMark + " from north)")
                      : QString(" Angle for azimuth transect (degrees from north)"));
  tip(lblAValue, " Average semivariance along the azimuth transect (minimize)");
}

// Resize events can arrive before Load has filled the grid, and there is no surface to take a mean
// from until then; a minimised window is passed over as well.
void frmAnisoMap::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  // The line's ends on the chart move with its size (the overlay follows by itself; the
  // record of the line and the mean are brought up to date).
  if (!gramap->Chart().grid.z.empty() && !isMinimized()) TrackAzimuthLine();
}

// Connects the surface windows to the rest of the program through hooks. It is meant to run once
// at startup, since AppendHook adds a handler at each call.
void RegisterAnisotropyCommands() {
  AutocorTargets().openSurface = [](AnalysisVariable v) { frmAnisoMap::Open(v); };
  AppendHook(SemivarianceHooks().clearGraphRecords, [](AnalysisVariable v) {
    SurfaceRecords r = SurfaceRecordsOf(v);
    // With both flags cleared, the next Load asks for a full initialisation instead of new data
    // alone.
    r.graph.initialized = false;
    r.contours.initialised = false;
  });
  AppendHook(SemivarianceHooks().closeDependentWindows, [](AnalysisVariable v, bool keepSurfaceWindow) {
    if (!keepSurfaceWindow) frmAnisoMap::Unload(v);
  });
  // The cross-variable surface depends on the covariate as well, so it goes together with the Z2
  // window, while the Z window stays.
  AppendHook(Hooks().unloadCovariateWindows, [] {
    frmAnisoMap::Unload(AnalysisVariable::Z2);
    frmAnisoMap::Unload(AnalysisVariable::X);
  });
}

}  // namespace zq
