// The sheet ranges of an .xls workbook, read from its records without the library.
//
// The compound file (Microsoft's "Compound File Binary Format"): a 512-byte header, then
// sectors of 512 or 4096 bytes; the sector allocation table (FAT) chains the sectors of each
// stream, its own sectors listed in the header and in the DIFAT chain; the directory (a chain
// of 128-byte entries) names the streams; streams below the mini-stream cut-off live in
// 64-byte sectors of the root entry's mini stream, chained by the mini FAT.
// The workbook stream (BIFF): records of a 16-bit type and a 16-bit length.
#include "tables/excel_bounds.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace zq {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::uint32_t U16(std::string_view b, std::size_t at) {
  return at + 2 <= b.size() ? static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 : 0;
}

std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

class CompoundFile {
 public:
  explicit CompoundFile(std::string_view file) : file_(file) {}

  // The workbook stream; nullopt when the structure cannot be followed.
  std::optional<std::string> Workbook() {
    const std::uint32_t sectorShift = U16(file_, 0x1E);
    if (sectorShift != 9 && sectorShift != 12) return std::nullopt;
    sectorSize_ = 1u << sectorShift;
    sectorCount_ = static_cast<std::uint32_t>(std::min<std::size_t>((file_.size() + sectorSize_ - 1) / sectorSize_,
                                                                    0xFFFFFFF0u)) - 1;
    if (!ReadFat()) return std::nullopt;
    const auto directory = Stream(fat_, U32(file_, 0x30), sectorSize_, std::string_view(), ~std::uint64_t{0});
    if (!directory) return std::nullopt;
    std::optional<std::string> root;
    for (std::size_t at = 0; at + 128 <= directory->size(); at += 128) {
      const std::string_view entry(directory->data() + at, 128);
      const std::uint32_t type = static_cast<std::uint8_t>(entry[0x42]);
      const std::uint32_t start = U32(entry, 0x74);
      const std::uint32_t size = U32(entry, 0x78);
      if (type == 5 && !root) {
        root = Stream(fat_, start, sectorSize_, std::string_view(), size);
        if (!root) return std::nullopt;
      }
      if (type != 2 || (Name(entry) != "Workbook" && Name(entry) != "Book")) continue;
      if (size >= U32(file_, 0x38)) return Stream(fat_, start, sectorSize_, std::string_view(), size);
      // A small workbook: in the mini stream.
      const auto miniFatBytes = Stream(fat_, U32(file_, 0x3C), sectorSize_, std::string_view(), ~std::uint64_t{0});
      if (!root || !miniFatBytes) return std::nullopt;
      std::vector<std::uint32_t> miniFat(miniFatBytes->size() / 4);
      for (std::size_t k = 0; k < miniFat.size(); ++k) miniFat[k] = U32(*miniFatBytes, 4 * k);
      return Stream(miniFat, start, 64, *root, size);
    }
    return std::nullopt;
  }

 private:
  // The sectors of the FAT, from the header's list and the DIFAT chain, and their entries.
  bool ReadFat() {
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t count = U32(file_, 0x2C);
    if (count > sectorCount_) return false;
    for (std::uint32_t k = 0; k < 109 && fatSectors.size() < count; ++k) fatSectors.push_back(U32(file_, 0x4C + 4 * k));
    std::uint32_t difat = U32(file_, 0x44);
    for (std::uint32_t steps = 0; fatSectors.size() < count && steps <= sectorCount_; ++steps) {
      if (difat >= sectorCount_) return false;
      const std::string_view sector = Sector(difat);
      const std::size_t perSector = sectorSize_ / 4 - 1;
      for (std::size_t k = 0; k < perSector && fatSectors.size() < count; ++k) fatSectors.push_back(U32(sector, 4 * k));
      difat = U32(sector, 4 * perSector);
    }
    if (fatSectors.size() < count) return false;
    fat_.reserve(static_cast<std::size_t>(count) * (sectorSize_ / 4));
    for (std::uint32_t s : fatSectors) {
      if (s >= sectorCount_) return false;
      const std::string_view sector = Sector(s);
      for (std::size_t k = 0; k < sectorSize_ / 4; ++k) fat_.push_back(U32(sector, 4 * k));
    }
    return true;
  }

  // Sector s of the file; a last sector cut short reads as far as the file goes.
  std::string_view Sector(std::uint32_t s) const {
    const std::size_t at = (static_cast<std::size_t>(s) + 1) * sectorSize_;
    return at < file_.size() ? file_.substr(at, sectorSize_) : std::string_view();
  }

  // The stream that starts at `start` in `table`: sectors of `size` bytes in the file
  // (`container` empty) or in `container` (mini sectors), at most `length` bytes.
  std::optional<std::string> Stream(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t size,
                                    std::string_view container, std::uint64_t length) const {
    // No chain is longer than its sectors are many: a longer one loops.
    const std::size_t sectors = container.empty() ? sectorCount_ : container.size() / size;
    std::string out;
    std::uint32_t s = start;
    for (std::size_t steps = 0; s != kEndOfChain && out.size() < length; ++steps) {
      if (s >= table.size() || s >= sectors || steps >= sectors) return std::nullopt;
      const std::string_view sector =
          container.empty() ? Sector(s) : container.substr(std::min(container.size(), std::size_t{s} * size), size);
      out.append(sector);
      s = table[s];
    }
    if (out.size() > length) out.resize(static_cast<std::size_t>(length));
    return out;
  }

  // The entry's name, its UTF-16 letters taken as ASCII (the names looked for are).
  static std::string Name(std::string_view entry) {
    const std::size_t bytes = std::min<std::size_t>(U16(entry, 0x40), 64);
    std::string name;
    for (std::size_t k = 0; k + 1 < bytes; k += 2) {
      const std::uint32_t c = U16(entry, k);
      if (c == 0) break;
      name += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return name;
  }

  std::string_view file_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::vector<std::uint32_t> fat_;
};

// The records of one cell, which begin with its row and column (16 bits each). Workbooks
// older than the compound file also use the first numbers.
bool IsCellRecord(std::uint32_t type, bool older) {
  switch (type) {
    case 0x0001: case 0x0002: case 0x0003: case 0x0004: case 0x0005:
      return older;
    case 0x0006: case 0x0201: case 0x0203: case 0x0204: case 0x0205: case 0x0206: case 0x0406:
    case 0x027E: case 0x00FD: case 0x00D6:
      return true;
    default:
      return false;
  }
}

// The largest range of the sheets of a stream of records.
std::int64_t LargestRange(std::string_view stream, bool older) {
  std::uint64_t largest = 0, rows = 0, columns = 0;
  auto endSheet = [&] {
    largest = std::max(largest, rows * columns);
    rows = columns = 0;
  };
  for (std::size_t at = 0; at + 4 <= stream.size();) {
    const std::uint32_t type = U16(stream, at), length = U16(stream, at + 2);
    if (type == 0 && length == 0) break;  // an end of file some writers use
    const std::string_view data = stream.substr(at + 4, length);
    at += 4 + length;
    const bool bof = (type & 0xFF) == 0x09 && (type >> 8) <= 8 && ((type >> 8) & 1) == 0;  // 0009 0209 0409 0809
    if (bof || type == 0x000A) endSheet();
    if (type == 0x0200 && data.size() >= 14) {  // dimensions: first row, last row + 1 (32 bits), columns
      rows = std::max<std::uint64_t>(rows, U32(data, 4));
      columns = std::max<std::uint64_t>(columns, U16(data, 10));
    } else if ((type == 0x0200 || (older && type == 0x0000)) && data.size() >= 8) {  // the same, rows in 16 bits
      rows = std::max<std::uint64_t>(rows, U16(data, 2));
      columns = std::max<std::uint64_t>(columns, U16(data, 6));
    } else if ((IsCellRecord(type, older) && data.size() >= 4) || ((type == 0x00BD || type == 0x00BE) && data.size() >= 6)) {
      rows = std::max<std::uint64_t>(rows, U16(data, 0) + 1ull);
      // A run of cells (0x00BD, 0x00BE) names its last column in its last two bytes.
      const std::uint32_t last = type == 0x00BD || type == 0x00BE ? U16(data, data.size() - 2) : U16(data, 2);
      columns = std::max<std::uint64_t>(columns, last + 1ull);
    }
  }
  endSheet();
  return static_cast<std::int64_t>(largest);
}

}  // namespace

std::int64_t LargestExcelSheetCells(std::string_view bytes) {
  if (bytes.substr(0, 8) != std::string_view(kCompoundSignature, 8)) return LargestRange(bytes, true);
  const auto workbook = CompoundFile(bytes).Workbook();
  return workbook ? LargestRange(*workbook, false) : -1;
}

bool ExcelSheetsFitTheFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::int64_t cells = LargestExcelSheetCells(bytes);
  if (cells < 0 || static_cast<std::uint64_t>(cells) <= kExcelCellsWithoutBacking + bytes.size() / 2) return true;
  error = "damaged Excel workbook (a sheet claims " + std::to_string(cells) + " cells, more than the file can hold): " +
          path;
  return false;
}

}  // namespace zq
