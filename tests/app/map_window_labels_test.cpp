// The map window with a map loaded shows its labels whole, "Map Contour Levels" beside its
// Number among them, also when the settings hold a size for the window narrower than its
// controls need (left by an earlier build, or under another font): the window opens no
// narrower than that; and when a map is loaded into the window opened without one, whose
// labels then need more room: the window grows to it.
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>

#include "app_fixture.h"
#include "core/analysis_state.h"
#include "maps/frmMap.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

// The window no narrower than its controls need, every label shown whole, and Number clear of
// the "Map Contour Levels" heading.
void ExpectLabelsWhole(frmMap* map) {
  EXPECT_GE(map->subWindow()->width(), map->subWindow()->minimumSizeHint().width());
  for (const QLabel* l : map->findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
    EXPECT_GE(l->width(), l->sizeHint().width()) << "cut: " << l->text().toStdString();
  }
  const int levelsEnd = map->lblContourLevels->mapTo(map, QPoint(map->lblContourLevels->sizeHint().width(), 0)).x();
  EXPECT_LT(levelsEnd, map->lblNumberOfContours->mapTo(map, QPoint(0, 0)).x()) << "Number over the heading";
}

TEST_F(AppTest, TheMapWindowShowsItsLabelsWholeWhateverSizeWasStored) {
  const std::string project = OpenSampleProject();
  struct Case {
    const char* stored;
    int width;  // twips, the frame's
  };
  for (const Case& c : {Case{"none", 0}, Case{"the window's own", 11715}, Case{"a narrower one", 9000}}) {
    SCOPED_TRACE(c.stored);
    // A new run with the sample project, the settings holding the window's size.
    if (c.width > 0)
      services.settings.Set("ZQWin", "FormPosition", "frmMap", "2235,0," + std::to_string(c.width) + ",7800,0");
    RestartWith(project);
    top->resize(1300, 760);
    top->show();
    ASSERT_TRUE(State().mapLoaded());
    top->ExecuteToolCommand("ID_WindowMap");
    frmMap* map = frmMap::Existing();
    ASSERT_TRUE(map && map->isShown());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ExpectLabelsWhole(map);
  }
}

// The map window opened before any map is loaded, then a map typed into its file name box: the
// grid's ranges fill the labels beside X, Y and Z, which with the number formats that the user
// fixed under Preferences (two decimals, projected coordinates) take more room than the window
// gave them when it opened. Every label shows whole, "Map Contour Levels" among them.
TEST_F(AppTest, TheMapWindowShowsItsLabelsWholeWhenAMapIsLoadedIntoIt) {
  top->show();
  ASSERT_FALSE(State().mapLoaded());
  Preferences& p = State().preferences;
  p.fmtXAuto = p.fmtYAuto = p.fmtZOriginalAuto = false;
  p.fmtX = p.fmtY = p.fmtZOriginal = "#0.00";
  top->ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_TRUE(map && map->isShown());
  LetEventsRun();
  // A Surfer grid of 4 x 3 nodes in projected coordinates (metres).
  const std::string path = Write("utm.grd",
                                 "DSAA\n4 3\n512345.25 512645.75\n4134167.25 4134567.75\n1021.125 1387.5\n"
                                 "1021.125 1100 1150 1200\n1210 1250 1300 1320\n1330 1350 1380 1387.5\n");
  ASSERT_EQ(ClickOn(map->txtMapInputFile), map->txtMapInputFile);
  SelectAllText();
  TypeKeys(QString::fromStdString(path));
  PressKey(Qt::Key_Return);
  ASSERT_TRUE(State().mapLoaded());
  LetEventsRun();
  EXPECT_EQ(map->lblRequestedYMax->text().toStdString(), "4134567.75");
  ExpectLabelsWhole(map);
}

}  // namespace
}  // namespace zq::test
