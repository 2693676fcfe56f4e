// The contour levels and colours dialog as the map window opens it, with the program's own
// registration: the boxes and tabs of the map's bands, typed levels with their checks, a
// palette, a band colour from the colour dialog, OK into the map; Cancel and Esc; level
// files through its buttons; the layout of 15 bands; pictures of the dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <sstream>

#include "app/commands.h"
#include "core/analysis_hooks.h"
#include "core/number_format.h"
#include "interpolation/grid_file_fixture.h"
#include "interpolation/run_driver.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "maps/frmMapGraphKL.h"
#include "maps/map_hooks.h"
#include "platform/chart_renderer.h"
#include "platform/chart_widget.h"
#include "shell/commands.h"
#include "shell/frmTop.h"
#include "shell/project_hooks.h"
#include "support/busy_display_qt.h"
#include "support/dialog_answers_qt.h"
#include "support/modal_messages_qt.h"
#include "support/screenshot_qt.h"
#include "support/typing_qt.h"

namespace zq::test {
namespace {

void Press(QWidget* w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

QString ColourOf(QLabel* tab) { return tab->styleSheet().section("background-color: ", 1).left(7); }

class ContourDialog : public GridFileTest {
 protected:
  void SetUp() override {
    GridFileTest::SetUp();
    Reset();
    top = std::make_unique<frmTop>();
    busyShown = std::make_unique<test::BusyShownAsTheProgramShowsIt>(services.status, top.get());
    top->setQuitOnExit(false);
    RegisterAppCommands();
    top->RefreshAllTools();
    top->show();
    // The 3 x 2 grid (Z from 4.75 to 8) as the map input, drawn as a 2-D map.
    ASSERT_TRUE(WriteGrid(kGridNative, Path("g.krg"), Nodes()));
    top->ExecuteToolCommand("ID_2dMap");
    map = frmMap::Existing();
    ASSERT_NE(map, nullptr);
    services.dialogs.Choose(Path("g.krg"));
    map->cmdSelectFile->click();
    ASSERT_TRUE(State().mapLoaded());
  }
  void TearDown() override {
    delete frmMapGraphKL::Existing();
    delete frmMap::Existing();
    busyShown.reset();
    top.reset();
    Reset();
    GridFileTest::TearDown();
  }
  static void Reset() {
    ClearRegisteredCommands();
    ResetToolStates();
    ProjectHooks() = {};
    Hooks() = AnalysisHooks{};
    RunHooks() = RunDriverHooks{};
    MapHooks() = MapWindowHooks{};
  }
  std::unique_ptr<frmTop> top;
  std::unique_ptr<test::BusyShownAsTheProgramShowsIt> busyShown;
  frmMap* map = nullptr;
};

TEST_F(ContourDialog, DefineEditsTheMapsBandsThroughTheDialog) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  const int n = c.bandCount;
  ASSERT_GE(n, 4);
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Map Contour Levels");
    EXPECT_EQ(dlg->txtContourValue[0]->text(), "-99");
    EXPECT_EQ(dlg->txtContourValue[1]->text().toStdString(), FormatNumber(c.zLevels[1], s.graphMap.zAxis.numberFormat));
    EXPECT_FALSE(dlg->txtContourValue[n + 2 <= 16 ? n + 2 : 16]->isVisibleTo(dlg));
    EXPECT_TRUE(dlg->txtContourValue[n + 1]->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->pnlContourColor[n + 1 <= 15 ? n + 1 : 15]->isVisibleTo(dlg) && n < 15);
    EXPECT_FALSE(dlg->cmdGetColors->isEnabled());  // a fixed palette
    EXPECT_TRUE(dlg->cmdGetIntervals->isEnabled());
    SaveScreenshot(dlg, "contour_levels_dialog");
    // Band 1 is at the bottom, the top band's upper limit above everything, each colour
    // tab between the two levels of its band.
    EXPECT_LT(dlg->txtContourValue[n + 1]->y(), dlg->txtContourValue[n]->y());
    EXPECT_LT(dlg->txtContourValue[2]->y(), dlg->txtContourValue[1]->y());
    const int tab = dlg->pnlContourColor[1]->geometry().center().y();
    EXPECT_GT(tab, dlg->txtContourValue[2]->geometry().center().y());
    EXPECT_LT(tab, dlg->txtContourValue[1]->geometry().center().y());

    // A level below the data refused with the check's message; a level inside its
    // neighbours taken and shown in the Z format.
    InFront(dlg);
    Type(dlg->txtContourValue[1], "9");
    EXPECT_TRUE(services.messages.Saw("Value for Band 0-1 (9) must be less than or equal to lowest map data value (4.75).",
                                      titles::InputAlert));
    EXPECT_EQ(dlg->txtContourValue[1]->text().toStdString(), FormatNumber(c.zLevels[1], s.graphMap.zAxis.numberFormat));
    const double between = c.zLevels[2] + 0.3 * (c.zLevels[4] - c.zLevels[2]);
    Type(dlg->txtContourValue[3], QString::number(between, 'f', 4));
    EXPECT_EQ(dlg->txtContourValue[3]->text().toStdString(), FormatNumber(between, s.graphMap.zAxis.numberFormat));

    // The Gray palette, then band 2's colour chosen: the warning, the colour dialog, Custom.
    dlg->optColors[kPaletteGray]->click();
    EXPECT_EQ(ColourOf(dlg->pnlContourColor[1]), ToQColor(FixedPalette(kPaletteGray)[1]).name());
    services.messages.Answer(MsgAnswer::OK);
    answers.ThenColor(QColor(255, 0, 0));
    Press(dlg->pnlContourColor[2]);
    EXPECT_TRUE(services.messages.Saw("Changing a standard color element"));
    EXPECT_TRUE(dlg->optColors[kPaletteCustom]->isChecked());
    EXPECT_TRUE(dlg->cmdGetColors->isEnabled());
    EXPECT_EQ(ColourOf(dlg->pnlContourColor[2]), "#ff0000");
    SaveScreenshot(dlg, "contour_levels_dialog_custom");
    dlg->cmdExit->click();
  });
  map->cmdContoursDefine->click();
  EXPECT_EQ(c.palette, kPaletteCustom);
  EXPECT_EQ(c.bandColors[2], MakeRgb(255, 0, 0));
  EXPECT_NEAR(c.zLevels[3], c.zLevels[2] + 0.3 * (c.zLevels[4] - c.zLevels[2]), 0.01);
  EXPECT_FALSE(s.graphMap.zAxis.autoScale);  // a level of the user's own
  EXPECT_EQ(s.preferences.mapContourDefaultColor[2], MakeRgb(255, 0, 0));
  // The shown map image is drawn with the new band colour.
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->isShown());
  EXPECT_EQ(image->gramap[1]->Chart().contour.styles[2].fillColor, MakeRgb(255, 0, 0));
}

// A refused level stays in its box, selected on yellow, while its Input Alert is up; the level
// the box had comes back only after the message, on white, with the keyboard. Left by Tab and
// by Enter.
TEST_F(ContourDialog, ARefusedLevelStaysInViewUntilItsMessageIsAnswered) {
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    ASSERT_NE(dlg, nullptr);
    InFront(dlg);
    ModalMessages messages(services.messages, dlg);
    QLineEdit* box = dlg->txtContourValue[1];
    const QString before = box->text();
    const QColor yellow(255, 255, 0);
    struct Seen {
      QString text, selected;
      QColor background;
    };
    std::vector<Seen> seen;
    messages.whileUp = [&](std::string_view) {
      seen.push_back({box->text(), box->selectedText(), box->palette().color(QPalette::Base)});
    };
    for (const bool enter : {false, true}) {
      SCOPED_TRACE(enter ? "Enter" : "Tab");
      seen.clear();
      Type(box, "9", false);
      if (enter) PressKey(Qt::Key_Return);
      else PressTab();
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_TRUE(messages.Saw("Value for Band 0-1 (9) must be less than or equal to lowest map data value",
                               titles::InputAlert));
      EXPECT_EQ(seen[0].text, "9");
      EXPECT_EQ(seen[0].selected, "9");
      EXPECT_EQ(seen[0].background, yellow);
      EXPECT_EQ(box->text(), before);
      EXPECT_NE(box->palette().color(QPalette::Base), yellow);
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
    ClickOn(dlg->cmdCancel);
  });
  ClickOn(map->cmdContoursDefine);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(ContourDialog, CancelEscAndLevelFilesThroughTheButtons) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  const ContourDetails before = c;
  const std::string file = Path("bands.lvl");
  DialogAnswers answers;
  // Cancel after changes writes nothing; the level file saved meanwhile stays.
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    dlg->optColors[kPaletteRed]->click();
    dlg->chkInvertColors->click();
    services.dialogs.Choose(file);
    dlg->cmdSaveIntervals->click();
    dlg->cmdCancel->click();
  });
  map->cmdContoursDefine->click();
  EXPECT_EQ(c, before);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(s.mapLevelFile, file);

  // A file of three levels read into the dialog: two bands, the file's colours; OK.
  WriteText(file, "4.5,255\r\n6,65280\r\n8.25\r\n");
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    services.dialogs.Choose(file);
    InFront(dlg);
    ClickThroughWindow(dlg->cmdGetIntervals);
    // The open dialog starts on the pattern of level files; the save dialog on the last file.
    ASSERT_FALSE(services.dialogs.requests.empty());
    EXPECT_EQ(services.dialogs.requests.back().fileName, "*.lvl");
    EXPECT_EQ(services.dialogs.requests.back().filterIndex, 1);
    services.dialogs.Choose("");
    ClickThroughWindow(dlg->cmdSaveIntervals);
    EXPECT_EQ(services.dialogs.requests.back().fileName, file);
    EXPECT_TRUE(dlg->txtContourValue[3]->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->txtContourValue[4]->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->pnlContourColor[3]->isVisibleTo(dlg));
    EXPECT_EQ(dlg->txtContourValue[3]->text(), "8.25");
    EXPECT_EQ(ColourOf(dlg->pnlContourColor[1]), "#ff0000");
    dlg->cmdExit->click();
  });
  map->cmdContoursDefine->click();
  EXPECT_EQ(c.bandCount, 2);
  EXPECT_EQ(c.zLevels[2], 6);
  EXPECT_EQ(c.bandColors[2], MakeRgb(0, 255, 0));
  EXPECT_EQ(map->txtNumberOfContours->text(), "2");

  // Esc closes as Cancel.
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    InFront(dlg);
    ASSERT_EQ(ClickOn(dlg->optColors[kPaletteBlue]), dlg->optColors[kPaletteBlue]);
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
  });
  map->cmdContoursDefine->click();
  EXPECT_EQ(c.palette, kPaletteCustom);
}

TEST_F(ContourDialog, FifteenBandsFitTheScreen) {
  AnalysisState& s = State();
  Type(map->txtNumberOfContours, "15");
  ASSERT_EQ(s.mapContourDetails.bandCount, 15);
  s.preferences.ToolTips = true;
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    dlg->adjustSize();
    EXPECT_LE(dlg->sizeHint().height(), 700);
    for (int i = 1; i <= 16; ++i) EXPECT_TRUE(dlg->txtContourValue[i]->isVisibleTo(dlg)) << i;
    EXPECT_EQ(dlg->chkIncludeColors->toolTip(), " Save color information with intervals");
    // Tab runs down the boxes as they stand, from the top band's upper limit to the
    // missing value, and then on to the colour source.
    std::vector<QWidget*> order;
    QWidget* w = dlg->txtContourValue[16];
    for (int guard = 0; order.size() < 18 && guard < 500; ++guard, w = w->nextInFocusChain())
      if (w->isVisibleTo(dlg) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) order.push_back(w);
    ASSERT_EQ(order.size(), 18u);
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(order[i], dlg->txtContourValue[16 - i]) << i;
    EXPECT_EQ(order[17], dlg->optColors[kPaletteCustom]);
    SaveScreenshot(dlg, "contour_levels_dialog_15");
    dlg->cmdCancel->click();
  });
  map->cmdContoursDefine->click();
}

// Levels in a whole-number format: the boxes and the level file show "1528", not "1528.".
// The boxes round the levels, but OK keeps the data within the outer levels (a maximum of
// 1528.1 shown as 1528 stays the top level), and the node at the maximum, on the top level,
// takes the top band's colour with smoothing off, before and after the dialog.
TEST_F(ContourDialog, RoundedLevelsKeepTheDataWithinTheBands) {
  AnalysisState& s = State();
  ContourDetails& c = s.mapContourDetails;
  NodeResults nodes = Nodes();
  nodes.zest = {1500.5, 1510, -99, 1520.25, 1528.1, 1480.6};
  ASSERT_TRUE(WriteGrid(kGridNative, Path("h.krg"), nodes));
  services.dialogs.Choose(Path("h.krg"));
  map->cmdSelectFile->click();
  ASSERT_TRUE(s.mapLoaded());
  ASSERT_EQ(s.graphMap.zAxis.numberFormat, "#####0.");
  if (map->chkSurfaceSmoothing->isChecked()) map->chkSurfaceSmoothing->click();
  ASSERT_FALSE(c.surfaceSmoothing);
  frmMapGraphKL* image = frmMapGraphKL::Existing();
  ASSERT_TRUE(image && image->isShown());
  const chart::Chart3D& chart = image->gramap[1]->Chart();
  const int n = c.bandCount;
  auto maximumInTheTopBand = [&] {
    ASSERT_EQ(chart.contour.levels.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(chart.contour.ZoneOf(1528.1), n);
    EXPECT_EQ(chart.contour.ColorAt(1528.1), c.bandColors[n]);
    EXPECT_EQ(chart.contour.ColorAt(1480.6), c.bandColors[1]);
  };
  EXPECT_EQ(c.zLevels[n + 1], 1528.1);
  maximumInTheTopBand();

  const std::string file = Path("rounded.lvl");
  DialogAnswers answers;
  answers.ThenDrive([&](QDialog& d) {
    auto* dlg = qobject_cast<frmMapContours*>(&d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->txtContourValue[1]->text(), "1481");
    EXPECT_EQ(dlg->txtContourValue[n + 1]->text(), "1528");
    for (int i = 1; i <= n + 1; ++i) EXPECT_FALSE(dlg->txtContourValue[i]->text().contains('.')) << i;
    services.dialogs.Choose(file);
    dlg->cmdSaveIntervals->click();
    // The maximum typed as it is shown is taken.
    InFront(dlg);
    Type(dlg->txtContourValue[n + 1], "1528");
    EXPECT_EQ(dlg->txtContourValue[n + 1]->text(), "1528");
    dlg->cmdExit->click();
  });
  map->cmdContoursDefine->click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown.front().text;
  EXPECT_EQ(c.zLevels[1], 1480.6);
  EXPECT_EQ(c.zLevels[n + 1], 1528.1);
  for (int i = 2; i <= n; ++i) EXPECT_EQ(c.zLevels[i], std::round(c.zLevels[i])) << "inner levels as shown, " << i;
  maximumInTheTopBand();

  // The level file holds the boxes' texts: whole numbers, with the band colours.
  std::istringstream lines(ReadAll(file));
  std::vector<std::string> levels;
  for (std::string line; std::getline(lines, line);) levels.push_back(line.substr(0, line.find_first_of(",\r")));
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(n + 1));
  EXPECT_EQ(levels.front(), "1481");
  EXPECT_EQ(levels.back(), "1528");
  for (const std::string& level : levels) EXPECT_EQ(level.find('.'), std::string::npos) << level;
}

}  // namespace
}  // namespace zq::test
