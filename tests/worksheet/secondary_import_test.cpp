// The import of secondary data into a secondary-data sheet: the column assignment checks, the
// placing of the assigned file columns, and a GSLib grid file put into the sheet's node order.
#include "worksheet/secondary_import.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "core/analysis_state.h"
#include "interpolation/grid_layout.h"
#include "interpolation/secondary_grid.h"
#include "support/scripted_services.h"
#include "worksheet/import_window_logic.h"

namespace zq {
namespace {

using test::ServicesTest;

// Takes secondary data from a file to its sheet in two stages: the labels and the column check are
// tried as plain functions on arrays, then whole imports go through ImportSecondaryData. The
// imports read their choices from the shared analysis state: the purpose picks the sheet slot, the
// wsSec fields name the file columns, and a preset is applied before baseImport is passed on.
// Results are read back from the sheet, from the slot's remembered file and columns, and from the
// messages the scripted services caught.
TEST(SecondaryAssignment, LabelsAndTheChecksOfOK) {
  EXPECT_EQ(SecondaryAssignLabel(2), "Nonstationary Mean");
  EXPECT_EQ(SecondaryAssignLabel(3), "Colocated Covariate");
  EXPECT_EQ(SecondaryAssignLabel(5), "");
  EXPECT_EQ(SecondaryAssignLabel(7), "Locally Varying Means");
  EXPECT_EQ(SecondaryAssignLabel2(4, kKrigExternalDrift), "Drift");
  EXPECT_EQ(SecondaryAssignLabel2(4, kKrigOrdinary), "");

  // The arrays run in parallel, one entry per assignment row. The fourth row is not shown here, so
  // its empty name and column 0 raise no finding.
  const std::array<bool, 4> xyv = {true, true, true, false};
  const std::array<std::string, 4> names = {"X", "Y", "Drift", ""};
  const std::string unique = ". Please change to unique column assignments or press Cancel.";
  struct Case {
    std::array<bool, 4> shown, ticked;
    std::array<int, 4> cols;
    std::string message;
  } cases[] = {
      {xyv, {true, true, true, false}, {1, 2, 3, 0}, ""},
      // X and Y on one column: the Y row's finding comes later.
      {xyv, {true, true, true, false}, {3, 3, 4, 0}, "Entry error: Y and X are assigned to the same columns" + unique},
      {xyv, {true, true, true, false}, {2, 5, 2, 0}, "Entry error: Drift and X are assigned to the same columns" + unique},
      // An unticked X does not count as a duplicate, but is missing.
      {xyv, {false, true, true, false}, {3, 2, 3, 0}, "Please specify a column for X or press Cancel."},
      // Missing wins over duplicate.
      {xyv, {true, true, false, false}, {2, 2, 0, 0}, "Please specify a column for Drift or press Cancel."},
      {xyv, {true, false, true, false}, {1, 0, 3, 0}, "Please specify a column for Y or press Cancel."},
      // Specified points: X and Y only.
      {{true, true, false, false}, {true, true, false, false}, {1, 2, 0, 0}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondaryAssignmentProblem(c.shown, c.ticked, c.cols, names), c.message);
}

// Each test starts in 2-D with the drift purpose chosen and an empty sheet in the drift slot. The
// files live in a temporary directory that goes with the fixture.
class SecondaryImportTest : public ServicesTest {
 protected:
  void SetUp() override {
    AnalysisState& s = State();
    s.data2D = true;
    s.preferences.fmtX = "#0.00";
    s.preferences.fmtY = "#0.00";
    s.krgSecondaryDataPurpose = kSecDrift;
    auto sheet = std::make_shared<Sheet>(3, 100);
    // Two header rows are needed: the first holds the sheet's own titles, which an import keeps,
    // and the second receives the field name from the file.
    sheet->SetHeaderRowCount(2);
    sheet->SetText(Sheet::kFirstHeaderRow, 1, "X-Coord");
    // Purposes count from 1 and slots from 0, hence the minus one wherever a slot is reached.
    s.krgSecondaryData[kSecDrift - 1] = sheet;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    // Binary mode keeps each line end as given on every platform. The stream is a temporary, so
    // the file is flushed and closed before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  Sheet& Drift() { return *State().krgSecondaryData[kSecDrift - 1]; }
  QTemporaryDir dir;
};

TEST_F(SecondaryImportTest, AssignedFieldsGoToXYAndValueAndTheSlotRemembersThem) {
  AnalysisState& s = State();
  ApplyImportPreset(kPresetZequira, 0, 0);
  // Columns 3, 4 and 6 are EAST, NORTH and DRIFT, so the first record 1 2 10 20 5 0.5 must arrive
  // as 10, 20, 0.5.
  s.wsSecXField = 3;
  s.wsSecYField = 4;
  s.wsSecDataField = 6;
  const std::string path = Write("drift.txt", "Drift file\nf1,f2,EAST,NORTH,f5,DRIFT\n"
                                              "1 2 10 20 5 0.5\n1 2 11 21 5 0.75\n");
  // Row 50 lies far below the two records. Only clearing the sheet, not just writing over it,
  // brings LastDataRow down to 2.
  Drift().SetNumber(50, 1, 99);  // an earlier content goes
  // A text file goes in with true and no table; the jackknife test passes false with a table
  // already read.
  ASSERT_TRUE(ImportSecondaryData(path, true, nullptr, s.baseImport, '.', {}))
      << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  EXPECT_EQ(Drift().ColumnCount(), 3) << "no further columns remain";
  EXPECT_EQ(Drift().Value(1, 1), 10);
  EXPECT_EQ(Drift().Value(2, 2), 21);
  EXPECT_EQ(Drift().Value(2, 3), 0.75);
  EXPECT_EQ(Drift().LastDataRow(), 2);
  EXPECT_EQ(Drift().Text(Sheet::kFirstHeaderRow + 1, 3), "DRIFT");
  EXPECT_EQ(Drift().Text(Sheet::kFirstHeaderRow, 1), "X-Coord") << "titles stay";
  EXPECT_EQ(s.krgSettings.driftFile, path);
  EXPECT_EQ(s.krgSettings.driftDataColumn, 6);

  // The same file opened again takes the slot's columns.
  s.wsSecXField = s.wsSecYField = s.wsSecDataField = 1;
  // All three fields were set to 1 first, so the 3 and 6 found afterwards can only come from the
  // slot.
  TakeSecondaryColumnsFromSlot(s, kSecDrift, path);
  EXPECT_EQ(s.wsSecXField, 3);
  EXPECT_EQ(s.wsSecDataField, 6);

  // A column beyond the file's fields is refused, and the sheet stays.
  s.wsSecDataField = 9;
  EXPECT_FALSE(ImportSecondaryData(path, true, nullptr, s.baseImport, '.', {}));
  EXPECT_TRUE(services.messages.Saw("Warning: Drift is assigned to a nonexistent column 9. Please specify a valid "
                                    "column by pressing Change.",
                                    "Zequira Entry Error"));
  // The value of the first import is still there, so a refused import must be turned away before
  // the sheet is cleared.
  EXPECT_EQ(Drift().Value(2, 3), 0.75);
}

TEST_F(SecondaryImportTest, GslibGridLandsInTheSheetsNodeOrderWithTheGridsCoordinates) {
  AnalysisState& s = State();
  InterpolationSettings& k = s.krgSettings;
  k.twoD = true;
  // Both limits are nodes: (2 - 0) / 1 + 1 = 3 across and (1 - 0) / 1 + 1 = 2 up, six nodes in
  // all.
  k.requestedXMin = 0;
  k.requestedXMax = 2;
  k.xInterval = 1;
  k.requestedYMin = 0;
  k.requestedYMax = 1;
  k.yInterval = 1;  // nx 3, ny 2
  ApplyImportPreset(kPresetGslib, 0, 0);
  // Non-zero on purpose, so that the zeros checked after the import show it has dropped the
  // coordinate columns.
  s.wsSecXField = 1;
  s.wsSecYField = 2;
  s.wsSecDataField = 1;
  // GSLib: title, number of variables, their names, then one value per node, X fastest.
  const std::string path = Write("grid.out", "drift grid\n1\ndrift\n1\n2\n3\n4\n5\n6\n7\n");
  int notes = 0;
  ASSERT_TRUE(ImportSecondaryData(path, true, nullptr, s.baseImport, '.', [&] { ++notes; }))
      << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(s.wsSecXField, 0) << "a GSLib grid's coordinates are the grid's";
  EXPECT_EQ(s.wsSecYField, 0);
  ASSERT_EQ(Drift().RowCount(), 6) << "the 7th record lies beyond the grid";
  // The file runs X fastest, the sheet Y fastest. Node (ix, iy) is record (iy - 1) * 3 + ix and
  // sheet row (ix - 1) * 2 + iy: node (1, 2) is record 4 and lands in row 2.
  const double values[6] = {1, 4, 2, 5, 3, 6};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(Drift().Value(r, 3), values[r - 1]) << r;
  // The coordinates are the engines' nodes.
  InterpolationSettings run = k;
  // The grid is laid out on a copy, so k keeps the requested limits that the imports below still
  // use.
  LayOutRunGrid(run, s.preferences);
  // Sheet rows count from 1, so a row of 0 stands for no mismatch.
  EXPECT_EQ(FindSecondaryCoordinateMismatch(Drift(), run.nx, run.ny, run.gridXMin, run.gridYMin, run.xInterval,
                                            run.yInterval, true, 2, 2)
                .row,
            0);

  // Fewer records than nodes: the nodes without one keep an empty value.
  const std::string shortFile = Write("short.out", "drift grid\n1\ndrift\n1\n2\n3\n4\n");
  ASSERT_TRUE(ImportSecondaryData(shortFile, true, nullptr, s.baseImport, '.', {}));
  // Row 5 is node (3, 1), record 3, which the short file still has. A gap at row 4 must not shift
  // the rows after it.
  EXPECT_EQ(Drift().Value(5, 3), 3);
  EXPECT_TRUE(Drift().IsEmpty(4, 3)) << "node (2, 2) is record 5, missing";
  // A node without a record still gets its coordinates: X is 0 + 1 * 1.
  EXPECT_EQ(Drift().Value(4, 1), 1);

  // Without an interpolation grid a GSLib file cannot be placed.
  k.requestedXMin = missingMarker;
  // The missing marker in one limit is enough to leave the grid undefined, and the import is
  // refused although the same file went in above.
  EXPECT_FALSE(ImportSecondaryData(path, true, nullptr, s.baseImport, '.', {}));
  EXPECT_TRUE(services.messages.Saw("cannot be imported until the interpolation grid has been defined"));
}

TEST_F(SecondaryImportTest, JackknifeWithDriftAndTablesAndMissingValueColumn) {
  AnalysisState& s = State();
  s.krgSecondaryDataPurpose = kSecJackknife;
  s.krgSettings.krigingType = kKrigExternalDrift;
  // Four columns, because external drift needs a drift value beside X, Y and Z.
  s.krgSecondaryData[kSecJackknife - 1] = std::make_shared<Sheet>(4, 100);
  s.wsSecXField = 1;
  s.wsSecYField = 2;
  s.wsSecDataField = 3;
  s.wsSecData2Field = 4;
  Table t;
  t.fieldNames = {"X", "Y", "Z", "D"};
  auto num = [](double v) {
    TableCell c;
    c.kind = TableCell::Kind::Number;
    c.number = v;
    return c;
  };
  t.rows = {{num(1), num(2), num(3), num(4)}, {num(5), num(6), num(7), num(8)}};
  ApplyImportPreset(kPresetZequira, 0, 0);
  // The rows come from the table; the test writes no file under this path.
  ASSERT_TRUE(ImportSecondaryData("/d/jack.xls", false, &t, s.baseImport, '.', {}));
  const Sheet& j = *s.krgSecondaryData[kSecJackknife - 1];
  EXPECT_EQ(j.Value(2, 3), 7) << "the value before the last column";
  EXPECT_EQ(j.Value(2, 4), 8) << "the drift in the last column";
  EXPECT_EQ(s.krgSettings.jackknifeDriftColumn, 4);

  s.wsSecData2Field = 0;
  EXPECT_FALSE(ValidateSecondaryColumnAssignments(s, 4, "Z", "Drift"));
  EXPECT_TRUE(services.messages.Saw("Warning: There is no column specified for Drift values. Please specify a column "
                                    "by pressing Change."));
  // Z and drift are now both unassigned, and the message about Z must appear.
  s.wsSecDataField = 0;
  EXPECT_FALSE(ValidateSecondaryColumnAssignments(s, 0, "Z", "Drift"));
  EXPECT_TRUE(services.messages.Saw("Warning: There is no column specified for jackknife (Z) values."));
  s.krgSecondaryDataPurpose = kSecGridPoints;
  // Both value columns are still 0, yet grid points pass: this purpose asks for no value column.
  EXPECT_TRUE(ValidateSecondaryColumnAssignments(s, 0, "", ""));
}

}  // namespace
}  // namespace zq
