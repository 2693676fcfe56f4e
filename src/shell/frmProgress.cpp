// The progress window and its cancel.
#include "shell/frmProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "core/analysis_state.h"
#include "core/status.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"

namespace zq {
namespace {
frmProgress* g_progress = nullptr;
}

frmProgress* frmProgress::Instance() { return g_progress; }

frmProgress::frmProgress(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      main_(mainWindow) {
  g_progress = this;
  setObjectName("frmProgress");
  setWindowTitle("Zequira Progress");
  SetHelpContext(this, 1);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  lblProgress = new QLabel("Calculating.....", this);
  lblProgress->setObjectName("lblProgress");
  pbrProgress = new QProgressBar(this);
  pbrProgress->setObjectName("pbrProgress");
  pbrProgress->setRange(0, 1000);
  pbrProgress->setTextVisible(false);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  layout->addWidget(lblProgress);
  layout->addWidget(pbrProgress);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cmdCancel);
  row->addStretch();
  layout->addLayout(row);
  connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::Cancel);
  setFixedSize(460, 120);
  // Esc is watched for the whole run: an operation without the window (a model fit from a
  // model window) stops on it too.
  qApp->installEventFilter(this);
  filtering_ = true;
}

frmProgress::~frmProgress() {
  if (filtering_) qApp->removeEventFilter(this);
  if (g_progress == this) g_progress = nullptr;
}

void frmProgress::Cancel() {
  // A greyed Cancel offers nothing: the step under way can no longer stop.
  if (cmdCancel->isEnabled()) State().cancelFlag = true;
}

void frmProgress::Begin(std::string_view caption, std::string_view label) {
  // An operation takes only the Esc and Cancel given once it has begun: what is still on its
  // way from before (a key pressed in the last moment of the step before, while its window
  // stood) is let in now and goes no further than the flag, which starts clear, unless Esc is
  // still held down: that is given through this operation too.
  QApplication::processEvents();
  cmdCancel->setEnabled(true);
  State().cancelFlag = escapeDown_;
  setWindowTitle(caption.empty() ? QString("Zequira Progress") : ToQt(caption));
  lblProgress->setText(ToQt(label));
  pbrProgress->setValue(0);
  cmdCancel->setToolTip(State().preferences.ToolTips ? " Cancel operation" : "");
  if (main_) {
    mainStateAtBegin_ = main_->windowState();
    if (!isVisible()) CenterForm(this);  // centred over the main window
  }
  setEnabled(true);  // loaded after the busy state began: Cancel stays usable
  show();
  if (main_ && main_->windowHandle() && windowHandle())
    windowHandle()->setTransientParent(main_->windowHandle());
  raise();
  QApplication::processEvents();
}

void frmProgress::SetLabel(std::string_view label) { lblProgress->setText(ToQt(label)); }

void frmProgress::SetValue(double fraction) {
  pbrProgress->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
}

bool frmProgress::CancelRequested() {
  QApplication::processEvents();
  // Esc held down asks at every look, whether or not its repeat has come since the last one.
  if (escapeDown_) Cancel();
  return State().cancelFlag;
}

bool frmProgress::LastCancelCheck(std::string_view label) {
  if (CancelRequested()) return true;
  cmdCancel->setEnabled(false);
  cmdCancel->setDown(false);
  lblProgress->setText(ToQt(label));
  // Greyed on the screen now: the step that follows may let no events run for a while.
  if (isVisible()) ShowNow();
  return false;
}

void frmProgress::ShowNow() {
  repaint();
  // What the window was told goes out to the window system at once.
  QGuiApplication::sync();
}

void frmProgress::End() {
  if (isVisible()) {
    // Esc or Cancel given after the operation's last look at them came too late for it: it is
    // let in while the window still stands, so that a click lands on Cancel, and dropped, so
    // that no later operation takes it. The operation's own answer stays.
    const bool taken = State().cancelFlag;
    QApplication::processEvents();
    State().cancelFlag = taken;
  }
  if (isVisible()) {
    hide();
    // Gone from the screen at once, not at the next run of events: the program's next step may
    // let none run for a while, and the window must not stand there offering Cancel meanwhile.
    const bool taken = State().cancelFlag;
    QGuiApplication::sync();
    State().cancelFlag = taken;
  }
  cmdCancel->setDown(false);
  // An operation without the window (a model fit from its window) takes Esc as ever.
  cmdCancel->setEnabled(true);
}

void frmProgress::closeEvent(QCloseEvent* event) {
  // The close box cancels the operation; the window stays until the operation ends.
  event->ignore();
  Cancel();
}

void frmProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmProgress::eventFilter(QObject* watched, QEvent* event) {
  // Whether Esc is down on the keyboard, as the window system tells it (its repeats come as
  // presses, and, on some systems, each with a release just before it).
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && event->spontaneous() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) escapeDown_ = true;
    else if (!key->isAutoRepeat()) escapeDown_ = false;
  }
  // A key let go of while another program has the keyboard is not told to this one.
  if (event->type() == QEvent::ApplicationDeactivate) escapeDown_ = false;
  // Esc pressed in any window of the program while an operation runs (this window shown, or the
  // program busy), unless a message or dialog of the operation waits for the key: an alert or a
  // query in front of this window closes on Esc as it does everywhere else.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (isVisible() || IsBusy()) && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
    Cancel();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmProgress::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !main_) return;
  if (isMinimized()) main_->setWindowState(main_->windowState() | Qt::WindowMinimized);
  else if (main_->isMinimized()) main_->setWindowState(mainStateAtBegin_);
}

}  // namespace zq
