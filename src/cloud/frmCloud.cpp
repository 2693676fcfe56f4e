// The variance cloud window.
#include "cloud/frmCloud.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "cloud/cloud_chart.h"
#include "cloud/cloud_pairs.h"
#include "cloud/frmCloudSampleDetails.h"
#include "cloud/frmCloudWS.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/sheet_block.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/busy_input_qt.h"
#include "platform/chart_output.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "semivariance/semivariance_vars.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Shows the pairs of one lag class as a variance cloud or an h-scattergram, steps the class,
// switches the charts, names the pair under the pointer and passes on the masking of a sample. The
// selection and the pairs are held in State(), so a handler changes State() first and redraws
// afterwards. A new class runs through ClassChanged and Redraw to CloudDraw or HScatterDraw, which
// end in ShowDrawn when the draw succeeds. FormCloudSet must run before the window is used,
// because it sets maxLagClass_, the upper limit of the lag box and the up arrow.
QPointer<frmCloud>& Slot() {
  static QPointer<frmCloud> slot;
  return slot;
}

constexpr const char* kChartHint = "Right-click to edit, list, print, etc. or use mouse to identify points";
// A pair is under the pointer within this many pixels.
constexpr int kPairTolerance = 3;

bool Scattergram() { return State().cloudScattergramMode != 0; }

// The lag box's number: a fraction rounded to the nearest whole number (halves to even), an
// exponent accepted; nothing for a text that is no number or lies beyond 32 bits.
std::optional<long> LagEntry(const QString& text) {
  const auto v = TextToNumber(FromQt(text).c_str());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // The finite test above comes first, and the range test below comes before the cast, which would
  // be undefined for a double the integer cannot hold. In the default rounding mode "2.5" gives 2
  // and "3.5" gives 4.
  const double r = std::nearbyint(*v);
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<long>(r);
}

}  // namespace

frmCloud* frmCloud::Instance() {
  // The QPointer in the slot turns null by itself when the window is destroyed, so the next call
  // builds a new window instead of returning a dangling pointer.
  if (!Slot()) Slot() = new frmCloud;
  return Slot();
}

frmCloud* frmCloud::Existing() { return Slot(); }

void frmCloud::Unload() { UnloadWindowInSlot(Slot()); }

frmCloud::frmCloud() : ChildWindow(kCloudFormName) {
  SetHelpContext(this, 98);
  setWindowTitle("Variance Cloud");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  auto* chartArea = new QWidget(this);
  chartArea->setObjectName("chartArea");
  auto* grid = new QGridLayout(chartArea);
  grid->setContentsMargins(0, 0, 0, 0);
  // Both charts and the "no pairs" label share grid cell (0, 0). All three start hidden, and
  // ShowDrawn decides which one is seen.
  for (bool scatter : {false, true}) {
    auto* chart = new Chart2DWidget(chartArea);
    chart->setObjectName(scatter ? "graScattergram" : "graCloud");
    chart->setProperty("zqChart", "2d");
    // Without tracking, Qt reports moves only while a button is held, and ChartMouseMove could not
    // name pairs as the pointer passes over them.
    chart->setMouseTracking(true);
    chart->setMinimumSize(300, 220);
    chart->hide();
    grid->addWidget(chart, 0, 0);
    // `scatter` is captured by value, so each chart keeps telling the handlers which of the two it
    // is after the loop has ended.
    connect(chart, &ChartWidget::mousePressed, this,
            [this, scatter](int button, int px, int py) { ChartMouseDown(scatter, button, px, py); });
    connect(chart, &ChartWidget::mouseMoved, this, [this, scatter](int px, int py) { ChartMouseMove(scatter, px, py); });
    connect(chart, &ChartWidget::doubleClicked, this, [this] {
      if (!IsBusy()) pressEdit();
    });
    (scatter ? graScattergram : graCloud) = chart;
  }
  lblNoPointsToGraph = new QLabel(kNoPairsText, chartArea);
  lblNoPointsToGraph->setObjectName("lblNoPointsToGraph");
  lblNoPointsToGraph->setAlignment(Qt::AlignCenter);
  lblNoPointsToGraph->hide();
  grid->addWidget(lblNoPointsToGraph, 0, 0);

  pnlCommands = new QWidget(this);
  pnlCommands->setObjectName("pnlCommands");
  auto* pl = new QHBoxLayout(pnlCommands);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->setSpacing(4);
  lblLagClass = new QLabel("Lag Class", pnlCommands);
  lblLagClass->setObjectName("lblLagClass");
  // The "999" is overwritten by ShowLagClass as soon as FormCloudSet runs.
  txtCloudLag = new QLineEdit("999", pnlCommands);
  txtCloudLag->setObjectName("txtCloudLag");
  txtCloudLag->setAlignment(Qt::AlignRight);
  txtCloudLag->setFixedWidth(48);
  lblLagClass->setBuddy(txtCloudLag);
  updCloudLagUp = SpinArrow(Qt::UpArrow, pnlCommands);
  updCloudLagUp->setObjectName("updCloudLagUp");
  updCloudLagDown = SpinArrow(Qt::DownArrow, pnlCommands);
  updCloudLagDown->setObjectName("updCloudLagDown");
  BindSpinArrows(txtCloudLag, updCloudLagUp, updCloudLagDown, StepFrom::StoredValue);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(updCloudLagUp);
  spin->addWidget(updCloudLagDown);
  cmdCloud = new QPushButton("&Cloud", pnlCommands);
  cmdCloud->setObjectName("cmdCloud");
  cmdScattergram = new QPushButton("&Scatter", pnlCommands);
  cmdScattergram->setObjectName("cmdScattergram");
  // A click flips a checkable button by itself, and the two are in no exclusive group. Toggle and
  // FormCloudSet therefore set the pressed looks explicitly.
  for (QPushButton* b : {cmdCloud, cmdScattergram}) b->setCheckable(true);
  pl->addWidget(lblLagClass);
  pl->addWidget(txtCloudLag);
  pl->addLayout(spin);
  pl->addSpacing(8);
  pl->addWidget(cmdCloud);
  pl->addWidget(cmdScattergram);

  picBottom = new QWidget(this);
  picBottom->setObjectName("picBottom");
  lblStatusBar = new QLabel(picBottom);
  lblStatusBar->setObjectName("lblStatusBar");
  auto* bl = new QHBoxLayout(picBottom);
  bl->setContentsMargins(4, 1, 4, 1);
  bl->addWidget(lblStatusBar, 1);
  // 345 twips are 23 pixels at 96 dots per inch (345 / 1440 * 96).
  picBottom->setFixedHeight(TwipsToPixels(this, 345));

  lblSubsample = new QLabel(this);
  lblSubsample->setObjectName("lblSubsample");
  lblSubsample->setWordWrap(true);
  lblSubsample->hide();

  auto* commandsRow = new QHBoxLayout;
  commandsRow->addWidget(lblSubsample, 1);
  commandsRow->addStretch();
  commandsRow->addWidget(pnlCommands);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);
  layout->addWidget(chartArea, 1);
  layout->addLayout(commandsRow);
  layout->addWidget(picBottom);

  connect(cmdCloud, &QPushButton::clicked, this, [this] { cmdCloud_Click(); });
  connect(cmdScattergram, &QPushButton::clicked, this, [this] { cmdScattergram_Click(); });
  connect(updCloudLagUp, &QToolButton::clicked, this, &frmCloud::updCloudLag_UpClick);
  connect(updCloudLagDown, &QToolButton::clicked, this, &frmCloud::updCloudLag_DownClick);
  // textEdited fires for the user's typing only, not for setText, so ShowLagClass can write the
  // box without marking the parameters as changed.
  connect(txtCloudLag, &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });
  // Our own filter first, so that the entry helper sees the box's keys before it.
  for (QWidget* w : {static_cast<QWidget*>(this), pnlCommands, picBottom, static_cast<QWidget*>(cmdCloud),
                     static_cast<QWidget*>(cmdScattergram), static_cast<QWidget*>(txtCloudLag)})
    w->installEventFilter(this);
  // Qt calls the filter installed last first, which is why this call has to follow the loop above.
  InstallTextEntry(txtCloudLag, {[this](const QString& text) -> EntryVerdict {
                                   const auto n = LagEntry(text);
                                   if (!n) return EntryVerdict::Refuse("");  // the text it held comes back
                                   AnalysisState& st = State();
                                   const int old = st.cloudLagClass;
                                   // The entry is pulled into 1..maxLagClass_ instead of being
                                   // refused. With 10 classes "12.4" is read as 12 and becomes 10,
                                   // and "0" becomes 1. ShowLagClass then puts the number actually
                                   // used into the box.
                                   st.cloudLagClass = static_cast<int>(std::clamp<long>(*n, 1, std::max(1, maxLagClass_)));
                                   ShowLagClass();
                                   // Confirming the class already shown neither redraws the chart
                                   // nor closes its listing.
                                   if (st.cloudLagClass != old) ClassChanged();
                                   return EntryVerdict::Accept();
                                 },
                                 [] { return QString::number(State().cloudLagClass); }, {}, EntryKeys::Whole});

  setTabOrder(txtCloudLag, cmdCloud);
  setTabOrder(cmdCloud, cmdScattergram);
  // Lets the window receive moves with no button held, which eventFilter answers with the chart
  // hint.
  setMouseTracking(true);
  resize(569, 341);
  // The listing of an earlier cloud does not survive a new cloud window.
  frmCloudWS::Unload();
}

Chart2DWidget* frmCloud::ShownChart() const { return Scattergram() ? graScattergram : graCloud; }

void frmCloud::ShowLagClass() { txtCloudLag->setText(QString::number(State().cloudLagClass)); }

void frmCloud::SetWindowCaption() {
  const std::string caption = CloudWindowCaption();
  // An empty caption leaves the present title in place.
  if (!caption.empty()) {
    setWindowTitle(ToQt(caption));
    if (subWindow()) subWindow()->setWindowTitle(windowTitle());
  }
}

// The tooltips are set again at each activation, so a change of the preference is picked up the
// next time the window becomes active. An empty text means no tooltip.
void frmCloud::onActivated() {
  SetWindowCaption();
  const bool on = State().preferences.ToolTips;
  cmdCloud->setToolTip(on ? " Show variance cloud graph" : "");
  cmdScattergram->setToolTip(on ? " Show h-scattergram graph" : "");
}

// Hides both charts first and leaves it to ShowDrawn to bring one back. If the draw reports
// failure, ShowDrawn is not reached and both stay hidden. The callers set the variable, class,
// direction and chart mode in State() beforehand.
void frmCloud::FormCloudSet() {
  AnalysisState& st = State();
  graCloud->hide();
  graScattergram->hide();
  ShowLagClass();
  if (QMdiSubWindow* sub = subWindow(); sub && sub->isMinimized()) sub->showNormal();
  SetWindowCaption();
  if (frmTop* top = frmTop::Instance(); top && isLoaded()) top->SetMenus(this);
  // The code is checked before it is cast to the enum. Outside 1 to 3 the limit keeps its former
  // value, and it is never below 1, so the range 1..maxLagClass_ is never empty.
  if (st.cloudVariable >= 1 && st.cloudVariable <= 3)
    maxLagClass_ = std::max(1, VarsOf(st, static_cast<AnalysisVariable>(st.cloudVariable)).lag.nActiveClasses);
  const bool scatter = Scattergram();
  cmdScattergram->setChecked(scatter);
  cmdCloud->setChecked(!scatter);
  SetHelpContext(this, scatter ? 99 : 98);
  // Each chart has its own record, so the first switch to the h-scattergram can need the full
  // "INITIALIZE" although the cloud was drawn long before.
  if (scatter) HScatterDraw(st.graphScattergram.initialized ? "INITIALIZEDATAONLY" : "INITIALIZE");
  else CloudDraw(st.graphCloud.initialized ? "INITIALIZEDATAONLY" : "INITIALIZE");
}

// Brings the chart just drawn to the front, or the label in its place when the class has no pairs,
// and hides the other chart in either case.
void frmCloud::ShowDrawn(bool scattergram) {
  Chart2DWidget* chart = scattergram ? graScattergram : graCloud;
  const bool none = State().cloudPairs.pairCount <= 0;
  lblNoPointsToGraph->setVisible(none);
  chart->setVisible(!none);
  (scattergram ? graCloud : graScattergram)->hide();
  // The pairs drawn are new (another class, variable or chart): no pair of those drawn before
  // stays named.
  lblStatusBar->setText(kChartHint);
  const AnalysisState& st = State();
  // The note concerns Z alone (code 1). For Z2 and the cross variable the text is emptied and the
  // label hidden.
  const bool subsample = st.cloudVariable == 1 && CloudSubsampleOn(AnalysisVariable::Z);
  lblSubsample->setText(subsample ? "Z was calculated on a random subsample of its samples; the cloud shows "
                                    "every pair of the class."
                                  : "");
  lblSubsample->setVisible(subsample);
}

void frmCloud::CloudDraw(std::string& mode) {
  graCloud->SetBatched(true);
  // Worked out before the draw, which may change the mode word. A plain "NOINITIALIZE" redraw must
  // not reach ShowDrawn: RedrawGraphs also redraws the hidden chart, and with the cloud on view
  // ShowDrawn(true) would swap the h-scattergram in.
  const bool refresh = !EqualsNoCase(mode, "NOINITIALIZE") || !State().graphCloud.initialized;
  const bool drawn = DrawCloudChart(graCloud->Chart(), mode, false, lastDrawnVariable_);
  // A label left from hovering is tied to a pair of the earlier drawing, so it goes with every
  // redraw.
  graCloud->Chart().labels.clear();
  graCloud->SetBatched(false);
  if (drawn && refresh) ShowDrawn(false);
}

// Follows the same steps as CloudDraw, with the h-scattergram's own chart and record; both draws
// pass the same lastDrawnVariable_.
void frmCloud::HScatterDraw(std::string& mode) {
  graScattergram->SetBatched(true);
  const bool refresh = !EqualsNoCase(mode, "NOINITIALIZE") || !State().graphScattergram.initialized;
  const bool drawn = DrawCloudChart(graScattergram->Chart(), mode, true, lastDrawnVariable_);
  graScattergram->Chart().labels.clear();
  graScattergram->SetBatched(false);
  if (drawn && refresh) ShowDrawn(true);
}

// Draws only the chart of the present mode. The hidden one keeps its old data until Toggle runs
// FormCloudSet, which draws it with the current selection.
void frmCloud::Redraw(const char* mode) {
  if (Scattergram()) HScatterDraw(mode);
  else CloudDraw(mode);
}

// Expects State().cloudLagClass to hold the new class already. The listing is closed first because
// its rows belong to the class being left.
void frmCloud::ClassChanged() {
  frmCloudWS::Unload();
  Redraw("INITIALIZEDATAONLY");
  State().parametersChanged = true;
  // A window that is not on view is redrawn but not brought up.
  if (isShown()) ShowWindow();
}

void frmCloud::updCloudLag_DownClick() {
  AnalysisState& st = State();
  // Class 1 is the lowest. Returning here avoids a needless redraw and leaves the parameters
  // unmarked.
  if (st.cloudLagClass < 2) return;
  --st.cloudLagClass;
  ShowLagClass();
  ClassChanged();
}

void frmCloud::updCloudLag_UpClick() {
  AnalysisState& st = State();
  // With maxLagClass_ 10, class 9 steps to 10, and a further click at 10 does nothing.
  if (st.cloudLagClass >= maxLagClass_) return;
  ++st.cloudLagClass;
  ShowLagClass();
  ClassChanged();
}

void frmCloud::Toggle(bool scattergram) {
  AnalysisState& st = State();
  if ((st.cloudScattergramMode != 0) == scattergram) {
    // Nothing to do; the button keeps its pressed look.
    (scattergram ? cmdScattergram : cmdCloud)->setChecked(true);
    return;
  }
  SetBusy(true);
  // Must precede FormCloudSet, which reads the mode to choose the chart, the pressed button and
  // the help topic. The busy state around both makes the charts' mouse handlers return at once.
  st.cloudScattergramMode = scattergram ? 1 : 0;
  FormCloudSet();
  SetBusy(false);
  if (isShown()) ShowWindow();
  st.parametersChanged = true;
  SetHelpContext(this, scattergram ? 99 : 98);
  SetWindowCaption();
}

void frmCloud::cmdCloud_Click() { Toggle(false); }
void frmCloud::cmdScattergram_Click() { Toggle(true); }

bool frmCloud::pressEdit() {
  State().cancelFlag = false;
  // Fixed when the editor opens and captured by the callback, so the redraw goes to the chart
  // whose records are being edited. "NOINITIALIZE" leaves the visible chart and the status line as
  // they are.
  const bool scatter = Scattergram();
  // The records of the chart shown; only that chart is redrawn.
  GraphEditRecords records(CloudDetails(scatter), CloudStyle(scatter));
  EditGraph(this, records, [this, scatter] {
    if (scatter) HScatterDraw("NOINITIALIZE");
    else CloudDraw("NOINITIALIZE");
  });
  return true;
}

// Both conditions are needed: the records live in State() and can be initialised while the chart
// of a newly created window still has no series.
void frmCloud::RedrawGraphs() {
  // A chart never drawn has nothing to redraw.
  if (State().graphCloud.initialized && graCloud->Chart().series.size() >= 1) CloudDraw("NOINITIALIZE");
  if (State().graphScattergram.initialized && graScattergram->Chart().series.size() >= 1) HScatterDraw("NOINITIALIZE");
}

bool frmCloud::pressPrint() {
  AnalysisState& st = State();
  st.cancelFlag = false;
  const bool scatter = Scattergram();
  // A parameter file "site.par" gives the name "siteCloud" or "siteHScattergram".
  std::string name = StripExtension(st.parameterFilePath) + (scatter ? "HScattergram" : "Cloud");
  OutputChart(2, *ShownChart(), *this, CloudStyle(scatter), name);
  return true;
}

bool frmCloud::pressList() {
  AnalysisState& st = State();
  st.cancelFlag = false;
  // The variable's code is tested first, because VarsOf may only be asked for 1, 2 or 3. Without
  // calculated results the command ends with nothing listed.
  if (st.cloudVariable < 1 || st.cloudVariable > 3 ||
      !VarsOf(st, static_cast<AnalysisVariable>(st.cloudVariable)).lag.calculated)
    return true;
  // A class of more pairs than a sheet has rows is not listed; a listing open stays.
  if (!RowsFitOrSay(st.cloudPairs.pairCount, RowLimitCommand::PairListing)) return true;
  SetBusy(true);
  frmCloudWS::Unload();
  frmCloudWS* ws = frmCloudWS::Open();
  ws->ShowWindow();
  ws->ListPairs();
  ws->ShowWindow();
  SetBusy(false);
  return true;
}

// ---------------------------------------------------------------- pair identification

void frmCloud::ChartMouseMove(bool scattergram, int px, int py) {
  // While the details window is open the pointer changes nothing, so the status line goes on
  // naming the pair that was clicked.
  if (IsBusy() || frmCloudSampleDetails::IsOpen()) return;
  Chart2DWidget* chart = scattergram ? graScattergram : graCloud;
  double x = 0, y = 0;
  if (chart->CoordToDataCoord(px, py, x, y) != chart::kRegionPlotArea) {
    lblStatusBar->setText(kChartHint);
    chart->unsetCursor();
    return;
  }
  const auto near = chart->NearestPoint(px, py);
  const CloudPairList& p = State().cloudPairs;
  // Only series 1 holds the pairs; the h-scattergram has a second one. The limit on the point
  // number guards the `k - 1` indexing below, since points count from 1 and the vectors from 0.
  if (!near || near->DistanceInPixels() > kPairTolerance || near->series != 1 || near->point > p.pairCount) {
    // Tested first so that moving over empty parts of the plot does not touch the chart at every
    // step.
    if (!chart->Chart().labels.empty()) {
      chart->SetBatched(true);
      chart->Chart().labels.clear();
      chart->SetBatched(false);
    }
    lblStatusBar->setText(kChartHint);
    chart->unsetCursor();
    return;
  }
  const int k = near->point;
  chart->setCursor(Qt::CrossCursor);
  const std::string records =
      " Records " + std::to_string(p.headRecord[k - 1]) + " and " + std::to_string(p.tailRecord[k - 1]);
  // Pair 7 of records 12 and 40 reads "Pair 7: Records 12 and 40 (separation distance = ...)"; the
  // blank after the colon comes from `records`.
  lblStatusBar->setText(ToQt("Pair " + std::to_string(k) + ":" + records + " (separation distance = " +
                             FormatNumber(p.pairDistance[k - 1], State().preferences.fmtX) + ")"));
  if (!chart->Chart().labels.empty()) return;  // the label shown stays
  const chart::Series& s = chart->Chart().series[0];
  chart::ChartLabel label;
  label.text = records + "; \n Click for details ";
  label.attach = chart::kAttachData;
  label.x = s.x[k - 1];
  label.y = s.y[k - 1];
  // Beside the point, on the side with room for it.
  label.anchor = px > chart->width() / 2 ? chart::kAnchorAboveLeft : chart::kAnchorAboveRight;
  label.offset = 10;
  label.border = {chart::kBorderPlain, 1};
  label.background = MakeRgb(255, 255, 192);
  chart->SetBatched(true);
  chart->Chart().labels.push_back(label);
  chart->SetBatched(false);
}

void frmCloud::ChartMouseDown(bool scattergram, int button, int px, int py) {
  if (IsBusy()) return;
  Chart2DWidget* chart = scattergram ? graScattergram : graCloud;
  // Button 2 opens the right-click menu and ends here; any other button goes on to pick a pair.
  if (button == 2) {
    if (frmTop* top = frmTop::Instance()) {
      for (const char* item : {"mnuRCMakeMissing", "mnuRCBlank1"})
        if (QAction* a = top->rightClickItem(item)) a->setVisible(false);
      if (QAction* a = top->rightClickItem("mnuRCListGraphValues")) a->setVisible(true);
      top->PopupRightClickMenu(chart->mapToGlobal(QPoint(px, py)));
    }
    return;
  }
  double x = 0, y = 0;
  if (chart->CoordToDataCoord(px, py, x, y) != chart::kRegionPlotArea) return;
  const auto near = chart->NearestPoint(px, py);
  // The same test as in ChartMouseMove, so a click picks just those pairs that hovering would
  // name.
  if (!near || near->series != 1 || near->DistanceInPixels() > kPairTolerance ||
      near->point > State().cloudPairs.pairCount)
    return;
  const int k = near->point;
  chart->setCursor(Qt::CrossCursor);
  // The pair clicked is marked by a red cross half as large again as the pair symbols while
  // its details are shown.
  chart->SetBatched(true);
  chart::Chart2D& c = chart->Chart();
  chart::Series mark;
  mark.x = {c.series[0].x[k - 1]};
  mark.y = {c.series[0].y[k - 1]};
  // A symbol size of 6 gives a cross of 9, and 5 gives 7.5, rounded to 8.
  mark.symbol = {chart::kSymbolCross, static_cast<int>(std::nearbyint(c.series[0].symbol.size * 1.5)), MakeRgb(255, 0, 0)};
  c.series.push_back(mark);
  c.labels.clear();
  chart->SetBatched(false);
  AnalysisState& st = State();
  // The number stored counts from 1, like the pair numbers in CloudPairList.
  st.clickedPointIndex = k;
  st.clickedPointWindow = std::string(kCloudFormName) + " Primary";
  const std::string end = ShowCloudSampleDetails(this);
  // The window may have been closed meanwhile (a project reset); the chart is its child.
  if (!Slot() || Slot() != this) return;
  chart->SetBatched(true);
  // The series are counted again because a redraw during the details window may already have
  // dropped the mark. Popping blindly would then remove a data series: the h-scattergram has two
  // of its own, the cloud one.
  if (chart->Chart().series.size() > (scattergram ? 2u : 1u)) chart->Chart().series.pop_back();
  chart->SetBatched(false);
  // The mask runs once this handler has returned: it closes this window and opens a new one.
  if (!end.empty()) RunWhenIdle(qApp, [end] { MaskCloudPairSample(end); });
}

bool frmCloud::eventFilter(QObject* watched, QEvent* event) {
  // Nothing is written while the program is busy, so hints do not replace its progress messages.
  // The lower strip resets the window's own status line; the other controls write to the
  // program's.
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    if (watched == cmdCloud) SetStatusText("Draw a variance cloud graph");
    else if (watched == cmdScattergram) SetStatusText("Draw an h-scattergram");
    else if (watched == txtCloudLag) SetStatusText("Enter which lag interval to analyze");
    else if (watched == picBottom) lblStatusBar->setText(kChartHint);
    else if (watched == this || watched == pnlCommands) SetStatusText(kChartHint);
  }
  return ChildWindow::eventFilter(watched, event);
}

}  // namespace zq
