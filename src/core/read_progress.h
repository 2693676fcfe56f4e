// Progress and cancel of reading a file. The progress window appears at once for a large file
// and for any read that takes longer than half a second; from then on Esc or Cancel stops the
// read. Reads call Step with the part done now and then (as often as they like: the window is
// updated a few times a second).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zq {

class FileReadProgress {
 public:
  // Files of at least this size show the window from the start.
  static constexpr std::uint64_t kLargeFileBytes = 4u << 20;

  FileReadProgress(std::string label, std::uint64_t fileBytes);
  ~FileReadProgress();
  FileReadProgress(const FileReadProgress&) = delete;
  FileReadProgress& operator=(const FileReadProgress&) = delete;

  // fraction in [0, 1]. False once the user cancelled (State().cancelFlag is then set).
  bool Step(double fraction);
  bool cancelled() const { return cancelled_; }
  bool shown() const { return shown_; }

 private:
  std::string label_;
  std::chrono::steady_clock::time_point start_, last_;
  bool shown_ = false;
  bool cancelled_ = false;
};

// The size of a file in bytes; 0 when it cannot be told.
std::uint64_t FileSizeOf(const std::string& path);

}  // namespace zq
