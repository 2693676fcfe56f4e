// The regression graph window and the regression values worksheet.
#include "statistics/frmRegressX.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/status.h"
#include "frequency/window_slot_qt.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/chart_output.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"
#include "statistics/frmMain.h"
#include "statistics/regression_listing.h"

namespace zq {

namespace {

// The graph and its worksheet each have one slot for the whole program. As a QPointer it empties
// itself when the window is destroyed, and the next Get builds a new one.
QPointer<frmRegressX>& GraphSlot() {
  static QPointer<frmRegressX> w;
  return w;
}
QPointer<frmRegressWSX>& SheetSlot() {
  static QPointer<frmRegressWSX> w;
  return w;
}

constexpr const char* kGraphHint = "Right-click to edit, list, print, etc. or use mouse to identify points";

}  // namespace

frmRegressX* frmRegressX::Get() {
  if (!GraphSlot()) GraphSlot() = new frmRegressX;
  return GraphSlot();
}
frmRegressX* frmRegressX::Existing() { return GraphSlot().data(); }
void frmRegressX::Unload() { UnloadWindowInSlot(GraphSlot()); }

frmRegressX::frmRegressX() : ChildWindow("frmRegressX") {
  setWindowTitle("Cross-Variate Regression");
  SetHelpContext(this, 57);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  graRegress = new Chart2DWidget(this);
  graRegress->setObjectName("graRegress");
  graRegress->setProperty("zqChart", "2d");
  // Without tracking, Qt reports moves only while a button is held, and points could not be
  // identified by merely passing over them.
  graRegress->setMouseTracking(true);
  lblNoPointsToGraph = new QLabel("(No points to graph)", this);
  lblNoPointsToGraph->setObjectName("lblNoPointsToGraph");
  lblNoPointsToGraph->setAlignment(Qt::AlignCenter);
  // The chart and this label share the space above the status bar. The label starts hidden, and
  // xRegressDraw keeps just one of the two visible.
  lblNoPointsToGraph->hide();
  layout->addWidget(graRegress, 1);
  layout->addWidget(lblNoPointsToGraph, 1);
  lblStatusBar = new QLabel(kGraphHint, this);
  lblStatusBar->setObjectName("lblStatusBar");
  lblStatusBar->setContentsMargins(4, 3, 4, 3);
  setMouseTracking(true);
  layout->addWidget(lblStatusBar);
  connect(graRegress, &ChartWidget::doubleClicked, this, [this] { pressEdit(); });
  connect(graRegress, &ChartWidget::mousePressed, this, [this](int button, int, int) {
    // Only button 2 opens the menu, and not while the program is busy. Without a top window
    // nothing happens.
    if (button != 2 || IsBusy()) return;
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(QCursor::pos());
  });
  connect(graRegress, &ChartWidget::mouseMoved, this, &frmRegressX::IdentifyPoint);
}

// Redraws the chart from the settings in the state, then brings the message label and the small
// copy into line with it. Edits and general redraws both come through here, which keeps the two
// charts the same.
RegressionDrawing frmRegressX::xRegressDraw(const std::string& mode) {
  auto& s = State();
  graRegress->SetBatched(true);
  const RegressionDrawing r = DrawRegressionChart(mode, graRegress->Chart(), s.graphRegressX,
                                                  s.graphRegressXStyle);
  // Batching ends before the result is examined, so the early return below cannot leave it
  // switched on.
  graRegress->SetBatched(false);
  // With nothing built, the visibility and the small copy stay as they were.
  if (r == RegressionDrawing::NotBuilt) return r;
  const bool points = r == RegressionDrawing::Drawn;
  lblNoPointsToGraph->setVisible(!points);
  graRegress->setVisible(points);
  // The small copy in the Data Summary window of Z2 shows whatever the chart now holds.
  if (frmMain* summary = frmMain::Existing(AnalysisVariable::Z2)) {
    // The covariate's window creates its regression page in the constructor, so graRegress exists
    // whenever the window does. The chart is assigned as a value, so later changes to the large
    // chart reach the small one only through another call.
    summary->graRegress->Chart() = RegressionPanelCopy(graRegress->Chart(), s.graphRegressX);
    summary->graRegress->Refresh();
  }
  return r;
}

void frmRegressX::mouseMoveEvent(QMouseEvent* event) {
  // This goes to the program's status line; lblStatusBar at the foot of the window is written by
  // IdentifyPoint instead.
  if (!IsBusy()) SetStatusText(kGraphHint);
  ChildWindow::mouseMoveEvent(event);
}

void frmRegressX::SetWindowCaption() {
  SetAnalysisWindowCaption(this, "Regression", "X");
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

bool frmRegressX::pressPrint() {
  auto& s = State();
  s.cancelFlag = false;
  // The suggested name is built from the parameter file: field.par gives
  // fieldCrossVariateRegression.
  std::string name = StripExtension(s.parameterFilePath) + "CrossVariateRegression";
  OutputChart(2, *graRegress, *this, s.graphRegressXStyle, name);
  return true;
}

bool frmRegressX::pressEdit() {
  auto& s = State();
  s.cancelFlag = false;
  // The editor works on the settings kept in the state, and this callback redraws from them in the
  // same mode as RedrawGraphs.
  EditGraph(this, GraphEditRecords(s.graphRegressX, s.graphRegressXStyle), [this] { xRegressDraw("NOINITIALIZE"); });
  return true;
}

void frmRegressX::RedrawGraphs() { xRegressDraw("NOINITIALIZE"); }

bool frmRegressX::pressList() {
  State().cancelFlag = false;
  frmRegressWSX::Get()->Fill();
  return true;
}

// Receives pixel positions from the chart and shows the point under the pointer in the window's
// own status bar, or the general hint when there is none.
void frmRegressX::IdentifyPoint(int px, int py) {
  if (IsBusy()) return;
  double dx = 0, dy = 0;
  const int region = graRegress->CoordToDataCoord(px, py, dx, dy);
  // The nearest point is looked up only inside the plot area; over axes and titles there is no
  // candidate.
  const auto near = region == chart::kRegionPlotArea ? graRegress->NearestPoint(px, py) : std::nullopt;
  const auto& series = graRegress->Chart().series;
  // Only the first series counts, and only within a distance of 3. Series and points are numbered
  // from 1 while the vectors start at 0, so point 5 is read from x[4]; the range test protects
  // that access.
  if (!near || near->series != 1 || near->distance > 3 || series.empty() ||
      near->point < 1 || near->point > series[0].PointCount()) {
    lblStatusBar->setText(kGraphHint);
    graRegress->unsetCursor();
    return;
  }
  graRegress->setCursor(Qt::CrossCursor);
  lblStatusBar->setText(ToQt(RegressionPointText(State().graphRegressX, dy, series[0].x[near->point - 1])));
}

// --- the regression values worksheet --------------------------------------------------------

frmRegressWSX* frmRegressWSX::Get() {
  if (!SheetSlot()) SheetSlot() = new frmRegressWSX;
  return SheetSlot();
}
frmRegressWSX* frmRegressWSX::Existing() { return SheetSlot().data(); }
void frmRegressWSX::Unload() {
  // The listing is held by the state as well, so unloading the window alone would keep it alive.
  State().regressListingX.reset();
  UnloadWindowInSlot(SheetSlot());
}

// The base class receives a function returning a reference to the pointer in the state, so it
// works on the shared listing itself and not on a copy of the pointer.
frmRegressWSX::frmRegressWSX()
    : ResultSheetWindow("frmRegressWSX",
                        []() -> std::shared_ptr<Sheet>& { return State().regressListingX; },
                        "Regression values; change column width in top row",
                        "Zequira Regression", " (Data Values)") {
  setWindowTitle("Cross-Variate Regression Values");
  SetHelpContext(this, 58);
  SetupRegressionListing(ss->sheet());
  ss->Refresh();
  ss->ApplyColumnWidths();
  preferredSize_ = QSize(420, 520);
}

// Each request for the list fills the sheet anew, also when the window is already open. The widths
// are applied after the filling, and the window is fitted to the sheet only after that.
void frmRegressWSX::Fill() {
  State().cancelFlag = false;
  SetBusy(true);
  ShowWindow();
  FillRegressionListing(ss->sheet());
  ss->Refresh();
  ss->ApplyColumnWidths();
  ResizeWorksheetWindow(this, *ss);
  SetBusy(false);
  ShowWindow();
}

void frmRegressWSX::SetWindowCaption() {
  SetAnalysisWindowCaption(this, "Regression Values", "X");
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

}  // namespace zq
