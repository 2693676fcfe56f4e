// File-name checks, file error words and path helpers.
#include "core/file_names.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/services.h"
#include "core/text_utils.h"

namespace zq {
namespace fs = std::filesystem;

namespace {

// Only the refusals that can be silenced go through here. The file errors of the read check call
// MsgBox directly, so they appear whatever the suppress flag says.
void FileAlert(std::string_view text, bool suppress) {
  if (!suppress) MsgBox(text, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
}

}  // namespace

std::string FileErrorText(int n) {
  switch (n) {
    case 52: case 64: return "Illegal file name";
    case 53: return "File not found";
    case 54: return "Illegal access";
    case 55: return "File already open";
    case 57: return "Internal disk error";
    case 58: return "File already exists";
    case 59: case 63: return "Bad record";
    case 61: return "Disk full";
    case 62: return "Premature end-of-file marker encountered";
    case 65: return "Too many open files";
    case 68: return "Device unavailable";
    case 70: return "Permission for access denied";
    case 71: return "Drive not ready";
    case 74: return "Rename error";
    case 75: case 76: return "Path inaccessible";
    case 321: return "Invalid file format";
    default: return "Unknown";
  }
}

int FileErrorNumber(std::error_code error) {
  // A result of 0 stands both for no error and for an error without a fitting number, so it cannot
  // be used to tell success from failure.
  if (!error) return 0;
  // The switch compares raw values with errno constants, which holds only for these two
  // categories; in another category the same integer can mean something else.
  if (error.category() != std::generic_category() && error.category() != std::system_category())
    return 0;
  switch (error.value()) {
    case ENOENT: return 53;
    // A read-only file system and a full quota are causes of their own (FileErrorReason), not
    // a refused permission or a full disk.
    case EACCES: case EPERM: return 70;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return 52;
    case EEXIST: return 58;
    case ENOSPC: return 61;
    case EMFILE: case ENFILE: return 65;
    case EIO: return 57;
    case ENXIO: case ENODEV: return 68;
    case EBUSY: case ETXTBSY: return 55;
    case ENOTDIR: case ELOOP: return 76;
    case EXDEV: return 74;
    case EISDIR: return 54;
    default: return 0;
  }
}

std::string FileErrorReason(std::error_code error) {
  // The number table is tried first, so ENOENT gives 53 and "File not found" here. EROFS has no
  // number, yields 0 and goes on to the words below.
  if (const int number = FileErrorNumber(error)) return FileErrorText(number);
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    switch (error.value()) {
      case EROFS: return "Read-only file system";
      case EDQUOT: return "Disk quota exceeded";
      case EFBIG: return "File too large";
      default: break;
    }
  }
  return error.message();
}

// Uses the number table alone: EROFS gives "File error (Unknown)." here, while FileErrorReason has
// words for it.
std::string FileErrorMessage(std::error_code error) {
  return "File error (" + FileErrorText(FileErrorNumber(error)) + ").";
}

bool ValidateFileName(std::string_view path, int mode, std::string_view overwriteOption,
                      std::string_view messageOption) {
  const std::string name = QPTrim(path);
  const bool suppress = EqualsNoCase(messageOption, "SUPPRESS");
  // Must come before name.back(), which is undefined on an empty string.
  if (CSNull(name)) {
    FileAlert("Sorry, file name is blank.", suppress);
    return false;
  }
  const char last = name.back();
  if (last == '/' || last == '\\' || last == ':') {
    FileAlert("Sorry, filename (" + name + ") is incomplete.", suppress);
    return false;
  }
  if (name.find_first_of("*?") != std::string::npos) {
    FileAlert("Sorry, wildcards not permitted here:\n" + name + ".", suppress);
    return false;
  }
  if (mode == kValidateRead) {
    std::error_code ec;
    const auto st = fs::status(name, ec);
    // An absent file is let through to the next test, so it is reported as not available, which
    // can be suppressed, instead of as a file error, which cannot.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      MsgBox(FileErrorMessage(ec), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
      return false;
    }
    if (!fs::exists(st) || fs::is_directory(st)) {
      FileAlert("Sorry, file " + name + " is not available.", suppress);
      return false;
    }
    // The file must also open for reading.
    std::ifstream probe(name, std::ios::binary);
    if (!probe) {
      // A stream reports only that the open failed, so the cause is taken from errno. If errno is
      // 0, EACCES stands in and the message reads "Permission for access denied".
      const std::error_code openError(errno ? errno : EACCES, std::generic_category());
      MsgBox(FileErrorMessage(openError), titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
      return false;
    }
    return true;
  }
  if (mode == kValidateWrite) {
    // For a bare name such as "out.png" this is "./", so the folder test looks at the current
    // folder instead of an empty path.
    const std::string folder = GetFolderOfPath(name);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      FileAlert("Sorry, path \"" + folder + "\" not found.", suppress);
      return false;
    }
    const auto st = fs::status(name, ec);
    // A new file has nothing to overwrite, so it passes without the permission tests and the
    // question below.
    if (!fs::exists(st)) return true;
    // Read-only: no write permission for us, or no write bit at all (which refuses the
    // file even to an administrator, like a read-only attribute).
    constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_directory(st) || ::access(name.c_str(), W_OK) != 0 ||
        (st.permissions() & anyWrite) == fs::perms::none) {
      FileAlert("Sorry, file is read-only. Please specify a different file name.", suppress);
      return false;
    }
    if (EqualsNoCase(overwriteOption, "CONFIRMOVERWRITE") && !suppress) {
      return MsgBox("Overwrite existing file?", titles::FileAlert, MsgButtons::YesNo,
                    MsgIcon::Warning) == MsgAnswer::Yes;
    }
    return true;
  }
  return false;
}

std::string GetFolderOfPath(std::string_view path) {
  if (CSNull(path)) return {};
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return "./";
  return std::string(path.substr(0, slash + 1));
}

// The current folder is put in front as text, without resolving dots: "../a.par" in /home/ann
// becomes "/home/ann/../a.par". The slash test keeps the root folder from giving "//a.par".
std::string QualifyFileName(std::string& path) {
  if (path.empty() || path.front() != '/') {
    std::error_code ec;
    std::string folder = fs::current_path(ec).string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    path = folder + path;
  }
  return path;
}

// A blank text is returned untouched, but any other is trimmed in place even when the answer is
// false. "1-2" passes, while "1e5" and "1,5" fail.
bool IsNumericText(std::string& text) {
  if (CSNull(text)) return false;
  text = QPTrim(text);
  for (char c : text)
    if (!(c == ' ' || c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string StripExtension(std::string_view path) {
  if (CSNull(path)) return {};
  const auto slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = path.rfind('.');
  // One comparison covers two cases: a dot before nameStart belongs to a folder, and a dot at
  // nameStart begins a hidden name. "/data/a.tar.gz" loses only ".gz".
  if (dot == std::string_view::npos || dot <= nameStart) return std::string(path);
  return std::string(path.substr(0, dot));
}

// Nothing but trailing dots is removed, so "map.txt" with ".png" becomes "map.txt.png"; call
// StripExtension first to replace an extension. The loop stops at nameStart, which keeps the
// folder part whole.
std::string AddExtension(std::string_view path, std::string_view extension) {
  const auto slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t end = path.size();
  while (end > nameStart && path[end - 1] == '.') --end;
  return std::string(path.substr(0, end)) + std::string(extension);
}

bool EndsInDot(std::string_view path) { return !path.empty() && path.back() == '.'; }

bool IsCommaDelimited(std::istream& file, int headerLines) {
  // The error state is cleared before seeking because seekg does nothing on a failed stream; the
  // same order is needed again after the reads, which may have hit the end of the file.
  file.clear();
  file.seekg(0);
  std::string line;
  for (int i = 0; i < headerLines && std::getline(file, line); ++i) {
  }
  long sum = 0;
  for (int i = 0; i < 10 && file && std::getline(file, line); ++i) {
    const auto comma = line.find(',');
    if (comma != std::string::npos) sum += static_cast<long>(comma) + 1;
  }
  file.clear();
  file.seekg(0);
  // A single line starting with a comma adds 1 and is not enough. "3,5" adds 2 and is.
  return sum > 1;
}

std::string AbbreviatePath(std::string_view path, int maximum) {
  if (static_cast<int>(path.size()) <= maximum) return std::string(path);
  const long lastSep = QInstrB2(-1, path, "/");
  if (lastSep == 0) return "..." + std::string(path);
  // Positions are 1-based, so lastSep used as a 0-based offset starts just after the separator.
  const std::string name(path.substr(static_cast<std::size_t>(lastSep)));
  long seps[7] = {};
  long pos = 0;
  for (int k = 1; k <= 6; ++k) {
    pos = QInstrB2(pos + 1, path, "/");
    if (pos == 0) break;
    seps[k] = pos;
  }
  // Runs from the longest head down, so the first fit keeps the most folders. For
  // "/home/ann/projects/site/file.par" and maximum 24, separators at 24 and 19 need 35 and 30
  // characters; the one at 10 needs 21 and gives "/home/ann/...file.par".
  for (int k = 6; k >= 1; --k) {
    if (seps[k] > 0 && seps[k] + 3 + static_cast<long>(name.size()) <= maximum)
      return std::string(path.substr(0, static_cast<std::size_t>(seps[k]))) + "..." + name;
  }
  // When no head fits, only the text through the character after a colon is kept, or the first
  // character if there is no colon. The file name is never cut, so the result can exceed maximum.
  const long colon = QInstrB2(1, path, ":");
  const std::size_t head = colon > 0 ? static_cast<std::size_t>(colon) + 1 : 1;
  return std::string(path.substr(0, std::min(head, path.size()))) + "..." + name;
}

void BlanksToTabs(std::string& line) {
  std::string result;
  long pos = 1;
  do {
    const std::string field = ParseString(pos, line, " ");
    // Adjacent blanks produce empty fields; skipping them turns a run into one tab. In a do loop,
    // continue still evaluates the condition, so the loop can end here too.
    if (field.empty()) continue;
    result += field;
    if (field.back() != '\n') result += '\t';
  } while (pos != 0);
  line = QPTrim(result);
}

std::string GetSpecialFolderPath(int folderId) {
  if (folderId != kDocumentsFolderId) return {};
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv ? homeEnv : "";
  std::error_code ec;
  // Passing ec makes a failed lookup count as not existing instead of throwing.
  auto existing = [&](const std::string& p) { return !p.empty() && fs::is_directory(p, ec); };
  const char* configEnv = std::getenv("XDG_CONFIG_HOME");
  const std::string config = configEnv && *configEnv ? configEnv : home.empty() ? "" : home + "/.config";
  if (!config.empty()) {
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
      const std::string key = "XDG_DOCUMENTS_DIR=";
      // The key must start the line, so commented-out entries are passed over.
      if (line.rfind(key, 0) != 0) continue;
      std::string value = line.substr(key.size());
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      // "$HOME/Papers" becomes "/home/ann/Papers" for that home. Trailing slashes go before the
      // comparison with home, so "$HOME/" is also recognised as the home folder.
      if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
      while (value.size() > 1 && value.back() == '/') value.pop_back();
      // A documents entry that is the home folder itself is what XDG writes to switch the
      // folder off; fall back below like the other cases.
      if (value != home && existing(value)) return value;
    }
  }
  if (existing(home + "/Documents")) return home + "/Documents";
  if (existing(home)) return home;
  return {};
}

}  // namespace zq
