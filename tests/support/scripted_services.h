// Scripted services for tests: every message, status text and dialog is recorded, and
// questions are answered from queues the test fills. A question nobody answered fails the
// test at once instead of waiting for a person.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/services.h"

namespace zq::test {

struct ShownMessage {
  std::string text;
  std::string title;
  MsgButtons buttons;
  MsgIcon icon;
};

class ScriptedMessages : public MessageService {
 public:
  MsgAnswer Show(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon,
                 int defaultButton) override;
  void Answer(MsgAnswer answer) { answers.push_back(answer); }
  // Whether a message whose text contains `part` was shown (and with `title`, when given).
  bool Saw(std::string_view part, std::string_view title = {}) const;
  std::vector<ShownMessage> shown;
  std::deque<MsgAnswer> answers;
  // The answer to a question when none is queued (No to a yes/no question), instead of failing
  // the test: for a test that presses whatever a window offers and compares what it asks.
  std::optional<MsgAnswer> otherwise;
};

class ScriptedStatus : public StatusService {
 public:
  void SetStatusText(std::string_view text) override;
  std::string StatusText() const override { return current; }
  void SetBusyShown(bool busy) override {
    busyShown.push_back(busy);
    if (onScreen) onScreen(busy);
  }
  std::string current;
  std::vector<std::string> history;
  std::vector<bool> busyShown;
  // What the busy state does on the screen besides (window tests: what the program's own
  // status service does to its windows); nothing when empty.
  std::function<void(bool busy)> onScreen;
};

class ScriptedProgress : public ProgressService {
 public:
  void Begin(std::string_view caption, std::string_view label) override;
  void SetLabel(std::string_view label) override { labels.emplace_back(label); }
  void SetValue(double fraction) override { lastValue = fraction; }
  bool CancelRequested() override;
  void End() override { ++ends; }
  // Cancel once CancelRequested has been asked this many times (-1: never).
  int cancelAfter = -1;
  int cancelChecks = 0;
  int begins = 0, ends = 0;
  double lastValue = 0;
  std::vector<std::string> labels;
};

class ScriptedFileDialogs : public FileDialogService {
 public:
  std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
  std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
  // Queue a chosen file ("" = the user cancels), with the entry of the dialog's type list
  // that is chosen (kOfferedEntry: the one the dialog opened on, left as it was).
  static constexpr int kOfferedEntry = 0;
  void Choose(std::string path, int filterIndex = 1);
  std::deque<std::optional<FileDialogResult>> answers;
  std::vector<FileDialogRequest> requests;
  // A file dialog with no answer queued is cancelled instead of failing the test.
  bool otherwiseCancel = false;
};

class MemoryClipboard : public ClipboardService {
 public:
  std::string GetText() override { return text; }
  void SetText(std::string_view t) override { text = t; }
  std::string text;
};

// Installs a fresh set of scripted services and a freshly reset analysis state; uninstalls
// them again on destruction.
struct TestServices {
  TestServices();
  ~TestServices();
  ScriptedMessages messages;
  ScriptedStatus status;
  ScriptedProgress progress;
  MemorySettingsStore settings;
  ScriptedFileDialogs dialogs;
  MemoryClipboard clipboard;
};

// One of the program's own services in place of the scripted one of its kind while this lives
// (the progress window, which lets events run; the platform's file dialogs; the message boxes,
// which a test answers through the dialog runner); the scripted one is back afterwards.
template <typename Service>
class ProgramService {
 public:
  ProgramService(Service& program, Service& scripted) : scripted_(scripted) { Install(&program); }
  ~ProgramService() { Install(&scripted_); }
  ProgramService(const ProgramService&) = delete;
  ProgramService& operator=(const ProgramService&) = delete;

 private:
  static void Install(Service* s) {
    if constexpr (std::is_same_v<Service, MessageService>)
      Services::Install(s, nullptr, nullptr, nullptr, nullptr, nullptr);
    else if constexpr (std::is_same_v<Service, ProgressService>)
      Services::Install(nullptr, nullptr, s, nullptr, nullptr, nullptr);
    else if constexpr (std::is_same_v<Service, FileDialogService>)
      Services::Install(nullptr, nullptr, nullptr, nullptr, s, nullptr);
    else
      static_assert(std::is_same_v<Service, ProgressService>, "a service kind this helper does not install");
  }
  Service& scripted_;
};

// Base fixture: scripted services and a reset state for every test.
class ServicesTest : public ::testing::Test {
 protected:
  TestServices services;
};

}  // namespace zq::test
