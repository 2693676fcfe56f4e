// The colour model of the contour levels dialog: the six palettes of 15 colours, the spread
// of a palette over fewer bands (dynamic colours), and the colours a palette gives bands
// 1..n with or without inversion.
#pragma once

#include <array>

#include "core/records.h"

namespace zq {

// ContourPalette codes, in the order of the dialog's palette options.
enum ContourPalette { kPaletteCustom = 0, kPaletteStandard, kPaletteRed, kPaletteBlue, kPaletteGreen, kPaletteGray };
inline constexpr int kPaletteCount = 6;
inline constexpr int kMaxBands = 15;

// Entries 1 to 15 of one palette (element 0 unused).
using PaletteColors = std::array<Rgb, 16>;
// The dialog's table: the Custom palette (from the preferences) and the five fixed ones.
using PaletteTable = std::array<PaletteColors, kPaletteCount>;

// Palette 1 to 5 (Standard, Red, Blue, Green, Gray); any other code gives Standard.
const PaletteColors& FixedPalette(int palette);

// The table with the Custom palette from `custom` (preferences' mapContourDefaultColor).
PaletteTable MakePaletteTable(const PaletteColors& custom);

// The palette entry that colours band i (1..n) of n bands: with dynamic colours and
// n < 15 the entry of the spread table (n = 8: 2, 4, 7, 10, 12, 13, 14, 15), else i.
int SpreadEntry(int n, int i, bool dynamic);

}  // namespace zq
