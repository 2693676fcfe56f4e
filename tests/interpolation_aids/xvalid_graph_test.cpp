// The cross-validation graph's chart and footnote and the values list, without a window. The
// footnote's regression is checked against R's lm() on the same arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/analysis_state.h"
#include "interpolation/validation_results.h"
#include "interpolation_aids/xvalid_graph.h"
#include "interpolation_aids/xvalid_list.h"
#include "support/scripted_services.h"

namespace zq::test {
namespace {

// Feeds made-up validation points through the same begin, append, finish calls for every test,
// then draws or lists them from the shared state.
class XValidTest : public ServicesTest {
 protected:
  // Needs act to be at least as long as est, since the loop counts by est. Point i gets record
  // number i + 3, X 10 * i, Y 5 * i and the ID "S" plus i; later expectations rely on these
  // numbers.
  void Fill(const std::vector<double>& est, const std::vector<double>& act, bool twoD = true, bool ids = false) {
    BeginValidation(static_cast<int>(est.size()), twoD, ids, ValidationRecords::DataRows);
    for (std::size_t i = 0; i < est.size(); ++i)
      AppendValidationPoint(est[i], act[i], static_cast<long>(i + 3), 10.0 * i, 5.0 * i, "S" + std::to_string(i));
    // The regression in the state is read right after this call, so the run must be finished
    // before any chart or footnote is asked for.
    FinishValidation();
  }
  // Draws over the chart of the draw before, as the window does.
  chart::Chart2D Build(std::string mode) { return drawn = BuildCrossValidationChart(mode, State(), drawn); }
  // The last chart drawn. Build hands it to the next draw and then overwrites it.
  chart::Chart2D drawn;
};

TEST_F(XValidTest, FootnoteEqualsRsLinearModel) {
  // A fixed seed keeps the arrays the same from run to run.
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 2);
  std::vector<double> est, act;
  for (int i = 0; i < 40; ++i) {
    est.push_back(10 + i * 0.7 + noise(rng));
    act.push_back(2 + 0.9 * est.back() + noise(rng));
  }
  // Must be set before Fill, because the prediction error is sqrt(1 - r2) times this deviation;
  // the R script repeats the 4.25.
  State().statsZOriginal.standardDeviation = 4.25;
  Fill(est, act);
  const ValidationRegression& r = State().xvalRegression;
  // Without R the test ends here, so the footnote comparison further down is skipped too.
  if (std::system("Rscript --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "Rscript is not installed: the regression is not compared with R's lm()";
  // The process number keeps test processes running at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zq_xvalid_lm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Both streams live in this inner block so that they are flushed and closed before R opens the
    // files.
    std::ofstream data(dir / "xy.txt");
    // Seventeen significant digits carry a double through text unchanged; fewer would spoil the
    // tolerances of 1e-12.
    data.precision(17);
    for (std::size_t i = 0; i < est.size(); ++i) data << est[i] << " " << act[i] << "\n";
    std::ofstream script(dir / "lm.R");
    // V1 is the estimate and V2 the actual value, so actual is regressed on estimated. The script
    // prints intercept, slope, slope error, r2 and prediction error, one per line, in the order
    // they are read back.
    script << "d <- read.table('" << (dir / "xy.txt").string() << "')\n"
           << "s <- summary(lm(V2 ~ V1, data = d))\n"
           << "cat(sprintf('%.15g', c(coef(s)[1, 1], coef(s)[2, 1], coef(s)[2, 2], s$r.squared,"
           << " sqrt(1 - s$r.squared) * 4.25)), sep = '\\n')\n";
  }
  FILE* p = popen(("Rscript " + (dir / "lm.R").string()).c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  std::filesystem::remove_all(dir);
  std::istringstream in(out);
  double intercept = 0, slope = 0, slopeSE = 0, r2 = 0, predictionSE = 0;
  // If R printed an error or too few numbers the extraction fails, and the test stops with the raw
  // output.
  ASSERT_TRUE(in >> intercept >> slope >> slopeSE >> r2 >> predictionSE) << out;
  EXPECT_NEAR(r.intercept, intercept, 1e-10);
  EXPECT_NEAR(r.slope, slope, 1e-12);
  EXPECT_NEAR(r.slopeSE, slopeSE, 1e-12);
  EXPECT_NEAR(r.r2, r2, 1e-12);
  EXPECT_NEAR(r.predictionSE, predictionSE, 1e-12);
  // The footnote states those numbers.
  State().preferences.fmtZOriginal = "#0.00";
  Build("INITIALIZE");
  // Formats R's numbers rather than the program's own, so the footnote is held to the outside
  // result. The intercept takes two decimals from fmtZOriginal, the other values a fixed three.
  auto f = [](double v, const char* fmt) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return std::string(b);
  };
  EXPECT_EQ(State().graphCrossValidation.footnoteText,
            "Regression coefficient = " + f(slope, "%.3f") + " (SE = " + f(slopeSE, "%.3f") + " , r2 =" +
                f(r2, "%.3f") + ",\r\ny intercept = " + f(intercept, "%.2f") +
                ", SE Prediction = " + f(predictionSE, "%.3f") + ", n = 40)");
}

TEST_F(XValidTest, FootnoteShowsNaWhereTheRegressionCannotBeComputed) {
  ValidationRegression none;  // every field -999
  EXPECT_EQ(CrossValidationFootnote(none, 2, "#0.00"),
            "Regression coefficient = n/a (SE = n/a , r2 =n/a,\r\ny intercept = n/a, SE Prediction = n/a, n = 2)");
  // The fields are intercept, slope, slope error, r2 and prediction error. A line through two
  // points fits exactly and leaves no degrees of freedom for the slope error, so only that one is
  // n/a; the zero prediction error is a real value and is printed.
  ValidationRegression two{1.5, 0.5, missingMarker, 1, 0};
  EXPECT_EQ(CrossValidationFootnote(two, 2, "#0.0"),
            "Regression coefficient = 0.500 (SE = n/a , r2 =1.000,\r\ny intercept = 1.5, SE Prediction = 0.000, n = 2)");
  // No spread of the estimates: no regression line.
  Fill({2, 2}, {1, 3});
  const chart::Chart2D c = Build("INITIALIZE");
  // Equal estimates have zero variance, so a slope would divide by zero. Series 2, the regression,
  // is hidden, while series 1, the 1:1 line, needs no regression and stays.
  EXPECT_FALSE(c.series[2].shown);
  EXPECT_TRUE(c.series[1].shown);
}

// Goes through the draw modes in sequence on one set of points; each step starts from the state
// the step before left, so the order matters.
TEST_F(XValidTest, ChartSeriesAxesAndModes) {
  State().wsZName = "V";
  Fill({1, 2, 3, 4}, {0, 2, 2.5, 4});  // xvalMin 0, xvalMax 4
  chart::Chart2D c = Build("NOINITIALIZE");  // an uninitialised record: INITIALIZE
  const GraphDetails& d = State().graphCrossValidation;
  EXPECT_TRUE(d.initialized);
  EXPECT_EQ(d.graphId, "frmXValid");
  ASSERT_EQ(c.series.size(), 3u);
  EXPECT_EQ(c.series[0].x, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(c.series[0].symbol.color, 0xFF0000) << "points in blue";
  EXPECT_EQ(c.series[0].symbol.shape, 11);
  EXPECT_EQ(c.xAxis.title, "Estimated V");
  EXPECT_EQ(c.yAxis.title, "Actual V");
  // Automatic axes from 0 (no pad at an exact 0) to 4 + 5 %.
  EXPECT_EQ(c.xAxis.min, 0);
  EXPECT_DOUBLE_EQ(c.xAxis.max, 4.2);
  // The 1:1 line and the regression line span the X axis.
  EXPECT_EQ(c.series[1].x, (std::vector<double>{0, 4.2}));
  EXPECT_EQ(c.series[1].y, (std::vector<double>{0, 4.2}));
  EXPECT_EQ(c.series[1].line.pattern, chart::kLineDotted);
  EXPECT_EQ(c.series[2].line.pattern, chart::kLineSolid);
  const ValidationRegression& r = State().xvalRegression;
  // For these points the slope is 6.25 / 5 = 1.25 and the intercept 2.125 - 1.25 * 2.5 = -1, so
  // the line ends at 1.25 * 4.2 - 1 = 4.25.
  EXPECT_DOUBLE_EQ(c.series[2].y[1], r.slope * 4.2 + r.intercept);
  EXPECT_EQ(c.series[2].symbol.shape, chart::kSymbolNone);
  EXPECT_TRUE(State().graphCrossValidationStyle.modelLinePresent);
  EXPECT_TRUE(State().graphCrossValidationStyle.referenceLinePresent);

  // User limits: no pad; the lines span exactly the user's X range. A redraw keeps edits.
  GraphDetails& e = State().graphCrossValidation;
  // With automatic scaling off, the limits and tick counts set below are used as given.
  e.xAxis.autoScale = false;
  e.xAxis.axisMin = 1;
  e.xAxis.axisMax = 3;
  e.xAxis.majorTicks = 3;
  e.xAxis.minorTicks = 1;
  e.titleText = "Edited";
  e.footnoteText = "my note";
  c = Build("NOINITIALIZE");
  EXPECT_EQ(c.xAxis.min, 1);
  EXPECT_EQ(c.xAxis.max, 3);
  EXPECT_EQ(c.series[1].x, (std::vector<double>{1, 3}));
  EXPECT_EQ(c.header.text, "Edited");
  EXPECT_EQ(c.footer.text, "my note");
  ASSERT_EQ(c.xAxis.valueLabels.size(), 6u);  // 1, 2, 3 each with one blank tick after it
  EXPECT_EQ(c.xAxis.valueLabels[2].value, 2);
  // Labels alternate between major and blank ticks, so index 2 is the second major tick and index
  // 5 the blank after the third.
  EXPECT_EQ(c.xAxis.valueLabels[5].text, " ");
  // DATAONLY: the automatic ranges back, the edits of text kept.
  c = Build("DATAONLY");
  EXPECT_TRUE(State().graphCrossValidation.xAxis.autoScale);
  EXPECT_EQ(c.footer.text, "my note");
  // INITIALIZE (every run): the records from their defaults.
  c = Build("INITIALIZE");
  // The edited title and footnote are both dropped: the header is hidden again and the footnote is
  // written anew from the regression.
  EXPECT_EQ(c.header.shown, false);
  EXPECT_NE(c.footer.text.find("n = 4)"), std::string::npos);

  // Released results (Exit) while xvalCount keeps its value: nothing beyond the arrays.
  State().xvalEstimated.clear();
  State().xvalActual.clear();
  // The count still says 4 while the arrays are empty, so the draw has to go by the array sizes.
  c = Build("INITIALIZE");
  EXPECT_EQ(c.series[0].PointCount(), 0);
}

// The last argument picks Inverse or Normal for distance weighting. Grid mode and simulation have
// no such graph and give an empty caption.
TEST_F(XValidTest, CaptionsOfTheRunsThatDraw) {
  EXPECT_EQ(CrossValidationCaption(kModeCrossValidation, kRunKriging, true), "Cross Validation (Kriging)");
  EXPECT_EQ(CrossValidationCaption(kModeJackknife, kRunCokriging, true), "Jackknife Analysis (CoKriging)");
  EXPECT_EQ(CrossValidationCaption(kModeCrossValidation, kRunDistanceWeighting, true),
            "Cross Validation (Inverse Distance Weighting)");
  EXPECT_EQ(CrossValidationCaption(kModeJackknife, kRunDistanceWeighting, false),
            "Jackknife Analysis (Normal Distance Weighting)");
  EXPECT_EQ(CrossValidationCaption(kModeGrid, kRunKriging, true), "");
  EXPECT_EQ(CrossValidationCaption(kModeCrossValidation, kRunSimulation, true), "");
}

TEST_F(XValidTest, ValuesListColumnsRowsAndDecimals) {
  AnalysisState& s = State();
  s.wsXField = 1;
  s.wsYField = 2;
  s.wsZField = 3;
  // Field numbers count from 1 but the decimals array from 0, so entry 0 belongs to X and entry 2
  // to Z.
  s.wsColumnDecimals[0] = 3;
  s.wsColumnDecimals[2] = 2;
  s.data2D = false;
  Fill({1.25, 2}, {1, 3}, false, false);
  Sheet sh;
  ListCrossValidationValues(sh, s);
  std::vector<std::string> titles;
  for (int c = 1; c <= sh.ColumnCount(); ++c) titles.push_back(sh.Text(Sheet::kFirstHeaderRow, c));
  EXPECT_EQ(titles, (std::vector<std::string>{"Record", "X-Coordinate", "Actual Z", "Estimated Z", "Error (E-A)"}));
  // Two points still get 50 rows; the 100 points further down get 110.
  EXPECT_EQ(sh.RowCount(), 50);
  EXPECT_EQ(sh.Text(1, 1), "3");
  // The second point lies at X 10, shown with the three decimals of the X column.
  EXPECT_EQ(sh.Text(2, 2), "10.000");
  // Error is estimated minus actual with the decimals of Z: 1.25 - 1 = 0.25, and 2 - 3 = -1.00 in
  // the next row.
  EXPECT_EQ(sh.Text(1, 5), "0.25");
  EXPECT_EQ(sh.Text(2, 5), "-1.00");
  EXPECT_EQ(sh.ColumnWidth(0), 0) << "no row numbers";

  s.data2D = true;
  std::vector<double> est(100, 1.0), act(100, 2.0);
  Fill(est, act, true, true);
  // Lists into the sheet already used, so the earlier five columns and their rows must give way to
  // the new layout.
  ListCrossValidationValues(sh, s);
  titles.clear();
  for (int c = 1; c <= sh.ColumnCount(); ++c) titles.push_back(sh.Text(Sheet::kFirstHeaderRow, c));
  EXPECT_EQ(titles, (std::vector<std::string>{"Record", "ID", "X-Coordinate", "Y-Coordinate", "Actual Z",
                                               "Estimated Z", "Error (E-A)"}));
  EXPECT_EQ(sh.RowCount(), 110);
  // IDs are stored as text. Row 5 is the point with i = 4, hence S4.
  EXPECT_EQ(sh.Type(5, 2), CellType::Text);
  EXPECT_EQ(sh.Text(5, 2), "S4");
}

}  // namespace
}  // namespace zq::test
