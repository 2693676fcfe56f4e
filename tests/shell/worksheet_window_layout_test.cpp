// ResizeWorksheetWindow: the minimum window sizes and the sharing of the sheet's spare width
// among its columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Worksheet.h"
#include "platform/worksheet_helpers.h"
#include "shell/frmTop.h"
#include "shell/window_layouts_qt.h"
#include "support/screenshot_qt.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

class WorksheetWindowLayoutTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    sheet = new Worksheet(&window);
    layout->addWidget(sheet);
    SetupEditableWorksheet(*sheet);
    sheet->SetColumnCount(3);
    for (int c = 1; c <= 3; ++c) sheet->SetColumnWidthChars(c, 8);
  }
  int Px(int twips, bool across = true) const {
    return static_cast<int>(std::lround(twips / (across ? frmTop::TwipsPerPixelX() : frmTop::TwipsPerPixelY())));
  }
  // Pixels the columns (and the row header) take, with the vertical scroll bar.
  int UsedPixels() const {
    int used = sheet->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sheet);
    for (int c = 0; c <= 3; ++c) used += sheet->CharsToPixels(sheet->ColumnWidthChars(c));
    return used;
  }
  void Show(int w, int h) {
    window.resize(w, h);
    window.show();
    QApplication::processEvents();
  }
  QDialog window;
  Worksheet* sheet = nullptr;
};

TEST_F(WorksheetWindowLayoutTest, WindowsGrowToTheirMinimum) {
  struct Case {
    const char* name;
    int minWidthTwips;
  };
  for (const Case& c : {Case{"frmDataImport", 9645}, Case{"FRMDATAIMPORT", 9645}, Case{"frmFreqWS", 4800}}) {
    SCOPED_TRACE(c.name);
    window.setObjectName(c.name);
    Show(100, 60);
    ResizeWorksheetWindow(&window, *sheet);
    EXPECT_NEAR(window.width(), Px(c.minWidthTwips), 1);
    EXPECT_NEAR(window.height(), Px(2500, false), 1);
  }
  // A larger window keeps its size.
  Show(900, 500);
  ResizeWorksheetWindow(&window, *sheet);
  EXPECT_EQ(window.size(), QSize(900, 500));
}

TEST_F(WorksheetWindowLayoutTest, TheSpareWidthIsSharedAmongTheColumns) {
  window.setObjectName("frmFreqWS");
  Show(700, 300);
  const double header = sheet->ColumnWidthChars(0);
  const double before = sheet->ColumnWidthChars(1);
  ResizeWorksheetWindow(&window, *sheet);
  const int inner = sheet->width() - 2 * sheet->frameWidth();
  EXPECT_NEAR(UsedPixels(), inner, 5);  // whole twips and characters round a little
  // Every column, the row header too, grew by the same amount.
  const double grown = sheet->ColumnWidthChars(1) - before;
  EXPECT_GT(grown, 5);
  EXPECT_NEAR(sheet->ColumnWidthChars(0) - header, grown, 0.02);
  EXPECT_NEAR(sheet->ColumnWidthChars(3) - before, grown, 0.02);
  EXPECT_FALSE(test::SaveScreenshot(&window, "worksheet_window_layout").isEmpty());

  // Narrower again: the columns shrink by equal amounts, never below 3 characters.
  window.resize(Px(4800) + 10, 300);
  QApplication::processEvents();
  sheet->SetColumnWidthChars(0, 0);  // row header hidden: it stays hidden
  for (int c = 1; c <= 3; ++c) sheet->SetColumnWidthChars(c, 60);
  ResizeWorksheetWindow(&window, *sheet);
  EXPECT_EQ(sheet->ColumnWidthChars(0), 0);
  EXPECT_LT(sheet->ColumnWidthChars(1), 60);
  EXPECT_EQ(sheet->ColumnWidthChars(1), sheet->ColumnWidthChars(3));
  for (int c = 1; c <= 3; ++c) sheet->SetColumnWidthChars(c, c == 1 ? 400 : 2);
  ResizeWorksheetWindow(&window, *sheet);
  EXPECT_EQ(sheet->ColumnWidthChars(2), 3);
}

TEST_F(WorksheetWindowLayoutTest, AMinimisedWindowIsLeftAlone) {
  window.setObjectName("frmDataImport");
  Show(100, 60);
  window.showMinimized();
  QApplication::processEvents();
  const double before = sheet->ColumnWidthChars(1);
  ResizeWorksheetWindow(&window, *sheet);
  EXPECT_EQ(sheet->ColumnWidthChars(1), before);
}

}  // namespace
}  // namespace zq
