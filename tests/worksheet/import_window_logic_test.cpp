// The import window's rules without a window: file types, presets, project names, the import
// assignment dialog's checks, and staging tables into a copy of the worksheet.
#include "worksheet/import_window_logic.h"

#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "core/configuration.h"
#include "support/scripted_services.h"
#include "worksheet/import_sheet.h"

namespace zq {
namespace {

using test::ServicesTest;

TEST(ImportWindowLogic, FileTypeFromExtensionAndDialogEntry) {
  struct Case {
    const char* path;
    int filter;
    const char* type;
  } cases[] = {
      {"/d/DATA.CSV", 3, "text"},   {"/d/noext", 1, "text"},       {"/d/x.dat1", 9, "text"},
      {"/d/a.prn", 9, "text"},      {"/d/book.XLS", 1, "excel"},   {"/d/x.wk1", 2, "lotus"},
      {"/d/x.wks", 9, "lotus"},     {"/d/x.wk4", 9, "lotus"},      {"/d/t.mdb", 4, "access"},
      {"/d/t.dbf", 5, "dbase"},     {"/d/t.dbf", 9, "dbase"},      {"/d/t.dbf", 6, "foxpro"},
      {"/d/t.dbf", 3, "text"},      {"/d/t.db", 7, "paradox"},     {"/d/p.htm", 8, "html"},
      {"/d/p.html", 9, "html"},     {"/my.dir/plain", 9, "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(ImportFileTypeFromPath(c.path, c.filter), c.type) << c.path << " " << c.filter;
}

TEST(ImportWindowLogic, DialogFilterHasNineEntriesAndTypesPickTheirEntry) {
  const std::string f = ImportFileFilter();
  EXPECT_EQ(std::count(f.begin(), f.end(), '|'), 17);
  EXPECT_EQ(f.rfind("All files (*.*)|*.*"), f.size() - 19);
  EXPECT_EQ(ImportFilterIndexForType("excel"), 1);
  EXPECT_EQ(ImportFilterIndexForType("Text"), 3);
  EXPECT_EQ(ImportFilterIndexForType("paradox"), 7);
  EXPECT_EQ(ImportFilterIndexForType("html"), 8);
  EXPECT_EQ(ImportFilterIndexForType("csv"), 1);
}

class ImportPresetTest : public ServicesTest {};

TEST_F(ImportPresetTest, PresetsResetTheGroupKeepTheTypeWordAndSave) {
  auto& b = State().baseImport;
  b.InputFileType = "text";
  b.NumericMissing = -5;  // no preset sets it, but the reset brings the default back
  b.FileExtension = "*.txt";
  ApplyImportPreset(kPresetSurfer, 0, 0);
  EXPECT_EQ(b.InputFormatType, 2);
  EXPECT_EQ(b.RecordFormat, 2);
  EXPECT_EQ(b.CharacterSeparator, ' ');
  EXPECT_EQ(b.MissingType, 3);
  EXPECT_EQ(b.CharacterMissing, ' ');
  EXPECT_EQ(b.HeaderFormat, 2);
  EXPECT_EQ(b.HeaderNumFixed, 1);
  EXPECT_EQ(b.FieldNameFormat, 6);
  EXPECT_EQ(b.FieldNameSeparator, ' ');
  EXPECT_EQ(b.NumericMissing, State().baseImportDefaults.NumericMissing);
  EXPECT_EQ(b.InputFileType, "text");
  // Saved: a read of the group gives the same record.
  const ImportSettings saved = b;
  b = ImportSettings{};
  ConfigurationSettings("GET", "IMPORT");
  EXPECT_EQ(b, saved);

  ApplyImportPreset(kPresetGslib, 0, 0);
  EXPECT_EQ(b.CharacterSeparator, '\t');
  EXPECT_EQ(b.HeaderFormat, 3);
  EXPECT_EQ(b.FieldNameFormat, 8);
  State().wsSecXField = State().wsSecYField = 0;  // as a GSLib import of secondary data leaves them
  ApplyImportPreset(kPresetGeoEas, 4, 5);
  EXPECT_EQ(State().wsSecXField, 4);
  EXPECT_EQ(State().wsSecYField, 5);
  EXPECT_EQ(b.RecordFormat, 0);
  EXPECT_EQ(b.MissingType, 0);

  // Custom reads the group as saved; a code outside the list changes nothing.
  b.HeaderNumFixed = 9;
  ApplyImportPreset(kPresetCustom, 0, 0);
  EXPECT_EQ(b.HeaderNumFixed, 0);
  EXPECT_EQ(b.InputFormatType, 5);
  const ImportSettings before = b;
  ApplyImportPreset(7, 0, 0);
  EXPECT_EQ(b, before);
}

TEST_F(ImportPresetTest, ProjectNamesComeFromTheDataFile) {
  auto& s = State();
  s.parameterFilePath.clear();
  s.krgOutputFile = "C:/W/Untitled.krg";
  NameProjectAfterImport("/data/wells.old.txt");
  EXPECT_EQ(s.parameterFilePath, "/data/wells.old.par");
  EXPECT_EQ(s.krgOutputFile, "/data/wells.old.krg");
  // A project that has a name keeps it; so does an output not named untitled.
  NameProjectAfterImport("/other/site.txt");
  EXPECT_EQ(s.parameterFilePath, "/data/wells.old.par");
  s.parameterFilePath.clear();
  s.krgOutputFile = "/out/mine.krg";
  NameProjectAfterImport("/my.data/site");
  EXPECT_EQ(s.parameterFilePath, "/my.data/site.par");
  EXPECT_EQ(s.krgOutputFile, "/out/mine.krg");
}

TEST(ImportAssignDialogRules, LeavingABoxKeepsWholeColumnsWithinRange) {
  const std::pair<const char*, const char*> leave[] = {{"99", "64"}, {"-5", "0"}, {"E", "0"}, {"", "0"},
                                                       {".5", ".5"}, {"7.", "7."}, {"12", "12"}, {"64", "64"}};
  for (const auto& [typed, shown] : leave) EXPECT_EQ(AssignBoxTextOnLeave(typed), shown) << typed;
  EXPECT_EQ(AssignBoxNumber(".5"), 0);
  EXPECT_EQ(AssignBoxNumber("7."), 7);
  EXPECT_EQ(AssignBoxNumber("2.5"), 2);  // a half goes to the even neighbour
  EXPECT_EQ(AssignBoxNumber("3.5"), 4);
  EXPECT_EQ(AssignBoxNumber("-"), 0);
}

TEST(ImportAssignDialogRules, OkNamesTheLastClashOrTheMissingRole) {
  using A = std::array<bool, 6>;
  using N = std::array<int, 6>;
  const std::string tail = ". Please change to unique column assignments or press Cancel.";
  // ID and X both on 2: the later row's text wins.
  EXPECT_EQ(ImportAssignmentProblem(A{true, true, true, true, false, false}, N{2, 2, 3, 4, 0, 0}),
            "X and Sample ID are assigned to the same columns" + tail);
  EXPECT_EQ(ImportAssignmentProblem(A{false, true, true, true, false, false}, N{0, 3, 3, 4, 0, 0}),
            "Y and X are assigned to the same columns" + tail);
  EXPECT_EQ(ImportAssignmentProblem(A{false, true, false, true, true, true}, N{0, 1, 0, 2, 5, 6}),
            "Drift and Z2(Covariate) cannot both be assigned" + tail);
  // Unchecked rows never clash; X or Z missing replaces any clash.
  EXPECT_EQ(ImportAssignmentProblem(A{false, true, false, true, false, false}, N{1, 1, 1, 2, 0, 0}), "");
  EXPECT_EQ(ImportAssignmentProblem(A{true, true, false, true, false, false}, N{3, 0, 0, 3, 0, 0}),
            "Please specify a column for the X variate or press Cancel.");
  EXPECT_EQ(ImportAssignmentProblem(A{false, false, false, false, false, false}, N{}),
            "Please specify a column for the Z variate or press Cancel.");
}

class ImportStagingTest : public ServicesTest {};

TEST_F(ImportStagingTest, TablesStageLikeTextAndAppendBelowTheLastRow) {
  auto& s = State();
  s.wsXField = 1;
  s.wsYField = 2;
  s.wsZField = 3;
  s.baseImport.MissingType = 1;
  s.baseImport.NumericMissing = -99;
  Sheet current(64, 200);
  current.SetHeaderRowCount(3);
  for (int r = 1; r <= 120; ++r) current.SetNumber(r, 1, r);
  current.SetText(Sheet::kFirstHeaderRow + 2, 1, "old");
  current.SetText(Sheet::kFirstHeaderRow + 1, 1, "X Coord");
  current.SetColor(Sheet::kFirstHeaderRow + 1, 1, 0xFF0000);  // the blue of the assignment labels
  Table t;
  t.fieldNames = {"X", "Y", "Z", "Name"};
  t.rows = {{TableCell::Num(1), TableCell::Num(2), TableCell::Num(-99), TableCell::Str("a")},
            {TableCell::Str("4.5"), TableCell{}, TableCell::Num(6), TableCell::Str(" b ")}};

  StagedImport rows;
  rows.appendMode = kAppendRows;
  std::array<int, 64> dec{};
  rows.sheet = StagingCopy(current, rows.appendMode, dec);
  ASSERT_TRUE(StageTableImport(t, s.baseImport, '.', dec, rows));
  EXPECT_EQ(rows.sheet.Value(121, 1), 1);
  EXPECT_TRUE(rows.sheet.IsEmpty(121, 3));  // the numeric indicator
  EXPECT_EQ(rows.sheet.Type(122, 1), CellType::Number);
  EXPECT_EQ(rows.sheet.Value(122, 1), 4.5);
  EXPECT_TRUE(rows.sheet.IsEmpty(122, 2));
  EXPECT_EQ(rows.sheet.RowCount(), 121 + 2 + 5);
  EXPECT_EQ(rows.sheet.Text(Sheet::kFirstHeaderRow + 2, 1), "old");  // rows below keep the names
  EXPECT_EQ(current.LastDataRow(), 120);                               // the original is untouched

  StagedImport replace;
  replace.appendMode = kAppendReplace;
  replace.sheet = StagingCopy(current, replace.appendMode, dec);
  ASSERT_TRUE(StageTableImport(t, s.baseImport, '.', dec, replace));
  EXPECT_EQ(replace.sheet.LastDataRow(), 2);
  EXPECT_EQ(replace.sheet.Text(Sheet::kFirstHeaderRow + 2, 4), "Name");
  EXPECT_EQ(replace.fieldCount, 4);
  // Replaced, the header rows lose their texts and keep their look.
  EXPECT_EQ(replace.sheet.Text(Sheet::kFirstHeaderRow + 1, 1), "");
  EXPECT_EQ(replace.sheet.Color(Sheet::kFirstHeaderRow + 1, 1), 0xFF0000u);

  // An assignment beyond the table's fields refuses the import with the entry warning.
  s.wsZField = 5;
  StagedImport refused;
  refused.sheet = StagingCopy(current, kAppendReplace, dec);
  EXPECT_FALSE(StageTableImport(t, s.baseImport, '.', dec, refused));
  EXPECT_TRUE(services.messages.Saw("Z is assigned to a nonexistent column", titles::EntryError));
}

}  // namespace
}  // namespace zq
