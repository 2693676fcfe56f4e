// The main window: the multiple-document area in which every worksheet, analysis window and
// graph is a child window, with the toolbar, menus and the status line.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace zq {

class frmTop : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmTop(QWidget* parent = nullptr);
  QMdiArea* mdiArea() const { return mdi_; }

 private:
  QMdiArea* mdi_;
};

}  // namespace zq
