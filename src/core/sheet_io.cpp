// Writing and reading the worksheet's saved format (layout in sheet_io.h).
#include "core/sheet_io.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace zq {

namespace {

constexpr char kMagic[4] = {'Z', 'Q', 'W', 'S'};
constexpr char kEndMark[4] = {'Z', 'Q', 'W', 'E'};

enum : std::uint8_t {
  kTagTypeMask = 0x03,
  kTagMissing = 0x04,
  kTagColor = 0x08,
  kTagDecimals = 0x10,
  kTagText = 0x20,
  kTagValue = 0x40,
};

class Writer {
 public:
  std::string out;
  void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  void F64(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(b, 8);
  }
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  void Bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
  void Cell(CellType type, double value, const std::string& text, std::uint32_t color, int decimals,
            bool missing) {
    std::uint8_t tag = static_cast<std::uint8_t>(type) & kTagTypeMask;
    if (missing) tag |= kTagMissing;
    if (color != kBlack) tag |= kTagColor;
    if (decimals >= 0) tag |= kTagDecimals;
    if (!text.empty()) tag |= kTagText;
    if (Sheet::HoldsValue(value)) tag |= kTagValue;
    U8(tag);
    if (tag & kTagValue) F64(value);
    if (tag & kTagText) {
      Var(text.size());
      Bytes(text.data(), text.size());
    }
    if (tag & kTagColor) U32(color);
    if (tag & kTagDecimals) U8(static_cast<std::uint8_t>(decimals));
  }
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok = true;
  bool AtEnd() const { return pos_ == in_.size(); }
  std::size_t Left() const { return in_.size() - pos_; }
  std::uint8_t U8() {
    if (pos_ >= in_.size()) {
      ok = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint16_t U16() {
    const std::uint16_t a = U8();
    return static_cast<std::uint16_t>(a | (U8() << 8));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  double F64() {
    if (in_.size() - pos_ < 8 || pos_ > in_.size()) {
      ok = false;
      pos_ = in_.size();
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  // Only the shortest form, as the writer writes it: a number padded with empty high groups
  // would make a block longer than the one its sheet saves to.
  std::uint64_t Var() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = U8();
      if (!ok) return 0;
      if ((shift > 0 && b == 0) || (shift == 63 && b > 1)) break;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  std::string_view Bytes(std::uint64_t n) {
    if (n > in_.size() - pos_) {
      ok = false;
      pos_ = in_.size();
      return {};
    }
    auto s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  // One cell record into its parts. A part announced with the value it has when left out
  // (a value of +0, no text, black) is refused: the writer never writes one.
  bool Cell(Sheet::CellCopy& cell) {
    const std::uint8_t tag = U8();
    if (tag & 0x80) ok = false;
    cell.type = static_cast<CellType>(tag & kTagTypeMask);
    cell.missing = (tag & kTagMissing) != 0;
    cell.value = (tag & kTagValue) ? F64() : 0.0;
    if ((tag & kTagValue) && !Sheet::HoldsValue(cell.value)) ok = false;
    cell.text.clear();
    if (tag & kTagText) {
      cell.text.assign(Bytes(Var()));
      if (cell.text.empty()) ok = false;
    }
    cell.color = (tag & kTagColor) ? U32() : kBlack;
    if ((tag & kTagColor) && cell.color == kBlack) ok = false;
    cell.decimals = -1;
    if (tag & kTagDecimals) {
      const int d = U8();
      if (d > Sheet::kMaxDecimals) ok = false;
      cell.decimals = static_cast<std::int8_t>(d);
    }
    return ok;
  }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

}  // namespace

std::string SheetIo::Save(const Sheet& sheet) {
  Writer w;
  const int cols = sheet.ColumnCount();
  w.out.reserve(64 + static_cast<size_t>(cols + 1) * 64);
  w.Bytes(kMagic, 4);
  w.U16(kVersion);
  w.U16(sheet.showColumnNumbers_ ? 1 : 0);
  w.U8(static_cast<std::uint8_t>(cols));
  w.U32(static_cast<std::uint32_t>(sheet.rows_));
  w.U8(static_cast<std::uint8_t>(sheet.headerRows_));
  for (double h : sheet.headerHeights_) w.F64(h);

  static const std::string kNoText;
  for (int c = 0; c <= cols; ++c) {
    const auto& col = sheet.columns_[c];
    w.U8(static_cast<std::uint8_t>(col.columnDecimals));
    w.U8(static_cast<std::uint8_t>(col.align));
    w.F64(col.width);
    for (const auto& h : col.header) w.Cell(h.type, h.value, h.text, h.color, h.decimals, h.missing);

    // Count first, then write: the count precedes the cells. A cell emptied on its own and
    // not yet packed away is no cell of the block.
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < col.Size(); ++i) n += col.Holds(i) ? 1 : 0;
    w.Var(n);
    w.out.reserve(w.out.size() + n * 11);  // a number cell takes 10 to 12 bytes
    int previous = 0;
    for (std::size_t i = 0; i < col.Size(); ++i) {
      if (!col.Holds(i)) continue;
      const int r = col.RowAt(i);
      w.Var(static_cast<std::uint64_t>(r - previous));
      previous = r;
      w.Cell(col.type[i], col.value[i], col.text.empty() ? kNoText : col.text[i],
             col.color.empty() ? kBlack : col.color[i], col.decimals.empty() ? -1 : col.decimals[i],
             col.missing[i] != 0);
    }
    std::vector<std::pair<int, std::uint32_t>> back(col.back.begin(), col.back.end());
    std::sort(back.begin(), back.end());
    w.Var(back.size());
    previous = 0;
    for (const auto& [r, rgb] : back) {
      w.Var(static_cast<std::uint64_t>(r - previous));
      previous = r;
      w.U32(rgb);
    }
  }
  w.Bytes(kEndMark, 4);
  return std::move(w.out);
}

SheetLoad SheetIo::Load(std::string_view bytes, Sheet& target) {
  // A damaged block may ask for more memory than there is: that is a failed read too.
  try {
    return LoadChecked(bytes, target);
  } catch (const std::bad_alloc&) {
    return SheetLoad::Damaged;
  } catch (const std::length_error&) {
    return SheetLoad::Damaged;
  }
}

SheetLoad SheetIo::LoadChecked(std::string_view bytes, Sheet& target) {
  constexpr SheetLoad kDamaged = SheetLoad::Damaged;
  Reader in(bytes);
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return kDamaged;
  in.Bytes(4);
  const std::uint16_t version = in.U16();
  if (!in.ok || version == 0 || version > kVersion) return kDamaged;
  const std::uint16_t flags = in.U16();
  const int cols = in.U8();
  const std::uint32_t rows = in.U32();
  const int headerRows = in.U8();
  if (!in.ok || flags > 1 || cols > Sheet::kMaxColumns ||
      !(Sheet::RowsFit(rows) || rows <= MostRowsEarlierBuildsRead(bytes.size())) ||
      headerRows > Sheet::kMaxHeaderRows)
    return kDamaged;
  // Rows below the last a sheet has may only be empty ones, which are dropped.
  const auto kept = static_cast<int>(std::min<std::uint64_t>(rows, Sheet::kMaxRows));
  bool beyond = false;

  Sheet s(cols, kept);
  s.showColumnNumbers_ = (flags & 1) != 0;
  s.headerRows_ = headerRows;
  for (auto& h : s.headerHeights_) {
    h = in.F64();
    if (!(h > 0 && h <= 10)) return kDamaged;
  }
  Sheet::CellCopy cell;
  for (int c = 0; c <= cols && in.ok; ++c) {
    auto& col = s.columns_[c];
    col.columnDecimals = in.U8();
    const int align = in.U8();
    col.width = in.F64();
    if (col.columnDecimals > Sheet::kMaxDecimals || align > 2 || !(col.width >= 0) || col.width > 1e6)
      return kDamaged;
    col.align = static_cast<CellAlign>(align);
    for (auto& h : col.header)
      if (!in.Cell(h)) return kDamaged;

    // Each cell is read before it is stored: what the cells take grows with the bytes read.
    const std::uint64_t n = in.Var();
    if (!in.ok || n > rows) return kDamaged;
    // Room for the cells the bytes left can hold (two bytes each at least), no more.
    col.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, in.Left() / 2)));
    std::uint64_t row = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
      const std::uint64_t step = in.Var();
      row += step;
      if (!in.ok || step == 0 || row > rows || !in.Cell(cell)) return kDamaged;
      // A -0 or a NaN in an empty cell is kept, as the writer keeps it; a cell holding nothing
      // at all the writer never stores.
      if (!cell.HoldsAnything()) return kDamaged;
      // The rest of the block is still read: a damaged one is refused as such.
      if (row > static_cast<std::uint64_t>(kept)) beyond = true;
      else col.Append(static_cast<int>(row), std::move(cell));
    }
    const std::uint64_t m = in.Var();
    if (!in.ok || m > rows) return kDamaged;
    row = 0;
    for (std::uint64_t k = 0; k < m; ++k) {
      const std::uint64_t step = in.Var();
      row += step;
      const std::uint32_t rgb = in.U32();
      if (!in.ok || step == 0 || row > rows) return kDamaged;
      if (row > static_cast<std::uint64_t>(kept)) beyond = true;
      else col.back[static_cast<int>(row)] = rgb;
    }
  }
  const auto end = in.Bytes(4);
  if (!in.ok || end.size() != 4 || std::memcmp(end.data(), kEndMark, 4) != 0 || !in.AtEnd()) return kDamaged;
  if (beyond) return SheetLoad::EntriesBeyondRowLimit;
  target = std::move(s);
  return SheetLoad::Loaded;
}

}  // namespace zq
