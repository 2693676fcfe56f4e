// The texts the windows show a user are spelt right: every caption, label, button, list item,
// tab, tool tip, status-line hint and chart title of the windows the main window's commands
// open, of the windows and dialogs those open, and the messages of the interpolation and map
// windows. Words the program once showed misspelt must not come back anywhere; a few of the
// mended texts are read where the user meets them.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <functional>
#include <map>
#include <set>

#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "core/sheet.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/chart_widget.h"
#include "shell/frmChild.h"
#include "support/walker_session_qt.h"
#include "support/window_commands_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

// Misspellings the windows once showed. ArcInf is matched as a word: ArcInfo is right.
const QRegularExpression kMisspelt(
    "interpoate|isotopric|backtranform|pedastal|chnage|verticle|horizontol|standarized|jacknife|nontiles|"
    "kringing|ouput|becasue|minmum|probabiliby|principle anisotropic|\\barcinf\\b",
    QRegularExpression::CaseInsensitiveOption);

// What the user reads, by where: "<window> <control> <kind>" -> the texts shown there (a
// control can show several over the session, a chart one title per statistic).
using ShownTexts = std::map<std::string, std::set<std::string>>;

void Add(ShownTexts& out, const std::string& where, const QString& text) {
  if (!text.trimmed().isEmpty()) out[where].insert(text.toStdString());
}

void AddChart(ShownTexts& out, const std::string& where, const chart::ChartFrame& c,
              std::initializer_list<const chart::Axis*> axes) {
  Add(out, where + " title", QString::fromStdString(c.header.text));
  Add(out, where + " footnote", QString::fromStdString(c.footer.text));
  Add(out, where + " legend", QString::fromStdString(c.legend.title));
  for (const std::string& l : c.legend.labels) Add(out, where + " legend", QString::fromStdString(l));
  for (const chart::Axis* a : axes) Add(out, where + " axis", QString::fromStdString(a->title));
}

// The status line's hint of a control: what the pointer coming over it puts there.
void AddHint(ShownTexts& out, const std::string& where, QWidget* c, TestServices& services) {
  const QPointF at(1, 1), global = c->mapToGlobal(QPoint(1, 1));
  QEnterEvent enter(at, at, global);
  QHoverEvent hover(QEvent::HoverEnter, at, global, at);
  QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  for (QEvent* e : std::initializer_list<QEvent*>{&enter, &hover, &move}) {
    services.status.history.clear();
    QApplication::sendEvent(c, e);
    for (const std::string& h : services.status.history) Add(out, where + " hint", QString::fromStdString(h));
  }
}

void AddWindow(ShownTexts& out, const std::string& name, QWidget& window, TestServices& services) {
  Add(out, name + " caption", window.windowTitle());
  for (QWidget* c : window.findChildren<QWidget*>()) {
    const std::string where = name + " " + (c->objectName().isEmpty() ? c->metaObject()->className()
                                                                      : c->objectName().toStdString());
    Add(out, where + " tip", c->toolTip());
    Add(out, where + " status tip", c->statusTip());
    Add(out, where + " what's this", c->whatsThis());
    if (auto* b = qobject_cast<QAbstractButton*>(c)) Add(out, where + " text", b->text());
    if (auto* l = qobject_cast<QLabel*>(c)) Add(out, where + " text", l->text());
    if (auto* g = qobject_cast<QGroupBox*>(c)) Add(out, where + " text", g->title());
    if (auto* box = qobject_cast<QComboBox*>(c))
      for (int i = 0; i < box->count(); ++i) Add(out, where + " item", box->itemText(i));
    if (auto* bar = qobject_cast<QTabBar*>(c))
      for (int i = 0; i < bar->count(); ++i) {
        Add(out, where + " tab", bar->tabText(i));
        Add(out, where + " tip", bar->tabToolTip(i));
      }
    if (auto* chart = qobject_cast<Chart2DWidget*>(c)) {
      const chart::Chart2D& m = chart->Chart();
      AddChart(out, where, m, {&m.xAxis, &m.yAxis});
    }
    if (auto* chart = qobject_cast<Chart3DWidget*>(c)) {
      const chart::Chart3D& m = chart->Chart();
      AddChart(out, where, m, {&m.xAxis, &m.yAxis, &m.zAxis});
    }
    AddHint(out, where, c, services);
  }
}

void AddMenus(ShownTexts& out, const QWidget& top) {
  std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
    for (QAction* a : menu.actions()) {
      const std::string where = "menu " + a->objectName().toStdString();
      Add(out, where + " text", a->text());
      Add(out, where + " status tip", a->statusTip());
      if (a->menu()) walk(*a->menu());
    }
  };
  for (const QMenu* m : top.findChildren<QMenu*>()) walk(*m);
  for (const QAction* a : top.findChildren<QAction*>()) {
    Add(out, "tool " + a->objectName().toStdString() + " tip", a->toolTip());
    Add(out, "tool " + a->objectName().toStdString() + " status tip", a->statusTip());
  }
}

class SpellingTest : public AppTest {
 protected:
  void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Runs `open` as a click runs and adds what every shown window shows after it.
  void OpenAndRead(ShownTexts& shown, const std::function<void()>& open) {
    FromEventLoop(open);
    Pump();
    for (ChildWindow* w : top->loadedWindows())
      if (w->isShown())
        AddWindow(shown, (w->formName() + (w->tag().isEmpty() ? "" : "/" + w->tag())).toStdString(), *w, services);
  }

  // Runs `open`, which opens a modal dialog, and adds what the dialog shows; it is cancelled.
  void ReadDialog(ShownTexts& shown, const char* what, const std::function<void()>& open) {
    DialogAnswers answers;
    answers.Then([&](QDialog& d) {
      // Shown and active, as exec() leaves it: some set their tool tips on activation.
      d.show();
      d.activateWindow();
      Pump();
      AddWindow(shown, d.objectName().toStdString(), d, services);
      d.hide();
      return int(QDialog::Rejected);
    });
    FromEventLoop(open);
    Pump();
    EXPECT_EQ(answers.remaining(), 0) << what << " did not open its dialog";
  }
};

// Each row: where a mended text shows and what it reads.
struct Expected {
  const char* where;
  const char* text;
};

TEST_F(SpellingTest, EveryWindowShowsItsTextsSpeltRight) {
  // The sample with its covariate, its semivariance and its grid kriged: every window of Z, Z2
  // and the cross variable has something to show, the map windows a map.
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services, (dir_ / "walker_vu.txt").string()));

  ShownTexts shown;
  AddMenus(shown, *top);
  for (const QString& command : WindowCommands(*top)) {
    SCOPED_TRACE(command.toStdString());
    OpenAndRead(shown, [&] { top->ExecuteToolCommand(command); });
  }
  // The windows that windows open.
  const auto autocor = [] { return frmAutocor::Existing(AnalysisVariable::Z); };
  const auto krig = [this] {
    top->ExecuteToolCommand("ID_Krig");
    return frmKrig::Existing();
  };
  const auto map3d = [this] {
    top->ExecuteToolCommand("ID_3dMap");
    return frmMap::Existing();
  };
  const std::pair<const char*, std::function<void()>> windows[] = {
      {"the expanded variogram", [&] { autocor()->IsoExpandButton(1)->click(); }},
      {"the variance cloud", [&] { frmAutocorgraph::Existing(AnalysisVariable::Z, 1)->cmdCloud->click(); }},
      {"the semivariance surface", [&] { autocor()->cmdSurface->click(); }},
      {"the map image", [&] { map3d()->cmdDraw->click(); }},
      {"the cross-validation", [&] { krig()->cmdValidate->click(); }},
      {"the polygon sheet",
       [&] {
         krig()->chkPolygon->click();
         krig()->cmdDefinePolygon->click();
       }},
  };
  for (const auto& [what, open] : windows) {
    SCOPED_TRACE(what);
    OpenAndRead(shown, open);
  }
  // The modal dialogs: the graph settings of a map image (its surface page) and of an
  // expanded variogram (its model line), the model, the preferences, the grid and the contour
  // levels.
  ReadDialog(shown, "Edit Graph of the map image", [&] {
    frmMap::Existing()->cmdDraw->click();
    top->ExecuteToolCommand("ID_EditGraph");
  });
  ReadDialog(shown, "Edit Graph of the expanded variogram", [&] {
    autocor()->IsoExpandButton(1)->click();
    top->ExecuteToolCommand("ID_EditGraph");
  });
  ReadDialog(shown, "the model", [&] { autocor()->cmdIsoModel->click(); });
  ReadDialog(shown, "Preferences", [&] { top->ExecuteToolCommand("ID_Preferences"); });
  ReadDialog(shown, "the uniform grid", [&] { krig()->cmdDefineUniformGrid->click(); });
  ReadDialog(shown, "the contour levels", [&] { map3d()->cmdContoursDefine->click(); });

  const Expected expected[] = {
      {"frmKrig optInterpolationGrid_0 hint", "Interpolate along a uniformly spaced grid"},
      {"frmKrig optInterpolationGrid_1 hint", "Interpolate a set of discrete points"},
      {"frmAnisoMap cmdSet tip", " Set principal anisotropic axis to azimuth transect angle"},
      {"frmMain optZBackTransform1 tip", " Perform simple backtransform on final data"},
      {"frmMap chkSurfaceSolidPedestal tip", " Put surface on pedestal"},
      {"frmGraphAnnotate chkSurfaceSolidPedestal tip", " Put surface on pedestal"},
      {"frmGraphAnnotate pnlLinesModelColor tip", " Click to change model line color"},
      {"frmGraphAnnotate boxSymbolType item", "Vertical line (|)"},
      {"frmGraphAnnotate boxSymbolType item", "Horizontal line (-)"},
      {"frmAutocor graIso title", "V: Isotropic Standardized Variogram"},
      {"frmMain QLabel text", "minimum value"},
  };
  for (const Expected& e : expected) {
    auto it = shown.find(e.where);
    ASSERT_NE(it, shown.end()) << e.where << " shows nothing";
    EXPECT_TRUE(it->second.count(e.text)) << e.where << " shows " << ::testing::PrintToString(it->second)
                                          << ", not \"" << e.text << "\"";
  }
  std::string misspelt;
  for (const auto& [where, texts] : shown)
    for (const std::string& t : texts)
      if (kMisspelt.match(QString::fromStdString(t)).hasMatch()) misspelt += "  " + where + ": \"" + t + "\"\n";
  EXPECT_TRUE(misspelt.empty()) << "misspelt texts:\n" << misspelt;
}

// The messages of the interpolation and map windows, as the user's action brings them up.
TEST_F(SpellingTest, TheInterpolationAndMapMessagesAreSpeltRight) {
  ASSERT_NO_FATAL_FAILURE(KrigeWalker(*top, dir_, services));
  // A jackknife sheet of `columns` columns, as its window leaves it.
  const auto jackknife = [](int columns) {
    AnalysisState& s = State();
    auto sheet = std::make_shared<Sheet>(8, 4);
    for (int c = 1; c <= columns; ++c) sheet->SetNumber(1, c, 100 + c);
    s.krgSecondaryData[kSecJackknife - 1] = sheet;
    s.krgSettings.jackknifeDefined = true;
  };
  const std::string arcInfoNamedOurs =
      Write("arc.krg", "NCOLS 2\nNROWS 2\nXLLCORNER 0\nYLLCORNER 0\nCELLSIZE 1\nNODATA_VALUE -9999\n1 2\n3 4\n");
  struct Case {
    const char* action;
    std::function<void()> run;
    const char* message;
  };
  const Case cases[] = {
      {"Calculate of specified points into a Surfer grid",
       [this] {
         frmKrig* k = frmKrig::Existing();
         k->optInterpolationGrid[1]->click();
         k->boxOutputFileType->setCurrentIndex(1);
         emit k->boxOutputFileType->activated(1);
         services.messages.Answer(MsgAnswer::Cancel);
         k->cmdCalculate->click();
       },
       "Interpolating specific points (points that are not on a regular grid)\r\nrequires an output format that "
       "reports the coordinate location for each\r\ninterpolated point; click OK to continue calculation with a "
       "Zequira output format or Cancel."},
      {"Validate on a jackknife sheet of two columns",
       [&] {
         jackknife(2);
         frmKrig* k = frmKrig::Existing();
         k->optKrigValidationType[1]->click();
         k->cmdValidate->click();
       },
       "The jackknife data worksheet has too few columns; each row should contain an x-coordinate value,\r\n"
       "a y-coordinate value, and a measured data value. Validation cannot proceed."},
      {"external drift ticked over a jackknife sheet without its column",
       [&] {
         jackknife(3);
         services.messages.Answer(MsgAnswer::Cancel);
         frmKrig::Existing()->chkKrigExternalDrift->click();
       },
       "The current jackknife worksheet does not have a column for drift terms\r\nand will need to be redefined. "
       "Click OK to continue or Cancel."},
      {"a grid in the ArcInfo layout named as a Zequira grid, chosen in the map window",
       [&] {
         services.dialogs.Choose(arcInfoNamedOurs);
         services.messages.Answer(MsgAnswer::No);
         frmMap::Existing()->cmdSelectFile->click();
       },
       "; it appears to be an ArcInfo ascii file. Do you want to try to open it as an ArcInfo file?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    FromEventLoop([this] { top->ExecuteToolCommand("ID_Krig"); });
    FromEventLoop([this] { top->ExecuteToolCommand("ID_3dMap"); });
    services.messages.shown.clear();
    FromEventLoop(c.run);
    Pump();
    std::string shown;
    for (const ShownMessage& m : services.messages.shown) shown += "  \"" + m.text + "\"\n";
    EXPECT_TRUE(services.messages.Saw(c.message)) << "shown:\n" << shown;
    services.messages.answers.clear();
  }
}

}  // namespace
}  // namespace zq::test
