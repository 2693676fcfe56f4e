// The program's INI settings store: a SAVE in one run is read back by the next, the
// capitalised application name included; its file is read and written in the layout of Qt's
// settings class, both ways; a save that fails keeps the old file whole and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <filesystem>
#include <fstream>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "platform/qt_services.h"
#include "core/settings_file.h"
#include "support/fault_injection.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using SettingsIni = test::ServicesTest;

TEST_F(SettingsIni, PreferencesSurviveARestartInTheIniFile) {
  const auto ini = std::filesystem::temp_directory_path() /
                   ("zq_settings_" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(ini);
  auto& s = State();
  {
    QtSettingsStore store(QString::fromStdString(ini.string()));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    EXPECT_FALSE(HasStoredPreferences());
    s.preferences.fmtX = "#,##0.00";  // a comma and a "#" inside a value
    s.preferences.fmtDrift = "0.000E+00";
    s.preferences.idwSmoothing = 0.25;
    s.preferences.MissingValue = -1e30;
    s.preferences.dupeContinueActionType = 5;
    s.preferences.mapContourDefaultColor[15] = MakeRgb(1, 2, 3);
    s.baseImport.CharacterSeparator = ';';
    s.baseImport.FieldNameSeparator = ' ';
    ConfigurationSettings("SAVE", "All");
  }
  const Preferences saved = s.preferences;
  const ImportSettings savedImport = s.baseImport;
  s.preferences = s.preferenceDefaults;
  s.baseImport = s.baseImportDefaults;
  {
    QtSettingsStore store(QString::fromStdString(ini.string()));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    EXPECT_TRUE(HasStoredPreferences());
    ConfigurationSettings("GET", "All");
  }
  Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
  EXPECT_EQ(s.preferences, saved);
  EXPECT_EQ(s.baseImport, savedImport);

  QFile f(QString::fromStdString(ini.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("idwsmoothing=0.25")) << text.toStdString();
  EXPECT_FALSE(text.contains("ZQWIN")) << "one section for both spellings";
  std::filesystem::remove(ini);
}

// The one-character import settings keep any character through the file and a restart, and a
// file an earlier build wrote still reads: a character of one byte as it was, and a character
// cut to its first byte (which the reader cannot make a character of) as the default.
TEST_F(SettingsIni, OneCharacterImportSettingsKeepTheirCharacterAcrossARestart) {
  const auto ini = std::filesystem::temp_directory_path() /
                   ("zq_settings_chars_" + std::to_string(::getpid()) + ".ini");
  auto& s = State();
  auto restart = [&] {
    s.baseImport = s.baseImportDefaults;
    QtSettingsStore store(QString::fromStdString(ini.string()));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    ConfigurationSettings("GET", "IMPORT");
    Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
  };
  for (const char* c : {"\u00A7", "\u00A6", "\u00B7", "\u20AC", "\U0001F600", ";", "\t"}) {
    SCOPED_TRACE(c);
    std::filesystem::remove(ini);
    {
      QtSettingsStore store(QString::fromStdString(ini.string()));
      Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
      s.baseImport.CharacterSeparator = *OneCharacter::First(c);
      s.baseImport.CharacterMissing = *OneCharacter::First(c);
      s.baseImport.FieldNameSeparator = *OneCharacter::First(c);
      ConfigurationSettings("SAVE", "IMPORT");
    }
    const ImportSettings saved = s.baseImport;
    restart();
    EXPECT_EQ(s.baseImport, saved);
    EXPECT_EQ(s.baseImport.CharacterSeparator.Text(), c);
  }
  // Files of earlier builds: "\xC2" is "§" cut to its first byte, "\xEF" what the next save of
  // that build kept of the replacement character the reader made of it.
  const struct {
    std::string value;
    OneCharacter read;
  } earlier[] = {{"\";\"", ';'}, {"*x", '*'}, {"", ' '}, {"\xC2", s.baseImportDefaults.CharacterMissing},
                 {"\xEF", s.baseImportDefaults.CharacterMissing}, {"\xEF\xBF\xBD", s.baseImportDefaults.CharacterMissing},
                 {"\u00A7", *OneCharacter::First("\u00A7")}};
  for (const auto& e : earlier) {
    SCOPED_TRACE(e.value);
    {
      std::ofstream f(ini, std::ios::binary | std::ios::trunc);
      f << "[zqwin_import]\nbaseimportcharactermissing=" << e.value << "\n";
    }
    restart();
    EXPECT_EQ(s.baseImport.CharacterMissing, e.read);
  }
  std::filesystem::remove(ini);
}

// Values and names that each need the layout's escapes, quotes or sections.
const std::vector<std::pair<std::string, std::string>>& TrickySettings() {
  static const std::vector<std::pair<std::string, std::string>> cases = {
      {"zqwin_general/fmtx", "#,##0.00"},
      {"zqwin_general/empty", ""},
      {"zqwin_general/blanks", "  both ends  "},
      {"zqwin_general/separators", "a;b=c,d"},
      {"zqwin_general/quotes", "say \"hi\" 'there'"},
      {"zqwin_general/backslash", "C:\\data\\x.par"},
      {"zqwin_general/controls", "tab\tline\nreturn\rbell\a\x01" "9end\x1f" "f"},
      {"zqwin_general/nul", std::string("a\0" "1b", 4)},
      {"zqwin_general/at", "@at"},
      {"zqwin_general/atat", "@@two"},
      {"zqwin_general/bytes", "@ByteArray(x)"},
      {"zqwin_general/letters", "Z\u00e4hler \u20ac \u00b0C"},
      {"zqwin_general/brackets", "[not a section]"},
      {"zqwin_general/percent", "100% ; not a comment"},
      {"zqwin_files/filename1", "/home/ann/my data/site.par"},
      {"zqwin_general/key with blanks & signs", "v"},
      {"zqwin_general/\u00fcber", "umlaut in the name"},
      {"zqwin_general/\u20acuro", "beyond Latin-1 in the name"},
      {"zqwin_general/sub/inner", "a group inside a section"},
      {"General/key", "a section named General"},
      {"top", "no section"},
  };
  return cases;
}

std::string Temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zq_settings_" + std::to_string(::getpid()) + "_" + name)).string();
}

TEST(SettingsFileLayout, QtReadsWhatTheStoreWritesAndTheStoreReadsWhatQtWrites) {
  const std::string ours = Temp("ours.ini"), qts = Temp("qt.ini");
  std::map<std::string, std::string> values(TrickySettings().begin(), TrickySettings().end());
  std::ofstream(ours, std::ios::binary) << SettingsFile::Format(values);
  {
    QSettings qt(QString::fromStdString(ours), QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    EXPECT_EQ(qt.allKeys().size(), static_cast<qsizetype>(values.size()));
    for (const auto& [key, value] : values)
      EXPECT_EQ(qt.value(QString::fromStdString(key)).toString().toStdString(), value) << key;
  }
  {
    QSettings qt(QString::fromStdString(qts), QSettings::IniFormat);
    qt.clear();
    for (const auto& [key, value] : values)
      qt.setValue(QString::fromStdString(key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  }
  std::ifstream in(qts, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(SettingsFile::Parse(text), values) << text;
  // What is written by hand: comments, blanks, lists, line ends of other systems.
  EXPECT_EQ(SettingsFile::Parse("; a comment\r\n[zqwin_general]\r\n  fmtx = #0.0  ; the X format\r\n"
                                "list=a, b ,c\n[General]\nk=\"q\"\n"),
            (std::map<std::string, std::string>{{"zqwin_general/fmtx", "#0.0"}, {"zqwin_general/list", "a, b, c"},
                                                {"k", "q"}}));
  std::filesystem::remove(ours);
  std::filesystem::remove(qts);
}

using SettingsStoreFaults = test::ServicesTest;

TEST_F(SettingsStoreFaults, ASaveThatFailsKeepsTheOldFileAndSaysSo) {
  test::WriterUnderTest w;
  w.fileName = "ZQWin.ini";
  w.write = [this](const std::string& target) {
    services.messages.shown.clear();
    QtSettingsStore store(QString::fromStdString(target));
    store.Set("ZQWin", "General", "fmtX", std::string(3000, '0'));  // beyond the file-size limit
    const bool saved = store.Sync();
    EXPECT_EQ(store.Sync(), saved);  // a failure is said once, not at every later save
    // As the program's file error, with the reason.
    const auto said = std::count_if(services.messages.shown.begin(), services.messages.shown.end(),
                                    [](const test::ShownMessage& m) { return m.title == titles::FileAlert; });
    EXPECT_EQ(said, saved ? 0 : 1);
    if (!saved) {
      EXPECT_TRUE(services.messages.Saw("File error while writing settings file " + target));
    }
    return saved;
  };
  w.checkWritten = [](const std::string& target) {
    QtSettingsStore store(QString::fromStdString(target));
    EXPECT_EQ(store.Get("ZQWin", "General", "fmtX"), std::string(3000, '0'));
  };
  test::ExpectWriterSurvivesFaults(w);
}

TEST_F(SettingsStoreFaults, PreferencesThatCannotBeSavedAreReportedAndTheOldOnesKept) {
  auto& s = State();
  const std::filesystem::path folder = Temp("folder");
  std::filesystem::remove_all(folder);
  const std::string ini = (folder / "ZQWin.ini").string();
  {
    QtSettingsStore store(QString::fromStdString(ini));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    s.preferences.fmtX = "#0.0";
    ConfigurationSettings("SAVE", "All");
    EXPECT_TRUE(store.Sync());
  }
  std::ifstream in(ini, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(old.find("fmtx=#0.0"), std::string::npos);
  auto readBack = [&] {
    QtSettingsStore store(QString::fromStdString(ini));
    return store.Get("ZQWin", "General", "fmtX").value_or("");
  };

  // Under a file-size limit: not a settings file cut at the limit.
  services.messages.shown.clear();
  s.preferences.fmtX = "#0.000";
  test::faults::WithFileSizeLimit(old.size() / 2, [&] {
    QtSettingsStore store(QString::fromStdString(ini));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    ConfigurationSettings("SAVE", "All");
    return store.Sync();
  });
  EXPECT_TRUE(services.messages.Saw("settings not saved", titles::FileAlert));
  EXPECT_EQ(readBack(), "#0.0");

  // In a folder that cannot be written.
  {
    test::faults::ReadOnlyFolder readOnly(folder);
    if (readOnly.ok()) {
      services.messages.shown.clear();
      QtSettingsStore store(QString::fromStdString(ini));
      Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
      ConfigurationSettings("SAVE", "All");
      EXPECT_FALSE(store.Sync());
      // The cause as it is: a file system mounted read-only (as root), else a refused permission.
      const std::string cause = ::geteuid() == 0 ? "(Read-only file system)" : "(Permission for access denied)";
      EXPECT_TRUE(services.messages.Saw("File error while writing settings file " + ini + " " + cause +
                                            "; settings not saved.",
                                        titles::FileAlert));
      Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
    }
  }
  Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);
  EXPECT_EQ(readBack(), "#0.0");
  std::ifstream again(ini, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), old);
  std::filesystem::remove_all(folder);
}

// A settings file kept elsewhere and linked into place (a dotfiles folder, a shared
// configuration): a save writes the file behind the links and leaves the links as they were.
TEST_F(SettingsStoreFaults, ASettingsFileThatIsALinkStaysALinkAndItsFileTakesTheSave) {
  namespace fs = std::filesystem;
  const fs::path root = Temp("linked");
  fs::remove_all(root);
  fs::create_directories(root / "config" / "ZQWin");
  fs::create_directories(root / "dotfiles");
  const fs::path real = root / "dotfiles" / "zqwin.ini";
  std::ofstream(real, std::ios::binary) << "[zqwin_general]\nfmtx=#0.0\nmissingvalue=-99\n";
  ::chmod(real.c_str(), 0640);
  // A chain: the settings file links (relatively) to a second link, which names the file.
  const fs::path ini = root / "config" / "ZQWin" / "ZQWin.ini";
  fs::create_symlink(real, root / "config" / "current.ini");
  fs::create_symlink("../current.ini", ini);
  {
    QtSettingsStore store(QString::fromStdString(ini.string()));
    EXPECT_EQ(store.Get("ZQWin", "General", "fmtX"), "#0.0");
    store.Set("ZQWin", "General", "fmtX", "#0.000");
    EXPECT_TRUE(store.Sync());
  }
  ASSERT_TRUE(fs::is_symlink(ini)) << "the link was replaced by a file";
  EXPECT_EQ(fs::read_symlink(ini), "../current.ini");
  EXPECT_TRUE(fs::is_symlink(root / "config" / "current.ini"));
  EXPECT_EQ(SettingsFile::Parse(test::faults::ReadFile(real)),
            (std::map<std::string, std::string>{{"zqwin_general/fmtx", "#0.000"},
                                                {"zqwin_general/missingvalue", "-99"}}));
  EXPECT_EQ(test::faults::Mode(real), 0640u);
  EXPECT_EQ(test::faults::Names(root / "dotfiles"), std::set<std::string>{"zqwin.ini"});
  EXPECT_EQ(test::faults::Names(root / "config" / "ZQWin"), std::set<std::string>{"ZQWin.ini"});

  // A link to a file not made yet: the save makes it.
  const fs::path fresh = root / "dotfiles" / "fresh.ini";
  fs::remove(ini);
  fs::create_symlink(fresh, ini);
  {
    QtSettingsStore store(QString::fromStdString(ini.string()));
    store.Set("ZQWin", "General", "fmtY", "#0");
    EXPECT_TRUE(store.Sync());
  }
  EXPECT_TRUE(fs::is_symlink(ini));
  EXPECT_EQ(SettingsFile::Parse(test::faults::ReadFile(fresh)).at("zqwin_general/fmty"), "#0");

  // Links that point at each other: nothing to write, and the message says why.
  fs::remove(ini);
  fs::create_symlink("loop.ini", ini);
  fs::create_symlink("ZQWin.ini", root / "config" / "ZQWin" / "loop.ini");
  services.messages.shown.clear();
  {
    QtSettingsStore store(QString::fromStdString(ini.string()));
    store.Set("ZQWin", "General", "fmtY", "#0.0");
    EXPECT_FALSE(store.Sync());
  }
  EXPECT_TRUE(services.messages.Saw("File error while writing settings file " + ini.string() +
                                        " (Path inaccessible); settings not saved.",
                                    titles::FileAlert));
  EXPECT_TRUE(fs::is_symlink(ini));
  fs::remove_all(root);
}

TEST(SettingsStoreMessages, TheReasonNamesTheCause) {
  const std::pair<std::errc, const char*> cases[] = {
      {std::errc::read_only_file_system, "Read-only file system"},
      {std::errc::permission_denied, "Permission for access denied"},
      {std::errc::operation_not_permitted, "Permission for access denied"},
      {std::errc::no_space_on_device, "Disk full"},
      {std::errc::file_too_large, "File too large"},
      {std::errc::no_such_file_or_directory, "File not found"},
      {std::errc::too_many_symbolic_link_levels, "Path inaccessible"},
  };
  for (const auto& [code, reason] : cases)
    EXPECT_EQ(SettingsNotSavedMessage("/h/ZQWin.ini", std::make_error_code(code)),
              std::string("File error while writing settings file /h/ZQWin.ini (") + reason + "); settings not saved.");
  EXPECT_EQ(SettingsNotSavedMessage("/h/ZQWin.ini", std::error_code(EDQUOT, std::generic_category())),
            "File error while writing settings file /h/ZQWin.ini (Disk quota exceeded); settings not saved.");
}

TEST_F(SettingsStoreFaults, TwoProgramsSavingKeepEachOthersSettings) {
  const std::string ini = Temp("shared.ini");
  std::filesystem::remove(ini);
  QtSettingsStore first(QString::fromStdString(ini)), second(QString::fromStdString(ini));
  first.Set("ZQWin", "Files", "FileName1", "/a.par");
  second.Set("ZQWin", "General", "fmtX", "#0.0");
  second.DeleteSection("ZQWin", "Files");  // only what it had, and nothing the other saves later
  EXPECT_TRUE(second.Sync());
  EXPECT_TRUE(first.Sync());
  QtSettingsStore later(QString::fromStdString(ini));
  EXPECT_EQ(later.Get("ZQWin", "Files", "FileName1"), "/a.par");
  EXPECT_EQ(later.Get("ZQWin", "General", "fmtX"), "#0.0");
  std::filesystem::remove(ini);
}

}  // namespace
}  // namespace zq
