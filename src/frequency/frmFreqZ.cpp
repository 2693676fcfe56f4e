// The frequency distribution windows of Z and Z2.
#include "frequency/frmFreqZ.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/status.h"
#include "frequency/frequency_data.h"
#include "frequency/frmChooseFreq.h"
#include "frequency/frmFreqWS.h"
#include "frequency/histogram.h"
#include "frequency/probability_plot.h"
#include "frequency/window_slot_qt.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/chart_output.h"
#include "platform/choice_list_qt.h"
#include "platform/window_helpers.h"
#include "shell/commands.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Each variable has one slot that lasts as long as the program, and a value other than Z2 falls to
// the slot of Z. The QPointer turns null by itself when its window is destroyed, so a slot never
// holds a dangling window. It is returned by reference so that Get can fill it.
QPointer<frmFreqZ>& Slot(AnalysisVariable v) {
  static QPointer<frmFreqZ> z, z2;
  return v == AnalysisVariable::Z2 ? z2 : z;
}

// One target serves both windows. It is an empty function until SetHistogramCopy fills it, and
// calling an empty std::function throws, so DrawChart tests it first.
frmFreqZ::HistogramCopy& CopyTarget() {
  static frmFreqZ::HistogramCopy copy;
  return copy;
}

// Picture name words of the six charts, [plot type][transformed], for Z and for Z2.
const char* PictureWord(AnalysisVariable v, int plotType, bool transformed) {
  static const char* const kZ[3][2] = {{"Frequency", "FrequencyTransformed"},
                                       {"CumulativeFrequency", "CumulativeFrequencyTransformed"},
                                       {"NProbability", "NProbabilityTransformed"}};
  static const char* const kZ2[3][2] = {
      {"FrequencyCovariate", "FrequencyCovariateTransformed"},
      {"CumulativeFrequencyCovariate", "CumulativeFrequencyCovariateTransformed"},
      {"NProbabilityCovariate", "NProbabilityCovariateTransformed"}};
  // The plot type is used as an index unchecked, so the caller must have ruled out a stored type
  // outside the three; PrintChart does so through chart(). For Z2, type 1, transformed, the word
  // is CumulativeFrequencyCovariateTransformed.
  return (v == AnalysisVariable::Z2 ? kZ2 : kZ)[plotType][transformed ? 1 : 0];
}

// Rows follow the plot types and columns the sides, as in charts_. Both windows use the same
// names, so a search by name has to start from the right window.
const char* const kChartNames[3][2] = {{"graFreqZOriginal", "graFreqZTransformed"},
                                       {"graCumFreqZOriginal", "graCumFreqZTransformed"},
                                       {"graNProbZOriginal", "graNProbZTransformed"}};

// The plot type comes from shared state and can hold any number; this check stands before its use
// as an index into the three-row tables.
bool ValidPlotType(int t) { return t >= kPlotFrequency && t <= kPlotNormalProbability; }

}  // namespace

// Builds the window on first use and again after an unload has destroyed the earlier one, so
// callers should ask anew instead of keeping the pointer.
frmFreqZ* frmFreqZ::Get(AnalysisVariable v) {
  auto& slot = Slot(v);
  if (!slot) slot = new frmFreqZ(v);
  return slot;
}

frmFreqZ* frmFreqZ::Existing(AnalysisVariable v) { return Slot(v).data(); }

void frmFreqZ::Unload(AnalysisVariable v) { UnloadWindowInSlot(Slot(v)); }

void frmFreqZ::SetHistogramCopy(HistogramCopy copy) { CopyTarget() = std::move(copy); }

// All six charts are created here, shown or not, so that DrawChart can fill a chart whose page is
// behind another or whose side is hidden.
frmFreqZ::frmFreqZ(AnalysisVariable v)
    : ChildWindow(v == AnalysisVariable::Z2 ? "frmFreqZ2" : "frmFreqZ"), variable_(v) {
  const bool z2 = v == AnalysisVariable::Z2;
  setWindowTitle(z2 ? "Frequency Distribution - Covariate (Z2)" : "Frequency Distribution");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 6, 8, 6);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  for (int side = 0; side < 2; ++side) {
    auto* stack = new QStackedWidget(this);
    stack->setObjectName(side ? "stackTransformed" : "stackOriginal");
    for (int type = 0; type < 3; ++type) {
      auto* c = new Chart2DWidget(stack);
      c->setObjectName(kChartNames[type][side]);
      c->setProperty("zqChart", "2d");
      c->setMinimumSize(300, 220);
      // Pages are added in plot-type order, so the page index equals the plot type; SelectPlotType
      // relies on this.
      stack->addWidget(c);
      charts_[type][side] = c;
      // The handlers capture only the side. The plot type is read from the state when the click
      // comes, and it is the type of the chart then in front.
      const bool transformed = side == 1;
      connect(c, &ChartWidget::doubleClicked, this, [this, transformed] { EditChart(transformed); });
      connect(c, &ChartWidget::mousePressed, this, [this, transformed](int button, int px, int py) {
        ChartMousePressed(transformed, button, px, py);
      });
    }
    stacks_[side] = stack;
    // Both sides have the same stretch, so they share the width equally; when one stack is hidden,
    // the layout gives its room to the other.
    row->addWidget(stack, 1);
  }
  outer->addLayout(row, 1);

  // The plot-type choice, centred under the chart of original values.
  auto* bottom = new QHBoxLayout;
  fraNonTransformed = new QFrame(this);
  fraNonTransformed->setObjectName("fraNonTransformed");
  auto* panel = new QHBoxLayout(fraNonTransformed);
  panel->setContentsMargins(4, 2, 4, 2);
  auto* lblSymbolType = new QLabel("Plot", fraNonTransformed);
  boxFreqPlotType = new QComboBox(fraNonTransformed);
  boxFreqPlotType->setObjectName("boxFreqPlotType");
  // The order must match the plot types, because the chosen index is stored directly as the type.
  boxFreqPlotType->addItems({"Frequency", "Cumulative Frequency", "Normal Probability"});
  boxFreqPlotType->setMinimumWidth(180);
  InstallChoiceOnlyList(boxFreqPlotType);
  lblSymbolType->setBuddy(boxFreqPlotType);
  panel->addWidget(lblSymbolType);
  panel->addWidget(boxFreqPlotType);
  // The covariate's window shows its list buttons at fixed places at the left edge, over the
  // chart area, the one of the transformed values above the other; the layout leaves them.
  cmdNonTransformedList = new QPushButton("List values", this);
  cmdNonTransformedList->setObjectName("cmdNonTransformedList");
  cmdTransformedList = new QPushButton("List values", this);
  cmdTransformedList->setObjectName("cmdTransformedList");
  // A twip is 1/1440 inch: at 96 pixels to the inch the buttons are 66 x 17 pixels, with their
  // tops at 192 and 216, so they do not overlap.
  const QSize listButton(TwipsToPixels(this, 990), TwipsToPixels(this, 255));
  cmdTransformedList->setGeometry(QRect(QPoint(0, TwipsToPixels(this, 2880)), listButton));
  cmdNonTransformedList->setGeometry(QRect(QPoint(0, TwipsToPixels(this, 3240)), listButton));
  cmdNonTransformedList->setVisible(z2);
  cmdTransformedList->setVisible(false);
  connect(cmdNonTransformedList, &QPushButton::clicked, this, [this] { ListChart(false); });
  connect(cmdTransformedList, &QPushButton::clicked, this, [this] { ListChart(true); });
  auto* leftHalf = new QHBoxLayout;
  leftHalf->addStretch(1);
  leftHalf->addWidget(fraNonTransformed);
  leftHalf->addStretch(1);
  bottom->addLayout(leftHalf, 1);
  // This stretch takes the right half of the row, which keeps the box centred in the left half.
  bottom->addStretch(1);
  outer->addLayout(bottom);
  // The buttons share their parent with the chart stacks and overlap them, so they must lie on top
  // to be seen and clicked.
  cmdTransformedList->raise();
  cmdNonTransformedList->raise();

  // The activated signal comes only from a choice by the user. The setCurrentIndex call in
  // SelectPlotType therefore does not run the handler and mark the parameters as changed.
  connect(boxFreqPlotType, QOverload<int>::of(&QComboBox::activated), this,
          &frmFreqZ::boxFreqPlotType_Click);
  ApplyTooltips();
  // Has to follow the creation of the box, both stacks and the transformed list button, all of
  // which it uses.
  ShowPlotType();
  // Without tracking, Qt reports mouse moves only while a button is held, and the status hint
  // would not appear on hovering.
  setMouseTracking(true);
  fraNonTransformed->setMouseTracking(true);
  for (QObject* o : {static_cast<QObject*>(fraNonTransformed), static_cast<QObject*>(boxFreqPlotType),
                     static_cast<QObject*>(cmdNonTransformedList), static_cast<QObject*>(cmdTransformedList)})
    o->installEventFilter(this);
}

// Read from the state at each call, not kept, so layout, least size and prompts follow a change of
// transform at once. Types below 1 count as untransformed.
bool frmFreqZ::Transformed() const {
  const auto& s = State();
  return (variable_ == AnalysisVariable::Z2 ? s.transformTypeZ2 : s.transformTypeZ) >= 1;
}

Chart2DWidget* frmFreqZ::chart(int plotType, bool transformed) const {
  if (!ValidPlotType(plotType)) return nullptr;
  return charts_[plotType][transformed ? 1 : 0];
}

// The builder works directly on the stored records and may reset them and rewrite the mode word.
// The result is false for an invalid plot type or when the variable's data are not built.
bool frmFreqZ::DrawChart(int plotType, bool transformed, std::string& mode) {
  Chart2DWidget* c = chart(plotType, transformed);
  if (!c) return false;
  const FrequencyRecords r = RecordsFor(variable_, plotType, transformed);
  const char* which = transformed ? "TRANSFORMED" : "ORIGINAL";
  c->SetBatched(true);
  const bool drawn =
      plotType == kPlotFrequency
          ? BuildHistogram(variable_, which, mode, c->Chart(), *r.details, *r.style)
          : BuildProbability(variable_, which, mode, c->Chart(), *r.details, *r.style,
                             plotType == kPlotNormalProbability);
  // Reached after a refused build too, so batching does not stay switched on.
  c->SetBatched(false);
  // Only a histogram that was really drawn is passed on; a failed build leaves the earlier copy as
  // it was.
  if (drawn && plotType == kPlotFrequency && CopyTarget())
    CopyTarget()(variable_, transformed, c->Chart());
  return drawn;
}

void frmFreqZ::SelectPlotType() {
  const int type = PlotTypeOf(variable_);
  const bool valid = ValidPlotType(type);
  // Index -1 leaves the box with no selection when the stored type is invalid; the stacks then
  // keep their page, and ShowSide hides them.
  boxFreqPlotType->setCurrentIndex(valid ? type : -1);
  // The help contexts of the three types are 51, 53 and 55.
  if (valid) SetHelpContext(this, 51 + 2 * type);
  for (int side = 0; side < 2; ++side)
    if (valid) stacks_[side]->setCurrentIndex(type);
}

void frmFreqZ::ShowSide(bool transformed, bool shown) {
  // A stored plot type outside the three shows no chart.
  shown = shown && ValidPlotType(PlotTypeOf(variable_));
  stacks_[transformed ? 1 : 0]->setVisible(shown);
  // The original side's list button is not handled here: its visibility is fixed in the
  // constructor.
  if (transformed) cmdTransformedList->setVisible(shown && variable_ == AnalysisVariable::Z2);
}

// The page is selected before the sides are shown, so a stack does not appear with the chart of
// the previous type.
void frmFreqZ::ShowPlotType() {
  SelectPlotType();
  ShowSide(false, true);
  ShowSide(true, Transformed());
}

namespace {
QSize ColumnsSize(int columns) { return columns > 1 ? QSize(940, 470) : QSize(500, 450); }
}  // namespace

// The column count is stored first, even if the frame cannot be resized now, because placeDefault
// and onLoaded use it later.
void frmFreqZ::SizeForColumns(int columns) {
  columns_ = columns;
  QMdiSubWindow* frame = subWindow();
  if (!frame) {
    // The statistics resets unload the window and the summary build sizes the new one before
    // it is loaded: the stored size of the old one must not undo that.
    sizeOnLoad_ = true;
    return;
  }
  // A minimized or maximized frame keeps its state; resizing applies to a normal one only.
  if (frame->isMinimized() || frame->isMaximized()) return;
  frame->resize(ColumnsSize(columns));
  // Grown for two columns at the place of one, the window would run out of the main
  // window's area and cut off the right column: it moves back in as far as it can.
  if (QMdiArea* area = frame->mdiArea()) {
    const QSize room = area->viewport()->size();
    // In an area 1000 wide, a frame 940 wide at x = 200 moves to min(200, 60) = 60. In an area 800
    // wide the limit is -140, and the outer max puts the frame at 0, so its left and top edges
    // stay visible.
    frame->move(std::max(0, std::min(frame->x(), room.width() - frame->width())),
                std::max(0, std::min(frame->y(), room.height() - frame->height())));
  }
}

void frmFreqZ::placeDefault() { PlaceChildWindow(this, ColumnsSize(columns_)); }

void frmFreqZ::onLoaded() {
  if (!sizeOnLoad_) return;
  // Cleared before the call, since SizeForColumns sets the flag again if there is still no frame.
  sizeOnLoad_ = false;
  SizeForColumns(columns_);
}

void frmFreqZ::KeepLeastSize() {
  QMdiSubWindow* frame = subWindow();
  if (!frame || frame->isMinimized() || frame->isMaximized()) return;
  // The twips give the base size, 600 pixels wide for two columns at 96 pixels to the inch; the
  // frame's own size hint raises it where the contents need more.
  const QSize least = QSize(TwipsToPixels(this, Transformed() ? 9000 : 4500), TwipsToPixels(this, 3500))
                          .expandedTo(frame->minimumSizeHint());
  // Only the dimension that is too small grows. The resize brings another resizeEvent and so a
  // second call here, which finds the size sufficient and ends the recursion.
  if (frame->width() < least.width() || frame->height() < least.height())
    frame->resize(frame->size().expandedTo(least));
}

void frmFreqZ::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  KeepLeastSize();
}

void frmFreqZ::boxFreqPlotType_Click(int index) {
  // A reference into the stored state: the assignment below changes the setting itself. Nothing is
  // redrawn after it, since the charts of the other types keep their contents and only the page
  // changes.
  int& type = PlotTypeOf(variable_);
  if (index == type) return;
  type = index;
  SetWindowCaption();
  ShowPlotType();
  State().parametersChanged = true;
}

void frmFreqZ::SetWindowCaption() {
  static const char* const kTitles[3] = {"Frequency Distribution", "Cumulative Frequency Distribution",
                                         "Normal Probability Distribution"};
  const int type = PlotTypeOf(variable_);
  // With an invalid type the earlier caption stays.
  if (!ValidPlotType(type)) return;
  SetAnalysisWindowCaption(this, kTitles[type], variable_ == AnalysisVariable::Z2 ? "Z2" : "Z");
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

// Runs at construction and on each activation, so a changed preference takes effect when the
// window is next activated.
void frmFreqZ::ApplyTooltips() {
  const bool tips = State().preferences.ToolTips;
  boxFreqPlotType->setToolTip(tips ? " Choose type of plot to display" : "");
  cmdNonTransformedList->setToolTip(tips ? " List frequency values" : "");
  cmdTransformedList->setToolTip(tips ? " List frequency values" : "");
}

void frmFreqZ::onActivated() {
  ApplyTooltips();
  SetWindowCaption();
}

void frmFreqZ::RedrawGraphs() {
  for (bool transformed : {false, true}) {
    if (transformed && !Transformed()) continue;
    for (int type = kPlotFrequency; type <= kPlotNormalProbability; ++type) {
      // A record not yet initialised would make the builder reset it to defaults and draw a chart
      // that no build has asked for.
      if (!RecordsFor(variable_, type, transformed).details->initialized) continue;
      // Set afresh for each chart because the builder may write INITIALIZE into it, which would
      // carry over and reset the next chart's records.
      std::string mode = "NOINITIALIZE";
      DrawChart(type, transformed, mode);
    }
  }
}

void frmFreqZ::EditChart(bool transformed) {
  State().cancelFlag = false;
  const int type = PlotTypeOf(variable_);
  if (!ValidPlotType(type)) return;
  const FrequencyRecords r = RecordsFor(variable_, type, transformed);
  // The type is captured by value, so the redraw after the edit goes to the chart whose records
  // were edited, even if another type is current by then.
  EditGraph(this, GraphEditRecords(*r.details, *r.style), [this, type, transformed] {
    std::string mode = "NOINITIALIZE";
    DrawChart(type, transformed, mode);
  });
}

void frmFreqZ::ListChart(bool transformed) {
  State().cancelFlag = false;
  const int type = PlotTypeOf(variable_);
  Chart2DWidget* c = chart(type, transformed);
  if (!c) return;
  const FrequencyRecords r = RecordsFor(variable_, type, transformed);
  frmFreqWS* ws = frmFreqWS::Get(variable_);
  const FrequencyValues values = ValuesFor(variable_, transformed);
  // The number of values is passed separately because a histogram's series holds one point per
  // class, not one per value.
  ws->List(c->Chart(), !transformed, r.details->xAxis.numberFormat, type,
           static_cast<long>(values.count));
}

void frmFreqZ::PrintChart(bool transformed) {
  auto& s = State();
  s.cancelFlag = false;
  const int type = PlotTypeOf(variable_);
  Chart2DWidget* c = chart(type, transformed);
  if (!c) return;
  const FrequencyRecords r = RecordsFor(variable_, type, transformed);
  // The type has passed the null check on the chart, so the word lookup is in range. The twelve
  // words differ, so no two charts of the two windows share a name.
  std::string name = StripExtension(s.parameterFilePath) + PictureWord(variable_, type, transformed);
  OutputChart(2, *c, *this, *r.style, name);
}

// An untransformed variable needs no question. When false is returned, the output argument has not
// been set.
bool frmFreqZ::ChooseSide(const char* prompt, bool& transformed) {
  auto& s = State();
  if (!Transformed()) {
    transformed = false;
    return true;
  }
  // During a right-click the side was already noted by ChartMousePressed, so the question is
  // skipped; otherwise the answer is read from the same state field.
  if (!s.freqPopupActive && !frmChooseFreq::Ask(prompt)) return false;
  transformed = s.freqChosenTransformed != 0;
  return true;
}

bool frmFreqZ::pressPrint() {
  static const char* const kPrompts[3] = {"Choose which graph to print:",
                                          "Choose which graph to export:",
                                          "Choose which graph to copy:"};
  const int mode = State().graphOutput.graphOutputMode;
  bool transformed = false;
  // Printing, exporting and copying all pass through here and differ in the prompt; a mode outside
  // 0 to 2 gets the print prompt. The method returns true even when the choice is cancelled.
  if (ChooseSide(kPrompts[mode >= 0 && mode <= 2 ? mode : 0], transformed)) PrintChart(transformed);
  return true;
}

bool frmFreqZ::pressEdit() {
  bool transformed = false;
  if (ChooseSide("Choose which graph to edit:", transformed)) EditChart(transformed);
  return true;
}

bool frmFreqZ::pressList() {
  bool transformed = false;
  if (ChooseSide("Choose which graph data to list:", transformed)) ListChart(transformed);
  return true;
}

void frmFreqZ::ChartMousePressed(bool transformed, int button, int, int) {
  auto& s = State();
  if (button != 2 || IsBusy()) return;
  s.freqPopupActive = true;
  // The side is recorded before the menu opens, because the command picked from it reaches
  // ChooseSide without knowing which chart was clicked.
  s.freqChosenTransformed = transformed ? 1 : 0;
  frmTop* top = frmTop::Instance();
  QMenu* menu = top ? top->rightClickMenu() : nullptr;
  if (!menu) {
    // Left set, the flag would make a later command from the main window skip its question and use
    // this side.
    s.freqPopupActive = false;
    return;
  }
  // The command chosen from the menu runs before the menu has gone for good; the flag is
  // cleared once that has happened.
  connect(menu, &QMenu::aboutToHide, this,
          [] { QTimer::singleShot(0, [] { State().freqPopupActive = false; }); },
          Qt::SingleShotConnection);
  // The menu is shared and outlives this press, so the connection above is single-shot; otherwise
  // one more would pile up with each right-click. It is made before the menu opens so that the
  // hiding is not missed.
  top->PopupRightClickMenu(QCursor::pos());
}

void frmFreqZ::cmdExit_Click() {
  State().cancelFlag = false;
  // While busy, this window ignores chart presses and leaves the status text alone.
  SetBusy(true);
  exitWindow();
  SetBusy(false);
  BringSummaryForward();
}

void frmFreqZ::BringSummaryForward() {
  // Both frequency windows return to the Data Summary window of Z when it is shown.
  if (frmTop* top = frmTop::Instance())
    if (ChildWindow* summary = top->findLoaded("frmMain"); summary && summary->isShown())
      summary->ShowWindow();
}

void frmFreqZ::closeEvent(QCloseEvent* event) {
  ChildWindow::closeEvent(event);
  // The base class decides on the close; the summary comes forward only if it left the event
  // unaccepted.
  if (!event->isAccepted()) BringSummaryForward();
}

// Skipped while busy, so that moving the mouse does not overwrite the progress text of a running
// build.
void frmFreqZ::mouseMoveEvent(QMouseEvent* event) {
  if (!IsBusy())
    SetStatusText(variable_ == AnalysisVariable::Z2
                      ? "Right-click to edit, list, print, copy, export, or list graph values"
                      : "Right-click to edit, list, print, copy, or export");
  ChildWindow::mouseMoveEvent(event);
}

bool frmFreqZ::eventFilter(QObject* watched, QEvent* event) {
  if (IsBusy()) return ChildWindow::eventFilter(watched, event);
  // The frame covers part of the window and receives the moves there itself; they are handed on so
  // that the same hint shows. The filter only watches, and the base class still decides whether
  // the event goes on.
  if (watched == fraNonTransformed && event->type() == QEvent::MouseMove) mouseMoveEvent(static_cast<QMouseEvent*>(event));
  if (watched == boxFreqPlotType && event->type() == QEvent::MouseButtonPress) SetStatusText("Choose plot type");
  if ((watched == cmdNonTransformedList || watched == cmdTransformedList) && event->type() == QEvent::Enter)
    SetStatusText("List values used for graph");
  return ChildWindow::eventFilter(watched, event);
}

void RegisterFrequencyCommands() {
  // The window is looked up when the command runs, so an unload in between does no harm.
  RegisterCommand("ID_FrequencyZ", [] { frmFreqZ::Get(AnalysisVariable::Z)->ShowWindow(); });
  RegisterCommand("ID_FrequencyZ2", [] { frmFreqZ::Get(AnalysisVariable::Z2)->ShowWindow(); });
  auto& h = Hooks();
  // Variable 2 means Z2 and any other number Z.
  AppendHook(h.clearGraphRecords, [](int variable, bool /*statisticsReset*/) {
    ClearFrequencyRecords(variable == 2 ? AnalysisVariable::Z2 : AnalysisVariable::Z, false);
  });
  // A variable's chart window and its value list go together, so that no list remains of
  // statistics that were reset.
  auto unload = [](AnalysisVariable v) {
    frmFreqZ::Unload(v);
    frmFreqWS::Unload(v);
  };
  // The helper is captured by value because the hook runs long after this function has returned.
  // Z2 is unloaded in both cases, Z only when the reset is not limited to the covariate.
  AppendHook(h.unloadStatisticsWindows, [unload](bool covariateOnly) {
    if (!covariateOnly) unload(AnalysisVariable::Z);
    unload(AnalysisVariable::Z2);
  });
  AppendHook(h.unloadCovariateWindows, [unload] { unload(AnalysisVariable::Z2); });
}

}  // namespace zq
