// The splash window and the call of the program-wide defaults.
#include "shell/frmSplash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/program_defaults.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "shell/shell_icons_qt.h"
#include "shell/version.h"

namespace zq {

frmSplash::frmSplash(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setAttribute(Qt::WA_DeleteOnClose);
  setStyleSheet(
      "QWidget#frmSplash { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d3c5a, "
      "stop:1 #2f6690); border: 1px solid #0f2436; } QLabel { color: white; }");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(28, 22, 28, 18);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(64, 64));
  auto* name = new QLabel("Zequira", this);
  name->setObjectName("lblProductName");
  name->setStyleSheet("font-size: 30pt; font-weight: bold;");
  auto* tag = new QLabel("Geostatistics: variograms, kriging and maps", this);
  tag->setStyleSheet("font-size: 11pt;");
  auto* version = new QLabel(ToQt(VersionLabel(kVersionMajor, kVersionMinor)), this);
  version->setObjectName("lblVersion");
  auto* build = new QLabel(ToQt(BuildLabel(kVersionRevision)), this);
  build->setObjectName("lblBuild");
  auto* notice = new QLabel(
      "Copyright \u00A9 the Zequira developers. All rights reserved.\n"
      "See Help, About Zequira for the notices of the portions that follow GSLIB.",
      this);
  notice->setObjectName("lblNotice");
  notice->setStyleSheet("font-size: 8pt; color: #d8e6f2;");
  layout->addWidget(icon);
  layout->addWidget(name);
  layout->addWidget(tag);
  layout->addSpacing(10);
  layout->addWidget(version);
  layout->addWidget(build);
  layout->addStretch();
  layout->addWidget(notice);
  setFixedSize(460, 300);
  CenterForm(this);  // a window of its own: in the middle of the screen
}

bool frmSplash::LoadDefaults() {
  // User folder, the two temporary files, decimal separator and default records; on failure
  // the messages have been shown and the program ends.
  return InitializeProgramDefaults();
}

}  // namespace zq
