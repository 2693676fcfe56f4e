// The preferences through the program's own INI settings store: a SAVE in one run is read
// back by the next, the capitalised application name included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <filesystem>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "platform/qt_services.h"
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

}  // namespace
}  // namespace zq
