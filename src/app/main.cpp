// The desktop program: one optional argument, a project file to open at start-up.
#include <QApplication>

#include "platform/qt_services.h"
#include "shell/frmTop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zequira");
  QApplication::setOrganizationName("ZQWin");

  zq::frmTop top;
  zq::QtMessageService messages;
  zq::QtStatusService status(&top);
  zq::QtProgressService progress;
  zq::QtSettingsStore settings;
  zq::QtFileDialogService dialogs;
  zq::QtClipboardService clipboard;
  zq::Services::Install(&messages, &status, &progress, &settings, &dialogs, &clipboard);

  top.show();
  const int rc = QApplication::exec();
  zq::Services::Uninstall();
  return rc;
}
