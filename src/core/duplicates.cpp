// The duplicate-coordinate phase of the data build.
//
// One sort by (X, Y, record number) puts every group of records at one point next to each
// other, in the order a pass-by-pass search meets them; each group is settled in turn and
// the records it loses are dropped in one compaction at the end, so the phase costs
// O(N log N) however many groups there are.
#include "core/duplicates.h"

#include <algorithm>
#include <numeric>

#include "core/analysis_hooks.h"
#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/services.h"
#include "core/sheet_block.h"

namespace zq {

std::string DuplicateListText(const std::vector<long>& rows) {
  const std::size_t k = rows.size();
  std::string s;
  if (k == 0) return s;
  if (k == 1) return std::to_string(rows[0]);
  if (k == 2) return std::to_string(rows[0]) + " and " + std::to_string(rows[1]);
  if (k <= 10) {
    for (std::size_t i = 0; i + 1 < k; ++i) s += std::to_string(rows[i]) + ", ";
    return s + "and " + std::to_string(rows[k - 1]);
  }
  for (std::size_t i = 0; i < 9; ++i) s += std::to_string(rows[i]) + ", ";
  return s + "and " + std::to_string(k - 9) + " others";
}

std::string DuplicateQueryText(const std::vector<long>& rows, bool covariate) {
  return " Warning: Data build was halted because records " + DuplicateListText(rows) +
         (covariate ? " have identical coordinates. What do you want to do?"
                    : " have identical coordinates. How do you want to handle?");
}

namespace {

void MaskCell(Sheet& sheet, long row, int col) {
  if (row < 1 || col < 1) return;
  sheet.MarkCells(static_cast<int>(row), col, static_cast<int>(row), col, MissingMark(true));
  CallHook(Hooks().cellMaskChanged, static_cast<int>(row), col);
}

// The action for the group: asks unless the user chose to repeat the last answer.
// Returns 0 when the build is to stop (cancel), else the action 1..5.
int ChooseAction(long firstRow, const std::vector<long>& rows, bool covariate) {
  auto& s = State();
  auto& h = Hooks();
  if (!s.dupeAskAgainOff && h.showDuplicateQuery) {
    CallHook(h.setActiveCell, static_cast<int>(firstRow), s.wsXField);
    h.showDuplicateQuery(DuplicateQueryText(rows, covariate));
    s.preferences.dupeContinueAction = s.dupeAskAgainOff;
    ConfigurationSettings("SAVE", "GENERAL");
  }
  if (s.cancelFlag) return 0;
  const int a = s.preferences.dupeContinueActionType;
  return a >= 1 && a <= 5 ? a : 3;
}

// Groups of equal (x, y) among records 0..count-1, each in ascending record order, in the
// order of (x, y). Calls settle(group) for each; stops when it returns false.
template <typename Settle>
bool ForEachGroup(const std::vector<double>& x, const std::vector<double>& y, long count,
                  Settle settle) {
  std::vector<long> idx(count);
  std::iota(idx.begin(), idx.end(), 0L);
  std::sort(idx.begin(), idx.end(), [&](long a, long b) {
    if (x[a] != x[b]) return x[a] < x[b];
    if (y[a] != y[b]) return y[a] < y[b];
    return a < b;
  });
  auto& progress = Services::Progress();
  std::vector<long> group;
  long pass = 1;
  for (long i = 0; i < count;) {
    long j = i + 1;
    while (j < count && x[idx[j]] == x[idx[i]] && y[idx[j]] == y[idx[i]]) ++j;
    if (j - i >= 2) {
      group.assign(idx.begin() + i, idx.begin() + j);
      if (!settle(group, pass++)) return false;
    } else if ((i & 4095) == 0) {
      progress.SetValue(count > 1 ? static_cast<double>(i) / (count - 1) : 1.0);
      if (progress.CancelRequested() || State().cancelFlag) {
        State().cancelFlag = true;
        return false;
      }
    }
    i = j;
  }
  return true;
}

// Drops the entries whose keep flag is clear; the kept ones close up in order. An entry
// that keeps its place is left alone: a text moved onto itself may come out empty.
template <typename T>
void CompactRow(T* row, const std::vector<char>& keep, long count) {
  long w = 0;
  for (long r = 0; r < count; ++r) {
    if (!keep[r]) continue;
    if (w != r) row[w] = std::move(row[r]);
    ++w;
  }
}

template <typename T>
void Compact(std::vector<T>& v, const std::vector<char>& keep, long count) {
  if (v.empty()) return;
  CompactRow(v.data(), keep, count);
}

std::string PassLabel(long pass, bool covariate) {
  return std::string(covariate ? "Finding duplicate covariate coordinates; iteration "
                               : "Finding duplicate coordinates; iteration ") +
         std::to_string(pass) + "....";
}

}  // namespace

bool ResolvePrimaryDuplicates(Sheet& sheet, long& n) {
  auto& s = State();
  auto& progress = Services::Progress();
  progress.SetLabel("Checking records for duplicate coordinates....");
  progress.SetValue(0);
  std::vector<char> keep(n, 1);
  const bool drift = s.wsDriftField > 0 && static_cast<long>(s.dataDrift.size()) >= n;
  const bool ok = ForEachGroup(s.dataX, s.dataY, n, [&](const std::vector<long>& g, long pass) {
    progress.SetLabel(PassLabel(pass, false));
    std::vector<long> rows;
    for (long r : g) rows.push_back(s.dataRecordRow[r]);
    const int action = ChooseAction(rows.front(), rows, false);
    if (action == 0) return false;
    const std::size_t k = g.size();
    switch (action) {
      case 1:
      case 2: {
        const std::size_t kept = action == 1 ? 0 : k - 1;
        for (std::size_t e = 0; e < k; ++e) {
          if (e == kept) continue;
          MaskCell(sheet, rows[e], s.wsXField);
          keep[g[e]] = 0;
          s.statsZOriginal.missingCount += 1;
        }
        return true;
      }
      case 3:
      case 5: {
        double sumZ = 0, sumDrift = 0;
        for (long r : g) {
          sumZ += s.dataZ[r];
          if (drift) sumDrift += s.dataDrift[r];
        }
        if (action == 3) {
          s.dataZ[g[0]] = sumZ / k;
          if (drift) s.dataDrift[g[0]] = sumDrift / k;
        } else {
          s.dataZ[g[0]] = sumZ;
        }
        for (std::size_t e = 1; e < k; ++e) keep[g[e]] = 0;
        return true;
      }
      default:  // 4: stop and let the user examine the worksheet
        CallHook(Hooks().showDataWorksheet);
        return false;
    }
  });
  Compact(s.dataX, keep, n);
  Compact(s.dataY, keep, n);
  Compact(s.dataZ, keep, n);
  if (drift) Compact(s.dataDrift, keep, n);
  Compact(s.dataSampleId, keep, n);
  Compact(s.dataRecordRow, keep, n);
  n = static_cast<long>(std::count(keep.begin(), keep.end(), 1));
  return ok;
}

bool ResolveCovariateDuplicates(Sheet& sheet, long& n, long& m, long R) {
  auto& s = State();
  auto& progress = Services::Progress();
  progress.SetValue(0);
  std::vector<char> keep(m, 1);
  bool changed = false;
  double* z2 = s.coLocated.Row(2);
  const long* covRows = s.coLocatedRows.Row(2);
  const long* zRowsBefore = s.coLocatedRows.Row(1);
  // The primary records the groups settled so far leave, and Z's missing count as the last
  // group that removed records (codes 1 and 2) left it; merged records (codes 3 and 5) are
  // not missing, and leave the count as it is.
  long primaryLeft = n;
  bool recount = false;
  double missingZ = s.statsZOriginal.missingCount;
  auto drop = [&](long r) {
    keep[r] = 0;
    if (HasPrimaryRow(zRowsBefore[r])) --primaryLeft;
  };
  const bool ok = ForEachGroup(s.dataXZ2, s.dataYZ2, m, [&](const std::vector<long>& g, long pass) {
    progress.SetLabel(PassLabel(pass, true));
    std::vector<long> rows;
    for (long r : g) rows.push_back(covRows[r]);
    const int action = ChooseAction(rows.front(), rows, true);
    if (action == 0) return false;
    const std::size_t k = g.size();
    switch (action) {
      case 1:
      case 2: {
        const std::size_t kept = action == 1 ? 0 : k - 1;
        for (std::size_t e = 0; e < k; ++e) {
          if (e == kept) continue;
          MaskCell(sheet, rows[e], s.wsXField);
          drop(g[e]);
          s.statsZ2Original.missingCount += 1;
        }
        recount = true;
        missingZ = static_cast<double>(R - primaryLeft);
        changed = true;
        return true;
      }
      case 3:
      case 5: {
        double sum = 0;
        for (long r : g) sum += z2[r];
        z2[g[0]] = action == 3 ? sum / k : sum;
        for (std::size_t e = 1; e < k; ++e) drop(g[e]);
        changed = true;
        return true;
      }
      default:
        CallHook(Hooks().showDataWorksheet);
        return false;
    }
  });
  if (!changed) return ok;

  Compact(s.dataXZ2, keep, m);
  Compact(s.dataYZ2, keep, m);
  for (int row : {1, 2}) {
    CompactRow(s.coLocated.Row(row), keep, m);
    CompactRow(s.coLocatedRows.Row(row), keep, m);
    CompactRow(s.coLocatedSampleIds.Row(row), keep, m);
  }
  m = static_cast<long>(std::count(keep.begin(), keep.end(), 1));

  // Rebuild the primary records from the covariate records that hold a primary value. Both
  // lists run in worksheet row order, so each drift value is found by walking the old
  // primary records alongside.
  const bool drift = s.wsDriftField > 0 && static_cast<long>(s.dataDrift.size()) >= n;
  std::vector<double> oldDrift;
  std::vector<long> oldRows;
  if (drift) {
    oldDrift.assign(s.dataDrift.begin(), s.dataDrift.begin() + n);
    oldRows.assign(s.dataRecordRow.begin(), s.dataRecordRow.begin() + n);
  }
  const double* z = s.coLocated.Row(1);
  const long* zRows = s.coLocatedRows.Row(1);
  const std::string* zIds = s.coLocatedSampleIds.Row(1);
  long p = 0, q = 0;
  for (long r = 0; r < m; ++r) {
    if (!HasPrimaryRow(zRows[r])) continue;
    s.dataX[p] = s.dataXZ2[r];
    s.dataY[p] = s.dataYZ2[r];
    s.dataRecordRow[p] = zRows[r];
    s.dataSampleId[p] = zIds[r];
    s.dataZ[p] = z[r];
    if (drift) {
      while (q < n && oldRows[q] < zRows[r]) ++q;
      s.dataDrift[p] = q < n && oldRows[q] == zRows[r] ? oldDrift[q] : missingMarker;
    }
    ++p;
  }
  n = p;
  if (recount) s.statsZOriginal.missingCount = missingZ;
  return ok;
}

}  // namespace zq
