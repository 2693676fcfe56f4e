// The graph settings dialog: its controls, tabs, hints, tool tips and handlers (see
// frmGraphAnnotate.h). Filling and storing are in frmGraphAnnotateStore.cpp.
#include "graph_settings/frmGraphAnnotate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "graph_settings/graph_editor_rules.h"
#include "maps/map_state.h"
#include "platform/chart_output.h"
#include "platform/chart_renderer.h"
#include "platform/choice_list_qt.h"
#include "platform/dialog_runner_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/form_position.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Builds the modal dialog that edits a graph's settings and turns the events of its controls into
// corrected texts and change marks. The constructor makes the pages, then attaches the text rules
// and the signal handlers, and last restores the position and tab. Edits meet in MarkChanged,
// which records the control and raises the shared graphChanged flag; OK and Apply Now call Store
// only when that flag is set. The contour count and symbol shape go into the working records in
// State() at once. The two sub-dialogs work on those records too, so copies are taken before they
// open.
constexpr const char* kName = "frmGraphAnnotate";
// The letters go into object names such as txtXAxisMin and into captions. Their index 0, 1, 2 is
// also the index into axis[].
constexpr const char* kLetters[3] = {"X", "Y", "Z"};
// These frame names follow no pattern in the axis letter, so they are listed by axis index instead
// of being put together from kLetters like the names of the boxes.
constexpr const char* kRangeFrames[3] = {"Frame3D7", "Frame3D5", "SSFrame4"};
constexpr const char* kTickFrames[3] = {"fraXAxisTicks", "SSFrame2", "fraZAxisTicks"};
// A key is the object name of its page. It selects the help topic and is what the destructor
// stores as the last tab, so a renamed key no longer matches a stored one. The order must agree
// with kTabCaptions, with pages[] in the constructor and with ids[] in HelpOfKey.
constexpr const char* kTabKeys[4] = {"general", "axis scaling", "axis titles", "contour details"};
constexpr const char* kTabCaptions[4] = {"General", "Axis Scaling", "Axis Titles, Labels", "Contour Details"};
constexpr Rgb kWhite = MakeRgb(255, 255, 255);

// Looks the key up in kTabKeys without regard to case and returns the topic at the same index. A
// key that matches none, such as the empty name OnTabChanged passes when there is no page, gives
// the General topic.
int HelpOfKey(const QString& key) {
  const int ids[4] = {frmGraphAnnotate::kHelpGeneral, frmGraphAnnotate::kHelpAxisScaling,
                      frmGraphAnnotate::kHelpAxisTitles, frmGraphAnnotate::kHelpContours};
  for (int i = 0; i < 4; ++i)
    if (key.compare(kTabKeys[i], Qt::CaseInsensitive) == 0) return ids[i];
  return frmGraphAnnotate::kHelpGeneral;
}

QLabel* SunkenLabel(const QString& name, int width, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(width);
  return l;
}

QLineEdit* Box(const QString& name, int width, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  // Width 0 leaves the box free to stretch in its layout, as the long title and footnote texts
  // need; a positive width fixes it for short numbers.
  if (width > 0) e->setFixedWidth(width);
  return e;
}

QComboBox* List(const QString& name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(false);
  return c;
}

QGroupBox* Frame(const QString& name, const QString& caption, QWidget* parent) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(name);
  return f;
}

// Returns the widget with its own type, so a control can be created, named and stored in its
// member in one expression. The names matter at run time: ConnectHandlers finds fraRelativeSize by
// name, and the page names are the tab keys.
template <class T>
T* Named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

}  // namespace

// The colour is read from the zqColor property, not from what is painted, so a panel has to get
// its colour through SetPanelColor. A button without the property gives 0.
Rgb PanelColor(const QPushButton* panel) { return panel->property("zqColor").toInt(); }

void SetPanelColor(QPushButton* panel, Rgb color) {
  // The property holds the value that PanelColor returns, and the style sheet only shows it. A
  // colour put into the style sheet alone would be seen but not read back.
  panel->setProperty("zqColor", color);
  const QColor c = ToQColor(color);
  // A button with a style sheet background no longer gets its native frame, so the normal, focused
  // and disabled borders are spelled out. Without the focus rule a keyboard user could not see
  // which panel is selected.
  panel->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #808080; }"
                               "QPushButton:focus { border: 2px solid palette(highlight); }"
                               "QPushButton:disabled { border: 1px solid #c0c0c0; }")
                           .arg(c.name()));
}

// The font colour is kept in the label's palette as its text colour, so whatever sets that palette
// also sets the value read here.
Rgb FontLabelColor(const QLabel* label) { return FromQColor(label->palette().color(QPalette::WindowText)); }

// --- Load, unload -----------------------------------------------------------------------

frmGraphAnnotate::frmGraphAnnotate(QWidget* parent) : QDialog(parent) {
  setObjectName(kName);
  setWindowTitle("Graph Settings");
  // setWindowFlags replaces the whole set, so the title bar gets just what is named here: a title
  // and a close box. The last flag asks for the thin fixed-size frame on Windows.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  tabGraphAnnotate = Named(new QTabWidget(this), "tabGraphAnnotate");
  // A braced list is evaluated left to right, so the pages are built in tab order. The builders
  // have to run before InstallEntries and ConnectHandlers, which use the control pointers they
  // set.
  QWidget* pages[4] = {BuildGeneralTab(), BuildAxisScalingTab(), BuildAxisTitlesTab(), BuildContourTab()};
  for (int i = 0; i < 4; ++i) {
    pages[i]->setObjectName(kTabKeys[i]);
    tabGraphAnnotate->addTab(pages[i], kTabCaptions[i]);
  }
  cmdExit = Named(new QPushButton("&OK", this), "cmdExit");
  cmdApplyNow = Named(new QPushButton("Apply Now", this), "cmdApplyNow");
  cmdCancel = Named(new QPushButton("&Cancel", this), "cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {cmdExit, cmdApplyNow, cmdCancel}) {
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabGraphAnnotate);
  layout->addLayout(buttons);
  // Ties the window to the size hint of its layout: it grows or shrinks by itself when controls
  // are shown or hidden, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Rules and handlers come after the lists have their items. The first item added to a combo box
  // becomes current and emits currentIndexChanged; with the handlers already connected, building
  // the dialog would call MarkChanged and SymbolTypeClicked.
  InstallEntries();
  ConnectHandlers();
  Describe(this, nullptr, "");
  Describe(tabGraphAnnotate->tabBar(), nullptr, "");
  Describe(SSActiveTabs1->tabBar(), nullptr, "");

  // Load: the help topic of the tab selected now, the position, then the tab of last time.
  const int help = HelpOfKey(tabGraphAnnotate->currentWidget()->objectName());
  // Set by hand because OnTabChanged is not connected yet. It is connected just below, before the
  // last tab is restored, so that a switch to that tab brings its own help topic.
  SetHelpContext(this, help);
  SetHelpContext(tabGraphAnnotate, help);
  connect(tabGraphAnnotate, &QTabWidget::currentChanged, this, &frmGraphAnnotate::OnTabChanged);
  adjustSize();
  RestoreDialogPosition(*this, kName);
  // Pages are found by name and not by index. With no stored name the loop does not run, and a
  // name that no page carries changes nothing, so the current tab stays in both cases.
  const QString last = ToQt(GetLastTab(kName, "tabGraphAnnotate"));
  for (int i = 0; i < tabGraphAnnotate->count() && !last.isEmpty(); ++i)
    if (tabGraphAnnotate->widget(i)->objectName().compare(last, Qt::CaseInsensitive) == 0)
      tabGraphAnnotate->setCurrentIndex(i);
}

frmGraphAnnotate::~frmGraphAnnotate() {
  // The child widgets still exist here, since QObject deletes them later, in the base destructor,
  // so the current page can be read. The position and tab are saved whether the dialog ended with
  // OK or Cancel.
  SaveDialogPosition(*this, kName);
  if (QWidget* page = tabGraphAnnotate->currentWidget()) SaveLastTab(kName, "tabGraphAnnotate", FromQt(page->objectName()));
}

void frmGraphAnnotate::OnTabChanged(int index) {
  // widget() returns null for an index without a page, such as -1 when no tab is left. The empty
  // name then leads to the General topic.
  QWidget* page = tabGraphAnnotate->widget(index);
  const int help = HelpOfKey(page ? page->objectName() : QString());
  SetHelpContext(tabGraphAnnotate, help);
  // The dialog's topic is read back from the tab widget, so the two stay the same.
  SetHelpContext(this, HelpContext(tabGraphAnnotate));
}

// --- Building -----------------------------------------------------------------------------

frmGraphAnnotate::FontGroup frmGraphAnnotate::BuildFontGroup(const QString& frameName, const QString& prefix,
                                                             const QString& buttonName, const QString& buttonCaption,
                                                             QWidget* parent) {
  // The three labels hold the chosen font as well as showing it: FontButtonClicked hands them to
  // SetupFontDialog, and no other copy of the font is made here.
  FontGroup g;
  g.frame = Frame(frameName, "Font", parent);
  g.name = SunkenLabel(prefix + "FontName", 110, g.frame);
  g.size = SunkenLabel(prefix + "FontSize", 28, g.frame);
  g.style = SunkenLabel(prefix + "FontStyle", 80, g.frame);
  g.change = Named(new QPushButton(buttonCaption, g.frame), buttonName);
  auto* h = new QHBoxLayout(g.frame);
  h->setContentsMargins(6, 2, 6, 4);
  h->addWidget(g.name, 3);
  h->addWidget(g.size, 1);
  h->addWidget(g.style, 2);
  h->addWidget(g.change);
  return g;
}

QPushButton* frmGraphAnnotate::ColorPanel(const QString& name, const QString& dialogTitle, QWidget* parent) {
  auto* p = Named(new QPushButton(parent), name);
  p->setFixedSize(52, 20);
  // The title travels with the button, so the one handler ColorPanelClicked can serve the
  // different panels and still open the colour dialog under the right heading. It is the
  // accessible name too, because the button has no text.
  p->setProperty("zqColorTitle", dialogTitle);
  p->setAccessibleName(dialogTitle);
  SetPanelColor(p, 0);
  connect(p, &QPushButton::clicked, this, [this, p] { ColorPanelClicked(p); });
  return p;
}

QWidget* frmGraphAnnotate::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto textFrame = [&](QGroupBox*& frame, const QString& name, const QString& caption, QLineEdit*& box,
                       const QString& boxName, FontGroup& font, const QString& fontFrame, const QString& prefix,
                       const QString& button, const QString& buttonCaption) {
    // `frame`, `box` and `font` are references to members, so one call builds a row and also sets
    // its three members. The rows appear in the order of the calls: title, footnote, legend.
    frame = Frame(name, caption, page);
    box = Box(boxName, 0, frame);
    font = BuildFontGroup(fontFrame, prefix, button, buttonCaption, frame);
    auto* h = new QHBoxLayout(frame);
    h->addWidget(box, 1);
    h->addWidget(font.frame, 1);
    v->addWidget(frame);
  };
  textFrame(fraGraphTitle, "fraGraphTitle", "Graph Title", txtGraphTitle, "txtGraphTitle", titleFont, "Frame3D2",
            "lblGraphTitle", "cmdGraphTitleFontChange", "C&hange");
  textFrame(fraGraphFootnote, "fraGraphFootnote", "Graph Footnote", txtGraphFootnote, "txtGraphFootnote",
            footnoteFont, "SSFrame1", "lblGraphFootnote", "cmdGraphFootnoteFontChange", "Chan&ge");
  textFrame(fraLegend, "fraLegend", "Legend", txtLegend, "txtLegend", legendFont, "SSFrame3", "lblGraphLegend",
            "cmdGraphLegendFontChange", "Chang&e");
  // A plain label ignores clicks. Through this filter a press on the title's size or style acts as
  // its Change button (see eventFilter).
  for (QLabel* l : {titleFont.size, titleFont.style}) l->installEventFilter(this);

  SSActiveTabs1 = Named(new QTabWidget(page), "SSActiveTabs1");
  // Graph Colors.
  auto* colors = new QWidget;
  auto* cg = new QGridLayout(colors);
  pnlPlotExterior = ColorPanel("pnlPlotExterior", "Plot Exterior Color", colors);
  pnlPlotInterior = ColorPanel("pnlPlotInterior", "Plot Interior Color", colors);
  pnlLegendInterior = ColorPanel("pnlLegendInterior", "Legend Interior Color", colors);
  lblGraphLegendInterior = Named(new QLabel("Legend interior", colors), "lblGraphLegendInterior");
  cg->addWidget(new QLabel("Plot exterior", colors), 0, 0);
  cg->addWidget(pnlPlotExterior, 0, 1);
  cg->addWidget(new QLabel("Plot interior", colors), 1, 0);
  cg->addWidget(pnlPlotInterior, 1, 1);
  cg->addWidget(lblGraphLegendInterior, 2, 0);
  cg->addWidget(pnlLegendInterior, 2, 1);
  chkGraphPlotInteriorBox = Named(new QCheckBox("Box around plot interior", colors), "chkGraphPlotInteriorBox");
  cmdGraphColorDefault = Named(new QPushButton("&Default", colors), "cmdGraphColorDefault");
  cg->addWidget(chkGraphPlotInteriorBox, 0, 3);
  cg->addWidget(cmdGraphColorDefault, 2, 3, Qt::AlignLeft);
  // Column 2 holds nothing and serves as a gap of 30 pixels between the colour panels and the
  // controls at the right. Column 4 takes the spare width, so the rest stays packed to the left.
  cg->setColumnMinimumWidth(2, 30);
  cg->setColumnStretch(4, 1);
  SSActiveTabs1->addTab(colors, "Graph Colors");
  // Borders.
  auto* borders = new QWidget;
  auto* bg = new QGridLayout(borders);
  bg->addWidget(new QLabel("Border", borders), 0, 1);
  bg->addWidget(new QLabel("Width", borders), 0, 2);
  lblBordersGraph = Named(new QLabel("Graph", borders), "lblBordersGraph");
  boxBordersGraph = List("boxBordersGraph", borders);
  txtBordersGraphWidth = Box("txtBordersGraphWidth", 40, borders);
  chkBordersGraphPrint = Named(new QCheckBox("Print", borders), "chkBordersGraphPrint");
  lblBordersLegend = Named(new QLabel("Legend", borders), "lblBordersLegend");
  boxBordersLegend = List("boxBordersLegend", borders);
  txtBordersLegendWidth = Box("txtBordersLegendWidth", 40, borders);
  chkBordersLegendPrint = Named(new QCheckBox("Print", borders), "chkBordersLegendPrint");
  // Row r of the table lands in grid row r + 1, below the headings: the Legend row, r = 1, goes to
  // grid row 2.
  QWidget* borderRows[2][4] = {{lblBordersGraph, boxBordersGraph, txtBordersGraphWidth, chkBordersGraphPrint},
                               {lblBordersLegend, boxBordersLegend, txtBordersLegendWidth, chkBordersLegendPrint}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) bg->addWidget(borderRows[r][c], r + 1, c);
  bg->setColumnStretch(4, 1);
  SSActiveTabs1->addTab(borders, "Borders");
  // Lines.
  auto* lines = new QWidget;
  auto* lg = new QGridLayout(lines);
  lg->addWidget(new QLabel("Pattern", lines), 0, 1);
  lg->addWidget(new QLabel("Width", lines), 0, 2);
  lg->addWidget(new QLabel("Color", lines), 0, 3);
  lblLinesModel = Named(new QLabel("Model", lines), "lblLinesModel");
  boxLineModelPattern = List("boxLineModelPattern", lines);
  txtLinesModelWidth = Box("txtLinesModelWidth", 40, lines);
  pnlLinesModelColor = ColorPanel("pnlLinesModelColor", "Model Line Color", lines);
  lblLinesSVar = Named(new QLabel("Sample Variance", lines), "lblLinesSVar");
  boxLinesSvarPattern = List("boxLinesSvarPattern", lines);
  txtLinesSvarWidth = Box("txtLinesSvarWidth", 40, lines);
  pnlLinesSVarColor = ColorPanel("pnlLinesSVarColor", "Sample Variance Line Color", lines);
  QWidget* lineRows[2][4] = {{lblLinesModel, boxLineModelPattern, txtLinesModelWidth, pnlLinesModelColor},
                             {lblLinesSVar, boxLinesSvarPattern, txtLinesSvarWidth, pnlLinesSVarColor}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) lg->addWidget(lineRows[r][c], r + 1, c);
  lg->setColumnStretch(4, 1);
  SSActiveTabs1->addTab(lines, "Lines");
  v->addWidget(SSActiveTabs1);
  v->addStretch(1);

  // A list position can be turned into a code through ListCode, as SymbolTypeClicked does for
  // shapes. The items therefore have to stay in the order of their tables, without sorting or
  // extra entries.
  for (auto [list, items] : {std::pair{boxBordersGraph, GraphList::Border}, std::pair{boxBordersLegend, GraphList::Border},
                             std::pair{boxLineModelPattern, GraphList::LinePattern},
                             std::pair{boxLinesSvarPattern, GraphList::LinePattern}}) {
    if (items == GraphList::Border)
      for (const char* t : kBorderItems) list->addItem(t);
    else
      for (const char* t : kLinePatternItems) list->addItem(t);
  }
  return page;
}

QGroupBox* frmGraphAnnotate::BuildAxisScaling(int a) {
  AxisControls& c = axis[a];
  const QString L = kLetters[a];
  // The frame has no parent yet; BuildAxisScalingTab gives it to the page as soon as it is
  // returned.
  c.frame = Frame("fra" + L + "Axis", L + " Axis", nullptr);
  c.rangeFrame = Frame(kRangeFrames[a], "Numeric Range", c.frame);
  // The two buttons exclude each other because they share a parent, and the pairs of the other
  // axes have parents of their own. Index 0 is automatic and 1 user-defined, the same index that
  // OriginClicked receives.
  c.optOrigin[0] = Named(new QRadioButton("auto - zero origin", c.rangeFrame), "opt" + L + "AxisOrigin_0");
  c.optOrigin[1] = Named(new QRadioButton("user-defined", c.rangeFrame), "opt" + L + "AxisOrigin_1");
  c.txtMin = Box("txt" + L + "AxisMin", 80, c.rangeFrame);
  c.txtMax = Box("txt" + L + "AxisMax", 80, c.rangeFrame);
  auto* rg = new QGridLayout(c.rangeFrame);
  rg->addWidget(c.optOrigin[0], 0, 0, 1, 2);
  rg->addWidget(c.optOrigin[1], 1, 0, 1, 2);
  rg->addWidget(new QLabel("minimum", c.rangeFrame), 2, 0);
  rg->addWidget(c.txtMin, 2, 1);
  rg->addWidget(new QLabel("maximum", c.rangeFrame), 3, 0);
  rg->addWidget(c.txtMax, 3, 1);

  c.ticksFrame = Frame(kTickFrames[a], "Number of Ticks", c.frame);
  c.txtMajor = Box("txt" + L + "AxisMajorTicks", 40, c.ticksFrame);
  c.txtMinor = Box("txt" + L + "AxisMinorTicks", 40, c.ticksFrame);
  c.updMajorUp = Named(SpinArrow(Qt::UpArrow, c.ticksFrame), "upd" + L + "AxisMajorTicksUp");
  c.updMajorDown = Named(SpinArrow(Qt::DownArrow, c.ticksFrame), "upd" + L + "AxisMajorTicksDown");
  c.updMinorUp = Named(SpinArrow(Qt::UpArrow, c.ticksFrame), "upd" + L + "AxisMinorTicksUp");
  c.updMinorDown = Named(SpinArrow(Qt::DownArrow, c.ticksFrame), "upd" + L + "AxisMinorTicksDown");
  c.lblMajor = Named(new QLabel("major ticks", c.ticksFrame), "lbl" + L + "AxisMajorTicks");
  c.lblMinor = Named(new QLabel("minor ticks", c.ticksFrame), "lbl" + L + "AxisMinorTicks");
  auto* tg = new QGridLayout(c.ticksFrame);
  tg->addWidget(BoxWithSpin(c.txtMajor, c.updMajorUp, c.updMajorDown, c.ticksFrame), 0, 0);
  tg->addWidget(c.lblMajor, 0, 1);
  // The minor row lives in one widget so that it hides whole on a bar chart.
  auto* minorRow = new QWidget(c.ticksFrame);
  auto* mh = new QHBoxLayout(minorRow);
  mh->setContentsMargins(0, 0, 0, 0);
  mh->addWidget(BoxWithSpin(c.txtMinor, c.updMinorUp, c.updMinorDown, minorRow));
  mh->addWidget(c.lblMinor);
  mh->addStretch(1);
  minorRow->setObjectName("pnl" + L + "AxisMinorTicks");
  tg->addWidget(minorRow, 1, 0, 1, 2);
  tg->setColumnStretch(2, 1);

  auto* v = new QVBoxLayout(c.frame);
  v->addWidget(c.rangeFrame);
  v->addWidget(c.ticksFrame);
  v->addStretch(1);
  return c.frame;
}

QWidget* frmGraphAnnotate::BuildAxisScalingTab() {
  auto* page = new QWidget;
  scalingGrid_ = new QGridLayout(page);
  for (int a = 0; a < 3; ++a) {
    QGroupBox* f = BuildAxisScaling(a);
    f->setParent(page);
  }
  // Bars.
  FraBars = Frame("FraBars", "Bars", page);
  txtNumberofBars = Box("txtNumberofBars", 44, FraBars);
  updNumberofBarsUp = Named(SpinArrow(Qt::UpArrow, FraBars), "updNumberofBarsUp");
  updNumberofBarsDown = Named(SpinArrow(Qt::DownArrow, FraBars), "updNumberofBarsDown");
  boxElementPattern = List("boxElementPattern", FraBars);
  for (const char* t : kFillPatternItems) boxElementPattern->addItem(t);
  pnlBarColor = ColorPanel("pnlBarColor", "Bar Color", FraBars);
  auto* bg = new QGridLayout(FraBars);
  bg->addWidget(BoxWithSpin(txtNumberofBars, updNumberofBarsUp, updNumberofBarsDown, FraBars), 0, 0);
  bg->addWidget(new QLabel("number of bars", FraBars), 0, 1);
  bg->addWidget(boxElementPattern, 1, 0);
  bg->addWidget(new QLabel("pattern", FraBars), 1, 1);
  bg->addWidget(pnlBarColor, 2, 0);
  bg->addWidget(new QLabel("color", FraBars), 2, 1);
  bg->setRowStretch(3, 1);
  // Symbols.
  fraSymbols = Frame("fraSymbols", "Symbols", page);
  boxSymbolType = List("boxSymbolType", fraSymbols);
  for (const char* t : kSymbolShapeItems) boxSymbolType->addItem(t);
  txtSymbolSize = Box("txtSymbolSize", 40, fraSymbols);
  updSymbolSizeUp = Named(SpinArrow(Qt::UpArrow, fraSymbols), "updSymbolSizeUp");
  updSymbolSizeDown = Named(SpinArrow(Qt::DownArrow, fraSymbols), "updSymbolSizeDown");
  pnlSymbolColor = ColorPanel("pnlSymbolColor", "Bar Color", fraSymbols);
  chkSymbolsConnect = Named(new QCheckBox("Connect symbols", fraSymbols), "chkSymbolsConnect");
  auto* sg = new QGridLayout(fraSymbols);
  sg->addWidget(boxSymbolType, 0, 0);
  sg->addWidget(new QLabel("shape", fraSymbols), 0, 1);
  sg->addWidget(BoxWithSpin(txtSymbolSize, updSymbolSizeUp, updSymbolSizeDown, fraSymbols), 1, 0);
  sg->addWidget(new QLabel("size", fraSymbols), 1, 1);
  sg->addWidget(pnlSymbolColor, 2, 0);
  sg->addWidget(new QLabel("color", fraSymbols), 2, 1);
  sg->addWidget(chkSymbolsConnect, 3, 0, 1, 2);
  sg->setRowStretch(4, 1);
  // Posting symbols.
  fraPostingSymbols = Frame("fraPostingSymbols", "Posting Symbols", page);
  cmdDefinePostingSymbols = Named(new QPushButton("Define S&ymbols...", fraPostingSymbols), "cmdDefinePostingSymbols");
  auto* pv = new QVBoxLayout(fraPostingSymbols);
  pv->addWidget(cmdDefinePostingSymbols);
  pv->addStretch(1);

  scalingGrid_->addWidget(axis[0].frame, 0, 0);
  scalingGrid_->addWidget(axis[1].frame, 0, 1);
  // These four frames share the grid cell (0, 2) and would lie on top of one another if shown
  // together. Code that shows one of them has to hide the other three.
  for (QWidget* w : {static_cast<QWidget*>(axis[2].frame), static_cast<QWidget*>(FraBars),
                     static_cast<QWidget*>(fraSymbols), static_cast<QWidget*>(fraPostingSymbols)})
    scalingGrid_->addWidget(w, 0, 2);
  scalingGrid_->setColumnStretch(3, 1);
  scalingGrid_->setRowStretch(1, 1);
  return page;
}

QWidget* frmGraphAnnotate::BuildAxisFormat(int a) {
  AxisControls& c = axis[a];
  const QString L = kLetters[a];
  // Created without a parent; adding it to formatLayout_ makes fraAxisFormat its parent. The whole
  // row sits in this panel, so hiding the panel takes the title, decimals and exponential box of
  // the axis with it.
  c.pnlFormat = new QWidget;
  c.pnlFormat->setObjectName("pnl" + L + "AxisFormat");
  c.lblTitle = Named(new QLabel(L + " Axis Title", c.pnlFormat), "lbl" + L + "Axistitle");
  c.txtTitle = Box("txt" + L + "AxisTitle", 0, c.pnlFormat);
  c.lblTitle->setBuddy(c.txtTitle);
  c.txtDecimals = Box("txt" + L + "AxisDecimals", 36, c.pnlFormat);
  c.updDecimalsUp = Named(SpinArrow(Qt::UpArrow, c.pnlFormat), "upd" + L + "AxisDecimalsUp");
  c.updDecimalsDown = Named(SpinArrow(Qt::DownArrow, c.pnlFormat), "upd" + L + "AxisDecimalsDown");
  c.chkExponential = Named(new QCheckBox("exponential", c.pnlFormat), "chk" + L + "AxisExponential");
  auto* h = new QHBoxLayout(c.pnlFormat);
  h->setContentsMargins(0, 0, 0, 0);
  // The rows have separate layouts, so nothing else would line up their text boxes; one fixed
  // label width does.
  c.lblTitle->setFixedWidth(70);
  h->addWidget(c.lblTitle);
  h->addWidget(c.txtTitle, 1);
  h->addSpacing(10);
  h->addWidget(new QLabel("decimals", c.pnlFormat));
  h->addWidget(BoxWithSpin(c.txtDecimals, c.updDecimalsUp, c.updDecimalsDown, c.pnlFormat));
  h->addWidget(c.chkExponential);
  return c.pnlFormat;
}

QWidget* frmGraphAnnotate::BuildAxisTitlesTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  fraAxisFormat = Frame("fraAxisFormat", "Axis Format", page);
  formatLayout_ = new QVBoxLayout(fraAxisFormat);
  for (int a = 0; a < 3; ++a) formatLayout_->addWidget(BuildAxisFormat(a));
  v->addWidget(fraAxisFormat);
  auto* fonts = new QHBoxLayout;
  axisTitlesFont = BuildFontGroup("fraTitleFont", "lblAxisTitles", "cmdAxisTitlesFontChange", "Cha&nge", page);
  axisTitlesFont.frame->setTitle("Axis Titles Font");
  axisValuesFont = BuildFontGroup("fraValuesFont", "lblAxisValues", "cmdAxisValuesFontChange", "Chan&ge", page);
  axisValuesFont.frame->setTitle("Axis Values Font");
  fonts->addWidget(axisTitlesFont.frame);
  fonts->addWidget(axisValuesFont.frame);
  v->addLayout(fonts);
  auto* lines = Frame("fraAxisLines", "Axis Lines", page);
  chkAxisLinesAllsides = Named(new QCheckBox("Axes on all sides", lines), "chkAxisLinesAllsides");
  lblAxisLinesWidth = Named(new QLabel("width", lines), "lblAxisLinesWidth");
  txtAxisLinesWidth = Box("txtAxisLinesWidth", 40, lines);
  auto* lh = new QHBoxLayout(lines);
  lh->addWidget(chkAxisLinesAllsides);
  lh->addSpacing(20);
  lh->addWidget(txtAxisLinesWidth);
  lh->addWidget(lblAxisLinesWidth);
  lh->addStretch(1);
  v->addWidget(lines);
  v->addStretch(1);
  return page;
}

QWidget* frmGraphAnnotate::BuildContourTab() {
  auto* page = new QWidget;
  auto* g = new QGridLayout(page);
  auto* projection = Frame("fraProjection", "Projection", page);
  // The two buttons exclude each other within this frame, so a change of projection toggles both.
  // ConnectHandlers therefore listens to the 3-d button alone.
  optGraphType2 = Named(new QRadioButton("2-d", projection), "optGraphType_2");
  optGraphType3 = Named(new QRadioButton("3-d", projection), "optGraphType_3");
  auto* ph = new QHBoxLayout(projection);
  ph->addWidget(optGraphType2);
  ph->addWidget(optGraphType3);
  ph->addStretch(1);

  auto* surface = Frame("fraMapSurface", "Map Surface", page);
  chkSurfaceContour = Named(new QCheckBox("Contour lines", surface), "chkSurfaceContour");
  chkSurfaceColorBands = Named(new QCheckBox("Color bands", surface), "chkSurfaceColorBands");
  chkSurfaceSmoothing = Named(new QCheckBox("Smoothing", surface), "chkSurfaceSmoothing");
  chkSurfaceSolidPedestal = Named(new QCheckBox("Solid pedestal", surface), "chkSurfaceSolidPedestal");
  chkSurfaceWireframe = Named(new QCheckBox("Wireframe", surface), "chkSurfaceWireframe");
  lblSurfaceWireframeWeave = Named(new QLabel("weave", surface), "lblSurfaceWireframeWeave");
  txtSurfaceWireframeWeave = Box("txtSurfaceWireframeWeave", 40, surface);
  updSurfaceWireframeWeaveUp = Named(SpinArrow(Qt::UpArrow, surface), "updSurfaceWireframeWeaveUp");
  updSurfaceWireframeWeaveDown = Named(SpinArrow(Qt::DownArrow, surface), "updSurfaceWireframeWeaveDown");
  auto* sg = new QGridLayout(surface);
  sg->addWidget(chkSurfaceContour, 0, 0);
  sg->addWidget(chkSurfaceColorBands, 1, 0);
  sg->addWidget(chkSurfaceSmoothing, 2, 0);
  sg->addWidget(chkSurfaceSolidPedestal, 0, 1);
  sg->addWidget(chkSurfaceWireframe, 1, 1);
  auto* weave = new QHBoxLayout;
  weave->addWidget(BoxWithSpin(txtSurfaceWireframeWeave, updSurfaceWireframeWeaveUp, updSurfaceWireframeWeaveDown, surface));
  weave->addWidget(lblSurfaceWireframeWeave);
  sg->addLayout(weave, 2, 1);

  auto* levels = Frame("fraContourLevels", "Contour Levels, Color", page);
  txtNumberOfContours = Box("txtNumberOfContours", 40, levels);
  updNumberOfContoursUp = Named(SpinArrow(Qt::UpArrow, levels), "updNumberOfContoursUp");
  updNumberOfContoursDown = Named(SpinArrow(Qt::DownArrow, levels), "updNumberOfContoursDown");
  cmdContoursDefine = Named(new QPushButton("Define &Levels...", levels), "cmdContoursDefine");
  auto* lh = new QGridLayout(levels);
  lh->addWidget(BoxWithSpin(txtNumberOfContours, updNumberOfContoursUp, updNumberOfContoursDown, levels), 0, 0);
  lh->addWidget(new QLabel("number of contours", levels), 0, 1);
  lh->addWidget(cmdContoursDefine, 1, 0, 1, 2, Qt::AlignLeft);

  auto* legend = Frame("fraContourLegend", "Legend", page);
  chkShowLegend = Named(new QCheckBox("Show legend", legend), "chkShowLegend");
  optLegendContinuous = Named(new QRadioButton("Continuous", legend), "optLegendType_0");
  optLegendStepped = Named(new QRadioButton("Stepped", legend), "optLegendType_1");
  auto* lv = new QVBoxLayout(legend);
  lv->addWidget(chkShowLegend);
  lv->addWidget(optLegendContinuous);
  lv->addWidget(optLegendStepped);
  lv->addStretch(1);

  // Builds a frame with two check boxes and sets both members through the references. Ceiling and
  // floor differ only in names, captions and members.
  auto pair = [&](const QString& name, const QString& caption, QCheckBox*& lines, const QString& linesName,
                  QCheckBox*& bands, const QString& bandsName) {
    auto* f = Frame(name, caption, page);
    lines = Named(new QCheckBox("Contour lines", f), linesName);
    bands = Named(new QCheckBox("Color bands", f), bandsName);
    auto* fv = new QVBoxLayout(f);
    fv->addWidget(lines);
    fv->addWidget(bands);
    return f;
  };
  QGroupBox* ceiling = pair("fraMapCeiling", "Map Ceiling", chkCeilingContourLines, "chkCeilingContourLines",
                            chkCeilingColorBands, "chkCeilingColorBands");
  QGroupBox* floor = pair("fraMapFloor", "Map Floor", chkFloorContourLines, "chkFloorContourLines", chkFloorColorBands,
                          "chkFloorColorBands");
  auto* grid = Frame("fraGridLines", "Grid Lines", page);
  chkGridLinesX = Named(new QCheckBox("X", grid), "chkGridLinesX");
  chkGridLinesY = Named(new QCheckBox("Y", grid), "chkGridLinesY");
  chkGridLinesZ = Named(new QCheckBox("Z", grid), "chkGridLinesZ");
  auto* gh = new QHBoxLayout(grid);
  for (QCheckBox* c : {chkGridLinesX, chkGridLinesY, chkGridLinesZ}) gh->addWidget(c);
  gh->addStretch(1);
  // This frame is not kept in a member. ConnectHandlers finds it again as fraRelativeSize, so a
  // new name here has to be repeated there, or its Describe call is silently skipped.
  auto* proportion = Frame("fraRelativeSize", "3D Proportion", page);
  txtHeightWidth = Box("txtHeightWidth", 60, proportion);
  auto* rh = new QHBoxLayout(proportion);
  rh->addWidget(txtHeightWidth);
  rh->addWidget(new QLabel("height / width", proportion));
  rh->addStretch(1);

  g->addWidget(projection, 0, 0);
  g->addWidget(surface, 1, 0);
  g->addWidget(levels, 2, 0);
  g->addWidget(legend, 0, 1, 2, 1);
  g->addWidget(ceiling, 0, 2);
  g->addWidget(floor, 1, 2);
  g->addWidget(grid, 2, 1);
  g->addWidget(proportion, 2, 2);
  g->setRowStretch(3, 1);
  return page;
}

// --- Entry rules, handlers, hints ---------------------------------------------------------

void frmGraphAnnotate::InstallEntries() {
  // A box whose rule turns a text into a corrected whole number.
  auto whole = [this](QLineEdit* box, WholeBoxLimits limits, std::function<void(long)> then = {}) {
    // The order of the rule is fixed: refuse a text that gives no number, write the corrected
    // number back, mark the box, then run the extra step. That step gets the corrected number, not
    // the typed one. The captures are by value because the rule outlives this call and its
    // parameters.
    InstallTextEntry(box, {[this, box, limits, then](const QString& text) {
                             const auto n = ApplyWholeLimits(FromQt(text), limits);
                             if (!n) return EntryVerdict::Refuse();
                             box->setText(ToQt(PlainDigits(*n)));
                             MarkChanged(box);
                             // Most boxes pass no extra step; an empty std::function tests false,
                             // and calling it would throw.
                             if (then) then(*n);
                             return EntryVerdict::Accept();
                           },
                           {}, {}, EntryKeys::Whole});
  };
  for (QLineEdit* b : {txtBordersGraphWidth, txtBordersLegendWidth, txtAxisLinesWidth}) whole(b, kBorderWidthLimits);
  for (QLineEdit* b : {txtLinesModelWidth, txtLinesSvarWidth}) whole(b, kLineWidthLimits);
  whole(txtNumberofBars, kBarCountLimits);
  whole(txtSymbolSize, kSymbolSizeLimits);
  // The extra step sends a typed count through ContourCountChanged, so it reaches the contour
  // record in the same way as a count from the arrows.
  whole(txtNumberOfContours, kContourCountLimits, [this](long n) { ContourCountChanged(n); });
  txtNumberOfContours->installEventFilter(this);  // Enter applies the rule and stays (eventFilter)
  for (int a = 0; a < 3; ++a) {
    AxisControls& c = axis[a];
    whole(c.txtMajor, kMajorTickLimits);
    whole(c.txtMinor, kMinorTickLimits);
    // Exponential notation needs at least one decimal place.
    whole(c.txtDecimals, kDecimalsLimits, [&c](long n) {
      if (n == 0) c.chkExponential->setChecked(false);
    });
    // The two range boxes of an axis are judged as a pair, since each rule also reads the present
    // text of its partner. For txtMin the partner is txtMax, and the other way round.
    for (QLineEdit* b : {c.txtMin, c.txtMax}) {
      const bool isMin = b == c.txtMin;
      QLineEdit* partner = isMin ? c.txtMax : c.txtMin;
      InstallTextEntry(b, {[this, a, b, partner, isMin](const QString& text) {
                             // The record is read when the entry is judged, not when the rule is
                             // installed, so a format or range that has changed since then is
                             // taken into account.
                             GraphDetails& d = State().graphCurrentDetails;
                             std::string format;
                             std::optional<double> bound;
                             if (a < 2) {
                               format = (a == 0 ? d.xAxis : d.yAxis).numberFormat;
                             } else {
                               // The Z boxes can stand for either of two ranges, the Z axis or the
                               // error block. The format and the automatic limits have to come
                               // from the same block; otherwise one range would be judged by the
                               // limits of the other.
                               const bool error = ZBoxesEditErrorBlock(d, State().graphCurrentContours);
                               RangeBlock r = error ? ErrorRangeBlock(d) : RangeBlockOf(d.zAxis);
                               format = *r.numberFormat;
                               // A 3-D axis may not be narrower than the data.
                               if (d.chartKind == kChart3D) bound = isMin ? *r.autoMin : *r.autoMax;
                             }
                             // `bound` is set only for Z on a 3-D chart: autoMin for the minimum
                             // box, autoMax for the maximum box. For X, Y and other kinds of chart
                             // it is passed empty.
                             const auto t = RangeBoxText(FromQt(text), FromQt(partner->text()), isMin, format, bound);
                             if (!t) return EntryVerdict::Refuse();
                             b->setText(ToQt(*t));
                             MarkChanged(b);
                             return EntryVerdict::Accept();
                           },
                           {}, {}, EntryKeys::Real});
    }
  }
  // WeaveBoxText returns a finished text rather than a number, so this box cannot go through
  // `whole`. Otherwise the steps are the same: refuse, write back, mark, accept.
  InstallTextEntry(txtSurfaceWireframeWeave, {[this](const QString& text) {
                                                const auto t = WeaveBoxText(FromQt(text));
                                                if (!t) return EntryVerdict::Refuse();
                                                txtSurfaceWireframeWeave->setText(ToQt(*t));
                                                MarkChanged(txtSurfaceWireframeWeave);
                                                return EntryVerdict::Accept();
                                              },
                                              {}, {}, EntryKeys::Whole});
  // This box takes the keys of real numbers because the ratio can be a fraction, as its default of
  // 0.5 is.
  InstallTextEntry(txtHeightWidth, {[this](const QString& text) {
                                      const auto t = HeightWidthBoxText(FromQt(text));
                                      if (!t) return EntryVerdict::Refuse();
                                      txtHeightWidth->setText(ToQt(*t));
                                      MarkChanged(txtHeightWidth);
                                      return EntryVerdict::Accept();
                                    },
                                    {}, {}, EntryKeys::Real});
  // Free texts are accepted as they stand, whatever they hold; the rule is there to mark the box
  // as changed.
  for (QLineEdit* b : {txtGraphTitle, txtGraphFootnote, txtLegend, axis[0].txtTitle, axis[1].txtTitle, axis[2].txtTitle})
    InstallTextEntry(b, {[this, b](const QString&) {
                           MarkChanged(b);
                           return EntryVerdict::Accept();
                         },
                         {}, {}, EntryKeys::Any});
}

void frmGraphAnnotate::ConnectHandlers() {
  connect(cmdExit, &QPushButton::clicked, this, &frmGraphAnnotate::cmdExit_Click);
  connect(cmdApplyNow, &QPushButton::clicked, this, &frmGraphAnnotate::cmdApplyNow_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmGraphAnnotate::cmdCancel_Click);
  connect(cmdGraphColorDefault, &QPushButton::clicked, this, &frmGraphAnnotate::cmdGraphColorDefault_Click);
  connect(cmdContoursDefine, &QPushButton::clicked, this, &frmGraphAnnotate::cmdContoursDefine_Click);
  connect(cmdDefinePostingSymbols, &QPushButton::clicked, this, &frmGraphAnnotate::cmdDefinePostingSymbols_Click);
  // `g` points to a member of the dialog and is captured by value, so each button keeps its own
  // font group. A reference to the loop variable would dangle once the loop is over.
  for (FontGroup* g : {&titleFont, &footnoteFont, &legendFont, &axisTitlesFont, &axisValuesFont})
    connect(g->change, &QPushButton::clicked, this, [this, g] { FontButtonClicked(*g); });
  // currentIndexChanged also comes when code sets the index, not only when the user chooses.
  // MarkChanged ignores it while filling_ is set, so code that fills these lists has to run with
  // that flag on.
  for (QComboBox* list : {boxBordersGraph, boxBordersLegend, boxElementPattern, boxLineModelPattern, boxLinesSvarPattern})
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { MarkChanged(list); });
  // Connected apart from the other lists because a new shape also has to go into the working
  // record. SymbolTypeClicked marks the list itself.
  connect(boxSymbolType, &QComboBox::currentIndexChanged, this, &frmGraphAnnotate::SymbolTypeClicked);
  for (QComboBox* list :
       {boxBordersGraph, boxBordersLegend, boxElementPattern, boxLineModelPattern, boxLinesSvarPattern, boxSymbolType})
    InstallChoiceOnlyList(list);
  for (int a = 0; a < 3; ++a) {
    AxisControls& c = axis[a];
    // A change of origin toggles both buttons, one off and one on. Acting only on the one that
    // goes on gives a single OriginClicked call, with the index of the new choice.
    for (int i = 0; i < 2; ++i)
      connect(c.optOrigin[i], &QRadioButton::toggled, this, [this, a, i](bool on) {
        if (on) OriginClicked(a, i);
      });
    connect(c.chkExponential, &QCheckBox::toggled, this, [this, a](bool on) { ExponentialClicked(a, on); });
    // The arrows have their limits as literals here, while typed numbers are held to the limits
    // named in InstallEntries. A new range has to be entered in both places, or arrows and
    // keyboard would allow different numbers.
    connect(c.updMajorUp, &QToolButton::clicked, this, [this, &c] { Spin(c.txtMajor, 2, 99, true); });
    connect(c.updMajorDown, &QToolButton::clicked, this, [this, &c] { Spin(c.txtMajor, 2, 99, false); });
    connect(c.updMinorUp, &QToolButton::clicked, this, [this, &c] { Spin(c.txtMinor, 0, 99, true); });
    connect(c.updMinorDown, &QToolButton::clicked, this, [this, &c] { Spin(c.txtMinor, 0, 99, false); });
    connect(c.updDecimalsUp, &QToolButton::clicked, this, [this, &c] { Spin(c.txtDecimals, 0, 9, true); });
    connect(c.updDecimalsDown, &QToolButton::clicked, this, [this, &c] { Spin(c.txtDecimals, 0, 9, false); });
  }
  connect(updNumberofBarsUp, &QToolButton::clicked, this, [this] { Spin(txtNumberofBars, 2, 999, true); });
  connect(updNumberofBarsDown, &QToolButton::clicked, this, [this] { Spin(txtNumberofBars, 2, 999, false); });
  connect(updSymbolSizeUp, &QToolButton::clicked, this, [this] { Spin(txtSymbolSize, 4, 24, true); });
  connect(updSymbolSizeDown, &QToolButton::clicked, this, [this] { Spin(txtSymbolSize, 4, 24, false); });
  connect(updSurfaceWireframeWeaveUp, &QToolButton::clicked, this, [this] { Spin(txtSurfaceWireframeWeave, 0, 99, true); });
  connect(updSurfaceWireframeWeaveDown, &QToolButton::clicked, this,
          [this] { Spin(txtSurfaceWireframeWeave, 0, 99, false); });
  // The contour arrows do not go through Spin, since a new count must also reach the record and
  // may spread the levels again. Spin would only write the text and mark the box.
  connect(updNumberOfContoursUp, &QToolButton::clicked, this, [this] {
    // An empty or unreadable count steps up from 0, to 1.
    const long n = ReadWholeBox(FromQt(txtNumberOfContours->text())).value_or(0);
    // From 14 the arrow still gives 15; at 15 or above it does nothing, so the box, the record and
    // the marks stay as they are.
    if (n >= 15) return;
    txtNumberOfContours->setText(ToQt(PlainDigits(n + 1)));
    ContourCountChanged(n + 1);
  });
  connect(updNumberOfContoursDown, &QToolButton::clicked, this, [this] {
    // Without a step the handler ends here, and neither the text nor the contour record is
    // touched.
    const auto step = SpinStep(FromQt(txtNumberOfContours->text()), 1, 15, false);
    if (!step) return;
    txtNumberOfContours->setText(ToQt(PlainDigits(*step)));
    ContourCountChanged(*step);
  });
  connect(chkAxisLinesAllsides, &QCheckBox::toggled, this, [this](bool on) { AxisBoxPairClicked(chkAxisLinesAllsides, on); });
  connect(chkGraphPlotInteriorBox, &QCheckBox::toggled, this,
          [this](bool on) { AxisBoxPairClicked(chkGraphPlotInteriorBox, on); });
  // The box has two connections. This one switches the weave controls; the later one calls
  // MarkChanged, because WireframeClicked itself marks nothing.
  connect(chkSurfaceWireframe, &QCheckBox::toggled, this, &frmGraphAnnotate::WireframeClicked);
  // One connection covers both projections: choosing 2-d turns this button off and calls the
  // handler with `on` false. The change is likewise recorded under the 3-d button alone.
  connect(optGraphType3, &QRadioButton::toggled, this, [this](bool on) {
    MarkChanged(optGraphType3);
    ProjectionClicked(on);
  });
  // Check boxes and options that only carry their own value.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           chkBordersGraphPrint, chkBordersLegendPrint, chkSymbolsConnect, chkSurfaceContour, chkSurfaceColorBands,
           chkSurfaceSmoothing, chkSurfaceSolidPedestal, chkShowLegend, optLegendContinuous, chkCeilingContourLines,
           chkCeilingColorBands, chkFloorContourLines, chkFloorColorBands, chkGridLinesX, chkGridLinesY, chkGridLinesZ})
    connect(b, &QAbstractButton::toggled, this, [this, b] { MarkChanged(b); });
  connect(chkSurfaceWireframe, &QCheckBox::toggled, this, [this] { MarkChanged(chkSurfaceWireframe); });
  // Both legend options mark optLegendContinuous, so the pair has one key in changed_. Code that
  // asks whether the legend type was changed has to ask for that button.
  connect(optLegendStepped, &QRadioButton::toggled, this, [this] { MarkChanged(optLegendContinuous); });

  // Tool tips (shown as the ToolTips preference says) and status-line hints.
  Describe(boxBordersGraph, " Choose graph border", nullptr);
  Describe(boxBordersLegend, " Choose legend border", nullptr);
  Describe(boxElementPattern, " Choose bar pattern", nullptr);
  Describe(boxLineModelPattern, " Choose line pattern for variogram models", nullptr);
  Describe(boxLinesSvarPattern, " Choose line pattern for sample variance", nullptr);
  Describe(boxSymbolType, " Choose symbol", nullptr);
  Describe(chkAxisLinesAllsides, " Put axes all around", "Check to extend axes to box");
  Describe(chkGraphPlotInteriorBox, " Put box around interior of graph", "Check to turn axes into a box");
  Describe(chkBordersGraphPrint, " Include graph borders when printing", "Check to include graph border when printing graph");
  Describe(chkBordersLegendPrint, " Include legend borders when printing",
           "Check to include legend border when printing graph");
  Describe(chkCeilingColorBands, " Project color bands above surface", "Place colored contour bands above 3d map surface");
  Describe(chkCeilingContourLines, " Project contour lines above surface", "Place contour lines above 3d map surface");
  Describe(chkFloorColorBands, " Project color bands below surface", "Place colored contour bands below 3d map surface");
  Describe(chkFloorContourLines, " Project contour lines below surface", "Place contour lines below 3d map surface");
  Describe(chkGridLinesX, " Put horizontal grid lines on major ticks", "Place grid lines along X axis of graph");
  Describe(chkGridLinesY, " Put vertical grid lines on major ticks", "Place grid lines along Y axis of graph");
  Describe(chkGridLinesZ, " Put grid lines along Z axis", "Place grid lines against Z axis of 3d graph");
  Describe(chkShowLegend, " Include legend", "Show map legend");
  Describe(chkSurfaceColorBands, " Put color bands on surface", "Place color bands on map");
  Describe(chkSurfaceContour, " Put contour lines on surface", "Place contour lines on map");
  Describe(chkSurfaceSmoothing, " Add smoothing to surface", "Apply contour smoothing");
  Describe(chkSurfaceSolidPedestal, " Put surface on pedestal", "Put 3d surface on solid pedestal");
  Describe(chkSurfaceWireframe, " Wrap a wireframe over surface", "Place wireframe lines on 3-d map surface");
  Describe(chkSymbolsConnect, " Connect symbols with a line", nullptr);
  // These four tables are indexed like axis[], so their order X, Y, Z has to be kept.
  const char* expHints[3] = {"Put x-axis labels in exponential notation", "Put y-axis labels in exponential notation",
                             "Put z-axis labels in exponential notation"};
  const char* maxTips[3] = {" Maximum X-axis value", " Maximum Y-axis value", " Maximum Z-axis value"};
  const char* minTips[3] = {" Minimum X-axis value", " Minimum Y-axis value", " Minimum Z-axis value"};
  const char* titleTips[3] = {" Text for X-axis", " Text for Y-axis", " Text for Z-axis"};
  for (int a = 0; a < 3; ++a) {
    AxisControls& c = axis[a];
    Describe(c.chkExponential, " Express values in exponential notation", expHints[a]);
    Describe(c.optOrigin[0], " Auto-scale with origin at 0",
             "Axis range is calculated automatically, with zero as minimum value");
    Describe(c.optOrigin[1], " Set specific axis range", "Axis range is defined by user");
    Describe(c.txtDecimals, " Number of places past decimal to display", "Number of places to right of decimal point (0-9)");
    Describe(c.txtMajor, " Number of ticks with values", "Number of major ticks along axis");
    Describe(c.txtMinor, " Number of small ticks without values", "Number of minor ticks between major ticks");
    Describe(c.txtMax, maxTips[a], "Maximum value for axis");
    Describe(c.txtMin, minTips[a], "Minimum value for axis");
    Describe(c.txtTitle, titleTips[a], "Title for axis");
    Describe(c.frame, nullptr, "");
    Describe(c.rangeFrame, nullptr, "");
    Describe(c.ticksFrame, nullptr, "");
  }
  Describe(cmdApplyNow, " Apply changes without closing window", "Apply changes without closing graph annotate window");
  Describe(cmdCancel, " Close window without applying changes", "Cancel any further graph changes and close window");
  Describe(cmdExit, " Close window and apply changes", "Close window and redraw graph");
  Describe(titleFont.change, " Change font", "Change font for graph title");
  Describe(footnoteFont.change, " Change font", "Change font for graph footnote");
  Describe(legendFont.change, " Change font", "Change font for legend text (if shown)");
  Describe(axisTitlesFont.change, " Change font", "Change font for axis titles");
  Describe(axisValuesFont.change, nullptr, "Change font for axis values");
  Describe(cmdContoursDefine, " Define contour levels and colors", "Define the contour level break points and colors");
  Describe(cmdDefinePostingSymbols, " Define posting symbols and colors", nullptr);
  Describe(cmdGraphColorDefault, " Reset colors to default", "Set default graph colors");
  Describe(optGraphType2, " Change projection to 2d", "Make 3-d map vs. 2-d map");
  Describe(optGraphType3, " Change projection to 3d", "Make 3-d map vs. 2-d map");
  Describe(optLegendContinuous, " Show legend as gradient", "Define look of legend panel");
  Describe(optLegendStepped, " Show legend as discrete ranges", "Define look of legend panel");
  Describe(txtAxisLinesWidth, " Width of axes (default=1)", "Width of axes (1-20)");
  Describe(txtBordersGraphWidth, " Set border width (default=1)", "Width of border (1-20)");
  Describe(txtBordersLegendWidth, " Set legend width (default=1)", "Width of border (1-20)");
  Describe(txtGraphFootnote, " Specify footnote text", "Footnote text; appears at bottom left of graph");
  Describe(txtGraphTitle, " Specify graph title", "Overall graph title; appears at top center");
  Describe(txtHeightWidth, " Specify scale factor (default=0.5)", "Set the relative height of the plot area");
  Describe(txtLegend, " Specify legend title", "Legend title; appears at top of legend box");
  Describe(txtLinesModelWidth, " Set width of model line (default=1)", "Width of line (1-20)");
  Describe(txtLinesSvarWidth, " Set width of sample variance line (default=1)", "Width of line (1-20)");
  Describe(txtNumberofBars, " Specify number of bars to display", "Number of bars in graph");
  Describe(txtNumberOfContours, " Number of contour intervals or bands", "Set the number of contour levels to be used");
  Describe(txtSurfaceWireframeWeave, " Wireframe density (0=automatic)", "Set the density of wireframe lines; 0=automatic");
  Describe(txtSymbolSize, " Set symbol size", "Size of symbols in points (4-24)");
  Describe(pnlPlotExterior, " Click to change plot exterior color", "Change the color of the area surrounding the graph");
  Describe(pnlPlotInterior, " Click to change plot interior color",
           "Change the color of the area within the axes of the graph");
  Describe(pnlLegendInterior, " Click to change legend box color", "Change the color of the legend box (if showing)");
  Describe(pnlLinesModelColor, " Click to change model line color", "Change the color of the model line (if present)");
  Describe(pnlLinesSVarColor, " Click to change sample variance line color",
           "Change the color of the sample variance line (if present)");
  Describe(pnlSymbolColor, " Click to change symbol color", "Change color of symbols on graph");
  Describe(pnlBarColor, " Click to change bar color", "Change color of bars on chart");
  Describe(titleFont.frame, nullptr, "Font for graph title (standard fonts)");
  Describe(legendFont.frame, nullptr, "Font for graph legend (standard fonts)");
  Describe(footnoteFont.frame, nullptr, "");
  Describe(axisTitlesFont.frame, nullptr, "Font for axis titles (standard fonts)");
  // The casts bring the different frame types to QWidget*, since a braced list in a range-for
  // needs elements of one type.
  for (QWidget* w : {static_cast<QWidget*>(FraBars), static_cast<QWidget*>(fraSymbols),
                     static_cast<QWidget*>(fraAxisFormat), static_cast<QWidget*>(fraGraphFootnote),
                     static_cast<QWidget*>(fraGraphTitle), static_cast<QWidget*>(fraLegend)})
    Describe(w, nullptr, "");
  if (auto* f = findChild<QWidget*>("fraRelativeSize")) Describe(f, nullptr, "");
}

// A null tip or hint means there is none to register. The tip is not shown yet: it waits in the
// zqTip property until SetTooltips applies it, so switching tips off does not lose the text.
void frmGraphAnnotate::Describe(QWidget* w, const char* tip, const char* hint) {
  if (tip) w->setProperty("zqTip", QString(tip));
  if (hint) PointerHints::Of(this).Add(w, hint);
}

void frmGraphAnnotate::SetTooltips() {
  // Goes through the child widgets at any depth and touches those that carry a zqTip; a tool tip
  // set in another way is left alone. With the preference off the shown tip is cleared, while the
  // property keeps the text for later.
  const bool on = State().preferences.ToolTips;
  for (QWidget* w : findChildren<QWidget*>()) {
    const QVariant tip = w->property("zqTip");
    if (tip.isValid()) w->setToolTip(on ? tip.toString() : QString());
  }
}

void frmGraphAnnotate::changeEvent(QEvent* event) {
  // The tips are applied when the dialog becomes the active window, so a changed preference shows
  // at the next activation without building the dialog again. The same event comes when the window
  // loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetTooltips();
  QDialog::changeEvent(event);
}

bool frmGraphAnnotate::eventFilter(QObject* watched, QEvent* event) {
  // The press is consumed even when the button is disabled; the label itself then does not see it.
  if (event->type() == QEvent::MouseButtonPress && (watched == titleFont.size || watched == titleFont.style)) {
    // The title font's size and style press its button.
    if (titleFont.change->isEnabled()) titleFont.change->click();
    return true;
  } else if (event->type() == QEvent::KeyPress && watched == txtNumberOfContours) {
    // Enter applies the count's rule at once and goes no further: the focus stays in the box
    // and the dialog stays open. This filter was installed after the entry helper's, so it
    // sees the key first: it has the entry judged before it drops the key.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The result is not looked at: the key is dropped whether the count was accepted or refused.
      CommitTextEntry(txtNumberOfContours);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc and the close box (QDialog closes through reject) press Cancel.
void frmGraphAnnotate::reject() { cmdCancel_Click(); }

void frmGraphAnnotate::MarkChanged(const QObject* control) {
  // Controls emit the same signals when code fills them as when the user edits them. Without this
  // guard, showing the present settings would count as a change, and OK would store values nobody
  // touched.
  if (filling_) return;
  changed_.insert(control);
  // This one flag decides in cmdExit_Click whether Store runs at all; changed_ holds the finer
  // record of which controls were touched.
  State().graphChanged = true;
}

void frmGraphAnnotate::SetLocked(QLineEdit* box, bool locked) {
  // Read-only rather than disabled, so the text can still be selected and copied. Such a box need
  // not look locked by itself, so its background takes the button face colour.
  box->setReadOnly(locked);
  QPalette p = box->palette();
  p.setColor(QPalette::Base, ToQColor(locked ? State().buttonFaceColor : kWhite));
  box->setPalette(p);
}

void frmGraphAnnotate::OriginClicked(int a, int index) {
  // The first button is the key in changed_ for the pair, whichever was chosen. The range boxes
  // are only locked, not cleared, so a return to user-defined finds their texts in place.
  MarkChanged(axis[a].optOrigin[0]);
  SetLocked(axis[a].txtMax, index == 0);
  SetLocked(axis[a].txtMin, index == 0);
}

void frmGraphAnnotate::ExponentialClicked(int a, bool checked) {
  MarkChanged(axis[a].chkExponential);
  // An unreadable text counts as -1 and is left alone; only a readable 0 becomes 1. Together with
  // the rule of the decimals box the latest action wins: ticking exponential turns 0 decimals into
  // 1, and typing 0 decimals removes the tick.
  if (checked && ReadWholeBox(FromQt(axis[a].txtDecimals->text())).value_or(-1) == 0) {
    axis[a].txtDecimals->setText("1");
    MarkChanged(axis[a].txtDecimals);
  }
}

void frmGraphAnnotate::AxisBoxPairClicked(QCheckBox* clicked, bool checked) {
  // Both boxes show the one flag of all-side axis lines.
  MarkChanged(chkAxisLinesAllsides);
  // Setting the partner calls this handler again with the roles swapped. That second call finds
  // the first box already in the wanted state, and setChecked emits nothing when the state does
  // not change, so the exchange ends there.
  QCheckBox* other = clicked == chkAxisLinesAllsides ? chkGraphPlotInteriorBox : chkAxisLinesAllsides;
  other->setChecked(checked);
}

void frmGraphAnnotate::SetWeaveEnabled(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(txtSurfaceWireframeWeave), static_cast<QWidget*>(updSurfaceWireframeWeaveUp),
                     static_cast<QWidget*>(updSurfaceWireframeWeaveDown)})
    w->setEnabled(enabled);
  // The background is set by hand to match SetLocked: white when the box can be used, button face
  // when it cannot.
  QPalette p = txtSurfaceWireframeWeave->palette();
  p.setColor(QPalette::Base, ToQColor(enabled ? kWhite : State().buttonFaceColor));
  txtSurfaceWireframeWeave->setPalette(p);
}

void frmGraphAnnotate::WireframeClicked(bool checked) {
  SetWeaveEnabled(checked);
  lblSurfaceWireframeWeave->setEnabled(checked);
}

void frmGraphAnnotate::ProjectionClicked(bool threeD) {
  // The ratio can be edited only in 3-d; in 2-d the box is locked and keeps its number.
  SetLocked(txtHeightWidth, !threeD);
  // The boxes are disabled and not unchecked, so the choices made for 3-d are still there when the
  // user comes back from 2-d.
  for (QCheckBox* c : {chkCeilingColorBands, chkFloorColorBands, chkCeilingContourLines, chkFloorContourLines,
                       chkSurfaceSolidPedestal, chkSurfaceWireframe})
    c->setEnabled(threeD);
  // The weave needs both conditions. With Wireframe ticked, going to 2-d disables it and going
  // back to 3-d enables it again; with Wireframe unticked it is disabled in either projection.
  SetWeaveEnabled(threeD && chkSurfaceWireframe->isChecked());
}

void frmGraphAnnotate::SymbolTypeClicked(int position) {
  MarkChanged(boxSymbolType);
  // MarkChanged tests filling_ for itself, but the write below needs its own test, or filling the
  // list would write into the working record.
  if (filling_) return;
  // The shape of series 1 is written at once; Cancel drops it.
  State().graphCurrentDetails.symbolShape[1] = ListCode(GraphList::SymbolShape, position).value_or(0);
}

void frmGraphAnnotate::ColorPanelClicked(QPushButton* panel) {
  // The present colour is offered as the starting point. When no colour comes back, the panel is
  // neither repainted nor marked.
  const auto chosen = ChooseColor(this, ToQColor(PanelColor(panel)), panel->property("zqColorTitle").toString());
  if (!chosen) return;
  SetPanelColor(panel, FromQColor(*chosen));
  MarkChanged(panel);
}

void frmGraphAnnotate::FontButtonClicked(FontGroup& group) {
  State().cancelFlag = false;
  // The font dialog gets the labels themselves to work on. group.name is the key in changed_ for
  // the whole font, so a change of size or style alone is recorded under it too.
  if (SetupFontDialog(this, *group.name, *group.size, *group.style)) MarkChanged(group.name);
}

void frmGraphAnnotate::Spin(QLineEdit* box, long lower, long upper, bool up) {
  // Starts from the text now in the box. When SpinStep gives no number, the box is neither
  // rewritten nor marked.
  const auto step = SpinStep(FromQt(box->text()), lower, upper, up);
  if (!step) return;
  box->setText(ToQt(PlainDigits(*step)));
  MarkChanged(box);
}

void frmGraphAnnotate::ContourCountChanged(long count) {
  ContourDetails& c = State().graphCurrentContours;
  // Marked ahead of the comparison below, so the box counts as touched even when the number turns
  // out to be the same.
  MarkChanged(txtNumberOfContours);
  // The count goes into the record at once, so that the contour levels dialog starts from
  // it; Cancel drops it. Levels are spread anew only when the count changes: spread levels
  // the user set in the contour levels dialog stay.
  if (count == c.bandCount) return;
  c.bandCount = static_cast<int32_t>(count);
  // Only the record is passed, so bandCount has to be set before this call for the levels to match
  // the new count.
  SetEqualContourLevels(c);
}

// --- Buttons --------------------------------------------------------------------------------

void frmGraphAnnotate::cmdExit_Click() {
  auto& s = State();
  // Judges what is still being typed in the focused box. This has to come before the test of
  // graphChanged, because the accepted entry may be what raises that flag; the other way round, a
  // single unfinished edit would not be stored.
  CommitTextEntry(focusWidget());
  s.cancelFlag = false;
  SetBusy(true);
  if (s.graphChanged) Store();
  // cmdApplyNow_Click sets its own end before it comes here, and that must not be overwritten with
  // Ok.
  if (end_ != GraphEditEnd::ApplyNow) end_ = GraphEditEnd::Ok;
  done(QDialog::Accepted);
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  SetBusy(false);
}

void frmGraphAnnotate::cmdApplyNow_Click() {
  State().cancelFlag = false;
  // Apply Now runs the same steps as OK, including the closing. This flag and the ApplyNow end are
  // what tell the two apart afterwards, so both are set before the call.
  State().graphApplyAgain = true;
  end_ = GraphEditEnd::ApplyNow;
  cmdExit_Click();
}

void frmGraphAnnotate::cmdCancel_Click() {
  auto& s = State();
  s.cancelFlag = false;
  // Neither CommitTextEntry nor Store is called on this path, so a half-typed text is not judged
  // here and the values of the controls are not stored.
  end_ = GraphEditEnd::Cancel;
  done(QDialog::Rejected);
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  // Cleared after done(), so that a mark made while the dialog closes does not leave the flag set.
  s.graphChanged = false;
}

void frmGraphAnnotate::cmdGraphColorDefault_Click() {
  const Rgb face = State().buttonFaceColor;
  for (QPushButton* p : {pnlPlotInterior, pnlPlotExterior, pnlLegendInterior}) {
    // A panel that already has the default colour is skipped, so it is not marked and a reset
    // without effect does not make OK store anything.
    if (PanelColor(p) == face) continue;
    SetPanelColor(p, face);
    MarkChanged(p);
  }
  // The two boxes mirror each other, so clearing the first also clears the second through
  // AxisBoxPairClicked, which marks the change. When both are clear already, no signal comes and
  // nothing is marked.
  chkGraphPlotInteriorBox->setChecked(false);
  chkAxisLinesAllsides->setChecked(false);
}

void frmGraphAnnotate::cmdContoursDefine_Click() {
  auto& s = State();
  // The contour dialog is reached through a hook; while none is installed the button does nothing.
  if (!GraphEditorHooks().defineContours) return;
  s.cancelFlag = false;
  // Whole copies, taken before the Z range is lent below. The contour copy serves twice: to undo a
  // cancelled dialog and to tell whether an accepted one changed anything.
  const ContourDetails keptContours = s.graphCurrentContours;
  const GraphDetails keptDetails = s.graphCurrentDetails;
  // The contour dialog spreads equal steps over the Z range of this dialog.
  GraphAxis& z = s.graphCurrentDetails.zAxis;
  // The range on screen may not be in the record yet, so it is written there for the call. If the
  // record says 0 to 40 and the user-defined boxes say 0 and 50, the contour dialog gets 0 to 50.
  if (axis[2].optOrigin[0]->isChecked()) {
    z.userMin = z.autoMin;
    z.userMax = z.autoMax;
  } else {
    // A box without a readable number leaves the record's own limit in place and does not hold
    // back the other one.
    if (const auto v = ReadRealBox(FromQt(axis[2].txtMin->text()))) z.userMin = *v;
    if (const auto v = ReadRealBox(FromQt(axis[2].txtMax->text()))) z.userMax = *v;
  }
  GraphEditorHooks().defineContours();
  // The Z range was only lent, so the details are put back after OK as well as after Cancel. Of
  // the two copied records only the contour details can keep edits from the dialog.
  s.graphCurrentDetails = keptDetails;
  if (s.cancelFlag) {
    s.graphCurrentContours = keptContours;
  } else {
    KeepSubDialogEdits(GraphSubDialog::ContourLevels);
    // OK without any edit is no change, so the record is compared with its copy before the button
    // is marked.
    if (!(s.graphCurrentContours == keptContours)) MarkChanged(cmdContoursDefine);
  }
  // The flag is shared. Left set, the cancel of the sub-dialog could later be taken for a cancel
  // of this one.
  s.cancelFlag = false;
  // The earlier value is put back instead of a plain false, so the flag stays right if this runs
  // while a fill is under way.
  const bool was = filling_;
  filling_ = true;  // the count shown is the record's own
  txtNumberOfContours->setText(ToQt(PlainDigits(s.graphCurrentContours.bandCount)));
  filling_ = was;
  activateWindow();
}

void frmGraphAnnotate::cmdDefinePostingSymbols_Click() {
  auto& s = State();
  if (!GraphEditorHooks().definePostingSymbols) return;
  s.cancelFlag = false;
  // Unlike the copy in cmdContoursDefine_Click, this one is used only on Cancel; after OK, what
  // the symbols dialog wrote into the details stays.
  const GraphDetails keptDetails = s.graphCurrentDetails;
  std::vector<std::function<void()>> restores;
  // Each keep() returns a function that is run on Cancel to put its linked record back. They have
  // to be collected before the dialog opens, or they would hold its edits instead of the earlier
  // state.
  for (const WorkingRecordLink& l : RunningEditLinks()) restores.push_back(l.keep());
  GraphEditorHooks().definePostingSymbols();
  if (s.cancelFlag) {
    s.graphCurrentDetails = keptDetails;
    for (const auto& r : restores) r();
  } else {
    KeepSubDialogEdits(GraphSubDialog::PostingSymbols);
    // Marked without a comparison, so OK in the symbols dialog counts as a change even when
    // nothing was edited there.
    MarkChanged(cmdDefinePostingSymbols);
  }
  s.cancelFlag = false;
  raise();
  activateWindow();
}

}  // namespace zq
