// The installed services and their silent defaults.
#include "core/services.h"

#include <algorithm>
#include <cctype>

namespace zq {
namespace {

// Hands out the service behind each accessor, choosing at call time between a pointer set by
// Install and a built-in default object. Both sets live in function-local statics, built on first
// use, so no start-up order is needed. File dialogs take one extra step: a permanent wrapper
// forwards to the chosen dialog and records the outcome for LastFileDialog. MsgBox counts a
// message, then passes it to the current message service. MemorySettingsStore, also the default
// settings store, keeps its entries in one sorted map under lower-cased composite keys.
class SilentMessages : public MessageService {
 public:
  MsgAnswer Show(std::string_view, std::string_view, MsgButtons buttons, MsgIcon,
                 int) override {
    switch (buttons) {
      case MsgButtons::OK:
      case MsgButtons::OKCancel:
      case MsgButtons::OKCancelHelp: return MsgAnswer::OK;
      case MsgButtons::YesNo:
      case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
      case MsgButtons::RetryCancel: return MsgAnswer::Retry;
      case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    // Reached only by a value outside the enumerators; the switch has no default label, so
    // compilers can warn when a new button set is left out.
    return MsgAnswer::OK;
  }
};

class SilentStatus : public StatusService {
 public:
  void SetStatusText(std::string_view text) override { text_ = text; }
  std::string StatusText() const override { return text_; }
  void SetBusyShown(bool) override {}

 private:
  std::string text_;
};

class SilentProgress : public ProgressService {
 public:
  void Begin(std::string_view, std::string_view) override {}
  void SetLabel(std::string_view) override {}
  void SetValue(double) override {}
  bool CancelRequested() override { return false; }
  void End() override {}
};

class SilentDialogs : public FileDialogService {
 public:
  std::optional<FileDialogResult> OpenFile(const FileDialogRequest&) override { return {}; }
  std::optional<FileDialogResult> SaveFile(const FileDialogRequest&) override { return {}; }
};

// Text set here is read back by GetText, so copy and paste work within the program without a
// system clipboard.
class MemoryClipboard : public ClipboardService {
 public:
  std::string GetText() override { return text_; }
  void SetText(std::string_view t) override { text_ = t; }

 private:
  std::string text_;
};

struct Defaults {
  SilentMessages messages;
  SilentStatus status;
  SilentProgress progress;
  MemorySettingsStore settings;
  SilentDialogs dialogs;
  MemoryClipboard clipboard;
};

// One set lasts for the whole program. Uninstall does not rebuild it, so default settings, status
// text and clipboard text written earlier are still there afterwards.
Defaults& defaults() {
  static Defaults d;
  return d;
}

struct Installed {
  MessageService* messages = nullptr;
  StatusService* status = nullptr;
  ProgressService* progress = nullptr;
  SettingsStore* settings = nullptr;
  FileDialogService* dialogs = nullptr;
  ClipboardService* clipboard = nullptr;
};

Installed& installed() {
  static Installed i;
  return i;
}

std::string lower(std::string_view s) {
  std::string r(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for bytes above 0x7F.
  std::transform(r.begin(), r.end(), r.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

}  // namespace

MessageService& Services::Messages() {
  return installed().messages ? *installed().messages : defaults().messages;
}
StatusService& Services::Status() {
  return installed().status ? *installed().status : defaults().status;
}
ProgressService& Services::Progress() {
  return installed().progress ? *installed().progress : defaults().progress;
}
SettingsStore& Services::Settings() {
  return installed().settings ? *installed().settings : defaults().settings;
}
namespace {

FileDialogMemory& DialogMemory() {
  static FileDialogMemory memory;
  return memory;
}

// Every use of the installed dialogs passes here and leaves its name and type entry behind.
class SharedFileDialog : public FileDialogService {
 public:
  std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override {
    return Remember(request, Target().OpenFile(request));
  }
  std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override {
    return Remember(request, Target().SaveFile(request));
  }

 private:
  // Looked up on every call, so a reference from FileDialogs() follows later Install and Uninstall
  // calls.
  static FileDialogService& Target() { return installed().dialogs ? *installed().dialogs : defaults().dialogs; }
  // Runs after the dialog has returned, so the memory still shows the previous use while a dialog
  // is open. A request with filterIndex 2 that is cancelled leaves 2 and the proposed name; if the
  // user picks entry 3, it leaves 3 and the chosen name.
  static std::optional<FileDialogResult> Remember(const FileDialogRequest& request,
                                                  std::optional<FileDialogResult> chosen) {
    FileDialogMemory& m = DialogMemory();
    m.fileName = chosen ? chosen->fileName : request.fileName;
    m.filterIndex = chosen ? chosen->filterIndex : request.filterIndex;
    return chosen;
  }
};

}  // namespace

// The reference is to the live memory, which the next dialog or Uninstall changes; copy it to keep
// an earlier state.
const FileDialogMemory& LastFileDialog() { return DialogMemory(); }

FileDialogService& Services::FileDialogs() {
  static SharedFileDialog shared;
  return shared;
}
ClipboardService& Services::Clipboard() {
  return installed().clipboard ? *installed().clipboard : defaults().clipboard;
}

void Services::Install(MessageService* messages, StatusService* status, ProgressService* progress,
                       SettingsStore* settings, FileDialogService* dialogs,
                       ClipboardService* clipboard) {
  auto& i = installed();
  if (messages) i.messages = messages;
  if (status) i.status = status;
  if (progress) i.progress = progress;
  if (settings) i.settings = settings;
  if (dialogs) i.dialogs = dialogs;
  if (clipboard) i.clipboard = clipboard;
}

void Services::Uninstall() {
  // Drops the pointers without deleting anything, as the caller owns the services. The message
  // count is left alone.
  installed() = Installed{};
  DialogMemory() = FileDialogMemory{};
}

namespace {
std::uint64_t g_messagesShown = 0;
}  // namespace

std::uint64_t MessagesShown() { return g_messagesShown; }

MsgAnswer MsgBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) {
  // Counted before Show, so the total already includes a message while it is open. Messages
  // answered by the silent default count too; calls made directly on the service do not.
  ++g_messagesShown;
  return Services::Messages().Show(text, title, buttons, icon, defaultButton);
}

std::string MemorySettingsStore::Key(std::string_view app, std::string_view section,
                                     std::string_view key) {
  // The separator keeps neighbouring parts apart: "ab" with "c" and "a" with "bc" give different
  // keys, as long as no name contains \x1f itself.
  return lower(app) + '\x1f' + lower(section) + '\x1f' + lower(key);
}

std::optional<std::string> MemorySettingsStore::Get(std::string_view app, std::string_view section,
                                                    std::string_view key) {
  auto it = values_.find(Key(app, section, key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Set(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view value) {
  values_[Key(app, section, key)] = std::string(value);
}

void MemorySettingsStore::DeleteKey(std::string_view app, std::string_view section,
                                    std::string_view key) {
  values_.erase(Key(app, section, key));
}

void MemorySettingsStore::DeleteSection(std::string_view app, std::string_view section) {
  const std::string prefix = lower(app) + '\x1f' + lower(section) + '\x1f';
  // Keys with a common prefix are adjacent in the sorted map, so the loop starts at the first and
  // stops at the first mismatch. The prefix ends in the separator, so deleting "main" spares
  // "main2". Erase returns the next iterator, since the erased one is invalid.
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.rfind(prefix, 0) == 0;)
    it = values_.erase(it);
}

bool MemorySettingsStore::HasSection(std::string_view app, std::string_view section) {
  const std::string prefix = lower(app) + '\x1f' + lower(section) + '\x1f';
  // The first key not below the prefix settles it: if that one lacks the prefix, no key has it.
  auto it = values_.lower_bound(prefix);
  return it != values_.end() && it->first.rfind(prefix, 0) == 0;
}

}  // namespace zq
