// The preferences dialog's contents without the controls.
#include "preferences/preference_form.h"

#include <algorithm>
#include <cstdlib>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "graph_settings/graph_editor_rules.h"
#include "semivariance/semivariance_calc.h"
#include "worksheet/import_window_logic.h"

namespace zq {
namespace {

// The fields of one format row: its Auto flags (the semivariance format's flag follows the
// Z and Z2 rows) and its pattern.
struct FormatFields {
  // Points into the Preferences object given to FieldsOf, so it is valid only as long as that
  // object, and a write through it changes that object.
  bool* automatic;
  bool* svarAutomatic;  // null for X, Y and the drift
  std::string* format;
};

// Lets the fill and store loops treat the rows alike: each case pairs a row with the addresses of
// its fields inside p. Row kFormatZ, for example, gives fmtZOriginalAuto, fmtZSVarOriginalAuto and
// fmtZOriginal.
FormatFields FieldsOf(Preferences& p, int row) {
  switch (row) {
    case kFormatX: return {&p.fmtXAuto, nullptr, &p.fmtX};
    case kFormatY: return {&p.fmtYAuto, nullptr, &p.fmtY};
    case kFormatZ: return {&p.fmtZOriginalAuto, &p.fmtZSVarOriginalAuto, &p.fmtZOriginal};
    case kFormatZTransformed: return {&p.fmtZTransformedAuto, &p.fmtZSVarTransformedAuto, &p.fmtZTransformed};
    case kFormatZ2: return {&p.fmtZ2OriginalAuto, &p.fmtZ2SVarOriginalAuto, &p.fmtZ2Original};
    case kFormatZ2Transformed:
      return {&p.fmtZ2TransformedAuto, &p.fmtZ2SVarTransformedAuto, &p.fmtZ2Transformed};
    // The drift row lands here, as does any row number without a case, so a new row needs its own
    // case or it would overwrite the drift format.
    default: return {&p.fmtDriftAuto, nullptr, &p.fmtDrift};
  }
}

// The order is the contract: SID, X, Y, Z, Z2, drift must match the order of the form's columns,
// because both are paired by index alone.
std::array<std::int32_t*, kColumnBoxes> ColumnFields(Preferences& p) {
  return {&p.wsDefaultSIDField, &p.wsDefaultXField, &p.wsDefaultYField,
          &p.wsDefaultZField,   &p.wsDefaultZ2Field, &p.wsDefaultDriftField};
}

// Shared by the first fill and the reset of the tab, which differ only in whether p holds the
// current preferences or the defaults.
void SetGeneral(PreferenceForm& f, const Preferences& p) {
  f.missingValue = RealBoxText(p.MissingValue);
  f.toolTips = p.ToolTips;
  f.showAllWarnings = p.ShowAllWarnings;
  f.zNameInWindowTitle = p.ZNameInWindowsCaption;
  f.windowBackground = p.windowBackgroundColor;
  f.graphBackground = p.graphBackgroundColor;
  // FieldsOf hands out non-const pointers, so it works on a local copy; the const source stays
  // untouched and the pointers do not outlive the loop.
  Preferences q = p;
  for (int row = 0; row < kFormatRows; ++row) {
    const FormatFields ff = FieldsOf(q, row);
    f.formatDecimals[row] = WholeBoxText(FormatBoxDecimals(*ff.format));
    f.formatAutomatic[row] = *ff.automatic;
  }
}

void SetColumnsAndWorksheet(PreferenceForm& f, const Preferences& p) {
  Preferences q = p;
  auto fields = ColumnFields(q);
  for (int b = 0; b < kColumnBoxes; ++b) f.columns[b] = WholeBoxText(*fields[b]);
  f.dataDecimals = WholeBoxText(p.wsDefaultDataDecimals);
  f.rebuildOnImport = p.wsDefaultRebuildOnImport;
  f.rebuildOnReassign = p.wsDefaultRebuildOnReassign;
}

int PresetIndexOf(const ImportSettings& import) {
  // A stored code that is no index into the preset names becomes -1, meaning no selection;
  // StorePreferenceForm then keeps the stored code.
  const int code = import.InputFormatType;
  return code >= 0 && code < static_cast<int>(kPreferencePresetNames.size()) ? code : -1;
}

// Reads a box: nullopt leaves the field as it was.
std::optional<long> Whole(const std::string& text) { return ReadWholeBox(text); }
std::optional<double> Real(const std::string& text) { return ReadRealBox(text); }

template <typename T>
void StoreWhole(const std::string& text, T& field, long low, long high) {
  // The clamp runs on the long before the cast, so limits that fit T rule out overflow in the
  // narrowing. With limits 0 and 14, an entry of 20 is stored as 14.
  if (const auto n = Whole(text)) field = static_cast<T>(std::clamp(*n, low, high));
}

}  // namespace

PreferenceForm FillPreferenceForm(const Preferences& p, const ImportSettings& import) {
  PreferenceForm f;
  SetGeneral(f, p);
  f.semOffset = p.semOffset;
  // The form holds the opposite of the stored flag; StorePreferenceForm negates it again.
  f.idwNormal = !p.idwInverse;
  f.idwPower = RealBoxText(p.idwPower);
  f.idwSmoothing = RealBoxText(p.idwSmoothing);
  f.autoDrawMap = p.autoDrawMap;
  f.autoAnisoMap = p.autoAnisoMap;
  f.fileExtension = FileExtensionText(import.FileExtension);
  SetColumnsAndWorksheet(f, p);
  f.activeLagPercent = WholeBoxText(p.semActiveLagPercent);
  f.nLagIntervals = WholeBoxText(p.semNLagIntervals);
  f.subsample = p.semSubsample;
  f.nSubsamples = WholeBoxText(p.semNSubsamples);
  f.nSimulations = WholeBoxText(p.simNSimulations);
  f.useDifferentSeed = p.simUseDifferentSeed;
  f.useMultigridRefinements = p.simUseMultiGridRefinements;
  f.reportVarianceAsSD = p.krgReportVarianceAsSD;
  f.presetIndex = PresetIndexOf(import);
  return f;
}

// Only the form changes here; the preferences in use keep their values until StorePreferenceForm
// runs.
void ResetGeneralTab(PreferenceForm& f, const Preferences& defaults) { SetGeneral(f, defaults); }

// Two sources are mixed: column numbers, decimals and rebuild flags come from the defaults, while
// the extension and preset come from the import settings passed in.
void ResetDataTab(PreferenceForm& f, const Preferences& defaults, const ImportSettings& liveImport) {
  f.fileExtension = FileExtensionText(liveImport.FileExtension);
  SetColumnsAndWorksheet(f, defaults);
  f.presetIndex = PresetIndexOf(liveImport);
}

void ResetAnalysesTab(PreferenceForm& f, const Preferences& d) {
  f.semOffset = d.semOffset;
  f.idwNormal = !d.idwInverse;
  f.idwSmoothing = RealBoxText(d.idwSmoothing);
  f.idwPower = RealBoxText(d.idwPower);
  f.autoDrawMap = d.autoDrawMap;
  f.activeLagPercent = WholeBoxText(d.semActiveLagPercent);
  f.nLagIntervals = WholeBoxText(d.semNLagIntervals);
  f.subsample = d.semSubsample;
  f.nSubsamples = WholeBoxText(d.semNSubsamples);
  f.nSimulations = WholeBoxText(d.simNSimulations);
  f.useDifferentSeed = d.simUseDifferentSeed;
  f.useMultigridRefinements = d.simUseMultiGridRefinements;
}

void GlobalReset(PreferenceForm& f) {
  // The groups are reset before the form is filled, so the values read from the state below are
  // those that stand after the reset.
  for (const char* group : {"GENERAL", "ANALYSES", "IMPORT"}) ConfigurationSettings("RESET", group);
  const auto& s = State();
  ResetDataTab(f, s.preferenceDefaults, s.baseImport);
  ResetGeneralTab(f, s.preferenceDefaults);
  ResetAnalysesTab(f, s.preferenceDefaults);
}

// Writes the form into the shared state, field by field. Values that decide a side effect are
// saved before they are overwritten and compared afterwards. A numeric box that yields no number
// leaves its field alone, and either an empty callback or an unchanged value skips the caption and
// graph effects.
void StorePreferenceForm(const PreferenceForm& f, const PreferenceEffects& effects) {
  auto& s = State();
  Preferences& p = s.preferences;
  s.cancelFlag = false;
  // Paired with SetBusy(false) on the last line; an early return added in between would skip it.
  SetBusy(true);

  // General.
  if (const auto x = Real(f.missingValue)) p.MissingValue = *x;
  p.ToolTips = f.toolTips;
  p.ShowAllWarnings = f.showAllWarnings;
  // Works one way: switching all warnings on also sets these two flags, while switching it off
  // leaves them as they are.
  if (p.ShowAllWarnings) p.Subsample = p.GSLibOrder = true;
  const bool zNameBefore = p.ZNameInWindowsCaption;
  p.ZNameInWindowsCaption = f.zNameInWindowTitle;
  if (p.ZNameInWindowsCaption != zNameBefore && effects.refreshWindowCaptions) effects.refreshWindowCaptions();
  p.windowBackgroundColor = f.windowBackground;
  // Unlike the caption and graph effects, this one runs on every store, changed or not.
  if (effects.setWindowBackground) effects.setWindowBackground(p.windowBackgroundColor);
  const Rgb graphBefore = p.graphBackgroundColor;
  p.graphBackgroundColor = f.graphBackground;
  // The callback gets the old color as its argument; the new one is already in the preferences by
  // then.
  if (p.graphBackgroundColor != graphBefore && effects.replaceGraphBackground) effects.replaceGraphBackground(graphBefore);

  // Number formats: "Automatic" leaves the pattern to the data, which sets it when the data
  // arrays are built, the columns assigned or their decimals changed (the text stays as it is
  // until then); "User-defined" builds it. The windows show it from their next drawing on.
  for (int row = 0; row < kFormatRows; ++row) {
    const FormatFields ff = FieldsOf(p, row);
    const bool automatic = f.formatAutomatic[row];
    *ff.automatic = automatic;
    if (ff.svarAutomatic) *ff.svarAutomatic = automatic;
    if (automatic) continue;
    // The sign is dropped and the count capped at 9, so -3 gives 3 decimals and 12 gives 9.
    if (const auto n = Whole(f.formatDecimals[row])) *ff.format = BuildNumberFormat(std::min(std::labs(*n), 9L), 0);
  }

  // Data file import.
  auto columns = ColumnFields(p);
  for (int b = 0; b < kColumnBoxes; ++b)
    if (const auto c = ColumnOfText(f.columns[b])) *columns[b] = static_cast<std::int32_t>(*c);
  if (f.presetIndex >= 0) s.baseImport.InputFormatType = f.presetIndex;
  // Must precede the next assignment, so that the extension typed in the box is what remains
  // whatever the preset sets.
  SetBaseImportPreset(s.baseImport.InputFormatType);
  s.baseImport.FileExtension = FileExtensionText(f.fileExtension);
  StoreWhole(f.dataDecimals, p.wsDefaultDataDecimals, 0, 14);
  p.wsDefaultRebuildOnImport = f.rebuildOnImport;
  p.wsDefaultRebuildOnReassign = f.rebuildOnReassign;

  // The lag offset in use (a project file may have set another) follows the preference; the
  // variograms calculated with the other offset are erased.
  const double offsetBefore = s.semLagOffset;
  p.semOffset = f.semOffset;
  s.semLagOffset = p.semOffset ? 0.5 : 0;
  // Compares with the offset in use, not the old preference: if a project set 0 and the box was
  // already checked, 0 becomes 0.5 and the variograms go. Exact comparison works because 0.5 and 0
  // have exact binary forms.
  if (s.semLagOffset != offsetBefore) {
    if (s.semCalculatedZ()) InitializeSemivarianceParameters("LeaveTextBoxes");
    if (s.semCalculatedZ2()) InitializeCovariateSemivarianceParameters("LeaveTextBoxes");
    if (s.semCalculatedX()) InitializeCrossSemivarianceParameters("LeaveTextBoxes");
  }

  // Subsampling: a variable with more records than the subsample loses its variograms.
  const bool subsampleBefore = p.semSubsample;
  const std::int32_t sizeBefore = p.semNSubsamples;
  p.semSubsample = f.subsample;
  StoreWhole(f.nSubsamples, p.semNSubsamples, 1000, 2147483647L);
  // A new size counts only while subsampling is on; with it off before and after, the size is
  // stored but nothing is erased.
  if ((p.semSubsample && p.semNSubsamples != sizeBefore) || p.semSubsample != subsampleBefore) {
    s.semLagSettingsZ.subsample = p.semSubsample;
    s.semLagSettingsZ.subsampleSize = p.semNSubsamples;
    // With a size changed from 2000 to 3000, a variable of 5000 records loses its variograms and
    // one of 1500 keeps them. The cross variogram goes when either variable exceeds the size,
    // hence its test in both blocks.
    if (s.statsZTransformed.count > p.semNSubsamples) {
      if (s.semCalculatedZ()) InitializeSemivarianceParameters("LeaveTextBoxes");
      if (s.semCalculatedX()) InitializeCrossSemivarianceParameters("LeaveTextBoxes");
    }
    if (s.statsZ2Transformed.count > p.semNSubsamples) {
      if (s.semCalculatedZ2()) InitializeCovariateSemivarianceParameters("LeaveTextBoxes");
      if (s.semCalculatedX()) InitializeCrossSemivarianceParameters("LeaveTextBoxes");
    }
  }
  StoreWhole(f.activeLagPercent, p.semActiveLagPercent, 1, 100);
  StoreWhole(f.nLagIntervals, p.semNLagIntervals, 1, 2147483647L);
  StoreWhole(f.nSimulations, p.simNSimulations, 1, 2147483647L);
  p.simUseDifferentSeed = f.useDifferentSeed;
  p.simUseMultiGridRefinements = f.useMultigridRefinements;

  // Interpolation.
  p.idwInverse = !f.idwNormal;
  // The power is held to 0 through 100, so 150 is stored as 100; the smoothing below has only a
  // lower limit.
  if (const auto x = Real(f.idwPower)) p.idwPower = std::clamp(*x, 0.0, 100.0);
  if (const auto x = Real(f.idwSmoothing)) p.idwSmoothing = std::max(*x, 0.0);
  p.autoAnisoMap = f.autoAnisoMap;
  p.autoDrawMap = f.autoDrawMap;
  p.krgReportVarianceAsSD = f.reportVarianceAsSD;

  // Saving comes after every field is stored, and SaveNow follows the three groups so that it
  // covers them all.
  ConfigurationSettings("SAVE", "GENERAL");
  ConfigurationSettings("SAVE", "IMPORT");
  ConfigurationSettings("SAVE", "ANALYSES");
  // The user asked for this save: a failure is told whatever was told before.
  Services::Settings().SaveNow();
  SetBusy(false);
}

PreferenceSnapshot TakePreferenceSnapshot() { return {State().preferences, State().baseImport}; }

// Puts back these two members only; the lag offset in use, erased variograms and the settings
// store are not touched here.
void RestorePreferenceSnapshot(const PreferenceSnapshot& snapshot) {
  State().preferences = snapshot.preferences;
  State().baseImport = snapshot.baseImport;
}

namespace {
bool AnyVariogramCalculated() {
  auto& s = State();
  return s.semCalculatedZ() || s.semCalculatedZ2() || s.semCalculatedX();
}
}  // namespace

// Compares the box with the stored preference, so clicking it back to its stored state gives false
// again.
bool OffsetChangeErasesVariograms(bool checked) {
  return checked != State().preferences.semOffset && AnyVariogramCalculated();
}

// Asks only whether some variogram exists; the record counts are tested per variable in
// StorePreferenceForm.
bool SubsampleChangeErasesVariograms(bool checked) {
  return checked != State().preferences.semSubsample && AnyVariogramCalculated();
}

}  // namespace zq
