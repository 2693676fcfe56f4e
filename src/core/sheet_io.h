// The worksheet's own saved format: one sheet, contents and formatting, as a compact byte
// string. The project file embeds it as a worksheet block (a 4-byte length, then these bytes).
//
// Layout, version 1. Integers are little-endian; "varint" is an unsigned LEB128 number
// (7 bits per byte, low bits first, high bit set on every byte but the last).
//
//   offset size  field
//   0      4     magic "ZQWS"
//   4      2     format version (1)
//   6      2     sheet flags: bit 0 = the first header row shows column numbers
//   8      1     column count C (0..64)
//   9      4     row count R (at most Sheet::kMaxRows, 33554432; see below for more)
//   13     1     column-header row count H (0..3)
//   14     24    heights of header rows 1..3 in lines (3 doubles)
//   then, for each column c = 0 (the row-header column) .. C:
//          1     column decimals (0..14)
//          1     alignment (0 left, 1 right, 2 centre)
//          8     width in characters (double)
//          3 cell records: header rows 1..3 of the column
//          varint n, then n times: varint row step (row - previous row, the first from
//                0), cell record; the stored data cells of the column, rows ascending
//          varint m, then m times: varint row step, 4 bytes back colour; cells whose back
//                colour is not white
//   last   4     end mark "ZQWE"
//
// A cell record is a tag byte, then the parts it announces, in this order:
//   tag bits 0-1 cell type (0 empty, 1 number, 2 text, 3 formula), bit 2 missing mark,
//   bit 3 a colour follows, bit 4 cell decimals follow, bit 5 a text follows, bit 6 a
//   value follows;
//   value 8 bytes (double), text varint length + UTF-8 bytes, colour 4 bytes (RGB, red
//   in the low byte), decimals 1 byte.
// A data cell is stored when it holds anything: content, text, missing mark, colour or
// decimals of its own. The reader takes only what this writer writes, so that a block read
// saves back to the very same bytes: varints in their shortest form, no part announced with
// the value it has when left out (a value of +0, an empty text, black), no data cell holding
// nothing, no sheet flag but bit 0. Reading a later version, a foreign or a damaged block
// fails and leaves the target sheet as it was. A sheet's cells cost memory in proportion to
// the cells stored, not to its rows, and every stored cell takes at least two bytes of the
// block, so what a block can make the reader allocate is bound by its length. Any sheet the
// program holds saves whole, every row of it, and reads back.
//
// Earlier builds let a sheet grow beyond Sheet::kMaxRows and wrote it so; their reader took a
// row count up to MostRows of the block's length (2,097,152 rows, and 8 more for each of its
// bytes), never beyond 2^31 - 1. Such a block opens, nothing lost: its empty rows below
// Sheet::kMaxRows are dropped. One that holds cells (or back colours) below that row is
// refused as a block whose entries a sheet cannot hold, which the user is told in those words;
// a row count beyond what any build read is a damaged block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/sheet.h"

namespace zq {

// What became of a block read: a sheet, or refused (the target sheet unchanged) because its
// entries lie below the last row a sheet can have, or because it is no sheet this version
// can read.
enum class SheetLoad { Loaded, EntriesBeyondRowLimit, Damaged };

class SheetIo {
 public:
  static constexpr std::uint16_t kVersion = 1;
  // The most rows earlier builds read from a block of `blockBytes` bytes.
  static constexpr std::uint64_t MostRowsEarlierBuildsRead(std::uint64_t blockBytes) {
    return std::min<std::uint64_t>((1u << 21) + 8 * blockBytes, 0x7FFFFFFF);
  }
  static std::string Save(const Sheet& sheet);
  static SheetLoad Load(std::string_view bytes, Sheet& sheet);

 private:
  static SheetLoad LoadChecked(std::string_view bytes, Sheet& sheet);
};

inline std::string SaveSheet(const Sheet& sheet) { return SheetIo::Save(sheet); }
inline SheetLoad ReadSheet(std::string_view bytes, Sheet& sheet) { return SheetIo::Load(bytes, sheet); }
// False (sheet unchanged) when the bytes are not a sheet this version can read.
inline bool LoadSheet(std::string_view bytes, Sheet& sheet) { return ReadSheet(bytes, sheet) == SheetLoad::Loaded; }

}  // namespace zq
