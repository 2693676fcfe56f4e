// The warning notice (see frmWarningNotice.h).
#include "worksheet/frmWarningNotice.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/pointer_hints_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "platform/dialog_runner_qt.h"

namespace zq {

// Builds a fixed-size modal dialog that shows one warning beside an icon and records whether the
// user wants it suppressed. Show drives it: it clears the shared noticeSuppressed flag, builds the
// dialog on the stack, replaces the placeholder label text and runs it modally. The OK handler
// raises the flag if the box is ticked, and Show returns it after the dialog has closed. Building
// the dialog also clears State().cancelFlag, so a cancel pending at that moment is forgotten.
frmWarningNotice::frmWarningNotice(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWarningNotice");
  setWindowTitle("Zequira Warning Notice");
  SetHelpContext(this, 64);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  Image1 = new QLabel(this);
  const int iconSize = TwipsToPixels(this, 480);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  lblWarning = new QLabel("Warning", this);
  lblWarning->setAlignment(Qt::AlignCenter);
  lblWarning->setWordWrap(true);
  lblWarning->setMinimumWidth(TwipsToPixels(this, 3900));
  chkDontdisplay = new QCheckBox("Don't display this warning in the future", this);
  cmdOK = new QPushButton("&OK", this);

  auto* top = new QHBoxLayout;
  top->addWidget(Image1);
  top->addWidget(lblWarning, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkDontdisplay, 1);
  bottom->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdOK, &QPushButton::clicked, this, &frmWarningNotice::cmdOK_Click);
  // The notice's own background clears the status line.
  (new PointerHints(this))->Control(cmdOK, "Close window").Area(this, "");
  State().cancelFlag = false;
}

void frmWarningNotice::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterForm(this);
  const bool tips = State().preferences.ToolTips;
  // The tips are set at each show rather than in the constructor, so the preference in force at
  // that moment decides.
  chkDontdisplay->setToolTip(tips ? " Check to avoid displaying this warning in the future (this choice can be "
                                    "reversed in the Preferences menu)"
                                  : "");
  cmdOK->setToolTip(tips ? " Close window" : "");
}

void frmWarningNotice::cmdOK_Click() {
  // Only OK passes on the tick: closing from the title bar does not come here, so a ticked box
  // then has no effect. The flag is raised but not lowered, which is why Show must clear it first.
  if (chkDontdisplay->isChecked()) State().noticeSuppressed = true;
  accept();
}

bool frmWarningNotice::Show(const std::string& warning, QWidget* parent) {
  State().noticeSuppressed = false;
  frmWarningNotice notice(parent);
  notice.lblWarning->setText(ToQt(warning));
  RunModalDialog(notice);
  return State().noticeSuppressed;
}

}  // namespace zq
