// The map window's file-name box with the sample project, whose map lives only in the project
// file: a name of no file typed into it, left with Enter or with Tab, is refused with its
// message, and the map, its name, the box and the caption stay; a project saved afterwards
// still holds the map.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "support/typing_qt.h"
#include "core/file_names.h"
#include "maps/frmMap.h"
#include "maps/frmMapGraphKL.h"

namespace zq::test {
namespace {

TEST_F(AppTest, AMapInputNameOfNoFileIsRefusedAndTheMapStays) {
  // The sample project in a folder of the test's own, with no grid file beside it.
  OpenSampleProject();
  AnalysisState& s = State();
  ASSERT_TRUE(s.mapLoaded());
  ASSERT_FALSE(std::filesystem::exists(s.mapInputFile)) << "the map lives only in the project";
  const std::string name = s.mapInputFile;
  const std::vector<double> grid = s.mapGridZ;
  const int nx = s.mapGridInfo.nx, ny = s.mapGridInfo.ny;

  top->ExecuteToolCommand("ID_WindowMap");
  frmMap* map = frmMap::Existing();
  ASSERT_NE(map, nullptr);
  map->cmdDraw->click();
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(image && image->isShown());
  const QString box = map->txtMapInputFile->text();
  const QString caption = map->windowTitle();
  ASSERT_EQ(box.toStdString(), AbbreviatePath(name, 48));

  struct LeaveCase {
    const char* how;
    Qt::Key key;
  };
  for (const LeaveCase& c : {LeaveCase{"Enter", Qt::Key_Return}, LeaveCase{"Tab", Qt::Key_Tab}}) {
    SCOPED_TRACE(c.how);
    services.messages.shown.clear();
    map->ShowWindow();
    InFront(top.get());
    // The user clicks into the box anew (after a Tab out of it, when the keyboard is still there).
    if (QApplication::focusWidget() == map->txtMapInputFile) {
      EXPECT_NE(PressTab(), map->txtMapInputFile);
    }
    ASSERT_EQ(ClickOn(map->txtMapInputFile), map->txtMapInputFile);
    ASSERT_TRUE(map->txtMapInputFile->hasSelectedText());
    TypeKeys("7");
    PressKey(c.key);
    const std::string typed = (dir_ / "7").string();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, "Sorry, file " + typed + " is not available.");
    EXPECT_EQ(s.mapInputFile, name);
    EXPECT_EQ(map->txtMapInputFile->text().toStdString(), box.toStdString());
    EXPECT_EQ(map->windowTitle().toStdString(), caption.toStdString());
    EXPECT_TRUE(s.mapLoaded());
    EXPECT_EQ(s.mapGridInfo.nx, nx);
    EXPECT_EQ(s.mapGridInfo.ny, ny);
    EXPECT_EQ(s.mapGridZ, grid);
    EXPECT_TRUE(image->isShown()) << "the map on screen stays";
  }

  // A file that is there but holds no map costs nothing either.
  const std::string notAMap = (dir_ / "notes.txt").string();
  { std::ofstream(notAMap) << "no grid here\n"; }
  services.messages.shown.clear();
  if (QApplication::focusWidget() == map->txtMapInputFile) {
    EXPECT_NE(PressTab(), map->txtMapInputFile);
  }
  ASSERT_EQ(ClickOn(map->txtMapInputFile), map->txtMapInputFile);
  ASSERT_TRUE(map->txtMapInputFile->hasSelectedText());
  TypeKeys(QString::fromStdString(notAMap));
  PressKey(Qt::Key_Return);
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(s.mapInputFile, name);
  EXPECT_EQ(map->txtMapInputFile->text().toStdString(), box.toStdString());
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapGridZ, grid);

  // Saved under another name and opened again: the map is there.
  const std::string saved = (dir_ / "kept.par").string();
  services.dialogs.Choose(saved);
  top->ExecuteToolCommand("ID_SaveFileAs");
  ASSERT_TRUE(std::filesystem::exists(saved));
  services.messages.Answer(MsgAnswer::No);  // should the project still count as changed
  top->ExecuteToolCommand("ID_New");
  services.messages.answers.clear();
  ASSERT_FALSE(s.mapLoaded());
  services.dialogs.Choose(saved);
  top->ExecuteToolCommand("ID_Open");
  EXPECT_TRUE(s.mapLoaded());
  EXPECT_EQ(s.mapInputFile, name);
  EXPECT_EQ(s.mapGridZ, grid);
}

}  // namespace
}  // namespace zq::test
