// Texts of the Data Summary windows.
#include "statistics/summary_texts.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/text_utils.h"

namespace zq {

namespace {

// Turns statistics records into the strings of the Data Summary windows. SummaryOf picks the
// records, formats and transform of one variable, and the column functions format what it points
// to. Apart from SetTransformedFormats, which rewrites two formats in the preferences, these
// functions only read state. That one has to run before the transformed column is formatted, or
// the texts use the earlier formats.
std::string Standard(double v) { return QPTrim(FormatNumber(v, "Standard")); }

std::string ShownOrUndefined(double v, const std::string& format) {
  return v == missingMarker ? std::string("undefined") : FormatNumber(v, format);
}

}  // namespace

// Keeps a small coefficient from reading as zero. For 0.0004 in "0.00" the first text would show
// zero, so the pattern is widened to five decimals and gives "0.00040".
std::string CoefficientText(double v, const std::string& format) {
  if (v == missingMarker) return "undefined";
  std::string text = FormatNumber(v, format);
  // Whether the format shows the value as zero, from the value: a pattern with an exponent
  // never does, a fixed one when the value rounds to zero at its decimals.
  const bool shownAsZero =
      format.find_first_of("Ee") == std::string::npos && RoundHalfAwayDecimals(v, DecimalsInFormat(format)) == 0;
  // A true zero, a non-finite value and anything already visible keep the given format. This also
  // keeps zero away from the logarithm below.
  if (v == 0 || !std::isfinite(v) || !shownAsZero) return text;
  // Decimals up to the second significant digit: 0.0004 needs 4 + 1.
  const int decimals = std::min(15, static_cast<int>(std::floor(-std::log10(std::fabs(v)))) + 2);
  // Keeps only the part before the point, or the whole pattern if it has none. Decimals stop at
  // 15, so a value such as 1e-20 still reads as zero.
  const auto dot = format.find('.');
  return FormatNumber(v, format.substr(0, dot) + "." + std::string(decimals, '0'));
}

// The records and formats are pointers into State(), not copies, so a write through them changes
// the program's own settings. Both branches list the members in the same order, which must match
// SummaryVariable.
SummaryVariable SummaryOf(AnalysisVariable v) {
  auto& s = State();
  auto& p = s.preferences;
  SummaryVariable out;
  if (v == AnalysisVariable::Z2) {
    out = {s.covariateBuilt, &s.statsZ2Original, &s.statsZ2Transformed, &p.fmtZ2Original,
           &p.fmtZ2SVarOriginal, &p.fmtZ2Transformed, &p.fmtZ2SVarTransformed, &p.fmtX2,
           &p.fmtY2, TransformSettingsZ2(s)};
  } else {
    out = {s.dataBuilt, &s.statsZOriginal, &s.statsZTransformed, &p.fmtZOriginal,
           &p.fmtZSVarOriginal, &p.fmtZTransformed, &p.fmtZSVarTransformed, &p.fmtX,
           &p.fmtY, TransformSettingsZ(s)};
  }
  return out;
}

StatisticsTexts StatisticsColumn(const StatisticsRecord& r, const std::string& f,
                                 const std::string& svarF) {
  StatisticsTexts t;
  // Mean, deviation and variance get one decimal more than the data format, while minimum and
  // maximum keep it as it is. The variance has a format of its own.
  const std::string f1 = AddFormatDecimal(f);
  t.n = FormatGeneral(r.count) + " (" + FormatGeneral(r.missingCount) + ")";
  t.mean = FormatNumber(r.mean, f1);
  t.sd = FormatNumber(r.standardDeviation, f1);
  t.svar = FormatNumber(r.sampleVariance, AddFormatDecimal(svarF));
  t.min = FormatNumber(r.minimum, f);
  t.max = FormatNumber(r.maximum, f);
  t.skewness = Standard(r.skewness) + " (" + Standard(r.skewnessStdError) + ")";
  t.kurtosis = Standard(r.kurtosis) + " (" + Standard(r.kurtosisStdError) + ")";
  return t;
}

BackTransformedTexts BackTransformedColumn(const StatisticsRecord& r, const TransformSettings& t,
                                           const std::string& f, const std::string& svarF) {
  BackTransformedTexts out;
  // The range test must come before the next line, which uses the type less one as an index into
  // back. A type outside the range, or an option not above zero, returns with shown not set.
  if (t.type < kTransformLog || t.type > kTransformScale) return out;
  if (t.back[t.type - 1] <= 0) return out;
  out.shown = true;
  out.mean = FormatNumber(r.backMean, AddFormatDecimal(f));
  // A scale transform gives only a back-transformed mean; sd and svar stay as constructed.
  if (t.type == kTransformScale) return out;
  out.sd = FormatNumber(r.backStdDev, AddFormatDecimal(f));
  out.svar = FormatNumber(r.backVariance, AddFormatDecimal(svarF));
  return out;
}

CoordinateTexts CoordinateColumn(AnalysisVariable v) {
  const auto& s = State();
  const SummaryVariable sv = SummaryOf(v);
  // Z2 has bounds of its own but shares the X and Y column names with Z.
  const auto& b = v == AnalysisVariable::Z2 ? s.dataBoundsZ2 : s.dataBounds;
  return {QPTrim(FormatNumber(b[0], *sv.fmtX)), QPTrim(FormatNumber(b[1], *sv.fmtX)),
          QPTrim(FormatNumber(b[2], *sv.fmtY)), QPTrim(FormatNumber(b[3], *sv.fmtY)),
          s.wsXName, s.wsYName};
}

RegressionPanelTexts RegressionPanel(const RegressionRecord& r) {
  const double m = r.z2Max > r.zMax ? r.z2Max : r.zMax;
  // Two decimals are added here against one in the chart's statistics line, so the same slope can
  // show more digits in the panel.
  const std::string f = AddFormatDecimal(AddFormatDecimal(AutoNumberFormat(m)));
  return {CoefficientText(r.slope, f),     CoefficientText(r.slopeStdError, f),
          ShownOrUndefined(r.r, "0.000"),   ShownOrUndefined(r.r2, "0.000"),
          CoefficientText(r.covariance, f), FormatGeneral(r.n)};
}

// Without a transform the larger offset is shown: 0 and 0.5 give 0.5. For other types no text is
// returned and BuildSummary leaves the box as it stands.
std::optional<std::string> OffsetBoxText(const TransformSettings& t) {
  switch (t.type) {
    case kTransformNone: return FormatGeneral(std::max(t.logOffset, t.sqrtOffset));
    case kTransformLog: return FormatGeneral(t.logOffset);
    case kTransformSqrt: return FormatGeneral(t.sqrtOffset);
    default: return std::nullopt;
  }
}

// Log and no transform both give 0.
int BackOptionIndex(int transformType) {
  if (transformType == kTransformSqrt) return 1;
  if (transformType == kTransformScale) return 2;
  return 0;
}

// BuildSummary calls this before drawing the transformed charts and texts, and each call
// overwrites the formats held in the preferences.
void SetTransformedFormats(AnalysisVariable v) {
  const SummaryVariable s = SummaryOf(v);
  *s.fmtTransformed = QPTrim(AutoNumberFormat(s.transformed->maximum));
  *s.fmtSVarTransformed = QPTrim(AutoNumberFormat(s.transformed->sampleVariance));
}

}  // namespace zq
