// The fixed texts of the three autocorrelation windows: names, titles, help topics, tab
// captions and keys, chart labels, expand tooltips, status-line hints and Calculate's refusals.
#pragma once

#include "semivariance/semivariance_state.h"

namespace zq {

// "frmAutocor", "frmAutocor2", "frmAutocorX".
const char* AutocorFormName(AnalysisVariable v);
// Caption title: "Autocorrelation Analysis" (Z, Z2), "Cross Autocorrelation Analysis" (X).
const char* AutocorTitle(AnalysisVariable v);
// Help topic: 184 (Z, Z2), 185 (X).
int AutocorHelpContext(AnalysisVariable v);

struct AutocorKindTexts {
  const char* key;            // tab key ("variogram", ... "fractal")
  const char* tabCaption;     // "&" marks the access key
  const char* isoLabel;       // over the isotropic chart
  const char* isoHeading;     // heading of the isotropic group
  const char* anisoHeading;   // heading of the directional group
  const char* expandTooltip;  // both expand buttons
};
// Texts of tab k (1..11) of the variable's window.
AutocorKindTexts KindTexts(AnalysisVariable v, int kind);

// Status-line hints that differ by variable.
const char* CalculateHint(AnalysisVariable v);
const char* IsoExpandHint(AnalysisVariable v);
// "" when the button has none (Z's directional expand button).
const char* AnisoExpandHint(AnalysisVariable v);
const char* SampleVarianceCaption(AnalysisVariable v);

// Calculate refused for want of data ("Zequira Alert"), in every window, a covariate's
// missing Z2 column included.
namespace autocor_messages {
inline constexpr const char* kInsufficientData =
    "Sorry, you cannot calculate autocorrelation statistics until the data\r\n"
    "worksheet contains sufficient data; see the Data Worksheet window.";
}  // namespace autocor_messages

}  // namespace zq
