// The size of the sheets of an Excel 97-2003 workbook (.xls) against the size of its file,
// checked before the library loads it: the library allocates a cell for every row and column
// of a sheet's used range as the file states it, so a damaged range of 65,536 x 256 costs
// seconds and hundreds of megabytes for a file of a few kilobytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// The cells of a sheet's range that are taken whatever the size of the file (a 65,536-row
// sheet of 64 columns); a larger range must be backed by at least 2 bytes of the file for
// every further cell, the least that any cell record takes.
inline constexpr std::uint64_t kExcelCellsWithoutBacking = 65536ull * 64;

// The largest range (rows x columns, from the first row and column) of the sheets of the
// workbook in `bytes` (a compound file holding a "Workbook" or "Book" stream, or an older
// workbook that is one stream of records), from their dimension records and their cell
// records; 0 when no sheet states one, -1 when the structure of the compound file cannot be
// followed (the library then judges the file).
std::int64_t LargestExcelSheetCells(std::string_view bytes);

// Whether the sheets of the workbook at `path` fit the file; otherwise `error` says why.
bool ExcelSheetsFitTheFile(const std::string& path, std::string& error);

}  // namespace zq
