// Driving the Graph Settings dialog in window tests: shown and active as the user sees it,
// and boxes typed into and left as the user leaves them.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "graph_settings/frmGraphAnnotate.h"

namespace zq::test {

// Shows the dialog that the runner hands over and makes it the active window.
inline void ShowForDriving(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
}

// Selects the box's tab, types the text and leaves the box (the focus moves to Cancel).
inline void Enter(frmGraphAnnotate& dlg, QLineEdit* box, const QString& text) {
  for (QTabWidget* tabs : {dlg.tabGraphAnnotate, dlg.SSActiveTabs1})
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  box->setText(text);
  dlg.cmdCancel->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

}  // namespace zq::test
