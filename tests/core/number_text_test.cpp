// Reading numbers from text by the decimal separator they were written with. The values are
// worked by hand from the rule: under "." a comma groups whole digits in threes, under "," the
// comma is the decimal point (and "." stands for it in a text that has no comma).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "core/analysis_state.h"
#include "core/number_format.h"
#include "support/number_readings.h"

namespace zq {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const std::optional<double> kNone = std::nullopt;

using Reading = test::NumberReading;

// Beyond the texts every reader is tried with (support/number_readings.h).
const Reading kReadings[] = {
    // Grouping in threes only, never with a leading zero or a group of another size.
    {"1234,567", kNone, 1234.567},
    {"0,123", kNone, 0.123},
    {"-0,5", kNone, -0.5},
    {"1,2345", kNone, 1.2345},
    {",5", kNone, 0.5},
    {"1,,234", kNone, kNone},
    {"-12,345.25e2", -1234525, kNone},
    // The point the program shows and writes reads under either separator.
    {"1.234", 1.234, 1.234},
    {"2.50", 2.5, 2.5},
    {"1.2.3", kNone, kNone},
    // Sign, blanks, exponent, the point alone at either end.
    {"1.5E+03", 1500, 1500},
    {" -2.25 ", -2.25, -2.25},
    {"\t7\r\n", 7, 7},
    {"+7", 7, 7},
    {".5", 0.5, 0.5},
    {"5.", 5, 5},
    {"1e-2", 0.01, 0.01},
    {"3,5e1", kNone, 35},
    // No number.
    {"", kNone, kNone},
    {"  ", kNone, kNone},
    {"1e", kNone, kNone},
    {"-", kNone, kNone},
    {".", kNone, kNone},
    {",", kNone, kNone},
    {"0x10", kNone, kNone},
    {"12abc", kNone, kNone},
    {"1 2", kNone, kNone},
    {"inf", kNone, kNone},
    {"nan", kNone, kNone},
    {"--1", kNone, kNone},
    // Beyond a double: the infinity of its sign; below it: zero.
    {"1e400", kInf, kInf},
    {"-1e999", -kInf, -kInf},
    {"0.001e312", kInf, kInf},
    {"0.0001e312", 1e308, 1e308},
    {"1e-400", 0, 0},
    {"12345e-330", 0, 0},
};

TEST(NumberText, ReadByTheSeparatorTheTextWasWrittenWith) {
  for (const std::span<const Reading> table : {std::span<const Reading>(test::kSeparatorReadings),
                                               std::span<const Reading>(kReadings)})
    for (const Reading& r : table) {
      EXPECT_EQ(ReadNumberText(r.text, '.'), r.point) << '"' << r.text << "\" under \".\"";
      EXPECT_EQ(ReadNumberText(r.text, ','), r.comma) << '"' << r.text << "\" under \",\"";
    }
  EXPECT_TRUE(std::signbit(*ReadNumberText("-1e-400", '.')));
}

// TextToNumber follows the user's separator as recorded at start-up; the program's own texts are
// read the same whatever it is: FormatNumber's ("." and grouping commas) and the stored files'
// ("." and no grouping, or a decimal comma that a file of a comma locale holds).
TEST(NumberText, TheUsersSeparatorAndTheProgramsOwnTexts) {
  auto& separator = State().decimalSeparator;
  const std::string kept = separator;
  for (const char* user : {".", ","}) {
    SCOPED_TRACE(std::string("user's separator ") + user);
    separator = user;
    const bool comma = separator == ",";
    for (const Reading& r : kReadings) {
      const std::optional<double> expected = comma ? r.comma : r.point;
      EXPECT_EQ(TextToNumber(r.text), expected && std::isfinite(*expected) ? expected : kNone) << r.text;
    }
    EXPECT_EQ(FormattedTextToNumber(FormatNumber(1234.5, "#,##0.00")), 1234.5);
    EXPECT_EQ(FormattedTextToNumber(FormatNumber(1234, "#,##0")), 1234);
    EXPECT_EQ(StoredTextToNumber(NumberToText(1.0 / 3.0)), 1.0 / 3.0);
    EXPECT_EQ(StoredTextToNumber("-9,5"), -9.5);
    EXPECT_EQ(StoredTextToNumber("1,500"), 1.5) << "a stored number holds no grouping";
    EXPECT_EQ(StoredTextToNumber("1e400"), kNone);
  }
  separator = kept;
}

}  // namespace
}  // namespace zq
