// Number formats: the pattern formatter on hand-checked values, the pattern builders and
// their tables, and the roundings.
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/analysis_state.h"
#include "support/scripted_services.h"

namespace zq {
namespace {

struct FormatCase {
  double value;
  const char* pattern;
  const char* expected;
};

// Runs a table of cases. A mismatch does not stop the loop, and the value and pattern are added to
// the report because the line number is the same for every case.
void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << "value " << c.value << " pattern \"" << c.pattern << "\"";
}

// A 0 always shows a digit, while a # shows one only where the number has it. So 7 under "000" is
// padded to "007", 0 under "#" leaves no text at all, and 5 under "0.##" keeps its point as "5.".
TEST(FormatNumber, DigitPlaceholdersAndDecimalPoint) {
  ExpectFormats({
      {1234.5678, "#0.00", "1234.57"},
      {1234.5678, "0", "1235"},
      {0.5, "#0.00", "0.50"},
      {0.5, "#.00", ".50"},
      {0.5, "0.000", "0.500"},
      {12.3, "##0.", "12."},
      {0.3, "##0.", "0."},
      {7, "000", "007"},
      {12345, "#0", "12345"},  // more digits than placeholders all show
      {1.5, "#0.0#", "1.5"},
      {1.25, "#0.0#", "1.25"},
      {1.256, "#0.0#", "1.26"},
      {1.0, "#0.0#", "1.0"},
      {5, "0.##", "5."},
      {0, "#0.00", "0.00"},
      {0, "#", ""},
      {1e20, "#0", "100000000000000000000"},
  });
}

// The minus sign goes in front of everything, literals included: -5 under "$#0" is "-$5". Whether
// a sign is shown is decided after rounding.
TEST(FormatNumber, NegativeNumbers) {
  ExpectFormats({
      {-1234.5678, "#0.00", "-1234.57"},
      {-0.5, "#.00", "-.50"},
      {-2.5, "0", "-3"},
      {-0.001, "0.00", "0.00"},  // rounds to zero: no minus sign
      {-5, "$#0", "-$5"},
      {-0.000123, "0.00E+00", "-1.23E-04"},
      {-1234, "#,##0", "-1,234"},
  });
}

// The number is first taken at 15 significant digits and then rounded. That is why 0.1 + 0.2 shows
// zeros to the end, and why a third shows fifteen 3s followed by zeros.
TEST(FormatNumber, HalvesGoAwayFromZeroOnTheDecimalValue) {
  ExpectFormats({
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.68"},  // binary 2.67499999..., read as 2.675
      {1.005, "0.00", "1.01"},
      {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
      {1.0 / 3.0, "0.00000000000000000000", "0.33333333333333300000"},
  });
}

// The 0 placeholders before the point set how many digits stand there: "00.00E+00" writes 12345 as
// 12.345 times 10^3, which rounds to 12.35E+03. A leading # adds none. E+ always shows the
// exponent's sign, E- only a negative one, and the exponent's zeros are a minimum width.
TEST(FormatNumber, Exponents) {
  ExpectFormats({
      {12345, "0.000E+00", "1.235E+04"},
      {12345, "#0.000E+00", "1.235E+04"},
      {12345, "#0E+00", "1E+04"},
      {0.00012345, "0.00E+00", "1.23E-04"},
      {12345, "0.00E-00", "1.23E04"},
      {0.0012, "0.0E-00", "1.2E-03"},
      {12345, "0.00e+00", "1.23e+04"},
      {0, "0.000E+000", "0.000E+000"},
      {0, "0.00E+00", "0.00E+00"},
      {1.5e-100, "0.00E+000", "1.50E-100"},
      {1.5e-100, "0.00E+00", "1.50E-100"},  // more digits than the pattern asks for
      {2e150, "0.00E+000", "2.00E+150"},
      {5, "0.00E+000", "5.00E+000"},
      {12345, "00.00E+00", "12.35E+03"},
      {12345, "0.00E+00 m", "1.23E+04 m"},
  });
}

// Rounding can create a digit, so the exponent has to be settled after it: 9.996 with two decimals
// becomes 10.00, which must be written 1.00E+01. In 9.96e99 the carry also makes the exponent
// three digits long.
TEST(FormatNumber, RoundingCarriesAcrossAPowerOfTen) {
  ExpectFormats({
      {9.996, "0.00", "10.00"},
      {9.996, "0.00E+00", "1.00E+01"},
      {0.099996, "0.000E+00", "1.000E-01"},
      {99999.5, "#0", "100000"},
      {999.96, "##0.0", "1000.0"},
      {-9.9999, "0.00", "-10.00"},
      {9.96e99, "0.0E+00", "1.0E+100"},
      {0.96, "#", "1"},
      {0.96, "#.0", "1.0"},
  });
}

// A comma between placeholders groups the digits, and one after the last placeholder divides by
// 1000: 1234567 becomes 1234.567 and shows as 1,235. Digits fill placeholders from the right, so a
// literal may stand between them, as in 123-4567. Sections apply to positive, negative and zero
// values in that order, and a negative section of its own replaces the minus sign.
TEST(FormatNumber, GroupingScalingPercentAndLiterals) {
  ExpectFormats({
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234567, "0,0", "1,234,567"},
      {123, "#,##0", "123"},
      {999.999, "#,##0.00", "1,000.00"},
      {1234567, "#,##0,", "1,235"},
      {1234, "0,", "1"},
      {0.256, "0.0%", "25.6%"},
      {5, "0.0 m", "5.0 m"},
      {5, "\"x=\"0", "x=5"},
      {5, "\\(0\\)", "(5)"},
      {1234567, "000-0000", "123-4567"},
      {-5, "0.0;(0.0)", "(5.0)"},
      {5, "0.0;(0.0)", "5.0"},
      {0, "0.0;(0.0);\"zero\"", "zero"},
      {-5, "0.0;", "-5.0"},  // empty negative section: the positive one with a sign
  });
}

// Names are matched before the text is read as a pattern, and their case does not matter. General
// and the empty pattern both give the shortest plain form.
TEST(FormatNumber, NamedFormatsInAnyCase) {
  ExpectFormats({
      {1234.567, "Fixed", "1234.57"},
      {-0.5, "fixed", "-0.50"},
      {1234.567, "Standard", "1,234.57"},
      {1234.567, "SCIENTIFIC", "1.23E+03"},
      {0.125, "Percent", "12.50%"},
      {1234.5, "General", "1234.5"},
      {1234.5, "General Number", "1234.5"},
      {1234.5, "", "1234.5"},
  });
}

// 1e300 has 301 integer digits, so the point and two decimals make 304 characters. Grouped, the
// same number of digits takes 100 commas, and the minus sign adds one more character.
TEST(FormatNumber, HugeValuesShowEveryIntegerDigit) {
  const std::string plain = FormatNumber(1e300, "0.00");
  EXPECT_EQ(plain.size(), 304u);
  EXPECT_EQ(plain.substr(0, 2), "10");
  EXPECT_EQ(plain.substr(299), "00.00");
  const std::string grouped = FormatNumber(-1.5e300, "#,##0");
  EXPECT_EQ(grouped.size(), 1 + 301 + 100u);
  EXPECT_EQ(grouped.substr(0, 6), "-1,500");
  EXPECT_EQ(FormatNumber(123456789012345678.0, "#0"), "123456789012346000");  // 15 digits
}

// A backslash that ends a pattern escapes nothing: the section before it still formats
// (the compiler dropped that last section, and the formatter read a list of none).
TEST(FormatNumber, AnEscapeOfNothingAtTheEndKeepsItsSection) {
  // Inside a quote the backslash is ordinary text. The last case therefore shows it, followed by
  // the number, although its pattern has no placeholder outside the quote.
  ExpectFormats({
      {12.34, "#0.0\\", "12.3"},
      {-12.34, "#0.0\\", "-12.3"},
      {0, "\\", ""},
      {-5, "0.0;(0.0)\\", "(5.0)"},
      {5, "0.0;(0.0)\\", "5.0"},
      {5, "\"a\\", "a\\5"},  // an open quote takes the rest as text
  });
  // The pattern alone would leave "101772."; the label form also drops the point.
  EXPECT_EQ(FormatLabelNumber(101772, "##0.\\"), "101772");
}

TEST(NumberFormatCheck, WhatTheFormatterCanMakeSenseOf) {
  const struct {
    // A std::string is needed here, because one case contains a zero character and would be cut
    // short as a C string.
    std::string pattern;
    bool usable;
  } cases[] = {
      {"#0.00", true},
      {"0.000E+00", true},
      {"##0.", true},
      {"#,##0.00;(#,##0.00);\"zero\"", true},
      {"\\(0\\)", true},
      {"0.0 m", true},
      {"", true},  // General
      {"  general number ", true},
      {"Scientific", true},
      {"#0.0\\", false},  // an escape of nothing
      {"\\", false},
      {"\"#0.00", false},  // a quote left open
      {"\"0\"", false},    // no digit outside the quotes
      {"abc", false},
      {"Currency", false},
      {";0.00", false},  // no digit in the positive section
      {"#0.0\t", false},
      {std::string("0\0", 2), false},
      {"0." + std::string(253, '0'), true},
      {"0." + std::string(254, '0'), false},  // longer than any format the program makes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUsableNumberFormat(c.pattern), c.usable) << '"' << c.pattern << '"';
    // The pattern itself must come back unchanged when it is usable, and the fallback otherwise,
    // so callers can pass stored text straight through. The two long cases bracket the limit: 2 +
    // 253 characters are accepted, 2 + 254 are not.
    EXPECT_EQ(UsableNumberFormat(c.pattern, kDefaultNumberFormat), c.usable ? c.pattern : "#0.00") << c.pattern;
  }
  // Every format the program builds is usable.
  for (long d = -1; d <= 12; ++d)
    for (long style : {0, 2, 3}) EXPECT_TRUE(IsUsableNumberFormat(BuildNumberFormat(d, style))) << d;
  // These magnitudes fall into the different bands of AutoNumberFormat, so each pattern it can
  // return is checked.
  for (double v : {0.0, 0.005, 0.05, 0.5, 5.0, 50.0, 500.0, 5e6, 5e50, 5e200})
    EXPECT_TRUE(IsUsableNumberFormat(AutoNumberFormat(v))) << v;
}

// A point directly before an exponent goes too: 12345 under "0.E+00" gives "1E+04" and not
// "1.E+04". A point followed by a digit stays.
TEST(FormatLabelNumber, DropsADecimalPointThatNoDigitFollows) {
  struct Case {
    double value;
    const char* pattern;
    const char* label;
  };
  const Case cases[] = {
      {101772, "#####0.", "101772"}, {25443.2, "#####0.", "25443"}, {0, "##0.", "0"},
      {-12.6, "##0.", "-13"},         {12345, "0.E+00", "1E+04"},    {101772.25, "#0.00", "101772.25"},
      {0.5, "#.00", ".50"},           {12.3, "#0.0#", "12.3"},       {1234.5, "0.00E+00", "1.23E+03"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLabelNumber(c.value, c.pattern), c.label) << c.pattern;
}

// The change to scientific form lies between 123456789012345 and 1e15 at the top, and between
// 0.0001 and 0.00001 at the bottom. The exponent has at least two digits, and zeros at the end of
// the mantissa are dropped.
TEST(FormatGeneral, FifteenDigitsAndScientificOutsideTheUsualRange) {
  EXPECT_EQ(FormatGeneral(0), "0");
  EXPECT_EQ(FormatGeneral(-0.1), "-0.1");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatGeneral(2.5), "2.5");
  EXPECT_EQ(FormatGeneral(-99), "-99");
  EXPECT_EQ(FormatGeneral(123456789012345.0), "123456789012345");
  EXPECT_EQ(FormatGeneral(1e15), "1E+15");
  EXPECT_EQ(FormatGeneral(1.5e20), "1.5E+20");
  EXPECT_EQ(FormatGeneral(0.0001), "0.0001");
  EXPECT_EQ(FormatGeneral(0.00001), "1E-05");
  EXPECT_EQ(FormatGeneral(-1.25e-123), "-1.25E-123");
  EXPECT_EQ(FormatGeneral(NAN), "NaN");
}

TEST(FormatNumber, AgreesWithPrintfOnRandomFixedValues) {
  // Away from exact halves, the formatter must agree with C's correctly rounded printf
  // for values with up to 15 significant digits.
  unsigned seed = 12345;
  // A fixed seed and unsigned wrap-around make the same series of numbers on every run. The shift
  // discards the low bits, which are the least random ones in this kind of generator, and the mask
  // keeps 24 bits, so values run from 0 to 16777215.
  auto next = [&] { seed = seed * 1103515245u + 12345u; return (seed >> 8) & 0xffffff; };
  for (int i = 0; i < 2000; ++i) {
    // Taking away 8e6 gives values of both signs, and dividing by a power from 10^0 to 10^6 varies
    // the number of decimals.
    const double v = (static_cast<double>(next()) - 8e6) / std::pow(10.0, next() % 7);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string expected = buf;
    // printf keeps the minus sign of a value that rounds to zero, and the formatter does not.
    if (expected == "-0.000") expected = "0.000";
    const double scaled = std::fabs(v) * 1000;
    // Near a half the two differ by design. 1.0625 is exact in binary, so printf may round it to
    // the even 1.062, while the formatter goes away from zero to 1.063.
    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6) continue;
    EXPECT_EQ(FormatNumber(v, "0.000"), expected) << v;
  }
}

// The first argument is the number of decimals and the second the style: 2 asks for a two-digit
// exponent, 3 for a three-digit one, and the other values tried give fixed notation. With 0
// decimals there is no point, while -1 keeps a bare one.
TEST(NumberFormatBuilders, BuildNumberFormat) {
  EXPECT_EQ(BuildNumberFormat(0, 0), "#0");
  EXPECT_EQ(BuildNumberFormat(2, 0), "#0.00");
  EXPECT_EQ(BuildNumberFormat(3, 2), "#0.000E+00");
  EXPECT_EQ(BuildNumberFormat(0, 2), "#0E+00");
  EXPECT_EQ(BuildNumberFormat(4, 3), "#0.0000E+000");
  EXPECT_EQ(BuildNumberFormat(-1, 0), "#0.");
  EXPECT_EQ(BuildNumberFormat(1, 7), "#0.0");
}

TEST(NumberFormatBuilders, AddDecimals) {
  // A point is added only where the pattern has none: "#0" gains ".0", but "##0." gains just the
  // zero.
  EXPECT_EQ(AddFormatDecimal("#0"), "#0.0");
  EXPECT_EQ(AddFormatDecimal("##0."), "##0.0");
  EXPECT_EQ(AddFormatDecimal("0.00E+00"), "0.00E+000");
  EXPECT_EQ(AddFormatTwoDecimals("0"), "0.00");
  EXPECT_EQ(AddFormatTwoDecimals("#0.0"), "#0.000");
}

// Zeros between the point and the exponent are counted. A # is an optional digit and does not
// count, so "#0.0#" has one decimal.
TEST(NumberFormatBuilders, DecimalsInFormat) {
  EXPECT_EQ(DecimalsInFormat("#0.00"), 2);
  EXPECT_EQ(DecimalsInFormat("0.000E+00"), 3);
  EXPECT_EQ(DecimalsInFormat("0.00e+00"), 2);
  EXPECT_EQ(DecimalsInFormat("##0."), 0);
  EXPECT_EQ(DecimalsInFormat("#0.0#"), 1);
  EXPECT_EQ(DecimalsInFormat("#0"), 0);
  EXPECT_EQ(DecimalsInFormat(""), 0);
}

TEST(NumberFormatBuilders, AutoNumberFormatThresholds) {
  const struct {
    double value;
    const char* pattern;
  } cases[] = {
      {0, "0.000E+000"},       {1e-100, "0.000E+000"}, {1e-99, "0.000E+00"},
      {0.005, "0.000E+00"},    {0.01, "0.0000"},       {-0.05, "0.0000"},
      {0.1, "0.000"},          {0.5, "0.000"},         {1, "0.00"},
      {9.99, "0.00"},          {10, "#0.0"},           {99.9, "#0.0"},
      {100, "##0."},           {999.9, "##0."},        {1000, "#####0."},
      {9999999, "#####0."},    {1e7, "0.00E+00"},      {12345678, "0.00E+00"},
      {-1e99, "0.00E+00"},     {1e100, "0.00E+000"},   {1e300, "0.00E+000"},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoNumberFormat(c.value), c.pattern) << c.value;
}

// Blanks around the pattern are ignored. Patterns without a step of their own get 1, so the result
// cannot be read as the size of the last decimal place.
TEST(NumberFormatBuilders, SpinStepForFormat) {
  EXPECT_DOUBLE_EQ(SpinStepForFormat(" #0.0 "), 0.1);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("0.0"), 0.1);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("SCIENTIFIC"), 0.0001);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("0.000"), 0.001);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("#0.00"), 0.01);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("0.0000"), 1);
  EXPECT_DOUBLE_EQ(SpinStepForFormat("##0."), 1);
}

// 0.49999999999999994 is the largest double below one half. Adding 0.5 and cutting would give 1,
// because that sum itself rounds up to 1.0. NaN yields 0, and a value too large for a long yields
// the largest long.
TEST(Rounding, RoundHalfAway) {
  const std::pair<double, long> cases[] = {{0, 0},   {2.4, 2},   {2.5, 3},  {-2.5, -3},
                                           {-2.4, -2}, {-2, -2}, {-0.4, 0}, {-0.5, -1},
                                           {0.49999999999999994, 0}};
  for (auto [v, r] : cases) EXPECT_EQ(RoundHalfAway(v), r) << v;
  EXPECT_EQ(RoundHalfAway(NAN), 0);
  EXPECT_EQ(RoundHalfAway(1e300), std::numeric_limits<long>::max());
}

TEST(Rounding, RoundHalfEvenOnTheDecimalValue) {
  EXPECT_EQ(RoundHalfEven(2.5, 0), 2);
  EXPECT_EQ(RoundHalfEven(3.5, 0), 4);
  EXPECT_EQ(RoundHalfEven(-2.5, 0), -2);
  EXPECT_EQ(RoundHalfEven(0.5, 0), 0);
  EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
  EXPECT_EQ(RoundHalfEven(0.375, 2), 0.38);
  EXPECT_EQ(RoundHalfEven(2.675, 2), 2.68);
  EXPECT_EQ(RoundHalfEven(0.35 / 0.1, 0), 4);  // 3.4999999999999996 read as 3.5
  EXPECT_EQ(RoundHalfEven(1234.5, -1), 1230);
  EXPECT_EQ(RoundHalfEven(1235, -1), 1240);
  EXPECT_EQ(RoundHalfEven(1245, -1), 1240);
  EXPECT_EQ(RoundHalfEven(9.996, 2), 10);
  EXPECT_EQ(RoundHalfEven(0.004, 2), 0);
  EXPECT_EQ(RoundHalfEven(1.23456789, 10), 1.23456789);  // nothing to round
  EXPECT_EQ(RoundHalfAwayDecimals(0.125, 2), 0.13);
  EXPECT_EQ(RoundHalfAwayDecimals(-0.125, 2), -0.13);
}

// Differences and quotients of decimal entries as decimal arithmetic has them, so that the
// counts taken from them are not one short.
TEST(Rounding, DecimalArithmeticOfEntries) {
  EXPECT_EQ(RoundHalfEven((4.92 - 0.62) / 0.05, 0), 86);  // 85.99999999999999
  EXPECT_EQ(RoundHalfEven(0.1 + 0.2, 2), 0.3);             // not 0.30000000000000004
  EXPECT_EQ(RoundHalfEven(1.2345678901234567, 20), 1.2345678901234567);  // beyond 15 digits: kept
  // The place of rounding follows the size of the entries and is not a fixed number of decimals,
  // or 1e-20 - 3e-21 would vanish. Entries that agree to 15 digits, such as the pair near -2.5,
  // differ by exactly 0.
  const struct {
    double a, b, difference;
  } differences[] = {{4.92, 0.62, 4.3}, {654399.87, 654321.12, 78.75}, {0.3, 0.1, 0.2}, {-2.5, -2.5000000000000004, 0},
                     {1e-20, 3e-21, 7e-21}, {5, 5, 0}};
  for (const auto& c : differences) EXPECT_EQ(DecimalDifference(c.a, c.b), c.difference) << c.a << " - " << c.b;
  EXPECT_EQ(DecimalSum(0.1, 0.2), 0.3);
  // Quotients keep fewer digits than sums: 1 / 3 comes back as twelve 3s. This absorbs the error
  // of the division, so 4.3 / 0.05 is exactly 86.
  const struct {
    double n, d, quotient;
  } quotients[] = {{4.3, 0.05, 86}, {0.95, 0.1, 9.5}, {0.3, 0.1, 3}, {0.3, 0.03, 10}, {1, 3, 0.333333333333},
                   {56.4, 0.4, 141}};
  for (const auto& c : quotients) EXPECT_EQ(DecimalQuotient(c.n, c.d), c.quotient) << c.n << " / " << c.d;
}

// A sum that carries into a further digit is rounded at the 15th digit of the result: the
// place of the entries' 15th digit would leave its binary remainder.
TEST(Rounding, DecimalSumsThatCarry) {
  // In doubles 0.7 + 0.6 is 1.2999999999999998. The comparisons are exact, so a result that is one
  // binary step away from 1.3 fails.
  const struct {
    double a, b, sum;
  } sums[] = {{0.7, 0.6, 1.3}, {0.2, 0.8999999999999999, 1.1}, {-0.7, -0.6, -1.3}, {0.95, 0.1, 1.05},
              {9.95, 0.07, 10.02}, {99999.99, 0.02, 100000.01}};
  for (const auto& c : sums) {
    EXPECT_EQ(DecimalSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // Subtracting the negated entry is the same sum, so the difference has to handle the carry in
    // the same way.
    EXPECT_EQ(DecimalDifference(c.a, -c.b), c.sum) << c.a << " - " << -c.b;
  }
}

// Edges first + steps x extent / parts, as decimal arithmetic gives them; hand-worked.
TEST(Rounding, DecimalEdges) {
  // In the first row 3.8 / 19 is a class of 0.2, and 4.5 classes are 0.9, which added to 0.2 gives
  // 1.1. The row with thirds shows why the order of operations matters: 1.5 x 1 / 3 is exactly
  // 0.5, whereas dividing first would round the third.
  const struct {
    double first, steps, extent, parts, edge;
  } edges[] = {
      {0.2, 4.5, 3.8, 19, 1.1},              // 0.2 + 4.5 x 0.2: the doubles give 1.0999999999999999
      {0.2, -0.5, 3.8, 19, 0.1},             // half a class below the first centre
      {-4.0, 4.5, 3.8, 19, -3.1},            // the same classes below 0
      {1000.2, 4.5, 3.8, 19, 1001.1},        // far from 0
      {0.0002, 4.5, 0.0038, 19, 0.0011},     // scaled by 10^-3
      {200, 4.5, 3800, 19, 1100},            // and by 10^3
      {0, 1.5, 1, 3, 0.5},                   // 1.5 thirds of 1, though a third is no decimal
      {0, 3.5, 0.1, 1, 0.35},                // 3.5 x 0.1 is 0.35000000000000003 in binary
      {654321.12, 3, 0.1, 1, 654321.42},     // large coordinates
      {0, 1, 1.0000000000001, 1, 1.0000000000001},  // 14 digits are kept, not rounded to 12
      {0.7, 1, 0.6, 1, 1.3},                 // a sum that carries
  };
  for (const auto& c : edges)
    EXPECT_EQ(DecimalEdge(c.first, c.steps, c.extent, c.parts), c.edge)
        << c.first << " + " << c.steps << " x " << c.extent << " / " << c.parts;
}

// Separations of points given by decimal coordinates; hand-worked.
TEST(Rounding, DecimalSeparations) {
  // Several rows are 3-4-5 triangles, so the expected distance is an exact decimal: steps of 0.3
  // and 0.4 give 0.5. The root of 2 is 1.41421356237310 at 15 digits, and its closing zero is not
  // written. Coinciding points must give exactly 0.
  const struct {
    double x1, y1, x2, y2, h;
  } cases[] = {
      {654321.12, 0, 654321.42, 0, 0.3},  // the doubles give 0.30000000004656613
      {0.1, 0, 0.4, 0, 0.3},              // 0.30000000000000004
      {-1000.1, 5, -1000.4, 5, 0.3},
      {0, 0, 0.3, 0.4, 0.5},
      {100.1, 200.2, 100.4, 200.6, 0.5},
      {0.0001, 0.0002, 0.0004, 0.0006, 0.0005},
      {1, 1, 2, 2, 1.4142135623731},      // the square root of 2 to 15 digits
      {3, 4, 3, 4, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecimalSeparation(c.x1, c.y1, c.x2, c.y2), c.h) << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2
                                                              << ", " << c.y2 << ")";
}

using CenteredGrid = test::ServicesTest;

// Large coordinates: 654321.17 - 654321.12 is 0.05000000004656613 in binary, 2.5 intervals of
// 0.02 (which halves to even, 2) rather than a little more (3).
TEST_F(CenteredGrid, CountsTheIntervalsOfLargeCoordinatesAsDecimals) {
  // Two intervals span 0.04 around the middle, 654321.145, which puts the ends at .125 and .165.
  // Three would put them at .115 and .175.
  EXPECT_DOUBLE_EQ(CenteredGridMin(654321.12, 654321.17, 0.02, 3), 654321.125);
  EXPECT_DOUBLE_EQ(CenteredGridMax(654321.12, 654321.17, 0.02, 3), 654321.165);
  // Here 4.3 / 0.05 is exactly 86 intervals, so the grid fills the extent and both ends stay where
  // they are.
  EXPECT_DOUBLE_EQ(CenteredGridMin(0.62, 4.92, 0.05, 2), 0.62);
  EXPECT_DOUBLE_EQ(CenteredGridMax(0.62, 4.92, 0.05, 2), 4.92);
}

TEST_F(CenteredGrid, UsesTheDecimalsOfTheXFormat) {
  // The extent holds 3.33 steps, rounded to 3. They cover 9 of 10 units, and the unit left over is
  // shared by the two ends. With 10.8 below, 3.6 rounds up to 4, so the grid covers 12 and reaches
  // 0.6 beyond the data on each side.
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 10, 3), 0.5);
  EXPECT_DOUBLE_EQ(CenteredGridMax(0, 10, 3), 9.5);
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 10.8, 3), -0.6);
  EXPECT_DOUBLE_EQ(CenteredGridMax(0, 10.8, 3), 11.4);
  // n = 2.5 rounds to 2 (even), n = 3.5 to 4.
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 7.5, 3), 0.75);
  EXPECT_DOUBLE_EQ(CenteredGridMax(0, 7.5, 3), 6.75);
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 10.5, 3), -0.75);
  EXPECT_DOUBLE_EQ(CenteredGridMax(0, 10.5, 3), 11.25);
  // A step of 0 keeps the extent, rounded to the decimals of fmtX ("#0.00" by default).
  EXPECT_DOUBLE_EQ(CenteredGridMin(1.234, 10.456, 0), 1.23);
  EXPECT_DOUBLE_EQ(CenteredGridMax(1.234, 10.456, 0), 10.46);
  // The form without a decimals argument reads fmtX at each call, so the change takes effect at
  // once: 10.456 is now rounded to 10.5.
  State().preferences.fmtX = "#0.0";
  EXPECT_DOUBLE_EQ(CenteredGridMax(1.234, 10.456, 0), 10.5);
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 10, 3), 0.5);
  // A fourth argument gives the decimals directly and fmtX is not used.
  EXPECT_DOUBLE_EQ(CenteredGridMin(0, 10, 3, 0), 0);  // 0.5 to even
}

TEST(NumberText, InvariantWritingAndTolerantReading) {
  EXPECT_EQ(NumberToText(2.5), "2.5");
  EXPECT_EQ(NumberToText(-99), "-99");
  EXPECT_EQ(NumberToText(0.1), "0.1");
  // The written text must bring back the identical double. Fifteen digits, as FormatGeneral gives,
  // would not be enough for a third.
  EXPECT_EQ(StoredTextToNumber(NumberToText(1.0 / 3.0)).value(), 1.0 / 3.0);
  EXPECT_EQ(StoredTextToNumber("2.5").value(), 2.5);
  EXPECT_EQ(StoredTextToNumber("2,5").value(), 2.5);
  EXPECT_EQ(StoredTextToNumber(" -1.5E+03 ").value(), -1500);
  EXPECT_EQ(StoredTextToNumber("+7").value(), 7);
  EXPECT_EQ(StoredTextToNumber(".5").value(), 0.5);
  // A comma is read as the decimal sign only when it is the sole separator, so "1,000.5" and
  // "1,2,3" are refused rather than guessed at. The whole text has to be a finite number: "2.5x"
  // does not yield 2.5, and inf and nan give no value.
  for (const char* bad : {"", "  ", "yes", "1,000.5", "1,2,3", "2.5x", "-", "inf", "nan", "1 2"})
    EXPECT_FALSE(StoredTextToNumber(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace zq
