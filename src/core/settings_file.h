// The program's settings file (~/.config/ZQWin/ZQWin.ini): text values under keys
// "group/name" in the INI layout of Qt's settings class, which reads what this writes and
// wrote the files of earlier versions that this reads.
//
// Changes are kept in memory until Save, which writes the file through the atomic writer: a
// full disk, a folder that cannot be written or a file-size limit leave the old file whole and
// the changes pending, and Save says why. What another running program saved in the meantime
// is kept: Save puts this program's changes on top of the file as it then is. A settings file
// that is a symbolic link stays one: Save replaces the file it points at.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zq {

class SettingsFile {
 public:
  // Reads the file; a missing or unreadable file holds nothing.
  explicit SettingsFile(std::string path);

  const std::string& path() const { return path_; }
  std::optional<std::string> Get(const std::string& key) const;
  void Set(const std::string& key, std::string value);
  // Removes the key and every key of the group of that name ("zqwin_general" removes
  // "zqwin_general/fmtx").
  void Remove(const std::string& key);
  // Whether the group holds a key of its own (not only keys of groups inside it).
  bool HasKeysIn(const std::string& group) const;
  // Whether there are changes that Save has not written yet.
  bool HasChanges() const { return !changes_.empty(); }

  // Writes the changes into the file. On failure the file is left as it was, the changes stay
  // (a later Save tries again) and `error` holds the platform's reason.
  bool Save(std::error_code& error);

  // The INI text of a set of values, and the values of an INI text.
  static std::string Format(const std::map<std::string, std::string>& values);
  static std::map<std::string, std::string> Parse(std::string_view text);

 private:
  struct Change {
    bool remove = false;
    std::string key, value;
  };
  static void Apply(const Change& change, std::map<std::string, std::string>& values);

  std::string path_;
  std::map<std::string, std::string> values_;
  std::vector<Change> changes_;
};

// "File error while writing settings file <path> (<reason>); settings not saved."
std::string SettingsNotSavedMessage(const std::string& path, std::error_code error);

}  // namespace zq
