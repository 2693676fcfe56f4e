// A writer of small project files in the layouts of older versions, written field by field
// from the layout tables of those versions (not from this program's reader), for the tests
// of their reading. Records whose layout no version changed (graph records, chart styles,
// statistics, fractal fits, ...) go through the record walks; the older records and the
// sections that changed are written here by hand.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "project/parameter_records.h"

namespace zq::test {

// What an older fixture holds; the values the tests look for.
struct OlderFixture {
  double version = 6;
  bool data2D = true;
  bool mapLoaded = true;
  bool covariate = true;  // only files from 5 can hold one
  bool dataBuilt = true;  // false: saved with a rebuild pending, no data block
  // Model types of the isotropic models of Z, Z2 and the cross variable, and of the
  // anisotropic model of Z (2 is the linear-to-sill model).
  int isoZType = 5, isoZ2Type = 2, isoXType = 1, anisoZType = 4;
  Rgb storedFace = MakeRgb(200, 200, 200);      // stored from 7
  Rgb variogramLegend = MakeRgb(212, 208, 200);  // legend interior of the isotropic variogram of Z
  bool dataWorksheetBlock = true;                // a non-empty block of the old component
  std::string lastTitle = "last record";         // the title of the last record written
};

class OlderFileWriter {
 public:
  explicit OlderFileWriter(const OlderFixture& f) : f_(f), v_(f.version), w_(out_) {}

  std::string Write() {
    D(v_);
    Header();
    if (f_.dataBuilt) {
      DataBlock();
      PrimarySemivariance();
      Interpolation();
    }
    Map();
    if (v_ >= 5) Covariate();
    SectionC();
    return out_;
  }

  // Sample values.
  static constexpr int kN = 4;
  static constexpr std::array<double, kN> kX{0, 10, 20, 30}, kY{0, 5, 10, 15}, kZ{3, 1, 4, 2};
  static constexpr int kClasses = 3;
  static constexpr std::array<double, kClasses> kDist{5, 15, 25}, kGamma{1, 2, 0}, kMoran{0.1, 0.2, 0.3};

 private:
  void D(double x) { w_.Double(x); }
  void L(std::int32_t x) { w_.Long(x); }
  void I(std::int16_t x) { w_.I16(x); }
  void F(bool x) { w_.Flag(x); }
  void C(std::string x) { w_.Counted(x); }
  void T(std::string x) { w_.Text(x); }
  void Raw(std::size_t n, char c = 0) { out_.append(n, c); }
  template <class R>
  void R_(R r) {
    Walk(w_, r);
  }
  void Block(const std::string& bytes) {
    w_.BlockLength(bytes.size());
    out_ += bytes;
  }

  StatisticsRecord Stats() const {
    StatisticsRecord r;
    r.count = kN;
    r.minimum = 1;
    r.maximum = 4;
    r.mean = 2.5;
    r.range = 99;  // not meaningful before 5
    return r;
  }

  void Header() {
    if (v_ < 3.07) {
      // The older preferences record: 20, 6 T, 28, C, 12, C, 12, C, T, T, 4, T, 60.
      Raw(20, 1);
      for (int i = 0; i < 6; ++i) T("pref");
      Raw(28, 2);
      Raw(1, 'Y');
      Raw(12, 3);
      Raw(1, 'N');
      Raw(12, 4);
      Raw(1, 'Y');
      T("a");
      T("b");
      Raw(4, 5);
      T("c");
      Raw(60, 6);
    }
    if (v_ >= 7) L(f_.storedFace);
    F(f_.dataBuilt);
    F(!f_.dataBuilt);  // wsRebuildNeeded
    C("Old site");
    C("/data/old.dat");
    R_(Stats());
    R_(Stats());
    if (v_ >= 5)
      for (std::int32_t c : {1, 2, 3, 4, 5}) L(c);  // SID, X, Y, Z, Z2
    if (v_ >= 7 && v_ < 9) L(77);                   // one Long more
    if (v_ >= 7) L(0);                              // drift column
  }

  void DataBlock() {
    for (int i = 0; i < kN; ++i) L(i + 1);
    for (int i = 0; i < kN; ++i) T("S" + std::to_string(i + 1));
    for (double x : kX) D(x);
    for (double y : kY) D(y);
    for (double z : kZ) D(z);  // transformed
    for (double z : kZ) D(z);
    if (v_ > 3.1109)
      for (std::int32_t k : {1, 3, 0, 2}) L(k);
    if (v_ >= 7 && v_ < 9) {
      for (int i = 0; i < kN; ++i) D(-1);      // the older array, dropped
      for (int i = 0; i < kN; ++i) D(i * 2.0);  // drift
    }
    for (double b : {0.0, 30.0, 0.0, 15.0}) D(b);
    C("Old site\r\ndescription");
    if (v_ < 5) L(1);
    C("ID");
    if (v_ < 5) L(2);
    C("East");
    if (v_ < 5) L(3);
    C("North");
    if (v_ < 5) L(4);
    C("Gold");
    C("");
    F(f_.data2D);
    L(0);  // append mode
    L(1);  // transform type
    L(2);
    L(2);
    if (v_ >= 5) L(2);
    D(0.5);  // log offset
    D(0);
    if (v_ > 3.05) F(true);  // filter on
    for (int i = 0; i < 12; ++i) D(i);
  }

  void OlderModel(int type, double nugget) {
    // T, fitted flag, model type, six ten-element arrays (nugget, partial sill, range,
    // second range, RSS, r2).
    T("");
    F(true);
    L(type);
    for (int a = 0; a < 6; ++a)
      for (int t = 1; t <= 10; ++t) {
        const double values[6] = {nugget, 4 * nugget, 100, 50, 0.5, 0.9};
        D(t == type ? values[a] : 0);
      }
  }
  VariogramModel CurrentModel(int type) const {
    VariogramModel m;
    m.fitted = true;
    m.modelType = type;
    m.majorRange[type - 1] = 100;
    m.effectiveRange[type - 1] = 100;
    return m;
  }

  // The older result table of one class set: rows of (distance, semivariance, Moran's I).
  void Table3(double shift) {
    for (int i = 0; i < kClasses; ++i) {
      D(kDist[i] + shift);
      D(kGamma[i]);
      D(kMoran[i]);
    }
  }
  void Pairs() {
    for (int i = 0; i < kClasses; ++i) L(3 - i);
  }
  void Table2() {
    for (int i = 0; i < kClasses; ++i) {
      D(0.7);
      D(0.3);
    }
  }

  void LagGroup(bool calculated) {
    D(25);   // active lag
    D(1);    // min distance
    D(35);   // max distance
    L(3);
    L(kClasses);
    F(true);
    D(10);
  }

  void PrimarySemivariance() {
    LagGroup(true);
    D(0.5);  // lag offset
    C("");
    F(true);  // calculated
    if (v_ < 7) I(0);
    F(false);
    F(true);
    if (v_ >= 7) {
      CurrentResults(true);
    } else {
      Table3(0);
      Pairs();
      Table2();
      if (v_ > 3.1108)
        for (int i = 0; i < kClasses; ++i) D(9);
      if (f_.data2D) {
        for (int d = 0; d < 4; ++d) Table3(d + 1);
        for (int d = 0; d < 4; ++d) Pairs();
        for (int d = 0; d < 4; ++d) Table2();
        for (int d = 0; d < 4; ++d) R_(FractalFit{2.2, 0.1, 0.8, 3, 1, 0.5, true});
        if (v_ > 3.1108)
          for (int d = 0; d < 4; ++d)
            for (int i = 0; i < kClasses; ++i) D(8);
        OlderModel(f_.anisoZType, 2);
      }
    }
    R_(FractalFit{2.5, 0.1, 0.9, 3, 1, 0.5, true});
    if (v_ >= 7) R_(CurrentModel(f_.isoZType));
    else OlderModel(f_.isoZType, 1);
    D(30);    // principal axis
    D(22.5);  // tolerance
    // Variance cloud without pairs.
    L(2);
    L(0);
    L(-1);
    D(10);
    D(0);
    D(-999);
    D(0);
    if (v_ >= 7) L(2);
    else if (v_ >= 5) C("Semivar2");
    if (v_ >= 7) L(1);
    L(-1);  // values help flag
  }

  void CurrentResults(bool twoDParts) {
    // The current layout (files from 7): fourteen isotropic arrays, then the directional ones.
    auto arrays = [&](int count) {
      for (int a = 0; a < count; ++a)
        for (int i = 0; i < kClasses; ++i) D(a == 2 ? kGamma[i] : kDist[i]);
    };
    arrays(4);
    Pairs();
    arrays(9);
    if (!twoDParts || !f_.data2D) return;
    for (int a = 0; a < 16; ++a)
      for (int i = 0; i < kClasses; ++i) D(1);
    for (int d = 0; d < 4; ++d) Pairs();
    for (int a = 0; a < 4; ++a)
      for (int i = 0; i < kClasses; ++i) D(1);
    for (int d = 0; d < 4; ++d) R_(FractalFit{});
    for (int a = 0; a < 32; ++a)
      for (int i = 0; i < kClasses; ++i) D(1);
    R_(CurrentModel(f_.anisoZType));
  }

  // The interpolation record before 9: 8, T, 6, T, 42, 6, 64, T, T, T, T, 32, T, T, 32, T,
  // T, 72, T, T, T, T.
  void OlderInterpolation(bool atPoints, std::int32_t level, std::int32_t firstMember) {
    L(firstMember);
    L(atPoints ? 1 : 0);
    T("/data/points.dat");
    L(0);   // output format 0: becomes native
    I(-1);  // the Integer after the output format
    T("Old kriging");
    L(level);
    D(2.5);   // interval
    D(1);     // block X
    D(1);     // block Y
    L(12);    // neighbours
    D(1000);  // search radius
    F(false);
    L(5);  // model choice out of range
    F(f_.data2D);
    for (int i = 0; i < 8; ++i) D(i + 100);
    for (int i = 0; i < 4; ++i) T("name");
    for (int i = 0; i < 4; ++i) D(i);
    T("x");
    T("y");
    for (double d : {11.0, 44.0, 0.1, 0.9}) D(d);  // estimate and error ranges
    T("z");
    T("e");
    for (double d : {0.0, 1.0, 2.0, 3.0, 6.0, 0.0, 0.0}) D(d);  // ... valid N, missing N, file valid N
    L(3);  // nx
    L(2);  // ny
    D(-99);
    for (int i = 0; i < 4; ++i) T("#0.00");
  }

  void OlderSimulation() {
    // 42 bytes, T, 2, T, 2, T, 8.
    L(1);
    L(2);
    L(50);
    F(true);
    L(1);
    F(true);
    L(4);
    D(0.5);
    D(0.25);
    F(true);
    T("/data/lvm.dat");
    F(false);
    T("");
    F(true);
    T("/data/cov.dat");
    D(0.6);
  }

  void Interpolation() {
    if (v_ < 9) {
      OlderInterpolation(true, 3, 1);
    } else {
      R_(InterpolationSettings{});
      R_(CokrigingSettings{});
    }
    C("/data/out.krg");
    C("");
    C("");
  }

  void Map() {
    if (v_ <= 3.1106) {
      F(f_.mapLoaded);
      C("dropped");
      for (int i = 0; i < 4; ++i) F(true);
      L(0);  // projection 0
      for (int i = 0; i < 6; ++i) F(false);
      L(2);  // weave
      F(true);
      for (int i = 0; i < 7; ++i) F(false);
      L(0);  // band count 0: 15
      L(3);  // palette
      const int bands = v_ >= 3.11 ? 17 : 16;
      for (int k = 0; k < bands; ++k) L(1000 + k);
      for (int k = 0; k < bands; ++k) D(k);
      for (int k = 0; k < bands; ++k) D(k / 10.0);
      if (v_ >= 3.11) I(0);
    } else {
      ContourDetails c;
      c.initialised = f_.mapLoaded;
      R_(c);
    }
    if (!f_.mapLoaded) return;
    C("/data/map.krg");
    L(1);  // native
    C("");
    if (v_ < 9) OlderInterpolation(false, 9, 2);
    else R_(InterpolationSettings{});
    if (v_ >= 7 && v_ < 9) OlderSimulation();
    if (v_ >= 9) R_(SimulationSettings{});
    if (v_ >= 7) L(2);  // method
    // 3 x 2 grid (3 values in one dimension), and its error grid (always for native input
    // before 7).
    const int cells = f_.data2D ? 6 : 3;
    for (int k = 0; k < cells; ++k) D(k + 0.5);
    if (v_ < 7)
      for (int k = 0; k < cells; ++k) D(k * 0.1);
    C("");
    L(0);
  }

  void Covariate() {
    F(f_.covariate);
    F(f_.covariate);
    if (f_.covariate) {
      const int m = 2;
      StatisticsRecord z2;
      z2.count = m;
      R_(z2);
      R_(z2);
      for (int k = 0; k < 4 * m; ++k) D(k);  // co-located, both
      L(1);
      L(0);
      D(0);
      D(10);
      D(0);
      D(5);
      for (double b : {0.0, 10.0, 0.0, 5.0}) D(b);
      for (int k = 0; k < 2 * m; ++k) L(k + 1);
      for (int k = 0; k < 2 * m; ++k) T("c");
      if (v_ >= 7 && v_ < 9)
        for (int k = 0; k < 2 * m; ++k) D(-1);
      L(5);
      C("Copper");
      L(0);
      L(1);
      L(1);
      L(1);
      D(0);
      D(0);
      D(0);
      D(9);
      D(-999);
      D(-999);
      L(0);
      for (int g = 0; g < 8; ++g) R_(GraphDetails{});
      R_(PostingLevels{});
      R_(ContourDetails{});
      // Z2 lag settings and results.
      CovariateLag();
      CovariateResults();
      IsoFitAndModel(f_.isoZ2Type);
      D(40);
      D(22.5);
      L(0);
      F(false);
      for (int g = 0; g < 5; ++g) R_(GraphDetails{});
      if (v_ < 7) R_(GraphDetails{});
      R_(RegressionRecord{});
      CovariateLag();
      CovariateResults();
    }
    IsoFitAndModel(f_.isoXType);
  }
  void CovariateLag() {
    LagGroup(true);
    C("");
    F(true);
    if (v_ < 7) I(0);
    F(false);
    F(true);
  }
  void CovariateResults() {
    if (v_ >= 7) return CurrentResults(true);
    Table3(0);
    Pairs();
    if (!f_.data2D) return;
    for (int d = 0; d < 4; ++d) Table3(0);
    for (int d = 0; d < 4; ++d) Pairs();
    OlderModel(2, 1);  // an anisotropic linear-to-sill model: cleared without a word
  }
  void IsoFitAndModel(int type) {
    if (v_ >= 7) {
      R_(FractalFit{});
      R_(CurrentModel(type));
    } else {
      OlderModel(type, 1);
    }
  }

  void VariogramRecords(int kind) {
    for (int d = 0; d < 5; ++d) {
      GraphDetails g;
      g.initialized = true;
      g.titleText = "kind " + std::to_string(kind);
      g.legendInteriorColor = kind == 1 && d == 0 ? f_.variogramLegend : f_.storedFace;
      g.plotInteriorColor = MakeRgb(1, 2, 3);
      g.footnoteText = "note";
      g.xAxis.titleFontName = "Times";
      g.xAxis.titleFontSize = 11;
      g.yAxis.valueFontName = "Courier";
      R_(g);
    }
  }

  void SectionC() {
    if (v_ >= 5) {
      D(60);
      D(22.5);
      L(0);
      I(0);
      for (int d = 0; d < 5; ++d) R_(GraphDetails{});
      if (v_ < 7) R_(GraphDetails{});
      R_(GraphDetails{});
      R_(GraphDetails{});
      R_(ContourDetails{});
      if (v_ >= 9) {
        L(0);
        R_(CokrigingSettings{});
      } else {
        I(-1);  // co-kriging switch
        L(1);   // cross model choice
        L(0);   // Z2 model choice
        L(0);   // run type
      }
      for (int i = 0; i < 4; ++i) R_(IdwSettings{});
      if (v_ >= 9) R_(SimulationSettings{});
      else if (v_ >= 7) OlderSimulation();
    }
    const int kinds[11] = {1, 10, 11, 3, 2, 6, 7, 4, 5, 8, 9};
    for (int slot = 0; slot < 11; ++slot) {
      if (slot == 3 && v_ <= 3.1108) continue;
      if (slot >= 4 && v_ < 7) continue;
      VariogramRecords(kinds[slot]);
      if (v_ >= 7) {
        for (int g = 0; g < 10; ++g) R_(GraphDetails{});
      } else {
        R_(GraphDetails{});
      }
    }
    GraphDetails map;
    map.xAxis.titleFontSize = 30;
    map.legacyHeightWidth = 0.75;
    R_(GraphDetails{});  // polygon map
    R_(map);
    R_(GraphDetails{});  // cloud
    GraphDetails freq;
    freq.initialized = true;  // annotation kind 0: drawn afresh
    R_(freq);
    freq.chartKind = kChartBar;
    R_(freq);
    if (v_ > 3.111) {
      L(1);
      for (int g = 0; g < 4; ++g) R_(GraphDetails{});
    }
    R_(GraphDetails{});  // 2-D posting of Z
    if (v_ > 3.1109) R_(PostingLevels{});
    if (v_ > 3.1106) {
      ContourDetails c;
      c.initialised = true;
      R_(c);
    }
    if (v_ >= 7) {
      R_(GraphDetails{});
      R_(GraphDetails{});
    }
    // Worksheet blocks: data, frequency listing, the grid points (before 9), polygons, lag
    // intervals, an older block (before 7.012), cloud listing; from 4 the regression
    // listing, the cross variable's intervals, an older block (before 7.012), the Z2
    // frequency listing, an older block (before 7), the Z2 intervals, an older block (before
    // 7.012) and the cross-validation values.
    const std::string oldBytes = "old spreadsheet bytes";
    Block(f_.dataWorksheetBlock ? oldBytes : "");
    Block("");
    if (v_ < 9) Block(oldBytes);  // grid points
    Block("");
    Block("");
    if (v_ < 7.012) Block(oldBytes);
    Block("");
    if (v_ >= 4) {
      Block("");
      Block("");
      if (v_ < 7.012) Block(oldBytes);
      Block("");
      if (v_ < 7) Block(oldBytes);
      Block("");
      if (v_ < 7.012) Block(oldBytes);
      Block(v_ >= 5.3 ? "" : oldBytes);  // cross validation values, last in files before 5.3
    }
    if (v_ < 5.3) return;
    R_(ChartStyle{});
    for (int slot = 0; slot < 11; ++slot) {
      if (slot >= 4 && v_ < 7) continue;
      for (int d = 0; d < 5; ++d) {
        ChartStyle c;
        c.initialized = true;
        c.modelLineWidth = kinds[slot];
        R_(c);
      }
      if (slot == 0 || v_ >= 7) {
        if (v_ >= 7 && slot > 0)
          for (int k = 0; k < 10; ++k) R_(ChartStyle{});
      }
      if (v_ < 7) R_(ChartStyle{});  // dropped
    }
    for (int k = 0; k < 20; ++k) R_(ChartStyle{});
    for (int k = 0; k < 5; ++k) R_(ChartStyle{});
    if (v_ < 7) R_(ChartStyle{});
    for (int k = 0; k < 5; ++k) R_(ChartStyle{});
    if (v_ < 7) R_(ChartStyle{});
    R_(ChartStyle{});
    R_(ChartStyle{});
    for (int k = 0; k < 2; ++k) {
      R_(GraphDetails{});
      R_(PostingLevels{});
      R_(ChartStyle{});
    }
    for (int k = 0; k < 4; ++k) {
      R_(GraphDetails{});
      R_(ChartStyle{});
    }
    GraphDetails last;
    last.titleText = f_.lastTitle;
    last.xAxis.titleFontSize = 24;
    R_(last);
  }

  OlderFixture f_;
  double v_;
  std::string out_;
  ParameterWriter w_;
};

inline std::string OlderFile(const OlderFixture& f) { return OlderFileWriter(f).Write(); }

}  // namespace zq::test
