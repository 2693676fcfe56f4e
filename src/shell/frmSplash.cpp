// The splash window and the call of the program-wide defaults.
#include "shell/frmSplash.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>
#include <QVBoxLayout>

#include "core/analysis_state.h"
#include "core/services.h"
#include "platform/qt_services.h"
#include "shell/shell_icons_qt.h"
#include "shell/version.h"

namespace zq {
namespace {

// A proven temporary name in `folder`: created, deleted, created and deleted again.
QString ProvenTempName(const QString& folder) {
  if (folder.isEmpty()) return {};
  const QString candidate =
      QDir(folder).filePath("zq" + QUuid::createUuid().toString(QUuid::Id128).left(12) + ".tmp");
  for (int pass = 0; pass < 2; ++pass) {
    QFile f(candidate);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.close();
    if (!QFile::exists(candidate) || !QFile::remove(candidate) || QFile::exists(candidate)) return {};
  }
  return candidate;
}

// START-UP DEFAULTS CALL SITE (fallback): the core module's start-up defaults set the user
// folder, the two temporary files, the decimal separator and the default records. Until that
// routine exists, this minimal stand-in sets the user folder and the temporary files only.
bool FallbackRunDefaults() {
  auto& st = State();
  if (st.userFolder.empty()) {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    QDir().mkpath(docs);
    QString folder = QDir(docs).filePath("ZQWin");
    if (!QDir(folder).exists()) QDir(docs).mkdir("ZQWin");
    if (!QDir(folder).exists()) folder = docs;
    st.userFolder = FromQt(QDir::toNativeSeparators(folder) + QDir::separator());
  }
  for (std::string* path : {&st.tempFilePath, &st.tempFilePath2}) {
    if (!path->empty()) continue;
    QString name = ProvenTempName(ToQt(st.userFolder));
    if (name.isEmpty()) name = ProvenTempName(QDir::currentPath());
    if (name.isEmpty()) {
      MsgBox("File error while attempting to write to temporary graph file (" +
                 FromQt(QDir::currentPath()) + ").",
             titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
      return false;
    }
    *path = FromQt(name);
  }
  const QString third = QLocale().toString(1.0 / 3.0);
  st.decimalSeparator = third.indexOf('.') > 0 ? "." : ",";
  return true;
}

}  // namespace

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
  auto* version =
      new QLabel("Version " + QString::number(kVersionMajor) + "." + QString::number(kVersionMinor), this);
  version->setObjectName("lblVersion");
  auto* build = new QLabel("(Build " + QString::number(kVersionRevision) + ")", this);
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
  if (mainWindow) {
    const QRect g = mainWindow->frameGeometry();
    move(g.center() - rect().center());
  }
}

bool frmSplash::LoadDefaults() {
  // START-UP DEFAULTS CALL SITE: call the core module's start-up defaults here once they land
  // (they show their own messages). Then the fallback fills whatever is still unset.
  if (!FallbackRunDefaults()) {
    MsgBox("Cannot create temporary files with this computer configuration; program will "
           "terminate.  Please ensure that you have read/write access to program directories "
           "before restarting.",
           titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace zq
