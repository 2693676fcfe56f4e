// The fixed contour palettes and the spread table of dynamic colours.
#include "maps/contour_palettes.h"

#include <algorithm>

namespace zq {

namespace {

// Supplies the colours of contour bands: five palettes built at compile time, a table that puts
// the custom palette in front of them, and a spread table that picks entries when there are fewer
// bands than colours. Palettes are filled from entry 1, so a band number serves directly as an
// index and element 0 keeps its initial value. SpreadEntry gives only an entry number; the caller
// looks up the colour in a palette.
constexpr PaletteColors Palette(const std::array<std::array<int, 3>, 15>& rgb) {
  PaletteColors p{};
  for (int i = 0; i < 15; ++i) p[i + 1] = MakeRgb(rgb[i][0], rgb[i][1], rgb[i][2]);
  return p;
}

// Shifts the entries by one as Palette does, and gives one level to all three colour components.
constexpr PaletteColors Gray(const std::array<int, 15>& level) {
  PaletteColors p{};
  for (int i = 0; i < 15; ++i) p[i + 1] = MakeRgb(level[i], level[i], level[i]);
  return p;
}

constexpr PaletteColors kStandard = Palette({{{0, 207, 255}, {0, 144, 255}, {0, 0, 255}, {0, 255, 0}, {0, 207, 0},
                                              {0, 144, 0}, {0, 96, 0}, {255, 255, 0}, {255, 144, 0}, {255, 0, 0},
                                              {207, 0, 0}, {144, 0, 0}, {255, 0, 255}, {144, 96, 207},
                                              {255, 255, 255}}});
constexpr PaletteColors kRed = Palette({{{0, 0, 0}, {149, 49, 0}, {176, 57, 0}, {189, 62, 0}, {208, 68, 0},
                                         {232, 75, 0}, {249, 79, 0}, {255, 84, 2}, {255, 95, 17}, {255, 104, 32},
                                         {255, 116, 49}, {255, 128, 66}, {255, 136, 79}, {255, 149, 98},
                                         {255, 185, 151}}});
constexpr PaletteColors kBlue = Palette({{{0, 0, 0}, {0, 24, 140}, {0, 30, 168}, {0, 34, 196}, {0, 38, 219},
                                          {0, 44, 249}, {13, 55, 255}, {28, 67, 255}, {47, 83, 255}, {66, 99, 255},
                                          {89, 118, 255}, {108, 134, 255}, {166, 182, 255}, {208, 217, 255},
                                          {227, 233, 255}}});
constexpr PaletteColors kGreen = Palette({{{0, 110, 0}, {0, 135, 0}, {0, 160, 0}, {0, 180, 0}, {0, 200, 0},
                                           {0, 220, 0}, {0, 240, 0}, {120, 255, 120}, {130, 255, 130},
                                           {140, 255, 140}, {150, 255, 150}, {170, 255, 170}, {190, 255, 190},
                                           {210, 255, 210}, {245, 255, 245}}});
constexpr PaletteColors kGray = Gray({6, 100, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 235, 255});

// Rows 1 to 14 of the spread table: the entries of bands 1..n. Row 8 is not the even steps
// of its neighbours; it is kept as users' saved maps know it.
constexpr std::array<std::array<int, 14>, 15> kSpread = {{
    {},
    {7},
    {2, 14},
    {2, 7, 14},
    {2, 6, 10, 14},
    {2, 4, 8, 11, 14},
    {2, 4, 6, 8, 11, 14},
    {2, 4, 6, 8, 10, 12, 14},
    {2, 4, 7, 10, 12, 13, 14, 15},
    {2, 4, 6, 8, 10, 12, 13, 14, 15},
    {2, 4, 6, 8, 10, 11, 12, 13, 14, 15},
    {2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
}};

}  // namespace

const PaletteColors& FixedPalette(int palette) {
  switch (palette) {
    case kPaletteRed: return kRed;
    case kPaletteBlue: return kBlue;
    case kPaletteGreen: return kGreen;
    case kPaletteGray: return kGray;
    // The custom code ends here too, as its colours are not held in this table of constants; they
    // are reached through MakePaletteTable.
    default: return kStandard;
  }
}

PaletteTable MakePaletteTable(const PaletteColors& custom) {
  PaletteTable t{};
  t[kPaletteCustom] = custom;
  // Starts after the custom element; starting at 0 would overwrite it with the Standard colours.
  for (int p = kPaletteStandard; p < kPaletteCount; ++p) t[p] = FixedPalette(p);
  return t;
}

int SpreadEntry(int n, int i, bool dynamic) {
  // Clamped first, so the early return below also gives a usable entry: band 0 becomes 1 and band
  // 20 becomes 15.
  i = std::clamp(i, 1, kMaxBands);
  // The table has no row for 15 bands, and a band beyond n would read the zeros that pad its row,
  // so both keep their own number.
  if (!dynamic || n < 1 || n >= kMaxBands || i > n) return i;
  // Bands count from 1 and columns from 0: n = 3, i = 2 reads element 1 of row 3, which is 7.
  return kSpread[n][i - 1];
}

}  // namespace zq
