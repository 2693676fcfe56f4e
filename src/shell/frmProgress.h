// The progress window of long operations, and the progress service over it: a label, a bar and
// Cancel. Cancel, the close box and Esc pressed anywhere in the program while the window is up
// set the shared cancel flag (State().cancelFlag); the running operation sees it through
// Services::Progress().CancelRequested() at its next step. A message or dialog in front of the
// window (an alert of the operation, its question) takes its own Esc, which closes it. Each
// operation takes the Esc and Cancel given while it runs, and only those:
//  - Esc held down stops an operation, as a key the keyboard holds down at each of its looks,
//    whether it was pressed before the operation began or during it, repeating or not.
//  - Once an operation can no longer stop (LastCancelCheck), Cancel is greyed and the label says so:
//    Esc, Cancel and the close box do nothing then. One given after an operation's last look
//    that never greyed Cancel (its last moment) is dropped when its window goes.
#pragma once

#include <QDialog>

#include "core/progress_last_look.h"
#include "core/services.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zq {

class frmProgress : public QDialog, public ProgressService, public ProgressLastLook {
  Q_OBJECT
 public:
  // `mainWindow` is the window it stands centred over (it is not its parent, so that the busy
  // state that disables the main window leaves Cancel usable).
  explicit frmProgress(QWidget* mainWindow = nullptr);
  ~frmProgress() override;
  static frmProgress* Instance();

  void Begin(std::string_view caption, std::string_view label) override;
  void SetLabel(std::string_view label) override;
  void SetValue(double fraction) override;
  bool CancelRequested() override;
  bool LastCancelCheck(std::string_view label) override;
  void End() override;

  QLabel* lblProgress = nullptr;
  QProgressBar* pbrProgress = nullptr;
  QPushButton* cmdCancel = nullptr;

  void Cancel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Painted, and handed to the window system, at once.
  void ShowNow();
  QWidget* main_;
  Qt::WindowStates mainStateAtBegin_ = Qt::WindowNoState;
  bool filtering_ = false;
  // Esc is down on the keyboard: pressed, and not let go since.
  bool escapeDown_ = false;
};

}  // namespace zq
