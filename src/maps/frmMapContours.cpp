// The contour levels and colours dialog.
#include "maps/frmMapContours.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/chart_renderer.h"
#include "platform/dialog_runner_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

namespace {

// Edits the limits, colours and palette of the contour bands in a modal window whose working
// values live in editor_, not in the widgets. BuildControls creates the full set of boxes, labels
// and colour tabs once, and SetEnables lays out those the current band count needs. Most handlers
// pass the click to the editor and then call ShowState, which reads the editor back into the
// controls. Typed levels are judged by the editor through the text entry callbacks, while box
// focus and presses on colour tabs reach it through eventFilter. OK, Cancel, Esc and the close box
// end in done, where a result other than Accepted cancels the edit.
constexpr const char* kFormName = "frmMapContours";

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// The colour goes in as Qt's #rrggbb name, so pure red becomes "background-color: #ff0000". Each
// call replaces the label's whole style sheet, which is why the border is repeated here.
void Paint(QLabel* tab, Rgb color) {
  tab->setStyleSheet(QString("background-color: %1; border: 1px solid #404040;").arg(ToQColor(color).name()));
}

// A refused entry's box turns yellow while its message is shown.
void SetBoxBackground(QLineEdit* box, bool alert) {
  // The normal colour is read back from the style's standard palette, so no earlier colour has to
  // be remembered and clearing a box that was not yellow does no harm.
  QPalette p = box->palette();
  p.setColor(QPalette::Base, alert ? QColor(255, 255, 0) : box->style()->standardPalette().color(QPalette::Base));
  box->setPalette(p);
}

}  // namespace

// BuildControls has to come first, because SetToolTips and ShowState dereference the controls it
// creates.
frmMapContours::frmMapContours(QWidget* parent) : QDialog(parent) {
  setObjectName(kFormName);
  setWindowTitle("Map Contour Levels");
  SetHelpContext(this, 119);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  BuildControls();
  SetToolTips();
  ShowState();
}

frmMapContours::~frmMapContours() = default;

// The dialog and its editor live on the stack for one call, so nothing of an abandoned edit is
// left in them for the next. The result is true only when the dialog was accepted; the Windows
// menu is rebuilt either way.
bool frmMapContours::Run(QWidget* parent) {
  if (!parent) parent = frmTop::Instance();
  frmMapContours dialog(parent);
  const bool ok = RunModalDialog(dialog) == QDialog::Accepted;
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  return ok;
}

void frmMapContours::BuildControls() {
  FraInt = new QGroupBox("Contour Intervals", this);
  FraInt->setObjectName("FraInt");
  auto* outer = new QHBoxLayout(FraInt);

  // The level boxes, band numbers and colour tabs: the top band's upper limit first, band 1
  // at the bottom, each colour tab between the two boxes that bound its band.
  auto* levelsPanel = new QWidget(FraInt);
  levels_ = new QGridLayout(levelsPanel);
  levels_->setContentsMargins(0, 0, 0, 0);
  levels_->setHorizontalSpacing(6);
  // With no space between rows, two half rows add up to the height of one box, and the colour tabs
  // can straddle the boundary between two boxes.
  levels_->setVerticalSpacing(0);
  for (int i = 0; i < kLevelBoxes; ++i) {
    auto* box = new QLineEdit(levelsPanel);
    box->setObjectName(QString("txtContourValue%1").arg(i));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(88);
    // The filter is what reports focus to the editor: eventFilter matches the box by its index in
    // txtContourValue.
    box->installEventFilter(this);
    txtContourValue[i] = box;
    // A refused level stays in view, selected on yellow, while its message is up; the level
    // the box had comes back after the message (shownText).
    InstallTextEntry(box, {[this, i, box](const QString& text) -> EntryVerdict {
                             // The editor decides, and on acceptance its own version of the text
                             // replaces what was typed, so the box and the editor agree
                             // afterwards.
                             const LevelEntry r = editor_.LevelBoxLeft(i, FromQt(text));
                             if (r.accepted) {
                               box->setText(ToQt(r.text));
                               return EntryVerdict::Accept();
                             }
                             box->selectAll();
                             SetBoxBackground(box, true);
                             return EntryVerdict::Refuse(r.message, titles::InputAlert, MsgIcon::Warning);
                           },
                           [this, i, box] {
                             SetBoxBackground(box, false);
                             return ToQt(editor_.boxText[i]);
                           },
                           {}, EntryKeys::Real});
  }
  // Index 0 is the missing value, which has a label and a box but no colour tab. Bands count from
  // 1, so loops over pnlContourColor have to start at 1.
  for (int i = 0; i <= kMaxBands; ++i) {
    auto* l = new QLabel(i == 0 ? QString("Missing value") : QString::number(i), levelsPanel);
    l->setObjectName(QString("lblContourNumber%1").arg(i));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblContourNumber[i] = l;
    if (i == 0) {
      l->setBuddy(txtContourValue[0]);
      continue;
    }
    auto* tab = new QLabel(levelsPanel);
    tab->setObjectName(QString("pnlContourColor%1").arg(i));
    tab->setFixedSize(26, 16);
    tab->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so presses on the tab are caught in eventFilter.
    tab->installEventFilter(this);
    pnlContourColor[i] = tab;
  }
  outer->addWidget(levelsPanel, 0, Qt::AlignTop);

  // Colours and level files.
  auto* side = new QVBoxLayout;
  Label7 = new QLabel("To change colors, click on colored tab next to interval", FraInt);
  Label7->setObjectName("Label7");
  Label7->setWordWrap(true);
  side->addWidget(Label7);
  auto* Label14 = new QGroupBox("Color Source", FraInt);
  Label14->setObjectName("Label14");
  auto* source = new QGridLayout(Label14);
  // The group ids equal the palette indexes, and the same index is what optColors_Click passes to
  // the editor.
  auto* paletteGroup = new QButtonGroup(this);
  const char* palettes[kPaletteCount] = {"Custom", "Standard", "Red", "Blue", "Green", "Gray"};
  for (int p = 0; p < kPaletteCount; ++p) {
    auto* o = new QRadioButton(palettes[p], Label14);
    o->setObjectName(QString("optColors%1").arg(p));
    o->installEventFilter(this);
    paletteGroup->addButton(o, p);
    optColors[p] = o;
    // Fills column by column, three to a column: palette 2 (Red) lands at row 2, column 0, and
    // palette 3 (Blue) at row 0, column 1.
    source->addWidget(o, p % 3, p / 3);
    connect(o, &QRadioButton::clicked, this, [this, p] { optColors_Click(p); });
  }
  auto* customRow = new QHBoxLayout;
  lblCustom = new QLabel("Custom", Label14);
  lblCustom->setObjectName("lblCustom");
  cmdGetColors = Button(Label14, "cmdGetColors", "Ge&t");
  cmdSaveColors = Button(Label14, "cmdSaveColors", "Sa&ve");
  cmdResetColors = Button(Label14, "cmdResetColors", "R&eset");
  customRow->addWidget(lblCustom);
  for (QPushButton* b : {cmdGetColors, cmdSaveColors, cmdResetColors}) customRow->addWidget(b);
  // Row 3 is the first one free below the three palette rows; the span of 2 covers both palette
  // columns.
  source->addLayout(customRow, 3, 0, 1, 2);
  chkInvertColors = new QCheckBox("Invert", Label14);
  chkInvertColors->setObjectName("chkInvertColors");
  chkDynamicColors = new QCheckBox("Dynamic", Label14);
  chkDynamicColors->setObjectName("chkDynamicColors");
  source->addWidget(chkInvertColors, 4, 0);
  source->addWidget(chkDynamicColors, 4, 1);
  side->addWidget(Label14);

  auto* intervals = new QGroupBox(FraInt);
  intervals->setObjectName("pnlIntervals");
  auto* iv = new QGridLayout(intervals);
  lblIntervals = new QLabel("Intervals", intervals);
  lblIntervals->setObjectName("lblIntervals");
  cmdGetIntervals = Button(intervals, "cmdGetIntervals", "&Get...");
  cmdSaveIntervals = Button(intervals, "cmdSaveIntervals", "&Save...");
  cmdResetIntervals = Button(intervals, "cmdResetIntervals", "&Reset");
  chkIncludeColors = new QCheckBox("Include colors", intervals);
  chkIncludeColors->setObjectName("chkIncludeColors");
  iv->addWidget(lblIntervals, 0, 0, 1, 3);
  iv->addWidget(cmdGetIntervals, 1, 0);
  iv->addWidget(cmdSaveIntervals, 1, 1);
  iv->addWidget(cmdResetIntervals, 1, 2);
  iv->addWidget(chkIncludeColors, 2, 0, 1, 3);
  side->addWidget(intervals);
  side->addStretch(1);

  auto* buttons = new QHBoxLayout;
  cmdExit = Button(FraInt, "cmdExit", "&OK");
  cmdCancel = Button(FraInt, "cmdCancel", "&Cancel");
  buttons->addStretch(1);
  buttons->addWidget(cmdExit);
  buttons->addWidget(cmdCancel);
  side->addLayout(buttons);
  outer->addLayout(side);

  // The window and its frame clear the line on their own background, as its labels do.
  auto* hints = new PointerHints(this);
  // Yields a callback instead of a fixed text, because the hint for a level box comes from the
  // editor and is worked out when the callback runs.
  auto hintOf = [this](QWidget* w) { return [this, w] { return FromQt(Hint(w)); }; };
  hints->Area(this, "").Area(FraInt, "").Area(Label14, "").Area(levelsPanel, "");
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, chkDynamicColors, chkIncludeColors,
                                                    chkInvertColors, cmdCancel, cmdExit, cmdGetColors, cmdSaveColors,
                                                    cmdResetColors, cmdGetIntervals, cmdSaveIntervals,
                                                    cmdResetIntervals})
    hints->Control(w, hintOf(w));
  for (QRadioButton* o : optColors) hints->Control(o, hintOf(o));
  for (int k = 1; k <= kMaxBands; ++k) hints->Control(pnlContourColor[k], hintOf(pnlContourColor[k]));
  for (int i = 0; i < kLevelBoxes; ++i) hints->Control(txtContourValue[i], hintOf(txtContourValue[i]));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(FraInt);
  // Ties the window to its layout's size hint, so it grows and shrinks as SetEnables shows and
  // hides rows, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab order as the dialog reads: the level boxes from the top band's upper limit down to
  // band 1, the missing value, then the colour source, the intervals, OK and Cancel. Hidden
  // boxes drop out of the chain by themselves.
  QWidget* previous = nullptr;
  // Links each widget to the one passed before it; the first call has no predecessor and just
  // records its widget. The order of the calls below is therefore the tab order.
  auto chain = [&previous](QWidget* w) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  };
  for (int i = kLevelBoxes - 1; i >= 0; --i) chain(txtContourValue[i]);
  for (QWidget* w : std::initializer_list<QWidget*>{optColors[0], optColors[1], optColors[2], optColors[3],
                                                    optColors[4], optColors[5], cmdGetColors, cmdSaveColors,
                                                    cmdResetColors, chkInvertColors, chkDynamicColors,
                                                    cmdGetIntervals, cmdSaveIntervals, cmdResetIntervals,
                                                    chkIncludeColors, cmdExit, cmdCancel})
    chain(w);

  // The handlers hang on clicked and not on toggled: ShowState calls setChecked, which emits
  // toggled but not clicked, so refreshing the controls does not run the handlers again.
  connect(chkInvertColors, &QCheckBox::clicked, this, [this] { chkInvertColors_Click(); });
  connect(chkDynamicColors, &QCheckBox::clicked, this, [this] { chkDynamicColors_Click(); });
  connect(chkIncludeColors, &QCheckBox::clicked, this, [this] { chkIncludeColors_Click(); });
  connect(cmdGetColors, &QPushButton::clicked, this, [this] { cmdGetColors_Click(); });
  connect(cmdSaveColors, &QPushButton::clicked, this, [this] { cmdSaveColors_Click(); });
  connect(cmdResetColors, &QPushButton::clicked, this, [this] { cmdResetColors_Click(); });
  connect(cmdGetIntervals, &QPushButton::clicked, this, [this] { cmdGetIntervals_Click(); });
  connect(cmdSaveIntervals, &QPushButton::clicked, this, [this] { cmdSaveIntervals_Click(); });
  connect(cmdResetIntervals, &QPushButton::clicked, this, [this] { cmdResetIntervals_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Rebuilds the level grid for the editor's band count. Every box, label and tab is first taken out
// and hidden, since removeWidget leaves a widget visible where it was. With n bands, boxes n + 1
// down to 1 are put back, because n bands have n + 1 limits.
void frmMapContours::SetEnables() {
  const int n = editor_.workBandCount;
  for (QWidget* w : txtContourValue) {
    levels_->removeWidget(w);
    w->hide();
  }
  for (int i = 0; i <= kMaxBands; ++i) {
    levels_->removeWidget(lblContourNumber[i]);
    lblContourNumber[i]->hide();
    if (i > 0) {
      levels_->removeWidget(pnlContourColor[i]);
      pnlContourColor[i]->hide();
    }
  }
  // Half rows: box k takes two of them, the tab of band k the two across the boundary
  // between box k + 1 and box k.
  auto place = [this](QWidget* w, int halfRow, int column, int span = 2) {
    levels_->addWidget(w, halfRow, column, span, 1, column == 2 ? Qt::AlignLeft : Qt::AlignRight);
    w->show();
  };
  place(txtContourValue[n + 1], 0, 2);
  for (int i = n; i >= 1; --i) {
    // For n = 3, box 4 starts at half row 0 and box 3 at 2, with tab 3 at 1 between them; box 1
    // starts at 6 and tab 1 at 5. The last box thus ends at row 7, and the rows from 2 * (n + 1) =
    // 8 on are free for the missing value.
    const int top = 2 * (n + 1 - i);
    place(txtContourValue[i], top, 2);
    place(pnlContourColor[i], top - 1, 1);
    place(lblContourNumber[i], top - 1, 0);
  }
  const int last = 2 * (n + 1);
  for (int r = 0; r < last + 4; ++r) levels_->setRowMinimumHeight(r, 0);
  // With anisotropy set, the missing value's label and box stay hidden, as the clearing loops
  // above left them.
  if (!editor_.anisotropy) {
    levels_->setRowMinimumHeight(last, 14);  // a gap above the missing value
    place(lblContourNumber[0], last + 1, 0, 2);
    // Added directly and not through place, because this box spans columns 1 and 2 and place gives
    // a widget a single column.
    levels_->addWidget(txtContourValue[0], last + 1, 1, 2, 2, Qt::AlignRight);
    txtContourValue[0]->show();
  }
}

// Copies the editor's texts into the boxes and clears any yellow. The box with the focus is passed
// over for both, so its text can differ from boxText until the entry is committed.
void frmMapContours::ShowLevelBoxes() {
  for (int i = 0; i < kLevelBoxes; ++i) {
    QLineEdit* box = txtContourValue[i];
    if (box->hasFocus()) continue;  // the box being edited keeps the user's text
    box->setText(ToQt(editor_.boxText[i]));
    SetBoxBackground(box, false);
  }
}

// Makes the controls match the editor, whatever the last action changed. It sets the whole window,
// not just the control clicked, because one choice can affect others: the palette governs the
// Custom buttons, and new levels can alter the band count and so the grid.
void frmMapContours::ShowState() {
  const MapContoursEditor& e = editor_;
  SetEnables();
  for (int k = 1; k <= kMaxBands; ++k) Paint(pnlContourColor[k], e.tabColor[k]);
  // The buttons are exclusive, so Qt ignores setChecked(false) on the one now checked; it is
  // released when the loop checks the button for workPalette.
  for (int p = 0; p < kPaletteCount; ++p) optColors[p]->setChecked(p == e.workPalette);
  for (QWidget* w : std::initializer_list<QWidget*>{lblCustom, cmdGetColors, cmdSaveColors, cmdResetColors})
    w->setEnabled(e.customButtonsEnabled());
  chkInvertColors->setChecked(e.workInvert);
  chkDynamicColors->setChecked(e.workDynamic);
  chkIncludeColors->setChecked(e.includeColors);
  for (QWidget* w : std::initializer_list<QWidget*>{lblIntervals, cmdGetIntervals, cmdSaveIntervals, cmdResetIntervals})
    w->setEnabled(e.levelsUsable);
  ShowLevelBoxes();
}

void frmMapContours::SetToolTips() {
  // When the preference is off, an empty text is set, which removes a tip instead of leaving an
  // old one in place.
  const bool tips = State().preferences.ToolTips;
  auto tip = [tips](QWidget* w, const char* text) { w->setToolTip(tips ? QString(text) : QString()); };
  tip(chkDynamicColors, " Expand color range");
  tip(chkIncludeColors, " Save color information with intervals");
  tip(chkInvertColors, " Flip the color range");
  tip(cmdCancel, " Close window without saving changes");
  tip(cmdExit, " Close window and save settings");
  tip(cmdGetColors, " Load colors from file");
  tip(cmdGetIntervals, " Load intervals from file");
  tip(cmdResetColors, " Reset default colors");
  tip(cmdResetIntervals, " Reset default intervals");
  tip(cmdSaveColors, " Save color settings");
  tip(cmdSaveIntervals, " Save interval settings");
  for (QRadioButton* o : optColors) tip(o, " Choose a color palette");
  for (int k = 1; k <= kMaxBands; ++k) tip(pnlContourColor[k], " Click to change color");
  tip(txtContourValue[0], " Assign missing value");
  for (int k = 1; k <= kMaxBands; ++k) tip(txtContourValue[k], " Assign contour interval value");
}

// ---- handlers ------------------------------------------------------------------------------

void frmMapContours::optColors_Click(int palette) {
  // Qt emits clicked for a radio button that is already checked too, so without this test the
  // palette would be selected a second time.
  if (palette == editor_.workPalette) return;  // the option already chosen: no click
  editor_.SelectPalette(palette);
  ShowState();
}

// Qt has already flipped the box when clicked arrives, so isChecked is the new state. ShowState
// then sets the box from the editor, whose value wins if it differs. The two check box handlers
// below work the same way.
void frmMapContours::chkInvertColors_Click() {
  editor_.InvertClicked(chkInvertColors->isChecked());
  ShowState();
}

void frmMapContours::chkDynamicColors_Click() {
  editor_.DynamicClicked(chkDynamicColors->isChecked());
  ShowState();
}

void frmMapContours::chkIncludeColors_Click() {
  editor_.IncludeColorsClicked(chkIncludeColors->isChecked());
  ShowState();
}

void frmMapContours::pnlContourColor_MouseDown(int band) {
  // The editor supplies the starting colour and the title and calls back for the choice, which
  // keeps the colour window out of the editor. An empty result is passed on as nullopt, so that no
  // choice is distinct from any colour.
  editor_.BandColorPressed(band, [this](Rgb initial, const std::string& title) -> std::optional<Rgb> {
    const auto c = ChooseColor(this, ToQColor(initial), ToQt(title));
    if (!c) return std::nullopt;
    return FromQColor(*c);
  });
  ShowState();
}

void frmMapContours::cmdGetColors_Click() {
  editor_.GetCustomColors();
  ShowState();
}

void frmMapContours::cmdSaveColors_Click() {
  editor_.SaveCustomColors();
  ShowState();
}

void frmMapContours::cmdResetColors_Click() {
  editor_.ResetCustomColors();
  ShowState();
}

void frmMapContours::cmdGetIntervals_Click() {
  editor_.GetIntervals();
  ShowState();
}

// A refused entry ends the handler before the editor is asked to save. ShowState is not called
// afterwards, unlike in the get and reset handlers.
void frmMapContours::cmdSaveIntervals_Click() {
  // The boxes as they stand, an entry still being typed included.
  if (!CommitTextEntry(focusWidget())) return;
  editor_.SaveIntervals();
}

void frmMapContours::cmdResetIntervals_Click() {
  editor_.ResetIntervals();
  ShowState();
}

void frmMapContours::cmdExit_Click() {
  // The focus may still be in a level box, for instance when OK is triggered by its shortcut key.
  // A refused entry keeps the dialog open.
  if (!CommitTextEntry(focusWidget())) return;
  // Takes the text of all boxes, hidden ones included, and has to run before Ok so that boxText
  // matches the boxes when the editor finishes.
  for (int i = 0; i < kLevelBoxes; ++i) editor_.boxText[i] = FromQt(txtContourValue[i]->text());
  editor_.Ok();
  accept();
}

void frmMapContours::cmdCancel_Click() { reject(); }

// QDialog's accept and reject both come here, so this is the one place that tells an accepted edit
// from an abandoned one. cmdExit_Click has already called Ok by the time it accepts.
void frmMapContours::done(int result) {
  // Cancel, Esc and the close box write nothing.
  if (result != QDialog::Accepted) editor_.Cancel();
  // Saved whatever the result, and before QDialog::done hides the window.
  SaveDialogPosition(*this, kFormName);
  QDialog::done(result);
}

void frmMapContours::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events can come again while the dialog is open, for instance after it was minimised. Only
  // the first restores the position and sets the focus, so later ones do not move the window or
  // take the user out of a box. With 3 bands the first focus goes to box 4, and the tab reason
  // makes QLineEdit select its text.
  if (showing_) return;
  showing_ = true;
  RestoreDialogPosition(*this, kFormName);
  // The dialog opens on its first box: the top band's upper limit.
  txtContourValue[editor_.workBandCount + 1]->setFocus(Qt::TabFocusReason);
}

// Finds the text by comparing pointers. Most texts are fixed, but a band's carries its number and
// a level box's is asked of the editor, so these two depend on the index found.
QString frmMapContours::Hint(QObject* c) const {
  if (c == chkDynamicColors) return "Expand or contract color range when fewer than 15 levels";
  if (c == chkIncludeColors) return "Include color information in Intervals file";
  if (c == chkInvertColors) return "Flip color scheme";
  if (c == cmdCancel) return "Discard changes and close window";
  if (c == cmdExit) return "Close window";
  if (c == cmdGetColors) return "Get custom colors from user preference file";
  if (c == cmdSaveColors) return "Save custom colors in the user preference file";
  if (c == cmdResetColors) return "Reset colors to Public defaults (does not save)";
  if (c == cmdGetIntervals) return "Get contour intervals from file";
  if (c == cmdSaveIntervals) return "Save contour intervals in file";
  if (c == cmdResetIntervals) return "Reset contour intervals at even distances apart (does not reset colors)";
  for (QRadioButton* o : optColors)
    if (c == o) return "Set color range for interval";
  for (int k = 1; k <= kMaxBands; ++k)
    if (c == pnlContourColor[k]) return QString("Press to change color for band %1").arg(k);
  for (int i = 0; i < kLevelBoxes; ++i)
    if (c == txtContourValue[i]) return ToQt(editor_.LevelBoxHint(i));
  return QString("");  // the window, its frame and labels clear the status line
}

// Watches the boxes and tabs without subclassing them. Focus events are reported and passed on, so
// the box still handles them itself. A left press on a tab is consumed once the colour choice is
// over; other buttons go on to the base class.
bool frmMapContours::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      // Hands over the text as it stands when the focus arrives. Qt also sends FocusIn when the
      // window becomes active again, so this can run more than once during a single edit.
      for (int i = 0; i < kLevelBoxes; ++i)
        if (watched == txtContourValue[i]) editor_.LevelBoxFocused(i, FromQt(txtContourValue[i]->text()));
      break;
    case QEvent::MouseButtonPress:
      for (int k = 1; k <= kMaxBands; ++k) {
        if (watched == pnlContourColor[k] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          pnlContourColor_MouseDown(k);
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zq
