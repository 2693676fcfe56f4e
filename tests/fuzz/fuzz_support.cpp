// The memory bound, the quiet services and the input file of the fuzz targets.
#include "fuzz_support.h"

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zq::fuzz {
namespace {

bool tracking = false;
std::int64_t live = 0, peak = 0, limit = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (!tracking) return;
  live += static_cast<std::int64_t>(size);
  if (live > peak) peak = live;
  if (static_cast<std::int64_t>(size) > limit) {
    std::fprintf(stderr, "fuzz bound: one allocation of %zu bytes, the bound is %lld\n", size,
                 static_cast<long long>(limit));
    std::abort();
  }
}

// The hook receives only the pointer, so the size comes from the sanitizer. Freeing a block
// allocated before Begin lowers live too, so it can drop below zero and has to be signed.
void OnFree(const volatile void* p) {
  if (!tracking || !p) return;
  live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

bool answerYes = false;

class QuietMessages : public MessageService {
 public:
  // When answerYes is false, a YesNo box gets No but a YesNoCancel box gets Cancel.
  MsgAnswer Show(std::string_view, std::string_view, MsgButtons buttons, MsgIcon, int) override {
    switch (buttons) {
      case MsgButtons::OK: return MsgAnswer::OK;
      case MsgButtons::OKCancel:
      case MsgButtons::OKCancelHelp: return MsgAnswer::Cancel;
      case MsgButtons::YesNo: return answerYes ? MsgAnswer::Yes : MsgAnswer::No;
      case MsgButtons::YesNoCancel: return answerYes ? MsgAnswer::Yes : MsgAnswer::Cancel;
      case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
      case MsgButtons::AbortRetryIgnore: return MsgAnswer::Ignore;
    }
    return MsgAnswer::Cancel;
  }
};

std::string chosenFile;

class QuietFileDialogs : public FileDialogService {
 public:
  std::optional<FileDialogResult> OpenFile(const FileDialogRequest&) override { return Chosen(); }
  std::optional<FileDialogResult> SaveFile(const FileDialogRequest&) override { return Chosen(); }

 private:
  static std::optional<FileDialogResult> Chosen() {
    if (chosenFile.empty()) return std::nullopt;
    FileDialogResult r;
    r.fileName = chosenFile;
    return r;
  }
};

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// input.
const std::filesystem::path& InputFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zq_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

void Begin(std::size_t inputSize) {
  // The static initialiser runs once; installing the hooks again would count each allocation
  // twice. Begin(0) followed by End() is enough to put the services in place before fixed data is
  // loaded.
  static const bool installed = [] {
    // The silent defaults serve for the rest; their message boxes would answer Retry.
    static QuietMessages messages;
    static QuietFileDialogs dialogs;
    Services::Install(&messages, nullptr, nullptr, nullptr, &dialogs, nullptr);
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return true;
  }();
  (void)installed;
  limit = kBytesPerInputByte * static_cast<std::int64_t>(inputSize) + kAllowance;
  live = peak = 0;
  // Set last, so that the installation above is not charged to the input.
  tracking = true;
}

void End() {
  tracking = false;
  // Tests peak rather than live, so memory already freed again still counts.
  if (peak > limit) {
    std::fprintf(stderr, "fuzz bound: %lld bytes live at the peak, the bound is %lld\n",
                 static_cast<long long>(peak), static_cast<long long>(limit));
    std::abort();
  }
}

void AnswerYes(bool yes) { answerYes = yes; }

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Needs four readable bytes. Remainders and divisions bring any byte into range: a second byte of
// 138 gives separator 138 % 8 = 2 (tab), missing type 17 % 4 = 1 and, with its top bit set, -999.
ImportSettings ImportSettingsOf(const std::uint8_t* bytes) {
  static const char kSeparators[] = {' ', ',', '\t', ';', '|', ':', '.', '-'};
  ImportSettings s;
  s.InputFormatType = bytes[0] % 6;
  s.RecordFormat = (bytes[0] / 6) % 4;
  s.CharacterSeparator = kSeparators[bytes[1] % 8];
  s.MissingType = (bytes[1] / 8) % 4;
  s.NumericMissing = (bytes[1] & 0x80) ? -999 : -99;
  s.CharacterMissing = kSeparators[bytes[2] % 8];
  s.HeaderFormat = (bytes[2] / 8) % 4;
  s.HeaderNumFixed = bytes[3] % 8;
  s.FieldNameFormat = 1 + (bytes[3] / 8) % 4;
  s.FieldNameSeparator = kSeparators[(bytes[3] / 32) % 8];
  return s;
}

void ChooseFile(const std::string& path) { chosenFile = path; }

std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& extension) {
  const std::string path = (InputFolder() / ("input" + extension)).string();
  const bool was = tracking;
  tracking = false;  // the harness's own file, not the reader's memory
  // The temporary stream closes at the end of this statement, so the file is complete before
  // tracking resumes and the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  tracking = was;
  return path;
}

// Does not pause tracking, so a call between Begin and End would count against the input.
std::string FixedFile(const std::string& name, const std::string& contents) {
  const std::string path = (InputFolder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
  return path;
}

}  // namespace zq::fuzz
