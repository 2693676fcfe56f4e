// The table backends, one per file type, and what they share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tables/isolated_read.h"
#include "tables/table_source.h"

namespace zq {

std::unique_ptr<TableSource> OpenExcelSource(const std::string& path, std::string& error, const ReadProgress& progress);    // .xls
std::unique_ptr<TableSource> OpenLotusSource(const std::string& path, std::string& error, const ReadProgress& progress);    // .wk1 .wks .wk3 .wk4
std::unique_ptr<TableSource> OpenAccessSource(const std::string& path, std::string& error, const ReadProgress& progress);   // .mdb
std::unique_ptr<TableSource> OpenDbfSource(const std::string& path, std::string& error, const ReadProgress& progress);      // dBase, FoxPro
std::unique_ptr<TableSource> OpenParadoxSource(const std::string& path, std::string& error, const ReadProgress& progress);  // .db
std::unique_ptr<TableSource> OpenHtmlSource(const std::string& path, std::string& error, const ReadProgress& progress);     // .htm .html

// A file read through an outside library: listing its tables and reading one each run in a
// child process (tables/isolated_read.h). `read` runs in the child: with an empty `name` it
// lists the tables (their names as the field names of `table`), else it reads that table.
using ChildRead = std::function<bool(const std::string& path, const std::string& name, Table& table,
                                     std::string& error, const ChildProgress& report)>;
std::unique_ptr<TableSource> OpenIsolatedSource(const std::string& path, ChildRead read, std::string& error,
                                                const ReadProgress& progress);

// Appends a record with its trailing empty cells dropped: the records of spreadsheets, whose
// used range may be far wider than their data.
void AppendTrimmedRow(std::vector<std::vector<TableCell>>& grid, std::vector<TableCell> row);

// The file's name without folder and extension: the table name of one-table files.
std::string TableFileTitle(std::string_view path);

// Spreadsheet tables take their field names from the first row; the other rows are records.
// Empty trailing rows are dropped.
Table TableFromGrid(std::vector<std::vector<TableCell>> grid);

// A number written as text in a database or HTML table, read by the user's decimal
// separator (TextToNumber): "12.5", "-3e2", and "1,234" as 1234 under "." or 1.234 under ",".
bool ParseTableNumber(std::string_view text, double& value);

}  // namespace zq
