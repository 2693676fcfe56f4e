// The data worksheet window, offscreen: typed entries, the rebuild flag and its reset, row and
// column commands, paste, missing marks, the filter switch, Clear, and Rebuild on the sample
// data checked against a direct computation.
#include "worksheet/frmDataWS.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <numeric>

#include "data_worksheet_fixture.h"
#include "support/typing_qt.h"
#include "worksheet/frmFilter.h"
#include "worksheet/worksheet_commands.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

TEST_F(DataWorksheetTest, TypingInTheZColumnMakesANumberAndMarksTheArraysOutOfDateOnce) {
  auto& s = State();
  ASSERT_EQ(s.wsZField, 3);
  s.wsColumnDecimals[2] = 3;
  EXPECT_FALSE(w->RebuildLooksOutOfDate());
  EXPECT_FALSE(w->cmdRecalc->isEnabled());

  Type(1, 3, "12.5");
  EXPECT_EQ(sheet().Type(1, 3), CellType::Number);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 3), 12.5);
  EXPECT_EQ(w->ssData->DisplayText(1, 3), "12.500");
  EXPECT_EQ(sheet().ColumnAlignment(3), CellAlign::Right);
  EXPECT_TRUE(s.wsRebuildNeeded);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  EXPECT_TRUE(s.parametersChanged);
  EXPECT_EQ(resets, 1);

  Type(2, 3, "7");  // a second edit: the arrays are already out of date
  EXPECT_EQ(resets, 1);
  Type(2, 3, "7");  // no change at all
  EXPECT_EQ(resets, 1);
}

TEST_F(DataWorksheetTest, EntriesBecomeNumbersFormulasOrText) {
  struct Case {
    const char* typed;
    CellType type;
    double value;
  };
  const Case cases[] = {{"=2*3", CellType::Formula, 6}, {"A+1", CellType::Text, 0}, {"x+1", CellType::Text, 0},
                        {"+5", CellType::Number, 5},    {"abc", CellType::Text, 0}, {"-0.25", CellType::Number, -0.25}};
  int row = 1;
  for (const Case& c : cases) {
    Type(row, 10, c.typed);
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(sheet().Type(row, 10), c.type);
    if (c.type != CellType::Text) EXPECT_DOUBLE_EQ(sheet().Value(row, 10), c.value);
    else EXPECT_EQ(sheet().RawText(row, 10), c.typed);
    ++row;
  }
  // Column 10 holds no role: nothing but the modified flag.
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_FALSE(State().wsRebuildNeeded);
  EXPECT_EQ(resets, 0);
}

TEST_F(DataWorksheetTest, InsertingAColumnLeftOfXAndZShiftsThemAndDeletingZClearsIt) {
  auto& s = State();
  s.wsXField = 2;
  s.wsYField = 0;
  s.wsZField = 4;
  s.wsColumnDecimals[3] = 5;  // column 4
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) sheet().SetNumber(r, c, r * 10 + c);
  w->ssData->SetActiveCell(1, 1);

  w->InsertColumns();
  EXPECT_EQ(s.wsXField, 3);
  EXPECT_EQ(s.wsZField, 5);
  EXPECT_EQ(sheet().Text(-999, 3), "X Coord");
  EXPECT_EQ(sheet().Text(-999, 5), "Z");
  EXPECT_EQ(sheet().Text(-999, 2), "");
  EXPECT_EQ(s.wsColumnDecimals[4], 5);  // the decimals moved with column 4
  EXPECT_EQ(s.wsColumnDecimals[0], s.preferences.wsDefaultDataDecimals);
  EXPECT_EQ(sheet().Decimals(1, 5), 5);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 5), 14);
  EXPECT_TRUE(sheet().IsEmpty(1, 1));
  Type(1, 1, "2.5");  // the new column keeps the default decimals it shows
  EXPECT_EQ(w->ssData->DisplayText(1, 1), "2.50");
  EXPECT_FALSE(s.wsRebuildNeeded);  // only numbers moved
  EXPECT_EQ(resets, 0);

  // Deleting an unassigned column renumbers only.
  s.parametersChanged = false;
  w->ssData->SetActiveCell(1, 1);
  w->DeleteColumns();
  EXPECT_EQ(s.wsXField, 2);
  EXPECT_EQ(s.wsZField, 4);
  EXPECT_FALSE(s.wsRebuildNeeded);
  EXPECT_FALSE(s.parametersChanged);

  w->ssData->SetActiveCell(1, 4);
  w->DeleteColumns();
  EXPECT_EQ(s.wsZField, 0);
  EXPECT_EQ(s.wsXField, 2);
  EXPECT_TRUE(s.wsRebuildNeeded);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(s.wsColumnDecimals[63], s.preferenceDefaults.wsDefaultDataDecimals);
}

TEST_F(DataWorksheetTest, TheSixtyFourColumnLimit) {
  sheet().SetNumber(1, 64, 1);
  w->ssData->SetActiveCell(1, 5);
  w->InsertColumns();
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text,
            "Sorry - it is not possible to insert additional columns worksheets can contain no more than 64 "
            "columns.");
  EXPECT_EQ(services.messages.shown[0].title, "Zequira Alert");
  EXPECT_DOUBLE_EQ(sheet().Value(1, 64), 1);

  // Three columns asked for with two free: two inserted, then the message.
  sheet().ClearCell(1, 64);
  sheet().SetNumber(1, 62, 2);
  EXPECT_EQ(InsertDataColumns(sheet(), 1, 3), 2);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 64), 2);
  EXPECT_EQ(services.messages.shown.size(), 2u);
}

// A last column without a number or text is still used when it holds a heading, a missing
// mark, a colour or a role: Insert Column refuses with the limit message and drops nothing.
TEST_F(DataWorksheetTest, InsertColumnKeepsALastColumnWithoutValues) {
  auto& s = State();
  const int names = Sheet::kFirstHeaderRow + 2;
  struct Case {
    const char* what;
    std::function<void()> use;
    std::function<bool()> kept;
  };
  const Case cases[] = {
      {"a heading", [&] { sheet().SetText(names, 64, "Cu"); }, [&] { return sheet().Text(names, 64) == "Cu"; }},
      {"a missing mark", [&] { sheet().SetMissing(5, 64, true); }, [&] { return sheet().Missing(5, 64); }},
      {"a text colour", [&] { sheet().SetColor(7, 64, kRed); }, [&] { return sheet().Color(7, 64) == kRed; }},
      {"a background colour", [&] { sheet().SetBackColor(2, 64, 0x00FF00); },
       [&] { return sheet().BackColor(2, 64) == 0x00FF00u; }},
      {"the Z2 role", [&] { s.wsZ2Field = 64; }, [&] { return s.wsZ2Field == 64; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet().Clear();
    s.wsZ2Field = 0;
    sheet().SetNumber(1, 3, 7);
    c.use();
    services.messages.shown.clear();
    w->ssData->SetActiveCell(1, 3);
    w->InsertColumns();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, kColumnLimitMessage);
    EXPECT_TRUE(c.kept());
    EXPECT_DOUBLE_EQ(sheet().Value(1, 3), 7) << "nothing moved";
  }
}

TEST_F(DataWorksheetTest, InsertAndDeleteRowsResetOnce) {
  auto& s = State();
  for (int r = 1; r <= 6; ++r) sheet().SetNumber(r, 3, r);
  w->ssData->SelectBlock(2, 1, 4, 1);
  w->InsertRows();
  EXPECT_TRUE(sheet().IsEmpty(2, 3));
  EXPECT_TRUE(sheet().IsEmpty(4, 3));
  EXPECT_DOUBLE_EQ(sheet().Value(5, 3), 2);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  s.parametersChanged = false;
  w->ssData->SelectBlock(2, 1, 4, 1);
  w->DeleteRows();
  EXPECT_DOUBLE_EQ(sheet().Value(2, 3), 2);
  EXPECT_EQ(resets, 1);  // already out of date
  EXPECT_TRUE(s.parametersChanged);
}

TEST_F(DataWorksheetTest, PasteTakesTheWidestLineAndTypesTheCells) {
  sheet().SetRowCount(20);
  w->ssData->Refresh();
  w->ssData->SetActiveCell(10, 4);
  services.clipboard.text = "1\t2\n3\t4\t5\nabc\t1.5\n";
  w->EditPaste();
  EXPECT_EQ(sheet().RowCount(), 38);
  const SheetRange b = w->ssData->SelectedBlock();
  EXPECT_EQ(b.col1, 4);
  EXPECT_EQ(b.col2, 6);
  EXPECT_EQ(b.row2, 12);
  EXPECT_EQ(sheet().Type(11, 6), CellType::Number);
  EXPECT_EQ(sheet().Type(12, 4), CellType::Text);
  EXPECT_EQ(sheet().Type(12, 5), CellType::Number);
  EXPECT_EQ(resets, 0);  // columns 4 to 6 hold no role

  services.clipboard.text = "=1+1\n8";
  w->ssData->SetActiveCell(1, 3);  // the Z column
  w->EditPaste();
  EXPECT_EQ(sheet().Type(1, 3), CellType::Text);  // pasted text is never a formula
  EXPECT_EQ(sheet().Type(2, 3), CellType::Number);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
}

TEST_F(DataWorksheetTest, NumbersBeyondTheLimitStayAsTypedAndAreLeftOutOfTheBuild) {
  const std::string said = " hold numbers beyond the worksheet's limit of 99999999999999; they are kept as text "
                           "and left out of the data arrays.";
  // Typed: the largest number a cell holds is a number; one beyond it stays as typed.
  Type(1, 10, "-99999999999999");
  EXPECT_EQ(sheet().Type(1, 10), CellType::Number);
  EXPECT_TRUE(services.messages.shown.empty());
  Type(2, 10, "123456789012345678");
  EXPECT_EQ(sheet().Type(2, 10), CellType::Text);
  EXPECT_EQ(sheet().RawText(2, 10), "123456789012345678");
  EXPECT_TRUE(services.messages.Saw("1 cell holds a number beyond the worksheet's limit of 99999999999999; it is "
                                    "kept as text and left out of the data arrays.",
                                    titles::Alert));
  // Pasted: each such cell is counted once.
  services.clipboard.text = "1\t2\t3\n4\t5e14\t6\n7\t8\t-1E20\n10\t11\t12\n13\t14\t15\n16\t17\t18\n";
  w->ssData->SetActiveCell(1, 1);
  w->EditPaste();
  EXPECT_EQ(sheet().Type(2, 2), CellType::Text);
  EXPECT_EQ(sheet().RawText(3, 3), "-1E20");
  EXPECT_TRUE(services.messages.Saw("2 cells" + said, titles::Alert));
  // The build reads the four rows whose cells are all numbers.
  auto& s = State();
  s.wsXField = 1, s.wsYField = 2, s.wsZField = 3;
  w->cmdRecalc->click();
  ASSERT_TRUE(s.dataBuilt);
  EXPECT_EQ(s.dataZ, (std::vector<double>{3, 12, 15, 18}));
  EXPECT_EQ(s.statsZOriginal.missingCount, 2);
}

TEST_F(DataWorksheetTest, CutAndDeleteOfAssignedDataMarkTheArraysOutOfDate) {
  sheet().SetNumber(1, 10, 1);
  w->ssData->SetActiveCell(1, 10);
  w->EditDelete();
  EXPECT_TRUE(sheet().IsEmpty(1, 10));
  EXPECT_EQ(resets, 0);
  sheet().SetNumber(1, 2, 5);
  w->ssData->SetActiveCell(1, 2);
  w->EditCut();
  EXPECT_EQ(services.clipboard.text, "5\n");
  EXPECT_TRUE(sheet().IsEmpty(1, 2));
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(State().wsRebuildNeeded);
}

TEST_F(DataWorksheetTest, MissingMarks) {
  sheet().SetNumber(5, 3, 1);
  sheet().SetNumber(5, 10, 1);
  w->MakeCellMissing("yes", 5, 3);
  EXPECT_TRUE(sheet().Missing(5, 3));
  EXPECT_EQ(sheet().Color(5, 3), kRed);
  EXPECT_FALSE(State().wsRebuildNeeded);  // left to the caller
  EXPECT_EQ(w->MakeMissingCaption(w->RightClickBlock(3, 5)), "Make non-missing");
  w->MakeCellMissing("NO", 5, 3);
  EXPECT_FALSE(sheet().Missing(5, 3));
  EXPECT_EQ(sheet().Color(5, 3), kBlack);

  // The right-click item: an unassigned column changes nothing else, an assigned one resets.
  const SheetRange unassigned = w->RightClickBlock(10, 5);
  EXPECT_EQ(w->MakeMissingCaption(unassigned), "Make missing");
  w->ToggleMissing(unassigned);
  EXPECT_TRUE(sheet().Missing(5, 10));
  EXPECT_FALSE(State().wsRebuildNeeded);
  w->ToggleMissing(w->RightClickBlock(3, 5));
  EXPECT_TRUE(sheet().Missing(5, 3));
  EXPECT_TRUE(State().wsRebuildNeeded);
  EXPECT_EQ(resets, 1);
  // A whole row counts as touching every assigned column.
  EXPECT_TRUE(BlockTouchesAssignedColumn(0, 64));
}

TEST_F(DataWorksheetTest, RebuildOnTheSampleDataMatchesADirectComputation) {
  LoadWalker();
  const auto records = WalkerRecords();
  ASSERT_EQ(records.size(), 470u);
  EXPECT_EQ(sheet().Text(-998, kWalkerV), "V");
  EXPECT_EQ(sheet().Text(-999, kWalkerX), "X Coord");
  EXPECT_EQ(w->lblBaseInputFile->text().right(10), "walker.txt");
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());

  w->cmdRecalc->click();
  const auto& s = State();
  for (const auto& m : services.messages.shown) ADD_FAILURE() << m.text;
  ASSERT_TRUE(s.dataBuilt);
  ASSERT_EQ(s.dataZ.size(), records.size());
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300, sum = 0;
  for (const auto& r : records) {
    xmin = std::min(xmin, r[1]), xmax = std::max(xmax, r[1]);
    ymin = std::min(ymin, r[2]), ymax = std::max(ymax, r[2]);
    sum += r[3];
  }
  const double mean = sum / records.size();
  double ss = 0;
  for (const auto& r : records) ss += (r[3] - mean) * (r[3] - mean);
  EXPECT_DOUBLE_EQ(s.dataBounds[0], xmin);
  EXPECT_DOUBLE_EQ(s.dataBounds[1], xmax);
  EXPECT_DOUBLE_EQ(s.dataBounds[2], ymin);
  EXPECT_DOUBLE_EQ(s.dataBounds[3], ymax);
  EXPECT_NEAR(s.statsZOriginal.mean, mean, 1e-9);
  EXPECT_NEAR(s.statsZOriginal.sampleVariance, ss / (records.size() - 1), 1e-6);
  EXPECT_FALSE(s.wsRebuildNeeded);
  EXPECT_FALSE(w->RebuildLooksOutOfDate());

  // A missing-marked Z cell is left out of the next build.
  w->ToggleMissing(w->RightClickBlock(kWalkerV, 3));
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  w->cmdRecalc->click();
  ASSERT_TRUE(State().dataBuilt);
  EXPECT_EQ(State().dataZ.size(), records.size() - 1);
  EXPECT_NEAR(State().statsZOriginal.mean, (sum - records[2][3]) / (records.size() - 1), 1e-9);
}

TEST_F(DataWorksheetTest, TheFilterNarrowsXAndRebuildDropsTheRowsOutside) {
  LoadWalker();
  int opened = 0;
  DriveDialogs([&](QDialog& d) {
    auto* f = qobject_cast<frmFilter*>(&d);
    ASSERT_NE(f, nullptr);
    ++opened;
    EXPECT_EQ(f->windowTitle(), "Worksheet Filter (Records to be Used)");
    EXPECT_EQ(f->lblDataMin[0]->text(), "8.00");
    EXPECT_EQ(f->lblDataMax[0]->text(), "251.00");
    EXPECT_EQ(f->txtMax[0]->text(), "251.00");  // unset bounds start at the data range
    EXPECT_TRUE(f->pnlRow[1]->isVisibleTo(f));
    EXPECT_FALSE(f->pnlRow[3]->isVisibleTo(f));  // no Z2
    test::InFront(f);
    test::Type(f->txtMax[0], "100");
    EXPECT_EQ(f->txtMax[0]->text(), "100.00");
    f->cmdOK->click();
  });
  // Ticking the box with no filter defined opens the dialog.
  w->chkFilterData->setChecked(true);
  w->chkFilterData_Click(true);
  EXPECT_EQ(opened, 1);
  auto& s = State();
  EXPECT_TRUE(s.wsFilterOn);
  EXPECT_DOUBLE_EQ(s.wsFilterXMin, 8);
  EXPECT_DOUBLE_EQ(s.wsFilterXMax, 100);
  EXPECT_DOUBLE_EQ(s.wsDataZMax, 1528.1);
  EXPECT_TRUE(s.wsRebuildNeeded);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());

  w->cmdRecalc->click();
  ASSERT_TRUE(s.dataBuilt);
  size_t inside = 0;
  for (const auto& r : WalkerRecords()) inside += r[1] <= 100;
  EXPECT_EQ(s.dataX.size(), inside);
  EXPECT_LE(s.dataBounds[1], 100);
}

TEST_F(DataWorksheetTest, EscClosesTheFilterDialogAsCancel) {
  LoadWalker();
  auto& s = State();
  s.cancelFlag = false;
  const double opening = s.wsFilterXMin;  // unset: the dialog shows the data's range
  frmFilter f(sheet());
  ASSERT_FALSE(f.loadFailed());
  test::InFront(&f);
  ASSERT_EQ(test::ClickOn(f.txtMin[0]), f.txtMin[0]);
  const QString shown = f.txtMin[0]->text();
  test::SelectAllText();
  test::TypeKeys("50");  // an edit: Esc in the box gives it up, and the box keeps Esc
  ASSERT_EQ(f.txtMin[0]->text(), "50");
  for (int press = 1; press <= 2; ++press) {
    EXPECT_EQ(test::PressKey(Qt::Key_Escape), f.txtMin[0]) << press;
    EXPECT_TRUE(f.isVisible()) << press;
    EXPECT_EQ(f.txtMin[0]->text(), shown) << press;
  }
  // Esc from a control that is no entry box closes the dialog as Cancel.
  ASSERT_EQ(test::TabTo(f.cmdOK), f.cmdOK);  // a click would press it
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_TRUE(s.cancelFlag);
  EXPECT_EQ(s.wsFilterXMin, opening);
}

TEST_F(DataWorksheetTest, TheFilterSwitchCancelledOrRefused) {
  // Too few rows: the refusal comes before the assignment checks.
  State().wsXField = 0;
  sheet().SetNumber(1, 1, 1);
  sheet().SetNumber(2, 1, 1);
  w->cmdFilter->click();
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Sorry, worksheet must contain data before you can define data filters.");
  sheet().SetNumber(3, 1, 1);
  w->cmdFilter->click();
  EXPECT_EQ(services.messages.shown.back().text,
            "Sorry, an X-Coordinate column must be assigned before you can define data filters.");

  // Ticking the box, then cancelling the dialog, unticks it and changes nothing.
  State().wsXField = 1;
  sheet().SetNumber(1, 3, 5);
  sheet().SetNumber(2, 3, 6);
  DriveDialogs([](QDialog& d) { static_cast<frmFilter&>(d).cmdCancel->click(); });
  w->chkFilterData->setChecked(true);
  w->chkFilterData_Click(true);
  EXPECT_FALSE(w->chkFilterData->isChecked());
  EXPECT_FALSE(State().wsFilterOn);
  EXPECT_FALSE(State().wsRebuildNeeded);
  EXPECT_EQ(State().wsFilterXMin, missingMarker);
  EXPECT_EQ(resets, 0);
}

TEST_F(DataWorksheetTest, ClearAsksAndResetsToThePreferenceDefaults) {
  LoadWalker();
  State().preferences.wsDefaultXField = 1;
  services.messages.Answer(MsgAnswer::No);
  w->cmdClear->click();
  EXPECT_EQ(sheet().LastDataRow(), 470);

  // Yes, then, with no way to save the project yet, the confirmation that its changes go.
  State().parametersChanged = true;
  services.messages.Answer(MsgAnswer::Yes);
  services.messages.Answer(MsgAnswer::Cancel);
  w->cmdClear->click();
  EXPECT_TRUE(services.messages.Saw("cannot be saved. Continue without them?", "Zequira Query"));
  EXPECT_EQ(sheet().LastDataRow(), 470);
  services.messages.Answer(MsgAnswer::Yes);
  services.messages.Answer(MsgAnswer::OK);
  w->cmdClear->click();
  EXPECT_EQ(sheet().LastDataRow(), 0);
  EXPECT_EQ(State().wsXField, 1);
  EXPECT_TRUE(State().wsBaseInputFile.empty());
  EXPECT_TRUE(w->lblBaseInputFile->text().isEmpty());
  EXPECT_TRUE(w->txtHeader->toPlainText().isEmpty());
  EXPECT_FALSE(State().parametersChanged);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using test::DataWorksheetTest;

// A sort reorders the rows and marks the project changed; the data set is the same, so the
// arrays stay up to date and nothing is reset.
TEST_F(DataWorksheetTest, HeaderClicksSortTheRowsAndMarkTheProjectChanged) {
  const double z[] = {3, 1, 2};
  for (int r = 1; r <= 3; ++r) {
    sheet().SetNumber(r, 3, z[r - 1]);
    sheet().SetNumber(r, 1, r);
  }
  State().parametersChanged = false;
  w->ssData_Click(3, 0);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 3), 1);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 1), 2);  // whole rows move
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_FALSE(State().wsRebuildNeeded);
  EXPECT_EQ(resets, 0);
  w->ssData_Click(3, 0);
  EXPECT_DOUBLE_EQ(sheet().Value(1, 3), 3);
}

// A Z given by a formula that refers to a cell by its place computes again after the rows
// moved: there the sort did change the data, and the arrays are out of date.
TEST_F(DataWorksheetTest, SortThatChangesAFormulaValueMarksTheArraysOutOfDate) {
  const double x[] = {3, 1, 2};
  for (int r = 1; r <= 3; ++r) sheet().SetNumber(r, 1, x[r - 1]);
  sheet().SetFormula(1, 3, "=A1*2", 6);
  sheet().SetNumber(2, 3, 5);
  sheet().SetNumber(3, 3, 7);
  ASSERT_FALSE(State().wsRebuildNeeded);
  w->ssData_Click(1, 0);
  EXPECT_DOUBLE_EQ(sheet().Value(3, 3), 2) << "the formula went with its row and doubles the new A1";
  EXPECT_TRUE(State().wsRebuildNeeded);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  EXPECT_EQ(resets, 1);
}

TEST_F(DataWorksheetTest, DescriptionGivesTheTitleAndEscPutsTheTextBack) {
  test::InFront(w.get());
  ASSERT_EQ(test::ClickOn(w->txtHeader), w->txtHeader);
  test::TypeKeys("  Walker Lake");
  test::PressKey(Qt::Key_Return);
  test::TypeKeys("samples of V and U ");
  ASSERT_EQ(w->txtHeader->toPlainText(), "  Walker Lake\nsamples of V and U ");
  EXPECT_TRUE(State().parametersChanged);
  EXPECT_NE(test::PressTab(), w->txtHeader);
  EXPECT_EQ(State().wsDataDescription, "Walker Lake\nsamples of V and U");
  EXPECT_EQ(State().wsDataTitleFirstLine, "Walker Lake");

  ASSERT_EQ(test::ClickOn(w->txtHeader), w->txtHeader);
  test::SelectAllText();
  test::TypeKeys("changed");
  ASSERT_EQ(w->txtHeader->toPlainText(), "changed");
  EXPECT_EQ(test::PressKey(Qt::Key_Escape), w->txtHeader);
  EXPECT_EQ(w->txtHeader->toPlainText(), "  Walker Lake\nsamples of V and U ");
}

TEST_F(DataWorksheetTest, LeavingWithAPendingRebuildClearsTheBuiltData) {
  std::vector<std::string> scopes;
  Hooks().initializeMapParameters = [&](const std::string& s) { scopes.push_back("map " + s); };
  State().dataBuilt = true;
  w->onDeactivated();  // nothing pending: nothing changes
  EXPECT_TRUE(State().dataBuilt);
  State().wsRebuildNeeded = true;
  w->onDeactivated();
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_EQ(scopes, std::vector<std::string>{"map PARTIAL"});
  EXPECT_EQ(resets, 1);  // the interpolation settings, "PARTIAL"
}

TEST_F(DataWorksheetTest, TooltipsAndCellTipsFollowThePreference) {
  w->onActivated();
  EXPECT_EQ(w->cmdRecalc->toolTip(), " Place worksheet data in analysis arrays");
  EXPECT_EQ(w->ssData->TipFor(3, -999), " Assign column ");
  EXPECT_EQ(w->ssData->TipFor(3, 0), " Sort column ");
  State().preferences.ToolTips = false;
  w->onActivated();
  EXPECT_EQ(w->cmdRecalc->toolTip(), "");
  EXPECT_EQ(w->ssData->TipFor(3, -998), "");
  EXPECT_EQ(w->windowTitle(), "Data Worksheet");
  EXPECT_EQ(w->cmdFilter->text(), "&Filter....");
}

}  // namespace
}  // namespace zq

#include "shell/commands.h"

namespace zq {
namespace {

using test::DataWorksheetTest;

TEST_F(DataWorksheetTest, AssignmentRowClickOpensTheDialogForThatColumn) {
  int opened = 0;
  DriveDialogs([&](QDialog& d) {
    ++opened;
    EXPECT_EQ(d.windowTitle(), "Column 7 Assignment");
    d.reject();
  });
  w->ssData_Click(7, -998);
  w->ssData_Click(7, -999);
  w->ssData_Click(7, 3);  // a data cell only becomes current
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(State().wsCurrentColumn, 7);
  EXPECT_FALSE(State().cancelFlag);  // cleared after the dialog
}

TEST_F(DataWorksheetTest, ExitBuildsWhenNeededAndShowsTheSummary) {
  ClearRegisteredCommands();
  int summaries = 0;
  RegisterCommand("ID_SummaryStatisticsZ", [&] { ++summaries; });
  LoadWalker();
  w->cmdExit_Click();
  EXPECT_TRUE(State().dataBuilt);
  EXPECT_EQ(summaries, 1);

  // A build that fails keeps the worksheet out of date and shows no summary.
  State().wsZField = 0;
  Type(1, 2, "12");
  services.messages.Answer(MsgAnswer::Cancel);
  w->cmdExit_Click();
  EXPECT_FALSE(State().dataBuilt);
  EXPECT_TRUE(w->RebuildLooksOutOfDate());
  EXPECT_EQ(summaries, 1);
  ClearRegisteredCommands();
}

}  // namespace
}  // namespace zq
