// What the preferences dialog's controls hold, without the controls: the filling from the
// preferences and the import defaults, the resets of each tab, and what OK stores and carries
// out (window captions, background colours, import preset, lag offset, subsampling).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/records.h"
#include "preferences/preference_rules.h"

namespace zq {

// The seven number formats, in the order the dialog shows and stores them.
enum FormatRow { kFormatX, kFormatY, kFormatZ, kFormatZTransformed, kFormatZ2, kFormatZ2Transformed,
                 kFormatDrift, kFormatRows };

// The list of import presets of the dialog; an entry's position is its preset code.
inline constexpr std::array<const char*, 6> kPreferencePresetNames = {
    "Zequira", "GeoEas", "Surfer (XYZ)", "ArcView (XYZ)", "GSLib", "Custom"};

struct PreferenceForm {
  // "General"
  std::string missingValue;
  bool toolTips = false, showAllWarnings = false, zNameInWindowTitle = false;
  Rgb windowBackground = 0, graphBackground = 0;
  std::array<std::string, kFormatRows> formatDecimals;
  std::array<bool, kFormatRows> formatAutomatic{};  // "Automatic" selected, else "User-defined"
  // "Data File Import"
  int presetIndex = -1;  // -1: no entry selected
  std::string fileExtension;
  ColumnTexts columns;
  std::string dataDecimals;
  bool rebuildOnImport = false, rebuildOnReassign = false;
  // "Analyses"
  std::string activeLagPercent, nLagIntervals, nSubsamples, nSimulations, idwPower, idwSmoothing;
  bool semOffset = false, autoAnisoMap = false, subsample = false, idwNormal = false;
  bool useDifferentSeed = false, useMultigridRefinements = false;
  bool reportVarianceAsSD = false, autoDrawMap = false;
  bool operator==(const PreferenceForm&) const = default;
};

// The controls as the dialog opens over these records (a preset code outside 0..5 selects
// no entry).
PreferenceForm FillPreferenceForm(const Preferences& p, const ImportSettings& import);

// The tab resets: each sets its tab's controls from the defaults and changes no record. The
// "Data File Import" reset takes the preset and the file name pattern from the live import
// settings. The check boxes of the variance as standard deviation and of the anisotropic map
// keep their state.
void ResetGeneralTab(PreferenceForm& f, const Preferences& defaults);
void ResetDataTab(PreferenceForm& f, const Preferences& defaults, const ImportSettings& liveImport);
void ResetAnalysesTab(PreferenceForm& f, const Preferences& defaults);
// The global reset: the General, Analyses and Import groups of the live records back to their
// defaults, then the three tab resets.
void GlobalReset(PreferenceForm& f);

// What a changed preference requires of the windows; an empty function is passed over.
struct PreferenceEffects {
  std::function<void()> refreshWindowCaptions;
  std::function<void(Rgb)> setWindowBackground;
  std::function<void(Rgb oldColor)> replaceGraphBackground;
};

// OK: stores every control into State().preferences and State().baseImport (a text that is no
// number leaves its field; the counts, decimals, columns, power and smoothing within the
// ranges their boxes keep), applies the import preset, carries out the consequences (captions,
// background colours, the lag offset and the subsampling with the semivariance results they
// invalidate) and saves the General, Import and Analyses groups at once, a failure told every
// time (SettingsStore::SaveNow). It computes no number format: an "Automatic" one keeps its
// text until the data next set it.
void StorePreferenceForm(const PreferenceForm& f, const PreferenceEffects& effects);

// The preferences and import settings as the dialog found them; Cancel puts them back (the
// settings store is written only by OK).
struct PreferenceSnapshot {
  Preferences preferences;
  ImportSettings baseImport;
};
PreferenceSnapshot TakePreferenceSnapshot();
void RestorePreferenceSnapshot(const PreferenceSnapshot& snapshot);

// Whether a click of the offset or subsample box must warn that the calculated variograms will
// be erased: the new state differs from the choice in effect and a semivariance exists.
bool OffsetChangeErasesVariograms(bool checked);
bool SubsampleChangeErasesVariograms(bool checked);
inline constexpr const char* kOffsetNote =
    "Note: Changing variogram offset will erase current variograms (you will need to recalculate).";
inline constexpr const char* kSubsampleNote =
    "Note: Changing subsample strategy will erase current variograms (you will need to recalculate).";

}  // namespace zq
