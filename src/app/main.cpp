// The desktop program: one optional argument, a project file to open at start-up.
#include <QApplication>

#include <csignal>

#include "app/commands.h"
#include "platform/held_keys_qt.h"
#include "platform/qt_services.h"
#include "shell/frmProgress.h"
#include "shell/frmTop.h"

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails (and is reported) instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zequira");
  QApplication::setOrganizationName("ZQWin");
  // No box, cell or list of any window types the character of a key held with Alt or Ctrl.
  zq::WatchHeldKeys();

  zq::frmTop top;
  zq::QtMessageService messages;
  zq::QtStatusService status(&top);
  zq::frmProgress progress(&top);
  zq::QtSettingsStore settings;
  zq::QtFileDialogService dialogs;
  zq::QtClipboardService clipboard;
  zq::Services::Install(&messages, &status, &progress, &settings, &dialogs, &clipboard);

  zq::RegisterAppCommands();
  top.RunStartup(QApplication::arguments().value(1));
  const int rc = top.hasExited() ? 0 : QApplication::exec();
  settings.Sync();  // what the exit saved (window positions), while a failure can still be said
  zq::Services::Uninstall();
  return rc;
}
