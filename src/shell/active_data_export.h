// The active data export's table: one header line and one line per record of the last
// data-array build (after the filter, missing values and duplicate handling), with the
// worksheet row, sample ID, coordinates, Z as read and transformed and, where assigned, Z2
// or the drift. With a covariate assigned the lines describe the covariate records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/sheet.h"

namespace zq {

// One column of the table: its header text and how record i (1-based) fills its cell.
struct ActiveDataColumn {
  std::string header;
  std::function<void(Sheet& sheet, int row, int record)> put;
};

// The columns present for the state, left to right ("Record", the ID, X, Y, Z, Z
// transformed, Z2, Z2 transformed, "Drift"; each only under its condition).
std::vector<ActiveDataColumn> ActiveDataColumns(const DataState& s);

// The number of lines below the header: the covariate records when a covariate is
// assigned, else the primary records (never more than the arrays hold).
int ActiveDataRecordCount(const DataState& s);

// Fills the sheet: row 1 the header texts, row i + 1 record i. Row numbers are whole
// numbers, sample IDs text as they are, every other value a number cell at full precision.
// `step(i, n)` runs after each record; when it returns false the fill stops and false is
// returned (the sheet then holds a part of the table).
bool FillActiveDataSheet(const DataState& s, Sheet& sheet,
                         const std::function<bool(int done, int total)>& step = {});

}  // namespace zq
