// The map window.
#include "maps/frmMap.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/status.h"
#include "maps/frmMapGraphKL.h"
#include "maps/map_commands.h"
#include "maps/map_input.h"
#include "platform/choice_list_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmVBView.h"

namespace zq {

namespace {

// Builds and runs the single window in which a map is set up and drawn. BuildControls makes and
// connects the widgets, and InstallEntries adds the rules of the three typed boxes. A click goes
// through a slot to a free function of the map commands, and where the outcome may differ from the
// click, the slot sets the widgets again from mapContourDetails in State(). Refresh fills the
// whole window from those settings and a MapWindowDisplay. The map type decides which controls are
// usable, through EnableForMapType and then ShowWeaveEnabled.
QPointer<frmMap>& TheWindow() {
  // QPointer becomes null when the window is deleted, so a later call of Instance builds a new
  // window instead of returning a dangling pointer.
  static QPointer<frmMap> w;
  return w;
}

// Returns a reference into the shared state, not a copy, so a slot that reads it after a command
// sees what the command has just stored.
ContourDetails& Contours() { return State().mapContourDetails; }

// A small up-and-down button pair beside a number box, bound to the box.
QWidget* SpinPair(QWidget* parent, QLineEdit* box, QToolButton* (&buttons)[2], const QString& name) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  // Element 0 is the up arrow and element 1 the down arrow; the connections in BuildControls pass
  // true or false for "up" according to this order.
  for (int k = 0; k < 2; ++k) {
    QToolButton* b = SpinArrow(k == 0 ? Qt::UpArrow : Qt::DownArrow, w);
    b->setObjectName(name + (k == 0 ? "Up" : "Down"));
    b->setFixedSize(16, 11);
    l->addWidget(b);
    buttons[k] = b;
  }
  BindSpinArrows(box, buttons[0], buttons[1], StepFrom::TypedText);
  return w;
}

}  // namespace

frmMap::frmMap() : ChildWindow("frmMap") {
  SetHelpContext(this, 118);
  setWindowTitle("Map");
  // The widgets have to exist before InstallEntries can attach rules to the three line edits.
  BuildControls();
  InstallEntries();
}

frmMap::~frmMap() = default;

// Creates the window at the first call, and again after it has been deleted. Existing never
// creates one, so its result can be null and needs a test before use.
frmMap* frmMap::Instance() {
  auto& w = TheWindow();
  if (!w) w = new frmMap;
  return w;
}

frmMap* frmMap::Existing() { return TheWindow(); }

// Creates the widgets panel by panel, then sets the tab order, the connections and the hints. The
// later parts use member pointers that the earlier ones fill, so a new control has to be created
// before the tab order is set.
void frmMap::BuildControls() {
  auto check = [this](QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
  };
  auto label = [](QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
  };
  auto button = [](QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
  };
  // The font is copied, made bold and set again, because font() gives read-only access to the
  // label's own font.
  auto heading = [](QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  };

  // Map Input File.
  fraYAxis = new QGroupBox("Map Input File", this);
  fraYAxis->setObjectName("fraYAxis");
  txtMapInputFile = new QLineEdit(fraYAxis);
  txtMapInputFile->setObjectName("txtMapInputFile");
  lblFileType = label(fraYAxis, "lblFileType", "File Format");
  boxMapInputFileType = new QComboBox(fraYAxis);
  boxMapInputFileType->setObjectName("boxMapInputFileType");
  // The order of the entries matters: a choice is passed on to FileTypeChosen as its index in this
  // list, and ShowFileControls selects by the same index.
  for (const std::string& e : MapFileTypeEntries()) boxMapInputFileType->addItem(ToQt(e));
  InstallChoiceOnlyList(boxMapInputFileType);  // a choice reloads the map input
  lblFileType->setBuddy(boxMapInputFileType);
  cmdSelectFile = button(fraYAxis, "cmdSelectFile", "&Browse...");
  cmdViewFile = button(fraYAxis, "cmdViewFile", "&View...");
  // View stays greyed until ShowFileControls enables it.
  cmdViewFile->setEnabled(false);
  auto* fileGrid = new QGridLayout(fraYAxis);
  fileGrid->addWidget(txtMapInputFile, 0, 0, 1, 3);
  fileGrid->addWidget(cmdSelectFile, 0, 3);
  fileGrid->addWidget(lblFileType, 1, 0);
  fileGrid->addWidget(boxMapInputFileType, 1, 1);
  // Column 2 is empty in the second row and takes up the spare width, so the format list keeps its
  // size and View stays under Browse at the right edge.
  fileGrid->setColumnStretch(2, 1);
  fileGrid->addWidget(cmdViewFile, 1, 3);

  // Variate to Map and Map Grid.
  SSPanel5 = new QGroupBox(this);
  SSPanel5->setObjectName("SSPanel5");
  auto* variates = new QGridLayout(SSPanel5);
  auto* lblVariate = label(SSPanel5, "lblVariate", "Variate to Map");
  heading(lblVariate);
  variates->addWidget(lblVariate, 0, 0, 1, 4);
  chkDrawZ = check(SSPanel5, "chkDrawZ", "Z values");
  chkDrawZSD = check(SSPanel5, "chkDrawZSD", "Z std deviations");
  chkDrawPosting = check(SSPanel5, "chkDrawPosting", "Sample posting");
  variates->addWidget(chkDrawZ, 1, 0, 1, 4);
  variates->addWidget(chkDrawZSD, 2, 0, 1, 4);
  variates->addWidget(chkDrawPosting, 3, 0, 1, 4);
  auto* lblGrid = label(SSPanel5, "lblGrid", "Map Grid");
  heading(lblGrid);
  variates->addWidget(lblGrid, 4, 0, 1, 4);
  // Held in a member, unlike the captions of the other three ranges, because Refresh replaces its
  // text with varianceLabel.
  lblZVariance = label(SSPanel5, "lblZVariance", "Z SD values:");
  // One line of the range table: its caption, the addresses of the two members that will hold its
  // labels, and the index of its dash. Addresses are needed because the members are not set until
  // the loop below creates the labels.
  struct Row {
    QLabel* caption;
    QLabel** lo;
    QLabel** hi;
    int dash;
  };
  lblNZ = label(SSPanel5, "lblNZ", "");
  const Row rows[] = {{label(SSPanel5, "lblXDirection", "X direction:"), &lblRequestedXMin, &lblRequestedXMax, 0},
                      {label(SSPanel5, "lblYDirection", "Y direction:"), &lblRequestedYMin, &lblRequestedYMax, 1},
                      {label(SSPanel5, "lblZValues", "Z values:"), &lblFileZMin, &lblFileZMax, 2},
                      {lblZVariance, &lblFileZSDMin, &lblFileZSDMax, 3}};
  const char* names[4][2] = {{"lblRequestedXMin", "lblRequestedXMax"},
                             {"lblRequestedYMin", "lblRequestedYMax"},
                             {"lblFileZMin", "lblFileZMax"},
                             {"lblFileZSDMin", "lblFileZSDMax"}};
  // Range r goes to grid row 5 + r. The four ranges thus fill rows 5 to 8, under the "Map Grid"
  // heading in row 4 and above the N line in row 9; another range would have to move that line and
  // the stretch row.
  for (int r = 0; r < 4; ++r) {
    *rows[r].lo = label(SSPanel5, names[r][0], "");
    *rows[r].hi = label(SSPanel5, names[r][1], "");
    // The four dashes share one object name, so a search by name cannot tell them apart; they are
    // reached through lblDash.
    lblDash[rows[r].dash] = label(SSPanel5, "lblDash", "");
    (*rows[r].lo)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    variates->addWidget(rows[r].caption, 5 + r, 0);
    variates->addWidget(*rows[r].lo, 5 + r, 1);
    variates->addWidget(lblDash[rows[r].dash], 5 + r, 2);
    variates->addWidget(*rows[r].hi, 5 + r, 3);
  }
  variates->addWidget(label(SSPanel5, "lblNCaption", "N (N missing):"), 9, 0);
  variates->addWidget(lblNZ, 9, 1, 1, 3);
  // Row 10 holds nothing and takes the spare height, which keeps the lines above it together at
  // the top of the panel.
  variates->setRowStretch(10, 1);
  variates->setColumnStretch(3, 1);
  // The range columns keep room for a number while no map is loaded, and widen for the numbers
  // of a map (a label given a fixed width would cut a long one).
  variates->setColumnMinimumWidth(1, 70);
  variates->setColumnMinimumWidth(3, 70);

  // Map Appearance.
  SSPanel6 = new QGroupBox("Map Appearance", this);
  SSPanel6->setObjectName("SSPanel6");
  auto* look = new QGridLayout(SSPanel6);
  look->setVerticalSpacing(3);
  // Counts the lines of the grid. It is advanced only in the call that adds the last widget of a
  // line, so the widgets before it share that line; a widget appended to a line must take over the
  // increment.
  int row = 0;
  lblGraphType = label(SSPanel6, "lblGraphType", "Map Type");
  pnlGraphType = new QWidget(SSPanel6);
  pnlGraphType->setObjectName("pnlGraphType");
  auto* types = new QHBoxLayout(pnlGraphType);
  types->setContentsMargins(0, 0, 0, 0);
  auto* typeGroup = new QButtonGroup(this);
  const char* typeCaptions[4] = {"", "1-d", "2-d", "3-d"};
  // The buttons are numbered 1 to 3 like the projection in the settings, so button 2 is the 2-d
  // map. Element 0 of optGraphType is not set here and must not be used.
  for (int i = 1; i <= 3; ++i) {
    optGraphType[i] = new QRadioButton(typeCaptions[i], pnlGraphType);
    optGraphType[i]->setObjectName(QString("optGraphType%1").arg(i));
    typeGroup->addButton(optGraphType[i], i);
    types->addWidget(optGraphType[i]);
    connect(optGraphType[i], &QRadioButton::clicked, this, [this, i] { optGraphType_Click(i); });
  }
  types->addStretch(1);
  look->addWidget(lblGraphType, row, 0);
  look->addWidget(pnlGraphType, row++, 1, 1, 3);

  lblLegend = label(SSPanel6, "lblLegend", "Map Legend");
  chkShowLegend = check(SSPanel6, "chkShowLegend", "Show legend");
  auto* legendGroup = new QButtonGroup(this);
  const char* legendCaptions[2] = {"Continuous", "Stepped"};
  // Button 0 is the continuous legend and button 1 the stepped one; Refresh picks the button from
  // legendContinuous by the same numbers.
  for (int i = 0; i < 2; ++i) {
    optLegendType[i] = new QRadioButton(legendCaptions[i], SSPanel6);
    optLegendType[i]->setObjectName(QString("optLegendType%1").arg(i));
    legendGroup->addButton(optLegendType[i], i);
    connect(optLegendType[i], &QRadioButton::clicked, this, [this, i] { optLegendType_Click(i); });
  }
  look->addWidget(lblLegend, row, 0);
  look->addWidget(chkShowLegend, row, 1);
  look->addWidget(optLegendType[0], row, 2);
  look->addWidget(optLegendType[1], row++, 3);

  lblContourLevels = label(SSPanel6, "lblContourLevels", "Map Contour Levels");
  lblNumberOfContours = label(SSPanel6, "lblNumberOfContours", "Number");
  // The 12 stands only until Refresh writes the stored bandCount; the 33 of the weave box below is
  // replaced in the same way.
  txtNumberOfContours = new QLineEdit("12", SSPanel6);
  txtNumberOfContours->setObjectName("txtNumberOfContours");
  txtNumberOfContours->setMaximumWidth(40);
  lblNumberOfContours->setBuddy(txtNumberOfContours);
  auto* number = new QWidget(SSPanel6);
  auto* numberLayout = new QHBoxLayout(number);
  numberLayout->setContentsMargins(0, 0, 0, 0);
  numberLayout->setSpacing(2);
  numberLayout->addWidget(lblNumberOfContours);
  numberLayout->addWidget(txtNumberOfContours);
  // SpinPair also fills updNumberOfContours, which the connections below and EnableForMapType use,
  // and it needs the box to exist already so that it can bind the arrows to it.
  numberLayout->addWidget(SpinPair(number, txtNumberOfContours, updNumberOfContours, "updNumberOfContours"));
  numberLayout->addStretch(1);
  cmdContoursDefine = button(SSPanel6, "cmdContoursDefine", "&Define..");
  look->addWidget(lblContourLevels, row, 0);
  look->addWidget(number, row, 1, 1, 2);
  look->addWidget(cmdContoursDefine, row++, 3);

  lblSurface = label(SSPanel6, "lblSurface", "Map Surface");
  chkSurfaceContour = check(SSPanel6, "chkSurfaceContour", "Contour lines");
  chkSurfaceColorBands = check(SSPanel6, "chkSurfaceColorBands", "Color bands");
  chkSurfaceSmoothing = check(SSPanel6, "chkSurfaceSmoothing", "Smoothing");
  chkSurfaceSolidPedestal = check(SSPanel6, "chkSurfaceSolidPedestal", " Solid pedestal");
  chkSurfaceWireframe = check(SSPanel6, "chkSurfaceWireframe", " Wireframe");
  lblSurfaceWireframeWeave = label(SSPanel6, "lblSurfaceWireframeWeave", "Weave");
  txtSurfaceWireframeWeave = new QLineEdit("33", SSPanel6);
  txtSurfaceWireframeWeave->setObjectName("txtSurfaceWireframeWeave");
  txtSurfaceWireframeWeave->setMaximumWidth(40);
  lblSurfaceWireframeWeave->setBuddy(txtSurfaceWireframeWeave);
  auto* weave = new QWidget(SSPanel6);
  auto* weaveLayout = new QHBoxLayout(weave);
  weaveLayout->setContentsMargins(0, 0, 0, 0);
  weaveLayout->setSpacing(2);
  weaveLayout->addWidget(lblSurfaceWireframeWeave);
  weaveLayout->addWidget(txtSurfaceWireframeWeave);
  weaveLayout->addWidget(SpinPair(weave, txtSurfaceWireframeWeave, updSurfaceWireframeWeave, "updSurfaceWireframeWeave"));
  weaveLayout->addStretch(1);
  look->addWidget(lblSurface, row, 0);
  look->addWidget(chkSurfaceContour, row, 1);
  look->addWidget(chkSurfaceColorBands, row, 2);
  look->addWidget(chkSurfaceSmoothing, row++, 3);
  look->addWidget(chkSurfaceSolidPedestal, row, 1);
  look->addWidget(chkSurfaceWireframe, row, 2);
  look->addWidget(weave, row++, 3);

  lblCeiling = label(SSPanel6, "lblCeiling", "Map Ceiling");
  chkCeilingContourLines = check(SSPanel6, "chkCeilingContourLines", "Contour lines");
  chkCeilingColorBands = check(SSPanel6, "chkCeilingColorBands", "Color bands");
  look->addWidget(lblCeiling, row, 0);
  look->addWidget(chkCeilingContourLines, row, 1);
  look->addWidget(chkCeilingColorBands, row++, 2);
  lblFloor = label(SSPanel6, "lblFloor", "Map Floor");
  chkFloorContourLines = check(SSPanel6, "chkFloorContourLines", "Contour lines");
  chkFloorColorBands = check(SSPanel6, "chkFloorColorBands", "Color bands");
  look->addWidget(lblFloor, row, 0);
  look->addWidget(chkFloorContourLines, row, 1);
  look->addWidget(chkFloorColorBands, row++, 2);
  lblGridLines = label(SSPanel6, "lblGridLines", "Axis Grid Lines");
  chkGridLinesX = check(SSPanel6, "chkGridLinesX", "X axis");
  chkGridLinesY = check(SSPanel6, "chkGridLinesY", "Y axis");
  chkGridLinesZ = check(SSPanel6, "chkGridLinesZ", "Z axis");
  look->addWidget(lblGridLines, row, 0);
  look->addWidget(chkGridLinesX, row, 1);
  look->addWidget(chkGridLinesY, row, 2);
  look->addWidget(chkGridLinesZ, row++, 3);
  // The counter now stands one past the last line used, so the empty row below the controls takes
  // the spare height.
  look->setRowStretch(row, 1);
  for (QLabel* l : {lblGraphType, lblLegend, lblContourLevels, lblSurface, lblCeiling, lblFloor, lblGridLines})
    heading(l);

  cmdDraw = button(this, "cmdDraw", "&Draw");
  cmdExit = button(this, "cmdExit", "Exit");
  cmdDraw->setDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(SSPanel5, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 2);
  middle->addWidget(SSPanel6, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdDraw);
  buttons->addWidget(cmdExit);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fraYAxis);
  outer->addLayout(middle, 1);
  outer->addLayout(buttons);

  // Tab order follows what the eye reads: file, variates, appearance, commands.
  QWidget* order[] = {txtMapInputFile, cmdSelectFile, boxMapInputFileType, cmdViewFile, chkDrawZ, chkDrawZSD,
                      chkDrawPosting, optGraphType[1], optGraphType[2], optGraphType[3], chkShowLegend,
                      optLegendType[0], optLegendType[1], txtNumberOfContours, cmdContoursDefine,
                      chkSurfaceContour, chkSurfaceColorBands, chkSurfaceSmoothing, chkSurfaceSolidPedestal,
                      chkSurfaceWireframe, txtSurfaceWireframeWeave, chkCeilingContourLines, chkCeilingColorBands,
                      chkFloorContourLines, chkFloorColorBands, chkGridLinesX, chkGridLinesY, chkGridLinesZ, cmdDraw,
                      cmdExit};
  // Each call links two neighbours, so the loop ends one short of the last widget. A new control
  // only needs its place in the array.
  for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);

  // Commands.
  connect(cmdDraw, &QPushButton::clicked, this, [this] { cmdDraw_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(cmdSelectFile, &QPushButton::clicked, this, [this] { cmdSelectFile_Click(); });
  connect(cmdViewFile, &QPushButton::clicked, this, [this] { cmdViewFile_Click(); });
  connect(cmdContoursDefine, &QPushButton::clicked, this, [this] { cmdContoursDefine_Click(); });
  // The activated signal comes only from a choice made by the user. With currentIndexChanged,
  // setting the index in ShowFileControls would count as a choice too and load the map input
  // again.
  connect(boxMapInputFileType, QOverload<int>::of(&QComboBox::activated), this,
          [this](int entry) { boxMapInputFileType_Click(entry); });
  // The clicked signal is not sent by setChecked, so Refresh and the slots can set a tick without
  // running the command again; toggled would be sent in both cases.
  connect(chkDrawZ, &QCheckBox::clicked, this, [this](bool c) { chkDrawZ_Click(c); });
  connect(chkDrawZSD, &QCheckBox::clicked, this, [this](bool c) { chkDrawZSD_Click(c); });
  connect(chkDrawPosting, &QCheckBox::clicked, this, [this](bool c) { chkDrawPosting_Click(c); });
  // One slot serves all these boxes: AppearanceBox finds the widget, and the lambda carries the
  // enum value to the command. A new value needs its case in AppearanceBox too, otherwise its
  // connection would fall back to the legend box.
  for (MapAppearance a :
       {MapAppearance::ShowLegend, MapAppearance::SurfaceContour, MapAppearance::SurfaceColorBands,
        MapAppearance::SurfaceSmoothing, MapAppearance::SurfaceSolidPedestal, MapAppearance::SurfaceWireframe,
        MapAppearance::CeilingContourLines, MapAppearance::CeilingColorBands, MapAppearance::FloorContourLines,
        MapAppearance::FloorColorBands, MapAppearance::GridLinesX, MapAppearance::GridLinesY,
        MapAppearance::GridLinesZ})
    connect(AppearanceBox(a), &QCheckBox::clicked, this, [this, a](bool c) { Appearance_Click(a, c); });
  connect(updNumberOfContours[0], &QToolButton::clicked, this, [this] { updNumberOfContours_Click(true); });
  connect(updNumberOfContours[1], &QToolButton::clicked, this, [this] { updNumberOfContours_Click(false); });
  connect(updSurfaceWireframeWeave[0], &QToolButton::clicked, this, [this] { updSurfaceWireframeWeave_Click(true); });
  connect(updSurfaceWireframeWeave[1], &QToolButton::clicked, this, [this] { updSurfaceWireframeWeave_Click(false); });

  // Status-line hints.
  hints_ = {{chkDrawZ, "Map the z values"},
            {chkDrawZSD, "Map z variance or standard deviations (if available in file)"},
            {chkDrawPosting, "Map the locations of actual sample points"},
            {chkShowLegend, "Show map legend"},
            {chkSurfaceContour, "Place contour lines on map"},
            {chkSurfaceColorBands, "Place color bands on map"},
            {chkSurfaceSmoothing, "Apply contour smoothing"},
            {chkSurfaceSolidPedestal, "Put 3d surface on solid pedestal"},
            {chkSurfaceWireframe, "Place wireframe lines on 3-d map surface"},
            {chkCeilingContourLines, "Place contour lines above 3d map surface"},
            {chkCeilingColorBands, "Place colored contour bands above 3d map surface"},
            {chkFloorContourLines, "Place contour lines below 3d map surface"},
            {chkFloorColorBands, "Place colored contour bands below 3d map surface"},
            {chkGridLinesX, "Place grid lines along X axis of graph"},
            {chkGridLinesY, "Place grid lines along Y axis of graph"},
            {chkGridLinesZ, "Place grid lines against Z axis of 3d graph"},
            {cmdContoursDefine, "Define the contour level break points and colors"},
            {cmdDraw, "Apply changes to map"},
            {cmdExit, "Close window"},
            {cmdSelectFile, "Select file containing data to map"},
            {cmdViewFile, "View contents of map input file"},
            {lblFileType, "Input file format (e.g. Zequira, Surfer, ArcView)"},
            {lblGraphType, "Draw 3-d map, 2-d map, or 1-d transect"},
            {pnlGraphType, "Draw 3-d map, 2-d map, or 1-d transect"},
            {lblSurface, "Define how to draw surface contours on the map"},
            {lblCeiling, "Place contour bands or lines above 3-d map surface"},
            {lblSurfaceWireframeWeave, "Set the density of wireframe lines; 0=automatic"},
            {optLegendType[0], "Define look of legend panel"},
            {optLegendType[1], "Define look of legend panel"},
            {txtMapInputFile, "File to be mapped (contains kriged points)"},
            {txtNumberOfContours, "Set the number of contour levels to be used"},
            {txtSurfaceWireframeWeave, "Set the density of wireframe lines; 0=automatic"},
            {SSPanel5, ""},
            {SSPanel6, ""},
            {fraYAxis, ""},
            {this, ""}};
  for (int i = 1; i <= 3; ++i) hints_.insert(optGraphType[i], "Draw 3-d map, 2-d map, or 1-d transect");
  // The window and its panels and frame clear the line on their own background.
  const QList<QWidget*> areas = {SSPanel5, SSPanel6, fraYAxis, pnlGraphType, this};
  auto* hints = new PointerHints(this);
  for (auto it = hints_.begin(); it != hints_.end(); ++it) {
    // The cast relies on every key of hints_ being a widget, as those entered above are.
    auto* w = static_cast<QWidget*>(it.key());
    if (areas.contains(w)) hints->Area(w, FromQt(it.value()));
    else hints->Control(w, FromQt(it.value()));
  }
  resize(760, 500);
}

// Gives each typed box its rules. The check hands the text to a map command and either refuses it
// or writes the text that the command returns into the box. The other functions read State() when
// they are called, so they give the present value and not the one at installation.
void frmMap::InstallEntries() {
  TextEntryRules file;
  file.check = [this](const QString& text) {
    const auto shown = MapInputFileEntered(FromQt(text));
    // Returning here, before the box and the caption are written, keeps both in step with the map
    // that is still loaded.
    if (!shown) return EntryVerdict::Refuse();  // told by the check or the loading; the map stays
    txtMapInputFile->setText(ToQt(*shown));
    SetWindowCaption();
    return EntryVerdict::Accept();
  };
  file.shownText = [] { return ToQt(AbbreviatePath(State().mapInputFile, 48)); };
  // Only the file box has a full text: its shown text may be a path shortened to 48 characters,
  // which no longer names the file.
  file.fullText = [] { return ToQt(State().mapInputFile); };
  InstallTextEntry(txtMapInputFile, file);

  TextEntryRules bands;
  bands.keys = EntryKeys::Whole;
  bands.check = [this](const QString& text) {
    // The count in force goes to the command along with the typed text, and the box then shows the
    // text that comes back, which need not be the typed one.
    int before = Contours().bandCount;
    const auto shown = BandCountLeft(FromQt(text), before);
    if (!shown) return EntryVerdict::Refuse();
    txtNumberOfContours->setText(ToQt(*shown));
    return EntryVerdict::Accept();
  };
  bands.shownText = [] { return QString::number(Contours().bandCount); };
  InstallTextEntry(txtNumberOfContours, bands);

  TextEntryRules weave;
  weave.keys = EntryKeys::Whole;
  weave.check = [this](const QString& text) {
    int before = Contours().wireframeWeave;
    const auto shown = WeaveLeft(FromQt(text), before);
    if (!shown) return EntryVerdict::Refuse();
    txtSurfaceWireframeWeave->setText(ToQt(*shown));
    return EntryVerdict::Accept();
  };
  weave.shownText = [] { return QString::number(Contours().wireframeWeave); };
  InstallTextEntry(txtSurfaceWireframeWeave, weave);
}

// Links the enum used by the commands to the widgets of this window. The switch has no default
// label, so a compiler can warn when a new value is left without a case.
QCheckBox* frmMap::AppearanceBox(MapAppearance which) const {
  switch (which) {
    case MapAppearance::ShowLegend: return chkShowLegend;
    case MapAppearance::SurfaceContour: return chkSurfaceContour;
    case MapAppearance::SurfaceColorBands: return chkSurfaceColorBands;
    case MapAppearance::SurfaceSmoothing: return chkSurfaceSmoothing;
    case MapAppearance::SurfaceSolidPedestal: return chkSurfaceSolidPedestal;
    case MapAppearance::SurfaceWireframe: return chkSurfaceWireframe;
    case MapAppearance::CeilingContourLines: return chkCeilingContourLines;
    case MapAppearance::CeilingColorBands: return chkCeilingColorBands;
    case MapAppearance::FloorContourLines: return chkFloorContourLines;
    case MapAppearance::FloorColorBands: return chkFloorColorBands;
    case MapAppearance::GridLinesX: return chkGridLinesX;
    case MapAppearance::GridLinesY: return chkGridLinesY;
    case MapAppearance::GridLinesZ: return chkGridLinesZ;
  }
  // Reached only by a value that has no case above; it gives the function a defined result and the
  // caller a pointer that is not null.
  return chkShowLegend;
}

void frmMap::SetWindowCaption() { setWindowTitle(ToQt(MapWindowCaption())); }

// Setting the index here does not start a load, since the list is connected through activated. An
// entry of -1 leaves the list without a choice.
void frmMap::ShowFileControls(int fileTypeEntry, bool viewEnabled) {
  boxMapInputFileType->setCurrentIndex(fileTypeEntry);
  cmdViewFile->setEnabled(viewEnabled);
}

// Fills the window from two sources: the prepared texts and flags in d, and the settings in
// mapContourDetails. It changes no settings and starts no map command, so it can be called
// whenever either source has changed.
void frmMap::Refresh(const MapWindowDisplay& d) {
  const AnalysisState& s = State();
  const ContourDetails& c = s.mapContourDetails;
  ShowFileControls(d.fileTypeEntry, d.viewEnabled);
  chkDrawZSD->setText(ToQt(d.sdCaption));
  lblZVariance->setText(ToQt(d.varianceLabel));
  // A box with the focus may hold text that the user is still typing, so it is left alone. The
  // weave and contour number boxes near the end are treated alike.
  if (!txtMapInputFile->hasFocus()) txtMapInputFile->setText(ToQt(d.inputFile));
  lblRequestedXMin->setText(ToQt(d.xMin));
  lblRequestedXMax->setText(ToQt(d.xMax));
  lblRequestedYMin->setText(ToQt(d.yMin));
  lblRequestedYMax->setText(ToQt(d.yMax));
  lblFileZMin->setText(ToQt(d.zMin));
  lblFileZMax->setText(ToQt(d.zMax));
  lblFileZSDMin->setText(ToQt(d.errorMin));
  lblFileZSDMax->setText(ToQt(d.errorMax));
  lblNZ->setText(ToQt(d.nz));
  for (int k = 0; k < 4; ++k) lblDash[k]->setText(ToQt(d.dash[k]));
  // Without a loaded map the box stays usable whatever sdEnabled says; with one it follows
  // sdEnabled.
  chkDrawZSD->setEnabled(!s.mapLoaded() || d.sdEnabled);

  chkDrawZ->setChecked(c.showZ);
  chkDrawZSD->setChecked(c.showError);
  chkDrawPosting->setChecked(c.showPosting);
  // A projection outside 1 to 3 would reach the unset element 0 or run past the array, so the
  // buttons then stay as they are.
  if (c.projection >= 1 && c.projection <= 3) optGraphType[c.projection]->setChecked(true);
  EnableForMapType(c.projection);
  chkShowLegend->setChecked(c.showLegend);
  // Only the button to be switched on is set, as the exclusive group clears the other. Unchecking
  // the checked button of such a group would have no effect.
  optLegendType[c.legendContinuous ? 0 : 1]->setChecked(true);
  chkSurfaceContour->setChecked(c.surfaceContour);
  chkSurfaceColorBands->setChecked(c.surfaceColorBands);
  chkSurfaceSmoothing->setChecked(c.surfaceSmoothing);
  chkSurfaceSolidPedestal->setChecked(c.surfaceSolidPedestal);
  chkSurfaceWireframe->setChecked(c.surfaceWireframe);
  chkCeilingContourLines->setChecked(c.ceilingContourLines);
  chkCeilingColorBands->setChecked(c.ceilingColorBands);
  chkFloorContourLines->setChecked(c.floorContourLines);
  chkFloorColorBands->setChecked(c.floorColorBands);
  chkGridLinesX->setChecked(c.gridLinesX);
  chkGridLinesY->setChecked(c.gridLinesY);
  chkGridLinesZ->setChecked(c.gridLinesZ);
  if (!txtSurfaceWireframeWeave->hasFocus()) txtSurfaceWireframeWeave->setText(QString::number(c.wireframeWeave));
  if (!txtNumberOfContours->hasFocus()) txtNumberOfContours->setText(QString::number(c.bandCount));
  // Has to come after EnableForMapType above, which enables the weave by map type alone and would
  // otherwise leave it usable with the wireframe off.
  ShowWeaveEnabled();
  SetWindowCaption();
}

// Asks MapTypeControlsOf which groups suit the map type, and enables or greys each group together
// with its labels. The ticks stay as they are, so a choice greyed by one map type is still there
// when another type brings its group back. The weave is settled here by type only, so a caller has
// to go on with ShowWeaveEnabled, as Refresh and optGraphType_Click do.
void frmMap::EnableForMapType(int mapType) {
  const MapTypeControls m = MapTypeControlsOf(mapType);
  // The casts give the braced list a single element type; with QLabel and QCheckBox pointers
  // mixed, the compiler could not deduce one for the loop.
  for (QWidget* w : {static_cast<QWidget*>(lblSurface), static_cast<QWidget*>(chkSurfaceContour),
                     static_cast<QWidget*>(chkSurfaceColorBands), static_cast<QWidget*>(chkSurfaceSmoothing)})
    w->setEnabled(m.surface);
  for (QWidget* w : {static_cast<QWidget*>(lblLegend), static_cast<QWidget*>(chkShowLegend),
                     static_cast<QWidget*>(optLegendType[0]), static_cast<QWidget*>(optLegendType[1])})
    w->setEnabled(m.legend);
  chkSurfaceSolidPedestal->setEnabled(m.solid);
  chkSurfaceWireframe->setEnabled(m.solid);
  for (QWidget* w : {static_cast<QWidget*>(lblCeiling), static_cast<QWidget*>(chkCeilingContourLines),
                     static_cast<QWidget*>(chkCeilingColorBands)})
    w->setEnabled(m.ceiling);
  for (QWidget* w : {static_cast<QWidget*>(lblFloor), static_cast<QWidget*>(chkFloorContourLines),
                     static_cast<QWidget*>(chkFloorColorBands)})
    w->setEnabled(m.floor);
  for (QWidget* w : {static_cast<QWidget*>(lblGridLines), static_cast<QWidget*>(chkGridLinesX),
                     static_cast<QWidget*>(chkGridLinesY)})
    w->setEnabled(m.gridLinesXY);
  // The Z box has a flag of its own, while the heading of the line goes with the X and Y boxes.
  chkGridLinesZ->setEnabled(m.gridLinesZ);
  for (QWidget* w : {static_cast<QWidget*>(lblContourLevels), static_cast<QWidget*>(lblNumberOfContours),
                     static_cast<QWidget*>(txtNumberOfContours), static_cast<QWidget*>(updNumberOfContours[0]),
                     static_cast<QWidget*>(updNumberOfContours[1]), static_cast<QWidget*>(cmdContoursDefine)})
    w->setEnabled(m.contours);
  for (QWidget* w : {static_cast<QWidget*>(lblSurfaceWireframeWeave), static_cast<QWidget*>(txtSurfaceWireframeWeave),
                     static_cast<QWidget*>(updSurfaceWireframeWeave[0]),
                     static_cast<QWidget*>(updSurfaceWireframeWeave[1])})
    w->setEnabled(m.weave);
}

// The weave follows the wireframe box when the map type leaves both usable.
void frmMap::ShowWeaveEnabled() {
  // Reads the stored settings and not the checkbox, so a change of the wireframe has to be stored
  // before this is called.
  const bool on = MapTypeControlsOf(Contours().projection).weave && Contours().surfaceWireframe;
  for (QWidget* w : {static_cast<QWidget*>(lblSurfaceWireframeWeave), static_cast<QWidget*>(txtSurfaceWireframeWeave),
                     static_cast<QWidget*>(updSurfaceWireframeWeave[0]),
                     static_cast<QWidget*>(updSurfaceWireframeWeave[1])})
    w->setEnabled(on);
}

// Works with the type that MapTypeChosen returns and not with the button clicked, so the checked
// button and the enabled controls agree with what the command settled on. The tick for the
// standard deviations is read back as well, in case the new type changed showError.
void frmMap::optGraphType_Click(int index) {
  const int type = MapTypeChosen(index);
  optGraphType[type]->setChecked(true);
  EnableForMapType(type);
  ShowWeaveEnabled();
  chkDrawZSD->setChecked(Contours().showError);
}

// Does for a caller what a click does for the user, since setChecked alone would not run the
// command. An index outside 1 to 3 is ignored, and so is the type already checked, which avoids
// running the command for no change.
void frmMap::SelectGraphType(int index) {
  if (index < 1 || index > 3 || optGraphType[index]->isChecked()) return;
  optGraphType_Click(index);
}

void frmMap::optLegendType_Click(int index) { LegendTypeChosen(index); }

void frmMap::cmdDraw_Click() { DrawClicked(); }

void frmMap::cmdSelectFile_Click() {
  if (!SelectFileClicked()) return;
  // Uses the same 48 characters as shownText in InstallEntries. With different limits the name
  // would change its look between browsing and leaving the box.
  txtMapInputFile->setText(ToQt(AbbreviatePath(State().mapInputFile, 48)));
  SetWindowCaption();
}

void frmMap::cmdViewFile_Click() {
  if (!CanViewMapInputFile()) return;
  if (!frmVBView::ShowFile(ToQt(State().mapInputFile))) return;
  // The viewer opens no lower than 500 twips above this window's top, where its title stands
  // clear of this window's (above the area's top, in reach of its scroll bar, when this window
  // is at the top).
  QMdiSubWindow* viewer = frmVBView::Instance() ? frmVBView::Instance()->subWindow() : nullptr;
  // Either window can be without an MDI frame, and then there is no position to compare; the file
  // is already shown by now.
  if (!viewer || !subWindow()) return;
  // Since y grows downwards, this is the largest y allowed. At 96 dpi 500 twips are about 33
  // pixels, so with this window at y = 100 the limit is about 67: a viewer at 90 is moved up to
  // it, and one at 40 stays.
  const int highest = subWindow()->y() - TwipsToPixels(this, 500);
  if (viewer->y() > highest) viewer->move(viewer->x(), highest);
}

void frmMap::cmdContoursDefine_Click() {
  ContoursDefineClicked();
  // Written whether or not the box has the focus, because defining the levels may have changed the
  // count and an old number left there could be entered again.
  txtNumberOfContours->setText(QString::number(Contours().bandCount));
  ShowWindow();
}

void frmMap::cmdExit_Click() {
  // Cleared before exitWindow, so whatever reads the shared flag while the window closes finds it
  // false.
  State().cancelFlag = false;
  exitWindow();
}

void frmMap::boxMapInputFileType_Click(int entry) { FileTypeChosen(entry); }

// The click is only a request: both boxes are set from the settings afterwards, so a tick that
// DrawZClicked did not store is taken back, and a change it made to showError shows too.
void frmMap::chkDrawZ_Click(bool checked) {
  DrawZClicked(checked);
  chkDrawZ->setChecked(Contours().showZ);
  chkDrawZSD->setChecked(Contours().showError);
}

void frmMap::chkDrawZSD_Click(bool checked) {
  const bool accepted = DrawErrorClicked(checked);
  chkDrawZ->setChecked(Contours().showZ);
  // A refused click clears the box outright, whatever showError holds; an accepted one shows the
  // stored value.
  chkDrawZSD->setChecked(accepted ? Contours().showError : false);
}

void frmMap::chkDrawPosting_Click(bool checked) {
  DrawPostingClicked(checked);
  chkDrawPosting->setChecked(Contours().showPosting);
}

void frmMap::Appearance_Click(MapAppearance which, bool checked) {
  AppearanceClicked(which, checked);
  // Called after the command so that it finds the new surfaceWireframe. The other boxes do not
  // affect the weave.
  if (which == MapAppearance::SurfaceWireframe) ShowWeaveEnabled();
}

void frmMap::updNumberOfContours_Click(bool up) {
  // The step starts from the text in the box and not from the stored count, so a number typed but
  // not yet entered is taken into account. When no text comes back, the box keeps what it shows.
  if (auto text = BandCountSpin(FromQt(txtNumberOfContours->text()), up)) txtNumberOfContours->setText(ToQt(*text));
}

// Steps the weave from its typed text in the same way as the number of contours.
void frmMap::updSurfaceWireframeWeave_Click(bool up) {
  if (auto text = WeaveSpin(FromQt(txtSurfaceWireframeWeave->text()), up))
    txtSurfaceWireframeWeave->setText(ToQt(*text));
}

// Renews the caption and the tool tips at each activation. The preference is read again every
// time, so switching tips on or off shows in an open window once it is next activated.
void frmMap::onActivated() {
  SetWindowCaption();
  const bool tips = State().preferences.ToolTips;
  const std::pair<QWidget*, const char*> tipTable[] = {
      {boxMapInputFileType, " File type to import"},
      {chkCeilingColorBands, " Project color bands above surface"},
      {chkCeilingContourLines, " Project contour lines above surface"},
      {chkDrawPosting, " Put sample locations on map"},
      {chkDrawZ, " Draw map of Z variate"},
      {chkDrawZSD, " Draw map of estimation variance or standard deviations"},
      {chkFloorColorBands, " Project color bands below surface"},
      {chkFloorContourLines, " Project contour lines below surface"},
      {chkGridLinesX, " Put horizontal grid lines on major ticks"},
      {chkGridLinesY, " Put vertical grid lines on major ticks"},
      {chkGridLinesZ, " Put grid lines along Z axis"},
      {chkShowLegend, " Include legend"},
      {chkSurfaceColorBands, " Put color bands on surface"},
      {chkSurfaceContour, " Put contour lines on surface"},
      {chkSurfaceSmoothing, " Add smoothing to surface"},
      {chkSurfaceSolidPedestal, " Put surface on pedestal"},
      {chkSurfaceWireframe, " Wrap a wireframe over surface"},
      {cmdContoursDefine, " Define contour levels and colors"},
      {cmdDraw, " Draw map"},
      {cmdExit, " Close window"},
      {cmdSelectFile, " Select map input file"},
      {cmdViewFile, " View map input file"},
      {optGraphType[1], " Draw 1-d transect"},
      {optGraphType[2], " Draw 2-d map"},
      {optGraphType[3], " Draw 3-d map"},
      {optLegendType[0], " Show legend as gradient"},
      {optLegendType[1], " Show legend as discrete ranges"},
      {txtMapInputFile, " Name of map input file"},
      {txtNumberOfContours, " Number of contour intervals or bands"},
      {txtSurfaceWireframeWeave, " Wireframe density (0=automatic)"}};
  // With tips off an empty text is set, which in Qt removes a tip given by an earlier activation;
  // skipping the call would leave the old tip in place.
  for (const auto& [w, text] : tipTable) w->setToolTip(tips ? QString(text) : QString());
}

}  // namespace zq
