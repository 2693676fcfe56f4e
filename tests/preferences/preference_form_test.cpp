// The preferences dialog's contents without its controls: the filling, the resets, what OK
// stores and carries out, and Cancel's snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "preferences/preference_form.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// These tests drive the preferences dialog's logic without its window, through a form of plain
// texts and flags. A case sets the live records in State(), copies them into a form with Opened(),
// edits the form as a user would, and hands it to Ok(), which stores it. The checks then look at
// two places: the live records and the scripted settings store. Order matters, because a form is a
// copy taken at that moment: a case that changes records afterwards must open a new one. The last
// case covers the resets, which work on the form, and the snapshot that Cancel restores.
class PreferenceFormTest : public test::ServicesTest {
 protected:
  // What the store holds for a key.
  std::string Stored(const std::string& section, const std::string& key) {
    const auto v = services.settings.Get("ZQWin", section, key);
    return v ? *v : "<none>";
  }
  PreferenceForm Opened() { return FillPreferenceForm(State().preferences, State().baseImport); }
  void Ok(const PreferenceForm& f) { StorePreferenceForm(f, effects); }

  // GoogleTest builds a new fixture for each test, so callbacks assigned in one case do not reach
  // the next. Most cases leave them unassigned.
  PreferenceEffects effects;
};

TEST_F(PreferenceFormTest, OpensWithTheRecordsAsText) {
  auto& p = State().preferences;
  p.fmtZOriginal = "#0.000";
  p.fmtX = "#0";
  p.fmtYAuto = false;
  p.idwInverse = false;
  p.idwSmoothing = 0.25;
  State().baseImport.InputFormatType = 7;
  const PreferenceForm f = Opened();
  EXPECT_EQ(f.missingValue, "-99");
  // The box shows the number of zeros after the point: "#0.000" gives 3 and "#0" gives 0. Y was
  // given no pattern here and shows the 2 of its default.
  EXPECT_EQ(f.formatDecimals[kFormatZ], "3");
  EXPECT_EQ(f.formatDecimals[kFormatX], "0");
  EXPECT_EQ(f.formatDecimals[kFormatY], "2");
  EXPECT_TRUE(f.formatAutomatic[kFormatX]);
  EXPECT_FALSE(f.formatAutomatic[kFormatY]);
  // The order is sample ID, X, Y, Z, covariate, drift; 0 stands for no column.
  EXPECT_EQ(f.columns, (ColumnTexts{"0", "1", "2", "3", "0", "0"}));
  EXPECT_EQ(f.nSubsamples, "10000") << "no digit grouping";
  EXPECT_EQ(f.nSimulations, "1000");
  EXPECT_EQ(f.idwSmoothing, "0.25");
  // The form holds the opposite of the record: idwInverse is false, so the normal choice is the
  // selected one.
  EXPECT_TRUE(f.idwNormal);
  EXPECT_EQ(f.presetIndex, -1) << "a stored preset outside the list selects nothing";
  EXPECT_EQ(f.fileExtension, "*.dat");
}

TEST_F(PreferenceFormTest, OkStoresFormatsAsTheirRowsSay) {
  auto& p = State().preferences;
  p.fmtY = "#0.0000";
  PreferenceForm f = Opened();
  f.formatAutomatic[kFormatX] = false;
  f.formatDecimals[kFormatX] = "0";
  f.formatAutomatic[kFormatZ] = false;
  f.formatDecimals[kFormatZ] = "3";
  f.formatDecimals[kFormatY] = "1";  // "Automatic" stays selected: the box is not read
  f.formatAutomatic[kFormatDrift] = false;
  f.formatDecimals[kFormatDrift] = "x";  // no number: the flag goes off, the pattern stays
  Ok(f);
  EXPECT_EQ(p.fmtX, "#0");
  EXPECT_FALSE(p.fmtXAuto);
  EXPECT_EQ(p.fmtZOriginal, "#0.000");
  EXPECT_FALSE(p.fmtZOriginalAuto);
  EXPECT_FALSE(p.fmtZSVarOriginalAuto) << "the semivariance format follows the Z row";
  EXPECT_EQ(p.fmtY, "#0.0000");
  EXPECT_TRUE(p.fmtYAuto);
  EXPECT_EQ(p.fmtDrift, "#0.00");
  EXPECT_FALSE(p.fmtDriftAuto);
  EXPECT_EQ(Stored("General", "fmtZOriginal"), "#0.000");
  EXPECT_EQ(Stored("General", "fmtZOriginalAuto"), "False");
  // The drift pattern is stored under fmtNSDrift, which is not the member's name, and it is
  // written even though "x" left it unchanged.
  EXPECT_EQ(Stored("General", "fmtNSDrift"), "#0.00");
}

TEST_F(PreferenceFormTest, OkStoresEveryFieldAndKeepsWhatIsNoNumber) {
  auto& p = State().preferences;
  bool captions = false;
  std::vector<Rgb> windowColours, replaced;
  effects.refreshWindowCaptions = [&] { captions = true; };
  effects.setWindowBackground = [&](Rgb c) { windowColours.push_back(c); };
  effects.replaceGraphBackground = [&](Rgb old) { replaced.push_back(old); };
  // Both notices start off, so finding them on after OK shows that OK did it. The case never sets
  // showAllWarnings, so the form has to open with it ticked even when both are off.
  p.Subsample = p.GSLibOrder = false;
  PreferenceForm f = Opened();
  // Text that is no number must leave the record alone: -99 stays in the record and is what the
  // store receives.
  f.missingValue = "abc";
  f.toolTips = false;
  f.zNameInWindowTitle = false;
  f.columns = {"4", "1", "2", "3", "5", "0"};
  f.dataDecimals = "3";
  f.rebuildOnImport = false;
  f.activeLagPercent = "40";
  f.nLagIntervals = "12";
  f.nSimulations = "50";
  f.useDifferentSeed = true;
  f.useMultigridRefinements = false;
  f.idwNormal = true;
  // Above the range on purpose: 250 is cut to 100 in both the record and the store, not rejected
  // like "abc".
  f.idwPower = "250";
  f.idwSmoothing = "0.5";
  f.autoAnisoMap = true;
  f.autoDrawMap = false;
  f.reportVarianceAsSD = false;
  Ok(f);
  EXPECT_EQ(p.MissingValue, -99);
  EXPECT_FALSE(p.ToolTips);
  EXPECT_TRUE(p.Subsample && p.GSLibOrder) << "Show all warnings turns both notices on";
  EXPECT_TRUE(captions);
  EXPECT_EQ(windowColours.size(), 1u) << "the main window's colour is set even unchanged";
  EXPECT_TRUE(replaced.empty()) << "the graph colour did not change";
  EXPECT_EQ(p.wsDefaultSIDField, 4);
  EXPECT_EQ(p.wsDefaultZ2Field, 5);
  EXPECT_EQ(p.wsDefaultDataDecimals, 3);
  EXPECT_FALSE(p.wsDefaultRebuildOnImport);
  EXPECT_EQ(p.semActiveLagPercent, 40);
  EXPECT_EQ(p.semNLagIntervals, 12);
  EXPECT_EQ(p.simNSimulations, 50);
  EXPECT_TRUE(p.simUseDifferentSeed);
  EXPECT_FALSE(p.simUseMultiGridRefinements);
  EXPECT_FALSE(p.idwInverse);
  EXPECT_EQ(p.idwPower, 100) << "the caption's range 0-100";
  EXPECT_EQ(p.idwSmoothing, 0.5);
  EXPECT_TRUE(p.autoAnisoMap);
  EXPECT_FALSE(p.autoDrawMap);
  EXPECT_FALSE(p.krgReportVarianceAsSD);
  EXPECT_EQ(Stored("General", "MissingValue"), "-99");
  EXPECT_EQ(Stored("General", "wsDefaultSIDField"), "4");
  EXPECT_EQ(Stored("Analyses", "simNSimulations"), "50");
  EXPECT_EQ(Stored("Analyses", "idwPower"), "100");

  // Unticking "Show all warnings" leaves both notices as they are; a new graph colour
  // reaches the graphs that had the old one.
  p.Subsample = false;
  f = Opened();
  f.showAllWarnings = false;
  // Copied before OK overwrites the record, because the callback must receive the colour being
  // replaced, not the new one.
  const Rgb old = p.graphBackgroundColor;
  f.graphBackground = MakeRgb(128, 128, 128);
  Ok(f);
  EXPECT_FALSE(p.Subsample);
  EXPECT_TRUE(p.GSLibOrder);
  EXPECT_EQ(replaced, std::vector<Rgb>{old});
}

TEST_F(PreferenceFormTest, OkAppliesTheImportPreset) {
  auto& b = State().baseImport;
  // Moved off its default so that the comparison below can show the preset putting it back.
  b.InputFileType = "excel";
  PreferenceForm f = Opened();
  f.presetIndex = 1;  // GeoEas
  f.fileExtension = "*.txt";
  Ok(f);
  // Starting from the defaults makes the comparison cover the whole struct: a field not listed
  // here must have returned to its default, not merely stayed as it was.
  ImportSettings want = State().baseImportDefaults;
  want.InputFormatType = 1;
  want.RecordFormat = 0;
  want.CharacterSeparator = ',';
  want.MissingType = 0;
  want.HeaderFormat = 3;
  want.FieldNameFormat = 8;
  want.FileExtension = "*.txt";
  EXPECT_EQ(b, want) << "the type word returns to its default; the shown pattern survives";
  EXPECT_EQ(Stored("Import", "baseImportInputFormatType"), "1");

  // "Custom" reads the group as last saved.
  services.settings.Set("ZQWin", "Import", "baseImportRecordFormat", "1");
  b.RecordFormat = 2;
  // At this point the live record format is 2 and the stored one is 1, so ending with 1 proves the
  // store was read. The format type stored by the first OK is also 1, yet 5 is expected: it
  // follows the chosen index.
  f = Opened();
  f.presetIndex = 5;
  Ok(f);
  EXPECT_EQ(b.RecordFormat, 1);
  EXPECT_EQ(b.InputFormatType, 5);
}

TEST_F(PreferenceFormTest, OffsetAndSubsamplingEraseOnlyWhatNoLongerMatches) {
  auto& s = State();
  // Nothing calculated: ticking the offset only sets the offset in use.
  PreferenceForm f = Opened();
  f.semOffset = true;
  Ok(f);
  EXPECT_EQ(s.semLagOffset, 0.5);

  // A project set another offset: OK without change follows the preference and erases.
  s.semLagOffset = 0;
  // The offset was ticked by the OK above, so the preference asks for 0.5 while the project now
  // has 0. That mismatch alone, with no edit to the form, must clear all three flags.
  s.semCalculatedZ() = s.semCalculatedZ2() = s.semCalculatedX() = true;
  Ok(Opened());
  EXPECT_EQ(s.semLagOffset, 0.5);
  EXPECT_FALSE(s.semCalculatedZ() || s.semCalculatedZ2() || s.semCalculatedX());

  // Only the size while subsampling is off: the preference changes, nothing else.
  s.semCalculatedZ() = true;
  // A copy, not a reference, so that it still holds the old subsample size after OK.
  const LagSettings lagBefore = s.semLagSettingsZ;
  f = Opened();
  f.nSubsamples = "2000";
  Ok(f);
  EXPECT_EQ(s.preferences.semNSubsamples, 2000);
  EXPECT_EQ(s.semLagSettingsZ.subsampleSize, lagBefore.subsampleSize);
  EXPECT_TRUE(s.semCalculatedZ());

  // Subsampling on with fewer records than the subsample: copied, nothing erased.
  s.statsZTransformed.count = 5000;
  f = Opened();
  f.subsample = true;
  // With 5000 records a subsample of 10000 takes in all of them, so the calculated variograms
  // still hold. The 3000 used further down would leave records out, which is why the flag goes
  // only then.
  f.nSubsamples = "10000";
  Ok(f);
  EXPECT_TRUE(s.semLagSettingsZ.subsample);
  EXPECT_EQ(s.semLagSettingsZ.subsampleSize, 10000);
  EXPECT_TRUE(s.semCalculatedZ());

  // More records than the subsample: the variograms of Z go.
  f = Opened();
  f.nSubsamples = "3000";
  Ok(f);
  EXPECT_EQ(s.semLagSettingsZ.subsampleSize, 3000);
  EXPECT_FALSE(s.semCalculatedZ());
}

TEST_F(PreferenceFormTest, OffsetAndSubsampleNotesAskOnlyWhenVariogramsExist) {
  EXPECT_FALSE(OffsetChangeErasesVariograms(true)) << "nothing calculated";
  // The covariate's variogram alone is enough to make both questions answer yes.
  State().semCalculatedZ2() = true;
  EXPECT_TRUE(OffsetChangeErasesVariograms(true));
  EXPECT_FALSE(OffsetChangeErasesVariograms(false)) << "the choice in effect";
  EXPECT_TRUE(SubsampleChangeErasesVariograms(true));
}

TEST_F(PreferenceFormTest, TabResetsSetControlsOnlyAndGlobalResetTheRecords) {
  auto& s = State();
  s.baseImport.InputFormatType = 1;
  s.baseImport.FileExtension = "*.geo";
  s.preferences.MissingValue = -1;
  s.preferences.fmtXAuto = false;
  // A full copy of the records with their values off the defaults. It serves twice: to show that
  // tab resets leave the records alone, and to show that Cancel brings them back.
  const Preferences prefsBefore = s.preferences;
  PreferenceForm f = Opened();
  f.columns[kColumnZ2] = "5";
  f.fileExtension = "*.abc";
  f.presetIndex = 2;
  f.nSubsamples = "5000";
  f.reportVarianceAsSD = false;
  f.autoAnisoMap = true;

  // Each tab reset gets its own copy of the edited form, so the effect of one cannot hide that of
  // another.
  PreferenceForm g = f;
  ResetGeneralTab(g, s.preferenceDefaults);
  EXPECT_EQ(g.missingValue, "-99");
  EXPECT_TRUE(g.formatAutomatic[kFormatX]);
  EXPECT_EQ(g.columns[kColumnZ2], "5") << "another tab";

  g = f;
  // The import group is taken from the live settings, not from the defaults, so the preset goes
  // from 2 to the live 1, whereas the global reset gives 0.
  ResetDataTab(g, s.preferenceDefaults, s.baseImport);
  EXPECT_EQ(g.columns, (ColumnTexts{"0", "1", "2", "3", "0", "0"}));
  EXPECT_EQ(g.presetIndex, 1) << "the preset of the live import settings";
  EXPECT_EQ(g.fileExtension, "*.geo");

  g = f;
  ResetAnalysesTab(g, s.preferenceDefaults);
  EXPECT_EQ(g.nSubsamples, "10000");
  EXPECT_FALSE(g.reportVarianceAsSD) << "kept under every reset";
  EXPECT_TRUE(g.autoAnisoMap);
  EXPECT_EQ(s.preferences, prefsBefore) << "a tab reset changes no record";

  // The snapshot must be taken before GlobalReset, which writes to the live records at once; taken
  // later it would hold the defaults and Cancel could undo nothing.
  const PreferenceSnapshot snapshot = TakePreferenceSnapshot();
  const auto storeBefore = services.settings.Values();
  GlobalReset(f);
  EXPECT_EQ(s.preferences.MissingValue, -99) << "the live records take the defaults at once";
  EXPECT_EQ(s.baseImport, s.baseImportDefaults);
  EXPECT_EQ(f.presetIndex, 0);
  EXPECT_EQ(f.fileExtension, "*.dat");
  EXPECT_EQ(f.missingValue, "-99");
  EXPECT_FALSE(f.reportVarianceAsSD);

  // Cancel: the records as the dialog found them, the store untouched.
  RestorePreferenceSnapshot(snapshot);
  EXPECT_EQ(s.preferences, prefsBefore);
  EXPECT_EQ(s.baseImport.FileExtension, "*.geo");
  EXPECT_EQ(services.settings.Values(), storeBefore);
}

}  // namespace
}  // namespace zq
