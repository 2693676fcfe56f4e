// The Define Posting Intervals dialog.
#include "posting/frmPostingIntervals.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "posting/posting_intervals.h"

namespace zq {

namespace {

// The symbol shapes in code order: the entry at position p is code p + 1.
const char* const kSymbolNames[16] = {
    "None",          "Filled Circle",       "Filled Square",  "Filled Triangle",
    "Filled Diamond", "Star (*)",           "Vertical line (|)", "Horizontal line (-)",
    "Cross (+)",     "Open circle",         "Open square",    "Filled invert triangle",
    "Diagonal cross", "Open triangle",      "Open diamond",   "Open invert triangle"};

// Rgb keeps red in the low byte, green in the next and blue in the third, so 0xff8000 becomes red
// 0, green 128, blue 255. QColor wants the three parts separately.
QColor ToQColor(Rgb c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Picks the flag that goes with the chart being edited: covariateBuilt for a covariate posting id,
// dataBuilt for any other. The break boxes ask this before they accept a number.
bool VariableBuilt(const std::string& graphId) {
  const AnalysisState& s = State();
  return IsCovariatePostingId(graphId) ? s.covariateBuilt : s.dataBuilt;
}

}  // namespace

// Builds the whole window from the current graph details and levels in State(). The boxes write
// each accepted entry straight back to State(), so there is no working copy in the dialog.
// Widgets, breakValues and breakLabels are indexed from 0 by i, while symbolShape, symbolSize and
// symbolColor are indexed from 1 by k = i + 1; mixing the two shifts a row's settings onto its
// neighbour.
frmPostingIntervals::frmPostingIntervals(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPostingIntervals");
  setWindowTitle("Define Posting Intervals");
  SetHelpContext(this, 50);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  AnalysisState& s = State();
  GraphDetails& g = s.graphCurrentDetails;
  PostingLevels& lv = s.graphCurrentLevels;
  const IntervalScale scale = IntervalScaleOf(g.graphId);
  // Clamped because there are ten rows of widgets: a seriesCount of 0 still shows one row, and 12
  // shows ten. The top break is the one in row rows_, which the break check and the hints depend
  // on.
  rows_ = std::clamp<int>(g.seriesCount, 1, 10);
  const int n = rows_;

  auto* outer = new QHBoxLayout(this);
  fraIntervals = new QGroupBox(this);
  fraIntervals->setObjectName("fraIntervals");
  auto* grid = new QGridLayout(fraIntervals);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  const char* headings[5] = {"Value Range", "Symbol", "Name", "Color", "Size"};
  const int headingColumn[5] = {1, 2, 3, 4, 5};
  for (int h = 0; h < 5; ++h) {
    auto* l = new QLabel(headings[h], fraIntervals);
    // The Size heading spans two columns because the size box sits in column 5 and its arrows in
    // column 6.
    grid->addWidget(l, 0, headingColumn[h], 1, h == 4 ? 2 : 1);
  }
  // All ten rows are created whatever the class count, so later loops over the arrays, such as the
  // tooltips and Hint, never meet a null pointer.
  for (int i = 0; i < 10; ++i) {
    const int k = i + 1;
    lblLessthan[i] = new QLabel("<", fraIntervals);
    txtValue[i] = new QLineEdit(fraIntervals);
    txtValue[i]->setObjectName(QString("txtValue%1").arg(k));
    txtValue[i]->setFixedWidth(80);
    boxSymbol[i] = new QComboBox(fraIntervals);
    boxSymbol[i]->setObjectName(QString("boxSymbol%1").arg(k));
    for (const char* name : kSymbolNames) boxSymbol[i]->addItem(name);
    txtName[i] = new QLineEdit(fraIntervals);
    txtName[i]->setObjectName(QString("txtName%1").arg(k));
    txtName[i]->setFixedWidth(110);
    pnlColor[i] = new QPushButton(fraIntervals);
    pnlColor[i]->setObjectName(QString("pnlColor%1").arg(k));
    pnlColor[i]->setFixedSize(26, 20);
    txtSize[i] = new QLineEdit(fraIntervals);
    txtSize[i]->setObjectName(QString("txtSize%1").arg(k));
    txtSize[i]->setFixedWidth(34);
    txtSize[i]->setAlignment(Qt::AlignRight);
    updSizeUp[i] = SpinArrow(Qt::UpArrow, fraIntervals);
    updSizeDown[i] = SpinArrow(Qt::DownArrow, fraIntervals);
    for (QToolButton* b : {updSizeUp[i], updSizeDown[i]}) b->setFixedSize(18, 10);
    BindSpinArrows(txtSize[i], updSizeUp[i], updSizeDown[i], StepFrom::TypedText);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(updSizeUp[i]);
    spin->addWidget(updSizeDown[i]);
    grid->addWidget(lblLessthan[i], k, 0);
    grid->addWidget(txtValue[i], k, 1);
    grid->addWidget(boxSymbol[i], k, 2);
    grid->addWidget(txtName[i], k, 3);
    grid->addWidget(pnlColor[i], k, 4);
    grid->addWidget(txtSize[i], k, 5);
    grid->addLayout(spin, k, 6);

    // Hidden widgets take no room in the grid, so the window shrinks to the rows in use.
    const bool shown = k <= n;
    for (QWidget* w : std::initializer_list<QWidget*>{lblLessthan[i], txtValue[i], boxSymbol[i], txtName[i],
                                                      pnlColor[i], txtSize[i], updSizeUp[i], updSizeDown[i]})
      w->setVisible(shown);
    // Unused rows get no values, entry checks or signal connections, so nothing in them can write
    // to State().
    if (!shown) continue;

    const int shape = g.symbolShape[k];
    // Shape codes run from 1 and list positions from 0, so code 2 selects position 1, Filled
    // Circle. A code outside 1 to 16 leaves the list with nothing selected.
    boxSymbol[i]->setCurrentIndex(shape >= 1 && shape <= 16 ? shape - 1 : -1);
    txtValue[i]->setText(ToQt(FormatNumber(lv.breakValues[i], scale.format)));
    txtName[i]->setText(ToQt(lv.breakLabels[i]));
    txtSize[i]->setText(QString::number(g.symbolSize[k]));
    ShowColor(k);

    // A break typed here is checked against its neighbours as their boxes show them.
    InstallTextEntry(
        txtValue[i],
        {[this, i, k](const QString& text) -> EntryVerdict {
           // State is fetched again on each entry, and the scale below is worked out from the id
           // held at that moment rather than the one seen when the window was built.
           AnalysisState& st = State();
           const std::string id = st.graphCurrentDetails.graphId;
           // With no variable built there is nothing to check a break against: the box is emptied
           // and the entry accepted, so focus can move on and the stored break stays as it was.
           if (!VariableBuilt(id)) {
             txtValue[i]->clear();
             return EntryVerdict::Accept();
           }
           const auto v = TextToNumber(FromQt(text));
           // Text that is not a number is refused with an empty message; only a failed range or
           // order check below supplies a text and a warning icon.
           if (!v) return EntryVerdict::Refuse("");
           // Rows outside 1 to rows_ have no neighbour. With three rows, row 3 asks for row 4 and
           // gets nullopt, and row 1 gets nullopt for row 0. Reading the boxes means the
           // comparison uses the rounded numbers the user sees, not the stored ones.
           auto neighbour = [this](int row) -> std::optional<double> {
             if (row < 1 || row > rows_) return std::nullopt;
             return FormattedTextToNumber(FromQt(txtValue[row - 1]->text()));  // as the window showed it
           };
           const IntervalScale sc = IntervalScaleOf(id);
           const std::string message = BreakCheckMessage(k, rows_, *v, neighbour(k - 1), neighbour(k + 1), sc);
           if (!message.empty()) return EntryVerdict::Refuse(message, titles::InputAlert, MsgIcon::Warning);
           PostingLevels& levels = st.graphCurrentLevels;
           // The value the row had before this edit, taken from the text the box held then; if
           // that text does not read as a number, the stored break is used. It must be read before
           // StoreBreak.
           const double before = FormattedTextToNumber(st.textBeforeEdit).value_or(levels.breakValues[i]);
           const std::string shown = StoreBreak(levels, k, rows_, *v, before, sc.format);
           // Both boxes are refilled after the store: the value in the scale's own format, and the
           // name from the levels, so a label that changed with the break is shown at once.
           txtValue[i]->setText(ToQt(shown));
           txtName[i]->setText(ToQt(levels.breakLabels[i]));
           st.graphChanged = true;
           return EntryVerdict::Accept();
         },
         [this, i] {
           // Supplies the stored break in the same format that filled the box when the window
           // opened.
           const AnalysisState& st = State();
           return ToQt(FormatNumber(st.graphCurrentLevels.breakValues[i],
                                    IntervalScaleOf(st.graphCurrentDetails.graphId).format));
         },
         {}, EntryKeys::Real});
    InstallTextEntry(txtSize[i], {[this, i, k](const QString& text) -> EntryVerdict {
                                    // A refused size leaves the stored one untouched. An accepted
                                    // one is written back to the box, so the box shows the number
                                    // actually stored.
                                    const auto size = TypedSymbolSize(FromQt(text));
                                    if (!size) return EntryVerdict::Refuse("");
                                    State().graphCurrentDetails.symbolSize[k] = *size;
                                    State().graphChanged = true;
                                    txtSize[i]->setText(QString::number(*size));
                                    return EntryVerdict::Accept();
                                  },
                                  [k] { return QString::number(State().graphCurrentDetails.symbolSize[k]); },
                                  {}, EntryKeys::Whole});
    // Names are stored as typed, empty text included, and are never refused.
    InstallTextEntry(txtName[i], {[i](const QString& text) {
                                    State().graphCurrentLevels.breakLabels[i] = FromQt(text);
                                    State().graphChanged = true;
                                    return EntryVerdict::Accept();
                                  },
                                  {}, {}, EntryKeys::Any});
    // The activated signal fires only on a choice by the user, so setting the index from code does
    // not mark the graph as changed.
    connect(boxSymbol[i], &QComboBox::activated, this, [this, k](int index) { boxSymbol_Click(k, index); });
    connect(pnlColor[i], &QPushButton::clicked, this, [this, k] { pnlColor_Click(k); });
    connect(updSizeUp[i], &QToolButton::clicked, this, [this, k] { updSize_Click(k, 1); });
    connect(updSizeDown[i], &QToolButton::clicked, this, [this, k] { updSize_Click(k, -1); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtValue[i], txtName[i], pnlColor[i], txtSize[i]}) {
      // Qt sends hover events only to widgets with this attribute; without it the event filter
      // would have no hover to turn into a status line hint.
      w->setAttribute(Qt::WA_Hover);
      w->installEventFilter(this);
    }
  }
  // Row 11 lies below the ten rows and takes up spare height, which keeps the rows together at the
  // top.
  grid->setRowStretch(11, 1);
  outer->addWidget(fraIntervals);

  auto* side = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdExit = new QPushButton("&OK", this);
  cmdExit->setObjectName("cmdExit");
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdExit);
  side->addLayout(buttons);
  auto* note = new QLabel("To change colors, click on colored square.", this);
  note->setWordWrap(true);
  side->addWidget(note);
  side->addSpacing(10);
  auto* legendLabel = new QLabel("Legend Title", this);
  side->addWidget(legendLabel);
  txtLegendTitle = new QLineEdit(this);
  txtLegendTitle->setObjectName("txtLegendTitle");
  txtLegendTitle->setText(ToQt(g.legendText));
  legendLabel->setBuddy(txtLegendTitle);
  side->addWidget(txtLegendTitle);
  side->addStretch();
  auto* sideBox = new QWidget(this);
  sideBox->setLayout(side);
  sideBox->setFixedWidth(140);
  outer->addWidget(sideBox, 0, Qt::AlignTop);
  InstallTextEntry(txtLegendTitle, {[](const QString& text) {
                                      State().graphCurrentDetails.legendText = FromQt(text);
                                      State().graphChanged = true;
                                      return EntryVerdict::Accept();
                                    },
                                    {}, {}, EntryKeys::Any});
  for (QWidget* w : std::initializer_list<QWidget*>{this, txtLegendTitle, cmdExit, cmdCancel}) {
    w->setAttribute(Qt::WA_Hover);
    w->installEventFilter(this);
  }
  connect(cmdExit, &QPushButton::clicked, this, &frmPostingIntervals::cmdExit_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPostingIntervals::cmdCancel_Click);

  // Tab order: row by row, then the buttons and the legend title.
  QWidget* previous = nullptr;
  // Links each widget to the one passed before it; the first call only remembers its widget. The
  // calls must therefore be made in the wanted tab order.
  auto chain = [&previous](QWidget* w) {
    if (previous) setTabOrder(previous, w);
    previous = w;
  };
  for (int i = 0; i < n; ++i) {
    chain(txtValue[i]);
    chain(boxSymbol[i]);
    chain(txtName[i]);
    chain(pnlColor[i]);
    chain(txtSize[i]);
  }
  chain(cmdCancel);
  chain(cmdExit);
  chain(txtLegendTitle);

  // Tooltips follow the preference.
  const bool tips = s.preferences.ToolTips;
  // With the preference off an empty string is set, and Qt then shows no tooltip.
  auto tip = [tips](QWidget* w, const QString& text) { w->setToolTip(tips ? text : QString()); };
  for (int i = 0; i < 10; ++i) {
    tip(boxSymbol[i], QString(" Choose a symbol for value range %1").arg(i + 1));
    tip(txtName[i], QString(" Enter a name for value range %1").arg(i + 1));
    tip(pnlColor[i], " Click to change symbol color");
    tip(txtSize[i], " Enter symbol size");
    tip(txtValue[i], " Enter the upper break of this value range");
  }
  tip(cmdCancel, " Close window without saving changes");
  tip(cmdExit, " Close window");
  tip(txtLegendTitle, " Enter legend title");
  // Fixes the window at the size its layout asks for, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPostingIntervals::ShowColor(int k) {
  const QColor c = ToQColor(State().graphCurrentDetails.symbolColor[k]);
  pnlColor[k - 1]->setStyleSheet(QString("background-color: %1; border: 1px solid #606060;").arg(c.name()));
}

// Leaving the colour chooser without a choice, or picking the colour already in use, returns early
// and does not mark the graph as changed.
void frmPostingIntervals::pnlColor_Click(int k) {
  GraphDetails& g = State().graphCurrentDetails;
  const auto chosen = ChooseColor(this, ToQColor(g.symbolColor[k]), QString("Break point %1").arg(k));
  if (!chosen) return;
  const Rgb rgb = MakeRgb(chosen->red(), chosen->green(), chosen->blue());
  if (rgb == g.symbolColor[k]) return;
  g.symbolColor[k] = rgb;
  State().graphChanged = true;
  ShowColor(k);
}

void frmPostingIntervals::updSize_Click(int k, int direction) {
  // Steps from the number in the box, which may be typed but not yet stored; text of 7.6 counts as
  // 8. If the text is not a number, the stored size is the starting point.
  const auto shown = TextToNumber(FromQt(txtSize[k - 1]->text()));
  const int current = shown ? static_cast<int>(std::nearbyint(*shown)) : State().graphCurrentDetails.symbolSize[k];
  const int next = SteppedSymbolSize(current, direction);
  txtSize[k - 1]->setText(QString::number(next));
  State().graphCurrentDetails.symbolSize[k] = next;
  State().graphChanged = true;
}

void frmPostingIntervals::boxSymbol_Click(int k, int index) {
  // Keeps the stored code within 1 to 16, the range the list can show again: position 0 gives code
  // 1, None, and position 15 gives code 16.
  if (index < 0 || index > 15) return;
  State().graphCurrentDetails.symbolShape[k] = index + 1;
  State().graphChanged = true;
  State().parametersChanged = true;
}

void frmPostingIntervals::cmdExit_Click() {
  // The box with the focus may hold text that has not been checked or stored yet, so it is
  // committed before anything else changes.
  if (!CommitTextEntry(focusWidget())) return;  // a refused box keeps the dialog open
  // Marks that the way out is already decided, so that reject() does not turn it into a cancel.
  closing_ = true;
  State().cancelFlag = false;
  State().parametersChanged = true;
  accept();
}

// Only sets the flag and closes. Entries accepted earlier are already in State() and are not put
// back here, so a caller that needs the old values has to keep its own copy. The qualified call
// goes directly to QDialog and avoids a second pass through the override.
void frmPostingIntervals::cmdCancel_Click() {
  closing_ = true;
  State().cancelFlag = true;
  QDialog::reject();
}

void frmPostingIntervals::reject() {
  // Esc and the close box are Cancel.
  if (!closing_) cmdCancel_Click();
  else QDialog::reject();
}

void frmPostingIntervals::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestoreDialogPosition(*this, objectName());
}

// Both accept and reject in QDialog end here, so the position is saved and the hint cleared
// however the dialog is closed. The position is saved first, while the window is still on screen.
void frmPostingIntervals::done(int result) {
  SaveDialogPosition(*this, objectName());
  SetStatusText("");
  QDialog::done(result);
}

// Finds the hint by comparing the pointer with the known controls. An empty result means there is
// no hint, and the event filter then leaves the status line as it is.
std::string frmPostingIntervals::Hint(QObject* c) const {
  const IntervalScale sc = IntervalScaleOf(State().graphCurrentDetails.graphId);
  if (c == cmdExit) return "Close window";
  if (c == cmdCancel) return "Discard changes and close window";
  if (c == txtLegendTitle) return "Legend title";
  for (int i = 0; i < 10; ++i) {
    const int k = i + 1;
    if (c == pnlColor[i]) return "Press to change color for symbol " + std::to_string(k);
    if (c == txtName[i]) return "Legend names";
    if (c == txtSize[i]) return "Symbol size";
    if (c == txtValue[i]) {
      // Tested before the first-row case, so when there is a single row, which is both lowest and
      // top, it gets the top break hint.
      if (k == rows_)
        return "Set limit for top break point; must be greater than or equal to " + FormatGeneral(sc.greatest);
      if (k == 1) return "Set lowest breakpoint value; must be greater than " + FormatGeneral(sc.lowest);
      return "Set breakpoint (upper limit) for breakpoint " + std::to_string(k);
    }
  }
  return {};
}

bool frmPostingIntervals::eventFilter(QObject* watched, QEvent* event) {
  // While the program is busy the status line is left alone, so pointer movement cannot overwrite
  // a progress text.
  if ((event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) && !IsBusy()) {
    // The dialog's own background, where no control lies, clears the line.
    if (watched == this) {
      if (PointerOnOwnBackground(watched, event)) SetStatusText("");
    } else if (const std::string hint = Hint(watched); !hint.empty()) {
      SetStatusText(hint);
    }
  }
  // Handling a hover never consumes it; the event goes on to the widget as usual.
  return QDialog::eventFilter(watched, event);
}

// Runs the dialog modally and returns true only when it was closed with OK. The flag is cleared
// first, so a value left from an earlier dialog cannot affect the answer.
bool RunPostingIntervalsDialog(QWidget* parent) {
  State().cancelFlag = false;
  frmPostingIntervals dialog(parent);
  const int result = RunModalDialog(dialog);
  // Covers any ending other than acceptance, so the flag and the return value always agree.
  if (result != QDialog::Accepted) State().cancelFlag = true;
  return !State().cancelFlag;
}

}  // namespace zq
