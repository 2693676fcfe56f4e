// The uniform interpolation grid dialog.
#include "interpolation_window/frmKrigUniformGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "interpolation_window/frmKrig.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

using krigwin::GridAxisId;
using krigwin::GridEntry;

namespace {

// Lets the user edit the range, interval and point count of a uniform grid in a modal dialog, one
// row per axis. Text typed in a box passes through its entry rules to model_, which accepts or
// refuses it, and ShowTexts then copies the model's texts back into the boxes; Optimize and Reset
// take the same way back. OK first commits the focused box and then refills the interpolation
// window, while Cancel has the model undo its changes. Both exits share closing_, so only one of
// them runs. A table keyed by object name supplies status hints and tool tips.
struct Hint {
  // Must equal the widget's object name exactly: findChild and the event filter match on it, and a
  // name without a widget is skipped silently.
  const char* name;
  // Shown in the status line while the mouse is over the widget; the tip below depends on the
  // ToolTips preference.
  const char* hint;
  const char* tip;
};
// The box names must match those the constructor puts together: "txtRequested" + "X" + "Min" gives
// txtRequestedXMin.
const Hint kHints[] = {
    {"cmdExit", "Close window", " Close window, save settings"},
    {"cmdCancel", "Discard changes and close window", " Close window, do not save settings"},
    {"cmdOptimize", "Calculate grid values based on optimal number of points", " Set minimum number of interpolation points"},
    {"cmdReset", "Reset grid values to default", " Restore default grid settings"},
    {"txtRequestedXMin", "Minimum x-coordinate value to interpolate", " Minimum X value for interpolation grid"},
    {"txtRequestedXMax", "Maximum x-coordinate value to interpolate", " Maximum X value for interpolation grid"},
    {"txtRequestedYMin", "Minimum y-coordinate value to interpolate", " Minimum Y value for interpolation grid"},
    {"txtRequestedYMax", "Maximum y-coordinate value to interpolate", " Maximum Y value for interpolation grid"},
    {"txtDistanceXInterval", "Interval between points", " Distance between grid locations in X direction"},
    {"txtDistanceYInterval", "Interval between points", " Distance between grid locations in Y direction"},
    {"txtNumberOfXPoints", "Number of points to interpolate in x direction", " Number of points in X direction"},
    {"txtNumberOfYPoints", "Number of points to interpolate in y direction", " Number of points in Y direction"},
};

// The parent owns the box. The object name is what connects it to its row in kHints.
QLineEdit* Box(const QString& name, QWidget* parent) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  b->setFixedWidth(86);
  b->setAlignment(Qt::AlignRight);
  return b;
}

}  // namespace

// The widgets are built, named and wired first; the model is loaded last, because ShowTexts needs
// all the boxes to exist.
frmKrigUniformGrid::frmKrigUniformGrid(QWidget* parent) : QDialog(parent) {
  setObjectName("frmKrigUniformGrid");
  setWindowTitle("Uniform Interpolation Grid");
  SetHelpContext(this, 80);
  setFont(QFont("Arial", 8));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Without tracking, Qt reports mouse moves only while a button is held down.
  setMouseTracking(true);
  auto* root = new QVBoxLayout(this);
  auto* SSPanel4 = new QFrame(this);
  SSPanel4->setObjectName("SSPanel4");
  SSPanel4->setFrameShape(QFrame::StyledPanel);
  root->addWidget(SSPanel4);
  auto* g = new QGridLayout(SSPanel4);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(4);
  const char* titles[] = {"Data Range", "Interpolation Range", "Distance Interval", "Number of points"};
  // Columns and spans follow the cells of a row: "Data Range" covers columns 1 to 3,
  // "Interpolation Range" 4 to 6, then 7 and 8 hold one box each. Column 0 is left for the axis
  // letter.
  const int titleColumns[] = {1, 4, 7, 8};
  const int titleSpans[] = {3, 3, 1, 1};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(titles[i], SSPanel4);
    l->setObjectName(QString("Label14_%1").arg(i));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g->addWidget(l, 0, titleColumns[i], 1, titleSpans[i], Qt::AlignHCenter);
  }
  for (int a = 0; a < 2; ++a) {
    const QString axis = a == 0 ? "X" : "Y";
    // The row's widgets sit in the shared grid so that the columns line up; the row panel
    // only tells them apart (and hides the Y row of one-dimensional data).
    QFrame*& row = a == 0 ? pnlXDirection : pnlYDirection;
    row = new QFrame(SSPanel4);
    row->setObjectName(a == 0 ? "pnlXDirection" : "pnlYDirection");
    // The panel is never added to the layout; left visible, it would lie over the other widgets at
    // the panel's corner.
    row->hide();
    auto* title = new QLabel(axis, SSPanel4);
    lblDatMin[a] = new QLabel(SSPanel4);
    lblDatMin[a]->setObjectName("lblDat" + axis + "Min");
    lblDatMax[a] = new QLabel(SSPanel4);
    lblDatMax[a]->setObjectName("lblDat" + axis + "Max");
    lblDatMin[a]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDatMin[a]->setMinimumWidth(70);
    lblDatMax[a]->setMinimumWidth(70);
    txtRequestedMin[a] = Box("txtRequested" + axis + "Min", SSPanel4);
    txtRequestedMax[a] = Box("txtRequested" + axis + "Max", SSPanel4);
    txtDistanceInterval[a] = Box("txtDistance" + axis + "Interval", SSPanel4);
    txtNumberOfPoints[a] = Box("txtNumberOf" + axis + "Points", SSPanel4);
    txtNumberOfPoints[a]->setFixedWidth(66);
    // Row 0 holds the titles, so X goes to row 1 and Y to row 2.
    const int r = a + 1;
    // The position in this array is the grid column, so its order must agree with the title
    // columns, and its length with the loop below.
    QWidget* cells[] = {title,
                        lblDatMin[a],
                        new QLabel("-", SSPanel4),
                        lblDatMax[a],
                        txtRequestedMin[a],
                        new QLabel("-", SSPanel4),
                        txtRequestedMax[a],
                        txtDistanceInterval[a],
                        txtNumberOfPoints[a]};
    for (int col = 0; col < 9; ++col) {
      g->addWidget(cells[col], r, col);
      // The tag lets the load step find the cells of the Y row. X gets 0, which is also what an
      // unset property reads as, so only the value 1 identifies a row.
      cells[col]->setProperty("gridRow", a);
    }
    const GridAxisId id = a == 0 ? GridAxisId::X : GridAxisId::Y;
    // The number in which selects the quantity: 0 minimum, 1 maximum, 2 interval, 3 count. The
    // rules run long after this loop pass has ended, so they copy id and which instead of
    // referring to them.
    auto attach = [this, id](QLineEdit* box, int which, bool noComma) {
      TextEntryRules rule;
      rule.keys = noComma ? EntryKeys::Whole : EntryKeys::Real;
      // Only the three real-valued boxes supply a full text; the count has none.
      if (which < 3) rule.fullText = [this, id, which] { return ToQt(model_.FullValueText(id, which)); };
      // Hands the text to the model and turns its answer into a verdict. All the boxes are
      // refreshed after a change, since one entry may alter the model's other texts.
      rule.check = [this, id, which](const QString& text) {
        GridEntry e = GridEntry::Refused;
        switch (which) {
          case 0: e = model_.EnterMin(id, FromQt(text)); break;
          case 1: e = model_.EnterMax(id, FromQt(text)); break;
          case 2: e = model_.EnterInterval(id, FromQt(text)); break;
          default: e = model_.EnterCount(id, FromQt(text)); break;
        }
        // An entry that is neither Changed nor Refused is accepted without rewriting the boxes.
        if (e == GridEntry::Changed) ShowTexts();
        // The dialog refuses without a word of its own: the grid's limit has said why.
        return e == GridEntry::Refused ? EntryVerdict::Refuse() : EntryVerdict::Accept();
      };
      // Reads the model at the time of the call, so the text is the current one and not that of
      // the opening.
      rule.shownText = [this, id, which] {
        const krigwin::GridDialogTexts& t = model_.texts();
        const bool x = id == GridAxisId::X;
        switch (which) {
          case 0: return ToQt(x ? t.xMin : t.yMin);
          case 1: return ToQt(x ? t.xMax : t.yMax);
          case 2: return ToQt(x ? t.xInterval : t.yInterval);
          default: return ToQt(x ? t.xCount : t.yCount);
        }
      };
      InstallTextEntry(box, std::move(rule));
    };
    attach(txtRequestedMin[a], 0, false);
    attach(txtRequestedMax[a], 1, false);
    attach(txtDistanceInterval[a], 2, false);
    attach(txtNumberOfPoints[a], 3, true);
  }

  auto* buttons = new QHBoxLayout;
  cmdOptimize = new QPushButton("O&ptimize", this);
  cmdOptimize->setObjectName("cmdOptimize");
  cmdReset = new QPushButton("&Reset", this);
  cmdReset->setObjectName("cmdReset");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdExit = new QPushButton("&OK", this);
  cmdExit->setObjectName("cmdExit");
  buttons->addWidget(cmdOptimize);
  buttons->addWidget(cmdReset);
  buttons->addStretch(1);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdExit);
  root->addLayout(buttons);
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdOptimize, &QPushButton::clicked, this, [this] { cmdOptimize_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  // The focus runs along the X row, the Y row and then the buttons. Qt passes over hidden widgets,
  // so with one-dimensional data Tab goes from the X count straight to Optimize.
  setTabOrder(txtRequestedMin[0], txtRequestedMax[0]);
  setTabOrder(txtRequestedMax[0], txtDistanceInterval[0]);
  setTabOrder(txtDistanceInterval[0], txtNumberOfPoints[0]);
  setTabOrder(txtNumberOfPoints[0], txtRequestedMin[1]);
  setTabOrder(txtRequestedMin[1], txtRequestedMax[1]);
  setTabOrder(txtRequestedMax[1], txtDistanceInterval[1]);
  setTabOrder(txtDistanceInterval[1], txtNumberOfPoints[1]);
  setTabOrder(txtNumberOfPoints[1], cmdOptimize);
  setTabOrder(cmdOptimize, cmdReset);
  setTabOrder(cmdReset, cmdCancel);
  setTabOrder(cmdCancel, cmdExit);
  for (const Hint& h : kHints)
    if (QWidget* w = findChild<QWidget*>(h.name)) {
      w->installEventFilter(this);
      w->setMouseTracking(true);
      // Otherwise a mouse move over a box would travel on to SSPanel4, whose filter would clear
      // the hint just shown.
      w->setAttribute(Qt::WA_NoMousePropagation);
    }
  SSPanel4->setMouseTracking(true);
  // The panel is watched as well, so that moving off a box onto the bare panel clears the status
  // line.
  SSPanel4->installEventFilter(this);

  // Load.
  RestoreDialogPosition(*this, objectName());
  model_.Load();
  const bool twoD = State().data2D;
  // Shows or hides the whole Y row, dashes and axis letter included. Widgets without the tag read
  // as 0 and are left alone.
  for (QWidget* w : SSPanel4->findChildren<QWidget*>())
    if (w->property("gridRow").toInt() == 1) w->setVisible(twoD);
  ShowTexts();
}

void frmKrigUniformGrid::SetWindowCaption() { SetAnalysisWindowCaption(this, "Uniform Interpolation Grid", "Z"); }

// Copies in one direction only, from model to widgets. Text typed but not yet handed to the model
// is overwritten.
void frmKrigUniformGrid::ShowTexts() {
  const krigwin::GridDialogTexts& t = model_.texts();
  lblDatMin[0]->setText(ToQt(t.dataXMin));
  lblDatMax[0]->setText(ToQt(t.dataXMax));
  txtRequestedMin[0]->setText(ToQt(t.xMin));
  txtRequestedMax[0]->setText(ToQt(t.xMax));
  txtDistanceInterval[0]->setText(ToQt(t.xInterval));
  txtNumberOfPoints[0]->setText(ToQt(t.xCount));
  lblDatMin[1]->setText(ToQt(t.dataYMin));
  lblDatMax[1]->setText(ToQt(t.dataYMax));
  txtRequestedMin[1]->setText(ToQt(t.yMin));
  txtRequestedMax[1]->setText(ToQt(t.yMax));
  txtDistanceInterval[1]->setText(ToQt(t.yInterval));
  txtNumberOfPoints[1]->setText(ToQt(t.yCount));
  // Unused Y boxes of a one-dimensional grid are disabled, not hidden.
  for (QLineEdit* b : {txtDistanceInterval[1], txtNumberOfPoints[1]}) b->setEnabled(t.yEditable);
}

// The dialog lives on the stack for one run, so each opening starts with a freshly loaded model
// and closing_ false.
void frmKrigUniformGrid::ShowDialog(QWidget* parent) {
  frmKrigUniformGrid dialog(parent);
  RunModalDialog(dialog);
}

void frmKrigUniformGrid::showEvent(QShowEvent* event) {
  // Activation: the tool tips by the ToolTips preference.
  const bool on = State().preferences.ToolTips;
  // An empty string removes the tip, so a changed preference takes effect at the next showing.
  for (const Hint& h : kHints)
    if (QWidget* w = findChild<QWidget*>(h.name)) w->setToolTip(on ? QString(h.tip) : QString());
  QDialog::showEvent(event);
}

// Only observes: each event is passed on to QDialog. While the program is busy, the status line
// keeps its progress text.
bool frmKrigUniformGrid::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !IsBusy()) {
    if (watched->objectName() == "SSPanel4") {
      SetStatusText("");
    } else {
      for (const Hint& h : kHints)
        if (watched->objectName() == h.name) SetStatusText(h.hint);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmKrigUniformGrid::cmdOptimize_Click() {
  model_.Optimize();
  ShowTexts();
}

void frmKrigUniformGrid::cmdReset_Click() {
  model_.Reset();
  ShowTexts();
}

void frmKrigUniformGrid::cmdExit_Click() {
  // The button's shortcut can trigger OK with the focus still in a box, so its text is committed
  // first. If that fails the dialog stays open, and closing_ is still false for another try.
  if (closing_ || !CommitTextEntry(focusWidget())) return;
  closing_ = true;
  State().cancelFlag = false;
  // Refills the interpolation window before the dialog goes away, so the new grid already shows
  // when it closes.
  LoadKrigingWindow();
  // The position is saved before accept() hides the dialog.
  SaveDialogPosition(*this, objectName());
  accept();
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  // OK counts as a change of parameters without comparing values.
  State().parametersChanged = true;
  // Existing() may return null, and a window may have no subwindow; in either case nothing is
  // raised.
  if (frmKrig* k = frmKrig::Existing(); k && k->isShown() && k->subWindow()) k->subWindow()->raise();
}

void frmKrigUniformGrid::cmdCancel_Click() {
  if (closing_) return;
  closing_ = true;
  // Accepted entries are already in the model by now, so leaving has to undo them there.
  model_.Cancel();
  State().cancelFlag = false;
  SaveDialogPosition(*this, objectName());
  // The qualified call matters: plain reject() would come back to this method, stop at closing_
  // and leave the dialog open.
  QDialog::reject();
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
}

// Does nothing once either exit has begun, because cmdCancel_Click checks closing_.
void frmKrigUniformGrid::reject() { cmdCancel_Click(); }

}  // namespace zq
