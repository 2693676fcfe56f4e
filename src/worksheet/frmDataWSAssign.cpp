// The Column Assignment dialog (see frmDataWSAssign.h).
#include "worksheet/frmDataWSAssign.h"

#include <QCheckBox>
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/Worksheet.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/worksheet_helpers.h"
#include "platform/dialog_runner_qt.h"
#include "platform/text_entry_qt.h"

namespace zq {

namespace {
// One radio button of the dialog. The role gives both the button's object name and its slot in
// optColumnAssign, so a caption or the row order can change without touching the code that reads
// the choice.
struct OptionDef {
  DataRole role;
  const char* caption;
  const char* tip;
};
// The loops that create the buttons, read the choice and set the tips all walk this table. Each
// role that RoleOfColumn can return needs a row here, because the constructor checks that role's
// button without testing for null.
constexpr OptionDef kOptions[] = {
    {DataRole::None, "None", " Column to be unassigned"},
    {DataRole::SampleId, "Sample ID", " Column to contain sample id values "},
    {DataRole::X, "X Coordinate", " Column to contain X coordinate values"},
    {DataRole::Y, "Y Coordinate", " Column to contain Y coordinate values"},
    {DataRole::Z, "Z (Primary Variate)", " Column to contain Z variate values"},
    {DataRole::Z2, "Z2 (Covariate)",
     " Column to contain Z2 (covariate) values; cannot be chosen if Nonstationary Mean or Drift columns are "
     "assigned"},
    {DataRole::Drift, "External Drift", " Column to contain drift values; cannot be chosen if Z2 (covariate) column is assigned"},
};
}  // namespace

// The column is fixed here: State().wsCurrentColumn is read once and clamped to 1..kMaxColumns, so
// 0 opens column 1. Callers set it before constructing the dialog; a later change does not move
// the dialog to another column.
frmDataWSAssign::frmDataWSAssign(Worksheet& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setObjectName("frmDataWSAssign");
  SetHelpContext(this, 102);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  auto& s = State();
  column_ = std::clamp(s.wsCurrentColumn, 1, Sheet::kMaxColumns);
  const QString n = QString::number(column_);

  setWindowTitle("Column " + n + " Assignment");
  lblColumnName = new QLabel("Column " + n + " name:", this);
  txtColumnName = new QLineEdit(this);
  txtColumnName->setMinimumWidth(180);
  lblColumnName->setBuddy(txtColumnName);
  lblAssign = new QGroupBox("Assign column " + n + " as", this);
  auto* optLayout = new QVBoxLayout(lblAssign);
  for (const OptionDef& o : kOptions) {
    auto* b = new QRadioButton(o.caption, lblAssign);
    b->setObjectName(QString("optColumnAssign%1").arg(static_cast<int>(o.role)));
    optColumnAssign[static_cast<int>(o.role)] = b;
    optLayout->addWidget(b);
  }
  chkRebuildOnReassign = new QCheckBox("Rebuild automatically when reassign", this);
  cmdExit = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(lblColumnName);
  nameRow->addWidget(txtColumnName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdExit);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addWidget(lblAssign);
  layout->addWidget(chkRebuildOnReassign);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdExit, &QPushButton::clicked, this, &frmDataWSAssign::cmdExit_Click);
  // Cancel leaves the window without judging what is being typed.
  LeavesWithoutJudging(cmdCancel);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDataWSAssign::cmdCancel_Click);
  InstallTextEntry(txtColumnName, {});  // the name is read at Exit
  // The dialog's own background clears the status line.
  (new PointerHints(this))->Control(cmdExit, "Close window").Area(this, "");

  // Opening: the entry copies, the name, the present role and the Z2/drift exclusion.
  entry_ = TakeAssignmentEntry(ws_.sheet(), column_);
  chkRebuildOnReassign->setChecked(s.wsRebuildOnReassign);
  txtColumnName->setText(ToQt(entry_.columnName));
  optColumnAssign[static_cast<int>(RoleOfColumn(column_))]->setChecked(true);
  // Z2 and drift exclude each other. Testing once at opening is enough, because picking an option
  // changes no assignment until OK is pressed.
  optColumnAssign[static_cast<int>(DataRole::Drift)]->setEnabled(!DriftOptionDisabled(column_));
  optColumnAssign[static_cast<int>(DataRole::Z2)]->setEnabled(!Z2OptionDisabled(column_));
  // Cleared at opening so that a true value after the dialog closes means cmdCancel_Click ran.
  s.cancelFlag = false;
}

// Falls back to None when no button is checked, so callers get a valid role in every case.
DataRole frmDataWSAssign::selectedRole() const {
  for (const OptionDef& o : kOptions)
    if (optColumnAssign[static_cast<int>(o.role)]->isChecked()) return o.role;
  return DataRole::None;
}

// The position is stored under the object name, the same key both ways of leaving save it with.
// The tips follow the preference at each showing; an empty string removes a tip set earlier.
void frmDataWSAssign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RestoreDialogPosition(*this, objectName());
  const bool tips = State().preferences.ToolTips;
  chkRebuildOnReassign->setToolTip(tips ? " Automatically rebuild data arrays when exit" : "");
  cmdCancel->setToolTip(tips ? " Close window without saving changes" : "");
  cmdExit->setToolTip(tips ? " Close window and save changes" : "");
  txtColumnName->setToolTip(tips ? " Specify column name" : "");
  for (const OptionDef& o : kOptions) optColumnAssign[static_cast<int>(o.role)]->setToolTip(tips ? o.tip : "");
}

// The closing_ flag lets only the first of OK and Cancel act. The assignment is applied before the
// header labels are written, since the labels show the assignment in force; accept() comes last,
// when the position has been saved.
void frmDataWSAssign::cmdExit_Click() {
  if (closing_) return;
  closing_ = true;
  ApplyColumnAssignment(ws_.sheet(), column_, selectedRole(), FromQt(txtColumnName->text()),
                        chkRebuildOnReassign->isChecked(), entry_);
  LabelAssignedDataColumns(ws_);
  ws_.columnHeader()->viewport()->update();
  SaveDialogPosition(*this, objectName());
  accept();
}

// Neither the typed name nor the selected role is applied; the labels are simply written again
// from the assignments in force.
void frmDataWSAssign::cmdCancel_Click() {
  if (closing_) return;
  closing_ = true;
  State().cancelFlag = true;
  SetBusy(true);
  LabelAssignedDataColumns(ws_);
  SaveDialogPosition(*this, objectName());
  // The base class version must be named. A plain reject() would come back through the override
  // into this method, find closing_ set and return with the dialog still open.
  QDialog::reject();
  SetBusy(false);
}

void frmDataWSAssign::reject() { cmdCancel_Click(); }

}  // namespace zq
