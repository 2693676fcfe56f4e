// A cell or box that takes a number drops a typed character that cannot belong to one, as the
// user types it: "12x" reads 12, "1a2" 12 and "-3e2" -300, in every cell of the secondary-data
// sheets (each purpose) and of the lag class interval sheets, and in every number box of every
// window (a whole-number box also drops ","). Each value is typed where the keyboard is after a
// click, then Enter or Tab; the text before leaving is the typed text without the dropped
// characters, and the value stored and shown is its number, without a message.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "box_windows_qt.h"
#include "frequency/frmFreqZ.h"
#include "graph_settings/frmGraphAnnotate.h"
#include "interpolation/interpolation_state.h"
#include "interpolation_window/frmKrigUniformGrid.h"
#include "interpolation_window/frmZEstBounds.h"
#include "maps/frmMap.h"
#include "maps/frmMapContours.h"
#include "maps/frmMapGraphKL.h"
#include "models/frmModel.h"
#include "posting/frmPosting.h"
#include "posting/frmPostingIntervals.h"
#include "preferences/frmPreferences.h"
#include "preferences/preference_rules.h"
#include "semivariance/semivariance_vars.h"
#include "number_sheets_qt.h"
#include "statistics/frmMain.h"
#include "worksheet/frmFilter.h"

namespace zq::test {
namespace {

// A value typed: the keys, the text they leave before the box or cell is left, and the number
// stored and shown afterwards.
struct Typed {
  std::string keys;
  std::string kept;
  double value;
};
using Values = std::vector<Typed>;

// A number typed with a stray letter, for boxes and cells that take any real number.
const Values kReal = {{"12x", "12", 12}, {"1a2", "12", 12}, {"-3e2", "-3e2", -300}};
// Boxes that take positive numbers, or whole numbers through the real-number filter.
const Values kPositive = {{"12x", "12", 12}, {"1a2", "12", 12}, {"3e1x", "3e1", 30}};
// Whole-number boxes: their filter drops "," too.
const Values kWhole = {{"12x", "12", 12}, {"1a2", "12", 12}, {"1,2", "12", 12}};
// Whole-number boxes of a small range (decimals, numbers of classes).
const Values kDigit = {{"5x", "5", 5}, {"a4", "4", 4}, {"3,", "3", 3}};
// Fractions of 1.
const Values kFraction = {{".5x", ".5", 0.5}, {"0a.2", "0.2", 0.2}, {"7e-1", "7e-1", 0.7}};

// A number box: what the user types into it, and where its value is stored (none: the box is
// only read when its window is left).
struct NumberBox {
  QLineEdit* box;
  Values values;
  std::function<double()> stored = {};
};

class TypedNumbers {
 public:
  explicit TypedNumbers(TestServices& services) : services_(services) {}

  // Each value typed into each box after a click into it, replacing its text, then Tab.
  void Expect(const std::vector<NumberBox>& boxes) {
    for (const NumberBox& b : boxes) {
      ASSERT_NE(b.box, nullptr);
      const std::string name = b.box->objectName().toStdString();
      for (const Typed& t : b.values) {
        SCOPED_TRACE(name + " typed " + t.keys);
        ASSERT_TRUE(b.box->isEnabled() && !b.box->isReadOnly()) << "the box takes no typing here";
        InFrontOfTheOthers(b.box);
        QWidget* pressed = ClickThroughWindow(b.box);
        ASSERT_EQ(pressed, b.box) << "the keyboard is in " << (pressed ? pressed->objectName().toStdString() : "none")
                                  << (services_.messages.shown.empty() ? "" : ", " + services_.messages.shown.back().text);
        const size_t messages = services_.messages.shown.size();
        SelectAllText();
        PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        TypeKeys(QString::fromStdString(t.keys));
        EXPECT_EQ(b.box->text().toStdString(), t.kept);
        PressTab();
        EXPECT_DOUBLE_EQ(NumberIn(b.box->text()), t.value) << "shown: " << b.box->text().toStdString();
        if (b.stored) {
          EXPECT_DOUBLE_EQ(b.stored(), t.value) << "stored";
        }
        EXPECT_EQ(services_.messages.shown.size(), messages) << services_.messages.shown.back().text;
      }
    }
  }

 private:
  TestServices& services_;
};

// ---------------------------------------------------------------- sheets

class TypedSheetNumbers : public NumberSheetsTest, public ::testing::WithParamInterface<SheetRow> {};

// Each value typed into the cell after a click in it, then Enter (the last one Tab): the
// editor holds what the keys left, and the cell stores and shows its number. A key dropped
// first starts no entry: the next digit does.
TEST_P(TypedSheetNumbers, ACellDropsTheKeysOfNoNumber) {
  const SheetRow& r = GetParam();
  Worksheet* ss = r.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(ss, nullptr) << (services.messages.shown.empty() ? "" : services.messages.shown.back().text);
  Values values = kReal;
  values.push_back({"x7", "7", 7});
  for (size_t i = 0; i < values.size(); ++i) {
    const Typed& t = values[i];
    SCOPED_TRACE(t.keys);
    ASSERT_EQ(ClickCell(ss, r.row, r.col), ss) << "the click left the keyboard elsewhere";
    const size_t messages = services.messages.shown.size();
    TypeKeys(QString::fromStdString(t.keys));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && ss->IsCellEditor(editor)) << "no entry under way";
    EXPECT_EQ(editor->text().toStdString(), t.kept);
    if (i + 1 < values.size()) PressKey(Qt::Key_Return);
    else PressTab();
    SettleWindows();
    EXPECT_DOUBLE_EQ(ss->sheet().Value(r.row, r.col), t.value) << "stored";
    EXPECT_DOUBLE_EQ(NumberIn(ss->DisplayText(r.row, r.col)), t.value)
        << "shown: " << ss->DisplayText(r.row, r.col).toStdString();
    EXPECT_EQ(services.messages.shown.size(), messages) << services.messages.shown.back().text;
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, TypedSheetNumbers, ::testing::ValuesIn(SheetsOfNumbersOnly()),
                         [](const ::testing::TestParamInfo<SheetRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- boxes

class TypedBoxNumbers : public SampleProjectTest {
 protected:
  void SetUp() override {
    SampleProjectTest::SetUp();
    top->resize(1100, 760);
    InFront(top.get());
  }
  TypedNumbers numbers{services};
};

// Graph Settings over the chart in front: each box of a number that its chart shows (a 3-d map
// with `threeD`), the axes' ranges user-defined. Closed by OK.
void GraphSettingsNumbers(TypedNumbers& numbers, frmTop& top, bool threeD) {
  DriveDialog<frmGraphAnnotate>([&] { top.ExecuteToolCommand("ID_EditGraph"); }, [&](frmGraphAnnotate& g) {
    std::vector<NumberBox> boxes;
    auto add = [&](QLineEdit* b, const Values& v) {
      if (Reachable(b, &g)) boxes.push_back({b, v});
    };
    add(g.txtLinesModelWidth, kWhole);
    for (int a = 0; a < 3; ++a) {
      auto& c = g.axis[a];
      if (Reachable(c.optOrigin[1], &g) && !c.optOrigin[1]->isChecked()) ClickMark(c.optOrigin[1]);
      if (a == 2 && threeD) {
        // A 3-d axis is no narrower than the data.
        add(c.txtMin, {{"-3e2", "-3e2", -300}, {"-1a2", "-12", -12}, {"-12x", "-12", -12}});
        add(c.txtMax, {{"9e3x", "9e3", 9000}, {"2a0000", "20000", 20000}, {"12000x", "12000", 12000}});
      } else {
        add(c.txtMin, kReal);
        add(c.txtMax, kPositive);  // above the minimum
      }
      add(c.txtMajor, kWhole);
      add(c.txtMinor, kWhole);
      add(c.txtDecimals, kDigit);
    }
    add(g.txtNumberofBars, kWhole);
    add(g.txtSymbolSize, kWhole);
    add(g.txtSurfaceWireframeWeave, kWhole);
    add(g.txtNumberOfContours, kWhole);
    add(g.txtHeightWidth, kFraction);
    EXPECT_FALSE(boxes.empty());
    numbers.Expect(boxes);
    ClickThroughWindow(g.cmdExit);
  });
}

// The child windows of the sample project and the dialogs that open over them.
TEST_F(TypedBoxNumbers, EveryNumberBoxDropsTheKeysOfNoNumber) {
  AnalysisState& s = State();
  {
    SCOPED_TRACE("variogram window");
    auto* w = static_cast<frmAutocor*>(ShownByCommand("ID_VariogramZ"));
    ASSERT_NE(w, nullptr);
    // The model windows first: a new lag setting erases the results they need.
    for (bool aniso : {false, true}) {
      SCOPED_TRACE(aniso ? "anisotropic model" : "isotropic model");
      const VariogramModel& m = aniso ? s.semModelAnisoZ : s.semModelIsoZ;
      DriveDialog<frmModel>([&] { ClickOn(aniso ? w->cmdAnisoModel : w->cmdIsoModel); }, [&](frmModel& model) {
        const int t = m.modelType - 1;
        ASSERT_GE(t, 0);
        std::vector<NumberBox> boxes = {
            {model.txtSill, {{"9e4x", "9e4", 90000}, {"8a0000", "80000", 80000}, {"85000x", "85000", 85000}},
             [&, t] { return m.sill[t]; }},
            {model.txtNugget, kPositive, [&, t] { return m.nugget[t]; }},
            {model.txtRangeMajor, {{"5x0", "50", 50}, {"6a0", "60", 60}, {"7e1", "7e1", 70}},
             [&, t] { return m.effectiveRange[t]; }}};
        if (aniso) boxes.push_back({model.txtRangeMinor, kPositive, [&, t] { return m.effectiveMinorRange[t]; }});
        numbers.Expect(boxes);
        ClickThroughWindow(model.cmdExit);
      });
    }
    LagSettings& lag = s.semLagSettingsZ;
    numbers.Expect({{w->txtActiveLag, {{"9x0", "90", 90}, {"8a0", "80", 80}, {"1e2", "1e2", 100}},
                     [&] { return lag.activeLag; }},
                    {w->txtActiveStep, kPositive, [&] { return lag.lagInterval; }},
                    {w->txtSemAxis, kPositive, [&] { return lag.principalAxis; }},
                    {w->txtSemAxisTolerance, kPositive, [&] { return lag.axisTolerance; }}});
  }
  {
    SCOPED_TRACE("anisotropy map");
    frmAnisoMap* w = OpenAzimuthOfZ(*top);
    ASSERT_NE(w, nullptr);
    numbers.Expect({{w->txtAzimuth, kPositive}});
  }
  {
    SCOPED_TRACE("variance cloud");
    frmCloud* w = OpenCloudOfZ(*top);
    ASSERT_NE(w, nullptr);
    // Within the classes that hold pairs.
    numbers.Expect({{w->txtCloudLag, {{"2x", "2", 2}, {"a1", "1", 1}, {"3,", "3", 3}},
                     [&] { return double(s.cloudLagClass); }}});
  }
  {
    SCOPED_TRACE("posting window and its dialogs");
    auto* w = static_cast<frmPosting*>(ShownByCommand("ID_QuantilesZ"));
    ASSERT_NE(w, nullptr);
    const PostingLevels& levels = s.graphPosting2dZLevels;
    numbers.Expect({{w->txtNumberOfBreaks, kDigit, [&] { return double(levels.numberOfBreaks); }}});
    DriveDialog<frmPostingIntervals>([&] { ClickOn(w->cmdDefine); }, [&](frmPostingIntervals& p) {
      // The first break: from the lowest value up to the second break.
      numbers.Expect({{p.txtValue[0], {{"12x", "12", 12}, {"1a2", "12", 12}, {"3e0x", "3e0", 3}},
                       [&] { return s.graphCurrentLevels.breakValues[0]; }},
                      {p.txtSize[0], kWhole, [&] { return double(s.graphCurrentDetails.symbolSize[1]); }}});
      ClickThroughWindow(p.cmdExit);
    });
    w->ShowWindow();
    LetEventsRun();
    GraphSettingsNumbers(numbers, *top, false);
  }
  {
    SCOPED_TRACE("histogram's Graph Settings");
    ASSERT_NE(ShownByCommand("ID_FrequencyZ"), nullptr);
    GraphSettingsNumbers(numbers, *top, false);
  }
  {
    SCOPED_TRACE("variogram's Graph Settings");
    auto* a = static_cast<frmAutocor*>(ShownByCommand("ID_VariogramZ"));
    ASSERT_NE(a, nullptr);
    ClickOn(a->IsoExpandButton(1));
    LetEventsRun();
    GraphSettingsNumbers(numbers, *top, false);
  }
  {
    SCOPED_TRACE("Preferences");
    DriveDialog<frmPreferences>([&] { top->ExecuteToolCommand("ID_Preferences"); }, [&](frmPreferences& p) {
      std::vector<NumberBox> boxes;
      // The drift's format takes its keys unfiltered.
      for (int row = 0; row < kFormatDrift; ++row) {
        auto& f = p.format[row];
        if (!Reachable(f.opt[1], &p)) continue;
        if (!f.opt[1]->isChecked()) ClickMark(f.opt[1]);
        if (Reachable(f.txt, &p)) boxes.push_back({f.txt, row <= kFormatY ? kDigit : Values{{"5x", "5", 5}, {"a4", "4", 4}}});
      }
      boxes.push_back({p.txtMissingValueIndicator, kReal});
      boxes.push_back({p.txtIDWPower, kPositive});
      boxes.push_back({p.txtIDWSmoothing, kPositive});
      boxes.push_back({p.activeLagPercent.txt, {{"4x0", "40", 40}, {"5a0", "50", 50}, {"3e1", "3e1", 30}}});
      boxes.push_back({p.nLagIntervals.txt, kPositive});
      boxes.push_back({p.nSubsamples.txt, {{"5000x", "5000", 5000}, {"4a000", "4000", 4000}}});
      boxes.push_back({p.nSimulations.txt, kPositive});
      boxes.push_back({p.wsDataDecimals.txt, {{"5x", "5", 5}, {"a4", "4", 4}}});
      // A column of its own for each role; the covariate's is emptied again, so that the drift's
      // box takes a column too.
      for (size_t b = 0; b < p.txtColumn.size(); ++b) {
        const int n = 20 + int(b);
        const std::string digits = std::to_string(n);
        Values v = {{digits + "x", digits, double(n)}, {digits.substr(0, 1) + "a" + digits.substr(1), digits, double(n)}};
        if (b == kColumnZ2) v.push_back({"0x", "0", 0});
        boxes.push_back({p.txtColumn[b], v});
      }
      numbers.Expect(boxes);
      ClickThroughWindow(p.cmdCancel);
    });
  }
  {
    SCOPED_TRACE("map window");
    frmMap* w = OpenDrawn3dMap(*top, dir_ / "kriged.krg");
    ASSERT_NE(w, nullptr);
    numbers.Expect({{w->txtNumberOfContours, kWhole}, {w->txtSurfaceWireframeWeave, kWhole}});
    DriveDialog<frmMapContours>([&] { ClickOn(w->cmdContoursDefine); }, [&](frmMapContours& c) {
      numbers.Expect({{c.txtContourValue[0], kReal}});  // the missing value's level
      ClickThroughWindow(c.cmdExit);
    });
    frmMapGraphKL* image = frmMapGraphKL::Existing();
    ASSERT_TRUE(image && image->isShown());
    image->ShowWindow();
    LetEventsRun();
    GraphSettingsNumbers(numbers, *top, true);
  }
  {
    SCOPED_TRACE("interpolation window's dialogs and secondary-data boxes");
    auto* k = static_cast<frmKrig*>(ShownByCommand("ID_Krig"));
    ASSERT_NE(k, nullptr);
    ClickMark(k->optInterpolationGrid[0]);
    DriveDialog<frmKrigUniformGrid>([&] { ClickOn(k->cmdDefineUniformGrid); }, [&](frmKrigUniformGrid& g) {
      std::vector<NumberBox> boxes;
      for (int a = 0; a < 2; ++a) {
        boxes.push_back({g.txtRequestedMin[a], kPositive});
        boxes.push_back({g.txtRequestedMax[a], {{"25x0", "250", 250}, {"2a40", "240", 240}, {"2.5e2", "2.5e2", 250}}});
        boxes.push_back({g.txtDistanceInterval[a], {{"5x", "5", 5}, {"a4", "4", 4}, {"1e1", "1e1", 10}}});
        boxes.push_back({g.txtNumberOfPoints[a], kWhole});
      }
      numbers.Expect(boxes);
      ClickThroughWindow(g.cmdCancel);
    });
    Tick(k->chkBoundZ);
    DriveDialog<frmZEstBounds>([&] { ClickOn(k->cmdDefineZBounds); }, [&](frmZEstBounds& b) {
      numbers.Expect({{b.txtZEstMin, kReal, [&] { return s.krgSettings.zEstMin; }},
                      {b.txtZEstMax, {{"9e3x", "9e3", 9000}, {"2a000", "2000", 2000}, {"1e4", "1e4", 10000}},
                       [&] { return s.krgSettings.zEstMax; }}});
      ClickThroughWindow(b.cmdOK);
    });

    // The block size of specified grid points.
    ClickMark(k->optInterpolationGrid[1]);
    ClickOn(k->cmdDefineGrid);
    frmSecondaryDataWS* points = frmSecondaryDataWS::Existing(kSecGridPoints);
    ASSERT_NE(points, nullptr);
    numbers.Expect({{points->txtBlockSizeX, kPositive, [&] { return s.krgSettings.blockSizeX; }},
                    {points->txtBlockSizeY, kPositive, [&] { return s.krgSettings.blockSizeY; }}});
    ClickThroughWindow(points->cmdExit);
    // The co-located covariate's regression and variance reduction factor.
    ClickMark(k->optSimKrigingType[3]);
    ClickOn(k->cmdSimKrigingSecondaryData);
    frmSecondaryDataWS* covariate = frmSecondaryDataWS::Existing(kSecCovariate);
    ASSERT_NE(covariate, nullptr);
    numbers.Expect({{covariate->txtRegression, kFraction, [&] { return s.simSettings.colocatedCorrelation; }},
                    {covariate->txtVarianceReductionFactor, kFraction,
                     [&] { return s.simSettings.varianceReductionFactor; }}});
    ClickThroughWindow(covariate->cmdExit);
  }
  {
    SCOPED_TRACE("Worksheet Filter");
    top->ExecuteToolCommand("ID_WindowDataWorksheet");
    LetEventsRun();
    DriveDialog<frmFilter>([&] { ClickOn(ws()->cmdFilter); }, [&](frmFilter& f) {
      double* mins[] = {&s.wsFilterXMin, &s.wsFilterYMin, &s.wsFilterZMin, &s.wsFilterZ2Min};
      double* maxs[] = {&s.wsFilterXMax, &s.wsFilterYMax, &s.wsFilterZMax, &s.wsFilterZ2Max};
      std::vector<NumberBox> boxes;
      for (int v = 0; v < 4; ++v) {
        if (!Reachable(f.txtMin[v], &f)) continue;
        boxes.push_back({f.txtMin[v], kReal, [p = mins[v]] { return *p; }});
        boxes.push_back({f.txtMax[v], kPositive, [p = maxs[v]] { return *p; }});
      }
      EXPECT_GE(boxes.size(), 6u);
      numbers.Expect(boxes);
      ClickThroughWindow(f.cmdCancel);
    });
  }
  {
    SCOPED_TRACE("File Import Properties and Assign Fields");
    WithImportDialogs(
        *top, services,
        [&](frmDataImportProperties& props) {
          // A number for the missing values too.
          props.boxMissingValues->setCurrentIndex(1);
          emit props.boxMissingValues->activated(1);
          numbers.Expect({{props.txtFixedNumber, kPositive, [&] { return double(s.baseImport.HeaderNumFixed); }},
                          {props.txtMissingValueNumber, kReal, [&] { return s.baseImport.NumericMissing; }}});
          ClickThroughWindow(props.cmdCancel);
        },
        [&](frmDataImportWSAssign& assign) {
          std::vector<NumberBox> boxes;
          for (QLineEdit* b : assign.txt)
            if (Reachable(b, &assign)) boxes.push_back({b, kWhole});
          EXPECT_GE(boxes.size(), 5u);
          numbers.Expect(boxes);
          ClickThroughWindow(assign.cmdCancel);
        });
  }
  {
    SCOPED_TRACE("Assign Fields of a secondary data import");
    WithSecondaryAssign(*top, services, [&](frmDataImportWSAssignSecondary& assign) {
      std::vector<NumberBox> boxes;
      for (QLineEdit* b : assign.txt)
        if (Reachable(b, &assign)) boxes.push_back({b, kWhole});
      EXPECT_GE(boxes.size(), 3u);
      numbers.Expect(boxes);
      ClickThroughWindow(assign.cmdCancel);
    });
  }
  // Last: the transformation it takes erases the variogram results of Z.
  {
    SCOPED_TRACE("Data Summary");
    auto* w = static_cast<frmMain*>(ShownByCommand("ID_SummaryStatisticsZ"));
    ASSERT_NE(w, nullptr);
    ClickMark(w->optZTransform[kTransformSqrt]);
    numbers.Expect({{w->txtZTransformOffset, kPositive, [&] { return s.sqrtOffsetZ; }}});
  }
}

// With a covariate: every number box of the interpolation window (the covariate's search and
// cokriging too), of the covariate's and the cross variable's variogram windows and of the
// covariate's Data Summary.
class TypedCovariateBoxNumbers : public CovariateSampleTest {
 protected:
  TypedNumbers numbers{services};
};

TEST_F(TypedCovariateBoxNumbers, EveryNumberBoxDropsTheKeysOfNoNumber) {
  AnalysisState& s = State();
  {
    SCOPED_TRACE("interpolation window");
    auto* w = static_cast<frmKrig*>(ShownByCommand("ID_Krig"));
    ASSERT_NE(w, nullptr);
    InterpolationSettings& K = s.krgSettings;
    CokrigingSettings& C = s.krgCokrigSettings;
    // Simple kriging with a constant mean, round octant searches of their own for the
    // covariate, multigrid simulation.
    ClickMark(w->optKrigType[1]);
    ClickMark(w->optKrigSimpleType[0]);
    if (w->chkSearchSameAsPrimary->isChecked()) ClickMark(w->chkSearchSameAsPrimary);
    for (auto& c : w->search) {
      ClickMark(c.optSearchShape[0]);
      Tick(c.chkSearchOctant);
    }
    Tick(w->chkUseMultigrid);
    std::vector<NumberBox> boxes = {
        {w->txtSimpleKrigingMean, kReal, [&] { return K.skMean; }},
        {w->txtKrigDiscretizationGridX, kPositive, [&] { return double(K.discretizationX); }},
        {w->txtKrigDiscretizationGridY, kPositive, [&] { return double(K.discretizationY); }},
        {w->txtCoKrigDiscretizationGridX, kPositive, [&] { return double(C.discretizationX); }},
        {w->txtCoKrigDiscretizationGridY, kPositive, [&] { return double(C.discretizationY); }},
        {w->txtNSimulations, kPositive, [&] { return double(s.simSettings.nSimulations); }},
        {w->txtNMultiGrids, kPositive, [&] { return double(s.simSettings.nMultigrids); }},
        {w->txtSimProbabilityThreshold, kReal, [&] { return s.simSettings.probabilityThreshold; }},
        {w->txtPower, kPositive, [&] { return s.idwSettings.power; }},
        {w->txtSmoothing, kPositive, [&] { return s.idwSettings.smoothing; }},
    };
    std::vector<NumberBox> elliptical;
    for (int t = 0; t < 2; ++t) {
      auto& c = w->search[t];
      boxes.push_back({c.txtMaxNeighbors, kWhole, [&, t] { return double(t == 0 ? K.maxNeighbors : C.maxNeighbors); }});
      boxes.push_back({c.txtMinNeighbors, {{"5x", "5", 5}, {"a4", "4", 4}, {"1,0", "10", 10}},
                       [&, t] { return double(t == 0 ? K.minNeighbors : C.minNeighbors); }});
      boxes.push_back({c.txtSearchRadius, kPositive, [&, t] { return t == 0 ? K.searchRadius : C.searchRadius; }});
      boxes.push_back({c.txtSearchOctantMaximum, kPositive,
                       [&, t] { return double(t == 0 ? K.octantMax : C.octantMax); }});
      elliptical.push_back({c.txtSearchRadiusLength, kPositive, [&, t] { return t == 0 ? K.searchLength : C.searchLength; }});
      elliptical.push_back({c.txtSearchRadiusWidth, kPositive, [&, t] { return t == 0 ? K.searchWidth : C.searchWidth; }});
      elliptical.push_back({c.txtSearchAngle, kPositive, [&, t] { return t == 0 ? K.searchAngle : C.searchAngle; }});
    }
    numbers.Expect(boxes);
    // Elliptical searches: their axes and angle.
    for (auto& c : w->search) ClickMark(c.optSearchShape[1]);
    numbers.Expect(elliptical);
    // Indicator kriging: its cutoff.
    ClickMark(w->optKrigType[0]);
    Tick(w->chkKrigIndicator);
    numbers.Expect({{w->txtKrigCutoff, kPositive, [&] { return K.cutoffs[0]; }}});
  }
  for (AnalysisVariable v : {AnalysisVariable::Z2, AnalysisVariable::X}) {
    SCOPED_TRACE(v == AnalysisVariable::Z2 ? "variogram window of Z2" : "variogram window of X");
    auto* w = static_cast<frmAutocor*>(ShownByCommand(v == AnalysisVariable::Z2 ? "ID_VariogramZ2" : "ID_VariogramX"));
    ASSERT_NE(w, nullptr);
    LagSettings& lag = VarsOf(s, v).lag;
    numbers.Expect({{w->txtActiveLag, {{"9x0", "90", 90}, {"8a0", "80", 80}, {"1e2", "1e2", 100}},
                     [&] { return lag.activeLag; }},
                    {w->txtActiveStep, kPositive, [&] { return lag.lagInterval; }},
                    {w->txtSemAxis, kPositive, [&] { return lag.principalAxis; }},
                    {w->txtSemAxisTolerance, kPositive, [&] { return lag.axisTolerance; }}});
  }
  {
    SCOPED_TRACE("Data Summary of Z2");
    auto* w = static_cast<frmMain*>(ShownByCommand("ID_SummaryStatisticsZ2"));
    ASSERT_NE(w, nullptr);
    ClickMark(w->optZTransform[kTransformSqrt]);
    numbers.Expect({{w->txtZTransformOffset, kPositive, [&] { return s.sqrtOffsetZ2; }}});
  }
}

}  // namespace
}  // namespace zq::test
