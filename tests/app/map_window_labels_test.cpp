// The map window with a map loaded shows its labels whole, "Map Contour Levels" beside its
// Number among them, also when the settings hold a size for the window narrower than its
// controls need (left by an earlier build, or under another font): the window opens no
// narrower than that.
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>

#include "app_fixture.h"
#include "maps/frmMap.h"

namespace zq::test {
namespace {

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
    EXPECT_GE(map->subWindow()->width(), map->subWindow()->minimumSizeHint().width());
    for (const QLabel* l : map->findChildren<QLabel*>()) {
      if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
      EXPECT_GE(l->width(), l->sizeHint().width()) << "cut: " << l->text().toStdString();
    }
    const int levelsEnd = map->lblContourLevels->mapTo(map, QPoint(map->lblContourLevels->sizeHint().width(), 0)).x();
    EXPECT_LT(levelsEnd, map->lblNumberOfContours->mapTo(map, QPoint(0, 0)).x()) << "Number over the heading";
  }
}

}  // namespace
}  // namespace zq::test
