// The progress window of file reads, shown when a read is large or slow.
#include "core/read_progress.h"

#include <sys/stat.h>

#include "core/analysis_state.h"
#include "core/services.h"

namespace zq {
namespace {
// Opens the progress window for a file read only when the file is large or the read proves slow.
// The constructor opens it at once for large files, otherwise Step does so later, and the
// destructor closes it only if one of them did.
constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr auto kUpdateEvery = std::chrono::milliseconds(50);
}  // namespace

FileReadProgress::FileReadProgress(std::string label, std::uint64_t fileBytes)
    : label_(std::move(label)), start_(std::chrono::steady_clock::now()), last_(start_) {
  if (fileBytes >= kLargeFileBytes) {
    Services::Progress().Begin("", label_);
    shown_ = true;
    last_ = start_ - kUpdateEvery;  // the first step already asks about a cancel
  }
}

FileReadProgress::~FileReadProgress() {
  if (shown_) Services::Progress().End();
}

bool FileReadProgress::Step(double fraction) {
  // A cancel is final: later steps return false without asking the service again.
  if (cancelled_) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!shown_) {
    if (now - start_ < kShowAfter) return true;
    Services::Progress().Begin("", label_);
    shown_ = true;
  } else if (now - last_ < kUpdateEvery) {
    return true;
  }
  last_ = now;
  auto& progress = Services::Progress();
  progress.SetValue(fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
  if (progress.CancelRequested()) {
    cancelled_ = true;
    State().cancelFlag = true;
  }
  return !cancelled_;
}

std::uint64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  // A folder or device gives 0, like a failed stat, so this size never opens the window early.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace zq
