/*
 * Records messages, status texts, progress labels and file requests, and answers questions from
 * queues filled beforehand, so the code under test never waits for a person. Answers leave from
 * the front, so they must be queued in the order the questions come. With an empty queue, a
 * question takes the preset fallback, or fails the test and still returns No, Cancel or no file so
 * that the caller can go on.
 */
#include "support/scripted_services.h"

#include "core/analysis_state.h"
#include "core/status.h"

namespace zq::test {

MsgAnswer ScriptedMessages::Show(std::string_view text, std::string_view title, MsgButtons buttons,
                                 MsgIcon icon, int) {
  shown.push_back({std::string(text), std::string(title), buttons, icon});
  // A plain notice uses up a queued answer only if it is OK: with No queued for a later question,
  // the notice returns OK and the No stays in front.
  if (buttons == MsgButtons::OK && (answers.empty() || answers.front() != MsgAnswer::OK))
    return MsgAnswer::OK;
  if (answers.empty() && otherwise) {
    // Cancel stands for the button that goes no further where a question has no Cancel.
    if (*otherwise != MsgAnswer::Cancel) return *otherwise;
    if (buttons == MsgButtons::YesNo) return MsgAnswer::No;
    return buttons == MsgButtons::AbortRetryIgnore ? MsgAnswer::Abort : MsgAnswer::Cancel;
  }
  if (answers.empty()) {
    ADD_FAILURE() << "Unanswered question [" << title << "]: " << text;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  }
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

bool ScriptedMessages::Saw(std::string_view part, std::string_view title) const {
  for (const auto& m : shown)
    if (m.text.find(part) != std::string::npos && (title.empty() || m.title == title)) return true;
  return false;
}

void ScriptedStatus::SetStatusText(std::string_view text) {
  current = text;
  history.emplace_back(text);
}

void ScriptedProgress::Begin(std::string_view, std::string_view label) {
  ++begins;
  labels.emplace_back(label);
}

// The count rises before it is compared: with cancelAfter 2, two checks return false and the third
// true; with 0 the first already cancels.
bool ScriptedProgress::CancelRequested() {
  ++cancelChecks;
  return cancelAfter >= 0 && cancelChecks > cancelAfter;
}

std::optional<FileDialogResult> ScriptedFileDialogs::OpenFile(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers.empty() && otherwiseCancel) return std::nullopt;
  if (answers.empty()) {
    ADD_FAILURE() << "Unanswered file dialog: " << request.title;
    return std::nullopt;
  }
  auto a = answers.front();
  answers.pop_front();
  if (a && a->filterIndex == kOfferedEntry) a->filterIndex = request.filterIndex;
  return a;
}

// Shares the queue and request list with OpenFile, so open and save answers are queued in one
// sequence.
std::optional<FileDialogResult> ScriptedFileDialogs::SaveFile(const FileDialogRequest& request) {
  return OpenFile(request);
}

void ScriptedFileDialogs::Choose(std::string path, int filterIndex) {
  if (path.empty())
    answers.push_back(std::nullopt);
  else
    answers.push_back(FileDialogResult{std::move(path), filterIndex});
}

// The services installed are this object's own members, so the pointers hold only while it lives.
TestServices::TestServices() {
  ResetAnalysisState();
  ResetBusy();
  Services::Install(&messages, &status, &progress, &settings, &dialogs, &clipboard);
}

TestServices::~TestServices() {
  ResetBusy();
  Services::Uninstall();
}

}  // namespace zq::test
