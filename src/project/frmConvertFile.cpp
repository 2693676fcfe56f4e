// The "Convert File" dialog, the converter run through QProcess and the registration of the
// legacy conversion.
#include "project/frmConvertFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>

#include "core/analysis_state.h"
#include "core/services.h"
#include "core/status.h"
#include "platform/dialog_runner_qt.h"
#include "platform/qt_services.h"
#include "platform/window_helpers.h"
#include "project/legacy_conversion.h"
#include "project/project_commands_qt.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"

namespace zq {

frmConvertFile::frmConvertFile(const std::string& path, QWidget* parent) : QDialog(parent) {
  setObjectName("frmConvertFile");
  setWindowTitle("Convert File");
  SetHelpContext(this, 100);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);
  auto* icon = new QLabel(this);
  icon->setObjectName("Image1");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lblWarning = new QLabel(this);
  lblWarning->setObjectName("lblWarning");
  lblWarning->setWordWrap(true);
  lblWarning->setTextFormat(Qt::PlainText);
  lblWarning->setText(ToQt(LegacyWarningText(path)));
  lblWarning->setFixedWidth(340);
  chkMakeBackup = new QCheckBox("Make backup (.old)", this);
  chkMakeBackup->setObjectName("chkMakeBackup");
  cmdHelp = new QPushButton("&Help", this);
  cmdHelp->setObjectName("cmdHelp");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");

  LayOutMessageDialog(this, icon, lblWarning, chkMakeBackup, {cmdHelp, cmdCancel, cmdOK});
  setTabOrder(chkMakeBackup, cmdHelp);
  setTabOrder(cmdHelp, cmdCancel);
  setTabOrder(cmdCancel, cmdOK);
  CenterForm(this);  // on the screen, wherever the main window stands

  // The opener's busy state is not this dialog's: it shows its own arrow.
  SetStatusText("");
  chkMakeBackup->setChecked(true);
  State().cancelFlag = false;
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Help leaves the dialog open, as in the program's other message dialogs.
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    State().cancelFlag = false;
    SendHelpKey(this);  // the window's help topic, as F1 opens it
  });
  for (QWidget* w : {static_cast<QWidget*>(chkMakeBackup), static_cast<QWidget*>(cmdOK),
                     static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdHelp)})
    w->installEventFilter(this);
}

void frmConvertFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool tips = State().preferences.ToolTips;
  chkMakeBackup->setToolTip(tips ? " Make a backup copy of the old file" : "");
  cmdCancel->setToolTip(tips ? " Cancel file conversion" : "");
  cmdHelp->setToolTip(tips ? " Show help screen" : "");
  cmdOK->setToolTip(tips ? " Continue with conversion" : "");
}

bool frmConvertFile::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && !IsBusy()) {
    if (watched == chkMakeBackup) SetStatusText("Make a backup copy of the file prior to converting");
    else if (watched == cmdOK) SetStatusText("Convert file");
    else if (watched == cmdCancel) SetStatusText("Cancel file conversion");
    else if (watched == cmdHelp) SetStatusText("Bring up help window");
  }
  return QDialog::eventFilter(watched, event);
}

bool RunConvertFileDialog(const std::string& path, bool& makeBackup) {
  // The dialog answers to the user even while the opener is busy.
  const bool ok = [&] {
    frmConvertFile dialog(path, frmTop::Instance());
    dialog.chkMakeBackup->setChecked(makeBackup);
    const bool accepted = RunModalDialog(dialog) == QDialog::Accepted;
    makeBackup = dialog.chkMakeBackup->isChecked();
    return accepted;
  }();
  State().cancelFlag = !ok;
  if (frmTop* top = frmTop::Instance()) top->RebuildWindowsMenu();
  return ok;
}

std::string InstalledConverterPath() {
  return FromQt(QDir(QCoreApplication::applicationDirPath()).filePath("zqread"));
}

namespace {

// Starts the converter without a shell, each argument passed as it is, and waits for it with
// the progress window's Cancel and a time limit; a converter that is stopped is killed.
ConverterRun RunConverterProcess(const std::string& program, const std::vector<std::string>& arguments,
                                 double timeLimitSeconds) {
  ConverterRun run;
  QProcess process;
  QStringList args;
  for (const std::string& a : arguments) args << ToQt(a);
  process.setProgram(ToQt(program));
  process.setArguments(args);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(10000)) {
    run.end = ConverterRun::End::FailedToStart;
    run.errorText = FromQt(process.errorString());
    return run;
  }
  auto& progress = Services::Progress();
  progress.Begin("", "Converting legacy file....");
  QElapsedTimer clock;
  clock.start();
  run.end = ConverterRun::End::Exited;
  while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
    if (process.state() == QProcess::NotRunning) break;
    const bool cancelled = progress.CancelRequested();
    const bool late = clock.elapsed() > static_cast<qint64>(timeLimitSeconds * 1000);
    if (cancelled || late) {
      run.end = cancelled ? ConverterRun::End::Cancelled : ConverterRun::End::TimedOut;
      process.kill();
      process.waitForFinished(5000);
      break;
    }
  }
  progress.End();
  run.errorText = FromQt(QString::fromLocal8Bit(process.readAllStandardError()));
  if (run.end == ConverterRun::End::Exited) {
    if (process.exitStatus() == QProcess::CrashExit) run.end = ConverterRun::End::Crashed;
    else run.exitCode = process.exitCode();
  }
  return run;
}

}  // namespace

void RegisterLegacyConversionCommands() {
  auto& h = LegacyConversionHook();
  h.confirmConversion = RunConvertFileDialog;
  h.converterPath = InstalledConverterPath;
  h.runConverter = RunConverterProcess;
  h.refreshWindows = [] { RefreshWindowsAfterRead(false); };
  // File Open and the recent files hand DOS-era files over before anything of the running
  // project is touched.
  ProjectHooks().openLegacyFile = [](const std::string& path) {
    if (!IsLegacyProjectFile(path)) return false;
    ConvertLegacyFile(path);
    return true;
  };
}

}  // namespace zq
