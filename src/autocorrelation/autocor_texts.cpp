// Fixed texts of the autocorrelation windows.
#include "autocorrelation/autocor_texts.h"

namespace zq {

namespace {

// Eleven-entry tables hold the wording, one entry per tab, and KindTexts picks from them by tab
// number less one, taking the Z, Z2 or X variant where the wording differs. The other functions
// choose a fixed string or help number from the variable alone. The strings handed out are
// literals, so callers never free them and they stay valid for the whole run. Position is the sole
// link between the tables: an entry inserted or moved in one must be inserted or moved in all. The
// keys in this first table become the object names of the tab pages.
constexpr const char* kKeys[11] = {"variogram", "stdvariogram", "madogram", "rodogram", "drift", "correlogram",
                                   "covariance", "generalrelativevariogram", "pairwiserelativevariogram",
                                   "moransi", "fractal"};
constexpr const char* kTabsZ[11] = {"&Variogram", "&Standardized Variogram", "&Madogram", "&Rodogram", "&Drift",
                                    "C&orrelogram", "C&ovariance", "&General Relative Variogram",
                                    "&Pairwise Relative Variogram", "&Moran's I", "&Fractal"};
// Differs from kTabsZ only in the correlogram's access key, which is L here and O there.
constexpr const char* kTabsZ2[11] = {"&Variogram", "&Standardized Variogram", "&Madogram", "&Rodogram", "&Drift",
                                     "Corre&logram", "C&ovariance", "&General Relative Variogram",
                                     "&Pairwise Relative Variogram", "&Moran's I", "&Fractal"};
constexpr const char* kTabsX[11] = {"Cross &Variogram", "&Standardized Cross Variogram", "&Madogram", "&Rodogram",
                                    "&Drift", "Cross Corre&logram", "Cross C&ovariance",
                                    "&General Relative Cross Variogram", "&Pairwise Relative Cross Variogram",
                                    "&Moran's I", "&Fractal"};
constexpr const char* kIsoLabels[11] = {
    "Isotropic Variogram", "Isotropic Standardized Variogram", "Isotropic Madogram", "Isotropic Rodogram",
    "Isotropic Drift", "Isotropic Correlogram", "Isotropic Covariance", "Isotropic General Relative Variogram",
    "Isotropic Pairwise Relative Variogram", "Isotropic Moran's I Correlogram", "Isotropic Log Variogram (Fractal)"};
// The last entry says "Cross" although the matching tab caption is plain "&Fractal", so the two X
// tables cannot be derived from each other.
constexpr const char* kIsoLabelsX[11] = {
    "Isotropic Cross Variogram", "Isotropic Standardized Cross Variogram", "Isotropic Madogram",
    "Isotropic Rodogram", "Isotropic Drift", "Isotropic Cross Correlogram", "Isotropic Cross Covariance",
    "Isotropic General Relative Cross Variogram", "Isotropic Pairwise Relative Cross Variogram",
    "Isotropic Moran's I Correlogram", "Isotropic Log Cross Variogram (Fractal)"};
// Headings are coarser than the labels: tabs 1, 2, 8 and 9 share one text, as do 6 and 10. One
// table serves all three variables, so X shows no "Cross" here.
constexpr const char* kIsoHeadings[11] = {
    "Isotropic Variogram", "Isotropic Variogram", "Isotropic Madogram", "Isotropic Rodogram", "Isotropic Drift",
    "Isotropic Correlogram", "Isotropic Covariance", "Isotropic Variogram", "Isotropic Variogram",
    "Isotropic Correlogram", "Isotropic Log Variogram"};
constexpr const char* kAnisoHeadings[11] = {
    "Anisotropic Variograms", "Anisotropic Variograms", "Anisotropic Madograms", "Anisotropic Rodograms",
    "Anisotropic Drift", "Anisotropic Correlograms", "Anisotropic Covariance", "Anisotropic Variograms",
    "Anisotropic Variograms", "Anisotropic Correlograms", "Anisotropic Log Variograms"};
constexpr const char* kExpandTips[11] = {
    " Show variogram in its own window", " Show variogram in its own window", " Show madogram in its own window",
    " Show rodogram in its own window", " Show drift in its own window", " Show correlogram in its own window",
    " Show covariogram index log variogram in its own window",
    " Show variogram index log variogram in its own window",
    " Show variogram index log variogram in its own window",
    " Show Moran's I correlogram variogram in its own window",
    " Show fractal index log variogram in its own window"};

}  // namespace

// Any value other than Z2 and X falls through to the Z name.
const char* AutocorFormName(AnalysisVariable v) {
  return v == AnalysisVariable::Z2 ? "frmAutocor2" : v == AnalysisVariable::X ? "frmAutocorX" : "frmAutocor";
}

const char* AutocorTitle(AnalysisVariable v) {
  return v == AnalysisVariable::X ? "Cross Autocorrelation Analysis" : "Autocorrelation Analysis";
}

int AutocorHelpContext(AnalysisVariable v) { return v == AnalysisVariable::X ? 185 : 184; }

AutocorKindTexts KindTexts(AnalysisVariable v, int kind) {
  // A kind out of range yields empty strings, not null pointers, so the result can go straight
  // into a caption or tooltip. There is one "" per field of the struct.
  if (kind < 1 || kind > 11) return {"", "", "", "", "", ""};
  const int i = kind - 1;
  const char* tab = v == AnalysisVariable::Z2 ? kTabsZ2[i] : v == AnalysisVariable::X ? kTabsX[i] : kTabsZ[i];
  const char* iso = v == AnalysisVariable::X ? kIsoLabelsX[i] : kIsoLabels[i];
  // Filled by position, so this order must follow the field order of AutocorKindTexts. For X and
  // kind 9, i is 8: the tab reads "&Pairwise Relative Cross Variogram" while the heading is the
  // shared "Isotropic Variogram".
  return {kKeys[i], tab, iso, kIsoHeadings[i], kAnisoHeadings[i], kExpandTips[i]};
}

const char* CalculateHint(AnalysisVariable v) {
  return v == AnalysisVariable::X ? "Calculate cross semivariance and draw variograms"
                                  : "Calculate semivariance and draw variograms";
}

const char* IsoExpandHint(AnalysisVariable v) {
  return v == AnalysisVariable::X ? "Expand isotropic cross variogram" : "Expand isotropic variogram";
}

const char* AnisoExpandHint(AnalysisVariable v) {
  switch (v) {
    case AnalysisVariable::Z2: return "Expand anisotropic variogram";
    case AnalysisVariable::X: return "Expand anisotropic cross variogram";
    default: return "";
  }
}

const char* SampleVarianceCaption(AnalysisVariable v) {
  return v == AnalysisVariable::X ? "Show sample covariance" : "Show sample variance";
}

}  // namespace zq
