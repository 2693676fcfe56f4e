// The few things logic needs from the outside world: message boxes, the status line and
// busy state, progress and cancel, the per-user settings store, file dialogs, the clipboard.
// The program installs Qt implementations at start-up; tests install scripted ones.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Message box titles, one per kind of message.
namespace titles {
inline constexpr const char* Alert = "Zequira Alert";
inline constexpr const char* DataAlert = "Zequira Data Alert";
inline constexpr const char* FileAlert = "Zequira File Alert";
inline constexpr const char* CalculationAlert = "Zequira Calculation Alert";
inline constexpr const char* PrintingAlert = "Zequira Printing Alert";
inline constexpr const char* ExportAlert = "Zequira Export Alert";
inline constexpr const char* EntryError = "Zequira Entry Error";
inline constexpr const char* Query = "Zequira Query";
inline constexpr const char* InitializationAlert = "Zequira Initialization Alert";
inline constexpr const char* Update = "Zequira Update";
inline constexpr const char* InputAlert = "Input Alert";
inline constexpr const char* IntervalFileError = "Zequira Interval File Error";
inline constexpr const char* PlainFileAlert = "File Alert";
}  // namespace titles

// OKCancelHelp: a Help button besides OK and Cancel. Help closes the message with the answer
// Help; the caller opens the help topic and asks again, so the question stays until OK or Cancel.
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, OKCancelHelp };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore, Help };

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a modal message and returns the button pressed. defaultButton is 1-based
  // (1 = first button), as message boxes number them.
  virtual MsgAnswer Show(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) = 0;
};

// Status line, hourglass and the holding of input while busy. SetBusy (core/status.h) nests on
// top of it.
class StatusService {
 public:
  virtual ~StatusService() = default;
  virtual void SetStatusText(std::string_view text) = 0;
  virtual std::string StatusText() const = 0;
  // Called by the outermost SetBusy(true) and the matching last SetBusy(false).
  virtual void SetBusyShown(bool busy) = 0;
};

// The progress window of long operations. CancelRequested lets pending events run and
// reports whether Esc was pressed or Cancel clicked since Begin.
class ProgressService {
 public:
  virtual ~ProgressService() = default;
  // An empty caption keeps the window's own title, "Zequira Progress": an operation names
  // itself in the label. Only printing titles the window with its own words.
  virtual void Begin(std::string_view caption, std::string_view label) = 0;
  virtual void SetLabel(std::string_view label) = 0;
  // fraction in [0, 1]
  virtual void SetValue(double fraction) = 0;
  virtual bool CancelRequested() = 0;
  virtual void End() = 0;
};

// Per-user settings store: application, section, key -> text. Section and key names
// compare without regard to case.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Get(std::string_view app, std::string_view section,
                                         std::string_view key) = 0;
  virtual void Set(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) = 0;
  virtual void DeleteKey(std::string_view app, std::string_view section, std::string_view key) = 0;
  virtual void DeleteSection(std::string_view app, std::string_view section) = 0;
  // Whether the section holds any key at all.
  virtual bool HasSection(std::string_view app, std::string_view section) = 0;
  // A save the user asked for (the preferences' Save/Exit): what is pending is written now, and
  // a store whose writes can fail says why every time, where its own saves of the program's
  // bookkeeping (recent files, window positions) may say it once. True when all is saved.
  virtual bool SaveNow() { return true; }
  // Where a user sets a key by hand, for messages ("add <this>"): the store's own words.
  virtual std::string WhereToSet(std::string_view app, std::string_view section, std::string_view key) const {
    (void)app;
    return "the setting " + std::string(key) + " in the section " + std::string(section) + " of the program's settings";
  }
};

struct FileDialogRequest {
  std::string title;
  // Filter in the form "Text files (*.txt)|*.txt|All files (*.*)|*.*".
  std::string filter;
  int filterIndex = 1;  // 1-based
  std::string initialDir;
  std::string fileName;
  std::string defaultExt;
  bool overwritePrompt = false;
};

struct FileDialogResult {
  std::string fileName;  // full path
  int filterIndex = 1;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // nullopt when the user cancelled.
  virtual std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) = 0;
};

// The program's file commands share one file dialog: what its last use left in it stays, the
// file name (the one chosen, or the one it was opened with when it was cancelled) and the entry
// of its type list. A command that proposes neither of its own proposes what the last use left
// (the import's file dialog does).
struct FileDialogMemory {
  std::string fileName;
  int filterIndex = 0;  // 0 until the dialog is first used
};
const FileDialogMemory& LastFileDialog();

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(std::string_view text) = 0;
};

// The installed services. Until something is installed, a silent default set is used
// (messages answered with the first button, an in-memory settings store), so that logic
// never dereferences nothing.
struct Services {
  static MessageService& Messages();
  static StatusService& Status();
  static ProgressService& Progress();
  static SettingsStore& Settings();
  // The installed file dialogs, through the memory of the shared dialog (LastFileDialog).
  static FileDialogService& FileDialogs();
  static ClipboardService& Clipboard();

  // Installs the given services; a null pointer keeps the current one. The caller keeps
  // ownership and must keep them alive while installed.
  static void Install(MessageService* messages, StatusService* status, ProgressService* progress,
                      SettingsStore* settings, FileDialogService* dialogs,
                      ClipboardService* clipboard);
  // Back to the silent defaults; the shared file dialog forgets its last use.
  static void Uninstall();
};

// How many messages MsgBox has shown since the program started. A step that may tell the user
// something itself compares the count before and after it: the text entry learns so whether a
// box's rule told the user why it refused an entry.
std::uint64_t MessagesShown();

// Shorthand for the common message box.
MsgAnswer MsgBox(std::string_view text, std::string_view title = titles::Alert,
                 MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 int defaultButton = 1);

// An in-memory settings store: the silent default, the scripted store of tests, and the
// shape of what the Qt store keeps in its INI file.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override;
  void Set(std::string_view app, std::string_view section, std::string_view key,
           std::string_view value) override;
  void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
  void DeleteSection(std::string_view app, std::string_view section) override;
  bool HasSection(std::string_view app, std::string_view section) override;
  void Clear() { values_.clear(); }
  // app/section/key (all lower case) -> value
  const std::map<std::string, std::string>& Values() const { return values_; }

 private:
  static std::string Key(std::string_view app, std::string_view section, std::string_view key);
  std::map<std::string, std::string> values_;
};

}  // namespace zq
