// The interpolation file of the old DOS versions (1.2): a title line, a line with the
// dimension code and column titles, then records of x, (y,) estimate, standard deviation and
// neighbour count separated by blanks, tabs, commas or line ends; -99 marks a record without
// estimate. Only read: its header values go into the caller's header record.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/analysis_state.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/services.h"
#include "interpolation/grid_file.h"
#include "interpolation/grid_file_text.h"

namespace zq {

using namespace gridfile;

namespace {

constexpr double kLegacyMissing = -99;

// Items of list input: blanks, tabs, commas and line ends separate them.
class ListInput {
 public:
  ListInput(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}
  // nullopt at the end of the text; `bad` when an item is not a number.
  std::optional<double> Next(bool& bad) {
    bad = false;
    auto sep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; };
    while (pos_ < text_.size() && sep(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t a = pos_;
    while (pos_ < text_.size() && !sep(text_[pos_])) ++pos_;
    auto v = Number(text_.substr(a, pos_ - a));
    if (!v) bad = true;
    return v;
  }

 private:
  std::string_view text_;
  std::size_t pos_;
};

struct LegacyRecord {
  double x = 0, y = 0, z = 0, sd = 0, n = 0;
};

// Reads one record; false at the end of the file; `bad` for a text that is not a number or a
// record cut short.
bool NextRecord(ListInput& in, bool twoD, LegacyRecord& r, bool& bad) {
  double v[5];
  const int count = twoD ? 5 : 4;
  for (int i = 0; i < count; ++i) {
    auto x = in.Next(bad);
    if (bad) return false;
    if (!x) {
      bad = i > 0;
      return false;
    }
    v[i] = *x;
  }
  r.x = v[0];
  r.y = twoD ? v[1] : 0;
  r.z = v[twoD ? 2 : 1];
  r.sd = v[twoD ? 3 : 2];
  r.n = v[twoD ? 4 : 3];
  return true;
}

bool HasEstimate(const LegacyRecord& r) { return r.z != kLegacyMissing && r.sd != kLegacyMissing; }

// Lines 1 and 2 (at most 256 characters of each) and the start of the records.
bool Heading(std::string_view text, std::string& line1, std::string& line2, std::size_t& records) {
  LineCursor lines(text);
  std::string_view l;
  if (!lines.Next(l)) return false;
  line1 = std::string(l.substr(0, 256));
  if (!lines.Next(l)) return false;
  line2 = std::string(l.substr(0, 256));
  records = lines.position();
  return true;
}

std::string Column(const std::string& line, std::size_t from, std::size_t width) {
  return Trim(From(line, from).substr(0, width));
}

bool LegacyFailed() {
  FileAlert(grid_messages::kLegacyFormatError);
  State().cancelFlag = true;
  return false;
}

}  // namespace

bool ReadDosInterpolationFile(const std::string& path, InterpolationSettings& h) {
  if (!ValidateFileName(path, kValidateRead, "NULL", "NOSUPPRESS")) {
    State().cancelFlag = true;
    return false;
  }
  std::string text;
  {
    std::ifstream in(Trim(path), std::ios::binary);
    if (!in) return LegacyFailed();
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string line1, line2;
  std::size_t records = 0;
  if (!Heading(text, line1, line2, records)) return LegacyFailed();
  h.setTitle = Column(line1, 11, 32);
  if (line2.empty() || (line2[0] != '1' && line2[0] != '2')) return LegacyFailed();
  h.twoD = line2[0] == '2';

  // First pass: the first record with an estimate, and the one after it whose y does not
  // fall back (a new column of a grid) gives the Y interval.
  ListInput in(text, records);
  LegacyRecord r, first;
  bool bad = false;
  for (;;) {
    do {
      if (!NextRecord(in, h.twoD, r, bad)) return LegacyFailed();
    } while (!HasEstimate(r));
    first = r;
    LegacyRecord next;
    if (!NextRecord(in, h.twoD, next, bad)) return LegacyFailed();
    h.yInterval = next.y - first.y;
    if (h.yInterval >= 0) break;
  }
  h.gridXMin = h.gridXMax = first.x;
  h.gridYMin = h.gridYMax = first.y;
  h.zEstimateMin = h.zEstimateMax = first.z;
  h.errorMin = h.errorMax = first.sd;
  // The band starts from the first record in both dimensions.
  h.zBandMin = first.z - first.sd;
  h.zBandMax = first.z + first.sd;
  h.validN = h.fileValidN = h.missingN = 0;

  // Titles from line 2.
  h.xTitle = Column(line2, 13, 16);
  h.yTitle = Column(line2, 30, 16);
  h.zTitle = h.twoD ? Column(line2, 47, 16) : std::string();
  if (h.xTitle.empty()) h.xTitle = "x";
  if (h.yTitle.empty()) h.yTitle = "y";
  if (h.zTitle.empty()) h.zTitle = "z";
  h.errorTitle = "Estimation SD";
  h.runMode = kModeSpecifiedPoints;
  std::string points = "Untitled.int";
  h.pointsFile = QualifyFileName(points);
  h.xInterval = -1;  // the file gives no X spacing
  h.missingValue = kLegacyMissing;

  // Second pass: ranges and counts over every record.
  ListInput all(text, records);
  while (NextRecord(all, h.twoD, r, bad)) {
    h.gridXMin = std::min(h.gridXMin, r.x);
    h.gridXMax = std::max(h.gridXMax, r.x);
    h.gridYMin = std::min(h.gridYMin, r.y);
    h.gridYMax = std::max(h.gridYMax, r.y);
    if (HasEstimate(r)) {
      h.validN += 1;
      h.zEstimateMin = std::min(h.zEstimateMin, r.z);
      h.zEstimateMax = std::max(h.zEstimateMax, r.z);
      h.errorMin = std::min(h.errorMin, r.sd);
      h.errorMax = std::max(h.errorMax, r.sd);
      h.zBandMin = std::min(h.zBandMin, r.z - r.sd);
      h.zBandMax = std::max(h.zBandMax, r.z + r.sd);
    } else {
      h.missingN += 1;
    }
  }
  if (bad) return LegacyFailed();
  h.fileValidN = h.validN;
  return true;
}

bool ReadDosInterpolationNodes(const GridFileHandle& file, const InterpolationSettings& header, GridNodes& nodes,
                               std::string& errorText) {
  errorText = grid_messages::kLegacyFormatError;
  nodes = GridNodes();
  ListInput in(file.text, file.dataOffset);
  LegacyRecord r;
  bool bad = false;
  while (NextRecord(in, header.twoD, r, bad)) {
    const bool has = HasEstimate(r);
    nodes.x.push_back(r.x);
    nodes.y.push_back(r.y);
    nodes.z.push_back(has ? r.z : header.missingValue);
    nodes.error.push_back(has ? r.sd : header.missingValue);
    nodes.count.push_back(std::lround(r.n));
  }
  if (bad) {
    LegacyFailed();
    return false;
  }
  return true;
}

}  // namespace zq
