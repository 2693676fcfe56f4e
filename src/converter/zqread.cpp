// The converter's driver: command line, reader cascade, output file.
#include "zqread.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/atomic_file.h"
#include "readers.h"

namespace zqread {
namespace {

#ifdef PATH_MAX
constexpr std::size_t kPathLimit = PATH_MAX - 1;   // PATH_MAX counts the terminating zero
#else
constexpr std::size_t kPathLimit = 4095;
#endif

// The C library need not set errno when a stream call fails, and zero would otherwise be described
// as if nothing had happened.
std::string Reason(int err) { return err ? std::strerror(err) : std::string("unknown error"); }

// The whole file; false with a reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::string& why) {
  // Cleared so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) {
    why = Reason(errno);
    return false;
  }
  data.clear();
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, fp);
    // Appended before the test, so the last partial chunk is kept: a 100,000-byte file arrives as
    // 65,536 and 34,464 bytes. An empty file gives empty data and still counts as read.
    data.insert(data.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  // A short read means either end of file or an error, and only ferror tells them apart. errno is
  // saved before fclose, which may change it.
  const bool failed = std::ferror(fp) != 0;
  const int err = errno;
  std::fclose(fp);
  if (failed) {
    why = Reason(err);
    return false;
  }
  return true;
}

// Compares the files themselves and not the spelling of the paths, so links and relative forms are
// recognised. An error, as when the output does not exist yet, counts as different files.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

// One `items` object serves all three attempts, which works because a reader assigns it only on
// success. Encoding happens once, after a reader has succeeded.
Layout ConvertLegacyData(std::span<const std::uint8_t> legacyData, std::vector<std::uint8_t>& output) {
  output.clear();
  LegacyConversionFile items;
  Layout layout = Layout::kNone;
  if (Zqrd_23(legacyData, items))
    layout = Layout::k23;
  else if (Zqrd_21(legacyData, items))
    layout = Layout::k21;
  else if (Zqrd_12a(legacyData, items))
    layout = Layout::k12a;
  if (layout != Layout::kNone) output = EncodeConversionFile(items);
  return layout;
}

int Convert(const std::string& legacyPath, const std::string& outputPath, std::string& message) {
  // Must precede the writing, which would otherwise replace the legacy file with its own
  // conversion.
  if (SameFile(legacyPath, outputPath)) {
    message = "the output file must not be the legacy file " + legacyPath;
    return kExitUsage;
  }
  std::vector<std::uint8_t> data;
  std::string why;
  if (!ReadWholeFile(legacyPath, data, why)) {
    message = "cannot read " + legacyPath + ": " + why;
    return kExitFailed;
  }
  std::vector<std::uint8_t> output;
  if (ConvertLegacyData(data, output) == Layout::kNone) {
    message = legacyPath + " is not a legacy data file of layout 2.3, 2.1 or 1.2a";
    return kExitFailed;
  }
  // The desktop program's atomic writer (a standard C++ source both programs compile).
  std::error_code ec;
  // The view is built with an explicit size, so zero bytes within the output do not cut it short.
  if (!zq::WriteFileAtomically(
          outputPath, std::string_view(reinterpret_cast<const char*>(output.data()), output.size()), &ec)) {
    message = "cannot write " + outputPath + ": " + ec.message();
    return kExitFailed;
  }
  message.clear();
  return kExitOk;
}

// Checks the number of arguments, then each for emptiness and length, before any file is touched.
// A name of exactly kPathLimit characters is still accepted.
int Zqread(const std::vector<std::string>& args, std::string& message) {
  static const char* const kUsage = "usage: zqread LEGACY-FILE OUTPUT-FILE";
  if (args.size() != 2) {
    message = args.size() < 2 ? std::string("missing file name; ") + kUsage
                              : std::string("too many arguments; ") + kUsage;
    return kExitUsage;
  }
  for (const std::string& a : args) {
    if (a.empty()) {
      message = std::string("empty file name; ") + kUsage;
      return kExitUsage;
    }
    if (a.size() > kPathLimit) {
      message = "file name longer than " + std::to_string(kPathLimit) + " characters";
      return kExitUsage;
    }
  }
  return Convert(args[0], args[1], message);
}

}  // namespace zqread
