// Qt implementations of the services: message boxes, status line and hourglass, the
// progress window, the INI settings store, file dialogs and the clipboard.
#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "core/services.h"
#include "core/settings_file.h"

class QMainWindow;
class QProgressDialog;
class QObject;
class QWidget;

namespace zq {

inline QString ToQt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string FromQt(const QString& s) { return s.toUtf8().toStdString(); }

class QtMessageService : public MessageService {
 public:
  MsgAnswer Show(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) override;
};

// The status line of the main window; the busy state shows the hourglass and holds the user's
// input back from the windows shown (platform/busy_input_qt.h). It keeps nothing of the main
// window but its status bar, so that it stays safe while the main window goes.
class QtStatusService : public StatusService {
 public:
  explicit QtStatusService(QMainWindow* mainWindow);
  void SetStatusText(std::string_view text) override;
  std::string StatusText() const override;
  void SetBusyShown(bool busy) override;

 private:
  QPointer<QStatusBar> statusBar_;
  std::string text_;
};

// The progress window: a modeless dialog with a label, a bar and Cancel; Esc cancels too.
class QtProgressService : public ProgressService {
 public:
  QtProgressService();
  ~QtProgressService() override;
  void Begin(std::string_view caption, std::string_view label) override;
  void SetLabel(std::string_view label) override;
  void SetValue(double fraction) override;
  bool CancelRequested() override;
  void End() override;

 private:
  QProgressDialog* dialog_ = nullptr;
};

// Settings in an INI file per user (core/settings_file.h; the per-user location of Qt's
// settings for the application "ZQWin"). Section and key names compare without regard to
// case: they are stored in lower case. Changes are saved when the program is next idle, at
// Sync and when the store goes; a save that fails keeps the old file whole and says once
// that the settings could not be saved (again after a save that succeeded). A save the user
// asked for (SaveNow) says it every time it fails.
class QtSettingsStore : public SettingsStore {
 public:
  // An empty path uses the per-user location.
  explicit QtSettingsStore(const QString& iniPath = {});
  ~QtSettingsStore() override;
  // Saves the changes now; false, after saying so (once until a save succeeds), when they
  // could not be saved.
  bool Sync();
  // The same, saying every failure.
  bool SaveNow() override;
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  void Set(std::string_view app, std::string_view section, std::string_view key,
           std::string_view value) override;
  void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
  void DeleteSection(std::string_view app, std::string_view section) override;
  bool HasSection(std::string_view app, std::string_view section) override;
  // A line "key=..." under [app_section] of the INI file (names in lower case, as stored).
  std::string WhereToSet(std::string_view app, std::string_view section, std::string_view key) const override;
  QString FileName() const;

 private:
  void SaveSoon();
  bool Save(bool sayEveryFailure);

  std::unique_ptr<SettingsFile> file_;
  std::unique_ptr<QObject> saveContext_;  // the pending save goes with it
  bool saveScheduled_ = false;
  bool failureShown_ = false;
};

class QtFileDialogService : public FileDialogService {
 public:
  std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
  std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*" -> the dialog's filters, "Text files
  // (*.txt)" and "All files (*.*)", with single blanks between patterns as the dialog keeps
  // them. The dialog runs through RunModalDialog.
  static QStringList ConvertFilter(const std::string& filter);
};

class QtClipboardService : public ClipboardService {
 public:
  std::string GetText() override;
  void SetText(std::string_view text) override;
};

}  // namespace zq
