#include "shell/frmTop.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

namespace zq {

frmTop::frmTop(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setObjectName("frmTop");
  setWindowTitle("Zequira");
  setCentralWidget(mdi_);
  auto* file = menuBar()->addMenu("&File");
  auto* exit = file->addAction("E&xit");
  exit->setObjectName("ID_Exit");
  connect(exit, &QAction::triggered, this, &QWidget::close);
  statusBar()->showMessage("");
  resize(1024, 720);
}

}  // namespace zq
