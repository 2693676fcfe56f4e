// The regression chart of Z on Z2 and its values worksheet: the worked example, agreement
// with R's lm(), the modes, no pairs, and the listing's rows and decimals.
#include "statistics/regression_chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/analysis_state.h"
#include "core/sheet.h"
#include "statistics/regression.h"
#include "statistics/regression_listing.h"
#include "statistics/summary_texts.h"
#include "support/number_locale.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

// Co-located pairs (Z, Z2) in columns 1..M; a Z of -999 marks a column without a primary value.
void Pairs(const std::vector<double>& z, const std::vector<double>& z2) {
  auto& s = State();
  const int m = static_cast<int>(z2.size());
  s.coLocated.Resize(m);
  s.coLocatedRows.Resize(m);
  for (int i = 1; i <= m; ++i) {
    s.coLocated.At(1, i) = z[i - 1];
    s.coLocated.At(2, i) = z2[i - 1];
    s.coLocatedRows.At(2, i) = 10 + 2 * i;
  }
  s.coLocatedTransformed = s.coLocated;
  s.covariateAssigned = s.covariateBuilt = true;
  CrossVariateRegression();
}

class RegressionChart : public test::ServicesTest {
 protected:
  chart::Chart2D chart;
  GraphDetails& d = State().graphRegressX;
  ChartStyle& st = State().graphRegressXStyle;
};

TEST_F(RegressionChart, WorkedExample) {
  Pairs({2, 4, 7}, {1, 2, 3});
  State().wsZName = "V";
  ASSERT_EQ(DrawRegressionChart("NOINITIALIZE", chart, d, st), RegressionDrawing::Drawn);
  EXPECT_TRUE(d.initialized);  // forced "INITIALIZE"
  EXPECT_EQ(d.footnoteText,
            "Regression coefficient = 2.500 (SE = 0.289, r2 =0.987, y intercept = -0.667, n = 3)");
  EXPECT_EQ(chart.footer.text, d.footnoteText);
  EXPECT_EQ(chart.footer.adjust, 1);
  EXPECT_FALSE(chart.header.shown);
  EXPECT_EQ(d.xAxis.titleText, "Covariate");
  EXPECT_EQ(d.yAxis.titleText, "Primary (V)");
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[0].x, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{2, 4, 7}));
  EXPECT_EQ(chart.series[0].symbol.shape, chart::kSymbolOpenSquare);
  EXPECT_EQ(chart.series[0].symbol.color, MakeRgb(0, 0, 255));
  EXPECT_EQ(chart.series[0].line.pattern, chart::kLineNone);
  // Both axes get 5 % margins; the line spans the whole X axis.
  EXPECT_NEAR(chart.xAxis.min, 0.9, 1e-12);
  EXPECT_NEAR(chart.xAxis.max, 3.1, 1e-12);
  EXPECT_NEAR(chart.yAxis.min, 1.75, 1e-12);
  EXPECT_NEAR(chart.yAxis.max, 7.25, 1e-12);
  const auto& line = chart.series[1];
  EXPECT_EQ(line.x, (std::vector<double>{chart.xAxis.min, chart.xAxis.max}));
  EXPECT_NEAR(line.y[0], 2.5 * 0.9 - 2.0 / 3, 1e-9);
  EXPECT_NEAR(line.y[1], 2.5 * 3.1 - 2.0 / 3, 1e-9);
  EXPECT_EQ(line.line.pattern, chart::kLineSolid);
  EXPECT_EQ(line.symbol.shape, chart::kSymbolNone);
  // Labels from the range in use, not from the margins.
  EXPECT_EQ(chart.xAxis.valueLabels.front().value, 1);
  EXPECT_EQ(chart.xAxis.valueLabels.front().text, "1.00");
}

TEST_F(RegressionChart, StatisticsLineFormats) {
  RegressionRecord r;
  r.zMax = 55, r.z2Max = 12, r.slope = 0.84, r.slopeStdError = 0.05, r.r2 = 0.912,
  r.intercept = 3.12, r.n = 42;
  EXPECT_EQ(RegressionStatisticsLine(r, "#0.00"),
            "Regression coefficient = 0.84 (SE = 0.05, r2 =0.912, y intercept = 3.120, n = 42)");
  r.slope = 0.04;  // the format follows the data, not the coefficient
  r.z2Max = 55;    // a tie takes the maximum of Z
  EXPECT_EQ(RegressionStatisticsLine(r, "#0.00").substr(0, 29), "Regression coefficient = 0.04");
  // A coefficient the format would show as zero gets its first two significant digits.
  r.slope = 0.000437, r.slopeStdError = -0.00004;
  EXPECT_EQ(RegressionStatisticsLine(r, "#0.00").substr(0, 54),
            "Regression coefficient = 0.00044 (SE = -0.000040, r2 =");
  r.slope = r.intercept = r.slopeStdError = r.r2 = missingMarker;
  EXPECT_EQ(RegressionStatisticsLine(r, "#0.00"),
            "Regression coefficient = undefined (SE = undefined, r2 =undefined, y intercept = "
            "undefined, n = 42)");
}

// The coefficient texts are decided from the values: on a German desktop (the C library reading
// "0,511") they are what they are everywhere. Worked by hand: 0.511 and 0.0095 show in "0.000"
// as "0.511" and "0.010"; 0.0004 shows as zero there and gets decimals to its second
// significant digit; a pattern with an exponent never shows a coefficient as zero.
TEST_F(RegressionChart, CoefficientTextsReadTheSameUnderADecimalCommaLocale) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {0.511, "0.000", "0.511"},         {0.0095, "0.000", "0.010"},         {0.0004, "0.000", "0.00040"},
      {-0.0004, "0.000", "-0.00040"},    {0.00044, "#0.00", "0.00044"},      {123.456, "##0.0", "123.5"},
      {0.0004, "0.00E+00", "4.00E-04"},  {0, "0.000", "0.000"},             {missingMarker, "0.000", "undefined"},
  };
  auto texts = [&] {
    std::vector<std::string> out;
    for (const Case& c : cases) out.push_back(CoefficientText(c.value, c.format));
    return out;
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.text);
  EXPECT_EQ(texts(), expected);
  RegressionRecord r;
  r.zMax = 0.9, r.z2Max = 0.8, r.slope = 0.511, r.slopeStdError = 0.0095, r.r2 = 0.5, r.intercept = 0.1, r.n = 9;
  const std::string line = RegressionStatisticsLine(r, "0.000");
  ZQ_UNDER_A_DECIMAL_COMMA_LOCALE(locale);
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(RegressionStatisticsLine(r, "0.000"), line);
}

TEST_F(RegressionChart, AgreesWithRLm) {
  if (std::system("Rscript -e 'invisible(0)' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Rscript absent: the comparison with R's lm() is skipped";
  const std::vector<double> z2 = {3.1, 4.7, 2.2, 8.9, 5.5, 6.1, 7.3, 1.4, 9.8, 4.0, 5.0, 6.6};
  const std::vector<double> z = {12.5, 15.1, -999, 30.2, 20.4, 19.9, 27.0, 7.7, 33.3, 14.2, 18.8, -999};
  Pairs(z, z2);
  std::ostringstream x, y;
  for (size_t i = 0; i < z.size(); ++i) {
    if (z[i] == -999) continue;
    x << (x.tellp() > 0 ? "," : "") << z2[i];
    y << (y.tellp() > 0 ? "," : "") << z[i];
  }
  const std::string cmd = "Rscript -e 'x <- c(" + x.str() + "); y <- c(" + y.str() +
                          "); s <- summary(f <- lm(y ~ x)); cat(sprintf(\"%.15g\", c(coef(f)[2], "
                          "s$coefficients[2, 2], s$r.squared, coef(f)[1], cor(x, y), cov(x, y), "
                          "length(x))))' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  double v[7] = {};
  const int got = std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3],
                              &v[4], &v[5], &v[6]);
  pclose(pipe);
  ASSERT_EQ(got, 7) << cmd;
  const RegressionRecord& r = State().regressionX;
  EXPECT_NEAR(r.slope, v[0], 1e-12);
  EXPECT_NEAR(r.slopeStdError, v[1], 1e-12);
  EXPECT_NEAR(r.r2, v[2], 1e-12);
  EXPECT_NEAR(r.intercept, v[3], 1e-11);
  EXPECT_NEAR(r.r, v[4], 1e-12);
  EXPECT_NEAR(r.covariance, v[5], 1e-11);
  EXPECT_EQ(r.n, v[6]);
  ASSERT_EQ(DrawRegressionChart("INITIALIZE", chart, State().graphRegressX,
                                State().graphRegressXStyle),
            RegressionDrawing::Drawn);
  // The line shows R's numbers in its formats (maximum 33.3: "#0.00"; Y axis "#0.000").
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "Regression coefficient = %.2f (SE = %.2f, r2 =%.3f, y intercept = %.3f, n = 10)",
                v[0], v[1], v[2], v[3]);
  EXPECT_EQ(State().graphRegressX.footnoteText, expected);
}

TEST_F(RegressionChart, ModesAndNoPoints) {
  Pairs({2, 4, 7}, {1, 2, 3});
  ASSERT_EQ(DrawRegressionChart("INITIALIZE", chart, d, st), RegressionDrawing::Drawn);
  d.footnoteText = "edited";
  d.xAxis.axisMin = 0;
  State().coLocatedTransformed.At(1, 1) = 3;
  // DATAONLY keeps the edits and refreshes the points.
  ASSERT_EQ(DrawRegressionChart("dataonly", chart, d, st), RegressionDrawing::Drawn);
  EXPECT_EQ(chart.footer.text, "edited");
  EXPECT_EQ(chart.xAxis.min, 0);  // a minimum of 0 gets no lower margin
  EXPECT_EQ(chart.series[0].y[0], 3);
  // Any other word keeps the points as well.
  State().coLocatedTransformed.At(1, 1) = 5;
  ASSERT_EQ(DrawRegressionChart("NOINITIALIZE", chart, d, st), RegressionDrawing::Drawn);
  EXPECT_EQ(chart.series[0].y[0], 3);
  // INITIALIZE replaces the edits.
  ASSERT_EQ(DrawRegressionChart("INITIALIZE", chart, d, st), RegressionDrawing::Drawn);
  EXPECT_NE(chart.footer.text, "edited");

  Pairs({-999, -999}, {1, 2});
  EXPECT_EQ(State().regressionX.n, 0);
  d.initialized = false;
  EXPECT_EQ(DrawRegressionChart("DATAONLY", chart, d, st), RegressionDrawing::NoPoints);
  EXPECT_FALSE(d.initialized);  // every later drawing initialises again
  State().covariateBuilt = false;
  EXPECT_EQ(DrawRegressionChart("INITIALIZE", chart, d, st), RegressionDrawing::NotBuilt);
}

TEST(RegressionListing, DecimalsOfValueColumns) {
  struct Case { double v; int decimals; };
  for (const Case c : {Case{0, 9}, Case{0.005, 8}, Case{0.05, 5}, Case{0.5, 4}, Case{7, 3},
                       Case{55, 2}, Case{500, 1}, Case{1500, 1}, Case{2e7, 7}, Case{1e120, 8}})
    EXPECT_EQ(ValueColumnDecimals(c.v), c.decimals) << c.v;
}

TEST_F(RegressionChart, ListingRows) {
  std::vector<double> z, z2;
  for (int i = 0; i < 42; ++i) {
    z.push_back(i == 3 || i == 7 ? -999 : 1500 - i);
    z2.push_back(i * 0.1);
  }
  Pairs(z, z2);
  Sheet sheet;
  SetupRegressionListing(sheet);
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 1), "Record #");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 2), "Primary Variate");
  EXPECT_EQ(sheet.Text(Sheet::kFirstHeaderRow, 3), "Covariate");
  EXPECT_EQ(FillRegressionListing(sheet), 40);
  EXPECT_EQ(sheet.RowCount(), 45);
  EXPECT_EQ(sheet.ColumnDecimals(2), 1);  // largest Z 1500
  EXPECT_EQ(sheet.ColumnDecimals(3), 3);  // largest Z2 4.1
  // Columns without Z leave no gap; column 1 holds the worksheet rows.
  EXPECT_EQ(sheet.Value(3, 1), 16);
  EXPECT_EQ(sheet.Value(4, 1), 20);
  EXPECT_EQ(sheet.Value(4, 2), 1496);

  Pairs(std::vector<double>(z.begin(), z.begin() + 10), std::vector<double>(z2.begin(), z2.begin() + 10));
  EXPECT_EQ(FillRegressionListing(sheet), 8);
  EXPECT_EQ(sheet.RowCount(), 30);
  EXPECT_TRUE(sheet.IsEmpty(9, 2));  // nothing of the longer listing stays
}

}  // namespace
}  // namespace zq
