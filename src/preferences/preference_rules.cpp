// Entry rules of the preferences dialog.
#include "preferences/preference_rules.h"

#include <algorithm>
#include <cstdlib>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "graph_settings/graph_editor_rules.h"

namespace zq {

int FormatBoxDecimals(std::string_view format) {
  const auto dot = format.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

std::string WholeBoxText(long value) { return PlainDigits(value); }

std::string RealBoxText(double value) {
  std::string text = FormatGeneral(value);
  const std::string& separator = State().decimalSeparator;
  if (separator != ".")
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

std::optional<std::string> FormatDecimalsLeaveText(std::string_view text) {
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  return WholeBoxText(std::min(std::labs(*n), 9L));
}

std::optional<std::string> DataDecimalsLeaveText(std::string_view text) {
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  return WholeBoxText(std::clamp(*n, 0L, 14L));
}

std::optional<std::string> ActiveLagPercentLeaveText(std::string_view text) {
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  return WholeBoxText(std::clamp(*n, 1L, 100L));
}

std::optional<std::string> CountLeaveText(std::string_view text, CountBox box) {
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  // Only a count at or below the bound is rewritten: a lag interval or a simulation count of 0
  // or less becomes 1, a subsample size of 1000 or less becomes 1000. A greater entry keeps its
  // text as typed (1.4 stays 1.4, though it reads as 1).
  if (box == CountBox::Subsamples) {
    if (*n <= 1000) return WholeBoxText(1000);
  } else if (*n <= 0) {
    return WholeBoxText(1);
  }
  return std::string(text);
}

std::optional<std::string> RealLeaveText(std::string_view text, RealBox box) {
  auto x = ReadRealBox(text);
  if (!x) return std::nullopt;
  if (box == RealBox::IdwPower) x = std::clamp(*x, 0.0, 100.0);
  if (box == RealBox::IdwSmoothing) x = std::max(*x, 0.0);
  return RealBoxText(*x + 0.0);  // + 0.0: no "-0"
}

std::string FileExtensionText(std::string_view text) {
  // Each correction is a change of its own, after which the rule starts again.
  std::string t(text);
  for (;;) {
    if (t.empty() || t[0] != '*') t = "*" + t;
    else if (t.size() < 2 || t[1] != '.') t = "*." + t.substr(1);
    else if (t.size() > 5) t.resize(5);
    else return t;
  }
}

std::optional<long> ColumnOfText(std::string_view text) {
  const auto n = ReadWholeBox(text);
  if (!n) return std::nullopt;
  return std::min(std::labs(*n), static_cast<long>(kMaxDefaultColumn));
}

namespace {

// For each edited box: the boxes compared with, in order, and the box that then takes the
// edited box's former text. The X box gives way to the sample ID box.
struct Compare {
  int with, receiver;
};
const std::array<std::array<Compare, 5>, kColumnBoxes>& SwapTable() {
  static const std::array<std::array<Compare, 5>, kColumnBoxes> table = {{
      {{{kColumnX, kColumnX}, {kColumnY, kColumnY}, {kColumnZ, kColumnZ}, {kColumnZ2, kColumnZ2},
        {kColumnDrift, kColumnDrift}}},
      {{{kColumnSampleId, kColumnX}, {kColumnY, kColumnY}, {kColumnZ, kColumnZ}, {kColumnZ2, kColumnZ2},
        {kColumnDrift, kColumnDrift}}},
      {{{kColumnSampleId, kColumnSampleId}, {kColumnX, kColumnX}, {kColumnZ, kColumnZ}, {kColumnZ2, kColumnZ2},
        {kColumnDrift, kColumnDrift}}},
      {{{kColumnSampleId, kColumnSampleId}, {kColumnX, kColumnX}, {kColumnY, kColumnY}, {kColumnZ2, kColumnZ2},
        {kColumnDrift, kColumnDrift}}},
      {{{kColumnSampleId, kColumnSampleId}, {kColumnX, kColumnX}, {kColumnY, kColumnY}, {kColumnZ, kColumnZ},
        {-1, -1}}},
      {{{kColumnSampleId, kColumnSampleId}, {kColumnX, kColumnX}, {kColumnY, kColumnY}, {kColumnZ, kColumnZ},
        {-1, -1}}},
  }};
  return table;
}

}  // namespace

ColumnLeave LeaveColumnBox(const ColumnTexts& texts, int edited, std::string_view keptText) {
  ColumnLeave out;
  const auto column = ColumnOfText(texts[edited]);
  if (!column) return out;
  out.isNumber = true;
  out.text = WholeBoxText(*column);
  // 0 is no column: it never meets another box.
  if (*column == 0) return out;
  // The covariate and the external drift exclude each other, however the box was reached.
  const int partner = edited == kColumnZ2 ? kColumnDrift : edited == kColumnDrift ? kColumnZ2 : -1;
  if (partner >= 0 && ColumnOfText(texts[partner]).value_or(0) != 0) {
    out.message = edited == kColumnZ2 ? kCovariateWithDriftMessage : kDriftWithCovariateMessage;
    return out;
  }
  for (const Compare& c : SwapTable()[edited]) {
    if (c.with < 0) break;
    if (ColumnOfText(texts[c.with]) == column) {
      out.receiver = c.receiver;
      // The box that gives way keeps its own text when the entry is refused.
      if (c.receiver == edited) out.text = std::string(keptText);
      break;
    }
  }
  return out;
}

std::optional<ColumnConflict> FindColumnConflict(const ColumnTexts& texts) {
  std::array<long, kColumnBoxes> columns{};
  for (int b = 0; b < kColumnBoxes; ++b) columns[b] = ColumnOfText(texts[b]).value_or(0);
  if (columns[kColumnZ2] != 0 && columns[kColumnDrift] != 0)
    return ColumnConflict{kColumnDrift, kDriftWithCovariateMessage};
  for (int b = 1; b < kColumnBoxes; ++b)
    for (int a = 0; a < b; ++a)
      if (columns[a] != 0 && columns[a] == columns[b])
        return ColumnConflict{b, std::string("The default columns for ") + kColumnLabels[a] + " and " +
                                     kColumnLabels[b] + " are both column " + std::to_string(columns[a]) +
                                     "; please give each its own column."};
  return std::nullopt;
}

std::optional<std::string> SpinBoxText(std::string_view text, const SpinRule& rule, bool up) {
  const auto n = SpinStep(text, rule.lower, rule.upper, up, rule.step);
  if (!n) return std::nullopt;
  // A step down stops at the lower bound (the subsample size steps by 1000 from any value).
  return WholeBoxText(up ? *n : std::max(*n, rule.lower));
}

}  // namespace zq
