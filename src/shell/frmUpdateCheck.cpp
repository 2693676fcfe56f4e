// The update check's window.
#include "shell/frmUpdateCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "platform/window_helpers.h"

namespace zq {

frmUpdateCheck::frmUpdateCheck(const QString& webHost, QWidget* parent) : QDialog(parent) {
  setObjectName("frmUpdateCheck");
  setWindowTitle("Update Check");
  SetHelpContext(this, 17);
  setModal(false);
  State().cancelFlag = false;
  auto* layout = new QVBoxLayout(this);
  lblMessage = new QLabel("Contacting " + webHost +
                              " for update status; please wait, this may take a few minutes......",
                          this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setToolTip(State().preferences.ToolTips ? " Cancel update" : "");
  layout->addWidget(lblMessage);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cmdCancel);
  layout->addLayout(row);
  connect(cmdCancel, &QPushButton::clicked, this, &frmUpdateCheck::Cancel);
  // A fixed single border: the width of the design and the height its message needs there,
  // neither of which the user can change.
  setFixedSize(460, heightForWidth(460));
  qApp->installEventFilter(this);  // Esc anywhere in the program cancels the check
}

frmUpdateCheck::~frmUpdateCheck() { qApp->removeEventFilter(this); }

bool frmUpdateCheck::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmUpdateCheck::Cancel() {
  cancelled_ = true;
  State().cancelFlag = true;
}

void frmUpdateCheck::closeEvent(QCloseEvent* event) {
  // The close box acts as Cancel: the check stops waiting and closes the window itself.
  if (!cancelled_) Cancel();
  event->accept();
}

void frmUpdateCheck::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zq
