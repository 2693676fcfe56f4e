// Fuzz target of the settings store: the file is the program's INI file; the preferences,
// the recent-file list, the update settings and window positions are read from it as at
// start-up. The number formats read are applied as the charts apply them: every one must be
// usable (the reader puts the default in place of one that is not) and format a few values.
#include <QCoreApplication>

#include <cstdint>
#include <string>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/number_format.h"
#include "fuzz_support.h"
#include "platform/qt_services.h"
#include "shell/form_position.h"
#include "shell/recent_files.h"
#include "shell/update_check.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zq;
  const std::string path = fuzz::InputFile(data, size, ".ini");
  fuzz::Begin(size);
  {
    QtSettingsStore store(QString::fromStdString(path));
    Services::Install(nullptr, nullptr, nullptr, &store, nullptr, nullptr);
    State().preferences = State().preferenceDefaults;
    if (HasStoredPreferences()) ConfigurationSettings("GET", "All");
    const Preferences& p = State().preferences;
    for (const std::string* format : {&p.fmtX, &p.fmtY, &p.fmtZOriginal, &p.fmtZTransformed, &p.fmtZSVarOriginal,
                                      &p.fmtZSVarTransformed, &p.fmtDrift, &p.fmtX2, &p.fmtY2, &p.fmtZ2Original,
                                      &p.fmtZ2Transformed, &p.fmtZ2SVarOriginal, &p.fmtZ2SVarTransformed}) {
      fuzz::Check(IsUsableNumberFormat(*format), "the settings left a format that is not usable");
      for (double v : {0.0, -12.345, 6.02e23}) (void)FormatLabelNumber(v, AddFormatDecimal(*format));
    }
    ReadRecentFiles();
    ReadUpdateSettings();
    for (const char* window : {"frmTop", "frmDataWS", "frmKrig"})
      ParseFormPosition(LoadFormPositionText(window, ""), 1366 * 15, 768 * 15);
    GetLastTab("frmKrig", "tabMain");
    static MemorySettingsStore none;
    Services::Install(nullptr, nullptr, nullptr, &none, nullptr, nullptr);
  }
  fuzz::End();
  return 0;
}
