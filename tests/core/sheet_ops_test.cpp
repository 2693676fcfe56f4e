// Sorting, typed entries, formulas, block copy and paste, and the saved format of a sheet.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/sheet.h"
#include "core/sheet_block.h"
#include "core/sheet_formula.h"
#include "core/sheet_io.h"
#include "support/earlier_sheet_blocks.h"
#include "support/number_locale.h"

namespace zq {
namespace {

std::vector<std::string> ColumnTexts(const Sheet& s, int col, int rows) {
  std::vector<std::string> v;
  for (int r = 1; r <= rows; ++r) v.push_back(s.StoredText(r, col));
  return v;
}

TEST(SheetSort, TiesOfTheFirstKeyAreBrokenByTheSecondInBothOrders) {
  // key, second key, a tag that must travel with its row
  const double rows[][2] = {{2, 30}, {1, 50}, {2, 10}, {3, 5}, {1, 40}, {2, 20}};
  Sheet s(3, 6);
  for (int r = 1; r <= 6; ++r) {
    s.SetNumber(r, 1, rows[r - 1][0]);
    s.SetNumber(r, 2, rows[r - 1][1]);
    s.SetText(r, 3, "row" + std::to_string(r));
  }
  s.SetMissing(3, 2, true);
  s.SetColor(3, 2, kRed);
  s.SetCellDecimals(4, 1, 5);

  s.SortRows(1, 6, 1, 3, {1, true}, {2, true});
  EXPECT_EQ(ColumnTexts(s, 1, 6), (std::vector<std::string>{"1", "1", "2", "2", "2", "3"}));
  EXPECT_EQ(ColumnTexts(s, 2, 6), (std::vector<std::string>{"40", "50", "10", "20", "30", "5"}));
  EXPECT_EQ(ColumnTexts(s, 3, 6), (std::vector<std::string>{"row5", "row2", "row3", "row6", "row1", "row4"}));
  // Missing mark, colour and cell decimals move with their cell.
  EXPECT_TRUE(s.Missing(3, 2));
  EXPECT_EQ(s.Color(3, 2), kRed);
  EXPECT_EQ(s.Decimals(6, 1), 5);
  EXPECT_FALSE(s.Missing(1, 2));

  s.SortRows(1, 6, 1, 3, {1, false}, {2, false});
  EXPECT_EQ(ColumnTexts(s, 1, 6), (std::vector<std::string>{"3", "2", "2", "2", "1", "1"}));
  EXPECT_EQ(ColumnTexts(s, 2, 6), (std::vector<std::string>{"5", "30", "20", "10", "50", "40"}));
  EXPECT_TRUE(s.Missing(4, 2));
}

TEST(SheetSort, NumbersBeforeTextAndEmptyCellsLastInEitherOrder) {
  Sheet s(1, 6);
  s.SetText(1, 1, "beta");
  s.SetNumber(2, 1, 7);
  s.SetText(4, 1, "Alpha");
  s.SetNumber(5, 1, -1);
  s.SortRows(1, 6, 1, 1, {1, true}, {1, true});
  EXPECT_EQ(ColumnTexts(s, 1, 6), (std::vector<std::string>{"-1", "7", "Alpha", "beta", "", ""}));
  s.SortRows(1, 6, 1, 1, {1, false}, {1, false});
  EXPECT_EQ(ColumnTexts(s, 1, 6), (std::vector<std::string>{"beta", "Alpha", "7", "-1", "", ""}));
}

TEST(SheetSort, OnlyTheRangeMovesAndTheRowHeaderStays) {
  Sheet s(3, 4);
  for (int r = 1; r <= 4; ++r) {
    s.SetNumber(r, 1, 5 - r);
    s.SetNumber(r, 3, r);
    s.SetText(r, 0, "h" + std::to_string(r));
  }
  const MovedRows moved = s.SortRows(2, 4, 1, 2, {1, true}, {1, true});
  EXPECT_EQ(ColumnTexts(s, 1, 4), (std::vector<std::string>{"4", "1", "2", "3"}));
  EXPECT_EQ(ColumnTexts(s, 3, 4), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(s.RowHeaderText(2), "h2");
  // Where the rows went: 3 (row 2) last, 1 (row 4) first; rows outside the range stay.
  const long rowAfter[] = {0, 1, 4, 3, 2, 5};
  for (long r = 0; r <= 5; ++r) EXPECT_EQ(moved.RowAfter(r), rowAfter[r]) << "row " << r;
  EXPECT_TRUE(s.SortRows(3, 3, 1, 2, {1, true}, {1, true}).empty()) << "one row sorts nothing";
}

TEST(SheetEntry, TypedTextBecomesNumberFormulaOrText) {
  struct Case {
    const char* typed;
    CellType type;
    double value;
  };
  const Case cases[] = {
      {"12.5", CellType::Number, 12.5},   {" -3 ", CellType::Number, -3},   {"+5", CellType::Number, 5},
      {"1,25", CellType::Text, 0},        {"2E3", CellType::Number, 2000},  {".5", CellType::Number, 0.5},
      {"1,250", CellType::Number, 1250},
      {"=2*3", CellType::Formula, 6},     {"abc", CellType::Text, 0},       {"x+1", CellType::Text, 0},
      {"1.2.3", CellType::Text, 0},       {"12abc", CellType::Text, 0},     {"", CellType::Empty, 0},
      {"1e999", CellType::Text, 0},       {"nan", CellType::Text, 0},       {"-", CellType::Text, 0},
  };
  for (const auto& c : cases) {
    Sheet s(2, 1);
    ApplyCellEntry(s, 1, 1, c.typed);
    EXPECT_EQ(s.Type(1, 1), c.type) << c.typed;
    if (c.type == CellType::Number || c.type == CellType::Formula) {
      EXPECT_DOUBLE_EQ(s.Value(1, 1), c.value) << c.typed;
    }
  }
}

TEST(SheetEntry, AnEntryKeepsTheMissingMarkAndReportsChange) {
  Sheet s(1, 2);
  s.SetNumber(1, 1, 4);
  s.SetMissing(1, 1, true);
  EXPECT_FALSE(ApplyCellEntry(s, 1, 1, "4"));
  EXPECT_TRUE(ApplyCellEntry(s, 1, 1, "5"));
  EXPECT_TRUE(s.Missing(1, 1));
  EXPECT_EQ(s.Value(1, 1), 5);
}

TEST(SheetFormula, EvaluatesReferencesRangesAndFunctions) {
  Sheet s(3, 4);
  s.SetNumber(1, 1, 2);
  s.SetNumber(2, 1, 4);
  s.SetNumber(3, 1, 9);
  s.SetText(4, 1, "note");
  struct Case {
    const char* formula;
    double value;  // NaN: must fail
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"=1+2*3", 7},          {"=(1+2)*3", 9},        {"=2^3^2", 512},        {"=-2^2", 4},
      {"=A1+A2*A3", 38},      {"=$A$2/a1", 2},        {"=SUM(A1:A4)", 15},    {"=AVERAGE(A1:A3)", 5},
      {"=MIN(A1:A3,1)", 1},   {"=MAX(A1:A3)", 9},     {"=COUNT(A1:A4)", 3},   {"=SQRT(A3)", 3},
      {"=ROUND(2/3,2)", 0.67}, {"=LN(EXP(1))", 1},    {"=B1", 0},             {"=1/0", nan},
      {"=A4+1", nan},         {"=A9", nan},           {"=2+", nan},           {"=FOO(1)", nan},
      {"=SQRT(-1)", nan},     {"=1 2", nan},
  };
  for (const auto& c : cases) {
    double v = 0;
    const bool ok = EvaluateFormula(s, c.formula, v);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(ok) << c.formula;
      EXPECT_TRUE(std::isnan(v)) << c.formula;
    } else {
      EXPECT_TRUE(ok) << c.formula;
      EXPECT_NEAR(v, c.value, 1e-12) << c.formula;
    }
  }
}

// A formula's numbers are written with "." whatever the machine's locale: on a German desktop
// (the C library reading "2,5") "=2.5*2" is 5, as it is everywhere; a comma separates arguments.
TEST(SheetFormula, NumbersReadTheSameUnderADecimalCommaLocale) {
  ZQ_UNDER_A_DECIMAL_COMMA_LOCALE(locale);
  Sheet s(2, 3);
  s.SetNumber(1, 1, 4);
  const double nan = std::nan("");
  struct Case {
    const char* formula;
    double value;  // NaN: must fail
  };
  const Case cases[] = {
      {"=2.5*2", 5},  {"=A1*0.5", 2},           {"=1.5E+1", 15}, {"=MIN(A1,0.25)", 0.25},
      {"=.5+5.", 5.5}, {"=ROUND(2/3,2)", 0.67}, {"=2,5*2", nan}, {"=1.2.3", nan},
  };
  for (const auto& c : cases) {
    double v = 0;
    const bool ok = EvaluateFormula(s, c.formula, v);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(ok) << c.formula;
    } else {
      EXPECT_TRUE(ok) << c.formula;
      EXPECT_NEAR(v, c.value, 1e-12) << c.formula;
    }
  }
  // Typed into a cell, as the worksheet takes it.
  ApplyCellEntry(s, 2, 1, "=A1*0.5");
  EXPECT_EQ(s.Type(2, 1), CellType::Formula);
  EXPECT_EQ(s.Value(2, 1), 2);
}

TEST(SheetFormula, RecalculationFollowsChainsAndStopsCycles) {
  Sheet s(2, 4);
  ApplyCellEntry(s, 1, 1, "=A2*2");  // refers to a formula below it
  ApplyCellEntry(s, 2, 1, "=A3+1");
  ApplyCellEntry(s, 3, 1, "10");
  EXPECT_EQ(s.Value(1, 1), 22);
  ApplyCellEntry(s, 3, 1, "20");
  EXPECT_EQ(s.Value(1, 1), 42);
  EXPECT_EQ(s.Text(1, 1), "=A2*2");
  ApplyCellEntry(s, 1, 2, "=B2");
  ApplyCellEntry(s, 2, 2, "=B1+1");
  EXPECT_TRUE(std::isnan(s.Value(1, 2)));
  EXPECT_TRUE(std::isnan(s.Value(2, 2)));
  EXPECT_TRUE(s.IsNumberCell(1, 1));
  EXPECT_FALSE(s.IsNumberCell(1, 2));
  EXPECT_TRUE(s.IsNumberCell(3, 1));
  EXPECT_EQ(ColumnLetters(1), "A");
  EXPECT_EQ(ColumnLetters(27), "AA");
  EXPECT_EQ(ColumnLetters(64), "BL");
}

// Row inserts and deletes move whole vectors; they must do what moving cell by cell does.
TEST(SheetRows, InsertAndDeleteMoveEveryPartOfACell) {
  auto randomSheet = [](unsigned seed) {
    Sheet s(3, 20);
    for (int c = 0; c <= 3; ++c)
      for (int r = 1; r <= 20; ++r) {
        seed = seed * 1103515245u + 12345u;
        switch ((seed >> 16) % 6) {
          case 0: s.SetNumber(r, c, r * 10 + c); break;
          case 1: s.SetText(r, c, "t" + std::to_string(r)); break;
          case 2: s.SetNumber(r, c, -r); s.SetMissing(r, c, true); s.SetColor(r, c, kRed); break;
          case 3: s.SetNumber(r, c, 0.5); s.SetCellDecimals(r, c, 4); break;
          default: break;
        }
      }
    return s;
  };
  auto insertCellByCell = [](Sheet s, int row, int count) {
    row = std::min(row, s.RowCount() + 1);
    const int oldRows = s.RowCount();
    s.SetRowCount(oldRows + count);
    for (int col = 0; col <= s.ColumnCount(); ++col)
      for (int r = oldRows; r >= row; --r) {
        s.PutCell(r + count, col, s.GetCell(r, col));
        s.ClearCell(r, col);
      }
    return s;
  };
  auto deleteCellByCell = [](Sheet s, int row, int count) {
    count = std::min(count, s.RowCount() - row + 1);
    for (int col = 0; col <= s.ColumnCount(); ++col) {
      for (int r = row; r + count <= s.RowCount(); ++r) s.PutCell(r, col, s.GetCell(r + count, col));
      for (int r = s.RowCount() - count + 1; r <= s.RowCount(); ++r) s.ClearCell(r, col);
    }
    return s;
  };
  for (unsigned seed : {1u, 2u, 3u})
    for (int row : {1, 2, 10, 20, 21})
      for (int count : {1, 3, 25}) {
        SCOPED_TRACE(testing::Message() << seed << " " << row << " " << count);
        const Sheet s = randomSheet(seed);
        Sheet inserted = s;
        inserted.InsertRows(row, count);
        EXPECT_TRUE(inserted == insertCellByCell(s, row, count));
        if (row <= 20) {
          Sheet deleted = s;
          deleted.DeleteRows(row, count);
          EXPECT_TRUE(deleted == deleteCellByCell(s, row, count));
          EXPECT_EQ(deleted.RowCount(), 20);
        }
      }
}

Sheet MixedSheet() {
  Sheet s(5, 6);
  s.SetNumber(1, 1, 1.0 / 3.0);
  s.SetNumber(2, 1, -1e-7);
  s.SetText(3, 1, "tab\there");
  s.SetText(1, 2, "quote \"q\", comma");
  s.SetNumber(2, 2, 99999999999999.0);
  s.SetMissing(2, 2, true);
  s.SetColor(2, 2, kRed);
  ApplyCellEntry(s, 3, 2, "=A1*3");
  s.SetText(4, 3, "line\nbreak");
  s.SetNumber(5, 3, 12.5);
  s.SetCellDecimals(5, 3, 4);
  return s;
}

TEST(SheetBlock, CopyThenPasteElsewhereReproducesTheBlock) {
  Sheet s = MixedSheet();
  const SheetBlock block = CopyBlock(s, 1, 1, 5, 3);
  // Pasted at one cell, the block takes its own size; the sheet grows to take it and 25 rows.
  PasteBlockInto(s, PasteTarget(s, {10, 3, 10, 3}, block), block);
  EXPECT_EQ(s.RowCount(), 10 + 5 + 25);
  EXPECT_EQ(CopyBlock(s, 10, 3, 14, 5), block);
  // Through the clipboard's text: values exact, texts kept, formulas as their value.
  const SheetBlock viaText = BlockFromText(BlockToText(block));
  ASSERT_EQ(viaText.rows, 5);
  ASSERT_EQ(viaText.cols, 3);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) {
      const auto& a = block.At(r, c);
      const auto& b = viaText.At(r, c);
      SCOPED_TRACE(testing::Message() << r << "," << c);
      if (a.type == CellType::Text) {
        EXPECT_EQ(b.type, CellType::Text);
        EXPECT_EQ(b.text, a.text);
      } else if (a.type == CellType::Empty) {
        EXPECT_EQ(b.type, CellType::Empty);
      } else {
        EXPECT_EQ(b.type, CellType::Number);
        EXPECT_EQ(b.value, a.value);
      }
    }
  // Padded with empty cells to 7 rows of 4: the same text as the larger block's, and the
  // same block again.
  const SheetBlock larger = CopyBlock(s, 1, 1, 7, 4);
  EXPECT_EQ(PaddedBlockText(block, 7, 4), BlockToText(larger));
  EXPECT_EQ(PadBlock(block, 7, 4), larger);
  // A paste past the last column keeps what fits.
  Sheet narrow(2, 1);
  PasteBlockInto(narrow, PasteTarget(narrow, {1, 2, 1, 2}, block), block);
  EXPECT_EQ(narrow.Value(1, 2), 1.0 / 3.0);
  EXPECT_EQ(narrow.ColumnCount(), 2);
}

// Whole columns, whole rows and the whole sheet (bounds -1) end at the data and stay blocks,
// however few cells they close to; only a selected single cell takes the pasted size. On a
// sheet without data they end at their first cell, which takes the pasted size.
TEST(SheetBlock, PasteTargetsOfWholeSelectionsEndAtTheData) {
  Sheet s(3, 10);
  s.SetNumber(1, 1, 1);
  s.SetNumber(2, 1, 2);
  const Sheet empty(3, 10);
  const SheetBlock block = BlockFromText("7\t8\n7\t8\n7\t8\n");
  struct Case {
    const char* name;
    const Sheet& sheet;
    SheetRange selection, target;
  } cases[] = {
      {"whole column 2", s, {-1, 2, -1, 2}, {1, 2, 2, 2}},
      {"whole row 5", s, {5, -1, 5, -1}, {5, 1, 5, 1}},
      {"whole sheet", s, {-1, -1, -1, -1}, {1, 1, 2, 1}},
      {"single cell", s, {5, 2, 5, 2}, {5, 2, 7, 3}},
      {"block", s, {4, 1, 9, 2}, {4, 1, 9, 2}},
      {"whole sheet without data", empty, {-1, -1, -1, -1}, {1, 1, 3, 2}},
      {"whole column 2 without data", empty, {-1, 2, -1, 2}, {1, 2, 3, 3}},
      {"whole rows 4 to 6 without data", empty, {4, -1, 6, -1}, {4, 1, 6, 2}},
      {"block without data", empty, {4, 1, 9, 2}, {4, 1, 9, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetRange t = PasteTarget(c.sheet, c.selection, block);
    EXPECT_EQ(std::vector<int>({t.row1, t.col1, t.row2, t.col2}),
              std::vector<int>({c.target.row1, c.target.col1, c.target.row2, c.target.col2}));
  }
  // Without data, whole rows or columns close to their first cell.
  const SheetRange first = CloseOpenBounds(empty, {4, -1, 6, -1});
  EXPECT_EQ(std::vector<int>({first.row1, first.col1, first.row2, first.col2}), std::vector<int>({4, 1, 4, 1}));
}

// Deleted rows leave the sheet as many rows shorter, the rows below moved up, but no shorter
// than an empty sheet (here of 100 rows); one that was shorter than that keeps its rows.
TEST(SheetBlock, DeletedRowsShortenTheSheetDownToTheRowsOfAnEmptyOne) {
  struct Case {
    const char* name;
    int rows;  // before
    int row, count;
    int deleted, rowsAfter, valueInRow2;
  } cases[] = {
      {"rows 2 and 3", 130, 2, 2, 2, 128, 40},
      {"rows 2 and 3 of an empty sheet's rows", 100, 2, 2, 2, 100, 40},
      {"near the end", 130, 120, 1, 1, 129, 20},
      {"the last rows", 130, 121, 10, 10, 120, 20},
      {"every row", 130, 1, 130, 130, 100, 0},
      {"more rows than there are", 130, 129, 5, 2, 128, 20},
      {"beyond the last row", 130, 131, 1, 0, 130, 20},
      {"near the end of a short sheet", 26, 20, 1, 1, 26, 20},
      {"every row of a short sheet", 26, 1, 26, 26, 26, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(2, c.rows);
    for (int r = 1; r <= 6; ++r) s.SetNumber(r, 1, 10.0 * r);
    s.SetNumber(c.rows, 2, 99);
    EXPECT_EQ(DeleteSheetRows(s, c.row, c.count, 100), c.deleted);
    EXPECT_EQ(s.RowCount(), c.rowsAfter);
    EXPECT_EQ(s.Value(2, 1), c.valueInRow2);
    // The last row's value moved up by the rows deleted above it.
    if (c.deleted > 0 && c.row + c.deleted <= c.rows) {
      EXPECT_EQ(s.Value(c.rows - c.deleted, 2), 99);
    }
  }
}

TEST(SheetBlock, OnlyBlanksAndControlCharactersMakeABlankBlock) {
  Sheet s(2, 1);
  EXPECT_TRUE(BlockIsBlank(CopyBlock(s, 1, 1, 1, 2)));
  s.SetText(1, 1, " \t\x01\x7f");
  EXPECT_TRUE(BlockIsBlank(CopyBlock(s, 1, 1, 1, 2)));
  s.SetText(1, 2, " x");
  EXPECT_FALSE(BlockIsBlank(CopyBlock(s, 1, 1, 1, 2)));
  s.SetText(1, 2, "");
  s.SetNumber(1, 2, 0);
  EXPECT_FALSE(BlockIsBlank(CopyBlock(s, 1, 1, 1, 2)));
}

// A paste into a sheet of numbers, as typing its texts there gives them: the characters the keys
// drop are left out; a number beyond the limit and a text that still makes no number refuse it.
TEST(SheetBlock, APasteIntoASheetOfNumbersIsWhatTypingItGives) {
  struct Case {
    const char* pasted;
    KeyFilter keys;
    const char* refusal;  // the start of the refusal; null: pasted
    std::vector<double> values;
  };
  const PastedTextRule keyword = [](int row, int col, std::string& text) -> std::string {
    if (text == "in" && col == 1) {
      text = "Include (" + std::to_string(row) + ")";
      return {};
    }
    return "no keyword";
  };
  for (const Case& c : std::initializer_list<Case>{
           {"12x\t1a2\n-3e2\t\n", FilterNumericKey, nullptr, {12, 12, -300, 0}},
           {"1,500\t=1+2\n", FilterNumericKey, nullptr, {1500, 12}},
           {"1,5\n", FilterNumericKey, "Sorry, \"1,5\" cannot be entered here; the Sheet holds numbers only.", {}},
           {"7\t1e17x\n--\t5\n", FilterNumericKey, "Sorry, \"1e17x\" cannot be entered here; a number in the Sheet must lie within the worksheet's limit of 99999999999999", {}},
           {"7\t--\n", FilterNumericKey, "Sorry, \"--\" cannot be entered here; the Sheet holds numbers only.", {}},
           {"7\tabc\n", FilterNumericKey, "Sorry, \"abc\" cannot be entered here;", {}},
           {"7\t \n", FilterNumericKey, nullptr, {7, 0}},
           {"-99999999999999\n", nullptr, nullptr, {-99999999999999.0}},
           {"100000000000000\n", nullptr, "Sorry, \"100000000000000\" cannot be entered here;", {}},
           {"12x\n", nullptr, "no keyword", {}},
           {"in\t3\n", nullptr, nullptr, {0, 3}}}) {
    SCOPED_TRACE(c.pasted);
    SheetBlock block = BlockFromText(c.pasted);
    // A sheet whose keys take numbers only has no rule for texts (the polygon sheet's is kept).
    const std::string refusal = JudgeNumberSheetPaste(block, 4, 1, c.keys, "the Sheet", c.keys ? nullptr : keyword);
    if (c.refusal) {
      EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
      continue;
    }
    ASSERT_EQ(refusal, "");
    ASSERT_EQ(block.cells.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(block.cells[i].value, c.values[i]) << i;
  }
  SheetBlock words = BlockFromText("in\t3\n");
  ASSERT_EQ(JudgeNumberSheetPaste(words, 4, 1, nullptr, "the Sheet", keyword), "");
  EXPECT_EQ(words.At(0, 0).type, CellType::Text);
  EXPECT_EQ(words.At(0, 0).text, "Include (4)");
}

TEST(SheetBlock, ReadsTextFromOtherPrograms) {
  // Numbers by the user's separator, "." here: a spreadsheet's formatted 1,234 is 1234.
  const SheetBlock b = BlockFromText("1,234\tabc\r\n\"a\tb\"\t=1+2\r\n\t7\n");
  ASSERT_EQ(b.rows, 3);
  ASSERT_EQ(b.cols, 2);
  EXPECT_EQ(b.At(0, 0).value, 1234);
  EXPECT_EQ(b.At(0, 1).text, "abc");
  EXPECT_EQ(b.At(1, 0).text, "a\tb");
  EXPECT_EQ(b.At(1, 1).type, CellType::Formula);
  EXPECT_EQ(b.At(2, 0).type, CellType::Empty);
  EXPECT_EQ(b.At(2, 1).value, 7);
  EXPECT_EQ(BlockFromText("").rows, 0);
  EXPECT_EQ(BlockFromText("x").rows, 1);
}

Sheet EverythingSheet() {
  Sheet s = MixedSheet();
  s.SetNumber(6, 5, -0.0);
  s.SetText(Sheet::kFirstHeaderRow, 1, "Class");
  s.SetText(Sheet::kFirstHeaderRow + 1, 2, "X Coord");
  s.SetColor(Sheet::kFirstHeaderRow + 1, 2, 0xFF0000);
  s.SetText(Sheet::kFirstHeaderRow + 2, 3, "field name");
  s.SetHeaderRowHeight(1, 2);
  s.SetText(4, 0, "row head");
  s.SetColumnWidth(0, 0);
  s.SetColumnWidth(2, 12.25);
  s.SetColumnDecimals(3, 14);
  s.SetColumnDecimals(1, 0);
  s.SetColumnAlignment(1, CellAlign::Center);
  s.SetBackColor(1, 2, kSelectionColor);
  s.SetShowColumnNumbers(false);
  s.SetMissing(5, 4, true);  // a mark on an empty cell
  return s;
}

TEST(SheetSave, SaveThenLoadGivesAnIdenticalSheet) {
  const Sheet s = EverythingSheet();
  const std::string bytes = SaveSheet(s);
  Sheet loaded(1, 1);
  ASSERT_TRUE(LoadSheet(bytes, loaded));
  EXPECT_TRUE(loaded == s);
  EXPECT_EQ(SaveSheet(loaded), bytes);
  EXPECT_EQ(loaded.HeaderRowCount(), 3);
  EXPECT_EQ(loaded.Text(3, 2), "=A1*3");
  EXPECT_TRUE(std::signbit(loaded.Value(6, 5)));

  // Each difference the comparison must see.
  Sheet other = s;
  other.SetBackColor(1, 2, kWhite);
  EXPECT_FALSE(other == s);
  other = s;
  other.SetHeaderRowHeight(1, 1);
  EXPECT_FALSE(other == s);

  const Sheet empty;
  Sheet back(3, 3);
  ASSERT_TRUE(LoadSheet(SaveSheet(empty), back));
  EXPECT_TRUE(back == empty);
}

TEST(SheetSave, DamagedOrForeignBytesLeaveTheSheetAlone) {
  const std::string bytes = SaveSheet(EverythingSheet());
  Sheet target(2, 2);
  target.SetNumber(1, 1, 42);
  const Sheet before = target;
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(LoadSheet(std::string_view(bytes).substr(0, n), target)) << n;
  std::string later = bytes;
  later[4] = 2;  // a version this program does not know
  EXPECT_FALSE(LoadSheet(later, target));
  EXPECT_FALSE(LoadSheet(bytes + "x", target));
  EXPECT_FALSE(LoadSheet("not a sheet at all", target));
  EXPECT_TRUE(target == before);
}

TEST(SheetSave, RandomDamageIsRefusedOrReadSafely) {
  const std::string bytes = SaveSheet(EverythingSheet());
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string damaged = bytes;
    // Past the fixed header, whose fields are checked one by one above.
    for (int k = 0; k < 3; ++k) damaged[38 + next() % (damaged.size() - 38)] = static_cast<char>(next());
    Sheet s;
    if (!LoadSheet(damaged, s)) {
      ++refused;
      continue;
    }
    // Whatever was read is a sheet that saves and reads back again.
    Sheet again;
    ASSERT_TRUE(LoadSheet(SaveSheet(s), again));
    EXPECT_TRUE(again == s);
  }
  EXPECT_GT(refused, 1000);
}

TEST(SheetSave, NaNAndNegativeZeroReadBackBitForBit) {
  // A failed formula holds NaN; a number cell and a header may hold one with any payload, as
  // blocks from outside bring them.
  Sheet s(3, 4);
  s.SetFormula(1, 1, "=LOG(-1)", std::nan(""));
  s.SetNumber(2, 2, std::bit_cast<double>(std::uint64_t{0x7FFFFFFFFD000000}));
  s.SetNumber(Sheet::kFirstHeaderRow, 3, std::nan(""));
  // A -0 left in an empty cell above the first cell its column holds.
  Sheet::CellCopy negativeZero;
  negativeZero.value = -0.0;
  s.SetNumber(4, 3, 7);
  s.PutCell(1, 3, negativeZero);
  ASSERT_TRUE(std::signbit(s.GetCell(1, 3).value));

  const std::string bytes = SaveSheet(s);
  Sheet loaded;
  ASSERT_TRUE(LoadSheet(bytes, loaded));
  EXPECT_TRUE(loaded == s);
  EXPECT_TRUE(std::isnan(loaded.Value(1, 1)));
  EXPECT_TRUE(std::signbit(loaded.GetCell(1, 3).value));
  EXPECT_EQ(SaveSheet(loaded), bytes);

  // A NaN is still unlike a number, and a failed formula unlike the same formula computed.
  Sheet other = s;
  other.SetFormula(1, 1, "=LOG(-1)", 0);
  EXPECT_FALSE(other == s);
  other = s;
  other.SetNumber(Sheet::kFirstHeaderRow, 3, 1);
  EXPECT_FALSE(other == s);
}

std::string Varint(std::uint64_t v) {
  std::string out;
  for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>(v | 0x80));
  out.push_back(static_cast<char>(v));
  return out;
}

TEST(SheetSave, FormsTheWriterNeverWritesAreRefused) {
  // One column of two rows with a 5 in row 2. After the 38 bytes of the sheet and the 15 of
  // the empty row-header column, column 1 has its first header cell at 63, then its count
  // of data cells (66), the row step (67) and the cell (68).
  Sheet base(1, 2);
  base.SetNumber(2, 1, 5);
  const std::string bytes = SaveSheet(base);
  ASSERT_EQ(bytes.substr(63, 6), std::string("\0\0\0\x01\x02\x41", 6));
  const std::string zeros(8, '\0');
  struct Case {
    const char* what;
    size_t at, length;
    std::string with;
  };
  const Case cases[] = {
      {"a sheet flag other than the column numbers", 6, 1, "\x03"},
      {"a count padded with an empty high group", 66, 1, std::string("\x81\0", 2)},
      {"a row step padded with an empty high group", 67, 1, std::string("\x82\0", 2)},
      {"a value of +0 announced", 63, 1, "\x41" + zeros},
      {"an empty text announced", 63, 1, std::string("\x22\0", 2)},
      {"black announced as a colour", 63, 1, std::string("\x0A\0\0\0\0", 5)},
      {"a data cell holding nothing", 66, 2, std::string("\x02\x01\0\x01", 4)},
  };
  Sheet target(2, 2);
  target.SetNumber(1, 1, 42);
  const Sheet before = target;
  Sheet read;
  ASSERT_TRUE(LoadSheet(bytes, read));
  for (const auto& c : cases) {
    std::string edited = bytes;
    edited.replace(c.at, c.length, c.with);
    EXPECT_FALSE(LoadSheet(edited, target)) << c.what;
  }
  EXPECT_TRUE(target == before);
}

TEST(SheetSave, FarCellsReadAndPaddingWithEmptyCellsIsRefused) {
  // Four numbers in the last of 1.7 million rows: a block of a few hundred bytes, read back
  // whole. Data cells holding nothing could pad such a block; the writer never writes them.
  constexpr int kRows = 1700000;
  Sheet s(4, kRows);
  for (int c = 1; c <= 4; ++c) s.SetNumber(kRows, c, c);
  const std::string bytes = SaveSheet(s);
  EXPECT_LT(bytes.size(), 300u);
  Sheet read;
  ASSERT_TRUE(LoadSheet(bytes, read));
  EXPECT_TRUE(read == s);

  // Column 1's count and row step follow its header cells, 66 bytes in.
  const std::string countAndStep = Varint(1) + Varint(kRows);
  ASSERT_EQ(bytes.substr(66, countAndStep.size()), countAndStep);
  constexpr int kPadding = 8000;
  std::string padded = Varint(kPadding + 1);
  for (int i = 0; i < kPadding; ++i) padded += std::string("\x01\0", 2);
  padded += Varint(kRows - kPadding);
  std::string block = bytes;
  block.replace(66, countAndStep.size(), padded);
  Sheet target(2, 2);
  EXPECT_FALSE(LoadSheet(block, target));
  EXPECT_EQ(target.RowCount(), 2);
}

TEST(SheetSave, EmptyRowsCostNothing) {
  Sheet s(64, 100000);
  s.SetNumber(100000, 64, 1);
  EXPECT_LT(SaveSheet(s).size(), 2500u);
  Sheet back;
  ASSERT_TRUE(LoadSheet(SaveSheet(s), back));
  EXPECT_TRUE(back == s);
}

using test::ClaimingRows;

TEST(SheetSave, EveryRowCountASheetHasReadsAndNoOtherDoes) {
  // A block reads whatever rows a sheet can have, empty or not, and nothing beyond that its
  // bytes do not stand for: a few bytes claiming more are refused however their cells lie, and
  // the target stays as it was (blocks of more rows that earlier builds wrote: the test below).
  const std::string empty = SaveSheet(Sheet(5, 1));
  Sheet farCells(1, Sheet::kMaxRows);
  farCells.SetNumber(Sheet::kMaxRows, 1, 1);
  farCells.SetText(Sheet::kMaxRows - 1, 1, "t");
  farCells.SetBackColor(Sheet::kMaxRows, 1, kRed);
  const std::string far = SaveSheet(farCells);
  EXPECT_LT(far.size(), 300u);
  struct Case {
    const char* what;
    std::string block;
    bool read;
  };
  const Case cases[] = {
      {"empty, the most rows a sheet has", ClaimingRows(empty, Sheet::kMaxRows), true},
      {"a number, a text and a back colour in the last rows a sheet has", far, true},
      {"empty, one row more", ClaimingRows(empty, Sheet::kMaxRows + 1), false},
      {"far cells, one row more", ClaimingRows(far, Sheet::kMaxRows + 1), false},
      {"empty, 2^27 rows", ClaimingRows(empty, 1u << 27), false},
      {"empty, the most rows a count holds", ClaimingRows(empty, 0x7FFFFFFF), false},
      {"empty, 2^31 rows", ClaimingRows(empty, 0x80000000u), false},
      {"empty, 2^32 - 1 rows", ClaimingRows(empty, 0xFFFFFFFFu), false},
  };
  for (const Case& c : cases) {
    Sheet target(2, 2);
    target.SetNumber(1, 1, 42);
    const Sheet before = target;
    EXPECT_EQ(LoadSheet(c.block, target), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(target.RowCount(), Sheet::kMaxRows) << c.what;
      EXPECT_EQ(SaveSheet(target), c.block) << c.what;
    } else {
      EXPECT_TRUE(target == before) << c.what;
    }
  }
  Sheet read;
  ASSERT_TRUE(LoadSheet(far, read));
  EXPECT_TRUE(read == farCells);
}

TEST(SheetSave, BlocksEarlierBuildsWroteOfMoreRowsOpenWithEveryEntry) {
  // Earlier builds wrote sheets of more rows than a sheet has now, and read back a row count
  // up to 2,097,152 and 8 for each byte of the block. 410,000 numbers from the top make a
  // block of 4.1 MB: such a block of 34,554,432 rows (a million beyond the limit) opens,
  // every entry in its place, its empty rows beyond the limit dropped. A block whose entries
  // reach below the limit is refused as such, and counts beyond what those builds read are
  // still a damaged block, also with entries below the limit.
  constexpr std::uint32_t kLimit = Sheet::kMaxRows, kRows = kLimit + 1'000'000;
  const std::vector<int> within = test::RowsFromTop(410'000, {kLimit - 2, kLimit});
  const std::string block = test::EarlierBuildBlock(kRows, within);
  const std::uint64_t most = SheetIo::MostRowsEarlierBuildsRead(block.size());
  ASSERT_GT(most, kRows);
  ASSERT_LT(most, 0x7FFFFFFFu);
  Sheet expected(1, kLimit);
  for (int r : within) expected.SetNumber(r, 1, r);
  // Within the limit the blocks are those the writer writes: the same layout.
  ASSERT_EQ(SaveSheet(expected), ClaimingRows(block, kLimit));

  struct Case {
    const char* what;
    std::string block;
    SheetLoad read;
  };
  const std::string beyond = test::EarlierBuildBlock(kRows, test::RowsFromTop(410'000, {kLimit - 2, kLimit + 1}));
  const std::string last = test::EarlierBuildBlock(kRows, test::RowsFromTop(410'000, {kRows}));
  const Case cases[] = {
      {"a million empty rows beyond the limit", block, SheetLoad::Loaded},
      {"the most rows earlier builds read from the block", ClaimingRows(block, static_cast<std::uint32_t>(most)),
       SheetLoad::Loaded},
      {"an entry in the first row beyond the limit", beyond, SheetLoad::EntriesBeyondRowLimit},
      {"an entry in the last row", last, SheetLoad::EntriesBeyondRowLimit},
      {"one row more than earlier builds read", ClaimingRows(block, static_cast<std::uint32_t>(most + 1)),
       SheetLoad::Damaged},
      {"entries beyond the limit, one row more than earlier builds read",
       ClaimingRows(beyond, static_cast<std::uint32_t>(most + 1)), SheetLoad::Damaged},
      {"the most rows a count holds", ClaimingRows(block, 0x7FFFFFFF), SheetLoad::Damaged},
      {"entries beyond the limit, cut short", beyond.substr(0, beyond.size() - 1), SheetLoad::Damaged},
      {"an entry beyond the rows the block has", test::EarlierBuildBlock(kLimit + 5, test::RowsFromTop(410'000, {kLimit + 6})),
       SheetLoad::Damaged},
  };
  for (const Case& c : cases) {
    Sheet target(2, 2);
    target.SetNumber(1, 1, 42);
    const Sheet before = target;
    EXPECT_EQ(ReadSheet(c.block, target), c.read) << c.what;
    if (c.read == SheetLoad::Loaded) {
      EXPECT_TRUE(target == expected) << c.what;
      EXPECT_EQ(target.LastDataRow(), static_cast<int>(kLimit)) << c.what;
    } else {
      EXPECT_TRUE(target == before) << c.what;
    }
  }
}

TEST(SheetSave, EveryRowOfASheetIsWritten) {
  // Cells cleared from a sheet of millions of rows leave it with few entries: it saves whole,
  // its last empty rows included, and reads back the same sheet.
  constexpr int kRows = 3'000'000;
  Sheet s(2, kRows);
  for (int r = 1; r <= kRows; ++r) s.SetNumber(r, 1, r);
  s.ClearRange(1, 1, kRows - 10, 1);
  s.SetBackColor(10, 2, kRed);
  const std::string bytes = SaveSheet(s);
  EXPECT_LT(bytes.size(), 500u);
  Sheet read;
  ASSERT_TRUE(LoadSheet(bytes, read));
  EXPECT_EQ(read.RowCount(), kRows);
  EXPECT_TRUE(read == s);
  EXPECT_EQ(SaveSheet(read), bytes);
}

}  // namespace
}  // namespace zq
