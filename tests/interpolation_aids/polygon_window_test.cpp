// The polygon worksheet and its outline map on Walker Lake, and a kriging run masked by the
// worksheet's polygons, checked node by node against a point-in-polygon test of its own
// (winding numbers), for an Include and an Exclude polygon.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <cmath>
#include <fstream>

#include "aids_window_fixture.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "support/typing_qt.h"
#include "support/grid_nodes.h"
#include "interpolation/kriging_settings.h"
#include "interpolation_aids/frmPolygonMap.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "platform/chart_widget.h"

namespace zq::test {
namespace {

// Winding number of a closed outline around a point (no vertex repeated): inside when the
// outline winds around it once. Independent of the program's even-odd test.
bool Inside(const std::vector<std::pair<double, double>>& poly, double px, double py) {
  double angle = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto& [x1, y1] = poly[i];
    const auto& [x2, y2] = poly[(i + 1) % poly.size()];
    double d = std::atan2(y2 - py, x2 - px) - std::atan2(y1 - py, x1 - px);
    while (d > M_PI) d -= 2 * M_PI;
    while (d < -M_PI) d += 2 * M_PI;
    angle += d;
  }
  return std::abs(angle) > M_PI;
}

// An Include pentagon over most of Walker Lake (vertices off the grid's nodes) and an
// Exclude rectangle inside it.
const std::vector<std::pair<double, double>> kInclude = {
    {40.3, 40.7}, {220.1, 60.3}, {235.7, 250.9}, {120.2, 281.3}, {30.6, 200.4}};
const std::vector<std::pair<double, double>> kExclude = {{100.3, 100.6}, {160.7, 100.6}, {160.7, 170.2}, {100.3, 170.2}};

void EnterPolygons(Worksheet* ws) {
  int row = 1;
  Enter(ws, row++, 1, "poly");
  Enter(ws, row++, 1, "inc");
  for (const auto& [x, y] : kInclude) {
    Enter(ws, row, 1, QString::number(x));
    Enter(ws, row++, 2, QString::number(y));
  }
  Enter(ws, row++, 1, "EXCLUDE");
  for (const auto& [x, y] : kExclude) {
    Enter(ws, row, 1, QString::number(x));
    Enter(ws, row++, 2, QString::number(y));
  }
}

using PolygonWindows = AidsWindowTest;

TEST_F(PolygonWindows, WorksheetMapAndMaskedKrigingOfWalkerLake) {
  frmPolygonWS* ws = OpenPolygonWorksheet();
  ASSERT_NE(ws, nullptr);
  frmKrig* w = frmKrig::Existing();
  ASSERT_TRUE(State().krgSettings.usePolygon);
  ASSERT_TRUE(w->cmdDefinePolygon->isEnabled());
  EXPECT_TRUE(ws->isShown());
  EXPECT_EQ(ws->ss->sheet().Text(Sheet::kFirstHeaderRow, 1), "X-Coordinate");

  EnterPolygons(ws->ss);
  const Sheet& sh = ws->ss->sheet();
  EXPECT_EQ(sh.Text(1, 1), "Polygon");
  EXPECT_EQ(sh.Text(2, 1), "Include");
  EXPECT_EQ(sh.Text(8, 1), "Exclude");
  EXPECT_EQ(sh.LastDataRow(), 12);
  // A word the sheet does not take is refused and erased.
  Enter(ws->ss, 20, 2, "inside");
  EXPECT_TRUE(services.messages.Saw("Sorry, \"inside\" cannot be entered here; the only text entries", "Zequira Alert"));
  EXPECT_TRUE(sh.IsEmpty(20, 2));

  // The outline map: a blue Include and a red Exclude outline over the grid.
  ws->cmdView->click();
  frmPolygonMap* map = frmPolygonMap::Existing();
  ASSERT_NE(map, nullptr) << LastMessage();
  EXPECT_TRUE(map->isShown());
  const chart::Chart2D& c = map->graPolygonMap->Chart();
  ASSERT_EQ(c.series.size(), 2u);
  EXPECT_EQ(c.series[0].line.color, 0xFF0000);
  EXPECT_EQ(c.series[0].PointCount(), 6);
  EXPECT_EQ(c.series[1].line.color, 0x0000FF);
  EXPECT_EQ(c.series[1].PointCount(), 5);
  EXPECT_EQ(map->windowTitle().left(19), "Polygon Outline Map");
  SaveScreenshot(map, "polygon_map_walker");
  // A change of the sheet reaches the open map.
  Enter(ws->ss, 3, 1, "45.3");
  ASSERT_NE(frmPolygonMap::Existing(), nullptr) << LastMessage();
  EXPECT_EQ(frmPolygonMap::Existing()->graPolygonMap->Chart().series[0].x[0], 45.3);
  Enter(ws->ss, 3, 1, QString::number(kInclude[0].first));
  ws->cmdExit->click();
  EXPECT_FALSE(ws->isShown());
  EXPECT_EQ(frmPolygonMap::Existing(), nullptr) << "OK closes the map";

  // The masked run: exactly the nodes inside the Include and outside the Exclude outline.
  w->cmdCalculate->click();
  const std::string path = (dir / "walker.krg").string();
  ASSERT_TRUE(std::filesystem::exists(path)) << LastMessage();
  std::vector<WrittenNode> nodes;
  ASSERT_TRUE(ReadWrittenNodes(path, nodes));
  int kept = 0, masked = 0;
  for (const WrittenNode& n : nodes) {
    const bool keep = Inside(kInclude, n.x, n.y) && !Inside(kExclude, n.x, n.y);
    EXPECT_EQ(n.estimated, keep) << "node " << n.ix << "," << n.iy << " at " << n.x << "," << n.y;
    (keep ? kept : masked)++;
  }
  EXPECT_GT(kept, 1000);
  EXPECT_GT(masked, 1000);

  // Cancel puts back the sheet as the last OK left it.
  w->cmdDefinePolygon->click();
  ws->cmdClear->click();
  EXPECT_EQ(ws->ss->sheet().LastDataRow(), 0);
  ws->cmdCancel->click();
  EXPECT_EQ(State().polygonOutlineSheet->LastDataRow(), 12);

  // With the polygon option on, an empty sheet refuses the run and opens the worksheet.
  w->cmdDefinePolygon->click();
  ws->cmdClear->click();
  ws->cmdExit->click();
  std::filesystem::remove(path);
  w->cmdCalculate->click();
  EXPECT_TRUE(services.messages.Saw("Interpolate worksheet is empty; no polygons defined.", "Zequira Alert"));
  EXPECT_TRUE(ws->isShown());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A double click on the map opens the Graph Settings dialog on the map's records; Apply Now
// redraws the outlines with them. The main window's Edit Graph (its menu, Ctrl+E and the
// right-click menu's Edit) does not reach this window.
TEST_F(PolygonWindows, TheOutlineMapEditsItsGraphInTheGraphSettings) {
  frmPolygonWS* ws = OpenPolygonWorksheet();
  ASSERT_NE(ws, nullptr);
  EnterPolygons(ws->ss);
  ws->cmdView->click();
  frmPolygonMap* map = frmPolygonMap::Existing();
  ASSERT_NE(map, nullptr) << LastMessage();
  const chart::Chart2D& c = map->graPolygonMap->Chart();
  const AnalysisState& s = State();

  DialogAnswers answers;
  answers
      .ThenDrive([&](QDialog& d) {
        auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
        InFront(&d);
        Type(dlg.txtGraphTitle, "Walker Lake mask");
        Type(dlg.axis[0].txtTitle, "Easting (m)");
        dlg.cmdApplyNow->click();
      })
      .ThenDrive([&](QDialog& d) {
        auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
        EXPECT_EQ(c.header.text, "Walker Lake mask");
        EXPECT_EQ(c.xAxis.title, "Easting (m)");
        EXPECT_EQ(c.series.size(), 2u) << "the outlines are drawn again";
        dlg.cmdExit->click();
      });
  DoubleClickThroughWindow(map->graPolygonMap, QPoint(3, 3));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(s.graphPolygonMap.titleText, "Walker Lake mask");
  EXPECT_EQ(s.graphPolygonMap.xAxis.titleText, "Easting (m)");
  ASSERT_EQ(frmPolygonMap::Existing(), map);
  EXPECT_EQ(top->activeChild(), map);

  // A cancelled edit marks the project modified too.
  State().parametersChanged = false;
  answers.ThenDrive([&](QDialog& d) {
    auto& dlg = dynamic_cast<frmGraphAnnotate&>(d);
    EXPECT_EQ(dlg.txtGraphTitle->text(), "Walker Lake mask");
    dlg.cmdCancel->click();
  });
  DoubleClickThroughWindow(map->graPolygonMap, QPoint(3, 3));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(State().parametersChanged);

  for (const auto& command : std::vector<std::function<void()>>{
           [&] { top->ExecuteToolCommand("ID_EditGraph"); },
           [&] { top->rightClickItem("mnuRCEditGraph")->trigger(); }}) {
    State().parametersChanged = false;
    const std::size_t dialogs = answers.shown().size();
    command();
    EXPECT_EQ(answers.shown().size(), dialogs) << "no dialog";
    EXPECT_FALSE(State().parametersChanged);
    EXPECT_EQ(top->activeChild(), map);
  }
  EXPECT_EQ(c.header.text, "Walker Lake mask");
}

TEST_F(PolygonWindows, FaultySheetClosesTheMapAndTheResetUnloadsTheWorksheet) {
  frmPolygonWS* ws = OpenPolygonWorksheet();
  ASSERT_NE(ws, nullptr);
  Enter(ws->ss, 1, 1, "Include");
  Enter(ws->ss, 2, 1, "50");
  Enter(ws->ss, 2, 2, "50");
  Enter(ws->ss, 3, 1, "60");
  Enter(ws->ss, 3, 2, "50");
  ws->cmdView->click();
  EXPECT_TRUE(services.messages.Saw(
      "Sorry, cannot draw map -- fewer than 3 vertices were detected in Polygon #1 (beginning line 1)"));
  QApplication::processEvents();
  EXPECT_EQ(frmPolygonMap::Existing(), nullptr);

  // An interval file with the example of the refusal message: a red hexagon and a blue rectangle.
  const std::string path = (dir / "outline.int").string();
  {
    std::ofstream out(path);
    out << "Polygon\nExclude\n50 30\n67 30\n67 56\n55 56\n55 35\n50 35\nInclude\n62 45\n65 45\n65 50\n62 50\n";
  }
  services.dialogs.Choose(path, 1);
  ws->cmdImport->click();
  EXPECT_EQ(State().krgPolygonImportFile, path);
  EXPECT_EQ(ws->ss->sheet().RowCount(), 13 + 24);
  ws->cmdView->click();
  frmPolygonMap* map = frmPolygonMap::Existing();
  ASSERT_NE(map, nullptr) << LastMessage();
  ASSERT_EQ(map->graPolygonMap->Chart().series.size(), 2u);
  EXPECT_EQ(map->graPolygonMap->Chart().series[0].PointCount(), 7);
  EXPECT_EQ(map->graPolygonMap->Chart().series[1].PointCount(), 5);

  InitializeKrigingParameters("All");
  QApplication::processEvents();
  EXPECT_EQ(frmPolygonWS::Existing(), nullptr);
  EXPECT_EQ(State().polygonOutlineSheet, nullptr);
}

// The outline map reads the sheet by its own rules, pressed through the windows: a sheet of
// vertices alone is an Include outline with a warning; an imported heading right after the
// vertices is refused at its line; a keyword with a blank inside is a keyword. The run refuses
// the sheet of vertices alone with a message that names the missing row.
TEST_F(PolygonWindows, TheMapReadsTheSheetByItsOwnRulesAndTheRunNamesWhatIsMissing) {
  frmPolygonWS* ws = OpenPolygonWorksheet();
  ASSERT_NE(ws, nullptr);
  const std::vector<std::pair<double, double>> square = {{60, 60}, {200, 60}, {200, 200}, {60, 200}};
  for (int i = 0; i < 4; ++i) {
    Enter(ws->ss, i + 1, 1, QString::number(square[i].first));
    Enter(ws->ss, i + 1, 2, QString::number(square[i].second));
  }
  const std::string warning = "First vertice not preceded by \"Include\" or \"Exclude;\"\r\n\"Include\" will be assumed.";
  services.messages.shown.clear();
  ClickThroughWindow(ws->cmdView);
  EXPECT_TRUE(services.messages.Saw(warning, "Zequira Alert")) << LastMessage();
  frmPolygonMap* map = frmPolygonMap::Existing();
  ASSERT_NE(map, nullptr) << LastMessage();
  EXPECT_TRUE(map->isShown());
  ASSERT_EQ(map->graPolygonMap->Chart().series.size(), 1u);
  EXPECT_EQ(map->graPolygonMap->Chart().series[0].line.color, 0xFF0000) << "blue";
  EXPECT_EQ(map->graPolygonMap->Chart().series[0].PointCount(), 5);

  // Imported files: a heading right after the vertices (line 6), and "In clude" (comma-separated,
  // so that the blank stays inside the word).
  struct Case {
    const char* file;
    std::string message;  // empty: drawn, one blue outline
  } cases[] = {
      {"Include\n60 60\n200 60\n200 200\n60 200\nPolygon\nExclude\n100 100\n150 100\n150 150\n",
       "Sorry, cannot draw map -- there is a polygon definition error in line 6."},
      {"Polygon,\nIn clude,\n60,60\n200,60\n200,200\n60,200\n", ""},
  };
  const std::string path = (dir / "outline.txt").string();
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.file;
    services.dialogs.Choose(path, 1);
    ClickOnTitleBar(ws->subWindow());  // the worksheet in front of the map
    ClickThroughWindow(ws->cmdImport);
    services.messages.shown.clear();
    ClickThroughWindow(ws->cmdView);
    QApplication::processEvents();
    if (!c.message.empty()) {
      EXPECT_TRUE(services.messages.Saw(c.message, "Zequira Alert")) << c.file << ": " << LastMessage();
      EXPECT_EQ(frmPolygonMap::Existing(), nullptr) << c.file;
      continue;
    }
    EXPECT_TRUE(services.messages.shown.empty()) << c.file << ": " << LastMessage();
    map = frmPolygonMap::Existing();
    ASSERT_NE(map, nullptr) << c.file;
    ASSERT_EQ(map->graPolygonMap->Chart().series.size(), 1u) << c.file;
    EXPECT_EQ(map->graPolygonMap->Chart().series[0].line.color, 0xFF0000) << c.file;
  }

  // The run takes no outline without its keyword row, and says which row is missing.
  ClickOnTitleBar(ws->subWindow());
  ClickThroughWindow(ws->cmdClear);
  for (int i = 0; i < 4; ++i) {
    Enter(ws->ss, i + 1, 1, QString::number(square[i].first));
    Enter(ws->ss, i + 1, 2, QString::number(square[i].second));
  }
  ClickThroughWindow(ws->cmdExit);
  frmKrig* w = frmKrig::Existing();
  ASSERT_NE(w, nullptr);
  services.messages.shown.clear();
  ClickOnTitleBar(w->subWindow());
  ClickThroughWindow(w->cmdCalculate);
  EXPECT_TRUE(services.messages.Saw("Polygon definition error; \"Include\" or \"Exclude\" missing before the first "
                                    "vertex of Polygon #1 (line 1)",
                                    "Zequira Alert"))
      << LastMessage();
  EXPECT_FALSE(services.messages.Saw("error in line 1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "walker.krg"));
}

}  // namespace
}  // namespace zq::test
