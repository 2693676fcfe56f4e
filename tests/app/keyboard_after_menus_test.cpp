// After the menus had the keyboard (Alt pressed and let go alone, F10, or the letter of a menu
// that opens it) and Esc, the keyboard is back in the box or the sheet the user left, in every
// window: a value typed into a cell is kept, and a digit typed next lands in that box or cell,
// which Tab leaves with it. A cell being typed into takes its entry as the menus take the
// keyboard, and its editor closes: the sheet gets the keyboard back.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "anisotropy/frmAnisoMap.h"
#include "core/number_format.h"
#include "app_fixture.h"
#include "autocorrelation/frmAutocor.h"
#include "autocorrelation/frmSemIntervalsWS.h"
#include "cloud/frmCloud.h"
#include "interpolation/kriging_settings.h"
#include "interpolation_aids/frmPolygonWS.h"
#include "interpolation_aids/frmSecondaryDataWS.h"
#include "interpolation_window/frmKrig.h"
#include "maps/frmMap.h"
#include "platform/Worksheet.h"
#include "platform/access_keys_qt.h"
#include "posting/frmPosting.h"
#include "statistics/frmMain.h"
#include "support/typing_qt.h"
#include "support/walker_session_qt.h"
#include "variogram_window/frmAutocorgraph.h"

namespace zq::test {
namespace {

// A box or a sheet's cell of a window, and the value typed into it before the menus.
struct Place {
  const char* name;
  std::function<ChildWindow*()> open;  // shows the window, in front
  std::function<QWidget*(ChildWindow*)> control;
  int row = 1, col = 1;  // a sheet's cell
  QString typed;
};

enum class Way { AltAlone, F10, MenuLetter };
const char* WayName(Way w) { return w == Way::AltAlone ? "Alt alone" : w == Way::F10 ? "F10" : "a menu's letter"; }

std::string ControlName(const QWidget* w) {
  if (!w) return "none";
  std::string name = w->objectName().toStdString();
  if (name.empty()) name = w->metaObject()->className();
  return name;
}

// The text of the box, or of the cell's editor, that has the keyboard.
QString TextWhereTheKeyboardIs() {
  QWidget* f = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(f)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(f)) return plain->toPlainText();
  return "(no box)";
}

class KeyboardAfterMenusTest : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1200, 800);
    InFront(top.get());
    services.messages.otherwise = MsgAnswer::Cancel;
    services.dialogs.otherwiseCancel = true;
  }

  ChildWindow* ByCommand(const char* id) {
    top->ExecuteToolCommand(id);
    LetEventsRun();
    return top->activeChild();
  }

  // The first menu of the menu bar whose letter no control of the window carries: its letter
  // opens it.
  QAction* MenuOpenedFrom(ChildWindow* w) {
    for (QAction* a : top->menuBar()->actions())
      if (a->menu() && a->isVisible() &&
          ControlsWithAccessKey(w->subWindow(), QKeySequence::mnemonic(a->text())).isEmpty())
        return a;
    return nullptr;
  }

  void ExpectKeyboardBack(const Place& p, Way way) {
    SCOPED_TRACE(std::string(p.name) + ", " + WayName(way));
    ChildWindow* w = p.open();
    ASSERT_NE(w, nullptr);
    w->ShowWindow();
    LetEventsRun();
    InFront(top.get());
    QWidget* control = p.control(w);
    ASSERT_NE(control, nullptr);
    auto* sheet = qobject_cast<Worksheet*>(control);
    if (sheet) {
      ASSERT_EQ(ClickCell(sheet, p.row, p.col), sheet);
      TypeKeys(p.typed);
    } else {
      ASSERT_EQ(ClickThroughWindow(control), control);
      SelectAllText();
      TypeKeys(p.typed);
    }
    ASSERT_EQ(TextWhereTheKeyboardIs(), p.typed);

    if (way == Way::MenuLetter) {
      QAction* menu = MenuOpenedFrom(w);
      ASSERT_NE(menu, nullptr);
      PressKey(QKeySequence::mnemonic(menu->text())[0].key(), Qt::AltModifier);
      EXPECT_EQ(QApplication::activePopupWidget(), menu->menu()) << "the menu did not open";
    } else {
      const bool alt = way == Way::AltAlone;
      EXPECT_EQ(PressKey(alt ? Qt::Key_Alt : Qt::Key_F10, alt ? Qt::AltModifier : Qt::NoModifier), top->menuBar())
          << "the menu bar has not the keyboard";
    }
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), ControlName(control)) << "the keyboard is not back";
    if (sheet) {
      const auto kept = TextToNumber(sheet->sheet().Text(p.row, p.col));
      EXPECT_TRUE(kept && *kept == p.typed.toDouble()) << "the value typed was lost: " << sheet->sheet().Text(p.row, p.col);
    }

    TypeKeys("5");
    EXPECT_EQ(TextWhereTheKeyboardIs(), "5") << "the digit did not land in " << ControlName(control);
    PressTab();
    if (sheet) {
      EXPECT_EQ(TextToNumber(sheet->sheet().Text(p.row, p.col)), 5.0) << "the cell holds " << sheet->sheet().Text(p.row, p.col);
    }
    EXPECT_NE(QApplication::focusWidget(), top->menuBar());
    for (int esc = 0; esc < 3 && QApplication::activePopupWidget(); ++esc) PressKey(Qt::Key_Escape);
  }
};

TEST_F(KeyboardAfterMenusTest, TheKeyboardComesBackToTheBoxOrCellLeft) {
  ASSERT_TRUE(KrigeDefaultGridInto(dir_ / "kriged.krg"));
  auto krig = [this] { return static_cast<frmKrig*>(ByCommand("ID_Krig")); };
  auto autocor = [this] { return static_cast<frmAutocor*>(ByCommand("ID_VariogramZ")); };
  auto calculated = [autocor] {
    frmAutocor* a = autocor();
    if (!a->optUniform->isChecked()) ClickMark(a->optUniform);
    if (!State().semLagSettingsZ.calculated) ClickThroughWindow(a->cmdCalculate);
    return a;
  };
  const auto tick = [](QAbstractButton* b) {
    if (!b->isChecked()) ClickMark(b);
  };
  const std::vector<Place> places = {
      // The sheets.
      {"data worksheet", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->ssData; }, 1, 12, "7"},
      {"lag class intervals",
       [autocor, tick] {
         frmSemIntervalsWS* s = frmSemIntervalsWS::Existing(AnalysisVariable::Z);
         if (!s || !s->isShown()) tick(autocor()->optNonuniform);
         return static_cast<ChildWindow*>(frmSemIntervalsWS::Existing(AnalysisVariable::Z));
       },
       [](ChildWindow* w) { return static_cast<frmSemIntervalsWS*>(w)->ss; }, 1, 1, "7"},
      {"polygon sheet",
       [krig, tick] {
         frmPolygonWS* p = frmPolygonWS::Existing();
         if (!p || !p->isShown()) {
           frmKrig* k = krig();
           tick(k->chkPolygon);
           ClickThroughWindow(k->cmdDefinePolygon);
         }
         return static_cast<ChildWindow*>(frmPolygonWS::Existing());
       },
       [](ChildWindow* w) { return static_cast<frmPolygonWS*>(w)->ss; }, 3, 1, "12"},
      {"jackknife data sheet",
       [krig, tick] {
         frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecJackknife);
         if (!s || !s->isShown()) {
           frmKrig* k = krig();
           tick(k->optKrigValidationType[1]);
           ClickThroughWindow(k->cmdDefineJacknife);
         }
         return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecJackknife));
       },
       [](ChildWindow* w) { return static_cast<frmSecondaryDataWS*>(w)->ss; }, 1, 1, "12"},
      {"locally varying means sheet",
       [krig, tick] {
         frmSecondaryDataWS* s = frmSecondaryDataWS::Existing(kSecNonstationaryMeans);
         if (!s || !s->isShown()) {
           frmKrig* k = krig();
           for (QRadioButton* o : {k->optKrigType[1], k->optKrigSimpleType[1]}) tick(o);
           ClickThroughWindow(k->cmdKrigDefineNonstationary);
         }
         return static_cast<ChildWindow*>(frmSecondaryDataWS::Existing(kSecNonstationaryMeans));
       },
       [](ChildWindow* w) { return static_cast<frmSecondaryDataWS*>(w)->ss; }, 1, 1, "12"},
      // The boxes.
      {"data worksheet, description", [this] { return ByCommand("ID_Worksheet"); },
       [](ChildWindow* w) { return static_cast<frmDataWS*>(w)->txtHeader; }, 1, 1, "Walker"},
      {"Data Summary, offset", [this] { return ByCommand("ID_SummaryStatisticsZ"); },
       [](ChildWindow* w) { return static_cast<frmMain*>(w)->txtZTransformOffset; }, 1, 1, "2"},
      {"posting, classes", [this] { return ByCommand("ID_QuantilesZ"); },
       [](ChildWindow* w) { return static_cast<frmPosting*>(w)->txtNumberOfBreaks; }, 1, 1, "6"},
      {"autocorrelation, active lag", [autocor] { return autocor(); },
       [](ChildWindow* w) { return static_cast<frmAutocor*>(w)->txtActiveLag; }, 1, 1, "30"},
      {"anisotropy map, azimuth",
       [calculated] {
         frmAnisoMap* m = frmAnisoMap::Existing(AnalysisVariable::Z);
         if (!m || !m->isShown()) ClickThroughWindow(calculated()->cmdSurface);
         m = frmAnisoMap::Existing(AnalysisVariable::Z);
         if (m && !m->chkAzimuth->isChecked()) ClickMark(m->chkAzimuth);
         return static_cast<ChildWindow*>(m);
       },
       [](ChildWindow* w) { return static_cast<frmAnisoMap*>(w)->txtAzimuth; }, 1, 1, "20"},
      {"variance cloud, lag class",
       [calculated] {
         frmCloud* c = frmCloud::Existing();
         if (!c || !c->isShown()) {
           ClickThroughWindow(calculated()->IsoExpandButton(1));
           frmAutocorgraph* g = frmAutocorgraph::Existing(AnalysisVariable::Z, 1);
           if (g) ClickThroughWindow(g->cmdCloud);
         }
         return static_cast<ChildWindow*>(frmCloud::Existing());
       },
       [](ChildWindow* w) { return static_cast<frmCloud*>(w)->txtCloudLag; }, 1, 1, "3"},
      {"interpolation, radius", [krig] { return krig(); },
       [](ChildWindow* w) { return static_cast<frmKrig*>(w)->search[0].txtSearchRadius; }, 1, 1, "300"},
      {"map, number of contours", [this] { return ByCommand("ID_3dMap"); },
       [](ChildWindow* w) { return static_cast<frmMap*>(w)->txtNumberOfContours; }, 1, 1, "6"},
  };
  for (const Place& p : places)
    for (Way way : {Way::AltAlone, Way::F10, Way::MenuLetter}) ASSERT_NO_FATAL_FAILURE(ExpectKeyboardBack(p, way));
}

}  // namespace
}  // namespace zq::test
