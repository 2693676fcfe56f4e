// The contour levels and colours dialog's commands on its state and the working records.
#include "maps/map_contours_editor.h"

#include <algorithm>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "core/file_names.h"
#include "core/number_format.h"
#include "core/services.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "maps/level_file.h"

namespace zq {

namespace {

// Returns a reference into the record itself, so what Ok writes through it lands in the working
// contours without a copy back.
std::array<double, 17>& LevelSet(ContourDetails& c, bool z) { return z ? c.zLevels : c.errorLevels; }

std::string Plain(int v) { return std::to_string(v); }

}  // namespace

// The order of steps matters here: the palette table, band count, palette number and both colour
// flags must be set before SelectPalette, because with quietPaletteClick off it paints the tabs
// from all of them.
MapContoursEditor::MapContoursEditor() {
  AnalysisState& s = State();
  const ContourDetails& c = s.graphCurrentContours;
  const GraphDetails& g = s.graphCurrentDetails;
  quietPaletteClick = false;
  palettes = MakePaletteTable(s.preferences.mapContourDefaultColor);
  // Keeping the count within 1..kMaxBands keeps box n + 1 inside the arrays and the division by
  // the band count in ResetIntervals away from zero.
  workBandCount = std::clamp<int>(c.bandCount, 1, kMaxBands);
  workPalette = std::clamp<int>(c.palette, kPaletteCustom, kPaletteGray);
  workInvert = c.invertColors;
  workDynamic = c.dynamicColors;
  anisotropy = ContainsNoCase(g.graphId, "aniso");
  // Decided once at opening. Ok writes back to the same set through usesZ_, so the choice must not
  // change while the dialog is open.
  usesZ_ = c.showZ || c.postingOnly;
  levelFormat_ = usesZ_ ? g.zAxis.numberFormat : g.errorNumberFormat;
  zMin_ = g.zAxis.userMin;
  zMax_ = g.zAxis.userMax;
  // Fills every tab in plain palette order, because the gradient painted next covers only tabs 1
  // to workBandCount.
  for (int k = 1; k <= kMaxBands; ++k) tabColor[k] = palettes[workPalette][k];
  SelectPalette(workPalette);
  levelsUsable = c.initialised;
  if (levelsUsable) {
    const std::array<double, 17>& levels = usesZ_ ? c.zLevels : c.errorLevels;
    // n bands need n + 1 boundaries, with band k between levels k and k + 1: 10 bands fill boxes 1
    // to 11. Box 0 is kept for the missing value.
    for (int i = 1; i <= workBandCount + 1; ++i) {
      workLevels[i] = levels[i];
      boxText[i] = Shown(levels[i]);
    }
  }
  boxText[0] = FormatGeneral(s.graphCurrentMissingValue);
  includeColors = s.preferences.mapContourIncludeColors;
  autoLevels = g.zAxis.autoScale;
}

// The boxes show levels as the map's labels do ("218", not "218."), and level files keep
// the boxes' texts.
std::string MapContoursEditor::Shown(double v) const { return FormatLabelNumber(v, levelFormat_); }

// Sends the value through its text and back, so range checks compare numbers at the precision the
// user sees. If the text cannot be read back, the exact value stands in.
double MapContoursEditor::ShownValue(double v) const { return FormattedTextToNumber(Shown(v)).value_or(v); }

std::optional<double> MapContoursEditor::EntryNumber(int box, const std::string& text) const {
  // A box left as the dialog showed it keeps the value shown (its grouping commas too); what
  // the user typed is read by the user's decimal separator.
  if (box >= 0 && box < kLevelBoxes && text == boxText[box]) return FormattedTextToNumber(text);
  return TextToNumber(text);
}

// Reads the box's text, not workLevels. A box outside 0..16 gives nullopt just as an unreadable
// one does, so LevelBoxLeft can ask for box - 1 and box + 1 without checking bounds itself.
std::optional<double> MapContoursEditor::BoxNumber(int box) const {
  if (box < 0 || box >= kLevelBoxes) return std::nullopt;
  return FormattedTextToNumber(boxText[box]);
}

// ---- colours -------------------------------------------------------------------------------

void MapContoursEditor::SetColorGradient() {
  const int n = workBandCount;
  for (int i = 1; i <= n; ++i) {
    const Rgb c = palettes[workPalette][SpreadEntry(n, i, workDynamic)];
    // Inversion mirrors only the target tab: with 5 bands, entry 1 goes to tab 5 and entry 3 stays
    // on tab 3. Tabs above n are left alone.
    tabColor[workInvert ? n + 1 - i : i] = c;
  }
}

void MapContoursEditor::SelectPalette(int palette) {
  State().cancelFlag = false;
  workPalette = std::clamp(palette, static_cast<int>(kPaletteCustom), static_cast<int>(kPaletteGray));
  // BandColorPressed and ApplyFileColors raise the quiet flag because they have already set the
  // tabs, and a gradient here would paint over them.
  if (!quietPaletteClick) SetColorGradient();
}

void MapContoursEditor::InvertClicked(bool checked) {
  workInvert = checked;
  // Swaps the visible tabs in place instead of repainting from the palette, so the colours on them
  // are kept. The end iterator is exclusive: with 5 bands, tabs 1 to 5 are reversed.
  std::reverse(tabColor.begin() + 1, tabColor.begin() + 1 + workBandCount);
  State().parametersChanged = true;
}

void MapContoursEditor::DynamicClicked(bool checked) {
  workDynamic = checked;
  // The flag changes which palette entry a band takes, so the tabs have to be painted again from
  // the palette.
  SetColorGradient();
  State().parametersChanged = true;
}

void MapContoursEditor::BandColorPressed(int band, const ColorChooser& choose) {
  if (band < 1 || band > kMaxBands || !choose) return;
  // The warning comes before the colour dialog, and cancelling either one leaves the palette and
  // tabs untouched.
  if (workPalette != kPaletteCustom &&
      MsgBox(contour_messages::kChangeStandardColor, titles::Alert, MsgButtons::OKCancel, MsgIcon::Warning) !=
          MsgAnswer::OK)
    return;
  const auto chosen = choose(tabColor[band], "Contour Level " + Plain(band));
  // Picking the same colour again counts as no change, so a fixed palette stays selected and is
  // not turned into Custom.
  if (!chosen || *chosen == tabColor[band]) return;
  if (workPalette != kPaletteCustom) {
    // The fixed palette becomes the Custom one, shown in palette order, with the new colour.
    for (int k = 1; k <= kMaxBands; ++k) tabColor[k] = palettes[kPaletteCustom][k] = palettes[workPalette][k];
    // Must follow the copy above, which would otherwise put the fixed palette's colour back on
    // this band.
    tabColor[band] = palettes[kPaletteCustom][band] = *chosen;
    quietPaletteClick = true;
    SelectPalette(kPaletteCustom);
    quietPaletteClick = false;
  } else {
    tabColor[band] = palettes[kPaletteCustom][band] = *chosen;
  }
  State().parametersChanged = true;
}

void MapContoursEditor::GetCustomColors() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  ConfigurationSettings("GET", "MAPCOLORS");
  const int n = workBandCount;
  for (int i = 1; i <= n; ++i) {
    // Read after the GET call, since that is what refreshes the stored colours. Custom entries
    // above n keep their present values.
    const Rgb c = s.preferences.mapContourDefaultColor[i];
    palettes[kPaletteCustom][i] = c;
    tabColor[workInvert ? n + 1 - i : i] = c;
  }
}

void MapContoursEditor::SaveCustomColors() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  // Undoes the mirroring that GetCustomColors applies: with 5 inverted bands, tab 5 is stored as
  // entry 1. Stored entries above n are not changed.
  const int n = workBandCount;
  // Stored in band order, whatever the inversion shows.
  for (int i = 1; i <= n; ++i) s.preferences.mapContourDefaultColor[i] = tabColor[workInvert ? n + 1 - i : i];
  ConfigurationSettings("SAVE", "MAPCOLORS");
}

void MapContoursEditor::ResetCustomColors() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  for (int k = 1; k <= kMaxBands; ++k)
    tabColor[k] = palettes[kPaletteCustom][k] = s.preferenceDefaults.mapContourDefaultColor[k];
  // The loop above copies the defaults in plain order, and this repaint then applies the dynamic
  // spread and the inversion to the bands in use.
  SetColorGradient();
}

void MapContoursEditor::IncludeColorsClicked(bool checked) {
  AnalysisState& s = State();
  includeColors = checked;
  // Takes effect at once and is saved with the general settings, so a later Cancel does not undo
  // it.
  s.preferences.mapContourIncludeColors = checked;
  ConfigurationSettings("SAVE", "GENERAL");
  s.parametersChanged = true;
}

// ---- level boxes ---------------------------------------------------------------------------

void MapContoursEditor::LevelBoxFocused(int box, const std::string& text) {
  // The remembered number is what LevelBoxLeft restores when it refuses an entry, so this has to
  // run before the box is edited.
  if (const auto v = EntryNumber(box, text)) valueBeforeEdit_ = *v;
}

LevelEntry MapContoursEditor::LevelBoxLeft(int box, const std::string& text) {
  LevelEntry r;
  const int n = workBandCount;
  // A box above the top level is not in use: the entry counts as accepted and nothing is stored.
  if (box < 0 || box > n + 1) return r;
  if (!levelsUsable) {
    boxText[box].clear();
    return r;
  }
  const auto v = EntryNumber(box, text);
  if (!v) {
    r.message = contour_messages::kInvalidNumber;
  } else if (box == 0) {
    // The missing-value indicator may be any number, so it skips the range and neighbour checks
    // below.
    r.text = boxText[0] = FormatGeneral(*v);
    return r;
  } else {
    // The data range as the boxes show it.
    const std::string zMinShown = Shown(zMin_), zMaxShown = Shown(zMax_);
    // Comparing with the rounded extremes lets the top box keep 1528 when the true maximum is
    // 1528.1. Ok later turns such a level back into the exact extreme.
    const double shownMin = ShownValue(zMin_), shownMax = ShownValue(zMax_);
    // A neighbour without a readable number is nullopt, and its check is skipped. For box 1, the
    // box below holds the missing value, so that branch does not consult it.
    const auto below = BoxNumber(box - 1), above = BoxNumber(box + 1);
    // Bands are named after the boxes around them: box 4 is reported as band 3-4.
    const std::string band = Plain(box - 1) + "-" + Plain(box);
    if (box == 1) {
      // The lowest level may equal the data minimum but not exceed it: for a shown minimum of 2,
      // an entry of 2 passes and 3 is refused.
      if (!(shownMin >= *v))
        r.message = "Value for Band 0-1 (" + text + ") must be less than or equal to lowest map data value (" +
                    zMinShown + ").";
      else if (above && !(*above > *v))
        r.message = "Value for Band 0-1 (" + text + ") out of range; must be less than Band 1-2 value (" +
                    boxText[2] + ").";
    } else if (box == n + 1) {
      // Mirror of the lowest box: the top level may equal the shown maximum but not fall below it,
      // and must be strictly above the level under it.
      if (!(*v >= shownMax))
        r.message = "Value for the uppermost band (" + text +
                    ") must be greater than or equal to the greatest map data value (" + zMaxShown + ").";
      else if (below && !(*v > *below))
        r.message = "Value for Band " + band + " (" + text + ") out of range; must be greater than Band " +
                    Plain(n - 1) + "-" + Plain(n) + " value (" + boxText[n] + ").";
    } else {
      // Inner levels are held strictly between their neighbours, so an entry equal to either one
      // is refused.
      if (above && !(*above > *v))
        r.message = "Value for Band " + band + " (" + text + ") out of range; must be less than Band " + Plain(box) +
                    "-" + Plain(box + 1) + " value (" + boxText[box + 1] + ").";
      else if (below && !(*below < *v))
        r.message = "Value for Band " + band + " (" + text + ") out of range; must be greater than Band " +
                    Plain(box - 2) + "-" + Plain(box - 1) + " value (" + boxText[box - 1] + ").";
      else if (*v != valueBeforeEdit_)
        autoLevels = false;  // a level of the user's own
    }
  }
  if (r.message.empty()) {
    // The accepted number is stored as formatted text, so later checks and Ok see it rounded: a
    // whole-number format keeps 218.4 as 218.
    r.text = boxText[box] = Shown(*v);
    State().parametersChanged = true;
    return r;
  }
  r.accepted = false;
  // A refused entry is replaced by the number remembered at focus, written in the general format
  // for box 0 and the level format for the others.
  r.text = boxText[box] = box == 0 ? FormatGeneral(valueBeforeEdit_) : Shown(valueBeforeEdit_);
  return r;
}

std::string MapContoursEditor::LevelBoxHint(int box) const {
  const int n = workBandCount;
  if (box == 0) return "Specify missing value indicator for map data";
  if (box == 1) return "Set lowest breakpoint value; must be less than or equal to " + FormatGeneral(zMin_);
  if (box == n + 1) return "Set upper limit for top contour band; must be greater than or equal to " + FormatGeneral(zMax_);
  // Box k closes band k - 1, so box 5 is described as the upper limit of band 4.
  return "Set breakpoint (upper limit) for band " + Plain(box - 1);
}

void MapContoursEditor::ResetIntervals() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  boxText[0] = FormatGeneral(s.graphCurrentMissingValue);
  const int n = workBandCount;
  // For a range of 0 to 100 and 4 bands the step is 25, giving levels 0, 25, 50, 75 and 100.
  const double step = (zMax_ - zMin_) / n;
  // Repeated addition, as the map's own equal steps are made (SetEqualContourLevels).
  workLevels[1] = zMin_;
  boxText[1] = Shown(workLevels[1]);
  for (int i = 2; i <= n; ++i) {
    workLevels[i] = workLevels[i - 1] + step;
    boxText[i] = Shown(workLevels[i]);
  }
  // The top level is assigned, not summed, so accumulated rounding cannot leave it off the data
  // maximum.
  workLevels[n + 1] = zMax_;
  boxText[n + 1] = Shown(zMax_);
  // Only the dialog's own flag changes here; Ok carries it to the axis record.
  autoLevels = true;
  s.parametersChanged = true;
}

// ---- level files ---------------------------------------------------------------------------

void MapContoursEditor::SaveIntervals() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  FileDialogRequest request;
  request.filter = "Zequira interval files (*.lvl) |*.lvl;|All files (*.*) |*.*";
  request.filterIndex = 1;
  request.fileName = s.mapLevelFile;
  request.defaultExt = "lvl";
  request.overwritePrompt = true;
  const auto chosen = Services::FileDialogs().SaveFile(request);
  if (!chosen) return;
  SetBusy(true);
  if (!chosen->fileName.empty()) {
    // The name is kept even if the validation or the write then fails, and the next save proposes
    // it.
    s.mapLevelFile = chosen->fileName;
    if (ValidateFileName(s.mapLevelFile, kValidateWrite, "NOCONFIRMOVERWRITE", "NOSUPPRESS")) {
      const int n = workBandCount;
      // Box 0 is left out and the end iterators are exclusive: 10 bands give 11 level texts and 10
      // colours.
      std::vector<std::string> levels(boxText.begin() + 1, boxText.begin() + n + 2);
      std::vector<Rgb> colors(tabColor.begin() + 1, tabColor.begin() + n + 1);
      const bool withColors = s.preferences.mapContourIncludeColors;
      if (!WriteLevelFile(s.mapLevelFile, levels, withColors ? &colors : nullptr))
        MsgBox(contour_messages::kWriteError, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
    }
  }
  SetBusy(false);
}

void MapContoursEditor::ApplyFileColors(const std::vector<Rgb>& colors) {
  for (int k = 1; k <= workBandCount; ++k) {
    // A list shorter than the band count is filled up with colour 0. workBandCount must therefore
    // already be the file's count when this runs.
    tabColor[k] = k - 1 < static_cast<int>(colors.size()) ? colors[k - 1] : 0;
    palettes[kPaletteCustom][k] = tabColor[k];
  }
  // The bands keep the file's colours as they stand: Custom is selected without a repaint.
  quietPaletteClick = true;
  SelectPalette(kPaletteCustom);
  quietPaletteClick = false;
}

bool MapContoursEditor::GetIntervals() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  FileDialogRequest request;
  request.filter = "Zequira interval file (*.lvl) |*.lvl;|All files (*.*) |*.*";
  request.filterIndex = 1;
  request.fileName = "*.lvl";
  request.defaultExt = "lvl";
  const auto chosen = Services::FileDialogs().OpenFile(request);
  if (!chosen) return false;
  SetBusy(true);
  bool read = false;
  if (!chosen->fileName.empty()) {
    s.mapLevelFile = chosen->fileName;
    if (ValidateFileName(s.mapLevelFile, kValidateRead, "NULL", "NOSUPPRESS")) {
      // The file is read into a local record, so a read error, unordered levels or a wrong count
      // leave the dialog's bands and levels as they were.
      LevelFileContents file;
      switch (ReadLevelFile(s.mapLevelFile, file)) {
        case LevelFileStatus::ReadError:
          MsgBox(contour_messages::kReadError, titles::FileAlert, MsgButtons::OK, MsgIcon::Warning);
          break;
        case LevelFileStatus::NotAscending:
          MsgBox(contour_messages::kNotAscending, titles::IntervalFileError, MsgButtons::OK, MsgIcon::Warning);
          break;
        case LevelFileStatus::WrongCount:
          MsgBox(contour_messages::kWrongCount, titles::IntervalFileError, MsgButtons::OK, MsgIcon::Warning);
          break;
        case LevelFileStatus::Ok: {
          read = true;
          // One band fewer than levels: a file of 11 levels gives 10 bands. The count is set
          // before any colours are applied, because ApplyFileColors loops over it.
          const int n = static_cast<int>(file.levels.size()) - 1;
          workBandCount = n;
          for (int k = 1; k <= n + 1; ++k) {
            workLevels[k] = file.levels[k - 1];
            boxText[k] = Shown(workLevels[k]);
          }
          s.parametersChanged = true;
          if (includeColors) {
            if (file.hasColors) ApplyFileColors(file.colors);
            else MsgBox(contour_messages::kNoColors, titles::PlainFileAlert, MsgButtons::OK, MsgIcon::Warning);
          } else if (file.hasColors &&
                     MsgBox(contour_messages::kIncludeColors, titles::FileAlert, MsgButtons::YesNo,
                            MsgIcon::Warning) == MsgAnswer::Yes) {
            // Agreeing also switches the saved preference on, so the next file with colours is
            // applied without this question.
            IncludeColorsClicked(true);
            ApplyFileColors(file.colors);
          }
          break;
        }
      }
    }
  }
  SetBusy(false);
  return read;
}

// ---- closing -------------------------------------------------------------------------------

void MapContoursEditor::Ok() {
  AnalysisState& s = State();
  s.cancelFlag = false;
  ContourDetails& c = s.graphCurrentContours;
  const int n = workBandCount;
  c.bandCount = n;
  c.palette = workPalette;
  c.invertColors = workInvert;
  c.dynamicColors = workDynamic;
  // An unreadable missing-value box leaves the record's present indicator in place.
  if (const auto v = BoxNumber(0)) s.graphCurrentMissingValue = *v;
  std::array<double, 17>& levels = LevelSet(c, usesZ_);
  // Levels are taken from the box texts, not workLevels, and go to the set chosen at opening.
  // Entries above n + 1 keep their old contents.
  for (int i = 1; i <= n + 1; ++i) {
    // A box that holds no number keeps its level.
    if (const auto v = BoxNumber(i)) levels[i] = *v;
    if (i <= n) c.bandColors[i] = tabColor[i];
  }
  // The boxes hold rounded levels: an outer level that reads as the data's extreme as shown
  // (1528 for a maximum of 1528.1) is that extreme, so the data stay within the bands.
  if (levelsUsable) {
    const double shownMin = ShownValue(zMin_), shownMax = ShownValue(zMax_);
    // Example for the low end: a minimum of 2.6 shown as 3 gives a level of 3, which lies above
    // 2.6 but not above 3, so it becomes 2.6. A level already at or below the minimum is left
    // alone.
    if (levels[1] > zMin_ && levels[1] <= shownMin) levels[1] = zMin_;
    if (levels[n + 1] < zMax_ && levels[n + 1] >= shownMax) levels[n + 1] = zMax_;
  }
  // The whole Custom row is copied, whichever palette is selected and however many bands are in
  // use.
  for (int k = 1; k <= kMaxBands; ++k) s.preferences.mapContourDefaultColor[k] = palettes[kPaletteCustom][k];
  s.graphCurrentDetails.zAxis.autoScale = autoLevels;
  s.parametersChanged = true;
}

// The working contours and graph details were not touched before Ok, so there is nothing to
// restore. Preferences already changed by the include-colours box or by saving custom colours stay
// changed, as does the remembered level file name.
void MapContoursEditor::Cancel() { State().cancelFlag = false; }

}  // namespace zq
