// Preferences and import defaults in the settings store, by group.
#include "core/configuration.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"

namespace zq {
namespace {

// The alternative held tells std::visit the member's type, and that type picks the ToText and
// FromText overloads at compile time. A setting of a new type needs an alternative here and an
// overload of both functions.
template <typename R>
using Field = std::variant<bool R::*, std::int32_t R::*, double R::*, std::string R::*, OneCharacter R::*>;

// One row ties a stored key name to a member of the record R. Reading, saving and resetting by key
// all walk the same rows, so a setting added to a table takes part in each of them without further
// code.
template <typename R>
struct Key {
  const char* name;
  Field<R> field;
  bool upperApp = false;  // written under kSettingsAppUpper
  bool numberFormat = false;  // a format pattern: one that is not usable reads as the default
};

using P = Preferences;
using I = ImportSettings;

// The General group, in record order.
const std::vector<Key<P>>& GeneralKeys() {
  // The values after the member fill upperApp and numberFormat in that order: fmtX sets both,
  // dupeContinueAction only the first. The names are what the store is searched by, so a renamed
  // key no longer finds its stored value and reads as the default.
  static const std::vector<Key<P>> keys = {
      {"MissingValue", &P::MissingValue},
      {"ToolTips", &P::ToolTips},
      {"ShowAllWarnings", &P::ShowAllWarnings},
      {"Subsample", &P::Subsample},
      {"GSLibOrder", &P::GSLibOrder},
      {"ZNameInWindowsCaption", &P::ZNameInWindowsCaption},
      {"graphBackgroundColor", &P::graphBackgroundColor},
      {"windowBackgroundColor", &P::windowBackgroundColor},
      {"fmtXAuto", &P::fmtXAuto},
      {"fmtYAuto", &P::fmtYAuto},
      {"fmtZOriginalAuto", &P::fmtZOriginalAuto},
      {"fmtZTransformedAuto", &P::fmtZTransformedAuto},
      {"fmtZSVarOriginalAuto", &P::fmtZSVarOriginalAuto},
      {"fmtZSVarTransformedAuto", &P::fmtZSVarTransformedAuto},
      {"fmtDriftAuto", &P::fmtDriftAuto},
      {"fmtX", &P::fmtX, true, true},
      {"fmtY", &P::fmtY, true, true},
      {"fmtZOriginal", &P::fmtZOriginal, true, true},
      {"fmtZTransformed", &P::fmtZTransformed, true, true},
      {"fmtZSVarOriginal", &P::fmtZSVarOriginal, true, true},
      {"fmtZSVarTransformed", &P::fmtZSVarTransformed, true, true},
      {"fmtDrift", &P::fmtDrift, true, true},
      {"wsDefaultSIDField", &P::wsDefaultSIDField},
      {"wsDefaultXField", &P::wsDefaultXField},
      {"wsDefaultYField", &P::wsDefaultYField},
      {"wsDefaultZField", &P::wsDefaultZField},
      {"wsDefaultZ2Field", &P::wsDefaultZ2Field},
      {"wsDefaultDriftField", &P::wsDefaultDriftField},
      {"wsDefaultDataDecimals", &P::wsDefaultDataDecimals},
      {"wsDefaultRebuildOnReassign", &P::wsDefaultRebuildOnReassign},
      {"wsDefaultRebuildOnImport", &P::wsDefaultRebuildOnImport},
      {"wsDefaultSecXField", &P::wsDefaultSecXField},
      {"wsDefaultSecYField", &P::wsDefaultSecYField},
      {"wsDefaultSecDataField", &P::wsDefaultSecDataField},
      {"wsDefaultSecData2Field", &P::wsDefaultSecData2Field},
      {"dupeContinueActionType", &P::dupeContinueActionType, true},
      {"dupeContinueAction", &P::dupeContinueAction, true},
      {"mapInputFileType", &P::mapInputFileType},
      {"mapContourIncludeColors", &P::mapContourIncludeColors},
      {"fmtX2Auto", &P::fmtX2Auto},
      {"fmtY2Auto", &P::fmtY2Auto},
      {"fmtZ2OriginalAuto", &P::fmtZ2OriginalAuto},
      {"fmtZ2TransformedAuto", &P::fmtZ2TransformedAuto},
      {"fmtZ2SVarOriginalAuto", &P::fmtZ2SVarOriginalAuto},
      {"fmtZ2SVarTransformedAuto", &P::fmtZ2SVarTransformedAuto},
      {"fmtX2", &P::fmtX2, true, true},
      {"fmtY2", &P::fmtY2, true, true},
      {"fmtZ2Original", &P::fmtZ2Original, true, true},
      {"fmtZ2Transformed", &P::fmtZ2Transformed, true, true},
      {"fmtZ2SVarOriginal", &P::fmtZ2SVarOriginal, true, true},
      {"fmtZ2SVarTransformed", &P::fmtZ2SVarTransformed, true, true},
      {"autoAnisoMap", &P::autoAnisoMap},
  };
  return keys;
}

// These members live in the same Preferences record as the General ones but are stored in their
// own section. Keeping the two tables apart is what lets one group be reset or saved without
// touching the other.
const std::vector<Key<P>>& AnalysesKeys() {
  static const std::vector<Key<P>> keys = {
      {"semOffset", &P::semOffset},
      {"idwInverse", &P::idwInverse},
      {"idwPower", &P::idwPower},
      {"idwSmoothing", &P::idwSmoothing},
      {"krgReportVarianceAsSD", &P::krgReportVarianceAsSD},
      {"autoDrawMap", &P::autoDrawMap},
      {"semActiveLagPercent", &P::semActiveLagPercent},
      {"semNLagIntervals", &P::semNLagIntervals},
      {"semSubsample", &P::semSubsample},
      {"semNSubsamples", &P::semNSubsamples},
      {"simNSimulations", &P::simNSimulations},
      {"simUseDifferentSeed", &P::simUseDifferentSeed},
      {"simUseMultiGridRefinements", &P::simUseMultiGridRefinements},
  };
  return keys;
}

const std::vector<Key<I>>& ImportKeys() {
  static const std::vector<Key<I>> keys = {
      {"baseImportInputFileType", &I::InputFileType},
      {"baseImportInputFormatType", &I::InputFormatType},
      {"baseImportRecordFormat", &I::RecordFormat},
      {"baseImportCharacterSeparator", &I::CharacterSeparator},
      {"baseImportMissingType", &I::MissingType},
      {"baseImportNumericMissing", &I::NumericMissing},
      {"baseImportCharacterMissing", &I::CharacterMissing},
      {"baseImportHeaderFormat", &I::HeaderFormat},
      {"baseImportHeaderNumFixed", &I::HeaderNumFixed},
      {"baseImportFieldNameFormat", &I::FieldNameFormat},
      {"baseImportFieldNameSeparator", &I::FieldNameSeparator},
      {"baseImportFileExtension", &I::FileExtension},
  };
  return keys;
}

// --- text forms ---

std::string ToText(bool v) { return v ? "True" : "False"; }
// Each overload has to produce text that the FromText of the same type can read back, because
// GetKeys also passes the defaults through this text form.
std::string ToText(std::int32_t v) { return std::to_string(v); }
std::string ToText(double v) { return NumberToText(v); }
std::string ToText(const std::string& v) { return v; }
std::string ToText(const OneCharacter& v) { return v.ToString(); }

// "True"/"False" in any case, or a number (0 false, any other true).
std::optional<bool> ReadFlag(std::string_view text) {
  const std::string t = QPTrim(text);
  if (EqualsNoCase(t, "True")) return true;
  if (EqualsNoCase(t, "False")) return false;
  // Reached only when the text is neither word: a text that reads as 0 gives false, one that reads
  // as -1 or 0.5 gives true.
  if (auto n = StoredTextToNumber(t)) return *n != 0;
  return std::nullopt;
}

// A whole number of 32 bits; a fraction rounds half to even; out of range fails.
std::optional<std::int32_t> ReadLong(std::string_view text) {
  auto n = StoredTextToNumber(text);
  if (!n) return std::nullopt;
  // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(*n);
  // The range is tested on the rounded double, before the cast, since casting an out-of-range
  // double to an integer is undefined. 2147483647.4 rounds to 2147483647 and passes; 2147483647.5
  // rounds to 2147483648 and is refused.
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

// As in the overloads below, out is written only when the text could be read; otherwise it keeps
// the value it had.
bool FromText(std::string_view text, bool& out) {
  auto v = ReadFlag(text);
  if (v) out = *v;
  return v.has_value();
}
bool FromText(std::string_view text, std::int32_t& out) {
  auto v = ReadLong(text);
  if (v) out = *v;
  return v.has_value();
}
// An infinite or NaN reading is not stored either: out keeps its earlier number.
bool FromText(std::string_view text, double& out) {
  auto v = StoredTextToNumber(text);
  if (v && std::isfinite(*v)) out = *v;
  return v.has_value();
}
// Every text is accepted, an empty one included, so a check on the content, such as that of number
// formats, has to follow in GetKeys.
bool FromText(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}
// The first character of the text, a blank for an empty text. A text that does not begin with
// a whole character is passed over: a byte that starts none, or the replacement character
// that stands for such a byte in a file an earlier build wrote when it kept only the first
// byte of a character.
bool FromText(std::string_view text, OneCharacter& out) {
  const auto c = OneCharacter::First(text);
  if (!c || c->Text() == "\uFFFD") return false;
  out = *c;
  return true;
}

// --- group actions ---

template <typename R>
void GetKeys(const std::vector<Key<R>>& keys, const char* section, R& live, const R& defaults) {
  auto& store = Services::Settings();
  for (const auto& k : keys) {
    try {
      std::visit(
          [&](auto member) {
            // The default is turned into text so that a stored value and a missing one take the
            // same path through FromText.
            const std::string fallback = ToText(defaults.*member);
            const auto stored = store.Get(kSettingsApp, section, k.name);
            // A missing key yields the default. A key that is present but unreadable leaves the
            // live member as it was, since FromText then writes nothing and its result is not used
            // here.
            FromText(stored ? *stored : fallback, live.*member);
            // The check is compiled for string members only, so numberFormat has no effect on a
            // row of another type.
            if constexpr (std::is_same_v<std::decay_t<decltype(live.*member)>, std::string>) {
              // A format the formatter cannot make sense of would fail every chart later.
              if (k.numberFormat && !IsUsableNumberFormat(live.*member)) live.*member = defaults.*member;
            }
          },
          k.field);
    } catch (...) {
      // an unreadable key is passed over; the others are still read
    }
  }
}

template <typename R>
void SaveKeys(const std::vector<Key<R>>& keys, const char* section, const R& live) {
  auto& store = Services::Settings();
  for (const auto& k : keys) {
    try {
      std::visit(
          [&](auto member) {
            // Every row is written, also when its value equals the default, so after a full save
            // later reads find stored values and no longer follow the defaults.
            store.Set(k.upperApp ? kSettingsAppUpper : kSettingsApp, section, k.name,
                      ToText(live.*member));
          },
          k.field);
    } catch (...) {
      // a failing write is passed over; the remaining keys are still written
    }
  }
}

template <typename R>
void ResetKeys(const std::vector<Key<R>>& keys, R& live, const R& defaults) {
  // Only members listed in the table are copied, and only in memory: the store keeps its old
  // values until a save.
  for (const auto& k : keys) std::visit([&](auto member) { live.*member = defaults.*member; }, k.field);
}

std::string ColourKey(int n) { return "mapContourDefaultColor" + std::to_string(n); }

void GetColours(Preferences& live, const Preferences& defaults) {
  auto& store = Services::Settings();
  // The colour number is used directly as the index, so the array needs at least 16 elements, and
  // element 0 is neither read here nor written by SaveColours.
  for (int n = 1; n <= 15; ++n) {
    try {
      const auto stored = store.Get(kSettingsApp, "Mapping", ColourKey(n));
      FromText(stored ? *stored : ToText(defaults.mapContourDefaultColor[n]),
               live.mapContourDefaultColor[n]);
    } catch (...) {
    }
  }
}

void SaveColours(const Preferences& live) {
  auto& store = Services::Settings();
  for (int n = 1; n <= 15; ++n) {
    // The try stands inside the loop so that one colour that cannot be written does not stop the
    // rest.
    try {
      store.Set(kSettingsApp, "Mapping", ColourKey(n), ToText(live.mapContourDefaultColor[n]));
    } catch (...) {
    }
  }
}

enum Action { kGet, kSave, kReset };

// The group number is the position of the group's name in the groups array of
// ConfigurationSettings; the cases and that array must keep the same order. Another number does
// nothing.
void RunGroup(Action action, int group) {
  auto& s = State();
  switch (group) {
    case 0:  // GENERAL
      if (action == kGet) GetKeys(GeneralKeys(), "General", s.preferences, s.preferenceDefaults);
      if (action == kSave) {
        SaveKeys(GeneralKeys(), "General", s.preferences);
        try {
          // The drift format is stored a second time under this name. The key is not in
          // GeneralKeys, so GetKeys does not read it back, and it needs its own try because it is
          // written outside SaveKeys.
          Services::Settings().Set(kSettingsAppUpper, "General", "fmtNSDrift", s.preferences.fmtDrift);
        } catch (...) {
        }
      }
      if (action == kReset) ResetKeys(GeneralKeys(), s.preferences, s.preferenceDefaults);
      break;
    case 1:  // ANALYSES
      if (action == kGet) GetKeys(AnalysesKeys(), "Analyses", s.preferences, s.preferenceDefaults);
      if (action == kSave) SaveKeys(AnalysesKeys(), "Analyses", s.preferences);
      if (action == kReset) ResetKeys(AnalysesKeys(), s.preferences, s.preferenceDefaults);
      break;
    case 2:  // IMPORT
      if (action == kGet) GetKeys(ImportKeys(), "Import", s.baseImport, s.baseImportDefaults);
      if (action == kSave) SaveKeys(ImportKeys(), "Import", s.baseImport);
      // The whole record is copied, not just the members in ImportKeys, so a field without a
      // stored key is reset as well.
      if (action == kReset) s.baseImport = s.baseImportDefaults;
      break;
    case 3:  // MAPCOLORS
      if (action == kGet) GetColours(s.preferences, s.preferenceDefaults);
      if (action == kSave) SaveColours(s.preferences);
      // This copies the complete array, element 0 included, whereas reading and saving handle 1 to
      // 15.
      if (action == kReset) s.preferences.mapContourDefaultColor = s.preferenceDefaults.mapContourDefaultColor;
      break;
  }
}

}  // namespace

// Action and group are matched without regard to case. An unknown word is not an error: no group
// is run, and only the busy state and, during startup, the status text change.
void ConfigurationSettings(std::string_view action, std::string_view group) {
  SetBusy(true);
  // Read once, so the decision to clear the status text at the end matches the decision to set it.
  const bool starting = State().initializing;
  if (starting) SetStatusText("Initializing configuration; please wait....");
  std::optional<Action> a;
  if (EqualsNoCase(action, "GET")) a = kGet;
  else if (EqualsNoCase(action, "SAVE")) a = kSave;
  else if (EqualsNoCase(action, "RESET")) a = kReset;
  if (a) {
    static const char* const groups[] = {"GENERAL", "ANALYSES", "IMPORT", "MAPCOLORS"};
    const bool all = EqualsNoCase(group, "All");
    // The index doubles as RunGroup's group number: "import" matches groups[2] and runs case 2
    // alone, while "All" runs 0 to 3 in order.
    for (int g = 0; g < 4; ++g)
      if (all || EqualsNoCase(group, groups[g])) RunGroup(*a, g);
  }
  if (starting) SetStatusText("");
  SetBusy(false);
}

// The General section alone decides; the other sections are not looked at.
bool HasStoredPreferences() {
  try {
    return Services::Settings().HasSection(kSettingsApp, "General");
  } catch (...) {
    // A store that throws counts as holding no preferences, so startup then takes the reset and
    // save path.
    return false;
  }
}

// The order matters: RESET fills the live settings from the defaults, and SAVE then writes those.
// The default records must therefore be filled before this is called. Once the General section has
// been written, later starts skip both steps.
void LoadPreferencesAtStartup() {
  if (!HasStoredPreferences()) {
    ConfigurationSettings("RESET", "All");
    ConfigurationSettings("SAVE", "All");
  }
  // This runs on either path. With an existing store, a key that an earlier save did not write
  // gets its default here.
  ConfigurationSettings("GET", "All");
}

}  // namespace zq
