// Worksheet blocks as builds before the row limit wrote them: sheets of more rows than a sheet
// has now, byte by byte in the layout of the saved format's version 1 (core/sheet_io.h), so
// that the tests read what those builds wrote rather than what this build's writer makes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zq::test {

// A sheet of one column and `rows` rows holding, in each of `entryRows` (ascending), a number
// cell of that row's number; the row-header column empty, each column right-aligned, 2
// decimals, 9 characters wide, one header row, the column numbers shown. Those builds read it
// back when `rows` was at most SheetIo::MostRowsEarlierBuildsRead of its length.
inline std::string EarlierBuildBlock(std::uint32_t rows, const std::vector<int>& entryRows) {
  std::string b = "ZQWS";
  auto u8 = [&](unsigned v) { b.push_back(static_cast<char>(v & 0xFF)); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(v >> (8 * i));
  };
  auto f64 = [&](double d) {
    const auto v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) u8(static_cast<unsigned>(v >> (8 * i)));
  };
  auto varint = [&](std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) u8(static_cast<unsigned>(v | 0x80));
    u8(static_cast<unsigned>(v));
  };
  u8(1), u8(0);  // version 1
  u8(1), u8(0);  // the column numbers shown
  u8(1);         // one column
  u32(rows);
  u8(1);  // one header row
  for (int i = 0; i < 3; ++i) f64(1.0);
  for (int c = 0; c <= 1; ++c) {
    u8(2), u8(1), f64(9.0);  // decimals, right-aligned, width
    u8(0), u8(0), u8(0);     // empty header cells
    varint(c == 1 ? entryRows.size() : 0);
    int previous = 0;
    for (std::size_t k = 0; c == 1 && k < entryRows.size(); ++k) {
      varint(static_cast<std::uint64_t>(entryRows[k] - previous));
      previous = entryRows[k];
      u8(0x41);  // a number cell with its value
      f64(entryRows[k]);
    }
    varint(0);  // no back colours
  }
  b += "ZQWE";
  return b;
}

// The block with another row count (at byte 9).
inline std::string ClaimingRows(std::string block, std::uint32_t rows) {
  std::memcpy(block.data() + 9, &rows, 4);
  return block;
}

// Rows 1 to n, then `more`: a column filled from its top, long enough for its block to stand
// for millions of rows more, and entries further down.
inline std::vector<int> RowsFromTop(int n, std::vector<int> more = {}) {
  std::vector<int> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(r);
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

}  // namespace zq::test
