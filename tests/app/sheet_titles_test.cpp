// Sheets as they open in the running program: the corner above the row numbers of the lag
// class interval sheet reads "Lag Class" and that of the polygon outline sheet "Pair"; a
// polygon cell edited empty gets the sheet's refusal; the variogram values window opens wide
// enough to show its four columns.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/polygon_worksheet.h"
#include "interpolation_window/frmKrig.h"
#include "platform/Worksheet.h"
#include "support/screenshot_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorWS.h"

namespace zq::test {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class SheetTitlesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    top->show();
    Settle();
  }
  // The interpolation window's polygon Define button, on Walker Lake built and fitted.
  Worksheet* OpenPolygonSheet() {
    if (!State().dataBuilt) ImportAndBuildWalker(*top, false);
    if (HasFatalFailure()) return nullptr;
    if (!State().semLagSettingsZ.calculated) CalculateWalkerSemivariance();
    if (HasFatalFailure()) return nullptr;
    top->ExecuteToolCommand("ID_Krig");
    Settle();
    frmKrig* k = frmKrig::Existing();
    if (!k) return nullptr;
    k->chkPolygon->click();
    k->cmdDefinePolygon->click();
    Settle();
    frmPolygonWS* w = frmPolygonWS::Existing();
    return w ? w->ss : nullptr;
  }
};

// The corner above the row numbers shows `title`: the sheet gives it, and it is drawn, whole,
// in the corner (wrapped over the header's lines where it needs them).
void ExpectCornerShows(Worksheet* ss, const QString& title) {
  auto* corner = ss->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(corner->isVisible());
  EXPECT_EQ(QString::fromStdString(ss->sheet().Text(Sheet::kFirstHeaderRow, 0)), title);
  const QRect room = corner->rect().adjusted(2, 1, -2, -1);
  const QRect needed =
      QFontMetrics(ss->horizontalHeader()->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, title);
  EXPECT_TRUE(room.contains(needed)) << "the title needs " << needed.width() << " x " << needed.height()
                                     << " pixels, the corner has " << room.width() << " x " << room.height();
  // Ink of the text (the header's face and grid lines are light).
  const QImage img = corner->grab().toImage();
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ink += qGray(img.pixel(x, y)) < 96;
  EXPECT_GT(ink, 4 * title.size()) << "nothing is written in the corner";
}

TEST_F(SheetTitlesTest, TheCornersOfTheIntervalAndPolygonSheetsNameTheirRows) {
  // Define Polygon Outlines: the interpolation window's polygon Define button.
  Worksheet* polygons = OpenPolygonSheet();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(polygons, nullptr);
  SaveScreenshot(frmPolygonWS::Existing(), "polygon_outlines_corner");
  ASSERT_NO_FATAL_FAILURE(ExpectCornerShows(polygons, "Pair"));

  // Lag Class Intervals: the option "Nonuniform intervals" of the autocorrelation window.
  top->ExecuteToolCommand("ID_VariogramZ");
  Settle();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(a, nullptr);
  a->optNonuniform->click();
  Settle();
  frmSemIntervalsWS* intervals = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
  ASSERT_NE(intervals, nullptr);
  ASSERT_TRUE(intervals->isVisible());
  SaveScreenshot(intervals, "lag_class_intervals_corner");
  ASSERT_NO_FATAL_FAILURE(ExpectCornerShows(intervals->ss, "Lag Class"));
}

TEST_F(SheetTitlesTest, APolygonCellEditedEmptyIsRefused) {
  Worksheet* ss = OpenPolygonSheet();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr);
  top->activateWindow();
  Settle();
  const auto click = [ss](int row, int col) { ClickCell(ss, row, col); };
  // "in" is taken as Include.
  click(2, 1);
  ASSERT_TRUE(ss->hasFocus());
  TypeKeys("in");
  PressKey(Qt::Key_Return);
  Settle();
  ASSERT_EQ(ss->sheet().Text(2, 1), "Include");
  ASSERT_TRUE(services.messages.shown.empty());

  // The keyword edited away: the refusal of an empty text, and the cell stays empty.
  click(2, 1);
  PressKey(Qt::Key_F2);
  for (int i = 0; i < 7; ++i) PressKey(Qt::Key_Backspace);
  PressKey(Qt::Key_Return);
  Settle();
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, PolygonRefusalMessage(""));
  EXPECT_EQ(services.messages.shown[0].title, "Zequira Alert");
  EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(ss->sheet().IsEmpty(2, 1));

  // An empty cell opened and left as it was is no entry: nothing is said.
  click(3, 2);
  PressKey(Qt::Key_F2);
  PressKey(Qt::Key_Return);
  Settle();
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_TRUE(ss->sheet().IsEmpty(3, 2));
}

TEST_F(SheetTitlesTest, TheValuesWindowOpensWideEnoughForItsFourColumns) {
  ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false));
  ASSERT_NO_FATAL_FAILURE(CalculateWalkerSemivariance());
  // List Graph Values of the expanded variogram window.
  top->ExecuteToolCommand("ID_VariogramZ");
  Settle();
  frmAutocor* a = frmAutocor::Existing(AnalysisVariable::Z);
  ASSERT_NE(a, nullptr);
  a->IsoExpandButton(1)->click();
  Settle();
  top->ExecuteToolCommand("ID_ListGraphValues");
  Settle();
  frmAutocorWS* w = frmAutocorWS::Existing(AnalysisVariable::Z, 1);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  SaveScreenshot(w, "variogram_values_width");
  auto* tabs = w->findChild<QTabWidget*>("tabss");
  ASSERT_NE(tabs, nullptr);
  for (int direction : {-1, 0, 45, 90, 135}) {
    SCOPED_TRACE(direction);
    w->SelectTab(direction);
    Settle();
    Worksheet* ss = w->SheetOf(direction);
    ASSERT_NE(ss, nullptr);
    // The measure is taken in the test fonts (the window's Arial falls back to DejaVu Sans).
    ASSERT_EQ(QFontInfo(ss->font()).family(), "DejaVu Sans");
    ASSERT_EQ(ss->sheet().ColumnCount(), 4);
    const int room = ss->viewport()->width();
    for (int c = 1; c <= 4; ++c)
      EXPECT_LE(ss->columnViewportPosition(c - 1) + ss->columnWidth(c - 1), room)
          << "column " << c << " (" << ss->sheet().ColumnHeaderText(0, c) << ") is cut off";
    EXPECT_EQ(ss->horizontalScrollBar()->maximum(), 0) << "the columns need a scroll";
    // And each column shows its numbers whole.
    const QFontMetrics fm(ss->font());
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= ss->sheet().LastDataRow(); ++r)
        EXPECT_LE(fm.horizontalAdvance(ss->DisplayText(r, c)) + Worksheet::kCellPaddingPixels, ss->columnWidth(c - 1))
            << "row " << r << ", column " << c << ": " << ss->DisplayText(r, c).toStdString();
  }
}

}  // namespace
}  // namespace zq::test
