// Lines of the Sample Details window.
#include "posting/sample_details.h"

#include "core/number_format.h"

namespace zq {

std::vector<std::string> SampleDetailsLines(PostingChart w, long k) {
  const AnalysisState& s = State();
  const Preferences& p = s.preferences;
  std::vector<std::string> lines;
  const std::string zLabel = s.wsZName.empty() ? "Z (Primary Variate): " : "Z (" + s.wsZName + "): ";
  const bool twoD = IsTwoDimensional(w);
  if (!IsCovariate(w)) {
    // Both arrays are checked because they are indexed directly below. The other columns go
    // through the helper that follows, so they may be shorter.
    if (k < 1 || k > static_cast<long>(s.dataZ.size()) || k > static_cast<long>(s.dataX.size()))
      return lines;
    const size_t i = static_cast<size_t>(k - 1);
    // Gives the fallback when a column has no element for this record; an empty dataSampleId, for
    // example, yields an empty ID.
    auto at = [i](const auto& v, auto fallback) { return i < v.size() ? v[i] : fallback; };
    lines.push_back("Record Number " + std::to_string(at(s.dataRecordRow, 0L)));
    if (s.wsSIDField > 0) lines.push_back("Sample ID: " + at(s.dataSampleId, std::string()));
    lines.push_back("X-Coordinate: " + FormatNumber(s.dataX[i], p.fmtX));
    if (twoD) lines.push_back("Y-Coordinate: " + FormatNumber(at(s.dataY, 0.0), p.fmtY));
    lines.push_back(zLabel + FormatNumber(s.dataZ[i], p.fmtZOriginal));
    if (s.transformTypeZ > 0)
      lines.push_back("   Transformed: " + FormatNumber(at(s.dataZTransformed, 0.0), p.fmtZTransformed));
    if (s.wsDriftField > 0) lines.push_back("Drift: " + FormatNumber(at(s.dataDrift, 0.0), p.fmtDrift));
    return lines;
  }
  // In a Z2 chart k counts the columns of coLocated, whose row 1 holds the primary value and row 2
  // the covariate. Rows and columns count from 1 there, while dataXZ2 is read at i = k - 1.
  const int m = s.coLocated.Columns();
  if (k < 1 || k > m || k > static_cast<long>(s.dataXZ2.size())) return lines;
  const int c = static_cast<int>(k);
  const size_t i = static_cast<size_t>(k - 1);
  // A column beyond this matrix gives worksheet row 0 instead of a read past its end.
  auto rowOf = [&](int row) -> long {
    return c <= s.coLocatedRows.Columns() ? s.coLocatedRows.At(row, c) : 0;
  };
  auto transformed = [&](int row) {
    return c <= s.coLocatedTransformed.Columns() ? s.coLocatedTransformed.At(row, c) : missingMarker;
  };
  lines.push_back("Record Number " + std::to_string(rowOf(2)));
  if (s.wsSIDField > 0)
    lines.push_back("Sample ID: " +
                    (c <= s.coLocatedSampleIds.Columns() ? s.coLocatedSampleIds.At(2, c) : std::string()));
  lines.push_back("X-Coordinate: " + FormatNumber(s.dataXZ2[i], p.fmtX));
  if (twoD)
    lines.push_back("Y-Coordinate: " + FormatNumber(i < s.dataYZ2.size() ? s.dataYZ2[i] : 0.0, p.fmtY));
  const double z = s.coLocated.At(1, c);
  // The marker in row 1 means that this location has no primary value. It is tested before
  // formatting, so that the marker is not printed as a Z number, and it also drops the transformed
  // line.
  const bool hasZ = z != missingMarker;
  lines.push_back(zLabel + (hasZ ? FormatNumber(z, p.fmtZOriginal) : "Not at this location"));
  if (s.transformTypeZ > 0 && hasZ)
    lines.push_back("   Transformed: " + FormatNumber(transformed(1), p.fmtZTransformed));
  const std::string z2Label =
      s.wsZ2Name.empty() ? "Z2 (Secondary Variate): " : "Z2 (" + s.wsZ2Name + "): ";
  lines.push_back(z2Label + FormatNumber(s.coLocated.At(2, c), p.fmtZ2Original));
  if (s.transformTypeZ2 > 0)
    lines.push_back("   Transformed: " + FormatNumber(transformed(2), p.fmtZ2Transformed));
  return lines;
}

}  // namespace zq
