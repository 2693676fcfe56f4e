// Preferences and import defaults in the settings store: defaults from an empty store,
// SAVE/GET round trips of every group, the application-name case rule, unreadable values.
#include "core/configuration.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "core/analysis_state.h"
#include "core/status.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

using Configuration = test::ServicesTest;

// Every field changed away from its default.
Preferences Changed() {
  // The round-trip test compares whole objects with this one, so a field left at its default here
  // would hide a key that is never saved or read. A new preference needs a line here and, once
  // saved, a change in the key counts below.
  Preferences p;
  p.MissingValue = -1.25e-3;
  p.ToolTips = p.ShowAllWarnings = p.Subsample = p.GSLibOrder = p.ZNameInWindowsCaption = false;
  p.graphBackgroundColor = MakeRgb(1, 2, 3);
  p.windowBackgroundColor = MakeRgb(4, 5, 6);
  p.fmtXAuto = p.fmtYAuto = p.fmtZOriginalAuto = p.fmtZTransformedAuto = p.fmtZSVarOriginalAuto =
      p.fmtZSVarTransformedAuto = p.fmtDriftAuto = false;
  // Each pattern must make sense to the formatter, because GET replaces one that does not with the
  // default and the round trip would then differ.
  p.fmtX = "0.0";
  p.fmtY = "0.000";
  p.fmtZOriginal = "0.00E+00";
  p.fmtZTransformed = "##0.";
  p.fmtZSVarOriginal = "#0.0000";
  p.fmtZSVarTransformed = "0.000E+000";
  p.fmtDrift = "#0.000";
  p.wsDefaultSIDField = 9;
  p.wsDefaultXField = 8;
  p.wsDefaultYField = 7;
  p.wsDefaultZField = 6;
  p.wsDefaultZ2Field = 5;
  p.wsDefaultDriftField = 4;
  p.wsDefaultDataDecimals = 5;
  p.wsDefaultRebuildOnReassign = p.wsDefaultRebuildOnImport = false;
  p.wsDefaultSecXField = 11;
  p.wsDefaultSecYField = 12;
  p.wsDefaultSecDataField = 13;
  p.wsDefaultSecData2Field = 14;
  p.dupeContinueActionType = 5;
  p.dupeContinueAction = false;
  p.mapInputFileType = 3;
  // The colours use slots 1 to 15. Each gets its own value, such as (2, 4, 6) for slot 2, so two
  // keys that swapped slots would show.
  for (int n = 1; n <= 15; ++n) p.mapContourDefaultColor[n] = MakeRgb(n, 2 * n, 3 * n);
  p.mapContourIncludeColors = false;
  p.fmtX2Auto = p.fmtY2Auto = p.fmtZ2OriginalAuto = p.fmtZ2TransformedAuto =
      p.fmtZ2SVarOriginalAuto = p.fmtZ2SVarTransformedAuto = false;
  p.fmtX2 = "0.0000";
  p.fmtY2 = "#0.0";
  p.fmtZ2Original = "0.0E+00";
  p.fmtZ2Transformed = "##0.0";
  p.fmtZ2SVarOriginal = "#,##0.00";
  p.fmtZ2SVarTransformed = "0.000%";
  p.semOffset = true;
  p.semActiveLagPercent = 33;
  p.semNLagIntervals = 7;
  p.semSubsample = true;
  // A negative number, which has to come back from the store with its sign.
  p.semNSubsamples = -2;
  p.idwInverse = false;
  p.idwSmoothing = 0.25;
  p.idwPower = 2.5;
  p.autoAnisoMap = true;
  p.autoDrawMap = false;
  p.simUseDifferentSeed = true;
  p.simUseMultiGridRefinements = false;
  p.simNSimulations = 12;
  p.krgReportVarianceAsSD = false;
  return p;
}

// Twelve fields, matching the twelve keys that SAVE writes to the Import section. The tab, the
// semicolon and 1e30 must come back unchanged from the text in the store.
ImportSettings ChangedImport() {
  ImportSettings i;
  i.InputFileType = "excel";
  i.InputFormatType = 3;
  i.RecordFormat = 1;
  i.CharacterSeparator = ';';
  i.MissingType = 3;
  i.NumericMissing = 1e30;
  i.CharacterMissing = '*';
  i.HeaderFormat = 2;
  i.HeaderNumFixed = 4;
  i.FieldNameFormat = 1;
  i.FieldNameSeparator = '\t';
  i.FileExtension = "*.csv";
  return i;
}

// A store that keeps application names exactly as written, to see where each key went.
class ExactStore : public SettingsStore {
 public:
  // Looks up the three names as one case-sensitive triple, so "ZQWIN" and "ZQWin" are different
  // applications here. The fixture's own store treats them as one.
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override {
    auto it = values.find({std::string(app), std::string(section), std::string(key)});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Set(std::string_view app, std::string_view section, std::string_view key,
           std::string_view value) override {
    values[{std::string(app), std::string(section), std::string(key)}] = value;
  }
  // Removal does nothing: the test that uses this store only saves and looks up.
  void DeleteKey(std::string_view, std::string_view, std::string_view) override {}
  void DeleteSection(std::string_view, std::string_view) override {}
  // Ignores the names and answers true once anything at all is stored.
  bool HasSection(std::string_view, std::string_view) override { return !values.empty(); }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

TEST_F(Configuration, GetFromAnEmptyStoreGivesTheDefaults) {
  auto& s = State();
  // Starts away from the defaults, so that a GET which did nothing would be noticed.
  s.preferences = Changed();
  s.baseImport = ChangedImport();
  ConfigurationSettings("GET", "All");
  // An absent key gives the default, not the value held before. An unreadable number or flag,
  // tested further down, does keep the earlier value.
  EXPECT_EQ(s.preferences, s.preferenceDefaults);
  EXPECT_EQ(s.baseImport, s.baseImportDefaults);
  // The documented defaults themselves.
  const Preferences& d = s.preferenceDefaults;
  // Literal values are needed here, since the comparison above would also hold if the defaults
  // themselves had changed.
  EXPECT_EQ(d.MissingValue, -99);
  EXPECT_EQ(d.fmtX, "#0.00");
  EXPECT_EQ(std::tie(d.wsDefaultSIDField, d.wsDefaultXField, d.wsDefaultYField, d.wsDefaultZField),
            std::make_tuple(0, 1, 2, 3));
  EXPECT_EQ(d.dupeContinueActionType, 3);
  EXPECT_EQ(d.semNSubsamples, 10000);
  EXPECT_EQ(d.simNSimulations, 1000);
  EXPECT_EQ(d.mapContourDefaultColor[1], MakeRgb(0, 207, 255));
  EXPECT_EQ(d.mapContourDefaultColor[14], MakeRgb(144, 96, 207));
  EXPECT_FALSE(d.autoAnisoMap);
  EXPECT_TRUE(d.krgReportVarianceAsSD);
  EXPECT_EQ(s.baseImportDefaults.CharacterSeparator, ' ');
  EXPECT_EQ(s.baseImportDefaults.FileExtension, "*.dat");
}

TEST_F(Configuration, SaveThenGetRoundTripsEveryGroup) {
  auto& s = State();
  s.preferences = Changed();
  s.baseImport = ChangedImport();
  ConfigurationSettings("SAVE", "All");
  // Every key was written: 52 General keys and fmtNSDrift, 13 Analyses, 12 Import, 15 colours.
  std::map<std::string, int> perSection;
  // Keys have the form application, 0x1F, section, 0x1F, key. "zqwin" takes positions 0 to 4 and
  // the first separator 5, so a search from 6 finds the second separator and the cut keeps
  // application and section.
  for (const auto& [k, v] : services.settings.Values()) ++perSection[k.substr(0, k.find('\x1f', 6))];
  // The keys written under "ZQWIN" land in this same section, because the fixture's store folds
  // letter case.
  EXPECT_EQ(perSection["zqwin\x1fgeneral"], 53);
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
  // "a" of "analyses" would become part of the escape.
  EXPECT_EQ(perSection["zqwin\x1f" "analyses"], 13);
  EXPECT_EQ(perSection["zqwin\x1fimport"], 12);
  EXPECT_EQ(perSection["zqwin\x1fmapping"], 15);
  // SAVE writes the drift format under this key too, so it holds the fmtDrift text from Changed().
  EXPECT_EQ(services.settings.Get("ZQWin", "General", "fmtNSDrift").value_or(""), "#0.000");
  EXPECT_EQ(services.settings.Get("ZQWin", "Analyses", "idwSmoothing").value_or(""), "0.25");
  EXPECT_EQ(services.settings.Get("ZQWin", "General", "ToolTips").value_or(""), "False");

  for (const char* group : {"GENERAL", "ANALYSES", "IMPORT", "MAPCOLORS"}) {
    // Both objects go back to the defaults in each round, so whatever differs afterwards was read
    // by this one group.
    s.preferences = s.preferenceDefaults;
    s.baseImport = s.baseImportDefaults;
    ConfigurationSettings("GET", group);
    const Preferences want = Changed();
    const std::string g = group;
    if (g == "IMPORT") {
      EXPECT_EQ(s.baseImport, ChangedImport());
      EXPECT_EQ(s.preferences, s.preferenceDefaults);
    } else if (g == "MAPCOLORS") {
      EXPECT_EQ(s.preferences.mapContourDefaultColor, want.mapContourDefaultColor);
      EXPECT_EQ(s.preferences.mapContourIncludeColors, true);  // a General key
    } else if (g == "ANALYSES") {
      EXPECT_EQ(s.preferences.idwSmoothing, 0.25);
      EXPECT_EQ(s.preferences.idwPower, 2.5);
      EXPECT_EQ(s.preferences.simNSimulations, 12);
      EXPECT_FALSE(s.preferences.simUseMultiGridRefinements);
      // A General key, so reading Analyses alone leaves it at the default.
      EXPECT_EQ(s.preferences.fmtX, "#0.00");
      EXPECT_FALSE(s.preferences.autoAnisoMap == want.autoAnisoMap);  // autoAnisoMap is General
    } else {
      EXPECT_EQ(s.preferences.fmtDrift, "#0.000");
      EXPECT_EQ(s.preferences.MissingValue, -1.25e-3);
      EXPECT_TRUE(s.preferences.autoAnisoMap);
      EXPECT_FALSE(s.preferences.mapContourIncludeColors);
      // The colours have a group of their own, although mapContourIncludeColors, checked just
      // above, belongs to General.
      EXPECT_EQ(s.preferences.mapContourDefaultColor, s.preferenceDefaults.mapContourDefaultColor);
    }
  }
  s.preferences = s.preferenceDefaults;
  // The action and group words must work in lower case too.
  ConfigurationSettings("get", "all");
  EXPECT_EQ(s.preferences, Changed());
  EXPECT_EQ(s.baseImport, ChangedImport());
}

TEST_F(Configuration, PatternAndDuplicateKeysGoUnderTheCapitalisedNameAndReadBack) {
  ExactStore exact;
  // The fixture's store cannot tell the two spellings apart, so the exact one takes its place
  // while SAVE runs.
  Services::Install(nullptr, nullptr, nullptr, &exact, nullptr, nullptr);
  auto& s = State();
  s.preferences = Changed();
  ConfigurationSettings("SAVE", "GENERAL");
  // The format patterns and the two duplicate keys go under "ZQWIN" and must not appear under
  // "ZQWin" as well.
  for (const char* key : {"fmtX", "fmtZ2SVarTransformed", "fmtDrift", "fmtNSDrift",
                          "dupeContinueActionType", "dupeContinueAction"}) {
    EXPECT_TRUE(exact.Get("ZQWIN", "General", key)) << key;
    EXPECT_FALSE(exact.Get("ZQWin", "General", key)) << key;
  }
  // Other General keys stay under "ZQWin", even fmtXAuto, the flag that goes with the fmtX
  // pattern.
  for (const char* key : {"fmtXAuto", "MissingValue", "autoAnisoMap", "mapInputFileType"})
    EXPECT_TRUE(exact.Get("ZQWin", "General", key)) << key;
  // The exact store dies at the end of the test, so the fixture's store must be put back first.
  // The checks above are EXPECT, which lets this line run even after one has failed.
  Services::Install(nullptr, nullptr, nullptr, &services.settings, nullptr, nullptr);

  // Keys written under "ZQWIN" are read back under "ZQWin" by a case-blind store.
  services.settings.Set("ZQWIN", "GENERAL", "FMTX", "0.000");
  services.settings.Set("ZQWIN", "General", "dupeContinueActionType", "1");
  services.settings.Set("ZQWIN", "General", "fmtNSDrift", "0.0");  // never read
  ConfigurationSettings("GET", "General");
  EXPECT_EQ(s.preferences.fmtX, "0.000");
  EXPECT_EQ(s.preferences.dupeContinueActionType, 1);
  // The stored fmtNSDrift has no effect: with no fmtDrift key the field takes its default instead
  // of keeping "#0.000".
  EXPECT_EQ(s.preferences.fmtDrift, "#0.00");
}

TEST_F(Configuration, UnreadableValuesKeepThePreviousValue) {
  auto& s = State();
  auto& st = services.settings;
  // Only the keys listed here are stored. The others stay absent, which GET treats differently
  // from text it cannot read.
  const struct {
    const char* section;
    const char* key;
    const char* text;
  } stored[] = {
      {"General", "ToolTips", "yes"},           // unreadable flag: unchanged (false below)
      {"General", "ShowAllWarnings", "-1"},     // a number: true
      {"General", "Subsample", "0"},            // false
      {"General", "GSLibOrder", "TRUE"},        // any letter case
      {"General", "wsDefaultXField", "abc"},    // unreadable: unchanged
      {"General", "wsDefaultYField", "99999999999"},  // beyond 32 bits: unchanged
      {"General", "wsDefaultZField", " 12 "},
      {"General", "MissingValue", "-9,5"},      // the comma form of a comma locale
      {"Analyses", "idwSmoothing", "2.5"},
      {"Analyses", "idwPower", "word"},         // unchanged
      {"Import", "baseImportCharacterSeparator", ""},
      {"Import", "baseImportCharacterMissing", ";;"},
      {"Mapping", "mapContourDefaultColor3", "x"},
  };
  for (const auto& v : stored) st.Set("ZQWin", v.section, v.key, v.text);
  // These starting values tell a kept field from a reset one. For example, wsDefaultXField holds
  // 17 while its default is 1: after GET, 17 means kept and 1 would mean reset.
  s.preferences.ToolTips = false;
  s.preferences.wsDefaultXField = 17;
  s.preferences.wsDefaultYField = 18;
  s.preferences.idwPower = 3;
  s.preferences.mapContourDefaultColor[3] = 42;
  s.preferences.wsDefaultSecXField = 40;  // absent key: back to the default, not kept
  ConfigurationSettings("GET", "All");
  EXPECT_FALSE(s.preferences.ToolTips);
  EXPECT_TRUE(s.preferences.ShowAllWarnings);
  EXPECT_FALSE(s.preferences.Subsample);
  EXPECT_TRUE(s.preferences.GSLibOrder);
  EXPECT_EQ(s.preferences.wsDefaultXField, 17);
  EXPECT_EQ(s.preferences.wsDefaultYField, 18);
  // Blanks around a number are ignored, so " 12 " reads as 12.
  EXPECT_EQ(s.preferences.wsDefaultZField, 12);
  // The comma is read as the decimal point, giving -9.5 rather than -9 or a rejected value.
  EXPECT_EQ(s.preferences.MissingValue, -9.5);
  EXPECT_EQ(s.preferences.idwSmoothing, 2.5);
  EXPECT_EQ(s.preferences.idwPower, 3);
  EXPECT_EQ(s.baseImport.CharacterSeparator, ' ');
  // The field holds one character, so a stored text of two is cut down to one.
  EXPECT_EQ(s.baseImport.CharacterMissing, ';');
  EXPECT_EQ(s.preferences.mapContourDefaultColor[3], 42);
  EXPECT_EQ(s.preferences.wsDefaultSecXField, 1);
}

// A format pattern the formatter cannot make sense of (one changed byte in the settings file)
// reads as the field's default; the other format keys are read as they stand.
TEST_F(Configuration, FormatsThatMakeNoSenseReadAsTheDefault) {
  auto& s = State();
  auto& st = services.settings;
  s.preferenceDefaults.fmtY = "#0.000";  // the default a field falls back to, not "#0.00"
  st.Set("ZQWin", "General", "fmtXAuto", "False");
  // Ends in a backslash with nothing left for it to escape.
  st.Set("ZQWin", "General", "fmtX", "#0.0\\");
  // The quote opens literal text that is never closed.
  st.Set("ZQWin", "General", "fmtY", "\"0.00");
  // Plain letters without a single digit placeholder.
  st.Set("ZQWin", "General", "fmtZ2SVarOriginal", "words");
  st.Set("ZQWin", "General", "fmtZOriginal", "0.0E+00");
  // Unlike an unreadable number or flag, a senseless pattern does not keep the earlier value. Each
  // field takes its own entry in preferenceDefaults, so fmtX becomes "#0.00" but fmtY "#0.000".
  ConfigurationSettings("GET", "All");
  // The flag is a separate key and keeps its stored False even though the pattern beside it was
  // replaced.
  EXPECT_FALSE(s.preferences.fmtXAuto);
  EXPECT_EQ(s.preferences.fmtX, "#0.00");
  EXPECT_EQ(s.preferences.fmtY, "#0.000");
  EXPECT_EQ(s.preferences.fmtZ2SVarOriginal, "#0.00");
  EXPECT_EQ(s.preferences.fmtZOriginal, "0.0E+00");
}

TEST_F(Configuration, ResetIsPerGroupAndLeavesTheStoreAlone) {
  auto& s = State();
  s.preferences = Changed();
  s.baseImport = ChangedImport();
  ConfigurationSettings("Reset", "MAPCOLORS");
  EXPECT_EQ(s.preferences.mapContourDefaultColor, s.preferenceDefaults.mapContourDefaultColor);
  // Still false, because this flag is reset with General and not with the colours; the next reset
  // brings it back to true.
  EXPECT_FALSE(s.preferences.mapContourIncludeColors);
  ConfigurationSettings("RESET", "general");
  EXPECT_TRUE(s.preferences.mapContourIncludeColors);
  EXPECT_EQ(s.preferences.idwPower, 2.5);  // Analyses untouched
  ConfigurationSettings("RESET", "Analyses");
  ConfigurationSettings("RESET", "Import");
  // After the four group resets both objects equal their defaults as a whole, so no field falls
  // outside the groups.
  EXPECT_EQ(s.preferences, s.preferenceDefaults);
  EXPECT_EQ(s.baseImport, s.baseImportDefaults);
  // RESET works in memory only. Nothing is written, so it takes a SAVE to put the defaults in the
  // store.
  EXPECT_TRUE(services.settings.Values().empty());
}

TEST_F(Configuration, UnknownWordsDoNothingButBalanceTheBusyState) {
  auto& s = State();
  s.preferences = Changed();
  // First an unknown action with a known group, then the reverse. Neither may touch the
  // preferences, the store or the status text.
  ConfigurationSettings("LOAD", "All");
  ConfigurationSettings("GET", "Colours");
  EXPECT_EQ(s.preferences, Changed());
  // Even a call that does nothing must end any busy state it began; a depth above 0 would leave
  // the program marked busy.
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_TRUE(services.settings.Values().empty());
  EXPECT_TRUE(services.status.history.empty());

  // GET reports its progress while this flag is set, and the empty string at the end clears the
  // message.
  s.initializing = true;
  ConfigurationSettings("GET", "All");
  EXPECT_EQ(services.status.history,
            (std::vector<std::string>{"Initializing configuration; please wait....", ""}));
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(Configuration, StartupStoresTheDefaultsOnTheFirstRunOnly) {
  auto& s = State();
  EXPECT_FALSE(HasStoredPreferences());
  // Set away from the defaults, so the check after startup proves that they were loaded.
  s.preferences = Changed();
  LoadPreferencesAtStartup();
  EXPECT_TRUE(HasStoredPreferences());
  EXPECT_EQ(s.preferences, s.preferenceDefaults);
  // The first run also writes the defaults out, so HasStoredPreferences() turns true and the next
  // start reads instead of storing.
  EXPECT_EQ(services.settings.Get("ZQWin", "Analyses", "semNSubsamples").value_or(""), "10000");

  // With preferences already stored, the second start must read 500 and not write 10000 over it.
  services.settings.Set("ZQWin", "Analyses", "semNSubsamples", "500");
  LoadPreferencesAtStartup();
  EXPECT_EQ(s.preferences.semNSubsamples, 500);
}

}  // namespace
}  // namespace zq
