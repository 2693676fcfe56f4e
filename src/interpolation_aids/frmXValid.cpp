// The cross-validation graph window (see frmXValid.h).
#include "interpolation_aids/frmXValid.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "interpolation_aids/aids_windows_qt.h"
#include "interpolation_aids/frmXValidWS.h"
#include "interpolation_aids/xvalid_graph.h"
#include "platform/chart_output.h"
#include "platform/chart_widget.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Shows the cross-validation results as a chart in a single window that Instance creates on
// demand. DrawChart builds the chart from the analysis state, and ChartMouseMoved uses the same
// state's result vectors to describe the point under the mouse. Exit empties those vectors while
// the drawing may remain, so a plotted point does not prove that its data still exist. When the
// validation count is zero, a label takes the chart's place.
QPointer<frmXValid> g_graph;
constexpr const char* kHint = "Right-click to edit, list, print, etc. or use mouse to identify points";

}  // namespace

frmXValid* frmXValid::Existing() { return g_graph.data(); }

frmXValid* frmXValid::Instance() {
  if (!g_graph) {
    g_graph = new frmXValid;
    if (frmTop* top = frmTop::Instance()) top->LoadChild(g_graph);
  }
  return g_graph.data();
}

// Clearing the pointer first makes Existing return null while the window closes. Going through
// cmdExit_Click also discards the validation results, so a caller that needs them must read them
// before this; with no window open they are kept.
void frmXValid::Unload() {
  frmXValid* w = g_graph.data();
  g_graph = nullptr;
  if (w) w->cmdExit_Click();
  UnloadChildWindow(w);
}

void frmXValid::ShowAfterValidation() {
  if (State().cancelFlag) return;
  frmXValid* g = Instance();
  // This handles the empty case alone; the chart becomes visible again in DrawChart, when it
  // rebuilds the graph with a count other than zero.
  if (State().xvalCount == 0) {
    g->graXValid->setVisible(false);
    g->lblNoPointsToGraph->setVisible(true);
  }
  g->ShowWindow();
}

frmXValid::frmXValid() : AidsChartWindow("frmXValid", "graXValid", QSize(680, 600), kHint) {
  setWindowTitle("Cross Validation Analysis");
  SetHelpContext(this, 201);
  graXValid = Chart();
  lblNoPointsToGraph = new QLabel("(No points to graph)", graXValid->parentWidget());
  lblNoPointsToGraph->setObjectName("lblNoPointsToGraph");
  lblNoPointsToGraph->setAlignment(Qt::AlignCenter);
  lblNoPointsToGraph->setVisible(false);
  ChartStack()->addWidget(lblNoPointsToGraph);
  lblStatusBar->setText(kHint);
  connect(graXValid, &ChartWidget::mouseMoved, this, &frmXValid::ChartMouseMoved);
  // A new graph window never keeps an old values list.
  frmXValidWS::Unload();
}

frmXValid::~frmXValid() {
  if (g_graph == this) g_graph = nullptr;
}

void frmXValid::cmdExit_Click() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // The results go; the chart keeps its drawing while the window stays loaded.
  s.xvalHasSampleIds = false;
  // The parallel result vectors are emptied together so that none outlasts the others. xvalCount
  // keeps its value, so later code must test the vectors' sizes and not the count.
  s.xvalSampleId.clear();
  s.xvalRecord.clear();
  s.xvalEstimated.clear();
  s.xvalY.clear();
  s.xvalX.clear();
  s.xvalActual.clear();
  if (isLoaded()) exitWindow();
  else hide();
}

void frmXValid::cmdList_Click() {
  if (!State().dataBuilt) return;
  State().cancelFlag = false;
  // Shown first, so that the list is laid out at the window's size.
  frmXValidWS* ws = frmXValidWS::Instance();
  ws->ShowWindow();
  ws->ListValues();
}

void frmXValid::ChartMouseMoved(int px, int py) {
  // DrawChart processes events while it is still busy, so mouse moves can arrive in the middle of
  // a drawing; they are ignored.
  if (IsBusy()) return;
  const AnalysisState& s = State();
  double x = 0, y = 0;
  if (graXValid->CoordToDataCoord(px, py, x, y) == chart::kRegionPlotArea) {
    const auto near = graXValid->NearestPoint(px, py);
    if (near && near->series == 1 && near->DistanceInPixels() <= 3) {
      graXValid->setCursor(Qt::CrossCursor);
      // Chart points count from 1 and the vectors from 0: point 1 reads element 0. A point number
      // of 0 would wrap to a huge index and fail the size test below.
      const std::size_t p = static_cast<std::size_t>(near->point - 1);
      // The results may have been released (Exit) while the drawing stays.
      if (p < s.xvalRecord.size() && p < s.xvalActual.size() && p < s.xvalEstimated.size())
        lblStatusBar->setText(ToQt("Record " + std::to_string(s.xvalRecord[p]) + "; actual value = " +
                                   FormatNumber(s.xvalActual[p], s.preferences.fmtZOriginal) +
                                   "; estimated value = " +
                                   FormatNumber(s.xvalEstimated[p], s.preferences.fmtZOriginal)));
      return;
    }
  }
  lblStatusBar->setText(kHint);
  graXValid->unsetCursor();
}

bool frmXValid::pressPrint() {
  State().cancelFlag = false;
  std::string name = StripExtension(State().parameterFilePath) + "CrossValidation";
  OutputChart(2, *graXValid, *this, State().graphCrossValidationStyle, name);
  return true;
}

GraphEditRecords frmXValid::ChartRecords() {
  return {State().graphCrossValidation, State().graphCrossValidationStyle};
}

bool frmXValid::DrawChart(std::string& mode, bool show) {
  AnalysisState& s = State();
  const std::string caption =
      CrossValidationCaption(s.krgSettings.runMode, s.krgRunType, s.idwSettings.inverse);
  if (!caption.empty()) setWindowTitle(ToQt(caption));
  if (s.krgRunType == kRunSimulation) return false;
  SetBusy(true);
  graXValid->SetBatched(true);
  // Decided before the build, which receives both the mode and the state and could change what is
  // tested here. The mode's case does not matter, and a graph not yet initialized counts as
  // rebuilt under any mode.
  const bool rebuilt = !s.graphCrossValidation.initialized || LowerCase(mode) == "initialize";
  graXValid->Chart() = BuildCrossValidationChart(mode, s, graXValid->Chart());
  if (rebuilt) {
    SetStatusText("Initializing cross validation graph; please wait....");
    const bool points = s.xvalCount != 0;
    graXValid->setVisible(points);
    lblNoPointsToGraph->setVisible(!points);
  }
  graXValid->SetBatched(false);
  if (show) {
    ShowWindow();
    // Lets the window paint before the method returns, while the busy state still holds off mouse
    // tracking.
    QApplication::processEvents();
  }
  SetStatusText("");
  SetBusy(false);
  return true;
}

void DrawCrossValidationGraph(std::string& mode) { frmXValid::Instance()->DrawChart(mode, true); }

}  // namespace zq
