// The table backends, one per file type, and what they share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tables/table_source.h"

namespace zq {

std::unique_ptr<TableSource> OpenExcelSource(const std::string& path, std::string& error);   // .xls
std::unique_ptr<TableSource> OpenLotusSource(const std::string& path, std::string& error);   // .wk1 .wks .wk3 .wk4
std::unique_ptr<TableSource> OpenAccessSource(const std::string& path, std::string& error);  // .mdb
std::unique_ptr<TableSource> OpenDbfSource(const std::string& path, std::string& error);     // dBase, FoxPro
std::unique_ptr<TableSource> OpenParadoxSource(const std::string& path, std::string& error); // .db
std::unique_ptr<TableSource> OpenHtmlSource(const std::string& path, std::string& error);    // .htm .html

// The file's name without folder and extension: the table name of one-table files.
std::string TableFileTitle(std::string_view path);

// Spreadsheet tables take their field names from the first row; the other rows are records.
// Empty trailing rows are dropped.
Table TableFromGrid(std::vector<std::vector<TableCell>> grid);

// A number written as text in a database file ("12.5", "-3e2", "1,5").
bool ParseTableNumber(std::string_view text, double& value);

}  // namespace zq
