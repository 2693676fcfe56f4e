// The window shown while the update check contacts the server, with Cancel (Esc and the close
// box cancel too).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zq {

class frmUpdateCheck : public QDialog {
  Q_OBJECT
 public:
  explicit frmUpdateCheck(const QString& webHost, QWidget* parent = nullptr);
  ~frmUpdateCheck() override;
  bool cancelled() const { return cancelled_; }
  QLabel* lblMessage = nullptr;
  QPushButton* cmdCancel = nullptr;
  void Cancel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool cancelled_ = false;
  bool closing_ = false;
  friend class frmTop;
};

}  // namespace zq
