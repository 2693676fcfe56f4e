// Transforms of a variable and the back-transform of its statistics.
#include "core/transforms.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/services.h"

namespace zq {

TransformSettings TransformSettingsZ(const DataState& s) {
  return {s.transformTypeZ, s.logOffsetZ, s.sqrtOffsetZ, s.backTransformZ};
}

TransformSettings TransformSettingsZ2(const DataState& s) {
  return {s.transformTypeZ2, s.logOffsetZ2, s.sqrtOffsetZ2, s.backTransformZ2};
}

namespace {

// A data value by the transform: every value of a data array is a value, -999 included.
double TransformNumber(const TransformSettings& t, const StatisticsRecord& o, double v) {
  switch (t.type) {
    case kTransformNone: return v;
    case kTransformLog:
      if (!(t.logOffset + o.minimum > 0) || !(v + t.logOffset > 0)) return missingMarker;
      return std::log(v + t.logOffset);
    case kTransformSqrt:
      if (!(o.minimum + t.sqrtOffset >= 0) || !(v + t.sqrtOffset >= 0)) return missingMarker;
      return std::sqrt(v + t.sqrtOffset);
    case kTransformScale:
      if (!(o.range != 0) || !std::isfinite(o.range)) return missingMarker;
      return (v - o.minimum) / o.range;
    default: return 0;
  }
}

}  // namespace

double TransformWith(const TransformSettings& t, const StatisticsRecord& o, double v) {
  if (v == missingMarker) return missingMarker;
  return TransformNumber(t, o, v);
}

std::string TransformRefusal(const TransformSettings& t, const StatisticsRecord& o,
                             const char* logWord) {
  if (t.type == kTransformLog && !(t.logOffset + o.minimum > 0))
    return std::string("Transformation Error: the ") + logWord +
           " transformation that you selected is illegal for values less than or equal to 0; "
           "to preserve the transformation you should increase the Transformation Offset value "
           "to " +
           FormatNumber(1 - o.minimum, "0") + " or choose another transform type.";
  if (t.type == kTransformSqrt && !(o.minimum + t.sqrtOffset >= 0))
    return "Transformation Error: the square-root transformation that you selected is illegal "
           "for values < 0; to preserve the transformation you should increase the "
           "Transformation Offset value to " +
           FormatGeneral(-o.minimum) + " or choose another transform type.";
  return {};
}

bool TransformValues(const TransformSettings& t, const StatisticsRecord& o, const double* in,
                     double* out, std::size_t n, const char* logWord) {
  const std::string refusal = TransformRefusal(t, o, logWord);
  if (!refusal.empty()) {
    MsgBox(refusal, titles::Alert, MsgButtons::OK, MsgIcon::Warning);
    return false;
  }
  if (t.type < kTransformNone || t.type > kTransformScale) return true;
  if (t.type == kTransformScale && !(o.range != 0)) return false;
  for (std::size_t i = 0; i < n; ++i) out[i] = TransformNumber(t, o, in[i]);
  return true;
}

void BackTransformWith(const TransformSettings& t, const StatisticsRecord& o, StatisticsRecord& r) {
  const double m = r.mean, v = r.sampleVariance;
  auto set = [&r](double mean, double var) {
    r.backMean = mean;
    r.backVariance = var;
    r.backStdDev = std::sqrt(var);
  };
  if (t.type == kTransformNone) return set(m, v);
  if (t.type < kTransformLog || t.type > kTransformScale) return;
  const int option = t.back[t.type - 1];
  if (option == kBackNone) return set(m, v);
  switch (t.type) {
    case kTransformLog:
      if (option == kBackStandard) return set(std::exp(m) - t.logOffset, std::exp(v));
      if (option == kBackWeighted) {
        // The variance is m*^2 (e^v - 1) = m*^2 e^v (1 - e^-v) with m* the lognormal mean
        // before the offset is subtracted: the values are e^t - offset, and a shift does not
        // change a variance. Squaring the mean after the offset is subtracted would scale the
        // variance by ((m* - offset) / m*)^2: 323.12 where 392.68 is right for day01 of R
        // gstat's sic2004 with an offset of 10.
        const double mean = std::exp(m + v / 2);
        return set(mean - t.logOffset, mean * mean * std::expm1(v));
      }
      return;
    case kTransformSqrt:
      if (option == kBackStandard) return set(m * m - t.sqrtOffset, v * v);
      return;
    case kTransformScale:
      if (option == kBackStandard) return set(m * o.range + o.minimum, v * o.range * o.range);
      return;
  }
}

double TransformValue(double value) {
  const auto& s = State();
  return TransformWith(TransformSettingsZ(s), s.statsZOriginal, value);
}

void TransformDataArray(const std::vector<double>& original, std::vector<double>& transformed,
                        bool& failed) {
  auto& s = State();
  const auto t = TransformSettingsZ(s);
  const std::size_t n =
      std::min(original.size(), static_cast<std::size_t>(std::max(0.0, s.statsZOriginal.count)));
  std::vector<double> out(n);
  failed = !TransformValues(t, s.statsZOriginal, original.data(), out.data(), n, "log");
  if (failed) return;
  if (t.type < kTransformNone || t.type > kTransformScale) return;  // nothing written
  transformed = std::move(out);
  if (!s.covariateAssigned) return;
  const int m = s.coLocated.Columns();
  if (s.coLocatedTransformed.Columns() != m) s.coLocatedTransformed.Resize(m);
  // The samples whose row gave a Z take the Z records' values in order; the row, not the
  // value, tells which they are (a Z of -999 is one). Samples the rows do not cover (arrays
  // set without them) are told by the value, the marker of a sample without Z.
  const int withRows = std::min(m, s.coLocatedRows.Columns());
  const long* zRows = s.coLocatedRows.Row(1);
  const double* z = s.coLocated.Row(1);
  double* zt = s.coLocatedTransformed.Row(1);
  std::size_t j = 0;
  for (int i = 0; i < m; ++i) {
    if (i < withRows ? HasPrimaryRow(zRows[i]) : z[i] != missingMarker)
      zt[i] = j < transformed.size() ? transformed[j++] : missingMarker;
    else
      zt[i] = missingMarker;
  }
}

void BackTransformStatistics(StatisticsRecord& record) {
  const auto& s = State();
  BackTransformWith(TransformSettingsZ(s), s.statsZOriginal, record);
}

}  // namespace zq
