// Every conversion between numbers and text goes through this module, so that the
// window, the command line and the project file agree on every digit.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace flexiscan {

// A text that does not hold a number. The message quotes the text.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
  // The same message after the place where the text was typed: "<place>: 'x' não é ...".
  ConversionError(std::string_view text, std::string_view place);
};

// General format with `digits` significant digits: fixed notation when the decimal
// exponent e satisfies -5 <= e < digits, otherwise mantissa "E" exponent (1.5E-7, 2.5E20);
// trailing zeros and a bare separator are dropped; zero prints "0" without sign.
std::string FormatGeneral(double value, int digits, char decimal_separator = '.');

// `text` without the blanks and tabs around it.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The plain number-to-text conversion: the general format with 15 digits.
inline std::string FloatToText(double value, char decimal_separator = '.') {
  return FormatGeneral(value, 15, decimal_separator);
}

// Parses a decimal number written with `decimal_separator`, optionally with an exponent
// and surrounding blanks. Empty or blank texts, any other character, and values that are
// not finite throw ConversionError.
double ParseNumber(std::string_view text, char decimal_separator = '.');

// Parses a whole decimal integer (optional sign, digits, surrounding blanks).
long long ParseInteger(std::string_view text);

// Rounds to 8 significant digits as writing the value with 8 digits and reading it back does.
double RoundTo8(double value);

// The project file's 24-character number form, " 3.0000000000000000E+001": 17 significant
// digits, "." always, blank or "-" in front, three exponent digits.
std::string FormatFileNumber(double value);

// Reads a number token of the project file ("." point, optional exponent "E" or "e").
double ParseFileNumber(std::string_view token);

}  // namespace flexiscan
