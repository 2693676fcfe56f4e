// Qt implementations of the services.
#include "platform/qt_services.h"

#include <QApplication>
#include <QDir>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "core/file_names.h"
#include "platform/busy_input_qt.h"
#include "platform/dialog_runner_qt.h"

namespace zq {

namespace {

// A message box as wide as its caption needs: a short message ("Overwrite existing file?")
// would leave the title bar too narrow for its caption. A window manager draws the caption in
// a bold face between the window's icon and its buttons (three of them, minimise and maximise
// too, whatever the box asks for) and centres it, so it needs room for three buttons on each
// side.
void MakeRoomForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int button = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 2 * 3 * button;
  // A row of no height across the box, which the box's own sizing then keeps.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount() - 1, 0, 1,
                grid->columnCount());
}

}  // namespace

MsgAnswer QtMessageService::Show(std::string_view text, std::string_view title, MsgButtons buttons,
                                 MsgIcon icon, int defaultButton) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(ToQt(title));
  box.setText(ToQt(text));
  switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
  }
  std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> order;
  switch (buttons) {
    case MsgButtons::OK: order = {{QMessageBox::Ok, MsgAnswer::OK}}; break;
    case MsgButtons::OKCancel: order = {{QMessageBox::Ok, MsgAnswer::OK}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
    case MsgButtons::YesNo: order = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}}; break;
    case MsgButtons::YesNoCancel:
      order = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
      break;
    case MsgButtons::RetryCancel: order = {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
    case MsgButtons::AbortRetryIgnore:
      order = {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Ignore, MsgAnswer::Ignore}};
      break;
    case MsgButtons::OKCancelHelp:
      order = {{QMessageBox::Ok, MsgAnswer::OK}, {QMessageBox::Cancel, MsgAnswer::Cancel}, {QMessageBox::Help, MsgAnswer::Help}};
      break;
  }
  QMessageBox::StandardButtons set;
  for (auto& [b, a] : order) set |= b;
  box.setStandardButtons(set);
  if (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size()))
    box.setDefaultButton(order[defaultButton - 1].first);
  MakeRoomForCaption(box);
  // Through the dialog runner, as every dialog: it gets the program's dialog frame.
  RunModalDialog(box);
  QAbstractButton* clicked = box.clickedButton();
  const QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
  for (auto& [b, a] : order)
    if (pressed == b) return a;
  // Closed with Esc or the close box: the cancelling answer where there is one.
  for (auto& [b, a] : order)
    if (a == MsgAnswer::Cancel) return a;
  return order.back().second;
}

QtStatusService::QtStatusService(QMainWindow* mainWindow)
    : statusBar_(mainWindow ? mainWindow->statusBar() : nullptr) {
  WatchUserInput();
}

void QtStatusService::SetStatusText(std::string_view text) {
  text_ = text;
  if (!statusBar_) return;
  statusBar_->showMessage(ToQt(text));
  // Painted now: a long step runs no events until it ends, and its text must show meanwhile.
  statusBar_->repaint();
}

std::string QtStatusService::StatusText() const { return text_; }

void QtStatusService::SetBusyShown(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HoldUserInput(true);
  } else {
    HoldUserInput(false);
    QApplication::restoreOverrideCursor();
  }
}

QtProgressService::QtProgressService() = default;
QtProgressService::~QtProgressService() { delete dialog_; }

void QtProgressService::Begin(std::string_view caption, std::string_view label) {
  // A Cancel still on its way from the step before is not this operation's (reset below).
  QApplication::processEvents();
  if (!dialog_) {
    dialog_ = new QProgressDialog(QApplication::activeWindow());
    dialog_->setWindowTitle("Zequira Progress");
    dialog_->setCancelButtonText("Cancel");
    dialog_->setRange(0, 1000);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setWindowModality(Qt::NonModal);
  }
  if (!caption.empty()) dialog_->setWindowTitle(ToQt(caption));
  dialog_->setLabelText(ToQt(label));
  dialog_->reset();
  dialog_->setValue(0);
  dialog_->show();
  dialog_->setEnabled(true);
  QApplication::processEvents();
}

void QtProgressService::SetLabel(std::string_view label) {
  if (dialog_) dialog_->setLabelText(ToQt(label));
}

void QtProgressService::SetValue(double fraction) {
  if (dialog_) dialog_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
}

bool QtProgressService::CancelRequested() {
  QApplication::processEvents();
  return dialog_ && dialog_->wasCanceled();
}

void QtProgressService::End() {
  if (dialog_) {
    // A Cancel given after the operation's last look lands while the window stands, and is
    // dropped with the reset.
    if (dialog_->isVisible()) QApplication::processEvents();
    dialog_->hide();
    dialog_->reset();
  }
}

namespace {
QString Lower(std::string_view s) { return ToQt(s).toLower(); }
QString Path(std::string_view app, std::string_view section, std::string_view key) {
  return Lower(app) + "_" + Lower(section) + "/" + Lower(key);
}
}  // namespace

QtSettingsStore::QtSettingsStore(const QString& iniPath) : saveContext_(std::make_unique<QObject>()) {
  // The per-user location is where Qt's settings keep the application's INI file.
  const QString path =
      iniPath.isEmpty() ? QSettings(QSettings::IniFormat, QSettings::UserScope, "ZQWin", "ZQWin").fileName() : iniPath;
  file_ = std::make_unique<SettingsFile>(FromQt(path));
}

QtSettingsStore::~QtSettingsStore() { Sync(); }

QString QtSettingsStore::FileName() const { return ToQt(file_->path()); }

bool QtSettingsStore::Sync() { return Save(false); }

bool QtSettingsStore::SaveNow() { return Save(true); }

bool QtSettingsStore::Save(bool sayEveryFailure) {
  saveScheduled_ = false;
  std::error_code error;
  if (file_->Save(error)) {
    failureShown_ = false;
    return true;
  }
  // The program's own saves say it once until a save succeeds again: every later change
  // would otherwise say it anew. A save the user asked for is never passed over in silence.
  if (!failureShown_ || sayEveryFailure) {
    failureShown_ = true;
    MsgBox(SettingsNotSavedMessage(file_->path(), error), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
  }
  return false;
}

void QtSettingsStore::SaveSoon() {
  // The changes of one command (a group of preferences, the window positions) go in one save.
  if (saveScheduled_ || !QCoreApplication::instance()) return;
  saveScheduled_ = true;
  QTimer::singleShot(0, saveContext_.get(), [this] {
    if (saveScheduled_) Sync();
  });
}

std::string QtSettingsStore::WhereToSet(std::string_view app, std::string_view section, std::string_view key) const {
  return FromQt("a line \"" + Lower(key) + "=...\" under [" + Lower(app) + "_" + Lower(section) + "] in " +
                QDir::toNativeSeparators(FileName()));
}

std::optional<std::string> QtSettingsStore::Get(std::string_view app, std::string_view section,
                                                std::string_view key) {
  return file_->Get(FromQt(Path(app, section, key)));
}

void QtSettingsStore::Set(std::string_view app, std::string_view section, std::string_view key,
                          std::string_view value) {
  file_->Set(FromQt(Path(app, section, key)), std::string(value));
  SaveSoon();
}

void QtSettingsStore::DeleteKey(std::string_view app, std::string_view section, std::string_view key) {
  file_->Remove(FromQt(Path(app, section, key)));
  SaveSoon();
}

void QtSettingsStore::DeleteSection(std::string_view app, std::string_view section) {
  file_->Remove(FromQt(Lower(app) + "_" + Lower(section)));
  SaveSoon();
}

bool QtSettingsStore::HasSection(std::string_view app, std::string_view section) {
  return file_->HasKeysIn(FromQt(Lower(app) + "_" + Lower(section)));
}

QStringList QtFileDialogService::ConvertFilter(const std::string& filter) {
  QStringList parts = ToQt(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    QString pats = parts[i + 1];
    // The dialog keeps its filters with single blanks ("*.emf; " would leave two): a filter
    // with more is neither selected at the start nor found again among ours when chosen.
    pats = pats.replace(';', ' ').simplified();
    if (!name.contains('(')) name += " (" + pats + ")";
    else name = name.left(name.indexOf('(')).trimmed() + " (" + pats + ")";
    out << name;
  }
  return out;
}

namespace {
std::optional<FileDialogResult> RunDialog(const FileDialogRequest& r, bool save) {
  QFileDialog dlg(QApplication::activeWindow(), ToQt(r.title), ToQt(r.initialDir));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtFileDialogService::ConvertFilter(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  if (!r.defaultExt.empty()) dlg.setDefaultSuffix(ToQt(r.defaultExt));
  if (!r.fileName.empty()) dlg.selectFile(ToQt(r.fileName));
  if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (RunModalDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult res;
  res.fileName = FromQt(dlg.selectedFiles().front());
  res.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  if (res.filterIndex < 1) res.filterIndex = 1;
  // The dialog gives the default extension to a name without any dot. A name ending in a dot
  // has no extension either: it gets it in the dot's place. That is another file than the
  // one the dialog asked about, so an existing one is replaced only after the same question.
  if (save && !r.defaultExt.empty() && EndsInDot(res.fileName)) {
    const std::string completed = AddExtension(res.fileName, "." + r.defaultExt);
    std::error_code ec;
    if (r.overwritePrompt && std::filesystem::exists(completed, ec) &&
        !ValidateFileName(completed, kValidateWrite, "CONFIRMOVERWRITE", "NOSUPPRESS"))
      return std::nullopt;
    res.fileName = completed;
  }
  return res;
}
}  // namespace

std::optional<FileDialogResult> QtFileDialogService::OpenFile(const FileDialogRequest& request) {
  return RunDialog(request, false);
}

std::optional<FileDialogResult> QtFileDialogService::SaveFile(const FileDialogRequest& request) {
  return RunDialog(request, true);
}

std::string QtClipboardService::GetText() { return FromQt(QApplication::clipboard()->text()); }

void QtClipboardService::SetText(std::string_view text) { QApplication::clipboard()->setText(ToQt(text)); }

}  // namespace zq
