// The sheets of numbers, opened as a user opens them: the seven secondary-data purposes' sheets
// by their Define buttons in the interpolation window of the built and fitted Walker Lake
// samples, and the lag class interval sheets of Z, Z2 and X by Define.. in their
// autocorrelation windows (Nonuniform intervals); each with a cell that takes a value. The
// polygon outline sheet, whose cells also take the keywords, is a row of its own.
#pragma once

#include <QAbstractButton>
#include <functional>
#include <ostream>
#include <vector>

#include "sheet_windows_qt.h"

namespace zq::test {

class NumberSheetsTest;

// A sheet whose cells take numbers, opened as a user opens it, and a cell of it; `other`, a box
// of another window (the window the sheet was opened from) that a press can go to.
struct SheetRow {
  const char* name;
  std::function<Worksheet*(NumberSheetsTest&)> open;
  int row, col;
  std::function<QWidget*()> other = {};
};

inline void PrintTo(const SheetRow& r, std::ostream* os) { *os << r.name; }

inline void Tick(QAbstractButton* b) {
  if (!b->isChecked()) ClickMark(b);
}

class NumberSheetsTest : public SheetWindowsTest {
 public:
  // The secondary-data sheet of `purpose`, by its Define button in the interpolation window of
  // the built and fitted samples (X as their drift with `drift`), after `choose`.
  Worksheet* Secondary(int purpose, bool drift, const std::function<void(frmKrig*)>& choose,
                       QPushButton* frmKrig::*define) {
    frmKrig* k = OpenKrigingWindow(*top, drift);
    if (!k) return nullptr;
    choose(k);
    ClickThroughWindow(k->*define);
    SettleWindows();
    frmSecondaryDataWS* w = frmSecondaryDataWS::Existing(purpose);
    return w ? w->ss : nullptr;
  }
  // The lag class interval sheet of `v`, the samples built (with U as the covariate).
  Worksheet* Intervals(const char* tool, AnalysisVariable v) {
    if (v == AnalysisVariable::Z) ImportAndBuildWalker(*top, false);
    else ImportAndBuildWalker(*top, false, 0, (dir_ / "walker_vu.txt").string());
    if (HasFatalFailure()) return nullptr;
    return OpenIntervalSheet(*top, tool, v);
  }
  // The polygon outline sheet: "Include shapes" ticked, then Define..
  Worksheet* Polygon() {
    frmKrig* k = OpenKrigingWindow(*top);
    if (!k) return nullptr;
    Tick(k->chkPolygon);
    ClickThroughWindow(k->cmdDefinePolygon);
    SettleWindows();
    frmPolygonWS* w = frmPolygonWS::Existing();
    return w ? w->ss : nullptr;
  }

 protected:
  void SetUp() override {
    SheetWindowsTest::SetUp();
    top->resize(1366, 740);
    InFront(top.get());
  }
};

// The output file box of the interpolation window; the lag box of an autocorrelation window.
inline QWidget* KrigingOutputFile() { return frmKrig::Existing() ? frmKrig::Existing()->txtKrgOutputFile : nullptr; }
inline std::function<QWidget*()> ActiveLagBoxOf(AnalysisVariable v) {
  return [v]() -> QWidget* { return frmAutocor::Existing(v) ? frmAutocor::Existing(v)->txtActiveLag : nullptr; };
}

// The ten sheets whose cells take numbers only.
inline std::vector<SheetRow> SheetsOfNumbersOnly() {
  return {
      {"DriftValues",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecDrift, true, [](frmKrig* k) { Tick(k->optKrigType[0]); }, &frmKrig::cmdKrigDefineDrift);
       },
       2, 3, KrigingOutputFile},
      {"NonstationaryMeans",
       [](NumberSheetsTest& t) {
         return t.Secondary(
             kSecNonstationaryMeans, false,
             [](frmKrig* k) {
               Tick(k->optKrigType[1]);
               Tick(k->optKrigSimpleType[1]);
             },
             &frmKrig::cmdKrigDefineNonstationary);
       },
       2, 3, KrigingOutputFile},
      {"JackknifeData",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecJackknife, false, [](frmKrig* k) { Tick(k->optKrigValidationType[1]); },
                            &frmKrig::cmdDefineJacknife);
       },
       2, 1, KrigingOutputFile},
      {"SpecifiedGridPoints",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecGridPoints, false, [](frmKrig* k) { Tick(k->optInterpolationGrid[1]); },
                            &frmKrig::cmdDefineGrid);
       },
       2, 1, KrigingOutputFile},
      {"LocallyVaryingMeans",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecLocalMeans, false, [](frmKrig* k) { Tick(k->optSimKrigingType[1]); },
                            &frmKrig::cmdSimKrigingSecondaryData);
       },
       2, 3, KrigingOutputFile},
      {"SimulationDrift",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecSimDrift, false, [](frmKrig* k) { Tick(k->optSimKrigingType[2]); },
                            &frmKrig::cmdSimKrigingSecondaryData);
       },
       2, 3, KrigingOutputFile},
      {"ColocatedCovariate",
       [](NumberSheetsTest& t) {
         return t.Secondary(kSecCovariate, false, [](frmKrig* k) { Tick(k->optSimKrigingType[3]); },
                            &frmKrig::cmdSimKrigingSecondaryData);
       },
       2, 3, KrigingOutputFile},
      {"IntervalsOfZ", [](NumberSheetsTest& t) { return t.Intervals("ID_VariogramZ", AnalysisVariable::Z); }, 2, 1,
       ActiveLagBoxOf(AnalysisVariable::Z)},
      {"IntervalsOfZ2", [](NumberSheetsTest& t) { return t.Intervals("ID_VariogramZ2", AnalysisVariable::Z2); }, 2, 1,
       ActiveLagBoxOf(AnalysisVariable::Z2)},
      {"IntervalsOfX", [](NumberSheetsTest& t) { return t.Intervals("ID_VariogramX", AnalysisVariable::X); }, 2, 1,
       ActiveLagBoxOf(AnalysisVariable::X)},
  };
}

// The polygon outline sheet, a coordinate cell.
inline SheetRow PolygonCoordinates() {
  return {"PolygonOutlines", [](NumberSheetsTest& t) { return t.Polygon(); }, 2, 2, KrigingOutputFile};
}

}  // namespace zq::test
