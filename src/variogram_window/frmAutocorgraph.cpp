// The expanded variogram graph window.
#include "variogram_window/frmAutocorgraph.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/status.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/chart_output.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"
#include "semivariance/semivariance_calc.h"
#include "variogram_graphs/autocor_hooks.h"
#include "variogram_graphs/draw_dispatch.h"
#include "variogram_window/frmAutocorWS.h"
#include "variogram_window/kind_window_table_qt.h"

namespace zq {

namespace {

// Shows the five charts of one variable and statistic kind on tabs and passes the user's commands
// on from there. Open creates a window through a static table and draws it once; later drawings go
// through DrawCharts, which takes finished charts from the draw dispatch and moves them into the
// widgets. A tab index, a chart and a direction are tied together by kChartDirections and
// DirectionSet, with -999 meaning all charts when drawing and no tab when asking for the
// selection. Mouse handlers find the lag class under the pointer and open the cloud through hooks,
// while List opens the values window on the same direction.
constexpr const char* kTabCaptions[5] = {"Isotropic", "+ 0 Degrees", "+ 45 Degrees", "+ 90 Degrees", "+ 135 Degrees"};
constexpr const char* kChartNames[5] = {"graIso", "graAniso0", "graAniso45", "graAniso90", "graAniso135"};
constexpr const char* kBackgroundHint = "Right-click to edit, list, print, etc. or click point for variance cloud";

KindWindowTable<frmAutocorgraph>& Table() {
  static KindWindowTable<frmAutocorgraph> table;
  return table;
}

// Default file name of a printed or exported chart: the project's name and the chart's.
std::string ChartFileName(AnalysisVariable v, int set) {
  static constexpr const char* kZ[5] = {"VariogramIso", "Variogram0", "Variogram45", "Variogram90", "Variogram135"};
  static constexpr const char* kZ2[5] = {"VariogramIsoCovariate", "Variogram0Covariate", "Variogram45Covariate",
                                         "Variogram90Covariate", "Variogram135Covariate"};
  static constexpr const char* kX[5] = {"CrossVariogramIso", "CrossVariogram0", "CrossVariogram45",
                                        "CrossVariogram90", "CrossVariogram135"};
  // The set index picks the name within the row of the variable: X with set 2 gives
  // CrossVariogram45, and Z2 with set 0 gives VariogramIsoCovariate.
  const char* name = v == AnalysisVariable::Z2 ? kZ2[set] : v == AnalysisVariable::X ? kX[set] : kZ[set];
  return StripExtension(State().parameterFilePath) + name;
}

}  // namespace

frmAutocorgraph* frmAutocorgraph::Existing(AnalysisVariable v, int kind) { return Table().Loaded(v, kind); }

frmAutocorgraph* frmAutocorgraph::Open(AnalysisVariable v, int kind) {
  // The lambda runs only for a newly created window, so a loaded one keeps its drawn charts.
  return Table().Open(v, kind, [](frmAutocorgraph& w) { w.DrawCharts(-999); });
}

frmAutocorgraph* frmAutocorgraph::ShowOnTab(AnalysisVariable v, int kind, int direction) {
  frmAutocorgraph* w = Open(v, kind);
  // Open gives null for a kind outside 1..11.
  if (!w) return nullptr;
  w->SelectTab(direction);
  w->ShowWindow();
  return w;
}

void frmAutocorgraph::UnloadAll(AnalysisVariable v) { Table().UnloadAll(v); }

void frmAutocorgraph::RedrawLoaded(AnalysisVariable v, int kind, const std::string& mode) {
  // A window that is not loaded needs nothing here, because Open draws all its charts when it is
  // created.
  if (frmAutocorgraph* w = Existing(v, kind)) w->DrawCharts(-999, mode);
}

frmAutocorgraph::frmAutocorgraph(AnalysisVariable v, int kind)
    : ChildWindow("frmAutocorgraph"), variable_(v), kind_(kind) {
  setTag(QString::number(kind));
  setProperty("zqVariable", VariableLetter(v));
  setExitBehaviour(ExitBehaviour::Unload);
  setWindowTitle("Variograms");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  tabAutocorgraph = new QTabWidget(this);
  tabAutocorgraph->setObjectName("tabAutocorgraph");
  for (int i = 0; i < 5; ++i) {
    auto* chart = new Chart2DWidget;
    chart->setObjectName(kChartNames[i]);
    chart->setProperty("zqChart", "2d");
    // Without tracking, Qt reports moves only while a button is held, and the hover text in
    // ChartMoved would not follow the pointer.
    chart->setMouseTracking(true);
    chart->setMinimumSize(260, 200);
    charts_[i] = chart;
    auto* page = new QWidget;
    page->setObjectName(kTabKeys[i]);
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(chart);
    tabAutocorgraph->addTab(page, kTabCaptions[i]);
    // Captured by value for each chart, so a handler knows its own direction without asking which
    // tab is selected.
    const int direction = kChartDirections[i];
    connect(chart, &ChartWidget::mousePressed, this,
            [this, direction](int button, int px, int py) { ChartPressed(direction, button, px, py); });
    connect(chart, &ChartWidget::mouseMoved, this, [this, direction](int px, int py) { ChartMoved(direction, px, py); });
    connect(chart, &ChartWidget::doubleClicked, this, [this] {
      if (!IsBusy()) pressEdit();
    });
  }

  pnlCommands = new QWidget(this);
  pnlCommands->setObjectName("pnlCommands");
  cmdCloud = new QPushButton("&Cloud", pnlCommands);
  cmdCloud->setObjectName("cmdCloud");
  cmdScattergram = new QPushButton("&Scatter", pnlCommands);
  cmdScattergram->setObjectName("cmdScattergram");
  auto* cl = new QHBoxLayout(pnlCommands);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->addStretch();
  cl->addWidget(cmdCloud);
  cl->addWidget(cmdScattergram);
  cl->addStretch();
  connect(cmdCloud, &QPushButton::clicked, this, [this] { OpenCloud(false); });
  connect(cmdScattergram, &QPushButton::clicked, this, [this] { OpenCloud(true); });

  auto* picBottom = new QWidget(this);
  picBottom->setObjectName("picBottom");
  lblStatusBar = new QLabel(picBottom);
  lblStatusBar->setObjectName("lblStatusBar");
  auto* bl = new QHBoxLayout(picBottom);
  bl->setContentsMargins(4, 1, 4, 1);
  bl->addWidget(lblStatusBar);
  picBottom->setFixedHeight(TwipsToPixels(this, 345));
  picBottom->setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);
  layout->addWidget(tabAutocorgraph, 1);
  layout->addWidget(pnlCommands);
  layout->addWidget(picBottom);

  // Qt delivers mouse events to the widget under the pointer, so each area with its own hint needs
  // the filter. It is installed last because eventFilter uses lblStatusBar and tabAutocorgraph
  // without a null check, and both must exist before the first event arrives.
  for (QWidget* w : {static_cast<QWidget*>(this), pnlCommands, static_cast<QWidget*>(tabAutocorgraph->tabBar()),
                     picBottom, static_cast<QWidget*>(cmdCloud), static_cast<QWidget*>(cmdScattergram)})
    w->installEventFilter(this);
  setMouseTracking(true);
  SetWindowCaption();
}

frmAutocorgraph::~frmAutocorgraph() { Table().Forget(variable_, kind_, this); }

void frmAutocorgraph::DrawCharts(int direction, const std::string& mode) {
  // A kind that is not offered for this variable leaves the help topic as it was, 0 in a new
  // window.
  if (KindOffered(variable_, kind_)) helpContextId_ = KindHelpContext(kind_);
  for (DrawnChart& d : DrawAutocorCharts(variable_, kind_, direction, mode)) {
    Chart2DWidget* w = ChartOf(d.direction);
    w->SetBatched(true);
    // The loop takes its items by non-const reference so that the chart can be moved instead of
    // copied; d.chart must not be used afterwards. The whole chart is replaced between the two
    // batch calls.
    w->Chart() = std::move(d.chart);
    w->SetBatched(false);
  }
  const bool twoD = State().data2D;
  for (int i = 1; i < 5; ++i) tabAutocorgraph->setTabEnabled(i, twoD);
}

int frmAutocorgraph::SelectedDirection() const {
  const int i = tabAutocorgraph->currentIndex();
  return i >= 0 && i < 5 ? kChartDirections[i] : -999;
}

void frmAutocorgraph::SelectTab(int direction) {
  const int set = DirectionSet(direction);
  if (set >= 0) tabAutocorgraph->setCurrentIndex(set);
}

Chart2DWidget* frmAutocorgraph::ChartOf(int direction) const {
  const int set = DirectionSet(direction);
  return set >= 0 ? charts_[set] : nullptr;
}

QString frmAutocorgraph::StatusBarText() const { return lblStatusBar->text(); }

void frmAutocorgraph::EditSelectedGraph() {
  const int direction = SelectedDirection();
  // With no selected tab or a kind out of range there is no record pair to edit, so the command
  // ends without a message.
  if (direction == -999 || kind_ < 1 || kind_ > kVariogramKinds) return;
  // The record pair of this variable, kind and direction; only that chart is redrawn, and
  // the small copy in the autocorrelation window shows the edit at its next drawing. The
  // redraw takes the mode every drawing of the kind takes ("DATAONLY" once drawn): an axis
  // range narrowed below the plotted values comes back widened to them at once, so the
  // record holds what the chart shows and the next drawing (Show sample variance, a new
  // model) keeps it.
  GraphEditRecords records(ChartDetails(variable_, kind_, direction), ChartStyleOf(variable_, kind_, direction));
  // The callback keeps the direction that was read at the start, so the redraw reaches the edited
  // chart whatever tab is selected by then.
  EditGraph(this, records, [this, direction] { DrawCharts(direction); });
}

void frmAutocorgraph::RedrawGraphs() { DrawCharts(-999, "NOINITIALIZE"); }

int ClassPointUnder(Chart2DWidget& chart, int px, int py, bool& insidePlot) {
  double x = 0, y = 0;
  insidePlot = chart.CoordToDataCoord(px, py, x, y) == chart::kRegionPlotArea;
  // insidePlot is already set at this point, so the caller can rely on it on every return path.
  if (!insidePlot) return 0;
  const auto nearest = chart.NearestPoint(px, py);
  // The nearest point of the whole chart decides. If a point of another series is nearer, the
  // result is 0 even when a lag class lies within 3 pixels. A distance of exactly 3 still counts.
  if (!nearest || nearest->series != 1 || nearest->DistanceInPixels() > 3) return 0;
  return nearest->point;
}

void frmAutocorgraph::ChartPressed(int direction, int button, int px, int py) {
  if (IsBusy()) return;
  Chart2DWidget* chart = ChartOf(direction);
  // The menu button is handled before the hit test, so a right click on a point opens the menu and
  // not the cloud.
  if (button == 2) {
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(chart->mapToGlobal(QPoint(px, py)));
    return;
  }
  bool inside = false;
  const int lagClass = ClassPointUnder(*chart, px, py, inside);
  if (lagClass > 0) CallHook(AutocorTargets().openCloud, variable_, lagClass, direction);
  // Takes back the cross cursor that ChartMoved set over the point; the next move over a point
  // sets it again.
  chart->unsetCursor();
}

void frmAutocorgraph::ChartMoved(int direction, int px, int py) {
  if (IsBusy()) return;
  Chart2DWidget* chart = ChartOf(direction);
  bool inside = false;
  const int lagClass = ClassPointUnder(*chart, px, py, inside);
  if (lagClass > 0) {
    chart->setCursor(Qt::CrossCursor);
    // The last argument is true for the isotropic chart only. The text goes to this window's own
    // strip, not through SetStatusText.
    lblStatusBar->setText(QString::fromStdString(LagClassHoverText(variable_, direction, lagClass, direction == -1)));
  } else {
    lblStatusBar->setText(kBackgroundHint);
    chart->unsetCursor();
  }
}

void frmAutocorgraph::OpenCloud(bool scattergram) {
  State().cancelFlag = false;
  if (scattergram) State().parametersChanged = true;
  const int direction = SelectedDirection();
  // Without a selected tab there is no direction to hand to the hook.
  if (direction == -999) return;
  CallHook(AutocorTargets().openCloudMode, variable_, direction, scattergram);
}

bool frmAutocorgraph::pressPrint() {
  State().cancelFlag = false;
  const int direction = SelectedDirection();
  if (direction != -999) {
    // The chart keeps the style of its own kind and direction.
    std::string name = ChartFileName(variable_, DirectionSet(direction));
    OutputChart(2, *ChartOf(direction), *this, ChartStyleOf(variable_, kind_, direction), name);
  }
  return true;
}

bool frmAutocorgraph::pressEdit() {
  State().cancelFlag = false;
  EditSelectedGraph();
  return true;
}

bool frmAutocorgraph::pressList() {
  State().cancelFlag = false;
  // A values window that is already loaded comes back with the values it has; only its tab
  // selection changes below.
  frmAutocorWS* ws = frmAutocorWS::Open(variable_, kind_);
  if (!ws) return true;
  const int direction = SelectedDirection();
  if (direction != -999) ws->SelectTab(direction);
  ws->ShowWindow();
  return true;
}

void frmAutocorgraph::SetWindowCaption() {
  const char* title = KindWindowTitle(kind_);
  if (*title) SetAnalysisWindowCaption(this, title, VariableLetter(variable_));
}

void frmAutocorgraph::onActivated() {
  const bool on = State().preferences.ToolTips;
  // An empty string removes a tooltip in Qt. As this runs on activation, a changed preference
  // shows the next time the window becomes active.
  auto tip = [on](const char* t) { return on ? QString(t) : QString(); };
  cmdCloud->setToolTip(tip(" Show variance cloud graph"));
  cmdScattergram->setToolTip(tip(" Show h-scattergram graph"));
}

void frmAutocorgraph::placeDefault() {
  QMdiSubWindow* sub = subWindow();
  // Without a frame in an MDI area there is nothing to size against, so the base class places the
  // window.
  if (!sub || !sub->mdiArea()) return ChildWindow::placeDefault();
  frmTop* top = frmTop::Instance();
  const QWidget* autocor = top ? top->findLoaded("frmAutocor") : nullptr;
  // The parent, when there is one, is measured in place of the window itself, so that its frame
  // counts in the width.
  const QWidget* autocorFrame = autocor && autocor->parentWidget() ? autocor->parentWidget() : autocor;
  const int mainWidth = top ? top->width() : sub->mdiArea()->width();
  // With a main window 1600 wide, 0.45 gives 720; an autocorrelation frame 1000 wide lowers that
  // to 500. In an area of 1580 by 800 the height becomes 1.2 * 500 = 600 and the window goes to
  // 540, 100, provided the minimum size is smaller.
  int width = static_cast<int>(std::lround(0.45 * mainWidth));
  if (autocorFrame) width = std::min(width, static_cast<int>(std::lround(autocorFrame->width() / 2.0)));
  const QSize area = sub->mdiArea()->viewport()->size();
  // The upper bound is raised to at least the minimum width, because std::clamp is undefined when
  // its low bound exceeds its high one.
  width = std::clamp(width, sub->minimumSizeHint().width(), std::max(sub->minimumSizeHint().width(), area.width()));
  const int height = std::min(static_cast<int>(std::lround(1.2 * width)), area.height());
  // The height is limited to the area first and raised to the minimum afterwards, so in a very low
  // area the minimum wins.
  sub->resize(width, std::max(height, sub->minimumSizeHint().height()));
  // The lower limit of 0 keeps the top left corner inside the area when the window is larger than
  // it.
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
}

bool frmAutocorgraph::eventFilter(QObject* watched, QEvent* event) {
  // Enter is needed beside MouseMove because the buttons have no mouse tracking and report moves
  // only while pressed.
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    // The base class still receives the event below, so showing a hint does not consume it.
    if (watched == cmdCloud) SetStatusText("Draw a variance cloud graph");
    else if (watched == cmdScattergram) SetStatusText("Draw an h-scattergram");
    else if (watched == lblStatusBar->parentWidget()) lblStatusBar->setText(kBackgroundHint);
    else if (watched == this || watched == pnlCommands || watched == static_cast<QObject*>(tabAutocorgraph->tabBar()))
      SetStatusText(kBackgroundHint);
  }
  return ChildWindow::eventFilter(watched, event);
}

void RegisterVariogramWindowCommands() {
  // UnloadAll passes over kinds without a loaded window, so a reset may come at any time, even
  // when none is open.
  AppendHook(SemivarianceHooks().closeDependentWindows, [](AnalysisVariable v, bool) {
    frmAutocorgraph::UnloadAll(v);
    frmAutocorWS::UnloadAll(v);
  });
}

}  // namespace zq
