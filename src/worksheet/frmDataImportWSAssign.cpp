// The import column assignment dialog (see frmDataImportWSAssign.h).
#include "worksheet/frmDataImportWSAssign.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"
#include "worksheet/import_window_logic.h"

namespace zq {

namespace {
// One row of the dialog: object names, caption, settings key, status-line hints and tooltips. An
// empty chkHint makes eventFilter leave the status line as it is when the pointer enters the check
// box.
struct RowDef {
  const char* chkName;
  const char* caption;
  const char* txtName;
  const char* key;
  const char* chkHint;
  const char* txtHint;
  const char* chkTip;
  const char* txtTip;
};
// The position in this table is the row index used by chk, txt, atLoad_ and AssignmentSet, so a
// reordering must be made in each of them. SetRowChecked also relies on index 4 being Z2 and index
// 5 drift.
constexpr RowDef kRows[6] = {
    {"chkSID", "Sample ID", "txtSIDField", "txtSIDField", "", "Enter column assignment for Sample ID",
     " Check to assign sample ID column", " Column containing sample ID values"},
    {"chkX", "X Coordinate", "txtXField", "txtXField", "Check if selected column contains X-Coordinate values",
     "Enter column assignment for X Coordinate", " Check to assign X coordinate column",
     " Column that contains X coordinate values"},
    {"chkY", "Y Coordinate", "txtYField", "txtYField", "Check if this selected column contains Y-Coordinate values",
     "Enter column assignment for Y Coordinate", " Check to assign Y coordinate column",
     " Column that contains Y coordinate values"},
    {"chkZ", "Z (Primary Variate)", "txtZField", "txtZField", "Check if selected column contains Z values",
     "Enter column assignment for Z Variate", " Check to assign Z variate column",
     " Column that contains Z variate values"},
    {"chkZ2", "Z2 (Covariate)", "txtZ2Field", "txtZ2Field", "Check if selected column contains Z2 (covariate) values",
     "Enter column assignment for Z2 (covariate)", " Check to assign covariate (Z2) column",
     " Column that contains covariate (Z2) values"},
    {"chkDrift", "Drift", "txtDriftField", "txtDriftField", "Check if selected column contains drift values",
     "Enter column assignment for drift", " Check to assign drift column", " Column that contains drift values"},
};
constexpr const char* kSection = "DialogWSAssign";

// Pointers into the shared state in row order, so that the loops below can load, store and restore
// the fields by index. A field of 0 means that the variate has no column.
std::array<int*, 6> AssignmentSet() {
  auto& s = State();
  return {&s.wsSIDField, &s.wsXField, &s.wsYField, &s.wsZField, &s.wsZ2Field, &s.wsDriftField};
}
}  // namespace

frmDataImportWSAssign::frmDataImportWSAssign(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDataImportWSAssign");
  setWindowTitle("Assign Fields (Columns)");
  SetHelpContext(this, 64);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  frame_ = new QGroupBox("Column Assignment", this);
  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel("Assign Variate", frame_), 0, 0);
  grid->addWidget(new QLabel("To Column", frame_), 0, 1, 1, 2);
  for (int i = 0; i < 6; ++i) {
    chk[i] = new QCheckBox(kRows[i].caption, frame_);
    chk[i]->setObjectName(kRows[i].chkName);
    txt[i] = new QLineEdit(frame_);
    txt[i]->setObjectName(kRows[i].txtName);
    txt[i]->setMaxLength(2);
    txt[i]->setAlignment(Qt::AlignRight);
    txt[i]->setFixedWidth(36);
    updUp[i] = SpinArrow(Qt::UpArrow, frame_);
    updDown[i] = SpinArrow(Qt::DownArrow, frame_);
    BindSpinArrows(txt[i], updUp[i], updDown[i], StepFrom::TypedText);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(updUp[i]);
    spin->addWidget(updDown[i]);
    grid->addWidget(chk[i], i + 1, 0);
    grid->addWidget(txt[i], i + 1, 1);
    grid->addLayout(spin, i + 1, 2);
    // toggled also fires when the load below ticks a box from code, so the exclusion of Z2 and
    // drift holds from the start.
    connect(chk[i], &QCheckBox::toggled, this, [this, i](bool on) { SetRowChecked(i, on); });
    connect(updUp[i], &QToolButton::clicked, this, [this, i] { Spin(i, 1); });
    connect(updDown[i], &QToolButton::clicked, this, [this, i] { Spin(i, -1); });
    txt[i]->installEventFilter(this);
    chk[i]->installEventFilter(this);
    // The handler corrects the text through LeaveBox and then accepts it, so a bad number is
    // replaced and not refused.
    InstallTextEntry(txt[i], {[this, i](const QString&) {
                                LeaveBox(i);
                                return EntryVerdict::Accept();
                              },
                              {}, {}, EntryKeys::Whole});
  }
  cmdExit = new QPushButton("&OK", this);
  cmdExit->setObjectName("cmdExit");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdExit);
  buttons->addWidget(cmdCancel);
  buttons->addStretch();
  auto* h = new QHBoxLayout(this);
  h->addWidget(frame_);
  h->addLayout(buttons);
  connect(cmdExit, &QPushButton::clicked, this, &frmDataImportWSAssign::cmdExit_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataImportWSAssign::cmdCancel_Click);
  // Tab order: Cancel, the check boxes from Sample ID to Z2, OK, the six boxes, last the drift
  // check box (the spin arrows take no keyboard).
  QWidget* order[] = {cmdCancel, chk[0], chk[1], chk[2], chk[3], chk[4], cmdExit,
                      txt[0], txt[1], txt[2], txt[3], txt[4], txt[5], chk[5]};
  // Each call places its second widget right after its first, so the chain has to be laid from
  // front to back.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  // The pointer on the window's own background or on the frame's clears the status line: both
  // follow the pointer without a button held.
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(frame_)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }

  // Load: the values held now are what Cancel puts back.
  auto set = AssignmentSet();
  // Taken before the Z2 and drift conflict is settled below. With Z2 = 5 and drift = 6, drift is
  // set to 0 for the dialog, but Cancel still writes 6 back.
  for (int i = 0; i < 6; ++i) atLoad_[i] = *set[i];
  // Z2 wins when both are assigned. If both rows were ticked, each would disable the other and the
  // user could untick neither.
  if (*set[4] > 0 && *set[5] > 0) *set[5] = 0;
  for (int i = 0; i < 6; ++i) {
    if (*set[i] != 0) {
      txt[i]->setText(QString::number(*set[i]));
      chk[i]->setChecked(true);
    } else {
      // An unassigned row shows the number remembered at the last accepted OK, or "0" if there is
      // none. It is a suggestion: the field itself stays 0 until the row is ticked and OK pressed.
      const auto stored = Services::Settings().Get(kSettingsApp, kSection, kRows[i].key);
      txt[i]->setText(ToQt(stored.value_or("0")));
      // Called directly because a new check box is already unticked, so toggled would not fire.
      SetRowChecked(i, false);
    }
  }
  cmdCancel->setFocus();
}

// Ticking Z2 or drift disables the four widgets of the other row, and unticking enables them
// again. The other row keeps its number, so nothing typed is lost. Rows 0 to 3 have no partner and
// pass through unchanged.
void frmDataImportWSAssign::SetRowChecked(int row, bool checked) {
  // Z2 and drift exclude each other.
  if (row == 4 || row == 5) {
    const int other = row == 4 ? 5 : 4;
    chk[other]->setEnabled(!checked);
    txt[other]->setEnabled(!checked);
    updUp[other]->setEnabled(!checked);
    updDown[other]->setEnabled(!checked);
  }
}

void frmDataImportWSAssign::LeaveBox(int row) {
  txt[row]->setText(ToQt(AssignBoxTextOnLeave(FromQt(txt[row]->text()))));
}

// Steps from the number now in the box, so text that was typed but not yet committed counts. The
// step stops at the ends of 0..64: "63" goes up to "64", and a further step up changes nothing.
void frmDataImportWSAssign::Spin(int row, int step) {
  const int n = AssignBoxNumber(FromQt(txt[row]->text()));
  if ((step > 0 && n < 64) || (step < 0 && n > 0)) txt[row]->setText(QString::number(n + step));
}

void frmDataImportWSAssign::cmdExit_Click() {
  // Commits come first so that a number still being typed has gone through the leaving rule before
  // the boxes are read below.
  for (int i = 0; i < 6; ++i)
    CommitTextEntry(txt[i]);
  auto set = AssignmentSet();
  std::array<bool, 6> checked{};
  std::array<int, 6> numbers{};
  // The shared fields are written before the check. A row ticked with 2 stores 2; a row unticked
  // with 3 stores 0, while numbers still holds the 3.
  for (int i = 0; i < 6; ++i) {
    checked[i] = chk[i]->isChecked();
    numbers[i] = AssignBoxNumber(FromQt(txt[i]->text()));
    *set[i] = checked[i] ? numbers[i] : 0;
  }
  // An empty string means that the assignment is accepted. Otherwise the dialog stays open with
  // the refused values in the state; a corrected OK overwrites them and Cancel restores atLoad_.
  const std::string problem = ImportAssignmentProblem(checked, numbers);
  if (!problem.empty()) {
    MsgBox(problem, titles::EntryError, MsgButtons::OK, MsgIcon::None);
    return;
  }
  // The defaults are filled in before ConfigurationSettings runs, so that the save finds the new
  // columns.
  auto& p = State().preferences;
  p.wsDefaultSIDField = *set[0];
  p.wsDefaultXField = *set[1];
  p.wsDefaultYField = *set[2];
  p.wsDefaultZField = *set[3];
  p.wsDefaultZ2Field = *set[4];
  p.wsDefaultDriftField = *set[5];
  ConfigurationSettings("SAVE", "GENERAL");
  // The box texts are kept apart from the fields because an unticked row stores 0. A row left
  // unticked with "7" opens again unticked, but with 7 in its box.
  for (int i = 0; i < 6; ++i) Services::Settings().Set(kSettingsApp, kSection, kRows[i].key, FromQt(txt[i]->text()));
  SaveDialogPosition(*this, objectName());
  done(QDialog::Accepted);
}

void frmDataImportWSAssign::cmdCancel_Click() {
  // The flag tells the opener that the dialog was cancelled. cmdExit_Click does not touch it, so
  // after OK it still has the value it had before.
  State().cancelFlag = true;
  auto set = AssignmentSet();
  for (int i = 0; i < 6; ++i) *set[i] = atLoad_[i];
  SaveDialogPosition(*this, objectName());
  done(QDialog::Rejected);
}

// Qt sends both Esc and the close box here. cmdCancel_Click ends with done() and not with
// reject(), so there is no recursion.
void frmDataImportWSAssign::reject() { cmdCancel_Click(); }

void frmDataImportWSAssign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The preference is read each time the dialog is shown; an empty string removes a tooltip set
  // earlier.
  const bool tips = State().preferences.ToolTips;
  for (int i = 0; i < 6; ++i) {
    chk[i]->setToolTip(tips ? kRows[i].chkTip : "");
    txt[i]->setToolTip(tips ? kRows[i].txtTip : "");
  }
  cmdExit->setToolTip(tips ? " Close window" : "");
  cmdCancel->setToolTip(tips ? " Close window without saving changes" : "");
}

// Only watches: each event goes on to QDialog, so the widgets behave as usual. While the program
// is busy the status line is left alone, so a progress message is not overwritten by a hint.
bool frmDataImportWSAssign::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == this || watched == frame_) && !IsBusy() && PointerOnOwnBackground(watched, event))
    SetStatusText("");
  for (int i = 0; i < 6; ++i) {
    if (watched == txt[i]) {
      if (event->type() == QEvent::Enter && !IsBusy()) SetStatusText(kRows[i].txtHint);
    } else if (watched == chk[i] && event->type() == QEvent::Enter && !IsBusy() && kRows[i].chkHint[0]) {
      SetStatusText(kRows[i].chkHint);
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zq
