// The interpolation window: its controls and layout, tool tips, status-line hints, caption
// and activation, and the painting of the settings onto the controls.
#include "interpolation_window/frmKrig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <type_traits>

#include "core/analysis_state.h"
#include "core/status.h"
#include "core/window_text.h"
#include "platform/choice_list_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// The pointer watches the window without owning it. QPointer turns null when the window is
// destroyed, so Instance() can build a new one and Existing() can report that there is none,
// instead of either returning a dangling pointer.
QPointer<frmKrig> g_krig;

// Widths (pixels) of the columns of the range rows, so the X and Y rows line up.
constexpr int kDirectionWidth = 56, kRangeWidth = 78, kDashWidth = 10, kIntervalWidth = 78, kCountWidth = 66;
// Default width of a box made by Box(). The X and Y discretization boxes and the multigrid box
// pass 40 instead.
constexpr int kBoxWidth = 64;

// The label's own font is copied and only the weight is changed, so a title keeps the family and
// size it inherits. That is why the constructor sets the window font before the controls are
// built.
QLabel* Title(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Returns the label it was given, so a label can be created, named and stored in one expression.
// The name is copied into a QString, so it may come from a temporary buffer.
QLabel* Named(QLabel* l, const char* name) {
  l->setObjectName(name);
  return l;
}

// Makes the box but does not place it. Most boxes then go through WithSpin, which adds the arrows;
// txtSimProbabilityThreshold is put straight into its grid and so has none.
QLineEdit* Box(const char* name, QWidget* parent, int width = kBoxWidth) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setFixedWidth(width);
  b->setAlignment(Qt::AlignRight);
  return b;
}

// Makes the two arrows without connecting them; WithSpin does that once the box is known. The
// object names come from the given one, so "updPower" gives "updPowerUp" and "updPowerDown". At 11
// pixels each with no gap between them, the stacked pair is 22 pixels high, the same as a
// Button().
SpinButtons Spin(const char* name, QWidget* parent) {
  SpinButtons s;
  s.up = SpinArrow(Qt::UpArrow, parent);
  s.down = SpinArrow(Qt::DownArrow, parent);
  s.up->setObjectName(QString(name) + "Up");
  s.down->setObjectName(QString(name) + "Down");
  for (QToolButton* b : {s.up, s.down}) b->setFixedSize(16, 11);
  return s;
}

// A text box with its spin button, as one cell of a layout.
QWidget* WithSpin(QLineEdit* box, const SpinButtons& spin, QWidget* parent) {
  // The cell becomes the parent of the box and both arrows when the layouts take them in, whatever
  // parent they were made with. Afterwards box->parentWidget() is this cell, not the page or
  // frame, and hiding or disabling the box alone leaves its arrows as they are.
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(spin.up);
  arrows->addWidget(spin.down);
  h->addWidget(box);
  h->addLayout(arrows);
  h->addStretch(1);
  // Binding is done here rather than in Spin() because it needs the box and its arrows together. A
  // pair made by Spin() that never passes through WithSpin would be drawn but not bound to a box.
  BindSpinArrows(box, spin.up, spin.down, StepFrom::StoredValue);
  return w;
}

// Buttons as compact as the window's rows, so the window fits beside the main window's bars
// on a 1366 x 768 screen.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  // The fixed height keeps button rows from growing; the width still follows the caption and the
  // layout.
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFixedHeight(22);
  return b;
}

// A frame with a title and the window's compact spacing.
template <typename Layout>
Layout* Tight(Layout* l) {
  // The spacing calls must be "if constexpr": QVBoxLayout has no setVerticalSpacing, so an
  // ordinary if would not compile for it. A QHBoxLayout gets the margins and keeps its default
  // spacing. Callers that want looser rows set their own spacing after this call, since an earlier
  // value would be overwritten for grids and vertical boxes.
  l->setContentsMargins(6, 2, 6, 4);
  if constexpr (std::is_same_v<Layout, QGridLayout>) l->setVerticalSpacing(1);
  if constexpr (std::is_same_v<Layout, QVBoxLayout>) l->setSpacing(1);
  return l;
}

// Fills the caller's array and gives each button its array index as id, so checkedId() and the
// array agree. N is deduced from both arrays, so a wrong number of captions fails to compile. The
// buttons are exclusive within the group even when several groups share one parent. Nothing is
// checked and nothing is placed here: the caller does the layout. The group is a child of the
// parent and is deleted with it.
template <std::size_t N>
QButtonGroup* Group(std::array<QRadioButton*, N>& opts, const char* name, std::array<const char*, N> captions,
                    QWidget* parent) {
  auto* g = new QButtonGroup(parent);
  g->setObjectName(name);
  for (std::size_t i = 0; i < N; ++i) {
    opts[i] = new QRadioButton(captions[i], parent);
    // The index is appended after an underscore, so the third cokriging type becomes
    // "optCoKrigType_2".
    opts[i]->setObjectName(QString("%1_%2").arg(name).arg(i));
    g->addButton(opts[i], static_cast<int>(i));
  }
  return g;
}

// Gives an empty raised frame; the caller installs a layout on it and adds a Title() if it needs
// one. The object name is the same as the member's, so the panel can also be found by name.
QFrame* Panel(const char* name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  f->setFrameShadow(QFrame::Raised);
  return f;
}

}  // namespace

// The box and its arrows are siblings, so disabling the box does not reach the arrows and they
// need this call of their own. A null arrow is skipped. The method can be const because it changes
// the buttons pointed to, not the pointers.
void SpinButtons::setEnabled(bool enabled) const {
  if (up) up->setEnabled(enabled);
  if (down) down->setEnabled(enabled);
}

// The hooks live in a function-local static, built on the first call, so code that runs during
// start-up can use them without depending on the order in which source files are initialized. The
// reference is to the one shared object: whatever a caller assigns is seen by later callers.
KrigingWindowHooks& KrigWindowHooks() {
  static KrigingWindowHooks hooks;
  return hooks;
}

// Builds the window on first use, and again if the earlier one has been destroyed. Creating a
// widget needs a running QApplication, so this must not be called before there is one. Code that
// only wants to update an open window should use Existing(), which does not create it.
frmKrig* frmKrig::Instance() {
  if (!g_krig) g_krig = new frmKrig;
  return g_krig.data();
}

// Null until Instance() has been called, and null again after the window is destroyed, so callers
// must test the result.
frmKrig* frmKrig::Existing() { return g_krig.data(); }

// The order of the steps matters. The font comes before the controls so that labels and titles
// start from it, and BuildControls() comes before BuildTabOrder() because that one reads the
// widget pointers it fills in.
frmKrig::frmKrig() : ChildWindow("frmKrig") {
  setWindowTitle("Interpolation");
  setSizable(false);
  SetHelpContext(this, 104);
  setFont(QFont("Arial", 8));
  // Without tracking, Qt sends mouse moves only while a button is held down. The setting applies
  // to this widget alone; child widgets do not inherit it.
  setMouseTracking(true);
  BuildControls();
  BuildTabOrder();
  ConnectHandlers();
  InstallBoxes();
}

frmKrig::~frmKrig() = default;

// Identifies the page by its object name, not by index or caption, so tabs can be reordered or
// relabelled without affecting callers. The results are "krig", "cokrig", "simulate" and "idw", as
// set in BuildControls(), which must have run first. With no current page the answer is "krig".
QString frmKrig::selectedMethodTab() const {
  const QWidget* page = tabInterpolationType->currentWidget();
  return page ? page->objectName() : QString("krig");
}

// Creates the widgets, fills the member pointers and nests the layouts; apart from the default of
// optKrigSimpleType, it sets no values. The window is two rows: the grid panel beside Calculate
// and validation, then the output file and search tabs beside the method tabs. It must run once
// per window, since a second run would create a second set of widgets.
void frmKrig::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  root->setSpacing(4);

  // --- Interpolation range and grid ---
  pnlGrid = Panel("pnlGrid", this);
  auto* grid = new QVBoxLayout(pnlGrid);
  grid->setContentsMargins(8, 4, 8, 4);
  grid->setSpacing(2);
  grid->addWidget(Title("Interpolation Range", pnlGrid));
  // Only entries 4 and 5 are filled below, with the dash labels of the Y and X rows. The others
  // stay null, so code that goes through Label1 must test each entry.
  for (QLabel*& l : Label1) l = nullptr;
  // Builds one row of six fixed-width labels and hands them back through the pointer references.
  // The heading, X and Y rows share it, which is what keeps their columns aligned. The first four
  // names go to min, max, interval and count, in that order; the dash label gets none.
  auto rangeRow = [&](QWidget* row, QLabel*& dir, const QString& direction, QLabel*& min, QLabel*& dash, QLabel*& max,
                      QLabel*& interval, QLabel*& count, const char* names[5]) {
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    dir = new QLabel(direction, row);
    min = Named(new QLabel(row), names[0]);
    dash = new QLabel(row);
    max = Named(new QLabel(row), names[1]);
    interval = Named(new QLabel(row), names[2]);
    count = Named(new QLabel(row), names[3]);
    dir->setFixedWidth(kDirectionWidth);
    min->setFixedWidth(kRangeWidth);
    dash->setFixedWidth(kDashWidth);
    // The upper limit gets 8 extra pixels and keeps the default left alignment, so it starts right
    // after the dash while the lower limit ends right before it. The row comes to 56 + 78 + 10 +
    // 86 + 78 + 66 = 374 pixels, plus five gaps of 4, which makes 394.
    max->setFixedWidth(kRangeWidth + 8);
    interval->setFixedWidth(kIntervalWidth);
    count->setFixedWidth(kCountWidth);
    min->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dash->setAlignment(Qt::AlignCenter);
    interval->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {dir, min, dash, max, interval, count}) h->addWidget(l);
    h->addStretch(1);
    (void)names;
  };
  {
    // The heading is a range row whose pointers are dropped afterwards; the labels live on as
    // children of head. The dash and upper limit labels stay blank, so "Range" stands over the
    // first of the range columns and is aligned left.
    auto* head = new QWidget(pnlGrid);
    QLabel *a, *b, *c, *d, *e, *f;
    const char* none[5] = {"", "", "", "", ""};
    rangeRow(head, a, "Direction", b, c, d, e, f, none);
    b->setText("Range");
    b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->setText("Interval");
    f->setText("Points (n)");
    grid->addWidget(head);
  }
  auto* xRow = new QWidget(pnlGrid);
  const char* xNames[5] = {"lblRequestedXMin", "lblRequestedXMax", "lblXInterval", "lblNumberOfXPoints", ""};
  QLabel* xDir = nullptr;
  rangeRow(xRow, xDir, "X", lblRequestedXMin, Label1[5], lblRequestedXMax, lblXInterval, lblNumberOfXPoints, xNames);
  grid->addWidget(xRow);
  // Unlike the X row, which is a local widget, the Y row is kept as a member, so one call on the
  // frame acts on the whole row. Its direction label is kept too, while the X one is not.
  pnlYDirection = new QFrame(pnlGrid);
  pnlYDirection->setObjectName("pnlYDirection");
  const char* yNames[5] = {"lblRequestedYMin", "lblRequestedYMax", "lblYInterval", "lblNumberOfYPoints", ""};
  rangeRow(pnlYDirection, lblYDirection, "Y", lblRequestedYMin, Label1[4], lblRequestedYMax, lblYInterval,
           lblNumberOfYPoints, yNames);
  lblYDirection->setObjectName("lblYDirection");
  grid->addWidget(pnlYDirection);
  auto* choices = new QGridLayout;
  choices->setHorizontalSpacing(6);
  choices->setVerticalSpacing(2);
  Group(optInterpolationGrid, "optInterpolationGrid",
        std::array<const char*, 2>{"Regular x-y grid  (specified intervals)", "Irregular x-y grid"}, pnlGrid);
  cmdDefineUniformGrid = Button("Define..", "cmdDefineUniformGrid", pnlGrid);
  cmdDefineGrid = Button("Define..", "cmdDefineGrid", pnlGrid);
  chkPolygon = new QCheckBox("Include shapes (polygons)", pnlGrid);
  chkPolygon->setObjectName("chkPolygon");
  cmdDefinePolygon = Button("Define..", "cmdDefinePolygon", pnlGrid);
  chkBoundZ = new QCheckBox("Constrain Z estimates", pnlGrid);
  chkBoundZ->setObjectName("chkBoundZ");
  cmdDefineZBounds = Button("Define..", "cmdDefineZBounds", pnlGrid);
  choices->addWidget(optInterpolationGrid[0], 0, 0);
  choices->addWidget(cmdDefineUniformGrid, 0, 1);
  choices->addWidget(chkPolygon, 0, 3);
  choices->addWidget(cmdDefinePolygon, 0, 4);
  choices->addWidget(optInterpolationGrid[1], 1, 0);
  choices->addWidget(cmdDefineGrid, 1, 1);
  choices->addWidget(chkBoundZ, 1, 3);
  choices->addWidget(cmdDefineZBounds, 1, 4);
  // Column 2 holds no widget and serves as a gap of 12 pixels between the grid choices and the
  // check boxes. Column 5 is empty as well and takes the spare width, so the buttons stay beside
  // the choices they belong to.
  choices->setColumnMinimumWidth(2, 12);
  choices->setColumnStretch(5, 1);
  grid->addSpacing(4);
  grid->addLayout(choices);

  // --- Calculate and validation ---
  cmdCalculate = Button("&Calculate", "cmdCalculate", this);
  pnlValidate = Panel("pnlValidate", this);
  auto* val = new QVBoxLayout(pnlValidate);
  val->setContentsMargins(8, 6, 8, 6);
  val->setSpacing(3);
  val->addWidget(Title("Validation", pnlValidate));
  Group(optKrigValidationType, "optKrigValidationType", std::array<const char*, 2>{"Cross-validate", "Jackknife"},
        pnlValidate);
  cmdDefineJacknife = Button("Def&ine..", "cmdDefineJacknife", pnlValidate);
  cmdValidate = Button("&Validate", "cmdValidate", pnlValidate);
  // Created without text. Word wrap lets a long note grow downwards instead of forcing the
  // validation panel, and with it the window, to become wider.
  lblJackknifeNote = Named(new QLabel(pnlValidate), "lblJackknifeNote");
  lblJackknifeNote->setWordWrap(true);
  lblJackknifeNote->setStyleSheet("color: #b00000;");
  val->addWidget(optKrigValidationType[0]);
  auto* jk = new QHBoxLayout;
  jk->addWidget(optKrigValidationType[1]);
  jk->addWidget(cmdDefineJacknife);
  val->addLayout(jk);
  val->addWidget(lblJackknifeNote);
  val->addStretch(1);
  val->addWidget(cmdValidate);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  right->addWidget(cmdCalculate);
  right->addWidget(pnlValidate, 1);

  auto* top = new QHBoxLayout;
  top->setSpacing(6);
  top->addWidget(pnlGrid, 1);
  top->addLayout(right);
  root->addLayout(top);

  // --- Output file ---
  pnlOutputFile = Panel("pnlOutputFile", this);
  auto* out = new QVBoxLayout(pnlOutputFile);
  out->setContentsMargins(8, 4, 8, 4);
  out->setSpacing(3);
  out->addWidget(Title("Output File", pnlOutputFile));
  txtKrgOutputFile = new QLineEdit(pnlOutputFile);
  txtKrgOutputFile->setObjectName("txtKrgOutputFile");
  out->addWidget(txtKrgOutputFile);
  auto* files = new QHBoxLayout;
  cmdSelectFile = Button("&Browse..", "cmdSelectFile", pnlOutputFile);
  cmdViewFile = Button("Vie&w..", "cmdViewFile", pnlOutputFile);
  lblOutputFileType = Named(new QLabel("Format", pnlOutputFile), "lblOutputFileType");
  boxOutputFileType = new QComboBox(pnlOutputFile);
  boxOutputFileType->setObjectName("boxOutputFileType");
  InstallChoiceOnlyList(boxOutputFileType);  // a choice renames the output file
  files->addWidget(cmdSelectFile);
  files->addWidget(cmdViewFile);
  files->addSpacing(8);
  files->addWidget(lblOutputFileType);
  files->addWidget(boxOutputFileType, 1);
  out->addLayout(files);
  fraOutputVariance = new QGroupBox("Output Variance", pnlOutputFile);
  fraOutputVariance->setObjectName("fraOutputVariance");
  auto* var = new QHBoxLayout(fraOutputVariance);
  Tight(var);
  Group(optKrigOutput, "optKrigOutput", std::array<const char*, 2>{"Variance", "Std Deviation"}, fraOutputVariance);
  var->addWidget(optKrigOutput[0]);
  var->addWidget(optKrigOutput[1]);
  var->addStretch(1);
  out->addWidget(fraOutputVariance);

  // --- Search neighbourhood tabs ---
  tabSearchNeighborhood = new QTabWidget(this);
  tabSearchNeighborhood->setObjectName("tabSearchNeighborhood");
  // The page has no parent until addTab() hands it to the tab widget, which then owns it. The same
  // goes for the other pages here and for those of the method tabs.
  SSActiveTabPanel8 = new QWidget;
  SSActiveTabPanel8->setObjectName("primary");
  SSActiveTabPanel9 = new QWidget;
  SSActiveTabPanel9->setObjectName("covariate");
  tabSearchNeighborhood->addTab(SSActiveTabPanel8, "Search - Primary Variate");
  tabSearchNeighborhood->addTab(SSActiveTabPanel9, "Covariate");
  // Both pages come from the same code: search[0] holds the controls of the primary variate and
  // search[1] those of the covariate. Object names on the second page end in "2", so
  // "txtSearchRadius" becomes "txtSearchRadius2". A control added here appears on both pages
  // unless it is guarded by t.
  for (int t = 0; t < 2; ++t) {
    QWidget* page = t == 0 ? SSActiveTabPanel8 : SSActiveTabPanel9;
    SearchControls& c = search[t];
    const QString sfx = t == 0 ? "" : "2";
    // Returns a QByteArray by value, so the pointer from constData() is good only to the end of
    // the full expression. Use it inside the call, as below; storing it in a variable would leave
    // it dangling.
    auto name = [&](const char* base) { return (QString(base) + sfx).toUtf8(); };
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 4, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    // The last widget of each line advances the counter with row++. On the primary page the lines
    // take rows 0 to 5; on the covariate page "Same as primary" takes row 0 and moves the rest
    // down by one. A new line needs just one row++, on its last widget.
    int row = 0;
    if (t == 1) {
      chkSearchSameAsPrimary = new QCheckBox("Same as primary", page);
      chkSearchSameAsPrimary->setObjectName("chkSearchSameAsPrimary");
      g->addWidget(chkSearchSameAsPrimary, row++, 0, 1, 4);
    }
    c.lblNumber = Named(new QLabel("Number of Neighbors", page), name("lblNumber").constData());
    g->addWidget(c.lblNumber, row++, 0, 1, 4);
    c.lblMinNeighbors = Named(new QLabel("Minimum", page), name("lblMinNeighbors").constData());
    c.txtMinNeighbors = Box(name("txtMinNeighbors").constData(), page);
    c.updMinNeighbors = Spin(name("updMinNeighbors").constData(), page);
    c.lblMaxNeighbors = Named(new QLabel("Maximum", page), name("lblMaxNeighbors").constData());
    c.txtMaxNeighbors = Box(name("txtMaxNeighbors").constData(), page);
    c.updMaxNeighbors = Spin(name("updMaxNeighbors").constData(), page);
    g->addWidget(c.lblMinNeighbors, row, 0);
    g->addWidget(WithSpin(c.txtMinNeighbors, c.updMinNeighbors, page), row, 1);
    g->addWidget(c.lblMaxNeighbors, row, 2);
    g->addWidget(WithSpin(c.txtMaxNeighbors, c.updMaxNeighbors, page), row++, 3);
    c.lblNeighborhood = Named(new QLabel("Neighborhood Shape", page), name("lblNeighborhood").constData());
    g->addWidget(c.lblNeighborhood, row, 0, 1, 2);
    Group(c.optSearchShape, name("optSearchShape").constData(), std::array<const char*, 2>{"Round", "Elliptical"},
          page);
    g->addWidget(c.optSearchShape[0], row, 2);
    g->addWidget(c.optSearchShape[1], row++, 3);
    // Makes a label, box and arrows, stores them through the references and puts them in columns
    // col and col + 1. Two fields therefore share a line at columns 0 and 2. The names are passed
    // without a suffix, because name() adds it.
    auto field = [&](QLabel*& lbl, const char* caption, QLineEdit*& box, SpinButtons& spin, const char* lblName,
                     const char* boxName, const char* spinName, int r, int col) {
      lbl = Named(new QLabel(caption, page), name(lblName).constData());
      box = Box(name(boxName).constData(), page);
      spin = Spin(name(spinName).constData(), page);
      g->addWidget(lbl, r, col);
      g->addWidget(WithSpin(box, spin, page), r, col + 1);
    };
    field(c.lblSearchRadius, "Radius", c.txtSearchRadius, c.updSearchRadius, "lblSearchRadius", "txtSearchRadius",
          "updSearchRadius", row, 0);
    field(c.lblSearchAngle, "Angle (dN)", c.txtSearchAngle, c.updSearchAngle, "lblSearchAngle", "txtSearchAngle",
          "updSearchAngle", row++, 2);
    field(c.lblSearchRadiusLength, "Length", c.txtSearchRadiusLength, c.updSearchRadiusLength,
          "lblSearchRadiusLength", "txtSearchRadiusLength", "updSearchRadiusLength", row, 0);
    field(c.lblSearchRadiusWidth, "Width", c.txtSearchRadiusWidth, c.updSearchRadiusWidth, "lblSearchRadiusWidth",
          "txtSearchRadiusWidth", "updSearchRadiusWidth", row++, 2);
    c.chkSearchOctant = new QCheckBox("Octant Search", page);
    c.chkSearchOctant->setObjectName(name("chkSearchOctant"));
    g->addWidget(c.chkSearchOctant, row, 0, 1, 2);
    field(c.lblSearchOctantMaximum, "Maximum", c.txtSearchOctantMaximum, c.updSearchOctantMaximum,
          "lblSearchOctantMaximum", "txtSearchOctantMaximum", "updSearchOctantMaximum", row++, 2);
    // By now row is one past the last line, 6 on the primary page and 7 on the covariate page.
    // Giving that empty row the stretch keeps the controls together at the top when the page is
    // taller than they need.
    g->setRowStretch(row, 1);
    g->setColumnStretch(4, 1);
  }

  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  left->addWidget(pnlOutputFile);
  left->addWidget(tabSearchNeighborhood, 1);

  // --- Method tabs ---
  tabInterpolationType = new QTabWidget(this);
  tabInterpolationType->setObjectName("tabInterpolationType");
  pnlKrig = new QWidget;
  pnlKrig->setObjectName("krig");
  SSActiveTabPanel6 = new QWidget;
  SSActiveTabPanel6->setObjectName("cokrig");
  SSActiveTabPanel3 = new QWidget;
  SSActiveTabPanel3->setObjectName("simulate");
  SSActiveTabPanel2 = new QWidget;
  SSActiveTabPanel2->setObjectName("idw");
  tabInterpolationType->addTab(pnlKrig, "Krig");
  tabInterpolationType->addTab(SSActiveTabPanel6, "CoKrig");
  tabInterpolationType->addTab(SSActiveTabPanel3, "Simulate");
  tabInterpolationType->addTab(SSActiveTabPanel2, "IDW");
  // Tool tips are attached by index, so these four calls must follow the order of the addTab()
  // calls above. Moving a tab means moving its tool tip too.
  tabInterpolationType->setTabToolTip(0, "Kriging");
  tabInterpolationType->setTabToolTip(1, "CoKriging");
  tabInterpolationType->setTabToolTip(2, "Conditional and Unconditional Simulation");
  tabInterpolationType->setTabToolTip(3, "Inverse Distance and Normal Distance Weighting");

  // Krig tab.
  {
    auto* v = new QVBoxLayout(pnlKrig);
    v->setContentsMargins(4, 4, 4, 2);
    v->setSpacing(2);
    auto* fraKrigType = new QGroupBox("Kriging Type", pnlKrig);
    fraKrigType->setObjectName("fraKrigType");
    auto* g = new QGridLayout(fraKrigType);
    Tight(g);
    g->setVerticalSpacing(2);
    Group(optKrigType, "optKrigType", std::array<const char*, 2>{"Ordinary", "Simple"}, fraKrigType);
    chkKrigExternalDrift = new QCheckBox("External Drift", fraKrigType);
    chkKrigExternalDrift->setObjectName("chkKrigExternalDrift");
    cmdKrigDefineDrift = Button("De&fine..", "cmdKrigDefineDrift", fraKrigType);
    chkKrigPolynomialTrend = new QCheckBox("Polynomial Trend", fraKrigType);
    chkKrigPolynomialTrend->setObjectName("chkKrigPolynomialTrend");
    cmdKrigDefinePolynomial = Button("De&fine..", "cmdKrigDefinePolynomial", fraKrigType);
    chkKrigEstimateTrend = new QCheckBox("Estimate trend", fraKrigType);
    chkKrigEstimateTrend->setObjectName("chkKrigEstimateTrend");
    // The check box has a parent but no place in a layout. If it were shown, it would appear in
    // the top left corner of the frame, over the other controls.
    chkKrigEstimateTrend->setVisible(false);
    g->addWidget(optKrigType[0], 0, 0, 1, 3);
    g->addWidget(chkKrigExternalDrift, 1, 1);
    g->addWidget(cmdKrigDefineDrift, 1, 2);
    g->addWidget(chkKrigPolynomialTrend, 2, 1);
    g->addWidget(cmdKrigDefinePolynomial, 2, 2);
    g->addWidget(optKrigType[1], 3, 0, 1, 3);
    // The choices under "Simple" have a panel and a grid of their own, so their columns do not
    // have to match those of the drift and trend rows above. The panel as a whole takes one cell
    // block of the outer grid.
    auto* SSPanel5 = new QWidget(fraKrigType);
    SSPanel5->setObjectName("SSPanel5");
    auto* sp = new QGridLayout(SSPanel5);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->setVerticalSpacing(2);
    Group(optKrigSimpleType, "optKrigSimpleType", std::array<const char*, 2>{"Stationary", "Nonstationary"}, SSPanel5);
    optKrigSimpleType[0]->setChecked(true);  // "Simple" gives type 0 until "Nonstationary" is chosen
    lblSimpleKrigingMean = Named(new QLabel("Mean", SSPanel5), "lblSimpleKrigingMean");
    txtSimpleKrigingMean = Box("txtSimpleKrigingMean", SSPanel5);
    updSimpleKrigingMean = Spin("updSimpleKrigingMean", SSPanel5);
    cmdKrigDefineNonstationary = Button("D&efine..", "cmdKrigDefineNonstationary", SSPanel5);
    sp->addWidget(optKrigSimpleType[0], 0, 0);
    sp->addWidget(lblSimpleKrigingMean, 0, 1);
    sp->addWidget(WithSpin(txtSimpleKrigingMean, updSimpleKrigingMean, SSPanel5), 0, 2);
    sp->addWidget(optKrigSimpleType[1], 1, 0);
    sp->addWidget(cmdKrigDefineNonstationary, 1, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(SSPanel5, 4, 1, 1, 2);
    chkKrigIndicator = new QCheckBox("Indicator", fraKrigType);
    chkKrigIndicator->setObjectName("chkKrigIndicator");
    lblKrigCutoff = Named(new QLabel("Cutoff", fraKrigType), "lblKrigCutoff");
    txtKrigCutoff = Box("txtKrigCutoff", fraKrigType);
    updKrigCutoff = Spin("updKrigCutoff", fraKrigType);
    // A row layout across the grid keeps the check box, the cutoff label and its box close
    // together; as separate grid cells they would be spread over the columns set by the rows
    // above.
    auto* ind = new QHBoxLayout;
    ind->addWidget(chkKrigIndicator);
    ind->addSpacing(6);
    ind->addWidget(lblKrigCutoff);
    ind->addWidget(WithSpin(txtKrigCutoff, updKrigCutoff, fraKrigType));
    ind->addStretch(1);
    g->addLayout(ind, 5, 0, 1, 3);
    // Column 0 works as an indent. The two kriging types start in it and span three columns, while
    // the drift and trend rows and the panel of simple choices start in column 1, 14 pixels or
    // more further in, and so read as belonging to the type above them.
    g->setColumnMinimumWidth(0, 14);
    g->setColumnStretch(3, 1);
    v->addWidget(fraKrigType);

    auto* fraKrigVariogram = new QGroupBox("Variogram", pnlKrig);
    fraKrigVariogram->setObjectName("fraKrigVariogram");
    auto* vg = new QGridLayout(fraKrigVariogram);
    Tight(vg);
    vg->setVerticalSpacing(2);
    Group(optKrigVariogram, "optKrigVariogram", std::array<const char*, 2>{"Isotropic", "Anisotropic"},
          fraKrigVariogram);
    chkKrigUseRelative = new QCheckBox("Use Relative", fraKrigVariogram);
    chkKrigUseRelative->setObjectName("chkKrigUseRelative");
    vg->addWidget(optKrigVariogram[0], 0, 0);
    vg->addWidget(optKrigVariogram[1], 0, 1);
    vg->addWidget(chkKrigUseRelative, 0, 2);
    vg->setColumnStretch(3, 1);
    v->addWidget(fraKrigVariogram);

    auto* fraDisc = new QGroupBox("Discretization", pnlKrig);
    fraDisc->setObjectName("fraKrigDiscretizationGrid");
    auto* dg = new QGridLayout(fraDisc);
    Tight(dg);
    dg->setVerticalSpacing(2);
    // Block Kriging is id 0 and Point Kriging id 1. The X and Y boxes share the rows of these two
    // options as a matter of layout only: the Y box is not tied to Point Kriging by standing next
    // to it.
    Group(optKrigDiscretization, "optKrigDiscretization", std::array<const char*, 2>{"Block Kriging", "Point Kriging"},
          fraDisc);
    txtKrigDiscretizationGridX = Box("txtKrigDiscretizationGridX", fraDisc, 40);
    txtKrigDiscretizationGridY = Box("txtKrigDiscretizationGridY", fraDisc, 40);
    updKrigDiscretizationGridX = Spin("updKrigDiscretizationGridX", fraDisc);
    updKrigDiscretizationGridY = Spin("updKrigDiscretizationGridY", fraDisc);
    dg->addWidget(optKrigDiscretization[0], 0, 0);
    dg->addWidget(new QLabel("X", fraDisc), 0, 1);
    dg->addWidget(WithSpin(txtKrigDiscretizationGridX, updKrigDiscretizationGridX, fraDisc), 0, 2);
    dg->addWidget(optKrigDiscretization[1], 1, 0);
    dg->addWidget(new QLabel("Y", fraDisc), 1, 1);
    dg->addWidget(WithSpin(txtKrigDiscretizationGridY, updKrigDiscretizationGridY, fraDisc), 1, 2);
    v->addWidget(fraDisc);
    v->addStretch(1);
  }

  // CoKrig tab.
  {
    auto* v = new QVBoxLayout(SSActiveTabPanel6);
    v->setContentsMargins(4, 4, 4, 2);
    v->setSpacing(2);
    auto* SSFrame4 = new QGroupBox("Cokriging Type", SSActiveTabPanel6);
    SSFrame4->setObjectName("SSFrame4");
    auto* t = new QVBoxLayout(SSFrame4);
    Tight(t);
    t->setSpacing(2);
    // This group has three options, so its ids run from 0 to 2, with "Standardized Ordinary" as 2.
    Group(optCoKrigType, "optCoKrigType", std::array<const char*, 3>{"Ordinary", "Simple", "Standardized Ordinary"},
          SSFrame4);
    for (QRadioButton* o : optCoKrigType) t->addWidget(o);
    v->addWidget(SSFrame4);

    auto* SSFrame3 = new QGroupBox("Variogram", SSActiveTabPanel6);
    SSFrame3->setObjectName("SSFrame3");
    auto* g = new QGridLayout(SSFrame3);
    Tight(g);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel("Iso", SSFrame3), 0, 1, Qt::AlignHCenter);
    g->addWidget(new QLabel("Aniso", SSFrame3), 0, 2, Qt::AlignHCenter);
    // Each row is a group of its own: the caption at the left, "Iso" and "Aniso" beside it.
    auto modelRow = [&](std::array<QRadioButton*, 2>& opts, const char* name, const char* caption, int row) {
      // The three rows share one parent, where Qt would otherwise let a single radio button of the
      // six be checked. A button group for each row keeps the primary, secondary and cross choices
      // independent. The captions are empty because the "Iso" and "Aniso" headings stand above the
      // columns.
      Group(opts, name, std::array<const char*, 2>{"", ""}, SSFrame3);
      // A button without a caption gives a screen reader nothing to say, so the row and column are
      // joined into a name such as "Primary Variate Iso".
      opts[0]->setAccessibleName(QString(caption) + " Iso");
      opts[1]->setAccessibleName(QString(caption) + " Aniso");
      g->addWidget(new QLabel(caption, SSFrame3), row, 0);
      g->addWidget(opts[0], row, 1, Qt::AlignHCenter);
      g->addWidget(opts[1], row, 2, Qt::AlignHCenter);
    };
    modelRow(optCoKrigZModelType, "optCoKrigZModelType", "Primary Variate", 1);
    modelRow(optCoKrigZ2ModelType, "optCoKrigZ2ModelType", "Secondary Variate", 2);
    modelRow(optCoKrigXModelType, "optCoKrigXModelType", "Cross Variate", 3);
    chkCokrigUseRelative = new QCheckBox("Use Relative Variogram    ", SSFrame3);
    chkCokrigUseRelative->setObjectName("chkCokrigUseRelative");
    g->addWidget(chkCokrigUseRelative, 4, 0, 1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(SSFrame3);

    auto* SSFrame2 = new QGroupBox("Discretization", SSActiveTabPanel6);
    SSFrame2->setObjectName("SSFrame2");
    auto* dg = new QGridLayout(SSFrame2);
    Tight(dg);
    dg->setVerticalSpacing(2);
    Group(optCokrigDiscretization, "optCokrigDiscretization",
          std::array<const char*, 2>{"Block Kriging", "Point Kriging"}, SSFrame2);
    txtCoKrigDiscretizationGridX = Box("txtCoKrigDiscretizationGridX", SSFrame2, 40);
    txtCoKrigDiscretizationGridY = Box("txtCoKrigDiscretizationGridY", SSFrame2, 40);
    updCoKrigDiscretizationGridX = Spin("updCoKrigDiscretizationGridX", SSFrame2);
    updCoKrigDiscretizationGridY = Spin("updCoKrigDiscretizationGridY", SSFrame2);
    dg->addWidget(optCokrigDiscretization[0], 0, 0);
    dg->addWidget(new QLabel("X", SSFrame2), 0, 1);
    dg->addWidget(WithSpin(txtCoKrigDiscretizationGridX, updCoKrigDiscretizationGridX, SSFrame2), 0, 2);
    dg->addWidget(optCokrigDiscretization[1], 1, 0);
    dg->addWidget(new QLabel("Y", SSFrame2), 1, 1);
    dg->addWidget(WithSpin(txtCoKrigDiscretizationGridY, updCoKrigDiscretizationGridY, SSFrame2), 1, 2);
    v->addWidget(SSFrame2);
    v->addStretch(1);
  }

  // Simulate tab.
  {
    auto* v = new QVBoxLayout(SSActiveTabPanel3);
    v->setContentsMargins(4, 4, 4, 2);
    v->setSpacing(2);
    auto* fraModel = new QGroupBox("Variogram Model", SSActiveTabPanel3);
    fraModel->setObjectName("fraSimulateVariogramModel");
    auto* m = new QHBoxLayout(fraModel);
    Tight(m);
    Group(optSimZModelType, "optSimZModelType", std::array<const char*, 2>{"Isotropic", "Anisotropic"}, fraModel);
    m->addWidget(optSimZModelType[0]);
    m->addWidget(optSimZModelType[1]);
    m->addStretch(1);
    v->addWidget(fraModel);

    auto* fraOut = new QGroupBox("Output", SSActiveTabPanel3);
    fraOut->setObjectName("fraSimulateOutput");
    auto* o = new QGridLayout(fraOut);
    Tight(o);
    o->setVerticalSpacing(2);
    // The second caption ends in a colon because the threshold box follows it on the same row and
    // completes it.
    Group(optSimType, "optSimType", std::array<const char*, 2>{"Estimated Z", "Probability Zest > t : "}, fraOut);
    txtSimProbabilityThreshold = Box("txtSimProbabilityThreshold", fraOut);
    o->addWidget(optSimType[0], 0, 0);
    o->addWidget(optSimType[1], 1, 0);
    o->addWidget(txtSimProbabilityThreshold, 1, 1);
    o->setColumnStretch(2, 1);
    v->addWidget(fraOut);

    auto* fraAn = new QGroupBox("Analysis", SSActiveTabPanel3);
    fraAn->setObjectName("fraSimulateAnalysis");
    auto* a = new QGridLayout(fraAn);
    Tight(a);
    a->setVerticalSpacing(2);
    txtNSimulations = Box("txtNSimulations", fraAn);
    updNSimulations = Spin("updNSimulations", fraAn);
    chkUseDifferentSeed = new QCheckBox("Use different seed", fraAn);
    chkUseDifferentSeed->setObjectName("chkUseDifferentSeed");
    chkUseMultigrid = new QCheckBox("Multigrid refinements", fraAn);
    chkUseMultigrid->setObjectName("chkUseMultigrid");
    txtNMultiGrids = Box("txtNMultiGrids", fraAn, 40);
    updMultigrids = Spin("updMultigrids", fraAn);
    a->addWidget(new QLabel("No. of simulations", fraAn), 0, 0);
    a->addWidget(WithSpin(txtNSimulations, updNSimulations, fraAn), 0, 1);
    a->addWidget(chkUseDifferentSeed, 1, 0, 1, 2);
    a->addWidget(chkUseMultigrid, 2, 0);
    a->addWidget(WithSpin(txtNMultiGrids, updMultigrids, fraAn), 2, 1);
    a->setColumnStretch(2, 1);
    v->addWidget(fraAn);

    auto* fraSec = new QGroupBox("Secondary Data", SSActiveTabPanel3);
    fraSec->setObjectName("fraSimulateSecondaryData");
    auto* sg = new QGridLayout(fraSec);
    Tight(sg);
    sg->setVerticalSpacing(2);
    // The ids follow the captions: None 0, Residuals 1, External drift 2, Cokrig 3. They are laid
    // out by columns, 0 and 1 at the left, 2 and 3 at the right, so the tab order, which goes row
    // by row, visits them as 0, 2, 1, 3.
    Group(optSimKrigingType, "optSimKrigingType",
          std::array<const char*, 4>{"None", "Residuals", "External drift", "Cokrig"}, fraSec);
    cmdSimKrigingSecondaryData = Button("Define....", "cmdSimKrigingSecondaryData", fraSec);
    sg->addWidget(optSimKrigingType[0], 0, 0);
    sg->addWidget(optSimKrigingType[1], 1, 0);
    sg->addWidget(optSimKrigingType[2], 0, 1);
    sg->addWidget(optSimKrigingType[3], 1, 1);
    sg->addWidget(cmdSimKrigingSecondaryData, 2, 0, 1, 2, Qt::AlignLeft);
    v->addWidget(fraSec);
    v->addStretch(1);
  }

  // IDW tab.
  {
    auto* v = new QVBoxLayout(SSActiveTabPanel2);
    v->setContentsMargins(4, 4, 4, 2);
    v->setSpacing(2);
    auto* pnlIDWWeighting = Panel("pnlIDWWeighting", SSActiveTabPanel2);
    auto* w = new QVBoxLayout(pnlIDWWeighting);
    w->setSpacing(2);
    w->addWidget(Title("Weighting Method", pnlIDWWeighting));
    Group(optDistanceWeighting, "optDistanceWeighting",
          std::array<const char*, 2>{"Inverse Distance (IDW)", "Normal Distance (NDW)"}, pnlIDWWeighting);
    w->addWidget(optDistanceWeighting[0]);
    w->addWidget(optDistanceWeighting[1]);
    v->addWidget(pnlIDWWeighting);
    auto* p = new QGridLayout;
    p->setVerticalSpacing(2);
    txtPower = Box("txtPower", SSActiveTabPanel2);
    updPower = Spin("updPower", SSActiveTabPanel2);
    txtSmoothing = Box("txtSmoothing", SSActiveTabPanel2);
    updSmoothing = Spin("updSmoothing", SSActiveTabPanel2);
    p->addWidget(Title("Weighting Power", SSActiveTabPanel2), 0, 0, 1, 2);
    // The limits in this caption and in the one for smoothing are plain text and set nothing on
    // the boxes. If an accepted range changes, the caption has to be changed with it.
    p->addWidget(new QLabel("Value (0 - 100)", SSActiveTabPanel2), 1, 0);
    p->addWidget(WithSpin(txtPower, updPower, SSActiveTabPanel2), 1, 1);
    p->addWidget(Title("Smoothing Factor", SSActiveTabPanel2), 2, 0, 1, 2);
    p->addWidget(new QLabel("Value (>0)", SSActiveTabPanel2), 3, 0);
    p->addWidget(WithSpin(txtSmoothing, updSmoothing, SSActiveTabPanel2), 3, 1);
    p->setColumnStretch(2, 1);
    v->addLayout(p);
    cmdReset = Button("Reset", "cmdReset", SSActiveTabPanel2);
    v->addWidget(cmdReset, 0, Qt::AlignLeft);
    v->addStretch(1);
  }

  // The left column and the method tabs share the width 4 to 3: of 700 free pixels they get about
  // 400 and 300, as far as their minimum sizes allow. The row has the stretch of the root layout,
  // so extra height goes here and not to the grid panel.
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(6);
  bottom->addLayout(left, 4);
  bottom->addWidget(tabInterpolationType, 3);
  root->addLayout(bottom, 1);

  cmdExit = Button("Exit", "cmdExit", this);
  // Like chkKrigEstimateTrend, this button is in no layout, so it has to stay hidden or be given a
  // place before it is shown.
  cmdExit->setVisible(false);
}

// Collects the widgets in one list and then links each to the next. It has to run after
// BuildControls(): setTabOrder() needs both widgets in the same window, and a tab page joins the
// window only when addTab() takes it. A new control should be added to the list at its visual
// position, or Tab will reach it out of turn.
void frmKrig::BuildTabOrder() {
  // The visual order: the grid panel, Calculate and validation, the output file, the search
  // tabs, the method tabs.
  std::vector<QWidget*> order{optInterpolationGrid[0], cmdDefineUniformGrid, optInterpolationGrid[1], cmdDefineGrid,
                              chkPolygon, cmdDefinePolygon, chkBoundZ, cmdDefineZBounds, cmdCalculate,
                              optKrigValidationType[0], optKrigValidationType[1], cmdDefineJacknife, cmdValidate,
                              txtKrgOutputFile, cmdSelectFile, cmdViewFile, boxOutputFileType, optKrigOutput[0],
                              optKrigOutput[1], tabSearchNeighborhood, chkSearchSameAsPrimary};
  // Both search pages can sit in one chain because Tab passes over widgets that are not visible.
  // With the covariate page in front, focus goes from chkSearchSameAsPrimary past the hidden
  // primary controls to the covariate's txtMinNeighbors.
  for (int t = 0; t < 2; ++t) {
    const SearchControls& c = search[t];
    // The element type is spelled out because the list mixes line edits, radio buttons and a check
    // box; from a bare brace list the compiler could not deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{c.txtMinNeighbors, c.txtMaxNeighbors, c.optSearchShape[0],
                                                      c.optSearchShape[1], c.txtSearchRadius, c.txtSearchAngle,
                                                      c.txtSearchRadiusLength, c.txtSearchRadiusWidth,
                                                      c.chkSearchOctant, c.txtSearchOctantMaximum})
      order.push_back(w);
  }
  // The tab widget comes before its pages, so the arrow keys can change the method before Tab
  // moves into the page. The controls of the four pages follow in one run, and those of the hidden
  // pages are passed over.
  order.push_back(tabInterpolationType);
  for (QWidget* w : std::initializer_list<QWidget*>{
           optKrigType[0], chkKrigExternalDrift, cmdKrigDefineDrift, chkKrigPolynomialTrend, cmdKrigDefinePolynomial,
           optKrigType[1], optKrigSimpleType[0], txtSimpleKrigingMean, optKrigSimpleType[1],
           cmdKrigDefineNonstationary, chkKrigIndicator, txtKrigCutoff, optKrigVariogram[0], chkKrigUseRelative,
           optKrigVariogram[1], optKrigDiscretization[0], txtKrigDiscretizationGridX, optKrigDiscretization[1],
           txtKrigDiscretizationGridY, optCoKrigType[0], optCoKrigType[1], optCoKrigType[2], optCoKrigZModelType[0],
           optCoKrigZModelType[1], optCoKrigZ2ModelType[0], optCoKrigZ2ModelType[1], optCoKrigXModelType[0],
           optCoKrigXModelType[1], chkCokrigUseRelative, optCokrigDiscretization[0], txtCoKrigDiscretizationGridX,
           optCokrigDiscretization[1], txtCoKrigDiscretizationGridY, optSimZModelType[0], optSimZModelType[1],
           optSimType[0], optSimType[1], txtSimProbabilityThreshold, txtNSimulations, chkUseDifferentSeed,
           chkUseMultigrid, txtNMultiGrids, optSimKrigingType[0], optSimKrigingType[2], optSimKrigingType[1],
           optSimKrigingType[3], cmdSimKrigingSecondaryData, optDistanceWeighting[0], optDistanceWeighting[1],
           txtPower, txtSmoothing, cmdReset})
    order.push_back(w);
  // Each call puts the second widget directly after the first, so a list A, B, C needs the pairs
  // (A, B) and (B, C). Starting at 1 gives the first pair its left-hand widget.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Replaces the plain title given in the constructor. It is kept as a method of its own so the
// caption can be renewed without going through an activation.
void frmKrig::SetWindowCaption() { SetAnalysisWindowCaption(this, "Interpolation", "Z"); }

// The caption and the tool tip preference are read afresh at each activation, so a preference
// changed while another window was in front takes effect when the user comes back to this one.
void frmKrig::onActivated() {
  SetWindowCaption();
  SetToolTips(State().preferences.ToolTips);
}

}  // namespace zq
