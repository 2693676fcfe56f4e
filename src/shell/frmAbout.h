// The About window: product, version and build, the credits, the maker's web host.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zq {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);
  QLabel* lblVersionNumber = nullptr;
  QPlainTextEdit* RichTextBox1 = nullptr;
  QPushButton* cmdConnect = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace zq
