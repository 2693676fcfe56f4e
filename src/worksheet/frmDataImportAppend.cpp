// The import append question (see frmDataImportAppend.h).
#include "worksheet/frmDataImportAppend.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/pointer_hints_qt.h"
#include "platform/window_helpers.h"
#include "platform/dialog_runner_qt.h"

namespace zq {

// Asks what to do with imported data when the worksheet already holds some, and turns the answer
// into a small mode number. Ask builds the dialog on the stack, runs it modally and reads the mode
// afterwards. The four answer buttons, the close box and Esc lead to Choose, which records the
// mode and then ends the dialog. Help is the exception: it opens the help topic and leaves the
// question standing.
frmDataImportAppend::frmDataImportAppend(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDataImportAppend");
  setWindowTitle("Zequira File Alert");
  SetHelpContext(this, 39);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  Image1 = new QLabel(this);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setAlignment(Qt::AlignTop);
  lblWarning = new QLabel(this);
  lblWarning->setObjectName("lblWarning");
  lblWarning->setWordWrap(true);
  lblWarning->setAlignment(Qt::AlignCenter);
  lblWarning->setText(
      "The current worksheet is not empty;"
      "  do you want to append new data to the end, concatenate new data to the side, or replace the existing "
      "worksheet:");
  lblWarning->setMinimumWidth(380);
  cmdReplace = new QPushButton("&Replace", this);
  cmdConcatenate = new QPushButton("Append to &Side", this);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdAppend = new QPushButton("Append to &End", this);
  cmdHelp = new QPushButton("&Help", this);
  cmdReplace->setObjectName("cmdReplace");
  cmdConcatenate->setObjectName("cmdConcatenate");
  cmdCancel->setObjectName("cmdCancel");
  cmdAppend->setObjectName("cmdAppend");
  cmdHelp->setObjectName("cmdHelp");

  auto* top = new QHBoxLayout;
  top->addWidget(Image1);
  top->addWidget(lblWarning, 1);
  auto* buttons = new QGridLayout;
  buttons->addWidget(cmdReplace, 0, 0);
  buttons->addWidget(cmdConcatenate, 0, 1);
  buttons->addWidget(cmdCancel, 0, 2);
  buttons->addWidget(cmdAppend, 1, 1);
  buttons->addWidget(cmdHelp, 1, 2);
  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addLayout(buttons);

  // The codes do not follow the button order on screen: appending to the end is 1, although its
  // button sits in the second row, and appending to the side is 2.
  connect(cmdReplace, &QPushButton::clicked, this, [this] { Choose(0); });
  connect(cmdAppend, &QPushButton::clicked, this, [this] { Choose(1); });
  connect(cmdConcatenate, &QPushButton::clicked, this, [this] { Choose(2); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Choose(-1); });
  // Help shows nothing of its own here; the question stays open.
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    SendHelpKey(this);  // the window's help topic, as F1 opens it
  });
  // The window, its picture and its text clear the line.
  (new PointerHints(this))
      ->Control(cmdReplace, "Replace existing data with imported data")
      .Control(cmdConcatenate, "Concatenate data to right of existing data")
      .Control(cmdAppend, "Append imported data to bottom of worksheet")
      .Control(cmdCancel, "Cancel import")
      .Control(cmdHelp, "Bring up help window")
      .Control(lblWarning, "")
      .Control(Image1, "")
      .Area(this, "");
  // Until a button is pressed the answer reads as cancel, so nothing is replaced by default.
  mode_ = -1;
}

// The mode is set before done(), which closes the dialog and lets Ask go on to read it. Replace is
// mode 0 and counts as accepted, since only a negative mode rejects.
void frmDataImportAppend::Choose(int mode) {
  mode_ = mode;
  State().cancelFlag = false;
  done(mode < 0 ? QDialog::Rejected : QDialog::Accepted);
}

// QDialog's own reject() would close the window without passing through Choose.
void frmDataImportAppend::reject() { Choose(-1); }

void frmDataImportAppend::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The preference is read at each showing, so a change takes effect the next time the dialog
  // appears; an empty text removes the tip.
  const bool tips = State().preferences.ToolTips;
  cmdAppend->setToolTip(tips ? " Place new data below current data" : "");
  cmdConcatenate->setToolTip(tips ? " Place new data to right of current data" : "");
  cmdCancel->setToolTip(tips ? " Cancel data import" : "");
  cmdReplace->setToolTip(tips ? " Erase current data before importing" : "");
  cmdHelp->setToolTip(tips ? " Show help window" : "");
}

int frmDataImportAppend::Ask(QWidget* parent) {
  frmDataImportAppend d(parent);
  CenterForm(&d);
  RunModalDialog(d);
  State().cancelFlag = false;
  // The dialog is closed by now but still alive, so its mode can be read until this function
  // returns.
  return d.importAppendMode();
}

}  // namespace zq
