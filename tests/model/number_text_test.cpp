/*
 * Checks the conversions between doubles and text in both directions: the display form with a
 * chosen number of digits and decimal separator, the reading of typed numbers, and the fixed-width
 * form used for files. Expected texts are written out in full, and the parsers must either return
 * the exact value or throw ConversionError. RoundTo8 is tied to the other two, since it has to
 * equal formatting with 8 digits and parsing back.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace flexiscan {
namespace {

// Digits are significant digits, not decimals. Fixed notation lasts while the integer part fits in
// them: 123456 fits in 6, 1234567 turns into 1.23457E6. On the small side 0.00001 is still fixed
// and 1.5e-7 is not. Negative zero loses its sign.
TEST(FormatGeneral, WritesFixedOrExponentNotation) {
  struct Case {
    double value;
    int digits;
    char separator;
    const char* text;
  } cases[] = {
      {1.5e-7, 15, '.', "1.5E-7"},
      {2.5e20, 15, '.', "2.5E20"},
      {0.00001, 15, '.', "0.00001"},
      {0.000015, 15, '.', "0.000015"},
      {123456789012345678.0, 15, '.', "1.23456789012346E17"},
      {123456.0, 6, '.', "123456"},
      {1234567.0, 6, '.', "1.23457E6"},
      {2.142857142857143, 5, '.', "2.1429"},
      {2.142857142857143, 5, ',', "2,1429"},
      {21000, 5, '.', "21000"},
      {-7753.7, 6, '.', "-7753.7"},
      {-0.15, 5, ',', "-0,15"},
      {30, 15, '.', "30"},
      {1.4, 15, '.', "1.4"},
      {0.1 + 0.2, 15, '.', "0.3"},
      {0.0, 6, '.', "0"},
      {-0.0, 6, '.', "0"},
      {-1e-10, 5, '.', "-1E-10"},
      {9.99999999, 5, '.', "10"},
      {-2.5e-7, 8, ',', "-2,5E-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatGeneral(c.value, c.digits, c.separator), c.text);
  }
}

TEST(ParseNumber, ReadsTheLocaleForm) {
  EXPECT_EQ(ParseNumber("1.5"), 1.5);
  EXPECT_EQ(ParseNumber("1,5", ','), 1.5);
  EXPECT_EQ(ParseNumber(" -10 "), -10);
  EXPECT_EQ(ParseNumber("+2.5E-3"), 2.5e-3);
  EXPECT_EQ(ParseNumber("1e5"), 1e5);
  EXPECT_EQ(ParseNumber(".5"), 0.5);
  EXPECT_EQ(ParseNumber("5."), 5.0);
}

TEST(ParseNumber, RefusesWhatIsNotAFiniteNumber) {
  for (const char* text : {"", " ", "abc", "1.5", "1,5x", "nan", "inf", "-inf", "1e999", "1e",
                           "--1", "1 2", ",", "0x10"}) {
    SCOPED_TRACE(text);
    // "1.5" is valid with a point, so it is tried with a comma as the separator.
    const char separator = std::string(text) == "1.5" ? ',' : '.';
    try {
      ParseNumber(text, separator);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
      // The message quotes the text as given, blanks included.
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' não é um número válido");
    }
  }
}

TEST(ParseInteger, ReadsWholeNumbersOnly) {
  EXPECT_EQ(ParseInteger("4"), 4);
  EXPECT_EQ(ParseInteger(" -12 "), -12);
  // A decimal point is refused even where the value is whole, and a number too large for the type
  // throws instead of wrapping.
  EXPECT_THROW(ParseInteger("4.0"), ConversionError);
  EXPECT_THROW(ParseInteger(""), ConversionError);
  EXPECT_THROW(ParseInteger("99999999999999999999"), ConversionError);
}

TEST(RoundTo8, EqualsFormattingAndParsingBack) {
  for (double v : {3.5, -10.0, 1.0 / 3, 2.0000000449, -7.123456789e-5, 1e-10, 123456789.0}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(RoundTo8(v), ParseNumber(FormatGeneral(v, 8)));
  }
  // Eight significant digits, so 1/3 keeps eight threes.
  EXPECT_EQ(RoundTo8(1.0 / 3), 0.33333333);
}

// The width is a sign or blank, one digit, the point, 16 decimals, E, the exponent's sign and
// three digits: 1 + 1 + 1 + 16 + 1 + 1 + 3 = 24.
TEST(FileNumber, HasTwentyFourCharactersBothWays) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {30, " 3.0000000000000000E+001"},   {-10, "-1.0000000000000000E+001"},
      {1.4, " 1.3999999999999999E+000"},  {0, " 0.0000000000000000E+000"},
      {1e-5, " 1.0000000000000001E-005"}, {0.15, " 1.4999999999999999E-001"},
      {-162.6, "-1.6259999999999999E+002"}, {1e100, " 1.0000000000000000E+100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFileNumber(c.value), c.text);
    // Seventeen significant digits identify a double, so 1.3999999999999999 reads back as exactly
    // 1.4.
    EXPECT_EQ(ParseFileNumber(c.text), c.value);
  }
  EXPECT_EQ(FormatFileNumber(-0.0), " 0.0000000000000000E+000");
  EXPECT_EQ(ParseFileNumber("1.5e+000"), 1.5);
  EXPECT_THROW(ParseFileNumber("1,5"), ConversionError);
}

}  // namespace
}  // namespace flexiscan
