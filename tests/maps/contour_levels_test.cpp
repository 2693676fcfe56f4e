// The contour levels dialog's logic: palettes and the spread of dynamic colours, inversion,
// single band colours and the stored custom colours, the level entry checks and their
// messages, the even reset, OK and Cancel, and contour level files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "core/status.h"
#include "interpolation/grid_file_fixture.h"
#include "maps/contour_palettes.h"
#include "maps/level_file.h"
#include "support/fault_injection.h"
#include "maps/map_contours_editor.h"

namespace zq::test {
namespace {

// ---- palettes ------------------------------------------------------------------------------

TEST(ContourPalettes, FixedPalettesAndTheSpreadTable) {
  // Single entries are sampled from each fixed palette. Entries are addressed from 1, and 15 is
  // the last.
  EXPECT_EQ(FixedPalette(kPaletteStandard)[1], MakeRgb(0, 207, 255));
  EXPECT_EQ(FixedPalette(kPaletteStandard)[15], MakeRgb(255, 255, 255));
  EXPECT_EQ(FixedPalette(kPaletteRed)[8], MakeRgb(255, 84, 2));
  EXPECT_EQ(FixedPalette(kPaletteBlue)[13], MakeRgb(166, 182, 255));
  EXPECT_EQ(FixedPalette(kPaletteGreen)[1], MakeRgb(0, 110, 0));
  EXPECT_EQ(FixedPalette(kPaletteGray)[14], MakeRgb(235, 235, 235));
  // The Standard palette is the default custom palette.
  EXPECT_EQ(FixedPalette(kPaletteStandard), Preferences{}.mapContourDefaultColor);

  // Eight bands take eight of the fifteen entries, so that a few bands still reach across the
  // whole palette. The vector counts from 0 and the bands from 1, hence the i - 1.
  const std::vector<int> eight = {2, 4, 7, 10, 12, 13, 14, 15};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(SpreadEntry(8, i, true), eight[i - 1]) << i;
  EXPECT_EQ(SpreadEntry(1, 1, true), 7);
  // With the last argument false the band number itself is the entry, whatever the number of
  // bands.
  EXPECT_EQ(SpreadEntry(1, 1, false), 1);
  EXPECT_EQ(SpreadEntry(4, 3, true), 10);
  // Fourteen ascending entries that begin at 2 can only be 2 to 15, so entry 1 is the one left
  // out.
  EXPECT_EQ(SpreadEntry(14, 1, true), 2);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(SpreadEntry(15, i, true), i);  // 15 bands: no spread
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(SpreadEntry(6, i, false), i);
  // Every row ends at 14 or 15 and ascends.
  for (int n = 2; n < 15; ++n)
    for (int i = 2; i <= n; ++i) EXPECT_GT(SpreadEntry(n, i, true), SpreadEntry(n, i - 1, true)) << n;
}

// ---- the dialog's logic --------------------------------------------------------------------

class ContourLevels : public GridFileTest {
 protected:
  // The base fixture is set up first. The record then describes a Z map of four bands whose outer
  // levels equal the data range of 0 to 10, so the levels pass the entry checks as they stand.
  void SetUp() override {
    GridFileTest::SetUp();
    AnalysisState& s = State();
    ContourDetails& c = s.graphCurrentContours;
    c.initialised = true;
    c.showZ = true;
    c.bandCount = 4;
    c.palette = kPaletteStandard;
    // Four bands need five levels: i = 1 gives 0 and i = 5 gives 10. Band i lies between levels i
    // and i + 1, and index 0 is not a level.
    for (int i = 1; i <= 5; ++i) c.zLevels[i] = 2.5 * (i - 1);
    GraphDetails& g = s.graphCurrentDetails;
    g.graphId = "frmMapGraphKL";
    g.zAxis.userMin = 0;
    g.zAxis.userMax = 10;
    g.zAxis.numberFormat = "#0.00";
    g.zAxis.autoScale = true;
    g.errorNumberFormat = "#0.000";
    s.graphCurrentMissingValue = -99;
  }
  // Index 0 of tabColor is skipped, so the result starts with band 1 and can be compared directly
  // with a list made by Entries.
  std::vector<Rgb> Tabs(const MapContoursEditor& e, int n) const {
    return std::vector<Rgb>(e.tabColor.begin() + 1, e.tabColor.begin() + 1 + n);
  }
  // Turns palette entry numbers into colours, which lets a test state the expected order as
  // numbers.
  std::vector<Rgb> Entries(int palette, std::vector<int> entries) const {
    std::vector<Rgb> out;
    for (int e : entries) out.push_back(FixedPalette(palette)[e]);
    return out;
  }
};

TEST_F(ContourLevels, OpeningFillsTheBoxesAndPaintsTheBands) {
  AnalysisState& s = State();
  s.graphCurrentContours.dynamicColors = true;
  s.graphCurrentContours.bandCount = 8;
  // Eight bands have their upper limit in level 9. Levels 6 to 8 are left as they were, and the
  // constructor does not check the order.
  s.graphCurrentContours.zLevels[9] = 20;
  // The editor takes its working copy from the state when it is constructed, so the record has to
  // be complete before this point.
  MapContoursEditor e;
  EXPECT_EQ(e.workBandCount, 8);
  EXPECT_TRUE(e.levelsUsable);
  EXPECT_FALSE(e.anisotropy);
  // Box 0 holds the missing value indicator and is written as a plain number, while the level
  // boxes use the axis format with two decimals.
  EXPECT_EQ(e.boxText[0], "-99");
  EXPECT_EQ(e.boxText[1], "0.00");
  EXPECT_EQ(e.boxText[2], "2.50");
  EXPECT_EQ(e.boxText[9], "20.00");
  // Taken from the axis's autoScale, which the fixture sets; Ok writes it back the same way.
  EXPECT_TRUE(e.autoLevels);
  EXPECT_FALSE(e.customButtonsEnabled());
  EXPECT_EQ(Tabs(e, 8), Entries(kPaletteStandard, {2, 4, 7, 10, 12, 13, 14, 15}));
  // Tabs above the band count keep the palette's own entries.
  EXPECT_EQ(e.tabColor[9], FixedPalette(kPaletteStandard)[9]);

  // The anisotropy maps' variant; the error set with its own format.
  s.graphCurrentDetails.graphId = "frmAnisoMapZ";
  // With showZ off the editor uses the error levels and their own format, so 0.1234 appears with
  // three decimals.
  s.graphCurrentContours.showZ = false;
  s.graphCurrentContours.errorLevels[1] = 0.1234;
  MapContoursEditor aniso;
  EXPECT_TRUE(aniso.anisotropy);
  EXPECT_FALSE(aniso.usesZLevels());
  EXPECT_EQ(aniso.boxText[1], "0.123");
}

TEST_F(ContourLevels, GradientInversionAndDynamicColours) {
  State().graphCurrentContours.bandCount = 5;
  MapContoursEditor e;
  EXPECT_EQ(Tabs(e, 5), Entries(kPaletteStandard, {1, 2, 3, 4, 5}));
  e.InvertClicked(true);
  // Inversion runs over the bands in use: with five bands tab 1 gets entry 5, not entry 15.
  EXPECT_EQ(Tabs(e, 5), Entries(kPaletteStandard, {5, 4, 3, 2, 1}));
  EXPECT_TRUE(State().parametersChanged);
  e.DynamicClicked(true);  // inverted spread of 5 bands
  // The row for five bands is 2, 4, 8, 11, 14. The earlier inversion is still on, so it is laid
  // out backwards.
  EXPECT_EQ(Tabs(e, 5), Entries(kPaletteStandard, {14, 11, 8, 4, 2}));
  e.SelectPalette(kPaletteGray);
  // Choosing another palette keeps both the spread and the inversion; only the colours behind the
  // entry numbers change.
  EXPECT_EQ(Tabs(e, 5), Entries(kPaletteGray, {14, 11, 8, 4, 2}));
  // Inversion reverses what the tabs show, colours set by hand included.
  e.tabColor[1] = 7;
  // Tabs 1 and 5 trade places, so the colour set by hand moves along. Repainting from the palette
  // would have lost it.
  e.InvertClicked(false);
  EXPECT_EQ(e.tabColor[5], 7);

  // One band: dynamic shows entry 7, plain entry 1; inverting changes nothing.
  State().graphCurrentContours.bandCount = 1;
  MapContoursEditor one;
  EXPECT_EQ(one.tabColor[1], FixedPalette(kPaletteStandard)[1]);
  one.DynamicClicked(true);
  EXPECT_EQ(one.tabColor[1], FixedPalette(kPaletteStandard)[7]);
  one.InvertClicked(true);
  EXPECT_EQ(one.tabColor[1], FixedPalette(kPaletteStandard)[7]);
}

TEST_F(ContourLevels, ChangingABandColourMakesTheListCustom) {
  MapContoursEditor e;
  e.SelectPalette(kPaletteRed);
  // A copy of all tabs, so that the cancelled attempts can be checked for side effects on other
  // bands too.
  const auto before = e.tabColor;
  int asked = 0;
  auto choose = [&asked](Rgb c) {
    return [&asked, c](Rgb, const std::string& title) -> std::optional<Rgb> {
      ++asked;
      EXPECT_EQ(title, "Contour Level 3");
      return c;
    };
  };
  // The warning cancelled: nothing changes, no colour dialog.
  services.messages.Answer(MsgAnswer::Cancel);
  e.BandColorPressed(3, choose(255));
  // The warning comes before the colour dialog, so cancelling it means that no colour is ever
  // asked for.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(e.tabColor, before);
  EXPECT_TRUE(services.messages.Saw("Changing a standard color element", titles::Alert));
  // The colour dialog cancelled, or the same colour chosen: nothing changes.
  services.messages.Answer(MsgAnswer::OK);
  e.BandColorPressed(3, [](Rgb, const std::string&) -> std::optional<Rgb> { return std::nullopt; });
  services.messages.Answer(MsgAnswer::OK);
  e.BandColorPressed(3, choose(before[3]));
  EXPECT_EQ(e.tabColor, before);
  // Accepting the warning is not enough to switch the list to Custom; a colour that differs has to
  // be chosen as well.
  EXPECT_EQ(e.workPalette, kPaletteRed);
  // A new colour: Custom becomes Red with entry 3 replaced, shown in palette order.
  services.messages.Answer(MsgAnswer::OK);
  e.BandColorPressed(3, choose(MakeRgb(1, 2, 3)));
  EXPECT_EQ(e.workPalette, kPaletteCustom);
  EXPECT_TRUE(e.customButtonsEnabled());
  // All fifteen entries are checked although the map has four bands, because the whole Red palette
  // is copied into Custom before entry 3 is replaced. Otherwise a later increase of the band count
  // would show leftovers.
  for (int k = 1; k <= 15; ++k) {
    const Rgb want = k == 3 ? MakeRgb(1, 2, 3) : FixedPalette(kPaletteRed)[k];
    EXPECT_EQ(e.palettes[kPaletteCustom][k], want) << k;
    EXPECT_EQ(e.tabColor[k], want) << k;
  }
  // With Custom selected there is no warning.
  const std::size_t messages = services.messages.shown.size();
  e.BandColorPressed(2, [](Rgb, const std::string&) -> std::optional<Rgb> { return 99; });
  // The unchanged count shows that no warning appeared, so no answer had to be queued for this
  // call.
  EXPECT_EQ(services.messages.shown.size(), messages);
  EXPECT_EQ(e.palettes[kPaletteCustom][2], 99);
}

TEST_F(ContourLevels, StoredCustomColoursFollowBandOrder) {
  AnalysisState& s = State();
  s.graphCurrentContours.bandCount = 6;
  s.graphCurrentContours.palette = kPaletteCustom;
  s.graphCurrentContours.invertColors = true;
  MapContoursEditor e;
  // With six inverted bands tab 6 shows palette entry 1. Saving has to undo the inversion, so this
  // colour belongs in stored entry 1 and not in entry 6.
  e.tabColor[6] = 4242;  // band 1 as the inverted tabs show it
  e.SaveCustomColors();
  EXPECT_EQ(s.preferences.mapContourDefaultColor[1], 4242);
  // The colour goes to the settings store as well as to the preferences, as decimal text under a
  // key numbered from 1.
  EXPECT_EQ(services.settings.Get("ZQWin", "Mapping", "mapContourDefaultColor1"), std::optional<std::string>("4242"));
  e.tabColor[6] = 0;
  // Both the tab and the palette entry are spoiled first, so the next checks show that reading the
  // stored colours refreshes the two of them.
  e.palettes[kPaletteCustom][1] = 0;
  e.GetCustomColors();
  EXPECT_EQ(e.tabColor[6], 4242);
  EXPECT_EQ(e.palettes[kPaletteCustom][1], 4242);
  // Reset: the defaults into the Custom palette, repainted; the preferences unchanged.
  e.ResetCustomColors();
  EXPECT_EQ(e.palettes[kPaletteCustom][1], FixedPalette(kPaletteStandard)[1]);
  // The repaint keeps the inversion, so entry 1 appears in tab 6 again.
  EXPECT_EQ(e.tabColor[6], FixedPalette(kPaletteStandard)[1]);
  EXPECT_EQ(s.preferences.mapContourDefaultColor[1], 4242);
  // Cancel keeps the saved colours saved, and writes nothing into the record.
  const ContourDetails record = s.graphCurrentContours;
  e.Cancel();
  // The whole record is compared, so a single field written by Cancel would be noticed.
  EXPECT_EQ(s.graphCurrentContours, record);
  EXPECT_EQ(s.preferences.mapContourDefaultColor[1], 4242);
}

TEST_F(ContourLevels, LevelEntryChecksAndTheirMessages) {
  AnalysisState& s = State();
  // The lowest data value has more digits than the format shows. Entries are checked against the
  // 3.14 on display, so 3.14 is accepted although it is above nothing but the rounded value, and
  // 3.141 is refused although it is below 3.14159.
  s.graphCurrentDetails.zAxis.userMin = 3.14159;
  s.graphCurrentDetails.zAxis.userMax = 10;
  s.graphCurrentContours.zLevels[1] = 3;
  s.graphCurrentContours.zLevels[2] = 4;
  MapContoursEditor e;  // boxes 3.00, 4.00, 5.00, 7.50, 10.00 for four bands
  // The rows run in order on one editor, and each starts from what the rows before it left. An
  // accepted entry is reformatted, a refused one gives way to the earlier text. Neighbouring
  // levels may not be equal, so 4 is refused above 4.00, while the outer levels may equal the data
  // limits. Box 0 has no range to respect.
  struct Case {
    int box;
    std::string typed;
    std::string message;  // "" accepted
    std::string shown;    // the box afterwards
  } cases[] = {
      {1, "3.14", "", "3.14"},
      {1, "3.141",
       "Value for Band 0-1 (3.141) must be less than or equal to lowest map data value (3.14).", "3.14"},
      {1, "-", "Invalid number; please specify a different value.", "3.14"},
      {1, "", "Invalid number; please specify a different value.", "3.14"},
      {1, "1", "", "1.00"},
      {3, "7.5", "Value for Band 2-3 (7.5) out of range; must be less than Band 3-4 value (7.50).", "5.00"},
      {3, "4", "Value for Band 2-3 (4) out of range; must be greater than Band 1-2 value (4.00).", "5.00"},
      {5, "9.99",
       "Value for the uppermost band (9.99) must be greater than or equal to the greatest map data value (10.00).",
       "10.00"},
      {5, "12", "", "12.00"},
      {0, "-99.000", "", "-99"},
      {0, "5", "", "5"},
  };
  for (const Case& c : cases) {
    // Entering the box hands the editor its present text, which is what the box shows again after
    // a refusal.
    e.LevelBoxFocused(c.box, e.boxText[c.box]);
    const LevelEntry r = e.LevelBoxLeft(c.box, c.typed);
    EXPECT_EQ(r.accepted, c.message.empty()) << c.typed;
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.text, c.shown) << c.typed;
    EXPECT_EQ(e.boxText[c.box], c.shown);
  }
  // The uppermost box against the box below it (n = 1: "Band 1-2" and "Band 0-1").
  s.graphCurrentContours.bandCount = 1;
  s.graphCurrentContours.zLevels[1] = 3;
  s.graphCurrentContours.zLevels[2] = 12;
  s.graphCurrentDetails.zAxis.userMin = 3;
  // A greatest data value of 0 lets the entry 3 pass the check against the data, so that the
  // comparison with the box below decides: 3 is not above 3.00.
  s.graphCurrentDetails.zAxis.userMax = 0;
  MapContoursEditor single;
  single.LevelBoxFocused(2, single.boxText[2]);
  EXPECT_EQ(single.LevelBoxLeft(2, "3").message,
            "Value for Band 1-2 (3) out of range; must be greater than Band 0-1 value (3.00).");
}

TEST_F(ContourLevels, AutomaticLevelsFollowTheInnerBoxes) {
  MapContoursEditor e;
  ASSERT_TRUE(e.autoLevels);
  // Outer boxes never change it; an inner box left unchanged keeps it; a new value clears it.
  e.LevelBoxFocused(1, e.boxText[1]);
  // Below the lowest data value of 0, so the entry is valid and the flag is tested with a real
  // change.
  e.LevelBoxLeft(1, "-1");
  e.LevelBoxFocused(5, e.boxText[5]);
  e.LevelBoxLeft(5, "11");
  e.LevelBoxFocused(3, e.boxText[3]);
  // The text differs from the 5.00 in the box but the number is the same, so this does not count
  // as a new level.
  e.LevelBoxLeft(3, "5");
  EXPECT_TRUE(e.autoLevels);
  e.LevelBoxFocused(3, e.boxText[3]);
  // 6 lies between the neighbours 2.50 and 7.50, so it is accepted and clears the flag.
  e.LevelBoxLeft(3, "6");
  EXPECT_FALSE(e.autoLevels);
  // Reset spreads the levels evenly again (repeated steps) and sets it.
  e.ResetIntervals();
  // The reset starts from the data range, not from the outer boxes: 0 to 10 in four bands gives
  // steps of 2.5, and the -1 and 11 entered above are gone.
  const std::vector<std::string> even = {"0.00", "2.50", "5.00", "7.50", "10.00"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(e.boxText[i], even[i - 1]);
  EXPECT_TRUE(e.autoLevels);
  EXPECT_EQ(e.boxText[0], "-99");
  EXPECT_EQ(e.LevelBoxHint(1), "Set lowest breakpoint value; must be less than or equal to 0");
  EXPECT_EQ(e.LevelBoxHint(5), "Set upper limit for top contour band; must be greater than or equal to 10");
  // Box 3 is the upper limit of band 2 and the lower limit of band 3, so the hint names the band
  // one below the box number.
  EXPECT_EQ(e.LevelBoxHint(3), "Set breakpoint (upper limit) for band 2");
  EXPECT_EQ(e.LevelBoxHint(0), "Specify missing value indicator for map data");
}

TEST_F(ContourLevels, OkWritesTheRecordAndCancelNothing) {
  AnalysisState& s = State();
  {
    MapContoursEditor e;
    e.SelectPalette(kPaletteBlue);
    // Writing to boxText directly goes round the entry checks, which leaves Ok and Cancel to deal
    // with whatever the boxes hold.
    e.boxText[2] = "3.25";
    e.boxText[3] = "";  // not a number: the level stays
    e.boxText[0] = "-1";
    e.autoLevels = false;
    e.Cancel();
  }
  EXPECT_EQ(s.graphCurrentContours.palette, kPaletteStandard);
  EXPECT_EQ(s.graphCurrentMissingValue, -99);
  MapContoursEditor e;
  e.SelectPalette(kPaletteBlue);
  e.DynamicClicked(true);
  e.boxText[2] = "3.25";
  e.boxText[3] = "";
  e.boxText[0] = "-1";
  e.autoLevels = false;
  e.palettes[kPaletteCustom][15] = 77;
  // Cleared after the edits, so the flag found set at the end comes from Ok.
  s.parametersChanged = false;
  e.Ok();
  const ContourDetails& c = s.graphCurrentContours;
  EXPECT_EQ(c.palette, kPaletteBlue);
  EXPECT_TRUE(c.dynamicColors);
  EXPECT_EQ(c.zLevels[2], 3.25);
  // The empty box 3 is no number, so the level keeps the 5 of the record while its neighbours are
  // still taken over.
  EXPECT_EQ(c.zLevels[3], 5);
  // The dynamic spread is stored as finished colours: for four bands the first entry is 2 and the
  // last 14.
  EXPECT_EQ(c.bandColors[1], FixedPalette(kPaletteBlue)[2]);
  EXPECT_EQ(c.bandColors[4], FixedPalette(kPaletteBlue)[14]);
  EXPECT_EQ(s.graphCurrentMissingValue, -1);
  // Levels entered by hand are no longer automatic, and the axis carries that beyond the dialog.
  EXPECT_FALSE(s.graphCurrentDetails.zAxis.autoScale);
  EXPECT_EQ(s.preferences.mapContourDefaultColor[15], 77);
  EXPECT_TRUE(s.parametersChanged);
  // Ok puts the custom colours into the preferences in memory only. The settings store is written
  // by SaveCustomColors, so an entry here would mean that Ok had saved them for good.
  EXPECT_FALSE(services.settings.Get("ZQWin", "Mapping", "mapContourDefaultColor15"));

  // A record that is not initialised: empty boxes, no level commands; OK keeps its levels,
  // and leaving a box empties it.
  s.graphCurrentContours.initialised = false;
  MapContoursEditor fresh;
  EXPECT_FALSE(fresh.levelsUsable);
  EXPECT_EQ(fresh.boxText[1], "");
  // Even a valid number is dropped here, because without usable levels there is nothing to check
  // it against.
  EXPECT_EQ(fresh.LevelBoxLeft(2, "4").text, "");
  fresh.Ok();
  // The 3.25 from the earlier Ok survives; the empty boxes must not overwrite it.
  EXPECT_EQ(s.graphCurrentContours.zLevels[2], 3.25);
}

// ---- level files ---------------------------------------------------------------------------

TEST_F(ContourLevels, LevelFileRoundTripWithColours) {
  AnalysisState& s = State();
  const std::string file = Path("levels.lvl");
  s.graphCurrentContours.bandCount = 4;
  s.graphCurrentContours.zLevels[5] = 1234.5;
  {
    MapContoursEditor e;
    e.SelectPalette(kPaletteGreen);
    // The tab is changed without going through the palette, so the file checks show that the
    // colours written are those of the tabs.
    e.tabColor[2] = MakeRgb(10, 20, 30);
    services.dialogs.Choose(file);
    e.SaveIntervals();
  }
  EXPECT_EQ(s.mapLevelFile, file);
  EXPECT_EQ(services.dialogs.requests.back().defaultExt, "lvl");
  EXPECT_TRUE(services.dialogs.requests.back().overwritePrompt);
  const std::string written = ReadAll(file);
  // Each line holds a level and the colour of the band that starts there. The fifth level only
  // closes the fourth band, so its line has no colour.
  EXPECT_EQ(written, "0.00," + std::to_string(FixedPalette(kPaletteGreen)[1]) + "\r\n2.50," +
                         std::to_string(MakeRgb(10, 20, 30)) + "\r\n5.00," +
                         std::to_string(FixedPalette(kPaletteGreen)[3]) + "\r\n7.50," +
                         std::to_string(FixedPalette(kPaletteGreen)[4]) + "\r\n1234.50\r\n");

  // Read back into a dialog of another band count and palette.
  s.graphCurrentContours.bandCount = 2;
  MapContoursEditor e;
  services.dialogs.Choose(file);
  ASSERT_TRUE(e.GetIntervals());
  // The band count comes from the file, one less than its five levels, and replaces the 2 of the
  // record.
  EXPECT_EQ(e.workBandCount, 4);
  const std::vector<std::string> texts = {"0.00", "2.50", "5.00", "7.50", "1234.50"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(e.boxText[i], texts[i - 1]);
  EXPECT_EQ(e.workLevels[5], 1234.5);
  EXPECT_EQ(e.tabColor[2], MakeRgb(10, 20, 30));
  EXPECT_EQ(e.tabColor[1], FixedPalette(kPaletteGreen)[1]);
  // Colours read from a file need not match a fixed palette, so they are placed in the Custom one
  // and that is selected.
  EXPECT_EQ(e.workPalette, kPaletteCustom);
  EXPECT_EQ(e.palettes[kPaletteCustom][2], MakeRgb(10, 20, 30));
  EXPECT_TRUE(services.messages.shown.empty());
  e.Ok();
  EXPECT_EQ(s.graphCurrentContours.bandCount, 4);
  EXPECT_EQ(s.graphCurrentContours.zLevels[5], 1234.5);
  EXPECT_EQ(s.graphCurrentContours.bandColors[2], MakeRgb(10, 20, 30));
}

TEST_F(ContourLevels, LevelFilesWithoutColoursAndTheColourQuestion) {
  AnalysisState& s = State();
  const std::string plain = Path("plain.lvl"), coloured = Path("coloured.lvl");
  s.preferences.mapContourIncludeColors = false;
  {
    MapContoursEditor e;
    services.dialogs.Choose(plain);
    e.SaveIntervals();
  }
  EXPECT_EQ(ReadAll(plain), "0.00\r\n2.50\r\n5.00\r\n7.50\r\n10.00\r\n");
  // Three levels make two bands, and the second band has no colour on its line. The last line has
  // one although no band starts there.
  WriteText(coloured, "1,255\r\n2\r\n3,65280\r\n");

  // Preference on, no colours in the file: the levels are taken, the colours stay.
  s.preferences.mapContourIncludeColors = true;
  MapContoursEditor e;
  // Both editors below open from the same record, so this colour also serves as the reference for
  // the second one.
  const Rgb tab1 = e.tabColor[1];
  services.dialogs.Choose(plain);
  // Missing colours lead to a message but not to a failure; the call still succeeds with the
  // levels.
  EXPECT_TRUE(e.GetIntervals());
  EXPECT_TRUE(services.messages.Saw("Sorry, no color information in file.", titles::PlainFileAlert));
  EXPECT_EQ(e.tabColor[1], tab1);
  EXPECT_EQ(e.boxText[5], "10.00");

  // Preference off, colours in the file: No keeps the tab colours, Yes takes them (a line
  // without one turns black) and turns the preference on for later files.
  s.preferences.mapContourIncludeColors = false;
  MapContoursEditor q;
  q.includeColors = false;
  services.dialogs.Choose(coloured);
  services.messages.Answer(MsgAnswer::No);
  EXPECT_TRUE(q.GetIntervals());
  EXPECT_TRUE(services.messages.Saw("Note: Colors are present in file - do you want to include them?",
                                    titles::FileAlert));
  EXPECT_EQ(q.workBandCount, 2);
  // The answer No applies to the colours alone, since the band count above was already taken from
  // the file.
  EXPECT_EQ(q.tabColor[1], tab1);
  services.dialogs.Choose(coloured);
  services.messages.Answer(MsgAnswer::Yes);
  EXPECT_TRUE(q.GetIntervals());
  EXPECT_EQ(q.tabColor[1], 255);
  EXPECT_EQ(q.tabColor[2], 0);
  // Yes changes the choice in three places: in the open dialog, in the preferences and in the
  // settings store.
  EXPECT_TRUE(q.includeColors);
  EXPECT_TRUE(s.preferences.mapContourIncludeColors);
  EXPECT_EQ(services.settings.Get("ZQWin", "General", "mapContourIncludeColors"), std::optional<std::string>("True"));
}

TEST_F(ContourLevels, FaultyLevelFilesChangeNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
    const char* title;
  } cases[] = {
      {"descending.lvl", "1\r\n3\r\n2\r\n", contour_messages::kNotAscending, titles::IntervalFileError},
      {"blank.lvl", "1\r\n\r\n2\r\n", contour_messages::kReadError, titles::FileAlert},
      {"word.lvl", "1\r\nten\r\n", contour_messages::kReadError, titles::FileAlert},
      {"colour.lvl", "1,red\r\n2\r\n", contour_messages::kReadError, titles::FileAlert},
      {"one.lvl", "5\r\n", contour_messages::kWrongCount, titles::IntervalFileError},
      {"empty.lvl", "", contour_messages::kWrongCount, titles::IntervalFileError},
      {"long.lvl", "", contour_messages::kWrongCount, titles::IntervalFileError},
  };
  // Twenty levels would make 19 bands, more than the 15 entries of a palette. The index 6 relies
  // on long.lvl staying the seventh row.
  for (int k = 1; k <= 20; ++k) cases[6].text += std::to_string(k) + "\r\n";
  for (const Case& c : cases) {
    WriteText(Path(c.name), c.text);
    MapContoursEditor e;
    // The editor is copied before the read. A faulty line may come after valid ones, so the read
    // must not leave the earlier levels in the boxes.
    const MapContoursEditor before = e;
    // Emptied for each file, since several rows expect the same message and an earlier one would
    // satisfy the check.
    services.messages.shown.clear();
    services.dialogs.Choose(Path(c.name));
    EXPECT_FALSE(e.GetIntervals()) << c.name;
    EXPECT_TRUE(services.messages.Saw(c.message, c.title)) << c.name;
    EXPECT_EQ(e.workBandCount, before.workBandCount) << c.name;
    EXPECT_EQ(e.boxText, before.boxText) << c.name;
    EXPECT_EQ(e.tabColor, before.tabColor) << c.name;
    EXPECT_EQ(State().mapLevelFile, Path(c.name));  // the name chosen is kept
    // The busy state has to end on the error paths too.
    EXPECT_FALSE(IsBusy());
  }
  // Equal neighbours, LF line ends and blank lines after the last level pass.
  WriteText(Path("equal.lvl"), "1\n1\n2\n\n");
  MapContoursEditor e;
  services.dialogs.Choose(Path("equal.lvl"));
  EXPECT_TRUE(e.GetIntervals());
  // The file rule is looser than the rule for the boxes: equal neighbours are accepted here but
  // refused when typed.
  EXPECT_EQ(e.workBandCount, 2);
  // A cancelled dialog changes nothing, not even the file name.
  services.dialogs.Choose("");
  EXPECT_FALSE(e.GetIntervals());
  EXPECT_EQ(State().mapLevelFile, Path("equal.lvl"));
}

TEST_F(ContourLevels, TheLevelFileWriterSurvivesTheFaultsOfADisk) {
  const std::vector<std::string> levels = {"0.00", "2.50", "5.00"};
  const std::vector<Rgb> colors = {MakeRgb(1, 2, 3), MakeRgb(4, 5, 6)};
  WriterUnderTest w;
  w.fileName = "levels.lvl";
  // The levels are handed over as text and the colours by pointer. There is one colour fewer than
  // levels, as the last level starts no band.
  w.write = [&](const std::string& target) { return WriteLevelFile(target, levels, &colors); };
  w.checkWritten = [&](const std::string& target) {
    LevelFileContents read;
    // The file is read back and compared as numbers, so a shortened file would fail either here or
    // in the comparison.
    ASSERT_EQ(ReadLevelFile(target, read), LevelFileStatus::Ok);
    EXPECT_EQ(read.levels, (std::vector<double>{0, 2.5, 5}));
  };
  ExpectWriterSurvivesFaults(w);
}

TEST_F(ContourLevels, SavingIntoAFolderThatCannotBeWrittenSaysSoAndWritesNothing) {
  faults::ReadOnlyFolder folder(Path("read-only"), {{"kept.lvl", "1\r\n2\r\n"}});
  // Some accounts may write into a folder whatever its permissions, and then the failure cannot be
  // produced.
  if (!folder.ok()) GTEST_SKIP() << "no folder could be made read-only here";
  // A new file: the name passes the check, the file cannot be made.
  MapContoursEditor e;
  services.dialogs.Choose((folder.path() / "new.lvl").string());
  e.SaveIntervals();
  EXPECT_TRUE(services.messages.Saw(contour_messages::kWriteError, titles::FileAlert));
  EXPECT_FALSE(IsBusy());
  // Only the old file may be listed, so a temporary file left behind by the failed save would be
  // found as well.
  EXPECT_EQ(faults::Names(folder.path()), (std::set<std::string>{"kept.lvl"}));
  EXPECT_EQ(ReadAll((folder.path() / "kept.lvl").string()), "1\r\n2\r\n");
}

TEST_F(ContourLevels, AFailedWriteSaysSoAndLevelsAreWrittenAsPlainNumbers) {
  const std::string file = Path("kept.lvl");
  WriteText(file, "1\r\n2\r\n");
  // A file-size limit below the file: the write fails and says so.
  MapContoursEditor e;
  services.dialogs.Choose(Path("limited.lvl"));
  // The first line, 0.00 with its line end, already needs six bytes, so a limit of four stops the
  // write early. The file name itself is fine, which makes this a failure of writing and not of
  // opening.
  test::faults::WithFileSizeLimit(4, [&] {
    e.SaveIntervals();
    return true;
  });
  EXPECT_TRUE(services.messages.Saw(contour_messages::kWriteError, titles::FileAlert));
  EXPECT_FALSE(IsBusy());
  // Group separators of a level format never reach the file.
  State().graphCurrentDetails.zAxis.numberFormat = "#,##0.00";
  State().graphCurrentContours.zLevels[5] = 12345;
  MapContoursEditor grouped;
  // The box does show the group separator, so the text on screen cannot be copied into the file as
  // it is.
  EXPECT_EQ(grouped.boxText[5], "12,345.00");
  services.dialogs.Choose(file);
  grouped.SaveIntervals();
  LevelFileContents read;
  ASSERT_EQ(ReadLevelFile(file, read), LevelFileStatus::Ok);
  // A comma divides level and colour in the file, so an unconverted 12,345.00 would be split at
  // the comma and could not come back as 12345.
  EXPECT_EQ(read.levels.back(), 12345);
  EXPECT_EQ(FormattedTextToNumber("12,345.00"), std::optional<double>(12345));
}

}  // namespace
}  // namespace zq::test
