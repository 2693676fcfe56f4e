// The secondary-data column assignment dialog (see frmDataImportWSAssignSecondary.h).
#include "worksheet/frmDataImportWSAssignSecondary.h"

#include <QCheckBox>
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
#include "core/configuration.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/spin_box_qt.h"
#include "platform/text_entry_qt.h"
#include "platform/window_helpers.h"
#include "worksheet/import_window_logic.h"
#include "worksheet/secondary_import.h"

namespace zq {

namespace {

// The section differs from that of the primary dialog, because both use the keys txtXField and
// txtYField and would otherwise overwrite each other's numbers.
constexpr const char* kSection = "DialogWSAssignSecondary";
constexpr const char* kChkNames[4] = {"chkX", "chkY", "chkSecondaryData", "chkSecondaryData2"};
// These are both the object names of the boxes and the settings keys of their remembered numbers,
// so renaming one loses the number stored under the old name.
constexpr const char* kTxtNames[4] = {"txtXField", "txtYField", "txtSecondaryDataField", "txtSecondaryData2Field"};
constexpr const char* kCaptions[4] = {"X Coordinate", "Y Coordinate", "Secondary Data", "Secondary Data2"};

// Pointers into the secondary part of the shared assignment, in row order: X, Y, value 1, value 2.
// As with the primary data, 0 means that no column is assigned.
std::array<int*, 4> AssignmentSet() {
  auto& s = State();
  return {&s.wsSecXField, &s.wsSecYField, &s.wsSecDataField, &s.wsSecData2Field};
}

}  // namespace

// The labels and the choice of rows are worked out once, from the state at construction. A change
// of purpose or of dimension needs a new dialog.
frmDataImportWSAssignSecondary::frmDataImportWSAssignSecondary(bool gslibText, QWidget* parent)
    : QDialog(parent), gslibText_(gslibText) {
  setObjectName("frmDataImportWSAssignSecondary");
  setWindowTitle("Assign Fields (Columns)");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  SetHelpContext(this, 64);
  const AnalysisState& s = State();
  const int purpose = s.krgSecondaryDataPurpose;
  secondaryDataLabel = SecondaryAssignLabel(purpose);
  secondaryData2Label = SecondaryAssignLabel2(purpose, s.krgSettings.krigingType);
  // Needs secondaryData2Label, so it comes after the labels. X is always shown, Y for
  // two-dimensional data, value 1 unless the purpose is kSecGridPoints, value 2 if it has a name.
  // One-dimensional data with kSecGridPoints and no second name gives a dialog with the X row
  // alone.
  shown_ = {true, s.data2D, purpose != kSecGridPoints, !secondaryData2Label.empty()};

  auto* frame = new QGroupBox("Column Assignment", this);
  frame->setObjectName("fraColAssignment");
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel("Assign Variate", frame), 0, 0);
  grid->addWidget(new QLabel("To Column", frame), 0, 1, 1, 2);
  for (int i = 0; i < 4; ++i) {
    chk[i] = new QCheckBox(kCaptions[i], frame);
    chk[i]->setObjectName(kChkNames[i]);
    txt[i] = new QLineEdit("64", frame);
    txt[i]->setObjectName(kTxtNames[i]);
    txt[i]->setMaxLength(2);
    txt[i]->setAlignment(Qt::AlignRight);
    txt[i]->setFixedWidth(36);
    updUp[i] = SpinArrow(Qt::UpArrow, frame);
    updDown[i] = SpinArrow(Qt::DownArrow, frame);
    BindSpinArrows(txt[i], updUp[i], updDown[i], StepFrom::TypedText);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(updUp[i]);
    spin->addWidget(updDown[i]);
    grid->addWidget(chk[i], i + 1, 0);
    grid->addWidget(txt[i], i + 1, 1);
    grid->addLayout(spin, i + 1, 2);
    connect(updUp[i], &QToolButton::clicked, this, [this, i] { Spin(i, 1); });
    connect(updDown[i], &QToolButton::clicked, this, [this, i] { Spin(i, -1); });
    // Runs when the entry is committed. The text is corrected in place and then accepted, so the
    // user is not held in the box.
    InstallTextEntry(txt[i], {[this, i](const QString&) {
                                LeaveBox(i);
                                return EntryVerdict::Accept();
                              },
                              {}, {}, EntryKeys::Whole});
  }
  // A row without a name keeps its general caption from kCaptions. cmdExit_Click reads these
  // captions back to name the rows in its messages.
  if (!secondaryDataLabel.empty()) chk[2]->setText(QString::fromStdString(secondaryDataLabel));
  if (!secondaryData2Label.empty()) chk[3]->setText(QString::fromStdString(secondaryData2Label));
  cmdExit = new QPushButton("&OK", this);
  cmdExit->setObjectName("cmdExit");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdExit);
  buttons->addWidget(cmdCancel);
  buttons->addStretch();
  auto* h = new QHBoxLayout(this);
  h->addWidget(frame);
  h->addLayout(buttons);
  connect(cmdExit, &QPushButton::clicked, this, &frmDataImportWSAssignSecondary::cmdExit_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataImportWSAssignSecondary::cmdCancel_Click);
  // The dialog and its frame clear the line on their own background.
  auto* hints = new PointerHints(this);
  // The hint texts are put together once from the labels, which the dialog does not change after
  // this point.
  const std::string v1 = secondaryDataLabel, v2 = secondaryData2Label;
  hints->Control(chk[0], "Check if selected column contains X-Coordinate values")
      .Control(chk[1], "Check if this selected column contains Y-Coordinate values")
      .Control(chk[2], "Check if selected column contains " + v1 + " values")
      .Control(chk[3], "Check if selected column contains " + v2 + " values")
      .Control(txt[0], "Enter column assignment for X Coordinate")
      .Control(txt[1], "Enter column assignment for Y Coordinate")
      .Control(txt[2], "Enter column assignment for " + v1 + " variate")
      .Control(txt[3], "Enter column assignment for " + v2 + " variate")
      .Area(this, "")
      .Area(frame, "");

  // Load: the set as it stands is what Cancel puts back; each shown row opens ticked with its
  // column, or unticked with the number typed at the last accepted OK.
  auto set = AssignmentSet();
  // The hidden rows are saved too, because OK writes 0 to their fields and Cancel must leave them
  // untouched.
  for (int i = 0; i < 4; ++i) atLoad_[i] = *set[i];
  for (int i = 0; i < 4; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(chk[i]), static_cast<QWidget*>(txt[i]), static_cast<QWidget*>(updUp[i]),
                       static_cast<QWidget*>(updDown[i])})
      w->setVisible(shown_[i]);
    if (!shown_[i]) continue;  // a hidden row stays unticked with "64"
    if (*set[i] != 0) {
      txt[i]->setText(QString::number(*set[i]));
      chk[i]->setChecked(true);
    } else {
      // The field is 0 here, so the number comes from the settings, with "0" when nothing is
      // stored.
      txt[i]->setText(ToQt(Services::Settings().Get(kSettingsApp, kSection, kTxtNames[i]).value_or("0")));
      chk[i]->setChecked(false);
    }
  }
  // A GSLib grid file takes X and Y from the grid.
  for (int i = 0; i < 2; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(chk[i]), static_cast<QWidget*>(txt[i]), static_cast<QWidget*>(updUp[i]),
                       static_cast<QWidget*>(updDown[i])})
      w->setEnabled(!gslibText_);
  }
  // setTabOrder moves its second widget behind the first. The X check box therefore follows
  // Cancel, and the chain goes on from there to the X box and the other rows in the order of their
  // creation.
  setTabOrder(cmdExit, cmdCancel);
  setTabOrder(cmdCancel, chk[0]);
  cmdCancel->setFocus();
  // Comes after the rows are hidden, so that the dialog shrinks to the rows it shows.
  adjustSize();
}

void frmDataImportWSAssignSecondary::LeaveBox(int row) {
  txt[row]->setText(ToQt(AssignBoxTextOnLeave(FromQt(txt[row]->text()))));
}

void frmDataImportWSAssignSecondary::Spin(int row, int step) {
  // A disabled arrow sends no click, but Spin is public. This keeps the X and Y of a GSLib file
  // unchanged when it is called directly.
  if (!txt[row]->isEnabled()) return;
  const int n = AssignBoxNumber(FromQt(txt[row]->text()));
  // The step is taken only if the result stays within 0..64: "0" does not go down and "64" does
  // not go up.
  if ((step > 0 && n < 64) || (step < 0 && n > 0)) txt[row]->setText(QString::number(n + step));
}

void frmDataImportWSAssignSecondary::cmdExit_Click() {
  // Brings the boxes to their final text before the numbers are read from them.
  for (int i = 0; i < 4; ++i) CommitTextEntry(txt[i]);
  auto set = AssignmentSet();
  std::array<bool, 4> ticked{};
  std::array<int, 4> numbers{};
  // A hidden row is never ticked by the load, so its field becomes 0. If Y held 2 and the data are
  // now one-dimensional, OK leaves 0 in wsSecYField, while Cancel puts the 2 back.
  for (int i = 0; i < 4; ++i) {
    ticked[i] = chk[i]->isChecked();
    numbers[i] = AssignBoxNumber(FromQt(txt[i]->text()));
    *set[i] = ticked[i] ? numbers[i] : 0;
  }
  // The value rows are named by their captions, so that a message uses the words the user sees in
  // the dialog.
  const std::array<std::string, 4> names = {"X", "Y", FromQt(chk[2]->text()), FromQt(chk[3]->text())};
  // The X and Y of a GSLib grid file are the grid's: their disabled rows are not checked.
  std::array<bool, 4> checked = shown_;
  // Example: a two-dimensional GSLib file with one value has shown_ = {true, true, true, false},
  // so checked becomes {false, false, true, false} and only the value row is judged. The X and Y
  // fields were still stored above.
  if (gslibText_) checked[0] = checked[1] = false;
  const std::string problem = SecondaryAssignmentProblem(checked, ticked, numbers, names);
  // On a refusal the dialog stays open and the preferences and settings are not touched. The state
  // already holds the refused columns, which a later OK or Cancel replaces.
  if (!problem.empty()) {
    MsgBox(problem, titles::EntryError, MsgButtons::OK, MsgIcon::None);
    return;
  }
  auto& p = State().preferences;
  p.wsDefaultSecXField = *set[0];
  p.wsDefaultSecYField = *set[1];
  p.wsDefaultSecDataField = *set[2];
  p.wsDefaultSecData2Field = *set[3];
  ConfigurationSettings("SAVE", "GENERAL");
  // Stores the text of the boxes and not the fields, since an unticked row has the field 0 and its
  // number would be lost.
  for (int i = 0; i < 4; ++i) Services::Settings().Set(kSettingsApp, kSection, kTxtNames[i], FromQt(txt[i]->text()));
  SaveDialogPosition(*this, objectName());
  done(QDialog::Accepted);
}

void frmDataImportWSAssignSecondary::cmdCancel_Click() {
  // Tells the opener of the cancellation. cmdExit_Click leaves the flag as it is, so the opener
  // cannot take a true flag for a Cancel unless it was false before.
  State().cancelFlag = true;
  auto set = AssignmentSet();
  for (int i = 0; i < 4; ++i) *set[i] = atLoad_[i];
  SaveDialogPosition(*this, objectName());
  done(QDialog::Rejected);
}

// Esc and the close box arrive here through Qt and must restore the set as the button does. done()
// in cmdCancel_Click does not call reject() again.
void frmDataImportWSAssignSecondary::reject() { cmdCancel_Click(); }

void frmDataImportWSAssignSecondary::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool tips = State().preferences.ToolTips;
  const QString v1 = QString::fromStdString(secondaryDataLabel), v2 = QString::fromStdString(secondaryData2Label);
  // A null string takes away an existing tooltip, so switching the preference off works the next
  // time the dialog is shown.
  auto tip = [tips](QWidget* w, const QString& t) { w->setToolTip(tips ? t : QString()); };
  tip(cmdCancel, " Close window without saving changes");
  tip(cmdExit, " Close window");
  tip(chk[0], " Check to assign X coordinate");
  tip(chk[1], " Check to assign Y coordinate");
  tip(chk[2], " Check to assign " + v1);
  tip(chk[3], " Check to assign " + v2);
  tip(txt[0], " Column that contains X coordinate");
  tip(txt[1], " Column that contains Y coordinate");
  tip(txt[2], " Column that contains " + v1);
  tip(txt[3], " Column that contains " + v2);
}

}  // namespace zq
