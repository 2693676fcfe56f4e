// The map image window.
#include "maps/frmMapGraphKL.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/status.h"
#include "graph_settings/graph_edit_qt.h"
#include "maps/map_chart.h"
#include "maps/map_commands.h"
#include "maps/map_draw.h"
#include "maps/map_input.h"
#include "platform/chart_output.h"
#include "platform/chart_widget.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Builds the one map window, with three stacked 3-D charts of which one shows at a time, and
// routes mouse events to the read-out, the menu and the editor. Drawing code reaches the charts by
// index through Chart, SetBatched and ShowOnlyChart, whereas mouse actions, reset and printing
// take the chart that CurrentChart derives from the contour record in the shared state. Editing
// works on the shared graph records, redraws after each applied pass and ends with
// LoadMapInputFile(false). SetMouseActions has to fill the action box before the user can choose
// anything in it.
QPointer<frmMapGraphKL>& TheWindow() {
  // The QPointer turns null by itself when the window is destroyed, so Instance then builds a new
  // one and Existing returns null.
  static QPointer<frmMapGraphKL> w;
  return w;
}

constexpr const char* kChartHint = "Right-click to edit, list, print, etc. or use mouse to identify points";

}  // namespace

// The zq:: is needed: inside the class the plain name finds this one-argument member, which hides
// the free function.
void frmMapGraphKL::SetHelpContext(int id) { zq::SetHelpContext(this, id); }

frmMapGraphKL::frmMapGraphKL() : ChildWindow("frmMapGraphKL") {
  setWindowTitle("Map Image");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  auto* charts = new QWidget(this);
  stack_ = new QStackedLayout(charts);
  stack_->setContentsMargins(0, 0, 0, 0);
  // Charts are numbered from 1, so gramap[0] stays null and must not be used. The first widget
  // added is the one the stack shows until ShowOnlyChart picks another.
  for (int i = 1; i <= 3; ++i) {
    auto* c = new Chart3DWidget(charts);
    c->setObjectName(QString("gramap%1").arg(i));
    c->setProperty("zqChart", "3d");
    c->setMinimumSize(320, 260);
    // Without tracking, Qt reports moves only while a button is held, and the read-out would not
    // follow a hovering pointer.
    c->setMouseTracking(true);
    stack_->addWidget(c);
    gramap[i] = c;
    connect(c, &ChartWidget::doubleClicked, this, [this] { pressEdit(); });
    connect(c, &ChartWidget::mousePressed, this, [this, c](int button, int px, int py) {
      if (button == 2 && !IsBusy())
        if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(c->mapToGlobal(QPoint(px, py)));
    });
    connect(c, &ChartWidget::mouseMoved, this, [this, i](int px, int py) { MouseMoved(i, px, py); });
  }

  pnlBack = new QWidget(this);
  pnlBack->setObjectName("pnlBack");
  auto* side = new QVBoxLayout(pnlBack);
  side->setContentsMargins(4, 6, 4, 6);
  const CaptionedPanel action = MakeCaptionedPanel("Mouse Action", "pnlMouseAction", "Label1", pnlBack);
  QFrame* pnlMouseAction = action.panel;
  QVBoxLayout* actionLayout = action.layout;
  boxMouseAction = new QComboBox(pnlMouseAction);
  boxMouseAction->setObjectName("boxMouseAction");
  cmdReset = new QPushButton("&Reset", pnlMouseAction);
  cmdReset->setObjectName("cmdReset");
  actionLayout->addWidget(boxMouseAction);
  actionLayout->addWidget(cmdReset);
  const CaptionedPanel location = MakeCaptionedPanel("Mouse Location", "pnlMouseLocation", "Label2", pnlBack);
  QFrame* pnlMouseLocation = location.panel;
  QVBoxLayout* locationLayout = location.layout;
  lblMouseLocationX = new QLabel("X:", pnlMouseLocation);
  lblMouseLocationY = new QLabel("Y:", pnlMouseLocation);
  lblMouseLocationZ = new QLabel("Z:", pnlMouseLocation);
  for (QLabel* l : {lblMouseLocationX, lblMouseLocationY, lblMouseLocationZ}) {
    l->setMinimumWidth(110);
    locationLayout->addWidget(l);
  }
  side->addWidget(pnlMouseAction);
  side->addWidget(pnlMouseLocation);
  side->addStretch(1);
  pnlBack->setFixedWidth(150);
  // The panels (and the window around them) set the pointer back to the arrow where they speak.
  auto* hints = new PointerHints(this);
  hints->Control(cmdReset, "Reset image to default view");
  for (QWidget* w : std::initializer_list<QWidget*>{this, pnlBack, pnlMouseAction, pnlMouseLocation})
    hints->Area(w, kChartHint, [](QWidget* area) { area->unsetCursor(); });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(charts, 1);
  layout->addWidget(pnlBack);
  resize(820, 600);

  // The activated signal comes only from a choice by the user, not from setCurrentIndex, which is
  // why SetMouseActions calls the handler itself.
  connect(boxMouseAction, QOverload<int>::of(&QComboBox::activated), this, [this](int) { boxMouseAction_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
}

frmMapGraphKL::~frmMapGraphKL() = default;

frmMapGraphKL* frmMapGraphKL::Instance() {
  auto& w = TheWindow();
  if (!w) w = new frmMapGraphKL;
  return w;
}

frmMapGraphKL* frmMapGraphKL::Existing() { return TheWindow(); }

void frmMapGraphKL::SetWindowCaption() {
  setWindowTitle(ToQt("Map Image (" + State().graphMap.legendText + ")"));
}

// Replaces the entries and selects the first one. The closing ClearEvents leaves the current chart
// with no action maps, whatever that entry installed, until the user picks from the box.
void frmMapGraphKL::SetMouseActions(const std::vector<std::string>& entries) {
  boxMouseAction->clear();
  for (const std::string& e : entries) boxMouseAction->addItem(ToQt(e));
  boxMouseAction->setCurrentIndex(0);
  boxMouseAction_Click();
  ClearEvents();
}

// An index outside 1..3 goes to the nearest chart: 0 gives chart 1 and 7 gives chart 3, so the
// null slot is never reached.
chart::Chart3D& frmMapGraphKL::Chart(int index) { return gramap[std::clamp(index, 1, 3)]->Chart(); }

void frmMapGraphKL::SetBatched(int index, bool batched) { gramap[std::clamp(index, 1, 3)]->SetBatched(batched); }

void frmMapGraphKL::ShowOnlyChart(int index) { stack_->setCurrentWidget(gramap[std::clamp(index, 1, 3)]); }

void frmMapGraphKL::PressExit() {
  State().cancelFlag = false;
  exitWindow();  // hides; the view returns to its default as the window hides
}

// Runs however the window gets hidden, not just through PressExit. Through the reset it also
// clears cancelFlag.
void frmMapGraphKL::hideEvent(QHideEvent* event) {
  ChildWindow::hideEvent(event);
  cmdReset_Click();
}

// Worked out from the state at each call, not from the widget on top of the stack, so a change of
// the switches counts at once. Callers must handle null.
Chart3DWidget* frmMapGraphKL::CurrentChart() const {
  const int which = MapChartOf(State().mapContourDetails);
  return which == kMapChartNone ? nullptr : gramap[which];
}

void frmMapGraphKL::ClearEvents() {
  if (Chart3DWidget* c = CurrentChart()) c->ClearActionMaps();
}

void frmMapGraphKL::boxMouseAction_Click() {
  // The maps of the previous action go first, or they would stay active beside the new ones.
  ClearEvents();
  Chart3DWidget* c = CurrentChart();
  if (!c) return;
  SetMouseAction(*c, FromQt(boxMouseAction->currentText()));
}

void frmMapGraphKL::cmdReset_Click() {
  State().cancelFlag = false;
  Chart3DWidget* c = CurrentChart();
  // Leaves before SetBusy(true), so a missing chart can't leave the program marked busy. While the
  // flag is on, MouseMoved and the right-click menu do nothing.
  if (!c) return;
  SetBusy(true);
  c->SetBatched(true);
  c->CallAction(kActionReset, 0, 0);
  c->SetBatched(false);
  SetBusy(false);
}

void frmMapGraphKL::MouseMoved(int index, int px, int py) {
  if (IsBusy()) return;
  const AnalysisState& s = State();
  const InterpolationSettings& h = s.mapGridInfo;
  const GraphDetails& g = s.graphMap;
  Chart3DWidget* c = gramap[index];
  double x = 0, y = 0, z = 0;
  const int region = c->CoordToDataCoord(px, py, x, y, z);
  // The plot area can reach beyond the grid, so the grid limits are tested too, ends included:
  // with X from 0 to 100, x = 100 is read out and x = 100.5 clears the labels.
  const bool onMap = region == chart::kRegionPlotArea && x >= h.gridXMin && x <= h.gridXMax && y >= h.gridYMin &&
                     y <= h.gridYMax;
  if (onMap) {
    c->setCursor(Qt::CrossCursor);
    lblMouseLocationX->setText(ToQt("X: " + FormatLabelNumber(x, g.xAxis.numberFormat)));
    lblMouseLocationY->setText(ToQt("Y: " + FormatLabelNumber(y, g.yAxis.numberFormat)));
    if (index != kMapChartPosting) {
      // A hole in the grid has no value to show, so the label stays a bare "Z:" instead of
      // printing the hole marker as a number.
      const bool hole = c->Chart().grid.IsHole(z);
      const std::string& format = s.mapContourDetails.showError ? g.errorNumberFormat : g.zAxis.numberFormat;
      lblMouseLocationZ->setText(hole ? "Z:" : ToQt("Z: " + FormatLabelNumber(z, format)));
    }
  } else {
    c->unsetCursor();
    lblMouseLocationX->setText("X:");
    lblMouseLocationY->setText("Y:");
    lblMouseLocationZ->setText(index == kMapChartPosting ? "" : "Z:");
  }
  SetStatusText(kChartHint);
}

bool frmMapGraphKL::pressPrint() {
  State().cancelFlag = false;
  Chart3DWidget* c = CurrentChart();
  if (!c) return true;
  // For an input file site.dat the name is siteMap; the transect window ends its name differently,
  // so the two outputs don't share one.
  std::string name = StripExtension(State().mapInputFile) + "Map";
  OutputChart(3, *c, *this, State().graphMapStyle, name);
  return true;
}

bool frmMapGraphKL::pressEdit() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // The contour record and the map's missing value go through the editor with the graph
  // records: its contour levels dialog edits them.
  GraphEditRecords records(s.graphMap, s.graphMapStyle, &s.mapContourDetails);
  records.more.push_back(LinkWorkingRecord(s.mapGridInfo.missingValue, s.graphCurrentMissingValue));
  // The map window's band count follows each applied pass; at the end its whole display is
  // brought up to date (no file is read).
  EditGraph(this, records, [] {
    // MapDisplayOfState is evaluated after the redraw, so the hook receives the state as MapDrawKL
    // left it.
    MapDrawKL();
    CallHook(MapHooks().refreshMapWindow, MapDisplayOfState());
  });
  LoadMapInputFile(false);
  s.parametersChanged = true;  // the map's settings are the project's, also after a Cancel
  return true;
}

void frmMapGraphKL::RedrawGraphs() {
  if (isShown()) MapDrawKL();
}

void frmMapGraphKL::placeDefault() {
  // Without a stored place: 0.9 of the main window's width, centred.
  if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) {
    const QSize area = sub->mdiArea()->viewport()->size();
    // With a viewport 1200 wide the window becomes 1080 wide, unless its minimum is larger; the
    // height is kept. The base class call follows, so it works with the new width.
    sub->resize(std::max(sub->minimumWidth(), static_cast<int>(area.width() * 0.9)), sub->height());
  }
  ChildWindow::placeDefault();
}

void frmMapGraphKL::onActivated() {
  const bool tips = State().preferences.ToolTips;
  // An empty text removes a tip set earlier, so switching the preference off takes effect the next
  // time the window is activated.
  auto tip = [tips](QWidget* w, const char* text) { w->setToolTip(tips ? QString(text) : QString()); };
  tip(boxMouseAction, " Allow mouse to rotate, scale, and zoom");
  tip(cmdReset, " Restore default view");
}

}  // namespace zq
