// Every sheet window with OK and Cancel keeps what OK confirmed: the lag class interval sheets
// of Z, Z2 and X, the polygon outline sheet and the secondary-data sheet of each purpose. Rows
// confirmed by OK; the window opened again by its Define button and its sheet changed (Clear
// by its access key, or cells typed); a press on the window the user came from, and back to the
// sheet from the Window menu or by its Define button; then Cancel, by a click, its access key or
// the close box. The sheet (and the settings of the window's own boxes) is as the last OK left
// it, in the window and in what the calculation, the interpolation or the jackknife then read.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "interpolation/kriging_settings.h"
#include "semivariance/semivariance_calc.h"
#include "sheet_windows_qt.h"
#include "support/grid_nodes.h"

namespace zq::test {
namespace {

// A cell typed as a user types it: a click in it, the keys, Enter.
struct TypedCell {
  int row, col;
  QString text;
};

class OkCancelSheets : public SheetWindowsTest {
 protected:
  void SetUp() override {
    SheetWindowsTest::SetUp();
    RoomForTheInterpolationWindow();
  }

 public:
  using AppTest::dir_;

  // Walker Lake's samples where U was measured: V as Z and U as the covariate Z2, built.
  void BuildWithCovariate() {
    ASSERT_NO_FATAL_FAILURE(ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string()));
    top->RefreshAllTools();
  }
  // The interpolation window on the built and fitted samples (X as their drift with `drift`),
  // writing its grid into the test's folder.
  frmKrig* Krig(bool drift = false) {
    frmKrig* k = frmKrig::Existing();
    if (k && k->isShown()) return k;
    k = OpenKrigingWindow(*top, drift);
    EXPECT_NE(k, nullptr);
    State().krgOutputFile = (dir_ / "walker.krg").string();
    return k;
  }
  // The autocorrelation window of `v` from its menu command, set to nonuniform lag classes.
  frmAutocor* Autocorrelation(const char* tool, AnalysisVariable v) {
    frmAutocor* a = frmAutocor::Existing(v);
    if (!a || !a->isShown()) {
      top->ExecuteToolCommand(tool);
      SettleWindows();
      a = frmAutocor::Existing(v);
    }
    EXPECT_NE(a, nullptr);
    if (a) Tick(a->optNonuniform);
    return a;
  }

  std::string LastMessage() const {
    return services.messages.shown.empty() ? std::string("(no message)") : services.messages.shown.back().text;
  }

  static void Tick(QAbstractButton* b) {
    if (!b->isChecked()) ClickMark(b);
    EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
  }
};

// The button pressed by its access key, and the windows settled after it.
void PressByItsKeyAndSettle(QAbstractButton* b) {
  PressByItsKey(b);
  SettleWindows();
}

void TypeCells(Worksheet* ss, const std::vector<TypedCell>& cells) {
  for (const TypedCell& c : cells) {
    ASSERT_EQ(ClickCell(ss, c.row, c.col), ss) << "the click left the keyboard elsewhere";
    TypeKeys(c.text);
    PressKey(Qt::Key_Return);
  }
  SettleWindows();
}

// A press on the title bar of a window inside the main window, through the main window, where
// no other window covers it and clear of its icon and buttons.
void PressOnTitleBar(QMdiSubWindow* frame) {
  ASSERT_NE(frame, nullptr);
  QWidget* top = frame->window();
  const int bar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
  for (int x = 30; x < frame->width() * 2 / 3; x += 8) {
    const QPoint at(x, bar / 2);
    QWidget* under = top->childAt(frame->mapTo(top, at));
    if (under == frame || frame->isAncestorOf(under)) {
      ClickThroughWindow(frame, at);
      return;
    }
  }
  FAIL() << "the title bar of " << frame->windowTitle().toStdString() << " is covered";
}

// A row of a sheet: each cell as the sheet shows it and as it stores it.
std::string RowText(const Sheet& s, int r) {
  std::string out;
  for (int c = 1; c <= s.ColumnCount(); ++c) out += " " + s.Text(r, c) + "=" + s.StoredText(r, c);
  return out;
}

// The rows that hold data are the same, cell by cell, as the sheet shows them and as it stores
// them; else the first row that differs.
::testing::AssertionResult SameRows(const Sheet& a, const Sheet& b) {
  for (int r = 1; r <= std::max(a.LastDataRow(), b.LastDataRow()); ++r)
    if (RowText(a, r) != RowText(b, r))
      return ::testing::AssertionFailure() << "row " << r << ":" << RowText(a, r) << " instead of" << RowText(b, r);
  return ::testing::AssertionSuccess();
}

QPushButton* Button(ChildWindow* w, const char* name) { return w->findChild<QPushButton*>(name); }
Worksheet* SheetOf(ChildWindow* w) { return w->findChild<Worksheet*>("ss"); }

enum class Change { ClearByItsKey, TypedCells };
enum class Return { WindowMenu, DefineAgain };
enum class Leave { CancelClicked, CancelByItsKey, CloseBox };

struct SheetRow {
  const char* name;
  // The data built and the window with the Define button opened, as its Define button needs it.
  std::function<ChildWindow*(OkCancelSheets&)> from;
  // Define.. pressed through the window: the sheet window.
  std::function<ChildWindow*(OkCancelSheets&)> define;
  // What OK confirms, entered as a user enters it (the keyboard in the sheet).
  std::function<void(OkCancelSheets&, ChildWindow*)> confirm;
  Change change;
  std::vector<TypedCell> typed;  // the cells of a typed change
  Return back;
  Leave leave;
  // The sheet the engines read.
  std::function<const Sheet*()> held;
  // What the calculation, run or settings then read (none: the sheet is all they read).
  std::function<void(OkCancelSheets&)> engine = {};
  // A box of the window's own setting typed with the change, and what OK left in it.
  std::function<void(OkCancelSheets&, ChildWindow*)> changeSetting = {};
  std::function<void(ChildWindow*)> settingKept = {};
};

void PrintTo(const SheetRow& r, std::ostream* os) { *os << r.name; }

// ---------------------------------------------------------------- the rows

ChildWindow* IntervalSheetOf(OkCancelSheets& t, const char* tool, AnalysisVariable v) {
  frmAutocor* a = t.Autocorrelation(tool, v);
  if (!a) return nullptr;
  ClickThroughWindow(a->cmdDefineLagClassIntervals);
  SettleWindows();
  return frmSemIntervalsWS::Existing(v);
}

// Calculate in the autocorrelation window uses the classes OK confirmed.
std::function<void(OkCancelSheets&)> CalculatesWith(const char* tool, AnalysisVariable v, std::vector<double> bounds) {
  return [tool, v, bounds](OkCancelSheets& t) {
    frmAutocor* a = t.Autocorrelation(tool, v);
    ASSERT_NE(a, nullptr);
    ClickThroughWindow(a->cmdCalculate);
    SettleWindows();
    EXPECT_TRUE(VarsOf(State(), v).lag.calculated) << t.LastMessage();
    EXPECT_FALSE(VarsOf(State(), v).lag.uniformIntervals);
    EXPECT_EQ(ReadLagClassBounds(v).bounds, bounds);
  };
}

SheetRow IntervalRow(const char* name, const char* tool, AnalysisVariable v, bool covariate, Change change,
                     Return back, Leave leave) {
  const int index = static_cast<int>(v) - 1;
  return {name,
          [tool, v, covariate](OkCancelSheets& t) -> ChildWindow* {
            if (covariate) t.BuildWithCovariate();
            else ImportAndBuildWalker(*t.top, false);
            if (::testing::Test::HasFatalFailure()) return nullptr;
            return t.Autocorrelation(tool, v);
          },
          [tool, v](OkCancelSheets& t) { return IntervalSheetOf(t, tool, v); },
          [](OkCancelSheets&, ChildWindow* w) { TypeCells(SheetOf(w), {{1, 1, "20"}, {2, 1, "40"}}); },
          change,
          {{2, 1, "30"}, {3, 1, "60"}},
          back,
          leave,
          [index] { return State().semIntervalSheets[index].get(); },
          CalculatesWith(tool, v, {20, 40})};
}

// The Include rectangle of the polygon rows, within Walker Lake's 260 x 300 m.
constexpr double kLeft = 60.3, kRight = 200.7, kBottom = 60.4, kTop = 240.6;

// The interpolation with "Include shapes" ticked masks the grid with the rectangle OK confirmed:
// the nodes inside it are estimated, the others are not (by a test of its own on the grid file).
void KrigesInsideTheRectangle(OkCancelSheets& t) {
  frmKrig* k = t.Krig();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->chkPolygon->isChecked());
  std::filesystem::remove(t.dir_ / "walker.krg");
  ClickThroughWindow(k->cmdCalculate);
  SettleWindows();
  const std::string path = (t.dir_ / "walker.krg").string();
  ASSERT_TRUE(std::filesystem::exists(path)) << t.LastMessage();
  std::vector<WrittenNode> nodes;
  ASSERT_TRUE(ReadWrittenNodes(path, nodes));
  int inside = 0, outside = 0;
  for (const WrittenNode& n : nodes) {
    const bool in = n.x > kLeft && n.x < kRight && n.y > kBottom && n.y < kTop;
    EXPECT_EQ(n.estimated, in) << "node " << n.ix << "," << n.iy << " at " << n.x << "," << n.y;
    (in ? inside : outside)++;
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

SheetRow PolygonRow(const char* name, Change change, Return back, Leave leave) {
  return {name,
          [](OkCancelSheets& t) -> ChildWindow* {
            frmKrig* k = t.Krig();
            if (k) OkCancelSheets::Tick(k->chkPolygon);
            return k;
          },
          [](OkCancelSheets& t) -> ChildWindow* {
            ClickThroughWindow(t.Krig()->cmdDefinePolygon);
            SettleWindows();
            return frmPolygonWS::Existing();
          },
          [](OkCancelSheets&, ChildWindow* w) {
            const QString l = QString::number(kLeft), r = QString::number(kRight);
            const QString b = QString::number(kBottom), u = QString::number(kTop);
            const std::vector<QString> vertices = {l, b, r, b, r, u, l, u};
            std::vector<TypedCell> cells = {{1, 1, "in"}};
            for (int i = 0; i < 8; ++i) cells.push_back({2 + i / 2, 1 + i % 2, vertices[i]});
            ASSERT_NO_FATAL_FAILURE(TypeCells(SheetOf(w), cells));
            ASSERT_EQ(SheetOf(w)->sheet().Text(1, 1), "Include");
          },
          change,
          {{3, 1, "10"}, {6, 1, "Exclude"}},
          back,
          leave,
          [] { return State().polygonOutlineSheet.get(); },
          KrigesInsideTheRectangle};
}

// The secondary-data sheet of a purpose, opened by its Define button after `choose` set the
// interpolation window as that button needs.
SheetRow SecondaryRow(const char* name, int purpose, bool drift, std::function<void(frmKrig*)> choose,
                      std::function<QPushButton*(frmKrig*)> defineButton, std::vector<TypedCell> confirmed,
                      Change change, Return back, Leave leave) {
  const bool grid = purpose != kSecJackknife && purpose != kSecGridPoints;
  return {name,
          [drift, choose](OkCancelSheets& t) -> ChildWindow* {
            frmKrig* k = t.Krig(drift);
            if (k) choose(k);
            return k;
          },
          [purpose, defineButton](OkCancelSheets& t) -> ChildWindow* {
            QPushButton* b = defineButton(t.Krig());
            EXPECT_TRUE(b->isEnabled() && b->isVisible()) << b->objectName().toStdString();
            ClickThroughWindow(b);
            SettleWindows();
            EXPECT_NE(frmSecondaryDataWS::Existing(purpose), nullptr) << t.LastMessage();
            return frmSecondaryDataWS::Existing(purpose);
          },
          [grid, confirmed](OkCancelSheets&, ChildWindow* w) {
            // The grid's nodes by Fill X,Y, then values typed.
            if (grid) {
              ASSERT_EQ(ClickCell(SheetOf(w), 1, 1), SheetOf(w));
              PressByItsKeyAndSettle(Button(w, "cmdFillXY"));
              ASSERT_GT(SheetOf(w)->sheet().LastDataRow(), 100);
            }
            ASSERT_NO_FATAL_FAILURE(TypeCells(SheetOf(w), confirmed));
          },
          change,
          {{1, 1, "7"}, {2, 3, "99"}},
          back,
          leave,
          [purpose] { return State().krgSecondaryData[purpose - 1].get(); }};
}

void Tick(QAbstractButton* b) { OkCancelSheets::Tick(b); }

// Values typed into the first two grid nodes' value cells.
const std::vector<TypedCell> kNodeValues = {{1, 3, "5"}, {2, 3, "6"}};

std::vector<SheetRow> Rows() {
  std::vector<SheetRow> rows = {
      IntervalRow("IntervalsOfZ", "ID_VariogramZ", AnalysisVariable::Z, false, Change::TypedCells,
                  Return::DefineAgain, Leave::CancelByItsKey),
      IntervalRow("IntervalsOfZ2", "ID_VariogramZ2", AnalysisVariable::Z2, true, Change::ClearByItsKey,
                  Return::WindowMenu, Leave::CancelClicked),
      IntervalRow("IntervalsOfX", "ID_VariogramX", AnalysisVariable::X, true, Change::ClearByItsKey,
                  Return::DefineAgain, Leave::CloseBox),
      // The steps: an Include polygon of four vertices, Alt+L, a press on the
      // interpolation window, Window > Define Polygon Outlines, Cancel.
      PolygonRow("PolygonOutlines", Change::ClearByItsKey, Return::WindowMenu, Leave::CancelClicked),
      PolygonRow("PolygonOutlinesTyped", Change::TypedCells, Return::DefineAgain, Leave::CancelByItsKey),
      SecondaryRow(
          "DriftValues", kSecDrift, true, [](frmKrig* k) { Tick(k->optKrigType[0]); },
          [](frmKrig* k) { return k->cmdKrigDefineDrift; }, kNodeValues, Change::ClearByItsKey,
          Return::DefineAgain, Leave::CancelByItsKey),
      SecondaryRow(
          "NonstationaryMeans", kSecNonstationaryMeans, false,
          [](frmKrig* k) {
            Tick(k->optKrigType[1]);
            Tick(k->optKrigSimpleType[1]);
          },
          [](frmKrig* k) { return k->cmdKrigDefineNonstationary; }, kNodeValues, Change::TypedCells,
          Return::WindowMenu, Leave::CancelClicked),
      SecondaryRow(
          "JackknifeData", kSecJackknife, false, [](frmKrig* k) { Tick(k->optKrigValidationType[1]); },
          [](frmKrig* k) { return k->cmdDefineJacknife; },
          {{1, 1, "50.5"}, {1, 2, "60.5"}, {1, 3, "3"}, {2, 1, "150.5"}, {2, 2, "160.5"}, {2, 3, "4"},
           {3, 1, "200.5"}, {3, 2, "100.5"}, {3, 3, "5"}},
          Change::ClearByItsKey, Return::WindowMenu, Leave::CancelByItsKey),
      SecondaryRow(
          "SpecifiedGridPoints", kSecGridPoints, false, [](frmKrig* k) { Tick(k->optInterpolationGrid[1]); },
          [](frmKrig* k) { return k->cmdDefineGrid; },
          {{1, 1, "50.5"}, {1, 2, "60.5"}, {2, 1, "150.5"}, {2, 2, "160.5"}}, Change::TypedCells, Return::DefineAgain, Leave::CloseBox),
      SecondaryRow(
          "LocallyVaryingMeans", kSecLocalMeans, false, [](frmKrig* k) { Tick(k->optSimKrigingType[1]); },
          [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }, kNodeValues, Change::ClearByItsKey,
          Return::WindowMenu, Leave::CancelClicked),
      SecondaryRow(
          "SimulationDrift", kSecSimDrift, false, [](frmKrig* k) { Tick(k->optSimKrigingType[2]); },
          [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }, kNodeValues, Change::TypedCells,
          Return::DefineAgain, Leave::CloseBox),
      SecondaryRow(
          "ColocatedCovariate", kSecCovariate, false, [](frmKrig* k) { Tick(k->optSimKrigingType[3]); },
          [](frmKrig* k) { return k->cmdSimKrigingSecondaryData; }, kNodeValues, Change::ClearByItsKey,
          Return::DefineAgain, Leave::CancelByItsKey),
  };
  for (SheetRow& r : rows) {
    const std::string name = r.name;
    if (name == "JackknifeData") {
      // The jackknife estimates the three points OK confirmed.
      r.engine = [](OkCancelSheets& t) {
        frmKrig* k = t.Krig();
        ClickThroughWindow(k->cmdValidate);
        SettleWindows();
        ASSERT_EQ(State().xvalCount, 3) << t.LastMessage();
        EXPECT_EQ(std::vector<double>(State().xvalActual.begin(), State().xvalActual.begin() + 3),
                  (std::vector<double>{3, 4, 5}));
      };
    } else if (name == "ColocatedCovariate") {
      // The regression coefficient goes back with the sheet.
      r.confirm = [confirm = r.confirm](OkCancelSheets& t, ChildWindow* w) {
        ASSERT_NO_FATAL_FAILURE(confirm(t, w));
        Type(static_cast<frmSecondaryDataWS*>(w)->txtRegression, "0.5");
        ASSERT_EQ(State().simSettings.colocatedCorrelation, 0.5);
      };
      r.changeSetting = [](OkCancelSheets&, ChildWindow* w) {
        Type(static_cast<frmSecondaryDataWS*>(w)->txtRegression, "0.9");
        ASSERT_EQ(State().simSettings.colocatedCorrelation, 0.9);
      };
      r.settingKept = [](ChildWindow* w) {
        EXPECT_EQ(State().simSettings.colocatedCorrelation, 0.5);
        EXPECT_EQ(static_cast<frmSecondaryDataWS*>(w)->txtRegression->text(), "0.500");
      };
    } else if (name == "SpecifiedGridPoints") {
      // The block size goes back with the sheet.
      r.confirm = [confirm = r.confirm](OkCancelSheets& t, ChildWindow* w) {
        ASSERT_NO_FATAL_FAILURE(confirm(t, w));
        Type(static_cast<frmSecondaryDataWS*>(w)->txtBlockSizeX, "12.5");
        ASSERT_EQ(State().krgSettings.blockSizeX, 12.5);
      };
      r.changeSetting = [](OkCancelSheets&, ChildWindow* w) {
        Type(static_cast<frmSecondaryDataWS*>(w)->txtBlockSizeX, "20");
        ASSERT_EQ(State().krgSettings.blockSizeX, 20);
      };
      r.settingKept = [](ChildWindow* w) {
        EXPECT_EQ(State().krgSettings.blockSizeX, 12.5);
        EXPECT_EQ(static_cast<frmSecondaryDataWS*>(w)->txtBlockSizeX->text(), "12.5");
      };
    }
  }
  return rows;
}

class KeepsWhatOkConfirmed : public OkCancelSheets, public ::testing::WithParamInterface<SheetRow> {};

TEST_P(KeepsWhatOkConfirmed, AfterAVisitToAnotherWindow) {
  const SheetRow& row = GetParam();
  ChildWindow* from = row.from(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(from, nullptr);
  ChildWindow* w = row.define(*this);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  Worksheet* ss = SheetOf(w);
  ASSERT_NE(ss, nullptr);
  auto noMessages = [this](const char* when) {
    EXPECT_TRUE(services.messages.shown.empty()) << when << ": " << services.messages.shown.front().text;
  };

  // Rows confirmed by OK, pressed by its key.
  ASSERT_NO_FATAL_FAILURE(row.confirm(*this, w));
  PressByItsKeyAndSettle(Button(w, "cmdExit"));
  ASSERT_FALSE(w->isShown());
  noMessages("OK");
  const Sheet confirmed = *row.held();
  ASSERT_GT(confirmed.LastDataRow(), 0);

  // Opened again, changed, away to the window the user came from and back.
  ASSERT_EQ(row.define(*this), w);
  ASSERT_TRUE(w->isShown());
  EXPECT_TRUE(SameRows(ss->sheet(), confirmed)) << "the window opened on other rows than OK confirmed";
  if (row.change == Change::ClearByItsKey) {
    ASSERT_EQ(ClickCell(ss, 1, 1), ss);
    PressByItsKeyAndSettle(Button(w, "cmdClear"));
  } else {
    ASSERT_NO_FATAL_FAILURE(TypeCells(ss, row.typed));
  }
  if (row.changeSetting) {
    ASSERT_NO_FATAL_FAILURE(row.changeSetting(*this, w));
  }
  ASSERT_FALSE(SameRows(*row.held(), confirmed)) << "the sheet did not change";
  ASSERT_NO_FATAL_FAILURE(PressOnTitleBar(from->subWindow()));
  ASSERT_EQ(top->activeChild(), from);
  if (row.back == Return::WindowMenu) {
    QAction* entry = nullptr;
    for (QAction* a : top->menu("ID_mnuWindow")->actions())
      if (a->text() == w->windowTitle()) entry = a;
    ASSERT_NE(entry, nullptr) << "no Window menu entry " << w->windowTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(FromMenu(*top, "ID_mnuWindow", {entry}));
  } else {
    // The window the sheet's window lies behind: back by its Define button.
    ASSERT_EQ(row.define(*this), w);
  }
  SettleWindows();
  ASSERT_EQ(top->activeChild(), w);
  ASSERT_TRUE(w->isShown());

  // Cancel: the sheet as the last OK left it.
  switch (row.leave) {
    case Leave::CancelClicked:
      ClickThroughWindow(Button(w, "cmdCancel"));
      break;
    case Leave::CancelByItsKey:
      PressByItsKeyAndSettle(Button(w, "cmdCancel"));
      break;
    case Leave::CloseBox:
      w->subWindow()->close();
      break;
  }
  SettleWindows();
  EXPECT_FALSE(w->isShown());
  noMessages("Cancel");
  // The keyboard is in the window the user came from, in front.
  EXPECT_EQ(top->activeChild(), from);
  EXPECT_TRUE(from->isAncestorOf(QApplication::focusWidget()));
  EXPECT_TRUE(SameRows(*row.held(), confirmed)) << "Cancel lost what OK confirmed";
  if (row.settingKept) row.settingKept(w);

  // Define.. again: the rows are there; OK; and what reads the sheet finds them.
  ASSERT_EQ(row.define(*this), w);
  EXPECT_TRUE(SameRows(ss->sheet(), confirmed));
  ClickThroughWindow(Button(w, "cmdExit"));
  ASSERT_FALSE(w->isShown());
  noMessages("OK again");
  if (row.engine) row.engine(*this);
}

INSTANTIATE_TEST_SUITE_P(Sheets, KeepsWhatOkConfirmed, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<SheetRow>& info) { return std::string(info.param.name); });

// The co-located covariate window opens prepared, its unset variance reduction factor made 1.0:
// Cancel at once keeps it so, in the setting and in the box (not -999 back).
TEST_F(OkCancelSheets, CancelRightAfterTheFirstOpeningKeepsThePreparedSettings) {
  frmKrig* k = Krig();
  ASSERT_NE(k, nullptr);
  State().simSettings.varianceReductionFactor = missingMarker;
  Tick(k->optSimKrigingType[3]);
  ClickThroughWindow(k->cmdSimKrigingSecondaryData);
  SettleWindows();
  frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(kSecCovariate);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->txtVarianceReductionFactor->text(), "1.000");
  ASSERT_EQ(State().simSettings.varianceReductionFactor, 1.0);
  PressByItsKeyAndSettle(w->cmdCancel);
  ASSERT_FALSE(w->isShown());
  EXPECT_EQ(State().simSettings.varianceReductionFactor, 1.0);
  EXPECT_EQ(w->txtVarianceReductionFactor->text(), "1.000");
}

}  // namespace
}  // namespace zq::test
