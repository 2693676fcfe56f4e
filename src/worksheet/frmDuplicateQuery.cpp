// The duplicate-coordinates query.
#include "worksheet/frmDuplicateQuery.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/pointer_hints_qt.h"
#include "platform/window_helpers.h"
#include "shell/frmTop.h"

namespace zq {

// Builds the controls and loads them from the shared state in one go, since Ask makes a new dialog
// for each question. The answer travels back through State() rather than a return value:
// cmdOK_Click stores the chosen action, reject raises cancelFlag.
frmDuplicateQuery::frmDuplicateQuery(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDuplicateQuery");
  setWindowTitle("Zequira Duplicate Query");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetHelpContext(this, 43);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  lblDuplicateQuery = new QLabel(
      " Warning: Data build was halted because duplicate coordinates were found. How do you "
      "want to handle?",
      this);
  lblDuplicateQuery->setObjectName("lblDuplicateQuery");
  lblDuplicateQuery->setAlignment(Qt::AlignCenter);
  lblDuplicateQuery->setWordWrap(true);

  // Slot 0 is empty so that a caption's index equals the code kept in dupeContinueActionType.
  // optAction[0] stays null for the same reason, which is why the loops over the buttons start at
  // 1.
  const char* captions[6] = {nullptr,
                             "Use first value (make other values missing)",
                             "Use last value (make other values missing)",
                             "Use average value (make none missing)",
                             "Stop data build and examine worksheet",
                             "Use sum of values (make none missing)"};
  // All five buttons have the dialog as parent, and Qt makes radio buttons of one parent mutually
  // exclusive. Giving some of them another parent would allow two actions to be checked at once.
  for (int i = 1; i <= 5; ++i) {
    optAction[i] = new QRadioButton(captions[i], this);
    optAction[i]->setObjectName(QString("optAction%1").arg(i));
  }
  chkContinueDuplicateAction =
      new QCheckBox("Also take this action for other duplicates of this build", this);
  chkContinueDuplicateAction->setObjectName("chkContinueDuplicateAction");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");

  // First and last value on the left, average and sum on the right, stop centred below.
  auto* top = new QHBoxLayout;
  top->addWidget(image, 0, Qt::AlignTop);
  top->addWidget(lblDuplicateQuery, 1);
  auto* options = new QGridLayout;
  options->addWidget(optAction[1], 0, 0);
  options->addWidget(optAction[2], 1, 0);
  options->addWidget(optAction[3], 0, 1);
  options->addWidget(optAction[5], 1, 1);
  options->addWidget(optAction[4], 2, 0, 1, 2, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCancel);
  buttons->addSpacing(40);
  buttons->addWidget(cmdOK);
  buttons->addStretch();
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(options);
  main->addLayout(buttons);
  main->addWidget(chkContinueDuplicateAction);

  connect(cmdOK, &QPushButton::clicked, this, &frmDuplicateQuery::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDuplicateQuery::reject);

  // Load: the stored answer preselected.
  auto& s = State();
  // cmdOK_Click does not touch this flag, so a true left from earlier work would make an OK look
  // like a cancel.
  s.cancelFlag = false;
  chkContinueDuplicateAction->setChecked(s.preferences.dupeContinueAction);
  const int stored = s.preferences.dupeContinueActionType;
  // A stored code outside 1 to 5 falls back to 3, the average: 0 or 6 selects button 3, while 5
  // selects button 5. This keeps the index off the null slot and inside the array.
  optAction[stored >= 1 && stored <= 5 ? stored : 3]->setChecked(true);

  const bool tips = s.preferences.ToolTips;
  chkContinueDuplicateAction->setToolTip(tips ? " Check to repeat action with other duplicates" : "");
  cmdCancel->setToolTip(tips ? " Close window and cancel building the data arrays" : "");
  cmdOK->setToolTip(tips ? " Close window and continue building data arrays" : "");
  for (int i = 1; i <= 5; ++i) optAction[i]->setToolTip(tips ? "Action to take" : "");

  // The dialog's own background clears the line.
  (new PointerHints(this))
      ->Control(chkContinueDuplicateAction, "During this data array build, don't display this menu again")
      .Control(cmdOK, "Close window and continue building data arrays")
      .Control(cmdCancel, "Stop data array build")
      .Area(this, "");
}

// Centring waits until the window is shown because Ask replaces the label text after construction,
// and the wrapped text can change the dialog's height.
void frmDuplicateQuery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterForm(this);
}

void frmDuplicateQuery::cmdOK_Click() {
  auto& s = State();
  s.dupeAskAgainOff = chkContinueDuplicateAction->isChecked();
  // One button is checked from construction on and the group is exclusive, so the loop finds
  // exactly one code.
  for (int i = 1; i <= 5; ++i)
    if (optAction[i]->isChecked()) {
      s.preferences.dupeContinueActionType = i;
      break;
    }
  // Set on every OK, even when the chosen action equals the stored one.
  s.parametersChanged = true;
  accept();
}

// The flag is raised before the base class ends the dialog, so it is already set when Ask returns.
// The stored action and dupeAskAgainOff keep their earlier values.
void frmDuplicateQuery::reject() {
  State().cancelFlag = true;
  QDialog::reject();
}

void frmDuplicateQuery::Ask(const std::string& label, QWidget* parent) {
  frmDuplicateQuery query(parent);
  query.setEnabled(true);
  query.lblDuplicateQuery->setText(QString::fromStdString(label));
  RunModalDialog(query);
}

// The QPointer turns null if the owner is destroyed before the hook runs. The separate flag tells
// that case from no owner given: a lost owner yields a query without parent, and only a missing
// one falls back to the main window.
void frmDuplicateQuery::Install(QWidget* parent) {
  QPointer<QWidget> owner = parent;
  Hooks().showDuplicateQuery = [owner, explicitOwner = parent != nullptr](const std::string& label) {
    // Without an owner of its own the query stands over the main window, found when it asks.
    Ask(label, explicitOwner ? owner.data() : frmTop::Instance());
  };
}

}  // namespace zq
