// The frequency graph chooser.
#include "frequency/frmChooseFreq.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/window_helpers.h"
#include "platform/dialog_runner_qt.h"

namespace zq {

// Asks whether a command should act on the original or the transformed chart and passes the answer
// on through the shared state. Ask runs the dialog modally: the constructor clears cancelFlag and
// preselects the last choice, OK stores the new one in freqChosenTransformed, and any other ending
// raises cancelFlag. A cancel leaves the earlier choice in place, so the stored value answers the
// question only when Ask returns true.
frmChooseFreq::frmChooseFreq(QWidget* parent) : QDialog(parent) {
  setObjectName("frmChooseFreq");
  setWindowTitle("Zequira Choose Frequency Distribution");
  SetHelpContext(this, 51);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  lblDescribe = new QLabel(" Choose which graph to edit or export:", this);
  lblDescribe->setWordWrap(true);
  optGraph[0] = new QRadioButton("Nontransformed (left)", this);
  optGraph[1] = new QRadioButton("Transformed (right)", this);
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblDescribe, 0, 0, 1, 2);
  grid->addWidget(optGraph[0], 1, 0);
  grid->addWidget(optGraph[1], 2, 0);
  grid->addWidget(cmdOK, 1, 1);
  grid->addWidget(cmdCancel, 2, 1);
  grid->setColumnStretch(0, 1);
  setTabOrder(optGraph[0], optGraph[1]);
  setTabOrder(optGraph[1], cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmChooseFreq::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmChooseFreq::reject);
  // Qt sends hover events only to widgets with this attribute; eventFilter needs them to clear the
  // status line.
  setAttribute(Qt::WA_Hover);
  installEventFilter(this);
  cmdOK->installEventFilter(this);

  // Load: the cancel flag cleared, the option of the last choice selected.
  auto& s = State();
  s.cancelFlag = false;
  optGraph[s.freqChosenTransformed != 0 ? 1 : 0]->setChecked(true);
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void frmChooseFreq::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Read at each show, so a changed preference takes effect the next time the dialog appears.
  const bool tips = State().preferences.ToolTips;
  optGraph[0]->setToolTip(tips ? " Choose graph of nontransformed data" : " ");
  optGraph[1]->setToolTip(tips ? " Choose graph of transformed data" : " ");
  cmdCancel->setToolTip(tips ? " Cancel operation" : " ");
  CenterForm(this);
}

bool frmChooseFreq::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // While the program is busy the status text is left as it is.
  if (!IsBusy()) {
    if (watched == cmdOK && type == QEvent::Enter) SetStatusText("Close window");
    else if (watched == this && (type == QEvent::HoverEnter || type == QEvent::HoverMove) &&
             PointerOnOwnBackground(watched, event))
      SetStatusText("");
  }
  // The filter only watches: returning true instead would swallow the events and leave the button
  // dead.
  return QDialog::eventFilter(watched, event);
}

void frmChooseFreq::cmdOK_Click() {
  // The constructor checks one option and radio buttons under one parent exclude each other, so
  // testing the first settles both. The choice is stored before accept ends the dialog.
  State().freqChosenTransformed = optGraph[0]->isChecked() ? 0 : 1;
  accept();
}

void frmChooseFreq::reject() {
  State().cancelFlag = true;
  QDialog::reject();
}

bool frmChooseFreq::Ask(const QString& prompt) {
  frmChooseFreq dialog(HelperMainWindow());
  dialog.lblDescribe->setText(prompt);
  // Only OK goes on: a dialog closed any other way chose nothing.
  const bool chosen = RunModalDialog(dialog) == QDialog::Accepted;
  // reject has already set the flag when it ran; this also covers a dialog that ended unaccepted
  // without passing through it.
  if (!chosen) State().cancelFlag = true;
  return chosen;
}

}  // namespace zq
