// The settings file: its INI layout both ways, and saving through the atomic writer.
//
// The layout is that of Qt's settings class, as its files show it:
//   [section]           one per first part of the keys; "[General]" holds keys without a
//                       group, and a group named "General" is written "[%General]"
//   name=value          names and sections escape all but letters, digits, "_", "-" and "."
//                       as %XX (%UXXXX beyond Latin-1), and "/" inside a name as "\"
//   values              C escapes (\n, \t, \", \\, \xHH, \0); quoted when they hold ";", ","
//                       or "=" or begin or end with a blank; a leading "@" doubled; Qt marks
//                       a text holding a zero character "@String(...)"
//   ; comment           from ";" outside quotes to the end of the line
// Unquoted commas make a list, which the program's text values never are: a list written by
// hand is read as its items joined by ", ".
#include "core/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/text_utils.h"

namespace zq {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// ---- UTF-8 and UTF-16 units (names escape by UTF-16 unit) -----------------------------------

std::u16string Utf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8SequenceLength(s, i);
    if (n == 0) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(s[i]) & kLeadBits[n];
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string Utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// ---- names ------------------------------------------------------------------------------------

std::string EscapedName(std::string_view name) {
  std::string out;
  for (char16_t c : Utf16(name)) {
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.') {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
    }
  }
  return out;
}

std::string UnescapedName(std::string_view text) {
  const std::u16string in = Utf16(text);
  std::u16string out;
  for (std::size_t i = 0; i < in.size();) {
    const char16_t c = in[i];
    if (c == '\\') {
      out += u'/';
      ++i;
      continue;
    }
    if (c != '%' || i + 1 == in.size()) {
      out += c;
      ++i;
      continue;
    }
    const std::size_t first = in[i + 1] == 'U' ? i + 2 : i + 1;
    const std::size_t digits = in[i + 1] == 'U' ? 4 : 2;
    bool ok = first + digits <= in.size();
    char16_t value = 0;
    for (std::size_t k = first; ok && k < first + digits; ++k) {
      ok = in[k] < 0x80 && IsHexDigit(static_cast<char>(in[k]));
      if (ok) value = static_cast<char16_t>(value * 16 + HexValue(static_cast<char>(in[k])));
    }
    if (!ok) {
      out += u'%';
      ++i;
      continue;
    }
    out += value;
    i = first + digits;
  }
  return Utf8(out);
}

// ---- values -----------------------------------------------------------------------------------

std::string EscapedValue(std::string_view raw) {
  const std::string value = !raw.empty() && raw.front() == '@' ? "@" + std::string(raw) : std::string(raw);
  std::string out;
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;  // a hex digit after \x.. or \0 would be read as part of it
  for (char ch : value) {
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    const auto u = static_cast<unsigned char>(ch);
    if (escapeNextIfDigit && IsHexDigit(ch)) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
      continue;
    }
    escapeNextIfDigit = false;
    switch (ch) {
      case '\0': out += "\\0"; escapeNextIfDigit = true; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (u <= 0x1F) {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
          escapeNextIfDigit = true;
        } else {
          out += ch;  // UTF-8 passes as it is
        }
    }
  }
  if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
  return out;
}

// The value text after "=": its string, or a list's items joined by ", ".
std::string UnescapedValue(std::string_view in) {
  std::vector<std::string> items;
  std::u16string current;
  bool list = false, inQuotes = false, quoted = false;
  std::size_t keepUpTo = 0;  // trailing blanks before this length are the value's own
  auto chopBlanks = [&] {
    while (current.size() > keepUpTo && (current.back() == ' ' || current.back() == '\t')) current.pop_back();
  };
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) ++i;
  };
  skipBlanks();
  while (i < in.size()) {
    const char ch = in[i];
    if (ch == '\\') {
      if (++i >= in.size()) break;
      const char e = in[i++];
      static const char kCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'},  {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      const auto* code = std::find_if(std::begin(kCodes), std::end(kCodes), [e](const char* c) { return c[0] == e; });
      if (code != std::end(kCodes)) {
        current += static_cast<char16_t>(code[0][1]);
      } else if ((e == 'x' && i < in.size() && IsHexDigit(in[i])) || (e >= '0' && e <= '7')) {
        const int base = e == 'x' ? 16 : 8;
        char16_t value = e == 'x' ? 0 : static_cast<char16_t>(e - '0');
        while (i < in.size() && (base == 16 ? IsHexDigit(in[i]) : in[i] >= '0' && in[i] <= '7'))
          value = static_cast<char16_t>(value * base + HexValue(in[i++]));
        current += value;
      } else if (e == '\n' || e == '\r') {  // a line continued
        if (i < in.size() && (in[i] == '\n' || in[i] == '\r') && in[i] != e) ++i;
      }
      keepUpTo = current.size();
    } else if (ch == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipBlanks();
      keepUpTo = current.size();
    } else if (ch == ',' && !inQuotes) {
      if (!quoted) chopBlanks();
      items.push_back(Utf8(current));
      current.clear();
      list = true;
      quoted = false;
      keepUpTo = 0;
      ++i;
      skipBlanks();
    } else {
      std::size_t j = i + 1;
      while (j < in.size() && in[j] != '\\' && in[j] != '"' && (in[j] != ',' || inQuotes)) ++j;
      current += Utf16(in.substr(i, j - i));
      i = j;
    }
  }
  if (!quoted) chopBlanks();
  std::string value = Utf8(current);
  if (list) {
    items.push_back(value);
    std::string joined;
    for (std::size_t k = 0; k < items.size(); ++k) joined += (k ? ", " : "") + items[k];
    return joined;
  }
  // Values of other types than text: a doubled "@" is one, a byte array its bytes, a text
  // holding a zero character is marked as text.
  if (value.rfind("@@", 0) == 0) return value.substr(1);
  for (std::string_view mark : {"@ByteArray(", "@String("})
    if (value.rfind(mark, 0) == 0 && value.back() == ')') return value.substr(mark.size(), value.size() - mark.size() - 1);
  if (value == "@Invalid()") return {};
  return value;
}

// One logical line of the file from `pos`: its start and length, and where its first "="
// outside quotes is. Comment lines are passed over; quotes and escaped line ends continue a
// line. False at the end.
bool NextLine(std::string_view data, std::size_t& pos, std::size_t& start, std::size_t& length, std::size_t& equals) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  equals = std::string_view::npos;
  start = pos;
  while (start < data.size() && isSpace(data[start])) ++start;
  bool inQuotes = false;
  std::size_t i = start;
  while (i < data.size()) {
    const char ch = data[i++];
    if (ch == '=') {
      if (!inQuotes && equals == std::string_view::npos) equals = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (ch == '\\') {
      if (i < data.size()) {
        const char next = data[i++];
        if (i < data.size() && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else if (ch == ';') {
      if (i == start + 1) {  // a comment line
        while (i < data.size() && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < data.size() && isSpace(data[i])) ++i;
        start = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  pos = i;
  length = i - start;
  // What a comment cut off is passed over up to the line's end.
  if (pos < data.size() && data[pos] == ';')
    while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') ++pos;
  return length > 0;
}

std::string_view Trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool ReadText(const std::string& path, std::string& text, std::error_code& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::error_code(errno ? errno : ENOENT, std::generic_category());
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  return true;
}

}  // namespace

std::string SettingsFile::Format(const std::map<std::string, std::string>& values) {
  // Sections in order of their names, each with its keys.
  std::map<std::string, std::vector<std::pair<std::string, const std::string*>>> sections;
  for (const auto& [key, value] : values) {
    const auto slash = key.find('/');
    if (slash == std::string::npos) sections[""].emplace_back(key, &value);
    else sections[key.substr(0, slash)].emplace_back(key.substr(slash + 1), &value);
  }
  std::string out;
  for (const auto& [section, keys] : sections) {
    if (!out.empty()) out += '\n';
    const std::string escaped = EscapedName(section);
    if (escaped.empty()) out += "[General]\n";
    else if (EqualsNoCase(escaped, "general")) out += "[%General]\n";
    else out += "[" + escaped + "]\n";
    for (const auto& [name, value] : keys) out += EscapedName(name) + "=" + EscapedValue(*value) + "\n";
  }
  return out;
}

std::map<std::string, std::string> SettingsFile::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::map<std::string, std::string> values;
  std::string section;  // with its "/", or empty
  std::size_t pos = 0, start = 0, length = 0, equals = 0;
  while (NextLine(text, pos, start, length, equals)) {
    const std::string_view line = text.substr(start, length);
    if (line.front() == '[') {
      const auto close = line.find(']');
      const std::string_view name = Trimmed(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      if (EqualsNoCase(name, "general")) section.clear();
      else section = (EqualsNoCase(name, "%general") ? std::string(name.substr(1)) : UnescapedName(name)) + "/";
      continue;
    }
    if (equals == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, equals - start));
    values[section + UnescapedName(name)] = UnescapedValue(line.substr(equals - start + 1));
  }
  return values;
}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
  std::string text;
  std::error_code ignored;
  if (ReadText(path_, text, ignored)) values_ = Parse(text);
}

std::optional<std::string> SettingsFile::Get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SettingsFile::Apply(const Change& change, std::map<std::string, std::string>& values) {
  if (!change.remove) {
    values[change.key] = change.value;
    return;
  }
  values.erase(change.key);
  const std::string group = change.key + "/";
  for (auto it = values.lower_bound(group); it != values.end() && it->first.compare(0, group.size(), group) == 0;)
    it = values.erase(it);
}

void SettingsFile::Set(const std::string& key, std::string value) {
  changes_.push_back({false, key, std::move(value)});
  Apply(changes_.back(), values_);
}

void SettingsFile::Remove(const std::string& key) {
  changes_.push_back({true, key, {}});
  Apply(changes_.back(), values_);
}

bool SettingsFile::HasKeysIn(const std::string& group) const {
  const std::string prefix = group + "/";
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    if (it->first.find('/', prefix.size()) == std::string::npos) return true;
  return false;
}

bool SettingsFile::Save(std::error_code& error) {
  error.clear();
  if (changes_.empty()) return true;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return false;
  // One program saves at a time: the folder is locked while the file is read and replaced.
  const int lock = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  // What another program saved since is kept; a file that cannot be read is this program's view.
  std::map<std::string, std::string> merged = values_;
  std::string text;
  std::error_code readError;
  if (ReadText(path_, text, readError)) {
    merged = Parse(text);
    for (const Change& c : changes_) Apply(c, merged);
  } else if (readError == std::errc::no_such_file_or_directory) {
    merged.clear();
    for (const Change& c : changes_) Apply(c, merged);
  }
  const bool saved = WriteFileAtomically(path_, Format(merged), &error);
  if (lock >= 0) ::close(lock);
  if (!saved) return false;
  values_ = std::move(merged);
  changes_.clear();
  return true;
}

std::string SettingsNotSavedMessage(const std::string& path, std::error_code error) {
  return "File error while writing settings file " + path + " (" + FileErrorReason(error) + "); settings not saved.";
}

}  // namespace zq
