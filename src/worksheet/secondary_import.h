// The import of secondary data (drift values, means, covariate, jackknife data, specified
// points) into the worksheet of the current secondary-data purpose: the column assignment's
// labels, checks and defaults, and the placing of the assigned file columns into the sheet
// (X in column 1, Y in column 2 for two-dimensional data, then the value or values). A text
// file read with the "GSLib (Z)" preset holds values only, one per grid node with X varying
// fastest; they are put into the sheet's node order (Y fastest) and the coordinates are the
// grid's nodes (Fill X,Y).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/records.h"
#include "core/sheet.h"
#include "tables/table_source.h"

namespace zq {

struct AnalysisState;

// --- the column assignment dialog ---------------------------------------------------------
// The names of the value rows of a purpose: 1 "Drift", 2 "Nonstationary Mean", 3 "Colocated
// Covariate", 4 "Z", 5 none, 6 "Drift", 7 "Locally Varying Means"; the second row "Drift" for
// jackknife data under kriging with external drift.
std::string SecondaryAssignLabel(int purpose);
std::string SecondaryAssignLabel2(int purpose, int krigingType);

// The OK check of the four rows (X, Y, value 1, value 2): `shown` rows count, `ticked` rows
// are assigned to `columns`, `names` are the rows' names in messages ("X", "Y", the labels).
// Two counting rows on one column give "Entry error: <R> and <S> are assigned to the same
// columns. Please change to unique column assignments or press Cancel." (the last pair found);
// a shown row of value 1, value 2, X or Y that is unticked or on column 0 gives "Please specify
// a column for <name> or press Cancel." instead (the last such row). Empty when accepted.
std::string SecondaryAssignmentProblem(const std::array<bool, 4>& shown, const std::array<bool, 4>& ticked,
                                       const std::array<int, 4>& columns, const std::array<std::string, 4>& names);

// --- the import window --------------------------------------------------------------------
// At the window's opening: when the purpose's slot names the file being imported (any case),
// its columns become the secondary assignment; for jackknife data under external drift the
// slot's drift column becomes the second value's column whatever the file.
void TakeSecondaryColumnsFromSlot(AnalysisState& s, int purpose, const std::string& path);

// The checks of the secondary assignment against the fields of the file (0 when not known):
// the warnings of a missing value column or of a column beyond the fields (title "Zequira
// Entry Error"; only the last failing check is shown). False after a warning.
bool ValidateSecondaryColumnAssignments(const AnalysisState& s, int fieldCount, const std::string& valueLabel,
                                        const std::string& value2Label);

// The note shown before a GSLib grid file is put into node order (two-dimensional data).
inline constexpr const char* kGslibOrderNote =
    "Note: The order of records in this GSLib grid file will be converted to Zequira order when imported.";

// Reads the file (a text file with `settings`, or `table`, the table of a spreadsheet or
// database file read for the import window) and places the assigned columns into a copy of
// the purpose's sheet, which replaces the sheet only when everything succeeded. The field
// names go into the sheet's second header row. A text file read with the "GSLib (Z)" preset
// first clears the X and Y assignment and needs the interpolation grid; `gslibNote` is
// called before its values are reordered (two-dimensional data). On success the purpose's
// slot records the file and the columns. False after the messages of a failed import.
bool ImportSecondaryData(const std::string& path, bool textFile, const Table* table, const ImportSettings& settings,
                         char decimalSeparator, const std::function<void()>& gslibNote);

}  // namespace zq
