// The Data Summary windows of Z and Z2.
#include "statistics/frmMain.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "core/window_text.h"
#include "frequency/frmFreqZ.h"
#include "frequency/window_slot_qt.h"
#include "platform/chart_output.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "posting/posting_commands_qt.h"
#include "statistics/frmRegressX.h"
#include "statistics/summary_texts.h"
#include "statistics/transform_choice.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// One window per variable is kept in function-local statics. A QPointer turns null by itself when
// its window is destroyed, so the next Get builds a new one instead of returning a dangling
// pointer. Any value other than Z2 leads to the slot of Z.
QPointer<frmMain>& Slot(AnalysisVariable v) {
  static QPointer<frmMain> z, z2;
  return v == AnalysisVariable::Z2 ? z2 : z;
}

constexpr const char* kRebuildHint =
    "Use the Rebuild command on the Worksheet Window to calculate statistics";
constexpr const char* kEnlargeHint = "Click image to enlarge....";

// The label starts empty, and the minimum width keeps its column from collapsing until a value
// arrives. The text can be selected with the mouse, so single values can be copied out of the
// window.
QLabel* ValueLabel(QWidget* parent, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
  auto* l = new QLabel(parent);
  l->setAlignment(align);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->setMinimumWidth(90);
  return l;
}

// The window watches the chart (clicks enlarge it, hover gives hints): the page the chart is
// built on is not yet inside the window, so its window() is not the one to ask.
Chart2DWidget* SmallChart(QWidget* parent, const char* name, QObject* window) {
  auto* c = new Chart2DWidget(parent);
  c->setObjectName(name);
  c->setCursor(Qt::PointingHandCursor);
  c->installEventFilter(window);
  return c;
}

}  // namespace

frmMain* frmMain::Get(AnalysisVariable v) {
  auto& slot = Slot(v);
  // The slot is filled only after the constructor has returned. Until then Existing still answers
  // null, and a call of Get for the same variable from inside the constructor would build a second
  // window.
  if (!slot) slot = new frmMain(v);
  return slot;
}

// Null when the window was never built or has been destroyed, so callers must test the result
// before using it.
frmMain* frmMain::Existing(AnalysisVariable v) { return Slot(v).data(); }

void frmMain::Unload(AnalysisVariable v) { UnloadWindowInSlot(Slot(v)); }

// The order inside matters. The pages are built first because everything after them uses their
// controls, and they must sit in the tab widget before the frames are looked up by name. The
// options are set last among the connected controls, under settingControls_, so that building the
// window does not change the analysis.
frmMain::frmMain(AnalysisVariable v)
    : ChildWindow(v == AnalysisVariable::Z2 ? "frmMain2" : "frmMain"), variable_(v) {
  const bool z2 = v == AnalysisVariable::Z2;
  setWindowTitle(z2 ? "Data Summary - Covariate (Z2)" : "Data Summary");
  setMouseTracking(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  tabSummary = new QTabWidget(this);
  tabSummary->setObjectName("tabSummary");
  pageXY = BuildCoordinatesPage();
  pageZ = BuildStatisticsPage();
  tabSummary->addTab(pageXY, z2 ? "&X,Y Coordinates for Z2" : "X,Y Coordinates");
  tabSummary->addTab(pageZ, z2 ? "&Covariate (Z2)" : "Z-Variate");
  // In the window of Z the regression page and all its controls stay null, so code shared by both
  // windows tests them before use.
  if (z2) {
    pageRegression = BuildRegressionPage();
    tabSummary->addTab(pageRegression, "&Regression");
  }
  outer->addWidget(tabSummary, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  cmdExit = new QPushButton("Exit", this);
  cmdExit->setObjectName("cmdExit");
  connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
  bottom->addWidget(cmdExit);
  outer->addLayout(bottom);

  // Connected after the tabs were added, when the coordinates page, added first, is the current
  // one. The switch to the statistics page just below is therefore a real change and runs this
  // handler, which gives the window its first help context.
  connect(tabSummary, &QTabWidget::currentChanged, this, [this](int) {
    const QString key = tabSummary->currentWidget()->objectName();
    // The object name of the page selects the topic: "z" and "z2" both give 93, "regression" gives
    // 96 and "xy" gives 95. Renaming a page in its builder changes the result here.
    SetHelpContext(this, key.startsWith('z') ? 93 : key == "regression" ? 96 : 95);
  });
  // This must follow the connection above, otherwise no help context would be set until the user
  // changes tabs.
  tabSummary->setCurrentWidget(pageZ);
  // A change of option raises toggled twice, once for the button going off and once for the one
  // going on; testing on leaves one handler call per change. Since setChecked raises toggled too,
  // a selection made by the program takes the same path as a click, unless settingControls_ mutes
  // it.
  for (int i = 0; i < 4; ++i) {
    connect(optZTransform[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on && !settingControls_) optZTransform_Click(i);
    });
  }
  // Every click counts, also one on the option already selected: it closes the windows of
  // back-transformed results all the same.
  for (int j = 0; j < 3; ++j)
    connect(optZBackTransform[j], &QRadioButton::clicked, this, [this, j] { optZBackTransform_Click(j); });
  // The controls show the transformation in force from the start (no handler runs).
  settingControls_ = true;
  // A stored type outside 0 to 3 would index past the array, so it falls back to the first option:
  // a type of 7 selects button 0.
  const int type = SummaryOf(v).transform.type;
  optZTransform[type >= 0 && type <= 3 ? type : 0]->setChecked(true);
  SetTransformControls();
  settingControls_ = false;

  // Status-line hints of the controls.
  auto hint = [this](QWidget* w, const char* text) {
    // The text travels as a dynamic property of the control. The event filter looks for this
    // property first and asks AreaHint only where there is none, so a new control needs just one
    // more call of hint.
    w->setProperty("zqHint", text);
    w->installEventFilter(this);
  };
  hint(cmdExit, "Close window");
  hint(cmdPostingEnlarge, "Expand graph to expose details");
  for (QRadioButton* o : optZTransform) hint(o, "Transformation method for data prior to analysis");
  for (QRadioButton* o : optZBackTransform) hint(o, "Backtransformation method for interpolated values");
  hint(txtZTransformOffset, "Value to add to data prior to transformation");
  // The window, its tabs, frames and panels speak for their own background (AreaHint).
  std::vector<QWidget*> areas = {this, tabSummary, tabSummary->tabBar(), pageXY, pageZ, pnlPosting,
                                 pnlFreqZOriginal, pnlFreqZTransformed};
  // A null page must not enter the list, since the loop below dereferences each entry.
  if (pageRegression) areas.push_back(pageRegression);
  // These frames are local variables of the page builders, so they are found again by object name.
  // The search covers the children of this window, which the pages became when they were added as
  // tabs. A name that matches nothing is skipped silently, so the strings must agree with those in
  // the builders.
  for (const char* name : {"fraPosting", "fraBounds", "fraLogNormalTransform", "fraZOffset", "fraZBackTransform"})
    if (auto* frame = findChild<QWidget*>(name)) areas.push_back(frame);
  for (QWidget* area : areas) {
    // With this attribute Qt sends hover events while the pointer moves without a pressed button.
    // The filter needs the moves as well as the entry, because the pointer can pass from a child
    // control back to the bare background.
    area->setAttribute(Qt::WA_Hover);
    // The window is in this list too and so filters its own events, which brings its bare
    // background to the same handler as the other areas.
    area->installEventFilter(this);
  }

  // The offset box: the offset in force is edited in full; leaving an edited box applies it.
  auto offsetInForce = [this] {
    // The settings are read at each call and not captured, so the box follows a later change of
    // transformation. The square-root transformation has an offset of its own; every other type
    // answers with the log offset.
    const TransformSettings t = SummaryOf(variable_).transform;
    return t.type == kTransformSqrt ? t.sqrtOffset : t.logOffset;
  };
  TextEntryRules rules;
  rules.keys = EntryKeys::Real;
  // The rules outlive the constructor, so the helper lambda is captured by copy; a reference to it
  // would dangle once the constructor returns.
  rules.fullText = [this, offsetInForce]() -> QString {
    // Scaling uses no offset, so there is nothing to edit; SetTransformControls disables the box
    // for that type as well.
    if (SummaryOf(variable_).transform.type == kTransformScale) return {};
    return ToQt(NumberToText(offsetInForce()));
  };
  // Where the transformation in force supplies no text for the box, the present text is handed
  // back and the box stays as it is.
  rules.shownText = [this] {
    const auto text = OffsetBoxText(SummaryOf(variable_).transform);
    return text ? ToQt(*text) : txtZTransformOffset->text();
  };
  rules.check = [this](const QString& text) {
    // A refused offset: the transform has told the user why, where the data refuse it.
    return OffsetEntered(text) ? EntryVerdict::Accept() : EntryVerdict::Refuse();
  };
  InstallTextEntry(txtZTransformOffset, std::move(rules));
}

// The page is created without a parent and belongs to nobody until the constructor adds it to the
// tab widget, which takes ownership. The charts on it therefore get the window itself as their
// event filter.
QWidget* frmMain::BuildStatisticsPage() {
  const bool z2 = variable_ == AnalysisVariable::Z2;
  auto* page = new QWidget;
  page->setObjectName(z2 ? "z2" : "z");
  auto* row = new QHBoxLayout(page);

  // The transformation, its offset and the back-transformation.
  auto* left = new QVBoxLayout;
  auto* fraLogNormalTransform = new QGroupBox("Transformation", page);
  fraLogNormalTransform->setObjectName("fraLogNormalTransform");
  auto* tl = new QVBoxLayout(fraLogNormalTransform);
  // The position in this list is the transformation type: the button index goes unchanged to
  // ChangeTransformation and is compared with the type it returns. Reordering the names alone
  // would label the wrong transformation.
  const char* names[4] = {"No Transformation", z2 ? "Lognormal Transform" : "Log Transform",
                          "Square-Root Transform", "Scale to 0-1"};
  for (int i = 0; i < 4; ++i) {
    optZTransform[i] = new QRadioButton(names[i], fraLogNormalTransform);
    optZTransform[i]->setObjectName(QString("optZTransform%1").arg(i));
    // Radio buttons with the same parent exclude one another. The separate group boxes keep the
    // choice of transformation and that of back-transformation independent.
    tl->addWidget(optZTransform[i]);
  }
  left->addWidget(fraLogNormalTransform);

  auto* fraZOffset = new QGroupBox("Offset", page);
  fraZOffset->setObjectName("fraZOffset");
  auto* ol = new QHBoxLayout(fraZOffset);
  txtZTransformOffset = new QLineEdit(fraZOffset);
  txtZTransformOffset->setObjectName("txtZTransformOffset");
  txtZTransformOffset->setAlignment(Qt::AlignRight);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  updUp = SpinArrow(Qt::UpArrow, fraZOffset);
  updDown = SpinArrow(Qt::DownArrow, fraZOffset);
  for (QToolButton* b : {updUp, updDown}) b->setFixedSize(18, 12);
  // A step sets what Esc puts back: the text just before it.
  BindSpinArrows(txtZTransformOffset, updUp, updDown, StepFrom::TypedText, StepUndo::TextBeforeStep);
  spin->addWidget(updUp);
  spin->addWidget(updDown);
  connect(updUp, &QToolButton::clicked, this, [this] { updZTransformOffset_Click(1); });
  connect(updDown, &QToolButton::clicked, this, [this] { updZTransformOffset_Click(-1); });
  // Qt raises textEdited for typing only, not for setText. Text written by SetTransformControls or
  // by the spin arrows does not pass through here, which is why those handlers set the flag
  // themselves.
  connect(txtZTransformOffset, &QLineEdit::textEdited, this, [] { State().parametersChanged = true; });
  ol->addWidget(txtZTransformOffset, 1);
  ol->addLayout(spin);
  left->addWidget(fraZOffset);

  auto* fraZBackTransform = new QGroupBox("BackTransformation", page);
  fraZBackTransform->setObjectName("fraZBackTransform");
  auto* bl = new QVBoxLayout(fraZBackTransform);
  // The index is the value stored as the back-transformation option. SetTransformControls disables
  // the third one for some transformations, so its position matters there too.
  const char* backNames[3] = {"None", "Standard", " Weighted"};
  for (int j = 0; j < 3; ++j) {
    optZBackTransform[j] = new QRadioButton(backNames[j], fraZBackTransform);
    optZBackTransform[j]->setObjectName(QString("optZBackTransform%1").arg(j));
    bl->addWidget(optZBackTransform[j]);
  }
  left->addWidget(fraZBackTransform);
  left->addStretch(1);
  row->addLayout(left);

  // The statistics table with the small histograms in its last row.
  auto* fraSummaryStatistics = new QGroupBox("Summary Statistics", page);
  fraSummaryStatistics->setObjectName("fraSummaryStatistics");
  auto* g = new QGridLayout(fraSummaryStatistics);
  g->setHorizontalSpacing(14);
  auto* untransformed = new QLabel("Untransformed", fraSummaryStatistics);
  lblZTransformed = new QLabel("Transformed", fraSummaryStatistics);
  lblZBackTransformed = new QLabel("BackTransformed", fraSummaryStatistics);
  for (QLabel* l : {untransformed, lblZTransformed, lblZBackTransformed}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  g->addWidget(untransformed, 0, 1);
  g->addWidget(lblZTransformed, 0, 2);
  g->addWidget(lblZBackTransformed, 0, 3);
  const char* captions[8] = {"n (n missing or excluded)", "mean", "std deviation", "sample variance",
                             "minimum value", "maximum value", "skewness (se)", "kurtosis (se)"};
  // Pointers to the member arrays let one loop create all the labels; the order must match the
  // captions. Row 0 and column 0 of the grid hold headings and captions, so both indices shift by
  // one: lblZMax[1] has r = 5 and c = 1 and lands in row 6, column 2.
  std::array<QLabel*, 3>* rows[8] = {&lblZN, &lblZMean, &lblZSD, &lblZSVar,
                                     &lblZMin, &lblZMax, &lblZSkewness, &lblZKurtosis};
  for (int r = 0; r < 8; ++r) {
    g->addWidget(new QLabel(captions[r], fraSummaryStatistics), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      (*rows[r])[c] = ValueLabel(fraSummaryStatistics);
      g->addWidget((*rows[r])[c], r + 1, c + 1);
    }
  }
  g->addWidget(new QLabel("frequency distribution", fraSummaryStatistics), 9, 0, Qt::AlignTop);
  // Side 0 is the histogram of the values as read and goes to column 1; side 1 is the transformed
  // one and starts in column 2.
  for (int side = 0; side < 2; ++side) {
    auto* pnl = new QFrame(fraSummaryStatistics);
    pnl->setObjectName(side ? "pnlFreqZTransformed" : "pnlFreqZOriginal");
    pnl->setFrameShape(QFrame::StyledPanel);
    pnl->setMinimumSize(180, 140);
    auto* pl = new QVBoxLayout(pnl);
    pl->setContentsMargins(1, 1, 1, 1);
    Chart2DWidget* c = SmallChart(pnl, side ? "graFreqZTransformed" : "graFreqZOriginal", this);
    c->setToolTip("");
    pl->addWidget(c);
    (side ? pnlFreqZTransformed : pnlFreqZOriginal) = pnl;
    (side ? graFreqZTransformed : graFreqZOriginal) = c;
    // The transformed histogram takes the room of the back-transformed column as well.
    g->addWidget(pnl, 9, side + 1, 1, side ? 2 : 1);
    // At construction there is no histogram to show, so the empty frame is kept out of sight.
    pnl->hide();
  }
  // Spare height goes to the histogram row and not between the lines of numbers. Spare width goes
  // to columns 1 and 2, where the two histograms begin, so both grow with the window.
  g->setRowStretch(9, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  row->addWidget(fraSummaryStatistics, 1);
  return page;
}

// Like the statistics page, this one has no parent until it is added as a tab.
QWidget* frmMain::BuildCoordinatesPage() {
  auto* page = new QWidget;
  page->setObjectName("xy");
  auto* row = new QHBoxLayout(page);

  auto* fraPosting = new QGroupBox("Posting", page);
  fraPosting->setObjectName("fraPosting");
  auto* pl = new QVBoxLayout(fraPosting);
  pnlPosting = new QFrame(fraPosting);
  pnlPosting->setObjectName("pnlPosting");
  pnlPosting->setFrameShape(QFrame::StyledPanel);
  pnlPosting->setMinimumSize(340, 280);
  auto* inner = new QVBoxLayout(pnlPosting);
  inner->setContentsMargins(1, 1, 1, 1);
  graPosting = SmallChart(pnlPosting, "graPosting", this);
  inner->addWidget(graPosting);
  // Only the chart is hidden; its panel stays visible as an empty frame, holds the room for the
  // map and still answers the pointer through AreaHint.
  graPosting->hide();
  pl->addWidget(pnlPosting, 1);
  cmdPostingEnlarge = new QPushButton(variable_ == AnalysisVariable::Z2 ? "&Enlarge..." : "&Expand...", fraPosting);
  cmdPostingEnlarge->setObjectName("cmdPostingEnlarge");
  cmdPostingEnlarge->hide();
  connect(cmdPostingEnlarge, &QPushButton::clicked, this, &frmMain::OpenPostingWindow);
  pl->addWidget(cmdPostingEnlarge, 0, Qt::AlignRight);
  row->addWidget(fraPosting, 3);

  auto* fraBounds = new QGroupBox("Coordinates", page);
  fraBounds->setObjectName("fraBounds");
  auto* g = new QGridLayout(fraBounds);
  auto* nameHead = new QLabel("Name", fraBounds);
  auto* rangeHead = new QLabel("Range", fraBounds);
  for (QLabel* l : {nameHead, rangeHead}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  g->addWidget(nameHead, 0, 1);
  // The heading spans three columns, those of the minimum, the dash and the maximum.
  g->addWidget(rangeHead, 0, 2, 1, 3, Qt::AlignHCenter);
  g->addWidget(new QLabel("x direction", fraBounds), 1, 0);
  lblYDirection = new QLabel("y direction", fraBounds);
  g->addWidget(lblYDirection, 2, 0);
  lblXName = ValueLabel(fraBounds, Qt::AlignLeft | Qt::AlignVCenter);
  lblYName = ValueLabel(fraBounds, Qt::AlignLeft | Qt::AlignVCenter);
  lblXMin = ValueLabel(fraBounds);
  lblXMax = ValueLabel(fraBounds, Qt::AlignLeft | Qt::AlignVCenter);
  lblYMin = ValueLabel(fraBounds);
  lblYMax = ValueLabel(fraBounds, Qt::AlignLeft | Qt::AlignVCenter);
  // Narrower than the default of ValueLabel. The minimum is right-aligned and the maximum
  // left-aligned, so both sit against the dash and read as one range.
  for (QLabel* l : {lblXMin, lblXMax, lblYMin, lblYMax}) l->setMinimumWidth(70);
  g->addWidget(lblXName, 1, 1);
  g->addWidget(lblXMin, 1, 2);
  g->addWidget(new QLabel("-", fraBounds), 1, 3);
  g->addWidget(lblXMax, 1, 4);
  lblYDash = new QLabel("-", fraBounds);
  g->addWidget(lblYName, 2, 1);
  g->addWidget(lblYMin, 2, 2);
  g->addWidget(lblYDash, 2, 3);
  g->addWidget(lblYMax, 2, 4);
  g->setRowStretch(3, 1);
  row->addWidget(fraBounds, 2, Qt::AlignTop);
  return page;
}

// Called for the covariate's window only. The members assigned here are the ones that remain null
// in the window of Z.
QWidget* frmMain::BuildRegressionPage() {
  auto* page = new QWidget;
  page->setObjectName("regression");
  auto* row = new QHBoxLayout(page);
  auto* fraRegressStats = new QGroupBox("Regression Statistics", page);
  fraRegressStats->setObjectName("fraRegressStats");
  auto* g = new QGridLayout(fraRegressStats);
  const char* captions[6] = {"regression coefficient (slope)", "std error of regression coeff",
                             "correlation coefficient (r)", "r2", "covariance", "n"};
  // Each entry is the address of a member pointer, so the loop can store the label it creates in
  // that member. The order must follow the captions: r = 3 pairs "r2" with lblr2.
  QLabel** targets[6] = {&lblRegressCoefficient, &lblRegressSE, &lblr, &lblr2, &lblCovariance, &lblRegressN};
  for (int r = 0; r < 6; ++r) {
    g->addWidget(new QLabel(captions[r], fraRegressStats), r, 0);
    *targets[r] = ValueLabel(fraRegressStats);
    g->addWidget(*targets[r], r, 1);
  }
  g->setRowStretch(6, 1);
  row->addWidget(fraRegressStats, 2, Qt::AlignTop);

  auto* fraRegress = new QGroupBox("Scatterplot", page);
  fraRegress->setObjectName("fraRegress");
  auto* sl = new QVBoxLayout(fraRegress);
  pnlRegress = new QFrame(fraRegress);
  pnlRegress->setObjectName("pnlRegress");
  pnlRegress->setFrameShape(QFrame::StyledPanel);
  pnlRegress->setMinimumSize(360, 280);
  auto* inner = new QVBoxLayout(pnlRegress);
  inner->setContentsMargins(1, 1, 1, 1);
  graRegress = SmallChart(pnlRegress, "graRegress", this);
  inner->addWidget(graRegress);
  sl->addWidget(pnlRegress, 1);
  // The N keeps this shortcut apart from the E of the Enlarge button on the coordinates page of
  // the same window.
  cmdRegressEnlarge = new QPushButton("E&nlarge...", fraRegress);
  cmdRegressEnlarge->setObjectName("cmdRegressEnlarge");
  connect(cmdRegressEnlarge, &QPushButton::clicked, this, &frmMain::OpenRegressionWindow);
  sl->addWidget(cmdRegressEnlarge, 0, Qt::AlignRight);
  // Unlike the posting map, the whole panel is hidden here together with its button, so the group
  // box starts out empty.
  pnlRegress->hide();
  cmdRegressEnlarge->hide();
  row->addWidget(fraRegress, 3);
  return page;
}

// The window's own caption is set first, because the title of the enclosing MDI sub-window is then
// copied from it. Without a sub-window that second step is skipped.
void frmMain::SetWindowCaption() {
  SetAnalysisWindowCaption(this, "Data Summary", variable_ == AnalysisVariable::Z2 ? "Z2" : "Z");
  if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

// Captions and tooltips are renewed at each activation, so a changed tooltip preference takes
// effect the next time the window is activated.
void frmMain::onActivated() {
  SetWindowCaption();
  ApplyTooltips();
}

void frmMain::ApplyTooltips() {
  const bool on = State().preferences.ToolTips;
  const bool z2 = variable_ == AnalysisVariable::Z2;
  // An empty text removes a tooltip in Qt. The function therefore has to run with the preference
  // off as well, or the old tips would remain.
  auto tip = [on](QWidget* w, const char* text) { w->setToolTip(on ? text : ""); };
  tip(cmdExit, " Close window");
  tip(cmdPostingEnlarge, " Show posting window");
  tip(graFreqZOriginal, " Click to enlarge");
  tip(graFreqZTransformed, " Click to enlarge");
  tip(optZBackTransform[0], " Do not backtransform final data");
  tip(optZBackTransform[1], " Perform simple backtransform on final data");
  tip(optZBackTransform[2], " Perform complex backtransform on final data");
  tip(optZTransform[0], " Do not transform data");
  tip(optZTransform[1], " Perform a natural log (base e) transformation");
  tip(optZTransform[2], z2 ? " Perform square root transformation" : " Perform a square root transformation");
  tip(optZTransform[3], " Transform all data to values between 0 and 1");
  tip(txtZTransformOffset, " Value to add to data prior to transformation");
  if (cmdRegressEnlarge) tip(cmdRegressEnlarge, " Show regression window");
}

// A window that is not shown is left alone, so a change made by the program does not make it pop
// up.
void frmMain::BringToFront() {
  if (isShown()) ShowWindow();
}

// Types outside 0 to 3 are ignored. The handler has finished when this returns, but it may have
// refused the change, so a caller that depends on the new type must read it back from the state.
void frmMain::SelectTransform(int type) {
  if (type < 0 || type > 3) return;
  if (optZTransform[type]->isChecked()) return;
  optZTransform[type]->setChecked(true);  // raises the handler, as a click does
}

// Copies the state into the controls and never the other way round, apart from the
// back-transformation handler it may start at the end. Call it after the state has changed, since
// it shows whatever is in force at that moment.
void frmMain::SetTransformControls() {
  const auto& s = State();
  const bool z2 = variable_ == AnalysisVariable::Z2;
  const int type = z2 ? s.transformTypeZ2 : s.transformTypeZ;
  const auto& back = z2 ? s.backTransformZ2 : s.backTransformZ;
  const TransformSettings t = z2 ? TransformSettingsZ2(s) : TransformSettingsZ(s);
  const bool scaling = type == kTransformScale;
  // The weighted back-transformation can be chosen only with no transformation or with the log
  // transformation.
  optZBackTransform[2]->setEnabled(type == kTransformNone || type == kTransformLog);
  txtZTransformOffset->setEnabled(!scaling);
  updUp->setEnabled(!scaling);
  updDown->setEnabled(!scaling);
  // When there is no text for this transformation the box keeps what it shows.
  if (const auto text = OffsetBoxText(t)) txtZTransformOffset->setText(ToQt(*text));
  // The back-transformation is remembered per kind of transformation, in the element
  // BackOptionIndex picks. Changing the transformation can thus bring back another option, and a
  // stored value outside 0 to 2 leaves the buttons untouched.
  const int option = back[BackOptionIndex(type)];
  if (option >= 0 && option <= 2 && !optZBackTransform[option]->isChecked()) {
    // These buttons are connected to clicked, which setChecked does not raise, so the handler has
    // to be called explicitly afterwards.
    optZBackTransform[option]->setChecked(true);
    // Another option selected runs the back-transformation handler, as a click on it does.
    if (!settingControls_) optZBackTransform_Click(option);
  }
}

void frmMain::optZTransform_Click(int index) {
  // The result is the type in force after the attempt: equal to index when the change was
  // accepted, and otherwise the type that stays.
  const int now = ChangeTransformation(variable_, index);
  if (now != index) {
    // Refused: the option of the transformation in force comes back, as a click on it would.
    optZTransform[now]->setChecked(true);
    // Checking the old option has already run this handler again for that option, including the
    // update of the controls. Going on would repeat that work for a refused choice. With type 0 in
    // force and 1 refused, now is 0 and the nested call handles index 0.
    return;
  }
  // This may also run the back-transformation handler, which refreshes the third column of the
  // table.
  SetTransformControls();
  State().parametersChanged = true;
  BringToFront();
}

void frmMain::optZBackTransform_Click(int index) {
  ChangeBackTransform(variable_, index);
  // Read after the change, so that the settings handed on below already contain the new option.
  const SummaryVariable sv = SummaryOf(variable_);
  // The statistics and number formats behind the pointers are used only once the summary is built;
  // before that the choice is just stored.
  if (sv.built) {
    // Back-transformed results are in the units of the values as read, hence the original formats.
    // Only mean, standard deviation and variance are rewritten here; the other rows of the third
    // column are not touched.
    const BackTransformedTexts b =
        BackTransformedColumn(*sv.transformed, sv.transform, *sv.fmtOriginal, *sv.fmtSVarOriginal);
    lblZBackTransformed->setVisible(b.shown);
    lblZMean[2]->setText(ToQt(b.mean));
    lblZSD[2]->setText(ToQt(b.sd));
    lblZSVar[2]->setText(ToQt(b.svar));
  }
  BringToFront();
}

// LeaveOffsetBox decides what happens and reports the text to show, the transformation now in
// force and whether the entry was refused. The box is rewritten in either case, so it shows the
// outcome and not necessarily what was typed.
bool frmMain::OffsetEntered(const QString& text) {
  const OffsetOutcome out = LeaveOffsetBox(variable_, FromQt(text), State().textBeforeEdit);
  txtZTransformOffset->setText(ToQt(out.boxText));
  // An offset can leave another transformation in force than the one selected. The button then
  // follows with its handler muted, because the change has already been made and must not be
  // requested a second time.
  if (!optZTransform[out.transformType]->isChecked()) {
    settingControls_ = true;
    optZTransform[out.transformType]->setChecked(true);
    settingControls_ = false;
    // Muting ends before this call on purpose: if the back-transformation option changes along
    // with the type, its handler still has to run.
    SetTransformControls();
  }
  return !out.refused;
}

void frmMain::updZTransformOffset_Click(int step) {
  // Stored before the box changes, because OffsetEntered passes this text on as the one from
  // before the edit. Set later, it would already hold the stepped value.
  State().textBeforeEdit = FromQt(txtZTransformOffset->text());
  // Text that is not a number is left as it stands. Otherwise the step is added to the number in
  // the box: 0.5 with a step of 1 becomes 1.5, which is then entered like typed text.
  if (const auto v = TextToNumber(FromQt(txtZTransformOffset->text()))) {
    txtZTransformOffset->setText(ToQt(FormatGeneral(*v + step)));
    OffsetEntered(txtZTransformOffset->text());
  }
  State().parametersChanged = true;
}

// Serves the controls, areas and small charts on which this window was installed as filter. It
// acts on events without consuming them: each one goes on to the base class, so buttons and charts
// keep their normal behaviour.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // The small map's equal-scale margins are pixels of the size it was drawn at (often while
  // the window was hidden): they follow the chart's size.
  if (event->type() == QEvent::Resize && watched == graPosting && State().data2D &&
      !graPosting->Chart().marginsAreDefault)
    EqualizeMapScale(*graPosting);
  // The type is tested before the cast, which is valid for mouse events only. In the window of Z
  // graRegress is null and cannot equal the watched object.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == graFreqZOriginal || watched == graFreqZTransformed) OpenFrequencyWindow();
    else if (watched == graPosting) OpenPostingWindow();
    else if (watched == graRegress) OpenRegressionWindow();
  }
  // A control, or the part of a frame, panel or page that no control covers, shows its hint.
  const QEvent::Type type = event->type();
  // While the program is busy the hints are held back, so the pointer does not overwrite the
  // status text of the running work.
  if ((type == QEvent::Enter || type == QEvent::HoverEnter || type == QEvent::HoverMove) && !IsBusy() &&
      PointerOnOwnBackground(watched, event)) {
    // A part without a property and without an area hint leaves the status line unchanged.
    if (const QVariant hint = watched->property("zqHint"); hint.isValid()) SetStatusText(hint.toString().toStdString());
    else if (const std::optional<std::string> area = AreaHint(watched)) SetStatusText(*area);
  }
  return ChildWindow::eventFilter(watched, event);
}

// There are two ways of saying nothing: an empty string clears the status line, while no value
// leaves the present text standing. Callers must keep them apart.
std::optional<std::string> frmMain::AreaHint(const QObject* area) const {
  const bool rebuild = State().wsRebuildNeeded;
  const std::string rebuildOrNothing = rebuild ? kRebuildHint : "";
  // The small histograms and their panels invite a click unless the data have changed since
  // they were drawn; the posting map and the scatterplot while the variable is built.
  if (area == pnlFreqZOriginal || area == pnlFreqZTransformed || area == graFreqZOriginal ||
      area == graFreqZTransformed)
    return rebuild ? kRebuildHint : kEnlargeHint;
  // The rebuild flag counts here only while the variable is not built. With a built variable and a
  // rebuild pending, the posting map still offers to enlarge while the histograms already ask for
  // the rebuild.
  if (area == pnlPosting || area == graPosting || area == graRegress || area->objectName() == "fraPosting")
    return SummaryOf(variable_).built ? kEnlargeHint : rebuildOrNothing;
  // The window, its tabs and the frames around the choices and the coordinates. The
  // covariate's window has its transformation frame among them, Z's leaves the line alone
  // there, and the frames of the statistics and of the regression always do.
  const QString name = area->objectName();
  // In the window of Z pageRegression is null, so it is tested before the comparison.
  if (area == this || area == tabSummary || area == tabSummary->tabBar() || area == pageXY || area == pageZ ||
      (pageRegression && area == pageRegression) || name == "fraBounds" || name == "fraZOffset" ||
      name == "fraZBackTransform" || (variable_ == AnalysisVariable::Z2 && name == "fraLogNormalTransform"))
    return rebuildOrNothing;
  return std::nullopt;
}

void frmMain::cmdExit_Click() {
  State().cancelFlag = false;
  exitWindow();
}

void frmMain::OpenFrequencyWindow() {
  // The busy state covers creating the window, if it does not exist yet, and showing it the first
  // time. It must be ended again on every path, since the hover hints here are silent as long as
  // it lasts.
  SetBusy(true);
  frmFreqZ* f = frmFreqZ::Get(variable_);
  f->ShowWindow();
  SetBusy(false);
  f->ShowWindow();
}

void frmMain::OpenPostingWindow() {
  ShowPostingWindow(variable_);
}

// There is a single regression window, so unlike the frequency and posting windows it is not
// chosen by variable.
void frmMain::OpenRegressionWindow() { frmRegressX::Get()->ShowWindow(); }

}  // namespace zq
