/*
 * Drives a sheet of typed cells through its public calls and reads back type, text, value, length
 * bound, extent and colour. Each test builds its own Sheet, so nothing passes between tests. Rows
 * and columns count from 1, and header rows take the same calls through kFirstHeaderRow.
 */
#include "core/sheet.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Sheet, CellsOfEveryKindKeepTheirContent) {
  Sheet s(4, 3);
  s.SetNumber(1, 1, 12.5);
  s.SetText(2, 1, "well A");
  s.SetFormula(3, 1, "=2*3", 6);
  EXPECT_EQ(s.Type(1, 1), CellType::Number);
  EXPECT_EQ(s.Text(1, 1), "12.50");
  EXPECT_EQ(s.Text(2, 1), "well A");
  EXPECT_EQ(s.Value(3, 1), 6);
  EXPECT_EQ(s.Text(3, 1), "=2*3");
  EXPECT_TRUE(s.IsEmpty(1, 2));
}

TEST(Sheet, TextLengthBoundHoldsForEveryKindOfCell) {
  Sheet s(2, 0);
  const double values[] = {0, 9.999, -9.999, 99.5, 0.004, -0.004, 123456.789, -1e13, 99999999999999.0, 1e-300};
  int row = 1;
  for (const double v : values)
    for (const int d : {0, 2, 14}) {
      s.SetNumber(row, 1, v);
      s.SetCellDecimals(row, 1, d);
      EXPECT_GE(s.TextLengthAtMost(row, 1), s.Text(row, 1).size()) << v << " " << d;
      // The bound may exceed the text by one for a negative value only, since a value that rounds
      // to zero loses its sign: -0.004 with 2 decimals shows as 0.00.
      EXPECT_LE(s.TextLengthAtMost(row, 1), s.Text(row, 1).size() + (v < 0 ? 1 : 0)) << v << " " << d;
      ++row;
    }
  s.SetText(row, 1, "a text");
  EXPECT_EQ(s.TextLengthAtMost(row, 1), 6u);
  EXPECT_EQ(s.TextLengthAtMost(row + 1, 1), 0u);
}

TEST(Sheet, GrowsOnDemandAndFindsLastData) {
  Sheet s(64, 0);
  s.SetNumber(1000, 7, 1);
  EXPECT_EQ(s.RowCount(), 1000);
  EXPECT_EQ(s.LastDataRow(), 1000);
  EXPECT_EQ(s.LastDataColumn(), 7);
  // A refused width must leave the old one in place.
  EXPECT_FALSE(s.SetColumnCount(65));
  EXPECT_EQ(s.ColumnCount(), 64);
}

TEST(Sheet, DecimalsMissingAndColour) {
  Sheet s(2, 2);
  s.SetColumnDecimals(1, 20);
  EXPECT_EQ(s.ColumnDecimals(1), 14);
  s.SetColumnDecimals(1, 1);
  s.SetNumber(1, 1, -0.04);
  EXPECT_EQ(s.Text(1, 1), "0.0");
  s.SetCellDecimals(1, 1, 3);
  EXPECT_EQ(s.Text(1, 1), "-0.040");
  s.SetMissing(1, 1, true);
  s.SetColor(1, 1, kRed);
  EXPECT_TRUE(s.Missing(1, 1));
  EXPECT_EQ(s.Color(1, 1), kRed);
}

TEST(Sheet, RowAndColumnEditsMoveCells) {
  Sheet s(3, 3);
  for (int r = 1; r <= 3; ++r) s.SetNumber(r, 2, r);
  s.SetText(Sheet::kFirstHeaderRow, 2, "Z");
  s.InsertRows(2, 1);
  // The insert pushes 2 and 3 down to rows 3 and 4, so deleting rows 1 and 2 then brings the 2 up
  // to row 1.
  EXPECT_EQ(s.Value(3, 2), 2);
  EXPECT_TRUE(s.IsEmpty(2, 2));
  s.DeleteRows(1, 2);
  EXPECT_EQ(s.Value(1, 2), 2);
  ASSERT_TRUE(s.InsertColumns(1, 1));
  EXPECT_EQ(s.Value(1, 3), 2);
  EXPECT_EQ(s.Text(Sheet::kFirstHeaderRow, 3), "Z");
  EXPECT_EQ(s.ColumnCount(), 4);  // inserting widens the sheet up to 64 columns
  s.DeleteColumns(1, 2);
  EXPECT_EQ(s.Value(1, 1), 2);
  EXPECT_EQ(s.ColumnCount(), 4);  // deleting keeps the width
}

}  // namespace
}  // namespace zq
