// Sample details and the mask target of a cloud pair.
#include "cloud/cloud_details.h"

#include <cmath>

#include "core/analysis_state.h"
#include "core/number_format.h"

namespace zq {

namespace {

// Turns one pair of the shared pair list into the text of the details window, and into the
// worksheet cell that a mask of one of its ends would mark. Both take a 1-based pair number and
// check it against pairCount before indexing the 0-based lists. A mask target carries the value it
// was built from, so that CloudMaskCellHolds can compare it with the cell as it stands in the
// sheet.
const std::string& Longer(const std::string& z, const std::string& z2) { return z.size() > z2.size() ? z : z2; }

// The original value of the sample of worksheet row `row`: a primary record's Z, or a
// covariate sample's Z2; nothing when no sample has that row.
std::optional<double> OriginalValue(int row, bool primary) {
  const AnalysisState& st = State();
  if (primary) {
    // The search ends with the shorter of the two lists, so a row number without a value beside it
    // gives nothing. The first match wins.
    for (std::size_t i = 0; i < st.dataRecordRow.size() && i < st.dataZ.size(); ++i)
      if (st.dataRecordRow[i] == row) return st.dataZ[i];
    return std::nullopt;
  }
  // Row 2 of both matrices belongs to the covariate: coLocatedRows has its worksheet row where
  // coLocated has its value.
  for (int c = 1; c <= st.coLocatedRows.Columns() && c <= st.coLocated.Columns(); ++c)
    if (st.coLocatedRows.At(2, c) == row) return st.coLocated.At(2, c);
  return std::nullopt;
}

}  // namespace

CloudDetailsPatterns CloudDetailsPatternsOf(int variable) {
  const AnalysisState& st = State();
  const Preferences& p = st.preferences;
  const bool tz = st.transformTypeZ != 0, tz2 = st.transformTypeZ2 != 0;
  CloudDetailsPatterns out;
  if (variable == 2) {
    out.distance = p.fmtX2;
    out.value = tz2 ? p.fmtZ2Transformed : p.fmtZ2Original;
    out.pair = tz2 ? p.fmtZ2SVarTransformed : p.fmtZ2SVarOriginal;
  } else if (variable == 3) {
    out.distance = Longer(p.fmtX, p.fmtX2);
    out.value = tz ? Longer(p.fmtZTransformed, p.fmtZ2Transformed) : Longer(p.fmtZOriginal, p.fmtZ2Original);
    out.pair = tz ? Longer(p.fmtZSVarTransformed, p.fmtZ2SVarTransformed) : Longer(p.fmtZSVarOriginal, p.fmtZ2SVarOriginal);
  } else {
    out.distance = p.fmtX;
    out.value = tz ? p.fmtZTransformed : p.fmtZOriginal;
    out.pair = tz ? p.fmtZSVarTransformed : p.fmtZSVarOriginal;
  }
  out.value = AddFormatDecimal(out.value);
  out.pair = AddFormatDecimal(out.pair);
  return out;
}

std::vector<std::string> CloudSampleDetailsLines(long index) {
  const AnalysisState& st = State();
  const CloudPairList& p = st.cloudPairs;
  if (index < 1 || index > p.pairCount) return {};
  const std::size_t i = static_cast<std::size_t>(index - 1);
  const CloudDetailsPatterns f = CloudDetailsPatternsOf(st.cloudVariable);
  std::vector<std::string> lines = {
      "Head Record: " + std::to_string(p.headRecord[i]), "Z value: " + FormatNumber(p.headValue[i], f.value),
      "Tail Record: " + std::to_string(p.tailRecord[i]), "Z value: " + FormatNumber(p.tailValue[i], f.value),
      "Separation Distance |h|: " + FormatNumber(p.pairDistance[i], f.distance)};
  // For a head of 5 and a tail of 3 this shows 2, in the value pattern; the other branch shows the
  // stored pair value, 4 when the variable is not the cross variable.
  if (st.cloudScattergramMode != 0)
    lines.push_back("Distance |d|: " + FormatNumber(std::fabs(p.headValue[i] - p.tailValue[i]), f.value));
  else
    lines.push_back("Variance: " + FormatNumber(p.pairValue[i], f.pair));
  return lines;
}

CloudMaskTarget CloudMaskTargetOf(long index, bool head) {
  const AnalysisState& st = State();
  const CloudPairList& p = st.cloudPairs;
  CloudMaskTarget t;
  if (index < 1 || index > p.pairCount) {
    t.refusal = "Sorry, no pair of the variance cloud is chosen; nothing was masked.";
    return t;
  }
  t.row = head ? p.headRecord[index - 1] : p.tailRecord[index - 1];
  t.primary = st.cloudVariable == 1 || (st.cloudVariable == 3 && head);
  t.column = t.primary ? st.wsZField : st.wsZ2Field;
  // The lookup does two jobs: it shows that the row is still among the samples, and it supplies
  // the value the cell is compared with later.
  const auto value = t.row >= 1 ? OriginalValue(t.row, t.primary) : std::nullopt;
  if (!value || t.column < 1) {
    t.refusal = "Sorry, the sample of this pair is not a record of the data worksheet as the data were last "
                "built; nothing was masked.";
    return t;
  }
  t.value = *value;
  return t;
}

bool CloudMaskCellHolds(const Sheet& sheet, const CloudMaskTarget& t) {
  // A row or column that was never set is still 0 and fails here, before the sheet is read.
  if (t.row < 1 || t.column < 1 || t.row > sheet.RowCount() || t.column > sheet.ColumnCount()) return false;
  if (sheet.Missing(t.row, t.column)) return false;
  std::optional<double> v;
  if (sheet.Type(t.row, t.column) == CellType::Number || sheet.Type(t.row, t.column) == CellType::Formula)
    v = sheet.Value(t.row, t.column);
  else
    v = TextToNumber(sheet.Text(t.row, t.column));
  // The tolerance grows with the value: 0.00025 for 250000, but never less than 1e-9, so values
  // near zero still compare.
  return v && std::fabs(*v - t.value) <= 1e-9 * std::max(1.0, std::fabs(t.value));
}

}  // namespace zq
