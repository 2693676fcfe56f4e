// The file viewer: one child window that shows a text file as plain text (never rendered as
// markup). Files larger than kViewerMaxBytes are read in part: the beginning is shown with a
// closing note of how much was left out.
#pragma once

#include "shell/frmChild.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zq {

class frmVBView : public ChildWindow {
  Q_OBJECT
 public:
  static constexpr qint64 kViewerMaxBytes = 4 * 1024 * 1024;

  frmVBView();
  // Loads (first time), fills and shows the viewer; false when the file cannot be read.
  static bool ShowFile(const QString& path);
  static frmVBView* Instance();

  // Fills the viewer with a file; false when it cannot be opened.
  bool LoadFile(const QString& path);

  MenuContent menuContent() const override { return MenuContent::Text; }
  void placeDefault() override;
  void onActivated() override;

  QLabel* lblFileTitle = nullptr;
  QPlainTextEdit* rchText1 = nullptr;
  QPushButton* cmdExit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zq
