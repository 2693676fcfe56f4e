// The preferences dialog: its controls, tabs, hints, tool tips and handlers (see
// frmPreferences.h).
#include "preferences/frmPreferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "graph_settings/frmGraphAnnotate.h"  // the colour panels
#include "platform/chart_renderer.h"
#include "platform/dialog_runner_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/commands.h"
#include "shell/frmTop.h"

namespace zq {
namespace {

// Serves as the object name and as the key of the saved window position, so the constructor and
// the destructor have to use the same text.
constexpr const char* kName = "frmPreferences";
// The keys become the object names of the pages, and HelpOfKey finds the help topic by them. Keys,
// captions, the pages array in the constructor and the ids in HelpOfKey share one order.
constexpr const char* kTabKeys[3] = {"general", "data", "analyses"};
constexpr const char* kTabCaptions[3] = {"General", "Data File Import", "Analyses"};
constexpr Rgb kWhite = MakeRgb(255, 255, 255);

// Per format row: the box, the option pair, the panel's label, and the tips and hints.
struct FormatRowText {
  const char* box;
  const char* updown;
  const char* option;
  const char* label;
  const char* tip;
  const char* boxHint;
  const char* optionHint;
};
// Indexed by format row, so the entries must stay in the order of the row constants (kFormatX,
// kFormatY and so on). BuildFormatPanel takes names and captions from here, ConnectHandlers the
// tips and hints.
constexpr FormatRowText kFormatRowTexts[kFormatRows] = {
    {"txtFormatX", "updFormatX", "optXAuto", "X Coordinate", " Number of places past decimal for X coordinates",
     "Set default display format for X Coordinate values", "Set number of places past decimal for X Coordinate values"},
    {"txtFormatY", "updFormatY", "optYAuto", "Y Coordinate", " Number of places past decimal for Y coordinates",
     "Set default display format for Y Coordinate values", "Set number of places past decimal for Y Coordinate values"},
    {"txtFormatZOriginal", "updFormatZOriginal", "optZOriginalAuto", "Z Variate - Nontransformed",
     " Number of places past decimal for variate Z values", "Set default display format for Original Z values",
     "Set number of places past decimal for original Z values"},
    {"txtFormatZTransformed", "updFormatZTransformed", "optZTransformedAuto", "Z Variate - Transformed",
     " Number of places past decimal for transformed variate Z values",
     "Set default display format for transformed Z values", "Set number of places past decimal for transformed Z values"},
    {"txtFormatZ2Original", "updFormatZ2Original", "optZ2OriginalAuto", "Covariate (Z2) - Nontransformed",
     " Number of places past decimal for covariate Z2 values",
     "Set default display format for Original covariate (Z2) values",
     "Set number of places past decimal for original covariate (Z2) values"},
    {"txtFormatZ2Transformed", "updFormatZ2Transformed", "optZ2TransformedAuto", "Covariate (Z2) - Transformed",
     " Number of places past decimal for transformed covariate Z2 values",
     "Set default display format for transformed covariate (Z2) values",
     "Set number of places past decimal for transformed covariate (Z2) values"},
    {"txtFormatDrift", "updFormatDrift", "optDriftAuto", "External Drift", " Number of places past decimal for drift values",
     "Set default display format for drift values", "Set number of places past decimal for drift values"},
};

// This table, the tips and hints below and the captions in BuildDataTab are all indexed by the
// same column number. A column moved in one of them has to move in the others.
constexpr const char* kColumnBoxNames[kColumnBoxes] = {"txtSIDField", "txtXField",  "txtYField",
                                                       "txtZField",   "txtZ2Field", "txtDriftField"};
constexpr const char* kColumnTips[kColumnBoxes] = {
    " Default column for Sample ID", " Default column for X Coordinates", " Default column for Y Coordinates",
    " Default column for Variate Z", " Default column for Covariate Z2", " Default column for drift"};
constexpr const char* kColumnHints[kColumnBoxes] = {
    "Set default column for Sample ID values", "Set default column for X Coordinate values",
    "Set default column for Y Coordinate values", "Set default column for Z values",
    "Set default column for Covariate (Z2) values", "Set default column for Z Drift values"};

// Matches the key without regard to case. An unknown or empty key, such as the one OnTabChanged
// passes when there is no page, gets the General topic.
int HelpOfKey(const QString& key) {
  const int ids[3] = {frmPreferences::kHelpGeneral, frmPreferences::kHelpData, frmPreferences::kHelpAnalyses};
  for (int i = 0; i < 3; ++i)
    if (key.compare(kTabKeys[i], Qt::CaseInsensitive) == 0) return ids[i];
  return frmPreferences::kHelpGeneral;
}

// Hands the widget back with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class T>
T* Named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// A width of 0 or less leaves the box to the layout; a positive one fixes it in pixels.
QLineEdit* Box(const QString& name, int width, QWidget* parent) {
  auto* e = Named(new QLineEdit(parent), name);
  if (width > 0) e->setFixedWidth(width);
  return e;
}

QGroupBox* Frame(const QString& name, const QString& caption, QWidget* parent) {
  return Named(new QGroupBox(caption, parent), name);
}

QCheckBox* Check(const QString& name, const QString& caption, QWidget* parent) {
  return Named(new QCheckBox(caption, parent), name);
}

// A label that moves the focus to its box with its access key.
QLabel* Buddy(const QString& caption, QWidget* box, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setBuddy(box);
  return l;
}

// Changes one role in a copy of the box's palette, so its other colours stay as they are.
void SetBoxBackground(QLineEdit* box, Rgb color) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, ToQColor(color));
  box->setPalette(p);
}

}  // namespace

// --- Load, unload -----------------------------------------------------------------------

frmPreferences::frmPreferences(QWidget* parent) : QDialog(parent) {
  setObjectName(kName);
  setWindowTitle("Preferences");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);

  tabPreferences = Named(new QTabWidget(this), "tabPreferences");
  // The pages are created without a parent; addTab below hands them to the tab widget, which then
  // owns them. The builders also fill the member pointers that InstallEntries, ConnectHandlers and
  // ShowForm use, so they have to run first.
  QWidget* pages[3] = {BuildGeneralTab(), BuildDataTab(), BuildAnalysesTab()};
  for (int i = 0; i < 3; ++i) {
    pages[i]->setObjectName(kTabKeys[i]);
    tabPreferences->addTab(pages[i], kTabCaptions[i]);
  }
  cmdGlobalReset = Named(new QPushButton("&Global Reset", this), "cmdGlobalReset");
  cmdCancel = Named(new QPushButton("&Cancel", this), "cmdCancel");
  cmdExit = Named(new QPushButton("&Save/Exit", this), "cmdExit");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdGlobalReset);
  buttons->addStretch(1);
  for (QPushButton* b : {cmdCancel, cmdExit}) buttons->addWidget(b);
  for (QPushButton* b : {cmdGlobalReset, cmdCancel, cmdExit}) b->setMinimumWidth(100);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabPreferences);
  layout->addLayout(buttons);
  // Ties the dialog to the layout's size hint, so the user cannot resize it and it follows the
  // size its contents need.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The entry rules and handlers are in place before the form is shown, because ShowForm relies on
  // them: setting a control there runs the handler connected to its signal.
  InstallEntries();
  ConnectHandlers();

  // Opening: the records as the dialog finds them are what Cancel puts back.
  dialogLoading_ = true;
  // Taken before the type list is filled, since the list's selection handler writes into
  // State().baseImport as soon as an entry becomes current.
  snapshot_ = TakePreferenceSnapshot();
  const int help = HelpOfKey(tabPreferences->currentWidget()->objectName());
  SetHelpContext(this, help);
  SetHelpContext(tabPreferences, help);
  adjustSize();
  RestoreDialogPosition(*this, kName);
  const auto& s = State();
  // The form is filled before the list is built. Adding the first name to the empty combo box
  // makes it current, and the handler then sets InputFormatType to 0; ShowForm afterwards selects
  // the index already held in f.
  PreferenceForm f = FillPreferenceForm(s.preferences, s.baseImport);
  boxInputFormatType->clear();
  for (const char* name : kPreferencePresetNames) boxInputFormatType->addItem(name);
  ShowForm(f);
  tabPreferences->setCurrentIndex(0);
  SetTooltips();
  // From here on, a change of the offset or subsample box may ask its question; while the form was
  // being filled the flag kept VariogramBoxClicked silent.
  dialogLoading_ = false;
}

// Saving here covers every way of closing, as the command below deletes the dialog after both
// Save/Exit and Cancel.
frmPreferences::~frmPreferences() { SaveDialogPosition(*this, kName); }

// --- Building -----------------------------------------------------------------------------

frmPreferences::FormatPanel frmPreferences::BuildFormatPanel(int row, QWidget* parent) {
  const FormatRowText& t = kFormatRowTexts[row];
  FormatPanel p;
  // mid(3) drops the "txt" prefix, so "txtFormatX" names its frame "FormatXPanel".
  p.frame = Frame(QString(t.box).mid(3) + "Panel", t.label, parent);
  // Index 0 is Automatic and 1 is User-defined. FormatOptionSelected, ReadForm and ShowForm all
  // depend on this order.
  p.opt[0] = Named(new QRadioButton("Automatic", p.frame), QString(t.option) + "_0");
  p.opt[1] = Named(new QRadioButton("User-defined", p.frame), QString(t.option) + "_1");
  // Gives each panel its own exclusive pair, with button ids equal to the indexes of opt. The
  // frame owns the group.
  auto* pair = new QButtonGroup(p.frame);
  pair->addButton(p.opt[0], 0);
  pair->addButton(p.opt[1], 1);
  p.txt = Box(t.box, 36, p.frame);
  p.up = Named(SpinArrow(Qt::UpArrow, p.frame), QString(t.updown) + "Up");
  p.down = Named(SpinArrow(Qt::DownArrow, p.frame), QString(t.updown) + "Down");
  auto* g = new QGridLayout(p.frame);
  g->setContentsMargins(6, 2, 6, 4);
  g->addWidget(p.opt[0], 0, 0);
  g->addWidget(p.opt[1], 1, 0);
  // The box with its arrows spans both option rows and is centred between them.
  g->addWidget(BoxWithSpin(p.txt, p.up, p.down, p.frame), 0, 1, 2, 1, Qt::AlignVCenter);
  g->setColumnStretch(0, 1);
  return p;
}

// Only creates the box and its two arrows. The caller still has to join them with BoxWithSpin and
// place the result in its layout; ConnectHandlers later gives the arrows their step rule.
frmPreferences::SpinBox frmPreferences::BuildSpinBox(const QString& box, const QString& arrows, QWidget* parent) {
  SpinBox b;
  b.txt = Box(box, 70, parent);
  b.up = Named(SpinArrow(Qt::UpArrow, parent), arrows + "Up");
  b.down = Named(SpinArrow(Qt::DownArrow, parent), arrows + "Down");
  return b;
}

QWidget* frmPreferences::BuildGeneralTab() {
  auto* page = new QWidget;
  chkToolTips = Check("chkToolTips", "Show tips", page);
  chkZNameInWindowTitle = Check("chkZNameInWindowTitle", "Put Z Name in Window Title", page);
  chkShowAllWarnings = Check("chkShowAllWarnings", "Show all warnings", page);
  txtMissingValueIndicator = Box("txtMissingValueIndicator", 80, page);
  // The two colour buttons carry no text. The colour itself is kept on the button through
  // SetPanelColor and PanelColor, and ReadForm takes it from there, so no separate member holds
  // it.
  pnlWindowBackgroundColor = Named(new QPushButton(page), "pnlWindowBackgroundColor");
  pnlGraphBackgroundColor = Named(new QPushButton(page), "pnlGraphBackgroundColor");
  for (QPushButton* p : {pnlWindowBackgroundColor, pnlGraphBackgroundColor}) p->setFixedSize(44, 22);

  auto* top = new QGridLayout;
  top->addWidget(chkToolTips, 0, 0);
  top->addWidget(chkZNameInWindowTitle, 1, 0);
  top->addWidget(chkShowAllWarnings, 2, 0);
  top->addWidget(Buddy("Missing value indicator", txtMissingValueIndicator, page), 0, 2);
  top->addWidget(txtMissingValueIndicator, 0, 3);
  top->addWidget(Buddy("Window background color", pnlWindowBackgroundColor, page), 1, 2);
  top->addWidget(pnlWindowBackgroundColor, 1, 3);
  top->addWidget(Buddy("Default graph background", pnlGraphBackgroundColor, page), 2, 2);
  top->addWidget(pnlGraphBackgroundColor, 2, 3);
  // Column 1 is an empty gap of at least 24 pixels that takes the spare width and keeps the check
  // boxes apart from the labelled entries.
  top->setColumnMinimumWidth(1, 24);
  top->setColumnStretch(1, 1);

  fraPlaces = Frame("fraPlaces", "Places past decimal to report for", page);
  auto* grid = new QGridLayout(fraPlaces);
  // All panels are created in row order, which by Qt's default is also their tab order; their
  // place in the grid is set separately below.
  for (int row = 0; row < kFormatRows; ++row) format[row] = BuildFormatPanel(row, fraPlaces);
  grid->addWidget(format[kFormatX].frame, 0, 0);
  grid->addWidget(format[kFormatY].frame, 0, 1);
  grid->addWidget(format[kFormatZ].frame, 1, 0);
  grid->addWidget(format[kFormatZTransformed].frame, 1, 1);
  grid->addWidget(format[kFormatZ2].frame, 2, 0);
  grid->addWidget(format[kFormatZ2Transformed].frame, 2, 1);
  // Drift stands alone in the right column; the cell to its left stays empty.
  grid->addWidget(format[kFormatDrift].frame, 3, 1);
  cmdResetGeneral = Named(new QPushButton("&Reset", page), "cmdResetGeneral");  // after the panels in tab order

  auto* reset = new QHBoxLayout;
  reset->addStretch(1);
  reset->addWidget(cmdResetGeneral);
  auto* v = new QVBoxLayout(page);
  v->addLayout(top);
  v->addWidget(fraPlaces);
  v->addLayout(reset);
  return page;
}

QWidget* frmPreferences::BuildDataTab() {
  auto* page = new QWidget;
  auto* fraDefaultSettings = Frame("fraDefaultSettings", "Default Settings for Data File Imports", page);
  boxInputFormatType = Named(new QComboBox(fraDefaultSettings), "boxInputFormatType");
  txtFileExtension = Box("txtFileExtension", 80, fraDefaultSettings);
  const char* captions[kColumnBoxes] = {"Sample ID", "X Coord", "Y Coord", "Z Variate", "Covariate", "Ext Drift"};
  // The column boxes are created before the decimals box, so the Tab key goes through them first.
  // Their layout positions follow further down.
  for (int b = 0; b < kColumnBoxes; ++b) txtColumn[b] = Box(kColumnBoxNames[b], 44, fraDefaultSettings);
  wsDataDecimals = BuildSpinBox("txtWSDataDecimals", "updWSDataDecimals", fraDefaultSettings);
  // BuildSpinBox makes its box 70 pixels wide; this narrows it to the width of the column boxes.
  wsDataDecimals.txt->setFixedWidth(44);

  auto* g = new QGridLayout(fraDefaultSettings);
  g->addWidget(Buddy("File Type", boxInputFormatType, fraDefaultSettings), 0, 0);
  boxInputFormatType->setMinimumWidth(160);
  g->addWidget(boxInputFormatType, 0, 1, 1, 3, Qt::AlignLeft);
  g->addWidget(Buddy("Filename extension", txtFileExtension, fraDefaultSettings), 1, 0);
  g->addWidget(txtFileExtension, 1, 1, 1, 3, Qt::AlignLeft);
  g->addWidget(new QLabel("Default columns for", fraDefaultSettings), 2, 0, 1, 4);
  for (int b = 0; b < kColumnBoxes; ++b) {
    // Fills two blocks of three, downwards first. Box 4 gets row 3 + 1 = 4 and c = (4 / 3) * 2 =
    // 2, so its label stands in grid column 2 and its box in column 3; box 2 gets row 5 and
    // columns 0 and 1.
    const int r = 3 + b % 3, c = (b / 3) * 2;
    g->addWidget(Buddy(captions[b], txtColumn[b], fraDefaultSettings), r, c);
    g->addWidget(txtColumn[b], r, c + 1, Qt::AlignLeft);
  }
  g->addWidget(Buddy("Places past decimal to show", wsDataDecimals.txt, fraDefaultSettings), 6, 0, 1, 2);
  g->addWidget(BoxWithSpin(wsDataDecimals.txt, wsDataDecimals.up, wsDataDecimals.down, fraDefaultSettings), 6, 2, 1,
               2, Qt::AlignLeft);
  // Widens the label column of the second block, the one with covariate, drift and Z.
  g->setColumnMinimumWidth(2, 90);

  auto* fraAutomatically = Frame("fraAutomatically", "Automatically Rebuild Data Arrays when", page);
  chkDefaultRebuildOnImport = Check("chkDefaultRebuildOnImport", "Import new data", fraAutomatically);
  chkDefaultRebuildOnReassign = Check("chkDefaultRebuildOnReassign", "Make new column assignments", fraAutomatically);
  auto* a = new QVBoxLayout(fraAutomatically);
  a->addWidget(chkDefaultRebuildOnImport);
  a->addWidget(chkDefaultRebuildOnReassign);

  cmdResetData = Named(new QPushButton("R&eset", page), "cmdResetData");
  auto* reset = new QHBoxLayout;
  reset->addStretch(1);
  reset->addWidget(cmdResetData);
  auto* v = new QVBoxLayout(page);
  v->addWidget(fraDefaultSettings);
  v->addWidget(fraAutomatically);
  v->addStretch(1);
  v->addLayout(reset);
  return page;
}

QWidget* frmPreferences::BuildAnalysesTab() {
  auto* page = new QWidget;
  // Takes the SpinBox by reference to a member that BuildSpinBox has already filled; called
  // earlier it would pass unset pointers to BoxWithSpin.
  auto withSpin = [](SpinBox& s, QWidget* parent) { return BoxWithSpin(s.txt, s.up, s.down, parent); };

  auto* fraVDefaults = Frame("fraVDefaults", "Autocorrelation Defaults", page);
  activeLagPercent = BuildSpinBox("txtActiveLagPercent", "updActiveLagPercent", fraVDefaults);
  nLagIntervals = BuildSpinBox("txtNLagIntervals", "updNLagIntervals", fraVDefaults);
  nSubsamples = BuildSpinBox("txtNSubsamples", "updNSubsamples", fraVDefaults);
  chkSemOffset = Check("chkSemOffset", "Offset start of first lag by 1/2 interval", fraVDefaults);
  chkAutoAnisoMap = Check("chkAutoAnisoMap", "Automatically make anisotropic surface map", fraVDefaults);
  chkSubsample = Check("chkSubsample", "Automatically subsample large data sets", fraVDefaults);
  auto* vg = new QGridLayout(fraVDefaults);
  vg->addWidget(Buddy("Active lag (% of maximum)", activeLagPercent.txt, fraVDefaults), 0, 0);
  vg->addWidget(withSpin(activeLagPercent, fraVDefaults), 0, 1, Qt::AlignLeft);
  vg->addWidget(Buddy("Number of lag intervals", nLagIntervals.txt, fraVDefaults), 1, 0);
  vg->addWidget(withSpin(nLagIntervals, fraVDefaults), 1, 1, Qt::AlignLeft);
  vg->addWidget(Buddy("Number of subsamples", nSubsamples.txt, fraVDefaults), 2, 0);
  vg->addWidget(withSpin(nSubsamples, fraVDefaults), 2, 1, Qt::AlignLeft);
  vg->addWidget(chkSemOffset, 0, 2);
  vg->addWidget(chkAutoAnisoMap, 1, 2);
  vg->addWidget(chkSubsample, 2, 2);
  // Keeps space between the entry boxes and the check boxes, which share the rows of this frame.
  vg->setColumnMinimumWidth(1, 100);

  auto* fraIDefaults = Frame("fraIDefaults", "IDW Interpolation Defaults", page);
  txtIDWPower = Box("txtIDWPower", 70, fraIDefaults);
  txtIDWSmoothing = Box("txtIDWSmoothing", 70, fraIDefaults);
  chkIDWNormal = Check("chkIDWNormal", "Default to Normal Distance Weighting (NDW)", fraIDefaults);
  auto* ig = new QGridLayout(fraIDefaults);
  ig->addWidget(Buddy("Weighting Power (0-100)", txtIDWPower, fraIDefaults), 0, 0);
  ig->addWidget(txtIDWPower, 0, 1, Qt::AlignLeft);
  ig->addWidget(Buddy("Smoothing Factor (>0)", txtIDWSmoothing, fraIDefaults), 1, 0);
  ig->addWidget(txtIDWSmoothing, 1, 1, Qt::AlignLeft);
  ig->addWidget(chkIDWNormal, 2, 0, 1, 2);

  auto* SSFrame2 = Frame("SSFrame2", "Simulation Defaults", page);
  nSimulations = BuildSpinBox("txtNSimulations", "updNSimulations", SSFrame2);
  chkUseDifferentSeed = Check("chkUseDifferentSeed", "Use different seed", SSFrame2);
  chkUseMultigridRefinements = Check("chkUseMultigridRefinements", "Use multigrid refinements", SSFrame2);
  auto* sg = new QGridLayout(SSFrame2);
  sg->addWidget(Buddy("No. of simulations", nSimulations.txt, SSFrame2), 0, 0);
  sg->addWidget(withSpin(nSimulations, SSFrame2), 0, 1, Qt::AlignLeft);
  sg->addWidget(chkUseDifferentSeed, 1, 0, 1, 2);
  sg->addWidget(chkUseMultigridRefinements, 2, 0, 1, 2);

  auto* SSFrame1 = Frame("SSFrame1", "Interpolation Output", page);
  chkReportVarianceAsSD = Check("chkReportVarianceAsSD", "Report std deviation (not variance)", SSFrame1);
  chkAutoDrawMap = Check("chkAutoDrawMap", "Draw map after interpolating", SSFrame1);
  auto* og = new QVBoxLayout(SSFrame1);
  og->addWidget(chkReportVarianceAsSD);
  og->addWidget(chkAutoDrawMap);
  og->addStretch(1);

  cmdResetAnalyses = Named(new QPushButton("Rese&t", page), "cmdResetAnalyses");
  // The autocorrelation frame spans both columns; the interpolation and simulation frames share
  // the row below it, and the output frame stands under the interpolation frame.
  auto* g = new QGridLayout(page);
  g->addWidget(fraVDefaults, 0, 0, 1, 2);
  g->addWidget(fraIDefaults, 1, 0);
  g->addWidget(SSFrame2, 1, 1);
  g->addWidget(SSFrame1, 2, 0);
  g->addWidget(cmdResetAnalyses, 3, 1, Qt::AlignRight | Qt::AlignBottom);
  // Gives spare height to the row of the Reset button, which is aligned to the bottom, so the
  // frames keep together at the top.
  g->setRowStretch(3, 1);
  return page;
}

// --- Entry rules ---------------------------------------------------------------------------

void frmPreferences::InstallEntries() {
  // The column boxes and the drift box watch their mouse presses (the covariate and the drift
  // exclude each other); every hinted control its mouse entering. The entry helper comes
  // after this window's own filter.
  auto entry = [this](QLineEdit* box, auto rule, EntryKeys keys) {
    // The rule gets the typed text and returns the text to keep, or nothing to refuse it. An
    // accepted text is written back, because the rule may return it in another form than it was
    // typed. The lambda holds copies of box and rule, as it outlives this method.
    InstallTextEntry(box, {[box, rule](const QString& text) {
                             const std::optional<std::string> t = rule(FromQt(text));
                             if (!t) return EntryVerdict::Refuse();
                             box->setText(ToQt(*t));
                             return EntryVerdict::Accept();
                           },
                           {}, {}, keys});
  };
  // Every format row shares one leave rule; only the keys let through while typing differ,
  // whole-number keys for the two coordinates and real-number keys for the rest.
  for (int row = 0; row < kFormatRows; ++row)
    entry(format[row].txt, [](const std::string& t) { return FormatDecimalsLeaveText(t); },
          row == kFormatX || row == kFormatY ? EntryKeys::Whole : EntryKeys::Real);
  // The RealBox value tells the shared rule which box it judges, here and for the two IDW boxes.
  entry(txtMissingValueIndicator, [](const std::string& t) { return RealLeaveText(t, RealBox::MissingValue); },
        EntryKeys::Real);
  entry(txtIDWPower, [](const std::string& t) { return RealLeaveText(t, RealBox::IdwPower); }, EntryKeys::Real);
  entry(txtIDWSmoothing, [](const std::string& t) { return RealLeaveText(t, RealBox::IdwSmoothing); },
        EntryKeys::Real);
  entry(activeLagPercent.txt, [](const std::string& t) { return ActiveLagPercentLeaveText(t); }, EntryKeys::Real);
  // CountBox does the same for the three count boxes, which share one rule.
  entry(nLagIntervals.txt, [](const std::string& t) { return CountLeaveText(t, CountBox::LagIntervals); },
        EntryKeys::Real);
  entry(nSubsamples.txt, [](const std::string& t) { return CountLeaveText(t, CountBox::Subsamples); },
        EntryKeys::Real);
  entry(nSimulations.txt, [](const std::string& t) { return CountLeaveText(t, CountBox::Simulations); },
        EntryKeys::Real);
  entry(wsDataDecimals.txt, [](const std::string& t) { return DataDecimalsLeaveText(t); }, EntryKeys::Real);
  // The file name pattern is corrected as it changes; the helper gives it the restore keys.
  InstallTextEntry(txtFileExtension, {{}, {}, {}, EntryKeys::Any});

  for (int b = 0; b < kColumnBoxes; ++b) {
    QLineEdit* box = txtColumn[b];
    // Only the covariate and drift boxes need the press check, and eventFilter looks for exactly
    // these two.
    if (b == kColumnZ2 || b == kColumnDrift) box->installEventFilter(this);
    InstallTextEntry(box, {[this, b, box](const QString& text) {
                             ColumnTexts texts;
                             // The rule needs the whole set of columns, since one box can clash
                             // with another. The text being judged then replaces the entry of box
                             // b.
                             for (int k = 0; k < kColumnBoxes; ++k) texts[k] = FromQt(txtColumn[k]->text());
                             texts[b] = FromQt(text);
                             // Copied before any box is written, so the exchange below still has
                             // the text this box held before the edit.
                             const std::string kept = State().textBeforeEdit;
                             const ColumnLeave r = LeaveColumnBox(texts, b, kept);
                             // A text that is no number is refused without a message of its own; a
                             // number that breaks a rule is refused with the text the rule
                             // supplies.
                             if (!r.isNumber) return EntryVerdict::Refuse();
                             if (!r.message.empty())
                               return EntryVerdict::Refuse(r.message, titles::Alert, MsgIcon::Warning);
                             box->setText(ToQt(r.text));
                             // A receiver is another box that takes over this box's former column.
                             // If this box held 2 before the edit and the rule names the Y box, Y
                             // shows 2 afterwards. A negative receiver, or b itself, means no
                             // exchange.
                             if (r.receiver >= 0 && r.receiver != b) txtColumn[r.receiver]->setText(ToQt(kept));
                             return EntryVerdict::Accept();
                           },
                           {}, {}, EntryKeys::Real});
  }
}

void frmPreferences::ConnectHandlers() {
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdResetGeneral, &QPushButton::clicked, this, [this] { cmdResetGeneral_Click(); });
  connect(cmdResetData, &QPushButton::clicked, this, [this] { cmdResetData_Click(); });
  connect(cmdResetAnalyses, &QPushButton::clicked, this, [this] { cmdResetAnalyses_Click(); });
  connect(cmdGlobalReset, &QPushButton::clicked, this, [this] { cmdGlobalReset_Click(); });
  connect(tabPreferences, &QTabWidget::currentChanged, this, &frmPreferences::OnTabChanged);
  // The choice goes straight into State() and does not wait for Save/Exit; cmdResetData_Click
  // passes the same record on. Clearing the list reports index -1, which is skipped so that no
  // invalid type is stored.
  connect(boxInputFormatType, &QComboBox::currentIndexChanged, this, [](int index) {
    if (index >= 0) State().baseImport.InputFormatType = index;
  });
  connect(txtFileExtension, &QLineEdit::textChanged, this, [this](const QString& text) {
    // setText below sends textChanged again. The flag stops that second call, which would
    // otherwise correct and move the caret once more.
    if (correctingExtension_) return;
    const QString corrected = ToQt(FileExtensionText(FromQt(text)));
    // Leaving an already correct text alone also leaves the caret where the user is typing.
    if (corrected == text) return;
    correctingExtension_ = true;
    // Read before setText, which puts the caret at the end.
    const int caret = txtFileExtension->cursorPosition();
    txtFileExtension->setText(corrected);
    // Moves the caret two places on from where it was, but not past the end: caret 1 in a text
    // corrected to three characters goes to 3, caret 4 in one of five characters goes to 5.
    txtFileExtension->setCursorPosition(std::min<int>(caret + 2, corrected.size()));
    correctingExtension_ = false;
  });
  for (int row = 0; row < kFormatRows; ++row) {
    for (int i = 0; i < 2; ++i)
      connect(format[row].opt[i], &QRadioButton::toggled, this, [this, row, i](bool on) {
        if (on) FormatOptionSelected(row, i);
      });
    connect(format[row].up, &QToolButton::clicked, this, [this, row] { Spin(format[row].txt, kFormatDecimalsSpin, true); });
    connect(format[row].down, &QToolButton::clicked, this,
            [this, row] { Spin(format[row].txt, kFormatDecimalsSpin, false); });
  }
  // Pairs each spin box with its step rule; the array lasts only for this method.
  const std::pair<SpinBox*, SpinRule> spins[] = {{&wsDataDecimals, kDataDecimalsSpin},
                                                 {&activeLagPercent, kActiveLagPercentSpin},
                                                 {&nLagIntervals, kLagIntervalsSpin},
                                                 {&nSubsamples, kSubsamplesSpin},
                                                 {&nSimulations, kSimulationsSpin}};
  for (const auto& [box, rule] : spins) {
    // The box pointer and a copy of the rule are what the handlers capture. References into the
    // local array would dangle by the time an arrow is clicked.
    QLineEdit* txt = box->txt;
    const SpinRule r = rule;
    connect(box->up, &QToolButton::clicked, this, [this, txt, r] { Spin(txt, r, true); });
    connect(box->down, &QToolButton::clicked, this, [this, txt, r] { Spin(txt, r, false); });
  }
  // toggled is also sent when code changes the box, so a reset that alters the offset or subsample
  // choice can bring up the same question as a click.
  connect(chkSemOffset, &QCheckBox::toggled, this, [this](bool on) { VariogramBoxClicked(chkSemOffset, on); });
  connect(chkSubsample, &QCheckBox::toggled, this, [this](bool on) { VariogramBoxClicked(chkSubsample, on); });
  connect(pnlWindowBackgroundColor, &QPushButton::clicked, this,
          [this] { ColorPanelClicked(pnlWindowBackgroundColor, "Window Background Color"); });
  connect(pnlGraphBackgroundColor, &QPushButton::clicked, this,
          [this] { ColorPanelClicked(pnlGraphBackgroundColor, "Graph Background Color"); });

  // Tool tips (shown as the ToolTips preference says, set on activation) and hints.
  Describe(this, nullptr, "");
  Describe(tabPreferences, nullptr, "");
  // The tab bar is a widget of its own inside the tab widget, so it gets its own entry.
  Describe(tabPreferences->tabBar(), nullptr, "");
  Describe(boxInputFormatType, " Default import file type", nullptr);
  Describe(chkAutoAnisoMap, " Make anisotropic map whenever calculate variogram ",
           "Automatically draw anisotropic surface when calculate semivariance");
  Describe(chkDefaultRebuildOnImport, " Automatically rebuild when import new data", nullptr);
  Describe(chkDefaultRebuildOnReassign, " Automatically rebuild when change column assignments", nullptr);
  Describe(chkIDWNormal, " Change default from inverse to normal distance weighting", nullptr);
  Describe(chkSemOffset, " Make first lag distance one-half normal distance",
           "Provide extra resolution near origin by offsetting first lag");
  Describe(chkToolTips, " Show these tool tips", "Show text tips next to commands and text entry boxes ");
  Describe(chkAutoDrawMap, " Automatically draw map when interpolations complete",
           "Automatically draw map when interpolations are completed");
  Describe(chkReportVarianceAsSD, " Report estimation variances for interpolated points as standard deviations",
           "Report interpolate estimation variances as standard deviations");
  Describe(chkShowAllWarnings, nullptr, "Show all warning boxes even if suppressed earlier");
  Describe(cmdCancel, " Close window without saving changes", "Discard changes and close window");
  Describe(cmdExit, " Close window", "Save changes and close window");
  Describe(cmdGlobalReset, " Reset values on all tabs to defaults", "Reset settings to global defaults");
  Describe(cmdResetAnalyses, " Reset values on this tab to defaults", "Reset settings to global defaults");
  Describe(cmdResetData, " Reset values on this tab to defaults", "Reset data file import settings to default values");
  Describe(cmdResetGeneral, " Reset values on this tab to defaults", "Reset General settings to default values");
  for (int row = 0; row < kFormatRows; ++row) {
    const FormatRowText& t = kFormatRowTexts[row];
    // Both options of a pair show the same hint but different tool tips.
    Describe(format[row].opt[0], " Set number of decimal places automatically", t.optionHint);
    Describe(format[row].opt[1], " Use number of decimal places defined here", t.optionHint);
    Describe(format[row].txt, t.tip, t.boxHint);
    Describe(format[row].frame, nullptr, "");
  }
  Describe(txtFileExtension, " Default file name extension for data file imports",
           "Set default file name extension for data import files");
  Describe(txtIDWPower, " Default IDW weighting power", "Set value to use for default IDW Weighting Power (1=no weighting)");
  Describe(txtIDWSmoothing, " Default IDW smoothing factor", "Set default value to use for IDW smoothing (0=none)");
  Describe(txtMissingValueIndicator, " Enter missing value indicator", "Set value to use to indicate missing values");
  // The three tables are read with the same b, which is why their order has to agree with the
  // boxes.
  for (int b = 0; b < kColumnBoxes; ++b) Describe(txtColumn[b], kColumnTips[b], kColumnHints[b]);
  Describe(wsDataDecimals.txt, " Number of decimal places to use when importing",
           "Set default display format for data worksheet cells");
  Describe(activeLagPercent.txt, " Default active lag size as proportion of maximum possible",
           "Set default active lag size as proportion of maximum possible");
  Describe(nLagIntervals.txt, " Default number of active lag intervals", "Set default number of active lag intervals");
  Describe(chkSubsample, " Use random subsample of large data sets",
           "Select random subsample of large data sets for autocorrelation analysis");
  Describe(nSubsamples.txt, " Default number of subsamples to use when subsampling large data sets",
           "Set default number of subsamples to use for large data sets");
  Describe(nSimulations.txt, " Default number of simulations", "Set default number of simulations");
  Describe(chkUseMultigridRefinements, " Perform multigrid simulations", "Perform multigrid simulations by default");
  Describe(chkUseDifferentSeed, " Use a different random number seed to initiate simulations",
           "Use a different random number seed to initiate simulations");
  Describe(chkZNameInWindowTitle, " Include the name of the Z Variate in the title bar of windows", nullptr);
  Describe(pnlWindowBackgroundColor, " Click to change the background color of the main window",
           "Change the color of the Windows background");
  Describe(pnlGraphBackgroundColor, " Click to change the default background color of all graphs",
           "Change the background color for graphs");
}

// A null tip or hint is left out, while an empty hint is still registered. The tip is only kept as
// a property here; SetTooltips decides whether it is shown.
void frmPreferences::Describe(QWidget* w, const char* tip, const char* hint) {
  if (tip) w->setProperty("zqTip", QString(tip));
  if (hint) PointerHints::Of(this).Add(w, hint);
}

void frmPreferences::SetTooltips() {
  // Follows the stored preference, not the check box on the General tab, so ticking that box
  // changes nothing here until the form has been saved.
  const bool on = State().preferences.ToolTips;
  // The search covers nested children, so controls on every tab are reached. Widgets without the
  // property are left alone, and an empty text takes a tool tip away.
  for (QWidget* w : findChildren<QWidget*>()) {
    const QVariant tip = w->property("zqTip");
    if (tip.isValid()) w->setToolTip(on ? tip.toString() : QString());
  }
}

void frmPreferences::changeEvent(QEvent* event) {
  // Qt sends this event on losing activation as well, so the second test limits the refresh to the
  // moment the dialog becomes active. The base class still gets every event.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetTooltips();
  QDialog::changeEvent(event);
}

bool frmPreferences::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == txtColumn[kColumnZ2] || watched == txtColumn[kColumnDrift])) {
    // The covariate and the drift exclude each other: a press in one while the other holds a
    // column says so and goes to the other.
    const bool drift = watched == txtColumn[kColumnDrift];
    // The partner box: a press in drift looks at the covariate, and a press in the covariate looks
    // at drift.
    QLineEdit* other = txtColumn[drift ? kColumnZ2 : kColumnDrift];
    // A partner whose text gives no column, or column 0, counts as free, so the press goes
    // through. With 5 in the partner box it is blocked.
    if (ColumnOfText(FromQt(other->text())).value_or(0) != 0) {
      MsgBox(drift ? kDriftWithCovariateMessage : kCovariateWithDriftMessage, titles::Alert, MsgButtons::OK,
             MsgIcon::Warning);
      other->setFocus(Qt::MouseFocusReason);
      // Reporting the press as handled keeps it from the box that was clicked; otherwise that box
      // could take the focus back from its partner.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmPreferences::OnTabChanged(int index) {
  QWidget* page = tabPreferences->widget(index);
  // Both the tab widget and the dialog carry the topic of the visible page, so help agrees
  // whichever of the two is asked. The second call copies the value just set.
  SetHelpContext(tabPreferences, HelpOfKey(page ? page->objectName() : QString()));
  SetHelpContext(this, HelpContext(tabPreferences));
}

// Reached from the toggled signal and directly from ShowForm, so it must give the same result when
// it runs twice with the same index.
void frmPreferences::FormatOptionSelected(int row, int index) {
  // "User-defined" opens the decimals box and its arrows; "Automatic" closes them. The box
  // keeps its text either way.
  const bool user = index == 1;
  FormatPanel& p = format[row];
  p.txt->setEnabled(user);
  // The closed box takes the button face colour, so it looks like part of the panel instead of an
  // empty entry.
  SetBoxBackground(p.txt, user ? kWhite : State().buttonFaceColor);
  p.up->setEnabled(user);
  p.down->setEnabled(user);
}

void frmPreferences::VariogramBoxClicked(QCheckBox* box, bool checked) {
  // While the dialog is filled, the boxes only repeat stored values, so there is nothing to ask.
  if (dialogLoading_) return;
  const bool offset = box == chkSemOffset;
  // Each box has its own rule for whether the new state matters. When the rule answers no, the
  // change stands without a question.
  if (!(offset ? OffsetChangeErasesVariograms(checked) : SubsampleChangeErasesVariograms(checked))) return;
  // OK keeps the new state in the box only; the preference is written at Save/Exit. Cancel sets
  // the box back, which sends toggled again and brings this method back in with the former state.
  if (MsgBox(offset ? kOffsetNote : kSubsampleNote, titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning) ==
      MsgAnswer::Cancel)
    box->setChecked(!checked);  // back to the choice in effect: this click asks nothing
}

void frmPreferences::ColorPanelClicked(QPushButton* panel, const char* title) {
  const auto chosen = ChooseColor(this, ToQColor(PanelColor(panel)), title);
  // Nothing is returned when the user leaves the colour dialog without choosing, and the panel
  // then keeps its colour. A chosen colour stays on the button until the form is saved.
  if (chosen) SetPanelColor(panel, FromQColor(*chosen));
}

void frmPreferences::Spin(QLineEdit* box, const SpinRule& rule, bool up) {
  // SpinBoxText works out the next text from the current one and the rule. When it returns nothing
  // the box is left as it is.
  if (const auto t = SpinBoxText(FromQt(box->text()), rule, up)) box->setText(ToQt(*t));
}

// --- The form ------------------------------------------------------------------------------

PreferenceForm frmPreferences::ReadForm() const {
  // Collects the texts just as they stand in the boxes, without converting or checking them.
  // Saving and the four reset buttons all start from this copy, so a control added to the dialog
  // has to be added both here and in ShowForm.
  PreferenceForm f;
  f.missingValue = FromQt(txtMissingValueIndicator->text());
  f.toolTips = chkToolTips->isChecked();
  f.showAllWarnings = chkShowAllWarnings->isChecked();
  f.zNameInWindowTitle = chkZNameInWindowTitle->isChecked();
  f.windowBackground = PanelColor(pnlWindowBackgroundColor);
  f.graphBackground = PanelColor(pnlGraphBackgroundColor);
  for (int row = 0; row < kFormatRows; ++row) {
    // The decimals text is taken even when the row is set to Automatic, so switching the option
    // does not lose the number.
    f.formatDecimals[row] = FromQt(format[row].txt->text());
    f.formatAutomatic[row] = format[row].opt[0]->isChecked();
  }
  // This is -1 when the list has no current entry.
  f.presetIndex = boxInputFormatType->currentIndex();
  f.fileExtension = FromQt(txtFileExtension->text());
  for (int b = 0; b < kColumnBoxes; ++b) f.columns[b] = FromQt(txtColumn[b]->text());
  f.dataDecimals = FromQt(wsDataDecimals.txt->text());
  f.rebuildOnImport = chkDefaultRebuildOnImport->isChecked();
  f.rebuildOnReassign = chkDefaultRebuildOnReassign->isChecked();
  f.activeLagPercent = FromQt(activeLagPercent.txt->text());
  f.nLagIntervals = FromQt(nLagIntervals.txt->text());
  f.nSubsamples = FromQt(nSubsamples.txt->text());
  f.nSimulations = FromQt(nSimulations.txt->text());
  f.idwPower = FromQt(txtIDWPower->text());
  f.idwSmoothing = FromQt(txtIDWSmoothing->text());
  f.semOffset = chkSemOffset->isChecked();
  f.autoAnisoMap = chkAutoAnisoMap->isChecked();
  f.subsample = chkSubsample->isChecked();
  f.idwNormal = chkIDWNormal->isChecked();
  f.useDifferentSeed = chkUseDifferentSeed->isChecked();
  f.useMultigridRefinements = chkUseMultigridRefinements->isChecked();
  f.reportVarianceAsSD = chkReportVarianceAsSD->isChecked();
  f.autoDrawMap = chkAutoDrawMap->isChecked();
  return f;
}

void frmPreferences::ShowForm(const PreferenceForm& f) {
  // In the order the dialog fills its controls: a check box or option set here runs its rule.
  txtMissingValueIndicator->setText(ToQt(f.missingValue));
  chkToolTips->setChecked(f.toolTips);
  chkShowAllWarnings->setChecked(f.showAllWarnings);
  chkZNameInWindowTitle->setChecked(f.zNameInWindowTitle);
  SetPanelColor(pnlWindowBackgroundColor, f.windowBackground);
  SetPanelColor(pnlGraphBackgroundColor, f.graphBackground);
  // Sends toggled only if the state really changes. Outside opening, that can raise the variogram
  // question, and answering Cancel leaves the box different from f.
  chkSemOffset->setChecked(f.semOffset);
  chkIDWNormal->setChecked(f.idwNormal);
  txtIDWPower->setText(ToQt(f.idwPower));
  txtIDWSmoothing->setText(ToQt(f.idwSmoothing));
  chkAutoDrawMap->setChecked(f.autoDrawMap);
  chkAutoAnisoMap->setChecked(f.autoAnisoMap);
  // Text first, then option: the option decides only whether the box is open, not what it holds.
  for (int row = 0; row < kFormatRows; ++row) {
    format[row].txt->setText(ToQt(f.formatDecimals[row]));
    // Automatic is option 0 and User-defined option 1, the same indexes as in BuildFormatPanel.
    const int index = f.formatAutomatic[row] ? 0 : 1;
    format[row].opt[index]->setChecked(true);
    FormatOptionSelected(row, index);  // also when the option was selected already
  }
  // Setting this text runs the textChanged handler, so a pattern from the form is corrected in the
  // same way as a typed one.
  txtFileExtension->setText(ToQt(f.fileExtension));
  // Written directly, without the rule that judges a typed column; conflicts between the boxes are
  // looked for again when the form is saved.
  for (int b = 0; b < kColumnBoxes; ++b) txtColumn[b]->setText(ToQt(f.columns[b]));
  chkDefaultRebuildOnReassign->setChecked(f.rebuildOnReassign);
  chkDefaultRebuildOnImport->setChecked(f.rebuildOnImport);
  wsDataDecimals.txt->setText(ToQt(f.dataDecimals));
  activeLagPercent.txt->setText(ToQt(f.activeLagPercent));
  nLagIntervals.txt->setText(ToQt(f.nLagIntervals));
  chkSubsample->setChecked(f.subsample);
  nSubsamples.txt->setText(ToQt(f.nSubsamples));
  nSimulations.txt->setText(ToQt(f.nSimulations));
  chkUseDifferentSeed->setChecked(f.useDifferentSeed);
  chkUseMultigridRefinements->setChecked(f.useMultigridRefinements);
  chkReportVarianceAsSD->setChecked(f.reportVarianceAsSD);
  // A change of index here runs the selection handler, which writes the type into
  // State().baseImport at once.
  boxInputFormatType->setCurrentIndex(f.presetIndex);
}

// --- Buttons -------------------------------------------------------------------------------

void frmPreferences::cmdResetGeneral_Click() {
  State().cancelFlag = false;
  // Reading the whole form first keeps unsaved entries: the reset works on this copy, and whatever
  // it leaves alone goes back to the controls as it was typed.
  PreferenceForm f = ReadForm();
  ResetGeneralTab(f, State().preferenceDefaults);
  ShowForm(f);
}

void frmPreferences::cmdResetData_Click() {
  State().cancelFlag = false;
  PreferenceForm f = ReadForm();
  // Unlike the other two tab resets, this one is also given the import record, the one the file
  // type list writes to directly.
  ResetDataTab(f, State().preferenceDefaults, State().baseImport);
  ShowForm(f);
}

void frmPreferences::cmdResetAnalyses_Click() {
  State().cancelFlag = false;
  PreferenceForm f = ReadForm();
  // Showing the result may ask about the offset or the subsample, since dialogLoading_ is false by
  // now.
  ResetAnalysesTab(f, State().preferenceDefaults);
  ShowForm(f);
}

void frmPreferences::cmdGlobalReset_Click() {
  State().cancelFlag = false;
  PreferenceForm f = ReadForm();
  // Works on the form alone, without being handed the defaults as the tab resets are. Like them it
  // fills the controls again; the preferences are stored later by Save/Exit.
  GlobalReset(f);
  ShowForm(f);
}

void frmPreferences::cmdExit_Click() {
  // The button can be pressed from the keyboard while a box still has the focus. Committing that
  // entry first lets ReadForm see its final text.
  CommitTextEntry(focusWidget());
  const PreferenceForm f = ReadForm();
  // Two default columns on one column (or a covariate beside a drift) are not saved.
  if (const auto conflict = FindColumnConflict(f.columns)) {
    // The message comes before anything is stored, so the records are still untouched when the
    // user goes back to correct the columns.
    MsgBox(conflict->message, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    // The column boxes are on the second tab. It has to be in front before the focus is set, or
    // the focus would go to a box on a hidden page.
    tabPreferences->setCurrentIndex(1);
    txtColumn[conflict->box]->setFocus(Qt::OtherFocusReason);
    // Leaves the dialog open with all entries in place.
    return;
  }
  // The callbacks let StorePreferenceForm bring about changes in other windows without knowing
  // them. They check for the main window, because Instance may return null.
  PreferenceEffects effects;
  effects.refreshWindowCaptions = [] {
    if (frmTop* top = frmTop::Instance()) top->RefreshWindowCaptions();
  };
  effects.setWindowBackground = [](Rgb color) {
    if (frmTop* top = frmTop::Instance()) top->mdiArea()->setBackground(ToQColor(color));
  };
  // Passes on the former background colour, so the hook can tell which one is to be replaced.
  effects.replaceGraphBackground = [](Rgb old) { CallHook(Hooks().replaceGraphBackgroundColor, old); };
  // Storing comes before accept, so the new values are in the records when the modal run ends.
  StorePreferenceForm(f, effects);
  accept();
}

void frmPreferences::cmdCancel_Click() {
  State().cancelFlag = false;
  // Discarding the form would not be enough, since the file type list writes into State() while
  // the dialog is open.
  RestorePreferenceSnapshot(snapshot_);
  // Calls the base class by name: this class's own reject leads back to cmdCancel_Click and would
  // recurse without end.
  QDialog::reject();
}

// Qt sends the Escape key and the title bar's close button through reject, so they undo the
// changes just as the Cancel button does.
void frmPreferences::reject() { cmdCancel_Click(); }

// --- Registration --------------------------------------------------------------------------

void RegisterPreferencesCommands() {
  RegisterCommand("ID_Preferences", [] {
    frmTop* top = frmTop::Instance();
    // A new dialog is built for each call, so its constructor reads the current records and takes
    // a fresh snapshot for Cancel.
    auto* dialog = new frmPreferences(top);
    RunModalDialog(*dialog);
    delete dialog;  // unload: the position is saved
    // Runs after the dialog is gone, whether it was saved or cancelled, and is skipped when there
    // is no main window.
    if (top) top->RebuildWindowsMenu();
  });
}

}  // namespace zq
