// The posting windows: chart, levels panel, mouse actions, picking, print, edit and define.
#include "posting/frmPosting.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/analysis_hooks.h"
#include "core/file_names.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/window_text.h"
#include "graph_settings/graph_edit_qt.h"
#include "platform/busy_input_qt.h"
#include "platform/chart_output.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "posting/frmPostingIntervals.h"
#include "posting/frmPostingSampleDetails.h"
#include "posting/posting_hooks.h"
#include "posting/posting_intervals.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"

namespace zq {

namespace {

// One slot for each chart kind, indexed by the PostingChart value. A slot turns null by itself
// when its window is deleted, so Get then makes a new one.
std::array<QPointer<frmPosting>, 4>& Windows() {
  static std::array<QPointer<frmPosting>, 4> windows;
  return windows;
}

// Order and wording both matter: the viewChanged handler knows "Zoom" by its index 2, and
// boxMouseAction_Click goes by the texts.
const char* const kMouseActions[4] = {"Off", "Scale", "Zoom", "Zoom+Axis"};

}  // namespace

// Makes the window on first use and returns the same one until it is gone; Existing only looks and
// may return null.
frmPosting* frmPosting::Get(PostingChart which) {
  auto& slot = Windows()[static_cast<int>(which)];
  if (!slot) slot = new frmPosting(which);
  return slot;
}

frmPosting* frmPosting::Existing(PostingChart which) { return Windows()[static_cast<int>(which)]; }

void frmPosting::Unload(PostingChart which) {
  auto& slot = Windows()[static_cast<int>(which)];
  if (!slot) return;
  frmPosting* w = slot;
  // Emptied before the window closes, so code that runs during the closing no longer finds it
  // through Existing.
  slot = nullptr;
  // A loaded window leaves by its own exit path, set to unload; one that was not loaded is simply
  // deleted.
  if (w->isLoaded()) {
    w->setExitBehaviour(ExitBehaviour::Unload);
    w->exitWindow();
  } else {
    delete w;
  }
}

// Builds all controls, connects them, then fills them from the record. The chart kind is fixed for
// the window's life and decides the font weight, the starting size and whether the map keeps equal
// scales.
frmPosting::frmPosting(PostingChart which) : ChildWindow(FormNameOf(which)), which_(which) {
  SetHelpContext(this, IsTwoDimensional(which) ? 48 : 49);
  const bool twoD = IsTwoDimensional(which);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  f.setBold(twoD);
  setFont(f);

  graPosting = new Chart2DWidget(this);
  graPosting->setObjectName(twoD ? "graPosting2d" : "graPosting1d");
  graPosting->setProperty("zqChart", "2d");
  // Lets eventFilter see the chart's resizes, after which a map needs its equal scales again.
  graPosting->installEventFilter(this);
  connect(graPosting, &ChartWidget::mousePressed, this, &frmPosting::ChartMouseDown);
  connect(graPosting, &ChartWidget::mouseMoved, this, &frmPosting::ChartMouseMove);
  connect(graPosting, &ChartWidget::doubleClicked, this, [this] { pressEdit(); });
  connect(graPosting, &ChartWidget::viewChanged, this, [this] {
    // "Zoom" keeps the map's equal scales; "Zoom+Axis" shows exactly the rectangle.
    if (IsTwoDimensional(which_) && boxMouseAction->currentIndex() == 2) EqualizeMapScale(*graPosting);
  });

  pnlBack = new QFrame(this);
  pnlBack->setObjectName("pnlBack");
  pnlBack->setFrameShape(QFrame::StyledPanel);
  auto* back = new QVBoxLayout(pnlBack);
  back->setContentsMargins(4, 8, 4, 8);

  const CaptionedPanel levels = MakeCaptionedPanel("Levels", "pnlLevels", "Label14", pnlBack);
  pnlLevels = levels.panel;
  QVBoxLayout* lv = levels.layout;
  auto* numberRow = new QHBoxLayout;
  auto* lblNumber = new QLabel("Number", pnlLevels);
  lblNumber->setObjectName("lblNumberOfContours");
  txtNumberOfBreaks = new QLineEdit(pnlLevels);
  txtNumberOfBreaks->setObjectName("txtNumberOfBreaks");
  txtNumberOfBreaks->setAlignment(Qt::AlignRight);
  // Two digits are enough for the largest number accepted, 10.
  txtNumberOfBreaks->setMaxLength(2);
  txtNumberOfBreaks->setFixedWidth(30);
  lblNumber->setBuddy(txtNumberOfBreaks);
  updUp = SpinArrow(Qt::UpArrow, pnlLevels);
  updUp->setObjectName("updNumberOfBreaksUp");
  updDown = SpinArrow(Qt::DownArrow, pnlLevels);
  updDown->setObjectName("updNumberOfBreaksDown");
  BindSpinArrows(txtNumberOfBreaks, updUp, updDown, StepFrom::TypedText);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(updUp);
  spin->addWidget(updDown);
  numberRow->addWidget(lblNumber);
  numberRow->addWidget(txtNumberOfBreaks);
  numberRow->addLayout(spin);
  numberRow->addStretch();
  lv->addLayout(numberRow);
  lv->addWidget(new QLabel("Type", pnlLevels));
  const char* types[3] = {"Quantiles", "Intervals", "Custom"};
  for (int i = 0; i < 3; ++i) {
    optTypeOfBreak[i] = new QRadioButton(types[i], pnlLevels);
    optTypeOfBreak[i]->setObjectName(QString("optTypeOfBreak%1").arg(i));
    lv->addWidget(optTypeOfBreak[i]);
    // clicked comes only from the user, so the setChecked in ShowLevels, which Draw itself calls,
    // does not start another drawing.
    connect(optTypeOfBreak[i], &QRadioButton::clicked, this, [this, i] { optTypeOfBreak_Click(i); });
  }
  cmdDefine = new QPushButton("&Define..", pnlLevels);
  cmdDefine->setObjectName("cmdDefine");
  lv->addWidget(cmdDefine, 0, Qt::AlignHCenter);
  back->addWidget(pnlLevels);

  const CaptionedPanel action = MakeCaptionedPanel("Mouse Action", "pnlMouseAction", "Label1", pnlBack);
  pnlMouseAction = action.panel;
  QVBoxLayout* ma = action.layout;
  boxMouseAction = new QComboBox(pnlMouseAction);
  boxMouseAction->setObjectName("boxMouseAction");
  ma->addWidget(boxMouseAction);
  cmdReset = new QPushButton("&Reset", pnlMouseAction);
  cmdReset->setObjectName("cmdReset");
  ma->addWidget(cmdReset, 0, Qt::AlignHCenter);
  back->addWidget(pnlMouseAction);
  back->addStretch();
  pnlBack->setFixedWidth(150);
  pnlBack->adjustSize();
  pnlBack->setFixedHeight(pnlBack->sizeHint().height());

  connect(updUp, &QToolButton::clicked, this, [this] { updNumberOfBreaks_Click(1); });
  connect(updDown, &QToolButton::clicked, this, [this] { updNumberOfBreaks_Click(-1); });
  connect(cmdDefine, &QPushButton::clicked, this, &frmPosting::cmdDefine_Click);
  connect(cmdReset, &QPushButton::clicked, this, &frmPosting::cmdReset_Click);

  // The number box: an edited number from 1 to 10 becomes the number of classes and the
  // chart is drawn with new breaks; anything else is dropped without a word.
  InstallTextEntry(txtNumberOfBreaks,
                   {[this](const QString& text) -> EntryVerdict {
                      const auto n = ReadClassCount(FromQt(text));
                      // The empty text makes the refusal a silent one.
                      if (!n || *n < 1 || *n > 10) return EntryVerdict::Refuse("");
                      // Redraws only for a different number, so leaving the box with the same
                      // value keeps the present breaks.
                      if (*n != Levels().numberOfBreaks) SetClassCount(*n);
                      // Written back from the record, so the box shows the number in force and not
                      // the text as typed.
                      txtNumberOfBreaks->setText(QString::number(Levels().numberOfBreaks));
                      return EntryVerdict::Accept();
                    },
                    [this] { return QString::number(Levels().numberOfBreaks); }, {}, EntryKeys::Whole});
  // textEdited is sent for typing but not for setText, so filling the box from the record does not
  // mark the parameters as changed.
  connect(txtNumberOfBreaks, &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });

  // Tab order follows the panel from top to bottom.
  setTabOrder(txtNumberOfBreaks, optTypeOfBreak[0]);
  setTabOrder(optTypeOfBreak[0], cmdDefine);
  setTabOrder(cmdDefine, boxMouseAction);
  setTabOrder(boxMouseAction, cmdReset);

  // Qt sends hover events only to widgets with this attribute; eventFilter turns them into status
  // line hints. The chart is not in the list, as ChartMouseMove writes its hints.
  for (QWidget* c : std::initializer_list<QWidget*>{this, pnlBack, pnlLevels, pnlMouseAction, txtNumberOfBreaks,
                                                    optTypeOfBreak[0], optTypeOfBreak[1], optTypeOfBreak[2],
                                                    cmdDefine}) {
    c->setAttribute(Qt::WA_Hover);
    c->installEventFilter(this);
  }

  // Load: the levels of the record, the mouse actions with "Off" chosen.
  ShowLevels();
  for (const char* a : kMouseActions) boxMouseAction->addItem(a);
  boxMouseAction->setCurrentIndex(0);
  // activated answers a choice by the user and not setCurrentIndex, so the start with "Off" does
  // not run the handler; ClearEvents does that part.
  connect(boxMouseAction, &QComboBox::activated, this, [this](int) { boxMouseAction_Click(); });
  ClearEvents();

  // The map beside its legend and the levels panel needs room: a smaller window leaves a
  // thumbnail of the map.
  const QSize designed = twoD ? QSize(700, 520) : QSize(553, 371);
  resize(designed);
  // Measured from the panel: its fixed width of 150 gives a least window width of 483.
  setMinimumSize(pnlBack->width() + 333, pnlBack->height() + 67);
  SetWindowCaption();
}

// The levels inside the program's state, not a copy: assigning through the reference changes what
// the next chart is built from.
PostingLevels& frmPosting::Levels() const { return RecordSetOf(which_, State()).levels; }

void frmPosting::ShowLevels() {
  const PostingLevels& lv = Levels();
  // A record without a number yet is shown as 4, but keeps its 0. A break type outside 0 to 2
  // leaves the buttons as they are.
  txtNumberOfBreaks->setText(QString::number(lv.numberOfBreaks == 0 ? 4 : lv.numberOfBreaks));
  if (lv.breakType >= 0 && lv.breakType <= 2) optTypeOfBreak[lv.breakType]->setChecked(true);
}

// The way to the screen for each change of levels, style or data in this window. When no chart can
// be built it returns false, and the present drawing and the controls stay as they were.
bool frmPosting::Draw(std::string& mode) {
  auto c = BuildPostingChart(which_, mode);
  if (!c) return false;
  // A zoom stays on the new drawing (new levels, a new build): only Reset undoes it.
  graPosting->ReplaceChart(std::move(*c));
  if (IsTwoDimensional(which_)) EqualizeMapScale(*graPosting);
  ShowLevels();
  const PostingRecordSet r = RecordSetOf(which_, State());
  // Runs after the chart has been replaced and scaled, because the panel's copy is made from the
  // chart now shown.
  CallHook(PostingWindowHooks().showPanel,
           IsCovariate(which_) ? AnalysisVariable::Z2 : AnalysisVariable::Z,
           PostingPanelCopy(graPosting->Chart(), r.details), IsTwoDimensional(which_));
  return true;
}

// The record is set before Draw, which builds from it. Both callers have already checked that n
// lies within 1 to 10.
void frmPosting::SetClassCount(long n) {
  Levels().numberOfBreaks = static_cast<int32_t>(n);
  txtNumberOfBreaks->setText(QString::number(n));
  Draw("NEWBREAKS");
}

void frmPosting::updNumberOfBreaks_Click(int direction) {
  // Steps from the number shown (an empty box reads 0: up gives 1); the result must stay
  // within 1 to 10.
  const std::string shown = FromQt(txtNumberOfBreaks->text());
  // Text that cannot be read counts as 0, like an empty box. The step starts from the text in the
  // box, so a typed 3 not yet taken over steps up to 4.
  const long n = QPTrim(shown).empty() ? 0 : ReadClassCount(shown).value_or(0);
  const long next = n + direction;
  // Out of range, nothing happens at all: the box keeps its text and the parameters are not marked
  // as changed.
  if (next < 1 || next > 10) return;
  SetClassCount(next);
  State().parametersChanged = true;
}

// The index is stored as the break type: 0 quantiles, 1 intervals, 2 custom. Clicking the button
// already chosen also comes here and draws again.
void frmPosting::optTypeOfBreak_Click(int index) {
  auto& s = State();
  s.cancelFlag = false;
  SetBusy(true);
  Levels().breakType = index;
  Draw("NEWBREAKS");
  s.parametersChanged = true;
  SetBusy(false);
}

void frmPosting::cmdDefine_Click() {
  auto& s = State();
  s.cancelFlag = false;
  PostingRecordSet r = RecordSetOf(which_, s);
  // The dialog works on these copies in the state. They go back into the chart's own records only
  // when it is accepted, so cancelling needs no undoing.
  s.graphCurrentDetails = r.details;
  s.graphCurrentLevels = r.levels;
  if (RunPostingIntervalsDialog(this)) {
    r.details = s.graphCurrentDetails;
    r.levels = s.graphCurrentLevels;
    ShowLevels();
    Draw("NOINITIALIZE");
    s.parametersChanged = true;
  }
  // Done after a cancelled dialog as well, to bring this window to the front again.
  if (subWindow()) subWindow()->raise();
}

// Reached from a double click on the chart too.
bool frmPosting::pressEdit() {
  // The graph settings editor edits the chart's details and style, and its class breaks
  // through the posting intervals dialog of its Posting Symbols button.
  State().cancelFlag = false;
  PostingRecordSet r = RecordSetOf(which_, State());
  GraphEditRecords records(r.details, r.style);
  // Pairs the chart's levels with the working levels in the state, which cmdDefine_Click uses for
  // the intervals dialog as well.
  records.more.push_back(LinkWorkingRecord(r.levels, State().graphCurrentLevels));
  // The editor calls this back to show its changes; drawing and controls are both brought up to
  // date from the records.
  EditGraph(this, records, [this] {
    Draw("NOINITIALIZE");
    ShowLevels();
  });
  State().parametersChanged = true;  // after every pass, a cancelled one too
  return true;
}

void frmPosting::RedrawGraphs() { Draw("NOINITIALIZE"); }

bool frmPosting::pressPrint() {
  auto& s = State();
  s.cancelFlag = false;
  // The suggested name joins the parameter file's path, without its extension, to the chart's
  // name: "run.par" leads to "runQuantilePosting". With no parameter file the chart's name stands
  // alone.
  std::string name = (s.parameterFilePath.empty() ? std::string() : StripExtension(s.parameterFilePath)) +
                     (IsCovariate(which_) ? "QuantilePostingCovariate" : "QuantilePosting");
  OutputChart(2, *graPosting, *this, RecordSetOf(which_, s).style, name);
  return true;
}

void frmPosting::SetWindowCaption() {
  setWindowTitle(ToQt(AnalysisWindowCaption("Coordinate Posting", IsCovariate(which_) ? "Z2" : "Z")));
  // The surrounding MDI window carries a title of its own. It may not exist yet when the
  // constructor calls this, hence the test.
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

// Caption and tool tips are set anew at each activation, so a changed preference shows the next
// time the window is activated. An empty text takes a tip away.
void frmPosting::onActivated() {
  SetWindowCaption();
  const bool on = State().preferences.ToolTips;
  auto tip = [on](QWidget* w, const char* text) { w->setToolTip(on ? text : ""); };
  tip(boxMouseAction, " Allow mouse to rotate, scale, and zoom");
  tip(cmdDefine, " Define custom interval levels");
  tip(cmdReset, " Restore default view");
  tip(optTypeOfBreak[0], " Divide range into quantiles");
  tip(optTypeOfBreak[1], " Divide range into even intervals");
  tip(optTypeOfBreak[2], " Divide range into custom intervals");
  tip(txtNumberOfBreaks, " Enter number of interval levels");
}

void frmPosting::placeDefault() {
  // A one-dimensional window is a long strip: 90 % of the main window's width.
  if (!IsTwoDimensional(which_) && subWindow() && subWindow()->mdiArea())
    subWindow()->resize(static_cast<int>(subWindow()->mdiArea()->width() * 0.9), subWindow()->height());
  // Comes after the resize, so the base class places the window at its final size. In a main area
  // 1000 pixels wide the strip is 900 wide and keeps its height.
  ChildWindow::placeDefault();
}

void frmPosting::ClearEvents() { graPosting->ClearActionMaps(); }

void frmPosting::boxMouseAction_Click() {
  // The old bindings go first, or those of the previous choice would still act beside the new
  // ones. "Off" ends here with none.
  ClearEvents();
  const QString chosen = boxMouseAction->currentText();
  if (chosen.compare("Scale", Qt::CaseInsensitive) == 0) {
    graPosting->AddActionMap(kMsgLeftDown, kModNone, 0, kActionModifyStart);
    graPosting->AddActionMap(kMsgMouseMove, kModLeftButton, 0, kActionScale);
    graPosting->AddActionMap(kMsgLeftUp, kModNone, 0, kActionModifyEnd);
  } else if (chosen.startsWith("Zoom", Qt::CaseInsensitive)) {
    graPosting->AddActionMap(kMsgLeftDown, kModNone, 0, kActionZoomStart);
    graPosting->AddActionMap(kMsgMouseMove, kModLeftButton, 0, kActionZoomUpdate);
    graPosting->AddActionMap(kMsgLeftUp, kModNone, 0, kActionZoomEnd);
    // Escape cancels the zoom while the left button is still held down.
    graPosting->AddActionMap(kMsgKeyDown, kModLeftButton, kKeyEscape, kActionZoomCancel);
  }
}

void frmPosting::cmdReset_Click() {
  State().cancelFlag = false;
  SetBusy(true);
  if (IsTwoDimensional(which_)) {
    graPosting->SetBatched(true);
    graPosting->CallAction(kActionReset, 0, 0);
    graPosting->SetBatched(false);
    // The reset restores the default axes, so the map's equal scales have to be set again
    // afterwards. A one-dimensional chart has no such step.
    EqualizeMapScale(*graPosting);
  } else {
    graPosting->CallAction(kActionReset, 0, 0);
  }
  SetBusy(false);
}

void frmPosting::ChartMouseDown(int button, int px, int py) {
  // picking_ stays set from the press until the details window has been dealt with, so a second
  // press meanwhile starts nothing.
  if (IsBusy() || picking_) return;
  if (button == 2) {
    if (frmTop* top = frmTop::Instance()) top->PopupRightClickMenu(graPosting->mapToGlobal(QPoint(px, py)));
    return;
  }
  if (graPosting->RegionAt(px, py) != chart::kRegionPlotArea) return;
  const auto near = graPosting->NearestPoint(px, py);
  const int classes = static_cast<int>(graPosting->Chart().series.size());
  // Series count from 1, so a number above the count of series names none of them. A press too far
  // from a point is no pick and leaves the chart's own mouse action to run.
  if (!near || near->DistanceInPixels() > kPickTolerancePixels || near->series > classes) return;
  // The press must not also start a scale or zoom: the bindings rest until the pick is done,
  // which runs once this press has been handled.
  picking_ = true;
  const auto maps = graPosting->ActionMaps();
  graPosting->ClearActionMaps();
  const int series = near->series, point = near->point;
  // The bindings and numbers are captured by value, since this runs after the present call has
  // returned. The bindings come back and picking_ is cleared whichever way FinishPick returns.
  RunWhenIdle(this, [this, maps, series, point] {
    FinishPick(series, point);
    for (const ActionMap& m : maps) graPosting->AddActionMap(m.message, m.modifier, m.keyCode, m.action);
    picking_ = false;
  });
}

// Marks the point on the chart, shows its details and takes the mark off again. Series and point
// count from 1 and are checked anew, as the chart may have changed between the press and this
// call.
void frmPosting::FinishPick(int series, int point) {
  auto& s = State();
  chart::Chart2D& c = graPosting->Chart();
  if (series < 1 || series > static_cast<int>(c.series.size())) return;
  // A reference into the series list: push_back below may move the list, so it must not be used
  // after that line.
  const chart::Series& picked = c.series[series - 1];
  if (point < 1 || point > picked.PointCount()) return;
  graPosting->setCursor(Qt::CrossCursor);
  graPosting->SetBatched(true);
  c.series.push_back(PickHighlight(picked.x[point - 1], picked.y[point - 1], picked.symbol.size));
  graPosting->SetBatched(false);
  // Record and window name are stored before the details window opens.
  s.clickedPointIndex = PickedRecord(which_, series, point);
  s.clickedPointWindow = FormNameOf(which_);
  ShowPostingSampleDetails(this);
  graPosting->SetBatched(true);
  // Removes the highlight by position, which relies on it still being the last series. The chart
  // is fetched again here rather than through the earlier references.
  graPosting->Chart().series.pop_back();
  graPosting->SetBatched(false);
}

void frmPosting::ChartMouseMove(int px, int py) {
  if (IsBusy()) return;
  if (graPosting->RegionAt(px, py) != chart::kRegionPlotArea) {
    SetStatusText(kChartHint);
    graPosting->setCursor(Qt::ArrowCursor);
    return;
  }
  long k = 0;
  const auto near = graPosting->NearestPoint(px, py);
  // The same tolerance as in ChartMouseDown, so the question-mark cursor appears where a press
  // would pick.
  if (near && near->DistanceInPixels() <= kPickTolerancePixels) {
    graPosting->setCursor(Qt::WhatsThisCursor);
    k = PickedRecord(which_, near->series, near->point);
  }
  // k is below 1 when no point is near or the point has no record; the plain cross then replaces
  // the question mark.
  if (k < 1) graPosting->setCursor(Qt::CrossCursor);
  SetStatusText(ChartHoverHint(which_, k));
}

// An empty result means the object has no hint, and eventFilter then leaves the status line as it
// is.
std::string frmPosting::Hint(QObject* c) const {
  // The window's own background names what the mouse does on the map.
  if (c == this)
    return which_ == PostingChart::Posting1dZ2
               ? "Right-click to edit, list, print, etc. or use mouse to identify location"
               : kChartHint;
  if (c == pnlBack || c == pnlMouseAction) return kChartHint;
  if (c == pnlLevels) return "Define posting levels and symbol formats";
  if (c == txtNumberOfBreaks) return "Set the number of break levels (symbols) to be used";
  if (c == optTypeOfBreak[0]) return "Define levels on basis of quantiles";
  if (c == optTypeOfBreak[1]) return "Define levels on basis of even intervals";
  if (c == optTypeOfBreak[2]) return "Define custom levels (initially set to even intervals)";
  if (c == cmdDefine) return "Define posting intervals, symbol formats";
  return {};
}

bool frmPosting::eventFilter(QObject* watched, QEvent* event) {
  // Before the first drawing there are no series, and so no scales to even out.
  if (watched == graPosting && event->type() == QEvent::Resize && IsTwoDimensional(which_) &&
      !graPosting->Chart().series.empty()) {
    // The chart took its new size: its plot keeps equal X and Y scales.
    EqualizeMapScale(*graPosting);
  } else if ((event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) && !IsBusy()) {
    // A panel (or the window) speaks only for the part of it that no control covers, and a
    // control without a hint leaves the line alone.
    const std::string hint = Hint(watched);
    if (!hint.empty() && PointerOnOwnBackground(watched, event)) {
      SetStatusText(hint);
      // Drops a cursor left on the window itself, so its background shows the normal one.
      if (watched == this) unsetCursor();
    }
  }
  // The event is passed on in each case; this filter watches and does not consume.
  return ChildWindow::eventFilter(watched, event);
}

void frmPosting::resizeEvent(QResizeEvent* event) {
  ChildWindow::resizeEvent(event);
  // A minimized window has no useful size to lay the chart and panel out in.
  if (isMinimized()) return;
  ResizePostingWindow(this, graPosting, pnlBack);
}

void frmPosting::hideEvent(QHideEvent* event) {
  ChildWindow::hideEvent(event);
  // A spontaneous hide comes from the window system, as when the main window is minimized; only a
  // hide from within the program raises the data summary.
  if (!event->spontaneous()) CallHook(PostingWindowHooks().raiseDataSummary);
}

}  // namespace zq
