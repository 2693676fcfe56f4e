// What the contour levels and colours dialog (frmMapContours) does, without the window: it
// edits the working records graphCurrentContours, graphCurrentDetails and
// graphCurrentMissingValue that its caller prepared. The dialog's state (band count, palette,
// colour tabs, level boxes) lives here; the window shows it after every command.
//
// Callers: the map window's Define (ContoursDefineClicked) and the graph settings editor's
// contour button; the equal steps of "Reset" and the range checks of the level boxes span
// zAxis.userMin .. zAxis.userMax of graphCurrentDetails, which the caller fills with the range
// of the variate being mapped.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/records.h"
#include "maps/contour_palettes.h"

namespace zq {

struct ContourDetails;
struct GraphDetails;

namespace contour_messages {
inline constexpr const char* kChangeStandardColor =
    " Note: Changing a standard color element will make this color list the Custom color source.";
inline constexpr const char* kInvalidNumber = "Invalid number; please specify a different value.";
inline constexpr const char* kWriteError = "File error while writing contour interval file.";
inline constexpr const char* kReadError = "File error while reading contour interval file.";
inline constexpr const char* kNotAscending = "Values in file must be in ascending order; cannot read file.";
inline constexpr const char* kWrongCount =
    "A contour interval file holds from 2 to 16 levels, one per line; cannot read file.";
inline constexpr const char* kNoColors = "Sorry, no color information in file.";
inline constexpr const char* kIncludeColors = "Note: Colors are present in file - do you want to include them?";
}  // namespace contour_messages

// The level boxes txtContourValue 0 (missing value) to 16.
inline constexpr int kLevelBoxes = 17;

// The outcome of leaving a level box.
struct LevelEntry {
  bool accepted = true;
  std::string message;  // the refusal, shown titled "Input Alert"
  std::string text;     // what the box shows afterwards
};

class MapContoursEditor {
 public:
  // Opening: the dialog state from the working records and the preferences.
  MapContoursEditor();

  // --- what the window shows ------------------------------------------------------------------
  int workBandCount = 10;
  int workPalette = kPaletteStandard;
  bool workInvert = false, workDynamic = false;
  bool quietPaletteClick = false;
  PaletteTable palettes{};
  std::array<Rgb, 16> tabColor{};  // colour tabs 1..15 (pnlContourColor)
  std::array<double, 17> workLevels{};
  std::array<std::string, kLevelBoxes> boxText;  // txtContourValue 0..16
  bool autoLevels = false;
  bool includeColors = true;  // chkIncludeColors: the preference mapContourIncludeColors
  // The record is initialised: the level boxes are filled and the level commands usable.
  bool levelsUsable = false;
  // The anisotropy maps' variant: no missing-value box.
  bool anisotropy = false;
  bool customButtonsEnabled() const { return workPalette == kPaletteCustom; }

  // The Z set (Z or the posting plane is mapped) or the error set, and its number format.
  bool usesZLevels() const { return usesZ_; }
  const std::string& levelFormat() const { return levelFormat_; }
  double zMin() const { return zMin_; }
  double zMax() const { return zMax_; }

  // --- colours ------------------------------------------------------------------------------
  // Paints tabs 1..n from the palette: the spread table with dynamic colours, reversed when
  // inverted.
  void SetColorGradient();
  // A palette option chosen (also at opening).
  void SelectPalette(int palette);
  void InvertClicked(bool checked);
  void DynamicClicked(bool checked);
  // A press on colour tab i: the warning for a fixed palette (OK / Cancel), the colour
  // dialog through `choose` (nothing when cancelled), the new colour made Custom.
  using ColorChooser = std::function<std::optional<Rgb>(Rgb initial, const std::string& title)>;
  void BandColorPressed(int band, const ColorChooser& choose);
  void GetCustomColors();    // "Get": the stored custom colours on bands 1..n
  void SaveCustomColors();   // "Save": bands 1..n as the stored custom colours
  void ResetCustomColors();  // "Reset": the default custom colours, repainted
  void IncludeColorsClicked(bool checked);

  // --- level boxes --------------------------------------------------------------------------
  // A box got the focus with this text.
  void LevelBoxFocused(int box, const std::string& text);
  // A box was left with this text: the entry check.
  LevelEntry LevelBoxLeft(int box, const std::string& text);
  // The status-line hint of a box.
  std::string LevelBoxHint(int box) const;
  // "Reset": the levels at equal steps over the data range.
  void ResetIntervals();

  // --- level files (the file dialogs through the file-dialog service) -----------------------
  void SaveIntervals();
  // True when a file was read and the band count, levels and maybe colours changed.
  bool GetIntervals();

  // --- closing ------------------------------------------------------------------------------
  // OK: the working records take the dialog's band count, palette, flags, levels, colours
  // and missing value; the preferences' custom colours the Custom palette.
  void Ok();
  // Cancel: nothing is written.
  void Cancel();

 private:
  std::string Shown(double v) const;  // a level in the level number format
  double ShownValue(double v) const;  // the number that text reads as
  std::optional<double> BoxNumber(int box) const;
  std::optional<double> EntryNumber(int box, const std::string& text) const;
  void ApplyFileColors(const std::vector<Rgb>& colors);
  bool usesZ_ = true;
  std::string levelFormat_;
  double zMin_ = 0, zMax_ = 0;
  double valueBeforeEdit_ = 0;
};

}  // namespace zq
