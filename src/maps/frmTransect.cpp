// The transect window.
#include "maps/frmTransect.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/status.h"
#include "graph_settings/graph_edit_qt.h"
#include "maps/transect_draw.h"
#include "maps/map_commands.h"
#include "maps/map_input.h"
#include "platform/chart_output.h"
#include "platform/chart_widget.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Builds the one transect window around a single 2-D chart and connects the mouse to the read-out,
// the menu, the editor and the chosen mouse action. Each action option is a row of kActionRows,
// which OptionMouseAction_Click turns into action maps on the chart after removing the old ones.
// The graph records come from the shared state and are the same ones the map image window uses, so
// an edit in either window affects both. Drawing is left to TransectDrawKL, which receives this
// window as its view.
QPointer<frmTransect>& TheWindow() {
  static QPointer<frmTransect> w;
  return w;
}

constexpr const char* kChartHint = "Right-click to edit, list, print, etc. or use mouse to identify points";

// The maps of a mouse action: button down, drag, button up, and Esc during the drag (0: none;
// Move and Scale have no Esc map).
struct ActionRow {
  int down, drag, up, escape;
};
// The row number is the option number, so the order must match the arrays in the constructor and
// in OptionMouseAction_Click.
constexpr ActionRow kActionRows[4] = {
    {0, 0, 0, 0},                                                           // Off
    {kActionModifyStart, kActionTranslate, kActionModifyEnd, 0},            // Move
    {kActionModifyStart, kActionScale, kActionModifyEnd, 0},                // Scale
    {kActionZoomStart, kActionZoomUpdate, kActionZoomEnd, kActionZoomCancel},  // Zoom
};

}  // namespace

void frmTransect::SetHelpContext(int id) { zq::SetHelpContext(this, id); }

frmTransect::frmTransect() : ChildWindow("frmTransect") {
  SetHelpContext(128);
  setWindowTitle("Transect Image (1d map)");
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  graMap = new Chart2DWidget(this);
  graMap->setObjectName("graMap");
  graMap->setProperty("zqChart", "2d");
  graMap->setMinimumSize(360, 240);
  // Needed for the read-out: by default Qt sends move events only while a button is down.
  graMap->setMouseTracking(true);
  connect(graMap, &ChartWidget::doubleClicked, this, [this] { pressEdit(); });
  connect(graMap, &ChartWidget::mousePressed, this, [this](int button, int px, int py) {
    if (button == 2 && !IsBusy())
      if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(graMap->mapToGlobal(QPoint(px, py)));
  });
  connect(graMap, &ChartWidget::mouseMoved, this, [this](int px, int py) { MouseMoved(px, py); });

  pnlBack = new QWidget(this);
  pnlBack->setObjectName("pnlBack");
  auto* side = new QVBoxLayout(pnlBack);
  side->setContentsMargins(4, 6, 4, 6);
  const CaptionedPanel action = MakeCaptionedPanel("Mouse Action", "pnlMouseAction", "Label1", pnlBack);
  QFrame* pnlMouseAction = action.panel;
  QVBoxLayout* actionLayout = action.layout;
  auto* group = new QButtonGroup(this);
  const char* captions[4] = {"Off", "Move", "Scale", "Zoom"};
  // Addresses of the members, so that the loop can store each new button in its own field. The
  // three arrays run in parallel, and the index i also becomes the button's id and the handler's
  // argument.
  QRadioButton** options[4] = {&OptionNoAction, &OptionMove, &OptionScale, &OptionZoom};
  const char* names[4] = {"OptionNoAction", "OptionMove", "OptionScale", "OptionZoom"};
  for (int i = 0; i < 4; ++i) {
    auto* o = new QRadioButton(captions[i], pnlMouseAction);
    o->setObjectName(names[i]);
    group->addButton(o, i);
    actionLayout->addWidget(o);
    *options[i] = o;
    connect(o, &QRadioButton::clicked, this, [this, i] { OptionMouseAction_Click(i); });
  }
  // Checking a button in code does not emit clicked, so the handler does not run here; the
  // constructor ends with its own ClearEvents for that reason.
  OptionNoAction->setChecked(true);
  cmdReset = new QPushButton("&Reset", pnlMouseAction);
  cmdReset->setObjectName("cmdReset");
  actionLayout->addWidget(cmdReset);
  const CaptionedPanel location = MakeCaptionedPanel("Mouse Location", "pnlMouseLocation", "Label2", pnlBack);
  QFrame* pnlMouseLocation = location.panel;
  QVBoxLayout* locationLayout = location.layout;
  lblMouseLocationX = new QLabel("X:", pnlMouseLocation);
  lblMouseLocationX->setObjectName("lblMouseLocationX");
  lblMouseLocationZ = new QLabel("Z:", pnlMouseLocation);
  lblMouseLocationZ->setObjectName("lblMouseLocationZ");
  for (QLabel* l : {lblMouseLocationX, lblMouseLocationZ}) {
    l->setMinimumWidth(110);
    locationLayout->addWidget(l);
  }
  side->addWidget(pnlMouseAction);
  side->addWidget(pnlMouseLocation);
  side->addStretch(1);
  pnlBack->setFixedWidth(130);
  auto* hints = new PointerHints(this);
  for (QWidget* w : std::initializer_list<QWidget*>{this, pnlBack, pnlMouseAction, pnlMouseLocation})
    hints->Area(w, kChartHint);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(graMap, 1);
  layout->addWidget(pnlBack);
  // The panel's width is already fixed at 130, which makes the minimum 130 + 333 = 463. Setting it
  // before the panel's fixed width would give another sum.
  setMinimumSize(pnlBack->width() + 333, 292);
  resize(900, 420);

  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  ClearEvents();  // matches the option "Off"
}

frmTransect::~frmTransect() = default;

frmTransect* frmTransect::Instance() {
  // A reference to the shared pointer, not a copy; otherwise the new window would not be
  // remembered and each call would build another.
  auto& w = TheWindow();
  if (!w) w = new frmTransect;
  return w;
}

frmTransect* frmTransect::Existing() { return TheWindow(); }

void frmTransect::SetWindowCaption() {
  setWindowTitle(ToQt("Transect Image (" + State().graphMap.zAxis.titleText + ")"));
}

chart::Chart2D& frmTransect::Chart() { return graMap->Chart(); }

void frmTransect::SetBatched(bool batched) { graMap->SetBatched(batched); }

void frmTransect::ClearEvents() { graMap->ClearActionMaps(); }

void frmTransect::OptionMouseAction_Click(int option) {
  QRadioButton* options[4] = {OptionNoAction, OptionMove, OptionScale, OptionZoom};
  // The range test must come first, because option indexes the array right after it. A direct call
  // for an option that isn't checked changes nothing.
  if (option < 0 || option > 3 || !options[option]->isChecked()) return;
  ClearEvents();
  const ActionRow& row = kActionRows[option];
  // The Off row has 0 here, so the method stops with the chart's maps already removed.
  if (!row.down) return;
  graMap->AddActionMap(kMsgLeftDown, kModNone, 0, row.down);
  // The drag counts only with the left button held, so plain hovering leaves the view alone. Zoom
  // ends up with four maps, Move and Scale with three, since their escape entry is 0.
  graMap->AddActionMap(kMsgMouseMove, kModLeftButton, 0, row.drag);
  graMap->AddActionMap(kMsgLeftUp, kModNone, 0, row.up);
  if (row.escape) graMap->AddActionMap(kMsgKeyDown, kModLeftButton, kKeyEscape, row.escape);
}

void frmTransect::cmdReset_Click() {
  State().cancelFlag = false;
  graMap->CallAction(kActionReset, 0, 0);
}

void frmTransect::cmdExit_Click() {
  State().cancelFlag = false;
  exitWindow();  // hides; the view stays as it is until Reset
}

void frmTransect::MouseMoved(int px, int py) {
  if (IsBusy()) return;
  const GraphDetails& g = State().graphMap;
  double x = 0, z = 0;
  // Every point of the plot area is read out; unlike in the map image window, no grid limits are
  // tested. The call fills x and z, which are used only inside this branch.
  if (graMap->CoordToDataCoord(px, py, x, z) == chart::kRegionPlotArea) {
    graMap->setCursor(Qt::CrossCursor);
    lblMouseLocationX->setText(ToQt("X: " + FormatLabelNumber(x, g.xAxis.numberFormat)));
    lblMouseLocationZ->setText(ToQt("Z: " + FormatLabelNumber(z, g.zAxis.numberFormat)));
  } else {
    graMap->unsetCursor();
    lblMouseLocationX->setText("X:");
    lblMouseLocationZ->setText("Z:");
  }
}

bool frmTransect::pressPrint() {
  State().cancelFlag = false;
  // An input file site.dat gives siteTransect.
  std::string name = StripExtension(State().mapInputFile) + "Transect";
  OutputChart(2, *graMap, *this, State().graphMapStyle, name);
  return true;
}

bool frmTransect::pressEdit() {
  // A reference, so the editor changes the live records. The contour record is not handed over
  // here, as the map image window does, because only the graph's own settings are edited.
  AnalysisState& s = State();
  s.cancelFlag = false;
  // The transect shares the map's graph records: the editor works on them and each applied
  // pass redraws the line as it stands.
  EditGraph(this, GraphEditRecords(s.graphMap, s.graphMapStyle), [this] { TransectDrawKL(*this, "NOINITIALIZE"); });
  // The map window shows the edited records at once (an axis made user-defined marks its
  // maximum with " *"); no file is read.
  LoadMapInputFile(false);
  s.parametersChanged = true;  // the map's settings are the project's, also after a Cancel
  return true;
}

void frmTransect::RedrawGraphs() {
  // A hidden window is skipped, which spares a redraw nobody would see.
  if (isShown()) TransectDrawKL(*this, "NOINITIALIZE");
}

void frmTransect::placeDefault() {
  // Without a stored place: a long strip of 0.9 of the main window's width, centred.
  if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) {
    const QSize area = sub->mdiArea()->viewport()->size();
    // A viewport 1000 wide gives a window 900 wide, but never less than the subwindow's minimum
    // width. Without an MDI area only the base class placement applies.
    sub->resize(std::max(sub->minimumWidth(), static_cast<int>(area.width() * 0.9)), sub->height());
  }
  ChildWindow::placeDefault();
}

void frmTransect::onActivated() {
  // The caption contains the Z axis title, which an edit in the map image window can change, so it
  // is rebuilt at each activation.
  SetWindowCaption();
  const bool tips = State().preferences.ToolTips;
  auto tip = [tips](QWidget* w, const char* text) { w->setToolTip(tips ? QString(text) : QString()); };
  tip(cmdReset, " Restore default view");
  tip(OptionMove, " Move graph with mouse");
  tip(OptionNoAction, " Turn mouse action off");
  tip(OptionScale, " Scale graph with mouse");
  tip(OptionZoom, " Zoom graph with mouse");
}

void frmTransect::resizeEvent(QResizeEvent* event) {
  // The chart stays batched while the base class handles the resize. The two calls must stay
  // paired, or the chart would be left in batched mode.
  graMap->SetBatched(true);
  ChildWindow::resizeEvent(event);
  graMap->SetBatched(false);
}

}  // namespace zq
