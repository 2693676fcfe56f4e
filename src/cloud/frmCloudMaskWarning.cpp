// The sample mask warning.
#include "cloud/frmCloudMaskWarning.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "cloud/frmCloudSampleDetails.h"
#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/window_helpers.h"

namespace zq {

// Asks the user to confirm before a sample is masked and reports the answer both as a return value
// and in State().cancelFlag. RunCloudMaskWarning builds the dialog, runs it modally and sets the
// flag from the result, so its value overrides whatever the buttons wrote. The check box works
// apart from that answer, through CloudMaskWarningOff().
frmCloudMaskWarning::frmCloudMaskWarning(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCloudMaskWarning");
  setWindowTitle("Sample Mask Warning");
  SetHelpContext(this, 60);
  // setWindowFlags replaces the whole set of flags, so the title bar and close box have to be
  // named again beside the fixed size.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  auto* icon = new QLabel(this);
  icon->setObjectName("Image1");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  lblWarning = new QLabel(this);
  lblWarning->setObjectName("lblWarning");
  lblWarning->setWordWrap(true);
  lblWarning->setText(
      "Caution - the data value chosen will be masked in the data spreadsheet, and autocorrelation measures will be "
      "recalculated.  You may unmask the value later by selecting it in the spreadsheet and right-clicking. Press "
      "Cancel to cancel this mask.");
  lblWarning->setFixedWidth(300);
  chkNoShowAgain = new QCheckBox("Do not show this warning again", this);
  chkNoShowAgain->setObjectName("chkNoShowAgain");
  cmdHelp = new QPushButton("&Help", this);
  cmdHelp->setObjectName("cmdHelp");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");

  LayOutMessageDialog(this, icon, lblWarning, chkNoShowAgain, {cmdHelp, cmdCancel, cmdOK});
  CenterForm(this);  // on the screen, wherever the main window stands

  AnalysisState& st = State();
  SetStatusText("");
  chkNoShowAgain->setChecked(false);
  st.cancelFlag = false;
  // Written at the moment of the click, not on OK, so the choice holds even if the user then
  // cancels the mask.
  connect(chkNoShowAgain, &QCheckBox::toggled, this, [](bool on) { CloudMaskWarningOff() = on; });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    accept();
  });
  // Leaves cancelFlag alone; RunCloudMaskWarning sets it from the rejected result.
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Help leaves the dialog open; its topic is the program's help on masking.
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    SendHelpKey(this);  // the window's help topic, as F1 opens it
  });
  const bool tips = st.preferences.ToolTips;
  chkNoShowAgain->setToolTip(tips ? " Do not show display this warning again" : "");
  cmdCancel->setToolTip(tips ? " Cancel command to mask point" : "");
  cmdHelp->setToolTip(tips ? " Show help screen" : "");
  cmdOK->setToolTip(tips ? " Continue with plans to mask point" : "");
  // eventFilter compares the watched object with these three buttons, so a new button with a hint
  // needs an entry here and there.
  for (QWidget* w : {cmdOK, cmdCancel, cmdHelp}) w->installEventFilter(this);
}

bool frmCloudMaskWarning::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && !IsBusy()) {
    if (watched == cmdOK) SetStatusText("Mask value and recalculate variograms");
    else if (watched == cmdCancel) SetStatusText("Cancel mask operation");
    else if (watched == cmdHelp) SetStatusText("Bring up help window");
  }
  return QDialog::eventFilter(watched, event);
}

bool RunCloudMaskWarning(QWidget* parent) {
  frmCloudMaskWarning dialog(parent);
  // The close box and Esc end a QDialog as rejected, so they count as Cancel and only OK gives
  // true.
  const bool ok = RunModalDialog(dialog) == QDialog::Accepted;
  State().cancelFlag = !ok;
  return ok;
}

}  // namespace zq
